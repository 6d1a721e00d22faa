// What the info bar's in-process screen runs share: the game brought up headless in a scratch
// directory that links the built data set, and the pictures of the data set's packs decoded on
// their own (without the sprite blitters) so that a screen's pixels can be checked against them.
#pragma once

#include "engine/app/main_system.h"
#include "engine/display/gef.h"
#include "engine/display/gpk.h"
#include "engine/display/gwindow.h"
#include "engine/ui/event_handlers.h"
#include "game/game_main.h"
#include "model/scenario/campaign.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace infobartest {

// Links the data set's folders and files into the current directory (a TempDir).
inline void LinkDataSet() {
    for (const auto& entry : std::filesystem::directory_iterator(ZAN_DATA_DIR)) {
        std::error_code ignored;
        std::filesystem::create_symlink(entry.path(), entry.path().filename(), ignored);
    }
}

// Start-up as WinMain and GameMain do it, in the current directory (a TempDir), with the data
// set's folders linked into it; a campaign record exists.
inline void StartGame() {
    LinkDataSet();
    setenv("ZAN_VIDEO", "headless", 1);
    mainSystem.Init();
    mainSystem.active = 1;
    eventHandlers.Clear();
    CreateMainWindow();
    InitGame();
    LoadGameResources();
    saveGame = new Campaign();
}

struct Colour {
    int r = 0, g = 0, b = 0;
    bool operator==(const Colour& o) const { return r == o.r && g == o.g && b == o.b; }
};

// One entry of a pack: its palette indexes, which pixels its runs draw, and its own palette.
struct PackPicture {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> index;
    std::vector<uint8_t> drawn;
    std::vector<uint8_t> palette; // 256 blue-green-red triples
    bool Drawn(int x, int y) const { return drawn[static_cast<size_t>(y) * width + x] != 0; }
    uint8_t Index(int x, int y) const { return index[static_cast<size_t>(y) * width + x]; }
    // The colour a true-colour screen shows for a pixel (the entry's own palette).
    Colour OwnColour(int x, int y) const {
        const size_t at = static_cast<size_t>(Index(x, y)) * 3;
        return Colour{palette[at + 2], palette[at + 1], palette[at]};
    }
};

// Frame 0 of entry n of the pack at path, decoded from its runs: n (1..255) literal pixels, or
// 0, n, v: n pixels of v, transparent when v is 0.
inline PackPicture DecodeEntry(const std::string& path, int n) {
    PackPicture p;
    GPK pack;
    Gef gef;
    if (pack.Open(path.c_str()) < 0 || gef.LoadFromPack(pack, static_cast<u32>(n)) != 0 ||
        gef.GetFrameCount() == 0 || !gef.GetPalette()) {
        return p;
    }
    p.width = static_cast<int>(gef.GetWidth());
    p.height = static_cast<int>(gef.GetHeight());
    p.index.assign(static_cast<size_t>(p.width) * p.height, 0);
    p.drawn.assign(p.index.size(), 0);
    p.palette.assign(gef.GetPalette(), gef.GetPalette() + 768);
    const uint8_t* run = gef.GetFrameData() + gef.GetFrameOffsets()[0];
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width;) {
            const int count = *run++;
            if (count > 0) {
                for (int k = 0; k < count && x < p.width; ++k, ++x) {
                    p.index[static_cast<size_t>(y) * p.width + x] = *run;
                    p.drawn[static_cast<size_t>(y) * p.width + x] = 1;
                    ++run;
                }
            } else {
                const int length = *run++;
                const uint8_t value = *run++;
                for (int k = 0; k < length && x < p.width; ++k, ++x) {
                    p.index[static_cast<size_t>(y) * p.width + x] = value;
                    p.drawn[static_cast<size_t>(y) * p.width + x] = value != 0;
                }
            }
        }
    }
    p.ok = true;
    return p;
}

} // namespace infobartest
