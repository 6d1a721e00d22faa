// The two sound packs, synthesised: "snd\footstep.gpk" (walk set 0-9, run set 10-19, one pair of
// left and right steps per ground kind) and "snd\arms.gpk" (0-29 the shot of each firearm type,
// 30-37 the blasts of the explosives, 38 the smoke grenade's hiss, 39 the tank gun, 40-43 two
// ricochet whines, a distant echo and a falling casing). Every entry is a RIFF WAVE, 16-bit mono at
// 22050 Hz; the noise comes from a fixed-seed generator, so the packs are the same on every run.
#include "tools/databuild.h"
#include "base/bytes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

const int kRate = 22050;
const double kPi = 3.14159265358979323846;

// A small linear congruential generator: the same noise on every run.
class Noise {
public:
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 1) {}
    double Next() { // -1..1
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    }

private:
    uint32_t state;
};

std::vector<double> Silence(double seconds) {
    return std::vector<double>(static_cast<size_t>(seconds * kRate), 0.0);
}

// Adds a burst of noise at start (s): amplitude decays with decay (1/s), smoothed by a one-pole
// low pass (0 < smooth <= 1: 1 keeps all, small values keep only the low end).
void AddNoise(std::vector<double>& out, double start, double length, double amp, double decay,
              double smooth, uint32_t seed) {
    Noise noise(seed);
    double lp = 0;
    size_t first = static_cast<size_t>(start * kRate);
    size_t n = static_cast<size_t>(length * kRate);
    for (size_t i = 0; i < n && first + i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        lp += smooth * (noise.Next() - lp);
        double attack = std::min(1.0, t * 2000.0);
        out[first + i] += amp * attack * std::exp(-decay * t) * lp;
    }
}

// Adds a tone whose frequency glides from f0 to f1.
void AddTone(std::vector<double>& out, double start, double length, double amp, double decay,
             double f0, double f1) {
    size_t first = static_cast<size_t>(start * kRate);
    size_t n = static_cast<size_t>(length * kRate);
    double phase = 0;
    for (size_t i = 0; i < n && first + i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = f0 + (f1 - f0) * t / length;
        phase += 2 * kPi * f / kRate;
        double attack = std::min(1.0, t * 1000.0);
        out[first + i] += amp * attack * std::exp(-decay * t) * std::sin(phase);
    }
}

