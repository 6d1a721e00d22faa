// Smoke clouds, tree and bush footprints, static props and traps on a small fixture map.
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "platform/win32.h"
#include "model/map/sprite_renderer.h"
#include "model/objects/scenery.h"
#include "model/objects/smoke.h"
#include "model/objects/soldier.h"
#include "model/objects/traps.h"
#include "object_world.h"
#include "tools/image_writers.h"

#include <set>
#include <utility>

namespace {

using CellSet = std::set<std::pair<i32, i32>>;

// Searches every cell's contents instead of asking the object, so cells it should have left show
// up too. A set holds each cell once, so an object listed twice in one cell is not noticed here.
CellSet CellsHolding(const TileMap* map, const Object* object) {
    CellSet found;
    for (i32 y = 0; y < map->height; ++y) {
        for (i32 x = 0; x < map->width; ++x) {
            if (map->GetCell(x, y)->contents.Contains(const_cast<Object*>(object))) {
                found.insert({x, y});
            }
        }
    }
    return found;
}

// The expected footprint, w by h cells from the top left one. It is not cut at the map's edge, so
// the caller gives the size that remains on the map.
CellSet Block(i32 x, i32 y, i32 w, i32 h) {
    CellSet s;
    for (i32 r = 0; r < h; ++r) {
        for (i32 c = 0; c < w; ++c) {
            s.insert({x + c, y + r});
        }
    }
    return s;
}

} // namespace

using Scenery = ObjectWorld;

TEST_F(Scenery, ACloudDriftsEastAndShrinksUntilItIsGone) {
    auto* smoke = Add(new Smoke(), 1);
    EXPECT_EQ(smoke->smokeWidth, 5);
    EXPECT_EQ(smoke->smokeHeight, 3);
    EXPECT_EQ(smoke->groupCount, 1);
    // The cell given is the cloud's top left one; the rest of the 5 by 3 cells lie east and south
    // of it.
    smoke->MoveToContainer(CellAt(2, 4));
    EXPECT_EQ(CellsHolding(scenario->tileMap, smoke), Block(2, 4, 5, 3));
    EXPECT_EQ(smoke->tileX, 2);
    EXPECT_EQ(smoke->GetPixelY(), 4 * 32);
    EXPECT_TRUE(CellAt(4, 5)->HasSmoke());
    for (i32 step = 1; step <= 4; ++step) {
        ASSERT_TRUE(smoke->Age()) << step;
    }
    EXPECT_EQ(smoke->age, 4);
    // Each step moves the cloud one column east, so four steps take it from 2 to 6, and by then it
    // has shrunk from 5 to 3 cells in width.
    EXPECT_EQ(CellsHolding(scenario->tileMap, smoke), Block(6, 4, 3, 3));
    EXPECT_EQ(smoke->GetContainer(), CellAt(6, 4));
    EXPECT_TRUE(scenario->spriteRenderer.IsPlaced(smoke));
    for (i32 step = 5; step <= 9; ++step) {
        ASSERT_TRUE(smoke->Age()) << step;
    }
    // After nine steps it is at column 2 + 9 = 11 and 2 by 2 cells large. The map has 20 columns,
    // so it is age and not the edge that ends it at the next step.
    EXPECT_EQ(CellsHolding(scenario->tileMap, smoke), Block(11, 4, 2, 2));
    EXPECT_FALSE(smoke->Age()); // the tenth step
    EXPECT_TRUE(CellsHolding(scenario->tileMap, smoke).empty());
    EXPECT_EQ(smoke->GetContainer(), nullptr);
    EXPECT_FALSE(scenario->spriteRenderer.IsPlaced(smoke));
}

TEST_F(Scenery, ACloudAtTheEastEdgeDisappearsAndOffMapCellsAreSkipped) {
    auto* smoke = Add(new Smoke(), 1);
    smoke->MoveToContainer(CellAt(19, 10));
    // The map is 20 by 12, so of the 5 by 3 cells only column 19 with rows 10 and 11 exists.
    EXPECT_EQ(CellsHolding(scenario->tileMap, smoke), Block(19, 10, 1, 2));
    // The first step would put the west column at 20, off the map, so the cloud ends long before
    // its tenth step.
    EXPECT_FALSE(smoke->Age());
    EXPECT_TRUE(CellsHolding(scenario->tileMap, smoke).empty());
}

