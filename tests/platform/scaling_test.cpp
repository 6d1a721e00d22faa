// The picture's place on the screen: enlarged by a whole factor and centred between black bars,
// shrunk with its aspect kept only on an output smaller than the picture; and pointer positions
// taken back into the picture through the same place.
#include "platform/internal.h"
#include "platform_test.h"

namespace {

using platform::detail::FitPicture;
using platform::detail::InitialWindowSize;
using platform::detail::PicturePoint;
using platform::detail::PictureRect;

TEST(PictureScaling, WholeFactorCentredBetweenBars) {
    struct Case {
        int outputWidth, outputHeight;
        PictureRect want;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},       // exactly the picture
        {1280, 960, {0, 0, 1280, 960}},     // exactly twice
        {1920, 1080, {320, 60, 1280, 960}}, // 2.25 tall: twice, bars on every side
        {2560, 1440, {320, 0, 1920, 1440}}, // three times, bars left and right
        {3840, 2160, {640, 120, 2560, 1920}},
        {1366, 768, {363, 144, 640, 480}}, // 1.6 tall: once, never blurred by 1.6
        {1279, 959, {319, 239, 640, 480}}, // just short of twice
        {800, 2000, {80, 760, 640, 480}},  // a tall window
        {600, 480, {0, 15, 600, 450}},     // narrower than the picture: shrunk, aspect kept
        {640, 300, {120, 0, 400, 300}},    // lower than the picture
        {0, 480, {0, 0, 0, 0}},            // a minimised window shows nothing
        {640, -1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outputWidth << " x " << c.outputHeight);
        const PictureRect got = FitPicture(c.outputWidth, c.outputHeight, 640, 480);
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
    }
    // An empty picture has no place either.
    EXPECT_EQ(FitPicture(640, 480, 0, 480).width, 0);
}

TEST(PictureScaling, OutputPointsMapBackIntoThePicture) {
    const PictureRect twice = FitPicture(1920, 1080, 640, 480); // at (320, 60), 1280 x 960
    struct Case {
        int x, y;
        LONG wantX, wantY;
    };
    const Case cases[] = {
        {320, 60, 0, 0},        // the picture's first pixel
        {321, 61, 0, 0},        // still the first: each pixel is two by two
        {322, 62, 1, 1},        // the next one
        {1599, 1019, 639, 479}, // the last
        {960, 540, 320, 240},   // the centre
        {319, 59, -1, -1},      // in the bars: outside the picture, clamped by the caller
        {1600, 1020, 640, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const POINT p = PicturePoint(twice, 640, 480, c.x, c.y);
        EXPECT_EQ(p.x, c.wantX);
        EXPECT_EQ(p.y, c.wantY);
    }
    // A shrunk picture: every output pixel still finds its picture pixel.
    const PictureRect shrunk = FitPicture(320, 240, 640, 480);
    const POINT last = PicturePoint(shrunk, 640, 480, 319, 239);
    EXPECT_EQ(last.x, 638);
    EXPECT_EQ(last.y, 478);
    const POINT none = PicturePoint(PictureRect{}, 640, 480, 5, 5);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
}

// Full screen the window is made at the desktop's size, so that with no window manager to resize
// it the window has the size the picture is fitted to; in a window, the largest whole multiple of
// the picture with a margin left on the desktop.
TEST(PictureScaling, AFullScreenWindowIsMadeAtTheDesktopsSize) {
    struct Case {
        bool fullScreen;
        int desktopWidth, desktopHeight, usableWidth, usableHeight;
        int wantWidth, wantHeight;
    };
    const Case cases[] = {
        {true, 1280, 960, 1280, 930, 1280, 960},
        {true, 1920, 1080, 1920, 1040, 1920, 1080},
        {true, 0, 0, 0, 0, 640, 480},               // no desktop mode known: the picture's size
        {false, 1920, 1080, 1920, 1040, 640, 480},  // 1040 x 0.9 holds one picture's height
        {false, 2560, 1440, 2560, 1400, 1280, 960}, // twice, with a margin
        {false, 800, 600, 800, 560, 640, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.fullScreen << " " << c.desktopWidth << " x " << c.desktopHeight);
        const auto size = InitialWindowSize(c.fullScreen, c.desktopWidth, c.desktopHeight,
                                            c.usableWidth, c.usableHeight, 640, 480);
        EXPECT_EQ(size.width, c.wantWidth);
        EXPECT_EQ(size.height, c.wantHeight);
        // The picture fills the window by a whole factor, none of it cut off.
        const PictureRect place = FitPicture(size.width, size.height, 640, 480);
        EXPECT_LE(place.x + place.width, size.width);
        EXPECT_LE(place.y + place.height, size.height);
    }
}

} // namespace
