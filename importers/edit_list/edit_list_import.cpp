#include "importers/edit_list/edit_list_import.h"

#include "importers/shared/import_failures.h"
#include "importers/shared/imported_items.h"
#include "importers/shared/provider_files.h"
#include "importers/import_library/timeline_rows_by_name.h"

#include "core/text/numbers_text.h"
#include "core/text/translation.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "diagnostics/analytics_reporter.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "movie/player/file_chooser.h"
#include "platform/appkit/services/file_data.h"
#include "platform/cf/encoding.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_order.h"

#include <optional>
#include <string_view>
#include <unordered_set>

namespace {

constexpr SInt32 kNewTimeline = 1;
constexpr SInt32 kFrontTimeline = 2;
constexpr SInt32 kYesNoCancel = 548;

// Fields of one text, read from a running position: each runs to the next tab, line feed or
// carriage return, which is consumed.
class FieldReader {
public:
    explicit FieldReader(const std::u16string& text) : text_(text) {}

    std::optional<std::u16string> next()
    {
        if (at_ >= text_.size())
            return std::nullopt;
        const std::size_t end = text_.find_first_of(u"\t\n\r", at_);
        std::u16string field = text_.substr(at_, end == std::u16string::npos ? std::u16string::npos : end - at_);
        at_ = end == std::u16string::npos ? text_.size() : end + 1;
        return field;
    }
    // Past the next carriage return or line feed; false when there is none.
    bool skipLine()
    {
        const std::size_t end = text_.find_first_of(u"\n\r", at_);
        if (end == std::u16string::npos)
            return false;
        at_ = end + 1;
        return true;
    }

private:
    const std::u16string& text_;
    std::size_t at_ = 0;
};

CFRef<CFStringRef> editListString(const std::u16string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
        nullptr, reinterpret_cast<const UniChar*>(text.data()), static_cast<CFIndex>(text.size())));
}

double editListSeconds(const std::u16string& field)
{
    double seconds = 0;
    Get_seconds_from_Hours_Min_Secs_Hundredths_cfStr(editListString(field).get(), &seconds);
    return seconds;
}

long editListNumber(const std::u16string& field) { return CFStringGetIntValue(editListString(field).get()); }

// Where the lines of an edit list go: into a timeline, or into counts that bound them (and end the
// reading once past a bound).
class TimelineLines {
public:
    explicit TimelineLines(Time_Line__& timeline) : timeline_(timeline), rows_(timeline) {}
    SInt32 row(const std::u16string& name) { return rows_.row(name); }
    SInt32 instance(SInt32 row, const std::u16string& start, const std::u16string& end)
    {
        return timeline_.Add_Instance(row, editListSeconds(start), editListSeconds(end), 0, 0);
    }
    void label(SInt32 row, SInt32 instance, const std::u16string& label)
    {
        const auto text = editListString(label);
        const void* one[] = {text.get()};
        const auto path = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, one, 1, &kCFTypeArrayCallBacks));
        timeline_.XLABEL__Add_CF_Array(row, instance, nullptr, 1, 14, 0, path.get());
    }

    bool done() const { return false; }

private:
    Time_Line__& timeline_;
    TimelineRowsByName rows_;
};

class CountedLines {
public:
    SInt32 row(const std::u16string& name)
    {
        if (rows_.size() <= kMaximumImportedRows)
            rows_.insert(name);
        return 0;
    }
    SInt32 instance(SInt32, const std::u16string&, const std::u16string&)
    {
        ++instances_;
        return 0;
    }
    void label(SInt32, SInt32, const std::u16string&) { ++labels_; }
    bool done() const { return !withinBounds(); }
    bool withinBounds() const
    {
        return rows_.size() <= kMaximumImportedRows && instances_ <= kMaximumImportedInstances &&
               labels_ <= kMaximumImportedLabels;
    }

private:
    std::unordered_set<std::u16string> rows_;
    std::size_t instances_ = 0;
    std::size_t labels_ = 0;
};

// One line to the lines' target; false when the import ends here.
template <typename Target>
bool readLine(FieldReader& fields, Target& target)
{
    auto start = fields.next();
    if (start && start->empty())
        start = fields.next();
    if (!start || start->empty())
        return false;
    const auto end = fields.next();
    if (!end || end->empty())
        return false;
    const auto name = fields.next();
    if (!name)
        return false;
    const SInt32 row = target.row(*name);
    const auto number = fields.next();
    if (number && editListNumber(*number) > 0) {
        const SInt32 instance = target.instance(row, *start, *end);
        const auto count = fields.next();
        for (long n = count ? editListNumber(*count) : 0; n > 0; --n) {
            const auto label = fields.next();
            if (!label)
                return false;
            target.label(row, instance, *label);
        }
    }
    return fields.skipLine();
}

template <typename Target>
void readLines(CFStringRef text, Target& target)
{
    FieldReader fields(text->characters());
    if (fields.skipLine()) {
        while (!target.done() && readLine(fields, target)) {
        }
    }
}