TEST_F(Scenery, EachFootprintCellGetsTheFrameSetOfItsPlace) {
    // The places run clockwise from the top edge, 0, to the top left corner, 7, and 8 is the
    // inside.
    const i32 expected5x3[3][5] = {{7, 0, 0, 0, 1}, {6, 8, 8, 8, 2}, {5, 4, 4, 4, 3}};
    for (i32 r = 0; r < 3; ++r) {
        for (i32 c = 0; c < 5; ++c) {
            EXPECT_EQ(Smoke::PlaceOf(c, r, 5, 3), expected5x3[r][c]) << c << "," << r;
        }
    }
    // At this size each cell is a corner, so the edge and inside sets are not used.
    const i32 expected2x2[2][2] = {{7, 1}, {5, 3}};
    for (i32 r = 0; r < 2; ++r) {
        for (i32 c = 0; c < 2; ++c) {
            EXPECT_EQ(Smoke::PlaceOf(c, r, 2, 2), expected2x2[r][c]);
        }
    }
    // Nine lent sets of three frames each, told apart by their size.
    Gef lent[Smoke::kPlaces];
    for (i32 i = 0; i < Smoke::kPlaces; ++i) {
        const databuild::Canvas8 frame(4 + i, 4, static_cast<uint8_t>(20 + i));
        TempDir::Write("smoke.gef", testutil::AsString(databuild::BuildGef({frame, frame, frame})));
        ASSERT_EQ(lent[i].Load("smoke.gef"), 0);
        // smokeFrames is shared and only borrows the sets, which belong to this test.
        smokeFrames[i] = &lent[i];
    }
    Smoke smoke;
    smoke.SetupSprite();
    EXPECT_EQ(smoke.cellAnimations[0][0].image, &lent[Smoke::kTopLeft]);
    // The first index is the column and the second the row: column 4, row 1 is the right edge of a
    // 5 by 3 cloud.
    EXPECT_EQ(smoke.cellAnimations[4][1].image, &lent[Smoke::kRightEdge]);
    EXPECT_EQ(smoke.cellAnimations[2][2].image, &lent[Smoke::kBottomEdge]);
    EXPECT_EQ(smoke.cellAnimations[1][1].image, &lent[Smoke::kInside]);
    EXPECT_EQ(smoke.cellAnimations[1][1].GetDelay(), 7u);
    EXPECT_EQ(smoke.cellAnimations[1][1].GetFramesPerSequence(), 3u);
    EXPECT_EQ(smoke.cellAnimations[1][1].GetSequenceCount(), 1u);
    // The lent sets die with this test, so the shared pointers are cleared before they would
    // dangle.
    for (Gef*& f : smokeFrames) {
        f = nullptr;
    }
}

TEST_F(Scenery, ATreeLiesInNineCellsAndBlocksOnlyItsCentre) {
    auto* tree = Add(new TreeSprite(1), 1);
    tree->MoveToContainer(CellAt(10, 8));
    EXPECT_EQ(CellsHolding(scenario->tileMap, tree), Block(10, 8, 3, 3));
    EXPECT_EQ(tree->GetContainer(), CellAt(10, 8));
    for (i32 y = 8; y <= 10; ++y) {
        for (i32 x = 10; x <= 12; ++x) {
            // The tree covers columns 10 to 12 and rows 8 to 10, and only the middle cell, 11, 9,
            // is blocked.
            EXPECT_EQ(tree->BlocksCell(CellAt(x, y)), x == 11 && y == 9) << x << "," << y;
        }
    }
    // The tile position is the creator's business.
    EXPECT_EQ(tree->tileX, 0);
    // A null container is ignored here: the tree keeps the cell it had.
    tree->MoveToContainer(nullptr);
    EXPECT_EQ(tree->GetContainer(), CellAt(10, 8));
}

TEST_F(Scenery, AMovedBushLeavesAllItsOldCellsFirst) {
    auto* bush = Add(new BushSprite(3), 1);
    bush->MoveToContainer(CellAt(1, 1));
    // The old block, 1 to 3, and the new one, 2 to 4, share four cells. Leaving the old cells
    // after entering the new ones could take the bush out of the shared ones.
    bush->MoveToContainer(CellAt(2, 2));
    EXPECT_EQ(CellsHolding(scenario->tileMap, bush), Block(2, 2, 3, 3));
    for (const auto& [x, y] : Block(2, 2, 3, 3)) {
        // The count catches a bush entered twice in a shared cell, which the set of cells can't
        // show.
        EXPECT_EQ(CellAt(x, y)->contents.Count(), 1u) << x << "," << y;
    }
    // Bush number 3 plus 3: the bushes' sets come after the first three.
    EXPECT_EQ(bush->FrameSet(), 6);
    // At the map's corner only the cells on the map take it.
    bush->MoveToContainer(CellAt(19, 11));
    EXPECT_EQ(CellsHolding(scenario->tileMap, bush), Block(19, 11, 1, 1));
    // Into a carrier, it leaves every cell it covered.
    auto* bag = Add(new SpriteContainer(), 2);
    bush->MoveToContainer(CellAt(5, 5));
    bush->MoveToContainer(bag);
    EXPECT_TRUE(CellsHolding(scenario->tileMap, bush).empty());
    EXPECT_TRUE(bag->contents.Contains(bush));
}

