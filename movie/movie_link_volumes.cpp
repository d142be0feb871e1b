#include "movie/movie_link_volumes.h"

#include "core/text/cf_strings.h"
#include "core/console.h"
#include "core/error_log.h"
#include "core/files/file_existence.h"
#include "core/files/file_paths.h"
#include "core/event_pump.h"
#include "core/input_state.h"
#include "core/text/translation.h"
#include "movie/link_search_progress_window.h"
#include "movie/movie_link_search.h"
#include "movie/prep_items.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/url.h"
#include "platform/toolbox/volumes.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

CFRef<CFMutableStringRef> sg_matching_URL_found_cfMut;
SInt32 sg_count_files_scanned = 0;
SInt32 s_recursion_level = 0;

namespace {

constexpr long kMostVolumeIndexes = 300;
constexpr std::size_t kLongestConsoleLine = 2005;
// The system's applications, trash, library and system folders.
constexpr std::array<OSType, 4> kSkippedSystemFolders{0x61707073, 0x74727368, 0x646C6962, 0x6D616373};
constexpr std::array<const char*, 6> kSkippedFolderNames{"System",  "Applications",     "Developer",
                                                         "Library", "Previous Systems", "User Guides And Information"};

CFRef<CFStringRef> text(const std::string& utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
}

// The item's file URL string, percent escapes made; a folder's ends in "/".
std::string fileURLStringOf(const std::string& path, bool folder)
{
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text(path).get(), kCFURLPOSIXPathStyle, folder));
    return url ? CFStringToUTF8(CFURLGetString(url.get())) : std::string();
}

std::string unescaped(CFStringRef escaped)
{
    const auto plain = CFRef<CFStringRef>::adopt(CFURLCreateStringByReplacingPercentEscapes(nullptr, escaped, CFSTR("")));
    return plain ? CFStringToUTF8(plain.get()) : std::string();
}

// Whether the walk must not enter the folder; invisible is its Finder flag.
bool skippedFolder(const std::string& name, bool invisibleFlag)
{
    if (name.empty())
        return false;
    const bool invisible = (name.size() >= 2 && name.front() == '.') || invisibleFlag;
    const CFRef<CFStringRef> folderName = text(name);
    for (OSType type : kSkippedSystemFolders)
        if (FILE__DONT_SCAN_this_folder_Check_OS_Folder_Type(type, folderName.get()))
            return true;
    for (const char* english : kSkippedFolderNames)
        if (FILE__DONT_SCAN_this_folder_Check_Folder_Name(folderName.get(), text(english).get()))
            return true;
    return invisible;
}

// The volume and Finder flags of the item; nothing when they can't be read.
std::optional<FSCatalogInfo> catalogInfoOf(const std::string& path)
{
    FSRef ref{};
    FSCatalogInfo info{};
    if (FILE__Copy_NSString_to_FSRef(text(path).get(), &ref) != 0 ||
        FSGetCatalogInfo(&ref, kFSCatInfoVolume | kFSCatInfoFinderInfo, &info, nullptr, nullptr, nullptr) != noErr)
        return std::nullopt;
    return info;
}

bool matchSet()
{
    return static_cast<bool>(sg_matching_URL_found_cfMut);
}

void walk(const fs::path& folder, FSVolumeRefNum volume, SInt32 maxDepth, const std::string& searchText)
{
    if (matchSet() || Escape_Key() || g_SKIP_Scanning__current_volume || g_STOP_Scanning__for_movie_links)
        return;
    core::handleNextEvent(0.0001);
    if (s_recursion_level >= maxDepth)
        return;
    ++s_recursion_level;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (sg_count_files_scanned > kMovieLinkSearchMostItems - 1 || matchSet())
            break;
        ++sg_count_files_scanned;
        std::error_code statError;
        const bool isFolder = it->is_directory(statError) && !it->is_symlink(statError);
        const std::string address = fileURLStringOf(it->path().string(), isFolder);
        const std::size_t at = address.find(searchText);
        if (at != std::string::npos && at > 0 && address[at - 1] == '/') {
            sg_matching_URL_found_cfMut = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text(address).get()));
            break;
        }
        if (!isFolder)
            continue;
        const std::optional<FSCatalogInfo> info = catalogInfoOf(it->path().string());
        if (info && info->volume == volume &&
            !skippedFolder(it->path().filename().string(), (info->finderInfo.finderFlags & kIsInvisible) != 0))
            walk(it->path(), volume, maxDepth, searchText);
    }
    s_recursion_level = std::max<SInt32>(0, s_recursion_level - 1);
}

