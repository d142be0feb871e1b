#include "timeline/documents/stacked_share.h"

#include "core/files/capture_package.h"
#include "core/files/dictionary_files.h"
#include "core/files/file_extensions.h"
#include "moviemaking/export/segment_insertion.h"
#include "movie/movie_handles.h"
#include "movie/spliced_tracks.h"
#include "movie/user_data_text.h"
#include "moviewindow/movie_resizing.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/array.h"
#include "platform/cf/date.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/url.h"
#include "platform/media/movie.h"
#include "platform/media/movie_editing.h"
#include "timeline/documents/capture_share_file.h"
#include "timeline/documents/combine_panel.h"
#include "timeline/documents/complete_opening.h"
#include "timeline/documents/empty_package.h"
#include "timeline/documents/shared_capture_following.h"
#include "timeline/documents/volume_checks.h"
#include "timeline/window/services.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "moviewindow/window_groups.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/window_placement.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_timeline_edits.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr double kPollSeconds = 0.04;
constexpr double kAfterInstancesSeconds = 0.02;
constexpr double kRestSeconds = 3.8;
constexpr double kStartMovieDelaySeconds = 1.0;
constexpr OSType kVideo = 0x76696465;   // 'vide'
constexpr const char* kLogModule = "stacked share";

bool sg_adding_movie_part = false;

// Running controllers by the number of their timeline.
std::map<SInt64, std::unique_ptr<Timeline_Share_Stacked__CLASS__MAIN__Y>>& controllers()
{
    static auto* running = new std::map<SInt64, std::unique_ptr<Timeline_Share_Stacked__CLASS__MAIN__Y>>;
    return *running;
}

bool isRunning(const Timeline_Share_Stacked__CLASS__MAIN__Y* controller)
{
    return std::any_of(controllers().begin(), controllers().end(),
                       [controller](const auto& entry) { return entry.second.get() == controller; });
}

// Ends the controller of a timeline that closes; it is freed once the closing is over.
void endControllersOfClosingTimelines()
{
    static bool observing = false;
    if (observing)
        return;
    observing = true;
    NSNotificationCenter::defaultCenter()->addObserver(
        CFSTR("KQTimelineWillCloseNotification"), nullptr, [](const NSNotification& notification) {
            const auto* number = notification.userInfo()
                                     ? static_cast<CFNumberRef>(CFDictionaryGetValue(notification.userInfo(), CFSTR("KQTimeline")))
                                     : nullptr;
            SInt64 closing = 0;
            if (!number || !CFNumberGetValue(number, kCFNumberSInt64Type, &closing))
                return;
            const auto found = controllers().find(closing);
            if (found == controllers().end())
                return;
            found->second->finish_Up_MAIN();
            auto ended = std::make_shared<std::unique_ptr<Timeline_Share_Stacked__CLASS__MAIN__Y>>(std::move(found->second));
            controllers().erase(found);
            dispatch_async_main([ended] { ended->reset(); });
        });
}

double modificationSeconds(const fs::path& path)
{
    std::error_code error;
    const auto time = fs::last_write_time(path, error);
    if (error)
        return 0;
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

CFRef<CFURLRef> folderURL(const std::string& path)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, true));
}

std::string urlStringOfPath(const std::string& path)
{
    const auto url = folderURL(path);
    return url ? CFStringToUTF8(CFURLGetString(url.get())) : std::string();
}

std::string pathOfURLString(const std::string& urlString)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(urlString));
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, text.get(), nullptr));
    const auto path = CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle) : nullptr);
    return path ? CFStringToUTF8(path.get()) : std::string();
}

