// Opening a timeline from its dictionary: what a window takes from it.
#include "timeline/documents/opening.h"
#include "timeline/window/timeline_toolbar.h"

#include "spreadsheet/labels_tree.h"
#include "core/files/file_existence.h"
#include "core/files/file_extensions.h"
#include "core/files/file_paths.h"
#include "core/flags.h"
#include "core/files/package_movie.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "drawing/instance_drawings.h"
#include "drawing/kq_drawing.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/views/window.h"
#include "timeline/documents/source_movie.h"
#include "model/timeline/dictionary_values.h"
#include "model/timeline/instance.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_keys.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/dialogs/file_failures.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <filesystem>
#include <utility>

using timeline::arrayValue;
using timeline::dictionaryValue;
using timeline::flagValue;
using timeline::storedRect;
using timeline::stringValue;

namespace {

namespace keys = timeline::keys;

constexpr CFIndex kShortestSearchedMoviePath = 6;
// A stored window rectangle narrower or lower than this is not applied.
constexpr SInt16 kSmallestStoredWindowSide = 20;
constexpr double kShortestFakeDuration = 1.0;

// ---- The timeline of a window ----

bool isTimelineWindow(NSWindow* window, WindowRef windowRef)
{
    if (window && NSWindow::isLive(window))
        return windowType_FB(window) == TIMELINE_WINDOW;
    return Exists(windowRef) && windowType_F(windowRef) == TIMELINE_WINDOW;
}

std::string pathOf(const FSRef* file)
{
    NSString* path = file ? FILE__Copy_FSRef_to_NSString(file) : nullptr;
    return path ? CFStringToUTF8(path) : std::string();
}

// ---- The source movie ----

// The package that holds the timeline file, then the searches around it; found: movie names the file.
bool findSourceMovie(Time_Line__& timeline, NSWindow* window, WindowRef windowRef, const FSRef* file, FSRef& movie)
{
    FSRef parent{};
    if (FSGetParentRef(file, &parent) == 0 && FILE__Is_a_MOVIE_Package__1003(&parent)) {
        PACKAGE__Get_Movie_Reference_Inside_Package__806(&parent, &movie);
        if (Does_File_or_Folder_Exist(&movie))
            return true;
    }
    CFStringRef linked = timeline.linked_movie_path().get();
    if (!linked)
        return false;
    FSRef atPath{};
    if (FILE__Get_FSRef_from_CFURLString(linked, &atPath) == 0)
        timeline.c_file_ref__linked_Movie().Fill_in_File_Reference_class_using__fsRef(&atPath);
    if (CFStringGetLength(linked) < kShortestSearchedMoviePath)
        return false;
    SInt32 found = 0;
    SOURCE_MOVIE___SEARCH_for_source_movie_FILE_attached_to_Timeline__v2__901(windowRef, &movie, found);
    using Search = SInt32 (*)(NSWindow*, FSRef*, SInt32&);
    for (Search search : {KQSearchBesideTheTimelineForASourceMovieInAPackageWithTheOriginalPackageNameAndFileName309,
                          KQSearchBesideTheTimelineForASourceMovieInAPackageWithTheOriginalPackageName309,
                          KQSearchForSourceMovieInAnyPackageBesideTheTimelineWithOriginalMovieFileName309,
                          KQSearchForSourceMovieInFirstPackageBesideTheTimeline309}) {
        if (found)
            break;
        search(window, &movie, found);
    }
    return found != 0;
}

// Without a movie the time axis runs to the latest instance end, at least one second.
void useFakeDuration(Time_Line__& timeline)
{
    timeline.set_c_FAKE_Source_Movie_DURATION_secs(std::max(timeline.c_FAKE_Source_Movie_DURATION_secs(), kShortestFakeDuration));
    timeline.Set_Fake_Movie_Time_to_lastest_end_time_instance();
    timeline.set_view_start(0);
    timeline.set_view_end(timeline.c_FAKE_Source_Movie_DURATION_secs());
}

// A movie that the searches did not find is told to the user, who may locate it, unless the
// caller asked for no dialog or timelines are being combined. True when the user located it.
bool attachSourceMovie(Time_Line__& timeline, NSWindow* window, WindowRef windowRef, const FSRef* file,
                       CFDictionaryRef dictionary, bool mayAsk)
{
    FSRef movie{};
    bool located = false;
    if (window && findSourceMovie(timeline, window, windowRef, file, movie)) {
        SOURCE_MOVIE___OPEN_source_Movie_and_attach_to_Timeline__901(window, windowRef, &movie, nullptr,
                                                                     timeline::Stored_Movie_Rectangle(dictionary));
    } else if (window && mayAsk && timeline.linked_movie_path() && !g_SKIP_WHEN_COMBINING_TIMELINES) {
        located = Locate_Missing_Source_Movie(windowRef, nullptr, timeline::Stored_Movie_Rectangle(dictionary)) == 0;
    }
    if (timeline.movie_duration() <= 0)
        useFakeDuration(timeline);
    return located;
}

// The timeline window at "window_rectangle_timeline"; the movie's looping from "movie_view_loop".
// Which of the two windows the file gives no place is noted for the opener.
void placeWindows(Time_Line__& timeline, CFDictionaryRef dictionary)
{
    Timeline_Window_State& state = timeline.window_state();
    state.c_timeline_at_default_place = 1;
    state.c_movie_at_default_place = !CFDictionaryContainsKey(dictionary, keys::window_rectangle_movie);
    if (CFDictionaryRef stored = dictionaryValue(dictionary, keys::window_rectangle_timeline);
        stored && Exists(timeline.window_ref())) {
        const Rect r = storedRect(stored);
        if (r.right - r.left >= kSmallestStoredWindowSide && r.bottom - r.top >= kSmallestStoredWindowSide) {
            MoveWindow(timeline.window_ref(), r.left, r.top, false);
            SizeWindow(timeline.window_ref(), static_cast<SInt16>(r.right - r.left), static_cast<SInt16>(r.bottom - r.top),
                       false);
            state.c_timeline_at_default_place = 0;
        }
    }
    Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
    if (source && source->qt_movie && CFDictionaryContainsKey(dictionary, keys::movie_view_loop)) {
        source->c_loop = flagValue(dictionary, keys::movie_view_loop) ? 1 : 0;
        source->qt_movie.get()->setLoops(source->c_loop != 0);
    }
}

void applyLaterValues(Time_Line__& timeline, CFDictionaryRef dictionary)
{
    placeWindows(timeline, dictionary);
    if (CFStringRef path = stringValue(dictionary, keys::recent_matrix_path);
        path && CFStringGetLength(path) <= kMaximumDictionaryPathLength && timeline.window_state().window_companion)
        timeline.window_state().window_companion->setRecentMatrixQuickOpenURL(
            CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, path, kCFURLPOSIXPathStyle, false)).get());
    timeline::Read_Remembered_View(timeline, dictionary);
}

