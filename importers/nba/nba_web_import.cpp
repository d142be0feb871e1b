#include "importers/nba/nba_web_import.h"

#include "importers/shared/import_failures.h"

#include "importers/shared/clipboard_text.h"
#include "importers/shared/import_timelines.h"
#include "importers/shared/imported_items.h"
#include "importers/nba/nba_web_rows.h"

#include "core/window_types.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_order.h"

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace nba_web;

namespace {

constexpr long kPeriodSeconds = 720;
constexpr long kOvertimeSeconds = 300;
constexpr long kRegularPeriods = 4;
constexpr long kOvertimeClockStart = kPeriodSeconds - kOvertimeSeconds;
constexpr long kNoTime = -999;

long periodStart(long p)
{
    return p <= kRegularPeriods ? kPeriodSeconds * (p - 1)
                                : kPeriodSeconds * kRegularPeriods + kOvertimeSeconds * (p - 5);
}

long periodEnd(long p)
{
    return p <= kRegularPeriods ? kPeriodSeconds * p : kPeriodSeconds * kRegularPeriods + kOvertimeSeconds * (p - 4);
}

long gameTime(long clock, long p)
{
    return p <= kRegularPeriods ? periodStart(p) + clock : periodStart(p) + clock - kOvertimeClockStart;
}

// Game time to movie time through the front timeline's instances laid end to end, when asked.
long translated(long time)
{
    if (!g_NBA_Play_By_Play__Adjust_for_revised_time)
        return time;
    Time_Line__* timeline = Front_Timeline();
    double movie = 0;
    long pastEnd = 0;
    if (!timeline || timeline->Translate_cumulative_instance_time_to_Movie_time(time, movie, pastEnd) != 0)
        return time;
    return static_cast<long>(movie);
}

long clockOf(std::u16string_view time)
{
    long clock = 0;
    const auto string = stringOf(time);
    NBA_Play_By_Play__Convert_time_string_to_long(string.get(), clock);
    return clock;
}

CFRef<CFMutableArrayRef> newArray()
{
    return CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
}

CFRef<CFMutableArrayRef> labelsOf(const Lines& labels)
{
    auto array = newArray();
    for (const Text& label : labels)
        CFArrayAppendValue(array.get(), stringOf(label).get());
    return array;
}

// The statistics in parentheses of a run of words: "(2 PTS)" gives "2 PTS".
Text parenthesisText(const Lines& words, std::size_t from)
{
    Text text;
    for (std::size_t i = from; i < words.size(); ++i) {
        const Text& word = words[i];
        if (word.empty())
            continue;
        if (word.front() == u'(')
            text += word.substr(1) + u' ';
        else if (word.back() == u')')
            text += word.substr(0, word.size() - 1);
        else if (word.size() >= 2 && word[word.size() - 2] == u')')
            text += word.substr(0, word.size() - 2);
    }
    return text;
}

enum class Kind { plain, creditTo, freeThrow, rebound, jumpBall, doubleFoul };

Kind kindOf(const Lines& w)
{
    Kind kind = Kind::plain;
    const auto firstIs = [&](std::u16string_view a) { return !w.empty() && equalsIgnoringCase(w[0], a); };
    const auto firstTwoAre = [&](std::u16string_view a, std::u16string_view b) {
        return w.size() >= 2 && equalsIgnoringCase(w[0], a) && equalsIgnoringCase(w[1], b);
    };
    if (firstIs(u"Assist:") || firstIs(u"Block:") || firstIs(u"Steal:"))
        kind = Kind::creditTo;
    for (std::size_t i = 1; i < w.size(); ++i) {
        if (equalsIgnoringCase(w[i], u"rebound"))
            kind = Kind::rebound;
    }
    for (std::size_t i = 1; i + 1 < w.size(); ++i) {
        if (equalsIgnoringCase(w[i], u"free") && equalsIgnoringCase(w[i + 1], u"throw"))
            kind = Kind::freeThrow;
    }
    if (firstTwoAre(u"Jump", u"Ball"))
        kind = Kind::jumpBall;
    if (firstTwoAre(u"Foul", u"Double"))
        kind = Kind::doubleFoul;
    return kind;
}

Text wordAt(const Lines& w, std::size_t i) { return i < w.size() ? w[i] : Text(); }

Text playerOf(const Lines& w) { return !w.empty() && w[0].empty() ? wordAt(w, 1) : wordAt(w, 0); }

// Kind plain: the action (with the word or two before a shot kind), the words after it up to the
// statistics, the statistics.
Lines plainLabels(const Lines& w)
{
    std::size_t actionAt = 0;
    for (std::size_t i = 1; i < w.size() && !actionAt; ++i) {
        const Text& word = w[i];
        if ((!word.empty() && word.back() == u':') || (word.size() >= 2 && word[word.size() - 2] == u':'))
            actionAt = i;
    }
    if (!actionAt)
        return {Text(), Text(), parenthesisText(w, 0)};
    Text action = w[actionAt].substr(0, w[actionAt].rfind(u':'));
    if (equalsIgnoringCase(action, u"Shot") || equalsIgnoringCase(action, u"layup") ||
        equalsIgnoringCase(action, u"roll"))
        action = w[actionAt - 1] + u' ' + action;
    if (equalsIgnoringCase(action, u"oop layup") && actionAt >= 2)
        action = w[actionAt - 2] + u' ' + action;
    Text detail;
    for (std::size_t i = actionAt + 1; i < w.size() && !(w[i].size() && w[i].front() == u'('); ++i)
        detail += w[i] + u' ';
    return {action, detail, parenthesisText(w, 0)};
}

Lines freeThrowLabels(const Lines& w)
{
    Text throws;
    for (std::size_t i = 0; i + 1 < w.size(); ++i) {
        if (!equalsIgnoringCase(w[i], u"free") || !equalsIgnoringCase(w[i + 1], u"throw"))
            continue;
        int taken = 0;
        for (std::size_t k = i; k < w.size() && taken < 5; ++k) {
            if (w[k].empty())
                continue;
            throws += w[k] + u' ';
            ++taken;
        }
    }
    return {throws, parenthesisText(w, 0)};
}

// Each row of a list as its text: the strings of an array (another object reads as empty), or the
// rows found in a cleaned text.
template <typename Visit>
void eachRow(CFArrayRef rows, Visit&& visit)
{
    for (CFIndex i = 0; i < CFArrayGetCount(rows); ++i) {
        const auto row = static_cast<CFStringRef>(CFArrayGetValueAtIndex(rows, i));
        visit(row && CFGetTypeID(row) == CFStringGetTypeID() ? std::u16string_view(row->characters()) : std::u16string_view());
    }
}

// One list of the rows found in a cleaned text.
struct RowList {
    const Rows& rows;
    const std::vector<RowText>& list;
};

template <typename Visit>
void eachRow(const RowList& rows, Visit&& visit)
{
    Text scratch;
    for (const RowText& row : rows.list)
        visit(rows.rows.textOf(row, scratch));
}

CFIndex rowCount(CFArrayRef rows) { return CFArrayGetCount(rows); }
CFIndex rowCount(const RowList& rows) { return static_cast<CFIndex>(rows.list.size()); }

int otherSide(int side) { return side == 1 ? 2 : side == 2 ? 1 : 0; }

struct SideLists {
    CFRef<CFMutableArrayRef> eventPlayers = newArray();
    CFRef<CFMutableArrayRef> entryNames = newArray();
    CFRef<CFMutableArrayRef> entryTimes = newArray();
};

class Conversion {
public:
    explicit Conversion(generic_IMPORT_class* items) : items_(items) {}

