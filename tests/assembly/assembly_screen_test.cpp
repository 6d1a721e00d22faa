// The assembly area's screen in-process: the item list's views and order, the arrows, the hand
// moves with their weight limits, counters and list rebuilds, the marks of each view, the
// explosives' weapon mode, Load, and the texts under the portraits and in the panes.
#include "assembly_fixture.h"

#include "campaign/saves/screen_saves.h"
#include "engine/app/main_system.h"
#include "engine/display/graph_primitive.h"
#include "engine/ui/event_handlers.h"
#include "model/objects/items.h"
#include "platform/win32.h"
#include "run_game.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using assemblytest::Operation;

struct Screen {
    Screen() {
        assemblytest::StartOnce();
        area = std::make_unique<AssArea>();
    }
    ~Screen() { area.reset(); }
    // The list top to bottom as {kind, index}.
    std::vector<std::pair<i32, i32>> Entries() const {
        std::vector<std::pair<i32, i32>> out;
        for (ListBoxType* e : area->entryList) {
            out.emplace_back(e->kind, e->index);
        }
        return out;
    }
    std::string Line(i32 i) const {
        const String* line = area->itemList.GetLine(i);
        return line ? line->Text() : "";
    }
    void SelectLine(i32 kind, i32 index) {
        i32 n = 0;
        for (ListBoxType* e : area->entryList) {
            if (e->kind == kind && e->index == index) {
                area->itemList.Select(n);
                AssArea::OnListSelect(&area->itemList, n);
                return;
            }
            ++n;
        }
        ADD_FAILURE() << "no line for " << kind << "/" << index;
    }
    void Category(i32 i) { AssArea::OnSelectCategory(&area->categoryButtons[i], 0, 0, 0); }
    void Soldier(i32 p) { AssArea::OnSelectSoldier(&area->portraitRegions[p], 0, 0, 0); }
    void Bag(i32 b) { AssArea::OnSelectBag(&area->bagRegions[b], 0, 0, 0); }
    void Add(i32 p) { AssArea::OnSoldierAdd(&area->addMarks[p], 0, 0, 0); }
    void Remove(i32 p) { AssArea::OnSoldierRemove(&area->removeMarks[p], 0, 0, 0); }
    void BagAdd(i32 b) { AssArea::OnBagAdd(&area->bagAddMarks[b], 0, 0, 0); }
    void BagRemove(i32 b) { AssArea::OnBagRemove(&area->bagRemoveMarks[b], 0, 0, 0); }
    void Clips() { AssArea::OnWeaponClipSwitch(&area->clipPictureArea, 0, 0, 0); }
    void Weapons() { AssArea::OnWeaponClipSwitch(&area->weaponPictureArea, 0, 0, 0); }
    std::unique_ptr<AssArea> area;
};

TEST(AssemblyList, TheFirstListWaitsForClipsOnlyKinds) {
    Operation op = Operation::FullStick();
    op.stock().AddEquipment(0, 5);
    op.stock().AddEquipment(9, 2);
    op.stock().AddWeapon(5, 3);
    op.stock().AddClips(13, 10); // clips without their weapon
    Screen s;
    using E = std::vector<std::pair<i32, i32>>;
    EXPECT_EQ(s.Entries(), (E{{0, 5}, {1, 9}, {1, 0}}));
    EXPECT_EQ(s.Line(0), s.area->weaponNames[5].Text());
    EXPECT_EQ(s.area->itemList.selection, 0);
    EXPECT_EQ(s.area->selectedItem.kind, 0);
    EXPECT_EQ(s.area->selectedItem.index, 5);
    EXPECT_EQ(s.area->listMode, 2);
    // The whole stock again: the clips-only kind is listed; then one category.
    s.Category(0);
    EXPECT_EQ(s.Entries(), (E{{0, 13}, {0, 5}, {1, 9}, {1, 0}}));
    EXPECT_EQ(s.area->selectedItem.index, 13);
    s.Category(2); // kinds 11..22
    EXPECT_EQ(s.Entries(), (E{{0, 13}}));
    EXPECT_EQ(s.area->listMode, 4);
    s.Category(1); // equipment
    EXPECT_EQ(s.Entries(), (E{{1, 9}, {1, 0}}));
    s.Category(4); // kinds 0..6
    EXPECT_EQ(s.Entries(), (E{{0, 5}}));
    s.Category(7); // explosives: none in stock
    EXPECT_TRUE(s.Entries().empty());
    EXPECT_EQ(s.area->selectedItem.kind, -1);
}

