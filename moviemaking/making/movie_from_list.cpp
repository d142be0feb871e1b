// The movie builder: the clips of a preparation list appended, one after the other, to a new movie
// shown in a new movie display window; the presentation steps follow (presenting.cpp).
#include "movie_from_list.h"

#include "core/files/file_paths.h"
#include "core/input_state.h"
#include "core/window_calls.h"
#include "diagnostics/activity_log.h"
#include "chapter_tracks.h"
#include "made_movie_texts.h"
#include "presenting.h"
#include "moviemaking/export/segment_insertion.h"
#include "title_frames.h"
#include "movie/movie_display_state.h"
#include "movie/movie_control.h"
#include "movie/track_offsets.h"
#include "movie/track_queries.h"
#include "movie/user_data_text.h"
#include "movies_from_rows.h"
#include "platform/appkit/services/file_system.h"
#include "platform/media/movie_editing.h"
#include "platform/media/qtmovie.h"
#include "platform/media/reference_movie.h"
#include "platform/toolbox/events.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_registry.h"


#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

SInt32 g_MAKE_INSTANCE_DONT_SHOW = 0;

namespace {

namespace fs = std::filesystem;

constexpr OSType kOwnerIDKey = 0x4F5F4944;   // 'O_ID'
constexpr TimeValue kWholeMovie = 0;

double sg_last_build_start = 0;   // on the clock of event time stamps
double sg_last_build_end = 0;
// The time of the event that asked for the builds of one command (0: none); nothing outside one.
std::optional<EventTime> sg_asking_event_time;

// The time of the input event that asked for the build being made; 0 without one.
EventTime askingEventTime()
{
    return sg_asking_event_time.value_or(GetEventTime(GetCurrentEvent()));
}

void logStep(const char* line)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(line));
    KQLogActivity::KQLogToFile(text.get());
}

std::string pathOf(const FSRef& file)
{
    const CFStringRef path = FILE__Copy_FSRef_to_NSString(&file);
    return path ? CFStringToUTF8(path) : std::string();
}

double secondsOf(Movie movie, TimeValue value)
{
    const TimeScale scale = GetMovieTimeScale(movie);
    return scale ? static_cast<double>(value) / scale : 0;
}

TimeValue unitsOf(Movie movie, double seconds)
{
    return static_cast<TimeValue>(std::trunc(seconds * GetMovieTimeScale(movie)));
}

// The build folder, which holds the made movies in its "Movie track references" folder. Made movies
// are the program's own files: they go into its data folder (else the fallbacks of the folder
// test), never into the folder of the analyst's source movie, whatever folder the caller names.
// Those that earlier versions made beside their source stay there and still open. Empty when no
// folder is usable.
fs::path buildFolder()
{
    std::string folder = PREP_ITEM__Program_Data_Folder();
    return PREP_ITEM__Find_or_CREATE_folder__for_MOVIE_MINI_PARTS__and_test_for_read_write_access__y7(&folder) == 0
               ? fs::path(folder)
               : fs::path();
}

// A new empty file "Movie n.mov" made exclusively in the made-movie folder of the build folder
// (created with the user's umask); empty when none can be made.
std::string newMadeMovieFile(const fs::path& folder)
{
    const fs::path references = folder / kMadeMovieFolderName;
    std::error_code error;
    fs::create_directory(references, error);
    for (int n = 1; n < 100000; ++n) {
        const fs::path file = references / ("Movie " + std::to_string(n) + ".mov");
        if (platform::createNewFile(file.string()))
            return file.string();
        if (errno != EEXIST)
            return {};
    }
    return {};
}

bool hasTextTrack(Movie movie)
{
    return Get_First_Track_of_Type(movie, TextMediaType) != nullptr;
}

void removeAllTracks(Movie movie)
{
    while (GetMovieTrackCount(movie) > 0)
        std::ignore = RemoveMovieTrack(movie, GetMovieIndTrack(movie, 1));
}

void removeTextTracks(Movie movie)
{
    while (Track track = Get_First_Track_of_Type(movie, TextMediaType))
        std::ignore = RemoveMovieTrack(movie, track);
}

