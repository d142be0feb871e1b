// Combining timelines.
#include "timeline/documents/combining.h"

#include "scripting/script_manager.h"
#include "core/files/file_paths.h"
#include "core/files/folder_containment.h"
#include "core/flags.h"
#include "core/text/translation.h"
#include "movie/movie_resize.h"
#include "movie/package_movie_reference.h"
#include "movie/user_data_text.h"
#include "moviewindow/movie_resizing.h"
#include "moviewindow/movie_window_sizes.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/url.h"
#include "timeline/documents/combine_panel.h"
#include "timeline/documents/empty_package.h"
#include "timeline/documents/saving.h"
#include "timeline/documents/timeline_file.h"
#include "model/timeline/instance_copying.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_appender.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/button_activation.h"
#include "timeline/documents/timeline_copying.h"
#include "timeline/window/timeline_window.h"
#include "ui/dialogs/messages.h"
#include "ui/dialogs/ns_progress_window.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_timeline_edits.h"

#include <algorithm>
#include <optional>
#include <filesystem>

namespace {

bool isTimelineFile(const std::filesystem::path& path)
{
    return path.extension() == ".TLcodes";
}


bool fileOf(const std::string& path, FSRef& file)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
    return url && CFURLGetFSRef(url.get(), &file);
}

// The timeline of the file with its movie, in a new timeline window that is not shown; null when
// the file cannot be read.
Time_Line__* TIMELINE__Open_Timeline_invisibly(const std::string& path)
{
    FSRef file{};
    if (!fileOf(path, file))
        return nullptr;
    NSWindow* host = nullptr;
    const WindowRef window = Create_new_TIMELINE_Window(1, host);
    Time_Line__* timeline = window ? timelineOfWindow(window) : nullptr;
    if (!timeline)
        return nullptr;
    timeline->set_dont_show_windows(1);
    const SInt32 read = Open_Timeline_file___link_to_TL_window___Open_linked_source_movie(host, window, &file, 1, 1, 1);
    timeline->set_dont_show_windows(0);
    if (read == 0)
        return timeline;
    delete timeline;
    return nullptr;
}

QTMovie* movieOfTimeline(const Time_Line__& timeline)
{
    const Source_Movie_Class__* window = timeline.Get_Source_Movie_Class();
    return window ? window->qt_movie.get() : nullptr;
}

// The timeline of the file without its movie or a window; null when the file cannot be read.
std::unique_ptr<Time_Line__> TIMELINE__Open_Timeline_invisibly_WITHOUT_MOVIE(const std::string& path)
{
    FSRef file{};
    if (!fileOf(path, file))
        return nullptr;
    return timeline::Open_Timeline_File(&file);
}

std::string combiningText(CFStringRef english)
{
    return CFStringToUTF8(CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(english)).get());
}

// The first timeline of each entry; entries without one are left out.
std::vector<std::string> firstTimelines(const std::vector<std::string>& entries)
{
    std::vector<std::string> found;
    for (const std::string& entry : entries) {
        const std::vector<std::string> timelines = PACKAGE__Get_Timelines_in_folder__or__file_if_it_is_a_timeline__1101(entry);
        if (!timelines.empty())
            found.push_back(timelines.front());
    }
    return found;
}

// Every video track of the movie gets the largest source size, narrowed by narrower pixels.
void setTrackDimensionsToLargestSource(QTMovie& movie, SInt32 narrower)
{
    SInt32 width = 0, height = 0;
    MOVIE_RESIZE__Get_Largest_Source_Media_Width_and_Height(movie.quickTimeMovie(), &width, &height);
    if (width > narrower && height > 0)
        MOVIE_RESIZE__set_all_Track_Dimensions(&movie, movie.quickTimeMovie(), width - narrower, height);
}

// The movie is laid out again from its stored layout and its window made to fit its best screen.
void fitToBestScreen(const Time_Line__& timeline, QTMovie& movie)
{
    MOVIE_RESIZE__MASTER__Resize_Movie_using_USER_DATA_TEXT_information(&movie, movie.quickTimeMovie());
    if (const Source_Movie_Class__* window = timeline.Get_Source_Movie_Class())
        MOVIE_RESIZE__resize_movie_to_be_smaller_than_best_screen(window->ns_window, window->window_ref);
}

