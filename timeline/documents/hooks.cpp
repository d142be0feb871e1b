#include "timeline/documents/hooks.h"

#include "moviewindow/source_movie_storing.h"
#include "objects/timeline_wrappers.h"
#include "timeline/documents/auto_save.h"
#include "timeline/documents/database_from_list.h"
#include "timeline/documents/edit_list_xml.h"
#include "timeline/documents/file_openers.h"
#include "timeline/documents/window_closing.h"

void registerTimelineDocumentHooks()
{
    registerTimelineWindowClosing();
    registerTimelineDocumentOpeners();
    registerDatabaseListExport();
    KQTimelineWrapper::registerXMLWriter([](Time_Line__* timeline, CFStringRef exportSource) {
        return KQTimelineToXML(timeline, exportSource);
    });
    SOURCE_MOVIE__Auto_Save_Timelines() = [] { Do_Time_Line_Windows_Auto_Save(1); };
}
