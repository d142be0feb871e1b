#include "importers/simulators/pasted_texts.h"
#include "importers/shared/import_failures.h"

#include "importers/shared/clipboard_text.h"
#include "importers/shared/import_timelines.h"
#include "importers/shared/imported_items.h"
#include "importers/nhl/nhl_report_rows.h"
#include "importers/shared/pasted_report_text.h"

#include "ui/dialogs/alerts.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

constexpr double kPastedNoTime = -1000;
constexpr double kPastedSpan = 60;
constexpr double kPastedShortSpan = 5;
constexpr std::u16string_view kTitleJoint = u" :  ";

bool isPastedDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
long pastedDigit(const std::u16string& word, std::size_t at) { return word[at] - u'0'; }

bool sameWord(const std::u16string& a, std::u16string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
               return lower(x) == lower(y);
           });
}

const std::u16string& wordAt(const Pasted_Row& row, std::size_t at)
{
    static const std::u16string none;
    return at < row.size() ? row[at] : none;
}

void replaceLineEndsAndQuotes(std::u16string& text)
{
    for (char16_t& c : text) {
        if (c == u'\t' || c == u'"')
            c = u' ';
        else if (c == u'\n')
            c = u'\r';
    }
}

// The text of the clipboard, or none after the member's message.
std::optional<std::u16string> pastedClipboard(CFStringRef noData)
{
    const CFRef<CFStringRef> text = IMPORT__Copy_Clipboard_Text();
    if (!text) {
        IMPORT__Tell_Failure_As_Is(noData);
        return std::nullopt;
    }
    return text->characters();
}

void appendTitle(std::u16string& title, const std::u16string& part)
{
    if (!title.empty())
        title += kTitleJoint;
    title += part;
}

// The end of every record: 60 s after the last entry's start, then one second before the next
// instance of its row (the earliest of its row that starts over a second after it). Records for
// which keep is false keep their end.
template <typename Keep> void setEnds(generic_IMPORT_class& list, Keep keep)
{
    const SInt32 room = list.Room();
    if (room == 0)
        return;
    const double last = list.Item(room - 1)->start_time + kPastedSpan;
    std::unordered_map<std::u16string, std::vector<double>> startsOfRow;
    for (SInt32 n = 0; n < room; ++n) {
        generic_import_item_class& item = *list.Item(n);
        item.end_time = last;
        if (item.row_name)
            startsOfRow[item.row_name->characters()].push_back(item.start_time);
    }
    for (auto& [name, starts] : startsOfRow)
        std::ranges::sort(starts);
    for (SInt32 n = 0; n < room; ++n) {
        generic_import_item_class& item = *list.Item(n);
        if (!keep(item) || !item.row_name)
            continue;
        const std::vector<double>& starts = startsOfRow[item.row_name->characters()];
        const auto next = std::ranges::partition_point(starts, [&](double start) { return start - 1 <= item.start_time; });
        if (next != starts.end() && *next - 1 < item.end_time)
            item.end_time = *next - 1;
    }
}

void setRecord(generic_import_item_class& item, const std::u16string& name, const std::u16string& label,
               double start, double end)
{
    item.Set_Row_Name(NHL_String(name).get());
    item.Add_Label(NHL_String(label).get());
    item.start_time = start;
    item.end_time = end;
    item.timeline_number = 0;
}

// ---- METI, older layout ----

bool isMETITitle(const Pasted_Row& row) { return row.size() >= 4 && (row[1] == u"Scenario:" || row[1] == u"System:"); }

bool isMETITime(const std::u16string& word) { return word.size() == 7 && word[1] == u':' && word[4] == u':'; }

// The validity of an older METI text so far, row by row after its titles: a row's "set" or
// "entered" decides it, and a row is kept when it begins with a time and says more, while the
// text is valid.
class METIVerdict {
public:
    // Whether the row is kept.
    bool take(const Pasted_Row& row)
    {
        for (std::size_t at = 0; at < row.size(); ++at) {
            if (row[at] == u"set")
                valid_ = row.size() - at - 1 >= 2;
            else if (row[at] == u"entered")
                valid_ = at + 1 < row.size() && !row[at + 1].empty();
        }
        const std::u16string& time = row[0];
        const bool digits = time.size() >= 7 && isPastedDigit(time[0]) && isPastedDigit(time[2]) &&
                            isPastedDigit(time[3]) && isPastedDigit(time[5]) && isPastedDigit(time[6]);
        return digits && valid_ && isMETITime(time) && row.size() > 2;
    }
    bool valid() const { return valid_; }

private:
    bool valid_ = false;
};

