#include "importers/nhl/nhl_report_rows.h"

#include "importers/shared/imported_items.h"
#include "importers/shared/pasted_report_text.h"

#include "platform/cf/string.h"

#include <algorithm>
#include <deque>
#include <string_view>
#include <unordered_map>

SInt32 g_NHL_Number_Of_Timelines = 1;

namespace {

constexpr long kReportPeriodSeconds = 1200;
constexpr long kReportEarliestSecond = 2;
constexpr std::size_t kSmallestReportEventLine = 4;
constexpr std::size_t kReportShiftFields = 6;
constexpr double kReportShiftLead = 2;
constexpr double kReportShiftLag = 5;
constexpr SInt32 kReportRowColour = 11;
constexpr SInt32 kReportLastPeriod = 4;

// The lines of a report text, one at a time: the pieces between carriage returns, a last empty one
// left out.
class ReportLineReader {
public:
    explicit ReportLineReader(std::u16string_view text) : text_(text) {}

    bool next(std::u16string_view& line)
    {
        if (from_ > text_.size())
            return false;
        const std::size_t at = text_.find(u'\r', from_);
        if (at == std::u16string_view::npos) {
            line = text_.substr(from_);
            from_ = text_.size() + 1;
            return !line.empty();
        }
        line = text_.substr(from_, at - from_);
        from_ = at + 1;
        return true;
    }

private:
    std::u16string_view text_;
    std::size_t from_ = 0;
};

// Appends the tab-separated fields of a line, no more than `most` of them.
void appendReportFields(std::u16string_view line, NHL_Fields& fields, std::size_t most = std::u16string_view::npos)
{
    for (std::size_t from = 0, taken = 0; taken++ < most;) {
        const std::size_t at = line.find(u'\t', from);
        fields.emplace_back(line.substr(from, at == std::u16string_view::npos ? std::u16string_view::npos : at - from));
        if (at == std::u16string_view::npos)
            return;
        from = at + 1;
    }
}

// Empty, blank, or three characters around a space.
bool isEmptyReportField(const std::u16string& field)
{
    if (field.size() == 3 && field[1] == u' ')
        return true;
    return std::ranges::all_of(field, [](char16_t c) { return c == u' ' || c == u'\u00A0'; });
}

long reportInteger(const std::u16string& text)
{
    long value = 0;
    std::size_t at = 0;
    while (at < text.size() && text[at] == u' ')
        ++at;
    const bool negative = at < text.size() && text[at] == u'-';
    if (negative)
        ++at;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9' && value < 100000000; ++at)
        value = value * 10 + (text[at] - u'0');
    return negative ? -value : value;
}

long reportDigit(const std::u16string& text, std::size_t at)
{
    return at < text.size() && text[at] >= u'0' && text[at] <= u'9' ? text[at] - u'0' : 0;
}

struct ReportLeadLag {
    double lead;
    double lag;
};

ReportLeadLag reportLeadLag(const std::u16string& name)
{
    if (name == u"FAC")
        return {3, 7};
    if (name == u"HIT")
        return {5, 5};
    if (name == u"TAKE" || name == u"GIVE")
        return {5, 10};
    if (name == u"SHOT")
        return {10, 3};
    if (name == u"BLOCK")
        return {5, 3};
    if (name == u"PENL" || name == u"GOAL" || name == u"STOP")
        return {7, 2};
    return {2, 5};
}

// The names given at the current time, for the suffix of a repeated name.
class ReportSameTimeNames {
public:
    std::u16string named(const std::u16string& name, long time)
    {
        if (time != time_) {
            time_ = time;
            counts_.clear();
        }
        const long k = counts_[name]++;
        if (k == 0)
            return name;
        std::string suffix = " (" + std::to_string(k) + ")";
        return name + std::u16string(suffix.begin(), suffix.end());
    }

private:
    long time_ = 0;
    std::unordered_map<std::u16string, long> counts_;
};

void fillReportPlay(generic_import_item_class& item, const NHL_Fields& event, std::u16string& firstTeam,
              ReportSameTimeNames& sameTime)
{
    const long period = reportInteger(event[1]);
    long elapsed = 0;
    NHL_Play_By_Play__Convert_time_string_to_long(event[3], elapsed);
    for (std::size_t field : {std::size_t{2}, std::size_t{6}})
        if (!isEmptyReportField(event[field]))
            item.Add_Label(NHL_String(event[field]).get());
    if (event.size() == 9)
        item.Add_Label(NHL_String(event[7]).get());
    std::u16string name = event[5];
    const std::u16string& description = event[6];
    if (description.size() > 3 && description[3] == u' ' && description.substr(0, 3) != u"NET") {
        const std::u16string team = description.substr(0, 3);
        if (firstTeam.empty())
            firstTeam = team;
        name = team + u" " + name;
        item.colour_code = team == firstTeam ? 2 : 1;
    }
    const bool oneTimeline = g_NHL_Number_Of_Timelines == 1;
    const long time = oneTimeline ? (period - 1) * kReportPeriodSeconds + elapsed : elapsed;
    item.timeline_number = oneTimeline ? 1 : static_cast<SInt32>(period);
    name = sameTime.named(name, time);
    const ReportLeadLag span = reportLeadLag(name);
    item.Set_Row_Name(NHL_String(name).get());
    item.start_time = static_cast<double>(time) - span.lead;
    item.end_time = static_cast<double>(time) + span.lag;
}

// A page header of the shift report.
bool isReportShiftHeader(std::u16string_view line)
{
    return line.size() >= kSmallestReportEventLine && line[1] == u' ' && line[3] == u'\t';
}

// Each play-by-play event, as its fields: the line before a line that begins with a time, that
// line, and for a goal the line after it. The fields are the visitor's only during the call.
template <typename Visit>
void forEachReportPlay(std::u16string_view text, Visit visit)
{
    ReportLineReader lines(text);
    NHL_Fields event;
    std::u16string_view previous;
    bool hasPrevious = false;
    for (std::u16string_view line; lines.next(line);) {
        if (line.size() >= kSmallestReportEventLine && (line[1] == u':' || line[2] == u':')) {
            event.clear();
            if (hasPrevious)
                appendReportFields(previous, event);
            const std::size_t own = event.size();
            appendReportFields(line, event);
            std::u16string_view next;
            if (event.size() - own > 1 && event[own + 1] == u"GOAL" && lines.next(next)) {
                appendReportFields(next, event);
                line = next;
            }
            visit(event);
        }
        previous = line;
        hasPrevious = true;
    }
}

// The lines of a shift report without its page headers, one at a time: each header marker with a
// line after it goes, with the two lines after it when two or more follow; when the last line of 4
// or more characters before it was no marker, the two lines before it give way to one line of
// thirty zeros. Three lines are read ahead, and the last two kept wait, since a header may take them.
template <typename Visit>
void forEachShiftLine(std::u16string_view text, Visit visit)
{
    static const std::u16string kZeros(30, u'0');
    ReportLineReader reader(text);
    std::deque<std::u16string_view> ahead;
    std::deque<std::u16string_view> waiting;
    const auto readAhead = [&] {
        std::u16string_view line;
        while (ahead.size() < 3 && reader.next(line))
            ahead.push_back(line);
    };
    const auto keep = [&](std::u16string_view line) {
        waiting.push_back(line);
        if (waiting.size() > 2) {
            visit(waiting.front());
            waiting.pop_front();
        }
    };
    bool lastWasMarker = true;
    for (readAhead(); !ahead.empty(); readAhead()) {
        const std::u16string_view line = ahead.front();
        const bool marker = isReportShiftHeader(line);
        const std::size_t after = ahead.size() - 1;   // at most 2: all that tells
        if (!marker || after == 0) {
            if (line.size() >= kSmallestReportEventLine)
                lastWasMarker = marker;
            keep(line);
            ahead.pop_front();
            continue;
        }
        ahead.erase(ahead.begin(), ahead.begin() + static_cast<std::ptrdiff_t>(after >= 2 ? 3 : 1));
        if (!lastWasMarker) {
            waiting.clear();
            keep(kZeros);
        }
        lastWasMarker = true;
    }
    for (const std::u16string_view line : waiting)
        visit(line);
}

// Each row of a shift report: shift rows of six fields and player lines of 3 or 4 words.
template <typename Visit>
void forEachShiftRow(std::u16string_view text, Visit visit)
{
    NHL_Fields fields;
    forEachShiftLine(text, [&](std::u16string_view line) {
        fields.clear();
        // A line of more fields than a shift row's is no row: one field past them tells.
        appendReportFields(line, fields, kReportShiftFields + 1);
        const std::size_t words = fields.size() == 1 ? static_cast<std::size_t>(std::ranges::count(fields[0], u' ')) + 1 : 0;
        if (fields.size() == kReportShiftFields || words == 3 || words == 4)
            visit(fields);
    });
}

// The items of play-by-play events, in order.
class ReportPlayItems {
public:
    void fill(const NHL_Fields& event, generic_import_item_class* item)
    {
        if (item && event.size() >= 7 && event.size() <= 9)
            fillReportPlay(*item, event, firstTeam_, sameTime_);
    }

private:
    std::u16string firstTeam_;
    ReportSameTimeNames sameTime_;
};

// The items of shift rows, in order: a player line names the shifts that follow it.
class ReportShiftItems {
public:
    void fill(const NHL_Fields& row, generic_import_item_class* item)
    {
        if (row.size() == 1) {
            player_ = row[0];
            return;
        }
        if (!item || row.size() != kReportShiftFields)
            return;
        long period = reportInteger(row[1]);
        if (period < 1 || period > kReportLastPeriod)
            period = kReportLastPeriod;
        long start = 0;
        long end = 0;
        NHL_Play_By_Play__Convert_time_string_to_long(row[2], start);
        NHL_Play_By_Play__Convert_time_string_to_long(row[3], end);
        if (g_NHL_Number_Of_Timelines == 1) {
            item->timeline_number = 1;
            start += (period - 1) * kReportPeriodSeconds;
            end += (period - 1) * kReportPeriodSeconds;
        } else {
            item->timeline_number = static_cast<SInt32>(period);
        }
        item->Set_Row_Name(NHL_String(player_).get());
        item->start_time = static_cast<double>(start) - kReportShiftLead;
        item->end_time = static_cast<double>(end) + kReportShiftLag;
        if (!isEmptyReportField(row[5]))
            item->Add_Label(NHL_String(row[5]).get());
        item->colour_code = kReportRowColour;
    }

private:
    std::u16string player_ = u"UnKnown";
};

// The items of what the walk visits, read in two walks over the text: one counts, one fills.
template <typename Items, typename Walk>
SInt32 importReport(const std::u16string& text, std::unique_ptr<generic_IMPORT_class>& list, Walk walk)
{
    SInt32 count = 0;
    walk(text, [&](const NHL_Fields&) { ++count; });
    list = std::make_unique<generic_IMPORT_class>(count);
    Items items;
    SInt32 n = 0;
    walk(text, [&](const NHL_Fields& fields) { items.fill(fields, list->Item(n++)); });
    return count;
}

}  // namespace