    template <typename Source>
    void events(const Source& rows)
    {
        long period = 1;
        eachRow(rows, [&](std::u16string_view row) {
            if (equalsIgnoringCase(row, u"change_period")) {
                for (int side : {1, 2}) {
                    stored_[side][period] = sides_[side].eventPlayers;
                    sides_[side].eventPlayers = newArray();
                }
                ++period;
                return;
            }
            event(row, period);
        });
    }

    template <typename Source>
    void points(const Source& rows)
    {
        long period = 1;
        eachRow(rows, [&](std::u16string_view row) {
            const Lines w = words(row);
            if (w.size() == 1 && equalsIgnoringCase(w[0], u"change_period"))
                ++period;
            if (w.size() != 3)
                return;
            if (isTime(w[0]))
                pointsItem(w[0], w[1], w[2], period);
            if (isTime(w[2]))
                pointsItem(w[2], w[0], w[1], period);
        });
    }

    template <typename Source>
    void substitutions(const Source& rows)
    {
        long period = 1;
        eachRow(rows, [&](std::u16string_view row) {
            if (equalsIgnoringCase(row, u"change_period")) {
                finishPeriod(period);
                ++period;
                return;
            }
            substitution(row, period);
        });
        finishPeriod(period);
    }

    void fullPeriods()
    {
        for (int side : {1, 2}) {
            for (const auto& [period, players] : stored_[side]) {
                for (CFIndex i = 0; i < CFArrayGetCount(players.get()); ++i) {
                    const auto name = static_cast<CFStringRef>(CFArrayGetValueAtIndex(players.get(), i));
                    add(side, onCourtName(textOf(name)), translated(periodStart(period)),
                        translated(periodEnd(period)), {});
                }
            }
        }
    }

private:
    static Text onCourtName(const Text& player) { return player + u" *"; }