// Tells the user why the file (named when known) cannot be opened.
void tellRefused(const std::string& path, ConstStr255Param why)
{
    if (path.empty())
        Msg(why);
    else
        Tell_File_Not_Opened(path, why);
}

// 0 when the dictionary may be read; else tells the user why not and answers 1.
SInt32 refusal(CFDictionaryRef dictionary, const std::string& path)
{
    using timeline::ReadingVerdict;
    switch (timeline::Reading_Verdict(dictionary)) {
    case ReadingVerdict::readable:
        return 0;
    case ReadingVerdict::newerVersion:
        tellRefused(path, PSTR("This timeline file cannot be opened by this version.  Please upgrade to the latest version."));
        return 1;
    case ReadingVerdict::tooLarge:
        tellRefused(path, PSTR("This timeline file is too large to open."));
        return 1;
    case ReadingVerdict::lateInstances:
        tellRefused(path, PSTR(kLateInstancesMessage));
        return 1;
    case ReadingVerdict::damagedRows:
        tellRefused(path, PSTR("This timeline file is damaged: its rows cannot be read."));
        return 1;
    }
    return 0;
}

}  // namespace

namespace timeline {

void Fill_In_File_Reference(Time_Line__& timeline, const FSRef* file)
{
    if (!file || timeline.timeline_file().Fill_in_File_Reference_class_using__fsRef(file) != 0)
        return;
    timeline.file_ref() = *file;
    FSRef_to_FFSpec(file, &timeline.file_spec());
    Set_Window_Title_for_File(timeline, file);
}

void Set_Window_Title_for_File(Time_Line__& timeline, const FSRef* file)
{
    if (!file || !Exists(timeline.window_ref()))
        return;
    const std::filesystem::path path(pathOf(file));
    FSRef parent{};
    const bool inPackage = FSGetParentRef(file, &parent) == 0 && FILE__Is_a_MOVIE_Package__1003(&parent);
    const std::string title = (inPackage ? path.parent_path() : path).stem().string();
    WINDOW__Set_Window_Title(timeline.ns_window(), timeline.window_ref(),
                             CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title)).get());
}

}  // namespace timeline