void populateMETI(generic_import_item_class& item, const Pasted_Row& row)
{
    std::size_t keyword = row.size();
    for (std::size_t at = 0; at < row.size(); ++at)
        if (sameWord(row[at], u"set") || sameWord(row[at], u"entered"))
            keyword = at;
    std::u16string name;
    std::u16string label;
    if (keyword == row.size()) {
        label = Pasted_Join(row, 0, row.size());
    } else {
        std::size_t begin = keyword + 1;
        const bool skip = sameWord(row[keyword], u"set") ? sameWord(wordAt(row, begin), u"to")
                                                          : sameWord(wordAt(row, begin), u"state:");
        if (skip)
            ++begin;
        if (keyword >= 3)
            name = Pasted_Join(row, 2, keyword);
        label = Pasted_Join(row, begin, row.size());
    }
    if (label.empty())
        return;
    double start = 0;
    IMPORT___METI___get_instance_time(row[0], start);
    setRecord(item, name, label, start, start + kPastedSpan);
}

// ---- METI, 2007 layout ----

bool isMETITime07(const std::u16string& word) { return word.size() == 8 && word[2] == u':' && word[5] == u':'; }

struct Rule07 {
    std::u16string_view keyword;
    std::vector<std::u16string_view> followed;
    std::u16string_view category;   // empty: unchanged
    std::size_t prefixFrom;         // words from this one ...
    int prefixTo;                   // ... to g + prefixTo (-1: g - 1; 99: the last word)
    int labelFrom;                  // e = g + labelFrom (99: the end of the row)
    bool stops;
};

const std::vector<Rule07>& rules07()
{
    static const std::vector<Rule07> rules = {
        {u"bolus", {u"administered:"}, u"Drugs:", 1, -1, 2, true},
        {u"Shunt", {u"Fraction"}, u"Other:", 2, 1, 99, true},
        {u"Bronchial", {u"Occlusion"}, u"Other:", 1, 1, 99, true},
        {u"Intrapleural", {u"Volume"}, u"Other:", 1, 99, 99, true},
        {u"Infusion", {}, u"Fluids:", 1, -1, 1, true},
        {u"fluid", {u"loss", u"volume"}, u"Fluids:", 2, -1, 3, true},
        {u"Rhythm", {u"Override"}, u"Other:", 2, -1, 4, true},
        {u"set", {u"to"}, u"", 2, -1, 2, false},
        {u"entered", {u"state:"}, u"", 2, -1, 2, false},
    };
    return rules;
}

struct Scan07 {
    std::u16string category;
    std::vector<std::u16string> prefix;
    std::size_t labelFrom = 0;
};

Scan07 scan07(const Pasted_Row& row)
{
    Scan07 scan;
    for (std::size_t g = 0; g < row.size(); ++g) {
        const auto rule = std::ranges::find_if(rules07(), [&](const Rule07& r) { return sameWord(row[g], r.keyword); });
        if (rule == rules07().end() || g + rule->followed.size() >= row.size() + (rule->followed.empty() ? 1 : 0))
            continue;
        bool follows = true;
        for (std::size_t i = 0; i < rule->followed.size(); ++i)
            follows = follows && sameWord(row[g + 1 + i], rule->followed[i]);
        if (!follows) {
            if (rule->keyword != u"fluid")
                scan.labelFrom = g + 1;
            continue;
        }
        if (!rule->category.empty())
            scan.category = rule->category;
        const std::size_t to = rule->prefixTo == 99 ? row.size() : std::size_t(std::max<long>(0, long(g) + rule->prefixTo + 1));
        for (std::size_t w = rule->prefixFrom; w < std::min(to, row.size()); ++w)
            scan.prefix.push_back(row[w]);
        scan.labelFrom = rule->labelFrom == 99 ? row.size() : g + static_cast<std::size_t>(rule->labelFrom);
        if (rule->stops)
            break;
    }
    return scan;
}

