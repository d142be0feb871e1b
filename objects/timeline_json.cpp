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
#include <memory>
#include <unordered_map>
#include <vector>
#include <optional>
#include <string>

// A document written as pieces: texts of its own, and kept texts shared as they stand.
class TimelineJSONPieceWriter {
public:
    std::string& text() { return pending_; }
    void shared(std::shared_ptr<const std::string> piece)
    {
        flush();
        pieces_.push_back(std::move(piece));
    }
    KQTimelineWrapper::TextPieces finish()
    {
        flush();
        return std::move(pieces_);
    }

private:
    void flush()
    {
        if (!pending_.empty())
            pieces_.push_back(std::make_shared<const std::string>(std::move(pending_)));
        pending_.clear();
    }

    KQTimelineWrapper::TextPieces pieces_;
    std::string pending_;
};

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
    std::uint64_t writtenIn = 0;   // the last document that held it
};

// The instance texts of one timeline, kept from one document to the next: a document costs the
// instances that changed since the last, not every instance written again. Texts of records that
// a document no longer held are dropped once they are as many as those it held.
// A row's text with what it was written from: its head (name, number, colour), its revision and
// the times of every slot.
struct InstanceText;
struct RowText {
    std::uint64_t revision = 0;
    std::string headKey;   // what the head was written from (see headKey)
    std::string head;
    std::vector<double> times;   // start, end and event time of each slot
    std::shared_ptr<const std::string> text;   // shared with the answers that still send it
    std::uint64_t writtenIn = 0;
    std::vector<InstanceText*> instances;   // the texts it holds, kept while it is
};

struct TimelineTexts {
    std::unordered_map<const instance_STRUCT*, InstanceText> kept;
    std::unordered_map<const row_struct*, RowText> rows;
    std::uint64_t document = 0;
    std::size_t written = 0;   // texts the current document holds
};

std::map<SInt32, TimelineTexts>& keptTexts()
{
    static std::map<SInt32, TimelineTexts> texts;
    return texts;
}

constexpr std::size_t kInstanceDepth = 4;   // document, "rows", a row, "instances"
constexpr std::size_t kRowDepth = 2;

// Appends the object's pretty text as it stands at the depth in a document: every line indented
// four spaces per level, without the last line break. False when it cannot be written.
bool appendAtDepth(std::string& out, CFTypeRef object, std::size_t depth)
{
    const std::optional<std::string> text = dataWithJSONObject(object, true);
    if (!text)
        return false;
    const std::string indent(4 * depth, ' ');
    std::size_t from = 0;
    while (from < text->size()) {
        const std::size_t lineEnd = text->find('\n', from);
        const std::size_t to = lineEnd == std::string::npos ? text->size() : lineEnd;
        if (from > 0)
            out += '\n';
        out += indent;
        out.append(*text, from, to - from);
        from = to + 1;
    }
    return true;
}

bool sameState(const InstanceText& kept, const instance_STRUCT& record, SInt32 slot)
{
    return kept.revision == record.revision() && kept.slot == slot && kept.start == record.start_time
           && kept.end == record.end_time && kept.event == record.event_time;
}

// Appends the instance's text: the kept one while the record is as it was, else written afresh
// (and kept, with a timeline's texts).
bool appendInstanceText(std::string& out, KQTimelineInstanceWrapper* instance, TimelineTexts* texts,
                        std::vector<InstanceText*>* used)
{
    const instance_STRUCT* record = instance->instance();
    if (!texts || !record)
        return appendAtDepth(out, instanceObject(instance).get(), kInstanceDepth);
    InstanceText& kept = texts->kept[record];
    ++texts->written;
    if (kept.writtenIn == 0 || !sameState(kept, *record, instance->instanceNum())) {
        std::string text;
        if (!appendAtDepth(text, instanceObject(instance).get(), kInstanceDepth)) {
            texts->kept.erase(record);
            return false;
        }
        // The id is stamped on its first use, as the object is made: the state is read after.
        kept = {record->revision(), instance->instanceNum(), record->start_time, record->end_time, record->event_time,
                std::move(text)};
    }
    kept.writtenIn = texts->document;
    used->push_back(&kept);
    out += kept.text;
    return true;
}

// Whether the row's slots hold the times kept, slot by slot.
bool sameSlotTimes(const std::vector<double>& kept, const row_struct& row)
{
    if (kept.size() != 3 * static_cast<std::size_t>(row.c_nu_instances()))
        return false;
    for (SInt32 n = 1; n <= row.c_nu_instances(); ++n) {
        const instance_STRUCT* record = row.instance(n);
        const double* times = &kept[3 * static_cast<std::size_t>(n - 1)];
        if (times[0] != record->start_time || times[1] != record->end_time || times[2] != record->event_time)
            return false;
    }
    return true;
}

std::vector<double> slotTimes(const row_struct& row)
{
    std::vector<double> times;
    times.reserve(3 * static_cast<std::size_t>(row.c_nu_instances()));
    for (SInt32 n = 1; n <= row.c_nu_instances(); ++n) {
        const instance_STRUCT* record = row.instance(n);
        times.insert(times.end(), {record->start_time, record->end_time, record->event_time});
    }
    return times;
}

