#include "tests/harness/scripted_keys.h"

namespace harness {

ScriptedKeys& ScriptedKeys::type(std::string_view text) {
    for (char c : text) codes_.push_back(static_cast<unsigned char>(c));
    return *this;
}

ScriptedKeys& ScriptedKeys::code(int code) {
    codes_.push_back(code);
    return *this;
}

ScriptedKeys& ScriptedKeys::extended(int secondCode) {
    codes_.push_back(0);
    codes_.push_back(secondCode);
    return *this;
}

int ScriptedKeys::readCode() {
    if (codes_.empty()) throw ScriptExhausted{};
    int code = codes_.front();
    codes_.pop_front();
    return code;
}

ConsoleUnderTest::ConsoleUnderTest() {
    console::reset();
    console::setKeySource(&keys);
}

ConsoleUnderTest::~ConsoleUnderTest() { console::setKeySource(nullptr); }

bool ConsoleUnderTest::run(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const ScriptExhausted&) {
        return false;
    }
}

}  // namespace harness
