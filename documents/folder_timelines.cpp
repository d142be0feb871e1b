// Opening every timeline of a folder tree.
#include "documents/folder_timelines.h"

#include "core/files/file_paths.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "documents/documents_from_disk.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/views/window.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <filesystem>
#include <vector>

SInt32 g_count_items_found_doing_directory_search = 0;

namespace {

namespace fs = std::filesystem;

std::size_t timelineWindowCount()
{
    const std::vector<NSWindow*> windows = NSWindow::windows();
    return static_cast<std::size_t>(
        std::count_if(windows.begin(), windows.end(), [](NSWindow* w) { return windowType_F(w->windowRef_()) == TIMELINE_WINDOW; }));
}

// Opens the timeline file: false when no window shows it afterwards.
bool openTimelineFile(const FSRef& file)
{
    const std::size_t before = timelineWindowCount();
    SInt32 alreadyOpen = 0;
    Open_File_From_Disk(&file, alreadyOpen);
    return alreadyOpen || timelineWindowCount() > before;
}

}  // namespace

SInt32 Open_all_Timelines_in_Folder(const std::string& folder)
{
    if (folder.find("BACKUP folder") != std::string::npos)
        return 0;
    std::error_code error;
    fs::directory_iterator items(folder, error);
    if (error)
        return 0;
    std::vector<fs::directory_entry> entries;
    for (const fs::directory_entry& entry : items)
        entries.push_back(entry);
    std::sort(entries.begin(), entries.end());
    SInt32 total = 0;
    for (const fs::directory_entry& entry : entries) {
        if (entry.is_symlink(error))
            continue;
        if (entry.is_directory(error)) {
            total += Open_all_Timelines_in_Folder(entry.path().string());
            continue;
        }
        FSRef file{};
        const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(entry.path().string()));
        if (!entry.is_regular_file(error) || FILE__Copy_NSString_to_FSRef(path.get(), &file) != 0 ||
            !Is_Timeline_File(&file))
            continue;
        ++g_count_items_found_doing_directory_search;
        if (!openTimelineFile(file))
            return total;
        ++total;
    }
    return total;
}

void Open_all_Timelines_in_Folder()
{
    platform::OpenPanelRequest request;
    request.chooseFolder = true;
    request.title = CFStringToUTF8(KQTranslate(CFSTR("Open all timelines in folder..."), nullptr));
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    if (!answer.confirmed || answer.path.empty())
        return;
    g_count_items_found_doing_directory_search = 0;
    Open_all_Timelines_in_Folder(answer.path);
}
