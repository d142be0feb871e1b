// The XML edit list: writing, reading and importing.
#include "timeline/documents/edit_list_xml.h"

#include "core/text/numbers_text.h"
#include "movie/user_data_text.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/media/qtmovie.h"
#include "platform/xml/xml_stream.h"
#include "model/timeline/instance.h"
#include "model/timeline/time_line.h"
#include "model/timeline/time_transform.h"
#include "model/timeline/timeline_change.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/messages.h"
#include "ui/translation.h"
#include "ui/windows/window_timeline_edits.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <cmath>
#include <queue>
#include <unordered_map>

namespace {

constexpr OSType kCaptureStartKey = 0x43415032;   // 'CAP2'
constexpr SInt32 kHighestKnownWob = 5;
constexpr double kSameStartTolerance = 1e-10;

std::string fixedTen(double value)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 10);
    return std::string(text, result.ptr);
}

std::string whole(long value)
{
    return std::to_string(value);
}

// The capture start of the timeline's movie (its "CAP2" text), or null.
CFRef<CFStringRef> captureStart(const Time_Line__& timeline)
{
    const Source_Movie_Class__* movie = timeline.Get_Source_Movie_Class();
    if (!movie || !movie->qt_movie)
        return {};
    CFStringRef text = nullptr;
    USER_DATA_TEXT__Get_Movie_Text_cf(movie->qt_movie->quickTimeMovie(), kCaptureStartKey, &text);
    return CFRef<CFStringRef>::adopt(text);
}

// The session block: the capture start and the export source, when there is either.
void writeSessionInformation(platform::xml::StreamWriter& out, CFStringRef started, CFStringRef source)
{
    const bool hasSource = source && CFStringGetLength(source) > 0;
    if (!started && !hasSource)
        return;
    out.open("SESSION_INFO");
    out.lineEnd();
    if (started) {
        out.element("start_time", started);
        out.lineEnd();
    }
    if (hasSource) {
        out.element("export_source", source);
        out.lineEnd();
    }
    out.close();
    out.lineEnd();
}

}  // namespace

CFStringRef CAPTURE_HD__Create_SESSION_INFO_String(Movie movie, CFStringRef source)
{
    CFStringRef started = nullptr;
    if (movie)
        USER_DATA_TEXT__Get_Movie_Text_cf(movie, kCaptureStartKey, &started);
    const auto start = CFRef<CFStringRef>::adopt(started);
    if (!start && !(source && CFStringGetLength(source) > 0))
        return nullptr;
    platform::xml::StreamWriter out;
    writeSessionInformation(out, start.get(), source);
    return out.createString();
}

namespace {

// "<label>", its groups from the outermost inwards, its name as "<text>", "</label>".
void writeLabel(platform::xml::StreamWriter& out, CFArrayRef path)
{
    out.open("label");
    out.lineEnd();
    for (CFIndex i = CFArrayGetCount(path) - 1; i >= 1; --i) {
        const auto group = static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, i));
        if (group && CFStringGetLength(group) > 0) {
            out.element("group", group);
            out.lineEnd();
        }
    }
    const auto name = static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, 0));
    if (name && CFStringGetLength(name) > 0) {
        out.element("text", name);
        out.lineEnd();
    }
    out.close();
    out.lineEnd();
}

void writeInstance(platform::xml::StreamWriter& out, const Time_Line__& timeline, SInt32 row, SInt32 slot,
                   long number)
{
    const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, slot);
    out.open("instance");
    out.lineEnd();
    out.element("ID", whole(number));
    out.lineEnd();
    out.element("start", fixedTen(KQWobSave(record->start_time, 0)));
    out.lineEnd();
    out.element("end", fixedTen(KQWobSave(record->end_time, 0)));
    out.lineEnd();
    out.element("code", timeline.Get_Row_Name_cfStr_Ptr(row));
    out.lineEnd();
    for (const auto& label : record->labels) {
        CFArrayRef path = label ? label->c_LABELS_mut_array.get() : nullptr;
        if (path && label->visible && CFArrayGetCount(path) > 0)
            writeLabel(out, path);
    }
    if (record->free_text && CFStringGetLength(record->free_text.get()) > 0) {
        out.element("free_text", record->free_text.get());
        out.lineEnd();
    }
    out.close();
    out.lineEnd();
}

