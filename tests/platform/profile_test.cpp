// Private-profile files: reading with defaults, case-insensitive names, leading integers and
// truncation; writing that changes one line and keeps the rest byte for byte.
#include "platform_test.h"

#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

using platform_test::ScratchDir;

namespace {

// Runs the private-profile calls on small files in a scratch working directory and compares the
// results with tables of cases. The reading tests write kGameIni there and ask for strings and
// integers from it. The writing test puts down a starting file, makes one change and compares the
// whole file through ReadFile, which returns nothing for a file that cannot be opened, so a
// missing file differs from an empty one. Each ScratchDir must outlive the calls after it, because
// the paths are relative.
std::optional<std::string> ReadFile(const std::string& path) {
    // Binary mode keeps each \r\n as it is, which the byte-for-byte comparisons need.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text mixes what the parser must accept: a comment line, blanks around a name and its value,
// quotes, an empty value, and both \r\n and bare \n line ends.
const char* const kGameIni = "; written by the installer\r\n"
                             "[Options]\r\n"
                             "soundFXVolume=80\r\n"
                             "  Difficulty = -1 \r\n"
                             "Name=\"quoted value\"\r\n"
                             "Hex=0x1F\r\n"
                             "Mixed=12abc\r\n"
                             "Empty=\r\n"
                             "\r\n"
                             "[Install]\n"
                             "DestinationDirectory=C:\\Games\\Zan\\\n"
                             "InstallType=2\n";

TEST(Profile, ReadsStringsWithDefaultsAndTruncation) {
    ScratchDir dir;
    TempDir::Write("game.ini", kGameIni);
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        DWORD size;
        const char* want;
    };
    // Names match in any case, quotes around a value are dropped, and a key that is present but
    // empty gives "" and not the default. A default loses its trailing blanks, and a null one
    // counts as "". The size includes the terminator: 5 leaves room for the four characters C:\G,
    // and 1 for none.
    const Case cases[] = {
        {"Install", "DestinationDirectory", "x", 256, "C:\\Games\\Zan\\"},
        {"install", "destinationdirectory", "x", 256, "C:\\Games\\Zan\\"},
        {"Options", "difficulty", "x", 256, "-1"},
        {"Options", "Name", "x", 256, "quoted value"},
        {"Options", "Empty", "x", 256, ""},
        {"Options", "Missing", "C:\\Zan", 256, "C:\\Zan"},
        {"Options", "Missing", "trailing   ", 256, "trailing"},
        {"Options", "Missing", nullptr, 256, ""},
        {"Nowhere", "soundFXVolume", "dflt", 256, "dflt"},
        {"Install", "soundFXVolume", "dflt", 256, "dflt"}, // keys belong to their section
        {"Install", "DestinationDirectory", "x", 5, "C:\\G"},
        {"Install", "DestinationDirectory", "x", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key + "/" + std::to_string(c.size));
        char out[256];
        // The filler is not zero, so a result without its terminator would not pass by luck.
        std::memset(out, '#', sizeof out);
        DWORD n = GetPrivateProfileStringA(c.section, c.key, c.def, out, c.size, ".\\game.ini");
        EXPECT_STREQ(out, c.want);
        // The returned length leaves out the terminator, and for a truncated value it is the
        // shortened length.
        EXPECT_EQ(n, std::strlen(c.want));
    }
    char out[8];
    EXPECT_EQ(GetPrivateProfileStringA("Options", "Hex", "d", out, 8, ".\\missing.ini"), 1u);
    EXPECT_STREQ(out, "d");
}

TEST(Profile, ReadsTheLeadingInteger) {
    ScratchDir dir;
    TempDir::Write("game.ini", kGameIni);
    // A key with text but no leading number, such as Name, gives 0, while an empty or missing one
    // gives the default 77. Reading stops at the first character that does not fit, so 12abc is
    // 12. Hex is read with its 0x prefix, and -1 comes back as the largest UINT.
    const std::pair<const char*, UINT> cases[] = {
        {"soundFXVolume", 80u}, {"SOUNDFXVOLUME", 80u}, {"Difficulty", static_cast<UINT>(-1)},
        {"Hex", 31u},           {"Mixed", 12u},         {"Name", 0u},
        {"Empty", 77u},         {"Missing", 77u},
    };
    for (const auto& [key, want] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(GetPrivateProfileIntA("Options", key, 77, ".\\game.ini"), want);
    }
    EXPECT_EQ(GetPrivateProfileIntA("Install", "InstallType", 0, "game.ini"), 2u);
    EXPECT_EQ(GetPrivateProfileIntA("Options", "x", 100, "absent.ini"), 100u);
}

TEST(Profile, WritesChangeOnlyTheirLine) {
    struct Case {
        const char* name;
        // Without a value here the file does not exist before the call.
        std::optional<std::string> before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    // A replaced line keeps its key's spelling and its line end but loses the blanks around name
    // and value: " SOUNDFXVOLUME = 1" becomes "SOUNDFXVOLUME=90". When text is added after a last
    // line that has no line end, that line gets one first.
    const Case cases[] = {
        {"replace keeps the file's spelling and every other byte",
         std::string("; c\n[Options]\r\n SOUNDFXVOLUME = 1\r\nmusicVolume=2\n\n[Other]\nx=1"),
         "options", "soundFXVolume", "90",
         "; c\n[Options]\r\nSOUNDFXVOLUME=90\r\nmusicVolume=2\n\n[Other]\nx=1"},
        {"new key after the section's last line, before its blank lines",
         std::string("[Options]\r\na=1\r\n\r\n[Install]\r\nb=2\r\n"), "Options", "Difficulty", "2",
         "[Options]\r\na=1\r\nDifficulty=2\r\n\r\n[Install]\r\nb=2\r\n"},
        {"new key in the last section of a file without a final line end",
         std::string("[Options]\r\na=1"), "Options", "b", "2", "[Options]\r\na=1\r\nb=2\r\n"},
        {"new section at the end", std::string("[Install]\r\nb=2"), "Options", "a", "1",
         "[Install]\r\nb=2\r\n[Options]\r\na=1\r\n"},
        {"new file", std::nullopt, "Options", "soundFXVolume", "0",
         "[Options]\r\nsoundFXVolume=0\r\n"},
        {"a byte-order mark before the first section is no part of its name",
         std::string("\xEF\xBB\xBF[Options]\r\na=1\r\n"), "Options", "a", "2",
         "\xEF\xBB\xBF[Options]\r\na=2\r\n"},
        {"null value deletes the key", std::string("[A]\r\nx=1\r\ny=2\r\n"), "a", "X", nullptr,
         "[A]\r\ny=2\r\n"},
        {"null key deletes the section", std::string("[A]\r\nx=1\r\n[B]\r\ny=2\r\n"), "A", nullptr,
         nullptr, "[B]\r\ny=2\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A directory for each case, so the file of one case cannot be the starting point of the
        // next.
        ScratchDir dir;
        if (c.before) {
            TempDir::Write("net.ini", *c.before);
        }
        EXPECT_TRUE(WritePrivateProfileStringA(c.section, c.key, c.value, ".\\net.ini"));
        EXPECT_EQ(ReadFile("net.ini"), c.after);
        // No second file with this name may be left beside the result.
        EXPECT_FALSE(ReadFile("net.ini.new").has_value());
    }
}

TEST(Profile, WriteThenReadRoundTripsAndRefusesPathsOutside) {
    ScratchDir dir;
    EXPECT_TRUE(WritePrivateProfileStringA("Options", "Difficulty", "-1", ".\\game.ini"));
    // The default is 1, so a failed read cannot look like the stored -1. The value comes back
    // unsigned, and narrowing it to a signed byte gives -1 again.
    EXPECT_EQ(static_cast<int8_t>(GetPrivateProfileIntA("Options", "Difficulty", 1, "game.ini")),
              -1);
    // A path with a drive is refused, and so is one through a directory that does not exist in the
    // scratch directory.
    EXPECT_FALSE(WritePrivateProfileStringA("Options", "x", "1", "C:\\Windows\\game.ini"));
    EXPECT_FALSE(WritePrivateProfileStringA("Options", "x", "1", "nodir\\game.ini"));
}

} // namespace
