#include "capture/capture_timeline.h"

#include "capture/services.h"
#include "capture/capture_part_appender.h"

#include "capture/capture_date.h"
#include "capture/capture_package.h"
#include "capture/captured_movie.h"
#include "capture/full_screen_part.h"
#include "capture/instance_movie_growth.h"
#include "capture/recorder_defaults.h"
#include "capture/recorder_entry.h"
#include "capture/timeline_share_writer.h"
#include "model/capture/legacy_capture_state.h"
#include "model/capture/recorder_state.h"
#include "codewindow/legacy/code_input_modes.h"
#include "core/files/dictionary_files.h"
#include "core/files/file_extensions.h"
#include "core/files/file_paths.h"
#include "core/files/file_support.h"
#include "core/flags.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "core/window_services.h"
#include "moviemaking/export/qtmovie_export.h"
#include "movie/front_movie_start.h"
#include "movie/movie_handles.h"
#include "movie/movie_box.h"
#include "movie/movie_info.h"
#include "movie/movie_control.h"
#include "movie/qtmovie_tracks.h"
#include "movie/track_geometry.h"
#include "movie/track_offsets.h"
#include "moviewindow/movie_resizing.h"
#include "moviewindow/movie_window_sizes.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/cf/clock.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/timer.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "platform/cf/string.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "platform/media/qttrack.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory_figures.h"
#include "timeline/documents/capture_share_file.h"
#include "timeline/documents/complete_opening.h"
#include "timeline/documents/edit_list_requests.h"
#include "timeline/documents/empty_package.h"
#include "timeline/documents/package_placing.h"
#include "timeline/documents/saving.h"
#include "model/timeline/instance.h"
#include "model/timeline/rows.h"
#include "model/timeline/timeline_change.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/all_timelines.h"
#include "timeline/window/scrollers.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"
#include "moviewindow/window_groups.h"
#include "timeline/window/view_follow.h"
#include "timeline/window/window_placement.h"
#include "ui/application_notifications.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_drawing.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

