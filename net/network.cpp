/*
 * Carries fixed-size records between two machines. Window notifications enter at
 * HandleSocketEvent, which makes or drops the connection and sends readable data through
 * ReadAndDispatch to DispatchOne, where whole records go to the set-up or mission callback.
 * localPhase decides which length Send accepts and peerPhase how incoming bytes are cut; each
 * changes when its side's marker record passes. A callback may close the connection while it holds
 * a record, so streamGeneration is compared after each such call. Startup comes before Listen or
 * Connect, and a loss during a mission is played to the mission as records made here.
 */
#include "net/network.h"

#include "base/bytes.h"
#include "engine/app/main_system.h"
#include "engine/display/gwindow.h"
#include "engine/util/log.h"
#include "model/scenario/play_setup.h"
#include "net/relay/net_message.h"
#include "platform/winsock.h"

#include <cstdio>
#include <cstring>

GNetwork network;

namespace {

constexpr u32 kStartEventType = 6;

void Log(const char* text) {
    WriteLogLine("netlog.txt", text);
}

char* CopyText(const char* text) {
    if (!text) {
        return nullptr;
    }
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

} // namespace

// Reads the type from the first four bytes and the value from byte 6. The caller must have a full
// 130-byte record, which is why the length is compared before this is called.
bool IsStartMarker(const u8* record) {
    ByteReader in(record, GNetwork::kSetupRecordSize);
    const u32 type = in.U32();
    in.Seek(6);
    const u8 value = in.U8();
    return type == kStartEventType && value != 0;
}

bool IsMissionEnd(const u8* record) {
    ByteReader in(record, GNetwork::kMissionRecordSize);
    const u16 kind = in.U16();
    const u16 code = in.U16();
    return kind == NetMessageKind::kGameEvent && code >= 56 && code <= 58;
}

GNetwork::GNetwork() = default;

GNetwork::~GNetwork() {
    // The list points at sockets that are members of this object, so it lets go of them before
    // they are destroyed.
    connectionList.Forget();
    delete[] peerAddress;
}

int GNetwork::Startup() {
    Log("=== GNetwork::Startup ===");
    // A repeated call succeeds without another WSAStartup, so the single WSACleanup in Shutdown
    // stays its match.
    if (started) {
        return 0;
    }
    WSADATA data;
    if (winsock::WSAStartup(MAKEWORD(1, 1), &data) != 0) {
        return 1;
    }
    // The low byte is the major version and the high byte the minor. WSAStartup has succeeded by
    // here, so a refusal has to be balanced by WSACleanup.
    if ((data.wVersion & 0xFF) != 1 || (data.wVersion >> 8) != 1) {
        winsock::WSACleanup();
        return 1;
    }
    started = 1;
    return 0;
}

int GNetwork::Listen() {
    Log("=== GNetwork::Listen ===");
    // A listener or connection of an earlier try is closed first.
    CloseAll();
    socket.backlog = static_cast<u32>(maximumConnections + 1);
    if (socket.Create()) {
        return 1;
    }
    if (socket.Bind(port) != 0 || socket.Listen() != 0) {
        socket.Closing();
        return 2;
    }
    isHost = 1;
    return 0;
}

int GNetwork::Connect() {
    Log("=== GNetwork::Connect ===");
    CloseAll();
    clientConnected = false;
    if (socket.Create()) {
        return 1;
    }
    if (socket.Connect(peerAddress, port) != 0) {
        socket.Closing();
        return 2;
    }
    // The connection is only begun at this point. Until FD_CONNECT arrives without an error,
    // clientConnected stays false and Send finds no peer.
    isHost = 0;
    return 0;
}

void GNetwork::SetAddress(const char* text) {
    delete[] peerAddress;
    peerAddress = CopyText(text);
}

void GNetwork::SetPort(u16 portNumber) {
    port = portNumber;
}

GAsyncSocket* GNetwork::PeerSocket() {
    if (isHost) {
        return connections[0].IsOpen() ? &connections[0] : nullptr;
    }
    // The client's socket carries records only once its connection is made.
    return socket.IsOpen() && clientConnected ? &socket : nullptr;
}

bool GNetwork::Connected() const {
    return const_cast<GNetwork*>(this)->PeerSocket() != nullptr;
}

// Advances localPhase after a record has been dealt with, so the marker itself still travels at
// the length of the phase it closes. The length is tested first because the marker tests read a
// whole record.
void GNetwork::NoteSent(const u8* bytes, u32 length) {
    if (length == kSetupRecordSize && localPhase == Phase::Setup && IsStartMarker(bytes)) {
        localPhase = Phase::Mission;
        // The records of the coming mission wait for its relay, not the last one's.
        missionReadCallback = nullptr;
    } else if (length == kMissionRecordSize && localPhase == Phase::Mission &&
               IsMissionEnd(bytes)) {
        localPhase = Phase::Setup;
        // The mission has ended by its own event, so the ending prepared for a lost connection is
        // called off.
        lossEndArmed = false;
    }
}

void GNetwork::Send(const u8* bytes, u32 length) {
    if (!bytes) {
        return;
    }
    const u32 phaseSize = localPhase == Phase::Setup ? kSetupRecordSize : kMissionRecordSize;
    if (length != phaseSize) {
        // The peer cuts our stream by our phase: a record of the other length would tear it.
        // Mission orders after the end event, set-up changes during a mission, go nowhere.
        return;
    }
    GAsyncSocket* peer = PeerSocket();
    if (peer && peer->Send(bytes, length) == GAsyncSocket::SendResult::Lost) {
        // Noted before the loss is handled, because LoseConnection looks at localPhase: an end
        // event that could not be delivered must not bring on a second ending.
        NoteSent(bytes, length);
        LoseConnection("the peer takes nothing any more");
        return;
    }
    // Reached without a peer too, so the phase follows the local game even when nothing could be
    // sent.
    NoteSent(bytes, length);
}

void GNetwork::ResetStream() {
    pendingBytes = 0;
    handingSize = 0;
    // Lets DispatchOne notice, on return from a callback, that the bytes it was cutting are gone.
    ++streamGeneration;
}

void GNetwork::DropFront(u32 size) {
    if (size >= pendingBytes) {
        pendingBytes = 0;
        return;
    }
    // The two ranges can overlap, hence memmove. Dropping a set-up record from a full buffer moves
    // the remaining 126 bytes to the front.
    std::memmove(receiveBuffer, receiveBuffer + size, pendingBytes - size);
    pendingBytes -= size;
}

// True means a record was used up and the next may be tried. False means too few bytes, a mission
// that is not ready yet, or a connection that went away during the call.
bool GNetwork::DispatchOne(u32 socketHandle, i32 lParam) {
    const u32 size = peerPhase == Phase::Setup ? kSetupRecordSize : kMissionRecordSize;
    if (pendingBytes < size) {
        return false;
    }
    const u32 generation = streamGeneration;
    if (peerPhase == Phase::Setup) {
        // Looked at before the callback runs, since the callback may close the connection and the
        // buffer may then be filled anew.
        const bool marker = IsStartMarker(receiveBuffer);
        if (setupReadCallback) {
            handingSize = size;
            handingRecord = receiveBuffer;
            setupReadCallback(socketHandle, static_cast<u32>(lParam));
            handingSize = 0;
        }
        if (generation != streamGeneration) {
            return false; // the connection went meanwhile
        }
        DropFront(size);
        // Changed only after the marker is dropped, so the bytes behind it are cut at 128. If 256
        // bytes begin with the marker, 126 remain, two short of a mission record.
        if (marker) {
            peerPhase = Phase::Mission;
        }
        return true;
    }
    const bool end = IsMissionEnd(receiveBuffer);
    if (localPhase == Phase::Mission) {
        if (!missionReadCallback) {
            return false; // waits until this machine's mission is in
        }
        if (end) {
            // The peer's end is our own end too: it goes back first, as this side's marker.
            u8 echo[kMissionRecordSize];
            std::memcpy(echo, receiveBuffer, sizeof echo);
            // Through NoteSent this sets localPhase back to Setup before the mission hears of the
            // end. An end event the mission then sends in answer has the wrong length for the
            // phase, and Send drops it.
            Send(echo, sizeof echo);
            if (generation != streamGeneration) {
                return false;
            }
        }
        handingSize = size;
        handingRecord = receiveBuffer;
        missionReadCallback(socketHandle, static_cast<u32>(lParam));
        handingSize = 0;
        if (generation != streamGeneration) {
            return false;
        }
    }
    // Else this machine's mission has ended: what the peer still sent for it is dropped.
    DropFront(size);
    // Follows the peer's end whether the record was handed on or dropped, since the peer sends
    // set-up records from here on.
    if (end) {
        peerPhase = Phase::Setup;
    }
    return true;
}

void GNetwork::ReadAndDispatch(u32 socketHandle, i32 lParam) {
    lastEventSocket = socketHandle;
    // Reads again while records come out whole, so every record that has arrived is handed on
    // within this one notification, before input that came in meanwhile.
    for (;;) {
        const u32 room = kReceiveBufferSize - pendingBytes;
        int n = 0;
        // With mission records waiting, the buffer can be full; the rest then stays with WinSock
        // until there is room.
        if (room > 0) {
            n = winsock::recv(socketHandle, reinterpret_cast<char*>(receiveBuffer) + pendingBytes,
                              static_cast<int>(room), 0);
            if (n == SOCKET_ERROR) {
                // Would-block only says that nothing more has arrived; any other error costs the
                // connection.
                if (winsock::WSAGetLastError() != WSAEWOULDBLOCK) {
                    LoseConnection("a receive failed");
                    return;
                }
                n = 0;
            } else if (n > 0) {
                pendingBytes += static_cast<u32>(n);
                char line[80];
                std::snprintf(line, sizeof line, " FD_READ recieved %d bytes from socket %d.", n,
                              static_cast<int>(socketHandle));
                Log(line);
            }
        }
        // A callback that runs the message loop can bring a nested notification here. It may only
        // add bytes at the end: cutting records now would move the buffer under the record still
        // being handed out.
        if (dispatching) {
            return; // an outer pass hands the records on
        }
        dispatching = true;
        bool progress = false;
        while (DispatchOne(socketHandle, lParam)) {
            progress = true;
        }
        dispatching = false;
        // Stops on a loss, when no whole record came out, or when the socket had nothing left. If
        // the buffer was full and has just been emptied, n is 0 but room was 0 too, so the loop
        // reads again.
        if (lost || !progress || (n == 0 && room > 0)) {
            return;
        }
    }
}

void GNetwork::NudgeWaitingRecords() {
    GAsyncSocket* peer = PeerSocket();
    if (peer && pendingBytes >= kMissionRecordSize && peerPhase == Phase::Mission &&
        localPhase == Phase::Mission && mainSystem.window) {
        // Posted as an ordinary read notification, not handed on directly, so SetReadCallback
        // returns before the new callback gets its first record.
        PostMessageA(mainSystem.window->GetHandle(), WM_SOCKET_EVENT, peer->handle, FD_READ);
    }
}

void GNetwork::HandleSocketEvent(u32 socketHandle, i32 lParam) {
    const u32 event = static_cast<u32>(lParam) & 0xFFFF;
    const u32 error = (static_cast<u32>(lParam) >> 16) & 0xFFFF;
    // No real socket has this handle; it marks the messages that PostNudge sends to keep the loss
    // clock going.
    if (socketHandle == GAsyncSocket::kNoHandle) {
        CheckLossEnd();
        return;
    }
    // Tried on every notification, so bytes held back earlier go out without a case of their own
    // for FD_WRITE.
    if (GAsyncSocket* peer = PeerSocket()) {
        if (!peer->Flush()) {
            LoseConnection("a send failed");
            return;
        }
    }
    switch (event) {
    case FD_READ: {
        GAsyncSocket* peer = PeerSocket();
        // Messages already queued for a closed socket still arrive, so the handle must match the
        // present peer before anything is read.
        if (!peer || peer->handle != socketHandle) {
            return; // a socket closed since
        }
        ReadAndDispatch(socketHandle, lParam);
        break;
    }
    case FD_ACCEPT:
        lastEventSocket = socketHandle;
        if (connectionCount < maximumConnections && socket.IsOpen() &&
            socket.handle == socketHandle && !connections[0].IsOpen()) {
            // A result other than 0 is a failure; the listener then stays open for another try.
            if (socket.Accept(&connections[0])) {
                return;
            }
            // No second peer gets in, and each socket is closed once.
            socket.Closing();
            ++connectionCount;
            connectionList.Append(&connections[0]);
            ResetStream();
            peerPhase = Phase::Setup;
            localPhase = Phase::Setup;
            refusedOnce = false;
            lost = false;
            if (acceptCallback) {
                acceptCallback(socketHandle, static_cast<u32>(lParam));
            }
        }
        break;
    case FD_CONNECT:
        if (socket.handle != socketHandle) {
            return;
        }
        if (error != 0) {
            socket.Closing();
        } else {
            clientConnected = true;
            ResetStream();
            peerPhase = Phase::Setup;
            localPhase = Phase::Setup;
            refusedOnce = false;
            lost = false;
        }
        // Called for success and failure alike; an error of 0 tells the callback that the
        // connection stands.
        if (connectCallback) {
            connectCallback(socketHandle, error);
        }
        break;
    case FD_CLOSE: {
        lastEventSocket = socketHandle;
        GAsyncSocket* peer = PeerSocket();
        // A close message for a socket already given up here ends at this point, so the loss is
        // not reported twice.
        if (!peer || peer->handle != socketHandle) {
            return;
        }
        LoseConnection("the peer closed the connection");
        if (closeCallback) {
            closeCallback(socketHandle, static_cast<u32>(lParam));
        }
        break;
    }
    default:
        break;
    }
}

void GNetwork::RemoveConnection(u32 socketHandle) {
    Log("=== GNetwork::RemoveConnection ===");
    for (GAsyncSocket& connection : connections) {
        if (connection.IsOpen() && connection.handle == socketHandle) {
            connectionList.Detach(&connection);
            connection.Closing();
            --connectionCount;
            return;
        }
    }
}

void GNetwork::LoseConnection(const char* why) {
    GAsyncSocket* peer = PeerSocket();
    // Makes repeated calls harmless: the first one closes the peer's socket, and later ones find
    // none.
    if (!peer) {
        return;
    }
    char line[128];
    std::snprintf(line, sizeof line, "Connection lost: %s.", why ? why : "");
    Log(line);
    if (isHost) {
        RemoveConnection(peer->handle);
    } else {
        socket.Closing();
        clientConnected = false;
    }
    // The phases are left alone, so a mission under way stays in Mission and gets its ending
    // below. If lossCallback calls CloseAll, localPhase becomes Setup and that part is skipped.
    ResetStream();
    lost = true;
    if (lossCallback) {
        lossCallback();
    }
    if (localPhase == Phase::Mission && missionReadCallback) {
        // The message line says so, and after its time the mission ends as the peer's give-up.
        const i16 other = localPlayer == 1 ? 0 : 1;
        NetMessage shown;
        shown.kind = NetMessageKind::kChat;
        std::snprintf(reinterpret_cast<char*>(shown.payload), NetMessage::kChatTextSize,
                      "<%s> Left the game.", netPlayers[other].name);
        shown.ToBytes(madeRecord);
        HandToMission(madeRecord);
        lossEndArmed = true;
        // 500 * 19 = 9500 ms from now. The nudge after it starts the chain of messages in which
        // CheckLossEnd watches the clock.
        lossEndTime = GetTickCount() + kLossShownMs;
        PostNudge();
    }
}

void GNetwork::HandToMission(const u8* record) {
    if (!missionReadCallback) {
        return;
    }
    handingSize = kMissionRecordSize;
    handingRecord = record;
    // The callback gets no socket handle; it fetches the record through ReceivedRecord, which
    // points at it only during this call.
    missionReadCallback(GAsyncSocket::kNoHandle, 0);
    handingSize = 0;
    handingRecord = nullptr;
}

void GNetwork::PostNudge() {
    if (mainSystem.window) {
        PostMessageA(mainSystem.window->GetHandle(), WM_SOCKET_EVENT, GAsyncSocket::kNoHandle, 0);
    }
}

void GNetwork::CheckLossEnd() {
    if (!lossEndArmed) {
        return;
    }
    // The mission ended in another way or took its reader out, so there is nobody left to tell.
    if (localPhase != Phase::Mission || !missionReadCallback) {
        lossEndArmed = false;
        return;
    }
    // The signed difference holds across the wrap of the tick count: with an end time of 5 and a
    // count of 4294967291 it is -10, so the wait goes on.
    if (static_cast<i32>(GetTickCount() - lossEndTime) < 0) {
        // One notification a pass of the message loop until the time has come; the pass lets
        // a millisecond go so a loop with nothing else to do does not spin.
        Sleep(1);
        PostNudge();
        return;
    }
    lossEndArmed = false;
    const bool localSide0 = netPlayers[localPlayer == 1 ? 1 : 0].side == 0;
    NetMessage end;
    end.kind = NetMessageKind::kGameEvent;
    end.code = localSide0 ? 56 : 57; // the other side gave up: who stayed wins
    end.ToBytes(madeRecord);
    char line[96];
    std::snprintf(line, sizeof line, "The mission ends as %s gave up.",
                  netPlayers[localPlayer == 1 ? 0 : 1].name);
    Log(line);
    // Set before the record is handed over, so mission records sent by the callback in reply are
    // already refused by Send.
    localPhase = Phase::Setup;
    HandToMission(madeRecord);
}

bool GNetwork::NoteBadRecord(const char* why) {
    char line[160];
    std::snprintf(line, sizeof line, "Record refused: %s.", why ? why : "");
    Log(line);
    // The flag is cleared when a connection is made, so a caller can announce the first refusal
    // and leave later ones to the log.
    const bool first = !refusedOnce;
    refusedOnce = true;
    return first;
}

// Callbacks, address and port are kept, which lets Listen and Connect begin with this call and go
// straight on.
void GNetwork::CloseAll() {
    connectionList.Forget();
    connections[0].Closing();
    connections[1].Closing();
    socket.Closing();
    clientConnected = false;
    connectionCount = 0;
    ResetStream();
    localPhase = Phase::Setup;
    peerPhase = Phase::Setup;
    lossEndArmed = false;
}

void GNetwork::Shutdown() {
    Log("=== GNetwork::Shutdown ===");
    connectionList.Forget();
    if (isHost) {
        connections[0].Closing();
        connections[1].Closing();
    }
    socket.Closing();
    clientConnected = false;
    connectionCount = 0;
    ResetStream();
    localPhase = Phase::Setup;
    peerPhase = Phase::Setup;
    lossEndArmed = false;
    // Comes last, as the sockets have to be closed while WinSock is still running.
    if (started) {
        winsock::WSACleanup();
        started = 0;
    }
}

void GNetwork::SetReadCallback(SocketCallback callback, u32 recordLength) {
    if (recordLength == kMissionRecordSize) {
        missionReadCallback = callback;
        // Passing null removes the reader, and nobody is told of that.
        if (callback && missionReaderInstalled) {
            missionReaderInstalled();
        }
        NudgeWaitingRecords();
    } else if (recordLength == kSetupRecordSize) {
        setupReadCallback = callback;
    } else {
        char line[96];
        std::snprintf(line, sizeof line, "Read callback for %u-byte records refused.",
                      recordLength);
        Log(line);
    }
}

// The read callbacks and the loss callback stay in place.
void GNetwork::ClearOtherCallbacks() {
    acceptCallback = nullptr;
    closeCallback = nullptr;
    connectCallback = nullptr;
}

const u8* GNetwork::ReceivedRecord(u32* size) const {
    if (size) {
        *size = handingSize;
    }
    // Outside a callback handingSize is 0 and the result is null. The pointer leads into a buffer
    // that is used again, so a callback must copy what it wants to keep.
    return handingSize ? handingRecord : nullptr;
}
