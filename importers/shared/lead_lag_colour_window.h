// The options window of the pasted play-by-play importers: a lead and a lag time in seconds and the
// colours of the home and the visiting team, each with a fade colour derived from it. It runs
// modally as an alert with its controls and answers whether the import was confirmed; a time that
// is not a number is reported and the window stays. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct TeamColour_XB {
    double red = 0;
    double green = 0;
    double blue = 0;
    bool operator==(const TeamColour_XB&) const = default;
    // This colour moved the fraction (0 to 1) of the way toward the other.
    TeamColour_XB blendedWith(double fraction, const TeamColour_XB& other) const;
};

// The number at the start of the text after spaces and tabs; the rest is ignored ("4.5 s" is 4.5).
std::optional<double> NSNumberFromDoubleString_XB(std::string_view text);
// The colour blended 80 % towards white when its components add up to more than 1.5, else 80 %
// towards black.
TeamColour_XB BestFadeForColour_XB(const TeamColour_XB& colour);

class LeadLagColourWindow_XB {
public:
    LeadLagColourWindow_XB();

    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }

    TeamColour_XB p_homeTeamColour() const { return m_homeTeamColour; }
    TeamColour_XB p_visitingTeamColour() const { return m_visitingTeamColour; }
    // A new colour also sets its fade colour; the colour already stored changes nothing.
    void setP_homeTeamColour(const TeamColour_XB& colour);
    void setP_visitingTeamColour(const TeamColour_XB& colour);
    TeamColour_XB p_homeTeamFadeColour() const { return m_homeTeamFadeColour; }
    void setP_homeTeamFadeColour(const TeamColour_XB& colour) { m_homeTeamFadeColour = colour; }
    TeamColour_XB p_visitingTeamFadeColour() const { return m_visitingTeamFadeColour; }
    void setP_visitingTeamFadeColour(const TeamColour_XB& colour) { m_visitingTeamFadeColour = colour; }

    // The fields' numbers; nothing when a text is not a number.
    std::optional<double> p_customLeadTime() const { return NSNumberFromDoubleString_XB(m_customLeadTimeField); }
    std::optional<double> p_lagTime() const { return NSNumberFromDoubleString_XB(m_lagTimeField); }
    void setP_customLeadTime(double seconds);
    void setP_lagTime(double seconds);

    // Shows the window until OK with two valid times (true) or Cancel (false).
    bool runModal();

private:
    // The title and text of the fault of the fields, the lead time first; nothing when both are valid.
    std::optional<std::pair<std::string, std::string>> timeFault() const;

    std::string m_title;
    TeamColour_XB m_homeTeamColour{0, 0, 0.8};
    TeamColour_XB m_homeTeamFadeColour;
    TeamColour_XB m_visitingTeamColour{0.8, 0, 0};
    TeamColour_XB m_visitingTeamFadeColour;
    std::string m_customLeadTimeField;
    std::string m_lagTimeField;
};
