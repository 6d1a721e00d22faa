// The tactical screen: frame pacing, the message timer, edge and arrow scrolling, the bar's Tab
// cycle, the keys' gates, the typed codes, the mouse action modes, the mini-map, the icons and
// the effects.
#include "screen_fixture.h"

#include "engine/app/display_modes.h"
#include "engine/display/graph_primitive.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/text_entry.h"
#include "platform/backend.h"
#include "tactical/front_end.h"
#include "tools/image_writers.h"
#include "engine_screen.h"

#include <cstring>
#include <string>

namespace screentest {
namespace {

TEST(WorldPacing, AFrameIsDueOnlyAfterMoreThan18Ms) {
    EXPECT_FALSE(World::FrameDue(1018, 1000));
    EXPECT_TRUE(World::FrameDue(1019, 1000));
    // Across the tick count's wrap the difference is still 19.
    EXPECT_TRUE(World::FrameDue(3, 0xFFFFFFF0u));
    EXPECT_FALSE(World::FrameDue(2, 0xFFFFFFF0u));
}

TEST_F(ScreenTest, SixtySecondsOfTheLoopDrawAFrameEvery19Ms) {
    // The flip queues its picture for the next 60 Hz refresh and returns: a frame waits only for
    // the 18 ms to pass, not for a second refresh (which made it 30 frames a second).
    ASSERT_EQ(enginescreen::BringUpEngine(), 0);
    displayDepth = 0;
    SetDisplayMode8();
    ASSERT_NE(screen8.surface.primary, nullptr);
    std::strcpy(w->messageLine, "cadence");
    constexpr i32 kTimer = 1 << 20;
    w->messageTimer = kTimer;
    mainSystem.active = 1;
    w->quit = 0;
    const u32 end = GetTickCount() + 60000;
    const int id = platform::AddClockListener([&](u32 now) {
        if (static_cast<i32>(now - end) >= 0) {
            w->quit = 1;
        }
    });
    w->lastFrameTime = GetTickCount();
    w->RunLoop();
    platform::RemoveClockListener(id);
    // The message line counts two a frame: once where it is drawn, once at the frame's end.
    const i32 frames = (kTimer - w->messageTimer) / 2;
    EXPECT_GE(frames, 3000) << frames;
    EXPECT_LE(frames, 60000 / 19 + 1);
    w->quit = 0;
}

TEST_F(ScreenTest, AMessageLineOf500ShowsFor250Frames) {
    std::strcpy(w->messageLine, "hello");
    w->messageTimer = 500;
    int frames = 0;
    while (w->messageTimer > 0 && frames < 1000) {
        w->RunFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 250);
}

TEST_F(ScreenTest, EdgeScrollingByThePointerPositionOfTheFrame) {
    struct Case {
        i32 x, y;
        i32 dx, dy; // the expected direction of the view's move
    };
    const Case cases[] = {
        {10, 5, -1, -1}, {10, 200, 0, 0}, {636, 200, 1, 0}, {635, 200, 0, 0},
        {635, 5, 1, -1}, {9, 476, -1, 1}, {320, 475, 0, 0},
    };
    for (const Case& c : cases) {
        w->ScrollTo(40, 38);
        const i32 x0 = w->viewX;
        const i32 y0 = w->viewY;
        mainSystem.mouseX = c.x;
        mainSystem.mouseY = c.y;
        w->RunFrame();
        const i32 dx = (w->viewX > x0) - (w->viewX < x0);
        const i32 dy = (w->viewY > y0) - (w->viewY < y0);
        EXPECT_EQ(dx, c.dx) << c.x << "," << c.y;
        EXPECT_EQ(dy, c.dy) << c.x << "," << c.y;
        // One step of the renderer's speed, so the view moves in whole 16-pixel steps.
        EXPECT_EQ((w->viewX - x0) % 16, 0);
    }
    // With the command menu open nothing scrolls.
    w->ScrollTo(40, 38);
    w->commandMenuOpen = 1;
    const i32 x0 = w->viewX;
    mainSystem.mouseX = 2;
    mainSystem.mouseY = 2;
    w->RunFrame();
    EXPECT_EQ(w->viewX, x0);
    w->commandMenuOpen = 0;
}

TEST_F(ScreenTest, ArrowKeysScrollAlsoWithTheChatLineOpen) {
    w->ScrollTo(40, 38);
    w->chatOpen = 1;
    const i32 x0 = w->viewX;
    w->OnKeyDown(VK_RIGHT);
    EXPECT_EQ(w->viewX, x0 + 16);
    // The view update follows: the mini-map's view rectangle starts at the first visible column.
    EXPECT_EQ(w->miniMapView[0], kMiniMapX + scenario->tileRenderer.GetFirstColumn());
    w->chatOpen = 0;
}

TEST_F(ScreenTest, TabCyclesBarMiniMapAndFullScreen) {
    ASSERT_TRUE(infoBar->IsEnabled());
    Release(VK_TAB);
    EXPECT_FALSE(infoBar->IsEnabled());
    EXPECT_EQ(w->mapPanel.bottom, 479);
    EXPECT_EQ(scenario->tileRenderer.GetViewportHeight(), 480);
    EXPECT_EQ(w->miniMapShown, 1);
    Release(VK_TAB);
    EXPECT_EQ(w->miniMapShown, 0);
    Release(VK_TAB);
    EXPECT_TRUE(infoBar->IsEnabled());
    EXPECT_EQ(w->mapPanel.bottom, 351);
    EXPECT_EQ(scenario->tileRenderer.GetViewportHeight(), 352);
    EXPECT_EQ(w->miniMapShown, 1);
    // Back from the full screen with the bar in another view: no mini-map.
    Release(VK_TAB);
    Release(VK_TAB);
    infoBar->mode = InfoBarMode::kSoldier;
    Release(VK_TAB);
    EXPECT_EQ(w->miniMapShown, 0);
}

TEST_F(ScreenTest, TypedCodesNeedAnEmptyBufferFirst) {
    // A released arrow key is typed too: the code no longer matches.
    Release(VK_LEFT);
    Type("ZEBRA");
    EXPECT_EQ(revealAll, 0);
    Release(VK_BACK);
    EXPECT_STREQ(w->typedCode, "");
    Type("ZEBRA");
    EXPECT_EQ(revealAll, 1);
    EXPECT_STREQ(w->typedCode, "");
    Type("MURKILY");
    EXPECT_EQ(revealAll, 0);
}

TEST_F(ScreenTest, TheEightiethTypedCharacterEmptiesTheBufferAndIsLost) {
    for (int i = 0; i < 79; ++i) {
        Release('Q');
    }
    EXPECT_EQ(std::strlen(w->typedCode), 79u);
    Release('Q');
    EXPECT_STREQ(w->typedCode, "");
}

TEST_F(ScreenTest, CodesOfTheCurrentUnitWaitForOne) {
    Type("BLUEFINCHMOTHS");
    EXPECT_STREQ(w->typedCode, "BLUEFINCHMOTHS");
    EXPECT_EQ(CountSent(CommandType::Surrender), 0);
    Release(VK_DELETE);
    Soldier* s = AddSoldier(10, 10, true);
    currentPlayer = s;
    Type("JANGLES7");
    EXPECT_STREQ(w->typedCode, "");
    EXPECT_EQ(CountSent(CommandType::Hold), 1);
}

TEST_F(ScreenTest, CodesAgainstTheGermansCostPointsDownToZero) {
    AddSoldier(20, 20, false);
    AddSoldier(21, 20, false);
    AddSoldier(22, 20, false);
    saveGame->score.points = 5;
    Type("PLUMTARTGOBLIN");
    EXPECT_EQ(CountSent(CommandType::ShotKilled), 3);
    EXPECT_EQ(saveGame->score.points, 0);
}

TEST_F(ScreenTest, CodesDoNothingInATwoPlayerGame) {
    twoPlayerRunning = true;
    Type("ZEBRA");
    EXPECT_EQ(revealAll, 0);
    EXPECT_STREQ(w->typedCode, "ZEBRA");
}

TEST_F(ScreenTest, KazoosArmsTheSoldierWithAFullWeapon) {
    Soldier* s = AddSoldier(10, 10, true);
    currentPlayer = s;
    Type("KAZOOS");
    ASSERT_NE(s->weaponInHand, nullptr);
    EXPECT_TRUE(s->weaponInHand->IsWeapon());
    EXPECT_EQ(s->CountClips(24), 2);
    EXPECT_TRUE(s->Holds(s->weaponInHand));
}

TEST_F(ScreenTest, KazoosWithoutFreeIdsMakesNothing) {
    Soldier* s = AddSoldier(10, 10, true);
    currentPlayer = s;
    // Fill the table but for three entries: the weapon and its clips need four.
    std::vector<i32> filled;
    for (i32 id = 0; id < kObjectTableSize; ++id) {
        if (!scenario->objectTable[id]) {
            scenario->objectTable[id] = new Object();
            filled.push_back(id);
        }
    }
    for (int i = 0; i < 3; ++i) {
        delete scenario->objectTable[filled.back()];
        scenario->objectTable[filled.back()] = nullptr;
        filled.pop_back();
    }
    Type("KAZOOS");
    EXPECT_EQ(s->weaponInHand, nullptr);
    EXPECT_STREQ(w->typedCode, "");
}

TEST_F(ScreenTest, BusyPointerAndTrainingGateTheKeys) {
    Soldier* s = AddSoldier(10, 10, true);
    currentPlayer = s;
    mouseCursor->SetShape(PointerShape::kBusy);
    const auto before = Stack();
    Release(VK_F12);
    Release(VK_ESCAPE);
    Release(VK_SPACE);
    EXPECT_EQ(w->quit, 0);
    EXPECT_EQ(Stack(), before);
    EXPECT_EQ(turnEnded, 0);
    // Escape does nothing in training even with the default pointer.
    mouseCursor->SetShape(PointerShape::kDefault);
    w->mode = WorldMode::kTraining;
    Release(VK_ESCAPE);
    EXPECT_EQ(w->quit, 0);
    EXPECT_EQ(Stack(), before);
}

TEST_F(ScreenTest, F12PushesTheScreensInTheReverseOfTheirOrder) {
    Release(VK_F12);
    EXPECT_EQ(w->quit, 1);
    std::vector<ScreenRunner> expected = {&RunAwardScreen, &RunScoreScreen};
    EXPECT_EQ(Stack(), expected);

    ClearScreenStack();
    PushScreen(RunTacticalMission);
    w->quit = 0;
    w->mode = WorldMode::kTraining;
    Release(VK_F12);
    expected = {&RunMainMenu, &RunBase, &RunScoreScreen};
    EXPECT_EQ(Stack(), expected);
}

TEST_F(ScreenTest, EscapeWithAnUnwritableSaveKeepsTheMission) {
    std::filesystem::remove_all("save");
    TempDir::Write("save", "a file where the folder should be");
    currentMission = new Mission(0);
    EXPECT_EQ(w->OnKeyUp(VK_ESCAPE), -1);
    EXPECT_NE(currentMission, nullptr);
    EXPECT_EQ(w->quit, 0);
    EXPECT_NE(TempDir::Read("savelog.txt").find("Could not open campaign save file for writing."),
              std::string::npos);
    delete currentMission;
    currentMission = nullptr;
}

TEST_F(ScreenTest, F7CarriesTheCutOverTurns) {
    Soldier* s = AddSoldier(10, 10, true);
    s->status |= LivingStatus::kHarness | LivingStatus::kInTree;
    EquipmentItem* knife = Enter(new EquipmentItem(2));
    knife->MoveToContainer(s);
    s->attributes.actionPoints = 700;
    currentPlayer = s;
    Release(VK_F7);
    EXPECT_EQ(CountSent(CommandType::EndTurn), 1);
    ASSERT_NE(s->GetCarryOverCommand(), nullptr);
    EXPECT_EQ(s->GetCarryOverCommand()->GetType(), CommandType::CutFree);
    // 4200 doubled in the tree, halved by the knife, less the points the turn still had.
    EXPECT_EQ(s->GetCarryOverCommand()->GetApCost(), 4200 - 700);
}

TEST_F(ScreenTest, F9NeedsACarriedWalk) {
    Soldier* s = AddSoldier(10, 10, true);
    currentPlayer = s;
    auto* carried = new Command();
    carried->SetType(CommandType::Run);
    s->SetCarryOverCommand(carried);
    Release(VK_F9);
    EXPECT_EQ(s->keepMoving, 0);
    auto* walk = new Command();
    walk->SetType(CommandType::Walk);
    s->SetCarryOverCommand(walk);
    Release(VK_F9);
    EXPECT_EQ(s->keepMoving, 1);
    EXPECT_EQ(turnEnded, 1);
}

TEST_F(ScreenTest, LeftClickShowsOnlyAVisibleFirstLivingObject) {
    Soldier* own = AddSoldier(10, 10, true);
    currentPlayer = own;
    infoBar->SetObject(own);
    Soldier* enemy = AddSoldier(12, 10, false);
    enemy->SetVisible(0);
    w->hoveredX = 12;
    w->hoveredY = 10;
    w->miniMapShown = 0;
    w->OnLButtonUp();
    EXPECT_EQ(infoBar->shown, own);
    enemy->SetVisible(1);
    w->OnLButtonUp();
    EXPECT_EQ(infoBar->shown, enemy);
    EXPECT_EQ(w->miniMapShown, 1);
}

// ---- mouse action modes

TEST_F(ScreenTest, EachModeRemembersItsOwnCell) {
    Soldier* s = AddSoldier(10, 10, true);
    currentPlayer = s;
    Wall(12, 10);
    SetMouseMode0or2();
    ASSERT_EQ(w->hoverHandler, HoverHandlerTable[4]);
    w->Hover(11, 10);
    EXPECT_EQ(Shape(), PointerShape::kMove);
    w->Hover(12, 10);
    EXPECT_EQ(Shape(), PointerShape::kNotPossible);
    w->Hover(10, 10);
    EXPECT_EQ(Shape(), PointerShape::kNotPossible);
    // Cancelled and armed again over the same cell: the default pointer stays.
    SetMouseModeDefault();
    EXPECT_EQ(w->hoverHandler, nullptr);
    SetMouseMode0or2();
    w->Hover(10, 10);
    EXPECT_EQ(Shape(), PointerShape::kDefault);
    // The run mode has a memory of its own.
    SetMouseMode1();
    w->Hover(10, 10);
    EXPECT_EQ(Shape(), PointerShape::kNotPossible);
    // Off the map nothing changes.
    w->Hover(-1, 5);
    EXPECT_EQ(Shape(), PointerShape::kNotPossible);
}

TEST_F(ScreenTest, DiveNeedsThreePointsPerStepCost) {
    Soldier* s = AddSoldier(10, 10, true);
    currentPlayer = s;
    const i32 stepCost = At(10, 10)->PathCost(At(11, 10), kMoveRun, s, false);
    ASSERT_GT(stepCost, 0);
    s->attributes.actionPoints = static_cast<i16>(stepCost * 3);
    SetMouseMode3();
    w->Hover(11, 10);
    EXPECT_EQ(Shape(), PointerShape::kMove);
    s->attributes.actionPoints = static_cast<i16>(stepCost * 3 - 1);
    w->Hover(11, 11);
    EXPECT_EQ(Shape(), PointerShape::kNotPossible);
    // Not adjacent.
    s->attributes.actionPoints = 30000;
    w->Hover(13, 10);
    EXPECT_EQ(Shape(), PointerShape::kNotPossible);
}

TEST_F(ScreenTest, ExchangeReadOrdersFirstAidAndRallyShapes) {
    Soldier* s = AddSoldier(10, 10, true);
    currentPlayer = s;
    Soldier* mate = AddSoldier(11, 10, true);
    SetMouseMode11();
    w->Hover(10, 10);
    EXPECT_EQ(Shape(), PointerShape::kExchange);
    w->Hover(11, 10);
    EXPECT_EQ(Shape(), PointerShape::kExchange);

    SetMouseMode10();
    w->Hover(11, 10);
    EXPECT_EQ(Shape(), PointerShape::kNotPossible);
    mate->status |= LivingStatus::kSurrendered;
    w->Hover(11, 11);
    w->Hover(11, 10);
    EXPECT_EQ(Shape(), PointerShape::kReadOrders);
    mate->status = 0;

    SetMouseMode16();
    w->Hover(11, 10);
    EXPECT_EQ(Shape(), PointerShape::kNotPossible);
    mate->damage = std::make_unique<Damage>();
    mate->damage->woundMarks[3] = 1;
    w->Hover(11, 11);
    w->Hover(11, 10);
    EXPECT_EQ(Shape(), PointerShape::kFirstAid);

    // Rally: an equal rating sum is not enough.
    SetMouseMode15();
    w->Hover(11, 10);
    EXPECT_EQ(Shape(), PointerShape::kNotPossible);
    mate->attributes.rating1 = 5;
    w->Hover(11, 11);
    w->Hover(11, 10);
    EXPECT_EQ(Shape(), PointerShape::kRallyUs);
}

TEST_F(ScreenTest, GroupMoveShowsTheEdgesTheCompanyMayLeaveBy) {
    Soldier* s = AddSoldier(10, 10, true);
    currentPlayer = s;
    saveGame->mapGrid.SetCurrent(0, 3);
    SetMouseMode23();
    struct Case {
        i16 x, y;
        i32 shape;
    };
    const Case open[] = {{0, 40, PointerShape::kNotPossible}, // MapX 0: no map to the west
                         {99, 40, PointerShape::kLeaveEast},  {50, 0, PointerShape::kLeaveNorth},
                         {50, 87, PointerShape::kLeaveSouth}, {0, 0, PointerShape::kMove},
                         {50, 40, PointerShape::kMove}};
    for (const Case& c : open) {
        w->Hover(c.x, c.y);
        EXPECT_EQ(Shape(), c.shape) << c.x << "," << c.y;
    }
    // Once the company has begun to leave north, only the north edge leads away.
    scenario->exitDirection = 1;
    const Case north[] = {{99, 41, PointerShape::kNotPossible},
                          {50, 87 - 0, PointerShape::kNotPossible},
                          {51, 0, PointerShape::kLeaveNorth}};
    ResetHoverMemory();
    for (const Case& c : north) {
        w->Hover(c.x, c.y);
        EXPECT_EQ(Shape(), c.shape) << c.x << "," << c.y;
    }
    // In training every passable cell is a move, the edges too.
    w->mode = WorldMode::kTraining;
    w->Hover(0, 41);
    EXPECT_EQ(Shape(), PointerShape::kMove);
}

// ---- mini-map

TEST_F(ScreenTest, MiniMapClicksClampTheAskedCell) {
    w->miniMapShown = 1;
    mainSystem.mouseX = 523;
    mainSystem.mouseY = 364;
    w->OnLButtonDown();
    EXPECT_EQ(w->viewX, 0);
    EXPECT_EQ(w->viewY, 0);
    EXPECT_EQ(w->miniMapView[0], 513);
    EXPECT_EQ(w->miniMapView[1], 359);
    EXPECT_EQ(w->miniMapDrag, 1);
    mainSystem.mouseX = 616;
    mainSystem.mouseY = 451;
    w->OnLButtonDown();
    EXPECT_EQ(w->miniMapView[0], 80 + 513);
    EXPECT_EQ(w->miniMapView[1], 77 + 359);
    EXPECT_EQ(w->miniMapView[3], 77 + 369);
    infoBar->Disable();
    w->OnLButtonDown();
    EXPECT_EQ(w->miniMapView[1], 74 + 359);
    EXPECT_EQ(w->miniMapView[3], 74 + 371);
    infoBar->Enable();
    // A press on the map sets the drag flag too; dragging onto the mini-map moves the view.
    w->EndMiniMapDrag();
    mainSystem.mouseX = 100;
    mainSystem.mouseY = 100;
    w->OnLButtonDown();
    EXPECT_EQ(w->miniMapDrag, 1);
    mainSystem.mouseX = 523;
    mainSystem.mouseY = 364;
    w->OnMouseMove();
    EXPECT_EQ(w->viewX, 0);
}

// The 8-bit screen over memory while a test draws the mini-map.
class ScreenMemory {
public:
    ScreenMemory() : memory(640 * 480, 0) {
        screen8.pixels = memory.data();
        screen8.surface.pixels = memory.data();
        screen8.width = 640;
        screen8.height = 480;
        screen8.surface.width = 640;
        screen8.surface.height = 480;
        screen8.surface.bytesPerPixel = 1;
        screen8.SelectPrimitives();
    }
    ~ScreenMemory() {
        screen8.pixels = nullptr;
        screen8.surface.pixels = nullptr;
        screen8.width = screen8.height = 0;
        screen8.surface.width = screen8.surface.height = 0;
    }
    u8 At(i32 x, i32 y) const { return memory[static_cast<size_t>(y) * 640 + x]; }
    std::vector<u8> memory;
};

TEST_F(ScreenTest, MiniMapCrossesByListAndSide) {
    // A picture for the mini-map, so that it is drawn at all.
    std::vector<uint8_t> gef = databuild::BuildGef({databuild::Canvas8(100, 88, 30)});
    TempDir::Write("mini.gpk", testutil::BuildPack({gef}));
    tmaps.Free();
    tmaps.LoadOne("mini.gpk", 0);
    tmaps.SetSurface(&screen8);
    tmaps.GetSprite(0)->SetX(kMiniMapX);
    tmaps.GetSprite(0)->SetY(kMiniMapY);

    Soldier* us = AddSoldier(10, 10, true);
    Soldier* hiddenGerman = AddSoldier(20, 20, false);
    hiddenGerman->SetVisible(0);
    Soldier* german = AddSoldier(30, 20, false);
    currentPlayer = us;
    ScreenMemory screen;
    w->DrawMiniMap();
    EXPECT_EQ(screen.At(kMiniMapX + 30, kMiniMapY + 20), 215);
    EXPECT_EQ(screen.At(kMiniMapX + 31, kMiniMapY + 20), 215);
    EXPECT_EQ(screen.At(kMiniMapX + 20, kMiniMapY + 20), 30);  // hidden: no cross
    EXPECT_EQ(screen.At(kMiniMapX + 10, kMiniMapY + 10), 248); // the current unit last
    EXPECT_EQ(screen.At(kMiniMapX + 10, kMiniMapY + 11), 248);
    EXPECT_EQ(screen.At(w->miniMapView[0], w->miniMapView[1]), 1);

    // The guest of a two-player game sees every German, and the hidden American not.
    twoPlayerRunning = true;
    netPlayers[1].side = 1;
    localPlayer = 1;
    us->SetVisible(0);
    currentPlayer = german;
    Soldier* otherUs = AddSoldier(40, 40, true);
    otherUs->SetVisible(0);
    w->DrawMiniMap();
    EXPECT_EQ(screen.At(kMiniMapX + 20, kMiniMapY + 20), 215);
    EXPECT_EQ(screen.At(kMiniMapX + 40, kMiniMapY + 40), 30);
    localPlayer = 0;
    netPlayers[1].side = 0;
    twoPlayerRunning = false;
    (void)german;
    tmaps.Free();
}

// ---- icons and effects

TEST_F(ScreenTest, TheNightIconFollowsTheClock) {
    struct Case {
        i8 hour, minute;
        i32 night;
    };
    const Case cases[] = {{4, 59, 1}, {5, 0, 0}, {19, 59, 0}, {20, 0, 1}};
    for (const Case& c : cases) {
        saveGame->clock.hours = c.hour;
        saveGame->clock.minutes = c.minute;
        w->UpdateNightIcon();
        EXPECT_EQ(w->nightIcon, c.night) << int(c.hour) << ":" << int(c.minute);
    }
}

TEST_F(ScreenTest, StatusIconsHideWithMinusOne) {
    w->SetMoraleIcon(1);
    EXPECT_EQ(w->moraleIcon, 1);
    EXPECT_EQ(w->moraleIconSprite.GetX(), 76);
    w->SetMoraleIcon(-1);
    EXPECT_EQ(w->moraleIcon, -1);
    w->SetActionIcon(4);
    EXPECT_EQ(w->actionIconSprite.GetFramesPerSequence(), 16u);
    EXPECT_EQ(w->actionIconSprite.GetX(), 4);
    w->SetActionIcon(-1);
    EXPECT_EQ(w->actionIcon, -1);
}

class EffectTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        std::vector<databuild::Canvas8> frames(8, databuild::Canvas8(32, 32, 40));
        TempDir::Write("shot.gef", testutil::AsString(databuild::BuildGef(frames)));
        ASSERT_EQ(w->fxFrames[6].Load("shot.gef"), 0);
    }
};

