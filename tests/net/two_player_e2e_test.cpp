// Two real games on loopback, in step by their scripts' "sync" lines: one hosts and one joins
// through the network menu, both chat in the setup room; a stand-in peer sends bad records; a
// peer that goes away is said to have left.
#include "road.h"
#include "net_snaps.h"
#include "run_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using rungame::CountPixels;

const char kNameField[] = "click 300 223\n";
const char kHost[] = "click 200 330\n";
const char kJoin[] = "click 430 330\n";

// The menu's port field set to the test's own port.
std::string Port(int port) {
    return "click 300 164\nkey BACK tap\nkey BACK tap\nkey BACK tap\nkey BACK tap\ntype " +
           std::to_string(port) + "\nkey RETURN tap\n";
}

std::string Name(const char* name) {
    return std::string(kNameField) + "type " + name + "\nkey RETURN tap\n";
}

enum class Ink { White, Yellow };

// Pixels of text in a rectangle of a snap: bright white, or bright yellow.
int Count(const rungame::Bmp& bmp, Ink ink, int left, int top, int right, int bottom) {
    return CountPixels(bmp, left, top, right, bottom, [ink](const rungame::Rgb& p) {
        const bool bright = p.r > 200 && p.g > 200;
        return bright && (ink == Ink::White ? p.b > 200 : p.b < 80);
    });
}

// The listing's line k (from 0) shows text.
bool ListingLine(const rungame::Bmp& bmp, int k) {
    const int top = 101 + 15 * k;
    return Count(bmp, Ink::Yellow, 335, top, 624, top + 12) > 20;
}

bool Brass(const rungame::Rgb& p) {
    return p.r > 140 && p.g > 120 && p.b < 140;
}
bool Ink(const rungame::Rgb& p) {
    return p.r < 100;
}
bool Paper(const rungame::Rgb& p) {
    return p.r > 220 && p.g > 200;
}

int Count(const std::vector<bool>& ink) {
    return static_cast<int>(std::count(ink.begin(), ink.end(), true));
}

const int kStart[2] = {275, 419};
const int kLeave[2] = {541, 419};

// What either player sees of the room at rest: on both boards the ready button (a brass plate,
// the lamp's dark glass in its socket, the READY legend under it) and the soldier selection
// button (a personnel card with its photo); the two map arrows; START and LEAVE on their keys.
void ExpectRoomAtRest(const rungame::Bmp& room) {
    for (int left : {13, 332}) {
        EXPECT_GT(CountPixels(room, left, 13, left + 36, 49, Brass), 300) << left;
        const rungame::Rgb glass = room.Pixel(left + 18, 27);
        EXPECT_TRUE(glass.g > glass.r && glass.g < 100) << left;
        const int legend = CountPixels(room, left + 4, 40, left + 32, 46, Ink);
        EXPECT_GT(legend, 60) << left;
        EXPECT_LT(legend, 120) << left;
        EXPECT_GT(CountPixels(room, left, 57, left + 36, 93, Paper), 200) << left;
        EXPECT_GT(CountPixels(room, left + 8, 70, left + 15, 80, Ink), 30) << left;
    }
    for (int top : {126, 167}) {
        EXPECT_GT(CountPixels(room, 225, top + 1, 239, top + 31, Brass), 200) << top;
        EXPECT_GT(CountPixels(room, 225, top + 1, 239, top + 31, Ink), 100) << top;
    }
    std::vector<std::vector<bool>> words;
    for (const int* key : {kStart, kLeave}) {
        EXPECT_TRUE(Brass(room.Pixel(key[0] + 5, key[1] + 5))) << key[0];
        words.push_back(KeyInk(room, key[0], key[1]));
        EXPECT_GT(Count(words.back()), 200) << key[0];
        EXPECT_LT(Count(words.back()), static_cast<int>(words.back().size()) / 3) << key[0];
    }
    EXPECT_TRUE(words[0] != words[1]);
}

