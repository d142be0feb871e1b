#include "importers/nhl/nhl_fixed_columns.h"

#include "importers/shared/import_failures.h"

#include "importers/shared/clipboard_text.h"
#include "importers/shared/imported_items.h"
#include "importers/nhl/nhl_report_rows.h"

#include "core/event_pump.h"
#include "core/text/translation.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/cf/string.h"
#include "ui/dialogs/alerts.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_layouts.h"
#include "ui/windows/window_order.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

constexpr SInt32 kColumnPeriods = 3;
constexpr std::size_t kColumnTimeLength = 5;
constexpr std::size_t kColumnEvent = 18;
constexpr std::size_t kColumnTeam = 3;
constexpr std::size_t kColumnStrength = 24;
constexpr std::size_t kColumnDescription = 26;
constexpr std::size_t kColumnShortestShiftLine = 47;
constexpr std::size_t kColumnLongestOneColumnLine = 90;
constexpr std::size_t kColumnClockLength = 8;
constexpr std::size_t kColumnLongestPlayerName = 254;
constexpr double kColumnPeriodSeconds = 1200;
constexpr double kColumnDuplicateTolerance = 0.00001;
constexpr SInt32 kColumnScreenUpdateNests = 10;
constexpr long kColumnStaggerStep = 225;

CFStringRef columnNoData() { return CFSTR("Could not find any suitable NHL data in the clipboard to import."); }

