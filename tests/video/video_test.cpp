// Video on the headless display: placement and colours of the shown frames, the last-frame
// result, pacing left to the caller, and the refusals.
#include "game/game_main.h"
#include "engine/display/gwindow.h"
#include "engine/app/main_system.h"
#include "engine/app/video.h"
#include "engine/display/gfont.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/gsi.h"
#include "platform/dws.h"
#include "platform/smack.h"
#include "video_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace videotest;

namespace {

class VideoPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        StartEngineOnce();
        Fresh16BitScreen();
    }

    // The presented colour at (x, y) is the clip's colour there, within the 16-bit rounding.
    static void ExpectShown(int x, int y, const movies::ClipSpec& spec, int f, int cx, int cy) {
        const platform::Picture& shown = platform::LastPicture();
        ASSERT_LT(x, shown.width);
        ASSERT_LT(y, shown.height);
        const uint8_t* p = &shown.bgr[(static_cast<size_t>(y) * shown.width + x) * 3];
        const int i = movies::ClipPixels(spec, f)[static_cast<size_t>(cy) * spec.width + cx];
        const std::vector<uint8_t> pal = movies::ClipPalette(spec, f);
        EXPECT_NEAR(p[2], smk::Expand6(pal[i * 3]), 8) << x << "," << y << " frame " << f;
        EXPECT_NEAR(p[1], smk::Expand6(pal[i * 3 + 1]), 8) << x << "," << y << " frame " << f;
        EXPECT_NEAR(p[0], smk::Expand6(pal[i * 3 + 2]), 8) << x << "," << y << " frame " << f;
    }
};

TEST_F(VideoPlayer, BufferLayoutFollowsTheDisplayPixelFormat) {
    const u32 saved = display.PixelFormatCode;
    const struct {
        u32 code;
        u32 flags;
    } cases[] = {{0, 0xC0000000u}, {1, 0x80000000u}, {2, 0xA0000000u}, {3, 0xE0000000u}};
    for (const auto& c : cases) {
        display.PixelFormatCode = c.code;
        Video video(0, 0);
        video.Set16Bit(&screen16);
        EXPECT_EQ(video.bufferFlags, c.flags) << c.code;
        EXPECT_EQ(video.depth, 16);
    }
    display.PixelFormatCode = saved;
}

// Frames land at the video's position in the clip's colours; the last frame reports 2 and the
// clip stays on it.
TEST_F(VideoPlayer, ShowsFramesAtItsPositionUntilTheLast) {
    const movies::ClipSpec& spec = Spec("demo.smk");
    Video video(0, 0);
    video.Set16Bit(&screen16);
    video.SetPosition(0, 60);
    ASSERT_EQ(video.Open("movies\\demo.smk"), 0);
    for (int f = 0; f < spec.frames; ++f) {
        const int result = video.ShowFrame();
        ASSERT_EQ(result, f == spec.frames - 1 ? 2 : 0) << f;
        if (f == 0 || f == spec.frames - 1) {
            // The title strip, the progress bar's start and a band pixel.
            ExpectShown(320, 60 + 12, spec, f, 320, 12);
            ExpectShown(20, 60 + spec.height - 14, spec, f, 20, spec.height - 14);
            ExpectShown(600, 60 + 200, spec, f, 600, 200);
        }
    }
    EXPECT_EQ(video.smack->FrameNum, static_cast<u32>(spec.frames - 1));
    EXPECT_EQ(video.ShowFrame(), 2) << "the last frame again";
    video.Close();
    EXPECT_EQ(video.smack, nullptr);
    EXPECT_EQ(video.frame16, nullptr);
    EXPECT_EQ(video.ShowFrame(), 2) << "nothing open";
}

// A caption is drawn over every frame in the screen's pen colour, centred on its position, until
// it is removed.
TEST_F(VideoPlayer, CaptionIsCentredOverTheFrames) {
    GFont font;
    font.CreateGdiFont(&display, "Arial", 0, 240, 1);
    Video video(0, 0);
    video.Set16Bit(&screen16);
    video.SetPosition(0, 60);
    ASSERT_EQ(video.Open("movies\\demo.smk"), 0);
    video.SetCaption("JUMP NOW");
    video.SetCaptionPosition(320, 300);
    video.captionFont = &font;
    screen16.SetColor(255, 0, 255); // a colour no clip pixel has
    auto captionBox = [](int* count, RECT* box) {
        const platform::Picture& shown = platform::LastPicture();
        *count = 0;
        *box = RECT{shown.width, shown.height, -1, -1};
        for (int y = 0; y < shown.height; ++y) {
            for (int x = 0; x < shown.width; ++x) {
                const uint8_t* p = &shown.bgr[(static_cast<size_t>(y) * shown.width + x) * 3];
                if (p[2] > 200 && p[1] < 40 && p[0] > 200) {
                    ++*count;
                    box->left = std::min<LONG>(box->left, x);
                    box->right = std::max<LONG>(box->right, x);
                    box->top = std::min<LONG>(box->top, y);
                    box->bottom = std::max<LONG>(box->bottom, y);
                }
            }
        }
    };
    for (int f = 0; f < 2; ++f) {
        ASSERT_EQ(video.ShowFrame(), 0);
        int count = 0;
        RECT box;
        captionBox(&count, &box);
        ASSERT_GT(count, 50) << "frame " << f;
        EXPECT_NEAR((box.left + box.right) / 2, 320, 4);
        EXPECT_NEAR((box.top + box.bottom) / 2, 300, 6);
        EXPECT_LT(box.right - box.left, 300);
        EXPECT_LT(box.bottom - box.top, 40);
    }
    video.SetCaption(nullptr);
    ASSERT_EQ(video.ShowFrame(), 0);
    int count = 0;
    RECT box;
    captionBox(&count, &box);
    EXPECT_EQ(count, 0);
}

