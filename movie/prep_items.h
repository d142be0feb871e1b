// The preparation list of a movie made from clips: the ordered clips (items), the options of the
// movie to be made and the cache of opened source movies. A command creates a list, fills it, sets
// its options, hands it to the movie builder and destroys it. Items are addressed from 1; breaking
// only appends; an item whose start or end is kPrepItemDeletedTime or later is skipped by the builder.
// Start and end are seconds of the source movie until the builder's chapter shuffle.
//
// Operations on the list (moviemaking/making/prep_list.cpp), the movie cache (movie_cache.cpp), the
// builder (movie_from_list.cpp, presenting.cpp) and the made movie's timeline
// (made_movie_timeline.cpp). Main thread only; nothing throws.
#pragma once

#include "core/typed_array.h"
#include "platform/cf/array.h"
#include "platform/cf/base.h"
#include "platform/cf/string.h"
#include "platform/media/movie.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class NSWindow;
class KQDrawing;
class QTMovie;

inline constexpr double kPrepItemDeletedTime = 36'000'000.0;

// The string items of a clip's list (its labels or free texts), in order.
std::vector<std::string> PREP_ITEM__Strings(const ARRAY_Generic& list);
// Appends a copy of every string item of the source list.
void PREP_ITEM__Append_Strings(ARRAY_Generic& to, const ARRAY_Generic& from);

// The reorganise options of a build.
enum : SInt32 {
    kPrepBreakOverlaps = 10,     // overlaps broken, clips ordered by start
    kPrepListOrder = 11,         // clips one after the other in list order
    kPrepSelectionOrder = 12,    // clips in the order of selection
};

// Set by the per-row movie export: the title of the next made movie's window.
extern CFStringRef g_PREP_ITEM__override_movie_Title_cf;
// Set by the scan for movie links to stop it, or to skip the current volume; cleared by every new list.
extern SInt32 g_STOP_Scanning__for_movie_links;
extern SInt32 g_SKIP_Scanning__current_volume;
// Set while a movie is being made from the items.
extern bool sg_dont_recurse__MAKE_MOVIE_v3___Handle_Click_in_Play_Button_MO;

class PREP_Item___ITEM_class {
public:
    PREP_Item___ITEM_class();
    ~PREP_Item___ITEM_class();
    PREP_Item___ITEM_class(const PREP_Item___ITEM_class&) = delete;
    PREP_Item___ITEM_class& operator=(const PREP_Item___ITEM_class&) = delete;

    // Sets the drawing shown over the clip (retained) and whether its background shows.
    void setDrawing(KQDrawing* drawing, bool showBackground);
    bool is_deleted() const { return c_start_secs >= kPrepItemDeletedTime || c_end_secs >= kPrepItemDeletedTime; }

    SInt32 c_item_number = 0;
    SInt32 c_instance_number = 0;
    SInt32 c_selection_order = 0;
    double c_start_secs = 0;
    double c_end_secs = 0;
    double c_source_start_secs = -1;
    double c_source_end_secs = -1;
    ARRAY_Generic c_label_groups;   // per label, its list of group names
    ARRAY_Generic c_labels;         // strings
    ARRAY_Generic c_free_texts;     // strings
    Str255 c_row_Name_pStr{};
    CFRef<CFMutableStringRef> c_row_Name_cf;
    RGBColor c_row_colour{50000, 50000, 50000};
    TimeValue c_start_TV = 0;
    TimeValue c_end_TV = 0;
    TimeValue c_insert_start_TV = 0;
    TimeValue c_insert_end_TV = 0;
    SInt64 c_static_frame_start_TV = 0;
    SInt64 c_static_frame_end_TV = 0;
    FSRef c_movie_FSRef{};
    WindowRef c_source_movie_window = nullptr;
    double c_max_movie_duration_secs = 0;
    SInt32 c_FSRef_group = 0;
    SInt32 c_FSRef_subgroup = 0;
    CFRef<CFMutableStringRef> c_drawing_data;
    Str255 c_unique_instance_ID{};
    SInt32 c_add_title = 0;
    Handle c_item_pic_H = nullptr;   // owned
    double c_custom_PIC_duration = 0;
    SInt32 c_not_instance_clip = 0;
    double c_custom_playback_rate = 0;
    UInt8 c_is_drawing_item = 0;
    CFRef<KQDrawing*> c_drawing;
    UInt8 c_broken = 0;
    UInt8 c_show_drawing_background = 0;
    // Keeps the changes of a drawing that is a copy of one kept elsewhere (a timeline instance's
    // archived drawing) where it came from; empty when the drawing is the clip's own.
    std::function<void(const KQDrawing* drawing)> c_drawing_keeper;
    double c_offset_in_instance_secs = 0;
};