    void add(int colour, const Text& row, long start, long end, const Lines& labels)
    {
        const auto name = stringOf(row);
        NBA_Play_By_Play__Add_single_instance_to_import_class(colour, name.get(), start, end,
                                                              labels.empty() ? nullptr : labelsOf(labels).get(),
                                                              index_++, items_);
    }

    void addPlayerItem(int side, const Text& player, long g, const Lines& labels)
    {
        add(side, player, g - g_NBA_Play_By_Play_Import_lead_time, g + g_NBA_Play_By_Play_Import_lag_time, labels);
        if ((side == 1 || side == 2) && !player.empty())
            AddNameToArrayIfNotThere(stringOf(player).get(), sides_[side].eventPlayers.get());
    }

    void event(std::u16string_view row, long period)
    {
        Lines w = words(row);
        if (!w.empty() && w.front().empty())
            w.erase(w.begin());
        if (w.empty())
            return;
        Text time;
        int side = 1;
        if (isTime(w.front())) {
            time = w.front();
            w.erase(w.begin());
        } else {
            time = w.back();
            w.pop_back();
            side = 2;
        }
        if (equalsIgnoringCase(wordAt(w, 0), u"Team") || equalsIgnoringCase(wordAt(w, 1), u"Team"))
            side = 0;
        if (equalsIgnoringCase(wordAt(w, 0), u"Assist:"))
            side = side == 2 ? 1 : 2;
        const long g = translated(gameTime(clockOf(time), period));
        switch (kindOf(w)) {
        case Kind::creditTo:
            addPlayerItem(side, wordAt(w, 1), g, {w[0], parenthesisText(w, 1)});
            break;
        case Kind::plain:
            addPlayerItem(side, playerOf(w), g, plainLabels(w));
            break;
        case Kind::freeThrow:
            addPlayerItem(side, playerOf(w), g, freeThrowLabels(w));
            break;
        case Kind::rebound:
            addPlayerItem(side, playerOf(w), g, {u"Rebound"});
            break;
        case Kind::jumpBall:
            addPlayerItem(side, wordAt(w, 2), g, {u"Jump Ball"});
            addPlayerItem(otherSide(side), wordAt(w, 4), g, {u"Jump Ball"});
            break;
        case Kind::doubleFoul:
            addPlayerItem(side, wordAt(w, 4), g, {u"Foul Double"});
            addPlayerItem(otherSide(side), wordAt(w, 7), g, {u"Foul Double"});
            break;
        }
    }

    void pointsItem(const Text& time, const Text& row, const Text& label, long period)
    {
        const long g = gameTime(clockOf(time), period);
        add(0, row, translated(g - g_NBA_Play_By_Play_Import_lead_time),
            translated(g + g_NBA_Play_By_Play_Import_lag_time), {label});
    }

    void substitution(std::u16string_view row, long period)
    {
        const Lines w = words(row);
        if (w.size() < 5)
            return;
        int side = 0;
        Text time;
        Text leaving;
        std::size_t searchFrom = 0;
        if (isTime(w.front())) {
            side = 1, time = w.front(), leaving = w[1], searchFrom = 3;
        } else if (isTime(w.back())) {
            side = 2, time = w.back(), leaving = w[0], searchFrom = 2;
        } else {
            return;
        }
        Text entering;
        for (std::size_t i = searchFrom; i + 1 < w.size(); ++i) {
            if (w[i] == u"by") {
                entering = w[i + 1];
                break;
            }
        }
        while (!entering.empty() && (entering.back() == u'\uFFCA' || entering.back() == u'\u00A0'))
            entering.pop_back();
        const long g = translated(gameTime(clockOf(time), period));
        SideLists& lists = sides_[side];
        const auto stored = stored_[side].find(period);
        for (const Text& player : {leaving, entering}) {
            if (stored != stored_[side].end())
                RemoveNameFromArrayIfThere(stringOf(player).get(), stored->second.get());
        }
        long entry = 0;
        DoesPlayerHavePreviousOffTime(stringOf(leaving).get(), lists.entryNames.get(), lists.entryTimes.get(), entry);
        if (entry <= 0)
            entry = translated(periodStart(period));
        add(side, onCourtName(leaving), entry, g, {});
        RecordPlayerLastOnField(stringOf(entering).get(), lists.entryNames.get(), lists.entryTimes.get(), g);
    }