CFRef<CFStringRef> NHL_String(std::u16string_view text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
        nullptr, reinterpret_cast<const UniChar*>(text.data()), static_cast<CFIndex>(text.size())));
}

std::u16string NHL_Report_Text(std::u16string text)
{
    std::size_t kept = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n')
            continue;
        text[kept++] = text[at] == u'\n' ? u'\r' : text[at];
    }
    text.resize(kept);
    return text;
}

SInt32 NHL_Play_By_Play__Clean_String(std::u16string& text)
{
    if (text.size() < 2)
        return 1;
    TidyReportSpaces(text, true);
    return 0;
}

void NHL_Play_By_Play__Convert_to_CFArray(const std::u16string& text, std::vector<NHL_Fields>& events)
{
    forEachReportPlay(text, [&](const NHL_Fields& event) { events.push_back(event); });
}

void NHL_Play_By_Play__Convert_CFArray_to_Import_Class(const std::vector<NHL_Fields>& events,
                                                       std::unique_ptr<generic_IMPORT_class>& list)
{
    list = std::make_unique<generic_IMPORT_class>(static_cast<SInt32>(events.size()));
    ReportPlayItems items;
    for (std::size_t n = 0; n < events.size(); ++n)
        items.fill(events[n], list->Item(static_cast<SInt32>(n)));
}