// One opened source movie of the list's cache.
struct PrepMovieCacheEntry {
    Movie movie = nullptr;          // owned unless qtMovie holds it
    CFRef<QTMovie*> qtMovie;
    FSRef file{};
    SInt32 spare = 0;
};

class PREP_ITEM__Super_Class__ {
public:
    PREP_ITEM__Super_Class__();
    ~PREP_ITEM__Super_Class__();
    PREP_ITEM__Super_Class__(const PREP_ITEM__Super_Class__&) = delete;
    PREP_ITEM__Super_Class__& operator=(const PREP_ITEM__Super_Class__&) = delete;

    // ---- Items (moviemaking/making/prep_list.cpp) ----
    // Appends an empty item; its number, from 1.
    SInt32 PREP_ITEM__Add_Item();
    // The item of that number; null outside 1..count.
    PREP_Item___ITEM_class* Item(SInt32 number) const;
    SInt32 Nu_Items() const { return static_cast<SInt32>(items_.size()); }

    void PREP_ITEM__Sort_Items_by_Start_Time();
    void PREP_ITEM__Sort_Items_by_Selection_Time();
    // 12: by selection; 10: overlaps broken, then by start; otherwise unchanged. 0.
    SInt32 PREP_ITEM__REORGANISE_Movie_Preparation_Items_according_to_Options(long option);
    // Splits items until no item's start or end lies strictly inside another item. 0.
    SInt32 PREP_ITEM__Break_All_Instances_that_overlap();
    // Splits the item at seconds, appending the later piece. 0; -1 for a missing item.
    SInt32 PREP_ITEM__Break_Instance_At(SInt32 item, double seconds);
    // 0; -1 when either item is missing.
    SInt32 PREP_ITEM__COPY_Movie_preparation_item_details(SInt32 from, SInt32 to);
    // The first item with start < seconds < end, else 0.
    SInt32 PREP_ITEM__Get_Item_that_OVERLAPS(double seconds) const;
    // Snaps starts and ends within 19 units of a video sample edge onto it. 0; -1 for no movie.
    SInt32 PREP_ITEM__Adjust_movie_preparation_times_to_Closest_Interesting_TimeValue(Movie movie);
    // Widens every measured item by the seconds, within 0 and its movie's full duration. 0.
    SInt32 PREP_ITEM__Padd_Instance_Times_while_checking_max_Movie_Length(double seconds);
    // The next later / the first earlier item with the same times (within 1e-9 s), else 0.
    SInt32 PREP_ITEM__Next_prepartion_item_with_same_start_and_stop_times(SInt32 item) const;
    SInt32 PREP_ITEM__previous_prepartion_item_with_same_start_and_stop_times(SInt32 item) const;
    // The largest end among items first..last; 0, or -1 (seconds 0) for an invalid range.
    SInt32 PREP_ITEM__Get_largest_end_Time_in_range(SInt32 first, SInt32 last, double* seconds) const;
    // Takes the seconds off start and end of items first..last; nothing for an invalid range. 0.
    SInt32 PREP_ITEM__Shuffle_Items_forward_in_Range(double seconds, SInt32 first, SInt32 last);
    // The first item with a custom playback rate above 0, else 0.
    SInt32 PREP_ITEM__Get_First_Item_with_non_Zero_custom_playback_rate() const;
    // name (when null): a new string, the caller's: the title of the made movie's window. 0.
    SInt32 PREP_ITEM__Get_Window_Name_given_movie_preparation_info(CFStringRef* name) const;
    // c_show_overlay_text, when still -1: the front timeline's overlay text setting, else 1.
    void SetShowOverlayTextFlagToFrontTimelineSettingIfValueHasNotAlreadyBeenSet();

