// The movie builder: a movie of the clips of a preparation list in a new movie display window, the
// records of where each clip went, its profile, its placement, and the full-screen presentation.
#include "making_fixture.h"

#include "app/event_sending.h"
#include "core/flags.h"
#include "core/input_state.h"
#include "moviemaking/making/chapter_tracks.h"
#include "moviemaking/making/made_movie_texts.h"
#include "moviemaking/making/movie_from_list.h"
#include "moviemaking/making/movies_from_rows.h"
#include "moviemaking/making/presenting.h"
#include "movie/text_track_reading.h"
#include "movie/text_tracks.h"
#include "movie/track_offsets.h"
#include "movie/user_data_text.h"
#include "moviewindow/fullscreen/full_screen.h"
#include "moviewindow/movie_display.h"
#include "platform/appkit/application.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "platform/media/export/movie_flatten.h"
#include "platform/media/movie_pictures.h"
#include "platform/media/reference_movie.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"
#include "support/pump_until.h"
#include "support/shown_windows.h"
#include "support/scoped_preference.h"
#include "ui/command_targets.h"
#include "ui/preferences/preferences_folder.h"

#include <sys/stat.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <chrono>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

using Span = std::pair<double, double>;

constexpr OSType kInsertedClipsKey = 0x555F494E;   // 'U_IN'
constexpr OSType kProfileKey = 0x50524F46;         // 'PROF'
constexpr UInt16 kEscapeKey = 0x35;

class MakingMovieTest : public MakingTest {
protected:
    // The windows the test opened close; those of the program that were there before stay.
    ~MakingMovieTest() override
    {
        windows_.closeOpened();
        std::filesystem::remove_all(madeMovieFolder());
    }

    testsupport::ClosesWindowsItShows windows_;

    void add(PREP_ITEM__Super_Class__& list, const std::vector<Span>& spans, const char* movie = "small.mov")
    {
        for (const auto& [start, end] : spans) {
            PREP_Item___ITEM_class& item = *list.Item(list.PREP_ITEM__Add_Item());
            item.c_start_secs = start;
            item.c_end_secs = end;
            if (movie)
                item.c_movie_FSRef = fileRef(movie);   // none: a clip whose movie is missing
            item.c_row_Name_cf = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("Attack")));
            item.c_unique_instance_ID[0] = 2;
            item.c_unique_instance_ID[1] = 'i';
            item.c_unique_instance_ID[2] = static_cast<UInt8>('0' + list.Nu_Items());
        }
    }

    // Builds the list's movie; the new window's display object, or null.
    Movie_Display_Class__* build(PREP_ITEM__Super_Class__& list, SInt32 option, SInt32* result = nullptr)
    {
        NSWindow* window = nullptr;
        WindowRef ref = nullptr;
        const FSRef folder = fileRef(".");
        const SInt32 made = list.PREP_ITEM__Create_Movie_from_Items___v2(&folder, window, ref, option, 1, CFSTR("test"));
        if (result)
            *result = made;
        return ref ? Movie_Display_Object(ref) : nullptr;
    }

    static std::string movieText(Movie movie, OSType key)
    {
        CFStringRef text = nullptr;
        USER_DATA_TEXT__Get_Movie_Text_cf(movie, key, &text);
        const auto owned = CFRef<CFStringRef>::adopt(text);
        return CFStringToUTF8(owned.get());
    }

    static std::vector<std::string> records(const std::string& inserted)
    {
        std::vector<std::string> found;
        const std::regex record("<INS><ID>(\\w+)</ID><st>([0-9.]+)</st><end>([0-9.]+)</end><broken>(\\w+)</broken></INS>");
        for (auto it = std::sregex_iterator(inserted.begin(), inserted.end(), record); it != std::sregex_iterator(); ++it)
            found.push_back((*it)[1].str() + " " + (*it)[2].str().substr(0, 4) + "-" + (*it)[3].str().substr(0, 4) + " " +
                            (*it)[4].str());
        return found;
    }
};

