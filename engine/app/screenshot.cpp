/*
 * Saves a surface under the next free screenshot name, then moves the shared counter on so that
 * the next search starts past that name.
 */
#include "engine/app/screenshot.h"

#include "engine/app/main_system.h"
#include "engine/display/graph_primitive.h"
#include "platform/win32.h"

void TakeScreenshot(GGraphPrimitive* surface) {
    if (!surface || surface->width <= 0) {
        return;
    }
    surface->SaveBmp(mainSystem.GetScreenshotName().Text());
    mainSystem.screenshotCounter += 1;
}

bool ScreenshotKey(u32 key, GGraphPrimitive* surface) {
    if (key != VK_SNAPSHOT) {
        return false;
    }
    TakeScreenshot(surface);
    return true;
}
