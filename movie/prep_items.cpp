#include "movie/prep_items.h"

#include "core/console.h"
#include "core/error_log.h"
#include "core/file_paths.h"
#include "core/window_calls.h"
#include "movie/player/movie_display.h"
#include "platform/cf/string.h"
#include "platform/media/qtmovie.h"

#include <cmath>
#include <string>

namespace {

CFRef<CFMutableArrayRef> newArray()
{
    return CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
}

// The local file the item plays; "" when it has none or it is no regular file.
std::string moviePath(const PREP_Item___ITEM_class& item)
{
    const CFStringRef path = FILE__Copy_FSRef_to_NSString(&item.c_movie_fsRef);
    return path ? CFStringToUTF8(path) : std::string();
}

// Appends the item's stretch of its movie to the end of movie; false when it adds nothing.
bool appendStretch(const PREP_Item___ITEM_class& item, Movie movie)
{
    const double length = item.c_end_time - item.c_start_time;
    const std::string path = moviePath(item);
    if (item.c_pict_flag || length <= 0 || item.c_start_time < 0 || path.empty())
        return false;
    Movie source = nullptr;
    if (NewMovieFromPath(path, &source) != noErr || !source)
        return false;
    const double sourceScale = GetMovieTimeScale(source);
    const double scale = GetMovieTimeScale(movie);
    const TimeValue at = GetMovieDuration(movie);
    const auto in = static_cast<TimeValue>(std::llround(item.c_start_time * sourceScale));
    const auto duration = static_cast<TimeValue>(std::llround(length * sourceScale));
    const OSErr error = InsertMovieSegment(source, movie, in, duration, at);
    Rect box{};
    GetMovieBox(movie, &box);
    if (box.right <= box.left || box.bottom <= box.top) {
        GetMovieBox(source, &box);
        SetMovieBox(movie, &box);
    }
    DisposeMovie(source);
    if (error != noErr)
        return false;
    const double rate = item.c_playback_rate;
    if (rate > 0 && rate < 1) {
        const auto inserted = static_cast<TimeValue>(std::llround(length * scale));
        const auto slowed = static_cast<TimeValue>(std::llround(length / rate * scale));
        for (long n = 1; n <= GetMovieTrackCount(movie); ++n)
            ScaleTrackSegment(GetMovieIndTrack(movie, n), at, inserted, slowed);
    }
    return true;
}

}  // namespace

PREP_Item___ITEM_class::PREP_Item___ITEM_class()
    : c_label_group_paths(newArray()), c_label_texts(newArray()), c_free_texts(newArray())
{
}

PREP_Item___ITEM_class::~PREP_Item___ITEM_class()
{
    if (c_item_pic_H)
        DisposeHandle(c_item_pic_H);
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__Add_Item()
{
    items_.push_back(std::make_unique<PREP_Item___ITEM_class>());
    return Nu_Items();
}

PREP_Item___ITEM_class* PREP_ITEM__Super_Class__::Item(SInt32 number) const
{
    return number >= 1 && number <= Nu_Items() ? items_[static_cast<size_t>(number - 1)].get() : nullptr;
}

Movie PREP_ITEM__Super_Class__::Make_Movie_of_Items() const
{
    Movie movie = NewMovie(0);
    bool any = false;
    for (const auto& item : items_) {
        if (item->c_title_flag && !item->c_pict_flag && item->c_end_time - item->c_start_time <= 0.001)
            continue;   // a title item: titles are not drawn into the movie
        any = appendStretch(*item, movie) || any;
    }
    if (!any) {
        DisposeMovie(movie);
        return nullptr;
    }
    return movie;
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__Create_Movie_from_Items___v2(const FSRef*, NSWindow*& window,
                                                                       WindowRef& windowRef, SInt32, SInt32,
                                                                       CFStringRef)
{
    window = nullptr;
    windowRef = nullptr;
    Movie movie = Make_Movie_of_Items();
    if (!movie)
        return -1;
    NSWindow* host = nullptr;
    WindowRef ref = nullptr;
    if (MOVIE__Create_new_Movie_Display_Class_Window(host, ref, 0) != 0) {
        DisposeMovie(movie);
        return -1;
    }
    Movie_Display_Class__* display = Movie_Display_Object(ref);
    if (!display) {
        DisposeMovie(movie);
        return -1;
    }
    display->variation = MOVIE_DISPLAY_INSTANCE_MOVIE;
    if (NSWindow* source = NSWindow::fromWindowRef(c_source_window))
        WINDOW__Set_Window_Title(host, ref, source->title());
    const auto qtMovie = CFRef<QTMovie*>::adopt(new QTMovie(movie, ""));
    display->QTMOVIE__Attach_Movie_to_Window(qtMovie.get(), movie, 0, 1, nullptr);
    qtMovie->setEditable(true);
    SetMovieActive(movie, true);
    SelectWindow(ref);
    window = host;
    windowRef = ref;
    return 0;
}

void PREP_ITEM__Super_Class__::PREP_ITEM__Show_All(CFStringRef title) const
{
    KQpcn(title);
    for (SInt32 n = 1; n <= Nu_Items(); ++n) {
        const PREP_Item___ITEM_class& item = *Item(n);
        KQpcn(CFSTR("item"));
        KQpc(n);
        KQpc(item.c_start_time, 3);
        KQpc(item.c_end_time, 3);
        KQpc(item.c_title_flag);
        KQpc(item.c_pict_flag);
        KQpc(item.c_row_name ? item.c_row_name.get() : CFSTR(""));
    }
}
