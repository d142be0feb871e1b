#include "moviewindow/movie_transforms.h"

#include "core/cocoa_extensions.h"
#include "core/flags.h"
#include "core/event_pump.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "movie/movie_control.h"
#include "movie/movie_display_state.h"
#include "movie/movie_resize.h"
#include "movie/presentation_geometry.h"
#include "movie/track_offsets.h"
#include "movie/user_data_text.h"
#include "moviemaking/export/export_controller.h"
#include "moviemaking/export/export_queue.h"
#include "moviemaking/export/segment_insertion.h"
#include "moviewindow/movie_display.h"
#include "moviewindow/movie_resizing.h"
#include "moviewindow/movie_window_sizes.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/cf/url.h"
#include "platform/media/movie_editing.h"
#include "platform/media/export/movie_flatten.h"
#include "platform/media/qtmovie.h"
#include "ui/dialogs/messages.h"
#include "ui/port_accessors.h"
#include "ui/windows/screen_updates.h"
#include "ui/translation.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_titles.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr SInt32 kRotationScreenNest = 100;
constexpr SInt32 kCombineScreenNest = 10;
constexpr SInt16 kWidestRotatedBox = 600;
constexpr SInt16 kFullVolume = 256;
constexpr TimeValue kNearEndUnits = 100;
constexpr SInt32 kBoxHalvings = 4;
constexpr SInt16 kScreenMargin = 100;
constexpr SInt32 kEventRounds = 3;

// Screen updates off for the life of the object, back on at every return.
class ScreenUpdatesOff {
public:
    explicit ScreenUpdatesOff(SInt32 nest) : nest_(nest) { Disable_Screen_Updates(nest_); }
    ~ScreenUpdatesOff() { Enable_Screen_Updates(nest_); }
    ScreenUpdatesOff(const ScreenUpdatesOff&) = delete;
    ScreenUpdatesOff& operator=(const ScreenUpdatesOff&) = delete;

private:
    SInt32 nest_;
};

void handleEvents(SInt32 rounds)
{
    for (SInt32 k = 0; k < rounds; ++k)
        core::handlePendingEvents();
}

// Rotation counts by window number: they live as long as their window.
std::map<NSInteger, SInt32>& rotationCounts()
{
    static std::map<NSInteger, SInt32> counts;
    return counts;
}

bool countsRotations(NSWindow* window)
{
    const SInt32 type = window ? windowType_F(window) : 0;
    if (type == MOVIE_DISPLAY_WINDOW || type == SOURCE_MOVIE_WINDOW || type == INSTANCE_EDIT_POPUP_MOVIE_WINDOW)
        return true;
    KQAssertionFailed("window is a movie window", __FILE__, __LINE__, __func__);
    return false;
}

// The video tracks of non-zero duration: 'vide', else 'MPEG'.
SInt32 videoTrackCount(Movie movie)
{
    const SInt32 vide = Count_Number_of_Tracks_of_type_in_Movie(movie, VideoMediaType, 1);
    return vide > 0 ? vide : Count_Number_of_Tracks_of_type_in_Movie(movie, MPEGMediaType, 1);
}

struct TransformedMovie {
    NSWindow* window = nullptr;
    QTMovie* qtMovie = nullptr;
    WindowRef ref = nullptr;
    Movie movie = nullptr;
};

TransformedMovie frontMovieToTransform()
{
    TransformedMovie front;
    QTMOVIE__Get_Front_Movie_Window_and_Movie(front.window, front.qtMovie, front.ref, front.movie);
    if (!front.movie && front.qtMovie)
        front.movie = front.qtMovie->quickTimeMovie();
    return front;
}

CFRef<CFURLRef> fileURL(const std::string& path)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
}

// Shows the movie of the file in place of the front movie: in its own window when that is a movie
// display window, else in a new one. The window that shows it, or null.
WindowRef showInPlace(WindowRef home, const std::string& path)
{
    Movie_Display_State* display = home ? Movie_Display_State_of_Window(home) : nullptr;
    if (!display) {
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
        return MOVIE_DISPLAY__Open_Movie_File(text.get());
    }
    QTMovie* turned = QTMovie::movieWithURL(fileURL(path).get());
    if (!turned)
        return nullptr;
    MOVIE__Stop(home, 3);
    display->QTMOVIE__Attach_Movie_to_Window(turned, nullptr, 0);
    return home;
}

// The turned movie files written so far that have not been removed.
std::set<std::string>& turnedFiles()
{
    static std::set<std::string> files;
    return files;
}