// The title and static text frames of a build, and the mini movie that holds them.
struct Frames {
    TitleFrameList list;
    std::string mini;   // empty: no frames
};

TitleFrameItem frameItemOf(const PREP_Item___ITEM_class& item)
{
    TitleFrameItem frame;
    frame.startSecs = item.c_start_secs;
    frame.endSecs = item.c_end_secs;
    frame.rowName = item.c_row_Name_cf ? CFStringToUTF8(item.c_row_Name_cf.get())
                                       : std::string(reinterpret_cast<const char*>(item.c_row_Name_pStr + 1),
                                                     item.c_row_Name_pStr[0]);
    frame.instanceNumber = item.c_instance_number;
    frame.labels = PREP_ITEM__Strings(item.c_labels);
    frame.addTitle = item.c_add_title != 0;
    frame.customPictureSeconds = item.c_custom_PIC_duration;
    frame.moviePath = pathOf(item.c_movie_FSRef);
    return frame;
}

// The frames of the list when it asks for static text, titles or pictures, beside the made movie.
Frames framesFor(const PREP_ITEM__Super_Class__& list, SInt32 option, Movie made, const std::string& madeFile)
{
    Frames frames;
    if (!list.c_add_Static_TEXT_movies && !list.c_start_item_for_TITLEs && !list.c_has_picture_items)
        return frames;
    for (SInt32 n = 1; n <= list.Nu_Items(); ++n)
        frames.list.items.push_back(frameItemOf(*list.Item(n)));
    frames.list.makeMovieOption = option;
    if (const long most = Quillmatch_Preferences::integer_forPane_withKey(CFSTR("Movies"), CFSTR("maximum_number_of_pictures_in_titles_frame")))
        frames.list.maxPictures = static_cast<SInt32>(most);
    if (const double seconds = Quillmatch_Preferences::double_forPane_withKey(CFSTR("Movies"), CFSTR("duration_of_text_movies_for_instances")); seconds > 0)
        frames.list.frameSeconds = seconds;
    std::string mini = madeFile;
    if (PREP_ITEM__Create_EMPTY_mini_STATIC_TEXT_movie_(made, &mini) == 0)
        frames.mini = mini;
    return frames;
}

// Adds item n's frame (title mode 1 for a title) to the mini movie and its pieces to the made movie.
void appendFrame(Frames& frames, SInt32 n, Movie working, Movie made, SInt32 titleMode, double seconds)
{
    if (frames.mini.empty())
        return;
    const auto count = static_cast<SInt32>(frames.list.items.size());
    if (PREP_ITEM__Add_static_movie_FRAME_to_text_movie_on_disk_2006(frames.list, count, n, working, frames.mini,
                                                                     titleMode) == 0)
        PREP_ITEM__Add_Frames_from_mini_static_text_movie_to_Movie_being_created(frames.mini, made,
                                                                                  frames.list.item(n), seconds);
}

// The state of one build.
struct Build {
    PREP_ITEM__Super_Class__& list;
    SInt32 option;
    Movie made = nullptr;
    bool textTracks = false;
    SInt32 notes = 0;
    Movie working = nullptr;
    bool markerMode = false;
    std::string insertedClips;
    std::vector<TimeValue> markers;   // marker mode: the made movie's duration after each clip
    Frames frames;
};

// The number of non-empty free texts of all items.
SInt32 countNotes(const PREP_ITEM__Super_Class__& list)
{
    SInt32 notes = 0;
    for (SInt32 n = 1; n <= list.Nu_Items(); ++n) {
        for (const std::string& text : PREP_ITEM__Strings(list.Item(n)->c_free_texts))
            notes += !text.empty();
    }
    return notes;
}

// The clip's instance text and note over its span of the made movie, when texts are on.
void writeTexts(const Build& build, const PREP_Item___ITEM_class& item)
{
    if (build.textTracks)
        PREP_ITEM__Write_Clip_Texts(build.made, item, build.notes, build.list.c_instance_note_lines,
                                    item.c_insert_start_TV, GetMovieDuration(build.made));
}

