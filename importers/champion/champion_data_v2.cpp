#include "importers/champion/champion_data_v2.h"
#include "importers/champion/champion_data_exchange.h"

#include "importers/champion/champion_options_dialog.h"
#include "importers/shared/imported_items.h"
#include "importers/shared/provider_files.h"

#include "core/text/translation.h"
#include "core/window_calls.h"
#include "diagnostics/analytics_reporter.h"
#include "model/timeline/row_copies.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/cursor.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_existence.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

constexpr std::size_t kChampionPartLimit = 255;
constexpr SInt32 kChampionTransactionLines = 100;
constexpr SInt32 kChampionHomeColour = 1;
constexpr SInt32 kChampionAwayColour = 4;
constexpr SInt32 kChampionHomePossessionColour = 7;
constexpr SInt32 kChampionAwayPossessionColour = 8;
constexpr SInt32 kChampionPassageColour = 9;
constexpr SInt32 kChampionV2ProgressMaximum = 3000;
constexpr SInt32 kChampionTeamRowColour = 5;
constexpr SInt32 kChampionV2CodeRowColour = 11;
constexpr const char* kChampionV2ExchangedMark = "CH<2>";

enum Passage { centreBounce, ballUpBounce, throwIn, passageKinds };
constexpr std::array<const char*, passageKinds> kPassageCodes = {"CEBO", "BUBO", "THIN"};
constexpr std::array<const char*, passageKinds> kPassageRows = {"Centre Bounce Passages", "Ball Up Bounce Passages",
                                                                "Throw In Passages"};
constexpr std::array<const char*, 4> kPassageClosers = {"GOAL", "RUSH", "BUCA", "OOBO"};
constexpr std::array<const char*, 4> kKickCodes = {"KICL", "KILO", "KISE", "KISH"};

struct ChampionRowColour {
    SInt32 first;
    SInt32 second;
    RGBColor colour;
};
constexpr ChampionRowColour kChampionRowColours[] = {
    {1, 7, {0xDADA, 0xDADA, 0xDEDE}},  {4, 8, {0x9B9B, 0x9797, 0xFFFF}},  {5, 19, {0xC6C6, 0x8181, 0xFFFF}},
    {9, 9, {0xFFFF, 0xF5F5, 0x2626}},  {11, 11, {0xFFFF, 0x9A9A, 0x7F7F}},
};

// The next line, read again once when it is empty; nothing at the end of the file.
std::optional<Champion_V2_Line> readChampionLine(FSIORefNum file)
{
    std::string line;
    for (int attempt = 0; attempt < 2 && line.empty(); ++attempt)
        if (FS_Read_Field(line, file) != noErr && line.empty())
            return std::nullopt;
    return CHAMPION_V2__Split_Line(line);
}

// The content of the first line tagged (or closed by) the tag.
std::optional<std::string> readChampionUntil(FSIORefNum file, const std::string& tag)
{
    while (const auto line = readChampionLine(file))
        if (line->tag == tag || line->closing == tag)
            return line->content;
    return std::nullopt;
}

// The contents of the next count lines, taken by position.
std::optional<std::vector<std::string>> readChampionContents(FSIORefNum file, int count)
{
    std::vector<std::string> contents;
    for (int n = 0; n < count; ++n) {
        const auto line = readChampionLine(file);
        if (!line)
            return std::nullopt;
        contents.push_back(line->content);
    }
    return contents;
}

bool readChampionTeam(FSIORefNum file, Champion_V2_Team& team, Champion_players_list& players, SInt32 colour)
{
    const auto identifier = readChampionUntil(file, "TEAM_ID");
    const auto name = identifier ? readChampionUntil(file, "NAME") : std::nullopt;
    if (!name)
        return false;
    team = {*identifier, *name};
    while (const auto line = readChampionLine(file)) {
        if (line->tag == "/TEAM")
            return true;
        if (line->tag != "PLAYER")
            continue;
        const auto fields = readChampionContents(file, 4);
        if (!fields || Set_Class_Size(players, players.count() + 1) != 0)
            return false;
        players.records.back() = {static_cast<SInt32>(std::strtol((*fields)[0].c_str(), nullptr, 10)), (*fields)[3], colour};
    }
    return false;
}

