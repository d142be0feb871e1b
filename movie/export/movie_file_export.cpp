#include "movie/export/movie_file_export.h"

#include "core/translation.h"
#include "movie/export/export_list.h"
#include "movie/export/export_options.h"
#include "movie/export/export_queue.h"
#include "movie/export/saved_export_settings.h"
#include "movie/layer/front_movie_start.h"
#include "movie/player/movie_control.h"
#include "platform/appkit/local_navigation.h"
#include "platform/appkit/main_queue.h"
#include "platform/appkit/prompt.h"
#include "platform/media/qtmovie.h"
#include "platform/appkit/window.h"
#include "ui/alerts.h"

#include <filesystem>
#include <memory>

namespace {

constexpr UInt32 kQuickTimeMovieType = 0x4D6F6F56;   // 'MooV'

// A new folder only we may enter, for the options file.
std::string privateTemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quillmatch-export-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

void EXPORT__When_Over(NSWindowController_mutliple_progress_WX* list, UInt32 exportId,
                       std::function<void(const ExportListRow& row)> then)
{
    auto token = std::make_shared<SInt32>(0);
    *token = list->addObserver([list, exportId, token, then] {
        const ExportListRow* row = list->row(exportId);
        if (!row || !row->complete)
            return;
        list->removeObserver(*token);
        then(*row);
    });
}

void EXPORT__Tell_User_When_Over(NSWindowController_mutliple_progress_WX* list, UInt32 exportId)
{
    EXPORT__When_Over(list, exportId, [](const ExportListRow& row) {
        const std::string text = "\u201C" + std::filesystem::path(row.path).filename().string() + "\u201D: " + row.text;
        // Shown from the run loop, never inside the queue's own work.
        dispatch_async_main([text] { Msg_cf(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get()); });
    });
}

std::string EXPORT__Front_Movie_File_Path()
{
    WindowRef window = nullptr;
    Movie movie = Get_next_Movie(nullptr, window);
    QTMovie* qtMovie = movie ? KQGetQTMovieFromWindow(NSWindow::fromWindowRef(window)) : nullptr;
    auto path = qtMovie ? static_cast<CFStringRef>(qtMovie->attributeForKey(QTMovieFileNameAttribute)) : nullptr;
    return path && CFGetTypeID(path) == CFStringGetTypeID() ? CFStringToUTF8(path) : std::string();
}

SInt32 EXPORT__Export_Front_Movie_through_Queue()
{
    const std::string source = EXPORT__Front_Movie_File_Path();
    if (source.empty()) {
        Msg_cf(KQTranslate(CFSTR("Bring a movie window with a movie file to the front first."), CFSTR("Alert")));
        return 1;
    }
    platform::SavePanelRequest request;
    request.title = CFStringToUTF8(KQTranslate(CFSTR("Export movie"), CFSTR("title of the export save panel")));
    request.proposedName = std::filesystem::path(source).stem().string() + " export.mov";
    request.directory = std::filesystem::path(source).parent_path().string();
    request.requiredExtension = "mov";
    platform::kq_useLocalNavigationWithKey(request, KQLocalNavigationLocation1Key);
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
    platform::kq_setLocalNavigationWithKey(answer, KQLocalNavigationLocation1Key);
    if (!answer.confirmed || answer.path.empty())
        return 1;
    std::error_code sameFile;
    if (std::filesystem::equivalent(answer.path, source, sameFile)) {
        Msg_cf(KQTranslate(CFSTR("A movie cannot be exported over itself."), CFSTR("Alert")));
        return 1;
    }

    const std::string folder = privateTemporaryFolder();
    const std::string optionsPath = folder.empty() ? std::string() : folder + "/options.plist";
    ExportOptions options;
    options.movie_type = kQuickTimeMovieType;
    options.movie_extension = "mov";
    options.movie_settings = savedMovieExportSettings();
    if (optionsPath.empty() || !writeExportOptionsFile(options, optionsPath)) {
        Msg_cf(KQTranslate(CFSTR("The export could not be prepared."), CFSTR("Alert")));
        return -1;
    }
    auto* list = NSWindowController_mutliple_progress_WX::sharedManager();
    const UInt32 id = list->get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
        answer.path, source, optionsPath, true, true);
    EXPORT__Tell_User_When_Over(list, id);
    // The options are the export's own: they go when it is over, however it ended.
    EXPORT__When_Over(list, id, [folder, optionsPath](const ExportListRow&) {
        std::error_code ignored;
        std::filesystem::remove(optionsPath, ignored);
        std::filesystem::remove(folder, ignored);
    });
    auto* queue = clipwright_controller_WX::sharedManager();
    queue->clipwright_to_path_export_id_options_path(source, answer.path, id, optionsPath);
    queue->end_export_with_export_id(id);
    return 0;
}
