// The searches for a timeline's source movie and its attachment in a source movie window.
#include "timeline/documents/source_movie.h"

#include "core/files/file_existence.h"
#include "core/files/file_extensions.h"
#include "core/files/file_paths.h"
#include "core/files/package_movie.h"
#include "movie/front_movie_start.h"
#include "movie/movie_link_search.h"
#include "movie/movie_link_volumes.h"
#include "movie/movie_box.h"
#include "movie/movie_resize.h"
#include "movie/qtmovie_files.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/encoding.h"
#include "platform/cf/url.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/dialogs/messages.h"
#include "ui/translation.h"
#include "ui/windows/window_registry.h"


#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using Text = CFRef<CFStringRef>;

constexpr SInt16 kLowestMovieWindowTop = 40;
constexpr double kFirstVersionKeepingMovieWidth = 7;

Text text(const std::string& utf8)
{
    return Text::adopt(CFStringCreateWithUTF8(utf8));
}

// The POSIX path of a file URL string of this machine; nothing for any other string.
std::optional<std::string> localPath(CFStringRef urlString)
{
    if (!urlString || CFStringGetLength(urlString) == 0)
        return std::nullopt;
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, urlString, nullptr));
    const Text scheme = url ? Text::adopt(CFURLCopyScheme(url.get())) : Text();
    if (!scheme || CFStringCompare(scheme.get(), CFSTR("file"), kCFCompareCaseInsensitive) != kCFCompareEqualTo)
        return std::nullopt;
    const Text path = Text::adopt(CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle));
    std::string result = CFStringToUTF8(path.get());
    if (result.empty() || result.front() != '/')
        return std::nullopt;
    return result;
}

Text urlStringOf(const std::string& path)
{
    const auto url = CFRef<CFURLRef>::adopt(
        CFURLCreateWithFileSystemPath(nullptr, text(path).get(), kCFURLPOSIXPathStyle, false));
    return url ? Text::adopt(CFStringCreateCopy(nullptr, CFURLGetString(url.get()))) : Text();
}

