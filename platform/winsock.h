// The WinSock 1.1 calls the network object uses, over POSIX sockets. The calls live in the
// namespace winsock, beside the C library's functions of the same names.
//
// WSAAsyncSelect makes a socket non-blocking and posts its notifications to a window as the
// given message: wParam the socket, lParam the event in the low word and the error in the high
// word. FD_READ is level-triggered with at most one waiting per socket (a recv lets the next one
// come while bytes remain); an end of stream and every error come as FD_CLOSE, once, after the
// bytes that arrived before it were read, never as a read of 0 bytes; a connect answers
// WSAEWOULDBLOCK and completes by FD_CONNECT with its error. A socket accepted from a listener
// takes the listener's events. send never blocks and never raises SIGPIPE: what does not fit is
// not sent. Listeners reuse their address; a connection whose peer vanished without a word is
// reported as FD_CLOSE within 30 seconds.
//
// The window backend looks at the sockets on every pump pass. The headless backend looks at
// them only when the script says "sync" (see platform/backend.h): only then do notifications
// come, and a recv returns only the bytes that had arrived by then.
#pragma once

#include "platform/win32.h"

#include <cstdint>

typedef uint32_t SOCKET;
#define INVALID_SOCKET (~static_cast<SOCKET>(0))
#define SOCKET_ERROR (-1)

#ifndef AF_INET
#define AF_INET 2
#endif
#ifndef SOCK_STREAM
#define SOCK_STREAM 1
#endif
#ifndef IPPROTO_TCP
#define IPPROTO_TCP 6
#endif
#ifndef INADDR_ANY
#define INADDR_ANY 0u
#endif
#define INADDR_NONE_ 0xFFFFFFFFu

#define FD_READ 0x01
#define FD_WRITE 0x02
#define FD_OOB 0x04
#define FD_ACCEPT 0x08
#define FD_CONNECT 0x10
#define FD_CLOSE 0x20

#define SD_RECEIVE 0
#define SD_SEND 1
#define SD_BOTH 2

#define WSAEWOULDBLOCK 10035
#define WSAEINPROGRESS 10036
#define WSAENOTSOCK 10038
#define WSAEADDRINUSE 10048
#define WSAENETUNREACH 10051
#define WSAECONNABORTED 10053
#define WSAECONNRESET 10054
#define WSAENOTCONN 10057
#define WSAETIMEDOUT 10060
#define WSAECONNREFUSED 10061
#define WSAEHOSTUNREACH 10065
#define WSAEINVAL 10022
#define WSAEFAULT 10014
#define WSANOTINITIALISED 10093

#define WSAGETSELECTEVENT(lParam) (static_cast<uint32_t>(lParam) & 0xFFFFu)
#define WSAGETSELECTERROR(lParam) ((static_cast<uint32_t>(lParam) >> 16) & 0xFFFFu)
#define WSAMAKESELECTREPLY(event, error)                                                           \
    static_cast<LPARAM>(((static_cast<uint32_t>(error) & 0xFFFFu) << 16) |                         \
                        (static_cast<uint32_t>(event) & 0xFFFFu))

#define MAKEWORD(low, high)                                                                        \
    static_cast<WORD>((static_cast<uint8_t>(low)) |                                                \
                      (static_cast<WORD>(static_cast<uint8_t>(high)) << 8))

struct WSADATA {
    WORD wVersion = 0;
    WORD wHighVersion = 0;
    char szDescription[257] = {};
    char szSystemStatus[129] = {};
    unsigned short iMaxSockets = 0;
    unsigned short iMaxUdpDg = 0;
};
typedef WSADATA* LPWSADATA;

// The WinSock address record: family, port and address in network byte order.
struct SOCKADDR_IN {
    int16_t sin_family = 0;
    uint16_t sin_port = 0;
    uint32_t sin_addr = 0;
    char sin_zero[8] = {};
};
struct SOCKADDR {
    uint16_t sa_family = 0;
    char sa_data[14] = {};
};

namespace winsock {

// Answers version 1.1 whatever is asked; 0 on success.
int WSAStartup(WORD versionRequested, LPWSADATA data);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int error);

SOCKET socket(int family, int type, int protocol);
// address points to a SOCKADDR_IN.
int bind(SOCKET s, const SOCKADDR_IN* address, int length);
int listen(SOCKET s, int backlog);
SOCKET accept(SOCKET s, SOCKADDR_IN* address, int* length);
int connect(SOCKET s, const SOCKADDR_IN* address, int length);
int send(SOCKET s, const char* bytes, int length, int flags);
int recv(SOCKET s, char* bytes, int length, int flags);
int shutdown(SOCKET s, int how);
int closesocket(SOCKET s);
int WSAAsyncSelect(SOCKET s, HWND window, UINT message, long events);

uint16_t(htons)(uint16_t value);
uint32_t(htonl)(uint32_t value);
uint16_t(ntohs)(uint16_t value);
// A dotted IPv4 address ("127.0.0.1") in network byte order; INADDR_NONE_ when it is not one.
uint32_t inet_addr(const char* text);

} // namespace winsock