TEST_F(MakingMovieTest, TheMadeMovieHoldsTheClipsOneAfterTheOtherWithTheirRecords)
{
    struct Case {
        const char* what;
        SInt32 option;
        std::vector<Span> clips;
        bool slowMotion;
        double seconds;
        std::vector<std::string> records;
    };
    const Case cases[] = {
        {"list order", kPrepListOrder, {{1, 2}, {3, 5}, {0, 0.5}}, false, 3.5,
         {"i1 0.00-1.00 false", "i2 1.00-3.00 false", "i3 3.00-3.50 false"}},
        {"overlaps inserted once", kPrepBreakOverlaps, {{0, 4}, {2, 6}}, false, 6.0,
         {"i1 0.00-2.00 true", "i2 2.00-4.00 true", "i2 4.00-6.00 true"}},
        {"each clip followed by its half-speed copy", kPrepListOrder, {{1, 2}, {4, 4.5}}, true, 1 + 2 + 0.5 + 1,
         {"i1 0.00-1.00 false", "i2 3.00-3.50 false"}},
    };
    for (const Case& c : cases) {
        PREP_ITEM__Super_Class__ list;
        add(list, c.clips);
        list.c_append_slow_motion = c.slowMotion;
        list.PREP_ITEM__REORGANISE_Movie_Preparation_Items_according_to_Options(c.option);
        SInt32 result = -9;
        Movie_Display_Class__* display = build(list, c.option, &result);
        EXPECT_EQ(result, 0) << c.what;
        ASSERT_NE(display, nullptr) << c.what;
        Movie made = display->q_Movie_MD;
        EXPECT_NEAR(seconds(made), c.seconds, 1e-6) << c.what;
        EXPECT_EQ(TRACK__get_Number_of_Video_Tracks_in_Movie(made), 1) << c.what;
        EXPECT_NE(Find_TEXT_Track_with_LAYER(made, kTextLayerCodeBand), nullptr) << c.what;
        EXPECT_EQ(records(movieText(made, kInsertedClipsKey)), c.records) << c.what;
        EXPECT_EQ(CFStringToUTF8(display->c_ns_Window_MD->title()), "Attack, [" + std::to_string(list.Nu_Items()) + "]")
            << c.what;
        EXPECT_EQ(display->variation, MOVIE_DISPLAY_INSTANCE_MOVIE) << c.what;
        display->c_ns_Window_MD->close();
    }
}

TEST_F(MakingMovieTest, InstanceTextsNameTheRowNumberAndLabels)
{
    struct Case {
        const char* row;
        bool title;
        std::vector<const char*> labels;
        const char* text;
        SInt32 codeLength;
    };
    const Case cases[] = {
        {"Attack", false, {"Goal", "Fast"}, "Attack  #3:  Goal,  Fast", 11},
        {"Attack", true, {"Goal"}, "  Goal", 0},
        {"Attack", false, {}, "Attack  #3:", 11},
    };
    for (const Case& c : cases) {
        PREP_Item___ITEM_class item;
        item.c_row_Name_cf = CFRef<CFMutableStringRef>::adopt(
            CFStringCreateMutableCopy(nullptr, 0, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.row)).get()));
        item.c_add_title = c.title;
        item.c_instance_number = 3;
        for (const char* label : c.labels)
            item.c_labels.GArray_Append_Item(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(label)).get());
        SInt32 length = -1;
        const auto text = CFRef<CFStringRef>::adopt(PREP_ITEM__Copy_Instance_Text(item, &length));
        EXPECT_EQ(CFStringToUTF8(text.get()), c.text);
        EXPECT_EQ(length, c.codeLength) << c.text;
    }
}

TEST_F(MakingMovieTest, TextsOfClipsWithTheSameTimesTakeSuccessiveLevelsAllStackedBelowThePicture)
{
    PREP_ITEM__Super_Class__ list;
    add(list, std::vector<Span>(31, Span{0, 1}));
    add(list, {{2, 3}});
    list.Item(1)->c_labels.GArray_Append_Item(CFSTR("Goal"));
    list.Item(1)->c_free_texts.GArray_Append_Item(CFSTR("fast break"));
    list.Item(1)->c_instance_number = 7;
    Movie_Display_Class__* display = build(list, kPrepBreakOverlaps);
    ASSERT_NE(display, nullptr);
    const Movie made = display->q_Movie_MD;
    EXPECT_NEAR(seconds(made), 2.0, 1e-6);
    double lastTop = -1;
    for (SInt32 level = 0; level <= 30; ++level) {
        const Track track = Find_TEXT_Track_with_LAYER(made, static_cast<SInt16>(kTextLayerCodeBand + level));
        ASSERT_NE(track, nullptr) << level;
        EXPECT_EQ(GetTrackDuration(track), GetMovieDuration(made)) << level;
        EXPECT_TRUE(GetTrackEnabled(track)) << level;
        MatrixRecord matrix;
        GetTrackMatrix(track, &matrix);
        EXPECT_GT(Fix2X(matrix.matrix[2][1]), lastTop) << level;   // each lower than the one before
        lastTop = Fix2X(matrix.matrix[2][1]);
    }
    EXPECT_EQ(Find_TEXT_Track_with_LAYER(made, kTextLayerCodeBand + 31), nullptr);
    ASSERT_NE(Find_TEXT_Track_with_LAYER(made, kTextLayerNotesBand), nullptr);
    CFStringRef text = nullptr;
    ASSERT_EQ(TEXT_TRACK__Get_Text_Track__as_CFSTRING__from_TRACK_time__908(
                  made, Find_TEXT_Track_with_LAYER(made, kTextLayerCodeBand), 0.5, &text, nullptr),
              0);
    const auto owned = CFRef<CFStringRef>::adopt(text);
    EXPECT_NE(CFStringToUTF8(owned.get()).find("Attack  #7:  Goal"), std::string::npos) << CFStringToUTF8(owned.get());
}

