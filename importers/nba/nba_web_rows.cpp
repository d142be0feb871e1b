#include "importers/nba/nba_web_rows.h"

#include "importers/shared/imported_items.h"
#include "importers/shared/pasted_report_text.h"

#include "core/text/translation.h"
#include "core/window_types.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/services/user_defaults.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_layouts.h"
#include "ui/windows/window_order.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>

long g_NBA_Play_By_Play_Import_lead_time = 2;
long g_NBA_Play_By_Play_Import_lag_time = 5;
long g_NBA_Play_By_Play__Adjust_for_revised_time = 0;

namespace nba_web {

namespace {

char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

bool isTime(std::u16string_view t)
{
    switch (t.size()) {
    case 4:
        return isDigit(t[0]) && t[1] == u':' && isDigit(t[2]) && isDigit(t[3]);
    case 5:
        return isDigit(t[0]) && isDigit(t[1]) && t[2] == u':' && isDigit(t[3]) && isDigit(t[4]);
    case 7:
        return isDigit(t[0]) && isDigit(t[1]) && t[2] == u':' && isDigit(t[3]) && isDigit(t[4]) && t[5] == u'.' &&
               t[6] >= u'0';
    default:
        return false;
    }
}

bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return lower(x) == lower(y);
           });
}

bool startsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix)
{
    return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

Lines words(std::u16string_view text)
{
    Lines result;
    std::size_t from = 0;
    for (;;) {
        const std::size_t space = text.find(u' ', from);
        result.emplace_back(text.substr(from, space == std::u16string_view::npos ? text.npos : space - from));
        if (space == std::u16string_view::npos)
            return result;
        from = space + 1;
    }
}

Text textOf(CFStringRef text) { return text ? text->characters() : Text(); }

CFRef<CFStringRef> stringOf(std::u16string_view text)
{
    return CFRef<CFStringRef>::adopt(
        CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(text.data()),
                                     static_cast<CFIndex>(text.size())));
}

Lines linesOf(CFArrayRef array)
{
    Lines lines;
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
        const auto line = static_cast<CFStringRef>(CFArrayGetValueAtIndex(array, i));
        lines.push_back(line && CFGetTypeID(line) == CFStringGetTypeID() ? textOf(line) : Text());
    }
    return lines;
}

}  // namespace nba_web

using namespace nba_web;

namespace {

constexpr CFIndex kShortestPaste = 10;
constexpr std::u16string_view kChangePeriod = u"change_period";
constexpr std::u16string_view kEndOf = u"End of ";
constexpr std::size_t kShortestEventRow = 8;

void showCleaningFailure()
{
    Msg(KQTranslate(CFSTR("An error occured while processing the copied data. Please ensure that you have only "
                          "copied text."),
                    nullptr));
}

bool isSubstitution(std::u16string_view line)
{
    const Lines split = words(line);
    if (split.size() < 5)
        return false;
    for (std::size_t i = 1; i + 3 < split.size(); ++i) {
        if (equalsIgnoringCase(split[i], u"Substitution"))
            return true;
    }
    return false;
}

// The cell boundaries as line ends, quotes as spaces; the non-breaking spaces of the page removed.
void normaliseCharacters(Text& text)
{
    std::erase(text, u'\u00A0');
    for (char16_t& c : text) {
        if (c == u'\t' || c == u'\n')
            c = u'\r';
        else if (c == u'"')
            c = u' ';
    }
}

// The cells of a cleaned text, read from the front as the passes go so that no pass holds two
// whole lists of them: each kept as where it is in the text, eight bytes a cell (rowsOf takes no
// text of 2^32 characters or more).
class Cells {
public:
    explicit Cells(std::u16string_view text) : text_(text) {}

    bool empty() const { return cells_.empty(); }
    std::size_t size() const { return cells_.size(); }
    std::u16string_view front() const { return view(cells_.front()); }
    std::u16string_view back() const { return view(cells_.back()); }
    std::u16string_view operator[](std::size_t at) const { return view(cells_[at]); }
    std::u16string_view takeFront()
    {
        const std::u16string_view first = front();
        cells_.pop_front();
        return first;
    }
    // A cell: a view into the text, or an empty one.
    void push_back(std::u16string_view cell) { cells_.push_back(spanOf(cell)); }
    void emplace_back() { cells_.emplace_back(); }
    // No cells, of the same text.
    Cells emptied() const { return Cells(text_); }

private:
    struct Span {
        std::uint32_t at = 0;
        std::uint32_t size = 0;
    };
    std::u16string_view view(Span span) const { return text_.substr(span.at, span.size); }
    Span spanOf(std::u16string_view cell) const
    {
        return cell.empty() ? Span{} : Span{static_cast<std::uint32_t>(cell.data() - text_.data()), static_cast<std::uint32_t>(cell.size())};
    }