namespace {

namespace fs = std::filesystem;

constexpr const char* kShareInformationFile = "timeline_share_information.plist";
constexpr double kPauseResumeGuardSeconds = 0.3;

// The running capture's timeline: its window, package and the parts it holds or waits for.
struct CaptureTarget {
    WindowRef window = nullptr;
    std::string package;
    bool firstPart = true;           // the windows stay hidden until the first part is in
    SInt32 lastAddedPart = 0;
    struct Part {
        CFRef<CFURLRef> url;
        QTTime cutOfPrevious = QTZeroTime;
    };
    std::map<SInt32, Part> waiting;   // parts not added yet, by number
    CaptureMemoryGuard memory;
    bool lowMemoryStop = false;       // the guard stopped the capture
    bool withoutTimelineUpdates = false;   // parts reach the timeline only at completion
    bool appending = false;                // the timeline held a recording before this capture
    bool placedBesideMovie = false;        // the zoom-layout flags were set with the first addition
    bool released = false;                 // the timeline window closed: the capture holds no timeline
    double captureWidth = 0;               // the picture size of the capture; 0 until a part shows it
    double captureHeight = 0;
};

std::optional<CaptureTarget> g_target;
bool g_adding = false;

std::string pathOf(const FSRef* ref)
{
    if (!ref)
        return {};
    return core::files::utf8Path(static_cast<CFStringRef>(FILE__Copy_FSRef_to_NSString(ref))).value_or(std::string());
}

CFRef<CFStringRef> timelineText(const std::string& utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
}

// The package's path; "" after telling the analyst when it is no folder.
std::string existingPackage(const FSRef* package)
{
    const std::string path = pathOf(package);
    std::error_code failure;
    if (path.empty() || !fs::is_directory(path, failure)) {
        Msg(CFSTR("Could not find movie package."));
        return {};
    }
    return path;
}

// The file path of a file URL string, percent escapes removed; none for no URL.
std::optional<std::string> pathOfURLText(CFStringRef text)
{
    const auto url = CFRef<CFURLRef>::adopt(text ? CFURLCreateWithString(nullptr, text, nullptr) : nullptr);
    return url ? core::files::utf8Path(url.get()) : std::nullopt;
}

// The window of the open timeline read from that file, or null.
WindowRef openTimelineWindow(const fs::path& file)
{
    WindowRef found = nullptr;
    For_Each_Timeline([&](Time_Line__& timeline) {
        const std::optional<std::string> path = pathOfURLText(timeline.timeline_file().url_path_cf);
        std::error_code failure;
        if (!found && path && fs::equivalent(*path, file, failure))
            found = timeline.window_ref();
    });
    return found;
}

// The window of the package's timeline "<package name>.TLcodes", found open or opened with its
// movie; null when it cannot be opened.
WindowRef openPackageTimeline(const std::string& package)
{
    const fs::path timelineFile = fs::path(package) / (fs::path(package).stem().string() + ".TLcodes");
    if (WindowRef open = openTimelineWindow(timelineFile))
        return open;
    FSRef file{};
    NSWindow* opened = nullptr;
    if (FILE__Copy_NSString_to_FSRef(timelineText(timelineFile.string()).get(), &file) != 0 ||
        Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(&file, 0, &opened) != 0 || !opened)
        return nullptr;
    return opened->windowRef_();
}

// Whether a capture under way released the timeline of that window, whose reference may since
// belong to another window.
bool releasedTargetWindow(WindowRef window)
{
    return g_CAPTURING_HD && g_target && g_target->released && window == g_target->window;
}

Time_Line__* timelineOf(WindowRef window)
{
    if (releasedTargetWindow(window))
        return nullptr;
    return window && Window_Exists(window) ? Class_TiLi(window) : nullptr;
}

// A new capture takes the place of one whose timeline was released: the windows it opens may
// have that timeline's reference.
void forgetReleasedTarget()
{
    if (g_target && g_target->released)
        g_target.reset();
}

QTMovie* sourceMovieOf(Time_Line__& timeline)
{
    Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
    return source ? source->qt_movie.get() : nullptr;
}

double secondsOf(QTTime time)
{
    return time.timeScale > 0 ? static_cast<double>(time.timeValue) / time.timeScale : 0;
}

// Applies the visibility preferences again whenever one of them changes during a capture.
std::unique_ptr<KQPreferenceObserver> g_visibilityObserver;
// Edits of the capture's timeline, for a timeline whose parts arrive only at the end.
NSNotificationCenter::Token g_editsToken = 0;

void observeEdits(WindowRef window)
{
    g_editsToken = NSNotificationCenter::defaultCenter()->addObserver(timelineModifiedNoticeName(), nullptr,
                                                                      [window](const NSNotification& notice) {
        TimelineChange change;
        if (timelineChangeOf(notice, change) && change.window && change.window->windowRef_() == window &&
            (change.kinds & (kTimelineChangeInstances | kTimelineChangeRows)))
            CAPTURE_4_HD__Set_up_Timeline_if_Default_movie_segment_is_Never(window);
    });
}

void stopObservingEdits()
{
    if (g_editsToken)
        NSNotificationCenter::defaultCenter()->removeObserver(g_editsToken);
    g_editsToken = 0;
}

bool capturePreference(CFStringRef key)
{
    return Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Capture"), key);
}

void startCapture(WindowRef window, const std::string& package, SInt32 existingParts)
{
    g_target = CaptureTarget{window, package, true, existingParts, {}};
    g_visibilityObserver = std::make_unique<KQPreferenceObserver>(
        std::vector<CFStringRef>{CFSTR("self.group.Capture.show_timeline_movie_during_capture"),
                                 CFSTR("self.group.Capture.show_TIMELINE_during_capture")},
        [] { CAPTURE_HD__Set_Movie_Visibility_for_Show_Timeline_Movie_During_Capture(); });
    stopObservingEdits();
    observeEdits(window);
    CAPTURE_HD__Set_Capture_Target_Window(window);
    g_CAPTURING_HD = 1;
    CAPTURE_HD__Write_share_information(package, CFSTR("capture_completed"), 0);
}

// Shows or hides the timeline's window and its movie's.
void setTimelineShown(Time_Line__& timeline, bool shown)
{
    const auto apply = shown ? ShowWindow : HideWindow;
    Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
    if (source && source->window_ref)
        apply(source->window_ref);
    if (timeline.window_ref())
        apply(timeline.window_ref());
}

// The code windows and capture windows that are shown: the windows the analyst works in while a
// capture runs.
std::vector<WindowRef> codingAndCaptureWindows()
{
    constexpr SInt32 kinds[] = {CODE_WINDOW_2, CODE_INPUT_WINDOW, RECORDER_WINDOW_CONTROLLER_WINDOW, RECORDER_WINDOW,
                                CAPTURE_VX2_WINDOW, CAPTURE_WINDOW, SEQUENCE_GRABBER_WINDOW, CAPTURE_SOUND_WINDOW};
    std::vector<WindowRef> found;
    for (NSWindow* window : NSWindow::orderedWindows())
        if (std::find(std::begin(kinds), std::end(kinds), windowType_FB(window)) != std::end(kinds))
            found.push_back(window->windowRef_());
    return found;
}

// The timeline and its movie window, as the capture shows them, leave the code and capture windows
// uncovered: beside them where the screen has room, else behind them.
void keepCodingWindowsUncovered(Time_Line__& timeline)
{
    std::vector<WindowRef> kept = codingAndCaptureWindows();
    if (kept.empty() || !timeline.window_ref() || !IsWindowVisible(timeline.window_ref()))
        return;
    WINDOW__Move_Clear_Of_Windows(timeline.window_ref(), kept, true);
    WINDOW__Order_Behind_Windows(timeline.window_ref(), kept);
    Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
    if (source && source->window_ref && IsWindowVisible(source->window_ref)) {
        kept.push_back(timeline.window_ref());
        WINDOW__Move_Clear_Of_Windows(source->window_ref, kept, false);
    }
}

// The timeline's two zoom-layout flags: while set, zooming places the timeline beside its movie
// window at the bottom of the screen.
void setZoomLayoutFlags(Time_Line__& timeline, bool on)
{
    timeline.window_state().c_place_beside_movie = on ? 1 : 0;
    timeline.window_state().c_place_at_screen_bottom = on ? 1 : 0;
}

// The first part gives the movie its picture size: the capture's, else the part's own. The movie
// window shows it at that size, halved while wider than 500 pixels, and fits it.
void fitMovieToFirstPart(Time_Line__& timeline, QTMovie& movie, const QTMovie& part, const CaptureTarget& target)
{
    constexpr SInt32 kWidestShownFirstPart = 500;
    constexpr int kMostHalvings = 10;
    const NSSize size = target.captureWidth > 0 && target.captureHeight > 0
                            ? NSMakeSize(target.captureWidth, target.captureHeight)
                            : part.naturalSize();
    if (size.width < 1 || size.height < 1 || size.width > SHRT_MAX || size.height > SHRT_MAX)
        return;
    movie.setCurrentSize(size);
    SInt32 width = static_cast<SInt32>(size.width), height = static_cast<SInt32>(size.height);
    for (int halvings = 0; halvings < kMostHalvings && width > kWidestShownFirstPart; ++halvings) {
        width /= 2;
        height /= 2;
    }
    Rect box{};
    GetMovieBox_(movie.quickTimeMovie(), &box);
    box.bottom = static_cast<SInt16>(box.top + height);
    box.right = static_cast<SInt16>(box.left + width);
    Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
    if (source && source->window_ref)
        MOVIE_RESIZE__Set_Movie_Box_and_Fit_Window(source->window_ref, movie.quickTimeMovie(), box);
}

// The part's range after the stretch it repeats of the part before (none for the first part or a
// cut as long as the part).
QTTimeRange rangeAfterCut(QTTime length, QTTime cut, bool first)
{
    const SInt64 skipped = first || cut.timeScale <= 0 ? 0 : cut.timeValue * length.timeScale / cut.timeScale;
    if (skipped <= 0 || skipped >= length.timeValue)
        return QTMakeTimeRange(QTMakeTime(0, length.timeScale), length);
    return QTMakeTimeRange(QTMakeTime(skipped, length.timeScale), QTMakeTime(length.timeValue - skipped, length.timeScale));
}

// The capture's picture size, once, from the first part that shows pictures: their height, and
// the width at the proportions of the capture frame in "movie_information.plist" (4:3 when the
// file gives none).
void noteCaptureSize(CaptureTarget& target, QTMovie& part)
{
    if (target.captureWidth != 0)
        return;
    const CaptureSize frame = MOVIE_INFO__load_capture_size((fs::path(target.package) / "movie_information.plist").string());
    const double ratio = MOVIE__Get_Ideal_movie_ratio(10.0 * frame.width, 10.0 * frame.height);
    SInt32 width = 0, height = 0;
    Get_Source_Width_Height_of_video_track(TRACK__get_First_Video_Track(part.quickTimeMovie(), 1), &width, &height);
    const double captureWidth = std::floor(ratio * height);
    if (height <= 0 || height > SHRT_MAX || !(captureWidth >= 1 && captureWidth <= SHRT_MAX))
        return;
    target.captureHeight = height;
    target.captureWidth = captureWidth;
}

// The part's pictures at the capture's proportions: each video track keeps its height and takes
// the width that goes with it; the part's box becomes the capture size.
void fitPartToCaptureSize(const CaptureTarget& target, QTMovie& part)
{
    if (target.captureWidth <= 0 || target.captureHeight <= 0)
        return;
    const Movie movie = part.quickTimeMovie();
    for (SInt32 n = 1; Track track = Get_Nth_Track_of_Type(movie, VideoMediaType, n); ++n) {
        Fixed width = 0, height = 0;
        GetTrackDimensions(track, &width, &height);
        SetTrackDimensions(track, X2Fix(Fix2X(height) * target.captureWidth / target.captureHeight), height);
    }
    const Rect box{0, 0, static_cast<SInt16>(target.captureHeight), static_cast<SInt16>(target.captureWidth)};
    SetMovieBox(movie, &box);
}

// The parallel copy of the capture's movie takes every part as the movie does, from the same range
// (without the stretch the part repeats of the one before); it is made with the first part, in the
// part's time scale when that part is the recording's first.
void addToParallelCopy(Source_Movie& source, const QTMovie& part, QTTimeRange range, bool first)
{
    if (!source.parallel_qt_movie) {
        source.parallel_qt_movie = CFRef<QTMovie*>::adopt(QTMOVIE__New_Movie(false));
        QTMovie& copy = *source.parallel_qt_movie;
        copy.setIdling(false);
        copy.setEditable(true);
        copy.gotoBeginning();
        if (first)
            SetMovieTimeScale(copy.quickTimeMovie(), GetMovieTimeScale(part.quickTimeMovie()));
    }
    QTMovie& copy = *source.parallel_qt_movie;
    copy.insertSegmentOfMovie_timeRange_atTime(&part, range, copy.duration());
}

// Appends one part file to the timeline's movie; false when the part cannot be opened.
bool appendPart(CaptureTarget& target, Time_Line__& timeline, QTMovie& movie, const CaptureTarget::Part& added)
{
    const bool first = target.firstPart;
    QTMovie* part = QTMovie::movieWithURL(added.url.get());
    const QTTime length = part ? captureMoviePartLength(*part) : QTTime{};
    if (!part || length.timeValue <= 0 || length.timeScale <= 0) {
        std::fprintf(stderr, "updateTimelineWithMovieURL %s\n", CFStringToUTF8(CFURLGetString(added.url.get())).c_str());
        return false;
    }
    noteCaptureSize(target, *part);
    fitPartToCaptureSize(target, *part);
    movie.setEditable(true);
    const bool closeToEnd = MOVIE__Is_Movie_Close_To_end(movie.quickTimeMovie(), 1) != 0;
    const bool playing = movie.rate() != 0;
    const QTTimeRange range = rangeAfterCut(length, added.cutOfPrevious, first);
    const QTTime at = movie.duration();
    movie.insertSegmentOfMovie_timeRange_atTime(part, range, at);
    if (Source_Movie_Class__* source = timeline.Get_Source_Movie_Class())
        addToParallelCopy(*source, *part, range, first);
    if (!target.placedBesideMovie) {
        setZoomLayoutFlags(timeline, true);
        target.placedBesideMovie = true;
    }
    if (first) {
        fitMovieToFirstPart(timeline, movie, *part, target);
        setZoomLayoutFlags(timeline, false);
        // The timeline opened before its movie had a size: it takes the place a linked movie gives.
        Zoom_Window_out(timeline);
    }
    KQCaptureHDUpdateTheFullScreenMovieWithTheSameMoviePartAddedToTimelineMovie(timeline.window_ref(), at, range, part);
    timeline.set_movie_duration(secondsOf(movie.duration()));
    MOVIE__VIEW__Set_Movie_Times_for_new_view__Capture_HD(timeline, first ? 1 : 0);
    if (playing && closeToEnd && !MOVIE__Is_Movie_Close_To_end(movie.quickTimeMovie(), 1))
        movie.play();
    return true;
}

// The type code of a part file that exports wait for while it is the newest part of a running
// capture (the next part's cut time may still trim it), and of every other movie file.
constexpr OSType kNewestPartType = 0x646F6E74;   // 'dont'
constexpr OSType kMovieFileType = 0x4D6F6F56;    // 'MooV'

void setPartType(CFStringRef urlText, OSType type)
{
    const auto url = CFRef<CFURLRef>::adopt(urlText ? CFURLCreateWithString(nullptr, urlText, nullptr) : nullptr);
    FSRef file{};
    if (url && CFURLGetFSRef(url.get(), &file))
        FILE__Set_Type(&file, type);
}

// Lists the added part for the share file: its URL text, then its cut time text. The part becomes
// the newest part and the one listed before it an ordinary movie file.
void listSharedPart(Time_Line__& timeline, const CaptureTarget::Part& added)
{
    CFMutableArrayRef list = timeline.c_TIMELINE_SHARE__CAPTURE_HD__Array_of_URLs_movie_parts_for_timeline_SHARING().get();
    if (!list)
        return;
    if (CFArrayGetCount(list) >= 2)
        setPartType(static_cast<CFStringRef>(CFArrayGetValueAtIndex(list, CFArrayGetCount(list) - 2)), kMovieFileType);
    setPartType(CFURLGetString(added.url.get()), kNewestPartType);
    CFArrayAppendValue(list, CFURLGetString(added.url.get()));
    const auto cut = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(Capture_Share_Cut_Text(secondsOf(added.cutOfPrevious))));
    CFArrayAppendValue(list, cut.get());
}

