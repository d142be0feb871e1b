// Rows and instances written as XML property list text from the model.
#include "timeline_rows_xml.h"

#include "core/time.h"
#include "instance_prefetch.h"
#include "rows.h"
#include "time_line.h"
#include "timeline_keys.h"

#include <algorithm>
#include <string_view>

namespace {

namespace keys = timeline::keys;

constexpr CFTypeID kTimelineRowsXMLTypeID = 0x54525858;   // 'TRXX'

bool isString(const void* value)
{
    return value && CFGetTypeID(value) == CFStringGetTypeID();
}

// The label paths an instance's entries are written from: its visible labels that have one.
template <typename Each>
void forEachWrittenPath(const instance_STRUCT& instance, Each each)
{
    for (const auto& label : instance.labels) {
        if (label && label->visible && label->c_LABELS_mut_array)
            each(label->c_LABELS_mut_array.get());
    }
}

CFIndex stringsIn(CFArrayRef path)
{
    const CFIndex count = CFArrayGetCount(path);
    CFIndex strings = 0;
    for (CFIndex n = 0; n < count; ++n)
        strings += isString(CFArrayGetValueAtIndex(path, n)) ? 1 : 0;
    return strings;
}

// An id as its dictionary string: UTF-8, or the single bytes of older files when they are no UTF-8.
void writeID(platform::PropertyListXMLOut& out, ConstStr255Param id)
{
    const std::string_view bytes(reinterpret_cast<const char*>(id + 1), id[0]);
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        out.asciiString(bytes);
        return;
    }
    CFStringRef text = CFStringCreateWithPascalString(nullptr, id, kCFStringEncodingUTF8);
    if (!text)
        text = CFStringCreateWithPascalString(nullptr, id, kCFStringEncodingMacRoman);
    out.string(text);
    CFRelease(text);
}

void writeLabels(platform::PropertyListXMLOut& out, const instance_STRUCT& instance, TimelineRowsXML::Extent& extent)
{
    CFIndex entries = 0;
    forEachWrittenPath(instance, [&](CFArrayRef) { ++entries; });
    out.openArray(entries == 0);
    forEachWrittenPath(instance, [&](CFArrayRef path) {
        const CFIndex strings = stringsIn(path);
        ++extent.labels;
        extent.longestPath = std::max(extent.longestPath, strings);
        // The label paths of a timeline are shared: one of strings only is written as itself.
        if (strings > 0 && strings == CFArrayGetCount(path)) {
            out.sharedValue(path);
            return;
        }
        out.openArray(strings == 0);
        if (strings == 0)
            return;
        for (CFIndex n = 0; n < CFArrayGetCount(path); ++n) {
            if (const void* element = CFArrayGetValueAtIndex(path, n); isString(element))
                out.string(static_cast<CFStringRef>(element));
        }
        out.close();
    });
    if (entries > 0)
        out.close();
}

bool writeInstance(platform::PropertyListXMLOut& out, const instance_STRUCT& instance, TimelineRowsXML::Extent& extent)
{
    ++extent.instances;
    out.openDictionary(false);
    out.key(keys::start_time.text());
    out.real(instance.start_time);
    out.key(keys::end_time.text());
    out.real(instance.end_time);
    out.key(keys::unique_ID.text());
    writeID(out, instance.unique_ID());
    if (instance.free_text) {
        out.key(keys::instance_note.text());
        out.string(instance.free_text.get());
    }
    if (instance.hasDrawing()) {
        out.key(keys::drawing_data.text());
        if (!out.value(instance.drawing()))
            return false;
    }
    out.key(keys::labels.text());
    writeLabels(out, instance, extent);
    out.close();
    return true;
}

// Gives the row's visible instances and then the row their ids where they have none, as the row
// dictionaries do, as they are written.
bool writeRow(platform::PropertyListXMLOut& out, Time_Line__& timeline, SInt32 row, row_struct& record,
              TimelineRowsXML::Extent& extent)
{
    out.openDictionary(false);
    if (record.name_cf) {
        out.key(keys::row_name.text());
        out.string(record.name_cf.get());
    }
    const SInt32 count = record.c_nu_instances();
    SInt32 firstVisible = 1;
    while (firstVisible <= count && !(record.instance(firstVisible) && record.instance(firstVisible)->is_visible()))
        ++firstVisible;
    const bool visible = firstVisible <= count;
    out.key(keys::instances.text());
    out.openArray(!visible);
    for (SInt32 slot = firstVisible; slot <= count; ++slot) {
        timeline::prefetchAhead(record, slot, count);
        const instance_STRUCT* instance = record.instance(slot);
        if (!instance || !instance->is_visible())
            continue;
        timeline.Set_Instance_Unique_ID_if_0(row, slot);
        if (!writeInstance(out, *instance, extent))
            return false;
    }
    if (visible)
        out.close();
    if (record.unique_ID[0] == 0)
        Unique_ID_Time(record.unique_ID);
    out.key(keys::unique_ID.text());
    writeID(out, record.unique_ID);
    RGBColor colour{};
    timeline.Get_Row_Colour_v2(row, colour);
    out.key(keys::color.text());
    out.openDictionary(false);
    out.key(keys::red.text());
    out.integer(colour.red);
    out.key(keys::green.text());
    out.integer(colour.green);
    out.key(keys::blue.text());
    out.integer(colour.blue);
    out.close();
    out.close();
    return true;
}

}  // namespace

TimelineRowsXML::TimelineRowsXML(Time_Line__& timeline) : timeline_(timeline)
{
    for (SInt32 row = 1; row <= timeline.Get_Number_of_rows(); ++row)
        rows_ += timeline.Get_Handle_to_row_struct(row) ? 1 : 0;
}

const TimelineRowsXML* TimelineRowsXML::of(CFTypeRef value)
{
    return value && CFGetTypeID(value) == kTimelineRowsXMLTypeID ? static_cast<const TimelineRowsXML*>(value) : nullptr;
}

bool TimelineRowsXML::writeXML(platform::PropertyListXMLOut& out) const
{
    written_ = Extent{.rows = rows_};
    out.openArray(rows_ == 0);
    for (SInt32 row = 1; row <= timeline_.Get_Number_of_rows(); ++row) {
        if (row_struct* record = timeline_.Get_Handle_to_row_struct(row); record && !writeRow(out, timeline_, row, *record, written_))
            return false;
    }
    if (rows_ > 0)
        out.close();
    return true;
}

CFTypeID TimelineRowsXML::typeID() const
{
    return kTimelineRowsXMLTypeID;
}