// 8-bit playback: the screen takes the clip's palette when it changes, and the indexes land at
// the position.
TEST_F(VideoPlayer, EightBitPlaybackTakesTheClipPalette) {
    const movies::ClipSpec& spec = Spec("demo.smk");
    SetDisplayMode8();
    Video video(0, 0);
    video.Set8Bit(&screen8);
    video.SetPosition(0, 60);
    ASSERT_EQ(video.Open("movies\\demo.smk"), 0);
    for (int f = 0; f <= spec.frames / 2; ++f) {
        ASSERT_EQ(video.ShowFrame(), 0);
        if (f == 0 || f == spec.frames / 2) {
            ExpectShown(600, 60 + 200, spec, f, 600, 200);
            ExpectShown(20, 60 + spec.height - 14, spec, f, 20, spec.height - 14);
        }
    }
}

// Pacing belongs to the caller: a frame asked for early is shown anyway.
TEST_F(VideoPlayer, ShowFrameIgnoresThePacing) {
    WriteClip("three.smk", smk::EncodeSmacker(SmallClip(3)));
    Video video(0, 0);
    video.Set16Bit(&screen16);
    ASSERT_EQ(video.Open("movies\\three.smk"), 0);
    EXPECT_EQ(video.Wait(), 0);
    EXPECT_EQ(video.ShowFrame(), 0);
    EXPECT_NE(video.Wait(), 0);
    EXPECT_EQ(video.ShowFrame(), 0);
    EXPECT_EQ(video.smack->FrameNum, 2u);
    EXPECT_EQ(video.ShowFrame(), 2);
}

// Destroying a video whose clip is open closes the clip: its sound stops.
TEST_F(VideoPlayer, DestroyingAnOpenVideoClosesTheClip) {
    dws_DETECTRESULTS detect;
    dws_DetectHardWare(&detect);
    dws_IDEAL ideal{};
    ASSERT_EQ(dws_Init(&detect, &ideal), 1u);
    SmackSoundUseDW(22050, 16, 1);
    Video* video = new Video(0, 60);
    video->Set16Bit(&screen16);
    ASSERT_EQ(video->Open("movies\\demo.smk"), 0);
    ASSERT_EQ(video->ShowFrame(), 0);
    const uint16_t play = smack_test::TrackPlayNumber(video->smack, 0);
    ASSERT_NE(play, 0);
    EXPECT_TRUE(dws_test::IsPlaying(play));
    delete video;
    EXPECT_FALSE(dws_test::IsPlaying(play));
    dws_Kill();
}

TEST_F(VideoPlayer, OneFrameClipEndsOnItsFirstFrame) {
    WriteClip("one.smk", smk::EncodeSmacker(SmallClip(1)));
    Video video(0, 0);
    video.Set16Bit(&screen16);
    ASSERT_EQ(video.Open("movies\\one.smk"), 0);
    EXPECT_EQ(video.ShowFrame(), 2);
}

// A clip that does not open, or does not fit where it would be drawn, is refused and logged.
TEST_F(VideoPlayer, RefusedClipsAreLogged) {
    WriteClip("wide.smk", smk::EncodeSmacker(SmallClip(2, 648, 16)));
    std::remove("errorlog.txt");
    const struct {
        const char* path;
        int x, y;
    } cases[] = {
        {"movies\\missing.smk", 0, 0}, {"movies\\wide.smk", 0, 0}, // wider than the screen
        {"movies\\demo.smk", 0, 61},                               // runs past the bottom
        {"movies\\demo.smk", -4, 0},                               // starts left of the screen
        {"movies\\demo2.smk", 0, 60},                              // 640 x 480 cannot sit at y 60
    };
    for (const auto& c : cases) {
        Video video(c.x, c.y);
        video.Set16Bit(&screen16);
        EXPECT_EQ(video.Open(c.path), 1) << c.path;
        EXPECT_EQ(video.smack, nullptr);
        EXPECT_EQ(video.frame16, nullptr);
        EXPECT_EQ(video.ShowFrame(), 2);
    }
    std::string log = ReadText("errorlog.txt");
    for (const auto& c : cases) {
        EXPECT_NE(log.find(std::string("Could not open file: ") + c.path + "."), std::string::npos)
            << log;
    }
    Video placed(0, 60);
    placed.Set16Bit(&screen16);
    EXPECT_EQ(placed.Open("movies\\demo.smk"), 0) << "640 x 420 fits exactly at y 60";
}

} // namespace
