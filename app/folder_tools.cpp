#include "app/folder_tools.h"

#include "core/console.h"
#include "core/files/file_paths.h"
#include "core/input_state.h"
#include "platform/cf/clock.h"
#include "ui/cursors.h"
#include "ui/dialogs/file_dialogs.h"

#include "codewindow/legacy/log_window.h"
#include "objects/directory_searcher.h"
#include "objects/folder_mirror.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/services/host_names.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/text/text_view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/data.h"
#include "platform/cf/string.h"

#include <filesystem>
#include <fstream>
#include <iterator>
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

namespace {

// The text of the folder's visible files, one after another, until the listing ends or Escape.
std::string combinedText(const std::filesystem::path& folder)
{
    std::string combined;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end && !Escape_Key(); it.increment(error)) {
        std::error_code statError;
        if (it->path().filename().string().starts_with(".") || it->is_directory(statError))
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        combined.append(std::istreambuf_iterator<char>(in), {});
    }
    return combined;
}

}  // namespace

SInt32 Combine_all_files_in_directory()
{
    // The top of the user's own space: the top of the start-up disk takes no folder of a user's here.
    const std::string home = platform::homeFolder();
    return Combine_all_files_in_directory(home.empty() ? std::string() : (std::filesystem::path(home) / "QUILLMATCH").string());
}

SInt32 Combine_all_files_in_directory(const std::string& resultFolder)
{
    FSRef chosen{};
    UInt32 action = kNavUserActionNone;
    FILE__Navigation_Services_Choose_FOLDER_FSRef_utility__y704(CFSTR("Choose folder"), &chosen, &action);
    NSString* folder = action == kNavUserActionChoose ? FILE__Copy_FSRef_to_NSString(&chosen) : nullptr;
    if (!folder)
        return 0;
    Set_Watch_Cursor();
    const std::string combined = combinedText(CFStringToUTF8(folder));
    Set_Arrow_Cursor(0);
    const std::filesystem::path target(resultFolder);
    std::error_code error;
    if (target.empty() || !std::filesystem::is_directory(target, error)) {
        Show_cStr(("Combine all files in directory: no folder " + target.string()).c_str(), 1);
        return 1;
    }
    const std::filesystem::path file = target / ("combined files " + std::to_string(platform::clock().ticks()));
    std::filesystem::remove(file, error);
    const auto data = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(combined.data()), static_cast<CFIndex>(combined.size())));
    if (!platform::writeDataToFileAtomically(data.get(), file.string())) {
        Show_cStr(("Combine all files in directory: could not write " + file.string()).c_str(), 1);
        return 1;
    }
    return 0;
}