    // Groups of items that share one movie file, and subgroups of overlapping items within one.
    void PREP_ITEM__Set_All_FSRefs_with_this_FSRef_to_same_Group_Number(const FSRef& file, SInt32 group);
    SInt32 PREP_ITEM__Get_First_Item_in_FSRef_Group(SInt32 group) const;
    SInt32 PREP_ITEM__Get_Largest_FSRef_GROUP() const;
    SInt32 PREP_ITEM__Get_Largest_SUBGROUP_within_FSRef_Group(SInt32 group) const;
    SInt32 PREP_ITEM__Get_Min_and_MAX_seconds_for_SUBGROUP_within_FSRef_Group(SInt32 group, SInt32 subgroup,
                                                                             double* minStart, double* maxEnd) const;
    SInt32 PREP_ITEM__Mark_Items_with_NO_subgroup_if_times_OVERLAY_within_GROUP(SInt32 group, SInt32 subgroup,
                                                                               double start, double end);
    SInt32 PREP_ITEM__Mark_Items_with_subgroup_if_expanding_times_Overlap_within_GROUP(SInt32 group, SInt32 subgroup);
    SInt32 PREP_ITEM__Subgroup_all_OVERLAPPING_items_within_THIS_group(SInt32 group);

    // ---- Movie cache and profiles (moviemaking/making/movie_cache.cpp) ----
    // The movie of the file: the one shown in the window when it shows one (never cached), else a
    // cached or newly opened one (null when it cannot be opened or the cache is gone).
    Movie MOVIE_CACHE__Get_Movie_from_Cache___or___Open_Movie_from_Disk(QTMovie** qtMovie, const FSRef& file,
                                                                        WindowRef window);
    // Its index (from 1); 0 without adding when both movies are null or the cache is gone.
    SInt32 MOVIE_CACHE__Add_Movie_Cached_Item(QTMovie* qtMovie, Movie movie, const FSRef& file, SInt32 spare);
    // Closes every cached movie and frees the cache. 0.
    SInt32 MOVIE_CACHE__Clear_and_Dispose_All();
    // Fills c_max_movie_duration_secs where it is 0, opening each file once. 0.
    SInt32 PREP_ITEM__Remember_Maximum_Movie_Duration_for_each_item();
    // The profile text of a made movie of this list's items.
    std::string PREP_ITEM__Profile_Text(Movie movie) const;
    // Writes the profile under "PROF"; nothing for no movie.
    void PREP_ITEM__USER_DATA_TEXT__Create_Profile_to_uniqely_identify_this_instance_Movie(Movie movie) const;

    // ---- Chapters of a made movie (moviemaking/making/chapter_tracks.cpp) ----
    // Lays the items' times out as chapter times of the made movie: mode 10 sorts by start and
    // closes the gaps (overlaps kept); any other mode puts each item at the previous one's end. 0.
    SInt32 PREP_ITEM__Shuffle_Preparation_Items_to_Create_Chapter_Track(long mode);
    // One chapter per item without an earlier item of the same times (or with a picture): its
    // title (layer 12292), overlay record (12293), instance start (12294), playback rate (12295,
    // only when some item has one) and source link (12300), up to just past its segment. 0.
    // The chapter drawings too, when the movie object is given (PREP_ITEM__Attach_Chapter_Drawings).
    SInt32 PREP_ITEM__Make_CHAPTER_and_OVERLAY_TEXT_data_tracks_using_Movie_preparation_items(Movie made,
                                                                                            QTMovie* qtMovie);
    // Gives each chapter, numbered as above, its drawing: the first clip's, or for broken clips one
    // combining the chapter's clips' drawings; kept changes only for a whole clip whose drawing is
    // not a copy. Nothing for a null movie object or one without chapters.
    void PREP_ITEM__Attach_Chapter_Drawings(QTMovie* qtMovie) const;