TEST_F(MakingMovieTest, ClipsThatCannotBeOpenedAreSkippedAndAnEmptyListMakesNothing)
{
    PREP_ITEM__Super_Class__ list;
    add(list, {{0, 1}});
    add(list, {{0, 1}}, nullptr);
    add(list, {{2, 2.5}});
    list.Item(3)->c_start_secs = kPrepItemDeletedTime;
    Movie_Display_Class__* display = build(list, kPrepListOrder);
    ASSERT_NE(display, nullptr);
    EXPECT_NEAR(seconds(display->q_Movie_MD), 1.0, 1e-6);

    PREP_ITEM__Super_Class__ empty;
    SInt32 result = 0;
    EXPECT_EQ(build(empty, kPrepListOrder, &result), nullptr);
    EXPECT_EQ(result, -1);
    PREP_ITEM__Super_Class__ unopened;
    add(unopened, {{0, 1}}, nullptr);
    EXPECT_EQ(build(unopened, kPrepListOrder, &result), nullptr);
    EXPECT_EQ(result, -2);
}

TEST_F(MakingMovieTest, TheMovieFileHonoursTheUmaskAndTheMovieCarriesItsProfile)
{
    PREP_ITEM__Super_Class__ list;
    add(list, {{1, 2}, {3, 4}});
    Movie_Display_Class__* display = build(list, kPrepListOrder);
    ASSERT_NE(display, nullptr);
    const auto file = madeMovieFolder() / "Movie 1.mov";
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(info.st_mode & mask & 0777, 0u);
    EXPECT_EQ(info.st_mode & 0002, 0u);

    const std::string profile = movieText(display->q_Movie_MD, kProfileKey);
    EXPECT_EQ(profile, list.PREP_ITEM__Profile_Text(display->q_Movie_MD));
    EXPECT_TRUE(std::regex_search(profile, std::regex("^<DUR> 1200</DUR><ID> 1 i1</ID><TVst> 0</TVst><TVst> 0</TVst><fs>[0-9]+</fs>")))
        << profile;
    EXPECT_NE(profile.find("<static>0</static><items>2</items><WPtr>0</WPtr><fsrefID></fsrefID>"), std::string::npos);

    PREP_ITEM__Super_Class__ reordered;
    add(reordered, {{3, 4}, {1, 2}});
    std::swap(reordered.Item(1)->c_unique_instance_ID, reordered.Item(2)->c_unique_instance_ID);
    EXPECT_NE(reordered.PREP_ITEM__Profile_Text(display->q_Movie_MD), profile);
}

// A build asked for by input that came while the last movie was being made does nothing (a click
// queued during a build); the builds that one command makes in turn are all made, whatever input
// came during the first and was handled before the next.
TEST_F(MakingMovieTest, OnlyInputQueuedDuringTheLastBuildIsRefusedNotTheNextBuildOfTheSameCommand)
{
    const auto recordReturnKey = [](EventTime time, UInt32 kind) {
        OpaqueEventRef key;
        key.eventClass = kEventClassKeyboard;
        key.eventKind = kind;
        key.keyCode = 36;
        key.time = time;
        platform::recordInputEvent(key);
    };
    for (const bool oneCommand : {false, true}) {
        SCOPED_TRACE(oneCommand ? "two builds of one command" : "a build asked for by each event");
        recordReturnKey(GetCurrentEventTime(), kEventRawKeyDown);
        std::optional<MovieBuildsOfOneEvent> command;
        if (oneCommand)
            command.emplace();
        PREP_ITEM__Super_Class__ first;
        add(first, {{1, 2}});
        const EventTime before = GetCurrentEventTime();
        ASSERT_NE(build(first, kPrepListOrder), nullptr);
        const EventTime after = GetCurrentEventTime();
        recordReturnKey((before + after) / 2, kEventRawKeyUp);   // came during the first build
        PREP_ITEM__Super_Class__ second;
        add(second, {{3, 4}});
        EXPECT_EQ(build(second, kPrepListOrder) != nullptr, oneCommand);
    }
}

