// The program's own timeline XML for callers below the documents (object wrappers, importers),
// through the documents' writer and reader in ModelServices (model/services.h); before they
// are set nothing is written or read. Main thread.
#pragma once

#include "platform/cf/string.h"

#include <string_view>

class Time_Line__;

// The timeline as XML, recording the export source (null: none); null before a writer is set.
CFRef<CFMutableStringRef> timelineXMLWithExportSource(Time_Line__* timeline, CFStringRef exportSource);
// Adds the rows, instances and labels of the XML to the timeline, overlapping instances merged when
// asked: true when the XML was read and added; false before a reader is set.
bool importTimelineXML(Time_Line__& timeline, std::string_view xml, bool mergeInstances);
