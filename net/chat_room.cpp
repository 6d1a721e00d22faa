/*
 * Runs the room where two players chat, choose sides, map and soldiers, and start a shared
 * mission. Clicks, chat lines and name announcements become SetupEvent records; SendSetupEvent
 * sends each to the peer and then applies it here through HandleSetupEvent, the same function that
 * applies checked records from the peer, so both machines change their state by one path.
 * RunChatRoom builds the screen, draws and handles events until a handler sets done, then frees
 * it. A host start record leads both machines into StartSequence, which seeds the random source
 * alike and pushes the mission screen.
 */
#include "net/chat_room.h"

#include "campaign/frontend/campaign_aside.h"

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
#include "model/scenario/campaign.h"
#include "model/scenario/mission.h"
#include "model/scenario/play_setup.h"
#include "net/net_menu.h"
#include "net/net_soldier_select.h"
#include "net/net_panel.h"
#include "net/network.h"
#include "tactical/info_bar_common.h"
#include "tactical/world.h"

#include <cstdio>
#include <cstring>
#include <vector>

ChatRoom chatRoom;
ChatMsgListing* chatListing = nullptr;
// While this is above zero, RunChatRoom skips Init, so coming back from the soldier selection
// keeps names, sides, picks, ready flags and chat lines.
i32 chatRoomEntries = 0;
char chatLine[51] = "";