TEST_F(Scenery, AShadowLiesInOneCell) {
    auto* shadow = Add(new TShadSprite(4), 1);
    shadow->MoveToContainer(CellAt(3, 3));
    EXPECT_EQ(CellsHolding(scenario->tileMap, shadow), Block(3, 3, 1, 1));
    EXPECT_FALSE(shadow->BlocksCell(CellAt(3, 3)));
    // A shadow uses its number as the frame set directly, without the bush's offset of 3.
    EXPECT_EQ(shadow->FrameSet(), 4);
}

TEST_F(Scenery, StaticPropsBlockExceptTheDebrisAndTheParachute) {
    for (i16 type = 0; type < StaticObject::kTypes; ++type) {
        StaticObject prop(type);
        // Types 0 to 11 block and 12 to 15 don't. The prop is in no cell, so the answer here comes
        // from its type.
        EXPECT_EQ(prop.BlocksCell(CellAt(0, 0)), type < 12) << type;
        if (type >= 12 && type <= 14) {
            EXPECT_EQ(prop.variant, 0) << type;
        } else {
            // The parachute, type 15, belongs here as well: it doesn't block, but it draws a
            // variant from 0 to 7 like the solid props.
            EXPECT_GE(prop.variant, 0);
            EXPECT_LE(prop.variant, 7);
        }
    }
    struct Case {
        i8 variant;
        // Two variants share a set, so 5 / 2 gives set 2 and 7 / 2 gives set 3. Variant -1 has set
        // 4 of its own, and a result of -1 means there is no set.
        i32 set;
    } chutes[] = {{-1, 4}, {0, 0}, {1, 0}, {5, 2}, {7, 3}, {8, -1}, {-2, -1}};
    for (const Case& c : chutes) {
        EXPECT_EQ(StaticObject::ChuteSet(c.variant), c.set) << int(c.variant);
    }
}

// Restarts the generator within the current second, so it is not re-seeded from the clock.
static void Seed(unsigned seed) {
    randomSeedSecond = static_cast<i32>(crt::time(nullptr));
    crt::srand(seed);
}

TEST_F(Scenery, TheDebrisTypesDrawNoRandomVariant) {
    Seed(5);
    // The first number after the seed is the mark. If a constructor draws in between, the next
    // call returns a later number of the same sequence.
    const u32 first = mainSystem.Random(1000);
    Seed(5);
    StaticObject debris(13);
    EXPECT_EQ(mainSystem.Random(1000), first);
    Seed(5);
    StaticObject cart(2);
    EXPECT_NE(mainSystem.Random(1000), first);
    (void)debris;
    (void)cart;
}

TEST_F(Scenery, TriggersCountDownAndFireOnlyWhenArmed) {
    // Static, so the lambda can count without capturing anything.
    static i32 fired = 0;
    Trigger trigger;
    trigger.RunTrigger(); // no callback: nothing
    trigger.SetCallback([] { ++fired; });
    trigger.SetCountdown(2);
    trigger.RunTrigger();
    EXPECT_EQ(fired, 0);
    trigger.Update();
    trigger.Update();
    // One update more than the countdown of 2, to show that it stops at 0 and doesn't run on to
    // -1.
    trigger.Update();
    EXPECT_EQ(trigger.GetCountdown(), 0);
    // At -1 the trigger is armed: Update leaves the value alone and RunTrigger calls the callback,
    // which a countdown of 2 held back.
    trigger.SetCountdown(-1);
    trigger.Update();
    EXPECT_EQ(trigger.GetCountdown(), -1);
    trigger.RunTrigger();
    EXPECT_EQ(fired, 1);
}