TEST(AssemblyList, ArrowsMoveTheSelectionAndNotTheView) {
    Operation op = Operation::FullStick();
    for (i32 k = 0; k < kWeaponKinds; ++k) {
        op.stock().AddWeapon(k, 1);
    }
    Screen s;
    GListBox& list = s.area->itemList;
    ASSERT_EQ(list.count, kWeaponKinds);
    AssArea::OnListArrow(&s.area->listArrows[0], 0, 0, 0); // up at the top: stays
    EXPECT_EQ(list.selection, 0);
    for (i32 i = 0; i < 40; ++i) {
        AssArea::OnListArrow(&s.area->listArrows[1], 0, 0, 0);
    }
    EXPECT_EQ(list.selection, kWeaponKinds - 1);
    EXPECT_EQ(list.topLine, 0);
    EXPECT_EQ(s.area->selectedItem.index, 0); // the bottom line is the lowest kind
    AssArea::OnListArrow(&s.area->listArrows[0], 0, 0, 0);
    EXPECT_EQ(s.area->selectedItem.index, 1);
}

// An equipment kind whose item weighs w.
i32 EquipmentOfWeight(i32 w) {
    for (i32 e = 0; e < kEquipmentKinds; ++e) {
        if (assembly::TransferWeight(ListBoxType{1, e}) == w) {
            return e;
        }
    }
    return -1;
}

TEST(AssemblyTransfers, HandMovesHaveLimitsOfTheirOwn) {
    struct Case {
        const char* name;
        bool bag;
        i32 load;
        ListBoxType item;
        bool clips;
        bool moves;
    };
    const i32 light = EquipmentOfWeight(2);
    const i32 heavy = EquipmentOfWeight(3);
    ASSERT_GE(light, 0);
    ASSERT_GE(heavy, 0);
    const std::vector<Case> cases = {
        {"man at 70 takes 2", false, 70, {1, light}, false, true},
        {"man at 70 refuses 3", false, 70, {1, heavy}, false, false},
        {"a clip is tested with its weapon", false, 65, {0, 23}, true, false},
        {"the same clip at 64", false, 64, {0, 23}, true, true},
        {"bag at 66 takes 2", true, 66, {1, light}, false, true},
        {"bag at 66 refuses 3", true, 66, {1, heavy}, false, false},
    };
    for (const Case& c : cases) {
        Operation op = Operation::FullStick();
        op.stock().AddEquipment(light, 2);
        op.stock().AddEquipment(heavy, 2);
        op.stock().AddWeapon(23, 1);
        op.stock().AddClips(23, 2);
        Screen s;
        s.Category(0);
        s.SelectLine(c.item.kind, c.item.index);
        if (c.clips) {
            s.Clips();
        }
        Inventory& holder = c.bag ? op.bag(1) : op.kit(4);
        holder.weightInUse = c.load;
        const i32 before = holder.weightInUse;
        if (c.bag) {
            s.BagAdd(1);
        } else {
            s.Add(4);
        }
        EXPECT_EQ(holder.weightInUse != before, c.moves) << c.name;
        if (c.clips && c.moves) {
            EXPECT_EQ(holder.weightInUse - before, ClipUnitWeights[23]) << c.name;
            EXPECT_EQ(holder.clipCount[23], 1) << c.name;
        }
    }
}

TEST(AssemblyTransfers, CountersFollowHandMovesToAndFromMen) {
    Operation op = Operation::FullStick();
    op.stock().AddWeapon(9, 3);
    op.stock().AddClips(9, 5);
    op.stock().AddWeapon(5, 1);
    op.kit(2).AddWeapon(10, 1); // he had it before the assembly area
    Screen s;
    s.Category(0);
    s.SelectLine(0, 9);
    s.Add(0);
    s.Add(0);
    s.Clips();
    s.Add(0); // a clip counts nothing
    s.Weapons();
    s.BagAdd(0); // neither do the bags
    EXPECT_EQ(assemblyMainWeapons[0], 2);
    EXPECT_EQ(op.kit(0).weaponCount[9], 2);
    EXPECT_EQ(op.kit(0).clipCount[9], 1);
    EXPECT_EQ(op.bag(0).weaponCount[9], 1);
    s.Remove(0);
    EXPECT_EQ(assemblyMainWeapons[0], 1);
    s.SelectLine(0, 5);
    s.Add(1);
    EXPECT_EQ(assemblySideArms[1], 1);
    EXPECT_EQ(assemblyMainWeapons[1], 0);
    // Handing back what he did not get here takes the counter below 0.
    s.Soldier(2);
    s.SelectLine(0, 10);
    s.Remove(2);
    EXPECT_EQ(assemblyMainWeapons[2], -1);
    EXPECT_EQ(op.stock().weaponCount[10], 1);
}

