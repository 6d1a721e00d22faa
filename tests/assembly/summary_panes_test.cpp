// The soldier summary from fixture records (file figures raw, the rest from the clamped,
// adjusted attributes), a short file, the stick's order, and the texts the assembly area draws
// from it: the figures and letters under the portraits, the red room, the weapon rows.
#include "assembly_fixture.h"

#include "campaign/base/soldier_summary.h"
#include "engine/app/options.h"
#include "engine/app/screenshot.h"
#include "engine/display/graph_primitive.h"
#include "model/objects/soldier_record.h"
#include "run_game.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;
using assemblytest::Operation;
using rungame::CountColour;

SoldierRecord Record(std::vector<u32> ratings, u32 morale, u32 classCode, u32 skills) {
    std::vector<u8> bytes(SoldierRecord::kSize, 0);
    auto put = [&](u32 offset, u32 value) { std::memcpy(&bytes[offset], &value, 4); };
    for (u32 n = 0; n < 5; ++n) {
        put(SoldierRecord::kRating1 + 4 * n, ratings[n]);
    }
    put(SoldierRecord::kMorale, morale);
    put(SoldierRecord::kClassCode, classCode);
    put(SoldierRecord::kSkills, skills);
    SoldierRecord record;
    ByteReader in(bytes);
    EXPECT_TRUE(record.Read(in));
    return record;
}

TEST(SoldierSummary, FiguresFromTheFileAndFromItsAttributes) {
    assemblytest::StartOnce();
    const i8 difficulty = gameOptions->difficulty;
    gameOptions->difficulty = 2;
    struct Case {
        const char* name;
        SoldierRecord record;
        SoldierSummary expected;
    };
    auto summary = [](std::vector<i32> file, i32 morale, u16 stress, u16 turn, u16 s35, i16 ap,
                      i16 shoot, i16 thr, u16 s125, u32 skills) {
        SoldierSummary s;
        for (int i = 0; i < 5; ++i) {
            s.fileRatings[i] = file[static_cast<size_t>(i)];
        }
        s.fileMorale = morale;
        s.stressFactor = stress;
        s.turnOrderRating = turn;
        s.ratingSum35 = s35;
        s.actionPoints = ap;
        s.shootingSkill = shoot;
        s.throwingSkill = thr;
        s.ratingSum125 = s125;
        s.skillFlags = skills;
        return s;
    };
    const std::vector<Case> cases = {
        // rating1 20, rating4 10: shooting ((50 x 100 / 1600) x 100 + 100) / 3 = 133.
        {"plain", Record({20, 8, 6, 10, 12}, 50, 1, 0x38),
         summary({20, 8, 6, 10, 12}, 50, 51, 50, 18, 16, 13, 9, 40, 0x38)},
        // A rating1 of 0 counts as 1 but shows as 0.
        {"rating1 0", Record({0, 5, 5, 5, 5}, 30, 1, 0),
         summary({0, 5, 5, 5, 5}, 30, 23, 16, 10, 14, 6, 3, 11, 0)},
        // Class 7 at difficulty 2: +4 on each rating and the morale (clamped), not on the file's.
        {"class 7", Record({38, 18, 10, 10, 10}, 98, 7, 0),
         summary({38, 18, 10, 10, 10}, 98, 94, 88, 28, 17, 20, 16, 74, 0)},
    };
    for (const Case& c : cases) {
        SoldierSummary s;
        s.FillFrom(c.record);
        const SoldierSummary& e = c.expected;
        EXPECT_EQ(std::vector<i32>(s.fileRatings, s.fileRatings + 5),
                  std::vector<i32>(e.fileRatings, e.fileRatings + 5))
            << c.name;
        EXPECT_EQ(s.fileMorale, e.fileMorale) << c.name;
        EXPECT_EQ(s.stressFactor, e.stressFactor) << c.name;
        EXPECT_EQ(s.turnOrderRating, e.turnOrderRating) << c.name;
        EXPECT_EQ(s.ratingSum35, e.ratingSum35) << c.name;
        EXPECT_EQ(s.actionPoints, e.actionPoints) << c.name;
        EXPECT_EQ(s.shootingSkill, e.shootingSkill) << c.name;
        EXPECT_EQ(s.throwingSkill, e.throwingSkill) << c.name;
        EXPECT_EQ(s.ratingSum125, e.ratingSum125) << c.name;
        EXPECT_EQ(s.skillFlags, e.skillFlags) << c.name;
    }
    gameOptions->difficulty = difficulty;
}

