// KQInstanceData: the plain values of one instance (times, code and its colour, labels, free text,
// movie, unique id, source window, number), detached from any window. Made empty (times 0, objects
// nil) and filled by its producer; object values are copied on assignment (the colour and the URL,
// which do not change, are retained). The duration is stored and the end computed, so setting
// the start later moves the end with it. A value is filled on one thread and then handed on;
// getters give the value's own objects, not owned by the caller.
#pragma once

#include "objects/instance_label.h"
#include "platform/appkit/color.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"

#include <atomic>

class KQInstanceData : public NSObject, public NSKeyValueCoding {
public:
    // A new empty value; the caller releases it.
    static KQInstanceData* init() { return new KQInstanceData; }

    double startTime() const { return startTime_.load(); }
    void setStartTime(double startTime) { startTime_.store(startTime); }
    double duration() const { return duration_.load(); }
    void setDuration(double duration) { duration_.store(duration); }
    double endTime() const { return startTime() + duration(); }
    // The duration becomes end minus start; one that is not positive is reported and kept.
    void setEndTime(double endTime);

    // The labels (KQInstanceLabel), in order; never null.
    CFArrayRef labels() const { return labels_.get(); }
    void setLabels(CFArrayRef labels);
    // The code: the name of the instance's row.
    CFStringRef code() const { return code_.get(); }
    void setCode(CFStringRef code);
    // The row's colour; nil when the row keeps the default colour.
    NSColor* codeColor() const { return codeColor_.get(); }
    void setCodeColor(const NSColor* codeColor);
    CFStringRef transcription() const { return transcription_.get(); }
    void setTranscription(CFStringRef transcription);
    CFURLRef movieURL() const { return movieURL_.get(); }
    void setMovieURL(CFURLRef movieURL);
    CFStringRef uniqueId() const { return uniqueId_.get(); }
    void setUniqueId(CFStringRef uniqueId);
    // The unique id of the window (timeline, spreadsheet or organiser) the values came from.
    CFStringRef sourceWindowId() const { return sourceWindowId_.get(); }
    void setSourceWindowId(CFStringRef sourceWindowId);
    // The number shown in the window, from 1.
    UInt32 instanceNumber() const { return instanceNumber_.load(); }
    void setInstanceNumber(UInt32 instanceNumber) { instanceNumber_.store(instanceNumber); }

    CFTypeID typeID() const override;
    // Keys "startTime", "duration", "endTime" (affected by both others; "duration" by "endTime"),
    // "code", "transcription", "uniqueId", "sourceWindowId", "instanceNumber".
    const NSKeyValueKeys& keyValueKeys() const override;

private:
    KQInstanceData();

    std::atomic<double> startTime_{0};
    std::atomic<double> duration_{0};
    std::atomic<UInt32> instanceNumber_{0};
    CFRef<CFArrayRef> labels_;
    CFRef<CFStringRef> code_;
    CFRef<NSColor*> codeColor_;
    CFRef<CFStringRef> transcription_;
    CFRef<CFURLRef> movieURL_;
    CFRef<CFStringRef> uniqueId_;
    CFRef<CFStringRef> sourceWindowId_;
};
