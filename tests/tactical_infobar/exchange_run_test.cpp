// The item exchange as the exchange order runs it on a started game, headless: two soldiers side
// by side and a bag on the acting soldier's cell, the screen driven by window messages through
// the message pump (list lines, the three arrows, the book, Print Screen, Done), and afterwards the
// tactical screen back in 8 bits on an unchanged screen stack.
#include "engine/app/display_modes.h"
#include "engine/app/screen_stack.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/ui/control.h"
#include "engine/ui/list_box.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/items.h"
#include "model/objects/send_command.h"
#include "model/objects/soldier.h"
#include "model/scenario/scenario.h"
#include "net/relay/game_events.h"
#include "net/relay/net_link.h"
#include "platform/win32.h"
#include "rules/orders/orders.h"
#include "hand.h"
#include "run_game.h"
#include "started_game.h"
#include "tactical/command_menu.h"
#include "tactical/exchange.h"
#include "tactical/info_bar.h"
#include "tactical/info_bar_common.h"
#include "tactical/net_messages.h"
#include "tactical/world.h"
#include "tactical_map_fixture.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using infobartest::Colour;
using infobartest::PackPicture;
using rungame::Occurrences;

constexpr i32 kColumns = 24;
constexpr i32 kRows = 20;

// The failures of the child process, printed before it exits.
std::vector<std::string> failures;
void Check(bool ok, const std::string& what) {
    if (!ok) {
        failures.push_back(what);
    }
}

Scenario* OpenGround() {
    Scenario* s = new Scenario("no-such-map.scn");
    tacticaltest::BuildOpenGround(s, kColumns, kRows);
    s->spriteRenderer.Init(3, kRows);
    return s;
}

template <class T> T* Enter(Scenario* s, T* object) {
    const i16 id = s->NextFreeObjectId(0);
    object->SetId(static_cast<u16>(id));
    s->objectTable[id] = object;
    return object;
}

Soldier* Comrade(Scenario* s, i32 x, i32 y) {
    Soldier* man = Enter(s, new Soldier());
    man->model = 0;
    man->attributes.SetDefaults();
    man->attributes.nation = 0;
    man->attributes.maxActionPoints = 1000;
    man->attributes.actionPoints = 1000;
    man->characterNumber = man->GetId() + 1;
    man->playerControlled = 1;
    man->ai = s->usAI;
    man->SetTileX(static_cast<i8>(x));
    man->SetTileY(static_cast<i8>(y));
    man->SetTileZ(1);
    man->MoveToContainer(s->tileMap->GetCell(x, y));
    s->usObjectsList.Append(man);
    s->livingObjectsList.Add(man);
    return man;
}

// The scripted pointer and keys, queued on the window as the player's hand would give them.
using testhand::Hand;

// The share of a pack picture's drawn pixels that the shot shows at (x0, y0) in the picture's own
// colours, leaving out the pointer's square around (px, py).
double Shown(const rungame::Bmp& shot, const PackPicture& p, i32 x0, i32 y0, i32 px, i32 py) {
    int drawn = 0, same = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const int sx = x0 + x, sy = y0 + y;
            if (!p.Drawn(x, y) ||
                (sx >= px - 20 && sx <= px + 20 && sy >= py - 20 && sy <= py + 20)) {
                continue;
            }
            ++drawn;
            const rungame::Rgb c = shot.Pixel(sx, sy);
            same += Colour{c.r, c.g, c.b} == p.OwnColour(x, y);
        }
    }
    return drawn > 20 ? static_cast<double>(same) / drawn : 0.0;
}