bool isShortCategory(const std::u16string& category) { return category == u"User:" || category == u"Other:"; }

// A title row of the 2007 layout.
bool isMETITitle07(const Pasted_Row& row) { return row[0] == u"Patient:"; }

// A row of the 2007 layout that is read: a time and two words more.
bool isMETIRow07(const Pasted_Row& row)
{
    const std::u16string& time = row[0];
    if (row.size() < 3 || !isMETITime07(time))
        return false;
    return std::ranges::all_of(std::initializer_list<std::size_t>{0, 1, 3, 4, 6, 7},
                               [&](std::size_t at) { return isPastedDigit(time[at]); });
}

void populateMETI07(generic_import_item_class& item, const Pasted_Row& row)
{
    if (row.size() < 3)
        return;
    Scan07 scan = scan07(row);
    Pasted_Row labelWords = scan.prefix;
    for (std::size_t w = scan.labelFrom; w < row.size(); ++w)
        labelWords.push_back(row[w]);
    const std::u16string label = Pasted_Join(labelWords, 0, labelWords.size());
    const std::u16string category = scan.category.empty() ? row[1] : scan.category;
    if (category.empty() || category == u"Patient" || category == u"Scenario" || label.empty())
        return;
    double start = 0;
    IMPORT___METI___get_instance_time_07(row[0], start);
    setRecord(item, category, label, start, start + (isShortCategory(category) ? kPastedShortSpan : kPastedSpan));
}

void endMETI07(generic_IMPORT_class& list)
{
    setEnds(list, [](const generic_import_item_class& item) { return item.row_name != nullptr; });
    for (SInt32 n = 0; n < list.Room(); ++n) {
        generic_import_item_class& item = *list.Item(n);
        if (item.row_name && isShortCategory(item.row_name->characters()))
            item.end_time = item.start_time + kPastedShortSpan;
    }
}

// ---- Laerdal ----

struct MonitorValue {
    std::u16string_view name;
    std::size_t word;
};
constexpr MonitorValue kMonitorValues[] = {{u"HR:", 3},  {u"BP:", 7},      {u"SpO2:", 9},  {u"PAP:", 12},
                                           {u"etCO2:", 14}, {u"TBlood:", 18}, {u"etO2:", 21}};
constexpr std::pair<std::size_t, std::size_t> kMonitorRanges[] = {{2, 3},   {4, 7},   {8, 9},  {10, 12},
                                                                   {13, 15}, {16, 18}, {20, 21}};

bool isLaerdalRow(const Pasted_Row& row)
{
    const std::u16string& time = row[0];
    if (time.size() < 8 || row.size() <= 2)
        return false;
    for (std::size_t at : {0, 1, 3, 4, 6, 7})
        if (!isPastedDigit(time[at]))
            return false;
    return row[2] == u"HR:" || row[2] == u"Vocal";
}

// The items of a Laerdal row from the next free one: a vocal sound, or each monitor value and the
// monitor data. The number of items taken.
SInt32 populateLaerdal(generic_IMPORT_class& list, SInt32 next, const Pasted_Row& row)
{
    const SInt32 first = next;
    double t = 0;
    IMPORT___METI___get_instance_time_07(row[0], t);
    if (sameWord(row[2], u"Vocal")) {
        if (generic_import_item_class* item = list.Item(next++))
            setRecord(*item, u"Vocal Sound", Pasted_Join(row, 5, row.size()), std::max(0.0, t - 5), std::max(15.0, t + 10));
        return next - first;
    }
    for (const MonitorValue& value : kMonitorValues)
        if (generic_import_item_class* item = list.Item(next++))
            setRecord(*item, std::u16string(value.name), wordAt(row, value.word), t, t + kPastedSpan);
    generic_import_item_class* monitor = list.Item(next++);
    if (!monitor)
        return next - first;
    setRecord(*monitor, u"Monitor Data", Pasted_Join(row, kMonitorRanges[0].first, kMonitorRanges[0].second + 1), t,
              t + kPastedSpan);
    for (std::size_t r = 1; r < std::size(kMonitorRanges); ++r)
        monitor->Add_Label(NHL_String(Pasted_Join(row, kMonitorRanges[r].first, kMonitorRanges[r].second + 1)).get());
    return next - first;
}

