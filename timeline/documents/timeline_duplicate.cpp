#include "timeline/documents/timeline_duplicate.h"

#include "core/files/file_extensions.h"
#include "core/files/file_paths.h"
#include "core/text/translation.h"
#include "core/window_services.h"
#include "moviemaking/export/segment_insertion.h"
#include "movie/movie_handles.h"
#include "moviewindow/movie_window_sizes.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/window.h"
#include "platform/media/movie.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/documents/timeline_copying.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_registry.h"

namespace {

constexpr double kShowCopyDelay = 0.1;

QTMovie* loadedSourceMovie(const Time_Line__& timeline)
{
    const Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
    return source ? source->qt_movie.get() : nullptr;
}

// A new in-memory movie holding the whole source movie; null when none can be made.
CFRef<QTMovie*> copyOfMovie(QTMovie* source)
{
    auto copy = CFRef<QTMovie*>::adopt(QTMOVIE__New_Movie(false));
    if (!copy)
        return copy;
    const Movie movie = source->quickTimeMovie();
    if (QTMOVIE__InsertMovieSegment_(source, copy.get(), 0, GetMovieDuration(movie), 0) != noErr)
        return {};
    return copy;
}

// Fills the reference from the item that the file URL string names; nothing when none does.
void fillFromURLString(File_Reference__& reference, CFStringRef url, FSRef& item)
{
    if (url && FILE__Get_FSRef_from_CFURLString(url, &item) == 0)
        reference.Fill_in_File_Reference_class_using__fsRef(&item);
}

}  // namespace

WindowRef TIMELINE__Duplicate_Timeline_and_source_movie_in_memory__905(WindowRef source, SInt32 show,
                                                                      SInt32 selected_only)
{
    const Time_Line__* from = source && IsValidWindowPtr(source) ? Class_TiLi(source) : nullptr;
    QTMovie* sourceMovie = from ? loadedSourceMovie(*from) : nullptr;
    if (!sourceMovie)
        return nullptr;
    NSWindow* host = nullptr;
    const WindowRef copyWindow = Create_new_TIMELINE_Window(0, host);
    Time_Line__* copy = copyWindow ? Class_TiLi(copyWindow) : nullptr;
    if (!copy)
        return nullptr;
    if (!show)
        host->setAlphaValue(0);
    const CFRef<QTMovie*> movie = copyOfMovie(sourceMovie);
    if (!movie)
        return nullptr;
    WindowRef movieWindow = nullptr;
    NSWindow* movieHost = nullptr;
    if (Create_new_Source_Movie_Class_Window(movieWindow, movieHost) != 0)
        return nullptr;
    Source_Movie_Class__* movieObject = nullptr;
    Get_Window_Object_Ptr(movieWindow, &movieObject);
    if (movieObject)
        movieObject->QTMOVIE__Attach_Movie_to_Window(movie.get(), CFSTR("movie"), Rect{});
    Link_Timeline_and_Source_Movie_Windows(copyWindow, movieWindow, 1);
    Initialise_Code_Instance_Attached_Movie_Times(*copy);
    TIMELINE__Copy_Timeline_to_Timeline__ALL_contents(source, copyWindow, selected_only);
    if (show) {
        ShowWindow(movieWindow);
        ShowWindow(copyWindow);
    }
    copy->set_changed_since_save(0);
    return copyWindow;
}

NSWindow* KQTimelineDuplicateTimeline(NSWindow* timeline_window)
{
    const WindowRef source = timeline_window ? timeline_window->windowRef_() : nullptr;
    const Time_Line__* from = source ? Class_TiLi(source) : nullptr;
    if (!from)
        return nullptr;
    Disable_Screen_Updates(10);
    const WindowRef copyWindow = TIMELINE__Duplicate_Timeline_and_source_movie_in_memory__905(source, 0, 1);
    NSWindow* host = copyWindow ? NSWindow___from_ANY_WindowRef(copyWindow) : nullptr;
    Time_Line__* copy = copyWindow ? Class_TiLi(copyWindow) : nullptr;
    if (!host || !copy) {
        Enable_Screen_Updates(10);
        return nullptr;
    }

    CFStringRef title = timeline_window->title();
    CFMutableStringRef copyTitle = CFStringCreateMutable(nullptr, 0);
    CFStringAppend(copyTitle, title ? title : CFSTR(""));
    CFStringAppend(copyTitle, CFSTR(" "));
    CFStringAppend(copyTitle, KQTranslate(CFSTR("copy"), CFSTR("Appended to the timeline name when a copy is made "
                                                               "using the 'new timeline' button in the timeline "
                                                               "toolbar.")));
    std::ignore = SetWindowTitleWithCFString(copyWindow, copyTitle);
    CFRelease(copyTitle);

    copy->set_created_by_copying(1);   // also keeps auto-save away from it
    copy->set_changed_since_save(1);
    const WindowRef movieWindow = copy->source_movie_window();
    MOVIE_RESIZE__Double_or_Halve_Movie_Size(movieWindow, -1, 1);
    if (from->source_movie_window()) {
        CFStringRef movieTitle = nullptr;
        std::ignore = CopyWindowTitleAsCFString(from->source_movie_window(), &movieTitle);
        if (movieTitle) {
            std::ignore = SetWindowTitleWithCFString(movieWindow, movieTitle);
            CFRelease(movieTitle);
        }
    }
    FSRef document{};
    fillFromURLString(copy->timeline_file(), from->timeline_file().url_path_cf, document);
    if (from->timeline_file().url_path_cf) {
        copy->set_copied_from_package_name(CFRef<CFStringRef>::adopt(FILE__Get_Parent_directory_without_extension(&document)));
        copy->set_copied_from_timeline_name(CFRef<CFStringRef>::adopt(FILE__Create_CFString_File_Name_form_FSRef_without_Extension(&document)));
    }
    FSRef linkedMovie{};
    fillFromURLString(copy->c_file_ref__linked_Movie(), from->c_file_ref__linked_Movie().url_path_cf, linkedMovie);

    NSTimer::scheduledTimerWithTimeInterval(kShowCopyDelay, false, [copyWindow](NSTimer*) {
        if (IsValidWindowPtr(copyWindow)) {
            if (NSWindow* shown = NSWindow___from_ANY_WindowRef(copyWindow)) {
                shown->setAlphaValue(1.0);
                if (const Time_Line__* timeline = Class_TiLi(copyWindow); timeline && timeline->source_movie_window())
                    ShowWindow(timeline->source_movie_window());
                ShowWindow(copyWindow);
                SelectWindow(copyWindow);
            }
        }
        Enable_Screen_Updates(10);
    });
    return host;
}

NSWindow* createADuplicateTimelineFromSelectedInstances(Time_Line__& timeline)
{
    return KQTimelineDuplicateTimeline(timeline.ns_window());
}
