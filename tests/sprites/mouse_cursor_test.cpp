/*
 * Draws the mouse pointer from the data set's own cursor pack onto plain memory and reads the
 * pixels back. A test picks a shape and a surface on the cursor, puts the mouse position into the
 * global mainSystem, calls Draw, and looks at the bytes around the hot spot, the pixel the mouse
 * points at. Where drawn pixels are looked for, the surface starts at zero, so a nonzero byte came
 * from the draw. Other tests follow the cursor's own state: the current and previous shape, and
 * the animation frame.
 */
#include "engine/app/main_system.h"
#include "engine/display/mouse_cursor.h"
#include "engine/display/sprite.h"
#include "sprites/sprite_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace spritetest;

namespace {

// A working directory holding the data set's cursor pack.
class CursorTest : public ::testing::Test {
protected:
    // The members are constructed before SetUp runs, so the relative paths here already resolve
    // inside the temporary directory.
    void SetUp() override {
        std::filesystem::create_directory("anim");
        std::filesystem::copy_file(std::string(ZAN_DATA_DIR) + "/anim/cursors.gpk",
                                   "anim/cursors.gpk");
        cursor.SetPack("cursors.gpk");
        // mainSystem is a global that outlives each test, so a position left by an earlier one is
        // cleared here.
        mainSystem.mouseX = 0;
        mainSystem.mouseY = 0;
    }
    TempDir dir;
    MouseCursor cursor;
};

TEST_F(CursorTest, EveryShapeOfTheDataSetIsOpaqueOnItsHotSpot) {
    MemorySurface surface(640, 480, 3, 0);
    for (int shape = 0; shape <= 14; ++shape) {
        cursor.SetShapeAndSurface(shape, &surface.g);
        ASSERT_NE(cursor.GetShapeSprites(), nullptr);
        Sprite* sprite = cursor.GetShapeSprites()->GetSprite(0);
        ASSERT_NE(sprite, nullptr) << "shape " << shape;
        EXPECT_EQ(sprite->GetWidth(), 32);
        EXPECT_EQ(sprite->GetHeight(), 32);
        EXPECT_EQ(sprite->GetFrameCount(), shape == 7 ? 8u : 1u) << "shape " << shape;
        // One surface serves all the shapes, so the previous picture is wiped; its pixels could
        // otherwise pass for this shape's.
        std::fill(surface.memory.begin(), surface.memory.end(), 0);
        mainSystem.mouseX = 300;
        mainSystem.mouseY = 200;
        cursor.Draw();
        const uint8_t* hot = &surface.memory[(200 * 640 + 300) * 3];
        // The three bytes are joined with OR, so one nonzero channel is enough; a pure black pixel
        // would count as undrawn.
        EXPECT_NE(hot[0] | hot[1] | hot[2], 0) << "shape " << shape;
    }
}

// Where each shape lies around its hot spot: targets and markers centred on it, arrows with
// their tip on it and their body on the side they point away from.
TEST_F(CursorTest, EachShapeLiesAroundItsHotSpotAsItsUseNeeds) {
    enum Kind {
        Centred,
        CentredAcross,
        TipUpLeft,
        PointsNorth,
        PointsEast,
        PointsSouth,
        PointsWest
    };
    const Kind kinds[15] = {Centred,       Centred,     Centred,    Centred,     Centred,
                            CentredAcross, TipUpLeft,   Centred,    Centred,     Centred,
                            Centred,       PointsNorth, PointsEast, PointsSouth, PointsWest};
    const u8 kOutline = 1; // the black of the game palette
    // At one byte per pixel the memory holds palette indices, which lets the outline be told from
    // the fill by number. 64 x 64 leaves room for a whole 32 x 32 picture around (32, 32).
    MemorySurface surface(64, 64, 1, 0);
    for (int shape = 0; shape <= 14; ++shape) {
        cursor.SetShapeAndSurface(shape, &surface.g);
        std::fill(surface.memory.begin(), surface.memory.end(), 0);
        mainSystem.mouseX = 32;
        mainSystem.mouseY = 32;
        cursor.Draw();
        // The bounds of the coloured pixels (the outline left out), relative to the hot spot.
        int left = 99, top = 99, right = -99, bottom = -99;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const u8 v = surface.memory[y * 64 + x];
                if (v != 0 && v != kOutline) {
                    left = std::min(left, x - 32);
                    right = std::max(right, x - 32);
                    top = std::min(top, y - 32);
                    bottom = std::max(bottom, y - 32);
                }
            }
        }
        const std::string what = "shape " + std::to_string(shape);
        // A tolerance of 2 on the sum allows an even width, which has no middle pixel: a body from
        // -8 to 7 sums to -1 and passes, while one from -5 to 10 sums to 5 and fails.
        const bool across = std::abs(left + right) <= 2; // centred left to right
        const bool upDown = std::abs(top + bottom) <= 2; // centred top to bottom
        switch (kinds[shape]) {
        case Centred:
            EXPECT_TRUE(across && upDown) << what;
            break;
        case CentredAcross:
            EXPECT_TRUE(across && top < 0 && bottom > 0) << what;
            break;
        case TipUpLeft:
            EXPECT_TRUE(left == 0 && top == 0 && right > 5 && bottom > 10) << what;
            break;
        case PointsNorth:
            EXPECT_TRUE(across && top == 0 && bottom > 10) << what;
            break;
        case PointsEast:
            EXPECT_TRUE(upDown && right == 0 && left < -10) << what;
            break;
        case PointsSouth:
            EXPECT_TRUE(across && bottom == 0 && top < -10) << what;
            break;
        case PointsWest:
            EXPECT_TRUE(upDown && left == 0 && right > 10) << what;
            break;
        }
    }
}