namespace {

// Reads the dictionary into the timeline; the window (may be null) gets its labels tree and movie.
// Without a labels tree spreadsheet to take it, the file's labels tree is kept as it was read.
void keepLabelsTree(Time_Line__& timeline, CFDictionaryRef dictionary)
{
    CFDictionaryRef tree = dictionaryValue(dictionary, keys::labels_tree);
    if (tree && CFArrayGetCount(arrayValue(tree, keys::rows)) > 0 && !Exists(timeline.labels_tree_window()))
        timeline.set_kept_labels_tree(CFRef<CFDictionaryRef>::retain(tree));
}

// The file's drawing layer; a "drawing" that is no drawing archive leaves the timeline without one.
void readDrawing(Time_Line__& timeline, CFDictionaryRef dictionary)
{
    const auto* data = dynamic_cast<const NSData*>(static_cast<const NSObject*>(CFDictionaryGetValue(dictionary, keys::drawing)));
    timeline.setDrawing(CFRef<KQDrawing*>::adopt(KQDrawingFromInstanceData(data)).get());
}

// A document handed over with its only reference is freed row by row as the rows are built.
// mayAsk: a missing movie may be asked for; one the user located leaves the timeline changed.
void readInto(Time_Line__& timeline, CFRef<CFDictionaryRef> document, NSWindow* window, WindowRef windowRef,
              const FSRef* file, bool mayAsk)
{
    const CFRef<CFMutableArrayRef> rows = timeline::Take_Rows(document);
    const CFDictionaryRef dictionary = document.get();
    timeline::Begin_Reading(timeline, dictionary);
    if (!g_QUICK_OPEN_TIMELINES_for_SEARCH)
        timeline::Fill_In_File_Reference(timeline, file);
    timeline::Read_Timeline_Values(timeline, dictionary, rows.get());
    if (!g_SKIP_WHEN_COMBINING_TIMELINES) {
        TIMELINE_DICTIONARY__Add_LABELS_TREE(window, windowRef, dictionary);
        keepLabelsTree(timeline, dictionary);
        timeline::Read_Controls(timeline, dictionary);
        readDrawing(timeline, dictionary);
    }
    TIMELINE__g_temp__dont_show_timelines_or_source_movie_windows_when_opening = true;
    bool located = false;
    if (g_QUICK_OPEN_TIMELINES_for_SEARCH) {
        timeline.set_quick_open(1);
    } else {
        located = attachSourceMovie(timeline, window, windowRef, file, dictionary, mayAsk);
        applyLaterValues(timeline, dictionary);
    }
    timeline::Finish_Reading(timeline);
    if (located)
        timeline.set_changed_since_save(1);
    TIMELINE__g_temp__dont_show_timelines_or_source_movie_windows_when_opening = false;
}

}  // namespace

SInt32 TIMELINE_DICTIONARY__Add_Row_and_instance_data_to_timeline(NSWindow* window, WindowRef windowRef,
                                                                  CFDictionaryRef dictionary)
{
    Time_Line__* timeline = timelineOfWindow(window, windowRef);
    return timeline ? TIMELINE_DICTIONARY__Add_Row_and_instance_data_to_timeline(*timeline, dictionary) : 0;
}

