#include "ui/dialogs/put_file_dialog.h"

#include "core/files/file_paths.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/string.h"
#include "ui/dialogs/file_dialog_utilities.h"

#include <filesystem>

namespace {

std::string textOf(ConstStr255Param text)
{
    if (!text)
        return {};
    const auto cf = CFRef<CFStringRef>::adopt(CFStringCreateWithPascalString(nullptr, text, CFStringGetSystemEncoding()));
    return cf ? CFStringToUTF8(cf.get()) : std::string();
}

// The file location of the (possibly new) file at the path; cleared when there is none.
void locate(const std::string& path, FSSpec* file)
{
    const std::filesystem::path chosen(path);
    const auto folderText = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(chosen.parent_path().string()));
    const auto nameText = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(chosen.filename().string()));
    FSRef folder{};
    FSSpec folderSpec{}, inside{};
    Str255 name{};
    if (FILE__Copy_NSString_to_FSRef(folderText.get(), &folder) != 0 || FSRef_to_FFSpec(&folder, &folderSpec) != 0 ||
        Get_FSSpec_inside_Parent_FSSpec(&folderSpec, &inside) != 0 ||
        !CFStringGetPascalString(nameText.get(), name, sizeof name, CFStringGetSystemEncoding())) {
        return;
    }
    const OSErr error = FSMakeFSSpec(inside.vRefNum, inside.parID, name, file);
    if (error != noErr && error != fnfErr)
        Zero_FSSpec(file);
}

}  // namespace

SInt32 NAVIGATION_SERVICES__Generic_Save_As_File__DEP(ConstStr255Param name, ConstStr255Param title,
                                                      ConstStr255Param message, FSSpec* file, SInt32* chosen,
                                                      std::string* path)
{
    if (chosen)
        *chosen = 0;
    if (file)
        Zero_FSSpec(file);
    if (path)
        path->clear();
    platform::SavePanelRequest request;
    request.proposedName = textOf(name);
    request.title = textOf(title);
    request.message = textOf(message);
    FILE_DIALOG__Start_Older_Dialog(request);
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
    if (!answer.confirmed || answer.path.empty())
        return -1;
    if (file)
        locate(answer.path, file);
    if (path)
        *path = answer.path;
    if (chosen)
        *chosen = 1;
    return 0;
}
