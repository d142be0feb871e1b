// The XML sports-data importer base.
#include "importers/import_library/sports_data_importer.h"

const char* const ZBLarkfieldXMLImporterMatchInfoCodeTemplate = "Match Info";
const char* const ZBLarkfieldXMLImporterSyncCodeTemplate = "Sync";
const char* const ZBLarkfieldXMLImporterPeriodCodeTemplate = "Period <Period>";

bool ZBLarkfieldXMLSportsDataImporter::initWithPath_error(const std::string& path, ZBErrorOut error)
{
    if (!ZBImporter::initWithPath_error(path, error))
        return false;
    rawData_ = ZBXMLReader::dictionaryForXMLData_error(data(), error);
    releaseData();
    if (!rawData_)
        return false;
    dataController_ = makeDataController(rawData_);
    if (!isValid()) {
        ZBSetError(error, ZBImportErrorInvalidContent);
        return false;
    }
    return true;
}

std::unique_ptr<ZBLarkfieldDataController> ZBLarkfieldXMLSportsDataImporter::makeDataController(ZBNodeRef rawData) const
{
    return std::make_unique<ZBLarkfieldDataController>(std::move(rawData));
}

std::optional<std::string> ZBLarkfieldXMLSportsDataImporter::larkfieldXMLStringForTimelineType_error(long, ZBErrorOut)
{
    return std::nullopt;
}

std::optional<std::string> ZBLarkfieldXMLSportsDataImporter::larkfieldXMLStringForTimelineType_period_error(long timelineType,
                                                                                                         long period,
                                                                                                         ZBErrorOut error)
{
    if (period != 0)
        return std::nullopt;
    return larkfieldXMLStringForTimelineType_error(timelineType, error);
}

std::optional<std::string> ZBLarkfieldXMLSportsDataImporter::larkfieldXMLDataForTimelineType_error(long timelineType,
                                                                                                ZBErrorOut error)
{
    return larkfieldXMLStringForTimelineType_error(timelineType, error);
}

std::optional<std::string> ZBLarkfieldXMLSportsDataImporter::larkfieldXMLDataForTimelineType_period_error(long timelineType,
                                                                                                       long period,
                                                                                                       ZBErrorOut error)
{
    return larkfieldXMLStringForTimelineType_period_error(timelineType, period, error);
}

ZBLeadLag ZBLarkfieldXMLSportsDataImporter::leadLagForCodeTemplate(const std::string& codeTemplate) const
{
    static const LeadLagCases cases = {
        {ZBLarkfieldXMLImporterMatchInfoCodeTemplate, [] { return ZBLeadLag{0, 10000}; }},
        {ZBLarkfieldXMLImporterSyncCodeTemplate, [] { return ZBLeadLag{0, 1000}; }},
        {ZBLarkfieldXMLImporterPeriodCodeTemplate, [] { return ZBZeroLeadLag; }},
    };
    return leadLagWithSwitchAction(cases, codeTemplate, ZBZeroLeadLag);
}

ZBLeadLag ZBLarkfieldXMLSportsDataImporter::leadLagWithSwitchAction(const LeadLagCases& cases, const std::string& value,
                                                                   ZBLeadLag defaultLeadLag)
{
    const auto found = cases.find(value);
    return found == cases.end() ? defaultLeadLag : found->second();
}