SInt32 TIMELINE_DICTIONARY__Add_LABELS_TREE(NSWindow* window, WindowRef windowRef, CFDictionaryRef dictionary)
{
    CFArrayRef rows = arrayValue(dictionaryValue(dictionary, keys::labels_tree), keys::rows);
    Time_Line__* timeline = timelineOfWindow(window, windowRef);
    if (!rows || CFArrayGetCount(rows) == 0 || !timeline || !Exists(timeline->labels_tree_window()))
        return 0;
    for (CFIndex r = 1; r < CFArrayGetCount(rows); ++r) {
        const void* row = CFArrayGetValueAtIndex(rows, r);
        if (!row || CFGetTypeID(row) != CFArrayGetTypeID())
            continue;
        const auto cells = static_cast<CFArrayRef>(row);
        auto reversed = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (CFIndex n = CFArrayGetCount(cells); n-- > 0;) {
            const void* cell = CFArrayGetValueAtIndex(cells, n);
            if (cell && CFGetTypeID(cell) == CFStringGetTypeID())
                CFArrayAppendValue(reversed.get(), cell);
        }
        XLABEL_GROUPS__Add_LABELS_ARRAY_to_SpreadSheet(timeline->labels_tree_window(), reversed.get(), 1);
    }
    return 0;
}

SInt32 TIMELINE_DICTIONARY__Set_Controls(NSWindow* window, WindowRef windowRef, CFDictionaryRef dictionary)
{
    if (Time_Line__* timeline = timelineOfWindow(window, windowRef))
        timeline::Read_Controls(*timeline, dictionary);
    return 0;
}

void KQ_Timeline_Open_Fill_In___File_Reference___and_set_window_title_41017(NSWindow* window, const FSRef* file)
{
    if (Time_Line__* timeline = timelineOfWindow(window))
        timeline::Fill_In_File_Reference(*timeline, file);
}

SInt32 TIMELINE_Open_Timeline_file___update_movie_to_avoid_it_showing_black(NSWindow* window)
{
    if (!window || !NSWindow::isLive(window) || g_QUICK_OPEN_TIMELINES_for_SEARCH)
        return 0;
    return timelineOfWindow(window) ? 0 : -1;
}


SInt32 TIMELINE_Open_Timeline_file___link_to_TL_window___Open_linked_source_movie__using_DICTIONARY__1104(
    NSWindow* window, WindowRef windowRef, const FSRef* file, long, long, long noDialog, SInt32& refused)
{
    const std::string path = pathOf(file);
    if (path.empty())
        return 0;
    NSAutoreleasePool pool;
    auto dictionary = CFRef<CFDictionaryRef>::adopt(timeline::Read_Timeline_File_for_Opening(path));
    if (!dictionary)
        return 0;
    if (!isTimelineWindow(window, windowRef)) {
        Msg(PSTR("This is not a Timeline window."));
        return 1;
    }
    Time_Line__* found = timelineOfWindow(window, windowRef);
    if (!found || refusal(dictionary.get(), path) != 0) {
        refused = 1;
        return 0;
    }
    Time_Line__& timeline = *found;
    if (!window)
        window = timeline.ns_window() ? timeline.ns_window() : NSWindow::fromWindowRef(windowRef);
    if (!windowRef)
        windowRef = timeline.window_ref();

    readInto(timeline, std::move(dictionary), window, windowRef, file, noDialog == 0);
    return 1;
}

namespace timeline {

SInt32 Apply_Timeline_Dictionary(Time_Line__& timeline, CFDictionaryRef dictionary)
{
    return Apply_Timeline_Dictionary(timeline, CFRef<CFDictionaryRef>::retain(dictionary));
}

SInt32 Apply_Timeline_Dictionary(Time_Line__& timeline, CFRef<CFDictionaryRef> dictionary, const std::string& path)
{
    if (!dictionary || refusal(dictionary.get(), path) != 0)
        return 0;
    readInto(timeline, std::move(dictionary), nullptr, nullptr, nullptr, false);
    return 1;
}

}  // namespace timeline
