// QTTrack of the Cocoa movie layer: one track of a QTMovie, which it retains. A track removed from
// its movie leaves the object answering as a null track (quickTimeTrack() null, empty values).
// Media types are four-character texts ("vide" ...). One thread at a time per movie.
#pragma once

#include "platform/media/qtmovie.h"

#include <string>

extern const CFStringRef QTMediaTypeVideo;
extern const CFStringRef QTMediaTypeSound;
extern const CFStringRef QTMediaTypeText;
extern const CFStringRef QTMediaTypeTimeCode;
extern const CFStringRef QTMediaTypeMPEG;
// The characteristic of the tracks that show pictures (video, MPEG and text tracks).
extern const CFStringRef QTMediaCharacteristicVisual;

extern const CFStringRef QTMovieApertureModeClassic;

// The keys of a track's media attributes: the media type (a string) and numbers: the media's time
// scale, its duration in those units and its sample count.
extern const CFStringRef QTMediaTypeAttribute;
extern const CFStringRef QTMediaTimeScaleAttribute;
extern const CFStringRef QTMediaDurationAttribute;
extern const CFStringRef QTMediaSampleCountAttribute;

class QTTrack : public NSObject {
public:
    QTTrack(QTMovie* movie, Track track);
    CFTypeID typeID() const override;

    QTMovie* movie() const { return movie_.get(); }
    // The track, or null once it no longer belongs to the movie.
    Track quickTimeTrack() const;
    OSType mediaType() const;
    bool hasMediaCharacteristic(CFStringRef characteristic) const;
    // The range (QTTrackRangeAttribute): the offset and the played rest of the track, in the movie's
    // time scale.
    QTTimeRange range() const;
    // The media's duration (QTMediaDurationAttribute) in the media's own units.
    QTTime mediaDuration() const;
    // A new dictionary (owned by the caller) of the media attributes; null for a track that plays
    // no stream.
    CFDictionaryRef mediaAttributes() const;
    // The track dimensions (QTTrackDimensionsAttribute).
    NSSize dimensions() const;
    // The format summary (QTTrackFormatSummaryAttribute): the codec's name in capitals, then for
    // video ", width x height", for sound ", Mono" (", Stereo", ", n channels") and ", 48.000 kHz";
    // empty for a track that plays no stream.
    std::string formatSummary() const;
    // The dimensions of an aperture mode; this layer keeps one aperture, the track dimensions.
    NSSize apertureModeDimensionsForMode(CFStringRef mode) const;
    bool isEnabled() const;
    void setEnabled(bool enabled);

private:
    CFRef<QTMovie*> movie_;
    Track track_;
};
