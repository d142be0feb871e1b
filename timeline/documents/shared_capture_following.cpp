#include "timeline/documents/shared_capture_following.h"

#include "core/files/capture_package.h"
#include "core/console.h"
#include "core/files/file_refusals.h"
#include "movie/front_movie_start.h"
#include "movie/user_data_text.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/services/file_watch.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/data.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "platform/cf/url.h"
#include "platform/media/movie.h"
#include "platform/media/movie_editing.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/windows/window.h"
#include "timeline/documents/capture_share_file.h"
#include "timeline/documents/opening.h"
#include "timeline/documents/share_file_v1.h"
#include "timeline/documents/share_movie_builder.h"
#include "timeline/documents/shared_timeline_scan.h"
#include "timeline/documents/source_movie.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/dialogs/file_failures.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_timeline_edits.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr double kIncompleteRetrySeconds = 20.0 / 60.0;
constexpr double kSameInstanceSeconds = 0.0001;
constexpr const char* kMovieRefsFolderName = "Timeline_share_movie_refs";

bool sg_dont_recurse_TL_share_update = false;
bool sg_dont_recurse__TIMELINE_SHARE__Open_Timeline_capture_Share_File_v2__709 = false;

// The share files watched: of followers (by their timeline window) and of files waiting to be
// complete before they open (by path). Kept to the end of the process: the watches go before the
// application, never after it.
std::map<WindowRef, std::unique_ptr<platform::FileWatch>>& followerWatches()
{
    static auto* watches = new std::map<WindowRef, std::unique_ptr<platform::FileWatch>>;
    return *watches;
}
std::map<std::string, std::unique_ptr<platform::FileWatch>>& pendingOpenings()
{
    static auto* watches = new std::map<std::string, std::unique_ptr<platform::FileWatch>>;
    return *watches;
}

// Stops watching for timelines whose windows have gone.
void forgetClosedFollowers()
{
    std::erase_if(followerWatches(), [](const auto& entry) { return !Exists(entry.first) || !timelineOfWindow(entry.first); });
}

std::string shareFilePath(const FSRef* ref)
{
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateFromFSRef(nullptr, ref));
    const auto path = CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle) : nullptr);
    return path ? CFStringToUTF8(path.get()) : std::string();
}

std::string pathOfURLString(CFStringRef urlString)
{
    const auto url = CFRef<CFURLRef>::adopt(urlString ? CFURLCreateWithString(nullptr, urlString, nullptr) : nullptr);
    const auto path = CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle) : nullptr);
    return path ? CFStringToUTF8(path.get()) : std::string();
}

CFRef<CFStringRef> cfString(std::u16string_view text)
{
    return CFRef<CFStringRef>::adopt(
        CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(text.data()), static_cast<CFIndex>(text.size())));
}

enum class ShareRead { unreadable, not_share, incomplete, complete };

ShareRead readShare(const std::string& path, CaptureShare& share, platform::FileReadFailure* failure = nullptr)
{
    std::string bytes;
    const platform::FileReadFailure read =
        path.empty() ? platform::FileReadFailure::missing : platform::readRegularFile(path, kMaximumCaptureShareBytes, bytes);
    if (failure)
        *failure = read;
    if (read != platform::FileReadFailure::none)
        return ShareRead::unreadable;
    switch (Read_Capture_Share_Text(Capture_Share_Text_from_Bytes(bytes), share)) {
    case CaptureShareText::not_share: return ShareRead::not_share;
    case CaptureShareText::incomplete: return ShareRead::incomplete;
    case CaptureShareText::complete: break;
    }
    return ShareRead::complete;
}

// The listed parts of the package's own movie data folder as file URL texts, with their cut texts.
struct SharedParts {
    CFRef<CFMutableArrayRef> urls;
    CFRef<CFMutableArrayRef> cuts;
};

SharedParts sharedParts(const fs::path& package, const CaptureShare& share)
{
    SharedParts parts{CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks)),
                      CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks))};
    for (const std::string& part : TIMELINE_SHARE__Movie_Part_Paths(package.string(), share)) {
        const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(part));
        const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, path.get(), kCFURLPOSIXPathStyle, false));
        if (!url)
            break;
        CFArrayAppendValue(parts.urls.get(), CFURLGetString(url.get()));
    }
    for (const std::u16string& cut : share.cuts)
        CFArrayAppendValue(parts.cuts.get(), cfString(cut).get());
    return parts;
}

