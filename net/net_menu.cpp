/*
 * Runs the menu as a loop of Draw and DoEvent until `done` is set; between draws, mouse and key
 * handlers change the state shared below. A click on a field opens a text entry straight on that
 * field's global buffer. A click on host or join enters HostOrJoin, which checks the fields,
 * starts the network and, for a join, runs a second event loop inside the click until OnConnect or
 * a timeout ends it. Settings are read before the screen is built and written after the loop.
 * `done` only ends the loop; what runs next is decided by PushScreen or PopScreen.
 */
#include "net/net_menu.h"

#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/app/screenshot.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/display/sprite.h"
#include "engine/ui/form.h"
#include "engine/ui/text_entry.h"
#include "engine/util/log.h"
#include "net/chat_room.h"
#include "net/net_panel.h"
#include "net/network.h"
#include "platform/winsock.h"
#include "tactical/info_bar_common.h"

#include <cstdio>
#include <cstring>
#include <vector>

char peerAddressText[17] = "127.0.0.1";
char portText[6] = "4242";
char playerName[16] = "";
NetSettings netSettings;
u8 netMenuHost = 0;

namespace NetMenu {
char statusLine[96] = "";
}

namespace {

constexpr u32 kJoinWaitMs = 20000;

// A row's index in kItems is the number its hot spots carry as userData. Rows 0 to 2 are also the
// field numbers used by FieldBuffer, `editing` and the tables below, so the order of rows matters.
struct Item {
    RECT icon;
    RECT field; // empty for the buttons
    i32 spriteHovered;
    i32 spriteNormal; // -1 none
};

// In {0, 0, -1, -1} right is less than left, which is how Build knows to add no second hot spot.
// The last row has no normal sprite, so its picture appears only while it is hovered.
const Item kItems[6] = {
    {{160, 83, 196, 119}, {250, 88, 480, 119}, 0, 1},
    {{160, 144, 196, 180}, {250, 149, 480, 180}, 2, 3},
    {{160, 203, 196, 239}, {250, 208, 480, 239}, 4, 5},
    {{160, 315, 250, 360}, {0, 0, -1, -1}, 6, 7},
    {{390, 315, 480, 360}, {0, 0, -1, -1}, 8, 9},
    {{541, 419, 631, 464}, {0, 0, -1, -1}, 13, -1},
};
// Handed to BeginTextEntry together with the field's buffer, so a larger capacity needs a larger
// buffer as well.
const i32 kCapacities[3] = {16, 5, 15};
const i32 kFieldY[3] = {106, 167, 226};
const POINT kFieldBoxes[3] = {{250, 88}, {250, 149}, {250, 208}};

GForm* panel = nullptr;
std::vector<RectRegion*> hotSpots;
GSpriteComponents* sprites = nullptr;
String labels[6];
String connectText;
i32 hovered = -1;
// 0 while a text entry is open; Click then ignores every item until EntryKey sees Enter or Escape.
u8 inputEnabled = 1;
u8 editing[3] = {0, 0, 0};
u8 done = 0;
// True only during the join loop in HostOrJoin. OnConnect clears it to end that loop, and finding
// it already false tells OnConnect that the attempt was given up.
bool waiting = false;

char* FieldBuffer(i32 field) {
    return field == 0 ? peerAddressText : field == 1 ? portText : playerName;
}

// The screen line is cut to 95 characters, while the log gets the whole text.
void Status(const char* text) {
    std::snprintf(NetMenu::statusLine, sizeof NetMenu::statusLine, "%s", text);
    WriteLogLine("netlog.txt", text);
}

// The text of a field without the entry's cursor.
void FieldText(i32 field, char* out, size_t size) {
    const char* text = FieldBuffer(field);
    size_t length = std::strlen(text);
    // The entry edits the global buffer in place, so strlen would count the cursor too; the
    // entry's own length is used for the one buffer being edited.
    if (textEntry.running && textEntry.buffer == FieldBuffer(field)) {
        length = static_cast<size_t>(textEntry.length);
    }
    length = std::min(length, size - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
}

int MenuKey(u32 ch, i32) {
    if (ch == VK_ESCAPE) {
        done = 1;
        PopScreen();
        network.CloseAll();
    } else if (ch == '~' && panel) {
        TakeScreenshot(panel->surface);
    }
    return 0;
}

// Enter and Escape both just close the field and keep the text as typed. Escape leaves the menu
// only through MenuKey, which gets WM_CHAR back here.
void EntryKey(u32 ch, i32) {
    if (ch == 13 || ch == 27) {
        inputEnabled = 1;
        editing[0] = editing[1] = editing[2] = 0;
        eventHandlers.SetHandler(WM_CHAR, MenuKey);
    } else if (ch == '~' && panel) {
        TakeScreenshot(panel->surface);
    }
}

int HoverOff(Control*, u32, i32, u32) {
    hovered = -1;
    return 0;
}

int HoverOn(Control* control, u32, i32, u32) {
    hovered = static_cast<i32>(control->userData);
    return 0;
}

// A join returns from here only after its wait, up to 20 seconds later. Events handled meanwhile
// can call Click again, and the `waiting` test stops a second attempt from starting inside the
// first.
int Click(Control* control, u32, i32, u32) {
    if (!inputEnabled || waiting) {
        return 0;
    }
    const i32 item = static_cast<i32>(control->userData);
    if (item <= 2) {
        editing[item] = 1;
        inputEnabled = 0;
        NetMenu::statusLine[0] = '\0';
        BeginTextEntry(FieldBuffer(item), kCapacities[item], EntryKey);
    } else if (item == 3 || item == 4) {
        netMenuHost = item == 3 ? 1 : 0;
        NetMenu::HostOrJoin();
    } else if (item == 5) {
        done = 1;
        PopScreen();
    }
    return 0;
}

void Build(GGraphPrimitive* target) {
    LoadTextEntries("text\\netmenu.trc", labels, 6, 0);
    connectText = LoadTextEntry("text\\connect.trc", 0);
    eventHandlers.Clear();
    eventHandlers.SetHandler(WM_CHAR, MenuKey);
    panel = NewNetPanel(target, "net1.gef", HoverOff);
    for (i32 item = 0; item < 6; ++item) {
        // Icon and field carry the same item number, so pointing at or clicking either one has the
        // same effect.
        for (const RECT* rect : {&kItems[item].icon, &kItems[item].field}) {
            if (rect->right < rect->left) {
                continue;
            }
            AddNetHotSpot(panel, hotSpots, *rect, static_cast<u32>(item), HoverOn, Click);
        }
    }
    sprites = new GSpriteComponents();
    sprites->Load(InfoBarPath("netmenu.gpk", kPathStills));
    sprites->SetSurface(target);
}

void Free() {
    FreeNetPanel(panel, hotSpots);
    delete sprites;
    sprites = nullptr;
}

// Needs a live panel. Text is drawn after the sprites so that it lies on top of them.
void Draw() {
    GGraphPrimitive* target = panel->surface;
    target->Lock();
    panel->Draw();
    for (i32 field = 0; field < 3; ++field) {
        DrawNetSprite(sprites, 10 + field, kFieldBoxes[field].x, kFieldBoxes[field].y);
    }
    for (i32 item = 0; item < 6; ++item) {
        const Item& it = kItems[item];
        DrawNetSprite(sprites, hovered == item ? it.spriteHovered : it.spriteNormal, it.icon.left,
                      it.icon.top);
    }
    target->Unlock();
    GFont* font = BarFont(kFontArialFace, 1, 0);
    if (hovered >= 0 && hovered < 6) {
        target->SetColorRgb(255, 255, 255);
        target->DrawText(font, kItems[hovered].icon.left, kItems[hovered].icon.bottom,
                         labels[hovered].Text(), 0);
    }
    for (i32 field = 0; field < 3; ++field) {
        if (editing[field]) {
            target->SetColorRgb(255, 255, 0);
        } else {
            target->SetColorRgb(255, 255, 255);
        }
        // 365 is the middle of the field boxes, which run from x 250 to 480.
        target->DrawText(font, 365, kFieldY[field], FieldBuffer(field), 2);
    }
    target->SetColorRgb(255, 255, 255);
    if (waiting) {
        target->DrawText(font, 320, 240, connectText.Text(), 2);
    } else if (NetMenu::statusLine[0]) {
        target->DrawText(font, 320, 240, NetMenu::statusLine, 2);
    }
    FlipWithPointer(target);
}

// The port of the field: 1 to 65535, or 0 when the text is no such number.
u16 ParsePort(const char* text) {
    if (!text[0]) {
        return 0;
    }
    u32 value = 0;
    for (const char* p = text; *p; ++p) {
        // Testing the value before each further digit keeps it from overflowing: at most 65535 *
        // 10 + 9 is ever reached. "65536" passes the loop, since 6553 was still in range before
        // the last digit, and is turned down by the final range check.
        if (*p < '0' || *p > '9' || value > 65535) {
            return 0;
        }
        value = value * 10 + static_cast<u32>(*p - '0');
    }
    return value >= 1 && value <= 65535 ? static_cast<u16>(value) : 0;
}

} // namespace

// With no file, or one that FromBytes refuses, the three buffers keep what they held: the defaults
// above or the text of an earlier visit.
void NetMenu::LoadSettings() {
    FILE* file = crt::fopen("net.ini", "rb");
    if (!file) {
        return;
    }
    // One byte more than a full record, so that a file that is too long gives a size above kSize
    // instead of passing for an exact one.
    u8 bytes[NetSettings::kSize + 1];
    const size_t size = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    if (!netSettings.FromBytes(bytes, size)) {
        char line[64];
        std::snprintf(line, sizeof line, "net.ini of %zu bytes ignored.", size);
        WriteLogLine("netlog.txt", line);
        return;
    }
    std::snprintf(peerAddressText, sizeof peerAddressText, "%s", netSettings.peerAddress);
    std::snprintf(portText, sizeof portText, "%s", netSettings.port);
    std::snprintf(playerName, sizeof playerName, "%s", netSettings.playerName);
}

// netSettings is updated before the file is opened, so it holds the current fields even when
// nothing can be written.
void NetMenu::SaveSettings() {
    FieldText(0, netSettings.peerAddress, sizeof netSettings.peerAddress);
    FieldText(1, netSettings.port, sizeof netSettings.port);
    FieldText(2, netSettings.playerName, sizeof netSettings.playerName);
    FILE* file = crt::fopen("net.ini", "wb");
    if (!file) {
        return;
    }
    const std::vector<u8> bytes = netSettings.ToBytes();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void NetMenu::OnAccept(u32, u32) {
    inputEnabled = 1;
    done = 1;
}

void NetMenu::OnConnect(u32, u32 error) {
    if (!waiting) {
        // Too late: the wait is over, the player is back in the menu.
        network.CloseAll();
        return;
    }
    waiting = false;
    if (error != 0) {
        char line[96];
        std::snprintf(line, sizeof line, "Could not connect to %s:%s (error %u).", peerAddressText,
                      portText, error);
        Status(line);
        return;
    }
    // Clearing `waiting` ends the inner loop in HostOrJoin, and `done` then ends the outer one in
    // RunNetMenu, which leaves the pushed room to run.
    PushScreen(RunChatRoom);
    inputEnabled = 1;
    done = 1;
}

// Both fields are checked before the network is touched, so a typing mistake costs only a status
// line. Each failure returns with `done` still 0, and the menu goes on.
void NetMenu::HostOrJoin() {
    char address[17];
    char port[6];
    FieldText(0, address, sizeof address);
    FieldText(1, port, sizeof port);
    const u16 portNumber = ParsePort(port);
    // A host needs no peer address, so whatever stands in that field is ignored when hosting.
    if (!netMenuHost && winsock::inet_addr(address) == INADDR_NONE_) {
        char line[96];
        std::snprintf(line, sizeof line, "The address %s is not a dotted address.", address);
        Status(line);
        return;
    }
    if (portNumber == 0) {
        char line[96];
        std::snprintf(line, sizeof line, "The port %s is not a number from 1 to 65535.", port);
        Status(line);
        return;
    }
    NetMenu::statusLine[0] = '\0';
    WriteLogLine("netlog.txt", netMenuHost ? "Hosting Session..." : "Joining Session...");
    network.maximumConnections = 2;
    if (!netMenuHost) {
        network.SetAddress(address);
    }
    network.SetPort(portNumber);
    if (network.Startup() != 0) {
        Status("The network could not be started.");
        return;
    }
    if (netMenuHost) {
        // Set before Listen, so that a peer arriving at once already finds the callback; the same
        // holds for connectCallback and Connect below.
        network.acceptCallback = NetMenu::OnAccept;
        if (network.Listen() != 0) {
            char line[96];
            std::snprintf(line, sizeof line, "Could not listen on port %u.", portNumber);
            Status(line);
            return;
        }
        done = 1;
        PushScreen(RunChatRoom);
        return;
    }
    network.connectCallback = NetMenu::OnConnect;
    if (network.Connect() != 0) {
        Status("Could not start connecting.");
        return;
    }
    // No key acts while the connection is being made.
    eventHandlers.Clear();
    waiting = true;
    // The unsigned difference stays right when the tick count wraps: a start of 0xFFFFFFF0 and a
    // tick of 0x10 give 32 ms.
    const u32 start = GetTickCount();
    while (waiting && GetTickCount() - start < kJoinWaitMs) {
        if (mainSystem.active && panel) {
            Draw();
        }
        mainSystem.DoEvent();
    }
    // Still true only when the time ran out. It is cleared before CloseAll so that a late
    // OnConnect takes its too-late branch.
    if (waiting) {
        waiting = false;
        network.CloseAll();
        char line[96];
        std::snprintf(line, sizeof line, "Nobody answered at %s:%s.", address, port);
        Status(line);
    }
    // After a failure or timeout the menu carries on and needs its keys back; after a success the
    // handlers stay cleared for the next screen.
    if (!done) {
        eventHandlers.SetHandler(WM_CHAR, MenuKey);
    }
}

void RunNetMenu() {
    WriteLogLine("eventlog.txt", "RunNetMenu");
    NetMenu::LoadSettings();
    GGraphPrimitive* target = EnterTrueColour();
    ShowDefaultPointerOn(target);
    Build(target);
    chatRoomEntries = 0;
    // A session left running from an earlier visit is shut down, so HostOrJoin starts afresh.
    if (network.started) {
        network.Shutdown();
    }
    // These variables outlive the screen, so each visit must reset them; a `done` left at 1 would
    // end the loop before the first draw.
    hovered = -1;
    inputEnabled = 1;
    editing[0] = editing[1] = editing[2] = 0;
    done = 0;
    while (!done) {
        if (mainSystem.active) {
            Draw();
        }
        mainSystem.DoEvent();
    }
    // An entry still open must not outlive the menu, so it is ended before the fields are saved
    // and the panel is freed.
    if (textEntry.running) {
        EndTextEntry();
    }
    NetMenu::SaveSettings();
    Free();
    eventHandlers.Clear();
}