// Each line of the text (at carriage returns, the last one even when empty) as its words (at
// single spaces), but for lines longer than kLongestReportLine; the row is the visitor's only
// during the call.
template <typename Visit>
void forEachPastedRow(std::u16string_view text, Visit visit)
{
    Pasted_Row row;
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t end = std::min(text.find(u'\r', from), text.size());
        const std::u16string_view line = text.substr(from, end - from);
        if (line.size() > kLongestReportLine) {
            from = end + 1;
            continue;
        }
        row.clear();
        for (std::size_t word = 0;;) {
            const std::size_t space = line.find(u' ', word);
            row.emplace_back(line.substr(word, space == std::u16string_view::npos ? std::u16string_view::npos : space - word));
            if (space == std::u16string_view::npos)
                break;
            word = space + 1;
        }
        visit(row);
        from = end + 1;
    }
}

// Drops characters in place: each one after which skip answers true takes the next with it.
template <typename Skip>
void dropFollowers(std::u16string& text, Skip skip)
{
    std::size_t written = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        text[written++] = text[at];
        if (skip(at))
            ++at;
    }
    text.resize(written);
}

// The import of one member after its clipboard was read: 0 done, 1 invalid.
template <typename Fill>
SInt32 pasteInto(CFStringRef noData, CFStringRef invalid, Fill fill)
{
    const auto text = pastedClipboard(noData);
    if (!text)
        return -1;
    std::unique_ptr<generic_IMPORT_class> list;
    std::u16string title;
    if (!fill(std::move(*text), list, title)) {
        IMPORT__Tell_Failure_As_Is(invalid);
        return 1;
    }
    if (!list) {
        IMPORT__Paste_METI_data_07();
        return 0;
    }
    IMPORT___METI_Paste_Stats__copy_Instances_into_Timeline(list.get(), NHL_String(title).get());
    return 0;
}

}  // namespace

std::u16string Pasted_Join(const Pasted_Row& row, std::size_t first, std::size_t end)
{
    std::u16string joined;
    for (std::size_t at = first; at < std::min(end, row.size()); ++at) {
        if (at > first)
            joined += u' ';
        joined += row[at];
    }
    return joined;
}

void IMPORT__METI_Clean_String(std::u16string& text)
{
    replaceLineEndsAndQuotes(text);
    text.erase(0, text.find_first_not_of(u' ') == std::u16string::npos ? text.size() : text.find_first_not_of(u' '));
    const auto runs = std::ranges::unique(text, [](char16_t a, char16_t b) { return a == u' ' && b == u' '; });
    text.erase(runs.begin(), runs.end());
}

void IMPORT__METI_Clean_String_07(std::u16string& text) { IMPORT__METI_Clean_String(text); }

