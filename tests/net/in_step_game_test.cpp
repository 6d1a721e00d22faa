// A whole two-player game as two new players play it, both programs headless on loopback and in
// step by their scripts' "sync" lines: host and join by name, chat both ways, the host looks at
// the next map and comes back, each picks three soldiers, both are ready, the client starts;
// on the map the owner of each turn walks his soldier and ends the turn; F12 ends the game for
// both, the score screens, the room, and both leave. Two runs give the same pictures and logs.
#include "road.h"
#include "run_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kPort = 4751;
const std::string kSync = "wait 200\nsync\n";

std::string Menu(const char* name) {
    return "wait 500\nclick 300 223\ntype " + std::string(name) +
           "\nkey RETURN tap\nclick 300 164\nkey BACK tap\nkey BACK tap\nkey BACK tap\nkey BACK "
           "tap\ntype " +
           std::to_string(kPort) + "\nkey RETURN tap\n";
}

// Three soldiers from the selection screen, opened by the player's own button.
std::string Picks(int buttonX, const char* snap) {
    return "click " + std::to_string(buttonX) +
           " 75\nwait 300\nclick 50 90\nwait 100\nclick 355 90\nwait 100\nclick 50 215\n"
           "move 355 215\nwait 300\nsnap " +
           snap + "\nclick 586 441\nwait 300\n";
}

// Each turn both machines look at the same part of the map (a click on the mini-map) and try
// the same: a walk of the current unit, then Space.
// Only the machine that owns the unit has its menu and ends its turn; the other one follows
// the relayed walk and the turn event. After the walk both meet at a sync, so the other machine
// has the walk and plays it out; then both look at the same place again, move the pointer off
// the map and snap.
std::string Turn(int turn) {
    const std::string n = std::to_string(turn);
    return "click 543 364\nwait 100\nmove 600 460\nwait 100\nsnap before" + n +
           ".bmp\nrclick 320 200\nwait 300\nmove 338 210\nwait 100\nclick 338 210\nwait 200\n"
           "move 380 200\nwait 200\nclick 380 200\nwait 3000\n" +
           kSync + "wait 3000\nclick 543 364\nwait 100\nmove 600 460\nwait 100\nsnap walk" + n +
           ".bmp\nkey SPACE tap\n" + kSync + "wait 3000\n" + kSync + "wait 1000\n" + kSync;
}

struct Game {
    std::string host;
    std::string client;
};

constexpr int kTurns = 4;

Game Scripts() {
    Game g;
    g.host = Menu("Hosty") + "click 200 330\nwait 300\nsync\nwait 300\nsync\n" +
             "type hello there\nkey RETURN tap\n" + kSync + "wait 1500\nsync\n" +
             // the next map and back, each waiting for the client's acknowledgement
             "click 232 183\n" + kSync + kSync + "click 232 142\n" + kSync + kSync +
             "snap room1.bmp\n" + Picks(31, "select.bmp") + kSync + kSync + "click 31 31\n" +
             kSync + kSync + "move 600 300\nwait 100\nsnap room2.bmp\n" +
             // the host's player looks at another window while the client starts the game
             "focus out\n" + kSync + kSync + kSync + "focus in\nwait 2000\n";
    g.client = Menu("Guest") + "wait 300\nsync\nclick 430 330\nwait 300\nsync\n" +
               "type hi host\nkey RETURN tap\n" + kSync + "wait 1500\nsync\n" + kSync + kSync +
               kSync + kSync + "snap room1.bmp\n" + Picks(350, "select.bmp") + kSync + kSync +
               "click 350 31\n" + kSync + kSync +
               "move 600 300\nwait 100\nsnap room2.bmp\nclick 320 441\n" + kSync + kSync + kSync +
               "wait 2000\n";
    for (int t = 0; t < kTurns; ++t) {
        g.host += Turn(t);
        g.client += Turn(t);
    }
    g.host += "key F12 tap\nwait 500\n" + kSync +
              "wait 1000\nsnap score.bmp\nkey ESCAPE tap\n"
              "wait 300\nsnap after.bmp\n" +
              kSync + "click 586 441\nwait 300\n" + kSync + "key ESCAPE tap\nwait 300\n" +
              "move 600 440\nwait 100\nsnap menu.bmp\n";
    g.client += "wait 500\n" + kSync +
                "wait 1000\nsnap score.bmp\nkey ESCAPE tap\n"
                "wait 300\nsnap after.bmp\n" +
                kSync + "click 586 441\nwait 300\n" + kSync + "key ESCAPE tap\nwait 300\n";
    return g;
}

// Pixels of text in a rectangle: bright white, green or yellow.
int Bright(const rungame::Bmp& bmp, int left, int top, int right, int bottom, bool blue, bool red) {
    return rungame::CountPixels(bmp, left, top, right, bottom, [blue, red](const rungame::Rgb& p) {
        return p.g > 200 && (p.b > 200) == blue && (p.r > 200) == red;
    });
}

