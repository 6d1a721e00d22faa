// The info bar on a real tactical screen: the view switch, the lists, the hot spots' rulings, the
// gauges, bands and state words, and the exchange's sorting.
#include "model/objects/markers.h"
#include "tactical/command_menu.h"
#include "tactical/exchange.h"
#include "tactical/info_bar.h"
#include "tactical_screen/screen_fixture.h"

#include <gtest/gtest.h>

namespace {

using screentest::ScreenTest;

// Checks the info bar's figure functions on plain numbers, then the bar itself on a tactical
// screen. There SetObject chooses the unit shown and SetMode builds the view for it, while the
// tab, hover and button handlers are called directly and work on the global infoBar. Flags such as
// readyWeaponArmed are raised before SetMode, because the view is built according to them. Orders
// that a handler gives are read back from the fixture's list of sent commands.
TEST(InfoBarFigures, GaugeTopsFollowTheirFormulas) {
    struct Case {
        i32 value;
        i32 top;
    };
    // Health: the full 93 rows at 1000, 10 at 751, 18 at 750, one at 201, none at 200, a stub
    // of two rows at 0 or less.
    for (const Case& c : {Case{1000, 19}, Case{751, 102}, Case{750, 94}, Case{201, 111},
                          Case{200, 112}, Case{1, 118}, Case{0, 110}, Case{-5, 110}}) {
        // The rows drawn are 112 minus the top: 1000 gives 112 - 19 = 93 and 751 gives 112 - 102 =
        // 10. The top does not move steadily with the value, since 750 gives 94, so both sides of
        // each band edge are tested.
        EXPECT_EQ(HealthGaugeTop(c.value), c.top) << c.value;
    }
    // A higher ration figure lowers the gauge, from top 19 at 0 to 110 at 480, and 600 is held at
    // 110. Morale runs the other way, with 101 held at the top for 100; halfway, both give 65.
    EXPECT_EQ(RationGaugeTop(0.0f), 19);
    EXPECT_EQ(RationGaugeTop(480.0f), 110);
    EXPECT_EQ(RationGaugeTop(600.0f), 110);
    EXPECT_EQ(RationGaugeTop(240.0f), 65);
    EXPECT_EQ(MoraleGaugeTop(101), 19);
    EXPECT_EQ(MoraleGaugeTop(100), 19);
    EXPECT_EQ(MoraleGaugeTop(50), 65);
    EXPECT_EQ(MoraleGaugeTop(0), 110);
}

TEST(InfoBarFigures, ExposureBands) {
    struct Case {
        i32 visibility;
        i32 entry;
    };
    // Both ends of each band are listed because the widths differ: 93 to 95 gives entry 13, while
    // 65 to 70 gives entry 7. A shifted limit fails at the value next to it.
    for (const Case& c : {Case{100, 14}, Case{96, 14}, Case{95, 13}, Case{93, 13}, Case{92, 12},
                          Case{89, 12},  Case{88, 11}, Case{84, 11}, Case{83, 10}, Case{80, 10},
                          Case{79, 9},   Case{75, 9},  Case{74, 8},  Case{71, 8},  Case{70, 7},
                          Case{65, 7},   Case{64, 6},  Case{60, 6},  Case{59, 5},  Case{0, 5}}) {
        EXPECT_EQ(ExposureIconEntry(c.visibility), c.entry) << c.visibility;
    }
}

TEST(InfoBarFigures, ExchangeListsSortWeaponsThenClipsThenEquipment) {
    TSArray<InvItem> list;
    // Nothing sorts the list afterwards; Add alone puts each item in its place. The class numbers
    // are not in display order: weapons are 0, clips 2 and equipment 1.
    auto add = [&](i32 itemClass, i16 kind, u16 id) {
        InvItem item;
        item.itemClass = itemClass;
        item.itemKind = kind;
        item.objectId = id;
        list.Add(item);
    };
    add(1, 3, 1); // equipment kind 3
    add(2, 7, 2); // a clip of type 7
    add(0, 7, 3); // the rifle of type 7
    add(2, 7, 4); // a second clip: after the first
    add(0, 2, 5);
    // Weapon kind 2 (id 5) comes before kind 7 (id 3), the equal clips 2 and 4 stay as added, and
    // the equipment with id 1 is last although it was added first.
    const u16 order[] = {5, 3, 2, 4, 1};
    ASSERT_EQ(list.Count(), 5);
    for (i32 i = 0; i < 5; ++i) {
        EXPECT_EQ(list[i].objectId, order[i]) << i;
    }
    // Types 0 and 29 have a picture; -1, 30 and 99 give -1, which a caller must not use as an
    // entry.
    EXPECT_EQ(ClipPictureEntry(0), 6);
    EXPECT_EQ(ClipPictureEntry(29), 12);
    EXPECT_EQ(ClipPictureEntry(30), -1);
    EXPECT_EQ(ClipPictureEntry(-1), -1);
    EXPECT_EQ(ClipPictureEntry(99), -1);
}

class InfoBarTest : public ScreenTest {
protected:
    // Types below 30 become projectile weapons and the others explosive ones, so 0 and 8 take the
    // first branch and 34 the second. Both branches are cast because the conditional needs one
    // common type.
    Weapon* Give(Soldier* s, i32 type) {
        Weapon* weapon = type < 30 ? static_cast<Weapon*>(Enter(new ProjectileWeapon(type)))
                                   : static_cast<Weapon*>(Enter(new ExplosiveWeapon(type)));
        weapon->MoveToContainer(s);
        return weapon;
    }
    EquipmentItem* GiveItem(Soldier* s, i16 kind) {
        EquipmentItem* item = Enter(new EquipmentItem(kind));
        item->MoveToContainer(s);
        return item;
    }
    // The bar keeps its line ids as pointers to int; they are narrowed to u16 here to compare with
    // object ids, in line order.
    std::vector<u16> Ids() const {
        std::vector<u16> ids;
        for (int* id : infoBar->entryIds) {
            ids.push_back(static_cast<u16>(*id));
        }
        return ids;
    }
};

TEST_F(InfoBarTest, ViewChangesRebuildTheBarAndAnUnknownViewBuildsNothing) {
    Soldier* s = AddSoldier(10, 10, true);
    currentPlayer = s;
    infoBar->SetObject(s);
    EXPECT_EQ(infoBar->mode, InfoBarMode::kMain);
    EXPECT_EQ(infoBar->children.Count(), 7u);
    infoBar->SetMode(InfoBarMode::kSquad);
    EXPECT_EQ(infoBar->children.Count(), 19u);
    // The hovers are set by hand to values a rebuild would have no reason to produce, so finding
    // them afterwards shows that SetMode left them alone.
    infoBar->hoveredSquadSlot = 4;
    infoBar->hoveredBodyPart = 3;
    // The same view again: built from scratch, the hovers kept.
    infoBar->SetMode(InfoBarMode::kSquad);
    EXPECT_EQ(infoBar->hoveredSquadSlot, 4);
    EXPECT_EQ(infoBar->hoveredBodyPart, 3);
    // Slots beyond the men present are null, so code that walks the squad has to test each one.
    EXPECT_EQ(infoBar->squad[0], s);
    EXPECT_EQ(infoBar->squad[1], nullptr);
    // The unknown number is still stored as the mode, but no children are made and itemList is
    // null, so a list cannot be taken for granted after SetMode.
    infoBar->SetMode(7);
    EXPECT_EQ(infoBar->mode, 7);
    EXPECT_EQ(infoBar->children.Count(), 0u);
    EXPECT_EQ(infoBar->itemList, nullptr);
}

TEST_F(InfoBarTest, SpotsFourAndFiveOnlyForTheUnitWhoseTurnItIs) {
    Soldier* a = AddSoldier(10, 10, true);
    Soldier* b = AddSoldier(12, 10, true);
    currentPlayer = a;
    // The offers are set directly and not touched again, so the difference between a and b comes
    // from which unit is shown.
    infoBar->continueMoveOffered = 1;
    infoBar->endTurnOffered = 1;
    infoBar->SetObject(a);
    EXPECT_TRUE(infoBar->hotSpots[kContinueMoveSpot].IsEnabled());
    EXPECT_TRUE(infoBar->hotSpots[kEndTurnSpot].IsEnabled());
    infoBar->SetObject(b);
    EXPECT_FALSE(infoBar->hotSpots[kContinueMoveSpot].IsEnabled());
    EXPECT_FALSE(infoBar->hotSpots[kEndTurnSpot].IsEnabled());
    EXPECT_TRUE(infoBar->hotSpots[0].IsEnabled());
    // A German shown in single play: no tabs, no spots.
    Soldier* g = AddSoldier(20, 10, false);
    infoBar->SetObject(g);
    for (i32 i = 0; i <= 5; ++i) {
        EXPECT_FALSE(infoBar->hotSpots[i].IsEnabled()) << i;
    }
}

TEST_F(InfoBarTest, TabsSwitchViewsAndClearTheReadyFlag) {
    Soldier* s = AddSoldier(10, 10, true);
    currentPlayer = s;
    infoBar->SetObject(s);
    struct Case {
        int (*tab)(Control*, u32, i32, u32);
        i32 mode;
    };
    for (const Case& c : {Case{InfoBarToSoldierBar, 2}, Case{InfoBarToWeaponBar, 1},
                          Case{InfoBarToEquipmentBar, 4}, Case{InfoBarToSquadBar, 3}}) {
        // Each round starts in the main view with both flags raised; a tab that forgot to clear
        // one would be caught.
        infoBar->SetMode(InfoBarMode::kMain);
        infoBar->readyWeaponArmed = 1;
        w->miniMapShown = 1;
        EXPECT_EQ(c.tab(nullptr, 0, 0, 0), 0);
        EXPECT_EQ(infoBar->mode, c.mode);
        EXPECT_EQ(infoBar->readyWeaponArmed, 0);
        EXPECT_EQ(w->miniMapShown, 0);
    }
}

TEST_F(InfoBarTest, WeaponListPutsTheLastWalkedFirstAndLeavesOutTypeThirtyFourWhenReadying) {
    Soldier* s = AddSoldier(10, 10, true);
    currentPlayer = s;
    Weapon* rifle = Give(s, 0);
    Weapon* charge = Give(s, 34);
    Weapon* pistol = Give(s, 8);
    GiveItem(s, 3);
    s->weaponInHand = rifle;
    infoBar->SetObject(s);
    infoBar->SetMode(InfoBarMode::kWeapons);
    // The weapons were given as rifle, charge, pistol and are listed in reverse; the equipment
    // item gets no line.
    EXPECT_EQ(Ids(), (std::vector<u16>{pistol->GetId(), charge->GetId(), rifle->GetId()}));
    EXPECT_EQ(infoBar->weaponInHandId, rifle->GetId());
    // The weapon in hand is selected where it stands, here on the last line, and not moved to the
    // front.
    EXPECT_EQ(infoBar->SelectedEntry(), rifle->GetId());
    // The flag is read while the list is filled, so it is raised first and the same view is then
    // built again.
    infoBar->readyWeaponArmed = 1;
    infoBar->SetMode(InfoBarMode::kWeapons);
    EXPECT_EQ(Ids(), (std::vector<u16>{pistol->GetId(), rifle->GetId()}));
    // Without a weapon in hand line 0 (the last added) is selected.
    s->weaponInHand = nullptr;
    infoBar->SetMode(InfoBarMode::kWeapons);
    EXPECT_EQ(infoBar->SelectedEntry(), pistol->GetId());
    EXPECT_EQ(infoBar->weaponInHandId, 0xFFFF);
}

TEST_F(InfoBarTest, EquipmentListAndNoListWithoutItems) {
    Soldier* s = AddSoldier(10, 10, true);
    currentPlayer = s;
    EquipmentItem* kit = GiveItem(s, 0);
    EquipmentItem* map = GiveItem(s, 19);
    Give(s, 0);
    infoBar->SetObject(s);
    infoBar->SetMode(InfoBarMode::kEquipment);
    EXPECT_EQ(Ids(), (std::vector<u16>{map->GetId(), kit->GetId()}));
    EXPECT_EQ(infoBar->SelectedEntry(), map->GetId());
    Soldier* bare = AddSoldier(12, 10, true);
    infoBar->SetObject(bare);
    // SetObject alone refills the open view. A man without items gets a list with no lines, not a
    // null list, and SelectedEntry then returns 0xFFFF.
    EXPECT_EQ(infoBar->itemList->count, 0);
    EXPECT_EQ(infoBar->SelectedEntry(), 0xFFFF);
}

TEST_F(InfoBarTest, BackReadiesOnlyAnotherWeaponTheCurrentManCarries) {
    Soldier* s = AddSoldier(10, 10, true);
    Soldier* other = AddSoldier(12, 10, true);
    currentPlayer = s;
    Weapon* rifle = Give(s, 0);
    Weapon* pistol = Give(s, 8);
    s->weaponInHand = rifle;
    // The other man gets the same two types, so the last case has a real weapon to pick and is
    // refused only because of whose it is.
    Give(other, 0);
    Give(other, 8);
    infoBar->SetObject(s);

    // Opened by the tab: nothing is sent.
    infoBar->SetMode(InfoBarMode::kWeapons);
    infoBar->itemList->Select(0); // the pistol
    InfoBarBackToMain(nullptr, 0, 0, 0);
    EXPECT_EQ(CountSent(CommandType::ReadyWeapon), 0);
    EXPECT_EQ(infoBar->mode, InfoBarMode::kMain);
    EXPECT_EQ(w->miniMapShown, 1);

    // Armed, the weapon in hand kept: nothing.
    infoBar->readyWeaponArmed = 1;
    infoBar->SetMode(InfoBarMode::kWeapons);
    InfoBarBackToMain(nullptr, 0, 0, 0);
    EXPECT_EQ(CountSent(CommandType::ReadyWeapon), 0);

    // Armed, another line: one ReadyWeapon for the pistol at its cost.
    infoBar->readyWeaponArmed = 1;
    infoBar->SetMode(InfoBarMode::kWeapons);
    infoBar->itemList->Select(0);
    InfoBarBackToMain(nullptr, 0, 0, 0);
    ASSERT_EQ(CountSent(CommandType::ReadyWeapon), 1);
    // The order is found by its type, so other commands in the list do not disturb the check.
    for (const screentest::SentOrder& o : screentest::Sent()) {
        if (o.type == static_cast<i32>(CommandType::ReadyWeapon)) {
            EXPECT_EQ(o.objectId, s->GetId());
            EXPECT_EQ(o.command.GetTargetId(), pistol->GetId());
            EXPECT_EQ(o.command.GetApCost(), static_cast<u16>(CommandApCost[18]));
        }
    }

    // Armed, but the view shows another man: his weapon is not readied by the current one.
    screentest::Sent().clear();
    // Only the unit shown changes; currentPlayer is still s. The sent list was emptied just
    // before, so the earlier ReadyWeapon is not counted again.
    infoBar->SetObject(other);
    infoBar->readyWeaponArmed = 1;
    infoBar->SetMode(InfoBarMode::kWeapons);
    infoBar->itemList->Select(0);
    InfoBarBackToMain(nullptr, 0, 0, 0);
    EXPECT_EQ(CountSent(CommandType::ReadyWeapon), 0);
}

TEST_F(InfoBarTest, ContinueWithNothingCarriedOnlyOffersTheEndOfTheTurn) {
    Soldier* s = AddSoldier(10, 10, true);
    currentPlayer = s;
    infoBar->SetObject(s);
    // The two offers start opposite to the expected result, so both must be changed by the
    // handler. The soldier was given no move to carry on, hence no command is sent.
    infoBar->OfferContinueMove(true);
    infoBar->OfferEndTurn(false);
    InfoBarContinueMove(nullptr, 0, 0, 0);
    EXPECT_EQ(infoBar->continueMoveOffered, 0);
    EXPECT_EQ(infoBar->endTurnOffered, 1);
    EXPECT_FALSE(infoBar->hotSpots[kContinueMoveSpot].IsEnabled());
    EXPECT_TRUE(infoBar->hotSpots[kEndTurnSpot].IsEnabled());
    EXPECT_TRUE(screentest::Sent().empty());
}

TEST_F(InfoBarTest, TheMapSpotNeedsACampaignAndAMapCarrier) {
    Soldier* s = AddSoldier(10, 10, true);
    currentPlayer = s;
    infoBar->SetObject(s);
    const std::vector<ScreenRunner> before = Stack();
    bool opened = false;
    // The lambda can reach a static variable without capturing it, and a lambda without captures
    // can be stored as a plain function.
    static bool* openedFlag = nullptr;
    openedFlag = &opened;
    runHeadquartersMap = [] {
        *openedFlag = true;
        // The runner takes itself off the stack, which the later comparison with the stack before
        // relies on.
        PopScreen();
    };
    // A campaign mission without a map among the men: nothing.
    InfoBarOpenMap(nullptr, 0, 0, 0);
    EXPECT_FALSE(opened);
    // Training: nothing, even with a map.
    GiveItem(s, 19);
    // From here on a map is carried, and each case breaks one condition and then restores it, so a
    // refusal can be traced to that condition alone.
    w->mode = WorldMode::kTraining;
    InfoBarOpenMap(nullptr, 0, 0, 0);
    EXPECT_FALSE(opened);
    // Two-player: nothing.
    w->mode = WorldMode::kCampaign;
    screentest::twoPlayerRunning = true;
    InfoBarOpenMap(nullptr, 0, 0, 0);
    EXPECT_FALSE(opened);
    screentest::twoPlayerRunning = false;
    // Another view: nothing.
    infoBar->SetMode(InfoBarMode::kSquad);
    InfoBarOpenMap(nullptr, 0, 0, 0);
    EXPECT_FALSE(opened);
    // The campaign with a carrier: the map opens and the stack ends as it was.
    infoBar->SetMode(InfoBarMode::kMain);
    InfoBarOpenMap(nullptr, 0, 0, 0);
    EXPECT_TRUE(opened);
    EXPECT_EQ(Stack(), before);
    // The runner writes through openedFlag to a local of this test, so it must not stay installed
    // once the test returns.
    runHeadquartersMap = nullptr;
}

TEST_F(InfoBarTest, TheWoundHoverReadsTheMapOnlyInsideIt) {
    Soldier* s = AddSoldier(10, 10, true);
    currentPlayer = s;
    infoBar->SetObject(s);
    // No map in the main view: the hover names nothing.
    infoBar->hoveredBodyPart = 7;
    InfoBarWoundMapHover(nullptr, 0, MAKELPARAM(130, 380), 0);
    EXPECT_EQ(infoBar->hoveredBodyPart, -1);
    infoBar->SetMode(InfoBarMode::kSoldier);
    // The value is put back to 7 because the call before cleared it; otherwise -1 would prove
    // nothing about the next call.
    infoBar->hoveredBodyPart = 7;
    InfoBarWoundMapHover(nullptr, 0, MAKELPARAM(119, 380), 0); // left of the spot
    EXPECT_EQ(infoBar->hoveredBodyPart, -1);
    InfoBarWoundMapHover(nullptr, 0, MAKELPARAM(300, 470), 0);
    EXPECT_EQ(infoBar->hoveredBodyPart, -1);
}

TEST_F(InfoBarTest, StateWordsColoursAndSheetTexts) {
    Soldier* s = AddSoldier(10, 10, true);
    EXPECT_EQ(UnitStateLabel(s), 46);
    EXPECT_EQ(UnitStateColour(s), 252);
    s->damage->health = 900;
    EXPECT_EQ(UnitStateLabel(s), 41);
    EXPECT_EQ(UnitStateColour(s), 251);
    // Status bits are only added in this test, so each later step also proves precedence: dead
    // wins over out of action, that over fleeing, and fleeing over pinned. Word and colour are
    // decided separately, which is why a pinned man who holds gets word 43 but colour 253.
    s->status |= LivingStatus::kPinned;
    s->thinkRoutine = &AI::ThinkHold;
    // Pinned and holding: outlined as holding, named pinned.
    EXPECT_EQ(UnitStateLabel(s), 43);
    EXPECT_EQ(UnitStateColour(s), 253);
    s->thinkRoutine = &AI::ThinkFlee;
    EXPECT_EQ(UnitStateLabel(s), 42);
    EXPECT_EQ(UnitStateColour(s), 249);
    s->status |= LivingStatus::kOutOfAction;
    EXPECT_EQ(UnitStateLabel(s), 40);
    EXPECT_EQ(UnitStateColour(s), 215);
    s->status |= LivingStatus::kDead;
    EXPECT_EQ(UnitStateLabel(s), 45);
    EXPECT_EQ(UnitStateColour(s), 250);

    // The words come from this table, so the test fills the entries it needs: flag 0x02 takes text
    // 2 and flag 0x04 takes text 3.
    soldierInfoTexts[0] = "None";
    soldierInfoTexts[2] = "French";
    soldierInfoTexts[3] = "German";
    s->attributes.skills = 0;
    EXPECT_STREQ(SkillsText(s).Text(), "None");
    s->attributes.skills = 0x08 | 0x10 | 0x20;
    // Each skill adds its letter and a space, so a space also ends the text; the languages are
    // joined by a comma with nothing after the last.
    EXPECT_STREQ(SkillsText(s).Text(), "M B E ");
    s->attributes.specialFlags = 0;
    EXPECT_STREQ(LanguagesText(s).Text(), "None");
    s->attributes.specialFlags = 0x04;
    EXPECT_STREQ(LanguagesText(s).Text(), "German");
    s->attributes.specialFlags = 0x06;
    EXPECT_STREQ(LanguagesText(s).Text(), "French, German");
}

TEST_F(InfoBarTest, SquadTakesTheFirstEighteenOfTheSide) {
    std::vector<Soldier*> men;
    // Twenty men for eighteen slots: the last two must be left out, and the others fill the slots
    // in the order they were added.
    for (i32 i = 0; i < 20; ++i) {
        men.push_back(AddSoldier(10 + i, 20, true));
    }
    currentPlayer = men[0];
    infoBar->SetObject(men[0]);
    infoBar->SetMode(InfoBarMode::kSquad);
    for (i32 k = 0; k < 18; ++k) {
        EXPECT_EQ(infoBar->squad[k], men[static_cast<size_t>(k)]) << k;
    }
    // The slot is worked out from the control passed in, so a real hot spot is needed: spot 6
    // gives slot 5, one less than its index.
    InfoBarSquadSlotHover(&infoBar->hotSpots[6], 0, 0, 0);
    EXPECT_EQ(infoBar->hoveredSquadSlot, 5);
    InfoBarHoverNone(nullptr, 0, 0, 0);
    EXPECT_EQ(infoBar->hoveredSquadSlot, -1);
}

} // namespace