std::string startUpVolumeName()
{
    Str255 name{};
    FSVolumeRefNum volume = 0;
    SInt32 locked = 0;
    double freeMB = 0, totalMB = 0;
    UInt32 blocks = 0;
    if (Get_Info_About_Volume(1, name, volume, locked, freeMB, totalMB, blocks) != noErr)
        return {};
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

// The panel hands over files: one inside a movie package (its share file or timeline) stands for
// the package.
std::vector<std::string> packagesChosen(const std::vector<std::string>& chosen)
{
    std::vector<std::string> packages;
    for (const std::string& path : chosen) {
        const fs::path parent = fs::path(path).parent_path();
        const bool inside = !FILE__Is_a_MOVIE_Package__1003(folderURL(path).get()) &&
                            FILE__Is_a_MOVIE_Package__1003(folderURL(parent.string()).get());
        packages.push_back(inside ? parent.string() : path);
    }
    return packages;
}

void groupAndShow(Time_Line__& timeline)
{
    if (timeline.window_ref())
        ShowWindow(timeline.window_ref());
    if (Source_Movie_Class__* source = timeline.Get_Source_Movie_Class(); source && source->window_ref)
        ShowWindow(source->window_ref);
    WINDOW_GROUP__Group_Timeline_and_Source_Window__1012(timeline.ns_window(), 1, 0);
}

}  // namespace

std::string PACKAGE__Get_First_Timeline_Share_file_in_Directory(const std::string& folder)
{
    std::string found;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (entry->path().filename().string().ends_with(".TLshare"))
            found = entry->path().string();
    }
    return found;
}

// ---- One package ----

Timeline_Share_Stacked__CLASS__single_PACKAGE_part_Y::Timeline_Share_Stacked__CLASS__single_PACKAGE_part_Y(
    std::string package, Timeline_Share_Stacked__CLASS__MAIN__Y* main, long position)
    : a_source_movie_package_path(std::move(package)), c_ptr_to_MAIN(main), c_stack_position(position)
{
}

Timeline_Share_Stacked__CLASS__single_PACKAGE_part_Y::~Timeline_Share_Stacked__CLASS__single_PACKAGE_part_Y() = default;

bool Timeline_Share_Stacked__CLASS__single_PACKAGE_part_Y::process_data__S1_is_a_TimelineShare_file_modified()
{
    std::error_code error;
    if (!fs::is_directory(a_source_movie_package_path, error))
        return false;
    const std::string share = PACKAGE__Get_First_Timeline_Share_file_in_Directory(a_source_movie_package_path);
    if (share.empty())
        return false;
    const std::uint64_t size = fs::file_size(share, error);
    if (error)
        return false;
    const double modified = modificationSeconds(share);
    const bool changed = size != file_size__remember || modified != file_content_last_modified__remember;
    file_size__remember = size;
    file_content_last_modified__remember = modified;
    if (!changed)
        return false;
    std::string bytes;
    if (platform::readRegularFile(share, kMaximumCaptureShareBytes, bytes) == platform::FileReadFailure::none)
        process_data__S2_find_path_to_each_movie_part(Capture_Share_Text_from_Bytes(bytes));
    return true;
}

SInt32 Timeline_Share_Stacked__CLASS__single_PACKAGE_part_Y::process_data__S2_find_path_to_each_movie_part(
    std::u16string_view text)
{
    auto share = std::make_unique<CaptureShare>();
    if (Read_Capture_Share_Text(text, *share) != CaptureShareText::complete)
        return -1;
    if (c_ptr_to_MAIN->c_movie_proportion_x == 0) {
        c_ptr_to_MAIN->c_movie_proportion_x = share->proportion_x;
        c_ptr_to_MAIN->c_movie_proportion_y = share->proportion_y;
    }
    const bool watchingLive = c_ptr_to_MAIN->shouldStartMovieAfterAddingStackedMovieParts();
    const std::vector<std::string> parts = TIMELINE_SHARE__Movie_Part_Paths(a_source_movie_package_path, *share);
    const long last = c_last_QTmovie_DATA_PART_successfully_opened_from_capture_package_and_added_to_QTmovie_inside_part;
    const auto newPart = static_cast<std::size_t>(std::max(0L, last));
    if (newPart >= parts.size())
        return 0;
    // One part per pass: a later one makes the next look read the file again.
    if (newPart + 1 < parts.size())
        file_content_last_modified__remember = 0;
    const double sessionStart = share->session_start;
    c_full_file_XML_cfStr_copy = std::move(share);
    process_data__S3_Open_movie_on_disk_and_Add_movie_data_to_single_QTMovie_(parts[newPart], static_cast<long>(newPart + 1));
    if (c_PACKAGE_capture_start_secs_since_1970 == -1) {
        if (sessionStart > 0)
            c_PACKAGE_capture_start_secs_since_1970 = sessionStart;
        ++c_ptr_to_MAIN->c_a_Track_OFFSET_recently_updated;
    }
    Timeline_Share_Stacked__CLASS__MAIN__Y* main = c_ptr_to_MAIN;
    NSTimer::scheduledTimerWithTimeInterval(kStartMovieDelaySeconds, false, [main, watchingLive](NSTimer*) {
        if (isRunning(main))
            main->startMovie(watchingLive);
    });
    return 0;
}

