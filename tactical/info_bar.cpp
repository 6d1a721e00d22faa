// The info bar itself: its fields, the view switch, the hot spots and their actions, and the
// main view. The other four views are in info_bar_views.cpp.
#include "tactical/info_bar.h"

#include "engine/app/display_modes.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/display/gfont.h"
#include "engine/display/gpk.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/map/sprite_renderer.h"
#include "model/objects/items.h"
#include "model/objects/living_object.h"
#include "model/objects/send_command.h"
#include "model/objects/soldier.h"
#include "model/scenario/campaign.h"
#include "model/scenario/ddaytime.h"
#include "model/scenario/play_setup.h"
#include "model/scenario/scenario.h"
#include "net/relay/net_link.h"
#include "tactical/command_menu.h"
#include "tactical/encyclopedia.h"
#include "tactical/info_bar_common.h"
#include "tactical/net_messages.h"
#include "tactical/turn.h"
#include "rules/turn/turn_rules.h"
#include "tactical/command_tables.h"
#include "tactical/world.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Builds a five-view strip in stages: SetMode tears down the old view, the chosen frame routine
// installs three view callbacks and places hot spots, and RefreshView composes onto the private
// bar surface. Draw then copies that surface to the screen, while the text routine writes straight
// to the screen surface. What a composer loads, such as the portrait caption and the weapon name,
// is kept for the text stage, so composing has to come first. Hot-spot handlers reach the bar
// through the global pointer and check it for null. Picture and text packs are cached outside the
// bar and released with the last bar alive.
CombatInfoBar* infoBar = nullptr;
// Filled from "misc.trc" by each SetMode. UnitStateLabel returns indices into this array, and the
// main view takes its fallback names from entries 48 to 51.
String infoBarLabels[kInfoBarLabels];
// Slot 0 is the text shown when a soldier has no skill or language to list. Slots 1 to 3 hold the
// first three entries of "language.trc"; slots 0 and 4 come from "sldrinfo.trc".
String soldierInfoTexts[5];
String bodyPartNames[48];
// Set by LoadPortrait while the picture is composed and read later by the text stage, so it has to
// outlive the composing call.
String portraitCaption;
SoldierRecord portraitRecord;
GGraphPrimitive* woundRegionMap = nullptr;
void (*runHeadquartersMap)() = nullptr;

// ---- shared helpers of the bar and its screens

const char* InfoBarPath(const char* name, i32 kind) {
    return gamePath ? gamePath->Get(name, kind).Text() : name;
}

// Entries are blanked when the pack does not open, so the caller never keeps stale text. The
// shared textFile is opened and closed here, so do not call this while other code still reads from
// it.
void LoadTextEntries(const char* pack, String* out, i32 count, i32 first) {
    if (textFile.Open(pack) > 0) {
        for (i32 i = 0; i < count; ++i) {
            out[i].LoadResource(textFile, first + i);
        }
    } else {
        for (i32 i = 0; i < count; ++i) {
            out[i] = "";
        }
    }
    textFile.Close();
}

String LoadTextEntry(const char* pack, i32 index) {
    String text;
    LoadTextEntries(pack, &text, 1, index);
    return text;
}

namespace {

// A stills pack the bar draws single entries from: opened at its first use and kept open, with
// every picture taken from it, until the bar goes. A refresh on each turn change then costs no
// file opening and no picture check.
struct KeptPack {
    std::string path;
    GPK pack;
    std::map<i32, std::unique_ptr<Gef>> pictures; // null: the entry was refused (logged once)
};

// The list is allocated once and never destroyed, so it stays usable during static destruction at
// exit; only its contents are released. Holding the packs by pointer keeps their addresses stable
// when the vector grows.
std::vector<std::unique_ptr<KeptPack>>& KeptPacks() {
    static auto* packs = new std::vector<std::unique_ptr<KeptPack>>;
    return *packs;
}

// The packs the views load whole (their backgrounds, the lamps and the exposure icons).
struct KeptSet {
    std::string path;
    GSpriteComponents set;
};

std::vector<std::unique_ptr<KeptSet>>& KeptSets() {
    static auto* sets = new std::vector<std::unique_ptr<KeptSet>>;
    return *sets;
}

// Counts successful openings of both kinds of kept pack. Cache hits and failed openings leave it
// unchanged.
u32 packOpenings = 0;
// Lets a new bar be built before the old one is deleted without losing the shared packs: they
// close only when this count returns to zero.
i32 barsAlive = 0;

// Packs are matched by their full path. The returned pointer stays valid until CloseInfoBarPacks,
// and a failed opening is not remembered.
KeptPack* OpenKeptPack(const char* path) {
    for (const std::unique_ptr<KeptPack>& kept : KeptPacks()) {
        if (kept->path == path) {
            return kept.get();
        }
    }
    auto kept = std::make_unique<KeptPack>();
    if (kept->pack.Open(path) < 0) {
        return nullptr; // tried again at the next draw
    }
    ++packOpenings;
    kept->path = path;
    KeptPacks().push_back(std::move(kept));
    return KeptPacks().back().get();
}

// Returns the cached picture, loading it on the first request. A refused entry is stored as null
// too, so it is neither loaded nor logged again until the packs are closed.
const Gef* KeptPicture(KeptPack& kept, i32 index) {
    auto found = kept.pictures.find(index);
    if (found != kept.pictures.end()) {
        return found->second.get();
    }
    std::unique_ptr<Gef> picture;
    // The unsigned cast lets one comparison reject both ends: -1 becomes 4294967295, which is past
    // the end of the pack.
    if (static_cast<u32>(index) >= kept.pack.GetCount()) {
        WriteLogLine("errorlog.txt",
                     ("No entry " + std::to_string(index) + " in pack " + kept.path + ".").c_str(),
                     0);
    } else {
        picture = std::make_unique<Gef>();
        if (picture->LoadFromPack(kept.pack, static_cast<u32>(index)) != 0) {
            picture.reset();
        }
    }
    // The raw pointer is taken before the move, because the local owner is null afterwards.
    const Gef* shown = picture.get();
    kept.pictures[index] = std::move(picture);
    return shown;
}

} // namespace