void writeRows(platform::xml::StreamWriter& out, const Time_Line__& timeline)
{
    out.open("ROWS");
    out.lineEnd();
    for (SInt32 row = 1; row <= timeline.Get_Number_of_rows(); ++row) {
        RGBColor colour{};
        timeline.Get_Row_Colour_v2(row, colour);
        out.open("row");
        out.lineEnd();
        out.element("code", timeline.Get_Row_Name_cfStr_Ptr(row));
        out.lineEnd();
        out.element("R", whole(colour.red));
        out.lineEnd();
        out.element("G", whole(colour.green));
        out.lineEnd();
        out.element("B", whole(colour.blue));
        out.lineEnd();
        out.close();
        out.lineEnd();
    }
    out.close();
    out.lineEnd();
}

// Visits every visible instance in start order (see Instances_in_Start_Order), each soon after the
// merge read its start, while its record is still in the cache.
void visitInStartOrder(const Time_Line__& timeline, const std::function<void(SInt32 row, SInt32 slot)>& visit)
{
    struct Head {
        double start;
        SInt32 row;
        SInt32 slot;
    };
    auto later = [](const Head& a, const Head& b) { return a.start != b.start ? a.start > b.start : a.row > b.row; };
    std::priority_queue<Head, std::vector<Head>, decltype(later)> heads(later);
    auto pushNext = [&](SInt32 row, SInt32 from) {
        for (SInt32 slot = from; slot <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++slot) {
            const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, slot);
            if (record && record->is_visible()) {
                heads.push({record->start_time, row, slot});
                return;
            }
        }
    };
    for (SInt32 row = 1; row <= timeline.Get_Number_of_rows(); ++row)
        pushNext(row, 1);
    while (!heads.empty()) {
        const Head head = heads.top();
        heads.pop();
        visit(head.row, head.slot);
        pushNext(head.row, head.slot + 1);
    }
}

void writeEditList(platform::xml::StreamWriter& out, Time_Line__& timeline, CFStringRef source)
{
    timeline.set_time_transform_selector(KQGetRandomWobValue());
    out.open("file");
    out.lineEnd();
    writeSessionInformation(out, captureStart(timeline).get(), source);
    out.open("ALL_INSTANCES");
    out.lineEnd();
    long number = 0;
    visitInStartOrder(timeline, [&](SInt32 row, SInt32 slot) { writeInstance(out, timeline, row, slot, ++number); });
    out.close();
    out.lineEnd();
    out.lineEnd();
    writeRows(out, timeline);
    out.close();
    out.lineEnd();
}

// ---- Reading ----

class ListReader {
public:
    ListReader(std::string_view bytes, EditList& list) : in_(bytes), list_(list) {}

    bool read(EditListFailure& failure)
    {
        if (!in_.nextChild() || !in_.nameIs("file")) {
            if (!in_.failed())
                in_.fail("this is not an XML edit list");
        } else {
            readFile();
        }
        if (!in_.failed() && in_.nextChild())
            in_.fail("more than one list in the file");
        if (in_.failed()) {
            failure = {in_.line(), in_.error()};
            return false;
        }
        return applyTransform(failure);
    }

private:
    void readFile()
    {
        bool wob = false, rows = false, sorts = false, session = false;
        while (!in_.failed() && in_.nextChild()) {
            if (in_.nameIs("wob") && !wob) {
                double value = 0;
                wob = in_.readNumber(value);
                list_.wob = value >= 0 && value < 1e9 ? static_cast<SInt32>(value) : kHighestKnownWob + 1;
            } else if (in_.nameIs("ALL_INSTANCES", true) && !list_.has_instances) {
                list_.has_instances = true;
                readInstances();
            } else if (in_.nameIs("ROWS") && !rows) {
                rows = true;
                readRows();
            } else if (in_.nameIs("SESSION_INFO", true) && !session) {
                session = true;
                readSession();
            } else if (in_.nameIs("SORT_INFO", true) && !sorts) {
                sorts = true;
                readSortTypes();
            } else {
                in_.skip();
            }
        }
    }

    void readInstances()
    {
        while (!in_.failed() && in_.nextChild()) {
            if (!in_.nameIs("instance")) {
                in_.skip();
            } else if (list_.instances.size() >= kMaximumEditListInstances) {
                in_.fail("more than " + std::to_string(kMaximumEditListInstances) + " instances");
            } else {
                lines_.push_back(in_.line());
                readInstance(list_.instances.emplace_back());
            }
        }
    }