bool isColumnDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isColumnLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool isColumnWhite(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00A0' || c == u'\r' || c == u'\n'; }

std::u16string_view columnTrimmed(std::u16string_view text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isColumnWhite(text[first]))
        ++first;
    while (last > first && isColumnWhite(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::u16string columnUpper(std::u16string text)
{
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    return text;
}

bool columnHolds(const std::u16string& text, const char16_t* sought) { return columnUpper(text).find(sought) != std::u16string::npos; }

// The first runs between spaces, full stops and commas (the number, the period and the time are
// all that is read of them), counted from 1.
constexpr std::size_t kColumnWordsRead = 3;
std::vector<std::u16string_view> columnWords(std::u16string_view line)
{
    std::vector<std::u16string_view> found;
    std::size_t from = 0;
    for (std::size_t at = 0; at <= line.size() && found.size() < kColumnWordsRead; ++at) {
        if (at < line.size() && line[at] != u' ' && line[at] != u'.' && line[at] != u',')
            continue;
        if (at > from)
            found.push_back(line.substr(from, at - from));
        from = at + 1;
    }
    return found;
}

std::optional<long> columnInteger(std::u16string_view word)
{
    if (word.empty() || word.size() > 9 || !std::ranges::all_of(word, isColumnDigit))
        return std::nullopt;
    long value = 0;
    for (char16_t c : word)
        value = value * 10 + (c - u'0');
    return value;
}

// The position just after word 3's first occurrence in the line; none without word 3.
std::optional<std::size_t> columnAfterTime(std::u16string_view line)
{
    const std::vector<std::u16string_view> found = columnWords(line);
    if (found.size() < 3)
        return std::nullopt;
    const std::size_t at = line.find(found[2]);
    if (at == std::u16string::npos)
        return std::nullopt;
    return at + found[2].size();
}

void showColumnMessage(CFStringRef text) { IMPORT__Tell_Failure_As_Is(text); }

WindowRef nthPeriodTimeline(SInt32 n) { return Get_Nth_Window_of_Type(n, TIMELINE_WINDOW); }

CFRef<CFStringRef> columnPeriodTitle(SInt32 n)
{
    return CFRef<CFStringRef>::adopt(
        CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@ %d"), KQTranslate(CFSTR("Period"), nullptr), n));
}

// A clock time hh:mm:ss at the position as seconds into the period; none when incomplete.
std::optional<double> columnClockAt(const std::u16string& part, std::size_t at)
{
    if (at + kColumnClockLength > part.size())
        return std::nullopt;
    for (std::size_t i : {0, 1, 3, 4, 6, 7})
        if (!isColumnDigit(part[at + i]))
            return std::nullopt;
    if (part[at + 2] != u':' || part[at + 5] != u':')
        return std::nullopt;
    const auto two = [&](std::size_t i) { return (part[at + i] - u'0') * 10 + (part[at + i + 1] - u'0'); };
    return kColumnPeriodSeconds - (two(0) * 3600 + two(3) * 60 + two(6));
}

std::size_t columnFirstDigit(const std::u16string& text, std::size_t from)
{
    for (std::size_t at = from; at < text.size(); ++at)
        if (isColumnDigit(text[at]))
            return at;
    return std::u16string::npos;
}

void tidyColumnTimelines(bool full)
{
    for (SInt32 n = 1; n <= kColumnPeriods; ++n) {
        WindowRef window = nthPeriodTimeline(n);
        if (!window)
            continue;
        if (full) {
            Tidy_up_Timeline_after_import_TL(window, true);
            continue;
        }
        Tidy_up_Timeline_after_import_TL_no_sort(window, 0);
        if (Time_Line__* timeline = timelineOfWindow(window))
            timeline->Sort_TiLi_Rows_by_Name();
    }
    core::handlePendingEvents();
    Stagger_Windows_of_Type(TIMELINE_WINDOW, kColumnStaggerStep);
}

// The clipboard's text after the common checks; null (the message shown) when the import stops.
CFRef<CFStringRef> columnClipboardText()
{
    CFRef<CFStringRef> text = IMPORT__Copy_Clipboard_Text();
    if (!text) {
        showColumnMessage(columnNoData());
        return {};
    }
    if (IMPORT___NHL_SHIFT__Check_Existing_Timelines_are_in_the_correct_layer() != 0)
        return {};
    return text;
}

}  // namespace

std::vector<std::u16string_view> NHL_Fixed_Column_Lines(std::u16string_view text)
{
    std::vector<std::u16string_view> found;
    std::size_t from = 0;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at < text.size() && text[at] != u'\r' && text[at] != u'\n')
            continue;
        if (at > from)
            found.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    return found;
}

SInt32 IMPORT___NHL_PLAY_by_PLAY__Is_row_a_Data_Row(std::u16string_view line)
{
    const std::vector<std::u16string_view> found = columnWords(line);
    if (found.size() < 3)
        return 0;
    const auto number = columnInteger(found[0]);
    const auto period = columnInteger(found[1]);
    return number && *number > 0 && period && *period >= 1 && *period <= kColumnPeriods ? 1 : 0;
}

SInt32 IMPORT___NHL_PLAY_by_PLAY___get_instance_time_from_row(std::u16string_view line, long& seconds)
{
    seconds = -999;
    const std::vector<std::u16string_view> found = columnWords(line);
    if (found.size() < 3 || found[2].size() != kColumnTimeLength || found[2][2] != u':')
        return -1;
    const auto at = [&](std::size_t i) { return isColumnDigit(found[2][i]) ? found[2][i] - u'0' : 0; };
    seconds = std::max(0, 600 * at(0) + 60 * at(1) + 10 * at(3) + at(4));
    return 0;
}

std::u16string IMPORT___NHL_PLAY_by_PLAY___get_code_name(std::u16string_view line)
{
    const auto end = columnAfterTime(line);
    if (!end || *end + kColumnEvent >= line.size())
        return {};
    const std::u16string_view event = line.substr(*end, kColumnEvent);
    const std::u16string_view team = line.substr(*end + kColumnEvent, kColumnTeam);
    if (team.find(u"N/A") != std::u16string_view::npos)
        return std::u16string(columnTrimmed(event));
    std::u16string code(columnTrimmed(team));
    code += u": ";
    code += columnTrimmed(event);
    return std::u16string(columnTrimmed(code));
}

SInt32 IMPORT___NHL_PLAY_by_PLAY___get_instance_times_adjusted_with_lead_and_lag(long time, double& start,
                                                                                  double& end,
                                                                                  const std::u16string& code)
{
    double lead = 3;
    double lag = 5;
    if (columnHolds(code, u"FACE-OFF"))
        lag = 7;
    if (columnHolds(code, u"HIT") || columnHolds(code, u"GIVEAWAY") || columnHolds(code, u"TAKEAWAY"))
        lead = 5;
    if (columnHolds(code, u"HIT"))
        lag = 5;
    if (columnHolds(code, u"GIVEAWAY") || columnHolds(code, u"TAKEAWAY"))
        lag = 10;
    if (columnHolds(code, u"SHOT") || columnHolds(code, u"BLOCKED SHOT")) {
        lead = 10;
        lag = 3;
    }
    if (columnHolds(code, u"STOPPAGE") || columnHolds(code, u"GOAL") || columnHolds(code, u"PANALTY")) {
        lead = 7;
        lag = 2;
    }
    start = std::max(0.0, static_cast<double>(time) - lead);
    end = std::max(0.0, static_cast<double>(time) + lag);
    return 0;
}

namespace {

// Each label of a data row as a view of it: its strength unless it holds a dash, then each piece of
// its description between commas and full stops.
template <typename Visit>
void forEachColumnLabel(std::u16string_view line, Visit visit)
{
    const auto end = columnAfterTime(line);
    if (!end || *end + kColumnDescription >= line.size())
        return;
    const std::u16string_view strength = line.substr(*end + kColumnStrength, 2);
    if (strength.find(u'-') == std::u16string_view::npos)
        visit(strength);
    const std::u16string_view description = line.substr(*end + kColumnDescription);
    for (std::size_t from = 0; from < description.size();) {
        const std::size_t at = std::min(description.find_first_of(u",.", from), description.size());
        if (at > from)
            visit(description.substr(from, at - from));
        from = at + 1;
    }
}

}  // namespace

SInt32 IMPORT___NHL_PLAY_by_PLAY___Store_Labels(std::vector<std::u16string>& labels, std::u16string_view line)
{
    forEachColumnLabel(line, [&](std::u16string_view label) { labels.emplace_back(label); });
    return 0;
}

SInt32 IMPORT___NHL_PLAY_by_PLAY_Paste_Stats__Custom(const std::vector<std::u16string_view>& lines,
                                                      std::unique_ptr<generic_IMPORT_class>& list)
{
    const auto rows = std::ranges::count_if(lines, [](std::u16string_view line) {
        return IMPORT___NHL_PLAY_by_PLAY__Is_row_a_Data_Row(line) == 1;
    });
    list = std::make_unique<generic_IMPORT_class>(static_cast<SInt32>(rows));
    // Each item takes its labels as its line is read: those of the line, then after a goal the
    // lines up to the next data row.
    const auto addLabel = [](generic_import_item_class& item, std::u16string_view label) {
        item.Add_Label(NHL_String(columnTrimmed(label)).get());
    };
    SInt32 next = 0;
    bool goal = false;
    generic_import_item_class* labelled = nullptr;
    for (const std::u16string_view line : lines) {
        if (IMPORT___NHL_PLAY_by_PLAY__Is_row_a_Data_Row(line) != 1) {
            if (goal && labelled)
                addLabel(*labelled, line);
            continue;
        }
        const SInt32 index = next++;
        labelled = nullptr;
        long time = 0;
        if (IMPORT___NHL_PLAY_by_PLAY___get_instance_time_from_row(line, time) != 0)
            continue;
        const std::u16string code = IMPORT___NHL_PLAY_by_PLAY___get_code_name(line);
        generic_import_item_class* item = list->Item(index);
        if (code.empty() || !item)
            continue;
        goal = code.find(u"GOAL") != std::u16string::npos;
        item->Set_Row_Name(NHL_String(code).get());
        item->timeline_number = static_cast<SInt32>(columnInteger(columnWords(line)[1]).value_or(0));
        IMPORT___NHL_PLAY_by_PLAY___get_instance_times_adjusted_with_lead_and_lag(time, item->start_time,
                                                                                  item->end_time, code);
        labelled = item;
        forEachColumnLabel(line, [&](std::u16string_view label) { addLabel(*item, label); });
    }
    return 0;
}

SInt32 IMPORT___NHL_PLAY_by_PLAY_Paste_Stats__copy_Instances_into_3_Timelines(generic_IMPORT_class* list)
{
    if (!list)
        return -1;
    IMPORT___NHL_SHIFT__Create_Three_Timelines___1_for_each_Period__if_necesary();
    list->Add_Instances_to_Timelines();
    tidyColumnTimelines(true);
    return 0;
}

SInt32 IMPORT___NHL_PLAY_by_PLAY_Paste_Stats()
{
    const CFRef<CFStringRef> text = columnClipboardText();
    if (!text)
        return -1;
    std::unique_ptr<generic_IMPORT_class> list;
    IMPORT___NHL_PLAY_by_PLAY_Paste_Stats__Custom(NHL_Fixed_Column_Lines(text->characters()), list);
    if (!list || list->Room() == 0) {
        showColumnMessage(columnNoData());
        return 0;
    }
    IMPORT___NHL_PLAY_by_PLAY_Paste_Stats__copy_Instances_into_3_Timelines(list.get());
    return 0;
}

std::vector<std::pair<std::u16string, SInt32>> NHL_SHIFT__Column_Parts(const std::vector<std::u16string_view>& lines)
{
    std::vector<std::pair<std::u16string, SInt32>> parts;
    for (const std::u16string_view line : lines) {
        if (line.size() < kColumnShortestShiftLine)
            continue;
        std::u16string left(line.size() <= kColumnLongestOneColumnLine ? line : line.substr(0, line.size() / 2));
        if (!left.empty())
            parts.emplace_back(std::move(left), 1);
    }
    for (const std::u16string_view line : lines) {
        if (line.size() <= kColumnLongestOneColumnLine)
            continue;
        const std::size_t from = line.size() / 2 + 1;
        std::u16string right(line.substr(from, line.size() - 1 - from));
        if (!right.empty())
            parts.emplace_back(std::move(right), 2);
    }
    return parts;
}

SInt32 IMPORT___NHL_SHIFT__get_row_type(const std::u16string& part)
{
    if (std::ranges::count(part, u':') == 4)
        return 2;
    return std::ranges::count(part, u'(') + std::ranges::count(part, u')') == 2 ? 1 : 0;
}

SInt32 IMPORT___NHL_SHIFT__Get_Player_Name_pStr(const std::u16string& part, std::u16string& name)
{
    const auto kept = [](char16_t c) { return isColumnLetter(c) || c == u'(' || c == u')'; };
    const auto first = std::ranges::find_if(part, kept);
    const auto last = std::find_if(part.rbegin(), part.rend(), kept);
    name.clear();
    if (first != part.end())
        name.assign(first, last.base());
    if (name.size() > kColumnLongestPlayerName)
        name.resize(kColumnLongestPlayerName);
    return 0;
}

SInt32 IMPORT___NHL_SHIFT__Get__Period__Instance_start_secs__Instance_end_secs__Label(const std::u16string& part,
                                                                                      SInt32& period, double& start,
                                                                                      double& end,
                                                                                      std::u16string& label)
{
    label.clear();
    const std::size_t at = part.find_first_of(u"123");
    if (at == std::u16string::npos)
        return -1;
    period = part[at] - u'0';
    const std::size_t first = columnFirstDigit(part, at + 1);
    const std::size_t second = first == std::u16string::npos ? first : columnFirstDigit(part, first + kColumnClockLength);
    const auto firstClock = first == std::u16string::npos ? std::nullopt : columnClockAt(part, first);
    const auto secondClock = second == std::u16string::npos ? std::nullopt : columnClockAt(part, second);
    if (!firstClock || !secondClock)
        return -1;
    end = *firstClock;
    start = *secondClock;
    for (std::size_t letter = second + kColumnClockLength; letter < part.size(); ++letter) {
        if (!isColumnLetter(part[letter]))
            continue;
        if (letter + 1 < part.size())
            label = part.substr(letter, 2);
        break;
    }
    return 0;
}

SInt32 IMPORT___NHL_SHIFT__Add_Instance(SInt32 period, const std::u16string& name, double start, double end,
                                       const std::u16string& label)
{
    if (period == 0 || name.empty() || (start == 0 && end == 0))
        return -1;
    WindowRef window = nthPeriodTimeline(period);
    Time_Line__* timeline = window ? timelineOfWindow(window) : nullptr;
    if (!timeline)
        return 0;
    const SInt32 row = timeline->Get_or_Add_row_with_Name_cf(NHL_String(name).get());
    if (row <= 0)
        return 0;
    const double from = std::min(start, end);
    const double to = std::max(start, end);
    if (timeline->Is_There_an_Instance_with_these_start_and_end_Times(row, from, to, kColumnDuplicateTolerance, 0))
        return 0;
    const SInt32 instance = timeline->Add_Instance(row, from, to, 0, 0);
    if (instance > 0 && !label.empty())
        timeline->XLABEL__Add_CF_Array(row, instance, NHL_String(label).get(), 1, 0, 0, nullptr);
    return 0;
}

SInt32 NHL_SHIFT__Read_Column_Parts(const std::vector<std::u16string_view>& lines)
{
    SInt32 added = 0;
    bool timelinesMade = false;
    std::u16string player;
    SInt32 column = 1;
    for (const auto& [part, partColumn] : NHL_SHIFT__Column_Parts(lines)) {
        if (partColumn != column) {
            column = partColumn;
            player.clear();
        }
        const SInt32 type = IMPORT___NHL_SHIFT__get_row_type(part);
        if (type == 1) {
            IMPORT___NHL_SHIFT__Get_Player_Name_pStr(part, player);
            continue;
        }
        SInt32 period = 0;
        double start = 0;
        double end = 0;
        std::u16string label;
        if (type != 2 || player.empty() ||
            IMPORT___NHL_SHIFT__Get__Period__Instance_start_secs__Instance_end_secs__Label(part, period, start, end,
                                                                                           label) != 0)
            continue;
        if (!std::exchange(timelinesMade, true))
            IMPORT___NHL_SHIFT__Create_Three_Timelines___1_for_each_Period__if_necesary();
        if (IMPORT___NHL_SHIFT__Add_Instance(period, player, start, end, label) == 0)
            ++added;
    }
    return added;
}

SInt32 IMPORT___NHL_SHIFT__Paste_Stats()
{
    const CFRef<CFStringRef> text = columnClipboardText();
    if (!text)
        return -1;
    if (NHL_SHIFT__Read_Column_Parts(NHL_Fixed_Column_Lines(text->characters())) == 0)
        showColumnMessage(columnNoData());
    tidyColumnTimelines(false);
    return 0;
}

void IMPORT___NHL_SHIFT__Create_Three_Timelines___1_for_each_Period__if_necesary()
{
    WindowRef previous = nullptr;
    for (SInt32 n = 1; n <= kColumnPeriods; ++n) {
        if (WindowRef existing = nthPeriodTimeline(n)) {
            previous = existing;
            continue;
        }
        WindowRef window = newTimelineWindow();
        if (!window)
            return;
        std::ignore = SetWindowTitleWithCFString_(window, columnPeriodTitle(n).get());
        if (!previous) {
            Disable_Screen_Updates(kColumnScreenUpdateNests);
            ShowWindow_(window);
            if (Time_Line__* timeline = timelineOfWindow(window))
                timeline->Ask_Window(kTimelineChangeRedraw | kTimelineChangeAtOnce);
            Enable_Screen_Updates(kColumnScreenUpdateNests);
        } else {
            ShowWindow_(window);
            SendBehind_(window, previous);
        }
        previous = window;
    }
}

SInt32 IMPORT___NHL_SHIFT__Check_Existing_Timelines_are_in_the_correct_layer()
{
    for (SInt32 n = 1; n <= kColumnPeriods; ++n) {
        const auto title = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("Period %d"), n));
        WindowRef window = Get_WindowPtr_with_Title(title.get());
        if (!window || Get_Nth_layer_position_of_window_for_Type(window) == n)
            continue;
        const auto message = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(
            nullptr, nullptr, CFSTR("The window 'Period %d' is not in the correct layer for this import."), n));
        showColumnMessage(message.get());
        return -1;
    }
    return 0;
}
