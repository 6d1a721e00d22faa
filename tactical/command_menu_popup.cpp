/*
 * Opening the menu snaps it to a 32-pixel grid, has the commands' availability refreshed, loads
 * the pictures and lays out the panels, in that order: the panels take their handlers from the
 * refreshed table and their spacing from the loaded icons. The hover handler then keeps the
 * highlighted command in the shared state, which both drawing functions read. Escape and a click
 * beside the icons share one closing path, which marks the order as none and runs the opener's
 * callback. Pictures, panels and names live in one module object, made on first use.
 */
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/display/gef.h"
#include "engine/display/gfont.h"
#include "engine/display/gpk.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/regions.h"
#include "engine/util/gstring.h"
#include "platform/win32.h"
#include "tactical/command_menu.h"
#include "tactical/world.h"

CommandMenuCallback commandMenuCallback = nullptr;

namespace {

// One slot more than there are commands: CommandName answers the last one, index 24, for an index
// out of range, and no loader fills it.
constexpr i32 kNameCount = kMenuCommandCount + 1;
constexpr i32 kMapBottom = 351;
constexpr i32 kScreenRight = 639;
constexpr u8 kHighlightColour = 214;
constexpr int kFontCourier = 0;

struct CommandMenuModule {
    Gef iconImage;
    Gef backgroundImage;
    Sprite iconSprite;
    Sprite backgroundSprite;
    Panel iconPanels[kMenuCommandCount];
    Panel backgroundPanel;
    String commandNames[kNameCount];
};

CommandMenuModule* module = nullptr;
CommandMenuState state = {0, 0, 0, 0, {0, 0, 31, 31}, 0};

CommandMenuModule& Module() {
    CommandMenuStaticInit();
    return *module;
}

const char* StillPath(const char* name) {
    return gamePath ? gamePath->Get(name, kPathStills).Text() : name;
}

void LoadCommandMenuImages() {
    CommandMenuModule& m = Module();
    m.iconImage.Load(StillPath("icons.gef"));
    m.backgroundImage.Load(StillPath("cmdback.gef"));
    m.iconSprite.SetImage(&m.iconImage);
    m.iconSprite.SetSurface(&screen8);
    m.backgroundSprite.SetImage(&m.backgroundImage);
    m.backgroundSprite.SetSurface(&screen8);
}

void InstallCommandMenuKeys() {
    eventHandlers.SetHandler(WM_CHAR, CommandMenuKeyHandler);
}

// The Escape that closed the menu is released afterwards: its key-up must not reach the tactical
// screen, which would leave the mission. Any other key goes on as usual.
int SwallowEscapeKeyUp(u32 key, i32 lParam) {
    // The usual handler goes back first, so exactly one key-up passes through here, whichever key
    // it belongs to.
    eventHandlers.SetHandler(WM_KEYUP, &World::OnKeyUpThunk);
    if (key == VK_ESCAPE) {
        return 0;
    }
    return World::OnKeyUpThunk(key, lParam);
}

// The type becomes -1 before the callback runs, so the callback already finds no order waiting.
void CloseWithoutCommand() {
    currentCommand.type = -1;
    if (commandMenuCallback) {
        commandMenuCallback();
    }
}

} // namespace

void CommandMenuStaticInit() {
    if (!module) {
        module = new CommandMenuModule();
    }
}

void CommandMenuStaticExit() {
    delete module;
    module = nullptr;
}

const CommandMenuState& GetCommandMenuState() {
    return state;
}

RectRegion* CommandMenuIconPanel(i32 index) {
    if (!module || index < 0 || index >= kMenuCommandCount) {
        return nullptr;
    }
    return &module->iconPanels[index];
}

const String& CommandName(i32 index) {
    CommandMenuModule& m = Module();
    return m.commandNames[index >= 0 && index < kNameCount ? index : kNameCount - 1];
}

void LoadCommandNames() {
    CommandMenuModule& m = Module();
    if (textFile.Open("text\\commands.trc") > 0) {
        for (i32 i = 0; i < kMenuCommandCount; ++i) {
            m.commandNames[i].LoadResource(textFile, i);
        }
    }
    textFile.Close();
}

void OpenCommandMenu(CommandMenuCallback callback) {
    state.clickX = mainSystem.mouseX;
    state.clickY = mainSystem.mouseY;
    state.originX = state.clickX;
    state.originY = state.clickY;
    // Near the right or lower edge the menu shifts back to fit: a click at (600, 300) gives 640 -
    // 224 = 416 and 352 - 160 = 192. Both are multiples of 32, so the rounding below leaves them
    // alone, while a click at (100, 50) is rounded down to (96, 32).
    if (state.originX + kCommandMenuWidth > kScreenRight) {
        state.originX = kScreenRight + 1 - kCommandMenuWidth;
    }
    if (state.originY + kCommandMenuHeight > kMapBottom) {
        state.originY = kMapBottom + 1 - kCommandMenuHeight;
    }
    state.originX &= ~31;
    state.originY &= ~31;
    if (orderEntries.updateCommandAvailability) {
        orderEntries.updateCommandAvailability();
    }
    LoadCommandMenuImages();
    BuildCommandMenu();
    InstallCommandMenuKeys();
    commandMenuCallback = callback;
    const i32 px = mainSystem.mouseX;
    const i32 py = mainSystem.mouseY;
    const i32 dx = px - state.originX;
    const i32 dy = py - state.originY;
    RECT& frame = state.highlight;
    // Uses the arithmetic of the panels: a pointer at (100, 50) with origin (96, 32) frames (100,
    // 36), one right of and two below the first panel's corner at (99, 34). A pointer outside the
    // icons, possible once the menu has shifted, starts on command 0.
    if (dx < 196 && dy < 129) {
        frame.left = (px & ~31) + (dx > 96 ? 4 : 0) + 4;
        frame.top = (py & ~31) + 4;
    } else {
        frame.left = state.originX + 4;
        frame.top = state.originY + 4;
        state.hoveredCommand = 0;
    }
    frame.right = frame.left + 31;
    frame.bottom = frame.top + 31;
    CommandMenuHover();
}