    void readInstance(EditListInstance& instance)
    {
        bool freeText = false;
        while (!in_.failed() && in_.nextChild()) {
            if (in_.nameIs("start") && !instance.has_start) {
                instance.has_start = in_.readNumber(instance.start);
            } else if (in_.nameIs("end") && !instance.has_end) {
                instance.has_end = in_.readNumber(instance.end);
            } else if (in_.nameIs("code") && !instance.row) {
                instance.row = CFRef<CFStringRef>::adopt(in_.createText());
            } else if (in_.nameIs("free_text") && !freeText) {
                freeText = true;
                instance.free_text = CFRef<CFStringRef>::adopt(in_.createText());
            } else if (in_.nameIs("label")) {
                readLabel(instance);
            } else {
                in_.skip();
            }
        }
    }

    // The path of one label: its names in reverse order, then its groups in reverse order.
    void readLabel(EditListInstance& instance)
    {
        std::vector<CFRef<CFStringRef>>& groups = groups_;
        std::vector<CFRef<CFStringRef>>& names = names_;
        groups.clear();
        names.clear();
        while (!in_.failed() && in_.nextChild()) {
            const bool name = in_.nameIs("text");
            if (!name && !in_.nameIs("group")) {
                in_.skip();
                continue;
            }
            if (groups.size() + names.size() >= kMaximumEditListPathStrings) {
                in_.fail("a label with more than " + std::to_string(kMaximumEditListPathStrings) + " names and groups");
                return;
            }
            (name ? names : groups).push_back(CFRef<CFStringRef>::adopt(in_.createText()));
        }
        if (in_.failed() || groups.size() + names.size() == 0)
            return;
        if (++labelCount_ > kMaximumEditListLabels) {
            in_.fail("more than " + std::to_string(kMaximumEditListLabels) + " labels");
            return;
        }
        std::vector<const void*>& path = path_;
        path.clear();
        for (auto it = names.rbegin(); it != names.rend(); ++it)
            path.push_back(it->get());
        for (auto it = groups.rbegin(); it != groups.rend(); ++it)
            path.push_back(it->get());
        instance.labels.push_back(CFRef<CFArrayRef>::adopt(
            CFArrayCreate(nullptr, path.data(), static_cast<CFIndex>(path.size()), &kCFTypeArrayCallBacks)));
    }

    void readRows()
    {
        while (!in_.failed() && in_.nextChild()) {
            if (!in_.nameIs("row")) {
                in_.skip();
            } else if (list_.rows.size() >= kMaximumEditListRows) {
                in_.fail("more than " + std::to_string(kMaximumEditListRows) + " rows");
            } else {
                readRow(list_.rows.emplace_back());
            }
        }
    }

    void readRow(EditListRow& row)
    {
        double components[3] = {0, 0, 0};
        bool read[3] = {false, false, false};
        while (!in_.failed() && in_.nextChild()) {
            const int component = in_.nameIs("R") ? 0 : in_.nameIs("G") ? 1 : in_.nameIs("B") ? 2 : -1;
            if (component >= 0 && !read[component]) {
                read[component] = in_.readNumber(components[component]);
            } else if (in_.nameIs("code") && !row.name) {
                row.name = CFRef<CFStringRef>::adopt(in_.createText());
            } else if (in_.nameIs("sort_order") && !row.has_sort_order) {
                row.has_sort_order = in_.readNumber(row.sort_order);
            } else {
                in_.skip();
            }
        }
        auto level = [](double value) { return static_cast<UInt16>(std::clamp(std::trunc(value), 0.0, 65535.0)); };
        row.has_colour = read[0] && read[1];
        row.colour = {level(components[0]), level(components[1]), level(components[2])};
    }

    void readSession()
    {
        while (!in_.failed() && in_.nextChild()) {
            if (in_.nameIs("start_time") && list_.session_start == 0)
                list_.session_start =
                    Capture_Date_Seconds_since_1970(CFRef<CFStringRef>::adopt(in_.createText()).get());
            else
                in_.skip();
        }
    }