bool playedInAWindow(const std::string& path)
{
    for (NSWindow* window : NSWindow::windows())
        if (NSWindow::isLive(window))
            if (const Movie movie = MOVIE__Movies_of_Window(window->windowRef_()).movie; movie && MovieUsesMediaFile(movie, path))
                return true;
    return false;
}

// Whether an export runs or waits, in the program or through the export queue's helper: it may
// read a turned movie file.
bool exportsPending()
{
    const clipwright_controller_WX* queue = clipwright_controller_WX::sharedManager();
    return !KQExportController::defaultManager()->exportProgressControllers().empty() ||
           KQExportSession::currentExportCount() > 0 || !queue->export_list().empty() || queue->export_task();
}

// Removes the turned movie files that no window plays any more; while exports are pending they
// wait for the next call.
void removeUnplayedTurnedFiles()
{
    if (exportsPending())
        return;
    std::erase_if(turnedFiles(), [](const std::string& path) {
        if (playedInAWindow(path))
            return false;
        std::remove(path.c_str());
        return true;
    });
}

// A turned movie file is kept while a window plays it: every closed window may free some.
void keepTurnedFile(const std::string& path)
{
    static const bool observed = [] {
        NSNotificationCenter::defaultCenter()->addObserver(NSWindowWillCloseNotification, nullptr, [](const NSNotification&) {
            if (!turnedFiles().empty())
                dispatch_async_main(removeUnplayedTurnedFiles);
        });
        return true;
    }();
    std::ignore = observed;
    turnedFiles().insert(path);
}

// Writes the front movie's picture turned by quarter turns clockwise (after mirroring it) into a new
// file of the private temporary folder as a row of the export list, with its progress and Cancel;
// once written it is shown in place of the front movie (in a new window when that one has closed)
// and handed to shown, and the turned files that no window plays any more (the step before) go. A
// failed or cancelled run leaves no file.
bool exportTransformed(const TransformedMovie& front, int quarterTurns, bool mirrored,
                       std::function<void(WindowRef)> shown)
{
    const CFStringRef name = mirrored ? CFSTR("Flipped movie") : CFSTR("Rotated movie");
    const std::string path = KQTemporaryFilePath(name, CFSTR("mov"));
    if (path.empty()) {
        MSG_trans(PSTR("The turned movie could not be written to the temporary folder."));
        return false;
    }
    Movie copy = NewMovie(0);
    if (!copy || InsertMovieSegment(front.movie, copy, 0, GetMovieDuration(front.movie), 0) != noErr) {
        if (copy)
            DisposeMovie(copy);
        std::remove(path.c_str());
        MSG_trans(PSTR("The turned movie could not be written to the temporary folder."));
        return false;
    }
    auto session = KQExportSession::initWithAsset(copy);
    session->outputURL = path;
    session->quarterTurns = quarterTurns;
    session->mirrored = mirrored;
    auto list = std::make_shared<KQExportSessionList>(session);
    const NSInteger homeNumber = front.window ? front.window->windowNumber() : 0;
    list->completionHandler = [path, homeNumber, shown = std::move(shown)](bool written) {
        if (!written) {
            std::remove(path.c_str());
            return;
        }
        keepTurnedFile(path);
        NSWindow* home = homeNumber ? NSWindow::windowWithWindowNumber(homeNumber) : nullptr;
        if (const WindowRef window = showInPlace(home ? home->windowRef_() : nullptr, path))
            shown(window);
        else
            MSG_trans(PSTR("The turned movie could not be opened."));
        removeUnplayedTurnedFiles();
    };
    KQExportController::defaultManager()->addExportSessionList_withDescription_exportURL_allowPause(
        list, CFStringToUTF8(KQTranslate(name, nullptr)), path, true);
    return true;
}

}  // namespace

// ---- Rotating and flipping ----

SInt32 KQWarnIfThereIsMoreThan1VideoTrack(Movie movie, ConstStr255Param message)
{
    const SInt32 count = videoTrackCount(movie);
    if (count >= 2)
        MSG_trans(message);
    return count == 1 ? 0 : -1;
}

void KQRememberTheNumberOfTimesWindowHasBeenRotated90Degrees(NSWindow* window, SInt32 count)
{
    if (countsRotations(window))
        rotationCounts()[window->windowNumber()] = count;
}