// Appends each timeline with its movie to the combined timeline; a timeline without a movie adds
// nothing. The combined movie takes the proportions of the first source movie that has them and
// the largest source size; it then becomes the package's movie.
void combineWithMovies(const std::vector<std::string>& timelines, WindowRef combinedWindow, const FSRef& package,
                       const Combine_Progress& progress)
{
    Time_Line__* combined = timelineOfWindow(combinedWindow);
    Timeline_Appender appender(*combined);
    const SInt32 skipping = g_SKIP_WHEN_COMBINING_TIMELINES;
    const bool joinTracks =
        Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Timeline"), CFSTR("try_to_combine_timelines_into_one_video_and_one_audio_track_"));
    double proportionWidth = 0, proportionHeight = 0;
    const auto writeProportions = [&](QTMovie& movie) {
        if (proportionWidth > 0 && proportionHeight > 0)
            USER_DATA_TEXT__Set_MOVIE_and_TRACK_Text_info_for_movie_PROPORTIONS(&movie, movie.quickTimeMovie(), proportionWidth,
                                                                                proportionHeight);
    };
    for (std::size_t index = 0; index < timelines.size(); ++index) {
        if (progress(index, timelines.size(), timelines[index]))
            break;
        g_SKIP_WHEN_COMBINING_TIMELINES = 1;
        if (Time_Line__* source = TIMELINE__Open_Timeline_invisibly(timelines[index])) {
            QTMovie* movie = movieOfTimeline(*combined);
            if (QTMovie* sourceMovie = movieOfTimeline(*source); movie && sourceMovie && (proportionWidth == 0 || proportionHeight == 0))
                USER_DATA_TEXT__Get_Movie_Proportions_OR_First_Track__Info(sourceMovie->quickTimeMovie(), &proportionWidth,
                                                                           &proportionHeight);
            // One pixel narrower: the appended movie's tracks do not join the existing ones.
            if (movie && !joinTracks)
                setTrackDimensionsToLargestSource(*movie, 1);
            TIMELINE__Append_timeline_to_timeline(source->window_ref(), combinedWindow, &appender);
            if (movie)
                writeProportions(*movie);
            delete source;
        }
        g_SKIP_WHEN_COMBINING_TIMELINES = skipping;
    }
    QTMovie* movie = movieOfTimeline(*combined);
    if (!movie || combined->movie_duration() <= 0)
        return;
    setTrackDimensionsToLargestSource(*movie, 0);
    writeProportions(*movie);
    fitToBestScreen(*combined, *movie);
    KQPackageReplaceMovieRefenceInsidePackage(&package, movie);
}

// Shows the progress of combining; true once its Cancel button was clicked.
class CombiningProgress {
public:
    CombiningProgress()
    {
        if (NSWindow* window = window_.window())
            window->setTitle(CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("Combining timelines"))).get());
    }
    bool operator()(std::size_t index, std::size_t count, const std::string& path)
    {
        platform::eventPump().processPendingEvents();
        window_.Set_Progress_Indicator_value(count > 0 ? static_cast<double>(index) / static_cast<double>(count) : 0);
        if (window_.controller())
            window_.controller()->setCustomText(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path)).get());
        return window_.controller() && window_.controller()->has_cancel_button_been_clicked();
    }

private:
    NS_Progress_Window__ window_;
};

}  // namespace

SInt32 KQ_COMBINE_TIMELINES_AreThereAnyTimelinesWithoutMovies(const std::vector<std::string>& timelines)
{
    std::string lacking;
    const SInt32 skipping = g_SKIP_WHEN_COMBINING_TIMELINES;
    for (const std::string& path : timelines) {
        g_SKIP_WHEN_COMBINING_TIMELINES = 1;
        Time_Line__* source = TIMELINE__Open_Timeline_invisibly(path);
        g_SKIP_WHEN_COMBINING_TIMELINES = skipping;
        if (!source)
            continue;
        const bool hasMovie = movieOfTimeline(*source) != nullptr;
        delete source;
        if (!hasMovie) {
            lacking = std::filesystem::path(path).stem().string();
            break;
        }
    }
    if (lacking.empty())
        return 0;
    std::string question = combiningText(
        CFSTR("The movie for timeline '%@' cannot be opened.  Do you wish to create a combined timeline without any movies?"));
    if (const auto at = question.find("%@"); at != std::string::npos)
        question.replace(at, 2, lacking);
    platform::Alert alert;
    alert.messageText = question;
    alert.buttons = {combiningText(CFSTR("Yes")), combiningText(CFSTR("No"))};
    return platform::prompts().runAlert(alert) == 0 ? 1 : 2;
}

