// The program's own timeline XML for callers below the documents (object wrappers, importers): the
// documents side registers its writer and its reader at start-up; before that nothing is written
// or read. Main thread.
#pragma once

#include "platform/cf/string.h"

#include <string_view>

class Time_Line__;

// The timeline as XML, recording the export source (null: none); a new string or null.
using TimelineXMLWriter = CFMutableStringRef (*)(Time_Line__* timeline, CFStringRef exportSource);
// Adds the rows, instances and labels of the XML to the timeline, overlapping instances merged
// when asked: true when the XML was read and added.
using TimelineXMLReader = bool (*)(Time_Line__& timeline, std::string_view xml, bool mergeInstances);

void registerTimelineXMLWriter(TimelineXMLWriter writer);
void registerTimelineXMLReader(TimelineXMLReader reader);

// Null before a writer is registered.
CFRef<CFMutableStringRef> timelineXMLWithExportSource(Time_Line__* timeline, CFStringRef exportSource);
// False before a reader is registered.
bool importTimelineXML(Time_Line__& timeline, std::string_view xml, bool mergeInstances);