namespace {

// For each entry to the room the own name is sent at most 20 times, with more than 1000 ms between
// sends, so a peer that connects a little later still learns it.
constexpr i32 kMaxAnnouncements = 20;
constexpr u32 kAnnouncementSpacingMs = 1000;

// The position in this table is the item number that Click, hovered and kLabelOf use, so the order
// must match them: 0 swaps sides, 1 and 2 are the ready marks, 3 and 4 the soldier selections, 5
// and 6 the previous and next map, 7 starts and 8 leaves.
const RECT kHotSpots[9] = {
    {237, 13, 273, 49},   {13, 13, 49, 49},     {332, 13, 368, 49},
    {13, 57, 49, 93},     {332, 57, 368, 93},   {224, 126, 240, 158},
    {224, 167, 240, 199}, {275, 419, 365, 464}, {541, 419, 631, 464},
};

GForm* panel = nullptr;
std::vector<RectRegion*> hotSpots;
GSpriteComponents* sprites = nullptr;
GSpriteComponents* mapPicture = nullptr;
String labels[6];
// One row for each map: texts 0 and 2 are drawn as single lines above and below the wrapped text
// 1.
String mapTexts[9][3];
// An index into kHotSpots, or -1 when the pointer is on none of them.
i32 hovered = -1;
// Handlers set this when they push or pop a screen; RunChatRoom then leaves its loop and frees the
// room.
u8 done = 0;
i32 announcements = 0;
u32 lastAnnouncement = 0;
// A type 3 has said the peer left, so the loss adds no second line.
bool peerSaidLeft = false;
// The held generator of the start: both machines draw the set-up from the start's seed.
RandomSource heldPrevious = nullptr;
bool holding = false;

// Player 0 is the host and player 1 the client. A localPlayer other than 1 counts as 0, so the
// result can index netPlayers directly.
i16 Local() {
    return localPlayer == 1 ? 1 : 0;
}
i16 Peer() {
    return static_cast<i16>(1 - Local());
}

void AddLine(const char* text) {
    if (chatListing) {
        chatListing->AddLine(String(text));
    }
}

void SaidBy(i32 player, const char* what) {
    char line[96];
    std::snprintf(line, sizeof line, "<%s>%s", netPlayers[player & 1].name, what);
    AddLine(line);
}

// The caller owns the event until it hands it to SendSetupEvent or HandleSetupEvent, which deletes
// it. Records that carry text have it written by the caller first.
SetupEvent* NewEvent(u32 type, u8 player, u8 value) {
    SetupEvent* event = new SetupEvent;
    event->type = type;
    event->player = player;
    event->value = value;
    return event;
}

void LoadMapPicture() {
    delete mapPicture;
    mapPicture = new GSpriteComponents();
    // A map index outside 0 to 8 falls back to map 0, here as in Draw and StartSequence, so the
    // tables are not read past their ends.
    const i32 index = chatRoom.mapIndex >= 0 && chatRoom.mapIndex <= 8 ? chatRoom.mapIndex : 0;
    mapPicture->LoadOne(InfoBarPath("tmaps.gpk", kPathStills),
                        static_cast<u32>(netMapFrames[index]));
    // The surface comes from the panel, so Build must create the panel before it calls this.
    if (panel) {
        mapPicture->SetSurface(panel->surface);
    }
    if (Sprite* picture = mapPicture->GetSprite(0)) {
        picture->SetX(110);
        picture->SetY(106);
    }
}

// The argument is ignored and the plain rand() value returned. Two machines with the same seed
// agree only as long as they make the same draws in the same order.
u32 HeldRandom(u32) {
    return static_cast<u32>(crt::rand());
}

// The set-up draws of both machines come from the start's seed until the mission's scenario is
// built (its relay is in); then each returns to its clock.
void HoldRandom(u32 seed) {
    // The previous source is saved only by the first hold. A second start before the release would
    // otherwise save HeldRandom itself, and the release could then never bring the real source
    // back.
    if (!holding) {
        heldPrevious = randomSource;
    }
    holding = true;
    crt::srand(seed);
    randomSource = HeldRandom;
    // Releases the hold and then removes itself, so it acts once for each start.
    network.missionReaderInstalled = [] {
        if (holding) {
            randomSource = heldPrevious;
            holding = false;
        }
        network.missionReaderInstalled = nullptr;
    };
}

void StartSequence(u32 seed) {
    // A selection still open closes as its done button would, so the mission runs above the
    // room. A campaign in play is kept aside for the main menu, the last two-player game's
    // records go, and stale ready flags would start a machine still on its score screen.
    NetSoldierSelect::EndIfRunning();
    SetCampaignAsideForTwoPlayerGame();
    currentMission = new Mission(0);
    chatRoom.ready[0] = chatRoom.ready[1] = 0;
    HoldRandom(seed);
    const i16 map = chatRoom.mapIndex >= 0 && chatRoom.mapIndex <= 8 ? chatRoom.mapIndex : 0;
    netMapIndex = map;
    scenarioNumber = netMapFrames[map];
    // ApplyPicks writes into saveGame and returns without effect when it is null, so the campaign
    // must exist first.
    saveGame = new Campaign();
    ChatRoom::ApplyPicks();
    saveGame->mapGrid = currentMission->mapGrid;
    saveGame->missionNumber = currentMission->missionNumber;
    saveGame->primaryMissionAct = static_cast<u8>(currentMission->missionNumber & 0xFF);
    done = 1;
    if (textEntry.running) {
        EndTextEntry();
    }
    missionKind = 3;
    char line[96];
    std::snprintf(line, sizeof line, "Two-player game starts on map %d.", map);
    WriteLogLine("netlog.txt", line);
    PushScreen(RunTacticalMission);
}

// The host starts: the set-up travels in the start record and both run from it.
void HostStart() {
    SetupEvent* event = NewEvent(SetupEventType::kStart, 0, StartValue::kHostStart);
    StartSetup setup;
    // Drawn once, on the host alone, and carried in the record, so both machines seed from the
    // same number.
    setup.seed = mainSystem.Random(0x7FFFFFFF);
    setup.map = static_cast<u8>(chatRoom.mapIndex);
    for (int p = 0; p < 2; ++p) {
        setup.sides[p] = static_cast<u8>(netPlayers[p].side);
        for (int i = 0; i < 12; ++i) {
            setup.picks[p][i] = static_cast<i8>(netPlayers[p].GetPick(static_cast<i16>(i)));
        }
    }
    setup.Put(event);
    ChatRoom::SendSetupEvent(event);
}

void Refuse(const char* why) {
    // NoteBadRecord decides whether this record is reported; when it returns false, nothing
    // appears in the chat or the log.
    if (network.NoteBadRecord(why)) {
        SaidBy(Peer(), " sent a bad record.");
        char line[64];
        std::snprintf(line, sizeof line, "%s sent a bad record.", netPlayers[Peer()].name);
        WriteLogLine("netlog.txt", line);
    }
}

int RoomKey(u32 ch, i32) {
    if (ch == VK_ESCAPE) {
        done = 1;
        PopScreen();
        network.Shutdown();
    } else if (ch == '~' && panel) {
        TakeScreenshot(panel->surface);
    }
    return 0;
}

int HoverOff(Control*, u32, i32, u32) {
    hovered = -1;
    return 0;
}

int HoverOn(Control* control, u32, i32, u32) {
    hovered = static_cast<i32>(control->userData);
    return 0;
}

bool IsHost() {
    return Local() == 0;
}

// Throws away the half-typed line and stops the entry before another screen takes over;
// RunChatRoom begins a new one on return.
void EndChatLine() {
    chatLine[0] = '\0';
    if (textEntry.running) {
        EndTextEntry();
    }
}

int Click(Control* control, u32, i32, u32) {
    const i32 item = static_cast<i32>(control->userData);
    switch (item) {
    case 0:
        if (IsHost() && chatRoom.peerPresent) {
            // Read before the first send, because SendSetupEvent changes netPlayers[0].side at
            // once. With s = 0, player 0 gets side 1 and player 1 gets side 0. Each kSetSide also
            // clears that player's picks.
            const i16 s = netPlayers[0].side;
            ChatRoom::SendSetupEvent(NewEvent(SetupEventType::kSetSide, 0, static_cast<u8>(1 - s)));
            ChatRoom::SendSetupEvent(NewEvent(SetupEventType::kSetSide, 1, static_cast<u8>(s)));
        }
        break;
    case 1:
    case 2:
        // Each player can toggle only his own mark: item 1 needs the host and item 2 the client,
        // so p = item - 1 is the local player's number.
        if ((item == 1) == IsHost()) {
            const i32 p = item - 1;
            ChatRoom::SendSetupEvent(
                NewEvent(chatRoom.ready[p] ? SetupEventType::kNotReady : SetupEventType::kReady,
                         static_cast<u8>(p), 0));
        }
        break;
    case 5:
    case 6:
        // A further map change waits until the client has acknowledged the last one, which keeps
        // quick clicks from running ahead of it.
        if (IsHost() && chatRoom.peerPresent && chatRoom.mapAcknowledged) {
            // From map 3, item 5 gives 2 and item 6 gives 4. At map 0, item 5 gives -1 and nothing
            // is sent.
            const i16 next = static_cast<i16>(chatRoom.mapIndex + (item == 5 ? -1 : 1));
            if (next >= 0 && next <= 8) {
                ChatRoom::SendSetupEvent(
                    NewEvent(SetupEventType::kSetMap, static_cast<u8>(next), 0));
                chatRoom.mapAcknowledged = 0;
            }
        }
        break;
    case 7:
        if (chatRoom.ready[0] && chatRoom.ready[1]) {
            if (IsHost()) {
                HostStart();
            } else {
                // The client cannot start by itself. Its request does nothing when applied
                // locally; the host answers it with a start record of its own.
                ChatRoom::SendSetupEvent(NewEvent(SetupEventType::kStart, 1, StartValue::kRequest));
            }
        }
        break;
    case 3:
    case 4:
        // Each player opens his own selection; the host's only with a peer in the room.
        if ((item == 3) == IsHost() && (!IsHost() || chatRoom.peerPresent)) {
            done = 1;
            EndChatLine();
            PushScreen(RunNetSoldierSelect);
        }
        break;
    case 8:
        EndChatLine();
        ChatRoom::SendSetupEvent(NewEvent(SetupEventType::kLeft, static_cast<u8>(Local()), 0));
        done = 1;
        PopScreen();
        break;
    default:
        break;
    }
    return 0;
}

void Build(GGraphPrimitive* target) {
    panel = NewNetPanel(target, "chat.gef", HoverOff);
    for (i32 i = 0; i < 9; ++i) {
        AddNetHotSpot(panel, hotSpots, kHotSpots[i], static_cast<u32>(i), HoverOn, Click);
    }
    LoadTextEntries("text\\chatroom.trc", labels, 6, 0);
    for (i32 map = 0; map < 9; ++map) {
        char name[32];
        // The files are numbered from 1, so map 0 reads netscn1 and map 8 reads netscn9.
        std::snprintf(name, sizeof name, "Text\\netscn%d.trc", map + 1);
        LoadTextEntries(name, mapTexts[map], 3, 0);
    }
    LoadMapPicture();
    eventHandlers.SetHandler(WM_CHAR, RoomKey);
    sprites = new GSpriteComponents();
    sprites->Load(InfoBarPath("chat.gpk", kPathStills));
    sprites->SetSurface(target);
    network.acceptCallback = ChatRoom::AnnounceJoin;
    network.lossCallback = ChatRoom::OnLoss;
}

void Free() {
    FreeNetPanel(panel, hotSpots);
    delete sprites;
    sprites = nullptr;
    delete mapPicture;
    // LoadMapPicture deletes the old picture itself, so a pointer left here would be deleted
    // twice.
    mapPicture = nullptr;
}

void Draw() {
    GGraphPrimitive* target = panel->surface;
    const bool host = IsHost();
    // Needs the acknowledgement as well as both ready marks, so the start button stays plain while
    // a map change is under way.
    const bool startShown = chatRoom.ready[0] && chatRoom.ready[1] && chatRoom.mapAcknowledged;
    target->Lock();
    panel->Draw();
    if (netPlayers[0].side == 0) {
        // The sprite tells both the side and the hover: 0 or 1 while the host's side is 0, 3 or 4
        // otherwise. The client never sees the highlighted one, as only the host can swap.
        DrawNetSprite(sprites, host && hovered == 0 ? 0 : 1, 237, 13);
        DrawNetSprite(sprites, 5, 589, 13);
    } else {
        DrawNetSprite(sprites, host && hovered == 0 ? 3 : 4, 237, 13);
        DrawNetSprite(sprites, 2, 589, 13);
    }
    if (chatRoom.ready[0]) {
        DrawNetSprite(sprites, 6, 13, 13);
    }
    if (chatRoom.ready[1]) {
        DrawNetSprite(sprites, 7, 332, 13);
    }
    if (host && hovered == 3) {
        DrawNetSprite(sprites, 8, 13, 57);
    }
    if (!host && hovered == 4) {
        DrawNetSprite(sprites, 9, 332, 57);
    }
    if (host && hovered == 5) {
        DrawNetSprite(sprites, 10, 224, 126);
    }
    if (host && hovered == 6) {
        DrawNetSprite(sprites, 11, 224, 167);
    }
    if (startShown && hovered == 7) {
        DrawNetSprite(sprites, 12, 275, 419);
    }
    if (hovered == 8) {
        DrawNetSprite(sprites, 13, 541, 419);
    }
    if (Sprite* picture = mapPicture ? mapPicture->GetSprite(0) : nullptr) {
        picture->Draw();
    }
    target->Unlock();

    GFont* font = BarFont(kFontArialFace, 1, 0);
    target->SetColorRgb(255, 255, 255);
    // The hovered item's label; the swap and map labels only on the host, the start label
    // only while the start shows.
    static const i32 kLabelOf[9] = {0, -1, -1, 1, 1, 2, 3, 4, 5};
    if (hovered >= 0 && kLabelOf[hovered] >= 0) {
        const bool hostOnly = hovered == 0 || hovered == 5 || hovered == 6;
        if ((!hostOnly || host) && (hovered != 7 || startShown)) {
            const RECT& r = kHotSpots[hovered];
            // The map buttons stand one above the other, so their label goes to the right instead
            // of below. For item 5 that is x = 240 + 4 = 244 and y = (126 + 158) / 2 - 6 = 136.
            if (hovered == 5 || hovered == 6) {
                target->DrawText(font, r.right + 4, (r.top + r.bottom) / 2 - 6,
                                 labels[kLabelOf[hovered]].Text(), 0);
            } else {
                target->DrawText(font, r.left, r.bottom, labels[kLabelOf[hovered]].Text(), 0);
            }
        }
    }
    char count[16];
    std::snprintf(count, sizeof count, "%d / 12", netPlayers[0].pickCount);
    target->DrawText(font, 69, 67, count, 0);
    std::snprintf(count, sizeof count, "%d / 12", netPlayers[1].pickCount);
    target->DrawText(font, 388, 67, count, 0);
    target->DrawText(font, 69, 23, netPlayers[0].name, 0);
    target->DrawText(font, 388, 23, netPlayers[1].name, 0);
    target->SetColorRgb(255, 255, 0);
    target->DrawTextClipped(font, 335, 624, 390, chatLine);
    if (chatListing) {
        for (i32 i = 0; i < chatListing->lineCount; ++i) {
            target->DrawTextClipped(font, 335, 624, 86 + 15 * (i + 1),
                                    chatListing->lines[i].Text());
        }
    }
    const i32 map = chatRoom.mapIndex >= 0 && chatRoom.mapIndex <= 8 ? chatRoom.mapIndex : 0;
    target->SetColorRgb(255, 255, 255);
    target->DrawText(font, 158, 230, mapTexts[map][0].Text(), 2);
    const RECT description{16, 250, 300, 360};
    target->DrawTextWrapped(font, description, mapTexts[map][1].Text(), 0);
    target->DrawText(font, 158, 370, mapTexts[map][2].Text(), 2);
    FlipWithPointer(target);
}

} // namespace