SInt32 Timeline_Share_Stacked__CLASS__single_PACKAGE_part_Y::process_data__S3_Open_movie_on_disk_and_Add_movie_data_to_single_QTMovie_(
    const std::string& part, long n)
{
    if (sg_adding_movie_part)
        return -1;
    std::error_code error;
    if (!fs::is_regular_file(part, error))
        return -1;
    sg_adding_movie_part = true;
    const QTTime cut = getCutTimeForPreviousMoviePartFromPackage(n);
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(part));
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
    QTMovie* movie = url ? QTMovie::movieWithURL(url.get()) : nullptr;
    SInt32 result = -1;
    if (movie && movie->duration().timeValue > 0 && movie->duration().timeScale > 0) {
        movie->setEditable(true);
        QTMOVIE__Wait_until_fully_loaded(movie);
        result = Add_the_movie_from_the_capture_package_to_stacked_TIMELINE_MOVIE(movie, cut);
        if (result == 0)
            c_last_QTmovie_DATA_PART_successfully_opened_from_capture_package_and_added_to_QTmovie_inside_part = n;
    } else if (movie) {
        platform::developerLog(platform::LogLevel::Note, kLogModule, "movie part duration is 0");
    }
    sg_adding_movie_part = false;
    return result;
}

QTTime Timeline_Share_Stacked__CLASS__single_PACKAGE_part_Y::getCutTimeForPreviousMoviePartFromPackage(long n) const
{
    if (n < 2)
        return QTZeroTime;
    bool pastEnd = false;
    const QTTime cut = KQPackageGetCutTimeForMoviePart(folderURL(a_source_movie_package_path).get(), static_cast<SInt32>(n - 2), pastEnd);
    return pastEnd ? QTZeroTime : cut;
}

SInt32 Timeline_Share_Stacked__CLASS__single_PACKAGE_part_Y::Add_the_movie_from_the_capture_package_to_stacked_TIMELINE_MOVIE(
    QTMovie* part, QTTime cutTime)
{
    ++c_ptr_to_MAIN->c_some_data_was_added_timeline_movie;
    QTMovie* stacked = c_ptr_to_MAIN->timeline_source_Movie();
    if (!c_ptr_to_MAIN->timeline() || !stacked) {
        platform::developerLog(platform::LogLevel::Note, kLogModule, "stacked timeline gone");
        return -2;
    }
    stacked->setEditable(true);
    return MOVIE_TRACKS__STACKED_TIMELINE__Copy_Tracks_from_Movie_to_track_position__1009(
        part->quickTimeMovie(), stacked->quickTimeMovie(), 0, static_cast<SInt32>(c_stack_position), cutTime);
}

void Timeline_Share_Stacked__CLASS__single_PACKAGE_part_Y::process_data__Add_Instances()
{
    if (!c_full_file_XML_cfStr_copy)
        return;
    if (Time_Line__* timeline = c_ptr_to_MAIN->timeline()) {
        TIMELINE_SHARE__Add_XML_Timeline_Data_to_Timeline(*timeline, *c_full_file_XML_cfStr_copy, true,
                                                          get_track_offset_for_this_PACKAGE_given_CAPTURE_start_time());
        Update_window(*timeline);
        NOTIFICATION__Timeline_Instances_have_been_modified(timeline->ns_window());
    }
    c_full_file_XML_cfStr_copy.reset();
}

