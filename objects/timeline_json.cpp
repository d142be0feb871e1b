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

#include <algorithm>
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
    std::uint64_t writtenIn = 0;   // the last document that wrote it, or that found it held when collecting
};

// The instance texts of one timeline, kept from one document to the next: a document costs the
// instances that changed since the last, not every instance written again. Texts of records that
// a document no longer held are dropped once they are as many as those it held.
struct InstanceText;

// What a slot held when its text was written: the record, its revision and its times.
struct SlotState {
    const instance_STRUCT* record = nullptr;
    std::uint64_t revision = 0;
    double start = 0, end = 0, event = 0;
};

// The text of a run of a row's slots: the texts of its live instances, joined, and led by the
// separator when a live instance comes before it. A row that changes writes again only the runs
// whose slots changed.
struct ChunkText {
    std::vector<SlotState> slots;
    bool leads = false;
    std::shared_ptr<const std::string> text;   // null while the run holds no live instance
    std::vector<InstanceText*> instances;      // the texts it holds, kept while it is
};

// A row's text: its head (name, number, colour) around the runs of its slots, joined into one
// text, so that an answer sends a few large pieces.
struct RowText {
    std::uint64_t revision = 0;
    std::string headKey;   // what the head was written from (see headKey)
    std::string head;
    std::size_t instancesAt = 0;   // where the instances go in the head
    std::vector<ChunkText> chunks;
    std::shared_ptr<const std::string> text;   // shared with the answers that still send it
    std::uint64_t writtenIn = 0;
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

bool sameRecordState(const InstanceText& kept, const instance_STRUCT& record)
{
    return kept.revision == record.revision() && kept.start == record.start_time && kept.end == record.end_time
           && kept.event == record.event_time;
}

// Writes the slot number into the kept text of a record that only moved slots. The members go in
// the order of their keys and only numbers come before it, so the first match is its key.
bool renumber(InstanceText& kept, SInt32 slot)
{
    constexpr std::string_view kKey = "\"instanceNum\": ";
    const std::size_t at = kept.text.find(kKey);
    if (at == std::string::npos)
        return false;
    const std::size_t from = at + kKey.size();
    const std::size_t to = kept.text.find_first_not_of("0123456789", from);
    if (to == std::string::npos || to == from)
        return false;
    kept.text.replace(from, to - from, std::to_string(slot));
    kept.slot = slot;
    return true;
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
    const bool sameRecord = kept.writtenIn != 0 && sameRecordState(kept, *record);
    if (!sameRecord || (kept.slot != instance->instanceNum() && !renumber(kept, instance->instanceNum()))) {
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

// Where a row's instances go in its head: just after the opening of its "instances"; npos when it
// has none.
std::size_t instancesAt(const std::string& head)
{
    const std::string indent(4 * (kRowDepth + 1), ' ');
    const std::string opening = indent + "\"instances\": [\n";
    const std::size_t at = head.find(opening + indent + "]");
    return at == std::string::npos ? at : at + opening.size();
}

// Appends the row's text made afresh from its head and the texts of its live instances.
bool appendRowMade(std::string& out, KQTimelineRowWrapper* row, const std::string& head, TimelineTexts* texts,
                   std::vector<InstanceText*>* used)
{
    const std::size_t at = instancesAt(head);
    if (at == std::string::npos)
        return false;
    out.append(head, 0, at);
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
    out.append(head, at);
    return !failed;
}

// What a row's head is written from: its name, number and colour.
std::string headKey(KQTimelineRowWrapper* row)
{
    const CFStringRef name = row->name();
    std::string key = std::to_string(row->rowNum()) + ' ' + CFStringToUTF8(hexString(row->color()).get()) + ' ';
    if (name)
        key += CFStringToUTF8(name);
    return key;
}

constexpr SInt32 kChunkSlots = 64;

SlotState slotState(const instance_STRUCT& record)
{
    return {&record, record.revision(), record.start_time, record.end_time, record.event_time};
}

// Whether the run's slots first..last hold what its text was written from. While the row's
// revision is as it was, no record's labels or id changed: the records and their times are
// compared, since moving a record or setting its event time leaves the revision as it was.
bool sameSlots(const ChunkText& chunk, const row_struct& row, SInt32 first, SInt32 last, bool sameRevision)
{
    if (chunk.slots.size() != static_cast<std::size_t>(last - first + 1))
        return false;
    const SlotState* kept = chunk.slots.data();
    for (SInt32 n = first; n <= last; ++n, ++kept) {
        const instance_STRUCT* record = row.instance(n);
        if (kept->record != record || kept->start != record->start_time || kept->end != record->end_time
            || kept->event != record->event_time || (!sameRevision && kept->revision != record->revision()))
            return false;
    }
    return true;
}

// Writes the run of the slots first..last again from its instances' texts.
bool writeChunk(ChunkText& chunk, KQTimelineRowWrapper* row, SInt32 first, SInt32 last, bool leads, TimelineTexts* texts)
{
    std::string text;
    std::vector<InstanceText*> used;
    std::vector<SlotState> slots;
    slots.reserve(static_cast<std::size_t>(last - first + 1));
    KQTimelineInstanceWrapper* instance = row->instanceAtIndex(static_cast<NSUInteger>(first - 1));
    for (SInt32 n = first; n <= last; ++n) {
        instance->bindToInstanceNum_rowNum_row_timeline(n, row->rowNum(), row->row(), row->timeline());
        if (isLive(instance)) {
            if (leads || !text.empty())
                text += ",\n";
            if (!appendInstanceText(text, instance, texts, &used))
                return false;
        }
        // Read after the text: writing it may stamp the id.
        slots.push_back(slotState(*row->row()->instance(n)));
    }
    chunk = {std::move(slots), leads, text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text)), std::move(used)};
    return true;
}

// The row's text joined from its head and its runs.
std::shared_ptr<const std::string> joinedText(const RowText& row)
{
    std::size_t size = row.head.size() + 1;
    for (const ChunkText& chunk : row.chunks)
        size += chunk.text ? chunk.text->size() : 0;
    std::string text;
    text.reserve(size);
    text.append(row.head, 0, row.instancesAt);
    bool any = false;
    for (const ChunkText& chunk : row.chunks)
        if (chunk.text) {
            text += *chunk.text;
            any = true;
        }
    if (any)
        text += '\n';
    text.append(row.head, row.instancesAt);
    return std::make_shared<const std::string>(std::move(text));
}

// Writes the row object's text in the document: its head made again when its name, number or
// colour changed, each run of its slots kept while the run's slots are as they were, and the
// text joined again when either was made again.
bool writeRowText(TimelineJSONPieceWriter& out, KQTimelineRowWrapper* row, TimelineTexts* texts)
{
    const row_struct* record = row->row();
    if (!texts || !record) {
        std::string head;
        std::vector<InstanceText*> used;
        return appendAtDepth(head, rowObject(row, false).get(), kRowDepth) && appendRowMade(out.text(), row, head, texts, &used);
    }
    RowText& kept = texts->rows[record];
    std::string key = headKey(row);
    const bool sameRevision = kept.text && kept.revision == record->revision();
    bool remade = !kept.text || kept.headKey != key;
    if (remade) {
        std::string head;
        const std::size_t at = appendAtDepth(head, rowObject(row, false).get(), kRowDepth) ? instancesAt(head) : std::string::npos;
        if (at == std::string::npos) {
            texts->rows.erase(record);
            return false;
        }
        kept.headKey = std::move(key);
        kept.head = std::move(head);
        kept.instancesAt = at;
    }
    const SInt32 slots = record->c_nu_instances();
    const std::size_t chunks = static_cast<std::size_t>((slots + kChunkSlots - 1) / kChunkSlots);
    remade = remade || chunks != kept.chunks.size();
    kept.chunks.resize(chunks);
    bool anyBefore = false;
    for (std::size_t c = 0; c < chunks; ++c) {
        ChunkText& chunk = kept.chunks[c];
        const SInt32 first = static_cast<SInt32>(c) * kChunkSlots + 1;
        const SInt32 last = std::min(slots, first + kChunkSlots - 1);
        if (chunk.leads == anyBefore && sameSlots(chunk, *record, first, last, sameRevision)) {
            // Its instances' texts stay too.
            texts->written += chunk.instances.size();
        } else if (writeChunk(chunk, row, first, last, anyBefore, texts)) {
            remade = true;
        } else {
            texts->rows.erase(record);
            return false;
        }
        anyBefore = anyBefore || chunk.text;
    }
    if (remade)
        kept.text = joinedText(kept);
    // Read after the texts: writing them may stamp ids.
    kept.revision = record->revision();
    kept.writtenIn = texts->document;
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
        texts = &all[timeline_->window_unique_number()];
        if (all.size() > kCachedTimelines)
            all.erase(all.begin()->first == timeline_->window_unique_number() ? std::next(all.begin()) : all.begin());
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
        std::erase_if(texts->rows, [texts](const auto& entry) { return entry.second.writtenIn != texts->document; });
        if (texts->kept.size() > 2 * texts->written + 64) {
            // The texts that the kept runs hold stay.
            for (auto& [record, row] : texts->rows)
                for (ChunkText& chunk : row.chunks)
                    for (InstanceText* instance : chunk.instances)
                        instance->writtenIn = texts->document;
            std::erase_if(texts->kept, [texts](const auto& entry) { return entry.second.writtenIn != texts->document; });
        }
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
