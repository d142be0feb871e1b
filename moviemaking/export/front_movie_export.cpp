#include "front_movie_export.h"

#include "export_controller.h"
#include "export_list.h"
#include "disk_space_view.h"
#include "fast_export_view.h"
#include "movie_file_export.h"
#include "session_movie_export.h"

#include "core/files/capture_package.h"
#include "core/flags.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "diagnostics/analytics_attributes.h"
#include "diagnostics/analytics_reporter.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_dictionary.h"
#include "movie/front_movie_start.h"
#include "movie/movie_control.h"
#include "movie/movie_resize.h"
#include "movie/source_movie.h"
#include "movie/spliced_tracks.h"
#include "movie/user_data_text.h"
#include "platform/appkit/services/local_navigation.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/clock.h"
#include "platform/media/qtmovie.h"
#include "platform/media/reference_movie.h"
#include "platform/saving/replacement_package.h"
#include "ui/dialogs/file_failures.h"
#include "ui/windows/window_registry.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr TimeScale kFinishedTimeScale = 600;
constexpr OSType kSplicedPosition = 0x53505F50;   // 'SP_P'

std::string translated(CFStringRef english, CFStringRef comment)
{
    return CFStringToUTF8(KQTranslate(english, comment));
}

void noMovieAlert()
{
    platform::Alert alert;
    alert.messageText = translated(CFSTR("No movie found"), CFSTR("Alert"));
    alert.informativeText = translated(CFSTR("Please open a movie to be converted."), CFSTR("Alert description"));
    platform::prompts().runAlert(alert);
}

void unableToExportAlert()
{
    platform::Alert alert;
    alert.messageText = translated(CFSTR("Unable to export this movie"), CFSTR("Alert"));
    alert.informativeText = translated(
        CFSTR("This process currently only supports exporting one angle at a time. Display one angle and export again."),
        CFSTR("Alert description"));
    platform::prompts().runAlert(alert);
}

void logFastExport(const std::string& path, const KQExportFastViewController& view, double started)
{
    Movie exported = nullptr;
    if (NewMovieFromPath(path, &exported) != noErr || !exported) {
        std::fprintf(stderr, "exportMovie: exportedMovie %s\n", path.c_str());
        return;
    }
    const auto movie = CFRef<QTMovie*>::adopt(new QTMovie(exported, path));
    KQAnalyticsAttributes attributes = KQAnalyticsAttributes::analyticsFromMovie(movie.get());
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%0.1f", platform::clock().uptimeSeconds() - started);
    attributes.addKey_description("guiSelection", view.exportDescription());
    attributes.addKey_description("exportTimeDuration", std::string(seconds));
    attributes.addKey_description("preset", view.exportDescription());
    attributes.addKey_description("useCustomDataRate", std::string(view.useCustomBitRate ? "1" : "0"));
    attributes.addKey_description("customDataRate", std::to_string(view.selectedPresetBitRate));
    KQAnalyticsReporter::logInfoWithOp_func("export", "convertMovieFast", &attributes);
}

// The package's reference movie over the exported movie, its user data reset, its time scale 600
// and the working movie's proportions, and the timeline file, all named after the package, in the
// package's fresh folder; why they could not be written, or null.
CFRef<CFStringRef> completePackage(const fs::path& fresh, const std::string& stem, const std::string& exported,
                                   WindowRef timelineWindow, QTMovie* working)
{
    Movie opened = nullptr;
    if (const OSErr read = NewMovieFromPath(exported, &opened); read != noErr || !opened)
        return File_OSErr_Reason(read != noErr ? read : static_cast<OSErr>(ioErr));
    const auto movie = CFRef<QTMovie*>::adopt(new QTMovie(opened, exported));
    KQExportMovie::resetUserData(movie.get());
    SetMovieTimeScale(opened, kFinishedTimeScale);
    KQExportMovie::transferMovieProportionsFromSourceMovie_destinationMovie(working, movie.get());
    if (const OSErr written = platform::media::WriteReferenceMovie(opened, (fresh / (stem + ".mov")).string()); written != noErr)
        return File_OSErr_Reason(written);
    if (!KQExportMovie::createTimelineFile((fresh / (stem + ".TLcodes")).string(), timelineWindow))
        return File_Error_Reason(errno ? errno : EIO);
    return {};
}

