// Stand-in: the network menu and the setup room are not built yet; the menu leaves the stack at
// once, back to the main menu, and the chat holds nothing to empty.
#include "net/net_menu.h"

#include "engine/app/screen_stack.h"
#include "engine/util/log.h"

ChatRoom chatRoom;

void ChatRoom::Init() {}

void RunNetMenu() {
    WriteLogLine("eventlog.txt", "RunNetMenu");
    PopScreen();
}
