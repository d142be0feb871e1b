// The Synergy importer's timeline XML: an instance per clip, labelled from its CSV line and its
// play breakdown.
#include "importers/import_library/synergy_importer.h"

#include "platform/cf/developer_log.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

namespace {

const std::vector<std::pair<std::string, std::string>> columnGroups = {
    {"Game", "GAME"}, {"Team", "TEAM"}, {"Date", "DATE"}, {"QTR", "PERIOD"}, {"Player", "PLAYER"}, {"Result", "RESULT"}};

const std::vector<std::string> directions = {"Left", "Right", "Straight"};
const std::vector<std::string> primaryMoves = {"Dribble Off Pick", "Go Away from Pick", "Split", "Takes Early Jump Shot"};
const std::vector<std::pair<std::string, std::string>> secondaryMoves = {{"P&R Roll Man", "Pass to Screener"},
                                                                         {"Cut", "Pass to Cutter"},
                                                                         {"Spot-Up", "Pass to Spot-Up"},
                                                                         {"Dribble Jumper", "Dribble Jumper"},
                                                                         {"To Basket", "To Basket"}};
const std::vector<std::string> isoMoves = {"Dribble Jumper", "Drive and Pass", "To Basket", "Early Jumper", "Pass"};
const std::vector<std::pair<std::string, std::string>> postUpMoves = {
    {"To Basket", "To Basket"},   {"To Drop Step", "To Drop Step"}, {"To Hook", "To Hook"},
    {"To Up and Under", "To Up and Under"}, {"To Jumper", "To Jumper"}, {"Jumper", "Jumper"},
    {"Dribble Move", "Dribble Move"}, {"Drive Middle", "Drive Middle"}, {"Drive Baseline", "Drive Baseline"},
    {"Defense Commits", "Pass"}};

const std::map<std::string, std::string> playerRoles = {
    {"P&R Ball Handler", "P&R BALL HANDLER"}, {"P&R Roll Man", "P&R SCREENER"}, {"ISO", "ISO PLAYER"},
    {"Spot-Up", "SPOT-UP PLAYER"},           {"Cut", "CUTTER"},              {"Hand Off", "HAND OFF RECEIVER"},
    {"Post-Up", "POST-UP PLAYER"},           {"Off Screen", "OFF SCREEN CUTTER"}, {"Transition", "TRANSITION PLAYER"},
    {"Make 2 Pts", "SHOOTER"},               {"Miss 2 Pts", "SHOOTER"},      {"Make 3 Pts", "SHOOTER"},
    {"Miss 3 Pts", "SHOOTER"},               {"Make 2 Pts Foul", "SHOOTER"}, {"Make 3 Pts Foul", "SHOOTER"}};

std::shared_ptr<ZBLarkfieldXMLLabel> label(const std::string& group, const std::string& text)
{
    return ZBLarkfieldXMLLabel::labelWithGroup_text(group, text);
}

bool contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The position of move in texts, or none.
std::optional<std::size_t> positionOf(const std::string& move, const std::vector<std::string>& texts)
{
    auto found = std::find(texts.begin(), texts.end(), move);
    return found == texts.end() ? std::nullopt : std::optional<std::size_t>(found - texts.begin());
}

const std::string* textAt(const std::vector<std::string>& texts, std::size_t index)
{
    return index < texts.size() ? &texts[index] : nullptr;
}

std::string readDefenseCommitsAs(const std::string& text, const char* reading)
{
    return text == "Defense Commits" ? reading : text;
}

// The first text of the breakdown that the table names, with the table's text.
std::optional<std::string> firstMapped(const std::vector<std::string>& texts,
                                       const std::vector<std::pair<std::string, std::string>>& table)
{
    for (const std::string& text : texts)
        for (const auto& [key, value] : table)
            if (text == key)
                return value;
    return std::nullopt;
}

std::vector<std::string> split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

std::vector<std::string> words(const std::string& text)
{
    std::istringstream stream(text);
    std::vector<std::string> found;
    for (std::string word; stream >> word;)
        found.push_back(word);
    return found;
}

// "Q1 00:10:34" reads "10:34"; any other cell is taken whole.
std::string clockText(const std::string& cell)
{
    std::vector<std::string> parts = words(cell);
    if (parts.size() >= 2 && split(parts[1], ":").size() >= 3)
        return parts[1].substr(parts[1].find(':') + 1);
    return cell;
}

const std::string* cell(const ZBCSVRow& row, const std::string& title)
{
    auto found = row.find(title);
    return found == row.end() ? nullptr : &found->second;
}

}  // namespace