double Timeline_Share_Stacked__CLASS__single_PACKAGE_part_Y::get_track_offset_for_this_PACKAGE_given_CAPTURE_start_time() const
{
    const double reference = c_ptr_to_MAIN->get_Minimum_Valid_PACKAGE_capture_START_secs_since_1970();
    if (c_PACKAGE_capture_start_secs_since_1970 == 0 || reference == 0)
        return 0;
    const double offset = c_PACKAGE_capture_start_secs_since_1970 - reference;
    if (offset < 0) {
        platform::developerLog(platform::LogLevel::Note, kLogModule,
                               "incorrect value - get_track_offset_for_this_PACKAGE_given_CAPTURE_start_time");
        return 0;
    }
    return offset;
}

// ---- The controller ----

Timeline_Share_Stacked__CLASS__MAIN__Y::Timeline_Share_Stacked__CLASS__MAIN__Y() = default;

Timeline_Share_Stacked__CLASS__MAIN__Y::~Timeline_Share_Stacked__CLASS__MAIN__Y()
{
    finish_Up_MAIN();
}

SInt32 Timeline_Share_Stacked__CLASS__MAIN__Y::setup_by_adding_files_timeline(const std::vector<std::string>& packages,
                                                                              WindowRef window)
{
    c_linked_stacked_timeline_WRef = window;
    long position = 0;
    for (const std::string& package : packages) {
        ++position;
        std::error_code error;
        if (!fs::exists(package, error)) {
            platform::developerLog(platform::LogLevel::Note, kLogModule, "NSURL does not exist!");
            continue;
        }
        if (!FILE__Is_a_MOVIE_Package__1003(folderURL(package).get())) {
            platform::developerLog(platform::LogLevel::Note, kLogModule, "This is not a movie package NSURL!");
            continue;
        }
        single_movie_array.push_back(
            std::make_unique<Timeline_Share_Stacked__CLASS__single_PACKAGE_part_Y>(package, this, position));
    }
    if (QTMovie* movie = timeline_source_Movie()) {
        long across = 0, down = 0;
        Get_Vertical_Frames_given_total_number_of_movies(static_cast<long>(packages.size()), across, down);
        USER_DATA_TEXT__SPLICED_TRACKS__Set_Maximum_Horizontal_spliced_tracks(movie->quickTimeMovie(), static_cast<SInt32>(across),
                                                                            static_cast<SInt32>(down));
        movie->setLoops(false);
    }
    return 0;
}

void Timeline_Share_Stacked__CLASS__MAIN__Y::setup_timer_to_get_data_from_each_package()
{
    timer__get_package_data = CFRef<NSTimer*>::retain(
        NSTimer::scheduledTimerWithTimeInterval(kPollSeconds, true, [this](NSTimer*) { Timer__GET_data_from_next_movie_PACKAGE(); }));
}

SInt32 Timeline_Share_Stacked__CLASS__MAIN__Y::Timer__GET_data_from_next_movie_PACKAGE()
{
    if (timelineServices().userBusy())
        return 0;
    const double now = CFAbsoluteTimeGetCurrent();
    if (now < return_if_less_than || dont_recurse_timer)
        return 0;
    const auto d = static_cast<long>(single_movie_array.size());
    if (d == 0)
        return -1;
    dont_recurse_timer = true;
    const long k = c_package_number_getting_MOVIE_from++;
    if (k < d) {
        single_movie_array[static_cast<std::size_t>(k)]->process_data__S1_is_a_TimelineShare_file_modified();
    } else if (k < 2 * d) {
        single_movie_array[static_cast<std::size_t>(k - d)]->process_data__Add_Instances();
        return_if_less_than = now + kAfterInstancesSeconds;
    } else {
        Update_destination_timeline_movie_after_some_tracks_have_been_added();
        if (c_some_data_was_added_timeline_movie == 0)
            return_if_less_than = now + kRestSeconds;
        c_some_data_was_added_timeline_movie = 0;
        c_package_number_getting_MOVIE_from = 0;
    }
    dont_recurse_timer = false;
    return 0;
}