TEST_F(EffectTest, ShotsMakeOneEffectOfAtMostEightFrames) {
    w->CreateShotEffect(3, 4, 0);
    EXPECT_EQ(w->pendingShotEffect, nullptr);
    w->CreateShotEffect(3, 4, 12);
    ASSERT_NE(w->pendingShotEffect, nullptr);
    EXPECT_EQ(w->pendingShotEffect->GetFramesPerSequence(), 8u);
    EXPECT_EQ(w->pendingShotEffect->mapX, 96);
    EXPECT_EQ(w->pendingShotEffect->mapY, 128);
    FixedAnimation* first = w->pendingShotEffect;
    // A second shot while one is pending makes none of its own.
    w->CreateShotEffect(5, 5, 3);
    EXPECT_EQ(w->pendingShotEffect, first);
    EXPECT_TRUE(w->effects.IsEmpty());
    w->StartShotEffect();
    w->StartShotEffect();
    EXPECT_EQ(w->effects.Count(), 1u);
    // It runs to its last frame and is gone in that very frame.
    int frames = 0;
    while (!w->effects.IsEmpty() && frames < 100) {
        w->UpdateAnimations();
        ++frames;
    }
    EXPECT_EQ(w->pendingShotEffect, nullptr);
    EXPECT_EQ(frames, 7 * 3);
}

