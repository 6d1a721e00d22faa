// The diary pages: the stored record byte by byte, what a load refuses, the cut of a long text,
// the kind and line a page gets from the map's events (with the draws scripted), the store
// growing by one whole record per page, and the reset of the events.
#include "base/bytes.h"
#include "model/scenario/diary_page.h"
#include "model_scenario/scenario_fixture.h"

#include <gtest/gtest.h>

#include <deque>

namespace scenariotest {
namespace {

// The draws MainSystem::Random gives while a test scripts them, and the n it was asked for.
std::deque<u32> scripted;
std::vector<u32> asked;
// Notes the request before looking at the script, so a draw beyond the scripted ones is still
// counted in asked. Such a draw gets 0, which keeps the result the same on each run.
u32 Scripted(u32 n) {
    asked.push_back(n);
    if (scripted.empty()) {
        return 0;
    }
    const u32 v = scripted.front();
    scripted.pop_front();
    return v;
}

// Routes the random draws through Scripted for the length of one test. The script, the record of
// requests and the global currentDiaryPage outlive a test, so SetUp clears them after the base
// set-up has run; TearDown takes the source away again before the base cleans up.
class DiaryTest : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        scripted.clear();
        asked.clear();
        randomSource = Scripted;
        currentDiaryPage = DiaryPage();
    }
    void TearDown() override {
        randomSource = nullptr;
        ScenarioTest::TearDown();
    }
    static std::vector<u8> Store() {
        const std::string text = TempDir::Read("save/pages.sav");
        return std::vector<u8>(text.begin(), text.end());
    }
};

// A page whose values show up the layout: a negative score, a status of 0xFF, one side act set and
// one at kNone, and the third text left empty.
DiaryPage SamplePage() {
    DiaryPage page;
    page.clock = DDayTime{5, 30, 2, 1};
    page.score = -3;
    page.possible = 140;
    page.kind = 19;
    page.line = 2;
    page.primaryAct = 3;
    page.primaryStatus = 1;
    page.secondaryActs[0] = 13;
    page.secondaryStatus[0] = 0xFF;
    page.secondaryActs[1] = DiaryPage::kNone;
    page.secondaryStatus[1] = 0;
    page.AppendLine(0, "Pvt. Able");
    page.AppendLine(1, "Sgt. Baker");
    return page;
}

TEST_F(DiaryTest, RecordLayoutIsByteForByte) {
    std::vector<u8> bytes;
    ByteWriter out(bytes);
    SamplePage().Save(out);
    ASSERT_EQ(bytes.size(), DiaryPageRecord::kSize);
    // Numbers are stored low byte first: the score -3 is FD FF, and kind and line take four bytes
    // each, at 8 and 12. From 16 on each act is followed by its status, with kNone written as
    // 0xFF. Three text blocks of 1024 bytes follow at 22, 1046 and 2070, so a record is 22 + 3 *
    // 1024 = 3094 bytes.
    const std::vector<u8> head = {5, 30, 2, 1, 0xFD, 0xFF, 140, 0,  19,   0,    0,
                                  0, 2,  0, 0, 0,    3,    1,   13, 0xFF, 0xFF, 0};
    EXPECT_EQ(std::vector<u8>(bytes.begin(), bytes.begin() + 22), head);
    // AppendLine puts a tab before the name and a newline after it; the expected texts hold both.
    const std::string able = "\tPvt. Able\n";
    EXPECT_EQ(std::string(bytes.begin() + 22, bytes.begin() + 22 + able.size()), able);
    EXPECT_EQ(bytes[22 + able.size()], 0);
    const std::string baker = "\tSgt. Baker\n";
    EXPECT_EQ(std::string(bytes.begin() + 1046, bytes.begin() + 1046 + baker.size()), baker);
    // Everything after each text, and the whole empty third text, is zero.
    for (size_t i = 22 + able.size(); i < 1046; ++i) {
        ASSERT_EQ(bytes[i], 0) << i;
    }
    for (size_t i = 2070; i < DiaryPageRecord::kSize; ++i) {
        ASSERT_EQ(bytes[i], 0) << i;
    }

    DiaryPage back;
    ByteReader in(bytes);
    ASSERT_TRUE(back.Load(in));
    EXPECT_EQ(back.clock, SamplePage().clock);
    EXPECT_EQ(back.score, -3);
    EXPECT_EQ(back.kind, 19u);
    EXPECT_EQ(back.secondaryStatus[0], 0xFF);
    EXPECT_STREQ(back.texts[0].Text(), able.c_str());
    EXPECT_STREQ(back.texts[1].Text(), baker.c_str());
    EXPECT_TRUE(back.texts[2].IsEmpty());
}

