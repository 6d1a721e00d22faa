/*
 * Loads sound samples and prepares the play records through which the sound library plays them.
 * Each load of a DigSound first calls Free, which tells from the handles and mappedOrBorrowed how
 * the old bytes must be given up; after a successful load PointRecordAtData ties the record to the
 * new bytes. SoundSystem starts the library and keeps its samples in an array without gaps:
 * NewSlot creates one at index count, and Keep then either counts it or deletes it.
 */
#include "engine/app/sound.h"

#include "engine/display/gwindow.h"
#include "engine/util/log.h"
#include "platform/smack.h"

#include <cstring>
#include <string>

SoundSystem* soundSystem = nullptr;
GPK footstepSounds;
GPK armsSounds;

namespace {

const u32 kDefaultPlayFlags =
    dws_dplay_SND | dws_dplay_COUNT | dws_dplay_PRIORITY | dws_dplay_LVOL | dws_dplay_RVOL;
const UINT kSampleEndMessage = WM_USER + 1;

// Covers both ways to fail: CreateFileA gives INVALID_HANDLE_VALUE, while CreateFileMappingA gives
// null.
bool IsHandle(HANDLE h) {
    return h != nullptr && h != INVALID_HANDLE_VALUE;
}

void LogSoundLine(const char* line) {
    WriteLogLine("errorlog.txt", line, 0);
}

} // namespace

// ---- DigSound ----------------------------------------------------------------------------------

DigSound::DigSound(u8 notify) {
    std::memset(&playRecord, 0, sizeof(playRecord));
    playRecord.flags = kDefaultPlayFlags;
    playRecord.count = 1;
    playRecord.priority = 0x1000;
    playRecord.lvol = 100;
    playRecord.rvol = 100;
    if (notify) {
        playRecord.flags |= dws_dplay_HWNDMSG;
        playRecord.message = kSampleEndMessage;
    }
}

DigSound::~DigSound() {
    Free();
}

void DigSound::PointRecordAtData() {
    // The handle is read at each load, so a sample built before the main window exists gets the
    // right one if it is loaded afterwards.
    playRecord.hwndmsg = mainWindow.GetHandle();
    playRecord.snd = data;
    playRecord.length = data != nullptr ? size : 0;
}

i32 DigSound::LoadFile(const char* path) {
    Free();
    file = crt::fopen(path != nullptr ? path : "", "rb");
    if (file == nullptr) {
        return -1;
    }
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        length = std::ftell(file);
    }
    // Where long has 64 bits, a length that the 32-bit size cannot hold is refused, not cut. The
    // file must also be back at its start before the read.
    if (length < 0 || static_cast<unsigned long>(length) > 0xFFFFFFFFul ||
        std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        file = nullptr;
        return -1;
    }
    size = static_cast<u32>(length);
    // An empty file still gets a one-byte buffer, so data is not null and the load succeeds with
    // size 0.
    data = new u8[size > 0 ? size : 1];
    const size_t got = size > 0 ? std::fread(data, 1, size, file) : 0;
    std::fclose(file);
    file = nullptr;
    if (got != size) {
        Free();
        return -1;
    }
    PointRecordAtData();
    return 0;
}

