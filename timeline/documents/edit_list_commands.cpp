// The edit list commands of the main menu.
#include "timeline/documents/edit_list_commands.h"

#include "importers/shared/import_failures.h"
#include "importers/shared/provider_files.h"

#include "core/window_types.h"
#include "importers/edit_list/instance_xml_2006.h"
#include "importers/shared/xml_import_settings.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/services/local_navigation.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/data.h"
#include "platform/cf/url.h"
#include "platform/toolbox/windows/window.h"
#include "timeline/documents/edit_list_tsv.h"
#include "timeline/documents/edit_list_xml.h"
#include "timeline/documents/new_timeline.h"
#include "ui/windows/front_windows.h"
#include "timeline/documents/save_panels.h"
#include "model/timeline/label_lists.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/timeline_window.h"
#include "ui/cursors.h"
#include "ui/dialogs/messages.h"
#include "ui/translation.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_registry.h"

#include <filesystem>
#include <optional>

namespace {

constexpr SInt16 kTimelineHeightAfterImport = 300;

std::string panelText(CFStringRef english)
{
    return CFStringToUTF8(CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(english)).get());
}


// The chosen path of a save panel, or empty when cancelled.
std::string chooseFile(CFStringRef title, CFStringRef name, const char* extension)
{
    platform::SavePanelRequest request;
    request.title = panelText(title);
    request.proposedName = panelText(name);
    request.requiredExtension = extension;
    platform::SavePanelAnswer answer;
    return KQSaveRunModal(request, nullptr, &answer) == 1 ? answer.path : std::string();
}

// Asks for a file name and writes the front timeline's list there; the user hears of a failure.
void exportFrontTimeline(CFStringRef title, CFStringRef name, const char* extension,
                         bool (*write)(Time_Line__&, const std::string&, int*))
{
    Time_Line__* timeline = Front_Timeline();
    if (!timeline)
        return;
    const std::string path = chooseFile(title, name, extension);
    if (!path.empty() && !write(*timeline, path, nullptr))
        Msg(PSTR("An error occurred while saving this file."));
}

CFRef<CFStringRef> fileURLString(const std::string& path)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
    return url ? CFRef<CFStringRef>::retain(CFURLGetString(url.get())) : CFRef<CFStringRef>();
}

}  // namespace

bool Read_XML_Edit_List_File(const std::string& path, EditList& list)
{
    const std::string name = std::filesystem::path(path).filename().string();
    std::string bytes;
    const auto text = [](const std::string& utf8) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8)); };
    if (platform::readRegularFile(path, kMaximumEditListBytes, bytes) != platform::FileReadFailure::none) {
        IMPORT__Tell_Failure_With(CFSTR("The XML edit list \"**1**\" could not be read."), text(name).get());
        return false;
    }
    EditListFailure failure;
    if (!Read_XML_Edit_List(bytes, list, failure)) {
        IMPORT__Tell_Failure_With(CFSTR("The XML edit list \"**1**\" cannot be imported: line **2**: **3**. Nothing was imported."),
                                  text(name).get(), text(std::to_string(failure.line)).get(), text(failure.reason).get());
        return false;
    }
    return true;
}

bool Write_Edit_List_File(const Time_Line__& timeline, const std::string& path, int* failure)
{
    return platform::writeBytesToFileAtomically(EDIT_LIST__Edit_List_Bytes(timeline), path, failure);
}

bool Write_XML_Edit_List_File(Time_Line__& timeline, const std::string& path, int* failure)
{
    const bool written = platform::writeBytesToFileAtomically(XML_Edit_List_File_Bytes(timeline), path, failure);
    timeline.set_time_transform_selector(0);
    return written;
}

namespace {

// Tells that the file gave no instance and no row, closing the timeline window made for it.
void nothingImported(const std::string& path, WindowRef made)
{
    if (!made || !IMPORT__Discard_If_Empty(made, path, CFSTR("XML edit list")))
        IMPORT__Tell_No_Data_In_File(path, CFSTR("XML edit list"));
}

// Reads the XML edit list at path and imports it into the front timeline, or into a new timeline
// window when there is none (made only once the list has been read).
// A file that is no XML edit list but holds instances of the 2006 text goes to the older reader.
bool importedAsOlderInstanceText(const std::string& path)
{
    std::string bytes;
    EditList list;
    EditListFailure failure;
    if (platform::readRegularFile(path, kMaximumEditListBytes, bytes) != platform::FileReadFailure::none ||
        Read_XML_Edit_List(bytes, list, failure) || !XML_IMPORT__Is_2006_Instance_Text(bytes))
        return false;
    const bool open = Front_Timeline() != nullptr;
    SInt32 added = 0;
    XML_Import__Populate_Front_Timeline_with_Handle___2006_06_10(bytes, 0, added);
    if (added == 0)
        nothingImported(path, open ? nullptr : Front_Window_Of_Type(TIMELINE_WINDOW));
    return true;
}

void importIntoFrontTimeline(const std::string& path)
{
    if (importedAsOlderInstanceText(path))
        return;
    EditList list;
    if (!Read_XML_Edit_List_File(path, list))
        return;
    Time_Line__* timeline = Front_Timeline();
    WindowRef made = nullptr;
    if (!timeline) {
        NSWindow* host = nullptr;
        made = Create_new_TIMELINE_Window(0, host);
        timeline = timelineOfWindow(made);
        if (!timeline) {
            Msg(PSTR("Could not find a Timeline window."));
            return;
        }
        ShowWindow(made);
        SelectWindow(made);
    }
    SInt32 instances = 0, rows = 0;
    const bool imported =
        KQImportXML(list, *timeline, fileURLString(path).get(), 1, XML_IMPORT__merge_instances__Get_FLAG(), instances, rows);
    if (imported && instances == 0 && rows == 0)
        return nothingImported(path, made);
    if (imported)
        KQTidyUpAfterXMLImport(*timeline, instances, rows);
    timeline->set_time_transform_selector(0);
}

}  // namespace