Timeline_Share_Stacked__CLASS__single_PACKAGE_part_Y* Timeline_Share_Stacked__CLASS__MAIN__Y::get_ptr_to_PACKAGE_number(long index) const
{
    return index >= 0 && index < static_cast<long>(single_movie_array.size()) ? single_movie_array[static_cast<std::size_t>(index)].get()
                                                                              : nullptr;
}

double Timeline_Share_Stacked__CLASS__MAIN__Y::get_Minimum_Valid_PACKAGE_capture_START_secs_since_1970() const
{
    double earliest = 0;
    for (const auto& package : single_movie_array) {
        const double start = package->c_PACKAGE_capture_start_secs_since_1970;
        if (start > 0 && (earliest == 0 || start < earliest))
            earliest = start;
    }
    return earliest;
}

SInt32 Timeline_Share_Stacked__CLASS__MAIN__Y::TRACKS__Adjust_Track_OFFSETS_if_necessary()
{
    if (c_a_Track_OFFSET_recently_updated == 0)
        return 0;
    c_a_Track_OFFSET_recently_updated = 0;
    const double reference = get_Minimum_Valid_PACKAGE_capture_START_secs_since_1970();
    QTMovie* movie = timeline_source_Movie();
    if (reference == 0 || !movie)
        return -1;
    for (const auto& package : single_movie_array) {
        const double start = package->c_PACKAGE_capture_start_secs_since_1970;
        const double offset = start > 0 ? std::max(0.0, start - reference) : 0;
        USER_DATA_TEXT__SPLICED_TRACKS__Set_track_in_SPLICED_POSITION_to_relative_OFFSET(
            movie->quickTimeMovie(), kVideo, static_cast<SInt32>(package->c_stack_position), offset);
    }
    return 0;
}

SInt32 Timeline_Share_Stacked__CLASS__MAIN__Y::Update_destination_timeline_movie_after_some_tracks_have_been_added()
{
    Time_Line__* stacked = timeline();
    QTMovie* movie = timeline_source_Movie();
    if (!stacked || !movie || currentDurationOfMovie() == c_last_full_timeline_movie_duration_secs)
        return 0;
    const bool first = c_last_full_timeline_movie_duration_secs == 0;
    TRACKS__Adjust_Track_OFFSETS_if_necessary();
    const double duration = currentDurationOfMovie();
    double start = 0, play = 0, end = 0;
    stacked->Get_Movie_Times(start, play, end);
    stacked->set_movie_duration(duration);
    end = duration;
    stacked->Set_Movie_Times(start, play, end, 1);
    if (first) {
        if (c_movie_proportion_x > 0 && c_movie_proportion_y > 0)
            USER_DATA_TEXT__Set_MOVIE_and_TRACK_Text_info_for_movie_PROPORTIONS(movie, movie->quickTimeMovie(), c_movie_proportion_x,
                                                                                c_movie_proportion_y);
        Force_Zoom_TiLi_and_Attached_Movie_Window(*stacked);
        if (c_movie_proportion_x > 0 && c_movie_proportion_y > 0)
            MOVIE_RESIZE__to_proportions(movie, stacked->source_movie_window(), movie->quickTimeMovie(), c_movie_proportion_x,
                                         c_movie_proportion_y);
        groupAndShow(*stacked);
    }
    Update_window(*stacked);
    c_last_full_timeline_movie_duration_secs = duration;
    return 0;
}

double Timeline_Share_Stacked__CLASS__MAIN__Y::currentTimeOfMovie() const
{
    QTMovie* movie = timeline_source_Movie();
    const QTTime time = movie ? movie->currentTime() : QTZeroTime;
    return time.timeScale > 0 ? static_cast<double>(time.timeValue) / time.timeScale : 0;
}

double Timeline_Share_Stacked__CLASS__MAIN__Y::currentDurationOfMovie() const
{
    QTMovie* movie = timeline_source_Movie();
    const QTTime time = movie ? movie->duration() : QTZeroTime;
    return time.timeScale > 0 ? static_cast<double>(time.timeValue) / time.timeScale : 0;
}

