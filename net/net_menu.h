// The two-player menu and the setup room's chat, as far as the main menu opens them.
#pragma once

class ChatRoom {
public:
    // Empties the chat before the setup room opens.
    void Init();
};

extern ChatRoom chatRoom;

// The network menu's runner.
void RunNetMenu();