rungame::PairResult HostAndJoin() {
    const std::string host =
        "wait 500\n" + Name("Hosty") + Port(4721) + kHost +
        "wait 300\nsync\nwait 300\nsync\nwait 300\ntype hello there\nkey RETURN tap\n"
        "wait 200\nsync\nwait 1500\nsync\nwait 100\nsnap room.bmp\n";
    const std::string client = "wait 500\n" + Name("Guest") + Port(4721) + "wait 300\nsync\n" +
                               kJoin +
                               "wait 300\nsync\nwait 300\ntype hi host\nkey RETURN tap\n"
                               "wait 200\nsync\nwait 1500\nsync\nwait 100\nsnap room.bmp\n";
    return rungame::RunGamePair(road::FromNetMenu(host), road::FromNetMenu(client), {}, 120);
}

} // namespace

TEST(TwoPlayerE2e, HostAndJoinByNameAndChatBothWaysTheSameOnEveryRun) {
    rungame::PairResult first = HostAndJoin();
    ASSERT_EQ(first.first.exitCode, 0) << first.first.ReadText("zan-stderr.txt");
    ASSERT_EQ(first.second.exitCode, 0) << first.second.ReadText("zan-stderr.txt");
    const std::string hostLog = first.first.ReadText("netlog.txt");
    const std::string clientLog = first.second.ReadText("netlog.txt");
    EXPECT_NE(hostLog.find("Hosting Session...\n=== GNetwork::Startup ===\n=== GNetwork::Listen"),
              std::string::npos)
        << hostLog;
    EXPECT_NE(hostLog.find("  Accepted socket "), std::string::npos);
    EXPECT_NE(clientLog.find("Joining Session..."), std::string::npos) << clientLog;
    EXPECT_NE(clientLog.find(" FD_READ recieved "), std::string::npos);

    // Both rooms: both names, and the joined line with both chat lines in the listing.
    for (const rungame::RunResult* run : {&first.first, &first.second}) {
        const rungame::Bmp room = run->ReadBmp("room.bmp");
        ASSERT_TRUE(room.ok);
        EXPECT_GT(Count(room, Ink::White, 69, 23, 200, 40), 20);
        EXPECT_GT(Count(room, Ink::White, 388, 23, 520, 40), 20);
        EXPECT_TRUE(ListingLine(room, 0));
        EXPECT_TRUE(ListingLine(room, 1));
        EXPECT_TRUE(ListingLine(room, 2));
        EXPECT_FALSE(ListingLine(room, 3));
        ExpectRoomAtRest(room);
    }

    rungame::PairResult second = HostAndJoin();
    EXPECT_TRUE(second.first.ReadText("room.bmp") == first.first.ReadText("room.bmp"));
    EXPECT_TRUE(second.second.ReadText("room.bmp") == first.second.ReadText("room.bmp"));
    EXPECT_EQ(second.first.ReadText("netlog.txt"), hostLog);
    EXPECT_EQ(second.second.ReadText("netlog.txt"), clientLog);
}