// Spoils one thing at a time in a good record, so each refusal has a single cause. The page loaded
// into already holds a line, which must still be there afterwards: a failed Load may not leave a
// half-filled page.
TEST_F(DiaryTest, LoadRefusesWhatIsOutOfRangeAndKeepsThePage) {
    std::vector<u8> good;
    ByteWriter out(good);
    SamplePage().Save(out);
    struct Case {
        const char* what;
        size_t at;
        u8 value;
    } cases[] = {
        {"kind 33", 8, 33},           {"primary act 27", 16, 27},    {"status 2", 17, 2},
        {"secondary act 27", 18, 27}, {"secondary status 5", 21, 5},
    };
    for (const Case& c : cases) {
        std::vector<u8> bad = good;
        bad[c.at] = c.value;
        DiaryPage page;
        page.AppendLine(0, "kept");
        ByteReader in(bad);
        EXPECT_FALSE(page.Load(in)) << c.what;
        EXPECT_STREQ(page.texts[0].Text(), "\tkept\n") << c.what;
    }
    // A block filled with 1024 letters has no closing zero, so its text would have no end within
    // the block. Each of the three blocks is tried.
    for (size_t block : {22u, 1046u, 2070u}) {
        std::vector<u8> bad = good;
        std::fill(bad.begin() + static_cast<std::ptrdiff_t>(block),
                  bad.begin() + static_cast<std::ptrdiff_t>(block + 1024), 'x');
        DiaryPage page;
        ByteReader in(bad);
        EXPECT_FALSE(page.Load(in)) << "unterminated block at " << block;
    }
    std::vector<u8> shortRecord(good.begin(), good.end() - 1);
    DiaryPage page;
    ByteReader in(shortRecord);
    EXPECT_FALSE(page.Load(in));

    // A store is whole records end to end: two are read as two pages, one byte more fails the
    // whole read, and so do 129 records although each of them is good.
    std::vector<DiaryPage> pages;
    std::vector<u8> twoAndABit = good;
    twoAndABit.insert(twoAndABit.end(), good.begin(), good.end());
    EXPECT_TRUE(ReadDiaryStore(twoAndABit, &pages));
    EXPECT_EQ(pages.size(), 2u);
    twoAndABit.push_back(0);
    EXPECT_FALSE(ReadDiaryStore(twoAndABit, &pages));
    std::vector<u8> tooMany;
    for (int i = 0; i < 129; ++i) {
        tooMany.insert(tooMany.end(), good.begin(), good.end());
    }
    EXPECT_FALSE(ReadDiaryStore(tooMany, &pages));
}

TEST_F(DiaryTest, ALongTextIsCutAfterItsLastWholeName) {
    DiaryPage page;
    // 40 names of 30 bytes each: 1200 bytes; 34 whole names fit in 1023 (1020 bytes).
    for (int i = 0; i < 40; ++i) {
        char name[32];
        // The padding gives each name 8 + 20 = 28 characters, 30 with the tab and newline, so the
        // cut can be worked out exactly. Counting from 0, the 34th and last name kept is number
        // 33.
        std::snprintf(name, sizeof(name), "Private %020d", i);
        page.AppendLine(1, name);
    }
    std::vector<u8> bytes;
    ByteWriter out(bytes);
    page.Save(out);
    DiaryPage back;
    ByteReader in(bytes);
    ASSERT_TRUE(back.Load(in));
    const std::string text = back.texts[1].Text();
    EXPECT_EQ(text.size(), 34u * 30u);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.substr(text.size() - 30), "\tPrivate 00000000000000000033\n");
}

