// KQNBAXMLSettings: the tuning of the league XML feed's import, read from "NBA_XML.plist" in the
// "Import plists" folder (else the shipped "Default_NBA_XML" resource, else every default) afresh
// for each game list request and each import: the feed's base URL, the player row name format,
// lead and lag, team colours, names of event and action types, which types hand the ball over,
// shot distance labels and the label group of each play attribute. Read-only once made; any thread.
#pragma once

#include "platform/cf/dictionary.h"
#include "platform/toolbox/quickdraw.h"

#include <optional>
#include <string>

inline constexpr const char* kNBAXMLDefaultSourceURL = "http://127.0.0.1/xmldata/";

class KQNBAXMLSettings {
public:
    static KQNBAXMLSettings settings();
    // The path of "NBA_XML.plist" in the "Import plists" folder ("" without that folder).
    static std::string settingsPath();
    // A null dictionary gives every default.
    explicit KQNBAXMLSettings(CFRef<CFDictionaryRef> dictionary) : dictionary_(std::move(dictionary)) {}

    // The http(s) base under "XMLSourceURL" (ending in "/"), else the default.
    std::string XMLSourceURL() const;
    std::string rowNameFormat() const;
    double instanceLeadTime() const { return doubleForSettingsKey("leadTime", 3.0); }
    double instanceLagTime() const { return doubleForSettingsKey("lagTime", 4.0); }
    // A number, or text read as a decimal number (0 without one); anything else the default.
    double doubleForSettingsKey(const char* key, double fallback) const;
    std::optional<RGBColor> colorForTeamAbbreviation(const std::string& abbreviation) const;
    // Both names always exist: the type's "name" and its action's name, else the numbers.
    void translateTypeNumber(int type, int actionType, std::string* eventName, std::string* actionName) const;
    bool doesOffensiveTeamChangeOnPlayOfType(int type) const;
    // The group of the attribute's labels; none when the attribute is ignored.
    std::optional<std::string> labelGroupForAttribute(const std::string& attribute) const;
    std::optional<std::string> shotRangeLabelForThreePointShotRange() const;
    // The label of the first bound strictly greater than the distance, or none.
    std::optional<std::string> shotRangeLabelForDistance(float feet) const;
    // The three-point label beyond the arc, else the distance's label, else the distance "%0.1f".
    std::string shotRangeLabelForShotCoord(float x, float y) const;

private:
    const void* value(const char* key) const;
    CFDictionaryRef typeEntry(int type) const;

    CFRef<CFDictionaryRef> dictionary_;
};