// Whether the capture into the window still runs with its timeline and movie window open.
bool captureWindowsOpen(WindowRef timelineWindow)
{
    Time_Line__* timeline = g_target && g_target->window == timelineWindow ? timelineOf(timelineWindow) : nullptr;
    Source_Movie_Class__* source = timeline ? timeline->Get_Source_Movie_Class() : nullptr;
    return source && source->qt_movie && source->window_ref && Window_Exists(source->window_ref);
}

// The movie written into its file in the package, when it has one.
void writeMovieFile(QTMovie& movie)
{
    if (movie.canUpdateMovieFile())
        movie.updateMovieFile();
}

// The timeline and its movie written into the package as they are now.
void saveProgress(WindowRef window, QTMovie& movie)
{
    writeMovieFile(movie);
    TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(nullptr, window, 0);
}

}  // namespace

QTTime captureMoviePartLength(QTMovie& part)
{
    const QTTime whole = part.duration();
    SInt64 picturesEnd = 0;
    const CFArrayRef video = part.tracksOfMediaType(QTMediaTypeVideo);
    for (CFIndex index = 0; video && index < CFArrayGetCount(video); ++index) {
        const QTTimeRange range = static_cast<const QTTrack*>(CFArrayGetValueAtIndex(video, index))->range();
        picturesEnd = std::max<SInt64>(picturesEnd, range.time.timeValue + range.duration.timeValue);
    }
    return picturesEnd > 0 && picturesEnd < whole.timeValue ? QTMakeTime(picturesEnd, whole.timeScale) : whole;
}