// Every picture of the data set is drawn in the one game palette.
TEST_F(CursorTest, ThePackHoldsFifteenShapesInTheGamePalette) {
    const std::string act = TempDir::Read(std::string(ZAN_DATA_DIR) + "/pal.act");
    ASSERT_EQ(act.size(), 768u);
    GSpriteComponents pack;
    pack.Load("anim\\cursors.gpk");
    ASSERT_EQ(pack.count, 15);
    for (int i = 0; i < pack.count; ++i) {
        const u8* bgr = pack.GetGef(i)->GetPalette();
        ASSERT_NE(bgr, nullptr) << "shape " << i;
        for (int c = 0; c < 256; ++c) {
            // GetPalette gives blue first and the colour table red first, so the outer two bytes
            // swap: for c = 1, bgr[3] is compared with act[5].
            ASSERT_EQ(bgr[3 * c], static_cast<u8>(act[3 * c + 2])) << "shape " << i;
            ASSERT_EQ(bgr[3 * c + 1], static_cast<u8>(act[3 * c + 1])) << "shape " << i;
            ASSERT_EQ(bgr[3 * c + 2], static_cast<u8>(act[3 * c])) << "shape " << i;
        }
    }
}

TEST_F(CursorTest, ThePointersTipIsOnTheMousePositionAndClippedAtTheScreenCorner) {
    MemorySurface surface(640, 480, 1, 0);
    cursor.SetShapeAndSurface(6, &surface.g);
    Sprite* sprite = cursor.GetShapeSprites()->GetSprite(0);
    ASSERT_NE(sprite, nullptr);
    // The arrow's tip: nothing above or left of the hot spot but its outline.
    mainSystem.mouseX = 100;
    mainSystem.mouseY = 50;
    cursor.Draw();
    // The hot spot is 16 pixels into the 32 x 32 picture both ways: 100 - 16 = 84 and 50 - 16 =
    // 34.
    EXPECT_EQ(sprite->GetX(), 84);
    EXPECT_EQ(sprite->GetY(), 34);
    auto at = [&](int x, int y) { return surface.memory[y * 640 + x]; };
    const uint8_t tip = at(100, 50);
    EXPECT_NE(tip, 0);
    EXPECT_NE(at(102, 56), 0); // inside the arrow
    EXPECT_EQ(at(96, 46), 0);  // up and left of the tip: clear
    // At (0, 0) the shape starts at (-16, -16): its lower right quarter is drawn.
    std::fill(surface.memory.begin(), surface.memory.end(), 0);
    mainSystem.mouseX = 0;
    mainSystem.mouseY = 0;
    cursor.Draw();
    EXPECT_EQ(at(0, 0), tip);
    EXPECT_NE(at(2, 6), 0);
}