// Appends the item's clip and writes its texts; false when it is skipped.
bool appendClip(Build& build, SInt32 number)
{
    PREP_ITEM__Super_Class__& list = build.list;
    PREP_Item___ITEM_class& item = *list.Item(number);
    if (item.is_deleted())
        return false;
    std::error_code error;
    if (!fs::exists(pathOf(item.c_movie_FSRef), error))
        return false;
    QTMovie* sourceObject = nullptr;
    Movie source =
        list.MOVIE_CACHE__Get_Movie_from_Cache___or___Open_Movie_from_Disk(&sourceObject, item.c_movie_FSRef,
                                                                             item.c_source_movie_window);
    if (!source)
        return false;
    if (!build.working)
        build.working = NewMovie(0);
    const bool direct = !list.c_add_Static_TEXT_movies && !item.c_add_title && !item.c_item_pic_H &&
                        !hasTextTrack(source) && !list.c_append_slow_motion;
    if (!direct) {
        std::ignore = InsertMovieSegment(source, build.working, kWholeMovie, GetMovieDuration(source), 0);
        CopyMovieSettings(source, build.working);
        removeTextTracks(build.working);
    }
    Movie from = direct ? source : build.working;
    item.c_source_start_secs = item.c_start_secs;
    item.c_source_end_secs = item.c_end_secs;

    const SInt32 earlier = list.PREP_ITEM__previous_prepartion_item_with_same_start_and_stop_times(number);
    if (build.option == kPrepBreakOverlaps && earlier && !item.c_item_pic_H) {
        item.c_insert_start_TV = list.Item(earlier)->c_insert_start_TV;
        item.c_insert_end_TV = list.Item(earlier)->c_insert_end_TV;
        writeTexts(build, item);
        removeAllTracks(build.working);
        return true;
    }
    item.c_insert_start_TV = GetMovieDuration(build.made);
    Frames& frames = build.frames;
    const double frameSeconds = frames.list.frameSeconds;
    if (list.c_start_item_for_TITLEs && item.c_add_title && !item.c_not_instance_clip) {
        appendFrame(frames, number, build.working, build.made, 1, frameSeconds);
        from = source;
    }
    std::optional<double> start;
    if (list.c_add_Static_TEXT_movies) {
        start = secondsOf(build.made, GetMovieDuration(build.made));
        appendFrame(frames, number, build.working, build.made, 0, frameSeconds);
        from = build.working;
    }
    if (item.c_item_pic_H && list.c_has_picture_items)
        appendFrame(frames, number, build.working, build.made, 0,
                    item.c_custom_PIC_duration > 0 ? item.c_custom_PIC_duration : frameSeconds);
    if (!item.c_item_pic_H) {
        if (!start)
            start = secondsOf(build.made, GetMovieDuration(build.made));
        const TimeValue in = unitsOf(from, item.c_start_secs);
        const TimeValue length = unitsOf(from, item.c_end_secs) - in;
        if (length > 0)
            std::ignore = InsertMovieSegment_(nullptr, nullptr, from, build.made, in, length, GetMovieDuration(build.made),
                                kInsertWholeMovieOrTracks);
        const double end = secondsOf(build.made, GetMovieDuration(build.made));
        build.insertedClips += PREP_ITEM__Inserted_Clip_Record(item, *start, end);
        if (list.c_append_slow_motion && length > 0) {
            const TimeValue at = GetMovieDuration(build.made);
            std::ignore = InsertMovieSegment_(nullptr, nullptr, build.working, build.made, in, length, at, kInsertWholeMovieOrTracks);
            const TimeValue appended = GetMovieDuration(build.made) - at;
            Scale_Movie_Segment(build.made, at, appended, 2 * appended);
        }
    }
    item.c_insert_end_TV = GetMovieDuration(build.made);
    if (build.markerMode)
        build.markers.push_back(item.c_insert_end_TV);
    writeTexts(build, item);
    removeAllTracks(build.working);
    return true;
}

// Runs the clips into the made movie; the build holds the "U_IN" text of the clips inserted and,
// in marker mode, the markers.
Build appendAllClips(PREP_ITEM__Super_Class__& list, SInt32 option, Movie made, bool textTracks, bool markerMode,
                     Frames frames = {})
{
    Build build{list, option, made, textTracks, countNotes(list)};
    build.markerMode = markerMode;
    build.frames = std::move(frames);
    logStep("MO00009 start adding prep parts");
    for (SInt32 n = 1; n <= list.Nu_Items(); ++n) {
        if (Escape_Key())
            break;
        appendClip(build, n);
    }
    logStep("MO00010 end adding prep parts");
    DisposeMovie(build.working);
    build.working = nullptr;
    return build;
}