// The sprite is temporary and only borrows the cached picture. A missing target, pack or entry
// draws nothing, so callers need no check of their own.
void DrawPackEntry(GGraphPrimitive* target, const char* pack, i32 index, i32 x, i32 y) {
    if (!target || index < 0) {
        return;
    }
    KeptPack* kept = OpenKeptPack(InfoBarPath(pack, kPathStills));
    const Gef* picture = kept ? KeptPicture(*kept, index) : nullptr;
    if (!picture) {
        return;
    }
    Sprite sprite;
    sprite.SetImage(picture);
    sprite.SetFrame(0);
    sprite.SetSurface(target);
    sprite.SetX(x);
    sprite.SetY(y);
    sprite.Draw();
}

// Never returns null: a null name or a pack without sprites gives one shared empty set. A loaded
// set is shared by everyone who asks for the same pack, including its sprites' positions and
// target surface, so a view has to set those again when it takes the set.
GSpriteComponents* KeptSpriteSet(const char* pack) {
    static GSpriteComponents* none = new GSpriteComponents;
    if (!pack) {
        return none;
    }
    const char* path = InfoBarPath(pack, kPathStills);
    for (const std::unique_ptr<KeptSet>& kept : KeptSets()) {
        if (kept->path == path) {
            return &kept->set;
        }
    }
    auto kept = std::make_unique<KeptSet>();
    kept->set.Load(path);
    if (kept->set.count <= 0) {
        return none; // tried again at the next use
    }
    ++packOpenings;
    kept->path = path;
    KeptSets().push_back(std::move(kept));
    return &KeptSets().back()->set;
}

// Works like LoadTextEntries but keeps the pack open and leaves textFile alone. The path is used
// as given, without InfoBarPath.
void LoadKeptTextEntries(const char* pack, String* out, i32 count, i32 first) {
    KeptPack* kept = OpenKeptPack(pack);
    for (i32 i = 0; i < count; ++i) {
        if (kept) {
            out[i].LoadResource(kept->pack, first + i);
        } else {
            out[i] = "";
        }
    }
}

// Invalidates each picture and sprite set handed out so far, so no bar may still be using one. The
// destructor drops its own set before it gets here.
void CloseInfoBarPacks() {
    KeptPacks().clear();
    KeptSets().clear();
}

u32 InfoBarPackOpenings() {
    return packOpenings;
}

// In a two-player game ownership follows the nation of the local player's side, not the
// player-controlled flag. A localPlayer other than 1 selects slot 0.
bool IsLocalUnit(const LivingObject* unit) {
    if (!unit) {
        return false;
    }
    if (!IsTwoPlayerGame()) {
        return unit->IsPlayerControlled();
    }
    const i16 side = netPlayers[localPlayer == 1 ? 1 : 0].side;
    return unit->attributes.nation == side;
}

// Side 0 sees US units and side 1 German ones: with side 0, a German unit is hidden. Units of
// neither nation are never hidden, nor is anything in a single-player game.
bool HiddenFromLocalSide(const LivingObject* unit) {
    if (!IsTwoPlayerGame() || !unit) {
        return false;
    }
    const i16 side = netPlayers[localPlayer == 1 ? 1 : 0].side;
    return (unit->IsUS() && side != 0) || (unit->IsGerman() && side != 1);
}

// The mode switch and the returned surface both depend on no24BitMode, so the caller draws on the
// surface that matches the mode just set.
GGraphPrimitive* EnterTrueColour() {
    if (no24BitMode) {
        SetDisplayMode16();
    } else {
        SetDisplayMode24();
    }
    return no24BitMode ? &screen16 : &screen24;
}

GFont* BarFont(i32 family, i32 size, i32 style) {
    return &fonts[family][size][style];
}

std::string Decimal(i32 value) {
    return std::to_string(value);
}

// ---- the figures the views compute

i32 ExposureIconEntry(i32 v) {
    // Thresholds are tested from the top, so the first one reached decides: 72 fails 75, passes 71
    // and gives entry 8. Anything below 60, zero included, gives 5.
    if (v >= 96) {
        return 14;
    }
    if (v >= 93) {
        return 13;
    }
    if (v >= 89) {
        return 12;
    }
    if (v >= 84) {
        return 11;
    }
    if (v >= 80) {
        return 10;
    }
    if (v >= 75) {
        return 9;
    }
    if (v >= 71) {
        return 8;
    }
    if (v >= 65) {
        return 7;
    }
    if (v >= 60) {
        return 6;
    }
    return 5;
}

// A top is a row of the bar surface, so a smaller value means a taller gauge. Full health of 1000
// gives 19, and 900 gives 19 + 100 / 3 = 52.
i32 HealthGaugeTop(i32 h) {
    if (h <= 0) {
        return 110;
    }
    if (h > 750) {
        return 19 + (1000 - h) / 3;
    }
    return 87 + (1000 - h) / 32;
}

