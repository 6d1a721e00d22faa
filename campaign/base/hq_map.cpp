/*
 * Composes a mission's thumbnails, place names and markers once into an off-screen picture, then
 * shows a 480-row window of it beneath a fixed exit button. RunHQMap builds everything, alternates
 * drawing with event handling until hqMapDone is set, then frees it all. Handlers and drawing
 * share the globals: mouse moves set the hover, the pointer's height moves the scroll offset, and
 * Esc or a click on the exit pops the screen stack. Cleanup therefore leaves the stack alone.
 */
#include "campaign/base/hq_map.h"

#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/app/screenshot.h"
#include "engine/display/gfont.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/display/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/form.h"
#include "engine/ui/regions.h"
#include "engine/util/input_state.h"
#include "engine/util/log.h"
#include "model/scenario/campaign.h"
#include "model/scenario/map_grid.h"
#include "model/scenario/mission.h"
#include "tactical/info_bar_common.h"

#include <algorithm>
#include <cstring>

// In a grid 6 wide, cell 20 is row 3, column 2, and cell 36 is row 6, column 0.
const i32 hqMapMarkerCell0[9] = {36, 20, 0, 4, 36, 5, 35, 41, 5};
const i32 hqMapMarkerCell1[9] = {20, 20, 20, 21, 21, 20, 21, 20, 21};

// Matched by map number, so a label follows its map wherever a mission's grid places it. The order
// matters: kLabelAboveEntry picks entry 8, map 183, by index.
const HQMapPlaceName hqMapPlaceNames[kHQMapPlaceNames] = {
    {186, "Ste. Mere Eglise"},   {69, "Douve River"},
    {111, "Objective XYZ"},      {60, "Le Port"},
    {51, "Douve River"},         {175, "Chef du Pont"},
    {181, "Ste. Marie du Mont"}, {34, "Douve River"},
    {183, "St. Come du Mont"},   {173, "Hiesville"},
    {169, "Ste. Marie-Du-Mont"},
};

GForm* hqMapForm = nullptr;
GGraphPrimitive* hqMapPicture = nullptr;
GSpriteComponents* hqMapTiles = nullptr;
GSpriteComponents* hqMapMarkers = nullptr;
GSpriteComponents* hqMapButtons = nullptr;
RectRegion* hqMapExit = nullptr;
String hqMapMarkerLabels[2];
String hqMapHints[2];
// Picture row shown at the top of the screen. At the limit of 234 the 480-row window ends at row
// 713, inside the 715-row picture.
i32 hqMapScrollY = 0;
// -1 off the exit button, 1 on it; selects both the button frame and the hint.
i32 hqMapHover = -1;
u8 hqMapDone = 0;

// Centre 70 with width 160 gives -10, held at 0; centre 620 with width 100 gives 570, held at 540.
// The inner max keeps the upper limit from falling below 0 for text wider than 640, which
// std::clamp does not allow.
i32 HQMapLabelLeft(i32 centre, i32 width) {
    return std::clamp(centre - width / 2, 0, std::max(0, 640 - width));
}