// The template: the first source movie's track layout and settings, without text tracks.
Movie templateOf(Movie firstSource)
{
    Movie movie = NewMovie(0);
    if (F1_Key())
        std::ignore = InsertMovieSegment(firstSource, movie, kWholeMovie, GetMovieDuration(firstSource), 0);
    else
        MOVIE_TRACKS__Copy_All_Tracks_from_Movie_A_to_Movie_B__707(nullptr, firstSource, movie, 0, 0);
    CopyMovieSettings(firstSource, movie);
    removeTextTracks(movie);
    return movie;
}

// Marker mode: each marker as a proportion of the last one (the end of the last clip), within 0..1.
std::vector<double> markerProportions(const std::vector<TimeValue>& markers)
{
    std::vector<double> proportions;
    for (TimeValue marker : markers)
        proportions.push_back(markers.back() > 0 ? std::clamp(double(marker) / markers.back(), 0.0, 1.0) : 0.0);
    return proportions;
}

struct BuildGuard {
    BuildGuard() { sg_dont_recurse__MAKE_MOVIE_v3___Handle_Click_in_Play_Button_MO = true; }
    ~BuildGuard() { sg_dont_recurse__MAKE_MOVIE_v3___Handle_Click_in_Play_Button_MO = false; }
};

}  // namespace

MovieBuildsOfOneEvent::MovieBuildsOfOneEvent() : outermost_(!sg_asking_event_time)
{
    if (outermost_)
        sg_asking_event_time = GetEventTime(GetCurrentEvent());
}

MovieBuildsOfOneEvent::~MovieBuildsOfOneEvent()
{
    if (outermost_)
        sg_asking_event_time.reset();
}

std::string PREP_ITEM__Inserted_Clip_Record(const PREP_Item___ITEM_class& item, double start, double end)
{
    char times[96];
    std::snprintf(times, sizeof times, "<st>%.10f</st><end>%.10f</end>", start, end);
    return "<INS><ID>" + std::string(reinterpret_cast<const char*>(item.c_unique_instance_ID + 1), item.c_unique_instance_ID[0]) +
           "</ID>" + times + "<broken>" + (item.c_broken ? "true" : "false") + "</broken></INS>";
}

std::string PREP_ITEM__Inserted_Clips_Text_Start(WindowRef sourceWindow, ConstStr255Param id)
{
    std::string text = "<SOURCE_INSTANCE_ID_and_insert_times> ";
    if (sourceWindow) {
        text += "<WINDOW_TYPE>" + std::to_string(windowType_F(sourceWindow)) + "</WINDOW_TYPE><WINDOW_UNIQUE_ID>" +
                std::string(reinterpret_cast<const char*>(id + 1), id[0]) + "</WINDOW_UNIQUE_ID>";
    }
    return text;
}

