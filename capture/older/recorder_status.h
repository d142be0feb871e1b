// The status of the older recorder as texts, and the estimate of the recording time left that the
// window shows: made from values alone so that the window and its tests share them.
#pragma once

#include "capture/older/movie_list.h"
#include "platform/cf/types.h"

#include <string>

// Seconds of recording that the free space still holds. The rate of writing is measured from the
// fall of the free space between two answers and, when that is out of line with the rate used last
// time (or the free space grew), taken as the bytes recorded over the time recorded. While a new
// estimate stays within 10 % of the previous one counted down, the counted-down one is the answer,
// so that the display does not jump.
class RecorderTimeLeft {
public:
    // t: seconds recorded; recorded: bytes recorded; freeSpace: free bytes now.
    double estimate(double t, UInt64 recorded, UInt64 freeSpace);
    void reset() { *this = RecorderTimeLeft(); }

private:
    double prev_left_ = 0;
    double prev_time_ = 0;
    double prev_rate_ = 0;
    UInt64 time_left_prev_free_space_ = 0;
};

// hh:mm:ss of seconds, with at most 10,000 hours.
std::string recorderDurationText(double seconds);
// "12.3 KBytes/s" of bytes per second.
std::string recorderDataRateText(double bytesPerSecond);
// "12 MBytes".
std::string recorderMegabytesText(UInt64 bytes);
// "25.0 fps".
std::string recorderFramesPerSecondText(double framesPerSecond);
// "hh:mm:ss" of a time code's hours, minutes and seconds.
std::string recorderTimeCodeText(const RecorderSMPTETime& code);
// "Time Code: hh:mm:ss"; empty while the deck's timer stands and the code is 00:00:00 (or below).
std::string recorderTimeCodeDescription(const RecorderSMPTETime& code, bool timerMoving);
// The preview proportion 1 to 8 ("From camera" ... "2x Camera dimensions"), else "Unknown".
std::string recorderViewRatioText(SInt32 proportions);