    void readSortTypes()
    {
        while (!in_.failed() && in_.nextChild()) {
            if (in_.nameIs("sort_type") && list_.sort_types.size() < kMaximumEditListRows)
                list_.sort_types.push_back(CFRef<CFStringRef>::adopt(in_.createText()));
            else
                in_.skip();
        }
    }

    // Times as the timeline holds them; none may reach the deleted-instance time.
    bool applyTransform(EditListFailure& failure)
    {
        if (list_.wob > kHighestKnownWob)
            return true;   // the import refuses the list as a whole
        for (std::size_t i = 0; i < list_.instances.size(); ++i) {
            EditListInstance& instance = list_.instances[i];
            instance.start = KQWobLoad(instance.start, list_.wob);
            instance.end = KQWobLoad(instance.end, list_.wob);
            for (const double time : {instance.start, instance.end}) {
                if (!std::isfinite(time) || std::fabs(time) >= kInstanceDeletedTime) {
                    failure = {lines_[i], "an instance at 10,000 hours or later"};
                    return false;
                }
            }
        }
        return true;
    }

    platform::xml::StreamReader in_;
    EditList& list_;
    std::vector<std::int64_t> lines_;   // where each instance begins
    std::size_t labelCount_ = 0;
    // The strings of the label being read, kept between labels for their memory.
    std::vector<CFRef<CFStringRef>> groups_, names_;
    std::vector<const void*> path_;
};

// ---- Importing ----

// The instances that lay in the timeline before the import, by row, ordered by requested start.
class ExistingInstances {
public:
    explicit ExistingInstances(const Time_Line__& timeline) : timeline_(timeline) {}

    // The first instance of the row (in slot order) that is not deleted and was requested at the
    // time, or null.
    instance_STRUCT* atStart(SInt32 row, double time)
    {
        const auto& starts = rowStarts(row);
        auto it = std::lower_bound(starts.begin(), starts.end(), time - kSameStartTolerance,
                                   [](const Entry& entry, double t) { return entry.start < t; });
        instance_STRUCT* first = nullptr;
        SInt32 firstSlot = 0;
        for (; it != starts.end() && it->start <= time + kSameStartTolerance; ++it) {
            SInt32 r = 0, slot = 0;
            timeline_.Get_Instance_Position(it->record, r, slot);
            if (!it->record->is_deleted() && (!first || slot < firstSlot)) {
                first = it->record;
                firstSlot = slot;
            }
        }
        return first;
    }

private:
    struct Entry {
        double start;
        instance_STRUCT* record;
    };
    const std::vector<Entry>& rowStarts(SInt32 row)
    {
        if (static_cast<std::size_t>(row) >= rows_.size())
            rows_.resize(static_cast<std::size_t>(row) + 1);
        auto& entry = rows_[static_cast<std::size_t>(row)];
        if (!entry.first) {
            entry.first = true;
            for (SInt32 slot = 1; slot <= timeline_.Get_Number_Of_Instances_In_row_Abs(row); ++slot) {
                instance_STRUCT* record = timeline_.Get_instance_struct_Handle(row, slot);
                if (record && !record->is_deleted())
                    entry.second.push_back({record->requested_start_time, record});
            }
            std::stable_sort(entry.second.begin(), entry.second.end(),
                             [](const Entry& a, const Entry& b) { return a.start < b.start; });
        }
        return entry.second;
    }

    const Time_Line__& timeline_;
    std::vector<std::pair<bool, std::vector<Entry>>> rows_;
};

bool sameSource(const instance_STRUCT& record, CFStringRef source)
{
    const CFStringRef own = record.xml_source_path.get();
    return own && source ? CFEqual(own, source) : (!own && !source);
}

// Without questions, an instance overlapping the times that came from elsewhere counts as present:
// the first such instance of the row, unless an instance of the same source overlaps first.
instance_STRUCT* overlappingFromElsewhere(const Time_Line__& timeline, SInt32 row, double start, double end,
                                          CFStringRef source)
{
    auto meets = [&](double a, double b) { return std::min(a, b) <= end && std::max(a, b) >= start; };
    for (SInt32 slot = 1; slot <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++slot) {
        instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, slot);
        if (!record || record->is_deleted())
            continue;
        if (meets(record->start_time, record->end_time) ||
            meets(record->requested_start_time, record->requested_end_time) ||
            meets(record->undo_start_time, record->undo_end_time))
            return sameSource(*record, source) ? nullptr : record;
    }
    return nullptr;
}

