#include "objects/instance_data.h"

#include "core/cocoa_support.h"

using core::cocoa::assertionFailed;

namespace {

constexpr CFTypeID kInstanceDataTypeID = 0x4B514944;   // 'KQID'

CFRef<CFStringRef> copied(CFStringRef text)
{
    return CFRef<CFStringRef>::adopt(text ? CFStringCreateCopy(kCFAllocatorDefault, text) : nullptr);
}

}  // namespace

KQInstanceData::KQInstanceData()
    : labels_(CFRef<CFArrayRef>::adopt(CFArrayCreate(kCFAllocatorDefault, nullptr, 0, &kCFTypeArrayCallBacks)))
{
}

void KQInstanceData::setEndTime(double endTime)
{
    setDuration(endTime - startTime());
    if (!(duration() > 0.0))
        assertionFailed("_duration > 0.0");
}

void KQInstanceData::setLabels(CFArrayRef labels)
{
    labels_ = CFRef<CFArrayRef>::adopt(labels ? CFArrayCreateCopy(kCFAllocatorDefault, labels)
                                              : CFArrayCreate(kCFAllocatorDefault, nullptr, 0, &kCFTypeArrayCallBacks));
}

void KQInstanceData::setCode(CFStringRef code) { code_ = copied(code); }
void KQInstanceData::setCodeColor(const NSColor* codeColor) { codeColor_ = CFRef<NSColor*>::retain(const_cast<NSColor*>(codeColor)); }
void KQInstanceData::setTranscription(CFStringRef transcription) { transcription_ = copied(transcription); }
void KQInstanceData::setMovieURL(CFURLRef movieURL) { movieURL_ = CFRef<CFURLRef>::retain(movieURL); }
void KQInstanceData::setUniqueId(CFStringRef uniqueId) { uniqueId_ = copied(uniqueId); }
void KQInstanceData::setSourceWindowId(CFStringRef sourceWindowId) { sourceWindowId_ = copied(sourceWindowId); }

CFTypeID KQInstanceData::typeID() const
{
    return kInstanceDataTypeID;
}

const NSKeyValueKeys& KQInstanceData::keyValueKeys() const
{
    static const NSKeyValueKeys keys = [] {
        NSKeyValueKeys table;
        table.property("startTime", &KQInstanceData::startTime, &KQInstanceData::setStartTime)
            .property("duration", &KQInstanceData::duration, &KQInstanceData::setDuration)
            .property("endTime", &KQInstanceData::endTime, &KQInstanceData::setEndTime)
            .property("code", &KQInstanceData::code, &KQInstanceData::setCode)
            .property("transcription", &KQInstanceData::transcription, &KQInstanceData::setTranscription)
            .property("uniqueId", &KQInstanceData::uniqueId, &KQInstanceData::setUniqueId)
            .property("sourceWindowId", &KQInstanceData::sourceWindowId, &KQInstanceData::setSourceWindowId)
            .property("instanceNumber", &KQInstanceData::instanceNumber, &KQInstanceData::setInstanceNumber)
            .affectedBy("endTime", {"startTime", "duration"})
            .affectedBy("duration", {"endTime"});
        return table;
    }();
    return keys;
}