bool readChampionStats(FSIORefNum file, std::vector<Champion_V2_Stat>& stats)
{
    while (const auto line = readChampionLine(file)) {
        if (line->tag == "/STAT_TYPES")
            return true;
        if (line->tag != "STAT")
            continue;
        const auto fields = readChampionContents(file, 2);
        if (!fields)
            return false;
        stats.push_back({(*fields)[0], (*fields)[1]});
    }
    return false;
}

// The further lines of a transaction kept, up to and including "/TRX"; false at the end of the file.
bool readChampionTransactionLines(FSIORefNum file, Champion_V2_Transaction& transaction)
{
    for (SInt32 n = 0; n < kChampionTransactionLines; ++n) {
        const auto line = readChampionLine(file);
        if (!line)
            return false;
        if (line->tag == "LOGICAL_ZONE") {
            transaction.zone = line->content;
            transaction.zone_read = true;
        } else if (line->tag == "PERIODSECONDS") {
            const double time = std::strtod(line->content.c_str(), nullptr);
            transaction.time = std::isfinite(time) ? time : 0;
        } else if (line->tag == "TRX_PLAYER") {
            transaction.player = line->content;
        } else if (line->tag == "/TRX") {
            return true;
        }
    }
    return true;
}

// The transactions of the periods kept; false when the file failed inside one.
bool readChampionTransactions(FSIORefNum file, SInt32 quarter, std::vector<Champion_V2_Transaction>& transactions,
                              const Champion_V2_Time_Stamp_Seen& time_stamp_seen)
{
    while (const auto line = readChampionLine(file)) {
        if (line->tag == "/TRANSACTIONS")
            return true;
        if (line->tag != "TIME_STAMP")
            continue;
        if (time_stamp_seen)
            time_stamp_seen(line->content);
        const auto fields = readChampionContents(file, 3);
        if (!fields)
            return false;
        Champion_V2_Transaction transaction;
        transaction.code = (*fields)[0];
        transaction.side = (*fields)[1];
        transaction.period = (*fields)[2];
        if (!CHAMPION_V2__Period_Kept(transaction.period, quarter))
            continue;
        if (!readChampionTransactionLines(file, transaction))
            return false;
        transactions.push_back(std::move(transaction));
    }
    return true;
}

std::string limitedPart(std::string_view text) { return std::string(text.substr(0, kChampionPartLimit)); }

