/*
 * Provides the Windows entry point, which returns 0 at once.
 */
#include "engine/app/game_main.h"

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return 0;
}
