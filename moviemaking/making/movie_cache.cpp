// The movie cache of a preparation list, full durations of the clips' movies, and movie profiles.
#include "movie_cache.h"

#include "core/files/file_paths.h"
#include "core/window_types.h"
#include "movie/movie_display_state.h"
#include "movie/movie_control.h"
#include "movie/prep_items.h"
#include "movie/user_data_text.h"
#include "platform/appkit/views/window.h"
#include "ui/windows/window_registry.h"

#include <cstring>
#include <map>

namespace {

constexpr OSType kProfileKey = 0x50524F46;   // 'PROF'

std::string pathOf(const FSRef& file)
{
    const CFStringRef path = FILE__Copy_FSRef_to_NSString(&file);
    return path ? CFStringToUTF8(path) : std::string();
}

std::string nonZeroBytes(const FSRef& file)
{
    std::string digits;
    for (const UInt8 byte : file.hidden)
        if (byte)
            digits += std::to_string(byte);
    return digits;
}

std::string pascalText(ConstStr255Param text)
{
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string profileOf(WindowRef window)
{
    Movie movie = nullptr;
    QTMovie* qtMovie = nullptr;
    MOVIE__Get_Movie_from_Window(window, movie, qtMovie);
    CFStringRef text = nullptr;
    if (!movie || USER_DATA_TEXT__Get_Movie_Text_cf(movie, kProfileKey, &text) != 0 || !text)
        return {};
    const auto owned = CFRef<CFStringRef>::adopt(text);
    return CFStringToUTF8(owned.get());
}

}  // namespace

Movie PREP_ITEM__Super_Class__::MOVIE_CACHE__Get_Movie_from_Cache___or___Open_Movie_from_Disk(QTMovie** qtMovie,
                                                                                            const FSRef& file,
                                                                                            WindowRef window)
{
    *qtMovie = nullptr;
    if (window) {
        Movie shown = nullptr;
        MOVIE__Get_Movie_from_Window(window, shown, *qtMovie);
        if (shown)
            return shown;
        *qtMovie = nullptr;
    }
    if (!c_Cached_Open_Movie_INDEX)
        return nullptr;
    for (const PrepMovieCacheEntry& entry : *c_Cached_Open_Movie_INDEX)
        if (entry.movie && std::memcmp(&entry.file, &file, sizeof file) == 0) {
            *qtMovie = entry.qtMovie.get();
            return entry.movie;
        }
    const std::string path = pathOf(file);
    Movie movie = nullptr;
    if (path.empty() || NewMovieFromPath(path, &movie) != noErr || !movie)
        return nullptr;
    const auto opened = CFRef<QTMovie*>::adopt(new QTMovie(movie, path));
    MOVIE_CACHE__Add_Movie_Cached_Item(opened.get(), movie, file, 0);
    *qtMovie = opened.get();
    return movie;
}

SInt32 PREP_ITEM__Super_Class__::MOVIE_CACHE__Add_Movie_Cached_Item(QTMovie* qtMovie, Movie movie, const FSRef& file,
                                                                  SInt32 spare)
{
    if ((!qtMovie && !movie) || !c_Cached_Open_Movie_INDEX)
        return 0;
    PrepMovieCacheEntry entry;
    entry.movie = movie;
    entry.qtMovie = CFRef<QTMovie*>::retain(qtMovie);
    entry.file = file;
    entry.spare = spare;
    c_Cached_Open_Movie_INDEX->push_back(std::move(entry));
    return static_cast<SInt32>(c_Cached_Open_Movie_INDEX->size());
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__Remember_Maximum_Movie_Duration_for_each_item()
{
    std::map<std::string, double> durations;
    for (auto& item : items_) {
        if (item->c_max_movie_duration_secs != 0)
            continue;
        const std::string path = pathOf(item->c_movie_FSRef);
        if (const auto known = durations.find(path); known != durations.end()) {
            item->c_max_movie_duration_secs = known->second;
            continue;
        }
        Movie movie = nullptr;
        if (path.empty() || NewMovieFromPath(path, &movie) != noErr || !movie)
            continue;
        const TimeScale scale = GetMovieTimeScale(movie);
        const double seconds = scale ? static_cast<double>(GetMovieDuration(movie)) / scale : 0;
        DisposeMovie(movie);
        item->c_max_movie_duration_secs = seconds;
        durations[path] = seconds;
    }
    return 0;
}

std::string PREP_ITEM__Super_Class__::PREP_ITEM__Profile_Text(Movie movie) const
{
    std::string text = "<DUR> " + std::to_string(GetMovieDuration(movie)) + "</DUR>";
    for (SInt32 n = 1; n <= Nu_Items(); ++n) {
        const PREP_Item___ITEM_class& item = *Item(n);
        text += "<ID> " + std::to_string(n) + " " + pascalText(item.c_unique_instance_ID) + "</ID>";
        text += "<TVst> " + std::to_string(item.c_start_TV) + "</TVst>";
        text += "<TVst> " + std::to_string(item.c_end_TV) + "</TVst>";
        text += "<fs>" + nonZeroBytes(item.c_movie_FSRef) + "</fs>";
    }
    text += "<static>" + std::to_string(c_add_Static_TEXT_movies) + "</static>";
    text += "<items>" + std::to_string(Nu_Items()) + "</items>";
    text += "<WPtr>" + std::to_string(reinterpret_cast<std::uintptr_t>(c_source_window_WPtr_of_instances_if_used)) +
            "</WPtr>";
    text += "<fsrefID>" + nonZeroBytes(c_first_existing_movie_FSRef) + "</fsrefID>";
    return text;
}

void PREP_ITEM__Super_Class__::PREP_ITEM__USER_DATA_TEXT__Create_Profile_to_uniqely_identify_this_instance_Movie(
    Movie movie) const
{
    if (!movie)
        return;
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(PREP_ITEM__Profile_Text(movie)));
    USER_DATA_TEXT__Set_Movie_Text(movie, kProfileKey, text.get());
}

SInt32 MOVIE_DISPLAY___Does_Another_Movie_Display_Window_Have_the_Same_Movie_Profile(WindowRef window, WindowRef& other,
                                                                                   SInt32 bottomMost)
{
    other = nullptr;
    if (windowType_F(window) != MOVIE_DISPLAY_WINDOW)
        return 0;
    const std::string profile = profileOf(window);
    if (profile.empty())
        return 0;
    const SInt32 kind = MOVIE__Display_Kind(window);
    for (NSWindow* candidate : NSWindow::orderedWindows()) {
        const WindowRef ref = candidate->windowRef_();
        if (ref == window || windowType_F(ref) != MOVIE_DISPLAY_WINDOW || MOVIE__Display_Kind(ref) != kind ||
            profileOf(ref) != profile)
            continue;
        other = ref;
        if (!bottomMost)
            return 0;
    }
    return 0;
}

SInt32 MOVIE_DISPLAY___Dispose_BOTTOM_Movie_Display_window_with_the_same_Movie_PROFILE(WindowRef window)
{
    WindowRef other = nullptr;
    MOVIE_DISPLAY___Does_Another_Movie_Display_Window_Have_the_Same_Movie_Profile(window, other, 1);
    if (NSWindow* host = NSWindow::fromWindowRef(other))
        host->close();
    return 0;
}
