/*
 * Chooses between the two true-colour surfaces by no24BitMode, read at each call.
 */
#include "campaign/frontend/screen_common.h"

#include "engine/app/display_modes.h"
#include "engine/app/main_system.h"
#include "engine/display/graph_primitive.h"

GGraphPrimitive* TrueColourSurface() {
    return no24BitMode ? &screen16 : &screen24;
}
