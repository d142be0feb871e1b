// The import of an ESPN basketball play-by-play page copied to the clipboard (two halves of 20
// minutes, overtimes of 5): each play becomes an instance on its player's (or team's) row labelled
// with its statistic, an assist a second instance on the assisting player's row, and each side's
// row "<team> Possession (approx)" receives the estimated intervals of ball possession. Lead, lag
// and team colours come from the options window. Main thread only.
#pragma once

#include "importers/shared/importer_framework.h"
#include "importers/shared/lead_lag_colour_window.h"

#include <optional>
#include <string>
#include <vector>

enum EspnRowType_XB { kEspnPlay = 0, kEspnStartOfHalf = 1, kEspnStartOfOvertime = 2, kEspnHeading = 3, kEspnUnclassified = 4 };

enum EspnLabelType_XB {
    kEspnFoul = 0,
    kEspnSteal = 1,
    kEspnOffensiveRebound = 2,
    kEspnDefensiveRebound = 3,
    kEspnMissedTwo = 4,
    kEspnMadeTwo = 5,
    kEspnMissedThree = 6,
    kEspnMadeThree = 7,
    kEspnTurnover = 8,
    kEspnBlock = 9,
    kEspnNoLabel = 10,
};

// One recognised line of the pasted text; empty names stand for none.
struct EspnTableRow_XB {
    std::string p_originalLine;
    int p_rowType = kEspnUnclassified;
    int p_labelType = kEspnNoLabel;
    double p_time = -1.0;   // the game clock as read, then the elapsed game time
    std::string p_playerName;
    std::string p_assistedByPlayerWithName;
    std::string p_actionString;
    bool p_actionIsHomeTeam = true;
    std::string p_homeTeamHeading;
    std::string p_visitingTeamHeading;
};

// The row of one line (UTF-8); nothing when the line is no play, period start or heading.
std::optional<EspnTableRow_XB> EspnParseLine_XB(const std::string& line);
// The recognised rows of the text, in order.
std::vector<EspnTableRow_XB> EspnParseText_XB(const std::string& text);
// Turns the rows' clock times into elapsed game time.
void EspnAdjustRowTimes_XB(std::vector<EspnTableRow_XB>& rows);
// "John Smith." becomes "Smith, J."; a name of another number of words is only trimmed.
std::string EspnFormatName_XB(const std::string& name);

class EspnImporter_XB : public PasteboardImporter_XB {
public:
    EspnImporter_XB();

    LeadLagColourWindow_XB& optionsWindow() { return m_optionsWindow; }
    std::optional<bool> f_runOptionsWindow() override { return m_optionsWindow.runModal(); }
    CFStringRef f_importedDataTitle() override;
    bool f_populateTimeline_fromPasteboardString_error(ImportTimeline& timeline, CFStringRef text,
                                                       NSError** error) override;

private:
    LeadLagColourWindow_XB m_optionsWindow;
};

// The menu command: the options window, then the clipboard's play-by-play into a new timeline.
void IMPORT__Paste_ESPN_Web_Stats();
