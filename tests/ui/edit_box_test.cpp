// Edit boxes: the keys, the width limit measured in the box's font, the saved text and the
// active control.
#include "engine/app/main_system.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/ui_text.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> events;
void OnEnter(GEditBox* box) {
    events.push_back(std::string("enter:") + box->text.Text());
}
void OnEscape(GEditBox* box) {
    events.push_back(std::string("escape:") + box->text.Text());
}

class EditBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        events.clear();
        mainSystem.activeControl = nullptr;
    }
    void TearDown() override { mainSystem.activeControl = nullptr; }
    // A wide box in the test font that reports Enter and Escape, holding text.
    static void SetUpBox(GEditBox& box, const char* text) {
        box.SetFont(TestFont());
        box.SetRect(0, 0, 600, 30);
        box.onEnter = OnEnter;
        box.onEscape = OnEscape;
        box.SetText(text);
    }
    static void Type(Control& c, const char* text) {
        for (const char* p = text; *p; ++p) {
            c.HandleMessage(WM_CHAR, static_cast<u8>(*p), 0);
        }
    }
};

TEST_F(EditBoxTest, TypingStopsThirtyPixelsShortOfTheRightEdge) {
    GEditBox box;
    box.SetFont(TestFont());
    // Room for exactly "abcd": the text before the fifth letter measures the limit itself.
    SIZE four = MeasureUiText(TestFont(), "abcd", 4);
    ASSERT_GT(four.cx, 0);
    box.SetRect(10, 10, 10 + four.cx + 30, 40);
    Type(box, "abc"); // not active: WM_CHAR is not taken up
    EXPECT_STREQ(box.text.Text(), "");
    box.Activate();
    EXPECT_EQ(mainSystem.activeControl, &box);
    Type(box, "abcdef");
    EXPECT_STREQ(box.text.Text(), "abcd");
    // A control character is not typed: it goes on to the region's own handlers.
    EXPECT_EQ(box.HandleMessage(WM_CHAR, 0x1f, 0), -1);
    EXPECT_EQ(box.HandleMessage(WM_CHAR, VK_BACK, 0), -1);
    EXPECT_STREQ(box.text.Text(), "abcd");
}

TEST_F(EditBoxTest, EnterAndEscapeEndTheEditAndEscapeBringsBackTheOldText) {
    Control form;
    form.Activate();
    GEditBox box;
    SetUpBox(box, "old");

    box.Activate();
    Type(box, "er");
    EXPECT_EQ(box.HandleMessage(WM_KEYUP, VK_ESCAPE, 0), 0);
    EXPECT_EQ(mainSystem.activeControl, &form);
    EXPECT_STREQ(box.text.Text(), "old");

    box.Activate();
    Type(box, "!");
    box.HandleMessage(WM_KEYUP, VK_BACK, 0);
    box.HandleMessage(WM_KEYUP, VK_BACK, 0);
    EXPECT_EQ(box.HandleMessage(WM_KEYUP, VK_RETURN, 0), 0);
    EXPECT_EQ(mainSystem.activeControl, &form);
    EXPECT_EQ(events, (std::vector<std::string>{"escape:old", "enter:ol"}));

    // Not active: a Backspace key-up still edits, any other key-up is taken and ignored.
    box.HandleMessage(WM_KEYUP, VK_BACK, 0);
    EXPECT_EQ(box.HandleMessage(WM_KEYUP, 'X', 0), 0);
    EXPECT_STREQ(box.text.Text(), "o");
    // Other messages are hit-tested as a region.
    EXPECT_EQ(box.HandleMessage(WM_LBUTTONUP, 0, MAKELPARAM(700, 5)), -1);
    EXPECT_EQ(box.HandleMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5)), 0);
}

TEST_F(EditBoxTest, LoadSaveSlotIsEditedWhileItsFlagIsSetAndLeavesTheActiveControl) {
    Control form;
    form.Activate();
    LSGEditBox slot;
    SetUpBox(slot, "Slot");
    EXPECT_EQ(slot.HandleMessage(WM_KEYUP, VK_BACK, 0), -1);
    EXPECT_EQ(slot.HandleMessage(WM_CHAR, 'x', 0), -1);
    EXPECT_STREQ(slot.text.Text(), "Slot");

    slot.Activate(); // begins the edit only
    EXPECT_EQ(slot.editing, 1);
    EXPECT_EQ(mainSystem.activeControl, &form);
    Type(slot, " 1");
    EXPECT_EQ(slot.HandleMessage(WM_KEYUP, VK_ESCAPE, 0), 0);
    EXPECT_STREQ(slot.text.Text(), "Slot");
    Type(slot, " 2");
    EXPECT_EQ(slot.HandleMessage(WM_KEYUP, VK_RETURN, 0), 0);
    EXPECT_EQ(mainSystem.activeControl, &form);
    EXPECT_EQ(events, (std::vector<std::string>{"escape:Slot", "enter:Slot 2"}));
}

} // namespace
