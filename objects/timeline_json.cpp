#include "objects/timeline_json.h"

#include "movie/movie_board.h"
#include "platform/cf/clock.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/json.h"
#include "platform/cf/number.h"
#include "platform/media/qttime.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_change.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr double kDeletedTime = 36000000;

CFRef<CFMutableDictionaryRef> newJsonObject()
{
    return CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

CFRef<CFMutableArrayRef> newJsonArray()
{
    return CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
}

void setNumber(CFMutableDictionaryRef dictionary, CFStringRef key, double value)
{
    const CFRef<CFNumberRef> number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &value));
    CFDictionarySetValue(dictionary, key, number.get());
}

void setInteger(CFMutableDictionaryRef dictionary, CFStringRef key, SInt32 value)
{
    const CFRef<CFNumberRef> number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &value));
    CFDictionarySetValue(dictionary, key, number.get());
}

void setText(CFMutableDictionaryRef dictionary, CFStringRef key, CFStringRef text)
{
    CFDictionarySetValue(dictionary, key, text ? text : CFSTR(""));
}

CFRef<CFMutableDictionaryRef> labelObject(const KQInstanceLabel* label)
{
    auto object = newJsonObject();
    setText(object.get(), CFSTR("name"), label->name());
    setText(object.get(), CFSTR("group"), label->group());
    setNumber(object.get(), CFSTR("eventTime"), label->eventTime());
    return object;
}

CFRef<CFMutableDictionaryRef> instanceObject(KQTimelineInstanceWrapper* instance)
{
    auto object = newJsonObject();
    setText(object.get(), CFSTR("uniqueId"), instance->uniqueId());
    setNumber(object.get(), CFSTR("startTime"), instance->startTime());
    setNumber(object.get(), CFSTR("endTime"), instance->endTime());
    setInteger(object.get(), CFSTR("instanceNum"), instance->instanceNum());
    setNumber(object.get(), CFSTR("eventTime"), instance->eventTime());
    auto labels = newJsonArray();
    NSArray* visible = instance->labels();
    for (CFIndex i = 0; visible && i < CFArrayGetCount(visible); ++i)
        CFArrayAppendValue(labels.get(),
                           labelObject(static_cast<const KQInstanceLabel*>(CFArrayGetValueAtIndex(visible, i))).get());
    CFDictionarySetValue(object.get(), CFSTR("labels"), labels.get());
    return object;
}

CFRef<CFMutableDictionaryRef> rowObject(KQTimelineRowWrapper* row)
{
    auto object = newJsonObject();
    setText(object.get(), CFSTR("name"), row->name());
    setInteger(object.get(), CFSTR("rowNum"), row->rowNum());
    setText(object.get(), CFSTR("color"), hexString(row->color()).get());
    auto instances = newJsonArray();
    row->eachInstance([&](KQTimelineInstanceWrapper* instance, bool&) {
        if (instance->startTime() < kDeletedTime && instance->endTime() < kDeletedTime)
            CFArrayAppendValue(instances.get(), instanceObject(instance).get());
    });
    CFDictionarySetValue(object.get(), CFSTR("instances"), instances.get());
    return object;
}

}  // namespace

CFRef<CFStringRef> hexString(const NSColor* colour)
{
    const auto component = [](CGFloat value) { return static_cast<unsigned>(static_cast<float>(value) * 255); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour ? component(colour->redComponent()) : 0,
                  colour ? component(colour->greenComponent()) : 0, colour ? component(colour->blueComponent()) : 0);
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

CFRef<CFMutableDictionaryRef> KQTimelineWrapper::jsonDictionary() const
{
    auto document = newJsonObject();
    double movieTime = 0;
    if (QTMovie* shown = movie())
        QTGetTimeInterval(shown->currentTime(), &movieTime);
    setNumber(document.get(), CFSTR("movieTime"), movieTime);
    setNumber(document.get(), CFSTR("systemUpTime"), platform::clock().uptimeSeconds());
    const KQMovieBoard* board = controllingMovieBoard();
    const float rate = board ? board->rate() : 0.0f;
    setNumber(document.get(), CFSTR("rate"), rate);
    auto rows = newJsonArray();
    eachRow([&](KQTimelineRowWrapper* row, bool&) { CFArrayAppendValue(rows.get(), rowObject(row).get()); });
    CFDictionarySetValue(document.get(), CFSTR("rows"), rows.get());
    return document;
}

CFRef<CFDataRef> KQTimelineWrapper::jsonDataUTF8() const
{
    const std::optional<std::string> text = dataWithJSONObject(jsonDictionary().get(), true);
    if (!text) {
        platform::developerLog(platform::LogLevel::Error, "timeline", "JSON error: the timeline holds a value JSON cannot hold");
        return {};
    }
    return CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text->data()), static_cast<CFIndex>(text->size())));
}

CFRef<CFStringRef> KQTimelineWrapper::json() const
{
    const CFRef<CFDataRef> data = jsonDataUTF8();
    if (!data)
        return {};
    return CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(nullptr, CFDataGetBytePtr(data.get()), CFDataGetLength(data.get()),
                                                             kCFStringEncodingUTF8, false));
}

void KQTimelineWrapper::timelineDidUpdateFrom64()
{
    if (!timeline_)
        return;
    timeline_->Completely_Sort_out_All_instances_with_Rationalisation(0);
    timeline_->Note_Change(kTimelineChangeInstances);
}
