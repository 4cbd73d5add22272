#include "tests/harness/fake_pixel_terminal.h"

#include "platform/console/console.h"

namespace harness {

namespace {

FakePixelState fake;

bool start(graphics::PictureFormat* format) {
    ++fake.starts;
    if (fake.startFails) return false;
    if (fake.startsThatWork >= 0 && fake.starts > fake.startsThatWork) return false;
    format->pixelWidth = fake.width;
    format->pixelHeight = fake.height;
    format->palette = fake.palette;
    return true;
}

void show(const graphics::Framebuffer& picture) {
    ++fake.shows;
    fake.lastPicture = picture;
    fake.pictureOnView = true;
}

int waitKey() {
    ++fake.keyWaits;
    const int code = console::readKey();
    if (code == graphics::pictureLost) {
        fake.pictureOnView = false;
        if (!fake.sizesAfterLoss.empty()) {
            fake.width = fake.sizesAfterLoss.front().width;
            fake.height = fake.sizesAfterLoss.front().height;
            fake.sizesAfterLoss.pop_front();
        }
    }
    return code;
}

void finish() {
    ++fake.finishes;
    fake.pictureOnView = false;
}

constexpr graphics::PixelTerminal fakeTerminal = {start, show, waitKey, finish};

}  // namespace

FakePixelTerminal::FakePixelTerminal(int width, int height) : state(fake) {
    fake = FakePixelState{};
    fake.width = width;
    fake.height = height;
    graphics::setPixelTerminal(&fakeTerminal);
}

FakePixelTerminal::~FakePixelTerminal() { graphics::setPixelTerminal(nullptr); }

}  // namespace harness