std::optional<std::string> ZBStringMatchingInSideStringsArray(const std::string& text, const std::vector<std::string>& strings)
{
    for (const std::string& candidate : strings)
        if (candidate == text)
            return candidate;
    return std::nullopt;
}

std::optional<std::string> ZBStringPartlyMatchingInSideStringsArray(const std::string& text,
                                                                   const std::vector<std::string>& strings)
{
    for (const std::string& candidate : strings)
        if (text.find(candidate) != std::string::npos)
            return candidate;
    return std::nullopt;
}

ZBLabels ZBSynergyCSVToXMLHelper::labelsForPickAndRollMove_fromBreakdownTexts(const std::string& move,
                                                                             const std::vector<std::string>& texts) const
{
    ZBLabels labels;
    if (!contains(texts, move))
        return labels;
    for (const std::string& text : texts)
        if (contains(primaryMoves, text)) {
            labels.push_back(label("P&R BALL HANDLER PRIMARY MOVE", text));
            break;
        }
    if (std::optional<std::string> secondary = firstMapped(texts, secondaryMoves))
        labels.push_back(label("P&R BALL HANDLER SECONDARY MOVE", *secondary));
    return labels;
}

ZBLabels ZBSynergyCSVToXMLHelper::LabelsForISOMove_fromBreakdownTexts(const std::string& move,
                                                                     const std::vector<std::string>& texts) const
{
    ZBLabels labels;
    std::optional<std::size_t> at = positionOf(move, texts);
    if (!at) {
        platform::developerLog(platform::LogLevel::Warning, "import_library", "Invalid ISO breakdownTexts %zu texts", texts.size());
        return labels;
    }
    const std::string* two = textAt(texts, *at + 2);
    const std::string* three = textAt(texts, *at + 3);
    std::optional<std::string> direction = two ? ZBStringPartlyMatchingInSideStringsArray(*two, directions) : std::nullopt;
    if (direction && three) {
        std::string isoMove = readDefenseCommitsAs(*three, "Drive and Pass");
        if (contains(isoMoves, isoMove))
            labels.push_back(label("ISO MOVE", isoMove));
        labels.push_back(label("ISO DIRECTION", *direction));
    } else if (two) {
        labels.push_back(label("ISO MOVE", readDefenseCommitsAs(*two, "Pass")));
    }
    return labels;
}

ZBLabels ZBSynergyCSVToXMLHelper::LabelsForSpotUpMove_fromBreakdownTexts(const std::string& move,
                                                                        const std::vector<std::string>& texts) const
{
    ZBLabels labels;
    std::optional<std::size_t> at = positionOf(move, texts);
    if (!at) {
        platform::developerLog(platform::LogLevel::Warning, "import_library", "Invalid Spot-up breakdownTexts %zu texts",
                               texts.size());
        return labels;
    }
    const std::string* one = textAt(texts, *at + 1);
    const std::string* two = textAt(texts, *at + 2);
    std::optional<std::string> direction = one ? ZBStringPartlyMatchingInSideStringsArray(*one, directions) : std::nullopt;
    if (direction && two) {
        labels.push_back(label("SPOT-UP MOVE", *two));
        labels.push_back(label("SPOT-UP DIRECTION", *direction));
    } else if (one) {
        labels.push_back(label("SPOT-UP MOVE", readDefenseCommitsAs(*one, "Pass")));
    }
    return labels;
}

ZBLabels ZBSynergyCSVToXMLHelper::LabelsForPostUpMove_fromBreakdownTexts(const std::string& move,
                                                                        const std::vector<std::string>& texts) const
{
    ZBLabels labels;
    if (!contains(texts, move))
        return labels;
    if (std::optional<std::string> postMove = firstMapped(texts, postUpMoves))
        labels.push_back(label("POST MOVE", *postMove));
    return labels;
}