// Made movies are the program's own files: they go into its data folder, never beside the analyst's
// source movie, whether the caller names the source's folder or none. One that an earlier version
// made in a folder beside its source still opens and shows its clips.
TEST_F(MakingMovieTest, MadeMoviesGoIntoTheProgramsDataFolderAndOlderOnesStillOpen)
{
    namespace fs = std::filesystem;
    const FSRef sourceFolder = fileRef(".");
    const FSRef none{};
    for (const FSRef* folder : {&sourceFolder, &none}) {
        PREP_ITEM__Super_Class__ list;
        add(list, {{1, 2}, {3, 4}});
        NSWindow* window = nullptr;
        WindowRef ref = nullptr;
        EXPECT_EQ(list.PREP_ITEM__Create_Movie_from_Items___v2(folder, window, ref, kPrepListOrder, 1, CFSTR("test")), 0);
        ASSERT_NE(ref, nullptr);
        Movie_Display_Object(ref)->c_ns_Window_MD->close();
    }
    EXPECT_FALSE(fs::exists(folder_ / kMadeMovieFolderName));
    EXPECT_EQ(madeMovieFolder().parent_path(), fs::path(std::getenv("XDG_DATA_HOME")) / "Quillmatch");
    EXPECT_TRUE(fs::is_regular_file(madeMovieFolder() / "Movie 1.mov"));
    EXPECT_TRUE(fs::is_regular_file(madeMovieFolder() / "Movie 2.mov"));

    Movie made = nullptr;
    ASSERT_EQ(platform::media::ReadReferenceMovie((madeMovieFolder() / "Movie 1.mov").string(), &made), noErr);
    const fs::path earlier = folder_ / kMadeMovieFolderName / "Movie 1.mov";
    fs::create_directory(earlier.parent_path());
    ASSERT_EQ(platform::media::WriteReferenceMovie(made, earlier.string()), noErr);
    DisposeMovie(made);
    fs::remove_all(madeMovieFolder());

    Movie reopened = nullptr;
    ASSERT_EQ(NewMovieFromPath(earlier.string(), &reopened), noErr);
    const OwnedMovie owned(reopened);
    EXPECT_NEAR(seconds(reopened), 2.0, 1e-6);
    SetMovieTimeValue(reopened, GetMovieTimeScale(reopened) / 2);
    ASSERT_TRUE(platform::media::waitForMoviePictures(reopened, 5.0));
    const auto pictures = platform::media::moviePictures(reopened);
    ASSERT_FALSE(pictures.empty());
    EXPECT_TRUE(pictures.front().frame);
    fs::remove_all(earlier.parent_path());
}

TEST_F(MakingMovieTest, TheCacheOpensEachFileOnceAndLeavesWindowMoviesAlone)
{
    PREP_ITEM__Super_Class__ list;
    QTMovie* first = nullptr;
    QTMovie* second = nullptr;
    const Movie a = list.MOVIE_CACHE__Get_Movie_from_Cache___or___Open_Movie_from_Disk(&first, fileRef("small.mov"), nullptr);
    const Movie b = list.MOVIE_CACHE__Get_Movie_from_Cache___or___Open_Movie_from_Disk(&second, fileRef("small.mov"), nullptr);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(first, second);
    EXPECT_EQ(list.MOVIE_CACHE__Get_Movie_from_Cache___or___Open_Movie_from_Disk(&first, fileRef("."), nullptr), nullptr);
    list.MOVIE_CACHE__Clear_and_Dispose_All();
    EXPECT_EQ(list.MOVIE_CACHE__Get_Movie_from_Cache___or___Open_Movie_from_Disk(&first, fileRef("small.mov"), nullptr), nullptr);
    EXPECT_EQ(list.MOVIE_CACHE__Add_Movie_Cached_Item(nullptr, a, fileRef("small.mov"), 0), 0);
}

TEST_F(MakingMovieTest, AMovieWiderThanItsScreenIsHalvedUntilItFits)
{
    struct Case {
        Rect box;
        double width, height;
        SInt32 halvings;
        SInt16 right;
    };
    const Case cases[] = {
        {{0, 0, 100, 1600}, 700, 700, 2, 400},
        {{0, 0, 100, 190}, 100, 100, 0, 190},         // 200 wide or less: never for its width
        {{0, 0, 1000, 400}, 1000, 300, 2, 100},
        {{0, 0, 30000, 30000}, 1, 1, 9, 58},
    };
    for (const Case& c : cases) {
        Rect box = c.box;
        EXPECT_EQ(PREP_ITEM__Fit_Movie_Box_to_Area(box, c.width, c.height), c.halvings) << c.box.right;
        EXPECT_EQ(box.right, c.right) << c.box.right;
    }
}

TEST_F(MakingMovieTest, PresentingTakesTheRememberedHeightAndRemembersWhereTheWindowWent)
{
    const CFStringRef position = CFSTR("window pos T_5_0");
    const CFStringRef height = CFSTR("movie height Type 5");
    const long remembered[] = {60, 0};
    APPLICATION_PREFERENCES___Delete_File(position);
    APPLICATION_PREFERENCES__Simple_Save__DEP(height, remembered, 2);
    PREP_ITEM__Super_Class__ list;
    add(list, {{1, 3}});
    Movie_Display_Class__* made = build(list, kPrepListOrder);
    const bool positionSaved = APPLICATION_PREFERENCES___Does_File_Exist__DEP(position);
    APPLICATION_PREFERENCES___Delete_File(position);
    APPLICATION_PREFERENCES___Delete_File(height);
    ASSERT_NE(made, nullptr);
    Rect box{}, natural{};
    GetMovieBox(made->q_Movie_MD, &box);
    GetMovieNaturalBoundsRect(made->q_Movie_MD, &natural);
    EXPECT_EQ(box.bottom - box.top, natural.bottom / 2);   // the picture and its band, halved
    EXPECT_EQ(box.right - box.left, 80);
    EXPECT_TRUE(positionSaved);
}

