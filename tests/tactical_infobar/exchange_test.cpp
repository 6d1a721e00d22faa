// The item exchange on a real tactical screen: its lists, moves, selections and book requests,
// driven through the screen's own handlers.
#include "engine/util/log.h"
#include "model/objects/markers.h"
#include "tactical/exchange.h"
#include "tactical_screen/screen_fixture.h"

#include <gtest/gtest.h>

namespace {

using screentest::ScreenTest;

// Builds an Exchange over soldiers and a cell, clicks it through the message handlers of its own
// regions, and checks the entries, selections, arrows and sent commands that result. Soldiers and
// their items are set up before Open, because the lists are built there. Index 0 is the left
// soldier, 1 the right and 2 the ground, alike in entries, lists and arrows. The screen under test
// is held in ex and in the global exchangeScreen, and both are shared by the helpers.
class ExchangeTest : public ScreenTest {
protected:
    template <class T> T* Carry(Object* s, T* item) {
        Enter(item)->MoveToContainer(s);
        return item;
    }
    template <class T> T* Drop(T* item, i32 x, i32 y) {
        Enter(item);
        PutOn(item, x, y);
        return item;
    }
    // Reads the screen's entries, not the list box, so it shows the sorted order by object id; the
    // box's own line count has to be checked apart.
    std::vector<u16> Lines(const Exchange& screen, i32 party) const {
        std::vector<u16> ids;
        for (i32 i = 0; i < screen.entries[party].Count(); ++i) {
            ids.push_back(screen.entries[party][i].objectId);
        }
        return ids;
    }
    void Arrow(i32 party) {
        // The click is a button release at the arrow's own left and top corner, so it follows the
        // layout without fixed coordinates.
        ex->arrows[party].HandleMessage(WM_LBUTTONUP, 0,
                                        MAKELPARAM(ex->arrows[party].left, ex->arrows[party].top));
    }
    // The screen goes before the base fixture is torn down, and the global is cleared so that it
    // does not point at a deleted screen. Deleting a null ex is harmless for a test that opened
    // none.
    void TearDown() override {
        delete ex;
        exchangeScreen = nullptr;
        ScreenTest::TearDown();
    }
    // The global is set before Build runs. ex is overwritten here, so a test that opens a second
    // screen must delete the first one itself.
    Exchange* Open(LivingObject* left, LivingObject* right, Cell* ground) {
        ex = new Exchange(left, right, ground);
        exchangeScreen = ex;
        ex->Build();
        return ex;
    }
    Exchange* ex = nullptr;
};

TEST_F(ExchangeTest, ARifleItsClipsThenTheEquipment) {
    Soldier* left = AddSoldier(10, 10, true);
    currentPlayer = left;
    EquipmentItem* shovel = Carry(left, new EquipmentItem(3));
    AmmunitionClip* clipA = Carry(left, new AmmunitionClip(7));
    ProjectileWeapon* rifle = Carry(left, new ProjectileWeapon(7));
    AmmunitionClip* clipB = Carry(left, new AmmunitionClip(7));
    Open(left, nullptr, At(10, 10));
    // Carried as shovel, clip, rifle, clip, but listed by sort order; the two clips of one type
    // keep the order in which they were carried.
    EXPECT_EQ(Lines(*ex, 0),
              (std::vector<u16>{rifle->GetId(), clipA->GetId(), clipB->GetId(), shovel->GetId()}));
    EXPECT_EQ(ex->lists[0]->count, 4);
    // The first non-empty list is current, its line 0 selected, its own arrow off.
    EXPECT_EQ(ex->currentList, ex->lists[0]);
    EXPECT_EQ(ex->lists[0]->selection, 0);
    EXPECT_FALSE(ex->arrows[0].IsEnabled());
    EXPECT_FALSE(ex->arrows[1].IsEnabled()); // nobody on the right
    EXPECT_TRUE(ex->arrows[2].IsEnabled());
    EXPECT_EQ(ex->groundKind, 3);
}

TEST_F(ExchangeTest, MovesSendTheItemCommandsAndKeepTheSelectionInPlace) {
    Soldier* left = AddSoldier(10, 10, true);
    Soldier* right = AddSoldier(11, 10, true);
    currentPlayer = left;
    ProjectileWeapon* rifle = Carry(left, new ProjectileWeapon(0));
    ProjectileWeapon* pistol = Carry(left, new ProjectileWeapon(8));
    Open(left, right, At(10, 10));
    EXPECT_TRUE(ex->arrows[1].IsEnabled());
    // Line 1 (the pistol) to the right soldier: command 29 with his id, not queued.
    ex->lists[0]->Select(1);
    // Select marks the line in the box and SelectList makes that box the screen's current one; the
    // arrow then moves the pistol and not the rifle.
    ex->SelectList(ex->lists[0]);
    Arrow(1);
    ASSERT_EQ(CountSent(CommandType::MoveIntoContainer), 1);
    const screentest::SentOrder& give = screentest::Sent().back();
    EXPECT_EQ(give.objectId, pistol->GetId());
    // The id is split over the two coordinate bytes, low byte in x and high byte in y: an id of
    // 300 would travel as 44 and 1.
    EXPECT_EQ(give.command.x, static_cast<u8>(right->GetId() & 0xFF));
    EXPECT_EQ(give.command.y, static_cast<u8>(right->GetId() >> 8));
    EXPECT_EQ(give.command.IsQueued(), 0);
    EXPECT_TRUE(right->contents.Contains(pistol));
    EXPECT_EQ(Lines(*ex, 1), (std::vector<u16>{pistol->GetId()}));
    // The last line went: the new last line is selected.
    EXPECT_EQ(ex->lists[0]->selection, 0);
    // The rifle onto the ground: command 30 with the cell's column and row.
    Arrow(2);
    ASSERT_EQ(CountSent(CommandType::MoveToCell), 1);
    const screentest::SentOrder& drop = screentest::Sent().back();
    EXPECT_EQ(drop.objectId, rifle->GetId());
    EXPECT_EQ(drop.command.x, 10);
    EXPECT_EQ(drop.command.y, 10);
    EXPECT_EQ(Lines(*ex, 2), (std::vector<u16>{rifle->GetId()}));
    // The left list is empty now: no current list, every arrow off.
    EXPECT_EQ(ex->currentList, nullptr);
    for (RectRegion& arrow : ex->arrows) {
        EXPECT_FALSE(arrow.IsEnabled());
    }
    const std::string log = TempDir::Read("exchlog.txt");
    // The spelling in these strings must match the log text letter for letter, or the search finds
    // nothing.
    EXPECT_NE(log.find("Buildlng Left Inventory after an add..."), std::string::npos);
    EXPECT_NE(log.find("Buildlng Right Inventory after an add..."), std::string::npos);
    EXPECT_NE(log.find("Buildlng Ground Inventory after an add..."), std::string::npos);
    EXPECT_NE(log.find(" Left soldier is environment address "), std::string::npos);
    EXPECT_NE(log.find(" RightSoldier: addr="), std::string::npos);
}

TEST_F(ExchangeTest, ABagOnTheCellShowsItsContentsAndKeepsThemInIt) {
    Soldier* left = AddSoldier(10, 10, true);
    currentPlayer = left;
    EquipmentBag* bag = Drop(new EquipmentBag(1), 10, 10);
    EquipmentItem* ration = Carry(bag, new EquipmentItem(1));
    Open(left, nullptr, At(10, 10));
    EXPECT_EQ(ex->groundKind, 0);
    // The bag itself gets no line; only the ration inside it is listed.
    EXPECT_EQ(Lines(*ex, 2), (std::vector<u16>{ration->GetId()}));
    EXPECT_EQ(ration->GetContainer(), bag);
    // The left list is empty and nobody stands on the right, so the ground list is the first with
    // a line.
    EXPECT_EQ(ex->currentList, ex->lists[2]);
}

TEST_F(ExchangeTest, TheBookAsksForTheSelectedEntry) {
    Soldier* left = AddSoldier(10, 10, true);
    currentPlayer = left;
    Carry(left, new EquipmentItem(5));
    Open(left, nullptr, At(10, 10));
    // The flag is global, so it is reset here. The book ends this screen through done but must
    // leave exchangeDone false, which is what separates it from the Done button.
    exchangeDone = false;
    ex->bookButton.HandleMessage(WM_LBUTTONUP, 0, MAKELPARAM(500, 440));
    EXPECT_EQ(ex->done, 1);
    EXPECT_FALSE(exchangeDone);
    EXPECT_EQ(exchangeBookMode, 1);
    // The entry is the kind of the selected equipment, here 5, under book mode 1.
    EXPECT_EQ(exchangeBookEntry, 5);
    // With nothing at all: the weapons' first page.
    delete ex;
    Soldier* bare = AddSoldier(20, 20, true);
    Open(bare, nullptr, At(20, 20));
    EXPECT_EQ(ex->currentList, nullptr);
    ex->bookButton.HandleMessage(WM_LBUTTONUP, 0, MAKELPARAM(500, 440));
    EXPECT_EQ(exchangeBookMode, 2);
    EXPECT_EQ(exchangeBookEntry, 0);
    // Done ends the loop as well.
    ex->doneButton.HandleMessage(WM_LBUTTONUP, 0, MAKELPARAM(560, 440));
    EXPECT_TRUE(exchangeDone);
}

} // namespace