CFRef<CFStringRef> decoded(std::string_view bytes, CFStringEncoding encoding)
{
    if (encoding == kCFStringEncodingUTF8 && bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    return CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(bytes.data()),
                                                             static_cast<CFIndex>(bytes.size()), encoding,
                                                             encoding == kCFStringEncodingUnicode));
}

// The front timeline window, or a new one; null when cancelled or none could be made.
WindowRef targetWindow()
{
    if (WindowRef front = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW)) {
        CFStringRef title = nullptr;
        std::ignore = CopyWindowTitleAsCFString_(front, &title);
        const auto held = CFRef<CFStringRef>::adopt(title);
        const auto question = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(
            nullptr, 0, KQTranslate(CFSTR("Import the edit list into a new timeline? No imports it into \"**1**\"."),
                                    nullptr)));
        CFStringFindAndReplace(question.get(), CFSTR("**1**"), held ? held.get() : CFSTR(""),
                               CFRangeMake(0, CFStringGetLength(question.get())), 0);
        const SInt32 answer = Msg_cf(kYesNoCancel, static_cast<CFStringRef>(question.get()));
        if (answer == kFrontTimeline)
            return front;
        if (answer != kNewTimeline)
            return nullptr;
    }
    WindowRef made = newTimelineWindow();
    if (!made)
        Msg(KQTranslate(CFSTR("Could not create Timeline window."), nullptr));
    return made;
}

}  // namespace

CFRef<CFStringRef> EDIT_LIST_File_v2__Read_Text(const std::string& path)
{
    std::string bytes;
    if (platform::readRegularFile(path, kMaximumEditListTextBytes, bytes) != platform::FileReadFailure::none)
        return {};
    for (CFStringEncoding encoding :
         {kCFStringEncodingUTF8, kCFStringEncodingUnicode, kCFStringEncodingMacRoman, kCFStringEncodingASCII}) {
        auto text = decoded(bytes, encoding);
        if (text && CFStringFind(text.get(), CFSTR("start time"), 0).location != kCFNotFound)
            return text;
    }
    return {};
}

SInt32 IMPORT___Edit_List_into_Timline_from_CFString_y703(WindowRef window, CFStringRef text)
{
    if (!text)
        return -1;
    if (CFStringGetLength(text) == 0)
        return -2;
    if (Time_Line__* timeline = timelineOfWindow(window))
        EDIT_LIST__Read_into_Timeline(*timeline, text);
    return 0;
}

void EDIT_LIST__Read_into_Timeline(Time_Line__& timeline, CFStringRef text)
{
    TimelineLines target(timeline);
    readLines(text, target);
    EDIT_LIST__Fit_Timeline_to_Instances(timeline);
}

bool EDIT_LIST__Within_Bounds(CFStringRef text)
{
    CountedLines counts;
    readLines(text, counts);
    return counts.withinBounds();
}

void EDIT_LIST__Fit_Timeline_to_Instances(Time_Line__& timeline)
{
    timeline.Completely_Sort_out_All_instances_with_Rationalisation(0);
    timeline.Set_Fake_Movie_Time_to_lastest_end_time_instance();
    double start = 0;
    double play = 0;
    double end = timeline.Get_Source_Movie_or_Fake_Duration_secs();
    timeline.Set_Movie_Times(start, play, end, 0);
    timeline.Note_Change(kTimelineChangeRows);
}

SInt32 Open_and_Import_EDIT_LIST_File_v2(const std::string& path)
{
    const CFRef<CFStringRef> text = EDIT_LIST_File_v2__Read_Text(path);
    if (!text) {
        IMPORT__Tell_Failure(CFSTR("This file does not look like an Edit list."));
        return 1;
    }
    if (!EDIT_LIST__Within_Bounds(text.get())) {
        IMPORT__Tell_Failure(CFSTR("This edit list has more than 10,000 rows, 1,000,000 instances or 4,000,000 labels, "
                                   "more than one import takes."));
        return 1;
    }
    const WindowRef front = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW);
    WindowRef window = targetWindow();
    if (!window)
        return 1;
    ShowWindow_(window);
    SelectWindow_manual(window);
    const Time_Line__* timeline = timelineOfWindow(window);
    const long before = timeline ? timeline->count_number_of_instances_in_timeline() : 0;
    IMPORT___Edit_List_into_Timline_from_CFString_y703(window, text.get());
    if (IMPORT__Nothing_Imported(window, window != front, before, path, CFSTR("edit list")))
        return 1;
    KQAnalyticsReporter::logInfoWithOp_func("import", "Excel_Edit_List");
    return 0;
}

void IMPORT___Data_or_Edit_LIST()
{
    const std::string prompt = CFStringToUTF8(KQTranslate(CFSTR("Import edit list"), nullptr));
    const std::string path = NAVIGATION_SERVICES__Choose_File_Path(prompt, 0);
    if (!path.empty())
        Open_and_Import_EDIT_LIST_File_v2(path);
}