i32 DigSound::LoadMapped(const char* path) {
    // A sample loaded before is released first, so no mapping or buffer is lost.
    Free();
    fileHandle = CreateFileA(path != nullptr ? path : "", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (!IsHandle(fileHandle)) {
        // Free compares the handles with null only, so INVALID_HANDLE_VALUE must not stay in the
        // field.
        fileHandle = nullptr;
        return -1;
    }
    DWORD high = 0;
    const DWORD length = GetFileSize(fileHandle, &high);
    // 0xFFFFFFFF is GetFileSize's error value, a non-zero high part means 4 GB or more, and an
    // empty file cannot be mapped.
    if (high != 0 || length == 0xFFFFFFFFu || length == 0) {
        Unmap();
        return -1;
    }
    mappingHandle = CreateFileMappingA(fileHandle, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!IsHandle(mappingHandle)) {
        mappingHandle = nullptr;
        Unmap();
        return -1;
    }
    data = static_cast<u8*>(MapViewOfFile(mappingHandle, FILE_MAP_READ, 0, 0, 0));
    if (data == nullptr) {
        Unmap();
        return -1;
    }
    size = length;
    mappedOrBorrowed = 1;
    PointRecordAtData();
    return 0;
}

i32 DigSound::LoadFromPack(GPK& pack, int index, u8 copy) {
    // An owned buffer or a mapping held from before would be lost otherwise.
    Free();
    const u8* entry = nullptr;
    // A negative index is stopped before the cast, which would turn -1 into 4294967295.
    const u32 length = index >= 0 ? pack.GetEntry(&entry, static_cast<u32>(index)) : 0;
    if (entry != nullptr && length > 0) {
        size = length;
        if (copy) {
            data = new u8[length];
            std::memcpy(data, entry, length);
        } else {
            data = const_cast<u8*>(entry);
            // The bytes belong to the pack; this flag makes Free drop the pointer instead of
            // deleting it.
            mappedOrBorrowed = 1;
        }
    }
    PointRecordAtData();
    return 0;
}

void DigSound::Free() {
    // Worked out before the fields are reset below. A mapped sample has the flag set as well, so
    // only the null handles mark a borrowed one.
    const bool borrowed = mappedOrBorrowed && fileHandle == nullptr && mappingHandle == nullptr;
    if (fileHandle != nullptr || mappingHandle != nullptr) {
        Unmap();
    } else if (!mappedOrBorrowed) {
        delete[] data;
    }
    data = nullptr;
    size = 0;
    fileHandle = nullptr;
    mappingHandle = nullptr;
    mappedOrBorrowed = 0;
    // A play record borrowed from a pack keeps pointing into it: the packs stay open for the
    // whole run, and the tactical screen plays its released slots again in the next mission.
    // Bytes that were owned or mapped are gone, so the record forgets them.
    if (!borrowed) {
        playRecord.snd = nullptr;
        playRecord.length = 0;
    }
}

void DigSound::Unmap() {
    // A load that failed before the view was made arrives here with data null and has only handles
    // to close.
    if (data != nullptr && mappingHandle != nullptr) {
        UnmapViewOfFile(data);
        data = nullptr;
    }
    if (IsHandle(mappingHandle)) {
        CloseHandle(mappingHandle);
    }
    if (IsHandle(fileHandle)) {
        CloseHandle(fileHandle);
    }
    mappingHandle = nullptr;
    fileHandle = nullptr;
}

// ---- SoundSystem -------------------------------------------------------------------------------

SoundSystem::SoundSystem(i16 voices, i8 bufferMs) {
    // The hook goes in first, so that lines the library layer logs during detection and start-up
    // can reach the error log.
    dws_layer::SetLogHook(LogSoundLine);
    count = 0;
    std::memset(&detectResults, 0, sizeof(detectResults));
    dws_DetectHardWare(&detectResults);
    std::memset(&settings, 0, sizeof(settings));
    settings.flags = 0;
    settings.bits = 16;
    settings.voices = voices;
    settings.bufferMs = bufferMs;
    dws_Init(&detectResults, &settings);
    SmackSoundUseDW(22050, 16, 1);
}

SoundSystem::~SoundSystem() {
    for (int i = 0; i < count; ++i) {
        delete sounds[i];
        sounds[i] = nullptr;
    }
    count = 0;
    dws_Kill();
}

DigSound* SoundSystem::NewSlot() {
    if (count >= kMaxSounds) {
        WriteLogLine("errorlog.txt", "Sound: all 64 sample slots are in use.", 0);
        return nullptr;
    }
    // The new sample is in the array but not yet counted. Keep has to follow, or the next NewSlot
    // would overwrite the pointer.
    sounds[count] = new DigSound(0);
    return sounds[count];
}

DigSound* SoundSystem::Keep(DigSound* sound, bool loaded) {
    if (!loaded) {
        // The slot stays free for the next load.
        delete sound;
        sounds[count] = nullptr;
        return nullptr;
    }
    // The slot is the array index: the first sample gets 0 and the 64th gets 63, after which
    // NewSlot refuses.
    sound->slot = count;
    ++count;
    return sound;
}

DigSound* SoundSystem::LoadSound(const char* path) {
    DigSound* sound = NewSlot();
    return sound != nullptr ? Keep(sound, sound->LoadFile(path) == 0) : nullptr;
}

DigSound* SoundSystem::LoadSoundMapped(const char* path) {
    DigSound* sound = NewSlot();
    return sound != nullptr ? Keep(sound, sound->LoadMapped(path) == 0) : nullptr;
}

DigSound* SoundSystem::LoadSoundFromPack(GPK& pack, int index, u8 copy) {
    DigSound* sound = NewSlot();
    return sound != nullptr ? Keep(sound, sound->LoadFromPack(pack, index, copy) == 0) : nullptr;
}

void SoundSystem::ClearSounds() {
    // Playback stops before the samples are deleted, since a playing one would still be reading
    // its bytes.
    dws_DClear();
    for (int i = 0; i < count; ++i) {
        delete sounds[i];
        sounds[i] = nullptr;
    }
    count = 0;
}