// The argument is the time since the last ration, so the gauge shrinks as it grows: 0 gives 111 -
// 92 = 19, 240 gives 111 - 46 = 65, and from 480 on it stays at 110.
i32 RationGaugeTop(float m) {
    if (m >= 480.0f) {
        return 110;
    }
    return static_cast<i32>(111.0f - (480.0f - m) * 92.0f / 480.0f);
}

// Maps 0..100 onto the same 92 rows as the ration gauge: 50 gives 111 - 46 = 65 and 100 gives 19.
// Values outside the range are held at 110 or 19.
i32 MoraleGaugeTop(i32 g) {
    if (g <= 0) {
        return 110;
    }
    if (g > 100) {
        return 19;
    }
    return static_cast<i32>(111.0f - static_cast<float>(g) * 92.0f / 100.0f);
}

// Several states can hold at once and the first match wins, so the order of the tests is the
// priority. The unit must not be null.
i32 UnitStateLabel(const LivingObject* unit) {
    if (unit->status & LivingStatus::kDead) {
        return 45;
    }
    if (unit->IsOutOfAction()) {
        return 40;
    }
    if (unit->IsFleeing()) {
        return 42;
    }
    if (unit->status & LivingStatus::kPinned) {
        return 43;
    }
    if (unit->IsHolding()) {
        return 44;
    }
    if (unit->IsDamaged()) {
        return 41;
    }
    return 46;
}

// Returns a palette index rather than an RGB value; again the first matching state decides, with
// dead ahead of the rest.
u8 UnitStateColour(const LivingObject* unit) {
    if (unit->status & LivingStatus::kDead) {
        return 250;
    }
    if (unit->IsOutOfAction()) {
        return 215;
    }
    if (unit->IsFleeing()) {
        return 249;
    }
    if (unit->IsHolding()) {
        return 253;
    }
    if (unit->status & LivingStatus::kPinned) {
        return 1;
    }
    if (unit->IsDamaged()) {
        return 251;
    }
    return 252;
}

// Each skill adds its letter and a space, so machine gun plus explosives gives "M E " with the
// trailing space kept. The fallback text is loaded by the bar's constructor.
String SkillsText(const LivingObject* unit) {
    std::string text;
    if (unit->attributes.HasMachineGunSkill()) {
        text += "M ";
    }
    if (unit->attributes.HasBazookaSkill()) {
        text += "B ";
    }
    if (unit->attributes.HasExplosivesSkill()) {
        text += "E ";
    }
    if (text.empty()) {
        return soldierInfoTexts[0];
    }
    return String(text.c_str());
}

// Flag 0x02 selects text slot 2 and flag 0x04 slot 3. The comma is added only when both are set.
String LanguagesText(const LivingObject* unit) {
    std::string text;
    if (unit->attributes.specialFlags & 0x02) {
        text += soldierInfoTexts[2].Text();
    }
    if (unit->attributes.specialFlags & 0x04) {
        if (!text.empty()) {
            text += ", ";
        }
        text += soldierInfoTexts[3].Text();
    }
    if (text.empty()) {
        return soldierInfoTexts[0];
    }
    return String(text.c_str());
}

// ---- the bar

CombatInfoBar::CombatInfoBar() {
    // Building a bar also clears the global current player. InfoBarSetupMain composes nothing
    // until one is set again.
    currentPlayer = nullptr;
    ++barsAlive;
    sprites = KeptSpriteSet("infobar.gpk");
    drawView = InfoBarBlit;
    // The strip is composed in its own coordinates, with (0, 0) at its top left corner.
    // InfoBarBlit adds the screen offset.
    barSurface = new GGraphPrimitive();
    barSurface->CreateDib(&display, 640, 128);
    String sldrinfo[3];
    LoadTextEntries("text\\sldrinfo.trc", sldrinfo, 3, 0);
    soldierInfoTexts[0] = sldrinfo[1];
    soldierInfoTexts[4] = sldrinfo[2];
    LoadTextEntries("text\\language.trc", &soldierInfoTexts[1], 3, 0);
}

CombatInfoBar::~CombatInfoBar() {
    // The hot spots are members of this object and are destroyed before the Panel base, so the
    // child list has to let go of them first.
    children.Clear();
    sprites = nullptr;
    delete itemList;
    delete barSurface;
    entryIds.Flush();
    delete woundRegionMap;
    woundRegionMap = nullptr;
    if (--barsAlive == 0) {
        CloseInfoBarPacks();
    }
}

int CombatInfoBar::HandleMessage(u32 msg, WPARAM wParam, LPARAM lParam) {
    return Panel::HandleMessage(msg, wParam, lParam);
}

// The rectangle is in screen coordinates, not those of the bar surface. The spot comes out
// enabled, so a frame that wants it off has to disable it after this call.
void CombatInfoBar::PlaceSpot(i32 index, const RECT& rect, u32 msg,
                              int (*handler)(Control*, u32, i32, u32)) {
    RectRegion& spot = hotSpots[index];
    spot.SetSurface(surface);
    spot.SetRect(rect);
    spot.SetHandler(msg, handler);
    spot.Enable();
    AddControl(&spot);
}

