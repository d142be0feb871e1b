#include "importers/xos/xos_paste.h"

#include "importers/shared/import_failures.h"

#include "importers/shared/clipboard_text.h"
#include "importers/shared/import_timelines.h"
#include "importers/shared/imported_items.h"
#include "importers/nba/nba_web_import.h"
#include "importers/nba/nba_web_rows.h"

#include "core/window_types.h"
#include "diagnostics/analytics_reporter.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_order.h"
#include "ui/windows/window_timeline_edits.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

SInt32 g_XOS__Coach_Comments_Position = -1;

namespace {

constexpr std::u16string_view kXosCommentTitle = u"06 COACHES COMMENT";
constexpr std::size_t kXosLengthCharacters = 12;
constexpr std::size_t kXosFirstClipField = 2;
constexpr std::size_t kXosFirstLabelField = 4;
constexpr std::size_t kXosRowNameLength = 3;
constexpr double kXosFramesPerSecond = 30;
constexpr double kXosNoLength = -999;

// Calls the visitor with the number and view of each part of the text between separators.
template <typename Visit>
void xosEachPart(std::u16string_view text, char16_t separator, Visit visit)
{
    for (std::size_t from = 0, part = 0;; ++part) {
        const std::size_t end = text.find(separator, from);
        visit(part, text.substr(from, end == text.npos ? text.npos : end - from));
        if (end == text.npos)
            return;
        from = end + 1;
    }
}

// The parts of the text between separators, as views into it.
void xosSplit(std::u16string_view text, char16_t separator, std::vector<std::u16string_view>& parts)
{
    parts.clear();
    xosEachPart(text, separator, [&](std::size_t, std::u16string_view part) { parts.push_back(part); });
}

// Calls the handler with each line: carriage returns end lines; a line feed, alone or after one,
// does too.
template <typename Handler>
void xosEachLine(std::u16string_view text, Handler handler)
{
    for (std::size_t from = 0;;) {
        const std::size_t end = text.find_first_of(u"\r\n", from);
        handler(text.substr(from, end == text.npos ? text.npos : end - from));
        if (end == text.npos)
            return;
        from = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
    }
}

// A clip's field by its number in the line (the first clip field is 2), empty past its end.
std::u16string_view xosFieldOf(const std::vector<std::u16string_view>& clip, std::size_t field)
{
    const std::size_t index = field - kXosFirstClipField;
    return index < clip.size() ? clip[index] : std::u16string_view();
}

CFRef<CFStringRef> xosRowNameOf(const std::vector<std::u16string_view>& clip)
{
    return nba_web::stringOf(xosFieldOf(clip, 3).substr(0, kXosRowNameLength));
}

// Seconds of a 12-character length at 30 frames a second, never below 0.
double xosSecondsOf(std::u16string_view t)
{
    const auto number = [&](std::size_t at) {
        const auto digit = [&](std::size_t i) { return i < t.size() && t[i] >= u'0' && t[i] <= u'9' ? t[i] - u'0' : 0; };
        return 10 * digit(at) + digit(at + 1);
    };
    const double seconds = 3600.0 * number(0) + 60.0 * number(3) + number(6) + number(9) / kXosFramesPerSecond;
    return seconds < 0 ? 0 : seconds;
}

SInt32 xosLastRowNamed(const Time_Line__& timeline, CFStringRef name)
{
    for (SInt32 row = timeline.Get_Number_of_rows(); row >= 1; --row)
        if (CFStringRef category = timeline.Get_Row_Name_cfStr_Ptr(row); category && CFStringCompare(category, name, 0) == 0)
            return row;
    return 1;
}

SInt32 xosGroupOf(std::size_t field)
{
    const auto at = static_cast<SInt32>(field);
    const bool beforeComment = g_XOS__Coach_Comments_Position >= 0 && at < g_XOS__Coach_Comments_Position;
    return beforeComment ? at - 3 : at - 4;
}

void xosLabelClip(WindowRef window, Time_Line__& timeline, const std::vector<std::u16string_view>& clip, SInt32 row,
                  SInt32 instance)
{
    const std::size_t fields = clip.size() + kXosFirstClipField;
    for (std::size_t field = kXosFirstLabelField; field < fields; ++field) {
        const std::u16string_view characters = xosFieldOf(clip, field);
        if (characters.empty())
            continue;
        const CFRef<CFStringRef> text = nba_web::stringOf(characters);
        if (static_cast<SInt32>(field) == g_XOS__Coach_Comments_Position) {
            FREE_TEXT__Add_To_Instance(window, row, instance, text.get());
            continue;
        }
        const auto group = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("Group" + std::to_string(xosGroupOf(field))));
        const void* path[] = {text.get(), group.get()};
        const auto labelPath = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, path, 2, &kCFTypeArrayCallBacks));
        timeline.XLABEL__Add_CF_Array(row, instance, text.get(), 1, 14, 0, labelPath.get());
    }
}

}  // namespace

