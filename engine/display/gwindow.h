// The main window wrapper.
#pragma once

#include "engine/util/types.h"
#include "platform/win32.h"

class GWindow {
public:
    GWindow() = default;
    // Registers the class at once with the black stock brush.
    GWindow(UINT style, WNDPROC windowProcedure, int classExtra, int windowExtra,
            HINSTANCE instance, HICON icon, HCURSOR cursor, LPCSTR menuName, LPCSTR className);
    // Releases the window DC when it is still held; never destroys the window.
    ~GWindow();
    GWindow(const GWindow&) = delete;
    GWindow& operator=(const GWindow&) = delete;

    WORD RegisterClass(UINT style, WNDPROC windowProcedure, int classExtra, int windowExtra,
                       HINSTANCE instance, HICON icon, HCURSOR cursor, HBRUSH brush,
                       LPCSTR menuName, LPCSTR className);
    // Both create a window of the registered class (the name argument is not used).
    HWND Create(LPCSTR name, LPCSTR title, DWORD style, int x, int y, int width, int height,
                HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter);
    HWND CreateEx(DWORD extendedStyle, LPCSTR name, LPCSTR title, DWORD style, int x, int y,
                  int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                  LPVOID parameter);
    void Destroy();
    // Gives the window DC back; called explicitly at shut-down.
    void ReleaseWindowDC();

    BOOL Show() { return ShowWindow(handle, SW_SHOW); }
    BOOL Minimize() { return ShowWindow(handle, SW_MINIMIZE); }
    BOOL Maximize() { return ShowWindow(handle, SW_MAXIMIZE); }
    BOOL Restore() { return ShowWindow(handle, SW_RESTORE); }
    BOOL Hide() { return ShowWindow(handle, SW_HIDE); }
    BOOL ShowDefault() { return ShowWindow(handle, SW_SHOWDEFAULT); }
    BOOL ShowMaximized() { return ShowWindow(handle, SW_SHOWMAXIMIZED); }
    BOOL ShowMinimized() { return ShowWindow(handle, SW_SHOWMINIMIZED); }
    BOOL ShowMinNoActive() { return ShowWindow(handle, SW_SHOWMINNOACTIVE); }
    BOOL ShowNA() { return ShowWindow(handle, SW_SHOWNA); }
    BOOL ShowNoActivate() { return ShowWindow(handle, SW_SHOWNOACTIVATE); }
    BOOL ShowNormal() { return ShowWindow(handle, SW_SHOWNORMAL); }
    BOOL Update() { return UpdateWindow(handle); }
    BOOL Move(int x, int y, int w, int h) { return MoveWindow(handle, x, y, w, h, TRUE); }
    BOOL SetForeground() { return SetForegroundWindow(handle); }

    HWND GetHandle() const { return handle; }
    HDC GetDC() const { return windowDC; }
    i32 GetWidth() const { return width; }
    i32 GetHeight() const { return height; }

    HWND handle = nullptr;
    HDC windowDC = nullptr;
    WNDCLASSA windowClass = {};
    i32 width = 0;
    i32 height = 0;
};

extern GWindow mainWindow;