const std::map<std::string, ZBSynergyImporter::LabelKey>& ZBSynergyImporter::breakdownMapping()
{
    static const std::map<std::string, LabelKey> mapping = [] {
        std::map<std::string, LabelKey> made = {{"High P&R", {"P&R LOCATION", "High"}},
                                                {"Left P&R", {"P&R LOCATION", "Left"}},
                                                {"Right P&R", {"P&R LOCATION", "Right"}}};
        const std::vector<std::pair<std::string, std::vector<std::string>>> sameText = {
            {"P&R ANGLE", {"Side", "Baseline"}},
            {"P&R SCREENER MOVE", {"Rolls to Basket", "Pick and Pops", "Slips the Pick"}},
            {"CUT TYPE", {"Screen", "Basket", "Flash"}},
            {"HAND OFF TYPE", {"From Dribble", "From Stationary"}},
            {"OFF SCREEN CUT TYPE", {"Straight", "Flare", "Curl", "Fade"}},
            {"OFF SCREEN DIRECTION", {"To Shooter's Left", "To Shooter's Right"}},
            {"POST-UP LOCATION", {"Left Block", "Right Block", "Flash Middle"}},
            {"POST TURN", {"Left Shoulder", "Right Shoulder", "Post Pin"}},
            {"POST MOVE TYPE", {"Dribble Move", "No Dribble Move"}},
            {"TRANSITION ROLE", {"Ball Handler", "First Middle", "Left Wing", "Right Wing", "Trailer"}},
            {"SHOT TYPE", {"Dribble Jumper", "No Dribble Jumper", "To Basket", "Cut"}},
            {"JUMP SHOT DISTANCE", {"Long/3pt", "Medium/17' to <3p", "Short to < 17'"}},
            {"NO DRIBBLE JUMP SHOT DEFENSE", {"Open", "Guarded"}}};
        for (const auto& [group, texts] : sameText)
            for (const std::string& text : texts)
                made[text] = {group, text};
        return made;
    }();
    return mapping;
}

std::shared_ptr<ZBLarkfieldXMLLabel> ZBSynergyImporter::simpleLabelWithTitle_titleGroup_CSVRow(const std::string& title,
                                                                                             const std::string& group,
                                                                                             const ZBCSVRow& row)
{
    const std::string* text = cell(row, title);
    return label(group, text ? *text : std::string());
}

void ZBSynergyImporter::addContextFreeLabels_toLabels(const std::string& text, ZBLabels& labels)
{
    auto found = breakdownMapping().find(text);
    if (found != breakdownMapping().end())
        labels.push_back(label(found->second.group, found->second.text));
}

std::shared_ptr<ZBLarkfieldXMLLabel> ZBSynergyImporter::labelObjectForPlayer_ForBreakdownText(const std::string& player,
                                                                                            const std::string& text)
{
    auto found = playerRoles.find(text);
    return found == playerRoles.end() ? nullptr : label(found->second, player);
}

bool ZBSynergyImporter::isPlayer(const std::string& text)
{
    static const std::set<std::string> points = {"0 Pts", "1 Pts", "2 Pts", "3 Pts", "4 Pts"};
    return !text.empty() && !points.contains(text) && std::isdigit(static_cast<unsigned char>(text[0]));
}

std::string ZBSynergyImporter::stripJerseyNumber(const std::string& text)
{
    std::size_t blank = text.find(' ');
    return blank == std::string::npos ? text : text.substr(blank + 1);
}

ZBLabels ZBSynergyImporter::breakdownLabels(const std::vector<std::string>& texts, std::string& lastPlayer) const
{
    static const std::vector<std::string> sides = {"Left", "Right", "Top"};
    ZBSynergyCSVToXMLHelper helper;
    using Rule = ZBLabels (ZBSynergyCSVToXMLHelper::*)(const std::string&, const std::vector<std::string>&) const;
    static const std::map<std::string, Rule> moveRules = {
        {"P&R Ball Handler", &ZBSynergyCSVToXMLHelper::labelsForPickAndRollMove_fromBreakdownTexts},
        {"ISO", &ZBSynergyCSVToXMLHelper::LabelsForISOMove_fromBreakdownTexts},
        {"Spot-Up", &ZBSynergyCSVToXMLHelper::LabelsForSpotUpMove_fromBreakdownTexts},
        {"Post-Up", &ZBSynergyCSVToXMLHelper::LabelsForPostUpMove_fromBreakdownTexts}};
    ZBLabels labels;
    std::string player;
    for (const std::string& text : texts) {
        labels.push_back(label("BREAKDOWN", text));
        addContextFreeLabels_toLabels(text, labels);
        if (contains(sides, text)) {
            if (contains(texts, "ISO"))
                labels.push_back(label("ISO LOCATION", text));
            if (contains(texts, "Hand Off"))
                labels.push_back(label("HAND OFF LOCATION", text));
        }
        if (isPlayer(text))
            player = lastPlayer = stripJerseyNumber(text);
        if (!player.empty())
            if (auto role = labelObjectForPlayer_ForBreakdownText(player, text))
                labels.push_back(role);
        if (auto rule = moveRules.find(text); rule != moveRules.end()) {
            ZBLabels moves = (helper.*rule->second)(text, texts);
            labels.insert(labels.end(), moves.begin(), moves.end());
        }
    }
    return labels;
}