namespace {

constexpr RECT kExit = {545, 423, 635, 468};
constexpr RECT kFullScreen = {0, 0, 639, 479};
// The label of this entry goes above its tile.
constexpr i32 kLabelAboveEntry = 8;

i32 TextWidth(GFont* font, const char* text) {
    SIZE size{0, 0};
    display.GetTextExtent(&font->gdiFont, text, static_cast<int>(std::strlen(text)), &size);
    return size.cx;
}

// A label centred on (cx, y), its left edge held within 0 .. 640 - its width.
void DrawLabel(GGraphPrimitive* picture, GFont* font, i32 cx, i32 y, const char* text) {
    // Mode 2 draws around a centre, so the held left edge is turned back into a centre below.
    const i32 w = TextWidth(font, text);
    const i32 left = HQMapLabelLeft(cx, w);
    picture->DrawText(font, left + w / 2, y, text, 2);
}

int FormMouseMove(Control*, u32, i32, u32) {
    hqMapHover = -1;
    return 0;
}

int ExitMouseMove(Control*, u32, i32, u32) {
    hqMapHover = 1;
    return 0;
}

// One sprite set is reloaded for each cell and given its surface again before drawing. Once the
// pixels are in hqMapPicture the tiles are no longer needed.
void DrawThumbnails(i32 mission) {
    GFont* font = BarFont(kFontTimes, 1, 0);
    const char* tiles = InfoBarPath("tmaps.gpk", kPathStills);
    for (i32 row = 0; row < kGridRows; ++row) {
        for (i32 column = 0; column < kGridColumns; ++column) {
            // The table has a border around the middle window, so the picture's first cell reads
            // entry [1][1].
            const u16 n = MissionMapTable[mission][row + 1][column + 1];
            const i32 x = 20 + 100 * column;
            const i32 y = 20 + 88 * row;
            hqMapTiles->LoadOne(tiles, n);
            hqMapTiles->SetSurface(hqMapPicture);
            if (Sprite* tile = hqMapTiles->GetSprite(0)) {
                tile->SetX(x);
                tile->SetY(y);
                hqMapPicture->Lock();
                tile->Draw();
                hqMapPicture->Unlock();
            }
            hqMapPicture->SetColorRgb(220, 220, 220);
            for (i32 e = 0; e < kHQMapPlaceNames; ++e) {
                if (hqMapPlaceNames[e].mapNumber != n) {
                    continue;
                }
                const i32 labelY = e == kLabelAboveEntry ? y - 25 : y + 81;
                DrawLabel(hqMapPicture, font, x + 50, labelY, hqMapPlaceNames[e].label);
            }
        }
    }
    hqMapTiles->Free();
}

// For mission 0, marker 0 in cell 36 goes to x 70, y 6 * 88 + 20 = 548, and marker 1 in cell 20 to
// x 270, y 3 * 88 + 65 = 329. A marker without a sprite gets no label, since the label is placed
// from the sprite's size.
void DrawMarkers(i32 mission) {
    GFont* font = BarFont(kFontTimes, 2, 0);
    hqMapPicture->SetColorRgb(255, 255, 0);
    for (i32 i = 0; i < kGridCells; ++i) {
        for (i32 marker = 0; marker < 2; ++marker) {
            const i32 cell = marker == 0 ? hqMapMarkerCell0[mission] : hqMapMarkerCell1[mission];
            Sprite* sprite = hqMapMarkers->GetSprite(marker);
            if (i != cell || !sprite) {
                continue;
            }
            sprite->SetX((i % 6) * 100 + 70);
            sprite->SetY((i / 6) * 88 + (marker == 0 ? 20 : 65));
            hqMapPicture->Lock();
            sprite->Draw();
            hqMapPicture->Unlock();
            DrawLabel(hqMapPicture, font, sprite->GetX() + sprite->GetWidth() / 2,
                      sprite->GetY() + sprite->GetHeight() + 10, hqMapMarkerLabels[marker].Text());
        }
    }
    hqMapPicture->SetColorRgb(220, 220, 220);
}

} // namespace

