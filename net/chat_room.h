// The setup room: both players' names, the chat, the map, the sides, the picks and the ready
// flags, kept the same on both machines by SetupEvents that the changing machine sends and
// then applies by the handler that applies the peer's.
#pragma once

#include "engine/util/gstring.h"
#include "engine/util/types.h"
#include "net/setup_event.h"

class ChatMsgListing {
public:
    static constexpr i32 kLines = 19;

    ChatMsgListing();
    virtual ~ChatMsgListing() = default;
    // Appends; with 19 lines held the oldest goes.
    virtual void AddLine(const String& line);
    // Every line " ", none counted.
    virtual void Clear();

    String lines[kLines];
    i32 lineCount = 0;
};

struct ChatRoom {
    u8 ready[2] = {0, 0};
    ChatMsgListing listing;
    i16 mapIndex = 0;
    u8 mapAcknowledged = 0;
    u8 joined[2] = {0, 0};
    u8 joinedFurther = 0;
    u8 peerPresent = 0;

    // A new room: listing, players, names, sides, flags; the room reads the set-up records.
    static void Init();
    // Sends the event when the network is started, then applies it here.
    static void SendSetupEvent(SetupEvent* event);
    // The network's read callback for set-up records.
    static void ReceiveSetupEvent(u32 socket, u32 notification);
    // Applies an event, own or the peer's (fromPeer), and deletes it.
    static void HandleSetupEvent(SetupEvent* event, bool fromPeer = false);
    // The host's accept callback: the joined line, the host's name, the peer is present.
    static void AnnounceJoin(u32 socket, u32 notification);
    // The local player's picks into the Campaign's soldier records.
    static void ApplyPicks();
    // The chat line's text entry callback.
    static void OnChatKey(u32 ch, i32 lParam);
    // The network's loss callback.
    static void OnLoss();
};

extern ChatRoom chatRoom;
extern ChatMsgListing* chatListing;
// The first-entry counter: the room initialises itself while it is below 1. The network menu
// resets it.
extern i32 chatRoomEntries;
// The chat line: capacity 50 (49 after the first Enter) and the cursor.
extern char chatLine[51];

void RunChatRoom();