SInt32 isStringNumber(CFStringRef text)
{
    const nba_web::Text characters = nba_web::textOf(text);
    if (characters.empty())
        return 0;
    for (char16_t c : characters)
        if (c >= u':')
            return 0;
    return 1;
}

SInt32 XOS__Convert_time_string_to_long(CFStringRef text, double& seconds)
{
    seconds = text ? xosSecondsOf(text->characters()) : kXosNoLength;
    return 0;
}

std::vector<std::u16string_view> XOS_Tab_Del__Clip_Lines(std::u16string_view text)
{
    std::vector<std::u16string_view> clips;
    // A line's fields are looked at as they come, never held.
    xosEachLine(text, [&](std::u16string_view line) {
        std::size_t fields = 0;
        bool clipLength = false;
        xosEachPart(line, u'\t', [&](std::size_t f, std::u16string_view field) {
            if (f >= kXosFirstClipField && field.starts_with(kXosCommentTitle))
                g_XOS__Coach_Comments_Position = static_cast<SInt32>(f);
            clipLength = clipLength || (f == 2 && field.size() == kXosLengthCharacters);
            fields = f + 1;
        });
        if (fields >= 5 && clipLength)
            clips.push_back(line);
    });
    return clips;
}

std::vector<std::u16string_view> XOS_Tab_Del__Clip_Fields(std::u16string_view clip)
{
    std::vector<std::u16string_view> fields;
    xosSplit(clip, u'\t', fields);
    fields.erase(fields.begin(), fields.begin() + std::min<std::size_t>(kXosFirstClipField, fields.size()));
    return fields;
}

SInt32 XOS_Tab_Del__Convert_to_Import_Class(const std::vector<std::u16string_view>& clips, generic_IMPORT_class*& items)
{
    const auto count = static_cast<SInt32>(clips.size());
    items = new generic_IMPORT_class(count);
    double start = 0;
    for (SInt32 i = 0; i < count; ++i) {
        const std::vector<std::u16string_view> clip = XOS_Tab_Del__Clip_Fields(clips[static_cast<std::size_t>(i)]);
        const double length = xosSecondsOf(xosFieldOf(clip, 2));
        XOS__Add_single_instance_to_import_class(1, xosRowNameOf(clip).get(), start, start + length, nullptr, i, items);
        start += length;
    }
    return 0;
}

SInt32 XOS_Tab_Del__add_groups_and_labels(const std::vector<std::u16string_view>& clips)
{
    WindowRef window = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW);
    Time_Line__* timeline = window ? timelineOfWindow(window) : nullptr;
    if (!timeline)
        return 0;
    std::map<SInt32, SInt32> clipsOfRow;
    for (const std::u16string_view line : clips) {
        const std::vector<std::u16string_view> clip = XOS_Tab_Del__Clip_Fields(line);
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
    const std::vector<std::u16string_view> clips = XOS_Tab_Del__Clip_Lines(text ? text->characters() : std::u16string_view());
    if (clips.empty()) {
        IMPORT__Tell_No_Data_On_Clipboard(CFSTR("XOS playlist"));
        return 0;
    }
    IMPORT_NBA_PLAY_BY_PLAY__Create_Timeline(CFSTR("XOS Import"));
    generic_IMPORT_class* converted = nullptr;
    XOS_Tab_Del__Convert_to_Import_Class(clips, converted);
    const std::unique_ptr<generic_IMPORT_class> items(converted);
    if (const SInt32 error = NBA_Play_By_Play__Paste_Stats__copy_Instances_into_Timeline(items.get(), nullptr))
        return error;
    XOS_Tab_Del__add_groups_and_labels(clips);
    KQAnalyticsReporter::logInfoWithOp_func("import", "Paste_Playlist_Data");
    return 0;
}