ChatMsgListing::ChatMsgListing() {
    Clear();
}

// Once the listing is full, the lines move up by one and the oldest is lost; lineCount then stays
// at kLines.
void ChatMsgListing::AddLine(const String& line) {
    if (lineCount < kLines) {
        lines[lineCount++] = line;
        return;
    }
    for (i32 i = 0; i + 1 < kLines; ++i) {
        lines[i] = lines[i + 1];
    }
    lines[kLines - 1] = line;
}

void ChatMsgListing::Clear() {
    for (String& line : lines) {
        line = " ";
    }
    lineCount = 0;
}

void ChatRoom::Init() {
    delete chatListing;
    chatListing = new ChatMsgListing();
    netPlayers[0].Reset();
    netPlayers[1].Reset();
    const bool host = netMenuHost != 0;
    // The peer has a placeholder name until its kSetName record arrives.
    netPlayers[0].SetName(host ? playerName : "HostPlayer");
    netPlayers[1].SetName(host ? "ClientPlayer" : playerName);
    localPlayer = host ? 0 : 1;
    netPlayers[0].side = 0;
    netPlayers[1].side = 1;
    chatRoom.ready[0] = chatRoom.ready[1] = 0;
    chatRoom.mapIndex = 0;
    chatRoom.joined[0] = chatRoom.joined[1] = chatRoom.joinedFurther = 0;
    chatRoom.peerPresent = 0;
    peerSaidLeft = false;
    network.SetReadCallback(ChatRoom::ReceiveSetupEvent, GNetwork::kSetupRecordSize);
}