// Each row gives the events, the scripted draws, the kind expected and how many draws that may
// take. A draw succeeds when it is below the percentage: with 60%, 59 gives kind 3 and 60 falls
// through to kind 14. In the row for civilians the bravery flag is set too, yet the earlier rule
// wins without a draw.
TEST_F(DiaryTest, ChooseKindTakesTheFirstRuleAndDrawsOnlyWhereItsConditionsHold) {
    struct Case {
        const char* what;
        i8 order, movie;
        u8 men, germans;
        u16 flags;
        std::vector<u32> draws;
        i32 kind;
        size_t drawsMade;
    } cases[] = {
        {"orders", 9, -1, 0, 0, 0, {}, 0, 0},
        {"a movie", -1, 2, 0, 0, 0, {}, 1, 0},
        {"civilians joined", -1, -1, 3, 3, 0x0004 | 0x0002, {}, 7, 0},
        {"bravery at 59", -1, -1, 0, 0, 0x0002, {59}, 3, 1},
        {"bravery missed at 60, then fluff", -1, -1, 0, 0, 0x0002, {60}, 14, 1},
        {"cowardice at 24", -1, -1, 0, 0, 0x0008, {24}, 4, 1},
        {"weapons found at 49", -1, -1, 0, 0, 0x0040, {49}, 11, 1},
        {"lies at 49", -1, -1, 0, 0, 0x0010, {49}, 9, 1},
        {"dead Germans at 29", -1, -1, 0, 0, 0x0020, {29}, 10, 1},
        // Both counts: T's last row of column 0 is T[5], 100%.
        {"a battle", -1, -1, 2, 7, 0, {99}, 2, 1},
        // One man lost: T[8], 30%; a missed draw goes on to the next rule.
        {"a casualty at 29", -1, -1, 1, 0, 0, {29}, 5, 1},
        {"no casualty page at 30", -1, -1, 1, 0, 0, {30}, 14, 1},
        {"many men lost use the last row", -1, -1, 9, 0, 0, {29}, 5, 1},
        // One German lost: T[9], 50%.
        {"killers at 49", -1, -1, 0, 4, 0, {49}, 6, 1},
        {"no killers at 50", -1, -1, 0, 4, 0, {50}, 14, 1},
        {"Germans met, none lost", -1, -1, 0, 0, 0x0001, {99}, 8, 1},
        {"Germans met and lost: no kind 8 draw", -1, -1, 0, 1, 0x0001, {50}, 14, 1},
        {"nothing at all", -1, -1, 0, 0, 0, {}, 14, 0},
    };
    for (const Case& c : cases) {
        scripted.assign(c.draws.begin(), c.draws.end());
        asked.clear();
        MissionEvents events;
        events.orderAct = c.order;
        events.movieAct = c.movie;
        events.playerCasualties = c.men;
        events.germanCasualties = c.germans;
        events.eventFlags = c.flags;
        EXPECT_EQ(DiaryPage::ChooseKind(events), c.kind) << c.what;
        // The count catches a rule that draws although its conditions do not hold, even where the
        // kind comes out right. An extra draw would also shift later scripted values to the wrong
        // rule.
        EXPECT_EQ(asked.size(), c.drawsMade) << c.what;
        for (u32 n : asked) {
            EXPECT_EQ(n, 100u) << c.what;
        }
    }
}