TEST(AssemblyTransfers, EachHolderRebuildsItsListByItsOwnRule) {
    using E = std::vector<std::pair<i32, i32>>;
    {
        // The stock's last weapon of a kind (no clips either): its line goes.
        Operation op = Operation::FullStick();
        op.stock().AddWeapon(20, 1);
        op.stock().AddWeapon(9, 1);
        op.stock().AddEquipment(0, 1);
        Screen s;
        s.SelectLine(0, 9);
        s.Add(3);
        EXPECT_EQ(s.Entries(), (E{{0, 20}, {1, 0}}));
        EXPECT_EQ(s.area->itemList.selection, 0);
        EXPECT_EQ(s.area->selectedItem.index, 20);
    }
    {
        // A bag's last weapon of a kind while its clips stay: the bag's list is rebuilt.
        Operation op = Operation::FullStick();
        op.bag(0).AddWeapon(20, 1);
        op.bag(0).AddWeapon(9, 1);
        op.bag(0).AddClips(9, 3);
        Screen s;
        s.Bag(0);
        s.SelectLine(0, 9);
        ASSERT_EQ(s.area->itemList.selection, 1);
        s.BagRemove(0);
        EXPECT_EQ(s.Entries(), (E{{0, 20}, {0, 9}}));
        EXPECT_EQ(s.area->itemList.selection, 0);
        EXPECT_EQ(s.area->selectedItem.index, 20);
    }
    {
        // The same out of a man: no rebuild while his clips of the kind stay.
        Operation op = Operation::FullStick();
        op.kit(0).AddWeapon(20, 1);
        op.kit(0).AddWeapon(9, 1);
        op.kit(0).AddClips(9, 3);
        Screen s;
        s.Soldier(0);
        s.SelectLine(0, 9);
        s.Remove(0);
        EXPECT_EQ(s.area->itemList.selection, 1);
        EXPECT_EQ(s.area->selectedItem.index, 9);
        // Once the clips are gone too, his list is rebuilt.
        s.Clips();
        s.Remove(0);
        s.Remove(0);
        s.Remove(0);
        EXPECT_EQ(s.Entries(), (E{{0, 20}}));
    }
}

std::vector<bool> Shown(const RectRegion* marks, i32 n) {
    std::vector<bool> shown;
    for (i32 i = 0; i < n; ++i) {
        shown.push_back(const_cast<RectRegion&>(marks[i]).IsEnabled() != 0);
    }
    return shown;
}

