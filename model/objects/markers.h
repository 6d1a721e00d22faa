// The invisible map objects of a map's objectives and documents: mission markers (the acts),
// special-event markers and the letters and orders soldiers carry. Here as map objects: their
// records, types and construction; what completing them does belongs to the tactical screen.
#pragma once

#include "engine/util/types.h"
#include "model/objects/object.h"

class MissionMarker : public Trigger {
public:
    static constexpr u32 kRecordSize = Trigger::kRecordSize + 4;

    MissionMarker() = default;
    explicit MissionMarker(i32 actValue, bool secondaryFlag = false)
        : act(actValue), flag(secondaryFlag ? 1 : 0) {}
    ~MissionMarker() override = default;

    u8 GetType() const override { return ObjectType::kMissionMarker; }
    bool IsMissionMarker() const override { return true; }
    bool Load(ByteReader& in) override;
    bool Save(ByteWriter& out) override;

    i32 act = 0;
    u8 flag = 0; // set for the acts above 8 (not saved)
};

class SpecialEventMarker : public Trigger {
public:
    static constexpr u32 kRecordSize = Trigger::kRecordSize + 4;

    SpecialEventMarker() = default;
    explicit SpecialEventMarker(i32 number) : eventNumber(number) {}
    ~SpecialEventMarker() override = default;

    u8 GetType() const override { return ObjectType::kSpecialEventMarker; }
    bool IsSpecialEventMarker() const override { return true; }
    bool Load(ByteReader& in) override;
    bool Save(ByteWriter& out) override;

    i32 eventNumber = 0;
};

class LettersOrders : public Object {
public:
    static constexpr u32 kRecordSize = Object::kRecordSize + 4;

    LettersOrders() = default;
    explicit LettersOrders(i16 number) : letterNumber(number) {}
    ~LettersOrders() override = default;

    u8 GetType() const override { return ObjectType::kLetter; }
    bool IsLetter() const override { return true; }
    bool Load(ByteReader& in) override;
    bool Save(ByteWriter& out) override;

    i32 letterNumber = 0;
};
