#include "app/folder_tools.h"

#include "codewindow/legacy/log_window.h"
#include "objects/directory_searcher.h"
#include "objects/folder_mirror.h"
#include "platform/appkit/prompt.h"
#include "platform/appkit/text_view.h"
#include "platform/appkit/window.h"
#include "platform/cf/string.h"

#include <filesystem>
#include <string>

namespace {

std::string chosenFolder(const char* title)
{
    platform::OpenPanelRequest request;
    request.title = title;
    request.chooseFolder = true;
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    return answer.confirmed ? answer.path : std::string();
}

}  // namespace

void DEVELOPER__Find_Timeline_Files_in_Folder()
{
    const std::string folder = chosenFolder("Find timeline files in");
    if (folder.empty())
        return;
    auto channel = std::make_shared<SearchChannel>(true);
    XBDirectorySearcherCriteria criteria;
    criteria.fileExtensionsToFind = {"TLcodes"};
    XBDirectorySearcher searcher(channel, folder, &criteria);
    searcher.start();
    std::string found;
    int count = 0;
    for (std::filesystem::path item = channel->receive(); !item.empty(); item = channel->receive()) {
        found += item.string() + "\n";
        ++count;
    }
    NSTextView* text = nullptr;
    WindowRef window = Create_LOG_Window_with_Name_and_txObject(CFSTR("Timeline files"), false, text);
    if (!window)
        return;
    const std::string report = std::to_string(count) + " timeline files in " + folder + "\n" + found;
    text->setString(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(report)).get());
    NSWindow::fromWindowRef(window)->makeKeyAndOrderFront();
}

void DEVELOPER__Mirror_Folder()
{
    static AsyncDirectoryUpdater_XB mirror;
    const std::string source = chosenFolder("Mirror the folder");
    const std::string destination = source.empty() ? std::string() : chosenFolder("Into the folder");
    if (destination.empty())
        return;
    mirror.setP_sourceDirectory(source);
    mirror.setP_destinationDirectory(destination);
    mirror.f_updateDirectory();
}