bool addLabels(Time_Line__& timeline, SInt32 row, SInt32 slot, const EditListInstance& instance, bool onlyNew)
{
    bool added = false;
    if (instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, slot))
        record->labels.reserve(record->labels.size() + instance.labels.size());
    for (const auto& path : instance.labels) {
        if (onlyNew && timeline.XLABEL_GROUPS__Get_First_Visible_Label_Position_matching_Array(row, slot, path.get()) > 0)
            continue;
        if (timeline.XLABEL__Add_CF_Array(row, slot, nullptr, 1, 14, 0, path.get(), false) > 0)
            added = true;
    }
    return added;
}

// Seconds by which the movie's capture began after the list's session; with ask, the user may
// decline the shift (0).
double sessionOffset(const EditList& list, const Time_Line__& timeline, SInt32 ask)
{
    const double movieStart = Capture_Date_Seconds_since_1970(captureStart(timeline).get());
    const double offset = list.session_start != 0 && movieStart != 0 ? movieStart - list.session_start : 0;
    if (offset == 0 || !ask)
        return offset;
    Str255 shown{};
    Double_to_pString_F_sig_places(-offset, 15, 1, 1, shown);
    std::memcpy(g_Msg_REPLACE_1, shown, shown[0] + 1u);
    const auto question = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("Offset import times by **1** seconds.")));
    return Msg_cf(kMsgKindYesNo, question.get()) == 1 ? offset : 0;
}

void importInstances(const EditList& list, Time_Line__& timeline, CFStringRef source, SInt32 ask, SInt32 merge,
                     SInt32& instancesChanged)
{
    if (list.instances.empty())
        return;
    if (source)
        timeline.DeleteAllInstancesWithXMLSource(source);
    const double offset = sessionOffset(list, timeline, ask);
    ExistingInstances existing(timeline);
    // Rows by the very string that names them (a list reads each repeated name into one string);
    // rows are only appended meanwhile, so a number once found stays true.
    std::unordered_map<CFStringRef, SInt32> rows;
    for (const EditListInstance& element : list.instances) {
        if (!element.has_start || !element.has_end || !element.row)
            continue;
        auto [known, added] = rows.try_emplace(element.row.get(), 0);
        if (added)
            known->second = timeline.Get_or_Add_row_with_Name_cf(element.row.get());
        const SInt32 row = known->second;
        if (row == 0)
            continue;
        double start = element.start - offset, end = element.end - offset;
        instance_STRUCT* present = existing.atStart(row, std::min(start, end));
        if (!present && ask == 0)
            present = overlappingFromElsewhere(timeline, row, start, end, source);
        if (present) {
            SInt32 r = 0, slot = 0;
            timeline.Get_Instance_Position(present, r, slot);
            const bool dropped = timeline.drop_instances_below_zero() && end < 0;
            if (!dropped && !present->manually_edited && addLabels(timeline, r, slot, element, true))
                instancesChanged = 1;
            continue;
        }
        start += timeline.xml_import_time_shift();
        end += timeline.xml_import_time_shift();
        if (timeline.drop_instances_below_zero() && end < 0)
            continue;
        const SInt32 slot = merge ? timeline.Add_Instance(row, start, end, 1, 0)
                                  : timeline.Add_Instance_by_making_room(row, start, end, 1, 0);
        if (slot == 0)
            continue;
        instancesChanged = 1;
        instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, slot);
        record->xml_auto_import = 1;
        if (element.free_text)
            record->free_text =
                CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, element.free_text.get()));
        addLabels(timeline, row, slot, element, false);
        timeline.SetXMLSourcePath(row, slot, source);
    }
}

void importRows(const EditList& list, Time_Line__& timeline, SInt32& rowsChanged)
{
    for (const EditListRow& element : list.rows) {
        const SInt32 row = element.name ? timeline.Get_or_Add_row_with_Name_cf(element.name.get()) : 0;
        if (row == 0)
            continue;
        if (element.has_colour) {
            RGBColor colour{};
            timeline.Get_Row_Colour_v2(row, colour);
            if (colour.red != element.colour.red || colour.green != element.colour.green ||
                colour.blue != element.colour.blue) {
                timeline.Set_Row_Colour_v2(row, element.colour);
                rowsChanged = 1;
            }
        }
        if (element.has_sort_order)
            timeline.Sort_order_XML__set(row, element.sort_order);
    }
}

}  // namespace