TEST(TwoPlayerE2e, TheRoomsButtonsLightOverTheirPicturesAtRest) {
    // The host alone in the room; the pointer rests on each hot spot's lower right corner.
    const std::string host = "wait 500\n" + Name("Hosty") + Port(4731) + kHost +
                             "wait 300\nmove 600 300\nwait 100\nsnap rest.bmp\n"
                             "move 48 92\nwait 100\nsnap select.bmp\n"
                             "move 239 157\nwait 100\nsnap up.bmp\n"
                             "move 239 198\nwait 100\nsnap down.bmp\n"
                             "move 630 463\nwait 100\nsnap leave.bmp\n"
                             "click 31 31\nmove 600 300\nwait 100\nsnap ready.bmp\n";
    rungame::RunResult run = rungame::RunGame(road::FromNetMenu(host), {}, 60);
    ASSERT_EQ(run.exitCode, 0) << run.ReadText("zan-stderr.txt");
    const rungame::Bmp rest = run.ReadBmp("rest.bmp");
    ASSERT_TRUE(rest.ok);
    ExpectRoomAtRest(rest);
    const auto same = rungame::SameArea;
    auto bright = [](const rungame::Rgb& p) { return p.r > 240 && p.g > 220; };

    // The selection frame lights the button's edge; the card still shows inside it.
    const rungame::Bmp select = run.ReadBmp("select.bmp");
    ASSERT_TRUE(select.ok);
    EXPECT_EQ(CountPixels(rest, 13, 57, 49, 57, bright), 0);
    EXPECT_EQ(CountPixels(select, 13, 57, 49, 57, bright), 37);
    EXPECT_TRUE(same(rest, select, 16, 60, 46, 90));

    // A lit arrow: a brighter face, the same arrow on it.
    for (const auto& [snap, top] : {std::pair{"up.bmp", 126}, std::pair{"down.bmp", 167}}) {
        const rungame::Bmp lit = run.ReadBmp(snap);
        ASSERT_TRUE(lit.ok) << snap;
        const rungame::Rgb face = rest.Pixel(226, top + 2);
        const rungame::Rgb litFace = lit.Pixel(226, top + 2);
        EXPECT_GT(litFace.r + litFace.g + litFace.b, face.r + face.g + face.b + 60) << snap;
        for (int y = top + 1; y <= top + 28; ++y) {
            for (int x = 225; x <= 237; ++x) {
                ASSERT_EQ(Ink(rest.Pixel(x, y)), Ink(lit.Pixel(x, y)))
                    << snap << " " << x << "," << y;
            }
        }
    }

    // LEAVE lit: the same word on a brighter face.
    const rungame::Bmp leave = run.ReadBmp("leave.bmp");
    ASSERT_TRUE(leave.ok);
    EXPECT_TRUE(KeyInk(leave, kLeave[0], kLeave[1]) == KeyInk(rest, kLeave[0], kLeave[1]));
    const rungame::Rgb face = rest.Pixel(kLeave[0] + 5, kLeave[1] + 5);
    const rungame::Rgb litFace = leave.Pixel(kLeave[0] + 5, kLeave[1] + 5);
    EXPECT_GT(litFace.r + litFace.g + litFace.b, face.r + face.g + face.b + 60);

    // Ready: the lamp lit green in its socket, the rest of the button as it was.
    const rungame::Bmp ready = run.ReadBmp("ready.bmp");
    ASSERT_TRUE(ready.ok);
    const rungame::Rgb lamp = ready.Pixel(31, 27);
    EXPECT_TRUE(lamp.g > 150 && lamp.g > lamp.r && lamp.g > lamp.b);
    int changedOutsideTheGlass = 0;
    for (int y = 13; y <= 49; ++y) {
        for (int x = 13; x <= 49; ++x) {
            const int dx = x - 31;
            const int dy = y - 27;
            changedOutsideTheGlass +=
                dx * dx + dy * dy > 49 && !(rest.Pixel(x, y) == ready.Pixel(x, y)) ? 1 : 0;
        }
    }
    EXPECT_EQ(changedOutsideTheGlass, 0);
    EXPECT_TRUE(same(rest, ready, 332, 13, 368, 49)); // the client's is not ready
}

