// The campaign clock: seconds, minutes, hours and the day after D-Day, with its arithmetic, the
// operations' start times and the texts the info bar and the diary show.
#pragma once

#include "engine/util/types.h"
#include "model/scenario/map_grid.h"

class ByteReader;
class ByteWriter;

// 4 bytes: i8 seconds, i8 minutes, i8 hours, i8 day after D-Day.
struct DDayTime {
    i8 seconds = 0;
    i8 minutes = 0;
    i8 hours = 0;
    i8 day = 0;

    static constexpr u32 kSize = 4;
    void Write(ByteWriter& out) const;
    bool Read(ByteReader& in);
    bool operator==(const DDayTime&) const = default;
};

// The hour and minute on D-Day at which each operation 0..8 starts.
struct OperationStartTime {
    i8 hour;
    i8 minute;
};
extern const OperationStartTime OperationStartTimes[kOperationCount];

// The start time of an operation; 00:00 for a number outside 0..8.
OperationStartTime StartTimeOfOperation(i64 missionNumber);

// Whole hours from the running campaign's operation start to the clock, truncated toward zero
// (from 00:00 when there is no campaign or its operation is unknown).
int HoursSinceMissionStart(const DDayTime& clock);
int HoursSinceMissionStart(const DDayTime& clock, i64 missionNumber);
int DDayTimeToMinutes(const DDayTime& clock);
void DDayTimeFromMinutes(DDayTime& clock, int minutes);
// Each carries at most once into the next unit: callers split longer spans.
void DDayTimeAddSeconds(DDayTime& clock, u8 seconds);
void DDayTimeAddMinutes(DDayTime& clock, u8 minutes);
void DDayTimeAddHours(DDayTime& clock, u8 hours);
int DDayTimeDiffMinutes(const DDayTime& a, const DDayTime& b);

// "D-Day, HHMM" or "D-Day + d, HHMM"; the text buffers hold at least kClockTextSize bytes.
constexpr u32 kClockTextSize = 32;
char* FormatDDayTime(const DDayTime& clock, char* text);
// "D-Day" or "D-Day + dd".
char* FormatDDay(const DDayTime& clock, char* text);
// "HHMMhrs".
char* FormatClock(const DDayTime& clock, char* text);