bool CAPTURE_HD__Write_share_information(const std::string& package, CFStringRef key, SInt32 value)
{
    const fs::path file = fs::path(package) / kShareInformationFile;
    const CFRef<CFDictionaryRef> existing = FILE__DICTIONARY__read_path(file.string());
    const auto information = CFRef<CFMutableDictionaryRef>::adopt(
        existing ? CFDictionaryCreateMutableCopy(nullptr, 0, existing.get())
                 : CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &value));
    CFDictionarySetValue(information.get(), key, number.get());
    const auto data = CFRef<CFDataRef>::adopt(
        CFPropertyListCreateData(nullptr, information.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    return data && platform::writeDataToFileAtomically(data.get(), file.string());
}

SInt32 TIMELINE_SHARE__Write_timeline_share_info_into_package_during_capture(const FSRef* package, SInt32 part)
{
    CAPTURE_HD__Write_share_information(pathOf(package), CFSTR("last_movie_part_added_to_timeline"), part);
    return 0;
}

CFRef<CFURLRef> captureFileURL(const std::string& path, bool folder)
{
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, timelineText(path).get(), kCFURLPOSIXPathStyle, folder));
}

std::optional<FSRef> capturePackageReference(const std::string& package)
{
    FSRef reference{};
    if (package.empty() || !CFURLGetFSRef(captureFileURL(package, true).get(), &reference))
        return std::nullopt;
    return reference;
}

bool CAPTURE_HD__Timeline_is_capture_target(const Time_Line__* timeline)
{
    return timeline && g_CAPTURING_HD && g_target && timelineOf(g_target->window) == timeline;
}

SInt32 KQIfCapturingWithoutATimeline(NSWindow* window)
{
    return window && g_target && !g_target->released && g_target->withoutTimelineUpdates &&
                   window->windowRef_() == g_target->window
               ? 1
               : 0;
}

WindowRef CAPTURE_HD__Prepare_Empty_Timeline(const FSRef* package)
{
    g_CAPTURING_HD__is_finishing_up_now = 0;
    forgetReleasedTarget();
    const std::string path = existingPackage(package);
    if (path.empty())
        return nullptr;
    WindowRef window = nullptr;
    if (PACKAGE__Create_EMPTY_Movie_and_Linked_Time_Line_Window_inside_EXISTING_package__904(package, window, nullptr, 0, nullptr) != 0 ||
        !timelineOf(window))
        return nullptr;
    Time_Line__& timeline = *timelineOf(window);
    setTimelineShown(timeline, false);
    timeline.set_capture_reference_movie_seconds(0);
    if (!timeline.c_TIMELINE_SHARE__CAPTURE_HD__Array_of_URLs_movie_parts_for_timeline_SHARING())
        timeline.set_c_TIMELINE_SHARE__CAPTURE_HD__Array_of_URLs_movie_parts_for_timeline_SHARING(CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks)));
    startCapture(window, path, 0);
    if (Front_CODE_INPUT_window_is_in_MODE(kCodingModeEdit) || Front_CODE_INPUT_window_is_in_MODE(kCodingModeCapture))
        CODING_MODE__Start_CAPTURE_HD_CODE_Mode_ALL();
    if (!capturePreference(CFSTR("show_TIMELINE_during_capture"))) {
        g_target->withoutTimelineUpdates = true;
        if (QTMovie* movie = sourceMovieOf(timeline))
            SetMovieActive(movie->quickTimeMovie(), false);
    }
    return window;
}