// The selection's rating rows: each figure starts 30 pixels right of its label (ratings at the
// box's right + 35, derived values at + 130). The two pixel columns before a figure are clear of
// text in every row, so no label runs into its figure.
int TouchingLabels(const rungame::Bmp& bmp) {
    static const int kBoxes[6][2] = {{43, 89},   {43, 394}, {168, 89},
                                     {168, 394}, {296, 89}, {296, 394}};
    int touching = 0;
    for (const auto& box : kBoxes) {
        for (int row = 0; row < 5; ++row) {
            const int top = box[0] + 12 + 12 * row;
            for (int x : {box[1] + 33, box[1] + 34, box[1] + 128, box[1] + 129}) {
                for (int y = top; y < top + 12; ++y) {
                    const rungame::Rgb p = bmp.Pixel(x, y);
                    touching += p.r > 150 && p.g > 150 && p.b > 150 ? 1 : 0;
                }
            }
        }
    }
    return touching;
}

// The ring drawn on the unit whose turn it is: its bright yellow pixels on the map area.
struct Ring {
    int count = 0;
    int left = 640, top = 352, right = -1, bottom = -1;
};

Ring FindRing(const rungame::Bmp& bmp) {
    Ring ring;
    for (int y = 0; y <= 351; ++y) {
        for (int x = 0; x <= 639; ++x) {
            const rungame::Rgb p = bmp.Pixel(x, y);
            if (p.r > 200 && p.g > 150 && p.b < 60) {
                ++ring.count;
                ring.left = std::min(ring.left, x);
                ring.top = std::min(ring.top, y);
                ring.right = std::max(ring.right, x);
                ring.bottom = std::max(ring.bottom, y);
            }
        }
    }
    return ring;
}

using rungame::Occurrences;
using rungame::SameArea;

rungame::PairResult Play() {
    const Game g = Scripts();
    return rungame::RunGamePair(road::FromNetMenu(g.host), road::FromNetMenu(g.client), {}, 180);
}

std::vector<std::string> Snaps() {
    std::vector<std::string> names = {"room1.bmp", "select.bmp", "room2.bmp", "score.bmp",
                                      "after.bmp"};
    for (int t = 0; t < kTurns; ++t) {
        names.push_back("before" + std::to_string(t) + ".bmp");
        names.push_back("walk" + std::to_string(t) + ".bmp");
    }
    return names;
}

} // namespace

