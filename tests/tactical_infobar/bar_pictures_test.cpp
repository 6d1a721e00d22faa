// What the bar composes on its own surface, read back pixel by pixel from packs of plain colours:
// the two lamps by who is shown and what is offered, the squad's outlines by state, and the
// portrait and caption of two-player play (rank + 28 or + 42, "netportr.gpk"), and the rank a
// soldier file may give that no rank name answers, in either play.
#include "engine/display/graph_primitive.h"
#include "model/objects/soldier_record.h"
#include "model/scenario/play_setup.h"
#include "tactical/info_bar.h"
#include "tactical/info_bar_common.h"
#include "tactical_screen/screen_fixture.h"
#include "tools/image_writers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using screentest::ScreenTest;

std::vector<uint8_t> Plain(int w, int h, uint8_t index) {
    return databuild::BuildGef({databuild::Canvas8(w, h, index)});
}

// A pack whose entry e is a w x h picture of colour(e).
template <class Colour> void WritePack(const char* name, int count, int w, int h, Colour colour) {
    std::vector<std::vector<uint8_t>> entries;
    for (int e = 0; e < count; ++e) {
        entries.push_back(Plain(w, h, colour(e)));
    }
    TempDir::Write(name, testutil::BuildPack(entries));
}

// The index a plain picture of this colour shows once written into the data set's packs.
u8 Shows(uint8_t index) {
    return databuild::PictureIndex(index);
}

constexpr uint8_t kPlate = 40;
constexpr uint8_t kContinueLamp = 60;
constexpr uint8_t kEndTurnLamp = 70;

class BarPictureTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The bar composes on an 8-bit section of its own.
        eightBits.bytesPerPixel = 1;
        ASSERT_TRUE(infoBar->barSurface->CreateDib(&eightBits, 640, 128));
        std::vector<std::vector<uint8_t>> bar;
        for (int e = 0; e < 15; ++e) {
            bar.push_back(e == 0   ? Plain(640, 128, kPlate)
                          : e == 3 ? Plain(21, 13, kContinueLamp)
                          : e == 4 ? Plain(21, 15, kEndTurnLamp)
                                   : Plain(2, 2, 90));
        }
        TempDir::Write("infobar.gpk", testutil::BuildPack(bar));
        WritePack("squadbar.gpk", 1, 640, 128, [](int) { return kPlate; });
    }
    void TearDown() override {
        infoBar->barSurface->Release();
        ScreenTest::TearDown();
    }
    u8 Pixel(i32 x, i32 y) const {
        const GGraphPrimitive* s = infoBar->barSurface;
        return s->pixels[static_cast<size_t>(y) * static_cast<size_t>(s->width) + x];
    }
    void ClearBar() { std::memset(infoBar->barSurface->pixels, 0, 640 * 128); }
    GSI eightBits;
};

TEST_F(BarPictureTest, TheLampsLightOnlyForTheManWhoseTurnItIsAndWhatIsOffered) {
    Soldier* a = AddSoldier(10, 10, true);
    Soldier* b = AddSoldier(12, 10, true);
    Soldier* german = AddSoldier(20, 10, false);
    currentPlayer = a;
    ASSERT_NE(Shows(kPlate), Shows(kContinueLamp));
    ASSERT_NE(Shows(kPlate), Shows(kEndTurnLamp));
    struct Case {
        Soldier* shown;
        u8 continueOffered;
        u8 endOffered;
        bool continueLit;
        bool endLit;
    };
    for (const Case& c :
         {Case{a, 0, 1, false, true}, Case{a, 1, 0, true, false}, Case{a, 1, 1, true, true},
          Case{b, 1, 1, false, false}, Case{german, 1, 1, false, false}}) {
        SCOPED_TRACE(c.shown->GetId() * 100 + c.continueOffered * 10 + c.endOffered);
        infoBar->continueMoveOffered = c.continueOffered;
        infoBar->endTurnOffered = c.endOffered;
        ClearBar();
        infoBar->SetObject(c.shown);
        EXPECT_EQ(Pixel(492, 18), Shows(c.continueLit ? kContinueLamp : kPlate));
        EXPECT_EQ(Pixel(492, 47), Shows(c.endLit ? kEndTurnLamp : kPlate));
    }
    // Taking the offer back at the continue spot darkens its lamp at the next refresh.
    infoBar->continueMoveOffered = 1;
    infoBar->SetObject(a);
    mouseCursor->SetShape(PointerShape::kDefault);
    InfoBarContinueMove(&infoBar->hotSpots[kContinueMoveSpot], 0, 0, 0);
    EXPECT_EQ(Pixel(492, 18), Shows(kPlate));
    EXPECT_EQ(Pixel(492, 47), Shows(kEndTurnLamp));
}

