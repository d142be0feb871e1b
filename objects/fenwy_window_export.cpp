// The export of a sorter or a movie organiser to the owner's online service: the movie made from
// the window's rows (made first when the window has none) with the XML of its clips, handed to
// FenwyExporter. The two windows differ only in the values of FenwyWindowExport.
#include "objects/fenwy_window_export.h"

#include "spreadsheet/spread_sheet.h"
#include "core/text/cf_strings.h"
#include "core/cocoa_extensions.h"
#include "core/text/translation.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "diagnostics/analytics_reporter.h"
#include "moviemaking/export/fenwy_exporter.h"
#include "movie/angles.h"
#include "movie/movie_display_state.h"
#include "moviemaking/organiser/organiser_window.h"
#include "movie/movie_control.h"
#include "movie/prep_items.h"
#include "movie/qtmovie_tracks.h"
#include "objects/movie_organiser_wrapper.h"
#include "objects/spreadsheet_grid_wrappers.h"
#include "objects/timeline_wrappers.h"
#include "platform/appkit/services/document.h"
#include "platform/appkit/controls/prompt.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/window_registry.h"

#include <functional>
#include <optional>
#include <string>

namespace {

struct FenwyWindowExport {
    CFStringRef source;            // "sorter", "organizer"
    WindowRef window;              // the sorter's or organiser's window
    CFStringRef title;             // its title
    CFStringRef defaultTitle;      // a new window's title, replaced by the front timeline's
    CFStringRef fallbackName;      // the file name when no title is left
    CFStringRef noMovieText;       // why no movie could be made
    CFStringRef noVideoText;       // the error shown when the movie has no video frame
    const char* noVideoReason;     // logged with "exportFailed"
    const char* attemptFunction;   // the analytics function of the attempt
    std::function<void()> makeMovie;                                 // makes the movie for the export
    std::function<void(KQAnalyticsAttributes& attributes)> counts;   // the window's own counts
};

std::string translatedForExport(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, CFSTR("Fenwy export")));
}

// The movie display window made from the window's rows, or null.
WindowRef movieMadeFrom(WindowRef source, QTMovie*& qtMovie)
{
    NSWindow* nsWindow = nullptr;
    WindowRef display = nullptr;
    Movie movie = nullptr;
    QTMOVIE__GetFrontMovieDisplayWindowAndMovieWithSourceWindowRef(source, nsWindow, qtMovie, display, movie);
    return qtMovie ? display : nullptr;
}

// The movie display window made from the window's rows: the one found, else a new one. Only a
// movie made from these rows is taken: another movie in front is not the window's.
bool findOrMakeMovie(const FenwyWindowExport& exported, WindowRef& display, QTMovie*& qtMovie)
{
    display = movieMadeFrom(exported.window, qtMovie);
    if (display)
        return true;
    exported.makeMovie();
    display = movieMadeFrom(exported.window, qtMovie);
    if (display)
        return true;
    platform::prompts().runAlert({translatedForExport(CFSTR("Error exporting to Fenwy")),
                                  translatedForExport(exported.noMovieText),
                                  {CFStringToUTF8(KQTranslate(CFSTR("OK"), nullptr))},
                                  platform::AlertStyle::critical});
    return false;
}

void logAttempt(const FenwyWindowExport& exported, QTMovie* movie, const std::string& sessionId)
{
    KQAnalyticsAttributes attributes;
    attributes.addKey_description("TotalAngles", std::to_string(KQNumAngles(movie)));
    attributes.addKey_description("VisibleAngles", std::to_string(KQNumVisibleAngles(movie)));
    exported.counts(attributes);
    attributes.addKey_description("exportSessionId", sessionId);
    KQAnalyticsReporter::logInfoWithOp_func("FenwyExport", exported.attemptFunction, &attributes);
}

void refuseMovieWithoutVideo(const FenwyWindowExport& exported, const std::string& sessionId)
{
    KQAnalyticsAttributes attributes;
    attributes.addKey_description("reason", std::string(exported.noVideoReason));
    attributes.addKey_description("exportSessionId", sessionId);
    KQAnalyticsReporter::logInfoWithOp_func("FenwyExport", "exportFailed", &attributes);
    NSDocument::presentError(kq_errorWithDescription_longDescription(
        KQTranslate(exported.noVideoText, CFSTR("Fenwy export")),
        KQTranslate(CFSTR("Please add rows with attached video and try to export again"), CFSTR("Fenwy export"))));
}

// The timeline of the front timeline window, or of the source movie window in front of it; null
// when neither is open.
Time_Line__* frontTimelineOfTimelineAndSourceMoviePair()
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        if (!IsWindowVisible(window))
            continue;
        const SInt32 type = windowType_F(window);
        if (type == TIMELINE_WINDOW || type == SOURCE_MOVIE_WINDOW)
            return timelineOfWindow(window, TimelineReach::partners);
    }
    return nullptr;
}