TEST(TwoPlayerE2e, APeerThatGoesAwayIsSaidToHaveLeft) {
    const std::string host =
        "wait 500\n" + Name("Hosty") + Port(4722) + kHost +
        "wait 300\nsync\nwait 300\nsync\nwait 300\nsync\nwait 300\nsnap room.bmp\n";
    // The client's script ends in the room: it closes without saying goodbye.
    const std::string client = "wait 500\n" + Name("Guest") + Port(4722) + "wait 300\nsync\n" +
                               kJoin + "wait 300\nsync\nwait 1500\n";
    rungame::PairResult pair =
        rungame::RunGamePair(road::FromNetMenu(host), road::FromNetMenu(client), {}, 120);
    ASSERT_EQ(pair.first.exitCode, 0) << pair.first.ReadText("zan-stderr.txt");
    ASSERT_EQ(pair.second.exitCode, 0);
    const rungame::Bmp room = pair.first.ReadBmp("room.bmp");
    ASSERT_TRUE(room.ok);
    // The joined line, then the leaving.
    EXPECT_TRUE(ListingLine(room, 0));
    EXPECT_TRUE(ListingLine(room, 1));
    EXPECT_FALSE(ListingLine(room, 2));
    EXPECT_NE(pair.first.ReadText("netlog.txt").find("Connection lost: "), std::string::npos);
}

TEST(TwoPlayerE2e, APeersBadRecordsAreRefusedAndTheRoomGoesOn) {
    auto record = [](uint32_t type, uint8_t player, const char* text, size_t fill = 0) {
        std::vector<uint8_t> r(130, 0);
        r[0] = static_cast<uint8_t>(type);
        r[1] = static_cast<uint8_t>(type >> 8);
        r[2] = static_cast<uint8_t>(type >> 16);
        r[3] = static_cast<uint8_t>(type >> 24);
        r[5] = player;
        for (size_t i = 0; text[i]; ++i) {
            r[8 + i] = static_cast<uint8_t>(text[i]);
        }
        for (size_t i = 0; i < fill; ++i) {
            r[8 + i] = 'x';
        }
        return r;
    };
    rungame::FakePeer peer;
    std::vector<uint8_t> garbage;
    for (const auto& r : {record(13, 1, ""), record(0xFFFFFFFF, 0, ""), record(10, 1, "", 50),
                          record(1, 9, ""), record(4, 0, "")}) {
        garbage.insert(garbage.end(), r.begin(), r.end());
    }
    peer.SendAt(0, {});
    peer.SendAt(1, garbage);
    const std::vector<uint8_t> good = record(10, 1, "still here");
    // A cut record: its first half now, the rest at the next sync.
    peer.SendAt(1, std::vector<uint8_t>(good.begin(), good.begin() + 60));
    peer.SendAt(2, std::vector<uint8_t>(good.begin() + 60, good.end()));
    const std::string host = "wait 500\n" + Name("Hosty") + Port(4723) + kHost +
                             "wait 300\nsync\nwait 300\nsync\nwait 300\nsync\nwait 300\n"
                             "snap room.bmp\n";
    rungame::RunResult run = peer.Run(4723, road::FromNetMenu(host), {}, 120);
    ASSERT_EQ(run.exitCode, 0) << run.ReadText("zan-stderr.txt");
    const std::string log = run.ReadText("netlog.txt");
    size_t refusals = 0;
    for (size_t at = log.find("Record refused"); at != std::string::npos;
         at = log.find("Record refused", at + 1)) {
        ++refusals;
    }
    EXPECT_EQ(refusals, 5u) << log;
    EXPECT_NE(log.find("ClientPlayer sent a bad record."), std::string::npos);
    const rungame::Bmp room = run.ReadBmp("room.bmp");
    ASSERT_TRUE(room.ok);
    // Joined, the one bad-record line, the good chat line.
    EXPECT_TRUE(ListingLine(room, 0));
    EXPECT_TRUE(ListingLine(room, 1));
    EXPECT_TRUE(ListingLine(room, 2));
    EXPECT_FALSE(ListingLine(room, 3));
    // The host's announcements reached the peer whole: 130-byte records only.
    EXPECT_GE(peer.received.size(), 260u);
    EXPECT_EQ(peer.received.size() % 130, 0u);
}

