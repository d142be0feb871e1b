#include "importers/xos_paste.h"

#include "importers/import_failures.h"

#include "importers/clipboard_text.h"
#include "importers/import_timelines.h"
#include "importers/imported_items.h"
#include "importers/nba_web_import.h"
#include "importers/nba_web_rows.h"

#include "core/window_types.h"
#include "diagnostics/analytics_reporter.h"
#include "model/timeline/time_line.h"
#include "model/timeline/window_timeline.h"
#include "ui/messages.h"
#include "ui/window_order.h"

#include <map>
#include <memory>
#include <string>

SInt32 g_XOS__Coach_Comments_Position = -1;

namespace {

using nba_web::Text;

constexpr std::u16string_view kXosCommentTitle = u"06 COACHES COMMENT";
constexpr std::size_t kXosLengthCharacters = 12;
constexpr CFIndex kXosFirstClipField = 2;
constexpr CFIndex kXosFirstLabelField = 4;
constexpr std::size_t kXosRowNameLength = 3;
constexpr double kXosFramesPerSecond = 30;
constexpr double kXosNoLength = -999;

std::vector<Text> xosSplit(std::u16string_view text, char16_t separator)
{
    std::vector<Text> parts;
    for (std::size_t from = 0;;) {
        const std::size_t end = text.find(separator, from);
        parts.emplace_back(text.substr(from, end == text.npos ? text.npos : end - from));
        if (end == text.npos)
            return parts;
        from = end + 1;
    }
}

// Carriage returns end lines; a line feed, alone or after one, does too.
std::vector<Text> xosLinesOf(Text text)
{
    Text joined;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n')
            continue;
        joined.push_back(text[at] == u'\n' ? u'\r' : text[at]);
    }
    return xosSplit(joined, u'\r');
}

CFStringRef xosFieldOf(CFArrayRef clip, CFIndex field)
{
    const CFIndex index = field - kXosFirstClipField;
    return index >= 0 && index < CFArrayGetCount(clip) ? static_cast<CFStringRef>(CFArrayGetValueAtIndex(clip, index))
                                                       : nullptr;
}

CFRef<CFStringRef> xosRowNameOf(CFArrayRef clip)
{
    return nba_web::stringOf(nba_web::textOf(xosFieldOf(clip, 3)).substr(0, kXosRowNameLength));
}

double xosLengthOf(CFArrayRef clip)
{
    double seconds = 0;
    XOS__Convert_time_string_to_long(xosFieldOf(clip, 2), seconds);
    return seconds;
}

SInt32 xosLastRowNamed(const Time_Line__& timeline, CFStringRef name)
{
    for (SInt32 row = timeline.Get_Number_of_rows(); row >= 1; --row)
        if (CFStringRef category = timeline.Get_Row_Name_cfStr_Ptr(row); category && CFStringCompare(category, name, 0) == 0)
            return row;
    return 1;
}

SInt32 xosGroupOf(CFIndex field)
{
    const bool beforeComment = g_XOS__Coach_Comments_Position >= 0 && field < g_XOS__Coach_Comments_Position;
    return static_cast<SInt32>(beforeComment ? field - 3 : field - 4);
}

void xosLabelClip(WindowRef window, Time_Line__& timeline, CFArrayRef clip, SInt32 row, SInt32 instance)
{
    const CFIndex fields = CFArrayGetCount(clip) + kXosFirstClipField;
    for (CFIndex field = kXosFirstLabelField; field < fields; ++field) {
        CFStringRef text = xosFieldOf(clip, field);
        if (!text || CFStringGetLength(text) == 0)
            continue;
        if (field == g_XOS__Coach_Comments_Position) {
            FREE_TEXT__Add_To_Instance(window, row, instance, text);
            continue;
        }
        const auto group = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("Group" + std::to_string(xosGroupOf(field))));
        const void* path[] = {text, group.get()};
        const auto labelPath = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, path, 2, &kCFTypeArrayCallBacks));
        timeline.XLABEL__Add_CF_Array(row, instance, text, 1, 14, 0, labelPath.get());
    }
}

}  // namespace

SInt32 isStringNumber(CFStringRef text)
{
    const Text characters = nba_web::textOf(text);
    if (characters.empty())
        return 0;
    for (char16_t c : characters)
        if (c >= u':')
            return 0;
    return 1;
}