TEST_F(EffectTest, AOneRoundShotIsDrawnOnce) {
    w->CreateShotEffect(3, 4, 1);
    w->StartShotEffect();
    w->UpdateAnimations();
    EXPECT_TRUE(w->effects.IsEmpty());
    EXPECT_EQ(w->pendingShotEffect, nullptr);
}

TEST_F(EffectTest, ClosingTheScreenDuringAShotDeletesItsEffectOnce) {
    // A mission end, a change of map or a peer's end of game within the shot's frames.
    w->CreateShotEffect(3, 4, 5);
    w->StartShotEffect();
    w->UpdateAnimations();
    ASSERT_EQ(w->effects.Count(), 1u);
    ASSERT_NE(w->pendingShotEffect, nullptr);
    delete w;
    w = nullptr;
}

TEST_F(EffectTest, AnEffectWithoutFramesIsDroppedAtOnce) {
    auto* empty = new FixedAnimation();
    w->AddEffect(empty);
    EXPECT_TRUE(w->effects.IsEmpty());
}

// ---- handlers

TEST_F(ScreenTest, InstallKeyHandlersClearsTheWholeTable) {
    eventHandlers.SetHandler(0x300, [](u32, i32) { return 0; });
    w->InstallKeyHandlers();
    EXPECT_EQ(eventHandlers.handlers[0x300], nullptr);
    EXPECT_NE(eventHandlers.handlers[WM_KEYUP], nullptr);
    EXPECT_NE(eventHandlers.handlers[WM_SETFOCUS], nullptr);
    // The bar comes before the map panel in the control list.
    w->InstallControls();
    EXPECT_EQ(controlList.head, infoBar);
    EXPECT_EQ(controlList.head->next, &w->mapPanel);
}