// A new name "Share movie N.mov" not yet taken in the folder.
fs::path indexedMoviePath(const fs::path& folder)
{
    std::error_code error;
    for (int index = 1;; ++index) {
        fs::path candidate = folder / ("Share movie " + std::to_string(index) + ".mov");
        if (!fs::exists(candidate, error))
            return candidate;
    }
}

SInt32 existingRowSlot(Time_Line__& timeline, SInt32 row, double start, double end)
{
    for (SInt32 slot = 1; slot <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++slot) {
        const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, slot);
        if (record && record->is_visible() && std::fabs(record->start_time - start) < kSameInstanceSeconds &&
            std::fabs(record->end_time - end) < kSameInstanceSeconds)
            return slot;
    }
    return 0;
}

CFRef<CFMutableArrayRef> labelPath(const std::vector<std::u16string>& texts)
{
    auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const std::u16string& text : texts)
        CFArrayAppendValue(array.get(), cfString(text).get());
    return array;
}

// Replaces the timeline's instances with those of the share, rows sorted by colour then name.
void replaceInstances(Time_Line__& timeline, const CaptureShare& share)
{
    TIMELINE_SHARE__Add_XML_Timeline_Data_to_Timeline(timeline, share, false, 0);
    const SInt32 quiet = timeline.suppress_change_notices();
    timeline.set_suppress_change_notices(1);
    TIMELINE_SHARE__Sort_Rows_by_Name_then_Colour(timeline);
    timeline.set_suppress_change_notices(quiet);
}

void announce(Time_Line__& timeline)
{
    NOTIFICATION__Timeline_Instances_have_been_modified(timeline.ns_window());
    timeline.set_changed_since_save(0);
}

// Brings the follower of the window up to date; a window that has gone stops being followed. A
// file still being written is read once more after a third of a second, and after that only when
// it changes again.
void updateFollower(WindowRef window, bool retryIfIncomplete)
{
    Time_Line__* timeline = Exists(window) ? timelineOfWindow(window) : nullptr;
    if (!timeline) {
        followerWatches().erase(window);
        return;
    }
    if (TIMELINE_SHARE__Update_current_shared_timeline_with_new_data__709(*timeline) == kCaptureShareIncomplete &&
        retryIfIncomplete)
        NSTimer::scheduledTimerWithTimeInterval(kIncompleteRetrySeconds, false,
                                                [window](NSTimer*) { updateFollower(window, false); });
}

void follow(WindowRef window, const std::string& path)
{
    forgetClosedFollowers();
    followerWatches()[window] = std::make_unique<platform::FileWatch>(
        path, [window] { dispatch_async_main([window] { updateFollower(window, true); }); });
}

// Opens the share file when it next changes and is complete.
void openWhenComplete(const std::string& path)
{
    auto& pending = pendingOpenings();
    if (pending.count(path))
        return;
    pending[path] = std::make_unique<platform::FileWatch>(path, [path] {
        dispatch_async_main([path] {
            CaptureShare share;
            const ShareRead read = readShare(path, share);
            if (read == ShareRead::incomplete)
                return;
            pendingOpenings().erase(path);
            const auto cfPath = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
            const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, cfPath.get(), kCFURLPOSIXPathStyle, false));
            FSRef file{};
            if (read == ShareRead::complete && url && CFURLGetFSRef(url.get(), &file))
                TIMELINE_SHARE__Open_Timeline_capture_Share_File_v2__709(&file);
        });
    });
}

// Builds the follower's windows for a complete share. 0, or -1.
SInt32 openFollower(const FSRef* shareFile, const std::string& path, const CaptureShare& share)
{
    const fs::path package = fs::path(path).parent_path();
    const SharedParts parts = sharedParts(package, share);
    if (CFArrayGetCount(parts.urls.get()) == 0) {
        Tell_File_Not_Opened(path, PSTR("This capture share file lists no movie part inside its package that can be followed."));
        return 0;
    }
    std::error_code error;
    const fs::path refs = package / kMovieRefsFolderName;
    fs::create_directories(refs, error);
    CFRef<QTMovie*> built;
    SInt32 last = 0;
    double firstCut = 0;
    TIMELINE_SHARE__Create_Movie_from_Array_of_CFURLs(&built, parts.urls.get(), parts.cuts.get(), 0, &last, &firstCut);
    Time_Line__* timeline = TIMELINE_SHARE__Open_Follower_Windows(built.get(), indexedMoviePath(refs).string(), share.rect);
    if (!timeline) {
        Tell_File_Not_Opened(path, PSTR("The movie of this capture share could not be made."));
        return -1;
    }
    timeline->set_c_TIMELINE_SHARE__last_number_of_movie_parts_used_in_timeline(last);
    replaceInstances(*timeline, share);
    timeline->shared_file().Fill_in_File_Reference_class_using__fsRef(shareFile);
    timeline::Set_Window_Title_for_File(*timeline, shareFile);
    ShowWindow(timeline->window_ref());
    SelectWindow(timeline->window_ref());
    Update_window(*timeline);
    announce(*timeline);
    follow(timeline->window_ref(), path);
    TIMELINE_SHARE__Start_scanning();
    return 0;
}