void walkFolder(const std::string& folder, SInt32 maxDepth, CFStringRef searchText)
{
    const std::optional<FSCatalogInfo> info = catalogInfoOf(folder);
    if (!searchText || CFStringGetLength(searchText) == 0 || !info)
        return;
    walk(folder, info->volume, maxDepth, CFStringToUTF8(searchText));
}

// The volume of a file URL string: 0 when it can't be read.
OSErr volumeOfAddress(CFStringRef address, VolumeParameters& volume)
{
    FSRef ref{};
    if (const SInt32 error = FILE__Get_FSRef_from_CFURLString(address, &ref); error != 0)
        return static_cast<OSErr>(error);
    NSString* path = FILE__Copy_FSRef_to_NSString(&ref);
    return GetVolumeParametersForPath(CFStringToUTF8(path), &volume);
}

void drawSearchMessage(const std::string& volume, const std::string& searchText)
{
    const auto plain = text(searchText);
    const std::string message = CFStringToUTF8(KQTranslate(CFSTR("Searching"), CFSTR("movie link search"))) + ":  " + volume +
                                "  " + CFStringToUTF8(KQTranslate(CFSTR("for"), CFSTR("movie link search"))) + " '" +
                                unescaped(plain.get()) + "'";
    DIALOG__progress_bar__Draw_Message_in_front_window(text(message).get());
}

// Makes *found from the match and forgets the match. The status of making the reference.
SInt32 takeMatch(FSRef* found)
{
    const SInt32 error = FILE__Get_FSRef_from_CFURLString(sg_matching_URL_found_cfMut.get(), found);
    if (error != 0)
        Bug(CFSTR("Failed to make a reference from the movie found"));
    sg_matching_URL_found_cfMut = {};
    return error;
}

}  // namespace

SInt32 FILE__DONT_SCAN_this_folder__when_searching_for_movies(const FSRef* folder)
{
    NSString* path = folder ? FILE__Copy_FSRef_to_NSString(folder) : nullptr;
    if (!path)
        return 0;
    FSCatalogInfo info{};
    const bool invisible = FSGetCatalogInfo(folder, kFSCatInfoFinderInfo, &info, nullptr, nullptr, nullptr) == noErr &&
                           (info.finderInfo.finderFlags & kIsInvisible) != 0;
    return skippedFolder(fs::path(CFStringToUTF8(path)).filename().string(), invisible) ? 1 : 0;
}

OSErr FILE__Get_CFString_OS_Folder_Name(OSType folderType, CFStringRef* name)
{
    *name = nullptr;
    FSRef folder{};
    if (const OSErr error = FSFindFolder(kOnAppropriateDisk, folderType, false, &folder); error != noErr)
        return error;
    NSString* path = FILE__Copy_FSRef_to_NSString(&folder);
    if (!path)
        return fnfErr;
    *name = CFStringCreateWithUTF8(fs::path(CFStringToUTF8(path)).filename().string());
    return noErr;
}

SInt32 FILE__DONT_SCAN_this_folder_Check_OS_Folder_Type(OSType folderType, CFStringRef name)
{
    CFStringRef systemName = nullptr;
    std::ignore = FILE__Get_CFString_OS_Folder_Name(folderType, &systemName);
    const auto held = CFRef<CFStringRef>::adopt(systemName);
    return held && name && CFStringCompare(held.get(), name, 0) == kCFCompareEqualTo ? 1 : 0;
}