bool Timeline_Share_Stacked__CLASS__MAIN__Y::shouldStartMovieAfterAddingStackedMovieParts() const
{
    const double duration = currentDurationOfMovie(), time = currentTimeOfMovie();
    return duration >= 0.5 && time >= 0.1 && time / duration >= 0.999 && duration - time < 1;
}

void Timeline_Share_Stacked__CLASS__MAIN__Y::startMovie(bool start)
{
    if (QTMovie* movie = timeline_source_Movie(); movie && start)
        movie->play();
}

Time_Line__* Timeline_Share_Stacked__CLASS__MAIN__Y::timeline() const
{
    return Exists(c_linked_stacked_timeline_WRef) ? timelineOfWindow(c_linked_stacked_timeline_WRef) : nullptr;
}

QTMovie* Timeline_Share_Stacked__CLASS__MAIN__Y::timeline_source_Movie() const
{
    Time_Line__* stacked = timeline();
    Source_Movie_Class__* source = stacked ? stacked->Get_Source_Movie_Class() : nullptr;
    return source ? source->qt_movie.get() : nullptr;
}

void Timeline_Share_Stacked__CLASS__MAIN__Y::finish_Up_MAIN()
{
    if (timer__get_package_data)
        timer__get_package_data->invalidate();
    timer__get_package_data = CFRef<NSTimer*>();
}

// ---- Creating and reopening ----

Timeline_Share_Stacked__CLASS__MAIN__Y* TIMELINE_SHARE_STACKED__Controller_of(const Time_Line__& timeline)
{
    const auto found = controllers().find(timeline.window_unique_number());
    return found == controllers().end() ? nullptr : found->second.get();
}

Timeline_Share_Stacked__CLASS__MAIN__Y* TIMELINE_SHARE_STACKED__Start(WindowRef window, const std::vector<std::string>& packages)
{
    Time_Line__* stacked = Exists(window) ? timelineOfWindow(window) : nullptr;
    if (!stacked)
        return nullptr;
    endControllersOfClosingTimelines();
    auto controller = std::make_unique<Timeline_Share_Stacked__CLASS__MAIN__Y>();
    controller->setup_by_adding_files_timeline(packages, window);
    controller->setup_timer_to_get_data_from_each_package();
    auto& slot = controllers()[stacked->window_unique_number()];
    slot = std::move(controller);
    return slot.get();
}

WindowRef TIMELINE_SHARE_STACKED__Prepare_Empty_Timeline__1009()
{
    WindowRef window = nullptr;
    const auto package = CFRef<CFURLRef>::adopt(PACKAGE__Create_Empty_package_on_Disk_1009(CFSTR("timeline share"), window, 0, nullptr));
    return package ? window : nullptr;
}

SInt32 TIMELINE_SHARE_STACKED__KQAddPlistOfSourcePackagePathsToStackedTimelineSharePackage(
    const std::vector<std::string>& packages, WindowRef window)
{
    Time_Line__* stacked = Exists(window) ? timelineOfWindow(window) : nullptr;
    const auto folder = CFRef<CFURLRef>::adopt(stacked && stacked->timeline_file().url_parent_PATH_cf
                                                   ? CFURLCreateWithString(nullptr, stacked->timeline_file().url_parent_PATH_cf, nullptr)
                                                   : nullptr);
    if (!folder) {
        platform::developerLog(platform::LogLevel::Warning, kLogModule, "the stacked timeline has no folder for its list");
        return -1;
    }
    const std::string volume = startUpVolumeName();
    const auto paths = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const std::string& package : packages) {
        std::string url = urlStringOfPath(package);
        KQFileUpdateFilePathToContainLocalVolumneName(url, volume);
        CFArrayAppendValue(paths.get(), CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(url)).get());
    }
    const void* key = CFSTR("paths");
    const void* value = paths.get();
    const auto list = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, &key, &value, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    return FILE__DICTIONARY__Write_to_file(folder.get(), CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(kStackedShareListFileName)).get(),
                                          list.get());
}

