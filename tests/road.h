// The road a new player takes from the main menu to the first practice mission, as script lines
// for the headless runs: Return on the highlighted first entry starts a new campaign; at the base
// Home shows the huts, whose enlisted room's roster button opens the roster, where the stick is
// completed; back through the room to the base, End shows the assembly field, which kits the
// stick; Home again, the jump tower opens the training selection, and a click on its start button
// starts the first listed practice map. Runs that play a practice mission start with it and,
// after F12, leave with kLeave.
#pragma once

#include <string>

namespace road {

// The pointer starts at the middle of the picture, over the menu's third entry: the road first
// rests it on New campaign, so that the highlight and the arrow keys start there.
inline constexpr const char* kOnNewCampaign = "move 320 188\nwait 50\n";

// From the base at a new campaign's view to the training selection: the enlisted room, its
// roster, complete the stick, back, back; the assembly field; the jump tower.
inline constexpr const char* kBaseToTraining = R"(key HOME tap
wait 50
click 300 350
wait 300
click 520 440
wait 300
click 320 440
wait 100
click 185 437
wait 300
click 590 445
wait 300
key END tap
wait 50
click 500 380
wait 300
key HOME tap
wait 50
click 300 200
wait 300
)";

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