SInt32 FILE__DONT_SCAN_this_folder_Check_Folder_Name(CFStringRef name, CFStringRef english)
{
    if (!name || !english)
        return 0;
    if (CFStringCompare(name, english, 0) == kCFCompareEqualTo)
        return 1;
    NSString* translated = KQTranslate(english, CFSTR("folder name"));
    return translated && CFStringCompare(name, translated, 0) == kCFCompareEqualTo ? 1 : 0;
}

SInt32 FILE__Recursively_Search_All_files_in_directory(const FSRef* folder, SInt32 maxDepth, CFStringRef searchText)
{
    NSString* path = folder ? FILE__Copy_FSRef_to_NSString(folder) : nullptr;
    if (path)
        walkFolder(CFStringToUTF8(path), maxDepth, searchText);
    return 0;
}

namespace {

SInt32 s_show_recursion_level = 0;

void showWalk(const fs::path& folder, FSVolumeRefNum volume, SInt32 maxDepth, const std::string& text)
{
    if (Escape_Key() || s_show_recursion_level >= maxDepth)
        return;
    ++s_show_recursion_level;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code statError;
        const bool isFolder = it->is_directory(statError) && !it->is_symlink(statError);
        const std::string address = fileURLStringOf(it->path().string(), isFolder);
        const bool marked = !text.empty() && address.find(text) != std::string::npos;
        Show_cStr(((marked ? "*** " : "") + std::string(static_cast<std::size_t>(s_show_recursion_level), ' ') + address).c_str(), 1);
        if (!isFolder)
            continue;
        const std::optional<FSCatalogInfo> info = catalogInfoOf(it->path().string());
        if (info && info->volume == volume &&
            !skippedFolder(it->path().filename().string(), (info->finderInfo.finderFlags & kIsInvisible) != 0))
            showWalk(it->path(), volume, maxDepth, text);
    }
    s_show_recursion_level = std::max<SInt32>(0, s_show_recursion_level - 1);
}

}  // namespace

SInt32 FILE__Show_All_files_in_directory(const FSRef* folder, SInt32 maxDepth, CFStringRef text)
{
    NSString* path = folder ? FILE__Copy_FSRef_to_NSString(folder) : nullptr;
    const std::optional<FSCatalogInfo> info = path ? catalogInfoOf(CFStringToUTF8(path)) : std::nullopt;
    if (info)
        showWalk(CFStringToUTF8(path), info->volume, maxDepth, CFStringToUTF8(text));
    return 0;
}

SInt32 FILE__SCAN_All_files_in_FSVolumeRefNum(FSVolumeRefNum volume, SInt32 maxDepth, CFStringRef searchText)
{
    VolumeParameters parameters;
    if (GetVolumeParameters(volume, &parameters) == noErr)
        walkFolder(parameters.mountPoint, maxDepth, searchText);
    return 0;
}

OSErr FILE__Get_FSVolumeRefNum_FSRef(const FSRef* ref, SInt32* volume)
{
    *volume = 0;
    FSCatalogInfo info{};
    const OSErr error = FSGetCatalogInfo(ref, kFSCatInfoVolume, &info, nullptr, nullptr, nullptr);
    if (error == noErr)
        *volume = info.volume;
    return error;
}

SInt32 FILE__Get_MOVIE_FSRef__by_searching_Same_Volume_as_the_file__711(CFStringRef rootFile, CFStringRef stored,
                                                                       FSRef* found, SInt32)
{
    *found = FSRef{};
    for (CFStringRef address : {rootFile, stored}) {
        if (!address) {
            Bug(CFSTR("Movie link search without an address"));
            return -1;
        }
        if (CFStringGetLength(address) == 0)
            return -2;
    }
    VolumeParameters volume;
    if (const OSErr error = volumeOfAddress(rootFile, volume); error != noErr)
        return error;
    const std::string searchText = FILE__Movie_Link_Search_Text(stored);
    if (searchText.empty()) {
        Bug(CFSTR("Failed to get file path components"));
        return -1;
    }
    drawSearchMessage(volume.name, searchText);
    sg_count_files_scanned = 0;
    sg_matching_URL_found_cfMut = {};
    walkFolder(volume.mountPoint, kMovieLinkSearchDepth, text(searchText).get());
    if (!matchSet())
        return -1;
    const SInt32 error = takeMatch(found);
    if (!FILE__Does_File_or_Folder_Exist_FSRef(found))
        return fnfErr;
    return error;
}