std::vector<std::string> PACKAGE__Get_Timelines_in_folder__or__file_if_it_is_a_timeline__1101(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (isTimelineFile(path) && fs::is_regular_file(path, error))
        return {path};
    std::vector<std::string> found;
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        if (isTimelineFile(it->path()) && it->is_regular_file(error) && FILE__Lies_Inside_Folder(it->path(), path))
            found.push_back(it->path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

SInt32 Combine_Timeline_Files(const std::vector<std::string>& entries, Time_Line__& combined,
                              const Combine_Progress& progress)
{
    SInt32 appended = 0;
    Timeline_Appender appender(combined);
    const SInt32 skipping = g_SKIP_WHEN_COMBINING_TIMELINES;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const std::vector<std::string> timelines =
            PACKAGE__Get_Timelines_in_folder__or__file_if_it_is_a_timeline__1101(entries[index]);
        if (timelines.empty())
            continue;
        if (progress && progress(index, entries.size(), timelines.front()))
            break;
        g_SKIP_WHEN_COMBINING_TIMELINES = 1;
        const std::unique_ptr<Time_Line__> source = TIMELINE__Open_Timeline_invisibly_WITHOUT_MOVIE(timelines.front());
        if (source) {
            appender.append(*source);
            ++appended;
        }
        g_SKIP_WHEN_COMBINING_TIMELINES = skipping;
    }
    return appended;
}

SInt32 COMBINE_TIMELINES__Dialog__v3__1009()
{
    const std::optional<std::vector<std::string>> chosen = show_combine_window();
    if (!chosen || chosen->empty())
        return 0;
    WindowRef window = nullptr;
    const auto package = CFRef<CFURLRef>::adopt(
        PACKAGE__Create_Empty_package_on_Disk_1009(CFSTR("combined timeline"), window, kEmptyPackageWithMovieChoice, nullptr));
    if (!package)
        return 0;
    Time_Line__* combined = window ? timelineOfWindow(window) : nullptr;
    if (!combined) {
        Msg(PSTR("Timeline not available."));
        return -1;
    }
    // Cleared through the window: a timeline given up on is gone by then.
    const struct BeingCombined {
        WindowRef window;
        ~BeingCombined()
        {
            if (Time_Line__* timeline = Exists(window) ? timelineOfWindow(window) : nullptr)
                timeline->set_being_combined(0);
        }
    } marked{window};
    combined->set_being_combined(1);
    const std::vector<std::string> timelines = firstTimelines(*chosen);
    bool withMovies = NSOPENPANEL__g_remember_CHECK_BOX_state__dont_do_movies_for_COMBINE_Timelines_ == 0;
    if (withMovies) {
        const SInt32 answer = KQ_COMBINE_TIMELINES_AreThereAnyTimelinesWithoutMovies(timelines);
        if (answer == 2) {
            delete combined;
            std::error_code ignored;
            std::filesystem::remove_all(CFStringToUTF8(CFRef<CFStringRef>::adopt(
                                            CFURLCopyFileSystemPath(package.get(), kCFURLPOSIXPathStyle)).get()),
                                        ignored);
            return 0;
        }
        if (answer == 1)
            NSOPENPANEL__g_remember_CHECK_BOX_state__dont_do_movies_for_COMBINE_Timelines_ = 1;
        withMovies = answer == 0;
    }
    // The new timeline's one-second floor of its time axis would shift every combined instance.
    combined->set_c_FAKE_Source_Movie_DURATION_secs(0);
    FSRef packageFile{};
    {
        CombiningProgress progress;
        if (withMovies && CFURLGetFSRef(package.get(), &packageFile))
            combineWithMovies(timelines, window, packageFile, std::ref(progress));
        else
            Combine_Timeline_Files(timelines, *combined, std::ref(progress));
    }
    if (!Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Scripts"), CFSTR("manuallyExecute")))
        script_controller_WX::sharedManager().execute_scripts();
    // The view and, with a movie, its active segment span the whole combined duration.
    double start = 0, play = 0, end = combined->Get_Source_Movie_or_Fake_Duration_secs();
    combined->Set_Movie_Times(start, play, end, 1);
    combined->set_changed_since_save(1);
    TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(combined->ns_window(), window, 0);
    ShowWindow(window);
    SelectWindow(window);
    Update_ScrollBars_etc_After_Zoom_or_Resize__NSWindow(*combined);
    Update_window(*combined);
    KQTimelineButtonActivation::activateButtonsOnOpen(combined->ns_window());
    NOTIFICATION__Timeline_Instances_have_been_modified(combined->ns_window());
    return 0;
}
