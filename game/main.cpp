// The process entry: calls WinMain as Windows would, then releases the platform layer.
#include "game/game_main.h"
#include "platform/backend.h"

#include <string>

int main(int argc, char** argv) {
    // Windows hands over the command line without the program name: the arguments separated
    // by single spaces, quoted when they hold a space.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            commandLine += ' ';
        }
        const std::string argument = argv[i];
        if (argument.empty() || argument.find(' ') != std::string::npos) {
            commandLine += '"' + argument + '"';
        } else {
            commandLine += argument;
        }
    }
    static int instanceMarker;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(&instanceMarker);
    const int result = WinMain(instance, nullptr, commandLine.data(), SW_SHOWDEFAULT);
    platform::Shutdown();
    return result;
}