// Takes over the event, which is deleted by the time this returns. The record must be turned into
// bytes before HandleSetupEvent, which deletes it. When the network is not started, the event is
// still applied locally.
void ChatRoom::SendSetupEvent(SetupEvent* event) {
    if (!event) {
        return;
    }
    if (network.started) {
        u8 bytes[SetupEvent::kSize];
        event->ToBytes(bytes);
        network.Send(bytes, SetupEvent::kSize);
    }
    HandleSetupEvent(event);
}

// A record that is absent or cannot be decoded is dropped silently; one that decodes but fails
// CheckPeerEvent is also counted through Refuse. Only a record that passes both goes on, and its
// ownership with it.
void ChatRoom::ReceiveSetupEvent(u32, u32) {
    u32 size = 0;
    const u8* record = network.ReceivedRecord(&size);
    SetupEvent* event = new SetupEvent;
    if (!record || !event->FromBytes(record, size)) {
        delete event;
        return;
    }
    if (const char* why = CheckPeerEvent(*event, Peer())) {
        delete event;
        Refuse(why);
        return;
    }
    HandleSetupEvent(event, true);
}

// Owns the event and deletes it on every way out. fromPeer separates a received record from the
// local copy of one just sent; the peer's map change, for example, needs an answer and the local
// one does not.
void ChatRoom::HandleSetupEvent(SetupEvent* event, bool fromPeer) {
    if (!event) {
        return;
    }
    using namespace SetupEventType;
    const u32 type = event->type;
    const i32 player = event->player & 1;
    // From this machine's start to its mission's end the set-up stays as it started.
    const bool frozen = network.localPhase == GNetwork::Phase::Mission;
    // Only these types are dropped during a mission, and only from the peer; chat, names and
    // leaving still get through.
    const bool change = type == kSetMap || type == kReady || type == kNotReady ||
                        type == kSetSide || type == kAddPick || type == kRemovePick;
    if (fromPeer && frozen && change) {
        delete event;
        return;
    }
    switch (type) {
    case kMapAcknowledged:
        chatRoom.mapAcknowledged = 1;
        break;
    case kSetMap:
        if (fromPeer) {
            // The acknowledgement goes first, so the host never sees the map before it.
            SendSetupEvent(NewEvent(kMapAcknowledged, 0, 0));
        }
        if (event->player <= 8) {
            chatRoom.mapIndex = event->player;
            LoadMapPicture();
        }
        break;
    case kLeft:
        SaidBy(player, " Left the game.");
        if (fromPeer) {
            peerSaidLeft = true;
        }
        break;
    case kReady:
        chatRoom.ready[player] = 1;
        break;
    case kNotReady:
        chatRoom.ready[player] = 0;
        break;
    case kStart:
        if (event->value == StartValue::kHostStart) {
            StartSetup setup;
            // Take returns a reason when it refuses the record and null when it fills setup. A
            // local start skips the check and is only read back below for its seed.
            if (const char* why = fromPeer ? setup.Take(*event) : nullptr) {
                Refuse(why);
                network.LoseConnection("a refused start");
                break;
            }
            if (fromPeer) {
                // The client adopts the host's set-up and answers with its marker.
                chatRoom.mapIndex = setup.map;
                for (int p = 0; p < 2; ++p) {
                    netPlayers[p].side = setup.sides[p];
                    // The record holds the whole selection, so old picks go first; negative
                    // entries are empty places and are skipped.
                    netPlayers[p].ClearPicks();
                    for (i8 pick : setup.picks[p]) {
                        if (pick >= 0) {
                            netPlayers[p].AddPick(pick);
                        }
                    }
                }
                SendSetupEvent(NewEvent(kStart, 1, StartValue::kClientMarker));
            } else {
                setup.Take(*event);
            }
            StartSequence(setup.seed);
        } else if (event->value == StartValue::kRequest && fromPeer && IsHost() &&
                   chatRoom.ready[0] && chatRoom.ready[1] && !frozen) {
            HostStart();
        }
        break;
    case kSetSide:
        netPlayers[player].side = event->value & 1;
        // The picks belong to the old side, so setting a side empties them, even when the side
        // stays the same.
        netPlayers[player].ClearPicks();
        break;
    case kSetName: {
        // Copies 14 bytes into 15 zeroed ones, so the name ends properly even when the record's
        // text has no terminator.
        char name[15] = {};
        std::memcpy(name, event->text, 14);
        netPlayers[player].SetName(name);
        break;
    }
    case kChat: {
        char text[SetupEvent::kTextSize + 1] = {};
        std::memcpy(text, event->text, SetupEvent::kTextSize);
        char line[96];
        std::snprintf(line, sizeof line, "<%s> %s", netPlayers[player].name, text);
        AddLine(line);
        break;
    }
    case kAddPick:
        if (event->value <= 23) {
            netPlayers[player].AddPick(event->value);
        }
        break;
    case kRemovePick:
        netPlayers[player].RemovePick(event->value);
        break;
    default:
        // 2 and 8 are sent by nobody; 13 and up mean nothing.
        break;
    }
    delete event;
}

