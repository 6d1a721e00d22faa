/*
 * Does the arithmetic of the campaign clock and turns it into text. Added seconds, minutes and
 * hours carry upward, each step calling the next, and the hour step moves the day on. Spans and
 * differences are worked out in whole minutes, so the seconds take no part in them. Elapsed hours
 * are counted from an operation's start time, found through the global saveGame when the caller
 * names no operation.
 */
#include "model/scenario/ddaytime.h"

#include "base/bytes.h"
#include "model/scenario/campaign.h"

#include <cstdio>

const OperationStartTime OperationStartTimes[kOperationCount] = {
    {0, 49}, {0, 50}, {0, 55}, {1, 2}, {1, 14}, {1, 20}, {1, 22}, {1, 26}, {1, 37},
};

void DDayTime::Write(ByteWriter& out) const {
    out.I8(seconds);
    out.I8(minutes);
    out.I8(hours);
    out.I8(day);
}

bool DDayTime::Read(ByteReader& in) {
    seconds = in.I8();
    minutes = in.I8();
    hours = in.I8();
    day = in.I8();
    return in.Ok();
}

OperationStartTime StartTimeOfOperation(i64 missionNumber) {
    if (missionNumber < 0 || missionNumber >= static_cast<i64>(kOperationCount)) {
        return OperationStartTime{0, 0};
    }
    return OperationStartTimes[missionNumber];
}

// Operation 3 starts at 01:02, so day 1 at 02:00 gives 1440 + 120 - 62 = 1498 minutes, or 24
// hours; 00:30 on D-Day gives -32 minutes, or 0 hours.
int HoursSinceMissionStart(const DDayTime& clock, i64 missionNumber) {
    const OperationStartTime start = StartTimeOfOperation(missionNumber);
    const int minutes =
        1440 * clock.day + 60 * clock.hours + clock.minutes - 60 * start.hour - start.minute;
    return minutes / 60;
}

int HoursSinceMissionStart(const DDayTime& clock) {
    // Both -1 and kNoOperation, which stays positive when widened to i64, lie outside 0..8 and so
    // count from 00:00.
    return HoursSinceMissionStart(clock, saveGame ? static_cast<i64>(saveGame->missionNumber) : -1);
}

int DDayTimeToMinutes(const DDayTime& clock) {
    return clock.minutes + 60 * clock.hours + 1440 * clock.day;
}

void DDayTimeFromMinutes(DDayTime& clock, int minutes) {
    clock.seconds = 0;
    clock.day = static_cast<i8>(minutes / 1440);
    const int rest = minutes % 1440;
    clock.hours = static_cast<i8>(rest / 60);
    clock.minutes = static_cast<i8>(rest % 60);
}

void DDayTimeAddHours(DDayTime& clock, u8 hours) {
    int sum = clock.hours + hours;
    // From 23:00, adding 2 gives 25, stored as hour 1 of the next day; one carry is enough for
    // spans of up to 24 hours.
    if (sum > 23) {
        sum %= 24;
        clock.day = static_cast<i8>(clock.day + 1);
    }
    clock.hours = static_cast<i8>(sum);
}

void DDayTimeAddMinutes(DDayTime& clock, u8 minutes) {
    int sum = clock.minutes + minutes;
    const bool carry = sum > 59;
    if (carry) {
        sum %= 60;
    }
    clock.minutes = static_cast<i8>(sum);
    if (carry) {
        DDayTimeAddHours(clock, 1);
    }
}

void DDayTimeAddSeconds(DDayTime& clock, u8 seconds) {
    int sum = clock.seconds + seconds;
    const bool carry = sum > 59;
    if (carry) {
        sum %= 60;
    }
    clock.seconds = static_cast<i8>(sum);
    if (carry) {
        DDayTimeAddMinutes(clock, 1);
    }
}

// Positive when a is the later: 00:10 on day 1 less 23:50 on D-Day is 1440 - 1380 - 40 = 20.
int DDayTimeDiffMinutes(const DDayTime& a, const DDayTime& b) {
    return (a.day - b.day) * 1440 + (a.hours - b.hours) * 60 + (a.minutes - b.minutes);
}

char* FormatDDayTime(const DDayTime& clock, char* text) {
    if (clock.day == 0) {
        std::snprintf(text, kClockTextSize, "D-Day, %02d%02d", clock.hours, clock.minutes);
    } else {
        std::snprintf(text, kClockTextSize, "D-Day + %d, %02d%02d", clock.day, clock.hours,
                      clock.minutes);
    }
    return text;
}

char* FormatDDay(const DDayTime& clock, char* text) {
    if (clock.day == 0) {
        std::snprintf(text, kClockTextSize, "D-Day");
    } else {
        // The day is padded to two digits here, while FormatDDayTime writes it unpadded.
        std::snprintf(text, kClockTextSize, "D-Day + %02d", clock.day);
    }
    return text;
}

char* FormatClock(const DDayTime& clock, char* text) {
    std::snprintf(text, kClockTextSize, "%02d%02dhrs", clock.hours, clock.minutes);
    return text;
}