TEST(SoldierSummary, TheStickIsBuiltInSlotOrderAndAShortFileGivesZeros) {
    assemblytest::StartOnce();
    // The data folder with place 4's file cut short.
    if (fs::is_symlink("data")) {
        fs::remove("data");
        fs::create_directory("data");
        for (const auto& entry : fs::directory_iterator(fs::path(ZAN_DATA_DIR) / "data")) {
            fs::create_symlink(entry.path(), fs::path("data") / entry.path().filename());
        }
        fs::remove("data/soldier05.dat");
        TempDir::Write("data/soldier05.dat", std::string(100, '\x07'));
    }
    SoldierSummary shortOne;
    shortOne.skillFlags = 9;
    EXPECT_FALSE(shortOne.FillFromPlace(4));
    EXPECT_EQ(shortOne.skillFlags, 0u);
    EXPECT_EQ(shortOne.fileRatings[0], 0);
    EXPECT_EQ(shortOne.actionPoints, 0);

    // Chosen in another order: the stick lists them by slot.
    Operation op({30, 4, 2, 18});
    op.mission->chosenCount = 7; // the barracks' count is left alone
    AssArea::BuildStick(nullptr);
    EXPECT_EQ(std::vector<i8>(op.mission->chosen, op.mission->chosen + 5),
              (std::vector<i8>{2, 4, 18, 30, -1}));
    EXPECT_EQ(op.mission->chosenCount, 7);
    AssArea screen;
    SoldierSummary third;
    ASSERT_TRUE(third.FillFromPlace(18));
    EXPECT_EQ(screen.summaries[2].shootingSkill, third.shootingSkill);
    EXPECT_EQ(screen.summaries[2].fileRatings[1], third.fileRatings[1]);
    EXPECT_EQ(screen.summaries[1].actionPoints, 0); // the short file
    // The pane of a man whose file is short stays empty, and drawing it is safe.
    AssArea::OnSelectSoldier(&screen.portraitRegions[1], 0, 0, 0);
    EXPECT_EQ(screen.selectedSoldier, 1);
    AssArea::DrawTexts(&screen);
    EXPECT_FALSE(screen.pane.read);
}

i32 Light(const rungame::Bmp& shot, i32 left, i32 top, i32 right, i32 bottom) {
    return CountColour(shot, left, top, right, bottom, rungame::Rgb{220, 220, 220});
}

rungame::Bmp Shot(AssArea& screen) {
    GGraphPrimitive* target = screen.surface;
    target->Lock();
    screen.Draw();
    target->Unlock();
    AssArea::DrawTexts(&screen);
    const std::string name =
        screen.surface ? std::string(mainSystem.GetScreenshotName().Text()) : "";
    TakeScreenshot(target);
    return rungame::ReadBmpFile(name);
}

TEST(AssemblyTexts, PortraitFiguresLettersAndRoom) {
    Operation op = Operation::FullStick();
    op.kit(0).AddWeapon(25, 1);
    op.kit(0).weightInUse = 60; // three past his 57
    op.stock().AddWeapon(13, 2);
    op.stock().AddClips(13, 10);
    AssArea screen;
    screen.summaries[0].skillFlags = (1u << 3) | (1u << 4) | (1u << 5);
    screen.summaries[9].skillFlags = 1u << 5;
    screen.summaries[1].skillFlags = 0;
    const rungame::Bmp shot = Shot(screen);
    ASSERT_TRUE(shot.ok);
    const rungame::Rgb red{255, 0, 0};
    EXPECT_GT(CountColour(shot, 40, 34, 70, 50, red), 5) << "the room past capacity in red";
    EXPECT_EQ(CountColour(shot, 110, 34, 140, 50, red), 0) << "the next man in grey";
    EXPECT_GT(Light(shot, 110, 34, 140, 50), 5);
    EXPECT_GT(Light(shot, 40, 8, 70, 34), 5) << "shooting and throwing";
    EXPECT_GT(CountColour(shot, 46, 50, 60, 66, rungame::Rgb{255, 50, 0}), 3) << "B";
    EXPECT_GT(CountColour(shot, 53, 50, 67, 66, rungame::Rgb{235, 245, 92}), 3) << "M";
    EXPECT_GT(CountColour(shot, 62, 50, 76, 66, rungame::Rgb{100, 100, 255}), 3) << "E row 0";
    EXPECT_GT(CountColour(shot, 62, 105, 76, 121, rungame::Rgb{100, 100, 225}), 3) << "E row 1";
    EXPECT_EQ(CountColour(shot, 116, 50, 150, 66, rungame::Rgb{255, 50, 0}), 0) << "no skills";

    // A chosen count past the stick (raw from a screen save) draws the eighteen positions and
    // no more; fewer men than the count leave the missing positions empty.
    op.mission->chosenCount = 40;
    op.mission->chosen[17] = -1;
    const rungame::Bmp past = Shot(screen);
    ASSERT_TRUE(past.ok);
    EXPECT_EQ(Light(past, 600, 60, 622, 100), 0) << "position 17 has no man";
    EXPECT_GT(Light(past, 540, 60, 580, 100), 5) << "position 16 has his figures";
}

TEST(AssemblyTexts, FirearmsShowEightRowsAndExplosivesFour) {
    Operation op = Operation::FullStick();
    op.stock().AddWeapon(13, 2);
    op.stock().AddClips(13, 10);
    op.stock().AddWeapon(31, 2);
    AssArea screen;
    AssArea::OnSelectCategory(&screen.categoryButtons[2], 0, 0, 0); // kinds 11..22
    const rungame::Bmp firearm = Shot(screen);
    AssArea::OnSelectCategory(&screen.categoryButtons[7], 0, 0, 0); // explosives
    const rungame::Bmp explosive = Shot(screen);
    ASSERT_TRUE(firearm.ok && explosive.ok);
    for (i32 r = 0; r < 8; ++r) {
        const i32 top = 270 + 15 * r;
        EXPECT_GT(Light(firearm, 316, top, 470, top + 13), 5) << "firearm row " << r;
        EXPECT_EQ(Light(explosive, 316, top, 470, top + 13) > 5, r < 4) << "explosive row " << r;
    }
    // The counts: a firearm's clips and weapons, an explosive's weapons alone.
    EXPECT_GT(Light(firearm, 205, 434, 240, 455), 5);
    EXPECT_EQ(Light(explosive, 205, 434, 240, 455), 0);
    EXPECT_GT(Light(explosive, 260, 359, 290, 380), 5);
}

} // namespace
