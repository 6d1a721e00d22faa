// The info bar's map spot on a campaign map: the headquarters map runs modally over the tactical
// screen's placeholder entry, Esc takes that entry off again, and the screen is back in its 8-bit
// mode with its pointer and handlers.
#include "campaign/base/hq_map.h"
#include "engine/display/graph_primitive.h"
#include "platform/backend.h"
#include "tactical_screen/screen_fixture.h"

#include <gtest/gtest.h>

namespace {

class BarMap : public screentest::ScreenTest {};

TEST_F(BarMap, TheMapSpotShowsTheMapAndReturnsToEightBits) {
    Soldier* s = AddSoldier(10, 10, true);
    EquipmentItem* map = Enter(new EquipmentItem(19));
    map->MoveToContainer(s);
    currentPlayer = s;
    infoBar->SetObject(s);
    runHeadquartersMap = RunHQMap;
    const std::vector<ScreenRunner> before = Stack();
    ASSERT_EQ(platform::SetScript("wait 100\nsnap bar_map.bmp\nkey ESCAPE tap\n"), 0);
    InfoBarOpenMap(nullptr, 0, 0, 0);
    EXPECT_EQ(hqMapDone, 1);
    EXPECT_EQ(hqMapForm, nullptr); // built and freed
    EXPECT_EQ(Stack(), before);
    EXPECT_EQ(displayDepth, 8);
    EXPECT_EQ(mouseCursor->GetShape(), PointerShape::kDefault);
    EXPECT_EQ(mouseCursor->GetSurface(), &screen8);
    runHeadquartersMap = nullptr;
}

} // namespace
