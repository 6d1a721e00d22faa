/*
 * Writes small game.ini files and checks what GameOptions reads, keeps and saves, and how GamePath
 * joins a name and a kind into a path. The file must be in the current directory before a
 * GameOptions is constructed, as the constructor reads it. GamePath gets its settings through the
 * global gameOptions, which OptionsScope has to set before a GamePath is made.
 */
#include "engine/app/options.h"

#include "test_helpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Installs options read from the current directory's "game.ini" as the global ones for the
// time of a test.
struct OptionsScope {
    OptionsScope() {
        options = std::make_unique<GameOptions>();
        gameOptions = options.get();
    }
    // The global only borrows the object that options owns. This body runs before the member is
    // destroyed, so the pointer never refers to a dead object.
    ~OptionsScope() { gameOptions = nullptr; }
    std::unique_ptr<GameOptions> options;
};

TEST(GameOptions, DefaultsWithoutFile) {
    TempDir dir;
    GameOptions o;
    EXPECT_EQ(o.soundFXVolume, 0);
    EXPECT_EQ(o.musicVolume, 0);
    EXPECT_EQ(o.voiceVolume, 0);
    EXPECT_EQ(o.contrastAdjustment, 100);
    EXPECT_EQ(o.brightnessAdjustment, 100);
    EXPECT_EQ(o.gammaAdjustment, 100);
    EXPECT_STREQ(o.destinationDirectory, "C:\\Zan");
    EXPECT_STREQ(o.sourceDirectory, "D:\\");
    EXPECT_EQ(o.installType, 0);
    EXPECT_EQ(o.difficulty, 1);
    // Construction alone leaves this at 0; Reload sets it to 1.
    EXPECT_EQ(o.loaded, 0);
}

TEST(GameOptions, ReadsFileAndTruncatesToFieldWidth) {
    TempDir dir;
    TempDir::Write("game.ini", "[Options]\r\nsoundFXVolume=55\r\nmusicVolume=44\r\n"
                               "voiceVolume=33\r\nContrastAdjustment=90\r\n"
                               "BrightnessAdjustment=110\r\nGammaAdjustment=120\r\n"
                               "Difficulty=255\r\n[Install]\r\nInstallType=258\r\n"
                               "DestinationDirectory=C:\\Games\\Zan\\\r\n");
    GameOptions o;
    EXPECT_EQ(o.soundFXVolume, 55);
    EXPECT_EQ(o.musicVolume, 44);
    EXPECT_EQ(o.voiceVolume, 33);
    EXPECT_EQ(o.contrastAdjustment, 90);
    EXPECT_EQ(o.brightnessAdjustment, 110);
    EXPECT_EQ(o.gammaAdjustment, 120);
    // Values too large for their field wrap by 256: 255 - 256 = -1 and 258 - 256 = 2.
    EXPECT_EQ(o.difficulty, -1); // 255 kept in a signed byte
    EXPECT_EQ(o.installType, 2); // 258 kept in a byte
    EXPECT_STREQ(o.destinationDirectory, "C:\\Games\\Zan\\");
}

TEST(GameOptions, ReloadKeepsMusicAndVoiceSaveKeepsInstall) {
    TempDir dir;
    const std::string install = "[Install]\r\nInstallType=2\r\nSourceDirectory=E:\\\r\n";
    TempDir::Write("game.ini", "[Options]\r\nmusicVolume=10\r\nvoiceVolume=20\r\n"
                               "soundFXVolume=30\r\n" +
                                   install);
    GameOptions o;
    // All three volumes change on disk while the object lives. Reload takes only the 90, and the
    // later Save writes the remembered music volume 10 over the 70.
    TempDir::Write("game.ini", "[Options]\r\nmusicVolume=70\r\nvoiceVolume=80\r\n"
                               "soundFXVolume=90\r\n" +
                                   install);
    o.Reload();
    EXPECT_EQ(o.loaded, 1);
    EXPECT_EQ(o.musicVolume, 10);
    EXPECT_EQ(o.voiceVolume, 20);
    EXPECT_EQ(o.soundFXVolume, 90);

    o.difficulty = -2;
    o.gammaAdjustment = 150;
    o.Save();
    const std::string saved = TempDir::Read("game.ini");
    // The [Install] section must survive byte for byte, line ends included.
    EXPECT_NE(saved.find(install), std::string::npos);
    GameOptions back;
    EXPECT_EQ(back.difficulty, -2);
    EXPECT_EQ(back.gammaAdjustment, 150);
    EXPECT_EQ(back.musicVolume, 10);
    EXPECT_EQ(back.soundFXVolume, 90);
    EXPECT_EQ(back.contrastAdjustment, 100);
}

TEST(GamePath, PrefixesByInstallType) {
    struct Case {
        const char* ini;
        const char* name;
        int kind;
        const char* path;
    };
    // Type 0 puts the source directory in front, type 1 the destination directory, types 2 and 7
    // nothing. Kinds 5 and 6 differ: they take the destination directory here under types 0 and 2
    // as well.
    const Case cases[] = {
        {"InstallType=0\r\nSourceDirectory=E:\\\r\n", "intro.smk", 1, "E:\\movies\\intro.smk"},
        {"InstallType=1\r\nDestinationDirectory=C:\\Games\\Zan\\\r\n", "m.gef", 0,
         "C:\\Games\\Zan\\stills\\m.gef"},
        {"InstallType=0\r\nSourceDirectory=E:\\\r\nDestinationDirectory=C:\\Zan\\\r\n", "Zan.til",
         5, "C:\\Zan\\tiles\\Zan.til"},
        {"InstallType=2\r\n", "x.scn", 4, "scn\\x.scn"},
        {"InstallType=7\r\n", "a.gpk", 2, "anim\\a.gpk"},
        {"InstallType=2\r\nDestinationDirectory=.\\\r\n", "arms.gpk", 6, ".\\snd\\arms.gpk"},
        // A directory without a final separator gets one.
        {"InstallType=1\r\n", "d.dat", 3, "C:\\Zan\\data\\d.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        TempDir dir;
        TempDir::Write("game.ini", std::string("[Install]\r\n") + c.ini);
        // Each step needs the one before: file, options, then GamePath.
        OptionsScope scope;
        GamePath paths;
        EXPECT_STREQ(paths.Get(c.name, c.kind).Text(), c.path);
    }
}

TEST(GamePath, UnknownKindKeepsTheLastResult) {
    TempDir dir;
    TempDir::Write("game.ini", "[Install]\r\nInstallType=2\r\n");
    OptionsScope scope;
    GamePath paths;
    String& result = paths.Get("a.gef", 0);
    EXPECT_STREQ(result.Text(), "stills\\a.gef");
    // Kinds run from 0 to 6, so 7 and -1 lie just outside. Both hand back the earlier path.
    EXPECT_EQ(&paths.Get("b.gef", 7), &result);
    EXPECT_STREQ(paths.Get("b.gef", -1).Text(), "stills\\a.gef");
}

} // namespace