// A share file without the tags of the later layouts is opened as one of the first layout.
void openFirstLayout(const FSRef* shareFile, const std::string& path)
{
    Show_cStr("Cannot recognise new format so try old", 1);
    FSSpec spec{};
    if (FSGetCatalogInfo(shareFile, 0, nullptr, nullptr, &spec, nullptr) != noErr ||
        TIMELINE_SHARE__Open_Timeline_capture_Share_File_v1(&spec) != 0)
        Tell_File_Not_Opened(path, PSTR("This capture share file is damaged or of a layout that cannot be read."));
}

}  // namespace

SInt32 TIMELINE_SHARE__Open_Timeline_capture_Share_File_v2__709(const FSRef* share_file)
{
    const std::string path = share_file ? shareFilePath(share_file) : std::string();
    std::error_code error;
    if (path.empty() || !fs::is_directory(fs::path(path).parent_path(), error))
        return fnfErr;
    if (sg_dont_recurse__TIMELINE_SHARE__Open_Timeline_capture_Share_File_v2__709)
        return 0;
    sg_dont_recurse__TIMELINE_SHARE__Open_Timeline_capture_Share_File_v2__709 = true;
    CaptureShare share;
    SInt32 result = 0;
    platform::FileReadFailure failure = platform::FileReadFailure::none;
    switch (readShare(path, share, &failure)) {
    case ShareRead::incomplete:
        Tell_File_Not_Opened(path, PSTR("This capture share file is still being written: it opens once it is complete."));
        openWhenComplete(path);
        break;
    case ShareRead::complete: result = openFollower(share_file, path, share); break;
    case ShareRead::not_share: openFirstLayout(share_file, path); break;
    case ShareRead::unreadable: Tell_File_Not_Opened(path, FILE__Read_Failure_Reason(failure)); break;
    }
    sg_dont_recurse__TIMELINE_SHARE__Open_Timeline_capture_Share_File_v2__709 = false;
    return result;
}

Time_Line__* TIMELINE_SHARE__Open_Follower_Windows(QTMovie* built, const std::string& moviePath, const Rect& rect)
{
    const auto cfMoviePath = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(moviePath));
    auto movie = CFRef<QTMovie*>::adopt(QTMovie::newMovieToWritableFile(cfMoviePath.get()));
    if (!movie)
        return nullptr;
    if (built)
        movie->insertSegmentOfMovie_timeRange_atTime(
            built, QTMakeTimeRange(QTMakeTime(0, built->duration().timeScale), built->duration()), movie->duration());
    USER_DATA_TEXT__Set_MOVIE_and_TRACK_Text_info_for_movie_PROPORTIONS(movie.get(), movie->quickTimeMovie(), rect.right - rect.left,
                                                                       rect.bottom - rect.top);
    if (!movie->updateMovieFile())
        return nullptr;
    movie = CFRef<QTMovie*>();

    NSWindow* host = nullptr;
    const WindowRef window = Create_new_TIMELINE_Window(0, host);
    Time_Line__* timeline = window ? Class_TiLi(window) : nullptr;
    if (!timeline)
        return nullptr;
    const auto movieURL = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, cfMoviePath.get(), kCFURLPOSIXPathStyle, false));
    FSRef movieFile{};
    WindowRef movieWindow = nullptr;
    if (!movieURL || !CFURLGetFSRef(movieURL.get(), &movieFile) ||
        SOURCE_MOVIE___OPEN_source_Movie_and_attach_to_Timeline__901(host, window, &movieFile, &movieWindow, rect) != 0) {
        DisposeWindow_(window);
        return nullptr;
    }
    if (NSWindow* movieHost = NSWindow::fromWindowRef(movieWindow))
        movieHost->setTitle(CFSTR("Share"));
    timeline->set_follows_share_file(1);
    return timeline;
}