TEST(InStepGame, TwoNewPlayersPlayAGameFromTheMenuToTheRoomTheSameOnEveryRun) {
    rungame::PairResult first = Play();
    ASSERT_EQ(first.first.exitCode, 0) << first.first.ReadText("zan-stderr.txt");
    ASSERT_EQ(first.second.exitCode, 0) << first.second.ReadText("zan-stderr.txt");
    const rungame::RunResult& host = first.first;
    const rungame::RunResult& client = first.second;

    for (const rungame::RunResult* run : {&host, &client}) {
        // The room: both names and the joined line with both chat lines.
        const rungame::Bmp room = run->ReadBmp("room1.bmp");
        ASSERT_TRUE(room.ok);
        EXPECT_GT(Bright(room, 69, 23, 200, 40, true, true), 20);
        EXPECT_GT(Bright(room, 388, 23, 520, 40, true, true), 20);
        for (int line = 0; line < 3; ++line) {
            const int top = 101 + 15 * line;
            EXPECT_GT(Bright(room, 335, top, 624, top + 12, false, true), 20) << line;
        }
        // The selection: the three picked names green, the fourth still yellow.
        const rungame::Bmp select = run->ReadBmp("select.bmp");
        ASSERT_TRUE(select.ok);
        EXPECT_GT(Bright(select, 11, 28, 200, 40, false, false), 20);
        EXPECT_GT(Bright(select, 316, 28, 500, 40, false, false), 20);
        EXPECT_GT(Bright(select, 11, 153, 200, 165, false, false), 20);
        EXPECT_EQ(Bright(select, 316, 153, 500, 165, false, false), 0);
        EXPECT_GT(Bright(select, 316, 153, 500, 165, false, true), 20);
        EXPECT_EQ(TouchingLabels(select), 0);

        const std::string log = run->ReadText("netlog.txt");
        EXPECT_NE(log.find("Two-player game starts on map 0."), std::string::npos) << log;
        const std::string events = run->ReadText("eventlog.txt");
        const size_t selection = events.find("RunNetSoldierSelect");
        const size_t score = events.find("RunScoreScreen", selection);
        EXPECT_NE(selection, std::string::npos);
        ASSERT_NE(score, std::string::npos) << events;
        EXPECT_NE(events.find("RunChatRoom\nRunNetMenu", score), std::string::npos);
    }
    // Both rooms show three picks each and both ready lamps, the same on both machines.
    const rungame::Bmp hostRoom = host.ReadBmp("room2.bmp");
    const rungame::Bmp clientRoom = client.ReadBmp("room2.bmp");
    ASSERT_TRUE(hostRoom.ok && clientRoom.ok);
    EXPECT_TRUE(SameArea(hostRoom, clientRoom, 13, 13, 49, 49));
    EXPECT_TRUE(SameArea(hostRoom, clientRoom, 332, 13, 368, 49));
    EXPECT_TRUE(SameArea(hostRoom, clientRoom, 69, 60, 150, 85));
    EXPECT_TRUE(SameArea(hostRoom, clientRoom, 388, 60, 470, 85));
    EXPECT_GT(Bright(hostRoom, 69, 67, 130, 80, true, true), 20);

    // Back at the main menu, the two-player game is not offered as a campaign: with none in play
    // before it, Continue and Save are grey, Load white.
    const rungame::Bmp menu = host.ReadBmp("menu.bmp");
    ASSERT_TRUE(menu.ok);
    auto whiteInRow = [&](int centre) {
        return rungame::CountPixels(
            menu, 230, centre - 9, 409, centre + 9,
            [](const rungame::Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; });
    };
    EXPECT_EQ(whiteInRow(215), 0);  // Continue
    EXPECT_GT(whiteInRow(242), 20); // Load
    EXPECT_EQ(whiteInRow(269), 0);  // Save

    // Each turn was ended on its owner's machine and followed on the other: both changed the
    // turn as often, and the first turn's walk shows on the host's map.
    const std::string hostEvents = host.ReadText("eventlog.txt");
    const size_t turns = Occurrences(hostEvents, "LivingObject::StartTurn() called");
    EXPECT_GE(turns, 3u);
    EXPECT_EQ(Occurrences(client.ReadText("eventlog.txt"), "LivingObject::StartTurn() called"),
              turns);
    const rungame::Bmp before = host.ReadBmp("before0.bmp");
    const rungame::Bmp walked = host.ReadBmp("walk0.bmp");
    ASSERT_TRUE(before.ok && walked.ok);
    EXPECT_FALSE(SameArea(before, walked, 0, 0, 639, 351));
    // The host was looking at another window when the game started: its info bar was still made
    // for the mission's own depth, so the panel is drawn (not a black band with texts on it).
    int dark = 0;
    for (int y = 352; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const rungame::Rgb p = walked.Pixel(x, y);
            dark += p.r + p.g + p.b < 40 ? 1 : 0;
        }
    }
    EXPECT_LT(dark, 640 * 128 / 2);
    // The first walker's "2nd Lt. Calloway" stays on its dark name plate: the plate goes on past
    // both ends of the name.
    int left = 640;
    int right = -1;
    for (int y = 452; y < 473; ++y) {
        for (int x = 86; x < 232; ++x) {
            const rungame::Rgb p = walked.Pixel(x, y);
            if (p.r > 200 && p.g > 200 && p.b > 180) { // the bar's light text
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GT(right - left, 60);
    for (int x : {left - 3, right + 3}) {
        const rungame::Rgb p = walked.Pixel(x, 462);
        EXPECT_LT(p.r + p.g + p.b, 120) << x;
    }

    // After each turn, what both machines show alike. The whole map area cannot be: each machine
    // draws the enemies that its own side has spotted (during its own unit's turn only those that
    // unit has spotted), and spotting is a roll, so a walker the other side has not spotted is
    // missing from the other machine's map, and a soldier out of action keeps the visibility he
    // had when he fell. What the rules make common: the ground, here every row of the view above
    // and below the rows where the two teams stand (86 to 229), and the unit whose turn it is,
    // with his ring at his cell, on both machines once the other side has spotted him.
    int sharedRings = 0;
    for (int t = 0; t < kTurns; ++t) {
        const std::string snap = "walk" + std::to_string(t) + ".bmp";
        const rungame::Bmp a = host.ReadBmp(snap);
        const rungame::Bmp b = client.ReadBmp(snap);
        ASSERT_TRUE(a.ok && b.ok) << snap;
        EXPECT_TRUE(SameArea(a, b, 0, 0, 639, 85)) << snap;
        EXPECT_TRUE(SameArea(a, b, 0, 230, 639, 351)) << snap;
        const Ring ra = FindRing(a);
        const Ring rb = FindRing(b);
        if (ra.count == 0 || rb.count == 0) {
            continue;
        }
        ++sharedRings;
        EXPECT_EQ(ra.count, rb.count) << snap;
        EXPECT_EQ(ra.left, rb.left) << snap;
        EXPECT_EQ(ra.top, rb.top) << snap;
        // The soldier stands in his ring, his head up to 32 pixels above it.
        EXPECT_TRUE(SameArea(a, b, ra.left, std::max(0, ra.top - 32), ra.right, ra.bottom)) << snap;
    }
    // On map 0 the teams start in sight across open ground: some walkers are seen by both.
    EXPECT_GE(sharedRings, 1);

    rungame::PairResult second = Play();
    for (const std::string& snap : Snaps()) {
        EXPECT_TRUE(second.first.ReadText(snap) == host.ReadText(snap)) << snap;
        EXPECT_TRUE(second.second.ReadText(snap) == client.ReadText(snap)) << snap;
    }
    EXPECT_EQ(second.first.ReadText("netlog.txt"), host.ReadText("netlog.txt"));
    EXPECT_EQ(second.second.ReadText("netlog.txt"), client.ReadText("netlog.txt"));
}