TEST(AssemblyMarks, EachViewShowsItsOwnMarks) {
    // Eleven men: the stock view still shows all eighteen add marks.
    Operation op({0, 1, 2, 18, 19, 20, 21, 22, 23, 24, 25});
    op.stock().AddWeapon(9, 2);
    op.kit(1).AddWeapon(9, 1);
    op.bag(1).AddWeapon(9, 1);
    op.kit(4).AddClips(9, 2);
    Screen s;
    // On entry: the twenty add marks.
    EXPECT_EQ(Shown(s.area->addMarks, kStickSize), std::vector<bool>(kStickSize, true));
    EXPECT_EQ(Shown(s.area->removeMarks, kStickSize), std::vector<bool>(kStickSize, false));
    s.Category(0);
    std::vector<bool> removes(kStickSize, false);
    removes[1] = true;
    EXPECT_EQ(Shown(s.area->addMarks, kStickSize), std::vector<bool>(kStickSize, true));
    EXPECT_EQ(Shown(s.area->removeMarks, kStickSize), removes);
    EXPECT_EQ(Shown(s.area->bagRemoveMarks, 2), (std::vector<bool>{false, true}));
    // Clip mode: man 4 holds clips.
    s.Clips();
    removes[1] = false;
    removes[4] = true;
    EXPECT_EQ(Shown(s.area->removeMarks, kStickSize), removes);
    // A click at an empty position does nothing.
    s.Weapons();
    s.Add(15);
    EXPECT_EQ(op.stock().weaponCount[9], 2);
    // A man's view: only his marks; other men's marks do nothing.
    s.Soldier(1);
    s.SelectLine(0, 9);
    std::vector<bool> his(kStickSize, false);
    his[1] = true;
    EXPECT_EQ(Shown(s.area->addMarks, kStickSize), his);
    EXPECT_EQ(Shown(s.area->removeMarks, kStickSize), his);
    EXPECT_EQ(Shown(s.area->bagAddMarks, 2), (std::vector<bool>{false, false}));
    s.Add(3);
    EXPECT_EQ(op.kit(3).weaponCount[9], 0);
    s.BagAdd(0);
    EXPECT_EQ(op.bag(0).weaponCount[9], 0);
    // The stock emptied: his add mark goes.
    s.Add(1);
    s.Add(1);
    EXPECT_EQ(op.kit(1).weaponCount[9], 3);
    EXPECT_FALSE(s.area->addMarks[1].IsEnabled());
    EXPECT_TRUE(s.area->removeMarks[1].IsEnabled());
    // A bag's view: its two marks.
    s.Bag(1);
    EXPECT_EQ(Shown(s.area->addMarks, kStickSize), std::vector<bool>(kStickSize, false));
    EXPECT_EQ(Shown(s.area->bagRemoveMarks, 2), (std::vector<bool>{false, true}));
    // A region that is no mark of the screen does nothing.
    RectRegion stray;
    EXPECT_EQ(AssArea::OnBagRemove(&stray, 0, 0, 0), 0);
    EXPECT_EQ(op.bag(1).weaponCount[9], 1);
}

TEST(AssemblyScreen, ExplosivesAreMovedAsWeapons) {
    Operation op = Operation::FullStick();
    op.stock().AddWeapon(30, 4);
    op.stock().AddClips(30, 4);
    Screen s;
    s.Clips();
    EXPECT_EQ(s.area->moveWeapons, 0);
    GGraphPrimitive* target = s.area->surface;
    target->Lock();
    s.area->Draw();
    target->Unlock();
    EXPECT_EQ(s.area->moveWeapons, 1);
    s.Add(0);
    EXPECT_EQ(op.kit(0).weaponCount[30], 1);
    EXPECT_EQ(op.kit(0).clipCount[30], 0);
}

void Click(i32 x, i32 y) {
    HWND window = mainSystem.window->GetHandle();
    PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    PostMessageA(window, WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
    PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

TEST(AssemblyScreen, LoadBringsBackTheStickAndTheWholeStock) {
    Operation op({0, 18, 19});
    op.kit(1).AddWeapon(9, 1);
    op.stock().AddWeapon(20, 2);
    ASSERT_EQ(SaveScreenFile(ScreenSaveKind::kAssemblyArea, 3, "Stick of three"), 0);
    Screen s;
    s.Category(0);
    s.SelectLine(0, 20);
    s.Add(0);
    ASSERT_EQ(assemblyMainWeapons[0], 1);
    // Another stick chosen meanwhile.
    op.mission->slots[18].slotStatus = kPlaceAvailable;
    op.mission->slots[40].slotStatus = kPlaceChosen;
    s.Soldier(1);
    // The load/save screen: slot 3, yes.
    Click(100, 262);
    Click(528, 444);
    AssArea::OnLoad(nullptr, 0, 0, 0);
    EXPECT_EQ(op.mission->chosen[0], 0);
    EXPECT_EQ(op.mission->chosen[1], 18);
    EXPECT_EQ(op.mission->chosen[2], 19);
    EXPECT_EQ(op.mission->chosen[3], -1);
    EXPECT_EQ(op.kit(1).weaponCount[9], 1);
    EXPECT_EQ(op.stock().weaponCount[20], 2);
    EXPECT_EQ(op.kit(0).weaponCount[20], 0);
    EXPECT_EQ(s.area->listMode, 2);
    EXPECT_EQ(s.area->selectedSoldier, -1);
    EXPECT_EQ(s.area->selectedItem.index, 20);
    EXPECT_EQ(assemblyMainWeapons[0], 1); // the counters stay
}

} // namespace