SInt32 FILE__Get_MOVIE_FSRef__by_searching_ALL_Volumes_except_volumne_containing_root_the_file__711(
    CFStringRef rootFile, CFStringRef stored, FSRef* found, SInt32)
{
    *found = FSRef{};
    const std::string searchText = FILE__Movie_Link_Search_Text(stored);
    VolumeParameters rootVolume;
    const OSErr rootError = rootFile ? volumeOfAddress(rootFile, rootVolume) : paramErr;
    sg_count_files_scanned = 0;
    sg_matching_URL_found_cfMut = {};
    if (rootError != noErr)
        return rootError;
    OSErr status = noErr;
    for (long index = 1; index <= kMostVolumeIndexes && !matchSet(); ++index) {
        VolumeParameters volume;
        status = GetIndVolumeParameters(index, &volume);
        if (status != noErr)
            break;
        g_SKIP_Scanning__current_volume = 0;
        drawSearchMessage(volume.name, searchText);
        if (volume.vRefNum == rootVolume.vRefNum)
            continue;
        const std::string line = "Scanning volume " + volume.name + " for movie: '" + unescaped(text(searchText).get()) + "'";
        std::fputs((line.substr(0, kLongestConsoleLine) + "\r").c_str(), stdout);
        walkFolder(volume.mountPoint, kMovieLinkSearchDepth, text(searchText).get());
    }
    if (matchSet())
        return takeMatch(found);
    return status;
}

SInt32 Scan_Other_vREFNUMS_for_FSSpec_file(FSSpec* spec)
{
    if (!spec || spec->vRefNum == 0 || spec->parID == 0)
        return 0;
    FSSpec folderSpec{};
    FSRef folder{};
    VolumeParameters own;
    if (FSMakeFSSpec(spec->vRefNum, spec->parID, nullptr, &folderSpec) != noErr || FSpMakeFSRef(&folderSpec, &folder) != noErr ||
        GetVolumeParameters(spec->vRefNum, &own) != noErr)
        return 0;
    NSString* folderPath = FILE__Copy_FSRef_to_NSString(&folder);
    const fs::path below = fs::path(CFStringToUTF8(folderPath)).lexically_relative(own.mountPoint);
    const std::string name(reinterpret_cast<const char*>(spec->name + 1), spec->name[0]);
    for (long index = 1; index <= kMostVolumeIndexes; ++index) {
        VolumeParameters volume;
        if (GetIndVolumeParameters(index, &volume) != noErr)
            return 0;
        if (volume.vRefNum == spec->vRefNum)
            continue;
        const fs::path candidate = fs::path(volume.mountPoint) / below / name;
        FSRef ref{};
        FSSpec moved{};
        if (FILE__Copy_NSString_to_FSRef(text(candidate.string()).get(), &ref) == 0 &&
            FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &moved, nullptr) == noErr) {
            *spec = moved;
            return 1;
        }
    }
    return 0;
}

