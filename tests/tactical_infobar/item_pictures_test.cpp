// The item pictures of the data set, one recognisable drawing per entry: what kind of thing it is
// shows in its outline (a sub-machine gun is shorter than a rifle, each explosive has its own
// shape, a first-aid kit its red cross), and each stays inside the frame that shows it.
#include "started_game.h"
#include "test_helpers.h"
#include "tools/image_writers.h"
#include "tools/item_catalogue.h"
#include "run_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using infobartest::PackPicture;

PackPicture Entry(const char* pack, int n) {
    TempDir scratch;
    std::filesystem::copy_file(std::string(ZAN_DATA_DIR) + "/stills/" + pack, pack);
    return infobartest::DecodeEntry(pack, n);
}

struct Extent {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};

Extent DrawnExtent(const PackPicture& p) {
    Extent e;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (p.Drawn(x, y) && p.Index(x, y) != 0) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y);
            }
        }
    }
    return e;
}

// The drawn pixels as a mask, to tell outlines apart.
std::vector<bool> Mask(const PackPicture& p) {
    std::vector<bool> mask;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            mask.push_back(p.Drawn(x, y) && p.Index(x, y) != 0);
        }
    }
    return mask;
}

TEST(ItemPictures, TheFirearmsShowWhatTheyAre) {
    int shortestRifle = 1000;
    int longestSubMachineGun = 0;
    std::set<std::vector<bool>> firearms;
    std::set<std::vector<bool>> explosives;
    for (int t = 0; t < kWeaponTypes; ++t) {
        const PackPicture p = Entry("weapons.gpk", t);
        ASSERT_TRUE(p.ok) << t;
        ASSERT_EQ(p.width, 180);
        ASSERT_EQ(p.height, 70);
        const Extent e = DrawnExtent(p);
        ASSERT_GE(e.right, 0) << "type " << t << " draws nothing";
        EXPECT_GE(e.left, 2) << t;
        EXPECT_LE(e.right, 177) << t;
        EXPECT_GE(e.top, 2) << t;
        EXPECT_LE(e.bottom, 67) << t;
        if (t >= kFirearmTypes) {
            explosives.insert(Mask(p));
            continue;
        }
        firearms.insert(Mask(p));
        const items::Arm arm = items::kFirearms[t].arm;
        const int length = e.right - e.left;
        if (arm == items::Arm::SubMachineGun) {
            longestSubMachineGun = std::max(longestSubMachineGun, length);
        } else if (arm == items::Arm::BoltRifle || arm == items::Arm::SelfLoader) {
            shortestRifle = std::min(shortestRifle, length);
        } else if (arm == items::Arm::Pistol || arm == items::Arm::Revolver) {
            EXPECT_LT(length, 100) << "a hand gun as long as a rifle: type " << t;
        }
    }
    EXPECT_LT(longestSubMachineGun, shortestRifle);
    // Every explosive has an outline of its own; the firearms have at least one for each kind
    // of arm.
    EXPECT_EQ(explosives.size(), static_cast<size_t>(kExplosiveTypes));
    EXPECT_GE(firearms.size(), 11u);
}

TEST(ItemPictures, TheEquipmentShowsWhatItIsInsideTheBooksFrame) {
    std::set<std::vector<bool>> outlines;
    for (int k = 0; k < kEquipmentKinds; ++k) {
        const PackPicture p = Entry("equip.gpk", k);
        ASSERT_TRUE(p.ok) << k;
        ASSERT_EQ(p.width, 90);
        const Extent e = DrawnExtent(p);
        ASSERT_GE(e.right, 0) << k;
        // The book's frame shows the picture from 6 pixels below its top to 84 rows down.
        EXPECT_LE(e.bottom, 83) << "kind " << k << " runs out of the book's frame";
        outlines.insert(Mask(p));
    }
    EXPECT_EQ(outlines.size(), static_cast<size_t>(kEquipmentKinds));
    // The first-aid kit's red cross.
    const PackPicture kit = Entry("equip.gpk", kMedicalKitKind);
    int red = 0;
    for (int y = 0; y < kit.height; ++y) {
        for (int x = 0; x < kit.width; ++x) {
            red +=
                kit.Drawn(x, y) && kit.Index(x, y) == databuild::PictureIndex(databuild::pal::kRed);
        }
    }
    EXPECT_GT(red, 400);
}

TEST(ItemPictures, TheClipsShowTheirKind) {
    // Entries the exchange shows for a pistol magazine, a belt, a charger and a rocket.
    std::set<std::vector<bool>> outlines;
    for (int entry : {1, 2, 24, 12, 17, 6}) {
        const PackPicture p = Entry("clips.gpk", entry);
        ASSERT_TRUE(p.ok) << entry;
        outlines.insert(Mask(p));
    }
    EXPECT_EQ(outlines.size(), 6u);
}

// The words on the buttons and plates the exchange, the map key and the bar show at rest: OK on
// the screens' OK button, Done and the lists' names on the exchange, the bar's captions over its
// rounds, clips and points.
int Count(const PackPicture& p, int left, int top, int right, int bottom, uint8_t index) {
    int n = 0;
    for (int y = top; y <= bottom && y < p.height; ++y) {
        for (int x = left; x <= right && x < p.width; ++x) {
            n += p.Drawn(x, y) && p.Index(x, y) == databuild::PictureIndex(index);
        }
    }
    return n;
}

int Light(const rungame::Bmp& b, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const rungame::Rgb c = b.Pixel(x, y);
            n += c.r + c.g + c.b > 450;
        }
    }
    return n;
}

TEST(ButtonWords, TheButtonsAndFiguresAreLabelled) {
    using namespace databuild;
    const PackPicture ok = Entry("comp.gpk", 5);
    ASSERT_TRUE(ok.ok);
    EXPECT_GT(Count(ok, 0, 0, ok.width - 1, ok.height - 1, pal::kStraw + 12), 100) << "OK";
    const PackPicture plate = Entry("infobar.gpk", 0);
    ASSERT_TRUE(plate.ok);
    for (int x : {263, 329, 394}) {
        EXPECT_GT(Count(plate, x - 20, 86, x + 20, 96, pal::kStraw + 9), 25) << "caption at " << x;
    }
    const rungame::Bmp exchange =
        rungame::ReadBmpFile(std::string(ZAN_DATA_DIR) + "/stills/Exchange.gef");
    ASSERT_TRUE(exchange.ok);
    EXPECT_GT(Light(exchange, 550, 430, 630, 460), 80) << "Done";
    EXPECT_GT(Light(exchange, 8, 96, 60, 102), 40) << "the carried list";
    EXPECT_GT(Light(exchange, 423, 96, 470, 102), 40) << "the partner's list";
    EXPECT_GT(Light(exchange, 216, 231, 260, 237), 40) << "the ground";
}

} // namespace
