// The Prowess import: Australian football statistics pasted as comma-separated rows become
// instances of the front timeline window, one row per player and one instance per statistic, with
// the labels chosen in the options window and rows coloured by the player's team. A pasted row
// keeps 17 to 25 fields (padded to 25); its fifth field "team [number] player : event" is taken
// apart into four fields inserted before it, so that a used row has 29 fields. The options last in
// the user defaults. The importer lives while its window is open. Main thread only.
#pragma once

#include "importers/rules/import_subclass.h"
#include "platform/cf/string.h"

#include <array>
#include <memory>
#include <string>

class NSResponder;
class ProwessOptionsWindow;

// The label switches and the four quarter switches, in the order of their defaults' keys.
enum class ProwessSwitch {
    game_time, team_name, player_number, player_name, event_name, team_code, player_id, event_code,
    points_scored, team_scores, time_of_day, kick_type, errors, ball_get_type, mark_type,
    offensive_defensive_50, period, first_quarter, second_quarter, third_quarter, fourth_quarter,
};
inline constexpr std::size_t kProwessSwitches = 21;

class Prowess_Import : public Import_Subclass {
public:
    // "Prowess data 2...": reads the clipboard and opens the options window when both teams were
    // found; the importer then lives until the window closes.
    static void import_prowess();
    // The importer open now, or null.
    static Prowess_Import* current();

    Prowess_Import();
    ~Prowess_Import() override;

    // The clipboard's rows taken apart, the teams found, the options read: true when both teams
    // were found; otherwise the user has been told.
    bool init();
    // The same over a given text, without the clipboard.
    bool initWithText(const std::string& text);
    // The rows of the text taken apart and the teams found, without options or messages.
    void readProwessRows(const std::string& text);
    // The window's values checked (a message and false when refused, the window staying), stored
    // in the user defaults and imported into the front timeline window.
    bool Import();
    void Cancel();

    static const char* windowNibName() { return "ProwessImport"; }
    // The user defaults key of the options.
    static CFStringRef optionsKey();

    bool& include(ProwessSwitch which) { return switches_[static_cast<std::size_t>(which)]; }
    double c_lead_time = 2.0;
    double c_lag_time = 5.0;
    void setTeamColours(const ImportColour& first, const ImportColour& second);
    const ImportColour& teamColour(int team) const { return team == 1 ? custom_color_1 : custom_color_2; }
    // The options window while open: Import and Cancel are its actions "Impt" and "Cncl".
    NSResponder* import_Preferences_Window() const;

private:
    bool prepare();
    void takeApartRows();
    void findTeams();
    void readOptions();
    void storeOptions() const;
    bool refusedTimes() const;
    void fillImportList();

    std::array<bool, kProwessSwitches> switches_{};
    std::unique_ptr<ProwessOptionsWindow> window_;
};
