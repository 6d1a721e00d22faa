// The one window of a network test, which records every socket notification and hands it to
// the network object, and a pump that runs the notifications a sync brings.
#pragma once

#include "engine/app/main_system.h"
#include "engine/display/gwindow.h"
#include "platform/backend.h"
#include "platform/winsock.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace net_test {

inline const bool kHeadless = (setenv("ZAN_VIDEO", "headless", 0), true);

struct Notice {
    u32 socket;
    u32 lParam;
    bool operator==(const Notice& o) const { return socket == o.socket && lParam == o.lParam; }
};

inline std::vector<Notice>& Notices() {
    static std::vector<Notice> notices;
    return notices;
}

// Whether notifications go on to the network object.
inline bool& ToNetwork() {
    static bool on = false;
    return on;
}

void HandOn(u32 socket, i32 lParam);

inline LRESULT CALLBACK NoticeProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SOCKET_EVENT) {
        Notices().push_back(Notice{static_cast<u32>(wParam), static_cast<u32>(lParam)});
        if (ToNetwork()) {
            HandOn(static_cast<u32>(wParam), static_cast<i32>(lParam));
        }
    }
    return 0;
}

inline HWND Window() {
    static GWindow* window = [] {
        GWindow* w = new GWindow;
        w->RegisterClass(0, NoticeProc, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                         "Zan net test");
        w->CreateEx(0, "Zan net test", "Zan net test", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                    nullptr);
        return w;
    }();
    mainSystem.window = window;
    return window->GetHandle();
}

// Dispatches every message waiting.
inline void Drain() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&m);
    }
}

// A sync, then every notification it brought handled.
inline void SyncAndDrain() {
    platform::SyncSockets();
    Drain();
}

// A connected client socket of this process, asking for reads and closes.
inline SOCKET RawClient(u16 port) {
    SOCKET s = winsock::socket(AF_INET, SOCK_STREAM, 0);
    winsock::WSAAsyncSelect(s, Window(), WM_SOCKET_EVENT, FD_READ | FD_CONNECT | FD_CLOSE);
    SOCKADDR_IN to;
    to.sin_family = AF_INET;
    to.sin_addr = winsock::inet_addr("127.0.0.1");
    to.sin_port = winsock::htons(port);
    winsock::connect(s, &to, sizeof to);
    return s;
}

inline SOCKET RawListener(u16 port) {
    SOCKET s = winsock::socket(AF_INET, SOCK_STREAM, 0);
    SOCKADDR_IN local;
    local.sin_family = AF_INET;
    local.sin_port = winsock::htons(port);
    EXPECT_EQ(winsock::bind(s, &local, sizeof local), 0);
    EXPECT_EQ(winsock::listen(s, 2), 0);
    winsock::WSAAsyncSelect(s, Window(), WM_SOCKET_EVENT, FD_READ | FD_ACCEPT | FD_CLOSE);
    return s;
}

inline std::vector<u8> Recv(SOCKET s) {
    std::vector<u8> got;
    char buffer[1024];
    for (;;) {
        const int n = winsock::recv(s, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return got;
        }
        got.insert(got.end(), buffer, buffer + n);
    }
}

} // namespace net_test