class Traps : public ObjectWorld {
protected:
    void SetUp() override {
        // This has to come first: it makes the scenario and the map that the following lines use.
        ObjectWorld::SetUp();
        // Tile type 0 is fully visible.
        scenario->tileMap->attributes[0].visibility = 100;
        soldier = Add(new Soldier(), 1);
        soldier->attributes.rating1 = 20;
        soldier->attributes.rating2 = 20;
        trap = Add(new TrapMarker(0), 2);
        Place(trap, 5, 5);
    }
    // Puts the object into the cell and sets its own tile position as well, so that the two agree.
    // The tile is an i8, so coordinates must stay below 128.
    void Place(Object* o, i32 x, i32 y) {
        o->MoveToContainer(CellAt(x, y));
        o->SetTileX(static_cast<i8>(x));
        o->SetTileY(static_cast<i8>(y));
    }
    // Both are entered in the Scenario, which deletes them; the fixture only points to them.
    Soldier* soldier = nullptr;
    TrapMarker* trap = nullptr;
};

TEST_F(Traps, ASoldierTwoCellsAwayNeverSpotsATrap) {
    Place(soldier, 7, 5);
    // Spotting is a matter of chance, so one miss would prove little. Two columns away, none of
    // the 50 tries may succeed.
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(SpotTrap(soldier, trap));
    }
    EXPECT_FALSE(scenario->activeObjectsList.Contains(trap));
}

TEST_F(Traps, ANeighbourWithAGoodChanceSpotsItAndItBecomesActiveOnce) {
    Place(soldier, 6, 6);
    // 0.01 x 100 x 40 = 40: about two draws in three succeed.
    i32 spotted = 0;
    for (int i = 0; i < 200; ++i) {
        spotted += SpotTrap(soldier, trap) ? 1 : 0;
    }
    // About 133 of 200 tries are expected. The wide limits keep a random run from failing by bad
    // luck while still ruling out never and always.
    EXPECT_GT(spotted, 80);
    EXPECT_LT(spotted, 190);
    // The trap was spotted many times but is listed once, so a repeated success must not add it
    // again.
    EXPECT_EQ(scenario->activeObjectsList.Count(), 1u);
}

TEST_F(Traps, ATrapInACellWithoutVisibilityIsNeverSpotted) {
    // Replaces the 100 from SetUp. The chance is a product, so 0 cancels it even with the soldier
    // standing on the trap's own cell.
    scenario->tileMap->attributes[0].visibility = 0;
    Place(soldier, 5, 5);
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(SpotTrap(soldier, trap));
    }
}

TEST_F(Traps, TheTriggeredFlag) {
    SetTrapTriggered(1);
    EXPECT_EQ(IsTrapTriggered(), 1);
    SetTrapTriggered(0);
    EXPECT_EQ(trapTriggered, 0);
}

TEST_F(Scenery, APropTakesItsVariantsFrameFromStaticGpkAndAParachuteFromChuteFrames) {
    GameOptions options;
    // These pointers are shared by the whole program, so the old values are kept and put back
    // before the local options and paths go away.
    GameOptions* savedOptions = gameOptions;
    gameOptions = &options;
    GamePath paths;
    GamePath* savedPaths = gamePath;
    gamePath = &paths;
    paths.prefixes[kPathAnim] = "anim\\";
    // Entry e, frame f is (8 + e) x (8 + f) pixels.
    std::vector<std::vector<uint8_t>> entries;
    for (int e = 0; e < StaticObject::kTypes; ++e) {
        std::vector<databuild::Canvas8> frames;
        for (int f = 0; f < 8; ++f) {
            frames.emplace_back(8 + e, 8, static_cast<uint8_t>(30 + f));
        }
        entries.push_back(databuild::BuildGef(frames));
    }
    std::filesystem::create_directory("anim");
    TempDir::Write("anim/static.gpk", testutil::BuildPack(entries));

    StaticObject well(7);
    well.variant = 3;
    well.SetupSprite();
    EXPECT_EQ(well.groupCount, 1);
    // Of the eight frames in the entry only the variant's is taken. The width of 15 is 8 + 7 and
    // so shows that it came from entry 7.
    EXPECT_EQ(well.groups[0].frames.GetFrameCount(), 1u);
    EXPECT_EQ(well.groups[0].frames.GetWidth(), 15u);
    EXPECT_EQ(well.groups[0].animation.image, &well.groups[0].frames);

    const databuild::Canvas8 canopy(21, 5, 40);
    TempDir::Write("chute.gef", testutil::AsString(databuild::BuildGef({canopy})));
    // Variant 5 stands for set 2. The canopy is 21 wide, while entry 15 of the pack would be 23,
    // so the width tells where the parachute's frame came from.
    ASSERT_EQ(scenario->chuteFrames[2].Load("chute.gef"), 0);
    StaticObject chute(15);
    chute.variant = 5;
    chute.SetupSprite();
    EXPECT_EQ(chute.groups[0].frames.GetWidth(), 21u);

    gamePath = savedPaths;
    gameOptions = savedOptions;
}