WindowRef CAPTURE_HD__Open_Timeline__for_Appending(const FSRef* package)
{
    MOVIE__Stop_All_Movies(0);
    forgetReleasedTarget();
    const std::string path = existingPackage(package);
    if (path.empty())
        return nullptr;
    const WindowRef window = openPackageTimeline(path);
    Time_Line__* timeline = timelineOf(window);
    if (!timeline || !sourceMovieOf(*timeline))
        return nullptr;
    TIMELINE_SHARE__CAPTURE_HD__FILL__Array_of_URLs_movie_parts_for_timeline_SHARING____from_exising_movie_parts_in_MOVIE_DATA_FOLDER(*timeline);
    startCapture(window, path, timeline->movie_parts_in_timeline_count());
    g_target->firstPart = false;
    g_target->appending = true;
    CODING_MODE__Start_CAPTURE_HD_CODE_Mode_ALL();
    return window;
}

namespace {

// Other copies of the program hear of every part addition, from its start to its end.
struct PartAdditionNotices {
    PartAdditionNotices() { NOTIFICATION_DISTRIBUTED_Send_Generic_message_YL(CFSTR("<CAPTURE_HD>update_movie_part__START")); }
    ~PartAdditionNotices() { NOTIFICATION_DISTRIBUTED_Send_Generic_message_YL(CFSTR("<CAPTURE_HD>update_movie_part__END")); }
    PartAdditionNotices(const PartAdditionNotices&) = delete;
    PartAdditionNotices& operator=(const PartAdditionNotices&) = delete;
};

}  // namespace

long CAPTURE_HD__Update_Timeline_to_include_movie_part(WindowRef timelineWindow, const FSRef* package, SInt32 part,
                                                       CFURLRef partURL, double* duration, QTTime cutOfPrevious)
{
    if (duration)
        *duration = 0;
    if (partURL && (!g_target || g_target->window != timelineWindow)) {
        // The capture of this timeline has completed: its appender takes the parts that still arrive.
        const Time_Line__* completed = timelineOf(timelineWindow);
        if (completed && completed->capture_part_appender())
            KQCaptureHD5::add_movie_part_for_timeline(timelineWindow, partURL, cutOfPrevious);
        return 1;
    }
    if (!g_target || !partURL || g_target->withoutTimelineUpdates)
        return 1;
    const PartAdditionNotices notices;
    g_target->waiting[part] = {CFRef<CFURLRef>::retain(partURL), cutOfPrevious};
    if (g_adding)
        return 0;
    Time_Line__* timeline = timelineOf(timelineWindow);
    QTMovie* movie = timeline ? sourceMovieOf(*timeline) : nullptr;
    if (!movie)
        return 1;
    if (part <= g_target->lastAddedPart) {
        std::fprintf(stderr, "Dev - Movie parts are out of order %d %d\n", static_cast<int>(g_target->lastAddedPart),
                     static_cast<int>(part));
        return 1;
    }
    g_adding = true;
    SInt32 last = 0;
    for (bool firstRecord = true; !g_target->waiting.empty(); firstRecord = false) {
        if (!firstRecord) {
            // Between parts the analyst's events go on; closing the windows ends the work.
            platform::eventPump().dispatchNextEvent(0);
            if (!captureWindowsOpen(timelineWindow))
                break;
            timeline = timelineOf(timelineWindow);
            movie = sourceMovieOf(*timeline);
        }
        auto next = g_target->waiting.begin();
        const SInt32 number = next->first;
        const CaptureTarget::Part added = next->second;
        g_target->waiting.erase(next);
        if (!appendPart(*g_target, *timeline, *movie, added))
            continue;
        updateLinkedInstanceEditMovieDuration(*timeline);
        if (g_target->firstPart) {
            CAPTURE_HD___inset_track_with___START_CAPTURE_DATE___(timelineWindow);
            if (capturePreference(CFSTR("show_TIMELINE_during_capture")))
                ShowWindow(timelineWindow);
            CAPTURE_HD__Set_Movie_Visibility_for_Show_Timeline_Movie_During_Capture();
            keepCodingWindowsUncovered(*timeline);
        }
        g_target->firstPart = false;
        g_target->lastAddedPart = last = number;
        timeline->set_movie_parts_in_timeline_count(number);
        listSharedPart(*timeline, added);
        g_CAPTURE_HD__signal_write_out_timeline_share_data_WRef = timelineWindow;
    }
    g_adding = false;
    if (!captureWindowsOpen(timelineWindow))
        return 1;
    if (last > 0) {
        if (duration)
            *duration = timeline->movie_duration();
        saveProgress(timelineWindow, *movie);
        TIMELINE_SHARE__Write_timeline_share_info_into_package_during_capture(package, last);
        Update_window(*timeline);
        Create_QmEV_Event__Send_message_to_EXPORT_XML_Edit_List(timelineWindow, 0, 0);
    }
    if (g_target->memory.tooHigh(MEMORY_APP__MB())) {
        g_target->lowMemoryStop = true;
        RECORDER__stop_capture();
    }
    return 1;
}

SInt32 CAPTURE_HD__TidyUpInstancesAfterCaptureHasCompleted(Time_Line__& timeline)
{
    SInt32 changed = 0;
    for (SInt32 row = 1; row <= timeline.Get_Number_of_rows(); ++row) {
        const row_struct* record = timeline.Get_Handle_to_row_struct(row);
        for (SInt32 slot = 1; record && slot <= record->c_nu_instances(); ++slot) {
            instance_STRUCT* instance = record->instance(slot);
            if (instance && instance->end_time == kCaptureOpenEndedTime) {
                instance->end_time = timeline.movie_duration();
                instance->changed();   // what is kept of the row (its searches' records, its paint index) is made again
                ++changed;
            }
        }
    }
    if (changed)
        Update_window(timeline);
    return changed;
}

SInt32 CAPTURE_HD__Save_Timeline_on_completion(WindowRef timelineWindow)
{
    Time_Line__* timeline = timelineOf(timelineWindow);
    if (!timeline)
        return -1;
    TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(nullptr, timelineWindow, 0);
    const File_Reference__& movieFile = timeline->c_file_ref__linked_Movie();
    const std::optional<std::string> folder = pathOfURLText(movieFile.url_parent_PATH_cf);
    const std::optional<std::string> movie = pathOfURLText(movieFile.url_path_cf);
    if (!folder || !movie)
        return 0;
    fs::path package(*folder);
    if (package.filename().empty())
        package = package.parent_path();
    if (Package_Relink_Timeline(*timeline, package.string(), package.stem().string() + ".TLcodes", *movie) != 0)
        return -1;
    TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(nullptr, timelineWindow, 0);
    return 0;
}