namespace HQMap {

// A campaign with a number past the last operation does not end the search; the Mission is tried
// next. Build tests for -1 before using the result as a table index.
i32 ShownOperation() {
    if (saveGame && saveGame->missionNumber < kOperationCount) {
        return static_cast<i32>(saveGame->missionNumber);
    }
    if (currentMission && currentMission->missionNumber < kOperationCount) {
        return static_cast<i32>(currentMission->missionNumber);
    }
    return -1;
}

// Old controls and handlers go first so that input no longer reaches the previous screen. The
// picture must exist before tiles and markers are pointed at it, and the marker labels must be
// loaded before DrawMarkers measures them.
void Build() {
    controlList.Clear();
    eventHandlers.Clear();
    hqMapTiles = new GSpriteComponents();
    hqMapForm = new GForm();
    GGraphPrimitive* screen = EnterTrueColour();
    if (mouseCursor) {
        mouseCursor->SetShapeAndSurface(PointerShape::kDefault, screen);
    }
    hqMapForm->SetSurface(screen);
    hqMapForm->SetRect(kFullScreen);
    hqMapForm->SetImageRect(kFullScreen);
    hqMapForm->SetViewOrigin(0, 0);
    hqMapForm->SetHandler(WM_KEYUP, OnKey);
    hqMapForm->SetHandler(WM_MOUSEMOVE, FormMouseMove);
    controlList.Add(hqMapForm);

    hqMapPicture = new GraphRegion24();
    hqMapPicture->CreateDib(&display, 640, kHQMapPictureHeight);
    const char* still = InfoBarPath("mapbg.gef", kPathStills);
    if (hqMapPicture->BytesPerPixel() == 2) {
        hqMapPicture->LoadBmp24To16(still);
    } else {
        hqMapPicture->LoadBmp24(still);
    }
    hqMapDone = 0;
    hqMapScrollY = 0;
    hqMapHover = -1;

    hqMapMarkers = new GSpriteComponents();
    hqMapMarkers->Load(InfoBarPath("hqmap.gpk", kPathStills));
    hqMapMarkers->SetSurface(hqMapPicture);
    LoadTextEntries("text\\hqmap.trc", hqMapMarkerLabels, 2, 0);
    hqMapPicture->SetClearColor(0, 0, 0);

    const i32 mission = ShownOperation();
    if (mission < 0) {
        WriteLogLine("errorlog.txt", "Headquarters map without an operation: the bare map.");
    } else {
        DrawThumbnails(mission);
        DrawMarkers(mission);
    }

    hqMapExit = new RectRegion();
    hqMapExit->SetSurface(screen);
    hqMapForm->AddControl(hqMapExit);
    hqMapExit->SetRect(kExit);
    hqMapExit->SetHandler(WM_LBUTTONUP, OnExitClick);
    hqMapExit->SetHandler(WM_MOUSEMOVE, ExitMouseMove);
    hqMapButtons = new GSpriteComponents();
    hqMapButtons->Load(InfoBarPath("comp.gpk", kPathStills));
    hqMapButtons->SetSurface(screen);
    // Both frames sit at the same corner, so Draw can swap 5 for 6 without moving anything.
    for (i32 k = 5; k <= 6; ++k) {
        if (Sprite* sprite = hqMapButtons->GetSprite(k)) {
            sprite->SetX(kExit.left);
            sprite->SetY(kExit.top);
        }
    }
    LoadTextEntries("text\\hint.trc", hqMapHints, 2, 6);
}

// Each drawn frame moves the view one step. From 0 downwards, 29 steps reach 232 and the thirtieth
// is cut from 240 to 234.
void EdgeScroll() {
    if (inputState.mouseY <= 10) {
        hqMapScrollY = std::max(0, hqMapScrollY - 8);
    } else if (inputState.mouseY >= 469) {
        hqMapScrollY = std::min(kHQMapMaxScroll, hqMapScrollY + 8);
    }
}

// The button is drawn on the screen after the picture is copied there, so it stays put while the
// map scrolls.
void Draw() {
    EdgeScroll();
    GGraphPrimitive* screen = hqMapForm->surface;
    screen->Lock();
    hqMapPicture->BlitTo(screen, 0, 0, 640, 480, 0, hqMapScrollY);
    if (Sprite* sprite = hqMapButtons->GetSprite(hqMapHover == 1 ? 6 : 5)) {
        sprite->Draw();
    }
    screen->Unlock();
    if (hqMapHover == 1) {
        screen->SetColorRgb(220, 220, 220);
        screen->DrawText(BarFont(kFontArialFace, 0, 0), kExit.left, kExit.bottom,
                         hqMapHints[1].Text(), 0);
    }
    FlipWithPointer(screen);
}

int OnKey(Control*, u32 wParam, i32, u32) {
    if (wParam == VK_ESCAPE) {
        PopScreen();
        hqMapDone = 1;
    } else if (wParam == VK_SNAPSHOT && hqMapForm) {
        TakeScreenshot(hqMapForm->surface);
    }
    return 0;
}

// Testing the flag keeps a second release, handled before the loop ends, from popping another
// screen.
int OnExitClick(Control*, u32, i32, u32) {
    if (!hqMapDone) {
        hqMapDone = 1;
        PopScreen();
    }
    return 0;
}

// The list is emptied before its form is deleted, so it keeps no dangling pointer. The picture
// goes last, after the sprite sets that draw on it.
void Cleanup() {
    controlList.Clear();
    delete hqMapExit;
    hqMapExit = nullptr;
    delete hqMapForm;
    hqMapForm = nullptr;
    delete hqMapTiles;
    hqMapTiles = nullptr;
    delete hqMapMarkers;
    hqMapMarkers = nullptr;
    delete hqMapButtons;
    hqMapButtons = nullptr;
    if (hqMapPicture) {
        hqMapPicture->Release();
    }
    delete hqMapPicture;
    hqMapPicture = nullptr;
}

} // namespace HQMap

void RunHQMap() {
    WriteLogLine("eventlog.txt", "RunHQMap");
    HQMap::Build();
    while (!hqMapDone) {
        // Drawing stops while the program is inactive, but events are still handled so that it can
        // become active again.
        if (mainSystem.active && hqMapForm->surface->width > 0) {
            HQMap::Draw();
        }
        mainSystem.DoEvent();
    }
    HQMap::Cleanup();
}
