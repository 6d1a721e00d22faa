// The sound library's mixer. Each play is converted, when it starts, into the output format
// (interleaved stereo, 16 bits, the output rate) and kept by its voice, so the caller's bytes are
// never read after dws_DPlay returns. The voices are mixed by SDL's audio callback when a device is
// open; otherwise the same voices advance with the layer's clock (the virtual clock's listener in
// headless mode, a small ticker thread on the real clock otherwise) without producing output.
#include "platform/dws.h"

#include "base/bytes.h"
#include "platform/backend.h"
#include "platform/internal.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Both the ceiling and the default: dws_Init falls back to it when the requested voice count is
// below 1 or above 64.
const int kMaxVoices = 64;
const int kVirtualRate = 22050;
const int kDeviceRate = 44100;
const uint16_t kDefaultPriority = 4096;
// Volumes are percentages applied to each sample: 100 leaves it unchanged and the ceiling of 192
// nearly doubles it.
const uint16_t kDefaultVolume = 100;
const uint16_t kMaxVolume = 192;
// The longest sample the mixer converts, in seconds of output.
const uint64_t kMaxSeconds = 30 * 60;

void (*logHook)(const char*) = nullptr;

void Log(const std::string& line) {
    if (logHook != nullptr) {
        logHook(line.c_str());
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

// One play in progress. Its frames are already at the output rate, so mixing only scales and adds
// them. The frames vector holds two values per frame, while length and pos count whole frames,
// with pos at most length.
struct Voice {
    std::vector<int16_t> frames; // interleaved stereo
    size_t length = 0;           // frames
    size_t pos = 0;
    // Passes still to play, including the current one. RunVoices ends the voice when a pass
    // finishes at 1, and it never lowers 0, which is why 0 loops on.
    uint32_t repeatsLeft = 1; // 0: until discarded
    int32_t lvol = 100;
    int32_t rvol = 100;
    uint16_t priority = kDefaultPriority;
    uint16_t soundNum = 0;
    const dws_DPLAY* record = nullptr; // compared only, never read
    bool notify = false;
    HWND hwnd = nullptr;
    UINT message = 0;
    uint64_t serial = 0; // start order, oldest first
};

// An end-of-play message waiting to be sent. Notes are collected while the mutex is held and
// posted after it is released, so no window message is posted under the lock.
struct Note {
    HWND hwnd;
    UINT message;
    uint16_t soundNum;
};

// Held on the heap and never destroyed: SDL's audio thread or the ticker may still run while the
// process exits without dws_Kill.
struct Shared {
    std::mutex mutex;
    std::vector<Voice> voices;
    std::thread ticker;
};
// The references below give the members short names without adding static objects that would be
// destroyed at exit. Destroying a std::thread that is still joinable would terminate the process.
Shared& shared = *new Shared;
std::mutex& mutex = shared.mutex;
std::vector<Voice>& voices = shared.voices;
std::thread& ticker = shared.ticker;

bool running = false;
// Tells which driver advances the voices: the audio callback when true, the clock when false.
// CatchUpLocked and MixFrames both stand back when it is true, so a voice is not advanced twice.
bool onDevice = false;
SDL_AudioDeviceID device = 0;
bool deviceU8 = false;
// The rate at which new plays are converted. Stored voices are never resampled, so a play
// converted for one rate must not be added after the rate has changed; dws_DPlay checks this.
int rate = kVirtualRate;
int voiceLimit = kMaxVoices;
// The next number to try. 0 is never handed out, because the discard and query functions take it
// to mean no sound.
uint16_t nextSoundNum = 1;
uint64_t nextSerial = 1;

// The clock-driven mixer: how far the voices have been advanced.
int clockListener = -1;
// lastMs is the 32-bit clock reading of the last catch-up. The two totals below are 64-bit and
// count from dws_Init, so they keep growing when the clock reading wraps.
uint32_t lastMs = 0;
uint64_t elapsedMs = 0;
uint64_t producedFrames = 0;
std::atomic<bool> tickerStop{false};

// Advances every voice by frames, adding their output to out when it is given (interleaved
// stereo, int32 accumulators). Voices that end are removed; those that asked for it are noted.
void RunVoices(int32_t* out, size_t frames, std::vector<Note>& notes) {
    for (size_t i = 0; i < voices.size();) {
        Voice& v = voices[i];
        size_t remaining = frames;
        size_t written = 0;
        bool ended = false;
        while (remaining > 0) {
            // Without this test a voice with no frames would take 0 frames on each pass and the
            // loop would never finish. A WAVE with an empty data chunk produces such a voice.
            if (v.length == 0) {
                ended = true;
                break;
            }
            // One stretch up to the end of the block or of the sample, whichever is nearer. A
            // looping voice of 100 frames at pos 90, asked for 250 frames, takes 10, 100, 100 and
            // then 40, ending at pos 40.
            size_t take = std::min(remaining, v.length - v.pos);
            if (out != nullptr) {
                const int16_t* src = v.frames.data() + 2 * v.pos;
                int32_t* dst = out + 2 * written;
                for (size_t f = 0; f < take; ++f) {
                    // The product fits easily: 32768 * 192 is about 6.3 million. Even 64 voices at
                    // full scale and top volume add up to about 4 million, so the sum cannot
                    // overflow before the caller clamps it.
                    dst[2 * f] += src[2 * f] * v.lvol / 100;
                    dst[2 * f + 1] += src[2 * f + 1] * v.rvol / 100;
                }
            }
            v.pos += take;
            written += take;
            remaining -= take;
            if (v.pos == v.length) {
                // With a count of 3, the ends of the passes see 3, then 2, then 1, and the voice
                // stops at the third.
                if (v.repeatsLeft == 1) {
                    ended = true;
                    break;
                }
                if (v.repeatsLeft > 1) {
                    --v.repeatsLeft;
                }
                v.pos = 0;
            }
        }
        if (v.length == 0) {
            ended = true;
        }
        if (ended) {
            if (v.notify && v.hwnd != nullptr) {
                notes.push_back({v.hwnd, v.message, v.soundNum});
            }
            // The next voice slides into index i, so i is advanced only when nothing was erased.
            voices.erase(voices.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void PostNotes(const std::vector<Note>& notes) {
    for (const Note& n : notes) {
        PostMessageA(n.hwnd, n.message, n.soundNum, 0);
    }
}

// Brings the clock-driven mixer up to nowMs.
void CatchUpLocked(uint32_t nowMs, std::vector<Note>& notes) {
    // Needs the mutex held. With a device open the callback does the advancing, so the clock must
    // not move the voices as well.
    if (!running || onDevice) {
        return;
    }
    // The unsigned 32-bit difference stays right across a wrap of the clock: from 0xFFFFFFF0 to
    // 0x10 gives 32 ms.
    elapsedMs += static_cast<uint32_t>(nowMs - lastMs);
    lastMs = nowMs;
    // The target comes from the total time, not from this step alone, so rounding does not build
    // up. At 22050 Hz, steps of 5 ms give targets of 110, 220, 330 and 441 frames, exact again
    // after 20 ms.
    uint64_t target = elapsedMs * static_cast<uint64_t>(rate) / 1000;
    if (target > producedFrames) {
        RunVoices(nullptr, static_cast<size_t>(target - producedFrames), notes);
        producedFrames = target;
    }
}

// Entry point for the clock listener and the ticker thread. It takes the mutex itself, so it must
// not be called with the mutex held.
void CatchUp(uint32_t nowMs) {
    std::vector<Note> notes;
    {
        std::lock_guard<std::mutex> lock(mutex);
        CatchUpLocked(nowMs, notes);
    }
    PostNotes(notes);
}

void AudioCallback(void*, Uint8* stream, int len) {
    const int bytesPerFrame = deviceU8 ? 2 : 4;
    const size_t frames = static_cast<size_t>(len / bytesPerFrame);
    // Kept between callbacks so that its memory is reused. The assign below must still zero it
    // every time, because RunVoices adds to what is there.
    static thread_local std::vector<int32_t> mix;
    mix.assign(frames * 2, 0);
    std::vector<Note> notes;
    {
        std::lock_guard<std::mutex> lock(mutex);
        RunVoices(mix.data(), frames, notes);
    }
    if (deviceU8) {
        for (size_t i = 0; i < frames * 2; ++i) {
            // Clamping comes before the shift so that loud mixes saturate instead of wrapping.
            // -32768 becomes 0, silence becomes 128 and 32767 becomes 255.
            int32_t v = std::clamp(mix[i], -32768, 32767);
            stream[i] = static_cast<Uint8>((v >> 8) + 128);
        }
    } else {
        int16_t* out = reinterpret_cast<int16_t*>(stream);
        for (size_t i = 0; i < frames * 2; ++i) {
            out[i] = static_cast<int16_t>(std::clamp(mix[i], -32768, 32767));
        }
    }
    PostNotes(notes);
}

// Opens the device but leaves it paused, as SDL does, so the callback does not run until dws_Init
// has set the rest of the state. On failure the audio subsystem is not left open and the device,
// format and rate variables are unchanged.
bool OpenDevice(int bits, int bufferMs) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log(std::string("Sound: no audio: ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = kDeviceRate;
    want.format = bits == 8 ? AUDIO_U8 : AUDIO_S16SYS;
    want.channels = 2;
    int frames = kDeviceRate * std::max(bufferMs, 10) / 1000;
    // The buffer is rounded up to a power of two from 256 to 8192 frames. 10 ms needs 441 frames
    // and gets 512; 100 ms needs 4410 and gets 8192.
    int pow2 = 256;
    while (pow2 < frames && pow2 < 8192) {
        pow2 *= 2;
    }
    want.samples = static_cast<Uint16>(pow2);
    want.callback = AudioCallback;
    SDL_AudioSpec have;
    SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        Log(std::string("Sound: the audio device does not open: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device = id;
    // Only the frequency was allowed to differ from the request, so the callback can rely on the
    // wanted format and two channels, while the rate must be taken from what the device gave.
    deviceU8 = want.format == AUDIO_U8;
    rate = have.freq;
    return true;
}

// Decodes a checked WAVE into stereo 16-bit frames at the output rate (linear interpolation).
bool ConvertWave(const dws_layer::WaveInfo& w, int outRate, std::vector<int16_t>& out,
                 size_t* outFrames) {
    const size_t bytesPerFrame = static_cast<size_t>(w.channels * w.bits / 8);
    // An empty data chunk gives 0 source and 0 output frames. The loop below then never runs, so
    // srcFrames - 1 is not evaluated for it.
    const size_t srcFrames = w.dataBytes / bytesPerFrame;
    // Rounds up so that the tail is kept: 101 frames at 44100 Hz become 51 at 22050 Hz, not 50.
    // Each output index still maps to a position before the end of the source, so frame a below is
    // in range.
    const uint64_t dstFrames64 =
        (static_cast<uint64_t>(srcFrames) * static_cast<uint64_t>(outRate) +
         static_cast<uint64_t>(w.rate) - 1) /
        static_cast<uint64_t>(w.rate);
    // Checked before the output is allocated, so a small file with a low sample rate cannot demand
    // a huge buffer.
    if (dstFrames64 > kMaxSeconds * static_cast<uint64_t>(outRate)) {
        return false;
    }
    // Reads one source sample as a signed 16-bit value. Mono gives its single channel to both
    // sides. 8-bit samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255
    // becomes 32512.
    auto sample = [&](size_t frame, int channel) -> int32_t {
        const uint8_t* p = w.data + frame * bytesPerFrame;
        int c = w.channels == 2 ? channel : 0;
        if (w.bits == 8) {
            return (static_cast<int32_t>(p[c]) - 128) << 8;
        }
        return static_cast<int16_t>(LoadU16(p + 2 * c));
    };
    const size_t dstFrames = static_cast<size_t>(dstFrames64);
    out.assign(dstFrames * 2, 0);
    for (size_t i = 0; i < dstFrames; ++i) {
        // Source position in 1/65536 frames.
        uint64_t srcPos = (static_cast<uint64_t>(i) * static_cast<uint64_t>(w.rate) << 16) /
                          static_cast<uint64_t>(outRate);
        // The high part is the source frame and the low 16 bits the fraction. Going from 11025 to
        // 22050 Hz, output frame 3 has srcPos 98304, which is frame 1 plus 32768/65536, halfway to
        // frame 2.
        size_t a = static_cast<size_t>(srcPos >> 16);
        int32_t frac = static_cast<int32_t>(srcPos & 0xFFFF);
        // The last frame has no successor, so it is blended with itself instead of reading past
        // the data.
        size_t b = std::min(a + 1, srcFrames - 1);
        for (int c = 0; c < 2; ++c) {
            int32_t sa = sample(a, c);
            int32_t sb = sample(b, c);
            // The step between two full-scale samples times the fraction needs more than 32 bits.
            const int64_t step = (static_cast<int64_t>(sb - sa) * frac) >> 16;
            out[2 * i + c] = static_cast<int16_t>(sa + static_cast<int32_t>(step));
        }
    }
    *outFrames = dstFrames;
    return true;
}

// Like NewSoundNum below, it expects the caller to hold the mutex.
bool SoundNumInUse(uint16_t n) {
    for (const Voice& v : voices) {
        if (v.soundNum == n) {
            return true;
        }
    }
    return false;
}

// Counts up and goes from 65535 back to 1, skipping numbers whose voices still play. The search
// ends because at most 64 voices exist at a time.
uint16_t NewSoundNum() {
    for (;;) {
        uint16_t n = nextSoundNum++;
        if (nextSoundNum == 0) {
            nextSoundNum = 1;
        }
        if (n != 0 && !SoundNumInUse(n)) {
            return n;
        }
    }
}

// Must be called without the mutex: the ticker may be waiting for it inside CatchUp, and the join
// would then never return.
void StopTickerAndListener() {
    if (ticker.joinable()) {
        tickerStop = true;
        ticker.join();
    }
    if (clockListener >= 0) {
        platform::RemoveClockListener(clockListener);
        clockListener = -1;
    }
}

} // namespace

namespace dws_layer {

void SetLogHook(void (*hook)(const char* line)) {
    logHook = hook;
}

// Checks the whole header before anything is decoded. On success info->data points into the
// caller's bytes, so it is valid only as long as they are. On failure info is left untouched and
// error names the reason.
bool ParseWave(const uint8_t* bytes, size_t size, WaveInfo* info, const char** error) {
    const char* dummy = nullptr;
    // Lets the rest of the function write a reason without testing the pointer each time.
    if (error == nullptr) {
        error = &dummy;
    }
    if (bytes == nullptr || size < 12) {
        *error = "too short for a RIFF WAVE";
        return false;
    }
    if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        *error = "not a RIFF WAVE";
        return false;
    }
    // The RIFF size may understate or overstate; the chunks are checked against the bytes present.
    bool haveFormat = false;
    bool haveData = false;
    WaveInfo w;
    int blockAlign = 0;
    ByteReader file(bytes, size);
    file.Skip(12);
    // The two chunks may come in either order and unknown ones are stepped over. Reading stops
    // once both are found, so damage after them is not noticed.
    while (file.Remaining() >= 8 && !(haveFormat && haveData)) {
        const uint8_t* id = file.Take(4);
        const uint32_t len = file.U32();
        if (len > file.Remaining()) {
            *error = std::memcmp(id, "data", 4) == 0 ? "sample data is truncated"
                                                     : "a chunk runs past the end";
            return false;
        }
        const uint8_t* body = file.Take(len);
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (len < 16) {
                *error = "format chunk too short";
                return false;
            }
            ByteReader f(body, len);
            uint16_t tag = f.U16();
            w.channels = f.U16();
            const uint32_t r = f.U32();
            f.Skip(4); // bytes per second
            blockAlign = f.U16();
            w.bits = f.U16();
            // The extensible format keeps its real type in a sub-format field at offset 24. A
            // chunk too short to hold that field keeps the tag 0xFFFE and is refused just below.
            if (tag == 0xFFFE && len >= 40) {
                f.Seek(24);
                tag = f.U16(); // the sub-format's first word
            }
            if (tag != 1) {
                *error = "not PCM";
                return false;
            }
            if (w.channels != 1 && w.channels != 2) {
                *error = "not mono or stereo";
                return false;
            }
            if (w.bits != 8 && w.bits != 16) {
                *error = "not 8 or 16 bits";
                return false;
            }
            // Besides refusing odd files, this keeps the rate from being 0, by which ConvertWave
            // would divide.
            if (r < 1000 || r > 384000) {
                *error = "sample rate out of range";
                return false;
            }
            w.rate = static_cast<int>(r);
            // ConvertWave works out the frame size from channels and bits, so the stored one must
            // agree: 4 for 16-bit stereo. The match also means the remainder taken at the end has
            // a nonzero divisor.
            if (blockAlign != w.channels * w.bits / 8) {
                *error = "block size does not match the format";
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            w.data = body;
            w.dataBytes = len;
            haveData = true;
        }
        // An odd chunk is padded to an even size; a missing pad byte at the very end is no fault.
        if ((len & 1) != 0 && file.Remaining() > 0) {
            file.Skip(1);
        }
    }
    if (!haveFormat) {
        *error = "no format chunk";
        return false;
    }
    if (!haveData) {
        *error = "no data chunk";
        return false;
    }
    // Drops an incomplete last frame: with 4-byte frames, 1002 bytes become 1000.
    w.dataBytes -= w.dataBytes % static_cast<uint32_t>(blockAlign);
    if (info != nullptr) {
        *info = w;
    }
    *error = "";
    return true;
}

// count is the number of 16-bit values over all channels, not of frames, so one second of stereo
// at 22050 Hz has a count of 44100.
std::vector<uint8_t> MakeWave(const int16_t* samples, size_t count, int rate, int channels) {
    const uint32_t bytes = static_cast<uint32_t>(count * 2);
    ByteWriter out;
    out.Buffer().reserve(44 + bytes);
    out.Bytes("RIFF", 4);
    // The 36 covers what follows this field before the samples: 4 for WAVE, 8 + 16 for the format
    // chunk and 8 for the data chunk's header.
    out.U32(36 + bytes);
    out.Bytes("WAVEfmt ", 8);
    out.U32(16);
    out.U16(1); // PCM
    out.U16(static_cast<uint16_t>(channels));
    out.U32(static_cast<uint32_t>(rate));
    out.U32(static_cast<uint32_t>(rate * channels * 2));
    out.U16(static_cast<uint16_t>(channels * 2));
    out.U16(16);
    out.Bytes("data", 4);
    out.U32(bytes);
    for (size_t i = 0; i < count; ++i) {
        out.I16(samples[i]);
    }
    return std::move(out.Buffer());
}

} // namespace dws_layer

uint32_t dws_DetectHardWare(dws_DETECTRESULTS* results) {
    if (results == nullptr) {
        return 0;
    }
    std::memset(results, 0, sizeof(*results));
    results->flags = dws_detect_DIGITAL;
    results->rate = kVirtualRate;
    // In headless mode no device is reported, and dws_Init also ignores the flag there.
    if (!platform::IsHeadless()) {
        results->flags |= dws_detect_DEVICE;
        results->rate = kDeviceRate;
    }
    results->channels = 2;
    results->bits = 16;
    return 1;
}

uint32_t dws_Init(const dws_DETECTRESULTS* results, const dws_IDEAL* ideal) {
    if (results == nullptr || ideal == nullptr) {
        return 0;
    }
    const bool wantDevice = (results->flags & dws_detect_DEVICE) != 0 && !platform::IsHeadless();
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A second call while running succeeds and keeps the present settings; new ones take
        // effect only after dws_Kill.
        if (running) {
            return 1;
        }
        voiceLimit = ideal->voices >= 1 && ideal->voices <= kMaxVoices ? ideal->voices : kMaxVoices;
        voices.clear();
    }
    const bool opened = wantDevice && OpenDevice(ideal->bits, ideal->bufferMs);
    {
        std::lock_guard<std::mutex> lock(mutex);
        running = true;
        onDevice = opened;
        // No device was wanted or it did not open, so the clock takes over and the call still
        // succeeds. The totals restart at 0 from the present reading, otherwise time before the
        // start would count as playing time.
        if (!opened) {
            rate = kVirtualRate;
            lastMs = platform::NowMs();
            elapsedMs = 0;
            producedFrames = 0;
        }
    }
    if (opened) {
        // Started last, when running and onDevice are already set for the first callback.
        SDL_PauseAudioDevice(device, 0);
    } else if (platform::IsHeadless()) {
        clockListener = platform::AddClockListener([](uint32_t now) { CatchUp(now); });
    } else {
        // dws_Kill leaves this set after joining a ticker, and a new thread would then stop at
        // once.
        tickerStop = false;
        ticker = std::thread([] {
            while (!tickerStop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                CatchUp(platform::NowMs());
            }
        });
    }
    return 1;
}

uint32_t dws_DPlay(dws_DPLAY* play) {
    if (play == nullptr) {
        return 0;
    }
    // Before the library starts or after it is shut down nothing is read: a record may then
    // point into a pack that is already closed.
    int outRate;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!running) {
            return 0;
        }
        // The rate is copied so that parsing and conversion can run without the mutex. A long
        // sample then does not hold up the audio callback.
        outRate = rate;
    }
    if ((play->flags & dws_dplay_SND) == 0 || play->snd == nullptr || play->length == 0) {
        Log("Sound: refused a play without a sample");
        return 0;
    }
    dws_layer::WaveInfo info;
    const char* error = nullptr;
    if (!dws_layer::ParseWave(play->snd, play->length, &info, &error)) {
        Log(std::string("Sound: refused a sample that is not a valid WAVE: ") + error);
        return 0;
    }
    Voice v;
    if (!ConvertWave(info, outRate, v.frames, &v.length)) {
        Log("Sound: refused a sample that is too long");
        return 0;
    }
    // A count of 0 therefore loops until the voice is discarded, while a play without the flag
    // runs once.
    v.repeatsLeft = (play->flags & dws_dplay_COUNT) != 0 ? play->count : 1;
    v.priority = (play->flags & dws_dplay_PRIORITY) != 0 ? play->priority : kDefaultPriority;
    v.lvol =
        (play->flags & dws_dplay_LVOL) != 0 ? std::min(play->lvol, kMaxVolume) : kDefaultVolume;
    v.rvol =
        (play->flags & dws_dplay_RVOL) != 0 ? std::min(play->rvol, kMaxVolume) : kDefaultVolume;
    v.notify = (play->flags & dws_dplay_HWNDMSG) != 0;
    // Without a window of its own the message goes to the program's main window.
    v.hwnd = play->hwndmsg != nullptr ? play->hwndmsg : platform::detail::MainWindow();
    v.message = play->message;
    v.record = play;

    std::vector<Note> notes;
    bool started = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The library may have been shut down or restarted while the sample was converted, and
        // frames made for another rate would play at the wrong speed.
        if (!running || rate != outRate) {
            return 0;
        }
        // The voices are brought up to now first, so the new play starts at this moment.
        CatchUpLocked(platform::NowMs(), notes);
        if (static_cast<int>(voices.size()) >= voiceLimit) {
            // Take the voice of the lowest priority, the oldest among equals, when it is not
            // above this play's priority.
            auto victim =
                std::min_element(voices.begin(), voices.end(), [](const Voice& a, const Voice& b) {
                    if (a.priority != b.priority) {
                        return a.priority < b.priority;
                    }
                    return a.serial < b.serial;
                });
            // Equal priority is enough to take a voice. With a limit of 2 and voices at 100 and
            // 4096, a play at 4096 replaces the one at 100; if both were at 5000 it would be
            // refused. The displaced voice sends no message.
            if (victim->priority <= v.priority) {
                voices.erase(victim);
            }
        }
        if (static_cast<int>(voices.size()) < voiceLimit) {
            v.soundNum = NewSoundNum();
            v.serial = nextSerial++;
            // The caller learns the number through its record, which is written only when the play
            // starts. A refused play leaves the old number there.
            play->soundNum = v.soundNum;
            voices.push_back(std::move(v));
            started = true;
        }
    }
    PostNotes(notes);
    return started ? 1 : 0;
}

uint32_t dws_DDiscard(dws_DPLAY* play) {
    if (play == nullptr) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(mutex);
    const uint16_t n = play->soundNum;
    // Matching by record as well as by number removes every voice started from the same record,
    // even though it holds only the latest number. Discarded voices send no end message.
    std::erase_if(voices,
                  [&](const Voice& v) { return v.record == play || (n != 0 && v.soundNum == n); });
    return 1;
}

uint32_t dws_DDiscard(uint16_t soundNum) {
    if (soundNum == 0) {
        return 1;
    }
    std::lock_guard<std::mutex> lock(mutex);
    std::erase_if(voices, [&](const Voice& v) { return v.soundNum == soundNum; });
    return 1;
}

uint32_t dws_DClear() {
    std::lock_guard<std::mutex> lock(mutex);
    voices.clear();
    return 1;
}

uint32_t dws_Kill() {
    SDL_AudioDeviceID id = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!running) {
            return 1;
        }
        // Cleared first, so that plays and clock catch-ups do nothing while the device or the
        // ticker is being shut down.
        running = false;
        voices.clear();
        if (onDevice) {
            id = device;
            device = 0;
        }
        onDevice = false;
    }
    // Outside the lock: closing waits for the callback, which takes the lock.
    if (id != 0) {
        SDL_CloseAudioDevice(id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Does nothing when the device was in use, since neither a ticker nor a listener was started
    // then.
    StopTickerAndListener();
    return 1;
}

namespace dws_test {

bool Running() {
    std::lock_guard<std::mutex> lock(mutex);
    return running;
}

bool OnDevice() {
    std::lock_guard<std::mutex> lock(mutex);
    return onDevice;
}

int OutputRate() {
    std::lock_guard<std::mutex> lock(mutex);
    return rate;
}

int PlayingCount() {
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<int>(voices.size());
}

bool IsPlaying(uint16_t soundNum) {
    std::lock_guard<std::mutex> lock(mutex);
    return soundNum != 0 && SoundNumInUse(soundNum);
}

// Pulls mixed output by hand; out must hold 2 * frames values. It moves the voices without
// touching the clock totals, so a later clock step advances them by its full amount on top.
int MixFrames(int16_t* out, int frames) {
    if (out == nullptr || frames <= 0) {
        return 0;
    }
    std::vector<int32_t> mix(static_cast<size_t>(frames) * 2, 0);
    std::vector<Note> notes;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // With a device open the callback owns the voices' progress, and pulling frames here would
        // make the device skip them.
        if (onDevice) {
            return 0;
        }
        RunVoices(mix.data(), static_cast<size_t>(frames), notes);
    }
    for (size_t i = 0; i < mix.size(); ++i) {
        out[i] = static_cast<int16_t>(std::clamp(mix[i], -32768, 32767));
    }
    PostNotes(notes);
    return frames;
}

} // namespace dws_test
