// Program entry, start-up and shut-down.
#pragma once

#include "platform/win32.h"

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
