#include "platform/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    fs::path dir_;
    void SetUp() override {
        char pattern[] = "/tmp/meridun-files-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const char* name) const { return (dir_ / name).string(); }
    static std::string contents(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void write(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(dir_)) all.push_back(entry.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    }
    static bool replace(const std::string& file, const std::string& bytes) {
        return files::replaceFile(file.c_str(), bytes.data(), bytes.size());
    }
};

TEST_F(FilesTest, DosTextEndsEveryLineFeedWithACarriageReturnBeforeIt) {
    std::string out = "x";
    const char text[] = "4\n\r 1.5\n";
    files::appendDosText(out, text, sizeof text - 1);
    EXPECT_EQ(out, "x4\r\n\r 1.5\r\n");
}

TEST_F(FilesTest, ANewFileGetsTheOrdinaryModeLessTheUmask) {
    const mode_t old = ::umask(027);
    const bool ok = replace(path("new.dat"), "abc");
    ::umask(old);
    ASSERT_TRUE(ok);
    EXPECT_EQ(contents(path("new.dat")), "abc");
    struct stat info {};
    ASSERT_EQ(::stat(path("new.dat").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(names(), std::vector<std::string>{"new.dat"});  // no temporary file left
}

TEST_F(FilesTest, AReplacedFileTakesTheNewBytesAndKeepsItsMode) {
    write(path("case"), "old contents, longer than the new");
    ASSERT_EQ(::chmod(path("case").c_str(), 0604), 0);
    ASSERT_TRUE(replace(path("case"), "new"));
    EXPECT_EQ(contents(path("case")), "new");
    struct stat info {};
    ASSERT_EQ(::stat(path("case").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_EQ(names(), std::vector<std::string>{"case"});
}

TEST_F(FilesTest, ASymbolicLinkStaysALinkAndItsFileIsReplaced) {
    fs::create_directory(dir_ / "real");
    write(path("real/target"), "old");
    fs::create_symlink("real/target", dir_ / "link");
    ASSERT_TRUE(replace(path("link"), "new"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "link"));
    EXPECT_EQ(contents(path("real/target")), "new");
    EXPECT_EQ(names(), (std::vector<std::string>{"link", "real"}));
    // A link to a link to a file that does not exist yet creates that file.
    fs::create_symlink("link2", dir_ / "link1");
    fs::create_symlink("real/fresh", dir_ / "link2");
    ASSERT_TRUE(replace(path("link1"), "made"));
    EXPECT_EQ(contents(path("real/fresh")), "made");
    EXPECT_TRUE(fs::is_symlink(dir_ / "link2"));
}

TEST_F(FilesTest, ADirectoryInTheWayOrAMissingDirectoryFailsAndWritesNothing) {
    fs::create_directory(dir_ / "taken");
    write(path("taken/inside"), "kept");
    EXPECT_FALSE(replace(path("taken"), "bytes"));
    EXPECT_TRUE(fs::is_directory(dir_ / "taken"));
    EXPECT_EQ(contents(path("taken/inside")), "kept");
    EXPECT_FALSE(replace(path("nowhere/case"), "bytes"));
    EXPECT_FALSE(files::replaceFile("", "x", 1));
    EXPECT_EQ(names(), std::vector<std::string>{"taken"});
}

TEST_F(FilesTest, AWriteCutShortByTheFileSizeLimitLeavesTheOldFileWhole) {
    const std::string old = "the old case file, all of it";
    write(path("case"), old);
    // The size signal keeps its default, which would end this test: the save
    // must fail by itself, and leave the signal as it found it.
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &before), 0);
    ASSERT_EQ(before.sa_handler, SIG_DFL);
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = replace(path("case"), std::string(1000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, SIG_DFL);

    EXPECT_FALSE(ok);
    EXPECT_EQ(contents(path("case")), old);
    EXPECT_EQ(names(), std::vector<std::string>{"case"});
}

TEST_F(FilesTest, TokensAreRunsBetweenAnyMixOfTheSixSpaces) {
    const std::string bytes = "  4\r\n\r 250.00\t\v\f0.00x\n\nlast";
    std::FILE* stream = files::openBytes(bytes.data(), bytes.size());
    ASSERT_NE(stream, nullptr);
    char token[50];
    std::vector<std::string> tokens;
    while (files::readToken(stream, token, sizeof token) == files::TokenStatus::found) tokens.push_back(token);
    EXPECT_EQ(tokens, (std::vector<std::string>{"4", "250.00", "0.00x", "last"}));
    EXPECT_EQ(files::readToken(stream, token, sizeof token), files::TokenStatus::none);
    std::fclose(stream);
}

TEST_F(FilesTest, ATokenLongerThanTheBufferIsCutAndTheRestReadPast) {
    const std::string bytes = std::string(49, 'a') + " " + std::string(50, 'b') + "\nnext";
    std::FILE* stream = files::openBytes(bytes.data(), bytes.size());
    ASSERT_NE(stream, nullptr);
    char token[50];
    EXPECT_EQ(files::readToken(stream, token, sizeof token), files::TokenStatus::found);
    EXPECT_EQ(std::string(token), std::string(49, 'a'));
    EXPECT_EQ(files::readToken(stream, token, sizeof token), files::TokenStatus::tooLong);
    EXPECT_EQ(std::string(token), std::string(49, 'b'));
    EXPECT_EQ(files::readToken(stream, token, sizeof token), files::TokenStatus::found);
    EXPECT_EQ(std::string(token), "next");
    std::fclose(stream);
}

TEST_F(FilesTest, NoBytesOrOnlySpacesHoldNoToken) {
    for (const std::string& bytes : {std::string(), std::string(" \r\n\r\n\t")}) {
        std::FILE* stream = files::openBytes(bytes.data(), bytes.size());
        ASSERT_NE(stream, nullptr);
        char token[50] = "unchanged";
        EXPECT_EQ(files::readToken(stream, token, sizeof token), files::TokenStatus::none);
        EXPECT_EQ(std::string(token), "");
        std::fclose(stream);
    }
}

}  // namespace
