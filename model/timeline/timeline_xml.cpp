#include "model/timeline/timeline_xml.h"

#include "model/services.h"

CFRef<CFMutableStringRef> timelineXMLWithExportSource(Time_Line__* timeline, CFStringRef exportSource)
{
    const auto writer = modelServices().timelineXML;
    return CFRef<CFMutableStringRef>::adopt(writer && timeline ? writer(timeline, exportSource) : nullptr);
}

bool importTimelineXML(Time_Line__& timeline, std::string_view xml, bool mergeInstances)
{
    const auto reader = modelServices().importTimelineXML;
    return reader && reader(timeline, xml, mergeInstances);
}