SInt32 KQGetTheNumberOfTimesWindowHasBeenRotated90Degrees(NSWindow* window)
{
    if (!countsRotations(window))
        return 0;
    const auto found = rotationCounts().find(window->windowNumber());
    return found == rotationCounts().end() ? 0 : found->second;
}

Rect KQRotateRect90Degrees(Rect rect)
{
    const SInt16 width = rect.right - rect.left;
    const SInt16 height = rect.bottom - rect.top;
    return Rect{rect.top, rect.left, static_cast<SInt16>(rect.top + width), static_cast<SInt16>(rect.left + height)};
}

namespace {

// Wider than the box may be, or its window larger than the available area of the main screen.
bool tooBigForTheScreen(NSWindow* window, SInt16 widestBox)
{
    Rect box{};
    MOVIE__GetMovieBox_SIZE(window, &box);
    if (box.right - box.left > widestBox)
        return true;
    Rect frame{};
    if (GetWindowBounds(window->windowRef_(), kWindowStructureRgn, &frame) != noErr)
        return false;
    const Rect available = Get_Available_Window_Position_Rect_Main_Screen();
    return frame.right - frame.left > available.right - available.left || frame.bottom - frame.top > available.bottom - available.top;
}

// Halves the movie until it is no wider than the box may be and its window fits the screen, then
// moves the window onto it.
void shrinkToTheScreen(NSWindow* window, SInt16 widestBox)
{
    if (!window)
        return;
    for (SInt32 halving = 0; halving < kBoxHalvings && tooBigForTheScreen(window, widestBox); ++halving)
        MOVIE_RESIZE__Double_or_Halve_Movie_Size(window->windowRef_(), -1, 0);
    std::ignore = Move_Window_On_MAIN_Screen_If_Necessary(window->windowRef_());
}

}  // namespace

// A turned movie stands as tall as it was wide.
void KQDecreaseMovieSizeIfItIsTooBig(NSWindow* window)
{
    shrinkToTheScreen(window, kWidestRotatedBox);
}

SInt32 KQMovieRotateFrontMovie90Degrees()
{
    TransformedMovie front = frontMovieToTransform();
    if (!front.movie)
        return -1;
    if (KQWarnIfThereIsMoreThan1VideoTrack(front.movie, PSTR("Only movies with single video tracks can be rotated.")) != 0)
        return -1;
    Rect box{};
    MOVIE__GetMovieBox_SIZE(front.window, &box);
    const NSInteger homeNumber = front.window ? front.window->windowNumber() : 0;
    const SInt32 turns = KQGetTheNumberOfTimesWindowHasBeenRotated90Degrees(front.window) + 1;
    const bool started = exportTransformed(front, 1, false, [box, homeNumber, turns](WindowRef shown) {
        ScreenUpdatesOff off(kRotationScreenNest);
        NSWindow* window = NSWindow::fromWindowRef(shown);
        // Turns shown in the same window count on from the turns finished there meanwhile.
        const SInt32 count = window && window->windowNumber() == homeNumber
                                 ? KQGetTheNumberOfTimesWindowHasBeenRotated90Degrees(window) + 1
                                 : turns;
        KQRememberTheNumberOfTimesWindowHasBeenRotated90Degrees(window, count);
        const Rect turned = KQRotateRect90Degrees(box);
        MOVIE_RESIZE__to_proportions(nullptr, shown, MOVIE__Movies_of_Window(shown).movie, turned.right - turned.left,
                                     turned.bottom - turned.top);
        KQDecreaseMovieSizeIfItIsTooBig(window);
        handleEvents(1);
    });
    return started ? 0 : -1;
}

SInt32 Flip_movie_horizontally()
{
    TransformedMovie front = frontMovieToTransform();
    if (!front.movie)
        return -1;
    if (KQWarnIfThereIsMoreThan1VideoTrack(front.movie, PSTR("Only movies with single video tracks can be flipped.")) != 0)
        return -1;
    return exportTransformed(front, 0, true, [](WindowRef shown) {
               shrinkToTheScreen(NSWindow::fromWindowRef(shown), std::numeric_limits<SInt16>::max());
           })
               ? 0
               : -1;
}

// ---- Counting instance movies ----

namespace {

std::vector<Movie_Display_State*> movieDisplays()
{
    std::vector<Movie_Display_State*> displays;
    for (NSWindow* window : NSWindow::orderedWindows())
        if (windowType_F(window) == MOVIE_DISPLAY_WINDOW)
            if (Movie_Display_State* display = Movie_Display_State_of_Window(window->windowRef_()))
                displays.push_back(display);
    return displays;
}

}  // namespace