namespace {

// Once the capture ends no part is the newest any more: every listed part file that exists is an
// ordinary movie file.
void markListedPartsFinished(Time_Line__& timeline)
{
    CFMutableArrayRef list = timeline.c_TIMELINE_SHARE__CAPTURE_HD__Array_of_URLs_movie_parts_for_timeline_SHARING().get();
    for (CFIndex index = 0; list && index < CFArrayGetCount(list); index += 2) {
        const auto text = static_cast<CFStringRef>(CFArrayGetValueAtIndex(list, index));
        const std::optional<std::string> path = pathOfURLText(text);
        if (!path || FileTypeCodeAtPath(*path) == kMovieFileType || !fs::exists(*path))
            continue;
        std::fprintf(stderr, "file was not 'MooP' %ld\n", static_cast<long>(index / 2 + 1));
        setPartType(text, kMovieFileType);
    }
}

// The package folder of a package path, also when the path ends in "/".
fs::path packageFolder(const std::string& package)
{
    fs::path folder(package);
    return folder.filename().empty() ? folder.parent_path() : folder;
}

// Writes a self-contained copy of the movie to target, whole or not at all (the media copied,
// encoded again only where it cannot be), handling events meanwhile; the analyst is told when it
// cannot be written.
void writeSelfContainedMovie(QTMovie* movie, const fs::path& target)
{
    if (QTMovie_WX::writeToFileOnWorkerThread(movie, target.string(), true))
        return;
    platform::logSaveFailure(target.string(), "the single movie file of the capture could not be written");
    const std::string text = CFStringToUTF8(KQTranslate(CFSTR("The single movie file of the capture could not be written:"),
                                                        CFSTR("capture"))) + "\n" + target.string();
    Msg(timelineText(text).get());
}

// Other players cannot read the reference movie: the package also holds the whole movie as one
// self-contained movie, "<package name>.playable.mov", whose name sorts after the reference movie
// "<package name>.mov", which stays the package's movie. A recording of nothing has none.
void writePlayableMovie(QTMovie& movie, const std::string& package)
{
    if (movie.duration().timeValue <= 0)
        return;
    const fs::path folder = packageFolder(package);
    writeSelfContainedMovie(&movie, folder / (folder.stem().string() + ".playable.mov"));
}

// With the Capture preference "create_single_movie_file_after_capture", a self-contained copy of
// the movie goes beside the package under the package's name, later on the main queue.
void writeSingleMovieFileLater(QTMovie& movie, const std::string& package)
{
    if (!capturePreference(CFSTR("create_single_movie_file_after_capture")))
        return;
    const fs::path folder = packageFolder(package);
    const fs::path target = folder.parent_path() / (folder.stem().string() + ".mov");
    dispatch_async_main([movie = CFRef<QTMovie*>::retain(&movie), target] { writeSelfContainedMovie(movie.get(), target); });
}

// The Capture preferences "allow_audio_delay" and "audio_delay" (seconds) move the sound of a new
// recording against its pictures. A capture appended to a recording is left alone: the sound of
// what was recorded before was moved when that capture completed.
void applyAudioDelay(Time_Line__& timeline, QTMovie& movie)
{
    const double delay = Quillmatch_Preferences::double_forPane_withKey(CFSTR("Capture"), CFSTR("audio_delay"));
    if (!g_target || g_target->appending || !capturePreference(CFSTR("allow_audio_delay")) || delay == 0)
        return;
    set_offset_for_audio_tracks(movie.quickTimeMovie(), delay);
    timeline.set_movie_duration(secondsOf(movie.duration()));
}

// The movie and its window take the capture's picture size (when known).
void resizeToCaptureSize(Time_Line__& timeline, QTMovie& movie)
{
    Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
    if (g_target && g_target->captureWidth > 0 && g_target->captureHeight > 0)
        MOVIE_RESIZE__to_proportions(&movie, source ? source->window_ref : nullptr, movie.quickTimeMovie(),
                                     g_target->captureWidth, g_target->captureHeight);
}

// The completed movie counts in 600ths of a second, at the capture's picture size; the view keeps
// its start, play-head and end, going through the end once so that the new units take effect.
void settleCompletedMovie(Time_Line__& timeline, QTMovie& movie)
{
    resizeToCaptureSize(timeline, movie);
    double start = 0, play = 0, end = 0;
    timeline.Get_Movie_Times(start, play, end);
    SetMovieTimeScale(movie.quickTimeMovie(), kDefaultMovieTimeScale);
    timeline.set_movie_duration(secondsOf(movie.duration()));
    double atEnd = end, last = end, first = start;
    timeline.Set_Movie_Times(first, atEnd, last, 0);
    timeline.Set_Movie_Times(start, play, end, 0);
    resizeToCaptureSize(timeline, movie);
}

// "Completing capture" over the timeline window while completion runs; the caller disposes of it.
WindowRef showCompletingMessage(WindowRef timelineWindow)
{
    Str255 text{};
    TRANSLATE_v2__MESSAGE(PSTR("Completing capture"), text);
    return Auto_dispose_message(text, timelineWindow);
}

// Parts the recorder finished that have not reached the timeline yet (the window closed first) are
// added together.
void addLeftoverParts(WindowRef timelineWindow, const FSRef* package, const std::string& path)
{
    SInt32 last = 0;
    for (SInt32 next = g_target ? g_target->lastAddedPart + 1 : 0; next > 0; ++next) {
        const fs::path part = fs::path(path) / "MOVIE DATA folder" / captureMoviePartFilename(static_cast<UInt32>(next));
        std::error_code failure;
        if (!fs::is_regular_file(part, failure))
            break;
        g_target->waiting.try_emplace(next, CaptureTarget::Part{captureFileURL(part.string(), false)});
        last = next;
    }
    if (last > 0) {
        const CaptureTarget::Part added = g_target->waiting[last];
        CAPTURE_HD__Update_Timeline_to_include_movie_part(timelineWindow, package, last, added.url.get(), nullptr,
                                                          added.cutOfPrevious);
    }
}

// A capture that left its timeline alone gets the whole recording, at the recorder's cut times, in
// one piece; its movie becomes active again.
void takeInWholeRecording(WindowRef timelineWindow, const FSRef* package)
{
    Time_Line__* timeline = timelineOf(timelineWindow);
    if (timeline) {
        CAPTURE_HD___if__capturing_without_timeline_updates___Create_Movie_from___MOVIE_DATA_FOLDER__and_insert_in_source_movie__1101(
            *timeline, package);
        updateLinkedInstanceEditMovieDuration(*timeline);
        MOVIE__VIEW__Set_Movie_Times_for_new_view__Capture_HD(*timeline, 1);
        TIMELINE_SHARE__Write_timeline_share_info_into_package_during_capture(package, timeline->movie_parts_in_timeline_count());
    }
    g_target->withoutTimelineUpdates = false;
    if (QTMovie* movie = timeline ? sourceMovieOf(*timeline) : nullptr)
        SetMovieActive(movie->quickTimeMovie(), true);
}

// A released capture completes in the package's timeline, opened again as saved when it was
// released; the parts recorded since then are added to it as parts that had not arrived.
WindowRef reopenReleasedTimeline(const std::string& package)
{
    const WindowRef window = openPackageTimeline(package);
    g_target->window = window;
    g_target->released = false;
    Time_Line__* timeline = timelineOf(window);
    if (timeline && !timeline->c_TIMELINE_SHARE__CAPTURE_HD__Array_of_URLs_movie_parts_for_timeline_SHARING())
        timeline->set_c_TIMELINE_SHARE__CAPTURE_HD__Array_of_URLs_movie_parts_for_timeline_SHARING(
            CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks)));
    CAPTURE_HD__Set_Capture_Target_Window(window);
    return window;
}

}  // namespace

