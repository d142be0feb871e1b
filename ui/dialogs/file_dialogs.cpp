#include "ui/dialogs/file_dialogs.h"

#include "core/files/file_existence.h"
#include "core/files/file_paths.h"
#include "core/text/translation.h"
#include "platform/appkit/services/local_navigation.h"
#include "platform/appkit/controls/prompt.h"
#include "ui/cursors.h"
#include "ui/dialogs/file_dialog_events.h"
#include "ui/dialogs/file_dialog_utilities.h"

#include <string>

namespace {

std::string panelText(CFStringRef value)
{
    return value ? CFStringToUTF8(value) : std::string();
}

std::string translatedPanelText(CFStringRef value)
{
    return value ? CFStringToUTF8(KQTranslate(value, CFSTR("file panel"))) : std::string();
}

// The reference of the chosen item of a confirmed answer: the user's action.
UInt32 chosenPanelItem(const platform::OpenPanelAnswer& answer, FSRef* item)
{
    if (!answer.confirmed)
        return kNavUserActionCancel;
    FILE__Copy_NSString_to_FSRef(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(answer.path)).get(), item);
    return kNavUserActionChoose;
}

}  // namespace

SInt32 FILE__Navigation_Services_Choose_FOLDER_FSRef_utility__y704(CFStringRef title, FSRef* folder, UInt32* action)
{
    *action = kNavUserActionNone;
    Zero_FSRef(folder);
    platform::OpenPanelRequest request;
    request.title = panelText(title);
    request.chooseFolder = true;
    *action = chosenPanelItem(platform::prompts().runOpenPanel(request), folder);
    Set_Arrow_Cursor(0);
    return 0;
}

SInt32 FILE__Navigation_Services_Choose_FILE_FSRef_utility__808(CFStringRef title, FSRef* file, UInt32* action)
{
    Set_Watch_Cursor();
    *action = kNavUserActionNone;
    Zero_FSRef(file);
    platform::OpenPanelRequest request;
    request.title = panelText(title);
    *action = chosenPanelItem(platform::prompts().runOpenPanel(request), file);
    Set_Arrow_Cursor(0);
    return 0;
}

SInt32 FILE__Navigation_Services_Save_as_FSRef_utility__808(CFStringRef title, CFStringRef* name, FSRef* folder, UInt32* action,
                                                            SInt32* extensionHidden, SInt32* replacing)
{
    *action = kNavUserActionNone;
    *extensionHidden = 0;
    *replacing = 0;
    Zero_FSRef(folder);
    const SInt32 extraHeight = g_extra_custom_rect_height_Nav_Serv;
    platform::SavePanelRequest request;
    request.title = panelText(title);
    request.proposedName = name && *name ? panelText(*name) : std::string("  ");
    request.prompt = translatedPanelText(CFSTR("Save"));
    const std::size_t dot = request.proposedName.rfind('.');
    if (dot != std::string::npos && dot + 1 < request.proposedName.size())
        request.requiredExtension = request.proposedName.substr(dot + 1);
    FILE_DIALOG__Start_Older_Dialog(request);
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
    g_special_Nav_Serv_dialog = kNavServOrdinaryDialog;
    g_extra_custom_rect_height_Nav_Serv = extraHeight;
    if (answer.confirmed) {
        *action = kNavUserActionSaveAs;
        const std::size_t slash = answer.path.rfind('/');
        const std::string parent = slash == std::string::npos ? std::string() : answer.path.substr(0, slash);
        FILE__Copy_NSString_to_FSRef(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(parent.empty() ? "/" : parent)).get(), folder);
        if (name) {
            if (*name)
                CFRelease(*name);
            *name = CFStringCreateWithUTF8(answer.path.substr(slash + 1));
        }
        *extensionHidden = answer.extensionHidden ? 1 : 0;
        *replacing = FILE__Does_File_or_Folder_Exist__NSString(
                         CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(answer.path)).get()) ? 1 : 0;
    } else {
        *action = kNavUserActionCancel;
    }
    g_current_cursor_shape = -1;
    Set_Arrow_Cursor(0);
    return 0;
}

CFURLRef FILE__OPEN_PANEL_single_file__1103(CFStringRef title, CFStringRef message, CFStringRef prompt, bool packagesAsFolders)
{
    Set_Watch_Cursor();
    platform::OpenPanelRequest request;
    platform::kq_useLocalNavigationWithKey(request, KQLocalNavigationLocation1Key);
    request.title = translatedPanelText(title);
    request.message = translatedPanelText(message);
    request.prompt = translatedPanelText(prompt);
    request.packagesAsFolders = packagesAsFolders;
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    CFURLRef chosen = nullptr;
    if (answer.confirmed && !answer.path.empty()) {
        const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(answer.path));
        chosen = static_cast<CFURLRef>(CFAutorelease(CFURLCreateWithFileSystemPath(nullptr, path.get(), kCFURLPOSIXPathStyle, false)));
    }
    platform::kq_setLocalNavigationWithKey(answer, KQLocalNavigationLocation1Key);
    Set_Arrow_Cursor(1);
    return chosen;
}