TEST(TwoPlayerE2e, TheClientAsksBothStartFromTheHostsRecordAndF12EndsBoth) {
    const std::string host =
        "wait 500\n" + Name("Hosty") + Port(4724) + kHost +
        "wait 300\nsync\nwait 300\nsync\nwait 300\nclick 31 31\n"
        "wait 200\nsync\nsnap ready.bmp\nmove 364 463\nwait 100\nsnap start.bmp\n"
        "wait 200\nsync\nwait 300\nsync\n"
        "wait 2000\nsnap mission.bmp\nsync\nwait 500\nkey F12 tap\n"
        "wait 500\nsync\nwait 1000\nkey ESCAPE tap\nwait 300\nsnap after.bmp\nsync\n";
    const std::string client = "wait 500\n" + Name("Guest") + Port(4724) + "wait 300\nsync\n" +
                               kJoin +
                               "wait 300\nsync\nwait 300\nclick 350 31\nwait 200\nsync\n"
                               "wait 300\nsync\nclick 320 441\nwait 300\nsync\nwait 300\nsync\n"
                               "wait 2000\nsnap mission.bmp\nwait 500\nsync\nwait 1000\n"
                               "key ESCAPE tap\nwait 300\nsnap after.bmp\nsync\n";
    rungame::PairResult pair =
        rungame::RunGamePair(road::FromNetMenu(host), road::FromNetMenu(client), {}, 120);
    ASSERT_EQ(pair.first.exitCode, 0) << pair.first.ReadText("zan-stderr.txt");
    ASSERT_EQ(pair.second.exitCode, 0) << pair.second.ReadText("zan-stderr.txt");
    for (const rungame::RunResult* run : {&pair.first, &pair.second}) {
        const std::string log = run->ReadText("netlog.txt");
        EXPECT_NE(log.find("Two-player game starts on map 0."), std::string::npos) << log;
        // The mission ran to its score screen, then the room again.
        EXPECT_NE(run->ReadText("loadlog.txt").find("Loading network scenario file netscn00.scn."),
                  std::string::npos);
        const std::string events = run->ReadText("eventlog.txt");
        const size_t mission = events.find("RunScoreScreen");
        EXPECT_NE(mission, std::string::npos);
        EXPECT_NE(events.find("RunChatRoom", mission), std::string::npos);
        const rungame::Bmp shot = run->ReadBmp("mission.bmp");
        ASSERT_TRUE(shot.ok);
        // The map, not the room: no listing band, green ground at the top.
        const rungame::Rgb ground = shot.Pixel(20, 20);
        EXPECT_GT(ground.g, ground.r);
        EXPECT_GT(ground.g, ground.b);
    }
    // Both ready: on the host START lights while hovered, the same word on a brighter face.
    const rungame::Bmp ready = pair.first.ReadBmp("ready.bmp");
    const rungame::Bmp start = pair.first.ReadBmp("start.bmp");
    ASSERT_TRUE(ready.ok && start.ok);
    EXPECT_TRUE(KeyInk(start, kStart[0], kStart[1]) == KeyInk(ready, kStart[0], kStart[1]));
    const rungame::Rgb face = ready.Pixel(kStart[0] + 5, kStart[1] + 5);
    const rungame::Rgb litFace = start.Pixel(kStart[0] + 5, kStart[1] + 5);
    EXPECT_GT(litFace.r + litFace.g + litFace.b, face.r + face.g + face.b + 60);
    // The host's end event went over, and the client sent it back as its own end.
    const std::string clientLog = pair.second.ReadText("netlog.txt");
    EXPECT_NE(clientLog.find(" FD_READ recieved 128 bytes", clientLog.find("starts on map")),
              std::string::npos)
        << clientLog;
    EXPECT_NE(clientLog.find("  Sent 128 bytes", clientLog.find("starts on map")),
              std::string::npos);
}