void CombatInfoBar::SetMode(i8 newMode) {
    // The labels are loaded before the view is built because LoadPortrait copies one of them into
    // the caption during the refresh below.
    LoadKeptTextEntries("text\\misc.trc", infoBarLabels, kInfoBarLabels, 0);
    mode = newMode;
    // Until the frame picks its pack, the view holds the empty set, never a null pointer or the
    // previous view's sprites.
    sprites = KeptSpriteSet(nullptr);
    SetHandler(WM_MOUSEMOVE, InfoBarHoverNone);
    // The same spots serve each view, so old mouse-move and left-button handlers are removed.
    // Enabling them all undoes what the last view disabled; the next frame then applies its own
    // limits.
    for (RectRegion& spot : hotSpots) {
        spot.SetHandler(WM_MOUSEMOVE, nullptr);
        spot.SetHandler(WM_LBUTTONUP, nullptr);
        spot.Enable();
    }
    // The child list is emptied before the list box is deleted, so the panel holds no pointer to a
    // freed control.
    children.Clear();
    delete itemList;
    itemList = nullptr;
    for (EquipDesc& desc : equipDescs) {
        desc.name = "";
        desc.description.ClearText();
    }
    // Unit pointers do not outlive the view that collected them.
    for (LivingObject*& member : squad) {
        member = nullptr;
    }
    // With the map gone, InfoBarWoundMapHover reports no body part instead of reading an old
    // picture.
    delete woundRegionMap;
    woundRegionMap = nullptr;
    switch (mode) {
    case InfoBarMode::kMain:
        InfoBarFrameMain(this);
        break;
    case InfoBarMode::kWeapons:
        InfoBarFrameWeapons(this);
        break;
    case InfoBarMode::kSoldier:
        InfoBarFrameSoldier(this);
        break;
    case InfoBarMode::kSquad:
        InfoBarFrameSquad(this);
        break;
    case InfoBarMode::kEquipment:
        InfoBarFrameEquipment(this);
        break;
    default:
        // Leaves before the refresh, because the callbacks installed at this point still belong to
        // the previous view.
        return;
    }
    // Composing comes after the frame, which chooses the composer and the sprite set and settles
    // which spots are enabled; the main view draws its lamps from that.
    RefreshView();
}

// Goes through a full SetMode, so the list box, the selection and the spots are rebuilt even when
// the object is the same as before.
void CombatInfoBar::SetObject(LivingObject* object) {
    shown = object;
    SetMode(static_cast<i8>(mode));
}

void CombatInfoBar::Draw() {
    if (IsEnabled() && drawView) {
        drawView(this);
    }
}

// The offer is remembered in any view, and InfoBarFrameMain applies it when the main view returns.
// Only the spot changes here; the lamp follows at the next RefreshView.
void CombatInfoBar::OfferContinueMove(bool offered) {
    continueMoveOffered = offered ? 1 : 0;
    if (mode == InfoBarMode::kMain) {
        if (offered) {
            hotSpots[kContinueMoveSpot].Enable();
        } else {
            hotSpots[kContinueMoveSpot].Disable();
        }
    }
}

void CombatInfoBar::OfferEndTurn(bool offered) {
    endTurnOffered = offered ? 1 : 0;
    if (mode == InfoBarMode::kMain) {
        if (offered) {
            hotSpots[kEndTurnSpot].Enable();
        } else {
            hotSpots[kEndTurnSpot].Disable();
        }
    }
}

// The ids run parallel to the list lines: selection 2 returns the third id. Whoever fills the list
// box has to add to both in the same order. A selection without a matching id also gives 0xFFFF.
u16 CombatInfoBar::SelectedEntry() const {
    if (!itemList || itemList->count <= 0) {
        return 0xFFFF;
    }
    i32 line = 0;
    for (int* id : entryIds) {
        if (line == itemList->selection) {
            return static_cast<u16>(*id);
        }
        ++line;
    }
    return 0xFFFF;
}

void InfoBarBlit(CombatInfoBar* bar) {
    if (bar->surface && bar->barSurface) {
        bar->barSurface->BlitTo(bar->surface, 0, kInfoBarTop, 640, 128, 0, 0);
    }
}

void InfoBarListSelectNone(GClipBoard*, i32) {}

// ---- the portrait

namespace {

// The caption of a soldier file: the name of its rank, entry rank + first of "ranks.trc", then
// the last name. A rank the pack does not name is logged and leaves the last name alone.
std::string RankAndName(const SoldierRecord& record, u32 first) {
    std::string rank;
    if (textFile.Open("text\\ranks.trc") > 0) {
        const u32 rankNumber = record.Rank();
        // Bounding the rank first keeps the sum from wrapping round to a small, seemingly valid
        // index. For rank 3 with first 28, entry 31 is read.
        if (rankNumber < 0x10000 && rankNumber + first < textFile.GetCount()) {
            String entry;
            entry.LoadResource(textFile, static_cast<int>(rankNumber + first));
            rank = entry.Text();
        } else {
            char line[80];
            std::snprintf(line, sizeof(line), "  Infobar LoadPortrait: rank %u out of range.",
                          rankNumber);
            WriteLogLine("errorlog.txt", line);
        }
    }
    textFile.Close();
    return rank.empty() ? record.LastName() : rank + " " + record.LastName();
}

} // namespace

