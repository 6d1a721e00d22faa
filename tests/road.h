// The road a new player takes from the main menu to the first practice mission, as script lines
// for the headless runs: Return on the highlighted first entry starts a new campaign; at the base
// Home shows the huts, whose enlisted room's roster button opens the roster, where the stick is
// completed; back through the room to the base, the store's standard issue, the armory's standard
// loadout and the assembly field's auto-equip kit the stick; Home again, the jump tower opens the
// training selection, and a click on its start button starts the first listed practice map. Runs
// that play a practice mission start with it and, after F12, leave with kLeave.
#pragma once

#include <string>

namespace road {

// The pointer starts at the middle of the picture, over the menu's third entry: the road first
// rests it on New campaign, so that the highlight and the arrow keys start there.
inline constexpr const char* kOnNewCampaign = "move 320 188\nwait 50\n";

// At the base, from a new campaign's view: Home, the enlisted room, its roster, complete the
// stick, back, back; the base is left showing its left end.
inline constexpr const char* kCompleteTheStick = R"(key HOME tap
wait 50
click 300 350
wait 50
click 520 440
wait 50
click 320 440
wait 50
click 185 437
wait 50
click 590 445
wait 50
)";

// At the base's left end, the stick kitted as a player kits it: the store's summary and its
// standard issue; End, the armory's desk and its standard loadout; the assembly field's
// auto-equip; then Home again.
inline constexpr const char* kKitTheStick = R"(click 630 250
wait 50
click 520 440
wait 50
click 420 440
wait 50
key ESCAPE tap
wait 50
key ESCAPE tap
wait 50
key END tap
wait 50
click 150 280
wait 50
click 520 440
wait 50
click 420 440
wait 50
key ESCAPE tap
wait 50
key ESCAPE tap
wait 50
click 500 380
wait 50
click 490 440
wait 50
click 590 445
wait 50
key HOME tap
wait 50
)";

// From the base at a new campaign's view to the training selection: the stick completed and
// kitted, then the jump tower. Every wait is a whole number of frames (three frames are 50 ms).
inline const std::string kBaseToTraining =
    std::string(kCompleteTheStick) + kKitTheStick + "click 300 200\nwait 50\n";

// Ends on the practice map's first turn.
inline const std::string kToPractice = std::string("wait 300\n") + kOnNewCampaign +
                                       R"(key RETURN tap
wait 300
)" + std::string(kBaseToTraining) + R"(click 480 445
wait 2000
)";

// The same road with the training screen left open ms longer before the start: the random draws
// of the seating and the landing then fall in a later second of the clock, whose seed lands the
// stick elsewhere on the map.
inline std::string ToPracticeAfter(int ms) {
    std::string script = kToPractice;
    const std::string click = "click 480 445\n";
    script.insert(script.find(click), "wait " + std::to_string(ms) + "\n");
    return script;
}

// The same road with the stick chosen man by man in the barracks instead of completed at random:
// the first eighteen available men of a new campaign's roster (places 1, 2, 4-8, 10, 11, 14, 16,
// 18, 20, 21, 23-26), each opened from his bunk and chosen in his file. The waits at the base
// come to 600 ms less than the other road's: ToPracticeAfter(ms) starts the mission at the moment
// this road does with ms + 600 (the stick, its kit and its landing differ). ms must be at
// least the 4,000 ms the choosing and the kitting take. Every wait is a whole number of frames
// (three frames are 50 ms), so the waits add up without rounding.
inline std::string ToPracticeChoosingAfter(int ms) {
    auto choose = [](int x, int y) {
        return "click " + std::to_string(x) + " " + std::to_string(y) +
               "\nwait 50\nclick 76 197\nwait 50\nkey ESCAPE tap\nwait 50\n";
    };
    std::string s = std::string("wait 100\n") + kOnNewCampaign +
                    "key RETURN tap\nwait 100\nkey HOME tap\nwait 50\nclick 520 300\nwait 50\n";
    // The officers' room from x 0, then x 480 and x 960 (Right held for 30 frames), then End.
    s += choose(458, 320) + choose(497, 320) + choose(614, 310);
    s += "move 320 100\nkey RIGHT down\nwait 500\nkey RIGHT up\nwait 50\n";
    s += choose(339, 340) + choose(388, 320) + choose(433, 285) + choose(455, 350) +
         choose(551, 290);
    s += "move 320 100\nkey RIGHT down\nwait 500\nkey RIGHT up\nwait 50\n";
    s += choose(183, 350) + choose(490, 330);
    s += "key END tap\nwait 50\n" + choose(385, 300);
    // Out to the base and into the enlisted room, at x 0.
    s += "click 590 440\nwait 50\nclick 300 350\nwait 50\n";
    s += choose(194, 240) + choose(310, 360) + choose(372, 345) + choose(446, 330) +
         choose(518, 300) + choose(555, 300) + choose(610, 345);
    s += std::string("click 590 445\nwait 50\n") + kKitTheStick + "click 300 200\nwait 50\n";
    return s + "wait " + std::to_string(ms - 4000) + "\nclick 480 445\nwait 2000\n";
}

// The start up to the training selection only (the list and its first scenario shown).
inline const std::string kToTraining = std::string("wait 300\n") + kOnNewCampaign +
                                       R"(key RETURN tap
wait 300
)" + std::string(kBaseToTraining) + R"()";

// F12 gives the mission up: the score screen, then Esc leaves the base for the main menu and Esc
// quits the game.
inline constexpr const char* kLeave = R"(key F12 tap
wait 1500
key ESCAPE tap
wait 500
key ESCAPE tap
wait 500
key ESCAPE tap
wait 500
)";

// From the main menu to the network menu: up from New campaign, round past Quit, Credits,
// Encyclopedia and Options to Two players, and Return.
inline const std::string kToNetMenu = std::string("wait 300\n") + kOnNewCampaign + R"(key UP tap
key UP tap
key UP tap
key UP tap
key UP tap
key RETURN tap
wait 300
)";

// A script that starts at the network menu, reached from the main menu.
inline std::string FromNetMenu(const std::string& script) {
    return kToNetMenu + script;
}

} // namespace road