std::vector<std::string> TIMELINE_SHARE__Movie_Part_Paths(const std::string& package, const CaptureShare& share)
{
    std::vector<std::string> paths;
    const fs::path folder = fs::path(package) / CFStringToUTF8(NSString_capture_WX::q_CAPT_movie_folder_name());
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return paths;
    for (const std::u16string& name : share.part_names) {
        // A listed name is one percent-escaped file name: it never reaches outside the folder.
        const auto unescaped = CFRef<CFStringRef>::adopt(
            CFURLCreateStringByReplacingPercentEscapes(nullptr, cfString(name).get(), CFSTR("")));
        const std::string plain = unescaped ? CFStringToUTF8(unescaped.get()) : std::string();
        if (plain.empty() || plain == "." || plain == ".." || plain.find('/') != std::string::npos)
            break;
        paths.push_back((folder / plain).string());
    }
    return paths;
}

void TIMELINE_SHARE__Add_XML_Timeline_Data_to_Timeline(Time_Line__& timeline, const CaptureShare& share, bool keepExisting,
                                                       double offset)
{
    const SInt32 quiet = timeline.suppress_change_notices();
    timeline.set_suppress_change_notices(1);
    if (!keepExisting) {
        for (SInt32 row = 1; row <= timeline.Get_Number_of_rows(); ++row)
            timeline.Instance__Delete_All_Instances_from_memory_in_Row(row);
    }
    SInt32 place = 0;
    for (const CaptureShareRow& shared : share.rows) {
        ++place;
        const auto name = shared.has_name ? cfString(shared.name)
                                          : CFRef<CFStringRef>::adopt(timeline.Get_NEW_Row_Name_cfStr(place));
        const SInt32 row = timeline.Get_or_Add_row_with_Name_cf(name.get());
        if (row == 0)
            continue;
        timeline.Set_Row_Colour_v2(row, shared.colour);
        for (const CaptureShareInstance& instance : shared.instances) {
            const double start = instance.start + offset, end = instance.end + offset;
            SInt32 slot = existingRowSlot(timeline, row, start, end);
            const bool added = slot == 0;
            if (added)
                slot = timeline.Add_Instance(row, start, end, 0, 0);
            if (slot == 0)
                continue;
            for (const auto& texts : instance.labels) {
                const auto path = labelPath(texts);
                if (added || timeline.XLABEL_GROUPS__Get_First_Visible_Label_Position_matching_Array(row, slot, path.get()) == 0)
                    timeline.XLABEL__Add_CF_Array(row, slot, nullptr, 1, 14, 0, path.get(), false);
            }
            if (!instance.free_text.empty())
                timeline.Get_instance_struct_Handle(row, slot)->free_text =
                    CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, cfString(instance.free_text).get()));
        }
    }
    timeline.set_suppress_change_notices(quiet);
}

void TIMELINE_SHARE__Sort_Rows_by_Name_then_Colour(Time_Line__& timeline)
{
    struct Key {
        RGBColor colour;
        CFRef<CFStringRef> name;
        const row_struct* row;
    };
    std::vector<Key> keys;
    for (SInt32 row = 1; row <= timeline.Get_Number_of_rows(); ++row) {
        Key key{{}, CFRef<CFStringRef>::adopt(timeline.Get_Row_Name_cfStr(row)), timeline.Get_Handle_to_row_struct(row)};
        timeline.Get_Row_Colour_v2(row, key.colour);
        keys.push_back(std::move(key));
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.colour.red != b.colour.red || a.colour.green != b.colour.green || a.colour.blue != b.colour.blue)
            return std::tie(a.colour.red, a.colour.green, a.colour.blue) < std::tie(b.colour.red, b.colour.green, b.colour.blue);
        if (!a.name || !b.name)
            return a.name && !b.name;
        return CFStringCompare(a.name.get(), b.name.get(), kCFCompareCaseInsensitive) == kCFCompareLessThan;
    });
    for (SInt32 place = 1; place <= static_cast<SInt32>(keys.size()); ++place)
        timeline.Move_Row_To(timeline.rowNumberOf(keys[static_cast<std::size_t>(place - 1)].row), place);
}

SInt32 TIMELINE_SHARE__Number_of_followers()
{
    forgetClosedFollowers();
    return static_cast<SInt32>(followerWatches().size());
}