// Units that are not the player's own show a nation symbol instead of a portrait. For his own,
// character number c selects picture 3 * c + 1 and file c + 1: number 4 uses entry 13 and
// "soldier05.dat".
void CombatInfoBar::LoadPortrait(i32 c, i32 x, i32 y) {
    if (!shown) {
        return;
    }
    // Cows have a symbol of their own, entry 6, whatever their nation field says. The range is
    // checked before drawing because the nation is used directly as an entry number.
    const i32 symbol = shown->IsCow() ? 6 : shown->attributes.nation;
    if (!IsTwoPlayerGame()) {
        if (!shown->IsPlayerControlled()) {
            if (symbol >= 0 && symbol <= 6) {
                DrawPackEntry(barSurface, "nationsymbols.gpk", symbol, x, y);
            }
            return;
        }
        if (c >= 0) {
            DrawPackEntry(barSurface, "portraits.gpk", 3 * c + 1, x, y);
        }
        char name[32];
        std::snprintf(name, sizeof(name), "soldier%02i.dat", c + 1);
        // A negative number stops before the file is read, but still takes the failure path, which
        // logs it and clears the caption.
        if (c < 0 || !portraitRecord.ReadFile(InfoBarPath(name, kPathData))) {
            char line[96];
            std::snprintf(line, sizeof(line), "Could not open soldier file %s. (cpnum=%d)", name,
                          c);
            WriteLogLine("errorlog.txt", line);
            portraitCaption = "";
            return;
        }
        portraitCaption = RankAndName(portraitRecord, 28).c_str();
        return;
    }
    if (c < 0 || c > 47) {
        WriteLogLine("errorlog.txt", "  Infobar LoadPortrait: cpnum out of range.");
        return;
    }
    char name[32];
    std::snprintf(name, sizeof(name), "netsold%02i.dat", c + 1);
    if (!portraitRecord.ReadFile(InfoBarPath(name, kPathData))) {
        char line[96];
        std::snprintf(line, sizeof(line), "Could not open soldier file %s. (cpnum=%d)", name, c);
        WriteLogLine("netlog.txt", line);
        portraitCaption = "";
        return;
    }
    // The opponent's soldier is shown by a general label and nation symbol only, so neither his
    // name nor his portrait appears.
    if (!IsLocalUnit(shown)) {
        portraitCaption = infoBarLabels[51];
        if (symbol >= 0 && symbol <= 6) {
            DrawPackEntry(barSurface, "nationsymbols.gpk", symbol, x, y);
        }
        return;
    }
    // The 48 network soldiers are split in two halves with separate rank names: number 30 with
    // rank 2 reads entry 42 + 2 = 44, while number 10 with the same rank reads entry 30.
    portraitCaption = RankAndName(portraitRecord, c < 24 ? 28 : 42).c_str();
    DrawPackEntry(barSurface, "netportr.gpk", 3 * c + 1, x, y);
}

// ---- the main view

namespace {

// Screen rectangles in spot order. Subtracting the bar's top of 352 gives the matching place on
// the bar surface: spot 4 starts at (487, 365), and its lamp sprite sits at (487, 13). Move both
// together.
constexpr RECT kMainSpots[7] = {
    {120, 357, 193, 446}, {232, 357, 427, 430}, {418, 431, 450, 472}, {456, 431, 488, 472},
    {487, 365, 507, 377}, {487, 393, 507, 407}, {510, 356, 616, 451},
};

// A missing sprite is skipped, which is what happens when the pack did not load and the set is
// empty.
void PlaceSprite(GSpriteComponents* set, i32 index, i32 x, i32 y) {
    if (Sprite* sprite = set->GetSprite(index)) {
        sprite->SetX(x);
        sprite->SetY(y);
    }
}

void DrawSprite(GSpriteComponents* set, i32 index) {
    if (Sprite* sprite = set->GetSprite(index)) {
        sprite->Draw();
    }
}

// Fills from the given top down to row 111, the common foot of the three gauges.
void DrawGauge(GGraphPrimitive* target, u8 colour, i32 left, i32 right, i32 top) {
    if (top > 111) {
        return;
    }
    target->SetColorIndex(colour);
    target->FillRect(RECT{left, top, right, 111});
}

// Hides the mini map for as long as another view is open; InfoBarBackToMain shows it again.
// Clearing the armed flag keeps an earlier visit to the weapons view from readying a weapon on the
// next return.
void SwitchFromMain(i8 view) {
    if (!infoBar) {
        return;
    }
    if (world) {
        world->miniMapShown = 0;
    }
    infoBar->readyWeaponArmed = 0;
    infoBar->SetMode(view);
}

} // namespace