TEST_F(ScreenTest, ThePaletteIsKeptBlueGreenRed) {
    std::string act(768, '\0');
    act[3 * 7] = 10;
    act[3 * 7 + 1] = 20;
    act[3 * 7 + 2] = 30;
    TempDir::Write("pal.act", act);
    w->LoadPalette();
    EXPECT_EQ(w->palette[7].red, 10);
    EXPECT_EQ(w->palette[7].green, 20);
    EXPECT_EQ(w->palette[7].blue, 30);
    // A short file leaves the palette as it was.
    TempDir::Write("pal.act", std::string(100, '\x55'));
    w->LoadPalette();
    EXPECT_EQ(w->palette[7].red, 10);
}

TEST_F(ScreenTest, TwoPlayerMapTimesAdvanceTheClock) {
    saveGame->clock = DDayTime{};
    w->SetNetworkMapTime(3);
    EXPECT_EQ(saveGame->clock.hours, 7);
    EXPECT_EQ(saveGame->clock.minutes, 57);
    saveGame->clock = DDayTime{};
    w->SetNetworkMapTime(0);
    EXPECT_EQ(saveGame->clock.hours, 12);
    EXPECT_EQ(saveGame->clock.minutes, 30);
}

} // namespace
} // namespace screentest

namespace screentest {
namespace {

std::vector<u8>& SentBytes() {
    static std::vector<u8> bytes;
    return bytes;
}
void CaptureSend(const u8* bytes, u32 size) {
    SentBytes().assign(bytes, bytes + size);
}

TEST_F(ScreenTest, AChatLineLeavesAsOneMessageOfItsOwnKind) {
    twoPlayerRunning = true;
    netLink.send = &CaptureSend;
    std::strcpy(netPlayers[0].name, "Baker");
    localPlayer = 0;
    Release(VK_F11);
    EXPECT_EQ(w->chatOpen, 1);
    std::strcpy(chatBuffer, "move up");
    w->OnChatLine(13, 0);
    EXPECT_EQ(w->chatOpen, 0);
    ASSERT_EQ(SentBytes().size(), NetMessage::kSize);
    EXPECT_EQ(SentBytes()[0], NetMessageKind::kChat);
    EXPECT_EQ(SentBytes()[1], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&SentBytes()[6])), "<Baker> move up");
    for (char c : chatBuffer) {
        EXPECT_EQ(c, 0);
    }
    // While the line is open the key-ups belong to it.
    w->chatOpen = 1;
    Type("ZEBRA");
    EXPECT_STREQ(w->typedCode, "");
    w->chatOpen = 0;
    EndTextEntry();
}

