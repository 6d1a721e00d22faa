// The game set-up the Scenario reads: which kind of mission runs and, in a two-player game, who
// plays which side with which soldiers. The setup room and the training screen fill these; the
// model only reads them.
#pragma once

#include "engine/util/types.h"

// 1 campaign game (the value at program start), 2 training, 3 two-player.
extern i32 missionKind;
// Training: n of "train%02d.scn"; two-player: the chosen map.
extern i32 scenarioNumber;

// One player of a two-player game: the name, the side and the soldiers picked (numbers 0..23 of
// the side's 24, in the order picked, -1 in every empty place).
struct NetPlayer {
    static constexpr i32 kMaxPicks = 12;
    static constexpr i32 kNameLength = 14;

    // Name "PlayerName", side 0, no picks.
    NetPlayer();
    void Reset();
    // The text cut to 14 characters.
    void SetName(const char* text);
    // The place among the picks that holds the soldier, or -1.
    i32 FindPick(i32 soldier) const;
    // The pick at a team position 0..11; -1 for an empty place or a position outside 0..11.
    i16 GetPick(i16 position) const;
    // Into the first empty place, unless picked already or twelve are.
    void AddPick(i32 soldier);
    // The picks after it move down one place; nothing when it is not picked.
    void RemovePick(i32 soldier);
    void ClearPicks();

    char name[15];
    i16 pickCount = 0;
    i16 side = 0; // 0 the American team, 1 the German team
    i32 picks[12];
};

extern NetPlayer netPlayers[2]; // 0 the host, 1 the guest
extern i16 localPlayer;         // index of this machine's record
extern i16 netMapIndex;         // 0..8, the two-player map chosen in the setup room

class LivingObject;
// The machine that owns a unit: it thinks for it, ends its turn and draws its turn's rolls. In
// single play every unit is owned here; in a two-player game the machine of the unit's side,
// and side 0's for units of neither side.
bool UnitOwnedHere(const LivingObject* unit);
