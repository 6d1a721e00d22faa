/*
 * Reads and writes the records of mission markers, special-event markers and letters: the base
 * class's record comes first, then one 32-bit number.
 */
#include "model/objects/markers.h"

#include "base/bytes.h"

bool MissionMarker::Load(ByteReader& in) {
    if (!Trigger::Load(in)) {
        return false;
    }
    // Assigned before the stream is checked, so after a false return act means nothing. flag keeps
    // its constructor value.
    act = in.I32();
    return in.Ok();
}

bool MissionMarker::Save(ByteWriter& out) {
    if (!Trigger::Save(out)) {
        return false;
    }
    out.I32(act);
    return true;
}

bool SpecialEventMarker::Load(ByteReader& in) {
    if (!Trigger::Load(in)) {
        return false;
    }
    eventNumber = in.I32();
    return in.Ok();
}

bool SpecialEventMarker::Save(ByteWriter& out) {
    if (!Trigger::Save(out)) {
        return false;
    }
    out.I32(eventNumber);
    return true;
}

bool LettersOrders::Load(ByteReader& in) {
    if (!Object::Load(in)) {
        return false;
    }
    letterNumber = in.I32();
    return in.Ok();
}

bool LettersOrders::Save(ByteWriter& out) {
    if (!Object::Save(out)) {
        return false;
    }
    out.I32(letterNumber);
    return true;
}
