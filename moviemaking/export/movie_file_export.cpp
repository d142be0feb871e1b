#include "movie_file_export.h"

#include "core/text/translation.h"
#include "drawing/movie_drawings.h"
#include "export_list.h"
#include "export_queue.h"
#include "movie_export_view.h"
#include "overlay_flattening.h"
#include "qtmovie_export.h"
#include "saved_export_settings.h"
#include "session_movie_export.h"
#include "movie/front_movie_start.h"
#include "movie/movie_display_state.h"
#include "movie/movie_control.h"
#include "movie/text_track_layers.h"
#include "platform/appkit/services/local_navigation.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/media/qtmovie.h"
#include "platform/appkit/views/window.h"
#include "ui/dialogs/alerts.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

constexpr UInt32 kQuickTimeMovieType = 0x4D6F6F56;   // 'MooV'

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

void EXPORT__Tell_User_When_Over(NSWindowController_mutliple_progress_WX* list, UInt32 exportId,
                                 std::function<bool()> withdrawn)
{
    EXPORT__When_Over(list, exportId, [withdrawn = std::move(withdrawn)](const ExportListRow& row) {
        const std::string text = "\u201C" + std::filesystem::path(row.path).filename().string() + "\u201D: " + row.text;
        // Shown from the run loop, never inside the queue's own work.
        dispatch_async_main([text, withdrawn] {
            if (!withdrawn || !withdrawn())
                Msg_cf(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
        });
    });
}

namespace {

struct FrontMovie {
    QTMovie* movie = nullptr;
    std::string file;             // the file it plays; empty for a movie made in memory
    bool edited = false;          // changed since it was opened
    bool showsOverlayText = false;
    bool hasDrawings = false;     // a chapter of the movie has a drawing that is not empty
    std::string title;
    NSWindow* window = nullptr;
};

}  // namespace

bool EXPORT__Window_Shows_Overlay_Text(WindowRef window)
{
    const Movie_Display_State* state = Movie_Display_State_of_Window(window);
    NSWindow* host = window ? NSWindow::fromWindowRef(window) : nullptr;
    QTMovie* movie = host ? KQGetQTMovieFromWindow(host) : nullptr;
    return state && state->overlay_Text_Off == 0 && movie &&
           Find_TEXT_Track_with_LAYER(movie->quickTimeMovie(), kTextLayerSourceInstances);
}

bool EXPORT__Movie_Has_Drawings(QTMovie* movie)
{
    for (const auto& [chapter, info] : QTMovie_KQMovieDrawings::kq_infoByChapter(movie))
        if (info->drawing() && !info->drawing()->isEmpty())
            return true;
    return false;
}

namespace {

FrontMovie frontMovie()
{
    WindowRef window = nullptr;
    Movie movie = Get_next_Movie(nullptr, window);
    NSWindow* host = NSWindow::fromWindowRef(window);
    FrontMovie front;
    front.movie = movie ? KQGetQTMovieFromWindow(host) : nullptr;
    if (!front.movie)
        return front;
    front.file = KQMovieFilePath(front.movie);
    const Movie_Display_State* state = Movie_Display_State_of_Window(window);
    front.edited = state && state->needs_Save;
    front.showsOverlayText = EXPORT__Window_Shows_Overlay_Text(window);
    front.hasDrawings = EXPORT__Movie_Has_Drawings(front.movie);
    front.title = host && host->title() ? CFStringToUTF8(host->title()) : std::string();
    front.window = host;
    return front;
}

// Queues the movie's own file as it is on disk, under an id of its own.
SInt32 queueMovieFile(QTMovie* movie, const std::string& source, const std::string& exportPath, SInt32 type,
                      const KQExportSettings& settings)
{
    const UInt32 id = QTMovie_WX::q_export_id_with_ExportType_with_ExportSettings_export_path_source_path_delete_path_show_window(
        type, settings, exportPath, source, true, true);
    if (id == 0 || !QTMovie_WX::q_writeToFile_with_id_finishBlock(movie, exportPath, id)) {
        if (id != 0)
            NSWindowController_mutliple_progress_WX::sharedManager()->errorExport(id, "The movie could not be written.");
        Msg_cf(KQTranslate(CFSTR("The export could not be prepared."), CFSTR("Alert")));
        return -1;
    }
    EXPORT__Tell_User_When_Over(NSWindowController_mutliple_progress_WX::sharedManager(), id);
    QTMovie_WX::q_export_finished_with_export_id(id);
    return 0;
}

// Writes the movie as it is in memory, with its overlay text and its chapter drawings burnt in when
// asked, and queues that.
SInt32 queueMovieInMemory(QTMovie* movie, const std::string& exportPath, bool overlayText, bool includeDrawings,
                          SInt32 type, const KQExportSettings& settings)
{
    const UInt32 id = QTMovie_WX::q_export_id_with_ExportType_with_ExportSettings_export_path_source_path_delete_path_show_window(
        type, settings, exportPath, "", false, true);
    if (id == 0 ||
        !q_writeToFile_withExportType_withExportSettings_exportID_overlayText_includeDrawings_window_finishBlock(
            movie, exportPath, type, settings, id, overlayText, includeDrawings)) {
        auto* list = NSWindowController_mutliple_progress_WX::sharedManager();
        if (const ExportListRow* row = id != 0 ? list->row(id) : nullptr; row && (row->cancelling || row->complete))
            return 1;   // cancelled by the user while the overlay text or drawings were burnt in
        if (id != 0)
            list->errorExport(id, "The movie could not be written.");
        Msg_cf(KQTranslate(CFSTR("The export could not be prepared."), CFSTR("Alert")));
        return -1;
    }
    EXPORT__Tell_User_When_Over(NSWindowController_mutliple_progress_WX::sharedManager(), id);
    QTMovie_WX::q_export_finished_with_export_id(id);
    return 0;
}

}  // namespace

std::string EXPORT__Front_Movie_File_Path()
{
    return frontMovie().file;
}

namespace {

// Where the front movie goes and, when formats are offered, in which format: an empty path when
// the user cancelled or chose the movie's own file.
struct ExportChoice {
    std::string path;
    bool overlayText = false;
    bool includeDrawings = false;
    SInt32 type = kQuickTimeMovieType;
    KQExportSettings settings;
};

// A file in a hidden folder, as the program's own made movies are: an export offered there would be
// lost to the analyst, so the panel starts where the last one ended, else in Documents.
bool inHiddenFolder(const std::string& file)
{
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    return std::any_of(folder.begin(), folder.end(), [](const std::filesystem::path& part) {
        const std::string name = part.string();
        return name.size() > 1 && name[0] == '.' && name != "..";
    });
}

ExportChoice askExport(const FrontMovie& front, bool formats)
{
    const std::string& source = front.file;
    platform::SavePanelRequest request;
    request.title = CFStringToUTF8(KQTranslate(CFSTR("Export movie"), CFSTR("title of the export save panel")));
    const std::string stem = source.empty() ? std::filesystem::path(front.title).stem().string()
                                            : std::filesystem::path(source).stem().string();
    KQExportMovieViewController view;
    view.allowOverlayText = front.showsOverlayText;
    view.allowIncludeDrawings = front.hasDrawings;
    view.hideAVFExport();
    view.loadSettingsFromUserDefaults();
    const std::string proposed = (stem.empty() ? std::string("Movie") : stem) + " export.mov";
    request.proposedName = formats ? view.updateExtension(proposed) : proposed;
    if (!source.empty() && !inHiddenFolder(source))
        request.directory = std::filesystem::path(source).parent_path().string();
    request.requiredExtension = formats ? view.extension() : "mov";
    if (formats)
        request.accessory = view.accessory();
    platform::kq_useLocalNavigationWithKey(request, KQLocalNavigationLocation1Key);
    view.addedToOpenSavePanel(request);
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
    platform::kq_setLocalNavigationWithKey(answer, KQLocalNavigationLocation1Key);
    if (!answer.confirmed || answer.path.empty())
        return {};
    std::error_code sameFile;
    if (!source.empty() && std::filesystem::equivalent(answer.path, source, sameFile)) {
        Msg_cf(KQTranslate(CFSTR("A movie cannot be exported over itself."), CFSTR("Alert")));
        return {};
    }
    ExportChoice choice{answer.path};
    if (!formats)
        return choice;
    view.take_answer(answer.accessory);
    view.saveSettingsToUserDefaults();
    choice.overlayText = view.overlayText;
    choice.includeDrawings = view.includeDrawings;
    // The source movie's codec keeps the QuickTime export with the settings saved for it.
    const OSType chosen = view.movie_type();
    choice.type = chosen == 0 ? SInt32(kQuickTimeMovieType) : SInt32(chosen);
    choice.settings = savedMovieExportSettings();
    if (CFDataRef data = chosen == 0 ? nullptr : view.movie_settings())
        choice.settings = std::vector<UInt8>(CFDataGetBytePtr(data), CFDataGetBytePtr(data) + CFDataGetLength(data));
    else if (chosen != 0 && chosen != kQuickTimeMovieType)
        choice.settings = std::nullopt;
    return choice;
}

}  // namespace

SInt32 EXPORT__Export_Front_Movie_through_Queue()
{
    const FrontMovie front = frontMovie();
    if (!front.movie) {
        Msg_cf(KQTranslate(CFSTR("Bring a movie window to the front first."), CFSTR("Alert")));
        return 1;
    }
    const ExportChoice choice = askExport(front, true);
    if (choice.path.empty())
        return 1;
    return front.file.empty() || front.edited || choice.overlayText || choice.includeDrawings
               ? queueMovieInMemory(front.movie, choice.path, choice.overlayText, choice.includeDrawings, choice.type,
                                    choice.settings)
               : queueMovieFile(front.movie, front.file, choice.path, choice.type, choice.settings);
}

SInt32 EXPORT__Export_Front_Movie_as_HD_720()
{
    const FrontMovie front = frontMovie();
    if (!front.movie) {
        Msg_cf(KQTranslate(CFSTR("Bring a movie window to the front first."), CFSTR("Alert")));
        return 1;
    }
    if (!QTMovie_KQExport::canExportAVF(front.movie)) {
        Msg_cf(KQTranslate(CFSTR("Only a movie that shows one angle with pictures can be exported this way."),
                           CFSTR("Alert")));
        return 1;
    }
    const std::string path = askExport(front, false).path;
    if (path.empty())
        return 1;
    // The overlay text the window shows and the chapters' drawings are burnt in.
    const UInt32 id = QTMovie_KQExport::exportAVFToURL(front.movie, path, front.hasDrawings, front.showsOverlayText, front.window,
                                                       AVAsset_KQExport::compression720HDVideoSettings(),
                                                       AVAsset_KQExport::compressionAAC128kbStereoAudioSettings(), {});
    EXPORT__Tell_User_When_Over(NSWindowController_mutliple_progress_WX::sharedManager(), id);
    return 0;
}
