// The one rule for a test that needs a program this machine lacks: it is
// skipped, naming the program and the Debian package that brings it. Where
// MERIDUN_SKIP_IS_FAILURE=1 (CI, which installs everything) it fails instead.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace harness {

// Whether a program of that name is on the PATH.
bool toolInstalled(const std::string& tool);

bool skipIsFailure();

std::string missingToolText(const std::string& tool, const std::string& package);

}  // namespace harness

// In a test's body, before anything that runs the tool.
#define MERIDUN_REQUIRE_TOOL(tool, package)                                 \
    do {                                                                    \
        if (!harness::toolInstalled(tool)) {                                \
            if (harness::skipIsFailure()) {                                 \
                FAIL() << harness::missingToolText(tool, package);          \
            }                                                               \
            GTEST_SKIP() << harness::missingToolText(tool, package);        \
        }                                                                   \
    } while (false)