TEST_F(CursorTest, ShapesReloadOnlyOnChangeAndRestoreSwapsBack) {
    MemorySurface surface(640, 480, 3);
    cursor.SetShapeAndSurface(6, &surface.g);
    EXPECT_EQ(cursor.GetPreviousShape(), 0);
    GSpriteComponents* loaded = cursor.GetShapeSprites();
    // Asking for the current shape leaves the previous one untouched; otherwise 6 would be
    // recorded as its own predecessor and RestoreShape would have nothing to go back to.
    cursor.SetShape(6);
    EXPECT_EQ(cursor.GetShapeSprites(), loaded); // not reloaded
    EXPECT_EQ(cursor.GetPreviousShape(), 0);
    cursor.SetShape(2);
    EXPECT_EQ(cursor.GetShape(), 2);
    EXPECT_EQ(cursor.GetPreviousShape(), 6);
    // RestoreShape exchanges current and previous, so repeated calls alternate: (2, 6) becomes (6,
    // 2), then (2, 6), then (6, 2).
    cursor.RestoreShape();
    EXPECT_EQ(cursor.GetShape(), 6);
    cursor.RestoreShape();
    EXPECT_EQ(cursor.GetShape(), 2);
    cursor.RestoreShape();
    EXPECT_EQ(cursor.GetShape(), 6);
    // SetShapeAndSurface loads even the same shape again.
    cursor.SetShapeAndSurface(6, &surface.g);
    EXPECT_EQ(cursor.GetPreviousShape(), 6);
    cursor.Reset();
    EXPECT_EQ(cursor.GetShapeSprites(), nullptr);
    EXPECT_EQ(cursor.GetSurface(), nullptr);
    EXPECT_EQ(cursor.GetShape(), 0);
}

TEST_F(CursorTest, TheBusyPointerStepsOnceEveryFourCalls) {
    MemorySurface surface(640, 480, 2);
    cursor.SetShapeAndSurface(7, &surface.g);
    Sprite* sprite = cursor.GetShapeSprites()->GetSprite(0);
    ASSERT_NE(sprite, nullptr);
    std::vector<u32> frames;
    // Entry i is the frame after i + 1 calls, which is (i + 1) / 4 modulo 8: entry 3 gives 1,
    // entry 31 gives 8 and so wraps to 0. The 36 calls cover one full round of 32 and the first
    // step of the next.
    for (int i = 0; i < 36; ++i) {
        cursor.Animate();
        frames.push_back(sprite->GetFrame());
    }
    EXPECT_EQ(frames[2], 0u);
    EXPECT_EQ(frames[3], 1u);
    EXPECT_EQ(frames[7], 2u);
    EXPECT_EQ(frames[31], 0u); // eight frames, then round again
    EXPECT_EQ(frames[35], 1u);
}

TEST_F(CursorTest, DrawsNothingWhenDisabledWithoutSurfaceOrShape) {
    MemorySurface surface(640, 480, 3, 0);
    mainSystem.mouseX = 320;
    mainSystem.mouseY = 240;
    cursor.Draw(); // no surface, no shape
    cursor.SetShapeAndSurface(6, &surface.g);
    cursor.Disable();
    cursor.Draw();
    EXPECT_EQ(std::count(surface.memory.begin(), surface.memory.end(), 0),
              static_cast<long>(surface.memory.size()));
    cursor.Enable();
    cursor.SetShapeAndSurface(99, &surface.g); // no such entry
    cursor.Draw();
    EXPECT_EQ(std::count(surface.memory.begin(), surface.memory.end(), 0),
              static_cast<long>(surface.memory.size()));
    // The shape is set again after the pack is changed, so that the load is tried on the missing
    // file.
    cursor.SetPack("missing.gpk");
    cursor.SetShapeAndSurface(6, &surface.g);
    cursor.Draw();
    EXPECT_EQ(std::count(surface.memory.begin(), surface.memory.end(), 0),
              static_cast<long>(surface.memory.size()));
}

TEST_F(CursorTest, DrawsOnTheSurfaceSetAfterTheShape) {
    MemorySurface first(640, 480, 1, 0), second(640, 480, 3, 0);
    cursor.SetShapeAndSurface(6, &first.g);
    // The shape was loaded with an 8-bit surface in place. The draw has to go to the new surface
    // and in its depth of 24 bits, without the shape being set again.
    cursor.SetSurface(&second.g);
    mainSystem.mouseX = 10;
    mainSystem.mouseY = 10;
    cursor.Draw();
    EXPECT_EQ(std::count(first.memory.begin(), first.memory.end(), 0),
              static_cast<long>(first.memory.size()));
    const uint8_t* tip = &second.memory[(10 * 640 + 10) * 3];
    EXPECT_EQ(tip[0] & tip[1] & tip[2], 255); // white at 24 bits
}

} // namespace