SInt32 Number_Of_Instance_Movies_with_1_video_Track()
{
    const auto displays = movieDisplays();
    return static_cast<SInt32>(std::count_if(displays.begin(), displays.end(), [](Movie_Display_State* display) {
        return display->q_Movie_MD && TRACK__get_Number_of_Video_Tracks_in_Movie(display->q_Movie_MD) == 1;
    }));
}

SInt32 Number_Of_Instance_Movies_not_spliced_or_overlay()
{
    return Count_Number_of_Movie_window_variations_of_this_type(MOVIE_DISPLAY_INSTANCE_MOVIE);
}

Movie Get_Nth_Instance_Movie_open_not_spliced_or_overlay(SInt32 n)
{
    for (Movie_Display_State* display : movieDisplays())
        if (display->variation == MOVIE_DISPLAY_INSTANCE_MOVIE && --n == 0)
            return display->q_Movie_MD;
    return nullptr;
}

// ---- Overlay and splice ----

namespace {

// Source size of a video track, a single-field height counted double.
void equalisedSize(Track track, SInt32& width, SInt32& height)
{
    GetTrackSourceDimensions(track, &width, &height);
    if (height * 2 < width)
        height *= 2;
}

// The matrix that maps (0, 0, height, width) onto (top, left, top + toHeight, left + toWidth).
MatrixRecord mapping(SInt32 width, SInt32 height, SInt32 left, SInt32 toWidth, SInt32 toHeight)
{
    MatrixRecord matrix;
    matrix.matrix[0][0] = X2Fix(width > 0 ? double(toWidth) / width : 1);
    matrix.matrix[1][1] = X2Fix(height > 0 ? double(toHeight) / height : 1);
    matrix.matrix[2][0] = X2Fix(left);
    return matrix;
}

// Where a movie stands for the overlay: its current time, or 0 when less than 100 units remain.
TimeValue startOf(Movie movie)
{
    const TimeValue now = GetMovieTime(movie, nullptr);
    return GetMovieDuration(movie) - now < kNearEndUnits ? 0 : now;
}

void copyVideo(Movie from, Movie to, TimeValue start, TimeValue length, SInt32 blend, Rect placement,
               SInt32 markPosition, SInt32 position)
{
    Track last = nullptr;
    SInt32 created = 0;
    MOVIE_TRACKS__Copy__All_Tracks_Type_from_Movie_A_to_Movie_B___v1(from, to, VideoMediaType, start, start + length,
                                                                    blend, placement, &last, markPosition, position,
                                                                    2, 1, &created, MOVIE_TRACKS__ALL_POSITIONS_NUMBERED);
}

void copySound(Movie from, Movie to, TimeValue start, TimeValue length, SInt32 position)
{
    Track last = nullptr;
    SInt32 created = 0;
    MOVIE_TRACKS__Copy__All_Tracks_Type_from_Movie_A_to_Movie_B___v1(from, to, SoundMediaType, start, start + length, 0,
                                                                    Rect{}, &last, 0, position, 2, 1, &created,
                                                                    MOVIE_TRACKS__ALL_POSITIONS_NUMBERED);
}

// Halves the made box while it stands higher than A's, at most four times, then fits the screen.
void fitBox(Movie made, Movie first)
{
    Rect box{};
    Rect firstBox{};
    GetMovieBox(made, &box);
    GetMovieBox(first, &firstBox);
    for (SInt32 k = 0; k < kBoxHalvings && firstBox.bottom - firstBox.top < box.bottom - box.top; ++k)
        Stretch_Rect(box, 0.5);
    SetMovieBox(made, &box);
    Shrink_Movie_to_fit_screen(made);
}

CFStringRef madeTitle(SInt32 splice, SInt32 variation)
{
    CFStringRef title = KQTranslate(splice ? CFSTR("Spliced movies") : CFSTR("Overlay movie"), nullptr);
    const SInt32 open = Count_Number_of_Movie_window_variations_of_this_type(variation);
    if (open == 0)
        return CFStringCreateCopy(nullptr, title);
    return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@ [%ld]"), title, static_cast<long>(open + 1));
}

// The window takes the made movie over, shown through a movie object of its own (hidden until shown).
void attachShown(Movie_Display_State* display, Movie made)
{
    const auto shown = CFRef<QTMovie*>::adopt(new QTMovie(made, std::string()));
    display->QTMOVIE__Attach_Movie_to_Window(shown.get(), made, 1);
}

// Tells that too few instance movies are open: with the number in English.
void tooFewInstanceMovies(SInt32 count)
{
    if (gLANGUAGE != kLanguageEnglish) {
        MSG_trans(PSTR("Two or more instance movies are required."));
        return;
    }
    const std::string text = "Two or more instance movies are required.  Number of instance movies open: " +
                             std::to_string(count) + ".";
    Str255 message{};
    message[0] = static_cast<UInt8>(std::min<std::size_t>(text.size(), 255));
    std::copy_n(text.begin(), message[0], message + 1);
    MSG_no_trans(message);
}

// The movie shown in a new movie display window of the variation, sized like the first movie.
SInt32 showMadeMovie(Movie made, Movie first, SInt32 splice)
{
    NSWindow* host = nullptr;
    WindowRef ref = nullptr;
    Movie_Display_State* display = nullptr;
    if (MOVIE__Create_new_Movie_Display_Class_Window(host, ref, 0) != 0 || !(display = Movie_Display_State_of_Window(ref))) {
        DisposeMovie(made);
        return 1;
    }
    const SInt32 variation = splice ? MOVIE_DISPLAY_SPLICED : MOVIE_DISPLAY_OVERLAID;
    const auto title = CFRef<CFStringRef>::adopt(madeTitle(splice, variation));
    std::ignore = SetWindowTitleWithCFString(ref, title.get());
    attachShown(display, made);
    display->variation = variation;
    Rect box{};
    GetMovieBox(first, &box);
    MOVIE_RESIZE__to_proportions(nullptr, ref, made, box.right - box.left, box.bottom - box.top);
    double width = 0, height = 0;
    USER_DATA_TEXT__Get_Movie_Proportions_OR_First_Track__Info(first, &width, &height);
    USER_DATA_TEXT__Set_MOVIE_and_TRACK_Text_info_for_movie_PROPORTIONS(nullptr, made, width, height);
    MOVIE_RESIZE__MASTER__Resize_Movie_using_USER_DATA_TEXT_information(nullptr, made);
    ShowWindow(ref);
    SetMovieActive(made, true);
    handleEvents(kEventRounds);
    return 0;
}

}  // namespace

