// The process entry: calls WinMain as Windows would.
#include "engine/app/game_main.h"

#include <string>

int main(int argc, char** argv) {
    std::string commandLine;
    // Starts at 1 because WinMain's command line leaves out the program name.
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            commandLine += ' ';
        }
        commandLine += argv[i];
    }
    // Only its address is used, as a non-null handle that stays valid for the whole run.
    static int instanceMarker;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(&instanceMarker);
    return WinMain(instance, nullptr, commandLine.data(), SW_SHOWDEFAULT);
}