// Runs the panel until it is cancelled or answered with a valid data rate; the chosen path or empty.
std::string askForFile(KQExportFastViewController& view)
{
    platform::SavePanelRequest request;
    request.title = translated(CFSTR("Convert movie fast"), CFSTR("title of the fast export save panel"));
    request.proposedName = view.updateExtension(translated(CFSTR("converted"), CFSTR("file name")) + ".mov");
    request.requiredExtension = view.moviePackage() ? CFStringToUTF8(NSString_capture_WX::q_CAPT_movie_package_extension()) : "mov";
    platform::kq_useLocalNavigationWithKey(request, KQLocalNavigationLocation1Key);
    SAVE_disk_space_WX diskSpace;
    diskSpace.addedToOpenSavePanel(request);
    for (;;) {
        request.accessory = view.accessory();
        const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
        platform::kq_setLocalNavigationWithKey(answer, KQLocalNavigationLocation1Key);
        if (!answer.confirmed || answer.path.empty()) {
            view.dataRateText = std::to_string(view.selectedPresetBitRate);
            return {};
        }
        view.take_answer(answer.accessory);
        if (view.panel_validateURL())
            return answer.path;
        request.proposedName = fs::path(answer.path).filename().string();
        request.directory = fs::path(answer.path).parent_path().string();
    }
}

// Exports the movie into a timeline package built in a fresh folder beside the chosen path, which
// takes the place of what was there only once the package is whole; every failure is told.
void exportPackage(std::shared_ptr<KQExportSession> session, const std::string& path, WindowRef timelineWindow,
                   CFRef<QTMovie*> working, std::shared_ptr<KQExportFastViewController> view, double started)
{
    auto fresh = std::make_shared<platform::saving::ReplacementPackage>(path);
    std::error_code error;
    const std::string folder = fresh->valid() ? KQExportMovie::createTimelinePackage(fresh->path(), error) : std::string();
    if (folder.empty()) {
        Tell_File_Not_Saved(path, File_Error_Reason(error ? error.value() : errno).get());
        return;
    }
    const std::string stem = fs::path(path).stem().string();
    const std::string movieName = fs::path(folder).lexically_relative(fresh->path()) / (stem + ".mov");
    // The export list's "Export completed" comes from the run loop after this completion: a package
    // that could not be completed withdraws it, having told its own failure.
    auto packageFailed = std::make_shared<bool>(false);
    KQExportMovie::exportSession_exportURL_withCompletionHandler(
        session, (fs::path(fresh->path()) / movieName).string(),
        [fresh, path, stem, movieName, timelineWindow, working, view, started, packageFailed](bool success) {
            if (!success)
                return;   // the export list tells why
            const std::string exported = (fs::path(fresh->path()) / movieName).string();
            if (const auto reason = completePackage(fresh->path(), stem, exported, timelineWindow, working.get())) {
                *packageFailed = true;
                Tell_File_Not_Saved(path, reason.get());
                return;
            }
            if (!fresh->commit()) {
                *packageFailed = true;
                Tell_File_Not_Saved(path, File_Error_Reason(errno).get());
                return;
            }
            logFastExport((fs::path(path) / movieName).string(), *view, started);
        },
        (fs::path(path) / movieName).string(), [packageFailed] { return *packageFailed; });
}

}  // namespace

void KQExportMovie::exportFrontMovieFast()
{
    WindowRef front = nullptr;
    Get_next_Movie(nullptr, front);
    NSWindow* window = front ? NSWindow::fromWindowRef(front) : nullptr;
    QTMovie* movie = window ? KQGetQTMovieFromWindow(window) : nullptr;
    if (!movie) {
        noMovieAlert();
        return;
    }
    exportMovieFast_window(movie, window);
}

void KQExportMovie::exportMovieFast_window(QTMovie* movie, NSWindow* window)
{
    QTMovie* front = nullptr;
    frontMovieOrTimeline(&front);
    if (!front) {
        noMovieAlert();
        return;
    }
    movie = front;
    if (!QTMovie_KQExport::canExportAVF(movie)) {
        unableToExportAlert();
        return;
    }
    WindowRef windowRef = window ? window->windowRef_() : nullptr;
    const bool timelineMovie = windowType_BASE(windowRef) == SOURCE_MOVIE_WINDOW;
    const bool overlayAllowed = windowType_BASE(windowRef) == MOVIE_DISPLAY_WINDOW && EXPORT__Window_Shows_Overlay_Text(windowRef);
    KQExportFastViewController view;
    view.enableMoviePackage = timelineMovie;
    view.enableOverlayText = overlayAllowed;
    view.enableDrawings = EXPORT__Movie_Has_Drawings(movie);
    const std::string path = askForFile(view);
    if (path.empty())
        return;
    view.storeCustomDataRateIntoUserDefault();
    const double started = platform::clock().uptimeSeconds();
    const auto held = CFRef<QTMovie*>::retain(movie);
    std::shared_ptr<KQExportSession> session = view.selectedExportSession(movie);
    const auto viewCopy = std::make_shared<KQExportFastViewController>(view);
    if (view.moviePackage() && timelineMovie) {
        exportPackage(session, path, timelineWindowFromMovieWindow(window), held, viewCopy, started);
        return;
    }
    if (session) {
        session->allowDrawings = view.drawings();
        if (view.overlayText()) {
            session->addOverlayTextUsingSourceWindow(window);
            session->overlayText = session->makeOverlayTextOnMainThread();
        }
    }
    exportSession_exportURL_withCompletionHandler(session, path, [held, viewCopy, path, started](bool success) {
        if (success)
            logFastExport(path, *viewCopy, started);
    });
}

