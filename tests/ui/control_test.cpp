// Dispatch rules of the control toolkit: handler slots, enabled flags, lists, the active control,
// regions, panels and forms, driven with synthetic messages.
#include "engine/app/main_system.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/form.h"
#include "engine/ui/regions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every handler call is written down as "<name>:<msg>:<wParam>:<x>,<y>".
std::vector<std::string> calls;

struct Named : RectRegion {
    explicit Named(const char* n) : name(n) { SetRect(0, 0, 639, 479); }
    std::string name;
};

int Record(Control* control, u32 wParam, i32 lParam, u32 data, u32 msg) {
    auto* named = dynamic_cast<Named*>(control);
    std::string who = named ? named->name : "?";
    calls.push_back(who + ":" + std::to_string(msg) + ":" + std::to_string(wParam) + ":" +
                    std::to_string(lParam & 0xffff) + "," + std::to_string(lParam >> 16) +
                    (data ? "!" : ""));
    return 0;
}

template <u32 Msg> int On(Control* c, u32 w, i32 l, u32 d) {
    return Record(c, w, l, d, Msg);
}

void InstallAll(Control& c) {
    c.SetHandler(WM_LBUTTONDOWN, On<WM_LBUTTONDOWN>, 7);
    c.SetHandler(WM_LBUTTONUP, On<WM_LBUTTONUP>);
    c.SetHandler(WM_RBUTTONDOWN, On<WM_RBUTTONDOWN>);
    c.SetHandler(WM_RBUTTONUP, On<WM_RBUTTONUP>);
    c.SetHandler(WM_MOUSEMOVE, On<WM_MOUSEMOVE>);
    c.SetHandler(WM_KEYUP, On<WM_KEYUP>);
    c.SetHandler(WM_KEYDOWN, On<WM_KEYDOWN>);
    c.SetHandler(WM_CHAR, On<WM_CHAR>);
}

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        controlList.Clear();
        mainSystem.activeControl = nullptr;
        mainSystem.mouseX = 0;
        mainSystem.mouseY = 0;
    }
    void TearDown() override {
        controlList.Clear();
        mainSystem.activeControl = nullptr;
    }
};

LPARAM At(int x, int y) {
    return MAKELPARAM(x, y);
}