TEST_F(MakingMovieTest, PresentingFillsTheScreenAboveTheOtherWindowsUntilEscape)
{
    struct ScopedScreens : platform::FixedScreens {
        ScopedScreens() : FixedScreens({{NSMakeRect(0, 0, 1280, 800), NSMakeRect(0, 0, 1280, 780)}})
        {
            platform::setScreenService(this);
        }
        ~ScopedScreens() override { platform::setScreenService(nullptr); }
    } screens;
    PREP_ITEM__Super_Class__ list;
    add(list, {{1, 3}});
    Movie_Display_Class__* made = build(list, kPrepListOrder);
    ASSERT_NE(made, nullptr);
    made->c_ns_Window_MD->makeKeyAndOrderFront();

    EXPECT_EQ(Present_Front_Movie(0, 0), 0);
    EXPECT_EQ(g_FULL_SCREEN__MOVIES_ON, 1);
    NSWindow* front = FrontWindow_NF_ns();   // the presentation, under its movie overlay
    Movie_Display_Class__* full = Movie_Display_Object(front->windowRef_());
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(full->full_Screen);
    ASSERT_NE(full->presented_Movie, nullptr);
    EXPECT_EQ(full->presented_Movie->quickTimeMovie(), made->q_Movie_MD) << "a copy of the made movie plays";
    const NSRect frame = front->frame();
    EXPECT_EQ(std::vector<double>({frame.origin.x, frame.origin.y, frame.size.width, frame.size.height}),
              std::vector<double>({0, 0, 1280, 800}));
    EXPECT_GT(front->level(), made->c_ns_Window_MD->level());
    ASSERT_NE(full->qt_Movie_View, nullptr);
    EXPECT_EQ(full->qt_Movie_View->window(), front);
    EXPECT_EQ(Present_Front_Movie(0, 0), 0);   // one presentation at a time
    EXPECT_TRUE(FULL_SCREEN__Handle_Key(front->windowRef_(), 0x35));
    EXPECT_EQ(g_FULL_SCREEN__MOVIES_ON, 0);
    EXPECT_FALSE(FULL_SCREEN__Handle_Key(made->window_Ref_MD, 0x35));
}

// Escape ends a presentation once it is released: the release reaches the presentation's window,
// and no window once that one is gone, so Escape would read as held ever after and every build
// would stop before its first clip.
TEST_F(MakingMovieTest, APresentationEndedByEscapeLeavesTheNextMoviesWhole)
{
    NSApplication__::install();
    PREP_ITEM__Super_Class__ list;
    add(list, {{1, 3}});
    Movie_Display_Class__* made = build(list, kPrepListOrder);
    ASSERT_NE(made, nullptr);
    made->c_ns_Window_MD->makeKeyAndOrderFront();
    ASSERT_EQ(Present_Front_Movie(0, 0), 0);
    NSWindow* presentation = FrontWindow_NF_ns();
    ASSERT_TRUE(presentation && Movie_Display_Object(presentation->windowRef_())->full_Screen);
    dispatch_async_main([presentation] {
        if (NSWindow::isLive(presentation))
            platform::injectKey(kEscapeKey, 0, false);
    });
    ASSERT_TRUE(platform::injectKey(kEscapeKey, 0, true));
    EXPECT_EQ(g_FULL_SCREEN__MOVIES_ON, 0);
    EXPECT_FALSE(Escape_Key());
    NSApplication::sharedApplication()->setSendEventHook({});

    for (const bool closeFirst : {false, true}) {
        if (closeFirst)
            made->c_ns_Window_MD->close();
        PREP_ITEM__Super_Class__ next;
        add(next, {{1, 3}});
        Movie_Display_Class__* again = build(next, kPrepListOrder);
        ASSERT_NE(again, nullptr);
        EXPECT_NEAR(seconds(again->q_Movie_MD), 2.0, 1e-6) << closeFirst;
        EXPECT_EQ(TRACK__get_Number_of_Video_Tracks_in_Movie(again->q_Movie_MD), 1) << closeFirst;
        again->c_ns_Window_MD->close();
    }
    platform::releaseAllInput();   // for the tests after, whatever happened here
}

