// The database export of a preparation list: its clips cut into one movie in memory, and its clips
// as instances of the database timeline.
#include "database_list.h"

#include "core/files/file_extensions.h"
#include "core/files/file_paths.h"
#include "core/window_services.h"
#include "core/text/translation.h"
#include "segment_appending.h"
#include "movie/movie_box.h"
#include "movie/movie_handles.h"
#include "movie/movie_info.h"
#include "movie/movie_resize.h"
#include "movie/prep_items.h"
#include "movie/user_data_text.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/views/window.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/dialogs/messages.h"
#include "ui/dialogs/ns_progress_window.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr double kEventsPerClip = 0.1;
constexpr double kEventsBeforeClip = 0.01;
constexpr const char* kSeparator = "       ";

// The made movie's picture: the largest source height, the width from the ratio, divided among
// the side-by-side tracks; recorded as its proportions and cell size.
void shapeMovie(QTMovie* qtMovie, Movie movie, double ratio)
{
    USER_DATA_TEXT__ZOOM_TRACK__Turn_OFF_Zooming_for_all_tracks(movie);
    MOVIE_RESIZE__Rescale_all_Track_Dimensions_to_largest_SOURCE_Dimensions_and_USER_PROPORTION_info(qtMovie, movie);
    SInt32 width = 0, height = 0, across = 0, down = 0;
    MOVIE_RESIZE__Get_Largest_Source_Media_Width_and_Height(movie, &width, &height);
    width = static_cast<SInt32>(std::trunc(height * ratio));
    USER_DATA_TEXT__Get_MAXIUMUM_Horizontal_and_Vertical_Spliced_Tracks_Layout(movie, &across, &down);
    width = width / std::max<SInt32>(across, 1) * std::max<SInt32>(down, 1);
    if (width <= 0 || height <= 0)
        return;
    USER_DATA_TEXT__Set_MOVIE_and_TRACK_Text_info_for_movie_PROPORTIONS(qtMovie, movie, width, height);
    USER_DATA_TEXT__Set_STANDARD_Rescaled_PIXEL_Size_for_Single_Track(movie, width, height);
    const Rect box{0, 0, static_cast<SInt16>(height), static_cast<SInt16>(width)};
    SetMovieBox_(movie, &box);
}

void appendCFString(CFMutableStringRef text, CFStringRef part)
{
    if (part)
        CFStringAppend(text, part);
}

}  // namespace

