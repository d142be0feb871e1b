// Movie times of the Cocoa movie layer: a time value counted in units of 1/timeScale second, with
// flags (kQTTimeIsIndefinite). The text form is this layer's own: "value/scale", followed by
// "/flags" when there are flags (600 units at scale 600 are "600/600"); QTTimeFromString reads
// back exactly what QTStringFromTime writes and gives QTZeroTime for text not of that form. Any thread.
#pragma once

#include "platform/cf/string.h"

struct QTTime {
    long long timeValue;
    long timeScale;
    long flags;
};

struct QTTimeRange {
    QTTime time;
    QTTime duration;
};

enum : long { kQTTimeIsIndefinite = 1 };

inline constexpr QTTime QTZeroTime{0, 1, 0};

inline QTTime QTMakeTime(long long timeValue, long timeScale) { return {timeValue, timeScale, 0}; }
inline QTTimeRange QTMakeTimeRange(QTTime time, QTTime duration) { return {time, duration}; }

// The time in seconds; false (seconds 0) for an indefinite time or a scale that is not positive.
bool QTGetTimeInterval(QTTime time, double* seconds);
// Autoreleased text of the time.
CFStringRef QTStringFromTime(QTTime time);
// The time that the text holds; QTZeroTime for null, a scale that is not positive, or text of another form.
QTTime QTTimeFromString(CFStringRef text);