    std::u16string_view text_;
    std::deque<Span> cells_;
};

Cells splitLines(std::u16string_view text)
{
    Cells lines(text);
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = text.find(u'\r', from);
        lines.push_back(text.substr(from, end == std::u16string_view::npos ? std::u16string_view::npos : end - from));
        if (end == std::u16string_view::npos)
            return lines;
        from = end + 1;
    }
}

// Points rows ("[...]" lines) and period ends. A points row taken out of the lines is no longer
// their neighbour.
void pointsPass(Cells& lines, Rows& rows)
{
    Cells kept = lines.emptied();
    while (!lines.empty()) {
        std::u16string_view line = lines.takeFront();
        if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
            line = line.substr(1, line.size() - 2);
            if (lines.size() >= 2) {
                if (lines.front().size() < 2) {
                    if (!kept.empty()) {
                        rows.points.push_back(rows.row(line, kept.back()));
                        continue;
                    }
                } else if (!kept.empty() && isTime(kept.back())) {
                    rows.points.push_back(rows.row(kept.back(), line));
                    rows.found = true;
                    continue;
                }
            }
        } else if (startsWithIgnoringCase(line, kEndOf)) {
            rows.points.push_back({.periodChange = true});
        }
        kept.push_back(line);
    }
    lines = std::move(kept);
}

// A line still to look at, and the number of "(" in it.
struct PendingLine {
    explicit PendingLine(std::u16string_view whole) : text(whole), opens(static_cast<std::size_t>(std::ranges::count(text, u'('))) {}
    PendingLine(std::u16string_view part, std::size_t count) : text(part), opens(count) {}

    std::u16string_view text;
    std::size_t opens = 0;
};

// Where a line holding two records splits: after its first ")" when it has two "(" (any side), else
// at the second space after its first colon when it has two colons outside parentheses. Gives the
// end of the first record and the start of the second; only the text up to the split is read.
bool splitRecord(std::u16string_view line, std::size_t opens, std::size_t& leftEnd, std::size_t& rightStart, bool& needsSide)
{
    if (opens >= 2) {
        const std::size_t close = line.find(u')');
        if (close == Text::npos || close + 2 >= line.size())
            return false;   // nothing follows the first record: splitting it would give itself again
        leftEnd = close + 1;
        rightStart = close + 2;
        needsSide = false;
        return true;
    }
    int depth = 0;
    int colons = 0;
    std::size_t firstColon = Text::npos;
    for (std::size_t k = 0; k < line.size() && colons < 2; ++k) {
        if (line[k] == u'(')
            ++depth;
        else if (line[k] == u')')
            depth = std::max(depth - 1, 0);
        else if (line[k] == u':' && depth == 0 && colons++ == 0)
            firstColon = k;
    }
    if (colons < 2)
        return false;
    const std::size_t firstSpace = line.find(u' ', firstColon);
    const std::size_t secondSpace = firstSpace == Text::npos ? Text::npos : line.find(u' ', firstSpace + 1);
    if (secondSpace == Text::npos)
        return false;
    leftEnd = secondSpace;
    rightStart = secondSpace + 1;
    needsSide = true;
    return true;
}

