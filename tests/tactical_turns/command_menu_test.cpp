// The command menu: where it opens, its icons and highlight, the way it closes, and what the
// commands cost and send, including the orders that run over several turns, the rest and the
// soldier leaving the map alone.
#include "turns_fixture.h"

#include "engine/ui/event_handlers.h"
#include "tactical/end_primary.h"

#include <array>
#include <filesystem>

namespace turnstest {
namespace {

// RECT has no equality operator of its own, so the four edges go into an array that EXPECT_EQ can
// compare and print.
std::array<i32, 4> Box(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// Each test starts with one American soldier at cell (6, 6) who is the current unit. The menu is
// then either opened through OpenAt or bypassed by calling a Menu function directly, as a click on
// its icon would.
class MenuTest : public TurnsTest {
protected:
    void SetUp() override {
        TurnsTest::SetUp();
        // The error_code overload keeps a failed link from throwing, for instance when the link is
        // already there.
        std::error_code ignored;
        std::filesystem::create_symlink(std::string(ZAN_DATA_DIR) + "/stills/icons.gef",
                                        "icons.gef", ignored);
        std::filesystem::create_symlink(std::string(ZAN_DATA_DIR) + "/stills/cmdback.gef",
                                        "cmdback.gef", ignored);
        commandMenuCallback = nullptr;
        unit = AddSoldier(6, 6, true);
        currentPlayer = unit;
    }
    void TearDown() override {
        // The images and the callback are global, so they are dropped before the base fixture
        // takes the rest down.
        FreeCommandMenuImages();
        commandMenuCallback = nullptr;
        TurnsTest::TearDown();
    }
    // The pointer must be placed first, because the menu takes its origin and its hovered icon
    // from it. The world's open flag is set by hand, since this path goes round
    // World::OnRButtonUp.
    void OpenAt(i32 x, i32 y) {
        mainSystem.mouseX = x;
        mainSystem.mouseY = y;
        OpenCommandMenu(&World::CommandMenuClosedThunk);
        world->commandMenuOpen = 1;
    }
    Soldier* unit = nullptr;
};

TEST_F(MenuTest, TheMenuOpensAtThePointerOnTheGridAndAboveTheBar) {
    struct Case {
        i32 x, y, originX, originY;
    };
    // The origin is the pointer rounded down to a multiple of 32, then held to at most (416, 192).
    // So (415, 191) gives (384, 160), while (600, 300) would give (576, 288) and is held back. The
    // limit leaves 224 by 160 pixels up to the screen's right edge at 640 and the bar's top at
    // 352.
    for (const Case& c : {Case{600, 300, 416, 192}, Case{100, 50, 96, 32}, Case{0, 0, 0, 0},
                          Case{415, 191, 384, 160}, Case{639, 479, 416, 192}}) {
        OpenAt(c.x, c.y);
        const CommandMenuState& state = GetCommandMenuState();
        EXPECT_EQ(state.originX, c.originX) << c.x << "," << c.y;
        EXPECT_EQ(state.originY, c.originY) << c.x << "," << c.y;
        CommandMenuCancel();
    }
}

TEST_F(MenuTest, IconPanelsSitInFourRowsWithAGapAfterTheThirdColumn) {
    OpenAt(100, 50);
    const RectRegion* first = CommandMenuIconPanel(0);
    const RectRegion* fourth = CommandMenuIconPanel(3);
    const RectRegion* lastRow = CommandMenuIconPanel(18);
    ASSERT_NE(first, nullptr);
    // The origin here is (96, 32). The first panel sits 3 pixels right of it and 2 below, and both
    // ends of its 32 pixels are inclusive: 99 to 130.
    EXPECT_EQ(Box(first->GetRect()), (Box({99, 34, 130, 65})));
    // Three columns of 32, the gap of 4, then the same inset of 3 as the first panel.
    EXPECT_EQ(fourth->left, 96 + 3 * 32 + 4 + 3);
    // Six icons make a row, so icon 18 begins the fourth one.
    EXPECT_EQ(lastRow->top, 34 + 3 * 32);
    // Icons then the background, which takes every other click on the map.
    EXPECT_EQ(controlList.Count(), kMenuCommandCount + 1);
    CommandMenuCancel();
}

TEST_F(MenuTest, OnlyOfferedIconsAnswerTheClickAndTheHoveredOneIsHighlighted) {
    OpenAt(600, 300);
    const CommandMenuState& state = GetCommandMenuState();
    // The origin is (416, 192), so the pointer is 184 pixels across and 108 down. Less the inset
    // and the gap that is column 5 of row 3, counted from 0: 3 * 6 + 5 = 23.
    EXPECT_EQ(state.hoveredCommand, 23);
    EXPECT_EQ(Box(state.highlight), (Box({584, 292, 615, 323})));
    constexpr u32 kLeftUp = 1; // the slot of WM_LBUTTONUP
    EXPECT_NE(CommandMenuIconPanel(0)->mouseEvents.handlers[kLeftUp], nullptr);  // Walk
    EXPECT_EQ(CommandMenuIconPanel(12)->mouseEvents.handlers[kLeftUp], nullptr); // not offered
    CommandMenuCancel();
    EXPECT_EQ(world->commandMenuOpen, 0);
}

// Space (or F9) ends the turn while the menu is open: the menu closes without an order and no
// right click opens it again, so nothing picked from it reaches the next unit.
TEST_F(MenuTest, EndingTheTurnWithTheMenuOpenClosesItWithoutAnOrder) {
    OpenAt(200, 100);
    world->OnKeyUp(VK_SPACE);
    EXPECT_EQ(turnEnded, 1);
    EXPECT_EQ(world->commandMenuOpen, 0);
    EXPECT_EQ(currentCommand.type, -1);
    EXPECT_TRUE(Sent().empty());
    constexpr u32 kRightUp = 3; // the slot of WM_RBUTTONUP
    // A command dropped in mid-turn puts World::OnRButtonUpThunk back in this slot. The end of the
    // turn must leave it empty.
    EXPECT_EQ(world->mapPanel.mouseEvents.handlers[kRightUp], nullptr);
    // The map and the bar take the clicks again, not the menu's icons.
    EXPECT_EQ(controlList.Count(), 2u);
}

// Walk picked, its cell not yet clicked, and Space: the walk is dropped as a right click drops
// it, so a click during the next unit's turn starts nothing.
TEST_F(MenuTest, EndingTheTurnWhileACommandWaitsForItsCellDropsIt) {
    OpenAt(200, 100);
    MenuWalk();
    EXPECT_GT(world->reachMarks.Count(), 0u);
    world->OnKeyUp(VK_SPACE);
    EXPECT_EQ(turnEnded, 1);
    EXPECT_EQ(world->reachMarks.Count(), 0u);
    constexpr u32 kLeftUp = 1;
    constexpr u32 kRightUp = 3;
    EXPECT_EQ(world->mapPanel.mouseEvents.handlers[kLeftUp], &World::OnPanelLButtonUpThunk);
    EXPECT_EQ(world->mapPanel.mouseEvents.handlers[kRightUp], nullptr);
    // The click goes through the panel's own handler, two cells from the unit, to show that the
    // walk is really gone and not just its marks.
    world->hoveredX = 8;
    world->hoveredY = 6;
    world->mapPanel.HandleMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MenuTest, EscapeClosesWithoutAnOrderAndItsKeyUpGoesNoFurther) {
    Command* walk = new Command();
    walk->type = 0;
    // Escape must leave a carried walk alone, whereas picking a command drops it.
    unit->SetCarryOverCommand(walk);
    OpenAt(200, 100);
    eventHandlers.Dispatch(WM_CHAR, VK_ESCAPE, 0);
    EXPECT_EQ(world->commandMenuOpen, 0);
    EXPECT_EQ(currentCommand.type, -1);
    EXPECT_EQ(unit->GetCarryOverCommand(), walk);
    EXPECT_TRUE(Sent().empty());
    // The key-up of that Escape would leave a campaign mission.
    eventHandlers.Dispatch(WM_KEYUP, VK_ESCAPE, 0);
    EXPECT_EQ(world->quit, 0);
    EXPECT_EQ(Stack(), std::vector<ScreenRunner>{RunTacticalMission});
}

TEST_F(MenuTest, PostureChangesCostDoubleBetweenStandingAndProne) {
    struct Case {
        u8 posture;
        i16 ap;
        int (*handler)(Control*, u32, i32, u32);
        i32 sentCost; // -1 nothing sent
    };
    // Posture 0 is crouching, 1 prone and 2 standing. One step costs 100 points and prone to
    // standing, either way, 200. Having exactly the cost is enough: 200 points send the order and
    // 199 send nothing. Asking for the posture the unit already has sends nothing either.
    for (const Case& c :
         {Case{1, 150, MenuStand, -1}, Case{1, 150, MenuCrouch, 100}, Case{1, 200, MenuStand, 200},
          Case{0, 150, MenuStand, 100}, Case{2, 200, MenuProne, 200}, Case{2, 199, MenuProne, -1},
          Case{0, 100, MenuProne, 100}, Case{2, 500, MenuStand, -1}}) {
        Sent().clear();
        unit->posture = c.posture;
        unit->attributes.actionPoints = c.ap;
        c.handler(nullptr, 0, 0, 0);
        if (c.sentCost < 0) {
            EXPECT_TRUE(Sent().empty()) << int(c.posture) << " " << c.ap;
        } else {
            ASSERT_EQ(Sent().size(), 1u) << int(c.posture) << " " << c.ap;
            EXPECT_EQ(Sent()[0].command.apCost, c.sentCost);
            EXPECT_EQ(Sent()[0].command.queued, 1);
        }
    }
}

TEST_F(MenuTest, AWalkFromCrouchingMarksWhatThePointsLessTheRiseCanReach) {
    unit->posture = 0;
    unit->attributes.actionPoints = 1000;
    MenuWalk();
    const u32 marked = world->reachMarks.Count();
    GPDoubleLinkedList<FixedSprite> check;
    scenario->tileMap->ResetPathData();
    // Rising from the crouch takes 100 of the 1000 points, so the walk's marks must match a search
    // with 900. The path data is reset first to keep this search independent of the one MenuWalk
    // made.
    scenario->tileMap->MarkReachableCells(&check, unit, 0, 900);
    EXPECT_EQ(marked, check.Count());
    EXPECT_GT(marked, 0u);
    // The sprites in this local list are the test's to delete.
    for (FixedSprite* s : check) {
        delete s;
    }
    EXPECT_EQ(currentCommand.type, 0);
    RestoreDefaultClickHandlers();
    EXPECT_EQ(world->reachMarks.Count(), 0u);
}

TEST_F(MenuTest, LoadingThatTakesAllThePointsRunsIntoTheNextTurn) {
    ProjectileWeapon* rifle = GiveGun(unit, 8, 0); // load time 16
    AmmunitionClip* spare = Enter(new AmmunitionClip(8));
    spare->MoveToContainer(unit);
    // Load time 16 costs 1600 points. An order that would use up every point is not sent at once:
    // the turn ends, paying all 1600, and the load is carried over with 0 left to pay.
    unit->attributes.actionPoints = 1600;
    MenuLoadWeapon();
    const SentOrder* end = LastSent(CommandType::EndTurn);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->command.apCost, 1600);
    ASSERT_NE(unit->GetCarryOverCommand(), nullptr);
    EXPECT_EQ(unit->GetCarryOverCommand()->type, 19);
    EXPECT_EQ(unit->GetCarryOverCommand()->apCost, 0);
    (void)rifle;
    Sent().clear();
    // One point more than the cost is enough to load in this turn, and the order carried from
    // before is cleared.
    unit->attributes.actionPoints = 1601;
    MenuLoadWeapon();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].type, 19);
    EXPECT_EQ(Sent()[0].command.apCost, 1600);
    EXPECT_EQ(unit->GetCarryOverCommand(), nullptr);
}