TEST_F(DiaryTest, BuildGivesEachPageItsKindAndLineAndAppendsOneRecord) {
    struct Case {
        const char* what;
        i8 order, movie;
        u16 flags;
        std::vector<u32> draws;
        u32 kind, line;
    } cases[] = {
        {"primary act 3 completed, whatever else", 13, 3, 0x0004, {}, 1, 3},
        {"side act 13 completed", -1, 13, 0, {}, 19, 2},
        {"orders gave side act 13", 13, -1, 0, {}, 19, 0},
        {"side act 13 with its event still shown", 13, -1, 0x0200, {}, 19, 1},
        {"an act above 26 counts as none", -1, 40, 0, {4}, 14, 4},
        // Nothing happened: Fluff, its line drawn from its six entries.
        {"nothing happened", -1, -1, 0, {5}, 14, 5},
    };
    saveGame->clock = DDayTime{0, 15, 9, 0};
    saveGame->primaryMissionAct = 3;
    saveGame->secMissionAct[0] = 13;
    saveGame->secActStatus[0] = 1;
    size_t pages = 0;
    for (const Case& c : cases) {
        saveGame->events.orderAct = c.order;
        saveGame->events.movieAct = c.movie;
        saveGame->events.eventFlags = c.flags;
        scripted.assign(c.draws.begin(), c.draws.end());
        asked.clear();
        // The name must end up in the stored page and be gone from the live one, which shows that
        // Build writes the page before clearing it for the next.
        currentDiaryPage.AppendLine(2, "Jean");
        DiaryPage::Build(&currentDiaryPage);
        ++pages;
        EXPECT_TRUE(currentDiaryPage.texts[2].IsEmpty()) << c.what;
        std::vector<DiaryPage> stored;
        ASSERT_TRUE(ReadDiaryStore(Store(), &stored)) << c.what;
        ASSERT_EQ(stored.size(), pages) << c.what;
        const DiaryPage& page = stored.back();
        EXPECT_EQ(page.kind, c.kind) << c.what;
        EXPECT_EQ(page.line, c.line) << c.what;
        EXPECT_EQ(page.primaryAct, 3) << c.what;
        EXPECT_EQ(page.secondaryActs[0], 13) << c.what;
        EXPECT_EQ(page.secondaryStatus[0], 1) << c.what;
        EXPECT_EQ(page.secondaryActs[1], DiaryPage::kNone) << c.what;
        EXPECT_EQ(page.clock, saveGame->clock) << c.what;
        EXPECT_EQ(page.possible, 110) << c.what;
        EXPECT_STREQ(page.texts[2].Text(), "\tJean\n") << c.what;
        // Made a std::string so that the characters are compared, not the two pointers. The line
        // is the last thing drawn, hence asked.back().
        if (c.what == std::string("nothing happened")) {
            ASSERT_FALSE(asked.empty());
            EXPECT_EQ(asked.back(), 6u) << "a line of Fluff's six entries";
        }
    }
}

// The file is exactly 129 records long, the count ReadDiaryStore refuses. Build then has to give
// up its new page and log the failure, since writing would destroy what the player already has.
TEST_F(DiaryTest, AStoreThatDoesNotReadKeepsItsBytes) {
    const std::string tooLarge(3094u * 129u, '\0');
    TempDir::Write("save/pages.sav", tooLarge);
    currentDiaryPage.AppendLine(0, "Pvt. Able");
    DiaryPage::Build(&currentDiaryPage);
    EXPECT_EQ(TempDir::Read("save/pages.sav"), tooLarge);
    EXPECT_NE(TempDir::Read("loadlog.txt").find("could not be read"), std::string::npos);
}

TEST_F(DiaryTest, ResetMissionEventsClearsTheSixBytes) {
    saveGame->events.orderAct = 4;
    saveGame->events.movieAct = 5;
    saveGame->events.playerCasualties = 6;
    saveGame->events.germanCasualties = 7;
    // Bits are set in both bytes of the flags, so clearing just one of them would show. The two
    // acts go back to -1, stored as 0xFF, because 0 is a valid act number; the casualties and
    // flags go to 0.
    saveGame->events.eventFlags = 0x205;
    ResetMissionEvents(saveGame);
    std::vector<u8> bytes;
    ByteWriter out(bytes);
    saveGame->events.Write(out);
    EXPECT_EQ(bytes, (std::vector<u8>{0xFF, 0xFF, 0, 0, 0, 0}));
    // A null save game is accepted; the check is simply that the call returns.
    ResetMissionEvents(nullptr);
}

} // namespace
} // namespace scenariotest
