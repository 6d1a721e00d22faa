// The single-line text entry: its keys, its bound, the cursor and the WM_CHAR slot it borrows.
#include "engine/app/main_system.h"
#include "engine/ui/text_entry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<u32> seen;
void Callback(u32 ch, i32) {
    seen.push_back(ch);
}
int OldCharHandler(u32, i32) {
    return 5;
}

class TextEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        seen.clear();
        eventHandlers.Clear();
        eventHandlers.SetHandler(WM_CHAR, OldCharHandler);
    }
    void TearDown() override {
        EndTextEntry();
        eventHandlers.Clear();
    }
    // Sends characters the way the window procedure does, through the handler table.
    void Type(const char* text) {
        for (const char* p = text; *p; ++p) {
            eventHandlers.Dispatch(WM_CHAR, static_cast<u8>(*p), 0);
        }
    }
};

TEST_F(TextEntryTest, EditsTheBufferAndGivesTheSlotBackOnEnter) {
    char buffer[11] = "abc";
    BeginTextEntry(buffer, 10, Callback);
    EXPECT_STREQ(buffer, "abc_");
    EXPECT_EQ(eventHandlers.handlers[WM_CHAR], TextEntryCharHandler);
    Type("d");
    EXPECT_STREQ(buffer, "abcd_");
    Type("\b");
    EXPECT_STREQ(buffer, "abc_");
    EXPECT_EQ(eventHandlers.Dispatch(WM_CHAR, 13, 0), 13);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(eventHandlers.handlers[WM_CHAR], OldCharHandler);
    // The callback saw every character, Enter last.
    EXPECT_EQ(seen, (std::vector<u32>{'d', 8, 13}));
}

TEST_F(TextEntryTest, KeysTable) {
    struct Case {
        const char* start;
        int capacity;
        const char* typed;
        const char* expected;
    } cases[] = {
        {"", 5, "abcdefg", "abcd_"},         // at most capacity - 1 characters
        {"", 10, "\b\b", "_"},               // Backspace on an empty entry
        {"x", 10, "\x01\x1f\x80\xff", "x_"}, // control characters and 128 and above
        {"", 10, "~ !", "~ !_"},
        {"ab", 1, "cd\b\bz", "_"}, // capacity 1: room for the cursor only
    };
    for (const Case& c : cases) {
        char buffer[32] = {};
        std::strcpy(buffer, c.start);
        BeginTextEntry(buffer, c.capacity, nullptr);
        Type(c.typed);
        EXPECT_STREQ(buffer, c.expected) << c.typed;
        EndTextEntry();
    }
}

TEST_F(TextEntryTest, TextThatFillsItsBufferIsCutAndTerminated) {
    // Nine letters in a ten-byte buffer without a terminator within the capacity of 9.
    char buffer[10];
    std::memset(buffer, 'q', sizeof buffer);
    BeginTextEntry(buffer, 9, Callback);
    EXPECT_EQ(textEntry.length, 8);
    EXPECT_EQ(std::string(buffer), "qqqqqqqq_");
    Type("z"); // full: refused
    EXPECT_EQ(std::string(buffer), "qqqqqqqq_");
    Type("\x1b");
    EXPECT_EQ(std::string(buffer), "qqqqqqqq");
    EXPECT_EQ(seen, (std::vector<u32>{'z', 27}));
}

TEST_F(TextEntryTest, EndingByTheOwnerKeepsTheCursorAndRestoresTheSlotOnce) {
    char buffer[8] = "hi";
    BeginTextEntry(buffer, 7, nullptr);
    BeginTextEntry(buffer, 7, nullptr); // a restart keeps the handler from before the first
    EndTextEntry();
    EXPECT_STREQ(buffer, "hi_");
    EXPECT_EQ(eventHandlers.handlers[WM_CHAR], OldCharHandler);
    // A second end does not overwrite a handler installed since.
    eventHandlers.RemoveHandler(WM_CHAR);
    EndTextEntry();
    EXPECT_EQ(eventHandlers.handlers[WM_CHAR], nullptr);
    // A null buffer or no capacity starts nothing.
    BeginTextEntry(nullptr, 5, nullptr);
    BeginTextEntry(buffer, 0, nullptr);
    EXPECT_EQ(eventHandlers.handlers[WM_CHAR], nullptr);
}

} // namespace
