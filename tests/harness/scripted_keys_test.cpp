#include "tests/harness/scripted_keys.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/screen_dump.h"

namespace {

// Echoes each key at the top left until Enter: the screen says how many
// keys it has taken.
void echoUntilEnter() {
    std::string typed;
    for (int key = console::readKey(); key != harness::enter; key = console::readKey()) {
        typed += static_cast<char>(key);
        console::moveCursor(1, 1);
        console::writeText(typed.c_str());
    }
}

TEST(ScriptedKeys, EachLookSeesTheScreenAfterItsKeysInOneRun) {
    harness::ConsoleUnderTest console;
    std::vector<std::string> seen;
    auto look = [&] { seen.push_back(harness::textAt(1, 1, 3)); };
    console.keys.then(look).type("a").then(look).then(look).type("bc").then(look).code(harness::enter);
    EXPECT_TRUE(console.run(echoUntilEnter));
    EXPECT_EQ(seen, (std::vector<std::string>{"   ", "a  ", "a  ", "abc"}));
    EXPECT_EQ(console.keys.codesRead(), 4u);
}

TEST(ScriptedKeys, ALookThatIsNeverReachedFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            harness::ConsoleUnderTest console;
            console.keys.type("a").code(harness::enter).type("b").then([] {});
            EXPECT_TRUE(console.run(echoUntilEnter));
        },
        "never asked for a key after 3 codes");
    // Nor one given after the last run.
    EXPECT_NONFATAL_FAILURE(
        {
            harness::ConsoleUnderTest console;
            console.keys.code(harness::enter);
            EXPECT_TRUE(console.run(echoUntilEnter));
            console.keys.then([] {});
        },
        "never asked for a key after 1 codes");
}

}  // namespace