TEST_F(ScreenTest, TheLocalTurnInATwoPlayerGameGoesBySide) {
    Soldier* german = AddSoldier(10, 10, false);
    currentPlayer = german;
    EXPECT_FALSE(w->IsLocalPlayersTurn());
    twoPlayerRunning = true;
    localPlayer = 1;
    netPlayers[1].side = 1;
    EXPECT_TRUE(w->IsLocalPlayersTurn());
    netPlayers[1].side = 0;
    localPlayer = 0;
}

TEST_F(ScreenTest, OptionsLeaveTheStackAsItWas) {
    const auto before = Stack();
    // The options screen pops the entry pushed for it when it closes; here it closes at once.
    frontEnd.runOptionsScreen = [] { PopScreen(); };
    Release(VK_F1);
    EXPECT_EQ(Stack(), before);
    EXPECT_EQ(w->quit, 0);
}

TEST_F(ScreenTest, ClicksOnTheMapWaitForTheDefaultPointer) {
    Soldier* s = AddSoldier(10, 10, true);
    currentPlayer = s;
    mouseCursor->SetShape(PointerShape::kBusy);
    w->OnRButtonUp();
    EXPECT_EQ(w->commandMenuOpen, 0);
    mouseCursor->SetShape(PointerShape::kDefault);
    w->OnRButtonUp();
    EXPECT_EQ(w->commandMenuOpen, 1);
    w->OnCommandMenuClosed();
    EXPECT_EQ(w->commandMenuOpen, 0);
}

