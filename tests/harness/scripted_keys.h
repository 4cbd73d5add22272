// Key codes fed to the program's own code from a script, as a person would
// type them, so that a test can walk through any screen.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "platform/console/console.h"

namespace harness {

// PC second codes of keys without a character.
namespace pc {
inline constexpr int up = 72, down = 80, left = 75, right = 77, home = 71, end = 79;
inline constexpr int pageUp = 73, pageDown = 81, insert = 82, del = 83;
inline constexpr int f1 = 59, f9 = 67, f10 = 68, f11 = 133, f12 = 134;
}  // namespace pc

inline constexpr int enter = 13, backspace = 8, escape = 27;

// Thrown when the program asks for a key the script does not have: the test
// then looks at the screen as the program left it, waiting for that key.
struct ScriptExhausted {};

class ScriptedKeys : public console::KeySource {
public:
    ScriptedKeys& type(std::string_view text);
    ScriptedKeys& code(int code);
    ScriptedKeys& extended(int secondCode);  // 0, then the second code
    // Looks at the screen after the codes typed so far: look runs when the
    // program asks for the next code, so one run of a dialogue shows every
    // screen on its way instead of a run from the start for each.
    ScriptedKeys& then(std::function<void()> look);
    int readCode() override;
    bool empty() const { return codes_.empty(); }
    // How many codes the program has read, and the looks it never reached
    // (each after that many codes), forgotten once asked for.
    std::size_t codesRead() const { return read_; }
    std::vector<std::size_t> takeLooksNotReached();

private:
    std::deque<int> codes_;
    std::size_t typed_ = 0;
    std::size_t read_ = 0;
    std::multimap<std::size_t, std::function<void()>> looks_;
};

// A fresh console driven by the script; the key source is unset afterwards.
class ConsoleUnderTest {
public:
    ConsoleUnderTest();
    ~ConsoleUnderTest();
    ScriptedKeys keys;

    // Runs the action until it returns or asks for a key beyond the script.
    // Returns true when it returned by itself. A look of the script that the
    // action never reached fails the test.
    bool run(const std::function<void()>& action);
};

}  // namespace harness