void ExchangeThroughTheOrder() {
    alarm(60); // a screen that never ends fails the test
    TempDir dir;
    infobartest::StartGame();
    ClearScreenStack();
    PushScreen(RunTacticalMission);
    ResetNetLink();
    World* w = new World(WorldMode::kCampaign);
    Scenario* s = OpenGround();
    InstallNetMessageHandlers();
    tacticaltest::Sent().clear();
    gameEvents.SetSendCallback(nullptr);
    gameEvents.SetApplyCallback(&tacticaltest::RecordAndApply);

    // The acting soldier with a rifle and its clip, a comrade east of him with a compass, and on
    // the acting soldier's cell a bag holding a ration.
    Soldier* left = Comrade(s, 5, 5);
    Soldier* right = Comrade(s, 6, 5);
    Cell* ground = s->tileMap->GetCell(5, 5);
    ProjectileWeapon* rifle = Enter(s, new ProjectileWeapon(7));
    rifle->MoveToContainer(left);
    AmmunitionClip* clip = Enter(s, new AmmunitionClip(7));
    clip->MoveToContainer(left);
    EquipmentItem* compass = Enter(s, new EquipmentItem(5));
    compass->MoveToContainer(right);
    EquipmentBag* bag = Enter(s, new EquipmentBag(1));
    bag->SetTileX(5);
    bag->SetTileY(5);
    bag->SetTileZ(1);
    bag->MoveToContainer(ground);
    EquipmentItem* ration = Enter(s, new EquipmentItem(1));
    ration->MoveToContainer(bag);

    GClipBoard measure;
    measure.SetFont(BarFont(kFontCourierNew, 1, 0));
    const i32 line = measure.LineHeight();
    Check(line > 0, "the list font has a line height");
    auto lineY = [line](i32 top, i32 n) { return top + line * n + line / 2; };

    Hand hand;
    hand.Move(100, 400);
    hand.Snap();                    // scr0: the first screen
    hand.Click(60, lineY(111, 1));  // the left list's clip
    hand.Click(622, 35);            // to the right soldier
    hand.Click(480, lineY(111, 1)); // the right list's compass (after his new clip)
    hand.Click(391, 410);           // onto the ground
    hand.Click(260, lineY(246, 0)); // the ground list's ration, in the bag
    hand.Click(208, 35);            // to the left soldier
    hand.Click(512, 450);           // the book, on the compass
    hand.Click(138, 405);           // the book's next page
    hand.Click(520, 405);           // the book's exit
    hand.Move(600, 445);            // the reopened exchange: the pointer on Done
    hand.Snap();                    // scr1: Done lit
    hand.Click(600, 445);

    currentPlayer = left;
    SelectCommand(11);
    w->hoveredX = 6;
    w->hoveredY = 5;
    mouseCursor->shape = PointerShape::kTarget;
    ExecuteExchange();

    // The three moves went as item commands, then the order itself.
    const std::vector<tacticaltest::SentOrder>& sent = tacticaltest::Sent();
    std::vector<i32> types;
    for (const tacticaltest::SentOrder& o : sent) {
        types.push_back(o.type);
    }
    Check(types == std::vector<i32>({29, 30, 29, 11}), "commands 29, 30, 29 and the exchange");
    if (sent.size() == 4) {
        Check(sent[0].objectId == clip->GetId() && sent[0].command.x == (right->GetId() & 0xFF) &&
                  sent[0].command.y == (right->GetId() >> 8) && sent[0].command.IsQueued() == 0,
              "the clip given to the right soldier by his id, not queued");
        Check(sent[1].objectId == compass->GetId() && sent[1].command.x == 5 &&
                  sent[1].command.y == 5 && sent[1].command.IsQueued() == 0,
              "the compass put on the cell (5, 5)");
        Check(sent[2].objectId == ration->GetId() && sent[2].command.x == (left->GetId() & 0xFF) &&
                  sent[2].command.y == (left->GetId() >> 8),
              "the ration given to the left soldier");
        Check(sent[3].objectId == left->GetId(), "the exchange order for the acting soldier");
    }
    Check(clip->GetContainer() == right && right->contents.Contains(clip), "the clip is his");
    Check(compass->GetContainer() == ground && ground->contents.Contains(compass),
          "the compass lies on the ground");
    Check(ration->GetContainer() == left && !bag->contents.Contains(ration),
          "the ration left the bag");
    Check(rifle->GetContainer() == left, "the rifle stayed");
    // The book asked for the compass's page; the exchange was built again after it.
    Check(exchangeBookMode == 1 && exchangeBookEntry == 5, "the book on equipment page 5");
    const std::string log = TempDir::Read("exchlog.txt");
    Check(Occurrences(log, " Left soldier is environment address ") == 5,
          "the soldier log after two builds and three moves");
    Check(Occurrences(log, "Buildlng Ground Inventory after an add...") == 3, "three rebuilds");
    // The tactical screen is back: one runner on the stack, 8 bits, its keys and controls.
    Check(screenStackDepth == 1 && screenStack[0] == RunTacticalMission, "the stack as before");
    Check(displayDepth == 8, "the 8-bit screen");
    Check(controlList.Contains(infoBar), "the bar among the controls");
    Check(eventHandlers.handlers[WM_KEYUP] != nullptr, "the tactical keys");
    Check(mouseCursor->GetSurface() == &screen8 && mouseCursor->GetShape() == 6,
          "the default pointer on the 8-bit screen");
    Check(exchangeScreen == nullptr && exchangeDone, "the loop ended by Done");

    // The pictures of "exchange.gpk" where the screen shows them.
    const std::string pack = "stills/exchange.gpk";
    const PackPicture arrow = infobartest::DecodeEntry(pack, 0);
    const PackPicture lit = infobartest::DecodeEntry(pack, 1);
    const PackPicture bagPicture = infobartest::DecodeEntry(pack, 3);
    const PackPicture riflePicture = infobartest::DecodeEntry("stills/weapons.gpk", 7);
    Check(arrow.ok && lit.ok && bagPicture.ok && riflePicture.ok, "the packs decode");
    const rungame::Bmp first = rungame::ReadBmpFile("scr0.bmp");
    const rungame::Bmp again = rungame::ReadBmpFile("scr1.bmp");
    Check(first.ok && again.ok && first.width == 640 && first.height == 480, "two screenshots");
    if (first.ok && again.ok && arrow.ok && lit.ok && bagPicture.ok && riflePicture.ok) {
        for (const rungame::Bmp* shot : {&first, &again}) {
            const i32 px = shot == &first ? 100 : 600;
            const i32 py = shot == &first ? 400 : 445;
            // The left list is current: its own arrow is off, the other two show the arrow.
            Check(Shown(*shot, arrow, 203, 26, px, py) < 0.5, "no arrow to the left soldier");
            Check(Shown(*shot, arrow, 617, 26, px, py) == 1.0, "the arrow to the right soldier");
            Check(Shown(*shot, arrow, 386, 401, px, py) == 1.0, "the arrow to the ground");
            Check(Shown(*shot, bagPicture, 329, 401, px, py) == 1.0, "the bag on the ground");
            Check(Shown(*shot, riflePicture, 216, 121, px, py) == 1.0, "the rifle's picture");
        }
        Check(Shown(first, lit, 545, 423, 100, 400) < 0.5, "Done unlit under no pointer");
        Check(Shown(again, lit, 545, 423, 600, 445) == 1.0, "Done lit under the pointer");
    }
    currentPlayer = nullptr;
    delete w; // with the Scenario
    for (const std::string& failure : failures) {
        std::fprintf(stderr, "failed: %s\n", failure.c_str());
    }
    std::exit(failures.empty() ? 0 : 1);
}

TEST(ExchangeRun, TheOrderRunsTheScreenThroughTheBookAndRestoresTheTacticalScreen) {
    // A fresh process: the real display and the tests before this one's tactical screens.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExchangeThroughTheOrder(), ::testing::ExitedWithCode(0), "");
}

} // namespace
