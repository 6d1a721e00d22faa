/*
 * Registers a window class, makes a window from it and keeps that window's device context for
 * later drawing and measuring. The class has to be registered before creation, because CreateEx
 * takes the class name stored at registration. The stored handle ties the steps together: creation
 * sets it, giving back the device context needs it, and Destroy clears it so that a second call
 * does nothing.
 */
#include "engine/display/gwindow.h"

GWindow mainWindow;

GWindow::GWindow(UINT style, WNDPROC windowProcedure, int classExtra, int windowExtra,
                 HINSTANCE instance, HICON icon, HCURSOR cursor, LPCSTR menuName,
                 LPCSTR className) {
    RegisterClass(style, windowProcedure, classExtra, windowExtra, instance, icon, cursor,
                  static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), menuName, className);
}

GWindow::~GWindow() {
    ReleaseWindowDC();
}

WORD GWindow::RegisterClass(UINT style, WNDPROC windowProcedure, int classExtra, int windowExtra,
                            HINSTANCE instance, HICON icon, HCURSOR cursor, HBRUSH brush,
                            LPCSTR menuName, LPCSTR className) {
    windowClass.style = style;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.cbClsExtra = classExtra;
    windowClass.cbWndExtra = windowExtra;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = cursor;
    windowClass.hbrBackground = brush;
    windowClass.lpszMenuName = menuName;
    windowClass.lpszClassName = className;
    return RegisterClassA(&windowClass);
}

HWND GWindow::Create(LPCSTR name, LPCSTR title, DWORD style, int x, int y, int w, int h,
                     HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter) {
    return CreateEx(0, name, title, style, x, y, w, h, parent, menu, instance, parameter);
}

HWND GWindow::CreateEx(DWORD extendedStyle, LPCSTR, LPCSTR title, DWORD style, int x, int y, int w,
                       int h, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter) {
    // The class name comes from windowClass; the name passed by the caller has no effect.
    handle = CreateWindowExA(extendedStyle, windowClass.lpszClassName, title, style, x, y, w, h,
                             parent, menu, instance, parameter);
    windowDC = handle ? GetWindowDC(handle) : nullptr;
    width = w;
    height = h;
    return handle;
}

void GWindow::Destroy() {
    if (handle) {
        // The device context is given back first, while the handle it belongs to is still valid.
        ReleaseWindowDC();
        DestroyWindow(handle);
        handle = nullptr;
    }
}

void GWindow::ReleaseWindowDC() {
    if (handle && windowDC) {
        ReleaseDC(handle, windowDC);
    }
    windowDC = nullptr;
}
