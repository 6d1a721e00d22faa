// The names the bar, the exchange and the encyclopedia read from the data set's text packs, held
// against what the item tables make of each type: the builder writes them from a catalogue whose
// every entry's role (pistol, machine gun, ration...) fits its type's figures.
#include "engine/display/gpk.h"
#include "model/objects/items.h"
#include "test_helpers.h"
#include "tools/item_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(const std::string& name) {
    TempDir scratch;
    std::filesystem::copy_file(std::string(ZAN_DATA_DIR) + "/text/" + name, name);
    GPK pack;
    std::vector<std::string> texts;
    if (pack.Open(name.c_str()) < 0) {
        return texts;
    }
    for (u32 i = 0; i < pack.GetCount(); ++i) {
        const u8* bytes = nullptr;
        const u32 size = pack.GetEntry(&bytes, i);
        std::string text(reinterpret_cast<const char*>(bytes), size);
        texts.push_back(text.substr(0, text.find('\0')));
    }
    return texts;
}

TEST(ItemNames, EveryNameFitsTheFiguresOfItsType) {
    EXPECT_EQ(items::CheckItemCatalogue(), "");
    const std::vector<std::string> weapons = Texts("weapons.trc");
    const std::vector<std::string> clips = Texts("ammunition.trc");
    const std::vector<std::string> kits = Texts("equipment.trc");
    ASSERT_EQ(weapons.size(), static_cast<size_t>(kWeaponTypes));
    ASSERT_EQ(clips.size(), static_cast<size_t>(kWeaponTypes));
    ASSERT_EQ(kits.size(), static_cast<size_t>(kEquipmentKinds));
    for (int t = 0; t < kFirearmTypes; ++t) {
        EXPECT_EQ(weapons[t], items::kFirearms[t].name);
        EXPECT_EQ(clips[t], items::kFirearms[t].clip);
    }
    for (int t = kFirstExplosiveType; t < kWeaponTypes; ++t) {
        EXPECT_EQ(weapons[t], items::kExplosives[t - kFirstExplosiveType].name);
    }
    for (int k = 0; k < kEquipmentKinds; ++k) {
        EXPECT_EQ(kits[k], items::kKits[k].name);
    }
}

// The rows a player meets first, and the kinds the rules eat, by the figures that make them.
TEST(ItemNames, TheRowsThePlayerMeetsAreNamedForWhatTheyDo) {
    const std::vector<std::string> weapons = Texts("weapons.trc");
    const std::vector<std::string> kits = Texts("equipment.trc");
    ASSERT_EQ(weapons.size(), static_cast<size_t>(kWeaponTypes));
    ASSERT_EQ(kits.size(), static_cast<size_t>(kEquipmentKinds));
    const std::pair<int, const char*> weaponRows[] = {
        {5, "Colt M1911"},        // the practice stick's: 7 rounds, American
        {22, "BAR M1918A2"},      // 20 rounds in bursts of 4 to 6
        {29, "Bazooka M1A1"},     // one rocket through armour
        {12, "Kar98k"},           // German, 5 rounds
        {25, "Browning M1919A4"}, // a belt of 250
        {30, "Mk II grenade"},    // the practice stick's grenade
    };
    for (const auto& [type, name] : weaponRows) {
        EXPECT_EQ(weapons[type], name) << "type " << type;
    }
    EXPECT_EQ(kits[kMedicalKitKind], "First-aid kit");
    EXPECT_EQ(kits[kKnifeKind], "Trench knife");
    EXPECT_EQ(kits[kJumpKnifeKind], "Jump knife");
    EXPECT_EQ(kits[kRationKinds[0]], "K ration");
    EXPECT_EQ(kits[kRationKinds[1]], "D ration");
    EXPECT_EQ(kits[kMapKind], "Map");
    EXPECT_EQ(kits[kCleaningKitKind], "Cleaning kit");
}

} // namespace
