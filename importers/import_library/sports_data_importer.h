// The base of the importers that read one match of a provider's XML file and answer the timeline
// XML for a timeline type: the file read into a dictionary tree, the provider's data controller
// made over it, the match information from the controller, and the lead and lag of the shared
// code templates ("Match Info" lag 10 s, "Sync" lag 1 s, the rest none).
#pragma once

#include "importers/import_library/data_controller.h"
#include "importers/import_library/importer.h"
#include "importers/import_library/timeline_xml.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

extern const char* const ZBLarkfieldXMLImporterMatchInfoCodeTemplate;   // "Match Info"
extern const char* const ZBLarkfieldXMLImporterSyncCodeTemplate;        // "Sync"
extern const char* const ZBLarkfieldXMLImporterPeriodCodeTemplate;      // "Period <Period>"

class ZBLarkfieldXMLSportsDataImporter : public ZBSportsDataImporter, public ZBLarkfieldXMLInstanceLeadLagSource {
public:
    // Reads the file and its tree and makes the controller; 1001, 1100, or 1012 when not valid. The
    // file's bytes are let go once they are in the tree.
    bool initWithPath_error(const std::string& path, ZBErrorOut error) override;
    // The provider's controller over the tree (dataControllerClass).
    virtual std::unique_ptr<ZBLarkfieldDataController> makeDataController(ZBNodeRef rawData) const;

    bool isValid() const override { return rawData_ && dataController_; }

    // The timeline XML of the whole match; none in the base.
    virtual std::optional<std::string> larkfieldXMLStringForTimelineType_error(long timelineType, ZBErrorOut error);
    // Period 0 is the whole match; any other gives nothing, without an error.
    virtual std::optional<std::string> larkfieldXMLStringForTimelineType_period_error(long timelineType, long period,
                                                                                    ZBErrorOut error);
    // The same texts as UTF-8 bytes.
    std::optional<std::string> larkfieldXMLDataForTimelineType_error(long timelineType, ZBErrorOut error);
    std::optional<std::string> larkfieldXMLDataForTimelineType_period_error(long timelineType, long period, ZBErrorOut error);

    std::optional<double> date() const override { return dataController_->date(); }
    std::string venue() const override { return dataController_->venue(); }
    std::string teamA() const override { return dataController_->teamA(); }
    std::string teamB() const override { return dataController_->teamB(); }
    unsigned numberOfPeriods() const override { return dataController_->numberOfPeriods(); }

    ZBLeadLag leadLagForCodeTemplate(const std::string& codeTemplate) const override;
    using LeadLagCases = std::map<std::string, std::function<ZBLeadLag()>>;
    static ZBLeadLag leadLagWithSwitchAction(const LeadLagCases& cases, const std::string& value, ZBLeadLag defaultLeadLag);

    const ZBNodeRef& rawData() const { return rawData_; }
    ZBLarkfieldDataController* dataController() const { return dataController_.get(); }

private:
    ZBNodeRef rawData_;
    std::unique_ptr<ZBLarkfieldDataController> dataController_;
};