SInt32 NHL_Play_By_Play__Import_Events(const std::u16string& text, std::unique_ptr<generic_IMPORT_class>& list)
{
    return importReport<ReportPlayItems>(text, list, [](const std::u16string& t, auto visit) { forEachReportPlay(t, visit); });
}

void NHL_Play_By_Play__Convert_time_string_to_long(const std::u16string& given, long& seconds)
{
    std::u16string text = given;
    std::erase(text, u'\0');
    if (text.size() > 2 && text[2] == u':')
        seconds = (10 * reportDigit(text, 0) + reportDigit(text, 1)) * 60 + 10 * reportDigit(text, 3) + reportDigit(text, 4);
    else if (text.size() > 1 && text[1] == u':')
        seconds = reportDigit(text, 0) * 60 + 10 * reportDigit(text, 2) + reportDigit(text, 3);
    else
        seconds = 0;
    seconds = std::max(seconds, kReportEarliestSecond);
}

void NHL_Shift__Convert_to_CFArray(const std::u16string& text, std::vector<NHL_Fields>& rows)
{
    forEachShiftRow(text, [&](const NHL_Fields& row) { rows.push_back(row); });
}

void NHL_Shift__Convert_CFArray_to_Import_Class(const std::vector<NHL_Fields>& rows,
                                                std::unique_ptr<generic_IMPORT_class>& list)
{
    list = std::make_unique<generic_IMPORT_class>(static_cast<SInt32>(rows.size()));
    ReportShiftItems items;
    for (std::size_t n = 0; n < rows.size(); ++n)
        items.fill(rows[n], list->Item(static_cast<SInt32>(n)));
}

SInt32 NHL_Shift__Import_Rows(const std::u16string& text, std::unique_ptr<generic_IMPORT_class>& list)
{
    return importReport<ReportShiftItems>(text, list, [](const std::u16string& t, auto visit) { forEachShiftRow(t, visit); });
}
