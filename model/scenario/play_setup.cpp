/*
 * Holds the set-up globals and the pick bookkeeping of a two-player game. The picks stay packed:
 * picked soldiers fill the front of the array in order, -1 fills the rest and pickCount gives the
 * length, so every change must keep the two in step.
 */
#include "model/scenario/play_setup.h"

#include "model/objects/living_object.h"
#include "net/relay/net_link.h"

#include <cstring>

i32 missionKind = 1;
i32 scenarioNumber = 0;
NetPlayer netPlayers[2];
i16 localPlayer = 0;
i16 netMapIndex = 0;

NetPlayer::NetPlayer() {
    Reset();
}

void NetPlayer::Reset() {
    SetName("PlayerName");
    side = 0;
    ClearPicks();
}

void NetPlayer::SetName(const char* text) {
    // strncpy adds no terminator once it has copied 14 characters, so the fifteenth byte must
    // already be zero. A null text leaves an empty name.
    std::memset(name, 0, sizeof(name));
    if (text) {
        std::strncpy(name, text, kNameLength);
    }
}

i32 NetPlayer::FindPick(i32 soldier) const {
    for (i32 i = 0; i < pickCount && i < kMaxPicks; ++i) {
        if (picks[i] == soldier) {
            return i;
        }
    }
    return -1;
}

void NetPlayer::AddPick(i32 soldier) {
    if (FindPick(soldier) >= 0 || pickCount >= kMaxPicks) {
        return;
    }
    for (i32& place : picks) {
        if (place == -1) {
            place = soldier;
            ++pickCount;
            return;
        }
    }
}

void NetPlayer::RemovePick(i32 soldier) {
    const i32 at = FindPick(soldier);
    if (at < 0) {
        return;
    }
    // Closing the gap keeps the order: with 4, 9, 7 picked, removing 9 leaves 4, 7, -1 and a count
    // of 2.
    for (i32 i = at; i + 1 < kMaxPicks; ++i) {
        picks[i] = picks[i + 1];
    }
    picks[kMaxPicks - 1] = -1;
    --pickCount;
}

void NetPlayer::ClearPicks() {
    for (i32& pick : picks) {
        pick = -1;
    }
    pickCount = 0;
}

i16 NetPlayer::GetPick(i16 position) const {
    if (position < 0 || position >= 12) {
        return -1;
    }
    return static_cast<i16>(picks[position]);
}

bool UnitOwnedHere(const LivingObject* unit) {
    if (!IsTwoPlayerGame() || !unit) {
        return true;
    }
    const i16 unitSide = unit->attributes.nation == 1 ? 1 : 0;
    const i16 local = localPlayer == 1 ? 1 : 0;
    return netPlayers[local].side == unitSide;
}
