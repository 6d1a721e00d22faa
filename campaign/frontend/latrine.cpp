/*
 * Runs one modal screen that shows a 640 by 480 still and redraws it until Esc sets latrineDone.
 * The key handler only changes the screen stack and the flag; the loop notices the flag once
 * DoEvent returns, and the image and handlers are cleaned up after it.
 */
#include "campaign/frontend/latrine.h"

#include "campaign/base/base.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/app/screenshot.h"
#include "engine/display/gsi.h"
#include "engine/ui/control.h"
#include "engine/ui/event_handlers.h"
#include "engine/util/log.h"
#include "tactical/info_bar_common.h"

GraphRegion24* latrineImage = nullptr;
i32 latrineDone = 0;

namespace {

GGraphPrimitive* latrineScreen = nullptr;

int LatrineKeyUp(u32 wParam, i32) {
    ScreenshotKey(wParam, latrineScreen);
    return 0;
}

} // namespace

namespace Latrine {

int OnKey(u32 wParam, i32) {
    if (wParam == 27) {
        // The pop comes before the push, so the base takes this screen's place on the stack.
        PopScreen();
        PushScreen(RunBase);
        latrineDone = 1;
    }
    return 0;
}

} // namespace Latrine

void RunLatrine() {
    WriteLogLine("eventlog.txt", "RunLatrine");
    eventHandlers.Clear();
    eventHandlers.SetHandler(WM_CHAR, Latrine::OnKey);
    eventHandlers.SetHandler(WM_KEYUP, LatrineKeyUp);
    // The true-colour screen the base left in force.
    GGraphPrimitive* screen = EnterTrueColour();
    latrineScreen = screen;
    latrineImage = new GraphRegion24();
    latrineImage->CreateDib(&display, 640, 480);
    const char* still = InfoBarPath("latrine.gef", kPathStills);
    // A two-byte surface needs the still converted at load, so that CopyTo finds matching pixels.
    if (screen->BytesPerPixel() == 2) {
        latrineImage->LoadBmp24To16(still);
    } else {
        latrineImage->LoadBmp24(still);
    }
    // The last visit left this at 1.
    latrineDone = 0;
    while (!latrineDone) {
        screen->Lock();
        latrineImage->CopyTo(screen);
        screen->Unlock();
        screen->Flip();
        mainSystem.DoEvent();
    }
    controlList.Clear();
    latrineImage->Release();
    delete latrineImage;
    latrineImage = nullptr;
    latrineScreen = nullptr;
    eventHandlers.Clear();
}