void CAPTURE_HD__Release_Capture_Target(const Time_Line__* timeline)
{
    if (!CAPTURE_HD__Timeline_is_capture_target(timeline))
        return;
    Time_Line__& target = *timelineOf(g_target->window);
    if (QTMovie* movie = sourceMovieOf(target))
        saveProgress(g_target->window, *movie);
    markListedPartsFinished(target);
    g_target->released = true;
    stopObservingEdits();
    CAPTURE_HD__Set_Capture_Target_Window(nullptr);
    if (g_CAPTURE_HD__signal_write_out_timeline_share_data_WRef == g_target->window)
        g_CAPTURE_HD__signal_write_out_timeline_share_data_WRef = nullptr;
}

SInt32 CAPTURE_HD__Capture_Completed__MAIN(const FSRef* package, WindowRef timelineWindow)
{
    g_CAPTURING_HD__is_finishing_up_now = 1;
    const std::string path = pathOf(package);
    if (g_target && g_target->released)
        timelineWindow = reopenReleasedTimeline(path);
    WindowRef completing = showCompletingMessage(timelineWindow);
    if (g_target && g_target->withoutTimelineUpdates)
        takeInWholeRecording(timelineWindow, package);
    else
        addLeftoverParts(timelineWindow, package, path);
    const bool lowMemoryStop = g_target && g_target->lowMemoryStop;
    if (Time_Line__* timeline = timelineOf(timelineWindow)) {
        KQCaptureHD5::capture_has_terminated(timelineWindow);
        setZoomLayoutFlags(*timeline, false);
        markListedPartsFinished(*timeline);
        if (QTMovie* movie = sourceMovieOf(*timeline)) {
            applyAudioDelay(*timeline, *movie);
            CAPTURE_HD___inset_track_with___START_CAPTURE_DATE___(timelineWindow);
            settleCompletedMovie(*timeline, *movie);
            CAPTURE_HD__TidyUpInstancesAfterCaptureHasCompleted(*timeline);
            CAPTURE_HD__Save_Timeline_on_completion(timelineWindow);
            writeMovieFile(*movie);
            writeSingleMovieFileLater(*movie, path);
            writePlayableMovie(*movie, path);
        }
    }
    DisposeWindow_Safely(completing);
    if (Time_Line__* timeline = timelineOf(timelineWindow)) {
        setTimelineShown(*timeline, true);
        SelectWindow(timelineWindow);
        ZOOM_VIEW__Zoom_out_fully(*timeline);
        Create_QmEV_Event__Send_message_to_EXPORT_XML_Edit_List(timelineWindow, 1, 0);
        Create_QmEV_Event__Send_message_to_EXPORT_XML_Edit_List(timelineWindow, 1, 1);
    }
    if (Front_CODE_INPUT_window_is_in_MODE(kCodingModeCapture))
        CODING_MODE__Start_EDIT_Mode_ALL();
    g_target.reset();
    g_visibilityObserver.reset();
    stopObservingEdits();
    CAPTURE_HD__Set_Capture_Target_Window(nullptr);
    WindowRef shared = timelineWindow;
    TIMELINE_SHARE__Update_Shared_Capture_Data__v3_905(shared);
    g_CAPTURING_HD = 0;
    g_CAPTURING_HD__is_finishing_up_now = 0;
    g_CAPTURE_HD__signal_write_out_timeline_share_data_WRef = timelineWindow;
    if (!path.empty()) {
        CAPTURE_HD__Write_share_information(path, CFSTR("capture_completed"), 1);
        CAPTURE_HD__Write_share_information(path, CFSTR("capture_terminated_correctly"), 1);
    }
    if (lowMemoryStop)
        Msg(KQTranslate(CFSTR("Capture stopped because virtual memory is too low."), CFSTR("capture")));
    return 0;
}

bool CaptureMemoryGuard::tooHigh(double megabytes)
{
    if (megabytes > kCaptureMemoryLimitMB && megabytes < kCaptureMemoryImplausibleMB)
        ++readingsAbove_;
    else
        readingsAbove_ = 0;
    return readingsAbove_ >= kCaptureMemoryReadingsToStop;
}

