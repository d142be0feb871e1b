#include "importers/nhl_report_rows.h"

#include "importers/imported_items.h"
#include "importers/pasted_report_text.h"

#include "platform/cf/string.h"

#include <algorithm>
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

std::vector<std::u16string> splitReport(const std::u16string& text, char16_t separator)
{
    std::vector<std::u16string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::u16string::npos ? std::u16string::npos : at - from));
        if (at == std::u16string::npos)
            return parts;
        from = at + 1;
    }
}

std::vector<std::u16string> reportLines(const std::u16string& text)
{
    std::vector<std::u16string> found = splitReport(text, u'\r');
    if (!found.empty() && found.back().empty())
        found.pop_back();
    return found;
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
bool isReportShiftHeader(const std::u16string& line)
{
    return line.size() >= kSmallestReportEventLine && line[1] == u' ' && line[3] == u'\t';
}

// Each header marker with a line after it goes, with the two reportLines after it when two or more
// follow; when the last line of 4 or more characters before it was no marker, the two reportLines before
// it give way to one line of thirty zeros. The lines are moved once, into a new list.
std::vector<std::u16string> withoutReportShiftHeaders(std::vector<std::u16string> all)
{
    std::vector<std::u16string> kept;
    kept.reserve(all.size());
    bool lastWasMarker = true;
    std::size_t at = 0;
    while (at < all.size()) {
        const bool marker = isReportShiftHeader(all[at]);
        const std::size_t after = all.size() - at - 1;
        if (!marker || after == 0) {
            if (all[at].size() >= kSmallestReportEventLine)
                lastWasMarker = marker;
            kept.push_back(std::move(all[at++]));
            continue;
        }
        at += 1 + (after >= 2 ? 2 : 0);
        if (!lastWasMarker) {
            kept.resize(kept.size() - std::min<std::size_t>(kept.size(), 2));
            kept.emplace_back(30, u'0');
        }
        lastWasMarker = true;
    }
    return kept;
}

std::size_t reportWordCount(const std::u16string& text) { return splitReport(text, u' ').size(); }

}  // namespace

CFRef<CFStringRef> NHL_String(const std::u16string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
        nullptr, reinterpret_cast<const UniChar*>(text.data()), static_cast<CFIndex>(text.size())));
}

std::u16string NHL_Report_Text(const std::u16string& clipboard)
{
    std::u16string text;
    text.reserve(clipboard.size());
    for (std::size_t at = 0; at < clipboard.size(); ++at) {
        if (clipboard[at] == u'\r' && at + 1 < clipboard.size() && clipboard[at + 1] == u'\n')
            continue;
        text.push_back(clipboard[at] == u'\n' ? u'\r' : clipboard[at]);
    }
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
    const std::vector<std::u16string> all = reportLines(text);
    for (std::size_t at = 0; at < all.size(); ++at) {
        const std::u16string& line = all[at];
        if (line.size() < kSmallestReportEventLine || (line[1] != u':' && line[2] != u':'))
            continue;
        NHL_Fields event;
        if (at > 0)
            event = splitReport(all[at - 1], u'\t');
        const NHL_Fields own = splitReport(line, u'\t');
        event.insert(event.end(), own.begin(), own.end());
        if (own.size() > 1 && own[1] == u"GOAL" && at + 1 < all.size()) {
            const NHL_Fields next = splitReport(all[++at], u'\t');
            event.insert(event.end(), next.begin(), next.end());
        }
        events.push_back(std::move(event));
    }
}

void NHL_Play_By_Play__Convert_CFArray_to_Import_Class(const std::vector<NHL_Fields>& events,
                                                       std::unique_ptr<generic_IMPORT_class>& list)
{
    list = std::make_unique<generic_IMPORT_class>(static_cast<SInt32>(events.size()));
    std::u16string firstTeam;
    ReportSameTimeNames sameTime;
    for (std::size_t n = 0; n < events.size(); ++n) {
        const NHL_Fields& event = events[n];
        generic_import_item_class* item = list->Item(static_cast<SInt32>(n));
        if (item && event.size() >= 7 && event.size() <= 9)
            fillReportPlay(*item, event, firstTeam, sameTime);
    }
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
    for (const std::u16string& line : withoutReportShiftHeaders(reportLines(text))) {
        NHL_Fields fields = splitReport(line, u'\t');
        const std::size_t words = fields.size() == 1 ? reportWordCount(fields[0]) : 0;
        if (fields.size() == kReportShiftFields || words == 3 || words == 4)
            rows.push_back(std::move(fields));
    }
}

void NHL_Shift__Convert_CFArray_to_Import_Class(const std::vector<NHL_Fields>& rows,
                                                std::unique_ptr<generic_IMPORT_class>& list)
{
    list = std::make_unique<generic_IMPORT_class>(static_cast<SInt32>(rows.size()));
    std::u16string player = u"UnKnown";
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const NHL_Fields& row = rows[n];
        if (row.size() == 1) {
            player = row[0];
            continue;
        }
        generic_import_item_class* item = list->Item(static_cast<SInt32>(n));
        if (!item || row.size() != kReportShiftFields)
            continue;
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
        item->Set_Row_Name(NHL_String(player).get());
        item->start_time = static_cast<double>(start) - kReportShiftLead;
        item->end_time = static_cast<double>(end) + kReportShiftLag;
        if (!isEmptyReportField(row[5]))
            item->Add_Label(NHL_String(row[5]).get());
        item->colour_code = kReportRowColour;
    }
}