TEST_F(MakingMovieTest, MovieWindowsAreClosedBackmostFirstDownToTheLimit)
{
    std::vector<NSWindow*> made;
    for (int n = 0; n < 4; ++n) {
        PREP_ITEM__Super_Class__ list;
        add(list, {{double(n), n + 1.0}});
        Movie_Display_Class__* display = build(list, kPrepListOrder);
        ASSERT_NE(display, nullptr);
        display->c_ns_Window_MD->makeKeyAndOrderFront();
        made.push_back(display->c_ns_Window_MD);
    }
    EXPECT_EQ(Dispose_last_Movie_Display_window_if_there_are_more_than(2), 0);
    EXPECT_FALSE(NSWindow::isLive(made[0]));
    EXPECT_FALSE(NSWindow::isLive(made[1]));
    EXPECT_TRUE(NSWindow::isLive(made[3]));
    EXPECT_GT(KQResidentMemoryMegabytes(), 1.0);
}

// Each made movie keeps the open movie windows within the most instance movies, whether it then
// plays by itself or not: the oldest go, the newest stay.
TEST_F(MakingMovieTest, MakingAMovieKeepsTheMostInstanceMoviesWithOrWithoutAutoPlay)
{
    struct Case {
        long most;
        bool autoPlay;
        size_t open;
    };
    for (const Case c : {Case{2, false, 2}, Case{2, true, 2}, Case{1, false, 1}, Case{3, false, 3}}) {
        const ScopedPreference most(CFSTR("Windows"), CFSTR("maximum_number_of_instance_movies"));
        most.setInteger(c.most);
        const ScopedPreference autoPlay(CFSTR("Movies"), CFSTR("auto_play_movies_created"), c.autoPlay);
        std::vector<NSWindow*> made;
        for (int n = 0; n < 4; ++n) {
            PREP_ITEM__Super_Class__ list;
            add(list, {{double(n), n + 1.0}});
            list.Item(1)->c_unique_instance_ID[2] = static_cast<UInt8>('a' + n);   // another instance each time
            Movie_Display_Class__* display = build(list, kPrepListOrder);
            ASSERT_NE(display, nullptr) << c.most << " " << c.autoPlay;
            made.push_back(display->c_ns_Window_MD);
        }
        // The fade-ins and, 0.05 s after the last, what follows them.
        const auto faded = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        testsupport::pumpUntil([&] { return std::chrono::steady_clock::now() > faded; });
        std::vector<bool> live;
        for (NSWindow* window : made)
            live.push_back(NSWindow::isLive(window));
        std::vector<bool> expected(made.size(), false);
        std::fill(expected.end() - static_cast<std::ptrdiff_t>(c.open), expected.end(), true);
        EXPECT_EQ(live, expected) << "most " << c.most << ", auto play " << c.autoPlay;
        for (NSWindow* window : NSWindow::windows())
            window->close();
    }
}

// The texts of a made movie's text track at the starts of its chapters.
std::vector<std::string> textsAtChapters(Movie made, SInt16 layer)
{
    std::vector<std::string> found;
    const Track track = Find_TEXT_Track_with_LAYER(made, layer);
    for (double proportion : MADE_MOVIE__Chapter_Start_Proportions(made)) {
        CFStringRef text = nullptr;
        std::ignore = TEXT_TRACK__Get_Text_Track__as_CFSTRING__from_TRACK_time__908(
            track, static_cast<SInt64>(proportion * GetMovieDuration(made)) + 1, &text, nullptr);
        const auto owned = CFRef<CFStringRef>::adopt(text);
        found.push_back(track ? CFStringToUTF8(owned.get()) : "");
    }
    return found;
}

std::vector<double> secondsOf(const std::vector<double>& proportions, double duration)
{
    std::vector<double> result;
    for (double p : proportions)
        result.push_back(std::round(p * duration * 100) / 100);
    return result;
}

class MakingChaptersTest : public MakingMovieTest {
protected:
    // Gives the items their row names, in order.
    static void name(PREP_ITEM__Super_Class__& list, const std::vector<CFStringRef>& rows)
    {
        for (SInt32 n = 1; n <= list.Nu_Items(); ++n)
            list.Item(n)->c_row_Name_cf =
                CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, rows[n - 1]));
    }
};

