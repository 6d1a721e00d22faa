// The digital sound library: a mixer on SDL2 audio that plays RIFF WAVE samples (PCM, 8 or 16
// bits, mono or stereo, any rate), each converted to the device's format when it starts. Without
// an audio device, or with the headless backend, the same mixer runs on the layer's clock without
// output, so samples still end (and notify) on time.
//
// The mixer runs on SDL's audio thread; every call here is safe from any thread. End-of-sample
// notifications go through PostMessageA.
#pragma once

#include "platform/win32.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// ---- records ----------------------------------------------------------------------------------

// What dws_DetectHardWare finds (32 bytes).
struct dws_DETECTRESULTS {
    uint32_t flags;   // dws_detect_* bits
    int32_t rate;     // the output rate in Hz the mixer will use
    int16_t channels; // output channels (2)
    int16_t bits;     // output bits per sample (16)
    uint8_t reserved[20];
};
static_assert(sizeof(dws_DETECTRESULTS) == 32);

const uint32_t dws_detect_DIGITAL = 0x00000001; // samples can be played
const uint32_t dws_detect_DEVICE = 0x00000002;  // a real audio device will sound (else virtual)

// How dws_Init starts the mixer (32 bytes).
struct dws_IDEAL {
    uint32_t flags;   // 0: the defaults below
    int32_t bits;     // output bits per sample, 8 or 16 (anything else: 16)
    int32_t voices;   // samples mixed at once, 1..64 (outside: 64)
    int16_t bufferMs; // device buffer length in milliseconds (at least 10)
    uint8_t reserved[18];
};
static_assert(sizeof(dws_IDEAL) == 32);

// One play of a sample (48 bytes). The caller fills it and hands it to dws_DPlay; the library
// reads it only during that call (the sample is converted then), except soundNum, which it sets.
struct dws_DPLAY {
    uint32_t flags; // dws_dplay_* bits: which fields below are given
    uint32_t reserved0;
    const uint8_t* snd; // the sample: a RIFF WAVE file image
    uint16_t count;     // times to play; 0 repeats until discarded (default 1)
    uint16_t priority;  // when every voice is busy, a play may take the voice of a lower or
                        // equal priority one (default 4096)
    uint16_t lvol;      // left and right volume: 0 silent, 100 unchanged, up to 192
    uint16_t rvol;      //   (default 100)
    HWND hwndmsg;       // window for the end-of-sample message (null: the main window)
    uint32_t message;   // the message posted, wParam = soundNum, lParam = 0
    uint16_t soundNum;  // set by dws_DPlay: this play's number (never 0)
    uint16_t reserved1;
    uint32_t length; // bytes at snd that may be read; 0 refuses the play
    uint32_t reserved2;
};
static_assert(sizeof(dws_DPLAY) == 48);

const uint32_t dws_dplay_SND = 0x80000000u;      // snd and length are given
const uint32_t dws_dplay_COUNT = 0x40000000u;    // count is given
const uint32_t dws_dplay_PRIORITY = 0x20000000u; // priority is given
const uint32_t dws_dplay_LVOL = 0x04000000u;     // lvol is given
const uint32_t dws_dplay_RVOL = 0x02000000u;     // rvol is given
const uint32_t dws_dplay_HWNDMSG = 0x00800000u;  // post message to hwndmsg when the play ends

// ---- calls ------------------------------------------------------------------------------------

// Fills the record (zeroed first). Returns 1: a mixer is always possible (a virtual one at worst).
uint32_t dws_DetectHardWare(dws_DETECTRESULTS* results);
// Starts the mixer: opens the SDL audio device, or runs on the clock when there is none or the
// backend is headless. A second call while running keeps the running mixer and returns 1.
// Returns 0 for null records.
uint32_t dws_Init(const dws_DETECTRESULTS* results, const dws_IDEAL* ideal);
// Starts a play at once. Returns 1 and sets play->soundNum; 0 when the library is not started,
// the sample is not a valid WAVE (logged), or every voice holds a play of higher priority.
uint32_t dws_DPlay(dws_DPLAY* play);
// Stops the play numbered play->soundNum and every play started from this record. Returns 1
// (also when nothing of it was playing); 0 for null.
uint32_t dws_DDiscard(dws_DPLAY* play);
// Stops the play with that number (nothing when it has ended). Returns 1.
uint32_t dws_DDiscard(uint16_t soundNum);
// Stops every play. Returns 1.
uint32_t dws_DClear();
// Stops everything and closes the device. Returns 1.
uint32_t dws_Kill();

// ---- layer services (not part of the library's calls) ------------------------------------------
namespace dws_layer {

// Where refusals are reported (a bad sample, a device that does not open). Without a hook the
// lines go to stderr. The hook may be called from any thread calling dws_DPlay or dws_Init.
void SetLogHook(void (*hook)(const char* line));

// What a WAVE image holds, once checked.
struct WaveInfo {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    const uint8_t* data = nullptr; // first sample byte
    uint32_t dataBytes = 0;        // whole frames only
};
// Checks a RIFF WAVE image of size bytes. False (and why in *error) for anything else.
bool ParseWave(const uint8_t* bytes, size_t size, WaveInfo* info, const char** error);
// A RIFF WAVE image of 16-bit PCM: count samples (interleaved when channels is 2) at rate Hz.
std::vector<uint8_t> MakeWave(const int16_t* samples, size_t count, int rate, int channels);

} // namespace dws_layer

// ---- test hooks ---------------------------------------------------------------------------------
namespace dws_test {

// Whether the mixer is started, and whether it sounds through a real device.
bool Running();
bool OnDevice();
// The output format (2 channels, 16 bits, this rate).
int OutputRate();
// Plays still sounding, and whether one play number is among them.
int PlayingCount();
bool IsPlaying(uint16_t soundNum);
// Mixes frames of output (interleaved stereo) into out, advancing every play as the device would.
// Only when the mixer is not on a device (tests run headless); returns the frames mixed.
int MixFrames(int16_t* out, int frames);

} // namespace dws_test
