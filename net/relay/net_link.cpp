/*
 * Keeps the global table of network calls, filled from the start with entries that do nothing, so
 * a call through it is valid before a network object installs itself and again after a reset.
 */
#include "net/relay/net_link.h"

namespace {

// Stand-ins while no network object has installed itself: single play, no connection.
bool StandInIsStarted() {
    return false;
}
void StandInSend(const u8*, u32) {}
void StandInSetReadCallback(NetReadCallback, u32) {}
void StandInClearOtherCallbacks() {}
const u8* StandInReceivedRecord(u32* size) {
    if (size) {
        *size = 0;
    }
    return nullptr;
}
bool StandInNoteBadRecord(const char*) {
    return false;
}

const NetLink kStandIns = {StandInIsStarted,       StandInSend,
                           StandInSetReadCallback, StandInClearOtherCallbacks,
                           StandInReceivedRecord,  StandInNoteBadRecord};

} // namespace

NetLink netLink = kStandIns;

void ResetNetLink() {
    netLink = kStandIns;
}

bool IsTwoPlayerGame() {
    // An entry left null counts as no game.
    return netLink.isStarted && netLink.isStarted();
}
