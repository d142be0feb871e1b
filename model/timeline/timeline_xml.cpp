#include "model/timeline/timeline_xml.h"

namespace {
TimelineXMLWriter g_writer = nullptr;
TimelineXMLReader g_reader = nullptr;
}  // namespace

void registerTimelineXMLWriter(TimelineXMLWriter writer)
{
    g_writer = writer;
}

void registerTimelineXMLReader(TimelineXMLReader reader)
{
    g_reader = reader;
}

CFRef<CFMutableStringRef> timelineXMLWithExportSource(Time_Line__* timeline, CFStringRef exportSource)
{
    return CFRef<CFMutableStringRef>::adopt(g_writer && timeline ? g_writer(timeline, exportSource) : nullptr);
}

bool importTimelineXML(Time_Line__& timeline, std::string_view xml, bool mergeInstances)
{
    return g_reader && g_reader(timeline, xml, mergeInstances);
}