std::vector<uint8_t> Wave(const std::vector<double>& samples) {
    std::vector<uint8_t> out;
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    AppendU32(out, 36 + bytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    AppendU32(out, 16);
    AppendU16(out, 1); // PCM
    AppendU16(out, 1); // mono
    AppendU32(out, kRate);
    AppendU32(out, kRate * 2);
    AppendU16(out, 2);
    AppendU16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    AppendU32(out, bytes);
    for (double s : samples) {
        long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        AppendU16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return out;
}

// One footstep. kind 0..4: soft grass, gravel, hard road, mud, wooden floor; the right foot is a
// little lower than the left; a running step is shorter and harder.
std::vector<uint8_t> Footstep(int kind, bool right, bool run, uint32_t seed) {
    const double length = run ? 0.09 : 0.14;
    const double amp = run ? 0.55 : 0.4;
    std::vector<double> s = Silence(length + 0.02);
    const double pitch = right ? 0.85 : 1.0;
    switch (kind) {
    case 0: // grass: a soft brush
        AddNoise(s, 0, length, amp, 30, 0.08 * pitch, seed);
        break;
    case 1: // gravel: crunches
        for (int i = 0; i < 4; ++i) {
            AddNoise(s, i * length / 6, length / 2, amp * 0.7, 60, 0.6, seed + i);
        }
        break;
    case 2: // road: a click and a heel thud
        AddNoise(s, 0, 0.02, amp, 200, 0.9, seed);
        AddTone(s, 0.005, length, amp * 0.6, 40, 140 * pitch, 90 * pitch);
        break;
    case 3: // mud: a low squelch
        AddNoise(s, 0, length, amp * 0.8, 18, 0.03, seed);
        AddTone(s, 0.01, length, amp * 0.3, 25, 220 * pitch, 120 * pitch);
        break;
    default: // wood: a knock with a ring
        AddTone(s, 0, length, amp, 35, 320 * pitch, 300 * pitch);
        AddNoise(s, 0, 0.015, amp * 0.5, 300, 0.7, seed);
        break;
    }
    return Wave(s);
}

// The shot of firearm type t (0..29): pistols and rifles (0-10) crack, sub-machine guns and
// others (11-22) rattle twice, machine guns (23-26) fire a burst, bazookas (27-29) whoosh.
std::vector<uint8_t> Shot(int t) {
    std::vector<double> s;
    const uint32_t seed = 1000 + static_cast<uint32_t>(t);
    if (t <= 10) {
        const double body = 0.15 + 0.015 * t;
        s = Silence(body + 0.2);
        AddNoise(s, 0, body + 0.15, 0.9, 14 + t, 0.25 + 0.05 * (t % 7), seed);
        AddTone(s, 0, 0.08, 0.4, 40, 180 - 6 * t, 60);
    } else if (t <= 22) {
        const double gap = 0.07 + 0.004 * (t - 11);
        s = Silence(2 * gap + 0.25);
        for (int i = 0; i < 2; ++i) {
            AddNoise(s, i * gap, 0.2, 0.8, 25, 0.3 + 0.03 * (t - 11), seed + 50 * i);
        }
    } else if (t <= 26) {
        const int rounds = 5 + (t - 23);
        const double gap = 0.06 + 0.01 * (t - 23);
        s = Silence(rounds * gap + 0.3);
        for (int i = 0; i < rounds; ++i) {
            AddNoise(s, i * gap, 0.25, 0.75, 28, 0.35, seed + 50 * i);
            AddTone(s, i * gap, 0.06, 0.3, 50, 120, 70);
        }
    } else {
        s = Silence(0.9);
        AddNoise(s, 0, 0.6, 0.5, 3, 0.05 + 0.05 * (t - 27), seed);
        AddTone(s, 0, 0.6, 0.25, 4, 300, 900 + 100 * (t - 27));
        AddNoise(s, 0.45, 0.4, 0.9, 10, 0.1, seed + 7);
    }
    return Wave(s);
}

// A blast: a deep rumble with a sharp front; size grows the length and lowers the tone.
std::vector<uint8_t> Blast(int size, uint32_t seed, bool whistle) {
    const double start = whistle ? 0.7 : 0.0;
    const double length = 0.8 + 0.2 * size;
    std::vector<double> s = Silence(start + length + 0.1);
    if (whistle) {
        AddTone(s, 0, start, 0.25, 0.5, 1400, 500);
    }
    AddNoise(s, start, 0.05, 1.0, 60, 0.9, seed);
    AddNoise(s, start, length, 0.95, 4.0 - 0.3 * size, 0.04 - 0.004 * size, seed + 1);
    AddTone(s, start, length, 0.5, 5, 55 - 3 * size, 30);
    return Wave(s);
}

std::vector<uint8_t> SmokeHiss() {
    std::vector<double> s = Silence(1.6);
    AddNoise(s, 0, 0.02, 0.5, 100, 0.9, 3801); // the pop of the fuse
    AddNoise(s, 0.03, 1.55, 0.45, 1.5, 0.7, 3802);
    return Wave(s);
}

std::vector<uint8_t> TankGun() {
    std::vector<double> s = Silence(1.4);
    AddNoise(s, 0, 0.04, 1.0, 80, 1.0, 3901);
    AddTone(s, 0, 1.3, 0.8, 3, 45, 28);
    AddNoise(s, 0, 1.3, 0.7, 3.5, 0.05, 3902);
    return Wave(s);
}

// 40 and 41 ricochet whines (a falling chirp off stone, a longer one off steel), 42 a shot's
// distant echo, 43 a spent casing falling and bouncing.
std::vector<uint8_t> RicochetEchoOrCasing(int n) {
    std::vector<double> s = Silence(0.6);
    if (n < 2) {
        AddNoise(s, 0, 0.02, 0.6, 150, 0.9, 4000 + static_cast<uint32_t>(n));
        AddTone(s, 0.01, 0.35 + 0.15 * n, 0.4, 5, 3200 - 500 * n, 900 + 200 * n);
    } else if (n == 2) {
        for (int k = 0; k < 3; ++k) {
            AddNoise(s, 0.05 + 0.12 * k, 0.25, 0.9 / (k + 1), 12, 0.08, 4010 + k);
        }
    } else {
        for (int k = 0; k < 4; ++k) {
            AddTone(s, 0.04 + 0.09 * k - 0.01 * k * k, 0.05, 0.3 / (k + 1), 60, 5200, 4800);
        }
    }
    return Wave(s);
}

void BuildSoundPacks(const databuild::Context& context) {
    std::vector<std::vector<uint8_t>> steps;
    for (int run = 0; run < 2; ++run) {
        for (int i = 0; i < 10; ++i) {
            steps.push_back(
                Footstep(i / 2, (i & 1) != 0, run != 0, 100 + static_cast<uint32_t>(run * 10 + i)));
        }
    }
    databuild::WritePack(context.Out("snd\\footstep.gpk"), steps);

    std::vector<std::vector<uint8_t>> arms;
    for (int t = 0; t < 30; ++t) {
        arms.push_back(Shot(t));
    }
    for (int t = 30; t < 38; ++t) {
        // 33 the demolition charge (largest), 35 the incoming shell, the grenades smaller.
        const int size = t == 33 ? 5 : (t == 35 || t == 36) ? 4 : (t - 30) % 3 + 1;
        arms.push_back(Blast(size, 3000 + static_cast<uint32_t>(t), t == 35));
    }
    arms.push_back(SmokeHiss());
    arms.push_back(TankGun());
    for (int n = 0; n < 4; ++n) {
        arms.push_back(RicochetEchoOrCasing(n));
    }
    databuild::WritePack(context.Out("snd\\arms.gpk"), arms);
}

} // namespace

ZAN_DATA_STEP("50-sounds", BuildSoundPacks);
