// The sound system and its samples. A DigSound holds one sample's bytes (read from a file, mapped
// from a file, or taken from an entry of a sound pack) and the sound library's play record for
// it; callers set the record's volume words and hand it to dws_DPlay, and stop it with
// dws_DDiscard. SoundSystem starts and stops the library and can hold samples of its own.
#pragma once

#include "engine/display/gpk.h"
#include "engine/util/types.h"
#include "platform/dws.h"
#include "platform/win32.h"

#include <cstdio>

class DigSound {
public:
    // An empty sample. With notify set, the library posts WM_USER+1 to the main window when a
    // play of it ends.
    explicit DigSound(u8 notify);
    DigSound() : DigSound(0) {}
    ~DigSound();
    DigSound(const DigSound&) = delete;
    DigSound& operator=(const DigSound&) = delete;

    // 0, or -1 when the file cannot be opened or read.
    i32 LoadFile(const char* path);
    // 0, or -1 when the file cannot be opened, mapped or viewed.
    i32 LoadMapped(const char* path);
    // With copy 1 the entry is copied into a buffer of the sample's own; with copy 0 the sample
    // points into the open pack, which must stay open while the sample is used. An index beyond
    // the pack gives an empty sample. Returns 0.
    i32 LoadFromPack(GPK& pack, int index, u8 copy);
    // Releases the bytes by how they were taken (deleted, unmapped, or only dropped).
    void Free();
    // Unmaps the view and closes both handles.
    void Unmap();

    FILE* file = nullptr;
    u32 size = 0;
    u8* data = nullptr;
    dws_DPLAY playRecord;
    HANDLE fileHandle = nullptr;
    HANDLE mappingHandle = nullptr;
    u8 mappedOrBorrowed = 0;
    i32 slot = -1;

private:
    void PointRecordAtData();
};

class SoundSystem {
public:
    static const int kMaxSounds = 64;

    // Detects the hardware, starts the library with voices and buffer length from the two
    // arguments, and routes the video library's soundtracks through it.
    SoundSystem(i16 voices, i8 bufferMs);
    // Deletes the held samples and shuts the library down.
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // A new sample in the next free slot, or null when the load fails or all 64 slots are held.
    DigSound* LoadSound(const char* path);
    DigSound* LoadSoundMapped(const char* path);
    DigSound* LoadSoundFromPack(GPK& pack, int index, u8 copy);
    // Stops every playing sample and deletes the held ones.
    void ClearSounds();

    dws_DETECTRESULTS detectResults;
    dws_IDEAL settings;
    DigSound* sounds[kMaxSounds] = {};
    i8 count = 0;

private:
    DigSound* NewSlot();
    DigSound* Keep(DigSound* sound, bool loaded);
};

extern SoundSystem* soundSystem;

// The footstep and weapon sound packs, open from start-up to shut-down.
extern GPK footstepSounds;
extern GPK armsSounds;