void KQExportMovie::exportSession_exportURL_withCompletionHandler(std::shared_ptr<KQExportSession> session,
                                                                  const std::string& path,
                                                                  std::function<void(bool)> handler,
                                                                  const std::string& shownPath,
                                                                  std::function<bool()> withdrawn)
{
    if (!session) {
        KQAssertionFailed("KQAssertNeverExecuted was executed", __FILE__, __LINE__, __func__);
        return;
    }
    session->outputURL = path;
    auto list = std::make_shared<KQExportSessionList>(session);
    list->completionHandler = std::move(handler);
    const UInt32 id = KQExportController::defaultManager()->addExportSessionList_withDescription_exportURL_allowPause(
        list, fs::path(path).stem().string(), shownPath.empty() ? path : shownPath, true);
    EXPORT__Tell_User_When_Over(NSWindowController_mutliple_progress_WX::sharedManager(), id, std::move(withdrawn));
}

NSWindow* KQExportMovie::frontMovieOrTimeline(QTMovie** movie)
{
    for (NSWindow* window : NSWindow::windows()) {
        const SInt32 type = windowType_FB(window);
        if (!window->isVisible() ||
            (type != MOVIE_DISPLAY_WINDOW && type != INSTANCE_EDIT_POPUP_MOVIE_WINDOW && type != TIMELINE_WINDOW))
            continue;
        QTMovie* shown = type == TIMELINE_WINDOW ? nullptr : KQGetQTMovieFromWindow(window);
        if (type == TIMELINE_WINDOW) {
            auto* timeline = static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW));
            const Source_Movie* source = timeline ? Source_Movie_of_Window(timeline->source_movie_window()) : nullptr;
            shown = source ? source->qt_movie.get() : nullptr;
        }
        if (shown)
            *movie = shown;
        return window;
    }
    return nullptr;
}

std::string KQExportMovie::createTimelinePackage(const std::string& package, std::error_code& error)
{
    const fs::path folder = fs::path(package) / CFStringToUTF8(NSString_capture_WX::q_CAPT_movie_folder_name());
    fs::create_directories(folder, error);
    return error ? std::string() : folder.string();
}

bool KQExportMovie::createTimelineFile(const std::string& path, WindowRef timelineWindow)
{
    auto* timeline = timelineWindow ? static_cast<Time_Line__*>(Object_Ptr(timelineWindow, TIMELINE_WINDOW)) : nullptr;
    if (!timeline)
        return false;
    const auto dictionary = CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(timeline));
    return dictionary && platform::writeSettingsFile(path, dictionary.get());
}

WindowRef KQExportMovie::timelineWindowFromMovieWindow(NSWindow* window)
{
    WindowRef windowRef = window ? window->windowRef_() : nullptr;
    if (windowType_BASE(windowRef) != SOURCE_MOVIE_WINDOW)
        return nullptr;
    const Source_Movie* source = Source_Movie_of_Window(windowRef);
    return source ? source->timeline_window : nullptr;
}

bool KQExportMovie::resetUserData(QTMovie* qtMovie)
{
    Movie movie = qtMovie ? qtMovie->quickTimeMovie() : nullptr;
    if (!movie)
        return false;
    SInt32 position = 1;
    bool removed = false;
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index) {
        Track track = GetMovieIndTrack(movie, index);
        UserData userData = GetTrackUserData(track);
        if (!userData)
            continue;
        if (GetNextUserDataType(userData, 0) != 0) {
            RemoveAllUserData(userData);
            removed = true;
        } else if (!removed) {
            continue;
        }
        if (GetTrackMediaType(track) == VideoMediaType)
            USER_DATA_TEXT__Set_Movie_Track_Text(track, kSplicedPosition, position++);
    }
    if (removed) {
        TRACK_ARRANGEMENT__SetSuitableHorizontalAndVerticalMaximumTrackPositionsGiveTotalNumberOfTracks(qtMovie);
        if (qtMovie->canUpdateMovieFile())
            qtMovie->updateMovieFile();
    }
    return removed;
}

void KQExportMovie::transferMovieProportionsFromSourceMovie_destinationMovie(QTMovie* source, QTMovie* destination)
{
    if (!source || !destination || !destination->quickTimeMovie())
        return;
    double width = 0;
    double height = 0;
    USER_DATA_TEXT__Get_Movie_Proportions_OR_First_Track__Info(source->quickTimeMovie(), &width, &height);
    if (width > 0 && height > 0)
        USER_DATA_TEXT__Set_MOVIE_and_TRACK_Text_info_for_movie_PROPORTIONS(destination, destination->quickTimeMovie(), width,
                                                                            height);
}