// Runs on an accepted connection. Marking the peer as present opens the host's swap, map and
// selection buttons, and setting mapAcknowledged lets the first map change go out without waiting
// for an answer.
void ChatRoom::AnnounceJoin(u32, u32) {
    SetupEvent* joined = NewEvent(SetupEventType::kChat, static_cast<u8>(Peer()), 0);
    std::snprintf(joined->text, sizeof joined->text, "--Player Joined--");
    SendSetupEvent(joined);
    SetupEvent* name = NewEvent(SetupEventType::kSetName, static_cast<u8>(Local()), 0);
    std::memcpy(name->text, netPlayers[Local()].name, 15);
    SendSetupEvent(name);
    chatRoom.peerPresent = 1;
    chatRoom.mapAcknowledged = 1;
    peerSaidLeft = false;
}

// Fills the twelve soldier records from the local player's picks alone, slot by slot, so the two
// machines hold different soldiers in saveGame.
void ChatRoom::ApplyPicks() {
    if (!saveGame) {
        return;
    }
    for (i32 i = 0; i < 12; ++i) {
        CampaignSoldierRecord& record = saveGame->soldiers[i];
        record.landingResult = 1;
        record.fate = 0;
        record.characterNumber = static_cast<i8>(netPlayers[Local()].GetPick(static_cast<i16>(i)));
    }
}

