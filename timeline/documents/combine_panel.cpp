// The combine and share panel.
#include "timeline/documents/combine_panel.h"

#include "core/text/translation.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/string.h"
#include "timeline/documents/combine_list.h"

namespace {

std::string combinePanelText(CFStringRef english)
{
    return CFStringToUTF8(CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(english)).get());
}

struct PanelTexts {
    CFStringRef title;
    CFStringRef message;
    CFStringRef finish;
    bool folders;
};

enum SheetButton { kAddSelection = 0, kFinish = 1 };
enum SheetControl { kRemoveControl = 0, kAddKindControl = 1 };

std::string listedEntries(const Combine_List& list)
{
    std::string text;
    for (const Combine_Entry& entry : list.url_list())
        text += (text.empty() ? "" : "\n") + Combine_List::display_name(entry);
    return text;
}

platform::AccessoryView sheetControls(const Combine_List& list, bool folders, bool addingFolders)
{
    platform::AccessoryControl remove;
    remove.kind = platform::AccessoryControl::Kind::popUp;
    remove.label = combinePanelText(CFSTR("Remove:"));
    remove.items = {combinePanelText(CFSTR("Nothing"))};
    for (const Combine_Entry& entry : list.url_list())
        remove.items.push_back(Combine_List::display_name(entry));
    platform::AccessoryView view{remove};
    if (folders) {
        platform::AccessoryControl kind;
        kind.kind = platform::AccessoryControl::Kind::popUp;
        kind.label = combinePanelText(CFSTR("Add:"));
        kind.items = {combinePanelText(CFSTR("Timelines or packages")), combinePanelText(CFSTR("Folder with timelines"))};
        kind.choice = addingFolders ? 1 : 0;
        view.push_back(kind);
    }
    return view;
}

std::optional<std::vector<std::string>> runPanel(const PanelTexts& texts)
{
    Combine_List list(texts.folders);
    bool chooseFolder = false;
    bool addNext = true;
    for (;;) {
        if (addNext) {
            platform::OpenPanelRequest request;
            request.title = combinePanelText(texts.title);
            request.message = combinePanelText(texts.message);
            request.prompt = combinePanelText(CFSTR("Add selection"));
            request.chooseFolder = chooseFolder;
            const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
            if (!answer.confirmed && list.url_list().empty())
                return std::nullopt;
            if (answer.confirmed)
                list.add_url(answer.path);
        }
        platform::Alert sheet;
        sheet.messageText = combinePanelText(texts.title);
        sheet.informativeText = listedEntries(list);
        sheet.buttons = {combinePanelText(CFSTR("Add selection")), combinePanelText(texts.finish), combinePanelText(CFSTR("Cancel"))};
        sheet.style = platform::AlertStyle::informational;
        sheet.accessory = sheetControls(list, texts.folders, chooseFolder);
        const platform::AlertAnswer answer = platform::prompts().runAlertWithAccessory(sheet);
        const int removing = answer.accessory.empty() ? 0 : answer.accessory[kRemoveControl].choice;
        if (removing > 0)
            list.remove_entry(static_cast<std::size_t>(removing - 1));
        chooseFolder = texts.folders && answer.accessory.size() > kAddKindControl &&
                       answer.accessory[kAddKindControl].choice == 1;
        if (answer.button == kFinish && removing == 0 && list.can_combine())
            return list.selected_urls();
        if (answer.button != kAddSelection && answer.button != kFinish)
            return std::nullopt;
        addNext = answer.button == kAddSelection;
    }
}

}  // namespace

std::optional<std::vector<std::string>> show_combine_window()
{
    return runPanel({CFSTR("Combine timelines"),
                     CFSTR("Select timelines or folder with timelines, click 'Add selection' for each and then 'Combine'"),
                     CFSTR("Combine"), true});
}

std::optional<std::vector<std::string>> show_shared_timelines__window()
{
    return runPanel({CFSTR("Share timelines"), CFSTR("Select timelines, click 'Add selection' for each and then 'Share'"),
                     CFSTR("Share"), false});
}