SInt32 TIMELINE_SHARE_STACKED__Initialise__1009()
{
    const std::optional<std::vector<std::string>> chosen = show_shared_timelines__window();
    if (!chosen || chosen->empty())
        return 0;
    const std::vector<std::string> packages = packagesChosen(*chosen);
    const WindowRef window = TIMELINE_SHARE_STACKED__Prepare_Empty_Timeline__1009();
    Time_Line__* stacked = window ? timelineOfWindow(window) : nullptr;
    if (!stacked)
        return -1;
    TIMELINE_SHARE_STACKED__KQAddPlistOfSourcePackagePathsToStackedTimelineSharePackage(packages, window);
    TIMELINE_SHARE_STACKED__Start(window, packages);
    groupAndShow(*stacked);
    return 0;
}

SInt32 TIMELINE_SHARE_STACKED__KQOpenStackedTimelineShares(const FSRef* timelineFile)
{
    const auto file = CFRef<CFURLRef>::adopt(timelineFile ? CFURLCreateFromFSRef(nullptr, timelineFile) : nullptr);
    const auto filePath = CFRef<CFStringRef>::adopt(file ? CFURLCopyFileSystemPath(file.get(), kCFURLPOSIXPathStyle) : nullptr);
    if (!filePath)
        return 0;
    const fs::path folder = fs::path(CFStringToUTF8(filePath.get())).parent_path();
    std::error_code error;
    if (folder.empty() || !fs::is_regular_file(folder / kStackedShareListFileName, error))
        return 0;
    const CFRef<CFDictionaryRef> list = FILE__DICTIONARY__read_path((folder / kStackedShareListFileName).string());
    const void* stored = list ? CFDictionaryGetValue(list.get(), CFSTR("paths")) : nullptr;
    if (!stored || CFGetTypeID(stored) != CFArrayGetTypeID())
        return 0;
    std::vector<std::string> packages;
    const auto paths = static_cast<CFArrayRef>(stored);
    for (CFIndex i = 0; i < CFArrayGetCount(paths); ++i) {
        const void* item = CFArrayGetValueAtIndex(paths, i);
        packages.push_back(item && CFGetTypeID(item) == CFStringGetTypeID()
                               ? pathOfURLString(CFStringToUTF8(static_cast<CFStringRef>(item)))
                               : std::string());
    }
    NSWindow* opened = nullptr;
    Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(timelineFile, 1, &opened);
    Time_Line__* stacked = opened ? timelineOfWindow(opened) : nullptr;
    if (!stacked)
        return 0;
    if (Source_Movie_Class__* source = stacked->Get_Source_Movie_Class())
        TIMELINE_SHARE_STACKED__KQDeleteExistingMovie(source->qt_movie.get());
    stacked->set_suppress_change_notices(1);
    for (SInt32 row = 1; row <= stacked->Get_Number_of_rows(); ++row)
        stacked->Instance__Delete_All_Instances_from_memory_in_Row(row);
    stacked->set_suppress_change_notices(0);
    TIMELINE_SHARE_STACKED__Start(stacked->window_ref(), packages);
    groupAndShow(*stacked);
    return 1;
}

void KQFileUpdateFilePathToContainLocalVolumneName(std::string& urlString, const std::string& volumeName)
{
    static constexpr std::string_view kLocal = "file://localhost/";
    if (urlString.find("file://localhost/Volumes/") != std::string::npos || volumeName.empty())
        return;
    const std::size_t at = urlString.find(kLocal);
    if (at == std::string::npos)
        return;
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(volumeName));
    const auto escaped = CFRef<CFStringRef>::adopt(
        CFURLCreateStringByAddingPercentEscapes(nullptr, name.get(), nullptr, CFSTR("/"), kCFStringEncodingUTF8));
    urlString.insert(at + kLocal.size(), "Volumes/" + (escaped ? CFStringToUTF8(escaped.get()) : volumeName) + "/");
}

void TIMELINE_SHARE_STACKED__KQDeleteExistingMovie(QTMovie* movie)
{
    if (!movie)
        return;
    movie->setEditable(true);
    const QTTime duration = movie->duration();
    if (duration.timeValue > 0)
        std::ignore = DeleteMovieSegment(movie->quickTimeMovie(), 0, static_cast<TimeValue>(duration.timeValue));
}
