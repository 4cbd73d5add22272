// A stand-in for a system command: a small shell script of the test's own,
// found first on PATH for as long as the object lives.
#pragma once

#include <filesystem>
#include <string>

namespace harness {

class FakeCommand {
public:
    // name is the command ("lp"); script is the body of a /bin/sh script.
    FakeCommand(const std::string& name, const std::string& script);
    ~FakeCommand();
    FakeCommand(const FakeCommand&) = delete;
    FakeCommand& operator=(const FakeCommand&) = delete;

    // A folder for the script's own files; $FAKE_DIR inside the script.
    const std::filesystem::path& folder() const { return folder_; }
    // The whole content of a file in that folder, "" when there is none.
    std::string fileText(const std::string& name) const;

private:
    std::filesystem::path folder_;
    std::string savedPath_;
};

// PATH holding only a folder without commands, so that no command is found.
class EmptyPath {
public:
    EmptyPath();
    ~EmptyPath();
    EmptyPath(const EmptyPath&) = delete;
    EmptyPath& operator=(const EmptyPath&) = delete;

private:
    std::filesystem::path folder_;
    std::string savedPath_;
};

}  // namespace harness