    void finishPeriod(long period)
    {
        for (int side : {1, 2}) {
            FinishUpPlayersOnFieldForPeriod(period, sides_[side].entryNames.get(), sides_[side].entryTimes.get(),
                                            index_, items_, side);
        }
    }

    generic_IMPORT_class* items_;
    SInt32 index_ = 0;
    SideLists sides_[3];
    std::map<long, CFRef<CFMutableArrayRef>> stored_[3];
};

// Room: each points row may give two items, each substitution row one item and one closing entry,
// each event row two players with an event item and a full-period item each.
template <typename Source>
generic_IMPORT_class* itemsOf(const Source& points, const Source& substitutions, const Source& events)
{
    const CFIndex room = 2 * rowCount(points) + 2 * rowCount(substitutions) + 4 * rowCount(events);
    auto* items = new generic_IMPORT_class(static_cast<SInt32>(std::min<CFIndex>(room, INT32_MAX)));
    Conversion conversion(items);
    conversion.events(events);
    conversion.points(points);
    conversion.substitutions(substitutions);
    conversion.fullPeriods();
    return items;
}

bool nameMatches(CFTypeRef entry, CFStringRef name)
{
    return entry && CFGetTypeID(entry) == CFStringGetTypeID() &&
           equalsIgnoringCase(textOf(static_cast<CFStringRef>(entry)), textOf(name));
}

// The steps of one import after the text was read: the target timeline is made once rows were
// found; without any, the analyst is told why and nothing is made. The first failing step's result.
SInt32 importCleanedRows(CFMutableStringRef text)
{
    if (const SInt32 failed = NBA_Play_By_Play__Clean_String(text))
        return failed;   // the cleaning said why
    generic_IMPORT_class* items = nullptr;
    const SInt32 found = NBA_Play_By_Play__Convert_to_Import_Class(text, items);
    const std::unique_ptr<generic_IMPORT_class> owned(items);
    if (!items || items->Room() == 0) {
        IMPORT__Tell_No_Data_On_Clipboard(CFSTR("NBA play by play"));
        return found != 0 ? found : 1;
    }
    IMPORT_NBA_PLAY_BY_PLAY__Create_Timeline(nullptr);
    return NBA_Play_By_Play__Paste_Stats__copy_Instances_into_Timeline(items, nullptr);
}

}  // namespace

SInt32 NBA_Play_By_Play__Import()
{
    std::optional<std::u16string> text = IMPORT__Clipboard_Characters();
    if (!text) {
        IMPORT__Tell_Failure_As_Is(CFSTR("Could not find any suitable NBA play by play data in the clipboard to import."));
        return 0;
    }
    // The clipboard's characters become the text that the cleaning changes, without a copy.
    return importCleanedRows(CFRef<CFMutableStringRef>::adopt(new NSMutableString(std::move(*text))).get());
}

SInt32 NBA_Play_By_Play__Import_Text(CFStringRef text)
{
    const auto mutableText = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text));
    return importCleanedRows(mutableText.get());
}

SInt32 NBA_Play_By_Play__Convert_CFArray_to_Import_Class(CFArrayRef points, CFArrayRef substitutions,
                                                         CFArrayRef events, generic_IMPORT_class*& items)
{
    items = itemsOf(points, substitutions, events);
    return 0;
}

SInt32 NBA_Play_By_Play__Convert_to_Import_Class(CFStringRef text, generic_IMPORT_class*& items)
{
    items = nullptr;
    const Rows rows = rowsOf(text ? std::u16string_view(text->characters()) : std::u16string_view());
    if (!rows.found)
        return 1;
    items = itemsOf(RowList{rows, rows.points}, RowList{rows, rows.substitutions}, RowList{rows, rows.events});
    return 0;
}

