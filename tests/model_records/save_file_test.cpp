// The one save path: a new file beside the old, renamed over it only when written whole.
#include "model/scenario/save_file.h"
#include "platform/win32.h"

#include "test_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(SaveWholeFile, ReplacesTheOldFileOnlyWhenComplete) {
    TempDir dir;
    CreateDirectoryA("save", nullptr);
    TempDir::Write("save/record.dat", "old contents");
    const std::vector<u8> fresh = {1, 2, 3, 0, 4};
    ASSERT_EQ(SaveWholeFile("save\\record.dat", fresh), 0);
    EXPECT_EQ(TempDir::Read("save/record.dat"), testutil::AsString(fresh));
    EXPECT_FALSE(std::filesystem::exists("save/record.dat.new"));

    // a folder in the way of the new file: the old file stays, nothing is left behind
    std::filesystem::create_directory("save/record.dat.new");
    EXPECT_EQ(SaveWholeFile("save\\record.dat", std::vector<u8>{9, 9}), -1);
    EXPECT_EQ(TempDir::Read("save/record.dat"), testutil::AsString(fresh));
    std::filesystem::remove("save/record.dat.new");

    // a target that cannot be replaced (a folder): -1 and the new file removed
    std::filesystem::create_directory("save/folder");
    EXPECT_EQ(SaveWholeFile("save\\folder", std::vector<u8>{9}), -1);
    EXPECT_FALSE(std::filesystem::exists("save/folder.new"));
    EXPECT_TRUE(std::filesystem::is_directory("save/folder"));

    // no folder for the file: -1
    EXPECT_EQ(SaveWholeFile("missing\\record.dat", fresh), -1);
    EXPECT_EQ(SaveWholeFile("", fresh), -1);
    EXPECT_NE(TempDir::Read("savelog.txt").find("save\\record.dat.new"), std::string::npos);
}

TEST(SaveWholeFile, AFullDiskFailsTheSave) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no full device";
    }
    TempDir dir;
    TempDir::Write("record.dat", "kept");
    // the new file is the full device: its writes fail at the flush
    std::filesystem::create_symlink("/dev/full", "record.dat.new");
    EXPECT_EQ(SaveWholeFile("record.dat", std::vector<u8>(100, 7)), -1);
    EXPECT_EQ(TempDir::Read("record.dat"), "kept");
}

TEST(LoadWholeFile, BoundedReads) {
    TempDir dir;
    TempDir::Write("five.dat", "12345");
    std::vector<u8> out;
    EXPECT_EQ(LoadWholeFile("five.dat", 5, &out), LoadFileResult::kLoaded);
    EXPECT_EQ(out.size(), 5u);
    EXPECT_EQ(LoadWholeFile("FIVE.DAT", 4, &out), LoadFileResult::kTooLarge);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(LoadWholeFile("none.dat", 5, &out), LoadFileResult::kNotOpened);
    TempDir::Write("big.dat", std::string(10000, 'x'));
    EXPECT_EQ(LoadWholeFile("big.dat", 9999, &out), LoadFileResult::kTooLarge);
    EXPECT_EQ(LoadWholeFile("big.dat", 10000, &out), LoadFileResult::kLoaded);
    EXPECT_EQ(out.size(), 10000u);
}

TEST(MoveFileExA, RenamesAsWindowsDoes) {
    TempDir dir;
    TempDir::Write("a.dat", "a");
    TempDir::Write("b.dat", "b");
    // no replacing without the flag
    EXPECT_FALSE(MoveFileExA("a.dat", "b.dat", 0));
    EXPECT_EQ(TempDir::Read("b.dat"), "b");
    EXPECT_TRUE(MoveFileExA("a.dat", "B.DAT", MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(std::filesystem::exists("a.dat"));
    EXPECT_EQ(TempDir::Read("b.dat"), "a"); // the existing name, whatever its case
    EXPECT_TRUE(MoveFileExA("b.dat", "c.dat", MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(TempDir::Read("c.dat"), "a");
    // missing source, paths outside the working directory, folders
    EXPECT_FALSE(MoveFileExA("none.dat", "d.dat", MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(MoveFileExA("c.dat", "..\\d.dat", MOVEFILE_REPLACE_EXISTING));
    std::filesystem::create_directory("folder");
    EXPECT_FALSE(MoveFileExA("c.dat", "folder", MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(MoveFileExA("folder", "e.dat", MOVEFILE_REPLACE_EXISTING));
    // an open file is neither moved nor replaced
    HANDLE open = CreateFileA("c.dat", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(open, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(MoveFileExA("c.dat", "f.dat", 0));
    TempDir::Write("g.dat", "g");
    EXPECT_FALSE(MoveFileExA("g.dat", "c.dat", MOVEFILE_REPLACE_EXISTING));
    CloseHandle(open);
    EXPECT_TRUE(MoveFileExA("g.dat", "c.dat", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(TempDir::Read("c.dat"), "g");
}

} // namespace