std::string fileNameFor(const FenwyWindowExport& exported)
{
    std::string name = exported.title ? CFStringToUTF8(exported.title) : std::string();
    const bool untitled = !exported.title || CFEqual(exported.title, exported.defaultTitle);
    if (untitled) {
        if (Time_Line__* timeline = frontTimelineOfTimelineAndSourceMoviePair())
            name = CFStringToUTF8(KQTimelineWrapper::wrap(timeline)->title());
    }
    return name.empty() ? CFStringToUTF8(exported.fallbackName) : name;
}

// Asks, finds or makes the movie, logs the attempt, refuses a movie without video, chooses the
// file name and starts the export.
void exportWindowAsZipToFenwy(const FenwyWindowExport& exported)
{
    if (!FenwyExporter::showFenwyCausewayInformationAlertForSource(exported.source))
        return;
    WindowRef display = nullptr;
    QTMovie* movie = nullptr;
    if (!findOrMakeMovie(exported, display, movie))
        return;
    const Movie_Display_State* state = Movie_Display_State_of_Window(display);
    CFDataRef xml = state ? state->fenwy_Export_XML.get() : nullptr;
    CFStringRef storedId = state ? state->fenwy_Export_Session_Id.get() : nullptr;
    const std::string sessionId = CFStringToUTF8(storedId ? storedId : Unique_ID_ns());
    logAttempt(exported, movie, sessionId);
    if (number_video_frames(movie) < 1) {
        refuseMovieWithoutVideo(exported, sessionId);
        return;
    }
    FenwyExporter::createQuillmatchZipFileForWindow(fileNameFor(exported), xml, movie, exported.source, sessionId);
}

}  // namespace

std::optional<CFRef<CFStringRef>> FENWY__Clips_Timeline_XML(const PREP_ITEM__Super_Class__& list, long timeScale, CFStringRef source,
                                                           bool includeInstanceNotes)
{
    KQTimelineWrapper* made = KQTimelineWrapper::createNewTimeline();
    if (!made)
        return std::nullopt;
    Time_Line__* timeline = made->timeline();
    list.PREP_ITEM__DB__Add_Instances_to_Timeline_AccountingForPictures(timeline->window_ref(), 0, 0, timeScale,
                                                                        includeInstanceNotes);
    auto xml = CFRef<CFStringRef>::adopt(made->timelineXMLWithExportSource(source).release());
    timeline->set_changed_since_save(0);
    WINDOW__Close_Dispose_Window(timeline->window_ref());
    return xml;
}

void KQSpreadsheetWrapper::exportSorterAsZipToFenwy()
{
    SPREAD_SHEET_class__* sheet = spreadsheet_;
    exportWindowAsZipToFenwy({
        .source = CFSTR("sorter"),
        .window = sheet->window_ref,
        .title = title(),
        .defaultTitle = CFSTR("Sorter"),
        .fallbackName = CFSTR("Sorter"),
        .noMovieText = CFSTR("Error creating movie from Sorter"),
        .noVideoText = CFSTR("The Sorter does not have any attached video"),
        .noVideoReason = "No Sorter rows with video attached.",
        .attemptFunction = "AttemptSorterExport",
        .makeMovie = [sheet] { sheet->PREP_ITEM__SETUP_Make_Movie_from_spreadsheet_Rows(0, 1); },
        .counts =
            [this](KQAnalyticsAttributes& attributes) {
                attributes.addKey_description("TotalPictures",
                                              std::to_string(numberOfRowsWithColumnsOfType_dataType(kColumnPicture, kCellPictureRun)));
                attributes.addKey_description("TotalInstances", std::to_string(rowCount()));
            },
    });
}

void KQMovieOrganiserWrapper::exportOrganiserAsZipToFenwy()
{
    const WindowRef window = window_;
    exportWindowAsZipToFenwy({
        .source = CFSTR("organizer"),
        .window = window,
        .title = title(),
        .defaultTitle = CFSTR("Movie organizer"),
        .fallbackName = CFSTR("Organizer"),
        .noMovieText = CFSTR("Error creating movie from Organizer"),
        .noVideoText = CFSTR("The Organizer does not have any attached video"),
        .noVideoReason = "No Organizer rows with video attached.",
        .attemptFunction = "AttemptOrganizerExport",
        .makeMovie =
            [window] {
                if (Movie_Organiser_Window__* organiser = Movie_Organiser_Window__::of(window))
                    organiser->PREP_ITEM__SetUp_Make_Movie_from_Movie_Organiser(0, true);
            },
        .counts =
            [this](KQAnalyticsAttributes& attributes) {
                attributes.addKey_description("TotalDrawings",
                                              std::to_string(numberOfRowsOfType(MOVIE_ORGANISER_ROW_TYPE__DRAWING)));
                attributes.addKey_description("TotalImages",
                                              std::to_string(numberOfRowsOfType(MOVIE_ORGANISER_ROW_TYPE__PICTURE)));
                attributes.addKey_description("TotalInstanceRows",
                                              std::to_string(numberOfRowsOfType(MOVIE_ORGANISER_ROW_TYPE__INSTANCES)));
            },
    });
}
