/*
 * Loads the settings from an INI file and turns the install settings into folder prefixes for data
 * files. GameOptions fills its fields on construction and again on Reload, and Save writes the
 * Options values back. GamePath reads the install type and directories once, while it is built, so
 * gameOptions has to be set before that and a later Reload leaves the prefixes as they were.
 */
#include "engine/app/options.h"

#include "platform/win32.h"

#include <cstdio>
#include <cstring>

GameOptions* gameOptions = nullptr;
GamePath* gamePath = nullptr;

namespace {

// The leading ".\" makes the profile functions use the current directory; a bare file name would
// be looked up in the Windows directory.
const char kOptionsFile[] = ".\\game.ini";

i32 ReadInt(const char* section, const char* key, i32 defaultValue) {
    return static_cast<i32>(GetPrivateProfileIntA(section, key, defaultValue, kOptionsFile));
}

void WriteInt(const char* key, i32 value) {
    // Room for any 32-bit value: "-2147483648" takes 12 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    WritePrivateProfileStringA("Options", key, text, kOptionsFile);
}

} // namespace

GameOptions::GameOptions() {
    ReadOptions(true);
}

void GameOptions::Reload() {
    ReadOptions(false);
    loaded = 1;
}

void GameOptions::ReadOptions(bool withVolumes) {
    soundFXVolume = ReadInt("Options", "soundFXVolume", 0);
    // Reload passes false, so music and voice volumes changed during the run are not replaced by
    // the stored ones.
    if (withVolumes) {
        musicVolume = ReadInt("Options", "musicVolume", 0);
        voiceVolume = ReadInt("Options", "voiceVolume", 0);
    }
    contrastAdjustment = ReadInt("Options", "ContrastAdjustment", 100);
    brightnessAdjustment = ReadInt("Options", "BrightnessAdjustment", 100);
    gammaAdjustment = ReadInt("Options", "GammaAdjustment", 100);
    GetPrivateProfileStringA("Install", "DestinationDirectory", "C:\\Zan", destinationDirectory,
                             sizeof destinationDirectory, kOptionsFile);
    GetPrivateProfileStringA("Install", "SourceDirectory", "D:\\", sourceDirectory,
                             sizeof sourceDirectory, kOptionsFile);
    destinationDirectory[sizeof destinationDirectory - 1] = '\0';
    sourceDirectory[sizeof sourceDirectory - 1] = '\0';
    installType = static_cast<u8>(ReadInt("Install", "InstallType", 0));
    difficulty = static_cast<i8>(ReadInt("Options", "Difficulty", 1));
}

void GameOptions::Save() {
    WriteInt("soundFXVolume", soundFXVolume);
    WriteInt("musicVolume", musicVolume);
    WriteInt("voiceVolume", voiceVolume);
    WriteInt("ContrastAdjustment", contrastAdjustment);
    WriteInt("BrightnessAdjustment", brightnessAdjustment);
    WriteInt("GammaAdjustment", gammaAdjustment);
    WriteInt("Difficulty", difficulty);
}

namespace {

// A directory as a prefix: a separator is added when a non-empty directory lacks one, so that
// "C:\Zan" and "C:\Zan\" name the same folder.
String DirectoryPrefix(const char* directory) {
    String prefix(directory);
    const u32 n = prefix.Length();
    if (n > 0 && prefix[n - 1] != '\\' && prefix[n - 1] != '/') {
        prefix += "\\";
    }
    return prefix;
}

} // namespace

GamePath::GamePath() {
    static const char* const kFolders[kKinds] = {"stills\\", "movies\\", "anim\\", "data\\",
                                                 "scn\\",    "tiles\\",  "snd\\"};
    String root;
    if (gameOptions) {
        if (gameOptions->installType == 0) {
            root = DirectoryPrefix(gameOptions->sourceDirectory);
        } else if (gameOptions->installType == 1) {
            root = DirectoryPrefix(gameOptions->destinationDirectory);
        }
    }
    const String destination =
        gameOptions ? DirectoryPrefix(gameOptions->destinationDirectory) : String();
    for (int kind = 0; kind < kKinds; ++kind) {
        // Kinds from kPathTiles on ignore the install type. With type 0, source "D:\" and
        // destination "C:\Zan", stills get "D:\stills\" and tiles get "C:\Zan\tiles\".
        prefixes[kind] = kind >= kPathTiles ? destination : root;
        prefixes[kind] += kFolders[kind];
    }
}

String& GamePath::Get(const char* name, int kind) {
    if (kind >= 0 && kind < kKinds) {
        result = prefixes[kind];
        result += name;
    }
    return result;
}
