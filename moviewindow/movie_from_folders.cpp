#include "moviewindow/movie_from_folders.h"

#include "core/text/cf_strings.h"
#include "core/files/file_paths.h"
#include "core/files/movie_files.h"
#include "core/text/translation.h"
#include "core/files/well_known_folders.h"
#include "movie/movie_saving.h"
#include "movie/qtmovie_files.h"
#include "movie/user_data_text.h"
#include "moviemaking/export/segment_insertion.h"
#include "moviewindow/movie_opening.h"
#include "moviewindow/movie_resizing.h"
#include "platform/appkit/services/local_navigation.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/array.h"
#include "platform/cf/url.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "ui/dialogs/messages.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

constexpr OSType kMovieType = 0x4D6F6F56;        // 'MooV'
constexpr OSType kMoviePartType = 0x4D6F6F50;    // 'MooP'

CFRef<CFStringRef> text(const std::string& utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
}

CFRef<CFURLRef> fileURL(const std::string& path)
{
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text(path).get(), kCFURLPOSIXPathStyle, false));
}

bool hasMovieType(const std::string& path)
{
    FSRef ref{};
    FSCatalogInfo info{};
    if (FILE__Copy_NSString_to_FSRef(text(path).get(), &ref) != 0 ||
        FSGetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info, nullptr, nullptr, nullptr) != noErr)
        return false;
    return info.finderInfo.fileType == kMovieType || info.finderInfo.fileType == kMoviePartType;
}

// The first whole number in the name; none when it holds no digit.
std::optional<unsigned long long> firstNumber(const std::string& name)
{
    const auto digit = std::find_if(name.begin(), name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (digit == name.end())
        return std::nullopt;
    unsigned long long number = 0;
    constexpr unsigned long long kLargest = 100000000000000000ULL;   // longer numbers compare by their first 18 digits
    for (auto it = digit; it != name.end() && std::isdigit(static_cast<unsigned char>(*it)) && number < kLargest; ++it)
        number = number * 10 + static_cast<unsigned>(*it - '0');
    return number;
}

// The movie of the files, written as a reference movie into the temporary folder; empty when the
// files give no movie with a duration or it can't be written.
std::string writeJoinedMovie(const std::vector<std::string>& files, const std::string& name)
{
    const auto urls = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const std::string& file : files)
        CFArrayAppendValue(urls.get(), fileURL(file).get());
    NSSize size{0, 0};
    const auto movie = CFRef<QTMovie*>::adopt(CFArrayGetCount(urls.get()) ? QTMOVIE_Create_from_Array_of_URLs(urls.get(), &size) : nullptr);
    if (!movie || GetMovieDuration(movie->quickTimeMovie()) <= 0)
        return {};
    Delete_Zero_duration_Tracks(movie->quickTimeMovie());
    if (size.width != 0 && size.height != 0) {
        const Rect box{0, 0, static_cast<SInt16>(size.height), static_cast<SInt16>(size.width)};
        SetMovieBox(movie->quickTimeMovie(), &box);
        USER_DATA_TEXT__Set_MOVIE_and_TRACK_Text_info_for_movie_PROPORTIONS(movie.get(), movie->quickTimeMovie(), size.width,
                                                                          size.height);
    }
    MOVIE_RESIZE__MASTER__Resize_Movie_using_USER_DATA_TEXT_information(movie.get(), movie->quickTimeMovie());
    FSRef temporary{};
    if (FILE__Get_or_Create_Application_TEMPORARY_file_directory__809(&temporary) != 0)
        return {};
    fs::path target = fs::path(CFStringToUTF8(FILE__Copy_FSRef_to_NSString(&temporary))) / (name + ".mov");
    for (int n = 2; fs::exists(target); ++n)
        target.replace_filename(name + " " + std::to_string(n) + ".mov");
    if (QTMOVIE__Save_as_Reference_Movie__NSURL(movie.get(), fileURL(target.string()).get()) != 0)
        return {};
    return target.string();
}

}  // namespace

std::vector<std::string> FOLDER__Get_Array_of_movies_in_folder(const std::string& folder)
{
    std::vector<std::string> movies;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string path = it->path().string();
        if (FILE__Extension__Does_String_Contain_Movie_DOT_EXTENSION(text(it->path().filename().string()).get()) ||
            hasMovieType(path))
            movies.push_back(path);
    }
    return movies;
}

void MOVIE__Sort_by_First_Number(std::vector<std::string>& paths)
{
    std::ranges::stable_sort(paths, [](const std::string& a, const std::string& b) {
        const auto na = firstNumber(fs::path(a).filename().string());
        const auto nb = firstNumber(fs::path(b).filename().string());
        return nb && (!na || *na < *nb);
    });
}

std::vector<std::string> FILE__OPEN_PANEL__Choose_folders(const char* title, const char* message, const char* prompt,
                                                         bool packagesAsFolders)
{
    const auto translated = [](const char* english) {
        return CFStringToUTF8(KQTranslate(text(english).get(), CFSTR("folder panel")));
    };
    platform::OpenPanelRequest request;
    platform::kq_useLocalNavigationWithKey(request, KQLocalNavigationLocation1Key);
    request.title = translated(title);
    request.message = translated(message);
    request.prompt = translated(prompt);
    request.chooseFolder = true;
    request.packagesAsFolders = packagesAsFolders;
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    platform::kq_setLocalNavigationWithKey(answer, KQLocalNavigationLocation1Key);
    if (!answer.confirmed || answer.path.empty())
        return {};
    return {answer.path};
}

WindowRef MOVIE__Make_movie_from_folders(const std::vector<std::string>& folders)
{
    std::vector<std::string> files;
    for (const std::string& folder : folders) {
        std::vector<std::string> movies = FOLDER__Get_Array_of_movies_in_folder(folder);
        MOVIE__Sort_by_First_Number(movies);
        files.insert(files.end(), movies.begin(), movies.end());
    }
    const std::string name = folders.empty() ? std::string() : fs::path(folders.front()).filename().string();
    const std::string joined = writeJoinedMovie(files, name.empty() ? std::string("Movie") : name);
    if (joined.empty()) {
        Msg(PSTR("No movies were found"));
        return nullptr;
    }
    return openMovieFileInNewDisplayWindow(text(joined).get());
}

SInt32 MOVIE__Make_movie__from_folder_of_movies()
{
    return MOVIE__Make_movie__from_folder_of_movies_v2_1010();
}

SInt32 MOVIE__Make_movie__from_folder_of_movies_v2_1010()
{
    const std::vector<std::string> folders =
        FILE__OPEN_PANEL__Choose_folders("Choose folder", "Create a movie from a folder of movies", "Make movie", true);
    if (folders.empty())
        return -1;
    MOVIE__Make_movie_from_folders(folders);
    return 0;
}
