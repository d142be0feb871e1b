// The DFL rows generator: the pass over the elements, the corner, penalty, tackle and foul
// processing, the attribute labels and the ordering and naming of the rows.
#include "importers/dfl/rows.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

bool equalsIgnoringCase(const std::string& a, const char* b)
{
    const std::string other(b);
    return a.size() == other.size() && std::ranges::equal(a, other, [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string capitalizedFirstChar(std::string text)
{
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

bool isOneOf(const std::string& name, std::initializer_list<const char*> names)
{
    return std::ranges::any_of(names, [&](const char* each) { return name == each; });
}

// Moves the value of a key to another key.
void moveKey(DFLAttributes& attributes, const std::string& from, const std::string& to)
{
    const auto found = std::ranges::find(attributes, from, &DFLAttributes::value_type::first);
    if (found == attributes.end())
        return;
    std::string value = found->second;
    attributes.erase(found);
    DFLSetValue(attributes, to, std::move(value));
}

// Copies the attributes into A, except the key skipped, renaming keys as the map says.
void copyInto(DFLAttributes& into, const DFLAttributes& from, const char* skipped,
              const std::map<std::string, std::string>& renamed = {})
{
    for (const auto& [key, value] : from) {
        if (skipped && key == skipped)
            continue;
        const auto rename = renamed.find(key);
        DFLSetValue(into, rename == renamed.end() ? key : rename->second, value);
    }
}

const std::set<std::string> kSkippedElements = {
    "PreventedOwnGoal", "PreventOwnGoal", "GoalDisallowed", "PossessionLossBeforeGoal", "StartPenaltyShootOut",
    "Substitution", "Nutmeg", "SpectacularPlay", "FairPlay", "OtherBallAction", "OtherPlayerAction", "FinalWhistle",
    "RefereeSubstitution", "RefereeBall", "OtherRefereeAction", "Delete", "BlockedShot", "Play", "OwnGoal", "ShotWide",
    "ShotWoodWork", "PutDataRequest"};

const std::set<std::string> kUnlabelledKeys = {
    "BallPossessionPhase", "DecisionTimestamp", "AssistAction", "AssistShotAtGoal", "AssistTypeShotAtGoal",
    "ShotAssistFouledPlayer", "Assist", "AssistFouledPlayer", "SitterContribution", "CurrentResult", "DeflectionPlayer",
    "DeflectionKeeper", "AssistContribution", "GoalKeeper", "Recipient", "FreeKickLayup", "FouledPlayer",
    "CausingPlayer", "ChanceAssist", "ChanceAssistFouledPlayer", "BallHeld", "AssistType", "ChanceAssistType"};

enum class LabelForm { value, flag, key };

struct LabelRule {
    LabelForm form;
    const char* prefix;   // before the capitalized value; null for none
    const char* group;
};

const std::map<std::string, LabelRule>& labelRules()
{
    static const std::map<std::string, LabelRule> rules = [] {
        std::map<std::string, LabelRule> table;
        const auto add = [&](std::initializer_list<const char*> keys, LabelRule rule) {
            for (const char* key : keys)
                table.emplace(key, rule);
        };
        add({"ShotResult"}, {LabelForm::value, nullptr, "ShotOutcome"});
        add({"TypeOfShot", "ExtendedTypeOfShot"}, {LabelForm::value, nullptr, "ShotType"});
        add({"AfterFreeKick", "Sitter", "PreventionGoalkeeper", "BlockedByOwnTeam", "GoalPrevented", "Solo"},
            {LabelForm::flag, nullptr, "Shot"});
        add({"TakerBallControl", "TakerSetup", "BuildUp", "Situation"}, {LabelForm::value, nullptr, "Shot"});
        add({"SetupOrigin"}, {LabelForm::value, "Setup", "Shot"});
        add({"PenaltyExecution"}, {LabelForm::value, "Penalty", "Shot"});
        add({"DirectFreeKickIntention"}, {LabelForm::value, "FreeKick", "Shot"});
        add({"PitchMarking", "ShotPlacing"}, {LabelForm::value, "Miss", "Shot"});
        add({"Location"}, {LabelForm::value, "Hit", "Shot"});
        add({"GoalZone"}, {LabelForm::value, nullptr, "ShotGoalZone"});
        add({"SaveType", "SaveResult", "PostTouch"}, {LabelForm::value, nullptr, "Save"});
        add({"PenaltyDirection", "DirectionFirstPenalty"}, {LabelForm::value, nullptr, "PenaltyKickDirection"});
        add({"FromOpenPlay", "PenaltyBox"}, {LabelForm::flag, nullptr, "Pass"});
        add({"Evaluation", "PlayOrigin", "Direction"}, {LabelForm::value, nullptr, "Pass"});
        add({"Height"}, {LabelForm::value, nullptr, "PassHeight"});
        add({"Distance"}, {LabelForm::value, nullptr, "PassDistance"});
        add({"GoalKeeperAction", "GoalKeeperInterference"}, {LabelForm::value, "GoalKeeper", "Pass"});
        add({"OneTwo"}, {LabelForm::value, "OneTwo", "Pass"});
        add({"CrossSide"}, {LabelForm::value, "CrossSide", "Pass"});
        add({"ThrowIn", "FreeKick", "KickOff", "Penalty", "CornerKick", "GoalKick"}, {LabelForm::key, nullptr, "Pass"});
        add({"FoulType", "CommittingPlayerAction"}, {LabelForm::value, nullptr, "Foul"});
        add({"DribbleEvaluation"}, {LabelForm::value, "Dribble", "Tackle"});
        add({"GoalKeeperInvolved", "PossessionChange"}, {LabelForm::flag, nullptr, "Tackle"});
        add({"WinnerRole", "WinnerResult", "WinnerAction"}, {LabelForm::value, "Winner", "Tackle"});
        add({"LoserRole", "LoserResult"}, {LabelForm::value, "Loser", "Tackle"});
        add({"TacklingGameType"}, {LabelForm::value, nullptr, "Tackle"});
        add({"RetakenPenalty"}, {LabelForm::flag, nullptr, "PenaltyKick"});
        add({"ResultFirstPenalty"}, {LabelForm::value, nullptr, "PenaltyKick"});
        add({"ExecutionMode"}, {LabelForm::value, nullptr, "FreeKick"});
        add({"ShotAtGoal"}, {LabelForm::flag, nullptr, "FreeKick"});
        add({"CornerKickSide"}, {LabelForm::value, nullptr, "CornerKick"});
        add({"CornerKickPlacing"}, {LabelForm::value, "Placing", "CornerKick"});
        add({"TargetArea"}, {LabelForm::value, "Target", "CornerKick"});
        add({"Rotation"}, {LabelForm::value, "Rotation", "CornerKick"});
        add({"BallClaimingType"}, {LabelForm::value, nullptr, "Interception"});
        add({"ThrowInSide"}, {LabelForm::value, nullptr, "ThrowIn"});
        return table;
    }();
    return rules;
}

int eventRowRank(const std::string& name)
{
    static const std::vector<std::string> ranked = {
        "ShotAtGoal",   "Goal",          "Save",           "Chance",     "Card",        "SendingOff",
        "Offside",      "FoulAgainst",   "FoulDrawn",      "PenaltyKick", "PenaltyDrawn", "PenaltyAgainst",
        "CornerKick",   "CornerDrawn",   "CornerAgainst",  "ThrowIn",    "FreeKick",    "GoalKick",
        "TackleAttacking", "TackleDefending", "Interception", "Pass",     "Cross",       "Run"};
    const auto found = std::ranges::find(ranked, name);
    return found == ranked.end() ? 10000 : static_cast<int>(found - ranked.begin()) + 1;
}

std::string surname(const std::optional<std::string>& name)
{
    const std::string text = name.value_or("");
    const auto blank = text.find_last_of(' ');
    return blank == std::string::npos ? text : text.substr(blank + 1);
}

void sortInstancesInRow(KQModelTimelineRow& row)
{
    auto instances = row.instances();
    std::ranges::stable_sort(instances, {}, &KQModelTimelineInstance::startTime);
    row.setInstances(std::move(instances));
}

}  // namespace

RGBColor DFLColorFromRGBHex(const std::string& text, double alpha)
{
    const unsigned long value = text.size() > 1 ? std::strtoul(text.c_str() + 1, nullptr, 16) : 0;
    const double a = alpha == 0 ? 1 : alpha;
    double red = ((value >> 16) & 255) * a / 255;
    double green = ((value >> 8) & 255) * a / 255;
    double blue = (value & 255) * a / 255;
    if (red == 0 && green == 0 && blue == 0 && a != 1)
        red = green = blue = 0.2;
    const auto component = [](double c) { return static_cast<unsigned short>(c * 65535 + 0.5); };
    return {component(red), component(green), component(blue)};
}

std::string DFLSplitEventName(const std::string& name)
{
    std::string split;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (i > 0 && std::isupper(static_cast<unsigned char>(name[i])))
            split += ' ';
        split += name[i];
    }
    return split;
}

std::pair<double, double> DFLLeadLag(const std::string& name)
{
    if (name == "KickOff")
        return {1, 1};
    if (isOneOf(name, {"ShotAtGoal", "Goal", "MissShot", "SavedShot", "BlockedShot", "OwnGoal", "GoalDisallowed",
                       "PreventOwnGoal", "PreventedOwnGoal", "PossessionLossBeforeGoal", "ChanceWithoutShot", "Save"}))
        return {30, 5};
    if (isOneOf(name, {"Card", "SendingOff", "PenaltyDrawn", "PenaltyAgainst", "CornerDrawn", "CornerAgainst", "Offside"}))
        return {15, 5};
    return {5, 5};
}

KQDFLRowsGenerator::KQDFLRowsGenerator(std::string team1, std::string team2, std::map<std::string, std::string> clubs,
                                       std::map<std::string, std::string> clubColors,
                                       std::map<std::string, std::string> players)
    : team1_(std::move(team1)), team2_(std::move(team2)), clubs_(std::move(clubs)), clubColors_(std::move(clubColors)),
      players_(std::move(players))
{
}

void KQDFLRowsGenerator::addEvent(KQDFLEvent event)
{
    window_.push_back(std::move(event));
    ++received_;
    // An element is processed once the two after it are known.
    if (received_ >= processed_ + 3)
        processNextElement();
}

void KQDFLRowsGenerator::processNextElement()
{
    processElement(processed_++);
    while (windowStart_ + 2 < processed_) {
        window_.pop_front();
        ++windowStart_;
    }
}

std::string KQDFLRowsGenerator::playerNameWithId(const std::string& id) const
{
    const auto found = players_.find(id);
    return found == players_.end() ? id : found->second;
}

std::optional<KQModelLabel> KQDFLRowsGenerator::labelWithName(const std::string& value, const std::string& key) const
{
    if (kUnlabelledKeys.contains(key))
        return std::nullopt;
    std::string shown = value;
    if (isOneOf(key, {"AffectedPlayer", "Blocker", "Player", "PlayerIn", "PlayerOut", "PlayerFirstPenalty"}))
        shown = playerNameWithId(value);
    else if (isOneOf(key, {"SitterAffectedTeam", "TeamFouler"}) && clubs_.contains(value))
        shown = clubs_.at(value);
    const std::string c = capitalizedFirstChar(shown);
    if (key == "ChanceEvaluation")
        return KQModelLabel{equalsIgnoringCase(value, "None") ? "NoChance" : c, "Shot"};
    if (key == "CounterAttack") {
        if (equalsIgnoringCase(value, "True"))
            return KQModelLabel{"CounterAttack", "Shot"};
        if (value == "BeforePenalty")
            return KQModelLabel{"CounterAttackBeforePenalty", "Shot"};
        return std::nullopt;
    }
    if (key == "CardColor")
        return KQModelLabel{c + "Card", "Foul"};
    if (key == "GoalkeeperMovement") {
        const std::string name = value == "left"    ? "GoalKeeperLeft"
                                 : value == "right" ? "GoalKeeperRight"
                                 : equalsIgnoringCase(value, "None") ? "GoalKeeperStationary "
                                                                     : c;
        return KQModelLabel{name, "PenaltyKick"};
    }
    if (key == "RetakeReason")
        return KQModelLabel{"Retake," + c, "PenaltyKick"};
    const auto rule = labelRules().find(key);
    if (rule == labelRules().end())
        return KQModelLabel{c, key};
    const LabelRule& found = rule->second;
    switch (found.form) {
    case LabelForm::flag:
        if (!equalsIgnoringCase(value, "True"))
            return std::nullopt;
        return KQModelLabel{key, found.group};
    case LabelForm::key: return KQModelLabel{key, found.group};
    case LabelForm::value: break;
    }
    return KQModelLabel{std::string(found.prefix ? found.prefix : "") + c, found.group};
}

void KQDFLRowsGenerator::labelsWithAttributes(const DFLAttributes& attributes, bool isPlayerRow,
                                              KQModelTimelineInstance& instance) const
{
    for (const auto& [key, value] : attributes) {
        if (key == "Team" || (isPlayerRow && key == "Player"))
            continue;
        if (auto label = labelWithName(value, key))
            instance.addLabel(std::move(*label));
    }
}

std::shared_ptr<KQModelTimelineInstance> KQDFLRowsGenerator::instanceWithElement(const std::string& name, double time)
{
    const auto [lead, lag] = DFLLeadLag(name);
    auto instance = std::make_shared<KQModelTimelineInstance>();
    pendingStarts_.push_back({instance, time, lead});
    instance->setDuration(lead + lag);
    return instance;
}

RGBColor KQDFLRowsGenerator::clubColor(const std::string& team, double alpha) const
{
    const auto found = clubColors_.find(team);
    return DFLColorFromRGBHex(found == clubColors_.end() ? std::string() : found->second, alpha);
}

KQModelTimelineRow& KQDFLRowsGenerator::row(DFLRows& rows, const std::string& name, const RGBColor& colour)
{
    const auto found = std::ranges::find_if(rows, [&](const auto& row) { return row->name() == name; });
    if (found != rows.end())
        return **found;
    auto made = std::make_shared<KQModelTimelineRow>();
    made->setName(name);
    made->setColor(colour);
    rows.push_back(made);
    return *made;
}

void KQDFLRowsGenerator::addSideInstances(const std::string& team, const std::string& player, const std::string& rowName,
                                          double time, DFLAttributes attributes, bool playerRowLabelled)
{
    TeamRows& rows = rowsOf(team);
    DFLRemoveKey(attributes, "Player");
    if (!player.empty()) {
        DFLSetValue(attributes, "Player", player);
        auto instance = instanceWithElement(rowName, time);
        if (playerRowLabelled)
            if (auto label = labelWithName(rowName, "Event"))
                instance->addLabel(*label);
        labelsWithAttributes(attributes, true, *instance);
        row(rows.players, playerNameWithId(player), clubColor(team, 0.5)).addInstance(instance);
    }
    auto instance = instanceWithElement(rowName, time);
    labelsWithAttributes(attributes, false, *instance);
    row(rows.events, rowName, clubColor(team, 1.0)).addInstance(instance);
}

void KQDFLRowsGenerator::processCornerKick(const DFLAttributes& attributes, const std::string& team)
{
    if (team.empty())
        return;
    const double time = DFLEventDate(DFLValue(attributes, "DecisionTimestamp")).value_or(0);
    const std::string& other = otherTeam(team);
    row(rowsOf(team).events, "CornerDrawn", clubColor(team, 1.0)).addInstance(instanceWithElement("CornerDrawn", time));
    row(rowsOf(other).events, "CornerAgainst", clubColor(other, 1.0))
        .addInstance(instanceWithElement("CornerAgainst", time));
}

void KQDFLRowsGenerator::processPenaltyKick(const DFLAttributes& attributes, const std::string& team)
{
    if (team.empty())
        return;
    const double time = DFLEventDate(DFLValue(attributes, "DecisionTimestamp")).value_or(0);
    DFLAttributes shared = attributes;
    for (const char* key : {"Team", "CausingPlayer", "FouledPlayer"})
        DFLRemoveKey(shared, key);
    const std::string& other = otherTeam(team);
    for (const auto& [side, player, rowName] : {std::tuple{other, DFLValue(attributes, "CausingPlayer"), "PenaltyAgainst"},
                                                std::tuple{team, DFLValue(attributes, "FouledPlayer"), "PenaltyDrawn"}}) {
        if (side.empty())
            continue;
        DFLSetValue(shared, "Team", side);
        addSideInstances(side, player, rowName, time, shared, true);
    }
}

void KQDFLRowsGenerator::processTacklingGame(const DFLAttributes& attributes)
{
    const std::string winnerTeam = DFLValue(attributes, "WinnerTeam");
    const std::string loserTeam = DFLValue(attributes, "LoserTeam");
    const std::string winner = DFLValue(attributes, "Winner");
    const std::string loser = DFLValue(attributes, "Loser");
    const std::string& winnersSide = winnerTeam == team1_ ? team1_ : team2_;
    const bool winnerAttacks = DFLValue(attributes, "WinnerRole") == "withBallControl";
    const std::string attacking = winnerAttacks ? winnersSide : otherTeam(winnersSide);
    const std::string defending = otherTeam(attacking);
    const auto playerOn = [&](bool sameTeam) {
        if ((loserTeam == attacking) == sameTeam)
            return loser;
        if ((winnerTeam == attacking) == sameTeam)
            return winner;
        return std::string();
    };
    DFLAttributes shared = attributes;
    for (const char* key : {"WinnerTeam", "LoserTeam", "Winner", "Loser", "WinnerRole", "LoserRole"})
        DFLRemoveKey(shared, key);
    for (const auto& [side, player, rowName] : {std::tuple{attacking, playerOn(true), "TackleAttacking"},
                                                std::tuple{defending, playerOn(false), "TackleDefending"}})
        if (!side.empty())
            addSideInstances(side, player, rowName, eventStartTime_, shared, true);
}

void KQDFLRowsGenerator::processFoul(const DFLAttributes& attributes)
{
    const std::string fouler = DFLValue(attributes, "TeamFouler");
    const std::string fouled = DFLValue(attributes, "TeamFouled");
    DFLAttributes shared = attributes;
    for (const char* key : {"TeamFouler", "TeamFouled", "Fouler", "Fouled"})
        DFLRemoveKey(shared, key);
    for (const auto& [side, player, rowName] : {std::tuple{fouler, DFLValue(attributes, "Fouler"), "FoulAgainst"},
                                                std::tuple{fouled, DFLValue(attributes, "Fouled"), "FoulDrawn"}}) {
        if (side.empty())
            continue;
        DFLSetValue(shared, "Team", side);
        addSideInstances(side == team1_ ? team1_ : team2_, player, rowName, eventStartTime_, shared, true);
    }
}

void KQDFLRowsGenerator::processElement(std::size_t i)
{
    const KQDFLEvent& event = element(i);
    const std::string& name = event.name;
    const KQDFLEvent* next = i + 1 < received_ ? &element(i + 1) : nullptr;
    if (kSkippedElements.contains(name))
        return;
    if (name == "Event") {
        eventStartTime_ = event.interval;
        return;
    }
    DFLAttributes a = event.attributes;
    const bool setPiece = isOneOf(name, {"CornerKick", "FreeKick", "GoalKick", "ThrowIn"});
    if (name == "ShotAtGoal" && next)
        DFLSetValue(a, "ShotResult", next->name);
    if (next && ((name == "ShotAtGoal" && next->name != "BlockedShot") || setPiece)) {
        std::map<std::string, std::string> renamed;
        if (name == "ShotAtGoal")
            renamed["Placing"] = "ShotPlacing";
        else if (name == "CornerKick")
            renamed["Placing"] = "CornerKickPlacing";
        copyInto(a, next->attributes, nullptr, renamed);
    }
    if (setPiece && next && next->name == "Play" && i + 2 < received_)
        copyInto(a, element(i + 2).attributes, "Player");
    if (isOneOf(name, {"Pass", "Cross", "SuccessfulShot", "SavedShot"}) && i > 0)
        copyInto(a, element(i - 1).attributes, nullptr);
    if (isOneOf(name, {"Pass", "Cross"}) && i >= 2) {
        const std::string& g = element(i - 2).name;
        if (isOneOf(g, {"ThrowIn", "FreeKick", "Penalty", "CornerKick"})) {
            DFLSetValue(a, g, "true");
            std::map<std::string, std::string> renamed;
            if (g == "CornerKick")
                renamed = {{"Side", "CornerKickSide"}, {"Placing", "CornerKickPlacing"}};
            else if (g == "ThrowIn")
                renamed = {{"Side", "ThrowInSide"}};
            copyInto(a, element(i - 2).attributes, "Player", renamed);
        }
    }
    if (name == "SavedShot") {
        DFLSetValue(a, "Player", DFLValue(a, "GoalKeeper"));
        DFLSetValue(a, "Team", DFLValue(a, "Team") == team1_ ? team2_ : team1_);
    }
    static const std::map<std::string, std::string> kRowNames = {
        {"SuccessfulShot", "Goal"}, {"ChanceWithoutShot", "Chance"}, {"SavedShot", "Save"},
        {"Caution", "Card"},        {"Penalty", "PenaltyKick"},      {"BallClaiming", "Interception"}};
    const auto mapped = kRowNames.find(name);
    const std::string m = mapped == kRowNames.end() ? name : mapped->second;
    if (m == "CornerKick") {
        moveKey(a, "Placing", "CornerKickPlacing");
        moveKey(a, "Side", "CornerKickSide");
    } else if (m == "Interception") {
        moveKey(a, "Type", "BallClaimingType");
    } else if (m == "TacklingGame") {
        moveKey(a, "Type", "TacklingGameType");
    } else if (m == "Cross") {
        moveKey(a, "Side", "CrossSide");
    } else if (m == "ThrowIn") {
        moveKey(a, "Side", "ThrowInSide");
    }
    const std::string team = DFLValue(a, "Team");
    const std::string player = DFLValue(a, "Player");
    if (m == "KickOff" && !DFLValue(event.attributes, "GameSection").empty()) {
        if (!syncRow_) {
            syncRow_ = std::make_shared<KQModelTimelineRow>();
            syncRow_->setName("Sync");
            syncRow_->setColor(RGBColor{65535, 65535, 65535});
        }
        syncRow_->addInstance(instanceWithElement("KickOff", event.interval));
    }
    if (m == "CornerKick") {
        processCornerKick(a, team);
    } else if (m == "PenaltyKick") {
        return processPenaltyKick(a, team);
    } else if (m == "TacklingGame") {
        return processTacklingGame(a);
    } else if (m == "Foul") {
        return processFoul(a);
    }
    if (team.empty())
        return;
    if (!player.empty() && !isOneOf(m, {"Goal", "CornerKick", "ThrowIn", "GoalKick", "FreeKick"})) {
        auto instance = instanceWithElement(m, event.interval);
        if (auto label = labelWithName(m, "Event"))
            instance->addLabel(*label);
        labelsWithAttributes(a, true, *instance);
        row(rowsOf(team).players, playerNameWithId(player), clubColor(team, 0.5)).addInstance(instance);
    }
    auto instance = instanceWithElement(m, event.interval);
    labelsWithAttributes(a, false, *instance);
    row(rowsOf(team).events, m, clubColor(team, 1.0)).addInstance(instance);
}

void KQDFLRowsGenerator::nameEventRows(DFLRows& rows, const std::string& team) const
{
    const auto club = clubs_.find(team);
    const std::string prefix = club == clubs_.end() ? team : club->second;
    for (const auto& row : rows)
        row->setName(prefix + " " + DFLSplitEventName(row->name().value_or("")));
}

DFLRows KQDFLRowsGenerator::generateTimelineRows(double gameStartTime)
{
    while (processed_ < received_)
        processNextElement();
    for (const PendingStart& pending : pendingStarts_)
        pending.instance->setStartTime(pending.time - gameStartTime - pending.lead);
    pendingStarts_.clear();
    DFLRows result;
    if (syncRow_) {
        sortInstancesInRow(*syncRow_);
        result.push_back(syncRow_);
    }
    for (auto [rows, team] : {std::pair{&team1Rows_, team1_}, std::pair{&team2Rows_, team2_}}) {
        for (const auto& row : rows->players)
            sortInstancesInRow(*row);
        std::ranges::stable_sort(rows->players, {}, [](const auto& row) { return surname(row->name()); });
        for (const auto& row : rows->events)
            sortInstancesInRow(*row);
        std::ranges::stable_sort(rows->events, {}, [](const auto& row) { return eventRowRank(row->name().value_or("")); });
        nameEventRows(rows->events, team);
        result.insert(result.end(), rows->players.begin(), rows->players.end());
        result.insert(result.end(), rows->events.begin(), rows->events.end());
    }
    return result;
}