TEST(TwoPlayerE2e, TheHostsMapChangesWaitForTheClientsAcknowledgementAndTheGameStartsThere) {
    const std::string sync = "wait 200\nsync\n";
    const std::string host = "wait 500\n" + Name("Hosty") + Port(4725) + kHost + sync + sync +
                             "click 232 183\n" + sync + sync + "click 232 183\n" +
                             // Not acknowledged yet: the arrows do nothing.
                             "wait 100\nclick 232 142\n" + sync + sync +
                             "snap room.bmp\nclick 31 31\n" + sync + sync + "click 320 441\n" +
                             sync + "wait 1500\nsync\n";
    const std::string client = "wait 500\n" + Name("Guest") + Port(4725) + sync + kJoin + sync +
                               sync + sync + sync + sync + "snap room.bmp\n" + sync +
                               "click 350 31\n" + sync + sync + "wait 1500\nsync\n";
    rungame::PairResult pair =
        rungame::RunGamePair(road::FromNetMenu(host), road::FromNetMenu(client), {}, 120);
    ASSERT_EQ(pair.first.exitCode, 0) << pair.first.ReadText("zan-stderr.txt");
    ASSERT_EQ(pair.second.exitCode, 0) << pair.second.ReadText("zan-stderr.txt");
    const rungame::Bmp hostRoom = pair.first.ReadBmp("room.bmp");
    const rungame::Bmp clientRoom = pair.second.ReadBmp("room.bmp");
    ASSERT_TRUE(hostRoom.ok && clientRoom.ok);
    // Both show the same map picture and name.
    int differing = 0;
    for (int y = 106; y < 244; ++y) {
        for (int x = 16; x < 220; ++x) {
            differing += hostRoom.Pixel(x, y) == clientRoom.Pixel(x, y) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
    for (const rungame::RunResult* run : {&pair.first, &pair.second}) {
        EXPECT_NE(run->ReadText("netlog.txt").find("Two-player game starts on map 2."),
                  std::string::npos)
            << run->ReadText("netlog.txt");
        EXPECT_NE(run->ReadText("loadlog.txt").find("Loading network scenario file netscn02.scn."),
                  std::string::npos);
    }
}

TEST(TwoPlayerE2e, TheRoomAnnouncesItsNameTwentyTimesAnEntry) {
    rungame::FakePeer peer;
    peer.SendAt(0, {});
    const std::string host =
        "wait 500\n" + Name("Hosty") + Port(4726) + kHost + "wait 300\nsync\nwait 25000\nsync\n";
    rungame::RunResult run = peer.Run(4726, road::FromNetMenu(host), {}, 120);
    ASSERT_EQ(run.exitCode, 0) << run.ReadText("zan-stderr.txt");
    ASSERT_EQ(peer.received.size() % 130, 0u);
    int names = 0;
    int chats = 0;
    for (size_t at = 0; at + 130 <= peer.received.size(); at += 130) {
        names += peer.received[at] == 9 ? 1 : 0;
        chats += peer.received[at] == 10 ? 1 : 0;
    }
    // The joined line and the name when the peer came, then one name a second, twenty in all.
    EXPECT_EQ(chats, 1);
    EXPECT_EQ(names, 21);
}

TEST(TwoPlayerE2e, APeerLostInAMissionIsShownThenTheMissionEndsAsItsGiveUp) {
    const std::string host = "wait 500\n" + Name("Hosty") + Port(4727) + kHost +
                             "wait 300\nsync\nwait 300\nsync\nwait 300\nclick 31 31\n"
                             "wait 200\nsync\nwait 300\nsync\nwait 300\nsync\n"
                             "wait 2000\nsync\nwait 300\nsync\nwait 2000\nsnap shown.bmp\n"
                             "wait 10000\nkey ESCAPE tap\nwait 300\nsnap after.bmp\n";
    // The client leaves the game in the middle of the mission.
    const std::string client = "wait 500\n" + Name("Guest") + Port(4727) + "wait 300\nsync\n" +
                               kJoin +
                               "wait 300\nsync\nwait 300\nclick 350 31\nwait 200\nsync\n"
                               "wait 300\nsync\nclick 320 441\nwait 300\nsync\nwait 300\nsync\n"
                               "wait 500\n";
    rungame::PairResult pair =
        rungame::RunGamePair(road::FromNetMenu(host), road::FromNetMenu(client), {}, 120);
    ASSERT_EQ(pair.first.exitCode, 0) << pair.first.ReadText("zan-stderr.txt");
    ASSERT_EQ(pair.second.exitCode, 0) << pair.second.ReadText("zan-stderr.txt");
    const std::string log = pair.first.ReadText("netlog.txt");
    const size_t lost = log.find("Connection lost: ");
    ASSERT_NE(lost, std::string::npos) << log;
    EXPECT_NE(log.find("The mission ends as Guest gave up.", lost), std::string::npos) << log;
    // Shown on the map first, then the score screen and the room.
    const rungame::Bmp shown = pair.first.ReadBmp("shown.bmp");
    const rungame::Bmp after = pair.first.ReadBmp("after.bmp");
    ASSERT_TRUE(shown.ok && after.ok);
    const rungame::Rgb ground = shown.Pixel(20, 20);
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(ground.g, ground.b);
    EXPECT_NE(after.Pixel(20, 20), ground);
    EXPECT_TRUE(ListingLine(after, 1)); // "<Guest> Left the game." under the joined line
    const std::string events = pair.first.ReadText("eventlog.txt");
    EXPECT_NE(events.find("RunChatRoom", events.find("RunScoreScreen")), std::string::npos);
}

TEST(TwoPlayerE2e, AStalledPeerHoldsNothingUpAndF12EndsTheMissionHere) {
    const std::string host = "wait 500\n" + Name("Hosty") + Port(4728) + kHost +
                             "wait 300\nsync\nwait 300\nsync\nwait 300\nclick 31 31\n"
                             "wait 200\nsync\nwait 300\nsync\nwait 300\nsync\n"
                             "wait 2000\nsync\nwait 1000\nkey F12 tap\nwait 1000\n"
                             "key ESCAPE tap\nwait 300\nsnap after.bmp\nsync\nwait 500\nsync\n";
    // The client's machine stops answering for four seconds in the middle of the mission.
    const std::string client =
        "wait 500\n" + Name("Guest") + Port(4728) + "wait 300\nsync\n" + kJoin +
        "wait 300\nsync\nwait 300\nclick 350 31\nwait 200\nsync\n"
        "wait 300\nsync\nclick 320 441\nwait 300\nsync\nwait 300\nsync\n"
        "stall 4000\nwait 500\nsync\nwait 2000\nkey ESCAPE tap\nwait 300\nsnap after.bmp\nsync\n";
    const auto start = std::chrono::steady_clock::now();
    rungame::PairResult pair =
        rungame::RunGamePair(road::FromNetMenu(host), road::FromNetMenu(client), {}, 120);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    ASSERT_EQ(pair.first.exitCode, 0) << pair.first.ReadText("zan-stderr.txt");
    ASSERT_EQ(pair.second.exitCode, 0) << pair.second.ReadText("zan-stderr.txt");
    for (const rungame::RunResult* run : {&pair.first, &pair.second}) {
        const std::string events = run->ReadText("eventlog.txt");
        EXPECT_NE(events.find("RunChatRoom", events.find("RunScoreScreen")), std::string::npos)
            << events;
        const rungame::Bmp after = run->ReadBmp("after.bmp");
        ASSERT_TRUE(after.ok);
        EXPECT_TRUE(ListingLine(after, 0)); // back in the room
    }
    // The host's end went out while the client stalled; the client sent it back.
    const std::string clientLog = pair.second.ReadText("netlog.txt");
    EXPECT_NE(clientLog.find("  Sent 128 bytes", clientLog.find("starts on map")),
              std::string::npos);
}
