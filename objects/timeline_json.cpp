#include "objects/timeline_json.h"

#include "movie/movie_board.h"
#include "movie/movie_controller_additions.h"
#include "platform/cf/clock.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/json.h"
#include "platform/cf/number.h"
#include "platform/media/qttime.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_change.h"

#include <cstdio>
#include <map>
#include <optional>
#include <string>

namespace {

constexpr double kDeletedTime = 36000000;
constexpr std::size_t kCachedTimelines = 4;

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

// The "rows" member of a timeline's document as it stands indented within the document, kept per
// timeline window until the timeline announces a change (or its counts of rows and instances
// differ), so that answering each request with the whole document does not write every instance
// again.
struct CachedRows {
    UInt32 rows = 0;
    UInt32 instances = 0;
    std::string text;
};

std::map<SInt32, CachedRows>& cachedRows()
{
    static std::map<SInt32, CachedRows> cache;
    static const NSNotificationCenter::Token observer =
        NSNotificationCenter::defaultCenter()->addObserver(timelineModifiedNoticeName(), nullptr, [](const NSNotification& notice) {
            TimelineChange change;
            if (timelineChangeOf(notice, change))
                cache.erase(change.timeline);
        });
    (void)observer;
    return cache;
}

// The members of the object's indented text, without its braces: the lines between the first and
// the last.
std::optional<std::string> indentedMembers(CFTypeRef object)
{
    std::optional<std::string> text = dataWithJSONObject(object, true);
    if (!text)
        return std::nullopt;
    const std::size_t first = text->find('\n');
    const std::size_t last = text->rfind('}');
    if (first == std::string::npos || last == std::string::npos || last <= first)
        return std::nullopt;
    const std::size_t end = text->find_last_not_of('\n', last - 1);
    return text->substr(first + 1, end - first);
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
    CFRef<CFMutableDictionaryRef> document = jsonHeader();
    CFDictionarySetValue(document.get(), CFSTR("rows"), jsonRows().get());
    return document;
}

CFRef<CFMutableDictionaryRef> KQTimelineWrapper::jsonHeader() const
{
    auto document = newJsonObject();
    double movieTime = 0;
    if (QTMovie* shown = movie())
        QTGetTimeInterval(QTMovie_KQMovieControllerAdditions::kq_currentTime(shown), &movieTime);
    setNumber(document.get(), CFSTR("movieTime"), movieTime);
    setNumber(document.get(), CFSTR("systemUpTime"), platform::clock().uptimeSeconds());
    const KQMovieBoard* board = controllingMovieBoard();
    const float rate = board ? board->rate() : 0.0f;
    setNumber(document.get(), CFSTR("rate"), rate);
    return document;
}

CFRef<CFMutableArrayRef> KQTimelineWrapper::jsonRows() const
{
    auto rows = newJsonArray();
    eachRow([&](KQTimelineRowWrapper* row, bool&) { CFArrayAppendValue(rows.get(), rowObject(row).get()); });
    return rows;
}

std::optional<std::string> KQTimelineWrapper::jsonRowsMember() const
{
    UInt32 instances = 0;
    eachRow([&](KQTimelineRowWrapper* row, bool&) { instances += row->instanceCount(); });
    // Only a timeline with a window announces its changes.
    const bool announces = timeline_ && window();
    if (announces) {
        const auto kept = cachedRows().find(timeline_->window_unique_number);
        if (kept != cachedRows().end() && kept->second.rows == rowCount() && kept->second.instances == instances)
            return kept->second.text;
    }
    auto member = newJsonObject();
    CFDictionarySetValue(member.get(), CFSTR("rows"), jsonRows().get());
    std::optional<std::string> text = indentedMembers(member.get());
    if (text && announces) {
        std::map<SInt32, CachedRows>& cache = cachedRows();
        cache[timeline_->window_unique_number] = {rowCount(), instances, *text};
        if (cache.size() > kCachedTimelines)
            cache.erase(cache.begin());   // the oldest window
    }
    return text;
}

std::optional<std::string> KQTimelineWrapper::jsonText() const
{
    std::optional<std::string> text = dataWithJSONObject(jsonHeader().get(), true);
    const std::optional<std::string> rows = jsonRowsMember();
    // "rows" goes in key order, before "systemUpTime".
    const std::size_t before = text ? text->find("\n    \"systemUpTime\"") : std::string::npos;
    if (!rows || before == std::string::npos) {
        platform::developerLog(platform::LogLevel::Error, "timeline", "JSON error: the timeline holds a value JSON cannot hold");
        return std::nullopt;
    }
    text->insert(before + 1, *rows + ",\n");
    return text;
}

CFRef<CFDataRef> KQTimelineWrapper::jsonDataUTF8() const
{
    const std::optional<std::string> text = jsonText();
    if (!text)
        return {};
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