SInt32 NBA_Play_By_Play__Convert_time_string_to_long(CFStringRef text, long& clock)
{
    if (!text) {
        clock = kNoTime;
        return 0;
    }
    const Text t = textOf(text);
    const auto digit = [&](std::size_t i) { return t[i] >= u'0' && t[i] <= u'9' ? long(t[i] - u'0') : 0L; };
    long shown = 0;
    if (t.size() == 5 || t.size() == 7)
        shown = 600 * digit(0) + 60 * digit(1) + 10 * digit(3) + digit(4);
    else if (t.size() == 4)
        shown = 60 * digit(0) + 10 * digit(2) + digit(3);
    clock = std::max(kPeriodSeconds - shown, g_NBA_Play_By_Play_Import_lead_time);
    return 0;
}

SInt32 NBA_Play_By_Play__Add_single_instance_to_import_class(SInt32 colour, CFStringRef name, long start, long end,
                                                             CFArrayRef labels, SInt32 index,
                                                             generic_IMPORT_class* items)
{
    return XOS__Add_single_instance_to_import_class(colour, name, static_cast<double>(start),
                                                    static_cast<double>(end), labels, index, items);
}

SInt32 XOS__Add_single_instance_to_import_class(SInt32 colour, CFStringRef name, double start, double end,
                                                CFArrayRef labels, SInt32 index, generic_IMPORT_class* items)
{
    if (!items)
        return 0;
    generic_import_item_class* item = index < items->count ? items->Item(index) : nullptr;
    if (!item) {
        std::fprintf(stderr, "Import error. Some data are out of range and may not be imported.  %ld\n",
                     static_cast<long>(index));
        return 0;
    }
    item->timeline_number = 0;
    item->colour_code = colour;
    if (name)
        item->Set_Row_Name(name);
    item->start_time = start;
    item->end_time = end;
    if (labels)
        item->labels = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutableCopy(nullptr, 0, labels));
    return 0;
}

SInt32 AddNameToArrayIfNotThere(CFStringRef name, CFMutableArrayRef list)
{
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
        if (nameMatches(CFArrayGetValueAtIndex(list, i), name))
            return 0;
    }
    const auto copy = CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, name));
    CFArrayAppendValue(list, copy.get());
    return 0;
}

SInt32 RemoveNameFromArrayIfThere(CFStringRef name, CFMutableArrayRef list)
{
    for (CFIndex i = CFArrayGetCount(list) - 1; i >= 0; --i) {
        if (nameMatches(CFArrayGetValueAtIndex(list, i), name))
            CFArrayRemoveValueAtIndex(list, i);
    }
    return 0;
}

SInt32 DoesPlayerHavePreviousOffTime(CFStringRef name, CFMutableArrayRef names, CFMutableArrayRef times, long& time)
{
    const CFIndex pairs = std::min(CFArrayGetCount(names), CFArrayGetCount(times));
    for (CFIndex i = 0; i < pairs; ++i) {
        if (!nameMatches(CFArrayGetValueAtIndex(names, i), name))
            continue;
        StringToLong(static_cast<CFStringRef>(CFArrayGetValueAtIndex(times, i)), time);
        CFArrayRemoveValueAtIndex(names, i);
        CFArrayRemoveValueAtIndex(times, i);
        return 0;
    }
    return 0;
}

SInt32 RecordPlayerLastOnField(CFStringRef name, CFMutableArrayRef names, CFMutableArrayRef times, long time)
{
    CFStringRef text = nullptr;
    LongToString(text, time);
    const auto held = CFRef<CFStringRef>::adopt(text);
    CFArrayAppendValue(names, name);
    CFArrayAppendValue(times, held.get());
    return 0;
}

SInt32 FinishUpPlayersOnFieldForPeriod(long period, CFMutableArrayRef names, CFMutableArrayRef times,
                                       SInt32& index, generic_IMPORT_class* items, SInt32 colour)
{
    const CFIndex pairs = std::min(CFArrayGetCount(names), CFArrayGetCount(times));
    for (CFIndex i = 0; i < pairs; ++i) {
        const auto name = static_cast<CFStringRef>(CFArrayGetValueAtIndex(names, i));
        long from = 0;
        StringToLong(static_cast<CFStringRef>(CFArrayGetValueAtIndex(times, i)), from);
        const auto row = stringOf(textOf(name) + u" *");
        NBA_Play_By_Play__Add_single_instance_to_import_class(colour, row.get(), from, translated(periodEnd(period)),
                                                              nullptr, index++, items);
    }
    CFArrayRemoveAllValues(names);
    CFArrayRemoveAllValues(times);
    return 0;
}
