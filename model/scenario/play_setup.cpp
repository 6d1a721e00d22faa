#include "model/scenario/play_setup.h"

#include <cstring>

i32 missionKind = 1;
i32 scenarioNumber = 0;
NetPlayer netPlayers[2];
i16 localPlayer = 0;
i16 netMapIndex = 0;

NetPlayer::NetPlayer() {
    std::memset(name, 0, sizeof(name));
    std::strcpy(name, "PlayerName");
    for (i32& pick : picks) {
        pick = -1;
    }
}

i16 NetPlayer::GetPick(i16 position) const {
    if (position < 0 || position >= 12) {
        return -1;
    }
    return static_cast<i16>(picks[position]);
}