// Appends the row's text made afresh from its head and the texts of its live instances.
bool appendRowMade(std::string& out, KQTimelineRowWrapper* row, const std::string& head, TimelineTexts* texts,
                   std::vector<InstanceText*>* used)
{
    const std::string indent(4 * (kRowDepth + 1), ' ');
    const std::string opening = indent + "\"instances\": [\n";
    const std::size_t at = head.find(opening + indent + "]");
    if (at == std::string::npos)
        return false;
    out.append(head, 0, at + opening.size());
    bool failed = false, first = true;
    row->eachInstance([&](KQTimelineInstanceWrapper* instance, bool& stop) {
        if (!isLive(instance))
            return;
        if (!first)
            out += ",\n";
        first = false;
        failed = stop = !appendInstanceText(out, instance, texts, used);
    });
    if (!first)
        out += '\n';
    out.append(head, at + opening.size());
    return !failed;
}

// Writes the row object's text in the document: kept whole while the row's head, revision and
// slot times are as they were, else made again.
// What a row's head is written from: its name, number and colour.
std::string headKey(KQTimelineRowWrapper* row)
{
    const CFStringRef name = row->name();
    std::string key = std::to_string(row->rowNum()) + ' ' + CFStringToUTF8(hexString(row->color()).get()) + ' ';
    if (name)
        key += CFStringToUTF8(name);
    return key;
}

bool writeRowText(TimelineJSONPieceWriter& out, KQTimelineRowWrapper* row, TimelineTexts* texts)
{
    const row_struct* record = row->row();
    std::vector<InstanceText*> used;
    if (!texts || !record) {
        std::string head;
        return appendAtDepth(head, rowObject(row, false).get(), kRowDepth) && appendRowMade(out.text(), row, head, texts, &used);
    }
    RowText& kept = texts->rows[record];
    std::string key = headKey(row);
    const bool sameHead = kept.text && kept.headKey == key;
    std::string head = sameHead ? kept.head : std::string();
    if (!sameHead && !appendAtDepth(head, rowObject(row, false).get(), kRowDepth))
        return false;
    if (sameHead && kept.revision == record->revision() && sameSlotTimes(kept.times, *record)) {
        // Its instances' texts stay too.
        for (InstanceText* instance : kept.instances)
            instance->writtenIn = texts->document;
        texts->written += kept.instances.size();
        kept.writtenIn = texts->document;
        out.shared(kept.text);
        return true;
    }
    std::string text;
    text.reserve((kept.text ? kept.text->size() + kept.text->size() / 64 : 0) + 4096);
    used.reserve(kept.instances.size() + 16);
    if (!appendRowMade(text, row, head, texts, &used)) {
        texts->rows.erase(record);
        return false;
    }
    kept = {record->revision(), std::move(key), std::move(head), slotTimes(*record),
            std::make_shared<const std::string>(std::move(text)), texts->document, std::move(used)};
    out.shared(kept.text);
    return true;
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

bool KQTimelineWrapper::writeJsonRowsMember(TimelineJSONPieceWriter& out) const
{
    // Only a timeline with a window keeps its texts; the oldest window's go past a few windows.
    TimelineTexts* texts = nullptr;
    if (timeline_ && window()) {
        std::map<SInt32, TimelineTexts>& all = keptTexts();
        texts = &all[timeline_->window_unique_number];
        if (all.size() > kCachedTimelines)
            all.erase(all.begin()->first == timeline_->window_unique_number ? std::next(all.begin()) : all.begin());
        ++texts->document;
        texts->written = 0;
    }
    out.text() += "    \"rows\": [\n";
    bool failed = false, first = true;
    eachRow([&](KQTimelineRowWrapper* row, bool& stop) {
        if (!first)
            out.text() += ",\n";
        first = false;
        failed = stop = !writeRowText(out, row, texts);
    });
    if (!first)
        out.text() += '\n';
    out.text() += "    ]";
    if (texts) {
        if (texts->kept.size() > 2 * texts->written + 64)
            std::erase_if(texts->kept, [texts](const auto& entry) { return entry.second.writtenIn != texts->document; });
        std::erase_if(texts->rows, [texts](const auto& entry) { return entry.second.writtenIn != texts->document; });
    }
    return !failed;
}

std::optional<KQTimelineWrapper::TextPieces> KQTimelineWrapper::jsonTextPieces() const
{
    const std::optional<std::string> header = dataWithJSONObject(jsonHeader().get(), true);
    // "rows" goes in key order, before "systemUpTime".
    const std::size_t before = header ? header->find("\n    \"systemUpTime\"") : std::string::npos;
    if (before != std::string::npos) {
        TimelineJSONPieceWriter out;
        out.text().append(*header, 0, before + 1);
        if (writeJsonRowsMember(out)) {
            out.text() += ",";
            out.text().append(*header, before);
            return out.finish();
        }
    }
    platform::developerLog(platform::LogLevel::Error, "timeline", "JSON error: the timeline holds a value JSON cannot hold");
    return std::nullopt;
}

std::optional<std::string> KQTimelineWrapper::jsonText() const
{
    const std::optional<TextPieces> pieces = jsonTextPieces();
    if (!pieces)
        return std::nullopt;
    std::size_t size = 0;
    for (const auto& piece : *pieces)
        size += piece->size();
    std::string text;
    text.reserve(size);
    for (const auto& piece : *pieces)
        text += *piece;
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
