// The network menu in the real program (reached from the main menu's Two players): "net.ini", its
// fields, and the one line that says why a host or join did not happen.
#include "road.h"
#include "net_snaps.h"
#include "run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using rungame::Occurrences;

const char kAddressField[] = "click 300 103\n";
const char kPortField[] = "click 300 164\n";
const char kNameField[] = "click 300 223\n";
const char kHost[] = "click 200 330\n";
const char kJoin[] = "click 430 330\n";

std::string Erase(int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) {
        keys += "key BACK tap\n";
    }
    return keys;
}

std::string Port(int port) {
    return std::string(kPortField) + Erase(5) + "type " + std::to_string(port) +
           "\nkey RETURN tap\n";
}

int Count(const std::vector<bool>& ink) {
    int n = 0;
    for (bool b : ink) {
        n += b ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(NetMenuE2e, AFirstRunWritesNetIniOfThirtySevenBytes) {
    rungame::RunResult run = rungame::RunGame(
        road::FromNetMenu("wait 300\nsnap menu.bmp\n" + std::string(kPortField) + Erase(4) +
                          "type 123456\nkey RETURN tap\nwait 100\nkey "
                          "ESCAPE tap\nwait 200\n"),
        {}, 60);
    ASSERT_EQ(run.exitCode, 0) << run.ReadText("zan-stderr.txt");
    // The port field keeps four digits; the address its built-in text, the name empty.
    const std::string ini = run.ReadText("net.ini");
    EXPECT_EQ(ini, std::string("127.0.0.1\0\0\0\0\0\0\0"
                               "1234\0\0",
                               22) +
                       std::string(15, '\0'));
    const rungame::Bmp menu = run.ReadBmp("menu.bmp");
    ASSERT_TRUE(menu.ok);
    int white = 0;
    for (int y = 160; y < 176; ++y) {
        for (int x = 330; x < 400; ++x) {
            const rungame::Rgb p = menu.Pixel(x, y);
            white += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 10); // "4242" in the port field
}

TEST(NetMenuE2e, EscLeavesForTheMainMenuWhichStaysUp) {
    // The menu leaves on the Esc's character; the key's release then reaches the main menu, whose
    // own Esc quits the game, but not for a key pressed before it came up.
    rungame::RunResult run = rungame::RunGame(
        road::FromNetMenu("wait 300\nkey ESCAPE tap\nwait 500\nsnap main.bmp\n"), {}, 60);
    ASSERT_EQ(run.exitCode, 0) << run.ReadText("zan-stderr.txt");
    const std::string events = run.ReadText("eventlog.txt");
    const size_t back = events.find("RunMainMenu", events.find("RunNetMenu"));
    ASSERT_NE(back, std::string::npos) << events;
    const rungame::Bmp menu = run.ReadBmp("main.bmp");
    ASSERT_TRUE(menu.ok) << events; // the game was still up to snap it
    int white = 0;
    for (int y = 178; y < 200; ++y) {
        for (int x = 240; x < 400; ++x) {
            const rungame::Rgb p = menu.Pixel(x, y);
            white += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 40); // "New campaign"
}

TEST(NetMenuE2e, ClicksWhileAFieldIsEditedDoNothing) {
    rungame::RunResult run = rungame::RunGame(
        road::FromNetMenu("wait 300\n" + Port(4741) + kNameField + "type Ann\n" + kHost +
                          "wait 100\nkey RETURN tap\n" + kHost + "wait 300\nsnap room.bmp\n"),
        {}, 60);
    ASSERT_EQ(run.exitCode, 0) << run.ReadText("zan-stderr.txt");
    const std::string log = run.ReadText("netlog.txt");
    EXPECT_EQ(Occurrences(log, "Hosting Session..."), 1) << log;
    // The host is in the room before anybody joined.
    EXPECT_NE(run.ReadText("eventlog.txt").find("RunChatRoom"), std::string::npos);
    EXPECT_EQ(run.ReadText("net.ini").substr(22, 4), std::string("Ann\0", 4));
}

TEST(NetMenuE2e, AHostOrJoinThatCannotHappenSaysWhy) {
    struct Case {
        const char* name;
        std::string netIni;
        std::string script;
        const char* line;
    };
    const std::string ini70000 = std::string("127.0.0.1\0\0\0\0\0\0\0"
                                             "70000\0",
                                             22) +
                                 std::string("Zed\0\0\0\0\0\0\0\0\0\0\0\0", 15);
    const Case cases[] = {
        {"not a dotted address", "",
         std::string(kAddressField) + Erase(16) + "type host.name\nkey RETURN tap\n" + kJoin,
         "The address host.name is not a dotted address."},
        {"port 70000 from net.ini", ini70000, kHost,
         "The port 70000 is not a number from 1 to 65535."},
        {"port 0", "", Port(0) + kHost, "The port 0 is not a number from 1 to 65535."},
        {"nobody listens", "", Port(4742) + kJoin + "wait 300\nsync\nwait 300\n",
         "Could not connect to 127.0.0.1:4742 (error 10061)."},
        {"no answer in 20 s", "", Port(4743) + kJoin + "wait 21000\n",
         "Nobody answered at 127.0.0.1:4743."},
    };
    for (const Case& c : cases) {
        const std::string dir = rungame::MakeRunDirectory();
        if (!c.netIni.empty()) {
            std::ofstream(dir + "/net.ini", std::ios::binary) << c.netIni;
        }
        // After the refusal the menu still answers its keys: Esc leaves it.
        rungame::RunResult run = rungame::RunGameIn(
            dir,
            road::FromNetMenu("wait 300\n" + c.script + "wait 100\nkey ESCAPE tap\nwait 300\n"), {},
            90);
        ASSERT_EQ(run.exitCode, 0) << c.name << run.ReadText("zan-stderr.txt");
        const std::string log = run.ReadText("netlog.txt");
        EXPECT_NE(log.find(c.line), std::string::npos) << c.name << "\n" << log;
        const std::string events = run.ReadText("eventlog.txt");
        EXPECT_EQ(events.find("RunChatRoom"), std::string::npos) << c.name;
        EXPECT_NE(events.find("RunMainMenu", events.find("RunNetMenu")), std::string::npos)
            << c.name;
    }
}

TEST(NetMenuE2e, TheHostJoinAndBackKeysCarryTheirWordsAtRestAndLit) {
    // The pointer rests on each key's lower right corner, off the word.
    rungame::RunResult run = rungame::RunGame(
        road::FromNetMenu("wait 300\nsnap rest.bmp\nmove 249 359\nwait 100\nsnap host.bmp\n"
                          "move 479 359\nwait 100\nsnap join.bmp\nmove 630 463\nwait 100\n"
                          "snap back.bmp\nkey ESCAPE tap\nwait 200\n"),
        {}, 60);
    ASSERT_EQ(run.exitCode, 0) << run.ReadText("zan-stderr.txt");
    struct Key {
        const char* name;
        int left;
        int top;
        const char* litSnap;
    };
    const Key keys[] = {{"host", 160, 315, "host.bmp"},
                        {"join", 390, 315, "join.bmp"},
                        {"back", 541, 419, "back.bmp"}};
    const rungame::Bmp rest = run.ReadBmp("rest.bmp");
    ASSERT_TRUE(rest.ok);
    std::vector<std::vector<bool>> words;
    for (const Key& key : keys) {
        const rungame::Bmp lit = run.ReadBmp(key.litSnap);
        ASSERT_TRUE(lit.ok) << key.name;
        const std::vector<bool> atRest = KeyInk(rest, key.left, key.top);
        // A word of four stencilled capitals: far more ink than a lamp, far less than the face.
        EXPECT_GT(Count(atRest), 300) << key.name;
        EXPECT_LT(Count(atRest), static_cast<int>(atRest.size()) / 3) << key.name;
        // Lit, the same word on a brighter face.
        EXPECT_TRUE(KeyInk(lit, key.left, key.top) == atRest) << key.name;
        const rungame::Rgb face = rest.Pixel(key.left + 5, key.top + 5);
        const rungame::Rgb litFace = lit.Pixel(key.left + 5, key.top + 5);
        EXPECT_GT(litFace.r + litFace.g + litFace.b, face.r + face.g + face.b + 60) << key.name;
        words.push_back(atRest);
    }
    EXPECT_TRUE(words[0] != words[1] && words[0] != words[2] && words[1] != words[2]);
}
