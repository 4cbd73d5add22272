#include "platform/os/directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(DirectoryTest, RegularFilesAndLinksToThemInByteOrderWithoutHiddenOnes) {
    char pattern[] = "/tmp/meridun-dir-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    for (const char* name : {"b.dat", "B.DAT", "a", "caf\xc3\xa9.dat", "cafe.dat", ".hidden", "~x"})
        std::ofstream(dir / name) << "x";
    fs::create_directory(dir / "subdir");
    fs::create_symlink("a", dir / "link-to-a");
    fs::create_symlink("subdir", dir / "link-to-dir");
    fs::create_symlink("missing", dir / "dangling");

    EXPECT_EQ(os::listRegularFiles(dir.c_str()),
              (std::vector<std::string>{"B.DAT", "a", "b.dat", "cafe.dat", "caf\xc3\xa9.dat", "link-to-a", "~x"}));
    fs::remove_all(dir);
    EXPECT_TRUE(os::listRegularFiles(dir.c_str()).empty());
}

}  // namespace
