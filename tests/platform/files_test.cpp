// Path mapping, file handles with the no-sharing rule, file mappings, copying and deleting.
#include "platform_test.h"

#include <sys/stat.h>

using platform_test::ScratchDir;

namespace {

// Exercises the Windows-style file calls on a scratch directory, where backslashes and letter case
// in a path are resolved against the names on disk. The tests share no files: each one makes its
// own scratch directory first, and its relative paths depend on that. Within a test the order of
// steps matters, because open handles, mapped views and files left by one step decide whether the
// next succeeds. This helper opens an existing file for reading with a given sharing mode.
HANDLE OpenRead(const char* path, DWORD share) {
    return CreateFileA(path, GENERIC_READ, share, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
}

TEST(MapPath, FindsAnyCaseKeepsNewNamesAndRefusesPathsOutside) {
    ScratchDir dir;
    mkdir("Text", 0755);
    mkdir("save", 0755);
    mkdir("save/game", 0755);
    TempDir::Write("Text/Hint.trc", "x");
    TempDir::Write("game.ini", "");
    // An empty result means the path was refused. Parts that exist take their spelling on disk,
    // while missing parts keep the caller's, as with slot3 and New.TXT. Doubled separators and
    // single dots collapse, and a trailing separator is kept.
    const std::pair<const char*, const char*> cases[] = {
        {".\\game.ini", "game.ini"},
        {"GAME.INI", "game.ini"},
        {"text\\hint.trc", "Text/Hint.trc"},
        {"TEXT\\HINT.TRC", "Text/Hint.trc"},
        {"Text/Hint.trc", "Text/Hint.trc"},
        {"save\\game\\", "save/game/"},
        {"SAVE\\Game\\slot3\\m01.tsm", "save/game/slot3/m01.tsm"},
        {"text\\New.TXT", "Text/New.TXT"},
        {"save\\\\game\\.\\x", "save/game/x"},
        {"C:\\Zan\\game.ini", ""},
        {"d:game.ini", ""},
        {"\\game.ini", ""},
        {"/etc/passwd", ""},
        {"..\\game.ini", ""},
        {"save\\..\\..\\x", ""},
    };
    for (const auto& [windows, mapped] : cases) {
        SCOPED_TRACE(windows);
        EXPECT_EQ(platform::MapPath(windows), mapped);
    }
    // Capture starts after the table's refusals, so the exact match covers the message of this one
    // call.
    testing::internal::CaptureStderr();
    platform::MapPath("C:\\Zan\\stills\\");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Refused path outside the working directory: C:\\Zan\\stills\\\n");
}

TEST(CreateFile, HeldWithoutSharingCannotBeOpenedAgainUntilClosed) {
    ScratchDir dir;
    TempDir::Write("pack.gpk", "data");
    HANDLE first = OpenRead("PACK.GPK", 0);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    EXPECT_EQ(OpenRead("pack.gpk", 0), INVALID_HANDLE_VALUE);
    // Offering to share is not enough: the first holder granted no sharing, and that also blocks
    // fopen and deletion.
    EXPECT_EQ(OpenRead("pack.gpk", FILE_SHARE_READ), INVALID_HANDLE_VALUE);
    EXPECT_EQ(crt::fopen("pack.gpk", "rb"), nullptr);
    EXPECT_FALSE(DeleteFileA("pack.gpk"));
    EXPECT_TRUE(CloseHandle(first));
    // A handle that is already closed is reported as a failure.
    EXPECT_FALSE(CloseHandle(first));

    HANDLE shared1 = OpenRead("pack.gpk", FILE_SHARE_READ);
    HANDLE shared2 = OpenRead("pack.gpk", FILE_SHARE_READ);
    EXPECT_NE(shared1, INVALID_HANDLE_VALUE);
    EXPECT_NE(shared2, INVALID_HANDLE_VALUE);
    // A writer is refused while readers share only reading.
    EXPECT_EQ(CreateFileA("pack.gpk", GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(TempDir::Read("pack.gpk"), "data"); // the refused CREATE_ALWAYS truncated nothing
    CloseHandle(shared1);
    CloseHandle(shared2);
    EXPECT_EQ(OpenRead("missing.gpk", 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(OpenRead("C:\\pack.gpk", 0), INVALID_HANDLE_VALUE);
}

TEST(CreateFile, CreationModes) {
    ScratchDir dir;
    // Closes the handle at once, since it is opened without sharing and would otherwise make the
    // next attempt fail for the wrong reason.
    auto create = [](DWORD how) {
        HANDLE h = CreateFileA("f.dat", GENERIC_WRITE | GENERIC_READ, 0, nullptr, how,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        bool ok = h != INVALID_HANDLE_VALUE;
        if (ok) {
            CloseHandle(h);
        }
        return ok;
    };
    // The file does not exist yet. These two failures must not create it, or CREATE_NEW would fail
    // next.
    EXPECT_FALSE(create(OPEN_EXISTING));
    EXPECT_FALSE(create(TRUNCATE_EXISTING));
    EXPECT_TRUE(create(CREATE_NEW));
    EXPECT_FALSE(create(CREATE_NEW));
    // Known content tells the modes apart: OPEN_ALWAYS keeps it and CREATE_ALWAYS empties it.
    TempDir::Write("f.dat", "abc");
    EXPECT_TRUE(create(OPEN_ALWAYS));
    EXPECT_EQ(TempDir::Read("f.dat"), "abc");
    EXPECT_TRUE(create(CREATE_ALWAYS));
    EXPECT_EQ(TempDir::Read("f.dat"), "");
}

TEST(FileMapping, ViewShowsTheFileAndKeepsItOpenUntilUnmapped) {
    ScratchDir dir;
    // The length is given because the data contains zero bytes: 4 leading bytes and 8 letters make
    // 12.
    const std::string data("\x03\x00\x00\x00packdata", 12);
    TempDir::Write("cursors.gpk", data);
    HANDLE file = OpenRead("Cursors.gpk", 0);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // A non-zero start shows that the call really writes the high half of the size.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(file, &high), data.size());
    EXPECT_EQ(high, 0u);
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    // A read-only mapping cannot extend the file, so asking for 100 bytes of a 12-byte file fails.
    // Failure here is a null handle, not INVALID_HANDLE_VALUE as with CreateFileA.
    EXPECT_EQ(CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 100, nullptr), nullptr);
    const char* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::string(view, data.size()), data);
    // The file handle and the mapping handle go first; the view still holds the file open.
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_TRUE(CloseHandle(mapping));
    EXPECT_EQ(view[4], 'p');
    // With both handles closed, the view alone still blocks a second open; unmapping it releases
    // the file.
    EXPECT_EQ(OpenRead("cursors.gpk", 0), INVALID_HANDLE_VALUE);
    EXPECT_TRUE(UnmapViewOfFile(view));
    EXPECT_FALSE(UnmapViewOfFile(view));
    HANDLE again = OpenRead("cursors.gpk", 0);
    EXPECT_NE(again, INVALID_HANDLE_VALUE);

    // An empty file cannot be mapped.
    TempDir::Write("empty.gpk", "");
    HANDLE empty = OpenRead("empty.gpk", 0);
    EXPECT_EQ(CreateFileMappingA(empty, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
    CloseHandle(empty);
    CloseHandle(again);
}

TEST(CopyAndDelete, CopyOverwritesUnlessToldNotToAndDeleteFindsAnyCase) {
    ScratchDir dir;
    mkdir("save", 0755);
    TempDir::Write("save/Campaign.sav", "new");
    TempDir::Write("save/old.sav", "old");
    // The last argument is fail-if-exists, so TRUE protects an existing target and FALSE replaces
    // it.
    EXPECT_FALSE(CopyFileA("save\\campaign.sav", "save\\old.sav", TRUE));
    EXPECT_EQ(TempDir::Read("save/old.sav"), "old");
    // The upper-case target resolves to the existing old.sav, so its content changes instead of a
    // second file appearing.
    EXPECT_TRUE(CopyFileA("save\\campaign.sav", "save\\OLD.SAV", FALSE));
    EXPECT_EQ(TempDir::Read("save/old.sav"), "new");
    EXPECT_TRUE(CopyFileA("save\\campaign.sav", "save\\fresh.sav", TRUE));
    EXPECT_EQ(TempDir::Read("save/fresh.sav"), "new");
    EXPECT_FALSE(CopyFileA("save\\missing.sav", "save\\x.sav", FALSE));
    // A missing target directory is not created by the copy.
    EXPECT_FALSE(CopyFileA("save\\campaign.sav", "nodir\\x.sav", FALSE));

    EXPECT_TRUE(DeleteFileA("SAVE\\FRESH.SAV"));
    EXPECT_FALSE(DeleteFileA("save\\fresh.sav"));
    // Deleting a file does not work on a directory.
    EXPECT_FALSE(DeleteFileA("save"));
    EXPECT_TRUE(CreateDirectoryA("save\\game", nullptr));
    // The existing directory is found in spite of the different case, so no twin is made beside
    // it.
    EXPECT_FALSE(CreateDirectoryA("SAVE\\GAME", nullptr));
    struct stat st;
    EXPECT_EQ(stat("save/game", &st), 0);
}

TEST(Runtime, FopenAndRemoveMapThePath) {
    ScratchDir dir;
    mkdir("Text", 0755);
    FILE* f = crt::fopen("text\\Note.txt", "wt");
    ASSERT_NE(f, nullptr);
    std::fputs("hello", f);
    std::fclose(f);
    // The directory takes its case from disk, while the new file keeps the case it was opened
    // with.
    EXPECT_EQ(TempDir::Read("Text/Note.txt"), "hello");
    EXPECT_EQ(crt::fopen("C:\\Text\\Note.txt", "rb"), nullptr);
    EXPECT_EQ(crt::remove("TEXT\\NOTE.TXT"), 0);
    EXPECT_EQ(crt::fopen("text\\note.txt", "rb"), nullptr);
}

} // namespace
