// The league's game event file as the program's timeline: match information, a sync instance at
// every shot, the periods cut into live play, power plays and penalty killings, nine kinds of team
// events seen from each side ("Goal" and "Goal Against"), and every player's shifts, all labelled.
// Timeline type 2 is the users'; type 0 adds the development rows ("Debug ...").
#pragma once

#include "importers/import_library/dead_time.h"
#include "importers/import_library/nhl_data_controller.h"
#include "importers/import_library/sports_data_importer.h"

#include "platform/toolbox/quickdraw.h"

extern const RGBColor ZBRGBInfoColor;
extern const RGBColor ZBRGBSyncColor;
extern const RGBColor ZBRGBPeriodColor;
extern const RGBColor ZBRGBHomeTeamColor;
extern const RGBColor ZBRGBAwayTeamColor;
extern const RGBColor ZBRGBDevelopmentColor;

class ZBNHLImporter : public ZBLarkfieldXMLSportsDataImporter, public ZBLarkfieldXMLDeadTimeControllerLabelProvider {
public:
    std::unique_ptr<ZBLarkfieldDataController> makeDataController(ZBNodeRef rawData) const override;
    // A tree and controller, and message type "EVS".
    bool isValid() const override;
    // Types 0 and 2; 1101 for any other; 1012 when a period has no end or the game no first period.
    std::optional<std::string> larkfieldXMLStringForTimelineType_error(long timelineType, ZBErrorOut error) override;
    // Not offered: 1013.
    std::optional<std::string> larkfieldXMLStringForTimelineType_period_error(long timelineType, long period,
                                                                            ZBErrorOut error) override;
    ZBLeadLag leadLagForCodeTemplate(const std::string& codeTemplate) const override;
    ZBLabels labelsWithDeadTimeEvent_deadTimeLabel(const ZBEvent& event, const std::string& title) const override;

    // "Goal", "Save", ... for the event kinds; empty for others.
    static std::string shotOutcomeWithEventID(const std::string& eventID);
    // "X-Y": players on of the team and of the other team, goaltenders not counted.
    static std::string strengthWithPlayersOn(const ZBEvent& event, const std::string& teamID);
    // The minutes of "mm:ss"; "0" when it does not read.
    static std::string penaltyDurationMinutesFromPenaltyDuration(const std::string& duration);
    // Each instance cut around the dead times (in time order): dropped inside one, split across one.
    static ZBInstances instancesWithInstances_takingInAccountDeadTimeInstances(const ZBInstances& instances,
                                                                              const ZBInstances& deadTimes);
    // The rows, in order, that some instance has as code.
    static ZBRows rowsWithoutInstancesFromRows_instances(const ZBRows& rows, const ZBInstances& instances);

    ZBNHLDataController* nhl() const { return static_cast<ZBNHLDataController*>(dataController()); }
};
