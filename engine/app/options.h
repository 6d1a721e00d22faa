// The settings kept in "game.ini" and the data paths built from them.
#pragma once

#include "engine/util/gstring.h"
#include "engine/util/types.h"

class GameOptions {
public:
    // Reads every key from ".\game.ini", with the defaults for missing keys.
    GameOptions();
    // Reads the keys again, except musicVolume and voiceVolume; marks the options loaded.
    void Reload();
    // Writes the seven [Options] keys; the [Install] section is never written.
    void Save();

    i32 soundFXVolume = 0;
    i32 musicVolume = 0;
    i32 voiceVolume = 0;
    i32 contrastAdjustment = 100;
    i32 brightnessAdjustment = 100;
    i32 gammaAdjustment = 100;
    char destinationDirectory[256] = {};
    char sourceDirectory[256] = {};
    u8 installType = 0;
    i8 difficulty = 1;
    u8 loaded = 0;

private:
    void ReadOptions(bool withVolumes);
};

// Path kinds for GamePath::Get.
enum GamePathKind {
    kPathStills = 0,
    kPathMovies = 1,
    kPathAnim = 2,
    kPathData = 3,
    kPathScn = 4,
    kPathTiles = 5,
    kPathSnd = 6,
};

// Builds the path of a data file from its name and kind: stills, movies, anim, data and scn
// under the source directory (InstallType 0), the destination directory (1) or the working
// directory (any other value); tiles and snd always under the destination directory.
class GamePath : public String {
public:
    static constexpr int kKinds = 7;
    // Builds the prefixes from gameOptions, which must exist.
    GamePath();
    // result := prefix of kind + name; returns result, which the next call overwrites. Another
    // kind leaves the result as it was.
    String& Get(const char* name, int kind);

    String result;
    String prefixes[kKinds];
};

extern GameOptions* gameOptions;
extern GamePath* gamePath;