void IMPORT__Laerdal_Clean_String(std::u16string& text)
{
    replaceLineEndsAndQuotes(text);
    dropFollowers(text, [&text](std::size_t at) { return text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\r'; });
    dropFollowers(text, [&text](std::size_t at) {
        return text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u' ' && at + 2 < text.size();
    });
}

void IMPORT__METI_Convert_To_Array(Pasted_Rows& rows, const std::u16string& text)
{
    forEachPastedRow(text, [&rows](const Pasted_Row& row) { rows.push_back(row); });
}

SInt32 IMPORT___METI___get_instance_time(const std::u16string& word, double& seconds)
{
    if (!isMETITime(word)) {
        seconds = kPastedNoTime;
        return 0;
    }
    const auto d = [&](std::size_t at) { return isPastedDigit(word[at]) ? pastedDigit(word, at) : 0; };
    seconds = std::max(0L, d(0) * 3600 + d(2) * 600 + d(3) * 60 + d(5) * 10 + d(6));
    return 1;
}

SInt32 IMPORT___METI___get_instance_time_07(const std::u16string& word, double& seconds)
{
    if (!isMETITime07(word)) {
        seconds = kPastedNoTime;
        return 0;
    }
    const auto d = [&](std::size_t at) { return isPastedDigit(word[at]) ? pastedDigit(word, at) : 0; };
    seconds = std::max(0L, d(0) * 36000 + d(1) * 3600 + d(3) * 600 + d(4) * 60 + d(6) * 10 + d(7));
    return 1;
}

// The rows are read twice from the cleaned text, never held: once to count those kept, once to fill
// their items.
SInt32 IMPORT__METI_Fill_Import_Class(std::u16string text, std::unique_ptr<generic_IMPORT_class>& list,
                                      std::u16string& title)
{
    IMPORT__METI_Clean_String(text);
    bool anyRow = false;
    SInt32 kept = 0;
    METIVerdict verdict;
    forEachPastedRow(text, [&](const Pasted_Row& row) {
        if (isMETITitle(row)) {
            appendTitle(title, Pasted_Join(row, 3, row.size()));
            return;
        }
        anyRow = true;
        kept += verdict.take(row) ? 1 : 0;
    });
    if (title.empty())
        title = u"METI Timeline";
    if (!anyRow || !verdict.valid())
        return 0;
    if (kept == 0)
        return 1;
    list = std::make_unique<generic_IMPORT_class>(kept);
    SInt32 n = 0;
    METIVerdict again;
    forEachPastedRow(text, [&](const Pasted_Row& row) {
        if (!isMETITitle(row) && again.take(row))
            populateMETI(*list->Item(n++), row);
    });
    setEnds(*list, [](const generic_import_item_class&) { return true; });
    return 1;
}

SInt32 IMPORT__METI_Fill_Import_Class_07(std::u16string text, std::unique_ptr<generic_IMPORT_class>& list,
                                         std::u16string& title)
{
    IMPORT__METI_Clean_String_07(text);
    SInt32 kept = 0;
    forEachPastedRow(text, [&](const Pasted_Row& row) {
        if (isMETITitle07(row))
            appendTitle(title, Pasted_Join(row, 1, row.size()));
        else
            kept += isMETIRow07(row) ? 1 : 0;
    });
    if (title.empty())
        title = u"METI Timeline";
    if (kept == 0)
        return 0;
    list = std::make_unique<generic_IMPORT_class>(kept);
    SInt32 n = 0;
    forEachPastedRow(text, [&](const Pasted_Row& row) {
        if (!isMETITitle07(row) && isMETIRow07(row))
            populateMETI07(*list->Item(n++), row);
    });
    endMETI07(*list);
    return 1;
}

SInt32 IMPORT__Laerdal_Fill_Import_Class(std::u16string text, std::unique_ptr<generic_IMPORT_class>& list)
{
    IMPORT__Laerdal_Clean_String(text);
    SInt32 rows = 0;
    SInt32 monitors = 0;
    forEachPastedRow(text, [&](const Pasted_Row& row) {
        if (!isLaerdalRow(row))
            return;
        ++rows;
        monitors += row[2] == u"HR:" ? 1 : 0;
    });
    if (rows == 0)
        return 0;
    list = std::make_unique<generic_IMPORT_class>(rows + 7 * monitors);
    SInt32 next = 0;
    forEachPastedRow(text, [&](const Pasted_Row& row) {
        if (isLaerdalRow(row))
            next += populateLaerdal(*list, next, row);
    });
    return 1;
}

SInt32 IMPORT__Paste_METI_data()
{
    return pasteInto(CFSTR("Could not find any suitable METI data in the clipboard to import."),
                     CFSTR("No Valid METI data has been copied."), IMPORT__METI_Fill_Import_Class);
}

SInt32 IMPORT__Paste_METI_data_07()
{
    return pasteInto(CFSTR("Could not find any suitable METI data in the clipboard to import."),
                     CFSTR("No Valid METI data has been copied."), IMPORT__METI_Fill_Import_Class_07);
}

SInt32 IMPORT__Paste_Laerdal_data_Step1()
{
    return pasteInto(CFSTR("Could not find any suitable Laerdal data in the clipboard to import."),
                     CFSTR("No Valid Laerdal data has been copied."),
                     [](std::u16string text, std::unique_ptr<generic_IMPORT_class>& list, std::u16string& title) {
                         title = u"Laerdal Import";
                         return IMPORT__Laerdal_Fill_Import_Class(std::move(text), list);
                     });
}

SInt32 IMPORT__Paste_Laerdal_data() { return IMPORT__Paste_Laerdal_data_Step1(); }
