#include "timeline/documents/free_text_folder.h"

#include "core/console.h"
#include "core/files/file_paths.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "platform/cf/string.h"
#include "timeline/documents/package_folders.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr SInt32 kNoWindowOrFolder = -1;
constexpr SInt32 kNotATimeline = -2;
constexpr SInt32 kTimelineHasNoFile = -3;

bool exists(const FSSpec& spec)
{
    FSRef ref{};
    return FSSpec_to_FSRef(&spec, &ref) == 0;
}

// The path of an item that need not exist: its folder's path and its name.
std::string pathOf(const FSSpec& spec)
{
    FSSpec parent{};
    FSRef folder{};
    if (FSMakeFSSpec(spec.vRefNum, spec.parID, PSTR(""), &parent) != noErr || FSSpec_to_FSRef(&parent, &folder) != 0)
        return {};
    const CFStringRef path = FILE__Copy_FSRef_to_NSString(&folder);
    return path ? CFStringToUTF8(path) + "/" + std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0])
                : std::string();
}

}  // namespace

SInt32 FREE_TEXT__Get_or_Create_Free_Text_Folder(WindowRef window, FSSpec* folder)
{
    *folder = FSSpec{};
    if (!window || !Window_Exists(window))
        return kNoWindowOrFolder;
    if (windowType_F(window) != TIMELINE_WINDOW)
        return kNotATimeline;
    const Time_Line__* timeline = Class_TiLi(window);
    if (!timeline)
        return 0;
    const FSSpec& file = timeline->file_spec();
    if (file.vRefNum == 0 || file.parID == 0 || file.name[0] == 0) {
        Show_cStr("Timeline FFSpec is missing.", 1);
        return kTimelineHasNoFile;
    }
    FSSpec made = file;
    std::memcpy(made.name, kFreeTextFolderName, sizeof kFreeTextFolderName - 1);
    if (!exists(made)) {
        Show_cStr("Folder does not exist:", 1);
        Show(made.name, 0);
        Create_Folder_with_hidden_files_CONST(&made);
    }
    if (!exists(made)) {
        Show_cStr("Could not create the free text folder.", 1);
        return kNoWindowOrFolder;
    }
    *folder = made;
    return 0;
}

SInt32 Get_Free_Text_File_FFSpec_for_Instance(Time_Line__& timeline, SInt32 row, SInt32 instance, FSSpec& file)
{
    file = FSSpec{};
    timeline.Set_Instance_Unique_ID_if_0(row, instance);
    Str255 id{};
    timeline.Get_Instance_Unique_ID(row, instance, id);
    FSSpec folder{};
    if (id[0] == 0 || FREE_TEXT__Get_or_Create_Free_Text_Folder(timeline.window_ref(), &folder) != 0 || folder.name[0] == 0)
        return 0;
    Get_FSSpec_inside_Parent_FSSpec(&folder, &file);
    static constexpr char kPrefix[] = "FrTx";
    const std::size_t length = std::min<std::size_t>(4 + id[0], sizeof file.name - 1);
    std::memcpy(file.name + 1, kPrefix, 4);
    std::memcpy(file.name + 5, id + 1, length - 4);
    file.name[0] = static_cast<unsigned char>(length);
    return 0;
}

void DoMenu_Show_Free_Text_File_of_Selected_Instance()
{
    Time_Line__* timeline = Front_Timeline();
    if (!timeline) {
        Msg(PSTR("Please open a Timeline window first."));
        return;
    }
    SInt32 row = 1;
    SInt32 instance = 0;
    if (timeline->Get_Next_Selected_Instance(row, instance) != 1) {
        Msg(PSTR("Please select an instance."));
        return;
    }
    FSSpec file{};
    Get_Free_Text_File_FFSpec_for_Instance(*timeline, row, instance, file);
    if (timeline->file_spec().name[0] == 0) {
        Msg(PSTR("Save the timeline first."));
        return;
    }
    if (file.name[0] == 0) {
        Msg(PSTR("Could not make the free text folder."));
        return;
    }
    const std::string told = "Free text file: " + pathOf(file);
    Msg(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(told)).get());
}
