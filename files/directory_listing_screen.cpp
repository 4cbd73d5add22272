#include "files/directory_listing_screen.h"

#include <string>

#include "platform/console/console.h"
#include "platform/os/directory.h"
#include "platform/os/file_names.h"
#include "shell/screen_kit.h"

namespace meridun {

int16_t listDirectory(const WorkingSet& ws) {
    clearArea(2, 2, 78, 23);
    console::setTextColor(ws.colorScheme.foreground);
    // The names scroll inside this region; its first row stays empty.
    console::setRegion(3, 3, 78, 23);
    console::moveCursor(1, 2);
    int count = 0;
    for (const std::string& name : os::listRegularFiles(".")) {
        // As glyphs: the picture of byte 7 or 10 in a name is a character, not a bell or a line feed.
        char entry[formatting::formatBufferSize];
        const std::size_t length =
            formatting::formatInto(entry, sizeof entry, "  %13s    ", os::nameForScreen(name.c_str()).c_str());
        for (std::size_t i = 0; i < length; ++i) console::writeGlyph(static_cast<uint8_t>(entry[i]));
        ++count;
    }
    console::setRegion(1, 1, console::screenColumns, console::screenRows);
    console::moveCursor(3, 2);
    console::writeFormat("Listing of current working directory, %d files:", count);
    return 0;
}

}  // namespace meridun
