#include "tests/harness/fake_command.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace harness {

namespace {

std::filesystem::path newFolder() {
    // Test programs run side by side: a random name keeps their folders apart.
    static const unsigned run = std::random_device{}();
    static std::atomic<int> serial{0};
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("meridun-fake-" + std::to_string(run) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::string currentPath() {
    const char* path = std::getenv("PATH");
    return path != nullptr ? path : "";
}

}  // namespace

FakeCommand::FakeCommand(const std::string& name, const std::string& script)
    : folder_(newFolder()), savedPath_(currentPath()) {
    const std::filesystem::path command = folder_ / name;
    {
        std::ofstream out(command);
        out << "#!/bin/sh\nFAKE_DIR='" << folder_.string() << "'\n" << script << "\n";
    }
    std::filesystem::permissions(command, std::filesystem::perms::owner_all);
    ::setenv("PATH", (folder_.string() + ":" + savedPath_).c_str(), 1);
}

FakeCommand::~FakeCommand() {
    ::setenv("PATH", savedPath_.c_str(), 1);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string FakeCommand::fileText(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

EmptyPath::EmptyPath() : folder_(newFolder()), savedPath_(currentPath()) {
    ::setenv("PATH", folder_.string().c_str(), 1);
}

EmptyPath::~EmptyPath() {
    ::setenv("PATH", savedPath_.c_str(), 1);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace harness