SInt32 Overlay_or_Splice_Instance_Movies(SInt32 splice)
{
    MOVIE__Stop_All_Movies();
    ScreenUpdatesOff off(1);
    const SInt32 count = Number_Of_Instance_Movies_not_spliced_or_overlay();
    if (count < 2) {
        tooFewInstanceMovies(count);
        return -1;
    }
    const Movie first = Get_Nth_Instance_Movie_open_not_spliced_or_overlay(1);
    const Movie second = Get_Nth_Instance_Movie_open_not_spliced_or_overlay(2);
    MoviesTask(first, 0);
    MoviesTask(second, 0);
    const TimeValue startA = startOf(first);
    const TimeValue startB = startOf(second);
    const TimeValue length = std::min(GetMovieDuration(first) - startA, GetMovieDuration(second) - startB);
    if (length < 1) {
        MSG_trans(PSTR("The duration of movies to be inserted is too small. Try setting the movie controllers to the start."));
        return 1;
    }
    const Movie made = NewMovie(0);
    SetMovieActive(made, false);
    CopyMovieSettings(first, made);
    Rect box{};
    GetMovieBox(first, &box);
    box = Rect{0, 0, static_cast<SInt16>(box.bottom - box.top), static_cast<SInt16>(box.right - box.left)};
    SetMovieBox(made, &box);
    if (splice) {
        SInt32 width = 0, height = 0;
        GetTrackSourceDimensions(TRACK__get_First_Video_Track(first, 1), &width, &height);
        copyVideo(first, made, startA, length, 0, Rect{}, 1, 1);
        copySound(first, made, startA, length, 1);
        copyVideo(second, made, startB, length, 0, Rect{0, 0, static_cast<SInt16>(height), static_cast<SInt16>(width)}, 1, 2);
        copySound(second, made, startB, length, 2);
    } else {
        copyVideo(first, made, startA, length, 0, Rect{}, 0, 1);
        copyVideo(second, made, startB, length, 1, Rect{}, 0, 1);
    }
    Equalize_Track_Size_in_Spliced_or_Overlay_Movie(first, second, made, splice);
    Set_All_Sound_Tracks_to_Max_Volume(made);
    fitBox(made, first);
    return showMadeMovie(made, first, splice);
}