TEST_F(BarPictureTest, EachSquadSlotIsOutlinedInItsMansStateColour) {
    struct Case {
        void (*make)(Soldier*);
        u8 colour;
    };
    const std::vector<Case> cases = {
        {[](Soldier*) {}, 252},
        {[](Soldier* s) { s->damage->health = 900; }, 251},
        {[](Soldier* s) { s->status |= LivingStatus::kPinned; }, 1},
        {[](Soldier* s) { s->thinkRoutine = &AI::ThinkHold; }, 253},
        {[](Soldier* s) {
             s->status |= LivingStatus::kPinned;
             s->thinkRoutine = &AI::ThinkHold;
         },
         253},
        {[](Soldier* s) { s->thinkRoutine = &AI::ThinkFlee; }, 249},
        {[](Soldier* s) { s->Incapacitate(); }, 215},
        {[](Soldier* s) { s->status |= LivingStatus::kDead | LivingStatus::kOutOfAction; }, 250},
    };
    std::vector<Soldier*> men;
    for (size_t k = 0; k < cases.size(); ++k) {
        men.push_back(AddSoldier(10 + static_cast<i32>(k), 20, true));
        cases[k].make(men.back());
    }
    currentPlayer = men[0];
    infoBar->SetObject(currentPlayer);
    infoBar->SetMode(InfoBarMode::kSquad);
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        const i32 left = 20 + 50 * static_cast<i32>(k);
        // The four sides of the slot (40 x 50 plus the closing row and column).
        EXPECT_EQ(Pixel(left, 5), cases[k].colour);
        EXPECT_EQ(Pixel(left + 40, 30), cases[k].colour);
        EXPECT_EQ(Pixel(left + 20, 5), cases[k].colour);
        EXPECT_EQ(Pixel(left + 20, 55), cases[k].colour);
        EXPECT_EQ(Pixel(left + 20, 30), Shows(kPlate)); // no face in this data set
    }
    // The slot after the last man has no outline.
    EXPECT_EQ(Pixel(20 + 50 * static_cast<i32>(cases.size()), 5), Shows(kPlate));
}

// The bar is refreshed at every turn change: the packs it draws from are opened once for the
// bar's life, the pictures are the same at every refresh, and a new bar reads the packs afresh.
TEST_F(BarPictureTest, TurnChangesReopenNoPackAndDrawTheSamePictures) {
    auto writePacks = [](uint8_t face, uint8_t gun) {
        WritePack("portraits.gpk", 30, 4, 4, [face](int e) { return e == 7 ? face : 140; });
        WritePack("weapons.gpk", 30, 4, 4, [gun](int e) { return e == 0 ? gun : 150; });
    };
    writePacks(100, 120);
    WritePack("solbar.gpk", 1, 640, 128, [](int) { return kPlate; });
    WritePack("solwound.gpk", 97, 4, 4, [](int e) { return e == 5 ? 160 : 170; });
    ASSERT_NE(Shows(kPlate), Shows(160));
    Soldier* a = AddSoldier(10, 10, true);
    Soldier* b = AddSoldier(12, 10, true);
    a->characterNumber = 2; // face 3c + 1
    b->characterNumber = 4;
    GiveGun(a, 0, 5);
    a->damage->woundMarks[5] = 1;
    currentPlayer = a;
    revealAll = 1; // the weapon in hand shows
    auto surface = [&] {
        const GGraphPrimitive* bar = infoBar->barSurface;
        return std::vector<u8>(bar->pixels, bar->pixels + 640 * 128);
    };
    auto sheet = [&] {
        ClearBar();
        infoBar->SetMode(InfoBarMode::kSoldier);
        std::vector<u8> shown = surface();
        infoBar->SetMode(InfoBarMode::kMain);
        return shown;
    };
    ClearBar();
    infoBar->SetObject(a);
    const std::vector<u8> main = surface();
    EXPECT_EQ(Pixel(124, 8), Shows(100));
    EXPECT_EQ(Pixel(235, 6), Shows(120));
    const std::vector<u8> wounds = sheet();
    EXPECT_EQ(wounds[15 * 640 + 121], Shows(160));
    const u32 opened = InfoBarPackOpenings();
    for (int turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE(turn);
        infoBar->SetObject(b);
        ClearBar();
        infoBar->SetObject(a);
        infoBar->RefreshView();
        EXPECT_EQ(surface(), main);
        EXPECT_EQ(sheet(), wounds);
    }
    EXPECT_EQ(InfoBarPackOpenings(), opened);
    // The next bar (a new map) opens the packs again and shows what they now hold.
    writePacks(110, 130);
    delete infoBar;
    infoBar = new CombatInfoBar();
    ASSERT_TRUE(infoBar->barSurface->CreateDib(&eightBits, 640, 128));
    infoBar->SetMode(InfoBarMode::kMain);
    currentPlayer = a; // a new bar starts with no one's turn
    ClearBar();
    infoBar->SetObject(a);
    EXPECT_GT(InfoBarPackOpenings(), opened);
    EXPECT_EQ(Pixel(124, 8), Shows(110));
    EXPECT_EQ(Pixel(235, 6), Shows(130));
}