TEST_F(ControlTest, MessagesReachTheirSlotsAndOnlyMouseMessagesAreTaken) {
    Named a("a");
    InstallAll(a);
    struct Case {
        u32 msg;
        int result;
    } cases[] = {
        {WM_LBUTTONDOWN, 0},    {WM_LBUTTONUP, 0}, {WM_RBUTTONDOWN, 0}, {WM_RBUTTONUP, 0},
        {WM_MOUSEMOVE, 0},      {WM_KEYUP, -1},    {WM_KEYDOWN, -1},    {WM_CHAR, -1},
        {WM_LBUTTONDBLCLK, -1}, {WM_SETFOCUS, -1},
    };
    for (const Case& c : cases) {
        calls.clear();
        EXPECT_EQ(a.HandleMessage(c.msg, 65, At(3, 4)), c.result) << c.msg;
        bool slotted = c.msg != WM_LBUTTONDBLCLK && c.msg != WM_SETFOCUS;
        ASSERT_EQ(calls.size(), slotted ? 1u : 0u) << c.msg;
        if (slotted) {
            // The handler gets wParam and lParam as sent and a data word of 0.
            EXPECT_EQ(calls[0], "a:" + std::to_string(c.msg) + ":65:3,4");
        }
    }
    // A double click has no slot: registering one changes nothing.
    a.SetHandler(WM_LBUTTONDBLCLK, On<WM_LBUTTONDBLCLK>);
    calls.clear();
    a.HandleMessage(WM_LBUTTONDBLCLK, 0, 0);
    EXPECT_TRUE(calls.empty());
    // A null handler removes one; the control still takes the mouse message.
    a.SetHandler(WM_LBUTTONUP, nullptr);
    EXPECT_EQ(a.HandleMessage(WM_LBUTTONUP, 0, 0), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ControlTest, ListWalkStopsAtFirstMouseTakerButKeysReachEveryEnabledControl) {
    Named a("a"), b("b"), c("c");
    InstallAll(a);
    InstallAll(c);
    // b has no handler at all: it still takes the mouse and shields c.
    a.Register();
    b.Register();
    c.Register();
    a.Disable();
    EXPECT_EQ(controlList.Dispatch(WM_LBUTTONUP, 0, At(1, 1)), 0);
    EXPECT_TRUE(calls.empty()); // a is disabled, b took it, c never saw it

    EXPECT_EQ(controlList.Dispatch(WM_KEYDOWN, 'K', At(1, 1)), -1);
    EXPECT_EQ(calls, std::vector<std::string>{"c:256:75:1,1"});

    a.Enable();
    calls.clear();
    EXPECT_EQ(controlList.Dispatch(WM_KEYUP, 'K', At(1, 1)), -1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:257:75:1,1", "c:257:75:1,1"}));

    calls.clear();
    EXPECT_EQ(controlList.Dispatch(WM_MOUSEMOVE, 0, At(2, 2)), 0);
    EXPECT_EQ(calls, std::vector<std::string>{"a:512:0:2,2"});
    EXPECT_EQ(a.IsEnabled(), 1);
}

TEST_F(ControlTest, RegionsHitTestTheMessagePointWithEdgesIncluded) {
    Named r("r");
    InstallAll(r);
    r.SetRect(10, 20, 10, 20); // one pixel
    struct Case {
        int x, y, inside;
    } cases[] = {{10, 20, 1}, {9, 20, 0}, {11, 20, 0}, {10, 19, 0}, {10, 21, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(r.PointIn(c.x, c.y), c.inside) << c.x << "," << c.y;
        calls.clear();
        EXPECT_EQ(r.HandleMessage(WM_LBUTTONDOWN, 0, At(c.x, c.y)), c.inside ? 0 : -1);
        // Keys are hit-tested too.
        r.HandleMessage(WM_KEYDOWN, 1, At(c.x, c.y));
        EXPECT_EQ(calls.size(), c.inside ? 2u : 0u);
    }
    r.SetRect(RECT{1, 2, 3, 4});
    EXPECT_EQ(r.left + r.top + r.right + r.bottom, 10);
}

TEST_F(ControlTest, ListHoldsAControlOnceAndGivesItUpWhenTheControlGoes) {
    Named a("a"), b("b");
    ControlList other;
    controlList.Add(&a);
    controlList.Add(&b);
    controlList.Add(&a); // already in: no second entry, no cycle
    EXPECT_EQ(controlList.Count(), 2);
    EXPECT_EQ(controlList.tail, &b);

    other.Add(&a); // moving it takes it out of the first list
    EXPECT_EQ(controlList.Count(), 1);
    EXPECT_EQ(controlList.head, &b);
    EXPECT_TRUE(other.Contains(&a));

    {
        Named gone("gone");
        Panel panel;
        panel.AddControl(&gone);
        controlList.Add(new Named("temp"));
        delete controlList.tail;
        EXPECT_EQ(controlList.Count(), 1);
        EXPECT_EQ(controlList.tail, &b);
    }
    // Removing the cursor control puts the cursor back on the head.
    Named c("c");
    controlList.Add(&c);
    controlList.ResetCursor();
    controlList.StepCursor();
    EXPECT_EQ(controlList.GetCursor(), &c);
    controlList.Remove(&c);
    EXPECT_EQ(controlList.GetCursor(), &b);
    controlList.Remove(&c); // absent: ignored
    EXPECT_EQ(controlList.Count(), 1);
    // Clearing forgets the controls; they can be added again.
    controlList.Clear();
    EXPECT_EQ(controlList.head, nullptr);
    EXPECT_FALSE(controlList.Contains(&b));
    b.Register();
    EXPECT_EQ(controlList.head, &b);
    b.Unregister();
    EXPECT_EQ(controlList.head, nullptr);
}

TEST_F(ControlTest, ContainerForgetsAChildThatIsDeleted) {
    Panel panel;
    panel.SetRect(0, 0, 100, 100);
    auto* child = new Named("child");
    panel.AddControl(child);
    delete child;
    EXPECT_EQ(panel.children.head, nullptr);
    // The panel now takes the click itself instead of reaching the freed child.
    EXPECT_EQ(panel.HandleMessage(WM_LBUTTONUP, 0, At(5, 5)), 0);
}

// A handler that runs a "modal screen": it empties the global list, puts controls of its own in,
// then restores the list as it was.
Named* modalA = nullptr;
Named* modalB = nullptr;
int RunModal(Control*, u32, i32, u32) {
    calls.push_back("modal");
    controlList.Clear();
    Named modalControl("modal-control");
    modalControl.Register();
    controlList.Dispatch(WM_KEYDOWN, 0, 0);
    controlList.Clear();
    modalA->Register();
    modalB->Register();
    return 0;
}

// A handler that deletes the control after it.
Named* victim = nullptr;
int DeleteNext(Control*, u32, i32, u32) {
    calls.push_back("delete");
    delete victim;
    victim = nullptr;
    return 0;
}

TEST_F(ControlTest, DispatchWalkSurvivesHandlersThatChangeTheList) {
    Named a("a"), b("b");
    modalA = &a;
    modalB = &b;
    a.SetHandler(WM_KEYDOWN, RunModal);
    InstallAll(b);
    a.Register();
    b.Register();
    EXPECT_EQ(controlList.Dispatch(WM_KEYDOWN, 0, 0), -1);
    EXPECT_EQ(calls.front(), "modal");
    EXPECT_EQ(controlList.Count(), 2);

    calls.clear();
    controlList.Clear();
    Named first("first");
    first.SetHandler(WM_KEYDOWN, DeleteNext);
    victim = new Named("victim");
    InstallAll(*victim);
    Named last("last");
    InstallAll(last);
    first.Register();
    victim->Register();
    last.Register();
    EXPECT_EQ(controlList.Dispatch(WM_KEYDOWN, 9, 0), -1);
    EXPECT_EQ(calls, (std::vector<std::string>{"delete", "last:256:9:0,0"}));
}

// A handler that walks another list and then clears it: the walk under way goes on.
ControlList* otherList = nullptr;
int WalkAndClearOther(Control*, u32 wParam, i32 lParam, u32) {
    otherList->Dispatch(WM_KEYDOWN, wParam, lParam);
    otherList->Clear();
    return -1;
}

TEST_F(ControlTest, ClearingAnotherListLeavesTheWalkUnderWay) {
    ControlList other;
    Named o("o"), a("a"), b("b");
    InstallAll(o);
    other.Add(&o);
    otherList = &other;
    a.SetHandler(WM_KEYDOWN, WalkAndClearOther);
    InstallAll(b);
    a.Register();
    b.Register();
    EXPECT_EQ(controlList.Dispatch(WM_KEYDOWN, 5, 0), -1);
    EXPECT_EQ(calls, (std::vector<std::string>{"o:256:5:0,0", "b:256:5:0,0"}));
    EXPECT_EQ(other.Count(), 0);
    EXPECT_EQ(controlList.Count(), 2);
}

TEST_F(ControlTest, ActivateRemembersTheControlItReplaced) {
    Named form("form"), box("box");
    form.Activate();
    EXPECT_EQ(mainSystem.activeControl, &form);
    box.Activate();
    box.Activate(); // again: it must not become its own previous control
    EXPECT_EQ(box.previousActive, &form);
    box.Deactivate();
    EXPECT_EQ(mainSystem.activeControl, &form);
    {
        Named shortLived("short");
        shortLived.Activate();
    }
    // A deleted active control does not stay active.
    EXPECT_EQ(mainSystem.activeControl, nullptr);

    // A control deleted while a later one remembers it is skipped when the role goes back.
    form.Activate();
    {
        Named middle("middle");
        middle.Activate();
        box.Activate();
        EXPECT_EQ(box.previousActive, &middle);
    }
    box.Deactivate();
    EXPECT_EQ(mainSystem.activeControl, &form);
}

TEST_F(ControlTest, PanelOffersChildrenFirstAndReportsMinusOneWhenOneTookIt) {
    Panel panel;
    panel.SetRect(0, 0, 99, 99);
    panel.SetHandler(WM_LBUTTONUP, On<WM_LBUTTONUP>);
    Named child("child");
    child.SetRect(10, 10, 19, 19);
    InstallAll(child);
    panel.AddControl(&child);

    EXPECT_EQ(panel.HandleMessage(WM_LBUTTONUP, 0, At(15, 15)), -1);
    EXPECT_EQ(calls, std::vector<std::string>{"child:514:0:15,15"});

    calls.clear();
    EXPECT_EQ(panel.HandleMessage(WM_LBUTTONUP, 0, At(50, 50)), 0);
    EXPECT_EQ(calls, std::vector<std::string>{"?:514:0:50,50"});

    calls.clear();
    EXPECT_EQ(panel.HandleMessage(WM_LBUTTONUP, 0, At(150, 50)), -1);
    panel.Disable();
    EXPECT_EQ(panel.HandleMessage(WM_LBUTTONUP, 0, At(15, 15)), -1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ControlTest, FormTranslatesThePointerByItsViewOrigin) {
    GForm form;
    form.SetRect(0, 0, 639, 479);
    form.imageRect = RECT{0, 0, 1279, 479};
    Named child("child");
    child.SetRect(640, 0, 700, 50);
    InstallAll(child);
    form.AddControl(&child);
    form.SetHandler(WM_LBUTTONUP, On<WM_LBUTTONUP>);

    form.SetViewOrigin(640, 0);
    mainSystem.mouseX = 10;
    mainSystem.mouseY = 10;
    // lParam is ignored: the pointer in picture coordinates replaces it.
    EXPECT_EQ(form.HandleMessage(WM_LBUTTONUP, 0, At(999, 999)), -1);
    EXPECT_EQ(calls, std::vector<std::string>{"child:514:0:650,10"});

    // Keys reach the children only over the picture, except WM_KEYUP.
    calls.clear();
    form.imageRect = RECT{0, 0, 639, 479};
    form.viewOrigin = POINT{0, 0};
    mainSystem.mouseX = 700;
    form.HandleMessage(WM_KEYDOWN, 1, 0);
    EXPECT_TRUE(calls.empty());
    child.SetRect(0, 0, 1000, 100);
    form.HandleMessage(WM_KEYUP, 1, 0);
    EXPECT_EQ(calls, std::vector<std::string>{"child:257:1:700,10"});

    // No child hit: the form's own handler runs with the translated point.
    calls.clear();
    mainSystem.mouseX = 5;
    mainSystem.mouseY = 300;
    EXPECT_EQ(form.HandleMessage(WM_LBUTTONUP, 0, 0), 0);
    EXPECT_EQ(calls, std::vector<std::string>{"?:514:0:5,300"});
}

TEST_F(ControlTest, FormViewOriginStaysInsideThePicture) {
    GForm form;
    form.SetRect(0, 0, 639, 479);
    form.imageRect = RECT{0, 0, 1279, 479};
    for (int i = 0; i < 60; ++i) {
        form.ScrollView(16, 0);
    }
    EXPECT_EQ(form.viewOrigin.x, 640);
    for (int i = 0; i < 60; ++i) {
        form.ScrollView(-16, 0);
    }
    EXPECT_EQ(form.viewOrigin.x, 0);
    form.SetViewOrigin(POINT{-5, -7});
    EXPECT_EQ(form.viewOrigin.x, 0);
    EXPECT_EQ(form.viewOrigin.y, 0);
    form.SetViewOrigin(100, 50);
    EXPECT_EQ(form.viewOrigin.y, 0);
}

} // namespace

namespace {

int clicks = 0;
int stateSeenByClick = -1;
void CountClick(GButton* button) {
    ++clicks;
    stateSeenByClick = button->state;
}

TEST_F(ControlTest, ButtonClicksOnlyWhenPressAndReleaseAreInsideIt) {
    GButton button;
    button.SetRect(100, 100, 150, 120);
    button.onClick = CountClick;
    InstallAll(button);
    struct Step {
        int x, y;
        u32 msg;
        int result;
        int state;
        int clicks;
    } steps[] = {
        {110, 110, WM_LBUTTONDOWN, 0, 1, 0}, // pressed inside
        {10, 10, WM_LBUTTONUP, -1, 1, 0},    // released outside: stays pressed
        {110, 110, WM_LBUTTONUP, 0, 0, 1},   // the next release inside clicks
        {110, 110, WM_LBUTTONUP, 0, 0, 1},   // a release without a press does not
        {150, 120, WM_LBUTTONDOWN, 0, 1, 1}, // the corner is inside
        {150, 120, WM_LBUTTONUP, 0, 0, 2},
    };
    for (const Step& s : steps) {
        // The pointer position counts, not lParam.
        mainSystem.mouseX = s.x;
        mainSystem.mouseY = s.y;
        EXPECT_EQ(button.HandleMessage(s.msg, 0, At(0, 0)), s.result) << s.x << " " << s.msg;
        EXPECT_EQ(button.state, s.state) << s.x << " " << s.msg;
        EXPECT_EQ(clicks, s.clicks) << s.x << " " << s.msg;
    }
    EXPECT_EQ(stateSeenByClick, 1); // the click runs before the release resets the state
    // The button's own handlers ran for the messages inside it.
    EXPECT_EQ(calls.size(), 5u);
    button.state = 2; // disabled picture: the mouse is ignored
    calls.clear();
    EXPECT_EQ(button.HandleMessage(WM_LBUTTONDOWN, 0, 0), -1);
    EXPECT_EQ(button.HandleMessage(WM_LBUTTONUP, 0, 0), -1);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(calls.empty());
    button.Draw(); // no sprites loaded: draws nothing
}

} // namespace
