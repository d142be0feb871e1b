// The CSV timecode log.
#include "timeline/documents/csv_timecode_log.h"

#include "core/text/string_files.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "importers/csv/csv_export_accessory.h"
#include "movie/timecode.h"
#include "platform/appkit/services/local_navigation.h"
#include "platform/appkit/controls/prompt.h"
#include "timeline/documents/edit_list_xml.h"
#include "timeline/documents/save_panels.h"
#include "model/timeline/instance.h"
#include "model/timeline/labels.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"

#include <filesystem>

namespace {

// Line breaks, and with tab the tab itself, become spaces.
std::u16string csvLogValue(CFStringRef text, bool tab)
{
    std::u16string value;
    if (!text)
        return value;
    value.resize(static_cast<std::size_t>(CFStringGetLength(text)));
    CFStringGetCharacters(text, {0, CFStringGetLength(text)}, reinterpret_cast<UniChar*>(value.data()));
    for (char16_t& c : value)
        if (c == u'\r' || c == u'\n' || (tab && c == u'\t'))
            c = u' ';
    return value;
}

class CsvLogWriter {
public:
    explicit CsvLogWriter(bool tab) : tab_(tab) {}

    // The first field of a record: no separator before it.
    void first(CFStringRef value) { append(value, false); }
    void next(CFStringRef value) { append(value, true); }
    void next(const std::u16string& value) { appendValue(value, true); }
    void endRecord() { text_ += u"\t \r"; started_ = false; }
    const std::u16string& text() const { return text_; }
    bool tab() const { return tab_; }

private:
    void append(CFStringRef value, bool separated) { appendValue(csvLogValue(value, tab_), separated); }
    void appendValue(const std::u16string& value, bool separated)
    {
        if (separated && started_)
            text_ += tab_ ? u'\t' : u',';
        started_ = true;
        if (tab_) {
            text_ += value;
            return;
        }
        text_ += u'"';
        for (char16_t c : value) {
            if (c == u'"')
                text_ += u'"';
            text_ += c;
        }
        text_ += u'"';
    }

    bool tab_;
    bool started_ = false;
    std::u16string text_;
};

// The label's path from its outermost group to its name: "(O) (G) N".
std::u16string csvLabelField(const xLabels_class__& label, bool tab)
{
    CFArrayRef path = label.c_LABELS_mut_array.get();
    const CFIndex count = path ? CFArrayGetCount(path) : 0;
    std::u16string field;
    for (CFIndex n = count - 1; n >= 1; --n) {
        field += u'(';
        field += csvLogValue(static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, n)), tab);
        field += u") ";
    }
    if (count > 0)
        field += csvLogValue(static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, 0)), tab);
    return field;
}

CFRef<CFStringRef> csvTimecodeAt(Movie movie, double seconds)
{
    CFStringRef text = nullptr;
    TIMECODE__Get_TimeCode_at_Movie_Seconds_cf(movie, seconds, 1, text);
    return CFRef<CFStringRef>::adopt(text);
}

void writeCsvLogRecord(CsvLogWriter& log, const Time_Line__& timeline, Movie movie, SInt32 row, SInt32 slot)
{
    const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, slot);
    const CFRef<CFStringRef> start = csvTimecodeAt(movie, record->start_time);
    const CFRef<CFStringRef> end = csvTimecodeAt(movie, record->end_time);
    if (start)
        log.first(start.get());
    if (end)
        log.next(end.get());
    log.next(CFRef<CFStringRef>::adopt(timeline.Get_Row_Name_cfStr(row)).get());
    for (const auto& label : record->labels) {
        const bool hasPath = label && label->c_LABELS_mut_array && CFArrayGetCount(label->c_LABELS_mut_array.get()) > 0;
        if (hasPath && label->visible)
            log.next(csvLabelField(*label, log.tab()));
    }
    if (record->free_text && CFStringGetLength(record->free_text.get()) > 0)
        log.next(record->free_text.get());
    log.endRecord();
}

std::string csvPanelText(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, nullptr));
}

// The path with the extension of the separator: a name ending in the other one gets this one.
std::string csvPathWithSeparatorExtension(std::string path, bool tab)
{
    std::filesystem::path file(path);
    const std::string wanted = std::string(".") + CSV_Export_Extension(tab);
    const std::string other = std::string(".") + CSV_Export_Extension(!tab);
    if (file.extension() == other)
        return file.replace_extension(wanted).string();
    if (file.extension() != wanted)
        return path + wanted;
    return path;
}

}  // namespace

CFMutableStringRef CSV_Timecode_Log__make_string_of_TimeCodes_codes_Labels_and_freetext(WindowRef window, bool tab)
{
    Time_Line__* timeline = timelineOfWindow(window);
    Movie movie = timeline ? timeline->Get_Source_QuickTime_Movie() : nullptr;
    if (!movie)
        return nullptr;
    CsvLogWriter log(tab);
    for (const auto& [row, slot] : Instances_in_Start_Order(*timeline))
        if (timeline->Get_instance_struct_Handle(row, slot)->selected)
            writeCsvLogRecord(log, *timeline, movie, row, slot);
    const std::u16string& text = log.text();
    CFMutableStringRef result = CFStringCreateMutable(nullptr, 0);
    CFStringAppendCharacters(result, reinterpret_cast<const UniChar*>(text.data()), static_cast<CFIndex>(text.size()));
    return result;
}

std::string FILE__SAVE_PANEL__CSV_Timecode_Log__1104(CFStringRef name, CFStringRef title, CFStringRef message,
                                                     bool& tab)
{
    platform::SavePanelRequest request;
    request.title = csvPanelText(title);
    request.message = message ? csvPanelText(message) : std::string();
    request.proposedName = csvPanelText(name);
    request.requiredExtension = CSV_Export_Extension(User_Defaults__Get_Flag__CSV_export__Tab_or_comma_delimited());
    platform::kq_useLocalNavigationWithKey(request, KQLocalNavigationLocation1Key);
    request.accessory = CSV_Export_Accessory_View();
    platform::SavePanelAnswer answer;
    const SInt32 result = KQSaveRunModal(request, nullptr, &answer);
    platform::kq_setLocalNavigationWithKey(answer, KQLocalNavigationLocation1Key);
    tab = CSV_Export_Accessory_Store_Choice(answer.accessory);
    return result == 1 ? csvPathWithSeparatorExtension(answer.path, tab) : std::string();
}

void CSV_Timecode_Log__DoMenu()
{
    const WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW);
    Time_Line__* timeline = window ? timelineOfWindow(window) : nullptr;
    if (!timeline) {
        Msg(PSTR("Please open a Timeline window first."));
        return;
    }
    SInt32 row = 0, instance = 0;
    timeline->Get_First_Selected_Instance_in_Timeline(row, instance);
    if (instance == 0) {
        Msg(PSTR("Please select an instance."));
        return;
    }
    bool tab = true;
    const std::string path = FILE__SAVE_PANEL__CSV_Timecode_Log__1104(CFSTR("CSV Timecode Log"),
                                                                      CFSTR("Save CSV Timecode Log"), nullptr, tab);
    if (path.empty())
        return;
    const auto log = CFRef<CFMutableStringRef>::adopt(
        CSV_Timecode_Log__make_string_of_TimeCodes_codes_Labels_and_freetext(window, tab));
    if (!log) {
        Msg(PSTR("The timeline has no movie, so no timecode log was written."));
        return;
    }
    if (FILE__Write_String_to_Path_as_Unicode(path, log.get()) != 0)
        Msg(PSTR("An error occurred while saving this file."));
}
