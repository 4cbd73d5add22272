#include <initializer_list>
#include <string_view>

#include "platform/terminal/renderer.h"

namespace terminal {
namespace {

// Secondary device attributes that name a terminal: the first number is
// its kind, the second its version.
constexpr int vteKind = 65;
constexpr long vteVersionWithRepeat = 6000;  // 0.60
constexpr int multiplexerKind = 84;          // 'T', the terminal multiplexer

}  // namespace

DrawingTraits drawingTraitsFor(const TerminalTraits& answers) {
    DrawingTraits traits;
    const std::string_view version = answers.version;
    // Each of these had REP long before it answered XTVERSION at all. xterm
    // has it too, but with an outline font it draws a repeated run of box
    // glyphs apart from the same run written out (dots where the cells
    // meet), so it gets the glyphs themselves.
    for (std::string_view name : {"tmux ", "foot(", "WezTerm ", "kitty("}) {
        if (version.starts_with(name)) traits.repeats = true;
    }
    // That terminal draws blinking text steady.
    if (version.starts_with("kitty(")) traits.blinks = false;
    if (answers.secondaryAttributes) {
        const SecondaryAttributes& second = *answers.secondaryAttributes;
        if (second.terminalType == vteKind && second.version >= vteVersionWithRepeat) traits.repeats = true;
        if (second.terminalType == multiplexerKind) traits.repeats = true;
    }
    return traits;
}

}  // namespace terminal