double Capture_Date_Seconds_since_1970(CFStringRef text)
{
    if (!text)
        return 0;
    const std::string date = CFStringToUTF8(text);
    std::tm parts{};
    int hundredths = 0, consumed = 0;
    char sign = '+';
    int zoneHours = 0, zoneMinutes = 0;
    auto zone = [&](const char* rest) {
        return std::sscanf(rest, " %c%2d%2d%n", &sign, &zoneHours, &zoneMinutes, &consumed) == 3 &&
               (sign == '+' || sign == '-') && rest[consumed] == '\0';
    };
    if (std::sscanf(date.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                    &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &consumed) != 6)
        return 0;
    const char* rest = date.c_str() + consumed;
    if (rest[0] == '.') {
        int digits = 0;
        if (std::sscanf(rest, ".%2d%n", &hundredths, &digits) != 1 || digits != 3)
            return 0;
        rest += digits;
    } else if (std::isdigit(static_cast<unsigned char>(rest[0])) && std::isdigit(static_cast<unsigned char>(rest[1]))) {
        // The hundredths written straight after the seconds, as the import library writes them.
        hundredths = (rest[0] - '0') * 10 + (rest[1] - '0');
        rest += 2;
    }
    if (!zone(rest))
        return 0;
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    const std::time_t seconds = timegm(&parts);
    const int zoneSeconds = (zoneHours * 60 + zoneMinutes) * 60 * (sign == '-' ? -1 : 1);
    return static_cast<double>(seconds - zoneSeconds) + hundredths / 100.0;
}

std::vector<std::pair<SInt32, SInt32>> Instances_in_Start_Order(const Time_Line__& timeline)
{
    std::size_t total = 0;
    for (SInt32 row = 1; row <= timeline.Get_Number_of_rows(); ++row)
        total += static_cast<std::size_t>(timeline.Get_Number_Of_Instances_In_row_Abs(row));
    std::vector<std::pair<SInt32, SInt32>> order;
    order.reserve(total);
    visitInStartOrder(timeline, [&](SInt32 row, SInt32 slot) { order.emplace_back(row, slot); });
    return order;
}

CFMutableStringRef KQTimelineToXML(Time_Line__* timeline, CFStringRef export_source)
{
    if (!timeline)
        return nullptr;
    platform::xml::StreamWriter out;
    writeEditList(out, *timeline, export_source);
    return out.createString();
}

std::string XML_Edit_List_File_Bytes(Time_Line__& timeline)
{
    platform::xml::StreamWriter out;
    writeEditList(out, timeline, nullptr);
    return out.utf16Bytes();
}

bool Read_XML_Edit_List(std::string_view bytes, EditList& list, EditListFailure& failure)
{
    list = EditList{};
    if (bytes.size() > kMaximumEditListBytes) {
        failure = {1, "the file is larger than an edit list may be"};
        return false;
    }
    if (!ListReader(bytes, list).read(failure)) {
        list = EditList{};
        return false;
    }
    return true;
}

SInt32 KQImportXML(const EditList& list, Time_Line__& timeline, CFStringRef source_path, SInt32 ask, SInt32 merge,
                   SInt32& instances_changed, SInt32& rows_changed)
{
    timeline.set_time_transform_selector(list.wob);
    if (list.wob > kHighestKnownWob) {
        timeline.set_time_transform_selector(0);
        Msg(PSTR("This timeline file cannot be opened by this version.  Please upgrade to the latest version."));
        return 0;
    }
    const SInt32 quiet = timeline.suppress_change_notices();
    timeline.set_suppress_change_notices(1);
    timeline.set_is_importing_xml(1);
    importInstances(list, timeline, source_path, ask, merge, instances_changed);
    importRows(list, timeline, rows_changed);
    for (const auto& type : list.sort_types) {
        if (type && CFStringCompare(type.get(), CFSTR("sort order"), kCFCompareCaseInsensitive) == kCFCompareEqualTo)
            timeline.Sort_TiLi_Rows_by__Sort_order_XML();
    }
    timeline.set_is_importing_xml(0);
    timeline.set_suppress_change_notices(quiet);
    postTimelinesReread();
    NOTIFICATION__Timeline_Instances_have_been_modified(timeline.ns_window());
    return 1;
}
