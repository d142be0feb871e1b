// Reading text tracks back: the text a track plays at a time, counting samples, the drawing archive
// of a chapter, and the label and chapter strings of instances. The media of a track is reached
// through the track. Out strings must be null on entry and are written only on success (owned by
// the caller). Main thread.
#pragma once

#include "platform/cf/base.h"
#include "platform/cf/string.h"
#include "platform/media/movie.h"
#include "platform/cf/types.h"

#include <string>
#include <vector>

class NSObject;
class QTMovie;
class QTTrack;

// The text of the sample at the media time of the track's media. 0 (out unset when the sample is not
// UTF-16), or the sample-reading error.
[[nodiscard]] OSErr TEXT_TRACK__Get_Text_Track__as_CFSTRING__from_MEDIA_time______LOW_LEVEL_1006(Track media, TimeValue mediaTime,
                                                                                   CFStringRef* text);
[[nodiscard]] OSErr KQCopyRawTextData(Track media, TimeValue mediaTime, CFStringRef* text);
// The text at seconds of the movie (clamped to the movie). 0, -1 without movie or track, or an error;
// *sampleTime (may be null) = the sample's media start.
[[nodiscard]] OSErr TEXT_TRACK__Get_Text_Track__as_CFSTRING__from_TRACK_time__908(Movie movie, Track track, double seconds,
                                                                    CFStringRef* text, TimeValue* sampleTime);
[[nodiscard]] OSErr q_TEXT_TRACK__Get_Text_Track__as_CFSTRING__from_TRACK_time__908(Movie movie, Track track, double seconds,
                                                                      CFStringRef* text, TimeValue* sampleTime);
// The text at a track time; a time beyond the track reads the media's last sample; a time error
// steps back by a thousandth of the media's time scale, 10 tries in all.
[[nodiscard]] OSErr TEXT_TRACK__Get_Text_Track__as_CFSTRING__from_TRACK_time__908(Track track, SInt64 trackTime, CFStringRef* text,
                                                                    TimeValue* sampleTime);
// At most 255 raw text bytes of the sample at the track time. 0 (empty for a non-text or empty
// track); -1 without a track.
[[nodiscard]] OSErr Get_Text_for_Text_Track_at_Time(Track track, TimeValue trackTime, StringPtr text);
// The object archived in sample n (from 0) of the track (layer 15000 when null), one byte per
// character; null when there is none, it is 5 characters or fewer, or its classes are not allowed.
NSObject* KQGetDrawingDictionaryForChapter(QTMovie* movie, QTTrack* track, long n);
// Number of sample starts of the track, at least 1.
long Count_Interesting_Times_for_Track(Track track);

// The visible labels joined by ", ".
std::string TEXT_TRACKS__Labels_String(const std::vector<std::string>& visibleLabels);
// The labels string, or "instance:#" and the number when empty, cut to 28 bytes and " »»»" when
// longer than 30 bytes.
std::string TEXT_TRACKS__Chapter_String(const std::vector<std::string>& visibleLabels, SInt32 instanceNumber);