// Lines holding two records become two records, each beside its own copy of the time. The walk
// goes on at the second line of each replacement, as when the lines are replaced in place: the
// replacement's later lines wait on a stack before the lines not yet walked, and the rest of a
// line of many records stays a view of it, so that many such lines, or one long line, take linear
// time.
void twoRecordPass(Cells& lines)
{
    Cells done = lines.emptied();
    std::vector<PendingLine> waiting;
    const auto more = [&] { return !waiting.empty() || !lines.empty(); };
    const auto next = [&] { return waiting.empty() ? lines.front() : waiting.back().text; };
    const auto take = [&] {
        if (waiting.empty())
            return PendingLine(lines.takeFront());
        const PendingLine line = waiting.back();
        waiting.pop_back();
        return line;
    };
    while (more()) {
        const PendingLine line = take();
        const std::u16string_view text = line.text;
        std::size_t leftEnd = 0;
        std::size_t rightStart = 0;
        bool needsSide = false;
        const bool timeBefore = !done.empty() && isTime(done.back());
        const bool timeAfter = more() && isTime(next());
        const int side = timeBefore ? -1 : timeAfter ? 1 : 0;
        if (!splitRecord(text, line.opens, leftEnd, rightStart, needsSide) || (needsSide && side == 0)) {
            done.push_back(text);
            continue;
        }
        const std::u16string_view left = text.substr(0, leftEnd);
        const auto leftOpens = static_cast<std::size_t>(std::ranges::count(text.substr(0, rightStart), u'('));
        const PendingLine right(text.substr(rightStart), line.opens - leftOpens);
        // The replacement after its first line, which is done, in reverse: the walk takes the
        // last waiting first.
        const auto later = [&waiting](auto&&... pieces) { (waiting.push_back(PendingLine(pieces)), ...); };
        if (side == -1) {
            const std::u16string_view time = done.back();
            done.push_back(time);
            later(std::u16string_view(), time, right, std::u16string_view(), left);
        } else if (side == 1) {
            const std::u16string_view time = next();
            done.push_back(left);
            later(std::u16string_view(), right, time, std::u16string_view(), time);
        } else {
            done.push_back(left);
            later(std::u16string_view(), right, std::u16string_view());
        }
    }
    lines = std::move(done);
}

// An assist line gets a copy of its shot's time on its own side; the walk goes on at the line after
// it.
void assistPass(Cells& lines, Rows& rows)
{
    Cells done = lines.emptied();
    while (!lines.empty()) {
        const std::u16string_view line = lines.takeFront();
        if (startsWithIgnoringCase(line, u"Assist:") && lines.size() >= 2) {
            if (isTime(lines.front())) {
                done.push_back(lines.front());
                done.emplace_back();
                rows.found = true;
            } else if (done.size() >= 2 && isTime(done[done.size() - 2])) {
                const std::u16string_view time = done[done.size() - 2];
                done.emplace_back();
                done.push_back(time);
                rows.found = true;
            }
        }
        done.push_back(line);
    }
    lines = std::move(done);
}

void rowPass(Cells& lines, Rows& rows)
{
    std::optional<std::u16string_view> previous;
    while (!lines.empty()) {
        const std::u16string_view line = lines.takeFront();
        const bool timeBefore = previous && isTime(*previous);
        const bool timeAfter = !lines.empty() && isTime(lines.front());
        if (startsWithIgnoringCase(line, kEndOf)) {
            rows.substitutions.push_back({.periodChange = true});
            rows.events.push_back({.periodChange = true});
        } else if (isSubstitution(line)) {
            if (timeBefore) {
                rows.substitutions.push_back(rows.row(*previous, line));
                rows.found = true;
            }
            if (lines.size() >= 2 && timeAfter) {
                rows.substitutions.push_back(rows.row(line, lines.front()));
                rows.found = true;
            }
        } else if (line.size() >= kShortestEventRow && (timeBefore || timeAfter)) {
            rows.events.push_back(timeBefore ? rows.row(*previous, line) : rows.row(line, lines.front()));
            rows.found = true;
        }
        previous = line;
    }
}

}  // namespace

Rows nba_web::rowsOf(std::u16string_view cleaned)
{
    Rows rows{cleaned};
    if (cleaned.size() >= std::numeric_limits<std::uint32_t>::max())
        return rows;
    Cells lines = splitLines(cleaned);
    pointsPass(lines, rows);
    twoRecordPass(lines);
    assistPass(lines, rows);
    rowPass(lines, rows);
    return rows;
}

RowText Rows::row(std::u16string_view first) const
{
    return {static_cast<std::uint32_t>(first.empty() ? 0 : first.data() - text.data()), static_cast<std::uint32_t>(first.size())};
}

RowText Rows::row(std::u16string_view first, std::u16string_view second) const
{
    RowText joined = row(first);
    const RowText after = row(second);
    joined.secondAt = after.firstAt;
    joined.secondSize = after.firstSize;
    joined.joined = true;
    return joined;
}

std::u16string_view Rows::textOf(const RowText& row, Text& scratch) const
{
    if (row.periodChange)
        return kChangePeriod;
    const std::u16string_view first = text.substr(row.firstAt, row.firstSize);
    if (!row.joined)
        return first;
    scratch.assign(first);
    scratch += u' ';
    scratch += text.substr(row.secondAt, row.secondSize);
    return scratch;
}

