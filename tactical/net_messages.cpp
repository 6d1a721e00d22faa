/*
 * Carries game events and chat between the two players' machines and acts on them.
 * InstallNetMessageHandlers ties the link to the event queue: outgoing messages leave through
 * TransmitNetMessage, incoming records are decoded and checked in ReceiveNetMessage, and
 * HandleGameEvent turns event codes into a passed turn, a chat line or the mission's end. An end
 * that arrives while a modal is open is only noted, and FinishDeferredMissionEnd must be called
 * later to change the screens.
 */
#include "tactical/net_messages.h"

#include "base/bytes.h"
#include "engine/app/screen_stack.h"
#include "engine/util/log.h"
#include "model/objects/send_command.h"
#include "model/scenario/play_setup.h"
#include "net/relay/game_events.h"
#include "net/relay/net_link.h"
#include "tactical/turn.h"
#include "tactical/world.h"
#include "tactical/front_end.h"

#include <cstdio>
#include <cstring>

NetMessage netMessageOut;
NetMessage netMessageIn;
// 0 when side 0 won, 1 when side 1 won, 2 when neither did.
u8 netGameResult = 0;
// While this is above 0, EndMission leaves the screen stack alone.
i32 tacticalModalDepth = 0;

namespace {

constexpr u16 kTurnPassedBySide0 = 54;
constexpr u16 kTurnPassedBySide1 = 55;
constexpr u16 kEndSide0Won = 56;
constexpr u16 kEndSide1Won = 57;
constexpr u16 kEndNeither = 58;
constexpr u16 kChatLine = 59;
constexpr i32 kMessageTimer = 500;

bool deferredEnd = false;

// An index outside 0 and 1 falls back to side 0 without reading the array.
i16 LocalSide() {
    if (localPlayer < 0 || localPlayer > 1) {
        return 0;
    }
    return netPlayers[localPlayer].side;
}

void EndMission(u8 result) {
    // The quit flag also guards against a second end event: the first result stands.
    if (!world || world->quit) {
        return;
    }
    world->quit = 1;
    netGameResult = result;
    if (tacticalModalDepth > 0) {
        deferredEnd = true;
        return;
    }
    PopScreen();
    PushScreen(frontEnd.runScoreScreen);
}

// spaces, then the text of at most n bytes (ending at its first NUL), into the message line.
void ShowMessage(i32 spaces, const char* prefix, const u8* text, u32 n) {
    if (!world) {
        return;
    }
    char* line = world->messageLine;
    // Each loop stops one short of the size, which keeps room for the closing NUL; longer text is
    // cut.
    const i32 size = kMessageLineSize;
    i32 at = 0;
    for (; at < spaces && at < size - 1; ++at) {
        line[at] = ' ';
    }
    for (const char* p = prefix; *p && at < size - 1; ++p) {
        line[at++] = *p;
    }
    for (u32 i = 0; i < n && text[i] && at < size - 1; ++i) {
        line[at++] = static_cast<char>(text[i]);
    }
    line[at] = '\0';
    world->messageTimer = kMessageTimer;
}

} // namespace

void InstallNetMessageHandlers() {
    ForgetPeerTurnPass();
    gameEvents.SetSendCallback(TransmitNetMessage);
    gameEvents.SetApplyCallback(ApplyNetMessage);
    gameEventHandler = HandleGameEvent;
    if (netLink.setReadCallback) {
        netLink.setReadCallback(ReceiveNetMessage, NetMessage::kSize);
    }
    if (netLink.clearOtherCallbacks) {
        netLink.clearOtherCallbacks();
    }
}

void RemoveNetMessageHandlers() {}

void TransmitNetMessage(NetMessage* message) {
    if (!message) {
        return;
    }
    // Callers may pass netMessageOut itself, which then needs no copy.
    if (message != &netMessageOut) {
        netMessageOut = *message;
    }
    u8 bytes[NetMessage::kSize];
    netMessageOut.ToBytes(bytes);
    if (netLink.send) {
        netLink.send(bytes, NetMessage::kSize);
    }
}

void ReceiveNetMessage(u32, i32) {
    u32 size = 0;
    const u8* record = netLink.receivedRecord ? netLink.receivedRecord(&size) : nullptr;
    NetMessage received;
    if (!record || !received.FromBytes(record, size)) {
        char line[96];
        std::snprintf(line, sizeof line, "Received message of %u bytes dropped.", size);
        WriteLogLine("netlog.txt", line);
        return;
    }
    // A null answer means the message is acceptable; otherwise it is the reason for the refusal,
    // and netMessageIn keeps its previous content.
    if (const char* why = CheckPeerMessage(received, LocalSide())) {
        // Refused; the first refusal of a connection is also shown.
        if (netLink.noteBadRecord && netLink.noteBadRecord(why)) {
            const i16 peer = localPlayer == 1 ? 0 : 1;
            char text[48];
            std::snprintf(text, sizeof text, "%.*s sent a bad record.",
                          static_cast<int>(NetPlayer::kNameLength), netPlayers[peer].name);
            ShowMessage(30, "", reinterpret_cast<const u8*>(text), sizeof text);
        }
        return;
    }
    netMessageIn = received;
    // Chat records are shown directly and do not reach the event handler; the chat events of code
    // 59 take the other way.
    if (received.kind == NetMessageKind::kChat) {
        ShowMessage(30, "", received.payload, NetMessage::kChatTextSize);
        return;
    }
    gameEvents.HandleEvent(&received);
}

void HandleGameEvent(NetMessage* message) {
    if (!message) {
        return;
    }
    switch (message->code) {
    case kTurnPassedBySide0:
        // Only the side that did not pass reacts, so the event does no harm where it came from.
        if (LocalSide() == 1) {
            PassTurnFromPeer();
        }
        break;
    case kTurnPassedBySide1:
        if (LocalSide() == 0) {
            PassTurnFromPeer();
        }
        break;
    case kEndSide0Won:
        EndMission(0);
        break;
    case kEndSide1Won:
        EndMission(1);
        break;
    case kEndNeither:
        EndMission(2);
        break;
    case kChatLine: {
        const u8 player = message->payload[0];
        // The byte indexes netPlayers, which is read for two players, so it must be checked before
        // the name is used.
        if (player > 1) {
            WriteLogLine("netlog.txt", "Chat event for an unknown player dropped.");
            break;
        }
        // The 4 extra bytes hold "<", ">", the space and the NUL. The precision in the format
        // stops at the field's end when a name fills it without a NUL.
        char prefix[sizeof netPlayers[0].name + 4];
        std::snprintf(prefix, sizeof prefix, "<%.*s> ", static_cast<int>(sizeof netPlayers[0].name),
                      netPlayers[player].name);
        ShowMessage(10, prefix, message->payload + 1, NetMessage::kPayloadSize - 1);
        break;
    }
    default:
        break;
    }
}

void FinishDeferredMissionEnd() {
    if (!deferredEnd) {
        return;
    }
    // EndMission has already set quit and the result, so just the change of screens is left to do,
    // once.
    deferredEnd = false;
    PopScreen();
    PushScreen(frontEnd.runScoreScreen);
}