// The labels of a CSV line in their order; code becomes the last player of the breakdown, else the
// line's player.
ZBLabels ZBSynergyImporter::labelsForLine(const ZBCSVRow& line, std::string& code) const
{
    ZBLabels labels;
    for (const auto& [title, group] : columnGroups) {
        if (title == "Player") {
            const std::string* clock = cell(line, "Clock");
            labels.push_back(label("CLOCK", clock ? clockText(*clock) : std::string()));
        }
        if (title == "Result" && cell(line, title) && *cell(line, title) == "Lineup Clip")
            continue;
        labels.push_back(simpleLabelWithTitle_titleGroup_CSVRow(title, group, line));
    }
    const std::string* breakdown = cell(line, "Synergy String");
    std::string lastPlayer;
    ZBLabels played = breakdown && !breakdown->empty() ? breakdownLabels(split(*breakdown, " > "), lastPlayer) : ZBLabels{};
    labels.insert(labels.end(), played.begin(), played.end());
    const std::string* playerCell = cell(line, "Player");
    code = !lastPlayer.empty() ? lastPlayer : playerCell ? *playerCell : std::string();
    return labels;
}

std::optional<std::string> ZBSynergyImporter::larkfieldXMLStringForTimelineType_error(long type, ZBErrorOut error) const
{
    static const std::string allClips = "All Clips";
    ZBRows rows;
    if (type == 3) {
        rows.push_back(ZBLarkfieldXMLRow::rowWithCode_rgb(allClips, ZBRGBInfoColor));
    } else if (type != 0 && type != 2) {
        platform::developerLog(platform::LogLevel::Warning, "import_library",
                               "larkfieldXMLStringForTimelineType: unsupported timeline type (%ld)", type);
        ZBSetError(error, ZBImportErrorUnsupportedTimelineType);
        return std::nullopt;
    }
    std::lock_guard lock(mutex_);
    if (!createAssetFromVideoFolderIfNeedReturningError(error))
        return std::nullopt;
    std::optional<std::vector<ZBCSVRow>> lines;
    if (std::optional<std::string> csv = CSVFileURL()) {
        lines = ZBCSVReader::rowsForCSVFile_error(*csv, error);
        if (!lines)
            return std::nullopt;
        if (lines->size() != videoTimeRangeValues_.size()) {
            ZBSetError(error, ZBImportErrorClipCountMismatch);
            return std::nullopt;
        }
    }
    ZBInstances instances;
    for (std::size_t i = 0; i < videoTimeRangeValues_.size(); ++i) {
        const ZBTimeRange& place = videoTimeRangeValues_[i];
        std::string code;
        ZBLabels labels = lines ? labelsForLine((*lines)[i], code) : ZBLabels{};
        if (type == 3 || code.empty())
            code = allClips;
        else
            ZBLarkfieldXMLRow::addUniqueRowWithCode_rgb_toRows(code, ZBRGBInfoColor, rows);
        instances.push_back(ZBLarkfieldXMLInstance::instanceWithCode_start_end_labels(code, place.start * 1000,
                                                                                      place.end() * 1000, std::move(labels)));
    }
    ZBLarkfieldXML document(std::move(instances), std::move(rows), 0, std::nullopt);
    return document.cachedStringValue();
}

std::optional<std::string> ZBSynergyImporter::cachedXMLDataReturningError(ZBErrorOut error) const
{
    std::lock_guard lock(mutex_);
    if (!cachedXMLData_)
        cachedXMLData_ = larkfieldXMLStringForTimelineType_error(timelineType_, error);
    return cachedXMLData_;
}

std::optional<std::string> ZBSynergyImporter::data() const
{
    std::lock_guard lock(mutex_);
    return cachedXMLData_;
}