Movie PREP_ITEM__Super_Class__::Make_Movie_of_Items()
{
    if (Nu_Items() == 0)
        return nullptr;
    Movie made = NewMovie(0);
    QTMovie* firstObject = nullptr;
    if (Movie first = MOVIE_CACHE__Get_Movie_from_Cache___or___Open_Movie_from_Disk(&firstObject, Item(1)->c_movie_FSRef,
                                                                                  Item(1)->c_source_movie_window))
        CopyMovieSettings(first, made);
    appendAllClips(*this, c_make_movie_option, made, false, false);
    if (GetMovieDuration(made) == 0) {
        DisposeMovie(made);
        return nullptr;
    }
    return made;
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__Create_Movie_from_Items___v2(const FSRef*, NSWindow*& window,
                                                                       WindowRef& windowRef, SInt32 option,
                                                                       SInt32 textTracks, CFStringRef source)
{
    logStep("MO00003 -start- movie prep - create movie from parts");
    const bool dontShow = g_MAKE_INSTANCE_DONT_SHOW != 0;
    g_MAKE_INSTANCE_DONT_SHOW = 0;
    SetShowOverlayTextFlagToFrontTimelineSettingIfValueHasNotAlreadyBeenSet();
    c_make_movie_option = option;
    window = nullptr;
    windowRef = nullptr;
    const EventTime asked = askingEventTime();
    const bool queuedDuringLastBuild = asked > 0 && asked >= sg_last_build_start && asked < sg_last_build_end;
    if (sg_dont_recurse__MAKE_MOVIE_v3___Handle_Click_in_Play_Button_MO || queuedDuringLastBuild)
        return 0;
    BuildGuard guard;
    sg_last_build_start = GetCurrentEventTime();

    logStep("MO00004 setting active movie segment in prep class");
    const bool markerMode = Option_Key() && !Command_Key();
    MOVIE__Stop_All_Movies();
    if (Nu_Items() == 0)
        return -1;
    const fs::path folder = buildFolder();
    if (folder.empty())
        return -1;
    if (folder.filename().empty() && folder != folder.root_path())
        return -123;

    logStep("MO00005 get movie from cache or from disk");
    QTMovie* firstObject = nullptr;
    Movie first = MOVIE_CACHE__Get_Movie_from_Cache___or___Open_Movie_from_Disk(&firstObject, Item(1)->c_movie_FSRef,
                                                                                Item(1)->c_source_movie_window);
    if (!first)
        return -2;
    logStep("MO00006 inset movie parts");
    Movie made = templateOf(first);

    logStep("MO00007 create display");
    const std::string file = newMadeMovieFile(folder);
    Make_room_for_another_Movie_Display_window();
    NSWindow* host = nullptr;
    WindowRef ref = nullptr;
    if (file.empty() || MOVIE__Create_new_Movie_Display_Class_Window(host, ref, 0) != 0) {
        DisposeMovie(made);
        return -1;
    }
    host->setAlphaValue(0);
    window = host;
    windowRef = ref;
    Movie_Display_State* display = Movie_Display_State_of_Window(ref);
    if (!display) {
        DisposeMovie(made);
        return 0;
    }
    display->variation = MOVIE_DISPLAY_INSTANCE_MOVIE;
    std::string insertedClips = PREP_ITEM__Inserted_Clips_Text_Start(c_source_window_WPtr_of_instances_if_used, c_timeline_unique_ID);

    logStep("MO00008 prepare static movie parts");
    const Build built =
        appendAllClips(*this, option, made, textTracks != 0, markerMode, framesFor(*this, option, made, file));
    insertedClips += built.insertedClips;
    if (markerMode) {
        display->setMarkerProportions(markerProportions(built.markers));
    } else {
        PREP_ITEM__Shuffle_Preparation_Items_to_Create_Chapter_Track(option);
        PREP_ITEM__Make_CHAPTER_and_OVERLAY_TEXT_data_tracks_using_Movie_preparation_items(made, nullptr);
        MADE_MOVIE__Make_Chapter_Track_of_Video(made);
    }

    logStep("MO00011 position movie");
    Delete_Zero_duration_Tracks(made);
    PREP_ITEM__Stack_Text_Levels(made);
    logStep("MO00012 set play hints");
    SetMoviePlayHints(made, 0, hintsLoop | hintsPalindrome);
    display->overlay_Text_Off = c_show_overlay_text == 0 ? 1 : 0;

    logStep("MO00015 set movie text");
    const auto owner = CFRef<CFStringRef>::adopt(
        CFStringCreateWithPascalString(nullptr, c_timeline_unique_ID, kCFStringEncodingMacRoman));
    USER_DATA_TEXT__Set_Movie_Text(made, kOwnerIDKey, owner.get());
    PREP_ITEM__USER_DATA_TEXT__Create_Profile_to_uniqely_identify_this_instance_Movie(made);
    if (!markerMode)
        display->setMarkerProportions(MADE_MOVIE__Chapter_Start_Proportions(made));

    MadeMovie presented{*this, host, ref, made, first, file, insertedClips, dontShow, source};
    return PREP_ITEM__Present_Made_Movie(presented, sg_last_build_end);
}