SInt32 CAPTURE_HD__Set_Movie_Visibility_for_Show_Timeline_Movie_During_Capture()
{
    Time_Line__* timeline = g_target ? timelineOf(g_target->window) : nullptr;
    Source_Movie_Class__* source = timeline ? timeline->Get_Source_Movie_Class() : nullptr;
    if (!source || !source->window_ref || !timeline->window_ref())
        return 0;
    NSWindow* host = NSWindow::fromWindowRef(timeline->window_ref());
    const bool timelineShown = IsWindowVisible(timeline->window_ref());
    const bool movieWanted = !g_target->withoutTimelineUpdates &&
                             capturePreference(CFSTR("show_timeline_movie_during_capture")) &&
                             capturePreference(CFSTR("show_TIMELINE_during_capture"));
    if (!movieWanted && IsWindowVisible(source->window_ref)) {
        WINDOW_GROUP__Group_Timeline_and_Source_Window__1012(host, 0, 0);
        HideWindow(source->window_ref);
    } else if (movieWanted && timelineShown && !IsWindowVisible(source->window_ref)) {
        ShowWindow(source->window_ref);
        WINDOW_GROUP__Group_Timeline_and_Source_Window__1012(host, 1, 0);
    }
    return 0;
}

SInt32 CAPTURE_4_HD__Set_up_Timeline_if_Default_movie_segment_is_Never(WindowRef window)
{
    constexpr double kSetUpDelaySeconds = 0.1;
    if (!window || !Window_Exists(window) || IsWindowVisible(window) ||
        Quillmatch_Preferences::double_forPane_withKey(CFSTR("Capture"), CFSTR("min_update_time")) > 0 ||
        Quillmatch_Preferences::double_forPane_withKey(CFSTR("Capture"), CFSTR("max_update_time")) > 0)
        return 0;
    NSTimer::scheduledTimerWithTimeInterval(kSetUpDelaySeconds, false, [window](NSTimer*) {
        if (!timelineOf(window))
            return;
        ShowWindow(window);
        NSWindow* host = NSWindow::fromWindowRef(window);
        if (NSWindow* code = Front_NSWindow_Of_Type(CODE_WINDOW_2); code && host)
            host->orderWindow_relativeTo(NSWindowBelow, code->windowNumber());
        if (host)
            host->setAlphaValue(1.0);
        if (Time_Line__* timeline = timelineOf(window))
            keepCodingWindowsUncovered(*timeline);
    });
    return 0;
}

namespace {

constexpr double kMouseRestSeconds = 0.5;
constexpr double kRegularViewUpdateSeconds = 0.4;

// Whether the mouse has not moved for half a second.
bool mouseRested()
{
    static Point last{};
    static double movedAt = 0;
    Point where{};
    GetGlobalMouse(&where);
    const double now = platform::clock().uptimeSeconds();
    if (where.h != last.h || where.v != last.v) {
        last = where;
        movedAt = now;
    }
    return now - movedAt > kMouseRestSeconds;
}

// The capture's timeline view follows the recording now and then, when the preference asks.
void followRecordingRegularly()
{
    static double lastUpdate = 0;
    if (!g_CAPTURING_HD || !g_target || !mouseRested())
        return;
    Time_Line__* timeline = timelineOf(g_target->window);
    const double now = platform::clock().uptimeSeconds();
    if (!timeline || now - lastUpdate <= kRegularViewUpdateSeconds)
        return;
    lastUpdate = now;
    if (Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Capture"), CFSTR("update_timeline_regularly_during_capture")))
        MOVIE__VIEW__Set_Movie_Times_for_new_view__Capture_HD(*timeline, 0);
}

}  // namespace

SInt32 CAPTURE_HD__signal_front_recorder_to_UPDATE_movie_part(SInt32 force)
{
    if (!g_CAPTURING_HD && !g_CAPTURE_HD__signal_front_capture_HD_movie_needs_to_UPDATE)
        return 0;
    if (!force && platform::eventPump().mouseButtons() != 0)
        return 0;
    followRecordingRegularly();
    if (!force && !g_CAPTURE_HD__signal_front_capture_HD_movie_needs_to_UPDATE)
        return 0;
    if (RECORDER__capturing_and_behind()) {
        std::fprintf(stderr, "BLOCK signal update - because behind\n");
        return 0;
    }
    if (g_CAPTURE_HD__signal_front_capture_HD_movie_needs_to_UPDATE && RECORDER__updateIgnoringMinimumTime(force > 0))
        g_CAPTURE_HD__signal_front_capture_HD_movie_needs_to_UPDATE = 0;
    return 0;
}

SInt32 CAPTURE_HD__Handle_Click_in_capture_button_for_CODE_INPUT_Window__906()
{
    constexpr SInt32 kIgnoredClicks = 5;
    static SInt32 clickInProgress = 0;
    if (clickInProgress > 0) {
        --clickInProgress;
        return 0;
    }
    clickInProgress = kIgnoredClicks;
    if (RECORDER__windowExists() ||
        Quillmatch_Preferences::long_forPane_withKey(CFSTR("Capture"), CFSTR("Capture_type")) > 0) {
        if (!RECORDER__windowExists())
            RECORDER__new_window_or_bring_to_front();
        else if (g_CAPTURING_HD)
            CODING_MODE__Start_CAPTURE_HD_CODE_Mode_ALL();
    } else if (!g_CAPTURING) {
        captureServices().openGrabberAndRecord();
    }
    clickInProgress = 0;
    return 0;
}

SInt32 CAPTURE_HD__stop()
{
    RECORDER__stop_capture();
    return 0;
}

SInt32 CAPTURE_HD__resume_pause()
{
    static double last = -1;
    const double now = platform::clock().uptimeSeconds();
    if (last >= 0 && now - last < kPauseResumeGuardSeconds)
        return 0;
    last = now;
    RECORDER__pause_or_resume_capture();
    return 0;
}
