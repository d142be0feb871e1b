#include "timeline/documents/edit_list_requests.h"

#include "core/files/file_support.h"
#include "core/text/translation.h"
#include "core/window_calls.h"
#include "core/xml_elements.h"
#include "platform/cf/clock.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/cf/string.h"
#include "timeline/documents/edit_list_commands.h"
#include "model/timeline/time_line.h"
#include "ui/dialogs/file_failures.h"
#include "ui/windows/window_timeline.h"
#include "ui/preferences/preference_store.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr double kUnforcedRequestSeconds = 5.0;
constexpr std::size_t kShortestFileName = 3;

bool flag(CFStringRef message, CFStringRef tag)
{
    SInt32 value = 0;
    XML__Get_long(tag, message, value);
    return value != 0;
}

bool editListPreference(const char* key)
{
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(key));
    return Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Edit_list"), name.get());
}

std::string editListText(const char* key)
{
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(key));
    const CFStringRef value = Quillmatch_Preferences::string_forPane_withKey(CFSTR("Edit_list"), name.get());
    return value ? CFStringToUTF8(value) : std::string();
}

// The folder of the timeline file; none when the timeline has no file yet.
std::optional<fs::path> timelineFolder(const Time_Line__& timeline)
{
    const CFStringRef parent = timeline.timeline_file().url_parent_PATH_cf;
    const auto url = CFRef<CFURLRef>::adopt(parent ? CFURLCreateWithString(nullptr, parent, nullptr) : nullptr);
    const std::optional<std::string> path = url ? core::files::utf8Path(url.get()) : std::nullopt;
    std::error_code failure;
    if (!path || !fs::is_directory(*path, failure))
        return std::nullopt;
    return fs::path(*path);
}

// Where a list goes: the timeline's folder, or the folder the directory preference names when it
// exists and is not "Capture Package"; the folder holding the package when saving beside it.
fs::path listFolder(const fs::path& timelineFolder, const char* directoryKey, bool besidePackage)
{
    if (besidePackage)
        return timelineFolder.parent_path();
    const std::string directory = editListText(directoryKey);
    const std::string translated = CFStringToUTF8(KQTranslate(CFSTR("Capture Package"), CFSTR("edit list folder")));
    std::error_code failure;
    if (!directory.empty() && directory != "Capture Package" && directory != translated && fs::is_directory(directory, failure))
        return fs::path(directory);
    return timelineFolder;
}

// The window's title as a file name with the extension; "" without a title.
std::string titledName(WindowRef window, const char* extension)
{
    const CFStringRef title = WINDOW__Get_Window_Title(nullptr, window);
    const std::string text = title ? CFStringToUTF8(title) : std::string();
    const std::string name = fs::path(text).filename().string();
    return name.empty() ? std::string() : name + extension;
}

// Writes a list that the capture writes again and again; a failure is told in a notice that does
// not stop the coding, until the list is written again.
template <typename Write>
void tellWritten(const std::string& path, Write write)
{
    int failure = 0;
    const bool saved = write(path, &failure);
    Notice_File_Save_Outcome(path, saved, failure);
}

void writeXmlList(WindowRef window, Time_Line__& timeline, const fs::path& folder)
{
    std::string name;
    if (editListPreference("Use_package_name_xml")) {
        name = titledName(window, ".xml");
        if (name.empty()) {
            std::fprintf(stderr, "FAIL - XML edit list\n");
            return;
        }
    } else {
        name = editListText("XML_file_name");
        if (name.size() < kShortestFileName)
            name = "XML edit list.xml";
    }
    tellWritten((folder / name).string(), [&timeline](const std::string& path, int* failure) {
        return Write_XML_Edit_List_File(timeline, path, failure);
    });
}

void writeTabList(WindowRef window, const Time_Line__& timeline, const fs::path& folder)
{
    std::string name = editListPreference("Use_package_name_excel") ? titledName(window, ".xls") : std::string();
    if (name.empty())
        name = "Capture Edit List.xls";
    tellWritten((folder / name).string(), [&timeline](const std::string& path, int* failure) {
        return Write_Edit_List_File(timeline, path, failure);
    });
}

}  // namespace

SInt32 Create_QmEV_Event__Send_message_to_EXPORT_XML_Edit_List(WindowRef window, SInt32 force, SInt32 besidePackage)
{
    const Time_Line__* timeline = window ? Class_TiLi(window) : nullptr;
    if (!timeline)
        return 0;
    std::string message = "Write XML edit list <Timeline_ID>" +
                          std::string(reinterpret_cast<const char*>(timeline->unique_ID() + 1), timeline->unique_ID()[0]) +
                          "</Timeline_ID>";
    if (force)
        message += " <FORCE>1</FORCE>";
    if (besidePackage)
        message += " <SAVE_BESIDE_PACKAGE_IF_REQUIRED>1</SAVE_BESIDE_PACKAGE_IF_REQUIRED>";
    auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(message));
    dispatch_async_main([text] { XML__Export__XML_or_EXCEL__Edit_list__for_Timeline_to_PACKAGE_during_capture__907(text.get()); });
    return 0;
}

SInt32 XML__Export__XML_or_EXCEL__Edit_list__for_Timeline_to_PACKAGE_during_capture__907(CFStringRef message)
{
    static std::optional<double> lastRequest;
    if (!message) {
        std::fprintf(stderr, "XML edit list request without a message\n");
        return -1;
    }
    const double now = platform::clock().uptimeSeconds();
    if (!flag(message, CFSTR("FORCE")) && lastRequest && now - *lastRequest < kUnforcedRequestSeconds)
        return 0;
    lastRequest = now;
    const bool beside = flag(message, CFSTR("SAVE_BESIDE_PACKAGE_IF_REQUIRED"));
    Str255 id{};
    XML__get_pStr(CFSTR("Timeline_ID"), message, id);
    WindowRef window = Get_Timeline_with_unique_ID(id);
    Time_Line__* timeline = window ? Class_TiLi(window) : nullptr;
    const std::optional<fs::path> folder = timeline ? timelineFolder(*timeline) : std::nullopt;
    if (!folder)
        return 0;
    if (editListPreference("Enable_timeline_share_xml_edit_list"))
        writeXmlList(window, *timeline, listFolder(*folder, "Directory_for_timeline_share_xml_edit_list",
                                                   beside && editListPreference("Save_beside_package_after_capture_xml")));
    if (editListPreference("Enable_timeline_share_excel_edit_list"))
        writeTabList(window, *timeline, listFolder(*folder, "Directory_for_timeline_share_excel_edit_list",
                                                   beside && editListPreference("Save_beside_package_after_capture_excel")));
    return 0;
}

SInt32 Write_Capture_Edit_List(WindowRef timelineWindow, const std::string& package)
{
    const Time_Line__* timeline = timelineWindow ? Class_TiLi(timelineWindow) : nullptr;
    if (!timeline)
        return -1;
    const fs::path folder = listFolder(package, "Directory_for_timeline_share_excel_edit_list", false);
    tellWritten((folder / "Capture Edit List.xls").string(), [timeline](const std::string& path, int* failure) {
        return Write_Edit_List_File(*timeline, path, failure);
    });
    return 0;
}
