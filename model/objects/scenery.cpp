/*
 * Gives static props and foliage their pictures, their place on the map and their saved form. A
 * prop shows a single frame, picked by type and variant in SetupSprite and shifted by type when
 * drawn. Trees and bushes are entered in the cells they cover while container names just the
 * anchor cell, so MoveFootprint needs the old anchor to take them out before it adds them at the
 * new one. Load reads fields in the order Save wrote them and checks them first, since they later
 * serve as frame indices and loop bounds.
 */
#include "model/objects/scenery.h"

#include "base/bytes.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/display/gef.h"
#include "engine/display/gpk.h"
#include "engine/display/graph_primitive.h"
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/scenario/scenario.h"

#include <cstdio>

namespace {

// Draw offsets by static type.
void StaticOffset(i16 type, i32* dx, i32* dy) {
    if ((type >= 0 && type <= 3) || type == 10 || type == 11) {
        *dx = *dy = -8;
    } else if (type >= 4 && type <= 9) {
        *dx = *dy = -32;
    } else {
        *dx = *dy = 0;
    }
}

void LogRefusal(const char* what, u16 id, i32 a, i32 b) {
    char line[128];
    std::snprintf(line, sizeof line, "  %s %u refused: %d, %d.", what, id, a, b);
    WriteLogLine("loadlog.txt", line);
}

// Adds to (or removes from) every cell of a width x height footprint anchored at (x, y); cells
// off the map are skipped.
void ForFootprint(TileMap* map, i32 x, i32 y, i32 width, i32 height, Object* object, bool add) {
    if (!map) {
        return;
    }
    // Columns run right and rows down from the anchor: 3 x 3 at (5, 7) covers x 5..7 and y 7..9.
    for (i32 r = 0; r < height; ++r) {
        for (i32 c = 0; c < width; ++c) {
            Cell* cell = map->GetCell(x + c, y + r);
            if (!cell) {
                continue;
            }
            if (add) {
                cell->AddContent(object);
            } else {
                cell->RemoveContent(object);
            }
        }
    }
}

} // namespace

// ---- StaticObject ----

StaticObject::StaticObject(i16 type) {
    if (type < 0 || type >= kTypes) {
        LogRefusal("Static object type", id, type, 0);
        type = 0;
    }
    staticType = type;
    // Type 15, the parachute, draws a random variant too; each of 0..7 gives ChuteSet a valid set.
    variant = (type >= 12 && type <= 14) ? 0 : static_cast<i8>(mainSystem.Random(8));
}

i32 StaticObject::ChuteSet(i8 value) {
    // -1 has to be tested ahead of the range check, which would turn it away as negative. The
    // other variants pair up: 4 and 5 both give set 2, so 0..7 reach sets 0..3.
    if (value == -1) {
        return kTreeChuteSet;
    }
    if (value < 0 || value > 7) {
        return -1;
    }
    return value / 2;
}

void StaticObject::SetupSprite() {
    groupCount = 1;
    AnimationGroup& group = groups[0];
    if (staticType == kParachuteType) {
        const i32 set = ChuteSet(variant);
        if (set >= 0 && currentScenario) {
            group.frames.GetSingleFrame(currentScenario->chuteFrames[set], 0);
        }
    } else if (gamePath) {
        GPK pack;
        // The two calls report success differently: Open with zero or more, LoadFromPack with
        // exactly 0.
        if (pack.Open(gamePath->Get("static.gpk", kPathAnim).Text()) >= 0) {
            Gef set;
            if (set.LoadFromPack(pack, static_cast<u32>(staticType)) == 0) {
                group.frames.GetSingleFrame(set, static_cast<u32>(variant));
            }
            pack.Close();
        } else {
            WriteLogLine("errorlog.txt", "Static object pack \"static.gpk\" could not be opened.");
        }
    }
    // The image is the object's own frames member, because the set loaded above has gone out of
    // scope by now.
    group.animation.SetImage(&group.frames);
    group.animation.SetSurface(&screen8);
    group.animation.SetFrame(0);
}

void StaticObject::Draw(i32 x, i32 y) {
    i32 dx;
    i32 dy;
    StaticOffset(staticType, &dx, &dy);
    SpriteObject::Draw(x + dx, y + dy);
}

bool StaticObject::Save(ByteWriter& out) {
    SpriteObject::Save(out);
    out.I8(variant);
    out.I16(staticType);
    return true;
}

bool StaticObject::Load(ByteReader& in) {
    if (!SpriteObject::Load(in)) {
        return false;
    }
    // Read into locals, so a refused record leaves the old variant and type in place, though the
    // sprite part has been loaded already.
    const i8 readVariant = in.I8();
    const i16 readType = in.I16();
    if (in.Failed()) {
        return false;
    }
    if (readType < 0 || readType >= kTypes) {
        LogRefusal("Static object type", id, readType, readVariant);
        return false;
    }
    if (readType == kParachuteType && ChuteSet(readVariant) < 0) {
        LogRefusal("Parachute variant", id, readVariant, readType);
        return false;
    }
    variant = readVariant;
    staticType = readType;
    return true;
}

// ---- Foliage ----

void Foliage::MoveFootprint(Object* target) {
    if (!target) {
        return; // a tree or bush given no place stays where it is
    }
    // Leaving comes before joining. On a move from anchor (4, 4) to (5, 4) columns 5 and 6 belong
    // to both footprints, and removing last would take the object out of cells it had just
    // entered.
    if (container && container->IsCell()) {
        auto* anchor = static_cast<Cell*>(container);
        ForFootprint(anchor->GetMap(), anchor->tileX, anchor->tileY, footprintWidth,
                     footprintHeight, this, false);
    } else if (container) {
        container->RemoveContent(this);
    }
    if (target->IsCell()) {
        auto* cell = static_cast<Cell*>(target);
        ForFootprint(cell->GetMap(), cell->tileX, cell->tileY, footprintWidth, footprintHeight,
                     this, true);
    } else {
        target->AddContent(this);
    }
    container = target;
}

bool Foliage::IsFootprintCentre(const Cell* cell) const {
    if (!cell || !container || !container->IsCell()) {
        return false;
    }
    // The anchor is the top left cell, so with the anchor at (10, 20) the centre of a
    // three-by-three footprint is (11, 21).
    return cell->tileX == container->tileX + 1 && cell->tileY == container->tileY + 1;
}

bool Foliage::Save(ByteWriter& out) {
    SpriteObject::Save(out);
    out.I32(footprintWidth);
    out.I32(footprintHeight);
    out.I16(foliageVariant);
    return true;
}

bool Foliage::Load(ByteReader& in) {
    if (!SpriteObject::Load(in)) {
        return false;
    }
    const i32 width = in.I32();
    const i32 height = in.I32();
    const i16 readVariant = in.I16();
    if (in.Failed()) {
        return false;
    }
    if (width < 0 || width > kMaxFootprint || height < 0 || height > kMaxFootprint) {
        LogRefusal("Foliage footprint", id, width, height);
        return false;
    }
    // FrameSet is virtual and works from foliageVariant, so the new value must be stored before it
    // can be tested, and put back on refusal. A bush adds 3: variant 12 gives set 15 and passes,
    // 13 gives 16 and is refused.
    const i16 old = foliageVariant;
    foliageVariant = readVariant;
    if (FrameSet() < 0 || FrameSet() >= kFrameSets) {
        LogRefusal("Foliage frame set", id, FrameSet(), readVariant);
        foliageVariant = old;
        return false;
    }
    footprintWidth = width;
    footprintHeight = height;
    return true;
}