TEST_F(MakingChaptersTest, EveryClipOrRunOfClipsWithTheSameTimesIsOneChapterOfTheVideo)
{
    struct Case {
        const char* what;
        SInt32 option;
        std::vector<Span> clips;
        std::vector<double> starts;
        std::vector<std::string> titles;
        std::vector<std::string> links;
    };
    const Case cases[] = {
        {"three clips in list order", kPrepListOrder, {{1, 2}, {3, 5}, {0, 0.5}}, {0, 1, 3},
         {"1. Attack", "2. Shot", "3. Goal"},
         {"<SOURCE_INST><SI>i1</SI></SOURCE_INST>", "<SOURCE_INST><SI>i2</SI></SOURCE_INST>",
          "<SOURCE_INST><SI>i3</SI></SOURCE_INST>"}},
        {"two clips of the same times share a chapter", kPrepBreakOverlaps, {{0, 1}, {0, 1}, {2, 3}}, {0, 1},
         {"1. Attack.   1. Shot", "2. Goal"},
         {"<SOURCE_INST><SI>i2</SI><SI>i1</SI></SOURCE_INST>", "<SOURCE_INST><SI>i3</SI></SOURCE_INST>"}},
    };
    for (const Case& c : cases) {
        PREP_ITEM__Super_Class__ list;
        add(list, c.clips);
        name(list, {CFSTR("Attack"), CFSTR("Shot"), CFSTR("Goal")});
        list.PREP_ITEM__REORGANISE_Movie_Preparation_Items_according_to_Options(c.option);
        Movie_Display_Class__* display = build(list, c.option);
        ASSERT_NE(display, nullptr) << c.what;
        Movie made = display->q_Movie_MD;
        const Track chapters = Find_TEXT_Track_with_LAYER(made, kTextLayerChapter);
        ASSERT_NE(chapters, nullptr) << c.what;
        EXPECT_EQ(GetTrackReference(TRACK__get_First_Video_Track(made, 0), kChapterTrackReference, 1), chapters)
            << c.what;
        EXPECT_EQ(GetTextMediaSampleCount(chapters), static_cast<long>(c.starts.size())) << c.what;
        EXPECT_EQ(GetTrackDuration(chapters), GetMovieDuration(made)) << c.what;
        EXPECT_EQ(secondsOf(MADE_MOVIE__Chapter_Start_Proportions(made), seconds(made)), c.starts) << c.what;
        EXPECT_EQ(textsAtChapters(made, kTextLayerChapter), c.titles) << c.what;
        EXPECT_EQ(textsAtChapters(made, kTextLayerSourceLink), c.links) << c.what;
        EXPECT_EQ(display->markerProportions(),
                  [&] {
                      std::vector<double> markers = MADE_MOVIE__Chapter_Start_Proportions(made);
                      markers.insert(markers.begin(), 0.0);
                      return markers;
                  }())
            << c.what;
        EXPECT_EQ(Find_TEXT_Track_with_LAYER(made, kTextLayerPlaybackRate), nullptr) << c.what;
        display->c_ns_Window_MD->close();
    }
}

TEST_F(MakingChaptersTest, TheDataTracksCarryEachChaptersRecordsStartAndRate)
{
    PREP_ITEM__Super_Class__ list;
    add(list, {{1, 2}, {3, 5}});
    PREP_Item___ITEM_class& first = *list.Item(1);
    first.c_instance_number = 4;
    first.c_labels.GArray_Append_Item(CFSTR("Left"));
    first.c_free_texts.GArray_Append_Item(CFSTR("Wide"));
    first.c_drawing_data = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("arrow")));
    list.Item(2)->c_custom_playback_rate = 0.5;
    Movie_Display_Class__* display = build(list, kPrepListOrder);
    ASSERT_NE(display, nullptr);
    Movie made = display->q_Movie_MD;
    EXPECT_EQ(textsAtChapters(made, kTextLayerSourceInstances),
              (std::vector<std::string>{
                  "<SOURCE_INSTANCES><SI>i1</SI></SOURCE_INSTANCES><OVERLAY_TEXT><ITEM><n>1</n> <inst>4</inst> "
                  "<row_Name>Attack</row_Name> <LABELS><la>Left</la> </LABELS><FREE_TEXT>Wide</FREE_TEXT></ITEM>"
                  "</OVERLAY_TEXT> <DRAWING_DATA>arrow </DRAWING_DATA>",
                  "<SOURCE_INSTANCES><SI>i2</SI></SOURCE_INSTANCES><OVERLAY_TEXT><ITEM><n>2</n> <inst>0</inst> "
                  "<row_Name>Attack</row_Name> <LABELS></LABELS></ITEM></OVERLAY_TEXT> <DRAWING_DATA> </DRAWING_DATA>"}));
    EXPECT_EQ(textsAtChapters(made, kTextLayerInstanceStart),
              (std::vector<std::string>{"<instance_start>1.0000000000</instance_start>",
                                        "<instance_start>3.0000000000</instance_start>"}));
    EXPECT_EQ(textsAtChapters(made, kTextLayerPlaybackRate), (std::vector<std::string>{"0.000", "0.500"}));
}

TEST_F(MakingChaptersTest, LongTitlesAreCutWhenThePreferenceLimitsThem)
{
    const ScopedPreference limited(CFSTR("Movies"), CFSTR("Limit_chapter_track_text_to_enabled"), true);
    const ScopedPreference amount(CFSTR("Movies"), CFSTR("Limit_chapter_track_text_to_amount"));
    amount.setInteger(8);
    const ScopedPreference autoPlay(CFSTR("Movies"), CFSTR("auto_play_movies_created"), false);
    PREP_ITEM__Super_Class__ list;
    add(list, {{0, 1}, {2, 3}});
    name(list, {CFSTR("Counter attack"), CFSTR("Shot")});
    Movie_Display_Class__* display = build(list, kPrepListOrder);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(textsAtChapters(display->q_Movie_MD, kTextLayerChapter),
              (std::vector<std::string>{"1. Count...", "2. Shot"}));
}