TEST_F(MenuTest, UnjammingCostsWhatLoadingDoesNotAndNamesTheWeapon) {
    ProjectileWeapon* pistol = GiveGun(unit, 1, 8); // load time 8
    unit->attributes.actionPoints = 3000;
    MenuUnjamWeapon();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].type, 20);
    // With load time 8 loading would cost 800, and 2800 is the rest of 3600. The unit's 3000
    // points cover it, so nothing is carried over.
    EXPECT_EQ(Sent()[0].command.apCost, 2800);
    EXPECT_EQ(Sent()[0].command.GetTargetId(), pistol->GetId());
}

TEST_F(MenuTest, CuttingFreeInATreeWithAKnifeCarriesTheRestOver) {
    unit->status = LivingStatus::kHarness | LivingStatus::kInTree;
    GiveItem(unit, 2);
    unit->attributes.actionPoints = 1400;
    MenuCutFree();
    const SentOrder* end = LastSent(CommandType::EndTurn);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->command.apCost, 1400);
    ASSERT_NE(unit->GetCarryOverCommand(), nullptr);
    EXPECT_EQ(unit->GetCarryOverCommand()->type, 21);
    // The tree doubles the cost and the knife halves it again, which leaves 4200. This turn pays
    // 1400 and the other 2800 are carried.
    EXPECT_EQ(unit->GetCarryOverCommand()->apCost, 2800);
}

