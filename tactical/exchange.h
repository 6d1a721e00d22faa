// The item exchange: the acting soldier on the left, a comrade on the right (or nobody) and the
// ground of the acting soldier's cell; an item selected in one list goes to another party by that
// party's arrow, each move sent as a move command for the item.
#pragma once

#include "engine/display/sprite.h"
#include "engine/ui/list_box.h"
#include "engine/ui/regions.h"
#include "engine/util/gstring.h"
#include "engine/util/types.h"

#include <vector>

class Cell;
class GForm;
class LivingObject;
class Object;

// One line of an exchange list.
struct InvItem {
    i32 itemClass = 0; // 0 weapon, 1 equipment item, 2 ammunition clip
    u16 objectId = 0xFFFF;
    i16 itemKind = 0;
    String* itemName = nullptr;
    // Weapons by type, each followed by its clips, then the equipment.
    i32 SortKey() const {
        return itemClass == 0 ? itemKind * 2 : itemClass == 2 ? itemKind * 2 + 1 : itemKind + 200;
    }
};

// An array kept sorted by its entries' keys; a new entry goes after those with an equal key.
template <class T> class TSArray {
public:
    void Add(const T& item) {
        auto at = items.begin();
        while (at != items.end() && at->SortKey() <= item.SortKey()) {
            ++at;
        }
        items.insert(at, item);
    }
    void Flush() { items.clear(); }
    i32 Count() const { return static_cast<i32>(items.size()); }
    const T& operator[](i32 i) const { return items[static_cast<size_t>(i)]; }

private:
    std::vector<T> items;
};

class Exchange {
public:
    Exchange(LivingObject* left, LivingObject* right, Cell* ground);
    ~Exchange();
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    void Run();
    void Close();
    // The screen's steps.
    void Build();
    void BuildList(i32 party);
    void SelectList(GListBox* list);
    void MoveSelected(i32 party);
    void ShowItemPicture();
    void Draw();
    void DrawTexts();
    void WriteSoldierLog();
    // The list of a party (0 left, 1 right, 2 ground) and its entries.
    GListBox* ListOf(i32 party) { return lists[party]; }

    GForm* form = nullptr;
    GSpriteComponents itemPicture;
    GListBox* lists[3] = {};
    GListBox* currentList = nullptr;
    TSArray<InvItem> entries[3];
    LivingObject* leftSoldier = nullptr;
    LivingObject* rightSoldier = nullptr;
    Cell* groundCell = nullptr;
    RectRegion arrows[3];
    GSpriteComponents screenPack;
    GSpriteComponents bookSprites;
    RectRegion bookButton;
    GSpriteComponents leftPortrait;
    GSpriteComponents rightPortrait;
    GSpriteComponents groundPicture;
    RectRegion doneButton;
    GSpriteComponents doneHover;
    String weaponNames[38];
    String clipNames[38];
    String equipmentNames[22];
    i32 groundKind = 3;
    u8 done = 0;
    u8 hoverDone = 0;
    u8 hoverBook = 0;
};

// The exchange's loop ended (done or Esc); clear while the book was asked for.
extern bool exchangeDone;
// The book the exchange asked for: mode 1 equipment or 2 weapons, and the entry.
extern u8 exchangeBookMode;
extern i32 exchangeBookEntry;
// The screen while it runs.
extern Exchange* exchangeScreen;

// The clip picture of "clips.gpk" for a clip type; -1 none.
i32 ClipPictureEntry(i32 clipType);
// The whole screen, reopened after the encyclopedia when the book was asked for.
void RunExchange(LivingObject* left, LivingObject* right, Cell* ground);
