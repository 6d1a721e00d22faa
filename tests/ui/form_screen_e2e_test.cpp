// A screen of the toolkit run the way the game runs its screens: the engine comes up as start-up
// brings it up, a runner of this test takes the main menu's place on the screen stack, and
// scripted input types into an edit box, clicks a line of a list box, then types into a text entry
// that the screen draws. The snapped pictures and the controls' state are checked.
#include "engine/app/display_modes.h"
#include "game/game_main.h"
#include "engine/app/main_system.h"
#include "engine/app/screen_stack.h"
#include "engine/display/gfont.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/form.h"
#include "engine/ui/list_box.h"
#include "engine/ui/text_entry.h"
#include "engine/ui/ui_text.h"
#include "platform/backend.h"
#include "run_game.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using rungame::CountColour;

// The platform picks its backend on first use: headless before anything else runs.
const int headlessChosen = setenv("ZAN_VIDEO", "headless", 1);

bool engineStarted = false;

class EngineShutdown : public ::testing::Environment {
public:
    void TearDown() override {
        if (engineStarted) {
            ShutdownSystems();
            FreeGame();
        }
    }
};
::testing::Environment* const engineShutdown =
    ::testing::AddGlobalTestEnvironment(new EngineShutdown);

struct Screen {
    GForm form;
    GLabel label;
    GEditBox edit;
    GListBox list;
    bool done = false;
    std::vector<i32> selections;
    std::string entered;
    Control* activeAfterEnter = nullptr;
    i32 lineHeight = 0;
    // After the list click the screen types into a text entry with no control active.
    bool entryWanted = false;
    bool entryStarted = false;
    char entry[8] = {};
    std::vector<u32> entryChars;
};
Screen* screen = nullptr;
GFont ownFont;

int ClickEdit(Control* control, u32, i32, u32) {
    static_cast<GEditBox*>(control)->Activate();
    return 0;
}
void EditEntered(GEditBox* box) {
    screen->entered = box->text.Text();
    screen->activeAfterEnter = mainSystem.activeControl;
}
void ListSelected(GClipBoard*, i32 line) {
    screen->selections.push_back(line);
    screen->entryWanted = true;
}
void EntryTyped(u32 ch, i32) {
    screen->entryChars.push_back(ch);
}

GFont* ScreenFont() {
    GFont* font = &fonts[2][2][0]; // Arial, 12 points
    if (font->kind != GFont::Gdi) {
        ownFont.CreateGdiFont(&display, "Arial", 0, 120, 0);
        font = &ownFont;
    }
    return font;
}

void RunFormScreen() {
    if (no24BitMode) {
        SetDisplayMode16();
    } else {
        SetDisplayMode24();
    }
    GGraphPrimitive* surface = no24BitMode ? &screen16 : &screen24;
    Screen& s = *screen;
    GFont* font = ScreenFont();
    s.lineHeight = UiLineHeight(font);

    s.form.SetRect(0, 0, 639, 479);
    s.form.SetImageRect(0, 0, 639, 479);
    s.form.SetSurface(surface);
    s.form.background->SetClearColor(20, 40, 90);
    s.form.background->Clear();

    s.label.SetRect(20, 20, 400, 60);
    s.label.SetFont(font);
    s.label.SetText("Name of the stick");
    s.edit.SetRect(20, 80, 400, 110);
    s.edit.SetFont(font);
    s.edit.SetHandler(WM_LBUTTONUP, ClickEdit);
    s.edit.onEnter = EditEntered;
    s.list.SetRect(20, 140, 300, 140 + 8 * s.lineHeight);
    s.list.SetFont(font);
    s.list.SetTextColor(0, 255, 0);
    s.list.SetSelectColor(255, 0, 0);
    s.list.onSelect = ListSelected;
    for (const char* name : {"Baker", "Able", "Charlie", "Dog", "Easy"}) {
        s.list.AddLine(name); // shown newest first: Easy, Dog, Charlie, Baker, Able
    }
    for (Control* c : std::initializer_list<Control*>{&s.label, &s.edit, &s.list}) {
        c->SetSurface(surface);
        s.form.AddControl(c);
    }
    s.form.Activate();
    if (mouseCursor) {
        mouseCursor->SetShapeAndSurface(6, surface);
    }

    while (!s.done) {
        mainSystem.DoEvent();
        if (s.entryWanted && !s.entryStarted) {
            s.entryStarted = true;
            mainSystem.activeControl = nullptr; // characters now go through eventHandlers
            std::strcpy(s.entry, "ab");
            BeginTextEntry(s.entry, 6, EntryTyped);
        }
        if (!mainSystem.active) {
            continue;
        }
        surface->Lock();
        s.form.Draw();
        surface->Unlock();
        surface->SetColor(255, 255, 255);
        s.label.Draw();
        surface->SetColor(255, 255, 0);
        s.edit.Draw();
        s.list.Draw();
        if (s.entryStarted) {
            surface->SetColor(0, 255, 255);
            surface->DrawText(font, 20, 420, s.entry, 0);
        }
        if (mouseCursor) {
            surface->Lock();
            mouseCursor->Draw();
            surface->Unlock();
        }
        surface->Flip();
    }
    mainSystem.activeControl = nullptr;
}