TEST_F(ScreenTest, SoundSlotsLoadOncePerRunAndKeepTheirSamples) {
    std::vector<std::vector<uint8_t>> entries;
    for (int i = 0; i < 44; ++i) {
        entries.push_back(std::vector<uint8_t>(64, static_cast<uint8_t>(i)));
    }
    TempDir::Write("steps.gpk", testutil::BuildPack(entries));
    TempDir::Write("arms.gpk", testutil::BuildPack(entries));
    ASSERT_GT(footstepSounds.Open("steps.gpk"), 0);
    ASSERT_GT(armsSounds.Open("arms.gpk"), 0);
    worldSoundsLoaded = 0;
    w->LoadSounds();
    EXPECT_EQ(worldSoundsLoaded, 1);
    ASSERT_NE(stepSounds[3].playRecord.snd, nullptr);
    EXPECT_EQ(stepSounds[3].playRecord.snd[0], 3);
    EXPECT_EQ(stepSounds2[3].playRecord.snd[0], 13);
    EXPECT_EQ(strikeSounds[1].playRecord.snd[0], 41);
    w->DiscardSounds();
    // The records still point into the open packs; a second load does nothing.
    EXPECT_EQ(stepSounds[3].playRecord.snd[0], 3);
    const u8* kept = shotSound.playRecord.snd;
    w->LoadSounds();
    EXPECT_EQ(shotSound.playRecord.snd, kept);
    w->DiscardSounds();
    for (DigSound* s : {&stepSounds[0], &shotSound}) {
        s->playRecord.snd = nullptr;
        s->playRecord.length = 0;
    }
    for (DigSound& s : stepSounds) {
        s.playRecord.snd = nullptr;
    }
    for (DigSound& s : stepSounds2) {
        s.playRecord.snd = nullptr;
    }
    for (DigSound& s : strikeSounds) {
        s.playRecord.snd = nullptr;
    }
    blastSound.playRecord.snd = nullptr;
    footstepSounds.Close();
    armsSounds.Close();
    worldSoundsLoaded = 0;
}

} // namespace
} // namespace screentest

