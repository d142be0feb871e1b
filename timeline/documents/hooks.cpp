#include "timeline/documents/hooks.h"

#include "core/files/file_reference.h"
#include "core/files/file_support.h"
#include "spreadsheet/services.h"
#include "timeline/documents/save_panels.h"
#include "moviewindow/source/source_movie_storing.h"
#include "objects/timeline_wrappers.h"
#include "timeline/documents/auto_save.h"
#include "timeline/documents/database_export.h"
#include "timeline/documents/database_from_list.h"
#include "timeline/documents/edit_list_xml.h"
#include "timeline/documents/file_openers.h"
#include "timeline/documents/new_timeline.h"
#include "timeline/documents/opening.h"
#include "timeline/documents/timeline_duplicate.h"
#include "timeline/documents/window_closing.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_window_calls.h"
#include "model/timeline/timeline_xml.h"
#include "timeline/documents/edit_list_commands.h"

namespace {

// Timeline XML received as text (no file, no source path), added without questions and tidied.
bool importTimelineXMLText(Time_Line__& timeline, std::string_view xml, bool mergeInstances)
{
    EditList list;
    EditListFailure failure;
    if (!Read_XML_Edit_List(xml, list, failure))
        return false;
    SInt32 instances = 0, rows = 0;
    const bool imported = KQImportXML(list, timeline, nullptr, 0, mergeInstances ? 1 : 0, instances, rows) != 0;
    timeline.set_time_transform_selector(0);
    if (imported)
        KQTidyUpAfterXMLImport(timeline, instances, rows);
    return imported;
}

}  // namespace

void registerSpreadsheetServices()
{
    spreadsheetServices().packageSavePanel = [](CFStringRef proposedName) {
        Str255 name{};
        if (proposedName)
            CFStringGetPascalString(proposedName, name, sizeof name, kCFStringEncodingUTF8);
        File_Reference__ chosen;
        if (Nav_Serv__Create_Folder_Package_V2(name, PSTR("Save statistical window"), PSTR("Save "), nullptr, nullptr,
                                               PSTR(".MCtxt"), &chosen) != 0)
            return std::string();
        const auto url = CFRef<CFURLRef>::adopt(chosen.url_path_cf ? CFURLCreateWithString(nullptr, chosen.url_path_cf, nullptr)
                                                                   : nullptr);
        return url ? core::files::utf8Path(url.get()).value_or(std::string()) : std::string();
    };
}

void registerTimelineDocumentHooks()
{
    registerTimelineWindowClosing();
    registerTimelineDocumentOpeners();
    KQTimelineWrapper::registerXMLWriter([](Time_Line__* timeline, CFStringRef exportSource) {
        return KQTimelineToXML(timeline, exportSource);
    });
    registerTimelineXMLReader(importTimelineXMLText);
    TimelineWindowCalls& calls = TIMELINE__window_calls();
    calls.duplicate_selection = [](Time_Line__& timeline) { return createADuplicateTimelineFromSelectedInstances(timeline); };
    calls.export_to_database = [](Time_Line__& timeline) { return DATABASE_Export_To(timeline); };
    calls.add_row_from_dictionary = [](Time_Line__& timeline, CFDictionaryRef entry) {
        return Timeline_Dictionary__Add_a_timeline_row_from_a_dictionary(timeline, entry);
    };
}