// The rightmost column holding a pixel of the colour inside a rectangle, or -1.
int RightmostColour(const rungame::Bmp& bmp, int left, int top, int right, int bottom,
                    rungame::Rgb colour) {
    for (int x = right; x >= left; --x) {
        for (int y = top; y <= bottom; ++y) {
            if (bmp.Pixel(x, y) == colour) {
                return x;
            }
        }
    }
    return -1;
}

TEST(FormScreenEndToEnd, EditBoxListBoxAndTextEntryTakeScriptedInput) {
    ASSERT_EQ(headlessChosen, 0);
    namespace fs = std::filesystem;
    const fs::path home = fs::current_path();
    const fs::path dir = fs::temp_directory_path() / ("zan-ui-e2e-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::copy(ZAN_DATA_DIR, dir, fs::copy_options::recursive);
    ASSERT_EQ(chdir(dir.c_str()), 0);

    Screen s;
    screen = &s;
    // Where the list's third line is, from the measured height of the font.
    GFont* font = ScreenFont();
    const i32 h = UiLineHeight(font);
    ASSERT_GT(h, 0);
    const int thirdLineY = 140 + 2 * h + h / 2;
    const std::string script = "wait 100\n"
                               "click 30 90\n"
                               "type Hello\n"
                               "wait 100\n"
                               "snap typing.bmp\n"
                               "key RETURN tap\n"
                               "click 40 " +
                               std::to_string(thirdLineY) +
                               "\n"
                               "wait 100\n"
                               "type cdefg\n"
                               "key BACK tap\n"
                               "wait 100\n"
                               "snap entry.bmp\n"
                               "key RETURN tap\n"
                               "move 600 400\n"
                               "wait 100\n"
                               "snap ui.bmp\n"
                               "wait 50\n"
                               "close\n";
    ASSERT_EQ(platform::SetScript(script), 0);
    platform::SetCloseHook([] {
        PopScreen();
        screen->done = true;
    });

    // Start-up as WinMain and GameMain do it, with this screen in place of the main menu.
    mainSystem.Init();
    mainSystem.active = 1;
    eventHandlers.Clear();
    CreateMainWindow();
    InitGame();
    LoadGameResources();
    ClearScreenStack();
    PushScreen(RunFormScreen);
    RunScreens();

    EXPECT_STREQ(s.edit.text.Text(), "Hello");
    EXPECT_EQ(s.entered, "Hello");
    EXPECT_EQ(s.activeAfterEnter, &s.form); // Enter gave the role back to the form
    EXPECT_EQ(s.selections, std::vector<i32>{2});
    ASSERT_EQ(s.list.selection, 2);
    EXPECT_STREQ(s.list.GetLine(2)->Text(), "Charlie");
    // The text entry took at most capacity - 1 characters, lost one to Backspace and ended on
    // Enter without its cursor; its callback saw every character, the refused ones too.
    EXPECT_STREQ(s.entry, "abcd");
    EXPECT_EQ(s.entryChars, (std::vector<u32>{'c', 'd', 'e', 'f', 'g', 8, 13}));
    EXPECT_EQ(eventHandlers.handlers[WM_CHAR], nullptr);

    rungame::Bmp shot = rungame::ReadBmpFile((dir / "ui.bmp").string());
    ASSERT_TRUE(shot.ok);
    ASSERT_EQ(shot.width, 640);
    const rungame::Rgb background{20, 40, 90};
    EXPECT_EQ(shot.Pixel(630, 470), background);
    EXPECT_GT(CountColour(shot, 20, 20, 400, 60, {255, 255, 255}), 20); // the label
    EXPECT_GT(CountColour(shot, 20, 80, 400, 110, {255, 255, 0}), 20);  // "Hello"
    // While the box was being edited, the cursor followed the text.
    rungame::Bmp typing = rungame::ReadBmpFile((dir / "typing.bmp").string());
    ASSERT_TRUE(typing.ok);
    EXPECT_GT(RightmostColour(typing, 20, 80, 400, 110, {255, 255, 0}),
              RightmostColour(shot, 20, 80, 400, 110, {255, 255, 0}) + 3);
    // The entry was drawn with its cursor while it ran, and without it after Enter.
    rungame::Bmp entryShot = rungame::ReadBmpFile((dir / "entry.bmp").string());
    ASSERT_TRUE(entryShot.ok);
    const rungame::Rgb cyan{0, 255, 255};
    EXPECT_GT(CountColour(shot, 20, 420, 300, 460, cyan), 20);
    EXPECT_GT(RightmostColour(entryShot, 20, 420, 300, 460, cyan),
              RightmostColour(shot, 20, 420, 300, 460, cyan) + 3);
    // The selected third line is red, the lines above it green.
    const int rowTop = 140 + 2 * h;
    EXPECT_GT(CountColour(shot, 20, rowTop, 300, rowTop + h - 1, {255, 0, 0}), 10);
    EXPECT_EQ(CountColour(shot, 20, 140, 300, rowTop - 1, {255, 0, 0}), 0);
    EXPECT_GT(CountColour(shot, 20, 140, 300, rowTop - 1, {0, 255, 0}), 20);

    // The background, still in the display's depth: brightness, then a new picture from a file.
    GGraphPrimitive* first = s.form.background;
    ASSERT_NE(first, nullptr);
    const size_t bpp = static_cast<size_t>(first->BytesPerPixel());
    if (bpp == 3) {
        s.form.AdjustBackgroundBrightness(200);
        const u8* p = first->pixels + (10 * static_cast<size_t>(first->width) + 10) * bpp;
        EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{255, 240, 220}));
        s.form.AdjustBackgroundBrightness(-250);
        EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{5, 0, 0}));
    }
    platform::Picture still;
    still.width = 64;
    still.height = 32;
    still.bgr.assign(64 * 32 * 3, 0);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            u8* q = &still.bgr[(static_cast<size_t>(y) * 64 + x) * 3];
            q[0] = static_cast<u8>(x * 4); // blue
            q[1] = static_cast<u8>(y * 8); // green
            q[2] = 200;                    // red
        }
    }
    ASSERT_TRUE(platform::WriteBmp24("still.bmp", still));
    s.form.SetImageRect(0, 0, 63, 31);
    EXPECT_EQ(s.form.imageWidth, 64);
    ASSERT_NE(s.form.background, nullptr);
    EXPECT_EQ(s.form.background->width, 64);
    s.form.LoadBackground("still.bmp");
    if (bpp == 3) {
        const u8* p = s.form.background->pixels + (5 * 64 + 7) * 3;
        EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{28, 40, 200}));
    }

    // The engine shuts down after the last test of this program: the others measure with fonts
    // that shut-down releases.
    engineStarted = true;
    EXPECT_EQ(chdir(home.c_str()), 0);
    if (!std::getenv("ZAN_KEEP_TEST_DIRS")) {
        fs::remove_all(dir);
    }
}

} // namespace