TEST_F(MakingChaptersTest, SkippedClipsOpenNoChapterAndTheMovieKeepsItsLength)
{
    PREP_ITEM__Super_Class__ list;
    add(list, {{0, 1}, {2, 3}});
    add(list, {{0, 1}}, nullptr);
    add(list, {{2, 2.5}});
    list.Item(4)->c_start_secs = kPrepItemDeletedTime;
    name(list, {CFSTR("Attack"), CFSTR("Shot"), CFSTR("Lost"), CFSTR("Gone")});
    Movie_Display_Class__* display = build(list, kPrepListOrder);
    ASSERT_NE(display, nullptr);
    Movie made = display->q_Movie_MD;
    EXPECT_NEAR(seconds(made), 2.0, 1e-9);
    EXPECT_EQ(textsAtChapters(made, kTextLayerChapter), (std::vector<std::string>{"1. Attack", "2. Shot"}));
}

TEST_F(MakingChaptersTest, HoldingOptionMakesMarkersAtTheClipEndsInsteadOfChapters)
{
    constexpr UInt16 kOptionKeyCode = 0x3A;
    PREP_ITEM__Super_Class__ keys;
    add(keys, {{0, 1}});
    Movie_Display_Class__* front = build(keys, kPrepListOrder);
    ASSERT_NE(front, nullptr);
    front->c_ns_Window_MD->makeKeyAndOrderFront();
    PREP_ITEM__Super_Class__ list;
    add(list, {{0, 1}, {2, 5}});
    ASSERT_TRUE(platform::injectKey(kOptionKeyCode, optionKey, true));
    Movie_Display_Class__* display = build(list, kPrepListOrder);
    platform::injectKey(kOptionKeyCode, 0, false);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(Find_TEXT_Track_with_LAYER(display->q_Movie_MD, kTextLayerChapter), nullptr);
    EXPECT_EQ(display->markerProportions(), (std::vector<double>{0.0, 0.25, 1.0}));
}

TEST_F(MakingChaptersTest, TheLayoutClosesGapsOfSortedClipsOrJoinsClipsInListOrder)
{
    struct Case {
        long mode;
        std::vector<Span> clips;
        std::vector<Span> laidOut;
    };
    const Case cases[] = {
        {kPrepBreakOverlaps, {{12, 14}, {0, 4}, {2, 7}}, {{0, 4}, {2, 7}, {7, 9}}},
        {kPrepListOrder, {{0, 10}, {20, 25}}, {{0, 10}, {10, 15}}},
        {kPrepSelectionOrder, {{5, 6}, {1, 3}}, {{0, 1}, {1, 3}}},
    };
    for (const Case& c : cases) {
        PREP_ITEM__Super_Class__ list;
        add(list, c.clips);
        EXPECT_EQ(list.PREP_ITEM__Shuffle_Preparation_Items_to_Create_Chapter_Track(c.mode), 0);
        std::vector<Span> laidOut;
        for (SInt32 n = 1; n <= list.Nu_Items(); ++n)
            laidOut.emplace_back(list.Item(n)->c_start_secs, list.Item(n)->c_end_secs);
        EXPECT_EQ(laidOut, c.laidOut) << c.mode;
    }
}

TEST_F(MakingChaptersTest, AnExportedMadeMovieKeepsItsChapters)
{
    PREP_ITEM__Super_Class__ list;
    add(list, {{1, 2}, {3, 5}, {0, 0.5}});
    name(list, {CFSTR("Attack"), CFSTR("Shot"), CFSTR("Goal")});
    Movie_Display_Class__* display = build(list, kPrepListOrder);
    ASSERT_NE(display, nullptr);
    const std::string exported = path("chapters.mov");
    ASSERT_EQ(platform::media::ExportMovieToPath(display->q_Movie_MD, exported, {}), noErr);

    AVFormatContext* context = nullptr;
    ASSERT_EQ(avformat_open_input(&context, exported.c_str(), nullptr, nullptr), 0);
    std::vector<std::pair<double, std::string>> chapters;
    for (unsigned i = 0; i < context->nb_chapters; ++i) {
        const AVChapter* chapter = context->chapters[i];
        const AVDictionaryEntry* title = av_dict_get(chapter->metadata, "title", nullptr, 0);
        chapters.emplace_back(std::round(chapter->start * av_q2d(chapter->time_base) * 100) / 100,
                              title ? title->value : "");
    }
    avformat_close_input(&context);
    EXPECT_EQ(chapters, (std::vector<std::pair<double, std::string>>{{0, "1. Attack"}, {1, "2. Shot"}, {3, "3. Goal"}}));
}

}  // namespace
