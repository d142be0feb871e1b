#include "analysis/search_folder.h"

#include "analysis/search_window.h"
#include "core/text/bytestrings.h"
#include "core/files/file_paths.h"
#include "core/text/translated_message.h"
#include "core/window_types.h"
#include "movie/movie_control.h"
#include "objects/older_timeline.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/views/window.h"
#include "model/timeline/file_openers.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/dialogs/file_dialog_utilities.h"
#include "ui/dialogs/messages.h"
#include "ui/dialogs/progress_simple.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

FolderSearchCounts g_folder_search_counts;

namespace {

namespace fs = std::filesystem;

std::unique_ptr<progress_simple_class> sg_progress;

bool isTimelineFile(const fs::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension == ".tlcodes";
}

void drawProgress()
{
    if (!sg_progress)
        return;
    const FolderSearchCounts& n = g_folder_search_counts;
    const std::string text = CFStringToUTF8(translatedMessage(CFSTR("Searching Timeline files")).get()) + "  " +
                             std::to_string(n.timelines_with_matches) + ", " + std::to_string(n.timelines) + ", " +
                             std::to_string(n.files);
    sg_progress->Draw_Progress_Control_cf(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get(), nullptr);
}

bool cancelled()
{
    return sg_progress && sg_progress->Handle_Progress_Event() == kProgressCancelled;
}

// The open window showing the file, or null.
WindowRef openWindowOf(const fs::path& path)
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        if (windowType_F(window) != TIMELINE_WINDOW)
            continue;
        const Timeline_XB* timeline = Timeline_XB::f_timelineWithWindowRef(window);
        NSString* file = timeline ? timeline->p_filePath() : nullptr;
        if (file && CFStringToUTF8(file) == path.string())
            return window;
    }
    return nullptr;
}

void tellNotOpened(SInt32 matches, const fs::path& path)
{
    const auto count = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(matches)));
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.filename().string()));
    Set_Message_Insert(g_Msg_REPLACE_1_cfMut, count.get());
    Set_Message_Insert(g_Msg_REPLACE_2_cfMut, name.get());
    Msg_cf(translatedMessage(matches == 1 ? CFSTR("There was 1 matching instance in Timeline '**2**', but the movie could not be opened.")
                                          : CFSTR("There were **1** matching instances in Timeline '**2**', but the movie could not be opened."))
               .get());
}

}  // namespace

SInt32 Open_Invisible_Timeline_and_Search(const FSRef& file)
{
    WindowRef window = nullptr;
    SInt32 matches = 0;
    if (openTimelineFileQuietly(file, window) == 0 && window) {
        Time_Line__* timeline = Class_TiLi(window);
        Search_Window__* search = Search_Window__::open();
        if (timeline && search && timeline->Does_TimeLine_Have_Any_visible_Instance() &&
            SEARCH__Highlight_Instances(window, search->Request()) == 0)
            matches = timeline->Get_Number_Of_Selected_Instances();
        delete timeline;
    }
    return matches;
}

SInt32 Search_and_Open_all_Timelines_in_Folder(const std::string& folder)
{
    if (cancelled())
        return -1;
    drawProgress();
    if (folder.find("BACKUP folder") != std::string::npos)
        return 0;
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        entries.push_back(entry);
    std::sort(entries.begin(), entries.end());
    for (const fs::directory_entry& entry : entries) {
        if (entry.is_symlink(error))
            continue;
        if (entry.is_directory(error)) {
            if (Search_and_Open_all_Timelines_in_Folder(entry.path().string()) != 0)
                return -1;
            continue;
        }
        ++g_folder_search_counts.files;
        FSRef file{};
        const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(entry.path().string()));
        if (!entry.is_regular_file(error) || !isTimelineFile(entry.path()) || FILE__Copy_NSString_to_FSRef(path.get(), &file) != 0)
            continue;
        ++g_folder_search_counts.timelines;
        const SInt32 matches = Open_Invisible_Timeline_and_Search(file);
        if (matches == 0)
            continue;
        ++g_folder_search_counts.timelines_with_matches;
        WindowRef window = openWindowOf(entry.path());
        if (window)
            SelectWindow(window);
        else if (openTimelineFileCompletely(file, window) != 0 || !window) {
            tellNotOpened(matches, entry.path());
            continue;
        }
        Search_Window__* search = Search_Window__::open();
        if (!search || SEARCH__Highlight_Instances(window, search->Request()) != 0)
            return 0;
    }
    return 0;
}

void Search_and_Open_all_Timelines_in_Folder()
{
    MOVIE__Stop_All_Movies();
    for (NSWindow* window : NSWindow::orderedWindows())
        if (windowType_FB(window) == TIMELINE_WINDOW)
            if (Time_Line__* timeline = Class_TiLi(window->windowRef_()))
                timeline->Deselect_all_instances(1);
    g_folder_search_counts = {};
    Search_Window__* search = Search_Window__::open();
    if (!search || SEARCH__Check_text_is_in_consecutive_Rows(search->Request().rows) != 0)
        return;
    platform::OpenPanelRequest request;
    request.chooseFolder = true;
    request.title = CFStringToUTF8(translatedMessage(CFSTR("Choose a folder to search")).get());
    const platform::OpenPanelAnswer answer = FILE_DIALOG__Run_Older_Open_Dialog(request);
    if (!answer.confirmed || answer.path.empty())
        return;
    sg_progress = std::make_unique<progress_simple_class>(Rect{0, 0, 80, 350}, 1, PSTR("Cancel"), Rect{}, true);
    sg_progress->Draw_Progress_Control_cf(translatedMessage(CFSTR("Searching")).get(), nullptr);
    Search_and_Open_all_Timelines_in_Folder(answer.path);
    drawProgress();
    sg_progress.reset();
}