    // ---- Database export (moviemaking/making/database_list.cpp) ----
    // *qtMovie (the caller's to release) and *movie: a new movie of the items' segments one after
    // another, each in tracks of its own when forceNewTracks is set, sized to the largest source and
    // the proportions of the last source's box (*box, at the origin), made with a progress window
    // "Preparing database". Both null when the user cancelled or no item gave material. 0.
    SInt32 PREP_ITEM__DB__Create_Simple_Movie_Display_in_Memory_from_simple_PREP_Items__1003(QTMovie** qtMovie,
                                                                                           Movie* movie, Rect* box,
                                                                                           bool forceNewTracks);
    // One instance per item, in list order from insertTime: the item's span less the margin at
    // each end, in the row of its row name (found or added, given its colour), with its labels and
    // free texts. -1 when the window holds no timeline, else 0.
    SInt32 PREP_ITEM__DB__Add_Instances_to_Timeline(WindowRef window, double insertTime, double margin);

    // ---- The builder (moviemaking/making/movie_from_list.cpp) ----
    // Makes the movie of the items in a new movie display window in the folder (may be empty) and
    // presents it. 0 on success or when ignored; -1 no items, folder not writable or window not
    // made; -2 first source movie missing; -123 folder without a name.
    SInt32 PREP_ITEM__Create_Movie_from_Items___v2(const FSRef* folder, NSWindow*& window, WindowRef& windowRef,
                                                   SInt32 option, SInt32 textTracks, CFStringRef source);
    // The movie of the items alone, without a window, the caller's to dispose of; null when no item
    // gave material.
    Movie Make_Movie_of_Items();
    // A readable dump of the list to the diagnostic console.
    void PREP_ITEM__Show_All(CFStringRef title) const;

    // ---- The timeline of a made movie (objects/made_movie_timeline.cpp) ----
    // Fills the timeline of the window with one instance per clip of the made movie, from start,
    // each after the previous one's end plus margin, counting the still frames the builder puts
    // before clips (static text, titles, pictures; their length in steps of the time scale, 600
    // when 0 or less); a clip and the drawing and clip after it that continue it make one
    // instance. Rows by the items' row names and colours, pictures in the row "Pictures", labels
    // from the items' label paths, and with includeNotes the items' free texts joined by spaces.
    // -1 when the window holds no timeline, else 0.
    SInt32 PREP_ITEM__DB__Add_Instances_to_Timeline_AccountingForPictures(WindowRef window, double start, double margin,
                                                                        long timeScale, bool includeNotes) const;

    SInt32 c_add_Static_TEXT_movies = 0;
    SInt32 c_instance_note_lines = -1;
    SInt32 c_append_slow_motion = 0;
    SInt32 c_start_item_for_TITLEs = 0;
    UInt8 c_for_database_export = 0;
    SInt32 c_show_overlay_text = -1;
    SInt32 c_has_picture_items = 0;
    UInt8 c_dont_start_playing = 0;
    WindowRef c_source_window_WPtr_of_instances_if_used = nullptr;
    NSWindow* c_source_ns_Window = nullptr;
    FSRef c_spare_FSRef{};
    Str255 c_timeline_unique_ID{};
    FSRef c_first_existing_movie_FSRef{};
    std::vector<SInt32> c_sound_track_enabled;
    UInt32 c_number_of_sound_tracks = 0;
    SInt32 c_make_movie_option = 0;

private:
    void swapItems(SInt32 a, SInt32 b);

    std::vector<std::unique_ptr<PREP_Item___ITEM_class>> items_;
    std::unique_ptr<std::vector<PrepMovieCacheEntry>> c_Cached_Open_Movie_INDEX;
};
