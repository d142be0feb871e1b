// The model objects of the second tracking-data server's lists, each reading the attributes of its
// own element through the nested XML parser (an element of another name leaves it empty), and the
// store of team logos kept in the user defaults. Teams meet matches by their global ids.
#pragma once

#include "importers/sportsdata/nested_xml_parser.h"
#include "platform/cf/array.h"
#include "platform/cf/data.h"
#include "platform/cf/types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The hash under which the server sends its placeholder logo: such a team has no logo.
inline constexpr std::string_view kSportVUPlaceholderLogoHash = "ce45efbf465b2b55a49884bbbae85569";

// Reads the attributes of one element name; other elements are ignored.
class KQSportVU2Element : public KQNestedXMLParserDelegate {
public:
    void didStartElement(platform::xml::EventParser&, std::string_view name, std::string_view, std::string_view,
                         const std::vector<platform::xml::Attribute>& attributes) final;

protected:
    virtual std::string_view elementName() const = 0;
    virtual void read(const std::vector<platform::xml::Attribute>& attributes) = 0;
};

class KQSportVUCompetition : public KQSportVU2Element {
public:
    int identifier = 0;
    std::optional<std::string> name, alias, boxscore;

private:
    std::string_view elementName() const override { return "competition"; }
    void read(const std::vector<platform::xml::Attribute>& attributes) override;
};

class KQSportVUGameType : public KQSportVU2Element {
public:
    int identifier = 0;
    std::optional<std::string> type;

private:
    std::string_view elementName() const override { return "game_type"; }
    void read(const std::vector<platform::xml::Attribute>& attributes) override;
};

class KQSportVUSeason : public KQSportVU2Element {
public:
    int identifier = 0;
    std::optional<std::string> description, shortDescription;

private:
    std::string_view elementName() const override { return "season"; }
    void read(const std::vector<platform::xml::Attribute>& attributes) override;
};

class KQSportVUTeam2 : public KQSportVU2Element {
public:
    int identifier = 0, colour = 0, sportvuGlobalId = 0;
    std::optional<std::string> name, displayName, alias, city, logoURI, logoHash;
    CFRef<CFDataRef> logo;   // the logo file's bytes, set by the window's logo loading

    bool hasPlaceholderLogo() const { return logoHash == kSportVUPlaceholderLogoHash; }

private:
    std::string_view elementName() const override { return "team"; }
    void read(const std::vector<platform::xml::Attribute>& attributes) override;
};

class KQSportVUMatch2 : public KQSportVU2Element {
public:
    int identifier = 0, code = 0, seasonId = 0, gameTypeId = 0, sportvuGlobalId = 0;
    int homeTeamSportvuGlobalId = 0, visitingTeamSportvuGlobalId = 0;
    std::optional<CFAbsoluteTime> date;        // "date_time_tz", with its zone
    std::optional<CFAbsoluteTime> localDate;   // "local_date_time", read in the machine's zone

    // localDate written by the pattern in the machine's zone, POSIX locale; empty without one.
    std::string stringFromLocalDateWithFormat(std::string_view pattern) const;

private:
    std::string_view elementName() const override { return "match"; }
    void read(const std::vector<platform::xml::Attribute>& attributes) override;
};

class KQSportVUMatchType : public KQSportVU2Element {
public:
    int identifier = 0;
    std::optional<std::string> name, description;

private:
    std::string_view elementName() const override { return "matchXML"; }
    void read(const std::vector<platform::xml::Attribute>& attributes) override;
};

class KQSportVUPushService : public KQSportVU2Element {
public:
    int identifier = 0;
    std::optional<std::string> name, description;

private:
    std::string_view elementName() const override { return "pushService"; }
    void read(const std::vector<platform::xml::Attribute>& attributes) override;
};

// "yyyy-MM-dd'T'HH:mmZ"; none when the text does not match.
std::optional<CFAbsoluteTime> sportVUDateWithTZString(std::string_view text);
// "yyyy-MM-dd'T'HH:mm" in the machine's zone; none when the text does not match.
std::optional<CFAbsoluteTime> sportVUDateWithLocalString(std::string_view text);

// The team logos received so far, oldest first, stored whole under "KQSportVULogos" at each
// addition; entries are never removed. One queue at a time.
class KQSportVULogos {
public:
    KQSportVULogos();
    // Appends the entry, even when one with that hash exists.
    void addImageData(CFDataRef image, const std::string& hash);
    // The bytes of the first entry with that hash; null without one.
    CFRef<CFDataRef> logoWithHash(const std::string& hash) const;
    std::size_t count() const;

private:
    CFRef<CFMutableArrayRef> logos_;
};
