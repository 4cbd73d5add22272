#include "tests/harness/scripted_keys.h"

#include <gtest/gtest.h>

#include <utility>

namespace harness {

ScriptedKeys& ScriptedKeys::type(std::string_view text) {
    for (char c : text) code(static_cast<unsigned char>(c));
    return *this;
}

ScriptedKeys& ScriptedKeys::code(int code) {
    codes_.push_back(code);
    ++typed_;
    return *this;
}

ScriptedKeys& ScriptedKeys::extended(int secondCode) {
    code(0);
    return code(secondCode);
}

ScriptedKeys& ScriptedKeys::then(std::function<void()> look) {
    looks_.emplace(typed_, std::move(look));
    return *this;
}

int ScriptedKeys::readCode() {
    // Each look at this point once, in the order given; a look may type more.
    for (auto at = looks_.lower_bound(read_); at != looks_.end() && at->first == read_; at = looks_.lower_bound(read_)) {
        const std::function<void()> look = std::move(at->second);
        looks_.erase(at);
        look();
    }
    if (codes_.empty()) throw ScriptExhausted{};
    int code = codes_.front();
    codes_.pop_front();
    ++read_;
    return code;
}

std::vector<std::size_t> ScriptedKeys::takeLooksNotReached() {
    std::vector<std::size_t> missed;
    for (const auto& look : looks_) missed.push_back(look.first);
    looks_.clear();
    return missed;
}

ConsoleUnderTest::ConsoleUnderTest() {
    console::reset();
    console::setKeySource(&keys);
}

namespace {

void failLooksNotReached(ScriptedKeys& keys) {
    for (const std::size_t codes : keys.takeLooksNotReached()) {
        ADD_FAILURE() << "the program never asked for a key after " << codes << " codes of the script (it read "
                      << keys.codesRead() << ")";
    }
}

}  // namespace

// A look given after the last run was never run at all.
ConsoleUnderTest::~ConsoleUnderTest() {
    failLooksNotReached(keys);
    console::setKeySource(nullptr);
}

bool ConsoleUnderTest::run(const std::function<void()>& action) {
    bool returned = true;
    try {
        action();
    } catch (const ScriptExhausted&) {
        returned = false;
    }
    failLooksNotReached(keys);
    return returned;
}

}  // namespace harness