void InfoBarFrameMain(CombatInfoBar* bar) {
    bar->sprites = KeptSpriteSet("infobar.gpk");
    bar->refreshView = InfoBarSetupMain;
    bar->drawView = InfoBarBlit;
    bar->drawViewText = InfoBarDrawMain;
    // The set is shared and cached, so its target has to be pointed at this bar's surface each
    // time the view is built.
    bar->sprites->SetSurface(bar->barSurface);
    PlaceSprite(bar->sprites, 0, 0, 0);
    PlaceSprite(bar->sprites, 3, 487, 13);
    PlaceSprite(bar->sprites, 4, 487, 41);
    bar->PlaceSpot(0, kMainSpots[0], WM_LBUTTONUP, InfoBarToSoldierBar);
    bar->PlaceSpot(1, kMainSpots[1], WM_LBUTTONUP, InfoBarToWeaponBar);
    bar->PlaceSpot(2, kMainSpots[2], WM_LBUTTONUP, InfoBarToEquipmentBar);
    bar->PlaceSpot(3, kMainSpots[3], WM_LBUTTONUP, InfoBarToSquadBar);
    bar->PlaceSpot(4, kMainSpots[4], WM_LBUTTONUP, InfoBarContinueMove);
    bar->PlaceSpot(5, kMainSpots[5], WM_LBUTTONUP, InfoBarEndTurn);
    bar->PlaceSpot(6, kMainSpots[6], WM_RBUTTONUP, InfoBarOpenMap);
    // The two turn spots also need the shown object to be the current player, so looking at
    // another man disables them without losing the stored offers.
    const bool mine = bar->shown == currentPlayer;
    if (!(bar->continueMoveOffered && mine)) {
        bar->hotSpots[kContinueMoveSpot].Disable();
    }
    if (!(bar->endTurnOffered && mine)) {
        bar->hotSpots[kEndTurnSpot].Disable();
    }
    LivingObject* shown = bar->shown;
    if (shown && (!shown->IsPlayerControlled() || HiddenFromLocalSide(shown))) {
        // For a unit the player may not command, spots 0 to 5 are disabled and only spot 6, the
        // map, stays usable.
        for (i32 i = 0; i <= 5; ++i) {
            bar->hotSpots[i].Disable();
        }
    }
}

void InfoBarSetupMain(CombatInfoBar* bar) {
    LivingObject* shown = bar->shown;
    if (!shown || !currentPlayer || !bar->barSurface->pixels) {
        return;
    }
    GGraphPrimitive* target = bar->barSurface;
    // The surface stays locked until the end of the routine, so an early return added in between
    // would also have to unlock it.
    target->Lock();
    // The background goes first; it covers what the previous refresh drew, and the rest is laid
    // over it.
    DrawSprite(bar->sprites, 0);
    bar->LoadPortrait(shown->GetCharacterNumber(), 123, 7);
    // The soldier test is also what makes the cast to Soldier below valid.
    if (IsLocalUnit(shown) && shown->IsSoldier()) {
        const i32 health = shown->damage ? shown->damage->health : 0;
        DrawGauge(target, 211, 18, 28, HealthGaugeTop(health));
        float minutes = 0.0f;
        if (saveGame) {
            const Soldier* soldier = static_cast<const Soldier*>(shown);
            // The absolute value makes the order of the two times irrelevant. Without a saved game
            // the minutes stay 0, which draws a full gauge.
            minutes = std::fabs(
                static_cast<float>(DDayTimeDiffMinutes(saveGame->clock, soldier->lastRation)));
        }
        DrawGauge(target, 16, 46, 56, RationGaugeTop(minutes));
        DrawGauge(target, 199, 75, 85, MoraleGaugeTop(shown->GetMorale()));
    }
    bool drawLamps = true;
    // The weapon and the exposure of a unit that cannot be seen are withheld unless revealAll is
    // set.
    if (shown->IsVisible() || revealAll) {
        Object* weapon = shown->weaponInHand;
        if (weapon && weapon->IsWeapon()) {
            const i32 type = static_cast<Weapon*>(weapon)->type;
            if (type >= 0 && type < kWeaponTypes) {
                DrawPackEntry(target, "weapons.gpk", type, 234, 5);
                LoadKeptTextEntries("text\\weapons.trc", &bar->weaponName, 1, type);
            }
        }
        Cell* cell = CellOf(shown);
        if (!cell) {
            // A visible unit without a cell, one that is not on the map, also suppresses the two
            // lamps.
            drawLamps = false;
        } else {
            const i32 icon = ExposureIconEntry(cell->Visibility());
            if (Sprite* sprite = bar->sprites->GetSprite(icon)) {
                sprite->SetX(418);
                sprite->SetY(5);
                sprite->Draw();
            }
        }
    }
    if (drawLamps) {
        // Each lamp follows its spot's enabled state, so the picture cannot offer an action the
        // spot would refuse at the time of composing.
        if (bar->hotSpots[kContinueMoveSpot].IsEnabled()) {
            DrawSprite(bar->sprites, 3);
        }
        if (bar->hotSpots[kEndTurnSpot].IsEnabled()) {
            DrawSprite(bar->sprites, 4);
        }
    }
    target->Unlock();
}

void InfoBarDrawMain(CombatInfoBar* bar) {
    GGraphPrimitive* target = bar->surface;
    if (!target) {
        return;
    }
    // The clock needs no shown object, so it is drawn before that check.
    if (saveGame) {
        char text[kClockTextSize];
        FormatDDayTime(saveGame->clock, text);
        target->DrawText(BarFont(kFontTimes, 1, 0), 565, 465, text, 2);
    }
    LivingObject* shown = bar->shown;
    if (!shown) {
        return;
    }
    target->SetColorRgb(220, 220, 220);
    GFont* bold = BarFont(kFontTimes, 1, 1);
    const char* name = nullptr;
    // Without a character number only cows and vehicles get a name; for anything else the pointer
    // stays null and no name is drawn.
    if (shown->GetCharacterNumber() < 0) {
        if (shown->IsCow()) {
            name = infoBarLabels[48].Text();
        } else if (shown->IsVehicle()) {
            name = infoBarLabels[49].Text();
        }
    } else if (!shown->IsPlayerControlled()) {
        name = shown->IsGerman() ? infoBarLabels[51].Text() : infoBarLabels[50].Text();
    } else {
        name = portraitCaption.Text();
    }
    if (name) {
        target->DrawText(bold, 158, 462, name, 2);
    }
    // From here on come ammunition and action points, which are shown only for the player's own
    // units.
    if (!shown->IsPlayerControlled() || HiddenFromLocalSide(shown)) {
        return;
    }
    Object* weapon = shown->weaponInHand;
    if (weapon && weapon->IsWeapon()) {
        if (weapon->IsProjectileWeapon() && shown->IsSoldier()) {
            ProjectileWeapon* firearm = static_cast<ProjectileWeapon*>(weapon);
            target->DrawText(bold, 263, 457, Decimal(firearm->RoundsLoaded()).c_str(), 2);
            const u8 clips = shown->CountClips(static_cast<u8>(firearm->type));
            target->DrawText(bold, 329, 457, Decimal(clips).c_str(), 2);
        }
        target->DrawText(bold, 320, 420, bar->weaponName.Text(), 2);
    }
    // Negative points are shown as 0, and the rest in whole hundreds: 1250 appears as 12.
    const i32 points = shown->attributes.actionPoints < 0 ? 0 : shown->attributes.actionPoints;
    target->DrawText(bold, 394, 460, Decimal(points / 100).c_str(), 2);
}