SInt32 XOS__Convert_time_string_to_long(CFStringRef text, double& seconds)
{
    if (!text) {
        seconds = kXosNoLength;
        return 0;
    }
    const Text t = nba_web::textOf(text);
    const auto number = [&](std::size_t at) {
        const auto digit = [&](std::size_t i) { return i < t.size() && t[i] >= u'0' && t[i] <= u'9' ? t[i] - u'0' : 0; };
        return 10 * digit(at) + digit(at + 1);
    };
    seconds = 3600.0 * number(0) + 60.0 * number(3) + number(6) + number(9) / kXosFramesPerSecond;
    if (seconds < 0)
        seconds = 0;
    return 0;
}

SInt32 XOS_Tab_Del__Convert_to_CFArray(CFStringRef text, CFMutableArrayRef& clips)
{
    if (!clips)
        clips = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (const Text& line : xosLinesOf(nba_web::textOf(text))) {
        const std::vector<Text> fields = xosSplit(line, u'\t');
        for (std::size_t f = kXosFirstClipField; f < fields.size(); ++f)
            if (fields[f].starts_with(kXosCommentTitle))
                g_XOS__Coach_Comments_Position = static_cast<SInt32>(f);
        if (fields.size() < 5 || fields[2].size() != kXosLengthCharacters)
            continue;
        const auto clip = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (std::size_t f = kXosFirstClipField; f < fields.size(); ++f)
            CFArrayAppendValue(clip.get(), nba_web::stringOf(fields[f]).get());
        CFArrayAppendValue(clips, clip.get());
    }
    return 0;
}

SInt32 XOS_Tab_Del__Convert_CFArray_to_Import_Class(CFArrayRef clips, generic_IMPORT_class*& items)
{
    const SInt32 count = clips ? static_cast<SInt32>(CFArrayGetCount(clips)) : 0;
    items = new generic_IMPORT_class(count);
    double start = 0;
    for (SInt32 i = 0; i < count; ++i) {
        const auto clip = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(clips, i));
        const double length = xosLengthOf(clip);
        XOS__Add_single_instance_to_import_class(1, xosRowNameOf(clip).get(), start, start + length, nullptr, i, items);
        start += length;
    }
    return 0;
}

SInt32 XOS_Tab_Del__add_groups_and_labels(CFArrayRef clips)
{
    WindowRef window = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW);
    Time_Line__* timeline = window ? timelineOfWindow(window) : nullptr;
    if (!timeline || !clips)
        return 0;
    std::map<SInt32, SInt32> clipsOfRow;
    for (CFIndex i = 0; i < CFArrayGetCount(clips); ++i) {
        const auto clip = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(clips, i));
        const SInt32 row = xosLastRowNamed(*timeline, xosRowNameOf(clip).get());
        xosLabelClip(window, *timeline, clip, row, ++clipsOfRow[row]);
    }
    return 0;
}

SInt32 XOS_Tab_Del__Import()
{
    g_XOS__Coach_Comments_Position = -1;
    const CFRef<CFStringRef> text = IMPORT__Copy_Clipboard_Text();
    if (!text) {
        IMPORT__Log_Failure(CFSTR("Could not find any suitable XOS data in the clipboard to import."));
        Msg(CFSTR("Could not find any suitable XOS data in the clipboard to import."));
        return 0;
    }
    return XOS_Tab_Del__Import_Text(text.get());
}

SInt32 XOS_Tab_Del__Import_Text(CFStringRef text)
{
    g_XOS__Coach_Comments_Position = -1;
    CFMutableArrayRef made = nullptr;
    XOS_Tab_Del__Convert_to_CFArray(text, made);
    const auto clips = CFRef<CFMutableArrayRef>::adopt(made);
    if (!clips || CFArrayGetCount(clips.get()) == 0) {
        IMPORT__Tell_No_Data_On_Clipboard(CFSTR("XOS playlist"));
        return 0;
    }
    IMPORT_NBA_PLAY_BY_PLAY__Create_Timeline(CFSTR("XOS Import"));
    generic_IMPORT_class* converted = nullptr;
    XOS_Tab_Del__Convert_CFArray_to_Import_Class(clips.get(), converted);
    const std::unique_ptr<generic_IMPORT_class> items(converted);
    if (const SInt32 error = NBA_Play_By_Play__Paste_Stats__copy_Instances_into_Timeline(items.get(), nullptr))
        return error;
    XOS_Tab_Del__add_groups_and_labels(clips.get());
    KQAnalyticsReporter::logInfoWithOp_func("import", "Paste_Playlist_Data");
    return 0;
}