namespace {

void appendAll(CFMutableArrayRef& array, const Rows& rows, const std::vector<RowText>& list)
{
    if (!array)
        array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    Text scratch;
    for (const RowText& row : list)
        CFArrayAppendValue(array, stringOf(rows.textOf(row, scratch)).get());
}

long settingOf(NSUserDefaults* defaults, CFStringRef key, long fallback)
{
    const CFTypeRef value = defaults->objectForKey(key);
    if (!value)
        return fallback;
    if (CFGetTypeID(value) != CFStringGetTypeID())
        return 0;
    return static_cast<long>(CFStringGetIntValue(static_cast<CFStringRef>(value)));
}

}  // namespace

void NBA_Play_By_Play__Read_Settings()
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    g_NBA_Play_By_Play_Import_lead_time = settingOf(defaults, CFSTR("g_NBA_Play_By_Play_Import_lead_time"), 2);
    g_NBA_Play_By_Play_Import_lag_time = settingOf(defaults, CFSTR("g_NBA_Play_By_Play_Import_lag_time"), 5);
    g_NBA_Play_By_Play__Adjust_for_revised_time =
        settingOf(defaults, CFSTR("g_NBA_Play_By_Play__Adjust_for_revised_time"), 0);
}

void NBA_Play_By_Play__Store_Setting(CFStringRef key, long value)
{
    CFStringRef text = nullptr;
    LongToString(text, value);
    const auto held = CFRef<CFStringRef>::adopt(text);
    NSUserDefaults::standardUserDefaults()->setObject_forKey(held.get(), key);
}

SInt32 NBA_Play_By_Play__Clean_String(CFMutableStringRef text)
{
    if (!text)
        return 1;
    if (CFStringGetLength(text) <= 1) {
        showCleaningFailure();
        return 1;
    }
    Text& characters = text->mutableCharacters();
    normaliseCharacters(characters);
    if (static_cast<CFIndex>(characters.size()) < kShortestPaste) {
        showCleaningFailure();
        return 1;
    }
    TidyReportSpaces(characters, false);
    return 0;
}

SInt32 NBA_Play_By_Play__Convert_to_CFArray(CFStringRef text, CFMutableArrayRef& substitutions,
                                            CFMutableArrayRef& points, CFMutableArrayRef& events)
{
    const Rows rows = rowsOf(text ? std::u16string_view(text->characters()) : std::u16string_view());
    appendAll(substitutions, rows, rows.substitutions);
    appendAll(points, rows, rows.points);
    appendAll(events, rows, rows.events);
    return rows.found ? 0 : 1;
}

SInt32 NBA_Play_By_Play__Paste_Stats__copy_Instances_into_Timeline(generic_IMPORT_class* items, CFStringRef)
{
    if (!items)
        return -1;
    items->Add_Instances_to_Timelines();
    if (WindowRef window = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW)) {
        generic_IMPORT_class::Tidy_up_Timeline_after_import(window);
        if (Time_Line__* timeline = Front_Timeline()) {
            timeline->Sort_TiLi_Rows_by_Name();
            timeline->Sort_TiLi_Rows_by_Color();
        }
    }
    Stagger_Windows_of_Type(TIMELINE_WINDOW, 225);
    return 0;
}

bool IsStringTime(CFStringRef text) { return isTime(textOf(text)); }

bool IsStringSubstitutionRow(CFStringRef text) { return isSubstitution(textOf(text)); }

bool IsStringPeriodChange(CFStringRef text) { return startsWithIgnoringCase(textOf(text), kEndOf); }

bool IsStringAssistRow(CFStringRef text) { return startsWithIgnoringCase(textOf(text), u"Assist:"); }

bool IsStringNullRow(CFStringRef text) { return CFStringGetLength(text) > 1; }

SInt32 WhichSideIsStringTime(CFArrayRef lines, CFIndex index)
{
    const Lines all = linesOf(lines);
    const auto timeAt = [&](CFIndex at) { return at >= 0 && at < static_cast<CFIndex>(all.size()) && isTime(all[static_cast<std::size_t>(at)]); };
    if (index < 0)
        return 0;
    return timeAt(index - 1) ? -1 : timeAt(index + 1) ? 1 : 0;
}

SInt32 LongToString(CFStringRef& out, long number)
{
    out = CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%ld"), number);
    return 0;
}

SInt32 StringToLong(CFStringRef text, long& out)
{
    out = text ? static_cast<long>(CFStringGetIntValue(text)) : 0;
    return 0;
}
