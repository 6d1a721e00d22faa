// Helpers shared by the info bar and the tactical sub-screens it and the orders open.
#pragma once

#include "engine/util/gstring.h"
#include "engine/util/types.h"

#include <string>

class GFont;
class GGraphPrimitive;
class GSpriteComponents;
class LivingObject;

// Font families of the font table.
constexpr int kFontCourierNew = 0;
constexpr int kFontTimes = 1;
constexpr int kFontArialFace = 2;

// The full path of a data file of the kind (the name itself without paths).
const char* InfoBarPath(const char* name, i32 kind);
// Entries first .. first + count - 1 of a text pack into out (empty when the pack is missing).
void LoadTextEntries(const char* pack, String* out, i32 count, i32 first);
String LoadTextEntry(const char* pack, i32 index);
// One entry of a stills pack drawn at (x, y) on a locked surface. The pack and the pictures
// drawn from it stay open until CloseInfoBarPacks (the bar's end).
void DrawPackEntry(GGraphPrimitive* target, const char* pack, i32 index, i32 x, i32 y);
// Every entry of a stills pack, loaded at its first use and kept likewise (an empty set when
// the pack cannot be read, or for a null name).
GSpriteComponents* KeptSpriteSet(const char* pack);
// LoadTextEntries from a text pack kept open likewise.
void LoadKeptTextEntries(const char* pack, String* out, i32 count, i32 first);
void CloseInfoBarPacks();
// The packs the bar has opened and kept since the program started.
u32 InfoBarPackOpenings();
// The unit belongs to this machine's player: player-controlled in single play, of the local
// side in a two-player game.
bool IsLocalUnit(const LivingObject* unit);
// In a two-player game, the unit is of the side the local player does not lead.
bool HiddenFromLocalSide(const LivingObject* unit);
GFont* BarFont(i32 family, i32 size, i32 style);
std::string Decimal(i32 value);
// The true-colour screen of this run (16 bits once 24 have failed) after switching to it.
GGraphPrimitive* EnterTrueColour();

class GListBox;
// A list box in the style of the tactical screens: white lines, the selected one yellow, no
// background, scroll panels that move the first visible line by one.
GListBox* MakeListBox(GGraphPrimitive* surface, GFont* font, i32 left, i32 top, i32 right,
                      i32 bottom, const i32 up[4], const i32 down[4]);