namespace {

constexpr SInt32 kNameSearchMostItems = 30000;
constexpr SInt32 kNameSearchDeepest = 12;
constexpr OSType kMovieFileType = 0x4D6F6F56;   // 'MooV'
constexpr OSType kMoviePartType = 0x4D6F6F50;   // 'MooP'

struct NameSearch {
    SInt32 count = 0;
    bool stop = false;
    SInt32 depth = 0;
};
NameSearch nameSearch;

bool isMovieFile(const std::string& path, const std::string& name)
{
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".mov") == 0)
        return true;
    FSRef ref{};
    FSCatalogInfo info{};
    return FILE__Copy_NSString_to_FSRef(text(path).get(), &ref) == 0 &&
           FSGetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info, nullptr, nullptr, nullptr) == noErr &&
           (info.finderInfo.fileType == kMovieFileType || info.finderInfo.fileType == kMoviePartType);
}

// The user's answer for a movie of the name found in the folder: 0 link, 1 stop, 2 go on.
int askToLink(const std::string& name, const std::string& folder)
{
    const auto translated = [](const char* english) { return CFStringToUTF8(KQTranslate(text(english).get(), CFSTR("movie search"))); };
    std::string message = translated("The movie '**1**' was not found where it was last located.  A movie with the name "
                                     "'**1**' was found in folder '**2**'.  Do you wish to link to this movie?");
    const std::string shownFolder = folder.size() > 250 ? std::string() : folder;
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"**1**", name}, {"**2**", shownFolder}})
        for (std::size_t at = message.find(mark); at != std::string::npos; at = message.find(mark, at + value.size()))
            message.replace(at, mark.size(), value);
    platform::Alert alert;
    alert.messageText = message;
    alert.buttons = {translated("Yes"), translated("No"), translated("Continue search")};
    return platform::prompts().runAlert(alert);
}

void searchByName(const fs::path& folder, const std::string& name, FSSpec* found)
{
    *found = FSSpec{};
    if (nameSearch.stop)
        return;
    ++nameSearch.depth;
    if (Escape_Key()) {
        --nameSearch.depth;
        return;
    }
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code statError;
        if (it->is_directory(statError) && !it->is_symlink(statError)) {
            if (nameSearch.stop || nameSearch.count > kNameSearchMostItems)
                break;
            ++nameSearch.count;
            if (nameSearch.depth <= kNameSearchDeepest)
                searchByName(it->path(), name, found);
            if (nameSearch.stop)
                break;   // an answer ends every folder's walk up the tree
            continue;
        }
        if (nameSearch.count > kNameSearchMostItems)
            break;
        ++nameSearch.count;
        if (it->path().filename().string() != name || !isMovieFile(it->path().string(), name))
            continue;
        const int answer = askToLink(name, folder.string());
        if (answer == 0) {
            nameSearch.stop = true;
            FSRef ref{};
            if (FILE__Copy_NSString_to_FSRef(text(it->path().string()).get(), &ref) == 0)
                std::ignore = FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, found, nullptr);
        } else if (answer == 1) {
            nameSearch.stop = true;
        }
        if (nameSearch.stop)
            break;
    }
    nameSearch.depth = std::max<SInt32>(0, nameSearch.depth - 1);
}

}  // namespace

SInt32 Scan_Recursively_for_Movie_with_NAME(const FSRef* folder, long, ConstStr255Param movieName, FSSpec* found)
{
    NSString* path = folder ? FILE__Copy_FSRef_to_NSString(folder) : nullptr;
    if (!path || !movieName || !found) {
        if (found)
            *found = FSSpec{};
        return 0;
    }
    const std::string name(reinterpret_cast<const char*>(movieName + 1), movieName[0]);
    searchByName(CFStringToUTF8(path), name, found);
    return 0;
}

SInt32 Scan_for_Movie_with_NAME(const FSSpec* timeline, long unused, ConstStr255Param movieName, FSSpec* found)
{
    *found = FSSpec{};
    FSSpec folderSpec{};
    FSRef folder{};
    nameSearch = NameSearch{};
    if (timeline && FSMakeFSSpec(timeline->vRefNum, timeline->parID, nullptr, &folderSpec) == noErr &&
        FSpMakeFSRef(&folderSpec, &folder) == noErr)
        Scan_Recursively_for_Movie_with_NAME(&folder, unused, movieName, found);
    return 0;
}