void DoMenu_Export_Edit_or_Data_List()
{
    exportFrontTimeline(CFSTR("Save Edit list"), CFSTR("Edit list"), "",
                        [](Time_Line__& timeline, const std::string& path, int* failure) {
                            return Write_Edit_List_File(timeline, path, failure);
                        });
}

void XML__DoMenu_Export_List_to_file()
{
    exportFrontTimeline(CFSTR("Save XML Edit list as"), CFSTR("XML Edit list"), "xml", Write_XML_Edit_List_File);
}

SInt32 XML_Import__Populate_Timeline_with_XML_file__810(Time_Line__& timeline, const std::string& path,
                                                        SInt32& instances_changed, SInt32& rows_changed, SInt32 ask,
                                                        SInt32 merge)
{
    instances_changed = rows_changed = 0;
    EditList list;
    if (!Read_XML_Edit_List_File(path, list))
        return -1;
    const SInt32 imported = KQImportXML(list, timeline, fileURLString(path).get(), ask, merge, instances_changed,
                                        rows_changed);
    timeline.set_time_transform_selector(0);
    return imported ? 0 : 1;
}

void KQTidyUpAfterXMLImport(Time_Line__& timeline, SInt32 instances_changed, SInt32 rows_changed)
{
    if (instances_changed) {
        timeline.Completely_Sort_out_All_instances_with_Rationalisation(0);
        if (timeline.movie_duration() <= 0) {
            timeline.Set_Fake_Movie_Time_to_lastest_end_time_instance();
            timeline.set_view_start(0);
            timeline.set_view_end(timeline.Get_Source_Movie_or_Fake_Duration_secs());
        }
        Update_ScrollBars_etc_After_Zoom_or_Resize__NSWindow(timeline);
        Update_Menu_list_To_Include_All_XLabels(timeline);
    }
    if (instances_changed || rows_changed) {
        timeline.set_changed_since_save(1);
        Update_window(timeline);
    }
    // A timeline without a movie grows upward to show its rows.
    Rect content{};
    if (timeline.movie_duration() <= 0 && Exists(timeline.window_ref()) &&
        GetWindowBounds(timeline.window_ref(), kWindowContentRgn, &content) == noErr &&
        content.bottom - content.top < kTimelineHeightAfterImport) {
        MoveWindow(timeline.window_ref(), content.left, static_cast<SInt16>(content.bottom - kTimelineHeightAfterImport),
                   false);
        SizeWindow(timeline.window_ref(), static_cast<SInt16>(content.right - content.left), kTimelineHeightAfterImport,
                   true);
        Update_ScrollBars_etc_After_Zoom_or_Resize__NSWindow(timeline);
        Update_window(timeline);
    }
}

SInt32 KQOpenXML(const std::string& path)
{
    EditList list;
    if (!Read_XML_Edit_List_File(path, list))
        return 0;
    NSWindow* window = Do_new_Time_Line_Window_from_menu(true, true);
    Time_Line__* timeline = timelineOfWindow(window);
    if (!timeline) {
        Msg(PSTR("Could not create a timeline."));
        return 0;
    }
    SInt32 instances = 0, rows = 0;
    if (KQImportXML(list, *timeline, fileURLString(path).get(), 0, XML_IMPORT__merge_instances__Get_FLAG(), instances, rows))
        KQTidyUpAfterXMLImport(*timeline, instances, rows);
    timeline->set_time_transform_selector(0);
    return 0;
}

CFURLRef FILE__OPEN_PANEL_choose_file_for_XML_import__1103()
{
    Set_Watch_Cursor();
    platform::OpenPanelRequest request;
    platform::kq_useLocalNavigationWithKey(request, KQLocalNavigationLocation1Key);
    request.title = panelText(CFSTR("Import XML edit list"));
    request.prompt = panelText(CFSTR("choose"));
    request.accessory = XML_Import_Accessory_View();
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    XML_Import_Accessory_Store(answer.accessory);
    platform::kq_setLocalNavigationWithKey(answer, KQLocalNavigationLocation1Key);
    Set_Arrow_Cursor(1);
    if (!answer.confirmed || answer.path.empty())
        return nullptr;
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(answer.path));
    return static_cast<CFURLRef>(CFAutorelease(CFURLCreateWithFileSystemPath(nullptr, path.get(), kCFURLPOSIXPathStyle, false)));
}

void XML__DoMenu_Import_file_to_TL()
{
    NSAutoreleasePool pool;
    if (CFURLRef chosen = FILE__OPEN_PANEL_choose_file_for_XML_import__1103()) {
        const auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(chosen, kCFURLPOSIXPathStyle));
        importIntoFrontTimeline(CFStringToUTF8(path.get()));
    }
}