SInt32 Equalize_Track_Size_in_Spliced_or_Overlay_Movie(Movie first, Movie second, Movie made, SInt32 splice)
{
    if (!first || !second || !made || Count_Number_of_Tracks_of_type_in_Movie(made, VideoMediaType, 0) != 2)
        return -1;
    const Track one = Get_Nth_Track_of_Type(made, VideoMediaType, 1, 0);
    const Track two = Get_Nth_Track_of_Type(made, VideoMediaType, 2, 0);
    SInt32 w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    equalisedSize(one, w1, h1);
    equalisedSize(two, w2, h2);
    const SInt32 width = std::max(w1, w2);
    const SInt32 height = std::max(h1, h2);
    SInt32 sw1 = 0, sh1 = 0, sw2 = 0, sh2 = 0;
    GetTrackSourceDimensions(one, &sw1, &sh1);
    GetTrackSourceDimensions(two, &sw2, &sh2);
    const MatrixRecord firstMatrix = mapping(sw1, sh1, 0, width, height);
    const MatrixRecord secondMatrix = mapping(sw2, sh2, splice ? width : 0, width, height);
    SetTrackMatrix(one, &firstMatrix);
    SetTrackMatrix(two, &secondMatrix);
    const Rect box{0, 0, static_cast<SInt16>(height), static_cast<SInt16>(splice ? 2 * width : width)};
    SetMovieBox(made, &box);
    return 0;
}

SInt32 Shrink_Movie_to_fit_screen(Movie movie)
{
    if (!movie)
        return -1;
    const Rect area = Get_Available_Window_Position_Rect_Main_Screen();
    const SInt32 limit = area.right - area.left - kScreenMargin;
    Rect box{};
    GetMovieBox(movie, &box);
    const SInt32 width = box.right - box.left;
    if (width > limit && limit > 0) {
        Stretch_Rect(box, double(limit) / width);
        SetMovieBox(movie, &box);
    }
    return 0;
}

SInt32 Set_All_Sound_Tracks_to_Max_Volume(Movie movie)
{
    if (!movie)
        return -1;
    for (SInt32 n = 1;; ++n) {
        const Track track = Get_Nth_Track_of_Type(movie, SoundMediaType, n, 1);
        if (!track)
            return 0;
        SetTrackVolume(track, kFullVolume);
    }
}

// ---- Combining ----

namespace {

// Appends every movie display window's movie, front to back, to the made movie; the box of the
// first with a duration.
Rect appendDisplayedMovies(Movie made)
{
    Rect remembered{};
    bool haveBox = false;
    for (Movie_Display_State* display : movieDisplays()) {
        const Movie movie = display->q_Movie_MD;
        if (!movie)
            continue;
        CopyMovieSettings(movie, made);
        const TimeValue duration = GetMovieDuration(movie);
        if (duration == 0)
            continue;
        if (!haveBox) {
            GetMovieBox(movie, &remembered);
            haveBox = true;
        }
        std::ignore = InsertMovieSegment_(nullptr, nullptr, movie, made, 0, duration, GetMovieDuration(made), kInsertWholeMovieOrTracks);
    }
    return remembered;
}

}  // namespace

SInt32 Combine_instance_movies()
{
    ScreenUpdatesOff off(kCombineScreenNest);
    if (movieDisplays().empty())
        return 0;
    const Movie made = NewMovie(0);
    SetMovieActive(made, false);
    const Rect box = appendDisplayedMovies(made);
    NSWindow* host = nullptr;
    WindowRef ref = nullptr;
    Movie_Display_Class__* display = nullptr;
    if (MOVIE__Create_new_Movie_Display_Class_Window(host, ref, 0) != 0 || !(display = Movie_Display_Object(ref))) {
        DisposeMovie(made);
        return 1;
    }
    MOVIE_RESIZE__Rescale_all_Track_Dimensions_to_largest_SOURCE_Dimensions_and_USER_PROPORTION_info(nullptr, made);
    SetMovieBox(made, &box);
    attachShown(display, made);
    display->TAB_marker_strip___Set_instance_PROPORTION_markers_according_to_Chapter_track_times__y503();
    display->variation = MOVIE_DISPLAY_INSTANCE_MOVIE;
    const double height = std::max(box.bottom - box.top, 1);
    const double factor = std::max((box.right - box.left) / height, 4.0 / 3.0);
    MOVIE_RESIZE__to_proportions(nullptr, ref, made, 3 * factor, 3);
    ShowWindow(ref);
    SetMovieActive(made, true);
    handleEvents(kEventRounds);
    return 0;
}