// Enter sends the line, even an empty one, and begins a new entry; Tab clears the listing on this
// machine only; Escape leaves the room and shuts the network down, as in RoomKey.
void ChatRoom::OnChatKey(u32 ch, i32) {
    if (ch == 13) {
        SetupEvent* event = NewEvent(SetupEventType::kChat, static_cast<u8>(Local()), 0);
        std::memcpy(event->text, chatLine, SetupEvent::kTextSize);
        // Forces a terminator, since a line that fills the whole field would arrive without one.
        event->text[SetupEvent::kTextSize - 1] = '\0';
        SendSetupEvent(event);
        chatLine[0] = '\0';
        BeginTextEntry(chatLine, 49, ChatRoom::OnChatKey);
    } else if (ch == 9) {
        if (chatListing) {
            chatListing->Clear();
        }
    } else if (ch == 27) {
        done = 1;
        PopScreen();
        network.Shutdown();
    }
}

void ChatRoom::OnLoss() {
    if (!peerSaidLeft) {
        SaidBy(Peer(), " Left the game.");
    }
    peerSaidLeft = true;
    // Withdrawing the peer's mark hides the start, and with no peer present the host's swap, map
    // and selection buttons stop acting.
    chatRoom.ready[Peer()] = 0;
    chatRoom.peerPresent = 0;
}

