// The network object: the host's listener and accepted connection, or the client's connection,
// and the byte stream between the two machines cut into records.
//
// Each machine sends set-up records (130 bytes) up to its start marker, mission records (128
// bytes) up to its mission's end event, then set-up records again. The peer's stream is cut by
// the peer's phase, looked at again after every record, and each record goes to the read
// callback of its length. Mission records wait from this machine's start until the mission has
// installed its read callback, and are dropped once this machine's mission has ended.
#pragma once

#include "engine/util/containers.h"
#include "engine/util/types.h"
#include "net/async_socket.h"

class GNetwork {
public:
    // A notification's handler: the socket and the notification's lParam (the connect
    // callback: the error code).
    using SocketCallback = void (*)(u32 socket, u32 value);
    // Told once when the connection is lost (closed by the peer, failed, or given up here).
    using LossCallback = void (*)();

    static constexpr u32 kSetupRecordSize = 130;
    static constexpr u32 kMissionRecordSize = 128;
    static constexpr u32 kReceiveBufferSize = 256;

    enum class Phase : u8 { Setup, Mission };

    GNetwork();
    ~GNetwork();
    GNetwork(const GNetwork&) = delete;
    GNetwork& operator=(const GNetwork&) = delete;

    // Starts WinSock 1.1: 0, or 1 when it cannot be started.
    int Startup();
    // Listens on the port: 0, 1 when no socket can be made, 2 when it cannot listen.
    int Listen();
    // Starts connecting to the peer address and port: 0, 1 or 2 as Listen.
    int Connect();
    void SetAddress(const char* text);
    void SetPort(u16 portNumber);
    // Sends one record to the peer: the host on its connection, the client on its socket;
    // nothing without a connection.
    void Send(const u8* bytes, u32 length);
    // One socket notification (window message WM_USER+5).
    void HandleSocketEvent(u32 socketHandle, i32 lParam);
    // Takes the accepted connection with that handle out of the list and closes it.
    void RemoveConnection(u32 socketHandle);
    // Closes everything and stops WinSock.
    void Shutdown();
    // Closes everything; WinSock stays started.
    void CloseAll();

    // The read callback for records of one length (130 set-up, 128 mission).
    void SetReadCallback(SocketCallback callback, u32 recordLength);
    // The accept, close and connect callbacks := none.
    void ClearOtherCallbacks();
    // The record being handed to a read callback (at the start of the receive buffer).
    const u8* ReceivedRecord(u32* size) const;
    // Closes the connection once and tells the loss callback; nothing when none is open.
    void LoseConnection(const char* why);
    // A record from the peer was refused (logged); true for the connection's first refusal.
    bool NoteBadRecord(const char* why);
    // A connection is open to the peer.
    bool Connected() const;

    // How long a connection lost during a mission is shown on the message line (its 500
    // frames) before the mission ends as the peer's give-up.
    static constexpr u32 kLossShownMs = 500 * 19;

    GAsyncSocket connections[2];
    GPDoubleLinkedList<GAsyncSocket> connectionList;
    u32 lastEventSocket = 0;
    i32 maximumConnections = 0;
    i32 connectionCount = 0;
    char* peerAddress = nullptr;
    u16 port = 0;
    u8 receiveBuffer[kReceiveBufferSize] = {};
    u32 pendingBytes = 0;
    u8 isHost = 0;
    u8 started = 0;
    GAsyncSocket socket;
    SocketCallback setupReadCallback = nullptr;   // records of 130 bytes
    SocketCallback missionReadCallback = nullptr; // records of 128 bytes
    SocketCallback acceptCallback = nullptr;
    SocketCallback closeCallback = nullptr;
    SocketCallback connectCallback = nullptr;
    LossCallback lossCallback = nullptr;
    // Told when a mission installs its read callback (its scenario is built by then).
    LossCallback missionReaderInstalled = nullptr;
    Phase localPhase = Phase::Setup;
    Phase peerPhase = Phase::Setup;

private:
    GAsyncSocket* PeerSocket();
    void ResetStream();
    void ReadAndDispatch(u32 socketHandle, i32 lParam);
    bool DispatchOne(u32 socketHandle, i32 lParam);
    void DropFront(u32 size);
    void NudgeWaitingRecords();
    void NoteSent(const u8* bytes, u32 length);
    // Hands a record made here to the mission's read callback as if the peer had sent it.
    void HandToMission(const u8* record);
    void PostNudge();
    void CheckLossEnd();

    u32 handingSize = 0;
    const u8* handingRecord = nullptr;
    u8 madeRecord[kMissionRecordSize] = {};
    bool lossEndArmed = false;
    u32 lossEndTime = 0;
    u32 streamGeneration = 0;
    bool dispatching = false;
    bool refusedOnce = false;
    bool lost = false;
    // The client's connection has been made (its connect notification came without error).
    bool clientConnected = false;
};

extern GNetwork network;

// Whether a set-up record is a start marker (type 6 with a value other than 0, the request).
bool IsStartMarker(const u8* record);
// Whether a mission record is a mission's end event (kind 2, codes 56 to 58).
bool IsMissionEnd(const u8* record);
