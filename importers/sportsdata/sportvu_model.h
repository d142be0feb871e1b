// The model objects of the first tracking-data server's answers, each reading its own element
// through the nested XML parser: the match list (matches and each side's results), the teams of a
// match's data, and a season's roster of players. KQSportVUTeam also keeps the table of known teams
// (the resource "NBATeamInfo"), built once on first use from any thread; afterwards only a table
// team's id may change (by the match importer, one import at a time).
#pragma once

#include "importers/sportsdata/nested_xml_parser.h"
#include "platform/toolbox/quickdraw.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The attribute's value as an integer: leading blanks, a sign, digits; 0 without digits.
long sportVUInteger(const std::vector<platform::xml::Attribute>& attributes, std::string_view name);
// The attribute's value, or none.
std::optional<std::string> sportVUAttribute(const std::vector<platform::xml::Attribute>& attributes,
                                            std::string_view name);
// A "yyyy-MM-dd" date, or none when the text is not one.
std::optional<std::chrono::year_month_day> sportVUDate(std::string_view text);
// "#" and six hexadecimal digits, or none.
std::optional<RGBColor> sportVUColor(std::string_view text);

class KQSportVUTeam : public KQNestedXMLParserDelegate {
public:
    std::optional<std::string> name, alias, location, sportVUAlias;
    std::optional<RGBColor> color;
    long teamId = 0;

    // Equal aliases (or both none).
    bool operator==(const KQSportVUTeam& other) const { return alias == other.alias; }

    // The table of known teams, unordered.
    static std::vector<std::shared_ptr<KQSportVUTeam>> allTeams();
    static std::shared_ptr<KQSportVUTeam> teamWithAlias(const std::optional<std::string>& alias);
    static std::optional<std::string> canonicalAliasForSportVUAlias(const std::optional<std::string>& sportVUAlias);

    void didStartElement(platform::xml::EventParser&, std::string_view name, std::string_view, std::string_view,
                         const std::vector<platform::xml::Attribute>& attributes) override;
};

class KQSportVUTeamResults : public KQNestedXMLParserDelegate {
public:
    std::shared_ptr<KQSportVUTeam> team;
    std::vector<long> scores;
    unsigned mandatoryPeriods = 4;

    // The first to fourth score (n from 1 to 4); none when there are fewer.
    std::optional<long> periodScore(unsigned n) const;
    // The sum of the scores past the mandatory periods; none when there are none.
    std::optional<long> overtimeScore() const;
    long finalScore() const;

    void didStartElement(platform::xml::EventParser&, std::string_view name, std::string_view, std::string_view,
                         const std::vector<platform::xml::Attribute>& attributes) override;
    void didEndElement(platform::xml::EventParser&, std::string_view, std::string_view, std::string_view) override
    {
        --depth_;
    }

private:
    unsigned depth_ = 0;
};

class KQSportVUMatch : public KQNestedXMLParserDelegate {
public:
    std::optional<std::chrono::year_month_day> date;
    std::optional<std::string> uri;
    std::shared_ptr<KQSportVUTeamResults> homeTeamResults, visitingTeamResults;
    unsigned mandatoryPeriods = 0;

    std::shared_ptr<KQNestedXMLParserDelegate> subdelegateForElementName(KQNestedXMLParser&,
                                                                         std::string_view name) override;
    void didStartElement(platform::xml::EventParser&, std::string_view name, std::string_view, std::string_view,
                         const std::vector<platform::xml::Attribute>& attributes) override;
};

class KQSportVUPlayer : public KQNestedXMLParserDelegate {
public:
    long playerId = 0;
    std::optional<std::string> firstName, lastName, teamAlias;

    void didStartElement(platform::xml::EventParser&, std::string_view name, std::string_view, std::string_view,
                         const std::vector<platform::xml::Attribute>& attributes) override;
};

class KQSportVURoster : public KQNestedXMLParserDelegate {
public:
    unsigned season = 0;

    std::shared_ptr<KQSportVUPlayer> playerWithId(long playerId) const;
    // The players of a team alias, in document order.
    const std::vector<std::shared_ptr<KQSportVUPlayer>>& playersOfTeam(const std::string& alias) const;

    std::shared_ptr<KQNestedXMLParserDelegate> subdelegateForElementName(KQNestedXMLParser&,
                                                                         std::string_view name) override;
    void finishedSubdelegate(KQNestedXMLParser&, const std::shared_ptr<KQNestedXMLParserDelegate>& subdelegate,
                             std::string_view name) override;
    void didStartElement(platform::xml::EventParser&, std::string_view name, std::string_view, std::string_view,
                         const std::vector<platform::xml::Attribute>& attributes) override;
    void didEndElement(platform::xml::EventParser&, std::string_view name, std::string_view, std::string_view) override;

private:
    std::map<long, std::shared_ptr<KQSportVUPlayer>> playersById_;
    std::map<std::string, std::vector<std::shared_ptr<KQSportVUPlayer>>> playersByTeam_;
    std::optional<std::string> currentTeamAlias_;
};