bool isFile(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

bool isFolder(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

bool isPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string lastComponent(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

std::string join(const std::string& folder, const std::string& name)
{
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Sets *ref to the regular file at path: true, else a zero reference and false.
bool refToFile(const std::string& path, FSRef* ref)
{
    Zero_FSRef(ref);
    return isFile(path) && FILE__Copy_NSString_to_FSRef(text(path).get(), ref) == 0;
}

std::string pathOf(const FSRef* ref)
{
    return CFStringToUTF8(FILE__Copy_FSRef_to_NSString(ref));
}

bool namesFile(const FSRef* ref)
{
    return FILE__Does_File_or_Folder_Exist_FSRef(ref) && isFile(pathOf(ref));
}

std::vector<std::string> packagesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entries(folder, error), end; !error && entries != end;
         entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        const std::size_t dot = name.rfind('.');
        if (dot == std::string::npos ||
            !MOVIE_PACKAGE__Is_Path_extension_from_a_Movie_Package__710(text(name.substr(dot + 1)).get()) ||
            !isFolder(join(folder, name)))
            continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    if (names.size() > static_cast<std::size_t>(kMaxListedPackages))
        names.resize(static_cast<std::size_t>(kMaxListedPackages));
    for (std::string& name : names)
        name = join(folder, name);
    return names;
}

// The movie file inside the package folder.
bool movieInPackage(const std::string& package, FSRef* movie)
{
    FSRef packageRef;
    Zero_FSRef(movie);
    if (FILE__Copy_NSString_to_FSRef(text(package).get(), &packageRef) != 0)
        return false;
    PACKAGE__Get_Movie_Reference_Inside_Package__806(&packageRef, movie);
    return namesFile(movie);
}

// The timeline file's path and the linked movie's path, both local: what the searches start from.
struct Around {
    std::string timeline;
    std::string folder;
    std::string movie;
};

std::optional<Around> around(NSWindow* window)
{
    const Time_Line__* timeline = timelineOfWindow(window);
    if (!timeline)
        return std::nullopt;
    const auto timelinePath = localPath(timeline->timeline_file().url_path_cf);
    const auto moviePath = localPath(timeline->linked_movie_path().get());
    if (!timelinePath || !moviePath)
        return std::nullopt;
    return Around{*timelinePath, folderOf(*timelinePath), *moviePath};
}

SInt32 finish(bool hit, FSRef* movie, SInt32& found)
{
    found = hit && namesFile(movie) ? 1 : 0;
    if (!found)
        Zero_FSRef(movie);
    return 0;
}

std::string withoutExtension(CFStringRef s)
{
    const std::string text = CFStringToUTF8(s);
    const std::size_t dot = text.rfind('.');
    return dot == std::string::npos ? text : text.substr(0, dot);
}

// The shared head of the combined search's steps: the timeline and its file's path.
struct Start {
    Time_Line__* timeline = nullptr;
    std::string timelinePath;
    SInt32 result = 0;
};

Start start(WindowRef window)
{
    Start s;
    s.timeline = timelineOfWindow(window);
    if (!s.timeline)
        return Start{nullptr, {}, -1};
    const auto path = localPath(s.timeline->timeline_file().url_path_cf);
    if (!path)
        return Start{s.timeline, {}, -3};
    if (!isFile(*path))
        return Start{s.timeline, *path, -6};
    s.timelinePath = *path;
    return s;
}

bool sameFolderStep(Time_Line__& timeline, FSRef* movie)
{
    const auto moviePath = CFRef<CFMutableStringRef>::adopt(
        CFStringCreateMutableCopy(nullptr, 0, timeline.linked_movie_path().get()));
    SInt32 found = 0;
    FILE__SCAN___Same_Folder___for_matching_file__901(timeline.timeline_file().url_path_cf, moviePath.get(), found);
    const auto path = localPath(moviePath.get());
    return found && path && refToFile(*path, movie);
}

bool relativeStep(Time_Line__& timeline, FSRef* movie)
{
    SInt32 noChange = 0;
    CFStringRef moved = nullptr;
    if (FILE__SCAN___for_RELATIVE_Movie_path__901(timeline.timeline_file().url_path_cf,
                                                  timeline.previous_base_path().get(),
                                                  timeline.linked_movie_path().get(), &moved, noChange) != 0)
        return false;
    const Text newPath = Text::adopt(moved);
    const auto path = localPath(newPath.get());
    if (!path || !refToFile(*path, movie))
        return false;
    if (!noChange)
        timeline.set_movie_moved(1);
    return true;
}

bool rememberedPlaceStep(const Time_Line__& timeline, FSRef* movie)
{
    const auto path = localPath(timeline.c_file_ref__linked_Movie().url_path_cf);
    return path && refToFile(*path, movie);
}

// True when the file opens as a movie and a media file that one of its tracks plays is missing.
bool movieDataIsMissing(const std::string& path)
{
    Movie movie = nullptr;
    if (NewMovieFromPath(path, &movie) != noErr)
        return false;
    bool missing = false;
    for (long i = 1; i <= GetMovieTrackCount(movie) && !missing; ++i) {
        Track track = GetMovieIndTrack(movie, i);
        for (long reference = 1; reference <= GetTrackDataRefCount(track) && !missing; ++reference)
            missing = GetTrackDataRefPath(track, reference).empty();
    }
    DisposeMovie(movie);
    return missing;
}

void setInsert(CFMutableStringRef& slot, CFStringRef value)
{
    if (slot)
        CFRelease(slot);
    slot = CFStringCreateMutableCopy(nullptr, 0, value);
}

std::string nameOf(const FSSpec& fss)
{
    return std::string(reinterpret_cast<const char*>(fss.name + 1), fss.name[0]);
}

Text nameText(const FSSpec& fss)
{
    return Text::adopt(CFStringCreateWithPascalString(nullptr, fss.name, kCFStringEncodingMacRoman));
}

// The movie location of the older search: the linked-movie reference's file, else the given one;
// for a timeline inside a package, a movie of that name beside the timeline when the movie is
// missing or in a package itself.
FSSpec olderMovieLocation(const Time_Line__& timeline, const FSSpec& timelineFss, const FSSpec& given)
{
    FSSpec movie = given;
    FSRef ref;
    if (const auto path = localPath(timeline.c_file_ref__linked_Movie().url_path_cf); path && refToFile(*path, &ref))
        FSRef_to_FFSpec(&ref, &movie);
    FSRef timelineRef;
    if (FSpMakeFSRef(&timelineFss, &timelineRef) != noErr || !FILE__Is_Parent_path_a_Movie_Package(&timelineRef))
        return movie;
    FSRef movieRef;
    const bool missing = FSpMakeFSRef(&movie, &movieRef) != noErr;
    if (!missing && !FILE__Is_Parent_path_a_Movie_Package(&movieRef))
        return movie;
    FSSpec beside;
    if (isPlainName(nameOf(movie)) && FSMakeFSSpec(timelineFss.vRefNum, timelineFss.parID, movie.name, &beside) == noErr)
        return beside;
    return movie;
}

// A rectangle given a width (when its right edge is cleared) and a height from the movie's box:
// the height kept when there is one, the width following the box's proportions.
void fitRectToMovie(Rect& rect, Movie movie)
{
    Rect box{};
    GetMovieBox_(movie, &box);
    const SInt32 boxWidth = box.right - box.left;
    const SInt32 boxHeight = box.bottom - box.top;
    if (boxWidth <= 0 || boxHeight <= 0)
        return;
    SInt32 height = rect.bottom - rect.top;
    if (height <= 0)
        height = boxHeight;
    SInt32 width = rect.right - rect.left;
    if (width <= 0)
        width = height * boxWidth / boxHeight;
    rect.right = static_cast<SInt16>(std::min<SInt32>(rect.left + width, 32767));
    rect.bottom = static_cast<SInt16>(std::min<SInt32>(rect.top + height, 32767));
}

// The linked movie as the analyst knows it: a file URL by its path, anything else as it stands.
CFStringRef shownMoviePath(CFStringRef linked)
{
    const auto url = CFRef<CFURLRef>::adopt(linked ? CFURLCreateWithString(nullptr, linked, nullptr) : nullptr);
    const auto scheme = CFRef<CFStringRef>::adopt(url ? CFURLCopyScheme(url.get()) : nullptr);
    if (scheme && CFStringCompare(scheme.get(), CFSTR("file"), kCFCompareCaseInsensitive) == kCFCompareEqualTo)
        return FILE__copy_CFURLString_to_NSString(linked);
    return linked;
}

}  // namespace

SInt32 FILE__SCAN___Same_Folder___for_matching_file__901(CFStringRef timeline_url, CFMutableStringRef movie_path,
                                                         SInt32& found)
{
    found = 0;
    const auto timeline = localPath(timeline_url);
    const auto movie = localPath(movie_path);
    if (!timeline || !movie || !isPlainName(lastComponent(*movie)))
        return -1;
    const std::string candidate = join(folderOf(*timeline), lastComponent(*movie));
    if (isFile(candidate)) {
        CFStringReplaceAll(movie_path, urlStringOf(candidate).get());
        found = 1;
    }
    return 0;
}

CFArrayRef FILE__SCAN___Get_Array_of_GZ_pacakges_in_directory__1103(CFURLRef folder)
{
    const Text path = folder ? Text::adopt(CFURLCopyFileSystemPath(folder, kCFURLPOSIXPathStyle)) : Text();
    const std::vector<std::string> packages = packagesIn(CFStringToUTF8(path.get()));
    if (packages.empty())
        return nullptr;
    CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (const std::string& package : packages)
        CFArrayAppendValue(array, text(package).get());
    return array;
}

bool FILE__Remove_extensions_and_compare_last_component_for_match(CFStringRef a, CFStringRef b, bool containment)
{
    if (!a || !b)
        return false;
    const Text cutA = text(withoutExtension(a));
    const Text cutB = text(withoutExtension(b));
    if (CFStringCompare(cutA.get(), cutB.get(), kCFCompareCaseInsensitive) == kCFCompareEqualTo)
        return true;
    return containment && CFStringGetLength(cutB.get()) > 0 &&
           CFStringFind(cutA.get(), cutB.get(), kCFCompareCaseInsensitive).location != kCFNotFound;
}

CFStringRef KQGetPackageAndFileNameNameFromPath(CFStringRef path)
{
    const std::string s = CFStringToUTF8(path);
    std::vector<std::string> components;
    for (std::size_t from = 0; from <= s.size();) {
        const std::size_t slash = std::min(s.find('/', from), s.size());
        if (slash > from)
            components.push_back(s.substr(from, slash - from));
        from = slash + 1;
    }
    if (components.size() < 2)
        return nullptr;
    return CFStringCreateWithUTF8(components[components.size() - 2] + "/" + components.back());
}

CFStringRef KQGetPackageNameFromPath(CFStringRef path)
{
    static constexpr std::array<const char*, 7> kMarkers = {".GZpkg/", ".WQpkg/", ".ZBpkg/", ".GZrf/",
                                                            ".WQrf/",  ".ZBrf/",  ".Refpg/"};
    const std::string s = CFStringToUTF8(path);
    std::string package;
    for (std::size_t from = 0; from < s.size();) {
        const std::size_t slash = s.find('/', from);
        if (slash == std::string::npos)
            break;
        const std::string component = s.substr(from, slash + 1 - from);
        if (std::any_of(kMarkers.begin(), kMarkers.end(),
                        [&](const char* marker) { return component.find(marker) != std::string::npos; }))
            package = component.substr(0, component.size() - 1);
        from = slash + 1;
    }
    return package.empty() ? nullptr : CFStringCreateWithUTF8(package);
}

SInt32 KQSearchBesideTheTimelineForASourceMovieInAPackageWithTheOriginalPackageNameAndFileName309(
    NSWindow* window, FSRef* movie, SInt32& found)
{
    found = 0;
    const auto a = around(window);
    if (!a)
        return -1;
    const std::string movieName = lastComponent(a->movie);
    const std::string packageName = lastComponent(folderOf(a->movie));
    const bool hit = isPlainName(packageName) && isPlainName(movieName) &&
                     refToFile(join(join(a->folder, packageName), movieName), movie);
    return finish(hit, movie, found);
}

SInt32 KQSearchBesideTheTimelineForASourceMovieInAPackageWithTheOriginalPackageName309(NSWindow* window, FSRef* movie,
                                                                                       SInt32& found)
{
    found = 0;
    const auto a = around(window);
    if (!a)
        return -1;
    const std::string packageName = CFStringToUTF8(Text::adopt(KQGetPackageNameFromPath(text(a->movie).get())).get());
    const std::string package = join(a->folder, packageName);
    const bool hit = isPlainName(packageName) && isFolder(package) && movieInPackage(package, movie);
    return finish(hit, movie, found);
}

SInt32 KQSearchForSourceMovieInAnyPackageBesideTheTimelineWithOriginalMovieFileName309(NSWindow* window,
                                                                                       FSRef* movie, SInt32& found)
{
    found = 0;
    const auto a = around(window);
    if (!a)
        return -1;
    const std::string movieName = lastComponent(a->movie);
    bool hit = false;
    if (isPlainName(movieName)) {
        for (const std::string& package : packagesIn(a->folder))
            if ((hit = refToFile(join(package, movieName), movie)))
                break;
    }
    return finish(hit, movie, found);
}

SInt32 KQSearchForSourceMovieInFirstPackageBesideTheTimeline309(NSWindow* window, FSRef* movie, SInt32& found)
{
    found = 0;
    const auto a = around(window);
    if (!a)
        return -1;
    const std::vector<std::string> packages = packagesIn(a->folder);
    return finish(!packages.empty() && movieInPackage(packages.front(), movie), movie, found);
}

SInt32 FILE__SCAN___if_Timeline_is_not_in_a_package__look_for_package_with_the_same_name_as_the_ORIGINAL_movie_name__or_timeline_name__1103(
    NSWindow* ns_window, WindowRef window, FSRef* movie, SInt32& found)
{
    found = 0;
    const Time_Line__* timeline = timelineOfWindow(ns_window, window);
    const auto timelinePath = timeline ? localPath(timeline->timeline_file().url_path_cf) : std::nullopt;
    FSRef timelineRef;
    if (!timelinePath || FILE__Copy_NSString_to_FSRef(text(*timelinePath).get(), &timelineRef) != 0 ||
        FILE__Is_Parent_a_GZ_PACKAGE__903(&timelineRef, 1))
        return 0;
    const Text timelineText = text(*timelinePath);
    for (const std::string& package : packagesIn(folderOf(*timelinePath))) {
        const Text packageText = text(package);
        if (FILE__Remove_extensions_and_compare_last_component_for_match(timelineText.get(), packageText.get(), false) ||
            FILE__Remove_extensions_and_compare_last_component_for_match(timelineText.get(), packageText.get(), true))
            return finish(movieInPackage(package, movie), movie, found);
    }
    return finish(false, movie, found);
}

SInt32 SOURCE_MOVIE___SEARCH_for_source_movie_FILE_attached_to_Timeline__v2__901(WindowRef window, FSRef* movie,
                                                                                  SInt32& found)
{
    found = 0;
    Zero_FSRef(movie);
    Start s = start(window);
    SInt32 result = s.result;
    if (result == 0) {
        Time_Line__& timeline = *s.timeline;
        SInt32 packageFound = 0;
        const bool hit =
            (timeline.linked_movie_path() && sameFolderStep(timeline, movie)) ||
            (FILE__SCAN___if_Timeline_is_not_in_a_package__look_for_package_with_the_same_name_as_the_ORIGINAL_movie_name__or_timeline_name__1103(
                 timeline.ns_window(), window, movie, packageFound) == 0 &&
             packageFound) ||
            relativeStep(timeline, movie) || rememberedPlaceStep(timeline, movie);
        result = hit ? 0 : -100;
    }
    if (namesFile(movie)) {
        found = 1;
        if (s.timeline)
            s.timeline->c_file_ref__linked_Movie().Fill_in_File_Reference_class_using__fsRef(movie);
    } else {
        Zero_FSRef(movie);
    }
    return result;
}

namespace {

// A movie that is not where its file reference says: the same place on another volume, else, when the user
// may be asked, a movie of its name in the timeline's folder tree (byName is then set). True with
// movie and movieRef naming it.
bool findMovedMovie(const FSSpec& timeline, FSSpec& movie, FSRef& movieRef, bool ask, SInt32& byName)
{
    FSSpec moved = movie;
    if (Scan_Other_vREFNUMS_for_FSSpec_file(&moved) && FSpMakeFSRef(&moved, &movieRef) == noErr && namesFile(&movieRef)) {
        movie = moved;
        return true;
    }
    if (!ask)
        return false;
    Scan_for_Movie_with_NAME(&timeline, 0, movie.name, &moved);
    if (moved.name[0] == 0 || FSpMakeFSRef(&moved, &movieRef) != noErr || !namesFile(&movieRef))
        return false;
    movie = moved;
    byName = 1;
    return true;
}

}  // namespace

SInt32 SOURCE_MOVIE___OPEN_source_Movie_and_attach_to_Timeline__901(NSWindow* ns_window, WindowRef window,
                                                                   const FSRef* movie_file, WindowRef* movie_window,
                                                                   Rect rect)
{
    Time_Line__* timeline = timelineOfWindow(ns_window, window);
    if (!timeline)
        return -1;
    if (!window)
        window = timeline->window_ref();
    QTMovie* qtMovie = namesFile(movie_file) ? QTMOVIE__Open_Movie_from_Disk(movie_file, 1) : nullptr;
    if (!qtMovie)
        return -1;
    timeline->c_file_ref__linked_Movie().Fill_in_File_Reference_class_using__fsRef(movie_file);

    WindowRef movieWindow = nullptr;
    NSWindow* movieNSWindow = nullptr;
    if (Create_new_Source_Movie_Class_Window(movieWindow, movieNSWindow) != 0)
        return -1;
    MoveWindow(movieWindow, rect.left, rect.top, false);
    Source_Movie_Class__* source = nullptr;
    Get_Window_Object_Ptr(movieWindow, &source);
    if (!source)
        return 0;
    HFSUniStr255 name{};
    FSSpec fss{};
    std::ignore = FSGetCatalogInfo(movie_file, kFSCatInfoNone, nullptr, &name, nullptr, nullptr);
    source->movie_file_name = Text::adopt(CFStringCreateWithCharacters(nullptr, name.unicode, name.length));
    if (FSRef_to_FFSpec(movie_file, &fss) == noErr) {
        source->movie_vRefNum = fss.vRefNum;
        source->movie_parID = fss.parID;
    }

    if (timeline->file_version() < kFirstVersionKeepingMovieWidth)
        rect.right = rect.left;
    fitRectToMovie(rect, qtMovie->quickTimeMovie());
    MOVIE_RESIZE__Rescale_Rect_to_be_less_than_Maximum_Screen_Rect__y702(&rect);
    source->QTMOVIE__Attach_Movie_to_Window(qtMovie, source->movie_file_name.get(), rect);
    MoveWindow(movieWindow, rect.left, rect.top, false);
    if (!TIMELINE__g_temp__dont_show_timelines_or_source_movie_windows_when_opening && !timeline->dont_show_windows()) {
        ShowWindow(movieWindow);
        SelectWindow(movieWindow);
    }
    Link_Timeline_and_Source_Movie_Windows(window, movieWindow, 1);
    SetMovieActive(qtMovie->quickTimeMovie(), true);
    MOVIE__Set_Play_Hints__(qtMovie->quickTimeMovie());
    if (movie_window)
        *movie_window = movieWindow;
    return 0;
}

SInt32 SOURCE_MOVIE___SEARCH_for_and_OPEN_movie_attached_to_Timeline___OLD_working_method___901(
    WindowRef window, const FSSpec* timeline_fss, const FSSpec* movie_fss, SInt32 no_dialog, Rect rect,
    SInt32& linked_anew)
{
    linked_anew = 0;
    Time_Line__* timeline = timelineOfWindow(window);
    if (!timeline || !timeline_fss || !movie_fss)
        return -1;
    if (rect.top < kLowestMovieWindowTop) {
        rect.bottom = static_cast<SInt16>(rect.bottom + kLowestMovieWindowTop - rect.top);
        rect.top = kLowestMovieWindowTop;
    }
    FSSpec movie = olderMovieLocation(*timeline, *timeline_fss, *movie_fss);
    FSRef movieRef;
    bool found = isPlainName(nameOf(movie)) && FSpMakeFSRef(&movie, &movieRef) == noErr && namesFile(&movieRef);
    if (!found && isPlainName(nameOf(movie)))
        found = findMovedMovie(*timeline_fss, movie, movieRef, !no_dialog, linked_anew);
    if (found) {
        const std::string folder = lastComponent(folderOf(pathOf(&movieRef)));
        auto setInserts = [&](OSErr error) {
            setInsert(g_Msg_REPLACE_1_cfMut, nameText(movie).get());
            setInsert(g_Msg_REPLACE_2_cfMut, text(std::to_string(error)).get());
            setInsert(g_Msg_REPLACE_3_cfMut, text(folder.empty() ? "unknown" : folder).get());
        };
        if (movieDataIsMissing(pathOf(&movieRef))) {
            setInserts(couldNotResolveDataRef);
            MSG_trans(PSTR("Could not find all the movie data for '**1**' from '**3**'.  The movie data may be on a device "
                           "that is not currently connected, or the movie data may be corrupt or missing.  Error **2**."));
        }
        if (SOURCE_MOVIE___OPEN_source_Movie_and_attach_to_Timeline__901(nullptr, window, &movieRef, nullptr, rect) == 0)
            return 0;
        setInserts(noMovieFound);
        MSG_trans(PSTR("Error making movie from file '**1**' in '**3**'.  Error **2**."));
        return -1;
    }
    if (no_dialog || Locate_Missing_Source_Movie(window, nameText(movie).get(), rect) != 0)
        return -1;
    linked_anew = 1;
    return 0;
}

SInt32 Locate_Missing_Source_Movie(WindowRef window, CFStringRef movie_name, Rect rect)
{
    const Time_Line__* timeline = timelineOfWindow(window);
    if (!timeline)
        return -1;
    CFStringRef path = shownMoviePath(timeline->linked_movie_path().get());
    setInsert(g_Msg_REPLACE_1_cfMut, path ? path : movie_name);
    MSG_trans(PSTR("Cannot find '**1**'.  Please locate it."));
    return Get_ATTACHED_Source_Movie_using_DIALOG_and_Create_Window(window, rect, nullptr);
}

SInt32 Get_ATTACHED_Source_Movie_using_DIALOG_and_Create_Window(WindowRef window, Rect rect, WindowRef* movie_window)
{
    const Time_Line__* timeline = timelineOfWindow(window);
    if (!timeline)
        return -1;
    platform::OpenPanelRequest request;
    if (const auto path = localPath(timeline->timeline_file().url_path_cf))
        request.directory = folderOf(*path);
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    FSRef movie;
    if (!answer.confirmed || !refToFile(answer.path, &movie))
        return -1;
    return SOURCE_MOVIE___OPEN_source_Movie_and_attach_to_Timeline__901(nullptr, window, &movie, movie_window, rect);
}
