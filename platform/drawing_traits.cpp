#include <initializer_list>
#include <string_view>

#include "platform/renderer.h"

namespace terminal {
namespace {

// Secondary device attributes that name a terminal: the first number is
// its kind, the second its version.
constexpr int vteKind = 65;
constexpr long vteVersionWithRepeat = 6000;  // 0.60
constexpr int multiplexerKind = 84;          // 'T', the terminal multiplexer

}  // namespace

DrawingTraits drawingTraitsFor(std::string_view version, const int* secondaryAttributes, int count) {
    DrawingTraits traits;
    // Each of these had REP long before it answered XTVERSION at all.
    for (std::string_view name : {"XTerm(", "tmux ", "foot(", "WezTerm ", "kitty("}) {
        if (version.starts_with(name)) traits.repeats = true;
    }
    // That terminal draws blinking text steady.
    if (version.starts_with("kitty(")) traits.blinks = false;
    if (count >= 2 && secondaryAttributes[0] == vteKind && secondaryAttributes[1] >= vteVersionWithRepeat) {
        traits.repeats = true;
    }
    if (count >= 1 && secondaryAttributes[0] == multiplexerKind) traits.repeats = true;
    return traits;
}

}  // namespace terminal