SInt32 TIMELINE_SHARE__Update_current_shared_timeline_with_new_data__709(Time_Line__& timeline)
{
    Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
    if (sg_dont_recurse_TL_share_update || timeline.is_closing() || !timeline.follows_share_file() || !source || !source->qt_movie ||
        !timeline.shared_file().url_path_cf)
        return 0;
    const std::string path = pathOfURLString(timeline.shared_file().url_path_cf);
    std::error_code error;
    if (path.empty() || !fs::is_directory(fs::path(path).parent_path(), error))
        return fnfErr;
    sg_dont_recurse_TL_share_update = true;
    QTMovie* movie = source->qt_movie.get();
    const bool playing = movie->rate() != 0;
    CaptureShare share;
    const ShareRead read = readShare(path, share);
    if (read != ShareRead::complete) {
        sg_dont_recurse_TL_share_update = false;
        return read == ShareRead::incomplete ? kCaptureShareIncomplete : 0;
    }
    const SharedParts parts = sharedParts(fs::path(path).parent_path(), share);
    if (CFArrayGetCount(parts.urls.get()) > 0) {
        const SInt32 used = std::max<SInt32>(0, timeline.c_TIMELINE_SHARE__last_number_of_movie_parts_used_in_timeline());
        CFRef<QTMovie*> added;
        SInt32 last = 0;
        double firstCut = 0;
        TIMELINE_SHARE__Create_Movie_from_Array_of_CFURLs(&added, parts.urls.get(), parts.cuts.get(), used + 1, &last, &firstCut);
        if (last > 0) {
            timeline.set_c_TIMELINE_SHARE__last_number_of_movie_parts_used_in_timeline(last);
            const QTTime length = movie->duration();
            const auto cut = static_cast<TimeValue>(std::llround(firstCut * length.timeScale));
            movie->setEditable(true);
            if (cut > 0 && cut <= length.timeValue)
                std::ignore = DeleteMovieSegment(movie->quickTimeMovie(), static_cast<TimeValue>(length.timeValue - cut), cut);
            const bool closeToEnd = MOVIE__Is_Movie_Close_To_end(movie->quickTimeMovie(), 1) != 0;
            const QTTime addedLength = added->duration();
            movie->insertSegmentOfMovie_timeRange_atTime(added.get(), QTMakeTimeRange(QTMakeTime(0, addedLength.timeScale), addedLength),
                                                         movie->duration());
            double start = 0, play = 0, end = 0;
            timeline.Get_Movie_Times(start, play, end);
            const QTTime grown = movie->duration();
            timeline.set_movie_duration(grown.timeScale > 0 ? static_cast<double>(grown.timeValue) / grown.timeScale : 0);
            end = timeline.movie_duration();
            timeline.Set_Movie_Times(start, play, end, 1);
            if (closeToEnd && !MOVIE__Is_Movie_Close_To_end(movie->quickTimeMovie(), 1))
                timeline.Start_Attached_Movie();
        }
        replaceInstances(timeline, share);
    }
    Update_window(timeline);
    if (timeline.window_ref())
        ShowWindow(timeline.window_ref());
    if (source->window_ref)
        ShowWindow(source->window_ref);
    if (playing || timeline.window_state().c_stopped_at_end_while_playing)
        movie->play();
    announce(timeline);
    sg_dont_recurse_TL_share_update = false;
    return 0;
}

bool TIMELINE_SHARE__Open_Package_Being_Recorded(const FSRef* package)
{
    const std::string folder = package ? shareFilePath(package) : std::string();
    std::string bytes;
    if (folder.empty() || platform::readRegularFile(folder + "/timeline_share_information.plist", 1 << 20, bytes) !=
                              platform::FileReadFailure::none)
        return false;
    const auto data = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
    const auto plist = CFRef<CFPropertyListRef>::adopt(CFPropertyListCreateWithData(nullptr, data.get(), 0, nullptr, nullptr));
    if (!plist || CFGetTypeID(plist.get()) != CFDictionaryGetTypeID())
        return false;
    const auto completed = CFDictionaryGetValue(static_cast<CFDictionaryRef>(plist.get()), CFSTR("capture_completed"));
    SInt32 value = 1;
    if (!completed || CFGetTypeID(completed) != CFNumberGetTypeID() ||
        !CFNumberGetValue(static_cast<CFNumberRef>(completed), kCFNumberSInt32Type, &value) || value != 0)
        return false;
    return TIMELINE_SHARE__Open_ALL_Timeline_Share_Files_in_Directory__804(package) > 0;
}

SInt32 TIMELINE_SHARE__Open_ALL_Timeline_Share_Files_in_Directory__804(const FSRef* folder)
{
    SInt32 opened = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder ? shareFilePath(folder) : std::string(), error)) {
        if (entry.path().extension() != ".TLshare")
            continue;
        const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(entry.path().string()));
        const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, path.get(), kCFURLPOSIXPathStyle, false));
        FSRef file{};
        if (url && CFURLGetFSRef(url.get(), &file) && TIMELINE_SHARE__Open_Timeline_capture_Share_File_v2__709(&file) == 0)
            ++opened;
    }
    return opened;
}
