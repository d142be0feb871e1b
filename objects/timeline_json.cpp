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
#include <unordered_map>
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

bool isLive(KQTimelineInstanceWrapper* instance)
{
    return instance->startTime() < kDeletedTime && instance->endTime() < kDeletedTime;
}

// The row's object; its "instances" empty unless asked for.
CFRef<CFMutableDictionaryRef> rowObject(KQTimelineRowWrapper* row, bool withInstances = true)
{
    auto object = newJsonObject();
    setText(object.get(), CFSTR("name"), row->name());
    setInteger(object.get(), CFSTR("rowNum"), row->rowNum());
    setText(object.get(), CFSTR("color"), hexString(row->color()).get());
    auto instances = newJsonArray();
    if (withInstances)
        row->eachInstance([&](KQTimelineInstanceWrapper* instance, bool&) {
            if (isLive(instance))
                CFArrayAppendValue(instances.get(), instanceObject(instance).get());
        });
    CFDictionarySetValue(object.get(), CFSTR("instances"), instances.get());
    return object;
}

// The text of an instance object as it stands in the document, with the record's state it was
// written at. The record's revision follows its times, labels and id; the slot and the times are
// compared too, since moving a record or setting its event time leaves the revision as it was.
struct InstanceText {
    std::uint64_t revision = 0;
    SInt32 slot = 0;
    double start = 0, end = 0, event = 0;
    std::string text;
};

// The instance texts of one timeline, kept from one document to the next: a document costs the
// instances that changed since the last, not every instance written again.
struct TimelineTexts {
    std::unordered_map<const instance_STRUCT*, InstanceText> kept, fresh;
};

std::map<SInt32, TimelineTexts>& keptTexts()
{
    static std::map<SInt32, TimelineTexts> texts;
    return texts;
}

constexpr std::size_t kInstanceDepth = 4;   // document, "rows", a row, "instances"
constexpr std::size_t kRowDepth = 2;

// The object's pretty text as it stands at the depth in a document: every line indented four
// spaces per level, without the last line break.
std::optional<std::string> textAtDepth(CFTypeRef object, std::size_t depth)
{
    const std::optional<std::string> text = dataWithJSONObject(object, true);
    if (!text)
        return std::nullopt;
    const std::string indent(4 * depth, ' ');
    std::string out;
    out.reserve(text->size() + text->size() / 8);
    std::size_t from = 0;
    while (from < text->size()) {
        const std::size_t lineEnd = text->find('\n', from);
        const std::size_t to = lineEnd == std::string::npos ? text->size() : lineEnd;
        if (!out.empty())
            out += '\n';
        out += indent;
        out.append(*text, from, to - from);
        from = to + 1;
    }
    return out;
}

bool sameState(const InstanceText& kept, const instance_STRUCT& record, SInt32 slot)
{
    return kept.revision == record.revision() && kept.slot == slot && kept.start == record.start_time
           && kept.end == record.end_time && kept.event == record.event_time;
}

// The instance's text: the kept one while the record is as it was, else written afresh.
const std::string* instanceText(KQTimelineInstanceWrapper* instance, TimelineTexts* texts)
{
    const instance_STRUCT* record = instance->instance();
    if (texts && record) {
        if (const auto kept = texts->kept.find(record);
            kept != texts->kept.end() && sameState(kept->second, *record, instance->instanceNum()))
            return &texts->fresh.insert_or_assign(record, std::move(kept->second)).first->second.text;
    }
    std::optional<std::string> text = textAtDepth(instanceObject(instance).get(), kInstanceDepth);
    if (!text)
        return nullptr;
    static std::string unkept;
    if (!texts || !record)
        return &(unkept = std::move(*text));
    // The id is stamped on its first use, as the object is made: the state is read after.
    InstanceText made{record->revision(), instance->instanceNum(), record->start_time, record->end_time, record->event_time,
                      std::move(*text)};
    return &texts->fresh.insert_or_assign(record, std::move(made)).first->second.text;
}

// The row object's text in the document with the texts of its live instances.
std::optional<std::string> rowText(KQTimelineRowWrapper* row, TimelineTexts* texts)
{
    auto object = rowObject(row, false);
    std::optional<std::string> text = textAtDepth(object.get(), kRowDepth);
    const std::string emptyInstances = std::string(4 * (kRowDepth + 1), ' ') + "\"instances\": [\n" +
                                       std::string(4 * (kRowDepth + 1), ' ') + "]";
    const std::size_t at = text ? text->find(emptyInstances) : std::string::npos;
    if (at == std::string::npos)
        return std::nullopt;
    std::string instances;
    bool failed = false;
    row->eachInstance([&](KQTimelineInstanceWrapper* instance, bool& stop) {
        if (!isLive(instance))
            return;
        const std::string* one = instanceText(instance, texts);
        if (!one) {
            failed = stop = true;
            return;
        }
        instances += instances.empty() ? "" : ",\n";
        instances += *one;
    });
    if (failed)
        return std::nullopt;
    if (!instances.empty())
        text->insert(at + emptyInstances.size() - 4 * (kRowDepth + 1) - 1, instances + "\n");
    return text;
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
    // Only a timeline with a window keeps its texts; the oldest window's go past a few windows.
    TimelineTexts* texts = nullptr;
    if (timeline_ && window()) {
        std::map<SInt32, TimelineTexts>& all = keptTexts();
        texts = &all[timeline_->window_unique_number];
        if (all.size() > kCachedTimelines)
            all.erase(all.begin()->first == timeline_->window_unique_number ? std::next(all.begin()) : all.begin());
        texts->fresh.clear();
    }
    std::string rows;
    bool failed = false;
    eachRow([&](KQTimelineRowWrapper* row, bool& stop) {
        const std::optional<std::string> one = rowText(row, texts);
        if (!one) {
            failed = stop = true;
            return;
        }
        rows += rows.empty() ? "" : ",\n";
        rows += *one;
    });
    if (texts)
        std::swap(texts->kept, texts->fresh);   // the records not written now are forgotten
    if (failed)
        return std::nullopt;
    return "    \"rows\": [\n" + rows + (rows.empty() ? "" : "\n") + "    ]";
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