bool isOneOf(const std::string& code, const auto& codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool isRushIgnoringCase(const std::string& code)
{
    constexpr std::string_view rush = "RUSH";
    return std::equal(code.begin(), code.end(), rush.begin(), rush.end(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

CFRef<CFStringRef> textOf(const std::string& bytes) { return IMPORT__Text_of_Bytes(bytes); }

SInt32 addNamedRow(Time_Line__& timeline, const std::string& name, SInt32 colour)
{
    const SInt32 row = timeline.Add_Row();
    if (row > 0) {
        timeline.Set_Row_Name_cf(row, textOf(name).get(), 1);
        timeline.Set_Row_Colour_Number(row, colour);
    }
    return row;
}

SInt32 rowNamed(Time_Line__& timeline, const std::string& name, SInt32 colour)
{
    const auto text = textOf(name);
    if (!text || CFStringGetLength(text.get()) == 0)
        return 0;
    if (SInt32 row = timeline.Get_Row_with_category_Name_cf(text.get()))
        return row;
    return addNamedRow(timeline, name, colour);
}

void addLabelOnce(Time_Line__& timeline, SInt32 row, SInt32 instance, const std::string& label)
{
    if (instance > 0 && !label.empty() && !timeline.Is_Label_Str_In_Instance_V2(row, instance, label))
        timeline.XLABEL__Add_CF_Array(row, instance, textOf(label).get(), 1, 14, 0, nullptr);
}

enum class Side { none, home, away };

// The rows and the running state of the transactions.
class ChampionV2Filler {
public:
    ChampionV2Filler(Time_Line__& timeline, const Champion_V2_Match& match) : timeline_(timeline), match_(match) {}

    void addRows()
    {
        for (const Champion_players_index_class& player : match_.players.records)
            playerRows_.push_back(addNamedRow(timeline_, std::to_string(player.number), player.colour));
        homePossession_ = addNamedRow(timeline_, match_.home.name + " possession", kChampionHomePossessionColour);
        awayPossession_ = addNamedRow(timeline_, match_.away.name + " possession", kChampionAwayPossessionColour);
        for (std::size_t kind = 0; kind < passageKinds; ++kind)
            passageRows_[kind] = addNamedRow(timeline_, kPassageRows[kind], kChampionPassageColour);
    }

    void add(const Champion_V2_Transaction& transaction)
    {
        const double t = transaction.time;
        updatePassages(transaction.code, t);
        if (const auto player = playerOf(transaction))
            addPlayerEvent(transaction, *player);
        else
            addCodeEvent(transaction);
    }

    // Open passages and the possession end at the last player event.
    void closeOpenSpans()
    {
        for (std::size_t kind = 0; kind < passageKinds; ++kind)
            if (passageStarts_[kind] >= 0)
                addSpan(passageRows_[kind], passageStarts_[kind], lastPlayerTime_);
        if (possession_ != Side::none)
            addSpan(possession_ == Side::home ? homePossession_ : awayPossession_, possessionStart_, lastPlayerTime_);
    }

    // Each player's row takes the player's name, before the team rows copy the row names.
    void renamePlayerRows()
    {
        for (std::size_t n = 0; n < match_.players.records.size(); ++n)
            if (const auto text = textOf(match_.players.records[n].name); text && playerRows_[n] > 0)
                timeline_.Set_Row_Name_cf(playerRows_[n], text.get(), 1);
    }

    void replacePlayerNumberLabels()
    {
        for (const Champion_players_index_class& player : match_.players.records) {
            Str255 number;
            Str255 name;
            setPascal(number, std::to_string(player.number));
            setPascal(name, player.name);
            timeline_.Search_and_Replace_in_all_XLabels__DEP(number, name);
        }
    }

private:
    static void setPascal(Str255 out, const std::string& bytes)
    {
        const std::size_t length = std::min(bytes.size(), kChampionPartLimit);
        out[0] = static_cast<unsigned char>(length);
        std::copy_n(bytes.data(), length, out + 1);
    }

    // A span that ends before it starts (no player event after the passage opened) is left out.
    void addSpan(SInt32 row, double start, double end)
    {
        if (row > 0 && end >= start)
            timeline_.Add_Instance(row, start, end, 0, 0);
    }

    void updatePassages(const std::string& code, double t)
    {
        for (std::size_t kind = 0; kind < passageKinds; ++kind)
            if (code == kPassageCodes[kind])
                passageStarts_[kind] = t;
        if (!isOneOf(code, kPassageClosers))
            return;
        for (std::size_t kind = 0; kind < passageKinds; ++kind) {
            if (passageStarts_[kind] >= 0)
                addSpan(passageRows_[kind], passageStarts_[kind], t);
            passageStarts_[kind] = -1;
        }
    }

    // The player of that number on the transaction's side; without a side that names a team, the
    // first player of that number.
    std::optional<std::size_t> playerOf(const Champion_V2_Transaction& transaction) const
    {
        if (transaction.player.empty())
            return std::nullopt;
        const bool away = transaction.side == match_.away.identifier && transaction.side != match_.home.identifier;
        const bool home = transaction.side == match_.home.identifier;
        std::optional<std::size_t> first;
        for (std::size_t n = 0; n < match_.players.records.size(); ++n) {
            const Champion_players_index_class& player = match_.players.records[n];
            if (std::to_string(player.number) != transaction.player || playerRows_[n] <= 0)
                continue;
            const bool homePlayer = player.colour == kChampionHomeColour;
            if ((home && homePlayer) || (away && !homePlayer))
                return n;
            if (!first)
                first = n;
        }
        return first;
    }

    SInt32 addEventInstance(SInt32 row, double t)
    {
        const double start = std::max(0.0, t - g_PREFERENCE_champion_data_import_lead_time);
        return timeline_.Add_Instance(row, start, t + g_PREFERENCE_champion_data_import_lag_time, 0, 0);
    }

    void addPlayerEvent(const Champion_V2_Transaction& transaction, std::size_t player)
    {
        const double t = transaction.time;
        const SInt32 row = playerRows_[player];
        lastPlayerTime_ = t;
        const SInt32 instance = addEventInstance(row, t);
        addLabelOnce(timeline_, row, instance, transaction.code);
        const Side team = match_.players.records[player].colour == kChampionHomeColour ? Side::home : Side::away;
        if (possession_ != team) {
            if (possession_ != Side::none)
                addSpan(possession_ == Side::home ? homePossession_ : awayPossession_, possessionStart_, t);
            possession_ = team;
            possessionStart_ = t;
        }
        if (transaction.zone_read)
            addLabelOnce(timeline_, row, instance, CHAMPION_V2__Zone_Label(transaction.zone));
        if (!transaction.period.empty())
            addLabelOnce(timeline_, row, instance, "Period " + transaction.period);
    }

    void addCodeEvent(const Champion_V2_Transaction& transaction)
    {
        const SInt32 row = rowNamed(timeline_, transaction.code, kChampionV2CodeRowColour);
        if (row <= 0)
            return;
        const SInt32 instance = addEventInstance(row, transaction.time);
        if (instance <= 0 || transaction.side.empty() || !isRushIgnoringCase(transaction.code))
            return;
        const std::string& side = transaction.side == match_.home.identifier   ? match_.home.name
                                  : transaction.side == match_.away.identifier ? match_.away.name
                                                                               : transaction.side;
        timeline_.XLABEL__Add_CF_Array(row, instance, textOf(side).get(), 1, 14, 0, nullptr);
    }

    Time_Line__& timeline_;
    const Champion_V2_Match& match_;
    std::vector<SInt32> playerRows_;
    SInt32 homePossession_ = 0;
    SInt32 awayPossession_ = 0;
    std::array<SInt32, passageKinds> passageRows_{};
    std::array<double, passageKinds> passageStarts_{-1, -1, -1};
    double lastPlayerTime_ = -1;
    Side possession_ = Side::none;
    double possessionStart_ = 0;
};

void copyIntoTeamRow(Time_Line__& timeline, SInt32 source, const std::string& target, const char* label, long mode)
{
    const SInt32 row = rowNamed(timeline, target, kChampionTeamRowColour);
    if (row <= 0)
        return;
    timeline.Set_Row_Colour_Number(row, kChampionTeamRowColour);
    Copy_Instances_with_Labels_from_row_to_row(timeline, textOf(label).get(), source, row, mode, nullptr);
}

// Goals, behinds and kicks of each player row go to its team's rows.
void addTeamRows(Time_Line__& timeline, const Champion_V2_Match& match)
{
    const SInt32 rows = timeline.Number_Code_Rows();
    for (SInt32 row = 1; row <= rows; ++row) {
        const SInt32 colour = timeline.Get_Row_Colour_Number(row);
        if (colour != kChampionHomeColour && colour != kChampionAwayColour)
            continue;
        const std::string& team = colour == kChampionHomeColour ? match.home.name : match.away.name;
        copyIntoTeamRow(timeline, row, team + " goal", "GOAL", kCopyLabelledWithTheSourceRowName);
        copyIntoTeamRow(timeline, row, team + " behind", "BEHI", kCopyLabelledWithTheSourceRowName);
        for (const char* kick : kKickCodes)
            copyIntoTeamRow(timeline, row, team + " kicks", kick, kCopyLabelledWithTheLabel);
    }
    const auto rush = textOf("RUSH");
    if (timeline.Get_Row_with_category_Name_cf(rush.get()))
        Separate_RUSHED_BEHIND_row_into_teams_and_put_in_BEHINDS(timeline, rush.get(), textOf(match.away.name).get(),
                                                                 textOf(match.home.name).get());
}

void colourRows(Time_Line__& timeline)
{
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
        const SInt32 number = timeline.Get_Row_Colour_Number(row);
        for (const ChampionRowColour& entry : kChampionRowColours)
            if (number == entry.first || number == entry.second)
                timeline.Set_Row_Colour_v2(row, entry.colour);
    }
}

}  // namespace

Champion_V2_Line CHAMPION_V2__Split_Line(std::string_view line)
{
    Champion_V2_Line parts;
    const std::size_t open = line.find('<');
    if (open == std::string_view::npos)
        return parts;
    const std::size_t close = line.find('>', open + 1);
    parts.tag = limitedPart(line.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
    if (close == std::string_view::npos)
        return parts;
    const std::size_t next = line.find('<', close + 1);
    parts.content = limitedPart(line.substr(close + 1, next == std::string_view::npos ? std::string_view::npos : next - close - 1));
    if (next == std::string_view::npos)
        return parts;
    const std::size_t end = line.find('>', next + 1);
    parts.closing = limitedPart(line.substr(next + 1, end == std::string_view::npos ? std::string_view::npos : end - next - 1));
    return parts;
}

bool CHAMPION_V2__Period_Kept(std::string_view period, SInt32 quarter_setting)
{
    const long number = std::strtol(std::string(period).c_str(), nullptr, 10);
    if (quarter_setting == kChampionOptionsALL)
        return number >= 1;
    return number == quarter_setting - 4;
}

Champion_V2_Match CHAMPION_V2__Read_Match(FSIORefNum file, SInt32 quarter_setting,
                                          const Champion_V2_Time_Stamp_Seen& time_stamp_seen)
{
    Champion_V2_Match match;
    if (FS_Set_Position(file, 0) != noErr || !readChampionUntil(file, "VENUE") ||
        !readChampionTeam(file, match.home, match.players, kChampionHomeColour) ||
        !readChampionTeam(file, match.away, match.players, kChampionAwayColour))
        return match;
    match.teams_read = true;
    if (FS_Set_Position(file, 0) != noErr || !readChampionStats(file, match.stats))
        return match;
    match.stats_read = true;
    if (FS_Set_Position(file, 0) != noErr)
        return match;
    match.transactions_ended = readChampionTransactions(file, quarter_setting, match.transactions, time_stamp_seen);
    return match;
}

std::string CHAMPION_V2__Zone_Label(const std::string& zone)
{
    switch (zone.empty() ? '\0' : zone.front()) {
    case 'D':
        return "Defensive 50";
    case 'F':
        return "Forward 50";
    case 'M':
        return "Midfield";
    case 'U':
        return "Umpire";
    default:
        return "Logical zone " + zone;
    }
}

void CHAMPION_V2__Fill_Timeline(Time_Line__& timeline, const Champion_V2_Match& match)
{
    if (!match.teams_read)
        return;
    ChampionV2Filler filler(timeline, match);
    filler.addRows();
    if (!match.stats_read)
        return;
    for (const Champion_V2_Transaction& transaction : match.transactions)
        filler.add(transaction);
    if (!match.transactions_ended)
        return;
    filler.closeOpenSpans();
    const bool namePlayers = match.players.count() > 0 && g_SUBSTITUTE_PLAYER_IDs_button_state == 0;
    if (namePlayers)
        filler.renamePlayerRows();
    addTeamRows(timeline, match);
    if (namePlayers)
        filler.replacePlayerNumberLabels();
    if (g_SUBSTITUTE_PLAY_CODES_button_state == 0)
        for (const Champion_V2_Stat& stat : match.stats)
            CHAMPION__Replace_in_Labels_and_Row_Names(timeline, stat.code, stat.description);
    colourRows(timeline);
}

SInt32 Open_and_Import_CHAMPION_Data_VERSION_2(const std::string& chosen)
{
    if (CHAMPTION_DATA_Import_Options_Dialog(kChampionOptionsDialog) != 1)
        return 0;
    std::error_code ignored;
    if (!std::filesystem::exists(chosen, ignored)) {
        Msg_cf(KQTranslate(CFSTR("File not does exist."), nullptr));
        return fnfErr;
    }
    std::string path = chosen;
    const SInt32 exchanged = exchange_for_decrypted_file_50303(path);
    SInt32 result = 0;
    if (WindowRef window = newTimelineWindow()) {
        std::ignore = SetWindowTitleWithCFString_(window, CHAMPION__Timeline_Title(path).get());
        ShowWindow_(window);
        SelectWindow_manual(window);
        if (Time_Line__* timeline = timelineOfWindow(window)) {
            ChampionFile open(path);
            if (open.error() != noErr) {
                IMPORT__Show_Cannot_Open(path, open.error());
                result = open.error();
            } else {
                IMPORT__Progress progress(kChampionV2ProgressMaximum);
                std::string previous;
                const Champion_V2_Match match = CHAMPION_V2__Read_Match(
                    open.file(), g_PREFERENCE_champion_data_quarter_selected, [&](const std::string& content) {
                        progress.step(IMPORT__Text_of_Bytes(previous).get());
                        previous = content;
                    });
                CHAMPION_V2__Fill_Timeline(*timeline, match);
                progress.finish();
                result = match.transactions_ended ? noErr : eofErr;
                Tidy_up_Timeline_after_import_TL_no_sort(window, g_PREFERENCE_Champion_merge_overlapping_instances == 0,
                                                         g_PREFERENCE_Champion_Dont_include_duplicate_labels_when_merging_instances);
                KQAnalyticsReporter::logInfoWithOp_func("import", "ChampionDataAFLBasic_v2");
            }
        }
    }
    NSCursor::arrowCursor()->set();
    if (exchanged == 1 && path.find(kChampionV2ExchangedMark) != std::string::npos)
        std::filesystem::remove(path, ignored);
    return result;
}