void RunChatRoom() {
    WriteLogLine("eventlog.txt", "RunChatRoom");
    if (chatRoomEntries < 1) {
        ChatRoom::Init();
        ++chatRoomEntries;
    }
    GGraphPrimitive* target = EnterTrueColour();
    ShowDefaultPointerOn(target);
    // Must come before Build, which installs the room's key handler.
    eventHandlers.Clear();
    Build(target);
    chatLine[0] = '\0';
    BeginTextEntry(chatLine, 50, ChatRoom::OnChatKey);
    // Set on each entry, because Init does it only on the first and another screen may have put
    // its own callback there.
    network.SetReadCallback(ChatRoom::ReceiveSetupEvent, GNetwork::kSetupRecordSize);
    done = 0;
    announcements = 0;
    // Counting from now puts the first announcement more than a second after entry.
    lastAnnouncement = GetTickCount();
    while (!done) {
        if (announcements < kMaxAnnouncements &&
            GetTickCount() - lastAnnouncement > kAnnouncementSpacingMs) {
            SetupEvent* name = NewEvent(SetupEventType::kSetName, static_cast<u8>(Local()), 0);
            std::memcpy(name->text, netPlayers[Local()].name, 15);
            ChatRoom::SendSetupEvent(name);
            ++announcements;
            lastAnnouncement = GetTickCount();
        }
        if (mainSystem.active && !done) {
            Draw();
        }
        if (!done) {
            mainSystem.DoEvent();
        }
    }
    // Freed only here, after the loop, because Click runs from a control of the panel and must not
    // destroy it under itself.
    Free();
}
