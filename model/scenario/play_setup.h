// The game set-up the Scenario reads: which kind of mission runs and, in a two-player game, who
// plays which side with which soldiers. The setup room and the training screen fill these; the
// model only reads them.
#pragma once

#include "engine/util/types.h"

// 1 campaign game (the value at program start), 2 training, 3 two-player.
extern i32 missionKind;
// Training: n of "train%02d.scn"; two-player: the chosen map.
extern i32 scenarioNumber;

struct NetPlayer {
    NetPlayer();
    // The pick at a team position 0..11; -1 for an empty place or a position outside 0..11.
    i16 GetPick(i16 position) const;

    char name[15];
    i16 pickCount = 0;
    i16 side = 0; // 0 the American team, 1 the German team
    i32 picks[12];
};

extern NetPlayer netPlayers[2]; // 0 the host, 1 the guest
extern i16 localPlayer;         // index of this machine's record
extern i16 netMapIndex;         // 0..8, the two-player map chosen in the setup room