SInt32 KQSetDBProgressString(NS_Progress_Window__* window, SInt32 clipNumber, const PREP_Item___ITEM_class* clip,
                             QTMovie* building)
{
    if (!window || !clip || !window->controller())
        return -1;
    std::string text = CFStringToUTF8(KQTranslate(CFSTR("Instances"), nullptr)) + ": " + std::to_string(clipNumber) + kSeparator;
    if (NSString* path = FILE__Copy_FSRef_to_NSString(&clip->c_movie_FSRef)) {
        text += CFStringToUTF8(path);
        if (building)
            text += kSeparator + CFStringToUTF8(KQTranslate(CFSTR("Tracks"), nullptr)) + ": "
                    + std::to_string(GetMovieTrackCount(building->quickTimeMovie()));
    }
    window->controller()->setCustomText(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
    return 0;
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__DB__Create_Simple_Movie_Display_in_Memory_from_simple_PREP_Items__1003(
    QTMovie** qtMovie, Movie* movie, Rect* box, bool forceNewTracks)
{
    *qtMovie = nullptr;
    *movie = nullptr;
    *box = Rect{};
    auto made = CFRef<QTMovie*>::adopt(QTMOVIE__New_Movie(false));
    if (!made)
        return 0;
    NS_Progress_Window__ progress;
    if (NSWindow* window = progress.window())
        window->setTitle(KQTranslate(CFSTR("Preparing database"), nullptr));
    const auto cancelled = [&progress] { return progress.controller() && progress.controller()->has_cancel_button_been_clicked(); };
    const SInt32 count = Nu_Items();
    for (SInt32 number = 1; number <= count && !cancelled(); ++number) {
        PREP_Item___ITEM_class* clip = Item(number);
        if (!clip)
            continue;
        progress.Set_Progress_Indicator_value(static_cast<double>(number) / count);
        KQSetDBProgressString(&progress, number, clip, made.get());
        platform::eventPump().sleep(kEventsBeforeClip);
        QTMovie* sourceObject = nullptr;
        Movie source = MOVIE_CACHE__Get_Movie_from_Cache___or___Open_Movie_from_Disk(&sourceObject, clip->c_movie_FSRef, nullptr);
        if (source) {
            USER_DATA_TEXT__ZOOM_TRACK__Turn_OFF_Zooming_for_all_tracks(source);
            GetMovieBox_(source, box);
            if (forceNewTracks)
                KQMovieAppendMovieSegmentToMovieAndForeceNewTracks(sourceObject, made.get(), source, made->quickTimeMovie(),
                                                                    clip->c_start_secs, clip->c_end_secs);
            else
                MOVIE__Append_Movie_segment_to_Movie(sourceObject, made.get(), source, made->quickTimeMovie(),
                                                     clip->c_start_secs, clip->c_end_secs);
        }
        platform::eventPump().sleep(kEventsPerClip);
    }
    MOVIE_CACHE__Clear_and_Dispose_All();
    if (cancelled() || GetMovieDuration(made->quickTimeMovie()) == 0)
        return 0;
    progress.Set_Progress_Indicator_value(1);
    shapeMovie(made.get(), made->quickTimeMovie(), MOVIE__Get_Ideal_movie_ratio(*box));
    *box = Rect{0, 0, static_cast<SInt16>(box->bottom - box->top), static_cast<SInt16>(box->right - box->left)};
    *movie = made->quickTimeMovie();
    *qtMovie = made.release();
    return 0;
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__DB__Add_Instances_to_Timeline(WindowRef window, double insertTime, double margin)
{
    Time_Line__* timeline = window ? Class_TiLi(window) : nullptr;
    if (!timeline)
        return -1;
    double at = insertTime;
    for (SInt32 number = 1; number <= Nu_Items(); ++number) {
        const PREP_Item___ITEM_class* clip = Item(number);
        if (!clip)
            continue;
        const double length = clip->c_end_secs - clip->c_start_secs;
        const SInt32 row = clip->c_row_Name_cf ? timeline->Get_or_Add_row_with_Name_cf(clip->c_row_Name_cf.get()) : 0;
        if (row > 0) {
            timeline->Set_Row_Colour_v2(row, clip->c_row_colour);
            const SInt32 instance = timeline->Add_Instance(row, at + margin, at + length - margin, 0, 0);
            for (SInt32 i = 1; i <= clip->c_label_groups.GArray_Nu_Items(); ++i) {
                const CFArrayRef path = clip->c_label_groups.GArray_Get_Item_CFMutableArrayRef_Ptr(i);
                if (path && CFArrayGetCount(path) > 0)
                    timeline->XLABEL__Add_CF_Array(row, instance, nullptr, 1, 0, 0, path);
            }
            instance_STRUCT* record = timeline->Get_instance_struct_Handle(row, instance);
            for (SInt32 i = 1; record && i <= clip->c_free_texts.GArray_Nu_Items(); ++i) {
                const CFStringRef text = clip->c_free_texts.GArray_Get_Item_cfStr_Ptr(i);
                if (!text || CFStringGetLength(text) == 0)
                    continue;
                if (!record->free_text)
                    record->free_text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
                else if (CFStringGetLength(record->free_text.get()) > 0)
                    CFStringAppend(record->free_text.get(), CFSTR(" "));
                appendCFString(record->free_text.get(), text);
            }
        }
        at += length;
    }
    return 0;
}

SInt32 PREP_ITEM__DB__Close_Data_Base_if_already_open_and_saved(const FSRef* database)
{
    const auto url = CFRef<CFStringRef>::adopt(FILE__CFURLCreateString_from_fsRef(database, 0));
    for (NSWindow* window : NSWindow::windows()) {
        const WindowRef ref = window->windowRef_();
        Time_Line__* timeline = ref ? Class_TiLi(ref) : nullptr;
        if (!url || !timeline || !timeline->timeline_file().url_path_cf || !CFEqual(timeline->timeline_file().url_path_cf, url.get()))
            continue;
        if (timeline->changed_since_save()) {
            const auto package = CFRef<CFStringRef>::adopt(FILE__Get_Parent_directory_without_extension(database));
            Set_Message_Insert(g_Msg_REPLACE_1_cfMut, package.get());
            Msg(PSTR("'**1**' is already open with unsaved changes.  Please save changes or close this file before continuing."));
            return -4;
        }
        WINDOW__Close_Dispose_Window(ref);
        return 0;
    }
    return 0;
}