void BuildCommandMenu() {
    CommandMenuModule& m = Module();
    controlList.Clear();
    const i32 w = m.iconSprite.GetWidth();
    const i32 h = m.iconSprite.GetHeight();
    i32 y = state.originY + 2;
    for (i32 row = 0; row < 4; ++row) {
        for (i32 column = 0; column < 6; ++column) {
            const i32 i = row * 6 + column;
            // Columns 3 to 5 sit 4 pixels further right, leaving a gap between the two halves.
            // Icons run row by row: row 1, column 3 is command 9.
            const i32 x = column * w + state.originX + (column >= 3 ? 4 : 0);
            Panel& panel = m.iconPanels[i];
            panel.SetRect(x + 3, y, x + 34, y + 31);
            if (CommandMenuTable[i].enabled) {
                panel.SetHandler(WM_LBUTTONUP, CommandMenuTable[i].handler);
            } else {
                // The panels are reused at each opening, so a handler from an earlier one has to
                // be taken off. The icon still gets the hover handler and can show its name.
                panel.SetHandler(WM_LBUTTONUP, nullptr);
                panel.SetHandler(WM_RBUTTONUP, nullptr);
            }
            panel.SetHandler(WM_MOUSEMOVE, CommandMenuHover);
            controlList.Add(&panel);
        }
        y += h;
    }
    m.backgroundPanel.SetHandler(WM_LBUTTONUP, CommandMenuCancel);
    m.backgroundPanel.SetHandler(WM_RBUTTONUP, CommandMenuCancel);
    // Covers the whole map area, icons included, and joins the list after them; outside the icons
    // either button cancels.
    m.backgroundPanel.SetRect(0, 0, kScreenRight, kMapBottom);
    controlList.Add(&m.backgroundPanel);
}

int CommandMenuHover(Control*, u32, i32, u32) {
    CommandMenuModule& m = Module();
    const i32 x = mainSystem.mouseX;
    const i32 y = mainSystem.mouseY;
    for (i32 i = 0; i < kMenuCommandCount; ++i) {
        const Panel& panel = m.iconPanels[i];
        // The sides count as inside, the top and bottom edges do not. Where no panel matches, the
        // last highlight and command stay.
        if (panel.left <= x && x <= panel.right && panel.top < y && y < panel.bottom) {
            state.highlight = RECT{panel.left + 1, panel.top + 2, panel.left + 32, panel.top + 33};
            state.hoveredCommand = i;
            break;
        }
    }
    return 0;
}

int CommandMenuKeyHandler(u32 character, i32) {
    if (character == VK_ESCAPE) {
        CloseWithoutCommand();
        // Set after the callback has run, so a key-up handler the callback may install does not
        // replace it.
        eventHandlers.SetHandler(WM_KEYUP, SwallowEscapeKeyUp);
    }
    return 0;
}

int CommandMenuCancel(Control*, u32, i32, u32) {
    CloseWithoutCommand();
    return 0;
}

void DrawCommandMenu() {
    CommandMenuModule& m = Module();
    m.backgroundSprite.SetX(state.originX);
    m.backgroundSprite.SetY(state.originY);
    m.backgroundSprite.SetFrame(0);
    m.backgroundSprite.Draw();
    for (i32 i = 0; i < kMenuCommandCount; ++i) {
        const Panel& panel = m.iconPanels[i];
        m.iconSprite.SetX(panel.left + 1);
        m.iconSprite.SetY(panel.top + 2);
        // The greyed icons follow the 24 normal ones in the same picture: command 5 uses frame 5,
        // or 29 when not offered.
        m.iconSprite.SetFrame(static_cast<u32>(CommandMenuTable[i].enabled ? i : i + 24));
        m.iconSprite.Draw();
    }
    screen8.SetColorIndex(kHighlightColour);
    screen8.Rectangle(state.highlight);
}

void DrawHoveredCommandName() {
    CommandMenuModule& m = Module();
    const i32 hovered =
        state.hoveredCommand >= 0 && state.hoveredCommand < kNameCount ? state.hoveredCommand : 0;
    screen8.DrawText(&fonts[kFontCourier][1][0], state.originX + 102, state.originY + 140,
                     m.commandNames[hovered].Text(), 2);
}

void FreeCommandMenuImages() {
    if (!module) {
        return;
    }
    // The sprites let go of the images before these are released.
    module->iconSprite.SetImage(nullptr);
    module->backgroundSprite.SetImage(nullptr);
    module->iconImage.Free();
    module->backgroundImage.Free();
}
