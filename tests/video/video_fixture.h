// Shared set-up of the video tests: a fresh working directory holding the built clips under
// "movies\", helpers to write crafted clips there and the 16-bit packing of each layout.
#pragma once

#include "game/game_main.h"
#include "engine/display/gwindow.h"
#include "engine/app/main_system.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/gsi.h"
#include "platform/backend.h"
#include "tools/movie_clips.h"
#include "test_helpers.h"
#include "tools/smacker_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace videotest {

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

inline std::string ReadText(const std::string& path) {
    std::vector<uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Enters a fresh directory with a copy of the data set's clips (once per test program).
inline void EnterClipDirectory() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    setenv("ZAN_VIDEO", "headless", 1);
    // Entered now, left and removed when the test program ends.
    static TempDir dir;
    std::filesystem::create_directories("movies");
    for (const movies::ClipSpec& spec : movies::Clips()) {
        std::filesystem::copy_file(std::string(ZAN_DATA_DIR) + "/movies/" + spec.fileName,
                                   std::string("movies/") + spec.fileName);
    }
}

// The start-up the video screens need, once per test program: options and paths read from the
// data set's "game.ini", the main window, the display, and the application active.
inline void StartEngineOnce() {
    EnterClipDirectory();
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    std::filesystem::copy_file(std::string(ZAN_DATA_DIR) + "/game.ini", "game.ini",
                               std::filesystem::copy_options::overwrite_existing);
    InitGame();
    CreateMainWindow();
    display.Init(&mainWindow, 0x11);
    mainSystem.active = 1;
    // The end of a test's script must not shut the program down.
    platform::SetCloseHook([] {});
}

// A fresh 16-bit 640 x 480 screen, whatever the previous test left.
inline void Fresh16BitScreen() {
    ReleaseDisplayMode16();
    SetDisplayMode16();
}

// Writes a clip into "movies/" of the working directory; returns its Windows path.
inline std::string WriteClip(const std::string& name, const std::vector<uint8_t>& bytes) {
    WriteBytes("movies/" + name, bytes);
    return "movies\\" + name;
}

inline const movies::ClipSpec& Spec(const std::string& name) {
    for (const movies::ClipSpec& spec : movies::Clips()) {
        if (name == spec.fileName) {
            return spec;
        }
    }
    return movies::Clips().front();
}

// A small clip of the given frames: a solid colour per frame with a bar whose length grows.
inline smk::Clip SmallClip(int frames, int width = 32, int height = 16) {
    smk::Clip clip;
    clip.width = width;
    clip.height = height;
    clip.msPerFrame = 50;
    for (int f = 0; f < frames; ++f) {
        smk::Frame frame;
        frame.pixels.assign(static_cast<size_t>(width) * height, static_cast<uint8_t>(10 + f));
        for (int x = 0; x < (f + 1) * 3 && x < width; ++x) {
            frame.pixels[static_cast<size_t>(height / 2) * width + x] = 200;
        }
        frame.palette.assign(768, 0);
        for (int i = 0; i < 256; ++i) {
            frame.palette[i * 3] = static_cast<uint8_t>(i % 64);
            frame.palette[i * 3 + 1] = static_cast<uint8_t>((i * 3) % 64);
            frame.palette[i * 3 + 2] = static_cast<uint8_t>(63 - i % 64);
        }
        clip.frames.push_back(frame);
    }
    clip.sampleRate = 22050;
    clip.samples.assign(static_cast<size_t>(frames) * 1102, 1000);
    return clip;
}

// The 16-bit layouts with the display's pixel-format code that selects each.
struct Layout {
    uint32_t flags;
    int code;
};

// Packs an 8-bit colour as the display's pixel-format code says.
inline uint16_t PackByCode(int code, int r, int g, int b) {
    switch (code) {
    case 0:
        return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    case 1:
        return static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    case 2:
        return static_cast<uint16_t>((r >> 3) << 11 | (g >> 3) << 6 | (b >> 2));
    default:
        return static_cast<uint16_t>((r >> 2) << 10 | (g >> 3) << 5 | (b >> 3));
    }
}

} // namespace videotest