TEST_F(MenuTest, PickingACommandAbandonsTheCarriedWalk) {
    Command* walk = new Command();
    walk->type = 0;
    unit->SetCarryOverCommand(walk);
    // This is the state of a unit with a carried walk: the bar offers to continue it instead of
    // ending the turn, and the action icon shows. Picking the dive has to undo all three along
    // with the walk itself.
    infoBar->OfferContinueMove(true);
    infoBar->OfferEndTurn(false);
    world->SetActionIcon(0);
    MenuDive();
    EXPECT_EQ(unit->GetCarryOverCommand(), nullptr);
    EXPECT_EQ(infoBar->continueMoveOffered, 0);
    EXPECT_EQ(infoBar->endTurnOffered, 1);
    EXPECT_EQ(world->actionIcon, -1);
    EXPECT_EQ(currentCommand.queued, 1);
}

TEST_F(MenuTest, ATargetCommandWithoutAStartHandlerIsDroppedByTheClick) {
    MenuRun();
    EXPECT_GT(world->reachMarks.Count(), 0u);
    ArmTargetClick();
    EXPECT_EQ(world->reachMarks.Count(), 0u);
    EXPECT_TRUE(Sent().empty());
    constexpr u32 kLeftUp = 1;
    constexpr u32 kRightUp = 3;
    EXPECT_EQ(world->mapPanel.mouseEvents.handlers[kLeftUp], &World::OnPanelLButtonUpThunk);
    // Unlike at the end of a turn, the right click works again here, so the same unit can reopen
    // the menu.
    EXPECT_EQ(world->mapPanel.mouseEvents.handlers[kRightUp], &World::OnRButtonUpThunk);
}