class TwoPlayerPortraitTest : public BarPictureTest {
protected:
    void SetUp() override {
        BarPictureTest::SetUp();
        screentest::twoPlayerRunning = true;
        savedLocal = localPlayer;
        savedSide = netPlayers[0].side;
        localPlayer = 0;
        netPlayers[0].side = 0;
        // "ranks.trc" entry i reads "R<i>"; two soldier files of rank 2.
        std::filesystem::create_directory("text");
        std::vector<std::vector<uint8_t>> ranks;
        for (int i = 0; i < 60; ++i) {
            const std::string text = "R" + std::to_string(i);
            ranks.emplace_back(text.begin(), text.end());
        }
        TempDir::Write("text/ranks.trc", testutil::BuildPack(ranks));
        WriteSoldierFile(11, "Baker", 2);
        WriteSoldierFile(31, "Crane", 2);
        WritePack("netportr.gpk", 144, 4, 4, [](int e) {
            return e == 31 ? 100 : e == 91 ? 120 : 140;
        });
        WritePack("nationsymbols.gpk", 7, 4, 4, [](int e) { return e == 1 ? 130 : 150; });
    }
    void TearDown() override {
        localPlayer = savedLocal;
        netPlayers[0].side = savedSide;
        screentest::twoPlayerRunning = false;
        BarPictureTest::TearDown();
    }
    static void WriteSoldierFile(int number, const std::string& last, u32 rank,
                                 const char* pattern = "netsold%02d.dat") {
        std::vector<u8> bytes(SoldierRecord::kSize, 0);
        std::memcpy(&bytes[SoldierRecord::kLastName], last.data(), last.size());
        StoreU32(&bytes[SoldierRecord::kRank], rank);
        char name[32];
        std::snprintf(name, sizeof name, pattern, number);
        TempDir::Write(name, testutil::AsString(bytes));
    }
    std::string Portrait(LivingObject* shown, i32 c) {
        infoBar->shown = shown;
        ClearBar();
        infoBar->barSurface->Lock();
        infoBar->LoadPortrait(c, 123, 7);
        infoBar->barSurface->Unlock();
        return portraitCaption.Text();
    }
    i16 savedLocal = 0;
    i16 savedSide = 0;
};

TEST_F(TwoPlayerPortraitTest, RankByCharacterHalfAndTheNetPortraitOfTheLocalSide) {
    ASSERT_NE(Shows(100), Shows(140));
    ASSERT_NE(Shows(120), Shows(140));
    Soldier* american = AddSoldier(10, 10, true);
    Soldier* german = AddSoldier(12, 10, false);
    infoBarLabels[51] = "Enemy";
    // The first 24 characters take their rank from entry rank + 28, the others from rank + 42;
    // the local side's man shows face 3c + 1 of the two-player pack.
    EXPECT_EQ(Portrait(american, 10), "R30 Baker");
    EXPECT_EQ(Pixel(124, 8), Shows(100));
    EXPECT_EQ(Portrait(american, 30), "R44 Crane");
    EXPECT_EQ(Pixel(124, 8), Shows(120));
    // A man of the other side: the side label and his nation's symbol.
    EXPECT_EQ(Portrait(german, 30), "Enemy");
    EXPECT_EQ(Pixel(124, 8), Shows(130));
    // A character outside 0..47 draws nothing and keeps the caption; a file that cannot be read
    // leaves the caption empty. Both are logged.
    EXPECT_EQ(Portrait(american, 48), "Enemy");
    EXPECT_EQ(Pixel(124, 8), 0);
    EXPECT_EQ(Portrait(american, 5), "");
    EXPECT_NE(TempDir::Read("errorlog.txt").find("  Infobar LoadPortrait: cpnum out of range."),
              std::string::npos);
    EXPECT_NE(
        TempDir::Read("netlog.txt").find("Could not open soldier file netsold06.dat. (cpnum=5)"),
        std::string::npos);
}

TEST_F(TwoPlayerPortraitTest, ARankTheRankNamesDoNotHoldLeavesTheLastNameAlone) {
    Soldier* american = AddSoldier(10, 10, true);
    // "ranks.trc" holds entries 0..59; single play reads "soldier%02d.dat" with rank + 28.
    struct Case {
        bool twoPlayer;
        i32 c;
        u32 rank;
        const char* caption;
    };
    const Case cases[] = {
        {false, 10, 31, "R59 Baker"},     {false, 10, 32, "Baker"},
        {false, 10, 0x7FFFFFFF, "Baker"}, {false, 10, 0xFFFFFFF0u, "Baker"},
        {true, 30, 17, "R59 Crane"},      {true, 30, 18, "Crane"},
        {true, 30, 0x7FFFFFF0, "Crane"},  {true, 10, 0xFFFFFFE8u, "Baker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.c) + " " + std::to_string(c.rank));
        screentest::twoPlayerRunning = c.twoPlayer;
        const char* pattern = c.twoPlayer ? "netsold%02d.dat" : "soldier%02d.dat";
        WriteSoldierFile(c.c + 1, c.c < 24 ? "Baker" : "Crane", c.rank, pattern);
        EXPECT_EQ(Portrait(american, c.c), c.caption);
    }
    EXPECT_NE(
        TempDir::Read("errorlog.txt").find("  Infobar LoadPortrait: rank 2147483647 out of range."),
        std::string::npos);
}

} // namespace
