// Fuzz target for the renderer: any run of virtual screens, sizes, redraws
// and bells. Each update must hold no control byte outside the sequences it
// means to send, fit its buffer, leave synchronized output off, and, played
// into a model terminal, show the screen: every cell's character and the
// colours that can be seen, the surround blank, the cursor where it is.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_entry.h"
#include "platform/terminal/renderer.h"
#include "platform/text/cp437.h"
#include "tests/support/model_terminal.h"

namespace {

using terminal_model::ModelTerminal;

constexpr int maxSteps = 24;
constexpr int maxTerminalColumns = 160;
constexpr int maxTerminalRows = 60;

struct Input {
    const uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool more() const { return at < size; }
    uint8_t next() { return at < size ? data[at++] : 0; }
};

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "renderer fault: %s\n", why.c_str());
    __builtin_trap();
}

// The model shows the screen: every cell's character and the colours that
// can be seen, the surround blank, the cursor where it is.
void expectShows(const ModelTerminal& model, const console::Screen& screen, terminal::ColorMode mode) {
    const std::vector<std::string> found = terminal_model::differences(model, screen, mode);
    if (!found.empty()) fail(found.front());
}

void changeCells(Input& in, console::Screen& screen, bool run) {
    const int count = 1 + in.next() % 32;
    for (int i = 0; i < count && in.more(); ++i) {
        const int start = (in.next() << 8 | in.next()) % (console::screenColumns * console::screenRows);
        const int length = run ? 1 + in.next() : 1;
        const console::Cell cell{in.next(), in.next()};
        for (int k = start; k < start + length && k < console::screenColumns * console::screenRows; ++k) {
            screen.cells[k / console::screenColumns][k % console::screenColumns] = cell;
        }
    }
}

int terminalColumns(Input& in) { return 1 + in.next() % maxTerminalColumns; }
int terminalRows(Input& in) { return 1 + in.next() % maxTerminalRows; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static std::vector<char> frame(terminal::maxUpdateBytes);
    Input in{data, size};
    const terminal::ColorMode mode = in.next() % 2 == 0 ? terminal::ColorMode::ansi16 : terminal::ColorMode::trueColor;
    terminal::Renderer renderer;
    ModelTerminal model;
    const int columns = terminalColumns(in);
    const int rows = terminalRows(in);
    terminal::startRenderer(renderer, mode, columns, rows);
    terminal_model::resetModel(model, columns, rows, true);
    // As the terminal is opened: the modes and the questions with the first frame.
    terminal::requestStartSequence(renderer);
    terminal::requestGraphicsProbe(renderer, in.next() % 2 == 0);
    console::Screen screen;

    for (int step = 0; step < maxSteps; ++step) {
        switch (in.next() % 10) {
        case 0: case 1: case 2: changeCells(in, screen, false); break;
        case 3: changeCells(in, screen, true); break;
        case 4:
            screen.cursorColumn = static_cast<int8_t>(in.next());
            screen.cursorRow = static_cast<int8_t>(in.next());
            break;
        case 5: screen.cursorShape = in.next() % 2 == 0 ? console::CursorShape::hidden : console::CursorShape::normal; break;
        case 6: {
            const int newColumns = terminalColumns(in);
            const int newRows = terminalRows(in);
            // The size it has already is no resize: the terminal keeps what it shows.
            if (newColumns != model.columns || newRows != model.rows) {
                terminal_model::resetModel(model, newColumns, newRows, false);
            }
            terminal::setTerminalSize(renderer, newColumns, newRows);
            break;
        }
        case 7:  // a picture was shown over the text
            terminal::requestFullRedraw(renderer);
            terminal_model::loseContent(model);
            break;
        case 8:  // stopped and continued: the shell may have reset the terminal meanwhile
            terminal::requestStartSequence(renderer);
            terminal_model::resetModel(model, model.columns, model.rows, true);
            break;
        default: screen.pendingBells = in.next() % 3; break;
        }

        const std::size_t length = terminal::renderUpdate(renderer, screen, frame.data(), frame.size());
        if (length >= frame.size()) fail("an update that fills its whole buffer may have been cut");
        model.bells = 0;
        std::string fault;
        if (!terminal_model::replay(model, frame.data(), length, fault)) fail(fault);
        if (model.synchronized) fail("synchronized output left on after the update");
        if ((model.bells > 0) != (screen.pendingBells > 0)) fail("a bell rung or kept back wrongly");
        screen.pendingBells = 0;
        const bool tooSmall = model.columns < console::screenColumns || model.rows < console::screenRows;
        if (!tooSmall) expectShows(model, screen, mode);
        if (!in.more()) break;
    }
    return 0;
}