// ---- hot-spot handlers

int InfoBarToSoldierBar(Control*, u32, i32, u32) {
    SwitchFromMain(InfoBarMode::kSoldier);
    return 0;
}

int InfoBarToWeaponBar(Control*, u32, i32, u32) {
    SwitchFromMain(InfoBarMode::kWeapons);
    return 0;
}

int InfoBarToEquipmentBar(Control*, u32, i32, u32) {
    SwitchFromMain(InfoBarMode::kEquipment);
    return 0;
}

int InfoBarToSquadBar(Control*, u32, i32, u32) {
    SwitchFromMain(InfoBarMode::kSquad);
    return 0;
}

int InfoBarContinueMove(Control*, u32, i32, u32) {
    if (!infoBar || !PointerIsDefault() || !currentPlayer) {
        return 0;
    }
    Command* carried = currentPlayer->GetCarryOverCommand();
    // -1 stands for no carried command and fails the range test below. The table entry is tested
    // as well, because a command type may have no continue routine.
    const i32 type = carried ? carried->type : -1;
    if (type >= 0 && type < kMenuCommandCount && CommandContinueTable[type]) {
        CommandContinueTable[type]();
    }
    // The offers change before the refresh, so the lamps drawn there show the new state: end turn
    // on, continue off.
    infoBar->OfferEndTurn(true);
    infoBar->OfferContinueMove(false);
    if (infoBar->IsEnabled()) {
        infoBar->RefreshView();
    }
    return 0;
}

int InfoBarEndTurn(Control*, u32, i32, u32) {
    if (PointerIsDefault()) {
        EndCurrentTurn();
    }
    return 0;
}

namespace {

// Only a US soldier still in action counts; a map held by one who is out of action does not open
// the headquarters map.
bool CarrierOfMapOnTheMap() {
    if (!currentScenario) {
        return false;
    }
    for (Object* member : currentScenario->usObjectsList) {
        if (member && member->IsSoldier() && !member->IsOutOfAction() &&
            static_cast<Soldier*>(member)->HasMap()) {
            return true;
        }
    }
    return false;
}

// Without a world the display mode and pointer are restored by hand. The pointer is enabled in
// both cases.
void RestoreTacticalScreen() {
    if (world) {
        world->RestoreAfterModal();
    } else {
        SetDisplayMode8();
        if (mouseCursor) {
            mouseCursor->SetShapeAndSurface(PointerShape::kDefault, &screen8);
        }
    }
    if (mouseCursor) {
        mouseCursor->Enable();
    }
}

} // namespace

int InfoBarOpenMap(Control*, u32, i32, u32) {
    // The view test matters because SetMode leaves right-button handlers in place, so spot 6 still
    // carries this one after a switch to another view.
    if (!infoBar || !PointerIsDefault() || IsTwoPlayerGame() || !world ||
        world->mode == WorldMode::kTraining || infoBar->mode != InfoBarMode::kMain) {
        return 0;
    }
    if (currentPlayer && currentPlayer->IsUS() && !CarrierOfMapOnTheMap()) {
        return 0;
    }
    // The map removes the top screen entry when it closes, so the tactical runner is pushed for it
    // to take. If no map routine is set, the pop below keeps the stack balanced.
    PushScreen(RunTacticalMission);
    {
        // The inner braces end the modal scope before the tactical screen is restored.
        TacticalModalScope modal;
        if (runHeadquartersMap) {
            runHeadquartersMap();
        } else {
            PopScreen();
        }
    }
    RestoreTacticalScreen();
    return 0;
}

