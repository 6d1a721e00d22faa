// The socket layer as the relay sees it. The network object sits above the tactical screen, so it
// fills this table when it starts; until it does, no two-player game runs and nothing is sent.
#pragma once

#include "engine/util/types.h"

// The network object's read callback: called for every whole record received (the socket and
// the notification are passed on).
using NetReadCallback = void (*)(u32 socket, i32 notification);

struct NetLink {
    // True while a two-player game runs (the network object's started flag).
    bool (*isStarted)();
    // Hands bytes to the peer; sends nothing without a connection.
    void (*send)(const u8* bytes, u32 size);
    // Installs the read callback and the record length the byte stream is cut into.
    void (*setReadCallback)(NetReadCallback callback, u32 recordSize);
    // The accept, close and connect callbacks := none.
    void (*clearOtherCallbacks)();
    // The record being handed to the read callback; its length in *size (0: none).
    const u8* (*receivedRecord)(u32* size);
    // Logs why a peer's record was refused; true for the connection's first refusal.
    bool (*noteBadRecord)(const char* why);
};

// The installed entries; stand-ins until the network object fills them.
extern NetLink netLink;
// Puts every entry back to its stand-in.
void ResetNetLink();

// A two-player game is running.
bool IsTwoPlayerGame();
