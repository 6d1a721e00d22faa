// The campaign's grid of maps, seven rows by six columns, with the company's current position,
// and the table of map numbers each operation's grid is cut from.
#pragma once

#include "engine/util/types.h"

class ByteReader;
class ByteWriter;

// Operations 0..8.
constexpr u32 kOperationCount = 9;

constexpr i32 kGridColumns = 6;
constexpr i32 kGridRows = 7;
constexpr i32 kGridCells = kGridColumns * kGridRows;

// 92 bytes: u16 map numbers by row x 6 + column, then i32 current column and i32 current row.
struct MapGrid {
    u16 mapNumbers[kGridCells] = {};
    i32 MapX = 0;
    i32 MapY = 0;

    static constexpr u32 kSize = 92;
    static constexpr u32 kMapXOffset = 84;
    static constexpr u32 kMapYOffset = 88;

    void SetCell(i32 column, i32 row, u16 mapNumber);
    u16 GetCell(i32 column, i32 row) const;
    void SetCurrent(i32 column, i32 row);
    // The number of the map the company is on.
    u16 CurrentMap() const;
    // The position index of the current map, row x 6 + column (saved maps are numbered by it).
    i32 CurrentIndex() const { return MapY * kGridColumns + MapX; }
    static bool IsPosition(i32 column, i32 row) {
        return column >= 0 && column < kGridColumns && row >= 0 && row < kGridRows;
    }
    bool HasValidPosition() const { return IsPosition(MapX, MapY); }

    void Write(ByteWriter& out) const;
    bool Read(ByteReader& in);
};

// Per operation 0..8: nine rows by eight columns of map numbers; a grid is the 7 x 6 window at
// the operation's row and column offsets (each 0..2).
constexpr i32 kMapTableRows = 9;
constexpr i32 kMapTableColumns = 8;
extern const u16 MissionMapTable[kOperationCount][kMapTableRows][kMapTableColumns];