int InfoBarBackToMain(Control*, u32, i32, u32) {
    if (!infoBar) {
        return 0;
    }
    CombatInfoBar* bar = infoBar;
    // Read before SetMode, which deletes the list box the selection lives in.
    const u16 selected = bar->SelectedEntry();
    // A command is sent only if the weapons view was armed, a line other than the weapon already
    // in hand is selected, and the man shown is the current player. Otherwise this is just a
    // change of view.
    if (bar->mode == InfoBarMode::kWeapons && bar->readyWeaponArmed && selected != 0xFFFF &&
        selected != bar->weaponInHandId && bar->shown && bar->shown == currentPlayer) {
        // Only a weapon the man himself carries can be readied.
        Object* weapon = currentScenario ? currentScenario->GetObject(selected) : nullptr;
        bool carried = false;
        if (weapon && weapon->IsWeapon()) {
            for (Object* item : currentPlayer->contents) {
                if (item == weapon) {
                    carried = true;
                    break;
                }
            }
        }
        if (carried) {
            Command ready;
            ready.SetType(CommandType::ReadyWeapon);
            ready.SetTargetId(selected);
            ready.SetApCost(static_cast<u16>(CommandApCost[18]));
            SendCommandForCurrent(&ready);
        }
    }
    bar->SetMode(InfoBarMode::kMain);
    if (world) {
        // Gives the map panel its normal right-button handler back.
        world->mapPanel.SetHandler(WM_RBUTTONUP, &World::OnRButtonUpThunk);
        world->miniMapShown = 1;
    }
    return 0;
}

int InfoBarOpenEncyclopedia(Control*, u32, i32, u32) {
    if (!infoBar) {
        return 0;
    }
    CombatInfoBar* bar = infoBar;
    const u16 entry = bar->SelectedEntry();
    // With nothing selected the item is null and the index stays 0, so the book still opens, at
    // the first entry of its section.
    Object* item = entry != 0xFFFF && currentScenario ? currentScenario->GetObject(entry) : nullptr;
    u8 bookMode = 0;
    i32 index = 0;
    if (bar->mode == InfoBarMode::kWeapons) {
        bookMode = 2;
        if (item && item->IsWeapon()) {
            index = static_cast<Weapon*>(item)->type;
        }
    } else if (bar->mode == InfoBarMode::kEquipment) {
        bookMode = 1;
        if (item && item->IsEquipmentItem()) {
            index = static_cast<EquipmentItem*>(item)->kind;
        }
    } else {
        return 0;
    }
    // The book's exit removes the top runner: the tactical screen's own goes on first.
    PushScreen(RunTacticalMission);
    {
        TacticalModalScope modal;
        ShowEncyclopedia(bookMode, index);
    }
    RestoreTacticalScreen();
    return 0;
}

// SetMode installs this on the panel itself, so both hover marks are cleared when the panel
// handles a mouse move.
int InfoBarHoverNone(Control*, u32, i32, u32) {
    if (infoBar) {
        infoBar->hoveredSquadSlot = -1;
        infoBar->hoveredBodyPart = -1;
    }
    return 0;
}

int InfoBarSquadSlotHover(Control* control, u32, i32, u32) {
    if (infoBar) {
        // Spot 0 is not a squad slot, so spots 1 to 18 map to slots 0 to 17: spot 3 marks slot 2.
        for (i32 spot = 1; spot <= kSquadSlots; ++spot) {
            if (control == &infoBar->hotSpots[spot]) {
                infoBar->hoveredSquadSlot = spot - 1;
            }
        }
    }
    return 0;
}

int InfoBarWoundMapHover(Control*, u32, i32 lParam, u32) {
    if (!infoBar) {
        return 0;
    }
    const RectRegion& spot = infoBar->hotSpots[1];
    // Each half of lParam is read as a signed 16-bit coordinate and made relative to the spot, so
    // a point left of or above it turns negative and is rejected below.
    const i32 x = static_cast<i16>(lParam & 0xFFFF) - spot.left;
    const i32 y = static_cast<i16>((lParam >> 16) & 0xFFFF) - spot.top;
    // Cleared first, so each early return leaves no body part marked.
    infoBar->hoveredBodyPart = -1;
    GGraphPrimitive* map = woundRegionMap;
    if (!map || x < 0 || y < 0 || x >= kWoundMapWidth || y >= kWoundMapHeight || x >= map->width ||
        y >= map->height) {
        return 0;
    }
    map->Lock();
    const u8* pixels = map->pixels;
    // The map holds one byte per pixel, row by row: on a map 70 wide, x 10 and y 2 read byte 2 *
    // 70 + 10 = 150. The byte is the body part number; 48 and above, including the 255 used when
    // there are no pixels, means none.
    const u8 part = pixels ? pixels[y * map->width + x] : 255;
    map->Unlock();
    if (part < 48) {
        infoBar->hoveredBodyPart = part;
    }
    return 0;
}

// ---- list boxes of the bar and the exchange

namespace {

// Accepts the click without acting on it; it only gives the scroll areas a handler.
int ScrollPanelClicked(Control*, u32, i32, u32) {
    return 0;
}

} // namespace

// The caller owns the returned list box and has to delete it; the bar does so for its own in
// SetMode and in the destructor. Its selection callback does nothing until the caller sets
// another.
GListBox* MakeListBox(GGraphPrimitive* target, GFont* font, i32 left, i32 top, i32 right,
                      i32 bottom, const i32 up[4], const i32 down[4]) {
    GListBox* list = new GListBox();
    list->SetSurface(target);
    list->SetRect(left, top, right, bottom);
    list->scrollUp.SetRect(up[0], up[1], up[2], up[3]);
    list->scrollDown.SetRect(down[0], down[1], down[2], down[3]);
    list->scrollUp.SetHandler(WM_LBUTTONUP, ScrollPanelClicked);
    list->scrollDown.SetHandler(WM_LBUTTONUP, ScrollPanelClicked);
    list->SetFont(font);
    list->fillBackground = 0;
    list->SetTextColor(255, 255, 255);
    list->SetSelectColor(255, 255, 0);
    list->onSelect = InfoBarListSelectNone;
    return list;
}
