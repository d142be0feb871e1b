// The lead, lag and team colour window over the prompt service's alert with its controls.
#include "importers/shared/lead_lag_colour_window.h"

#include "core/text/translation.h"
#include "importers/shared/csv_time_getter.h"
#include "platform/appkit/controls/prompt.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>

namespace {

struct NamedColour {
    const char* name;
    TeamColour_XB colour;
};

// The colours offered for a team, the defaults first.
constexpr std::array<NamedColour, 10> kTeamColours{{
    {"Dark blue", {0, 0, 0.8}},
    {"Dark red", {0.8, 0, 0}},
    {"Black", {0, 0, 0}},
    {"White", {1, 1, 1}},
    {"Green", {0, 0.6, 0}},
    {"Yellow", {1, 1, 0}},
    {"Orange", {1, 0.5, 0}},
    {"Purple", {0.5, 0, 0.5}},
    {"Light blue", {0.4, 0.7, 1}},
    {"Grey", {0.5, 0.5, 0.5}},
}};

std::string translated(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, nullptr));
}

std::string secondsText(double seconds)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

platform::AccessoryControl colourPopUp(CFStringRef label, const TeamColour_XB& colour)
{
    platform::AccessoryControl popUp;
    popUp.kind = platform::AccessoryControl::Kind::popUp;
    popUp.label = translated(label);
    for (const NamedColour& named : kTeamColours)
        popUp.items.push_back(translated(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(named.name)).get()));
    const auto* found = std::find_if(kTeamColours.begin(), kTeamColours.end(),
                                     [&](const NamedColour& named) { return named.colour == colour; });
    popUp.choice = found == kTeamColours.end() ? 0 : static_cast<int>(std::distance(kTeamColours.begin(), found));
    return popUp;
}

platform::AccessoryControl timeField(CFStringRef label, const std::string& text)
{
    platform::AccessoryControl field;
    field.kind = platform::AccessoryControl::Kind::textField;
    field.label = translated(label);
    field.text = text;
    field.maxBytes = 32;
    return field;
}

TeamColour_XB chosenColour(const platform::AccessoryControl& popUp)
{
    return kTeamColours[std::clamp<std::size_t>(popUp.choice, 0, kTeamColours.size() - 1)].colour;
}

}  // namespace

TeamColour_XB TeamColour_XB::blendedWith(double fraction, const TeamColour_XB& other) const
{
    const double f = std::clamp(fraction, 0.0, 1.0);
    const auto blend = [f](double from, double to) { return from + f * (to - from); };
    return {blend(red, other.red), blend(green, other.green), blend(blue, other.blue)};
}

std::optional<double> NSNumberFromDoubleString_XB(std::string_view text)
{
    const auto start = text.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::nullopt : CSVScanDouble(text.substr(start));
}

TeamColour_XB BestFadeForColour_XB(const TeamColour_XB& colour)
{
    const float sum = static_cast<float>(colour.red) + static_cast<float>(colour.green) + static_cast<float>(colour.blue);
    return colour.blendedWith(0.8, sum > 1.5f ? TeamColour_XB{1, 1, 1} : TeamColour_XB{0, 0, 0});
}

LeadLagColourWindow_XB::LeadLagColourWindow_XB()
    : m_homeTeamFadeColour(BestFadeForColour_XB(m_homeTeamColour)),
      m_visitingTeamFadeColour(BestFadeForColour_XB(m_visitingTeamColour))
{
    setP_customLeadTime(10.0);
    setP_lagTime(4.0);
}

void LeadLagColourWindow_XB::setP_homeTeamColour(const TeamColour_XB& colour)
{
    if (colour == m_homeTeamColour)
        return;
    m_homeTeamColour = colour;
    m_homeTeamFadeColour = BestFadeForColour_XB(colour);
}

void LeadLagColourWindow_XB::setP_visitingTeamColour(const TeamColour_XB& colour)
{
    if (colour == m_visitingTeamColour)
        return;
    m_visitingTeamColour = colour;
    m_visitingTeamFadeColour = BestFadeForColour_XB(colour);
}

void LeadLagColourWindow_XB::setP_customLeadTime(double seconds)
{
    m_customLeadTimeField = secondsText(seconds);
}

void LeadLagColourWindow_XB::setP_lagTime(double seconds)
{
    m_lagTimeField = secondsText(seconds);
}

std::optional<std::pair<std::string, std::string>> LeadLagColourWindow_XB::timeFault() const
{
    if (!p_customLeadTime())
        return std::pair{translated(CFSTR("Invalid lead time")), m_customLeadTimeField};
    if (!p_lagTime())
        return std::pair{translated(CFSTR("Invalid lag time")), m_lagTimeField};
    return std::nullopt;
}

bool LeadLagColourWindow_XB::runModal()
{
    for (;;) {
        platform::Alert window;
        window.messageText = m_title;
        window.buttons = {translated(CFSTR("OK")), translated(CFSTR("Cancel"))};
        window.style = platform::AlertStyle::informational;
        window.accessory = {timeField(CFSTR("Lead time (seconds)"), m_customLeadTimeField),
                            timeField(CFSTR("Lag time (seconds)"), m_lagTimeField),
                            colourPopUp(CFSTR("Home team colour"), m_homeTeamColour),
                            colourPopUp(CFSTR("Visiting team colour"), m_visitingTeamColour)};
        const platform::AlertAnswer answer = platform::prompts().runAlertWithAccessory(window);
        if (answer.button != 0)
            return false;
        const auto& values = answer.accessory;
        if (values.size() == 4) {
            m_customLeadTimeField = values[0].text;
            m_lagTimeField = values[1].text;
            setP_homeTeamColour(chosenColour(values[2]));
            setP_visitingTeamColour(chosenColour(values[3]));
        }
        const auto fault = timeFault();
        if (!fault)
            return true;
        platform::Alert invalid;
        invalid.messageText = fault->first;
        std::string explanation = translated(CFSTR("\"%@\" is not a valid number of seconds."));
        if (const auto at = explanation.find("%@"); at != std::string::npos)
            explanation.replace(at, 2, fault->second);
        invalid.informativeText = explanation;
        invalid.style = platform::AlertStyle::warning;
        platform::prompts().runAlert(invalid);
    }
}