TEST_F(MenuTest, RestFeedsTheCompanyAndTheOnesWithRationsShare) {
    Soldier* fed = unit;
    Soldier* hungry = AddSoldier(8, 8, true);
    GiveItem(fed, 9);
    GiveItem(fed, 9);
    GiveItem(fed, 0); // a medical kit
    hungry->damage = std::make_unique<Damage>();
    hungry->damage->health = 900;
    hungry->damage->woundMarks[3] = 1;
    saveGame->missionNumber = Campaign::kNoOperation;
    saveGame->clock = DDayTime{0, 0, 8, 0};
    MenuRest();
    // A rest lasts two hours.
    EXPECT_EQ(saveGame->clock, (DDayTime{0, 0, 10, 0}));
    EXPECT_EQ(fed->CountEquipmentItems(), 1); // both rations went, the kit stays
    // The hungry soldier carries no food, so he ate the second ration of the other. The meal is
    // stamped with the clock after the rest.
    EXPECT_EQ(hungry->lastRation, saveGame->clock);
    EXPECT_EQ(hungry->damage->woundMarks[3], 2);
    EXPECT_EQ(world->quit, 0);
    constexpr u32 kRightUp = 3;
    EXPECT_EQ(world->mapPanel.mouseEvents.handlers[kRightUp], &World::OnRButtonUpThunk);
}

TEST_F(MenuTest, RestingPastSixtyHoursEndsTheOperation) {
    saveGame->missionNumber = Campaign::kNoOperation;
    // Two more hours make 61 hours 30 minutes, past the limit of 60.
    saveGame->clock = DDayTime{0, 30, 11, 2}; // 59 hours 30 minutes
    // The time-up message closes at its first pass, as OK would.
    messageScreenPass = [] {
        if (endPrimaryScreen) {
            endPrimaryScreen->done = 1;
        }
    };
    MenuRest();
    // The hook is global and would otherwise close messages in later tests.
    messageScreenPass = nullptr;
    EXPECT_EQ(world->quit, 1);
    EXPECT_EQ(Stack(), (std::vector<ScreenRunner>{RunAwardScreen, RunScoreScreen}));
}

TEST_F(MenuTest, ASoldierLeavingByTheWestEdgeGoesToTheMapBefore) {
    Soldier* next = AddSoldier(10, 10, true, 5);
    saveGame->mapGrid.SetCurrent(1, 2); // map 13
    unit->mapId = 13;
    PutOn(unit, 0, 5);
    // The turn passes to whoever is in the queue once the unit has left.
    scenario->turnQueue.Insert(next);
    ASSERT_EQ(unit->GetMapExitDirection(), 4);
    MenuExitMap();
    EXPECT_EQ(scenario->exitDirection, 4u);
    EXPECT_EQ(unit->mapId, 12);
    // He left by column 0, so he enters the neighbouring map at its east edge, column 99, with his
    // points refilled.
    EXPECT_EQ(unit->GetTileX(), 99);
    EXPECT_TRUE(Limbo.Contains(unit));
    EXPECT_FALSE(scenario->usObjectsList.Contains(unit));
    EXPECT_EQ(unit->attributes.actionPoints, unit->attributes.maxActionPoints);
    EXPECT_EQ(currentPlayer, next);
    // The soldier is in Limbo and no longer in the scenario's list, so the test takes him out and
    // deletes him itself.
    Limbo.Detach(unit);
    delete unit;
}

} // namespace
} // namespace turnstest
