// The save panels.
#include "timeline/documents/save_panels.h"

#include "core/files/file_paths.h"
#include "core/files/file_reference.h"
#include "core/text/translation.h"
#include "moviemaking/organiser/organiser_file.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/cursor.h"

#include <filesystem>

namespace {

std::string utf8Text(CFStringRef text)
{
    return text ? CFStringToUTF8(text) : std::string();
}

// The panel's title, message and required type, each when given.
void describePanel(platform::SavePanelRequest& panel, CFStringRef title, CFStringRef message, CFStringRef fileType)
{
    if (title)
        panel.title = utf8Text(title);
    if (fileType)
        panel.requiredExtension = utf8Text(fileType);
    if (message)
        panel.message = utf8Text(message);
}

std::string chosenPath(SInt32 result, const platform::SavePanelAnswer& answer, SInt32* confirmed)
{
    const bool chosen = result == 1 && !answer.path.empty();
    if (confirmed)
        *confirmed = chosen ? 1 : 0;
    return chosen ? answer.path : std::string();
}

// A control whose choice the user changed and that chooses the extension sets it for the panel's
// next run.
void keepChosenExtension(platform::SavePanelRequest& panel, const platform::AccessoryView& answered)
{
    for (std::size_t i = 0; i < panel.accessory.size() && i < answered.size(); ++i) {
        const platform::AccessoryControl& control = answered[i];
        const auto choice = static_cast<std::size_t>(control.choice);
        if (control.choice != panel.accessory[i].choice && choice < control.extensions.size())
            panel.requiredExtension = control.extensions[choice];
    }
}

}  // namespace

SInt32 KQSaveRunModal(platform::SavePanelRequest& panel, CFStringRef proposedName, platform::SavePanelAnswer* answer)
{
    if (proposedName)
        panel.proposedName = utf8Text(proposedName);
    for (;;) {
        platform::SavePanelAnswer answered = platform::prompts().runSavePanel(panel);
        const bool confirmed = answered.confirmed && !answered.path.empty();
        const std::string name = confirmed ? std::filesystem::path(answered.path).filename().string() : std::string();
        const auto nameText = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name));
        const bool accepted = confirmed && KQDoUnwantedCharatersInFileNameMessageIfNecessary(nameText.get()) != 0;
        if (answer)
            *answer = answered;
        if (!confirmed || accepted)
            return accepted ? 1 : 0;
        panel.proposedName = name;
        panel.directory = answered.directory;
        keepChosenExtension(panel, answered.accessory);
        panel.accessory = answered.accessory;
        panel.checkboxState = answered.checkboxState;
    }
}

std::string KQRunSavePanel(platform::SavePanelRequest& panel, CFStringRef name, CFStringRef title, CFStringRef message,
                           CFStringRef fileType, SInt32* confirmed, platform::SavePanelAnswer* answer)
{
    if (confirmed)
        *confirmed = 0;
    describePanel(panel, title, message, fileType);
    platform::SavePanelAnswer answered;
    const SInt32 result = KQSaveRunModal(panel, name, &answered);
    if (answer)
        *answer = answered;
    return chosenPath(result, answered, confirmed);
}

std::string FILE__SAVE_PANEL__Generic__1103(CFStringRef name, CFStringRef title, CFStringRef message,
                                            CFStringRef fileType, SInt32* confirmed)
{
    platform::SavePanelRequest panel;
    return KQRunSavePanel(panel, name, title, message, fileType, confirmed);
}

SInt32 Nav_Serv__Create_Folder_Package_V2(ConstStr255Param name, ConstStr255Param title, ConstStr255Param message,
                                          FSRef* package, SInt32* flag, ConstStr255Param extension,
                                          File_Reference__* reference)
{
    if (flag)
        *flag = 1;
    if (package)
        *package = FSRef{};
    const auto text = [](ConstStr255Param bytes) {
        return CFRef<CFStringRef>::adopt(bytes ? CFStringCreateWithPascalString(nullptr, bytes, kCFStringEncodingUTF8)
                                               : nullptr);
    };
    std::string type = extension ? std::string(reinterpret_cast<const char*>(extension + 1), extension[0]) : std::string();
    std::erase(type, '.');
    const auto typeText = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(type));
    const std::string chosen = FILE__SAVE_PANEL__Generic__1103(text(name).get(), text(title).get(), text(message).get(),
                                                               type.empty() ? nullptr : typeText.get(), nullptr);
    if (chosen.empty())
        return -1;
    std::error_code error;
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(chosen, error));
    if (reference) {
        FILE__Fill_in_File_Reference_from_Path(*reference, chosen);
        reference->replacing = exists ? 1 : 0;
    }
    if (exists && package)
        FILE__Copy_NSString_to_FSRef(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(chosen)).get(), package);
    NSCursor::arrowCursor()->set();
    return 0;
}

void KQSaveAsTimelineAccessory::addTo(platform::SavePanelRequest& panel) const
{
    if (!hasCheckBox_)
        return;
    panel.checkboxTitle = CFStringToUTF8(KQTranslate(CFSTR("Save without links to the timeline and movie files"), nullptr));
    panel.checkboxEnabled = enabled_;
    panel.checkboxState = state_ != 0;
}

void KQSaveAsTimelineAccessory::takeFrom(const platform::SavePanelAnswer& answer)
{
    state_ = answer.checkboxState ? 1 : 0;
}

std::string FILE__SAVE_PANEL__Timeline__1107(NSWindow* window, CFStringRef name, CFStringRef title, CFStringRef message,
                                             CFStringRef fileType, SInt32* confirmed, SInt32* linkChoice,
                                             const KQSaveAsTimelineAccessory& shown)
{
    if (linkChoice)
        *linkChoice = -1;
    KQSaveAsTimelineAccessory accessory = shown;
    platform::SavePanelRequest panel;
    if (const Time_Line__* timeline = timelineOfWindow(window)) {
        const CFStringRef movie = timeline->c_file_ref__linked_Movie().url_path_cf;
        accessory.setEnabled(movie && CFStringGetLength(movie) > 2);
        if (const CFStringRef folder = timeline->timeline_file().url_parent_PATH_cf)
            panel.directory = CFStringToUTF8(FILE__copy_CFURLString_to_NSString(folder));
    }
    accessory.set_saveWithLinkToMovie(0);
    accessory.addTo(panel);
    platform::SavePanelAnswer answer;
    std::string path = KQRunSavePanel(panel, name, title, message, fileType, confirmed, &answer);
    accessory.takeFrom(answer);
    if (linkChoice)
        *linkChoice = accessory.get_saveWithLinkToMovie();
    return path;
}
