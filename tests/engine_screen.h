// What the in-process screen runs of the map, the living objects and the practice maps share: the
// engine brought up as start-up brings it up (a main window and the display in full-screen
// exclusive mode), and the colour an index of the 8-bit screen's palette shows.
#pragma once

#include "engine/app/main_system.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/gsi.h"
#include "engine/display/gwindow.h"
#include "engine/ui/event_handlers.h"
#include "platform/win32.h"
#include "run_game.h"

namespace enginescreen {

// The main system started and active, the main window made once, and the display's result.
inline i32 BringUpEngine() {
    mainSystem.Init();
    mainSystem.active = 1;
    eventHandlers.Clear();
    if (mainWindow.GetHandle() == nullptr) {
        mainWindow.RegisterClass(0, MainWndProc, 0, 0, nullptr, nullptr, nullptr,
                                 static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), nullptr,
                                 "Zan: Orlavet");
        mainWindow.CreateEx(WS_EX_APPWINDOW, "Zan: Orlavet", "Zan: Orlavet", WS_POPUP, 0, 0, 640,
                            480, nullptr, nullptr, nullptr, nullptr);
    }
    mainSystem.window = &mainWindow;
    return display.Init(&mainWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
}

// The colour of a palette index on the 8-bit screen.
inline rungame::Rgb Entry(u8 index) {
    const PALETTEENTRY& e = screen8.surface.palette.entries[index];
    return rungame::Rgb{e.peRed, e.peGreen, e.peBlue};
}

} // namespace enginescreen