namespace screentest {
namespace {

TEST_F(ScreenTest, ShotAndHandToHandShapesOnOpenGround) {
    Soldier* s = AddSoldier(10, 10, true);
    currentPlayer = s;
    Soldier* german = AddSoldier(14, 10, false);
    // Snap shot: line of sight to the cell; never the own cell.
    SetMouseMode13();
    w->Hover(12, 10);
    EXPECT_EQ(Shape(), PointerShape::kShootCell);
    w->Hover(10, 10);
    EXPECT_EQ(Shape(), PointerShape::kNotPossible);
    // Aimed shot: a visible standing German in the open is a target; an empty cell or a hidden
    // German only a cell to shoot at.
    SetMouseMode12();
    w->Hover(14, 10);
    EXPECT_EQ(Shape(), PointerShape::kTarget);
    w->Hover(13, 10);
    EXPECT_EQ(Shape(), PointerShape::kShootCell);
    german->SetVisible(0);
    w->Hover(14, 10);
    EXPECT_EQ(Shape(), PointerShape::kShootCell);
    // Hand to hand: only a visible soldier next to the unit.
    SetMouseMode5();
    w->Hover(14, 10);
    EXPECT_EQ(Shape(), PointerShape::kNotPossible);
    Soldier* near = AddSoldier(11, 11, false);
    w->Hover(11, 11);
    EXPECT_EQ(Shape(), PointerShape::kTarget);
    near->SetVisible(0);
    w->Hover(11, 10);
    w->Hover(11, 11);
    EXPECT_EQ(Shape(), PointerShape::kNotPossible);
}

} // namespace
} // namespace screentest
