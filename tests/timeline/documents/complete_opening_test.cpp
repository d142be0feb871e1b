// Opening a timeline file with its movie into windows: where the movie starts, the windows' places
// on their screens, the notice that a timeline arrived, a movie that cannot be found, and the
// routes from File > Open, New > Timeline, Save and Save As.
#include "timeline/documents/complete_opening.h"
#include "timeline/window/timeline_toolbar.h"

#include "app/menus/command_dispatcher.h"
#include "app/delegate_actions.h"
#include "tests/timeline/blank_movie.h"
#include "core/files/file_extensions.h"
#include "core/files/file_paths.h"
#include "core/services.h"
#include "core/window_types.h"
#include "documents/documents_from_disk.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "platform/media/movie.h"
#include "support/environment.h"
#include "support/scoped_preference.h"
#include "support/shown_code_buttons.h"
#include "support/timeline_documents.h"
#include "timeline/documents/auto_save.h"
#include "timeline/documents/new_timeline.h"
#include "timeline/documents/saving.h"
#include "timeline/documents/source_movie.h"
#include "timeline/documents/timeline_file.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_dictionary.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using testsupport::cfText;

namespace fs = std::filesystem;

namespace {

CFRef<CFURLRef> fileURL(const fs::path& path)
{
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, cfText(path.string()).get(), kCFURLPOSIXPathStyle, false));
}

FSRef refOf(const fs::path& path)
{
    FSRef ref{};
    EXPECT_EQ(FILE__Copy_NSString_to_FSRef(cfText(path.string()).get(), &ref), 0) << path;
    return ref;
}

std::string contents(const fs::path& path)
{
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

double seconds(Movie movie)
{
    return static_cast<double>(GetMovieTime(movie, nullptr)) / GetMovieTimeScale(movie);
}

class CompleteOpening : public testing::Test {
protected:
    CompleteOpening()
    {
        folder_ = fs::temp_directory_path() / ("qm_complete_open_" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        platform::setScreenService(&screens_);
        NSDocumentController::sharedDocumentController()->clearRecentDocuments();
        CFRelease(Make_Blank_Movie(movie_, 6000));   // 10 s
    }

    ~CompleteOpening() override
    {
        for (Time_Line__* timeline : testsupport::openTimelines())
            delete timeline;
        NSDocumentController::sharedDocumentController()->clearRecentDocuments();
        platform::setScreenService(nullptr);
        fs::remove_all(folder_);
    }

    // A timeline file of one row with one instance, linked to the movie when asked, with the
    // remembered view given.
    fs::path timelineFile(const std::string& name, bool linked,
                          std::map<std::string, double> view = {{"movie_view_current_time", -1}},
                          std::optional<Rect> window = std::nullopt)
    {
        Time_Line__ made;
        made.AddNRows(1);
        made.Add_Instance(1, 1, 2, 0, 0);
        auto dictionary = CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(&made));
        if (linked)
            CFDictionarySetValue(dictionary.get(), CFSTR("path__linked_movie_path"),
                                 linkedPath_ ? linkedPath_ : CFURLGetString(fileURL(movie_).get()));
        if (window) {
            const auto rectangle = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutable(
                nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
            for (const auto& [key, value] : {std::pair{"top", window->top}, std::pair{"left", window->left},
                                             std::pair{"bottom", window->bottom}, std::pair{"right", window->right}}) {
                const SInt32 side = value;
                const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &side));
                CFDictionarySetValue(rectangle.get(), cfText(key).get(), number.get());
            }
            CFDictionarySetValue(dictionary.get(), CFSTR("window_rectangle_timeline"), rectangle.get());
        }
        for (const auto& [key, value] : view) {
            const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &value));
            CFDictionarySetValue(dictionary.get(), cfText(key).get(), number.get());
        }
        const auto data = CFRef<CFDataRef>::adopt(
            CFPropertyListCreateData(nullptr, dictionary.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())), CFDataGetLength(data.get()));
        return path;
    }

    Time_Line__* open(const fs::path& path, SInt32 expected = 0)
    {
        const FSRef ref = refOf(path);
        NSWindow* window = nullptr;
        EXPECT_EQ(Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(&ref, 0, &window), expected);
        return window ? static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW)) : nullptr;
    }

    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1280, 800), NSMakeRect(0, 0, 1280, 778)}}};
    // The preferences the opening reads, off unless a test sets them.
    const ScopedPreference startAtZero_{CFSTR("Timeline"), CFSTR("Open_timelines_with_playhead_set_to_start"), false};
    const ScopedPreference arrangement_{CFSTR("Windows"), CFSTR("Default_timeline_and_movie_arrangement"), false};
    const ScopedPreference autoSave_{CFSTR("Timeline"), CFSTR("auto_save_timeline_data"), false};
    const ScopedPreference grouping_{CFSTR("Timeline"), CFSTR("Group_timeline_and_movie_windows_v2"), false};
    fs::path folder_;
    fs::path movie_ = fs::temp_directory_path() / ("qm_complete_open_movie_" + std::to_string(getpid()) + ".mov");
    CFStringRef linkedPath_ = nullptr;   // what a linked timeline file names; the movie's file URL when null
};

TEST_F(CompleteOpening, TheMovieStartsWhereTheAnalystLeftItOrAtTheStartWhenAsked)
{
    const fs::path file =
        timelineFile("Match.TLcodes", true,
                     {{"movie_view_current_time", 5}, {"movie_view_start_time", 2}, {"movie_view_end_time", 8}});
    // Starting at zero, the remembered view is not restored: the whole movie shows.
    struct Case {
        bool startAtZero;
        bool recent;
        double start;
        double current;
        double end;
    };
    for (const Case& c : {Case{false, false, 2, 5, 8}, Case{true, false, 0, 0, 10}, Case{true, true, 2, 5, 8}}) {
        startAtZero_.setBool(c.startAtZero);
        if (c.recent)
            NSDocumentController::sharedDocumentController()->noteNewRecentDocumentURL(fileURL(file).get());
        Time_Line__* timeline = open(file);
        ASSERT_NE(timeline, nullptr);
        ASSERT_NE(timeline->Get_Source_QuickTime_Movie(), nullptr);
        EXPECT_DOUBLE_EQ(seconds(timeline->Get_Source_QuickTime_Movie()), c.current)
            << "start at zero " << c.startAtZero << ", recent " << c.recent;
        double start = 0;
        double play = 0;
        double end = 0;
        timeline->Get_Movie_Times(start, play, end);
        EXPECT_DOUBLE_EQ(start, c.start);
        EXPECT_DOUBLE_EQ(end, c.end);
        EXPECT_EQ(timeline->ns_window()->alphaValue(), 1);
        EXPECT_EQ(timeline->window_state().c_opening_in_progress, 0);
        delete timeline;
    }
}

TEST_F(CompleteOpening, ARememberedEndOfZeroKeepsTheMoviesEnd)
{
    Time_Line__* timeline = open(timelineFile(
        "Match.TLcodes", true, {{"movie_view_current_time", 3}, {"movie_view_start_time", 1}, {"movie_view_end_time", 0}}));
    ASSERT_NE(timeline, nullptr);
    double start = 0;
    double play = 0;
    double end = 0;
    timeline->Get_Movie_Times(start, play, end);
    EXPECT_DOUBLE_EQ(start, 1);
    EXPECT_DOUBLE_EQ(play, 3);
    EXPECT_DOUBLE_EQ(end, 10);
}

TEST_F(CompleteOpening, OnlyATimelineWithAMovieIsAnnounced)
{
    std::vector<std::pair<const void*, const void*>> announced;
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        CFSTR("KQTimelineCreated"), nullptr, [&announced](const NSNotification& notification) {
            announced.emplace_back(notification.object(),
                                   CFDictionaryGetValue(notification.userInfo(), CFSTR("KQTimelineCreatedMovieWindow")));
        });
    Time_Line__* without = open(timelineFile("Alone.TLcodes", false));
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(without->Get_Source_Movie_Class(), nullptr);
    EXPECT_TRUE(without->ns_window()->isVisible());
    EXPECT_TRUE(announced.empty());

    Time_Line__* with = open(timelineFile("Match.TLcodes", true));
    ASSERT_NE(with, nullptr);
    ASSERT_NE(with->Get_Source_Movie_Class(), nullptr);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].first, with->ns_window());
    EXPECT_EQ(announced[0].second, with->Get_Source_Movie_Class()->ns_window);
    EXPECT_TRUE(with->Get_Source_Movie_Class()->ns_window->isVisible());
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(CompleteOpening, TheDefaultArrangementPutsTheTimelineBelowItsMovieAtHalfSize)
{
    const fs::path file = timelineFile("Match.TLcodes", true);
    NSRect movieAsOpened{};
    {
        Time_Line__* timeline = open(file);
        ASSERT_NE(timeline, nullptr);
        NSWindow* movie = timeline->Get_Source_Movie_Class()->ns_window;
        movieAsOpened = movie->contentRectForFrameRect(movie->frame());
        delete timeline;
    }
    arrangement_.setBool(true);
    Time_Line__* timeline = open(file);
    ASSERT_NE(timeline, nullptr);
    NSWindow* movie = timeline->Get_Source_Movie_Class()->ns_window;
    // The 160 x 120 movie box doubles once to fit half of the 778 usable pixels.
    EXPECT_DOUBLE_EQ(movie->contentRectForFrameRect(movie->frame()).size.width, movieAsOpened.size.width * 2);
    Rect movieFrame{};
    EXPECT_EQ(GetWindowBounds(movie->windowRef_(), kWindowStructureRgn, &movieFrame), noErr);
    Rect content{};
    EXPECT_EQ(GetWindowBounds(timeline->window_ref(), kWindowContentRgn, &content), noErr);
    // Placed while hidden, before its bars above the content are known.
    EXPECT_EQ(content.top, movieFrame.bottom + 22);
    EXPECT_EQ(content.left, 2);
    EXPECT_EQ(content.right - content.left, 1270);   // the screen's width - 10
}

TEST_F(CompleteOpening, ATimelineWithoutAMovieTakesItsDefaultPlaceOnlyWhenTooBigForItsScreen)
{
    struct Case {
        Rect stored;
        Rect expected;
    };
    for (const Case& c : {Case{{100, 50, 300, 850}, {100, 50, 300, 850}}, Case{{100, 0, 400, 2000}, {100, 2, 400, 1272}}}) {
        Time_Line__* timeline = open(timelineFile("Alone.TLcodes", false, {{"movie_view_current_time", -1}}, c.stored));
        ASSERT_NE(timeline, nullptr);
        Rect bounds{};
        EXPECT_EQ(GetWindowBounds(timeline->window_ref(), kWindowContentRgn, &bounds), noErr);
        EXPECT_EQ(bounds.top, c.expected.top);
        EXPECT_EQ(bounds.left, c.expected.left);
        EXPECT_EQ(bounds.bottom, c.expected.bottom);
        EXPECT_EQ(bounds.right, c.expected.right);
        delete timeline;
    }
}

TEST_F(CompleteOpening, ATooWideMovieWindowShrinksInAtMostEightStepsAndItsTimelineGoesBelowIt)
{
    struct Case {
        CGFloat screenWidth;
        CGFloat widest, narrowest;   // of the window after
    };
    // 2,000 halves once on a 1,280 screen; on a 600-point one the 1,000 is shown reduced to the
    // room the screen leaves (less 20), no narrower than a second halving would have left it.
    for (const Case& c : {Case{1280, 1000, 1000}, Case{600, 580, 501}}) {
        platform::FixedScreens screens{{{NSMakeRect(0, 0, c.screenWidth, 800), NSMakeRect(0, 0, c.screenWidth, 778)}}};
        platform::setScreenService(&screens);
        NSWindow* host = nullptr;
        WindowRef timelineWindow = Create_new_TIMELINE_Window(0, host);
        const FSRef movie = refOf(movie_);
        WindowRef movieWindow = nullptr;
        ASSERT_EQ(SOURCE_MOVIE___OPEN_source_Movie_and_attach_to_Timeline__901(host, timelineWindow, &movie, &movieWindow,
                                                                             Rect{0, 0, 240, 320}),
                  0);
        NSWindow* window = NSWindow::fromWindowRef(movieWindow);
        window->setFrame_display(window->frameRectForContentRect(NSMakeRect(-300, 100, 2000, 1000)), true);

        EXPECT_EQ(KQMoveTimelineMovieOnScreenAndResizeIfTooBig(window), 0);
        const CGFloat width = window->contentRectForFrameRect(window->frame()).size.width;
        EXPECT_LE(width, c.widest) << c.screenWidth;
        EXPECT_GE(width, c.narrowest) << c.screenWidth;
        EXPECT_GE(window->frame().origin.x, 0) << "moved onto its screen";
        const NSRect below = host->frame();
        EXPECT_EQ(below.origin.x, window->frame().origin.x);
        EXPECT_EQ(below.origin.y + below.size.height, window->frame().origin.y);
        delete Class_TiLi(timelineWindow);
        EXPECT_FALSE(NSWindow::isLive(window)) << "the timeline closes its movie window";
    }
    platform::setScreenService(&screens_);
}

TEST_F(CompleteOpening, AMovieThatCannotBeOpenedIsToldAndTheUserIsAskedForIt)
{
    auto& prompts = testsupport::scriptedPrompts();
    NSWindow* host = nullptr;
    WindowRef timelineWindow = Create_new_TIMELINE_Window(0, host);
    const fs::path broken = folder_ / "Broken.mov";
    std::ofstream(broken) << "no movie";
    const FSRef brokenRef = refOf(broken);
    const fs::path gone = folder_ / "Gone.mov";
    std::ofstream(gone) << "";
    const FSRef goneRef = refOf(gone);
    fs::remove(gone);

    // A file that is gone has no name left to show.
    struct Case {
        const FSRef* movie;
        std::vector<std::string> told;
    };
    for (const Case& c : {Case{&goneRef, {"Movie file does not exist.", "Cannot find '<unknown movie>'.  Please locate it."}},
                          Case{&brokenRef, {"Cannot find 'Broken.mov'.  Please locate it."}}}) {
        prompts.reset();
        for (std::size_t n = 0; n < c.told.size(); ++n)
            prompts.queueAnswer(1);
        prompts.queueOpenPanelAnswer({false, ""});
        EXPECT_EQ(QTMOVIE__Open_Movie_File_and_link_to_Time_Line_Window(c.movie, timelineWindow, 1), 1);
        std::vector<std::string> told;
        for (const auto& shown : prompts.shown())
            told.push_back(shown.alert.messageText);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(prompts.shownOpenPanels().size(), 1u);
        EXPECT_EQ(Class_TiLi(timelineWindow)->Get_Source_Movie_Class(), nullptr);
    }

    // A movie that is there links without a word.
    prompts.reset();
    const FSRef present = refOf(movie_);
    EXPECT_EQ(QTMOVIE__Open_Movie_File_and_link_to_Time_Line_Window(&present, timelineWindow, 1), 0);
    EXPECT_TRUE(prompts.shown().empty());
    ASSERT_NE(Class_TiLi(timelineWindow)->Get_Source_Movie_Class(), nullptr);
}

// While the open runs, the events it lets through ask whether its window may close.
std::vector<bool> g_may_close;

TEST_F(CompleteOpening, ClosingTheWindowWhileItOpensIsRefused)
{
    const auto pump = coreServices().Handle_Event__Get_and_Send_EVENT;
    g_may_close.clear();
    coreServices().Handle_Event__Get_and_Send_EVENT = [](double) -> SInt32 {
        if (NSWindow* front = NSWindow::fromWindowRef(Front_Window_Of_Type(TIMELINE_WINDOW)))
            g_may_close.push_back(front->delegate() && front->delegate()->windowShouldClose(front));
        return 0;
    };
    Time_Line__* timeline = open(timelineFile("Match.TLcodes", true));
    coreServices().Handle_Event__Get_and_Send_EVENT = pump;
    ASSERT_NE(timeline, nullptr);
    EXPECT_FALSE(g_may_close.empty());
    EXPECT_EQ(std::count(g_may_close.begin(), g_may_close.end(), true), 0);
    NSWindow* window = timeline->ns_window();
    EXPECT_TRUE(window->isVisible());
    ASSERT_NE(window->delegate(), nullptr);
    EXPECT_FALSE(window->delegate()->windowShouldClose(window)) << "once open, the event loop is asked to close it";
    EXPECT_TRUE(testsupport::runUntil([window] { return !NSWindow::isLive(window); }, 5.0));
}

TEST_F(CompleteOpening, AFileThatIsNoTimelineLeavesNoWindow)
{
    const fs::path junk = folder_ / "Junk.TLcodes";
    std::ofstream(junk) << "neither a property list nor a timeline text";
    testsupport::scriptedPrompts().queueAnswer(1);
    const size_t windowsBefore = NSWindow::windows().size();
    // Every window that the open closes, held here: once the open is over, nothing else holds it.
    std::vector<CFRef<NSWindow*>> closed;
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        NSWindowWillCloseNotification, nullptr, [&closed](const NSNotification& notification) {
            closed.push_back(CFRef<NSWindow*>::retain(static_cast<NSWindow*>(const_cast<void*>(notification.object()))));
        });
    {
        NSAutoreleasePool pool;
        EXPECT_EQ(open(junk, kTimelineFileNotRead), nullptr);
    }
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    EXPECT_TRUE(testsupport::openTimelines().empty());
    EXPECT_EQ(NSWindow::windows().size(), windowsBefore);
    EXPECT_FALSE(closed.empty());
    for (const auto& window : closed)
        EXPECT_EQ(window->retainCount(), 1) << CFStringToUTF8(window->title());
}

TEST_F(CompleteOpening, FileOpenRoutesATimelineFileToItsWindowsWithItsMovie)
{
    const fs::path file = timelineFile("Match.TLcodes", true);
    KQApplicationDelegateActions::shared()->openDocumentAtURL(fileURL(file).get());
    ASSERT_EQ(testsupport::openTimelines().size(), 1u);
    Time_Line__* timeline = testsupport::openTimelines().front();
    EXPECT_EQ(timeline->count_number_of_instances_in_timeline(), 1);
    ASSERT_NE(timeline->Get_Source_Movie_Class(), nullptr);
    EXPECT_DOUBLE_EQ(timeline->movie_duration(), 10);

    // Opening it again brings its window forward instead, and the file is a recent document.
    KQApplicationDelegateActions::shared()->openDocumentAtURL(fileURL(file).get());
    EXPECT_EQ(testsupport::openTimelines().size(), 1u);
    const auto recent = CFRef<CFArrayRef>::adopt(NSDocumentController::sharedDocumentController()->recentDocumentURLs());
    ASSERT_GE(CFArrayGetCount(recent.get()), 1);
    EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(recent.get(), 0), fileURL(file).get()));
}

TEST_F(CompleteOpening, FilesAreTimelinesByTheirCodesOrTheirExtension)
{
    constexpr auto code = [](const char (&t)[5]) {
        return static_cast<OSType>(static_cast<UInt8>(t[0])) << 24 | static_cast<OSType>(static_cast<UInt8>(t[1])) << 16 |
               static_cast<OSType>(static_cast<UInt8>(t[2])) << 8 | static_cast<OSType>(static_cast<UInt8>(t[3]));
    };
    struct Case {
        const char* name;
        OSType creator;
        OSType type;
        bool timeline;
    };
    for (const Case& c : {Case{"Match", code("ZARE"), code("TIR1"), true}, Case{"Older", code("YLWQ"), code("TIM2"), true},
                          Case{"Notes", code("YLZB"), code("TEXT"), true}, Case{"Own", code("QDRN"), code("TIR3"), true},
                          Case{"Other", code("ABCD"), code("TIR1"), false},
                          Case{"Picture", code("ZARE"), code("PICT"), false}, Case{"Match.tlcodes", 0, 0, true},
                          Case{"Match.cd", 0, 0, true}, Case{"Match.txt", 0, 0, false}}) {
        const fs::path file = folder_ / c.name;
        fs::copy_file(fs::path(QUILL_FIXTURES_DIR) / "legacy_timelines" / "version_10_full.txt", file,
                      fs::copy_options::overwrite_existing);
        const FSRef ref = refOf(file);
        if (c.creator) {
            FSCatalogInfo info{};
            info.finderInfo.fileCreator = c.creator;
            info.finderInfo.fileType = c.type;
            ASSERT_EQ(FSSetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info), noErr);
        }
        EXPECT_EQ(Is_Timeline_File(&ref), c.timeline) << c.name;
    }

    // Saving stamps the program's own creator, whatever creator it is given.
    const FSRef other = refOf(folder_ / "Other");
    EXPECT_EQ(Reset_File_Creator_and_Type(&other, code("ABCD"), code("TIR1")), 0);
    FSCatalogInfo stamped{};
    ASSERT_EQ(FSGetCatalogInfo(&other, kFSCatInfoFinderInfo, &stamped, nullptr, nullptr, nullptr), noErr);
    EXPECT_EQ(stamped.finderInfo.fileCreator, g_APP_CREATOR);
    EXPECT_TRUE(Is_Timeline_File(&other));

    // A legacy timeline known only by its codes opens in a timeline window.
    const FSRef match = refOf(folder_ / "Match");
    SInt32 alreadyOpen = 1;
    EXPECT_EQ(Open_File_From_Disk(&match, alreadyOpen), 0);
    EXPECT_EQ(alreadyOpen, 0);
    ASSERT_EQ(testsupport::openTimelines().size(), 1u);
    EXPECT_GT(testsupport::openTimelines().front()->Number_Code_Rows(), 0);
}

constexpr SInt32 kSaveCommand = 11;
constexpr SInt32 kLinkMovieCommand = 53;
constexpr SInt32 kNewTimelineCommand = 62;
constexpr SInt32 kSaveAsCommand = 115;

TEST_F(CompleteOpening, SaveAndSaveAsFromTheMenuWriteTheFrontTimeline)
{
    const fs::path file = timelineFile("Match.TLcodes", true);
    Time_Line__* timeline = open(file);
    ASSERT_NE(timeline, nullptr);
    timeline->Add_Instance(1, 4, 5, 0, 0);

    // With its movie window in front, Save writes the timeline the movie belongs to.
    timeline->Get_Source_Movie_Class()->ns_window->makeKeyAndOrderFront();
    testsupport::runMenuCommand(kSaveCommand);
    const FSRef saved = refOf(file);
    EXPECT_EQ(timeline::Open_Timeline_File(&saved)->count_number_of_instances_in_timeline(), 2);

    const fs::path copy = folder_ / "Copy.TLcodes";
    testsupport::scriptedPrompts().queueSavePanelAnswer({true, copy.string(), false});
    timeline->Add_Instance(1, 6, 7, 0, 0);
    testsupport::runMenuCommand(kSaveAsCommand);
    ASSERT_TRUE(fs::exists(copy));
    const FSRef copied = refOf(copy);
    EXPECT_EQ(timeline::Open_Timeline_File(&copied)->count_number_of_instances_in_timeline(), 3);
    EXPECT_EQ(testsupport::scriptedPrompts().unexpectedCount(), 0);
}

TEST_F(CompleteOpening, CancellingTheLinkDialogClosesOnlyANewEmptyTimeline)
{
    auto& prompts = testsupport::scriptedPrompts();
    prompts.queueOpenPanelAnswer({false, ""});
    testsupport::runMenuCommand(kNewTimelineCommand);
    EXPECT_TRUE(testsupport::openTimelines().empty()) << "a new timeline without a movie goes";

    prompts.queueOpenPanelAnswer({true, movie_.string()});
    testsupport::runMenuCommand(kNewTimelineCommand);
    ASSERT_EQ(testsupport::openTimelines().size(), 1u);
    Time_Line__* linked = testsupport::openTimelines().front();
    EXPECT_EQ(linked->Number_Code_Rows(), 1);
    EXPECT_NE(linked->Get_Source_Movie_Class(), nullptr);
    double start = -1, play = -1, end = -1;   // the new timeline shows the whole movie
    linked->Get_Movie_Times(start, play, end);
    EXPECT_EQ(start, 0);
    EXPECT_GT(linked->movie_duration(), 1);
    EXPECT_EQ(end, linked->movie_duration());
    delete linked;

    struct Case {
        const char* what;
        bool saved;
        bool instance;
        bool keep;
        bool closes;
    };
    for (const Case& c : {Case{"new and empty", false, false, false, true}, Case{"kept by its caller", false, false, true, false},
                          Case{"holding an instance", false, true, false, false},
                          Case{"saved to a file", true, false, false, false}}) {
        Time_Line__* timeline = c.saved ? open(timelineFile("Saved.TLcodes", false)) : nullptr;
        if (!timeline) {
            NSWindow* host = nullptr;
            timeline = Class_TiLi(Create_new_TIMELINE_Window(0, host));
            timeline->Add_Row();
        }
        if (c.saved)
            timeline->Delete_Instance(1, 1, 0);
        if (c.instance)
            timeline->Add_Instance(1, 1, 2, 0, 0);
        NSWindow* window = timeline->ns_window();
        prompts.queueOpenPanelAnswer({false, ""});
        long skipPackage = 0;
        SOURCE_MOVIE__Link_Movie_To_Front_Timeline_Window_using_DIALOG__v2_1109(window, skipPackage, c.keep);
        EXPECT_EQ(!NSWindow::isLive(window), c.closes) << c.what;
        if (NSWindow::isLive(window))
            delete timeline;
    }
}

std::vector<std::string> told()
{
    std::vector<std::string> texts;
    for (const auto& shown : testsupport::scriptedPrompts().shown())
        texts.push_back(shown.alert.messageText);
    return texts;
}

std::string linkedMoviePath(const fs::path& file)
{
    const auto data = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(contents(file).data()), static_cast<CFIndex>(contents(file).size())));
    const auto dictionary = CFRef<CFPropertyListRef>::adopt(
        CFPropertyListCreateWithData(nullptr, data.get(), kCFPropertyListImmutable, nullptr, nullptr));
    const auto path = static_cast<CFStringRef>(
        CFDictionaryGetValue(static_cast<CFDictionaryRef>(dictionary.get()), CFSTR("path__linked_movie_path")));
    return path ? CFStringToUTF8(path) : std::string();
}

TEST_F(CompleteOpening, AMovieThatMovedIsToldOnOpeningAndTheAnalystMayLocateIt)
{
    const fs::path file = timelineFile("Match.TLcodes", true);
    const fs::path moved = folder_ / "away" / "Moved.mov";
    fs::create_directories(moved.parent_path());
    fs::rename(movie_, moved);
    const std::vector<std::string> cannotFind{"Cannot find '" + movie_.string() + "'.  Please locate it."};
    auto& prompts = testsupport::scriptedPrompts();

    // Asked for no dialog, the timeline opens without its movie and without a word.
    prompts.reset();
    const FSRef ref = refOf(file);
    NSWindow* window = nullptr;
    ASSERT_EQ(Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(&ref, 1, &window), 0);
    EXPECT_TRUE(told().empty());
    delete static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW));

    // Not located: the timeline opens without its movie, unchanged.
    prompts.reset();
    prompts.queueAnswer(1);
    prompts.queueOpenPanelAnswer({false, ""});
    Time_Line__* timeline = open(file);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(told(), cannotFind);
    EXPECT_EQ(prompts.shownOpenPanels().size(), 1u);
    EXPECT_EQ(timeline->Get_Source_Movie_Class(), nullptr);
    EXPECT_EQ(timeline->changed_since_save(), 0);
    delete timeline;

    // Located: the movie is attached and shown, and the saved timeline names its new place.
    prompts.reset();
    prompts.queueAnswer(1);
    prompts.queueOpenPanelAnswer({true, moved.string()});
    timeline = open(file);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(told(), cannotFind);
    ASSERT_NE(timeline->Get_Source_Movie_Class(), nullptr);
    EXPECT_TRUE(timeline->Get_Source_Movie_Class()->ns_window->isVisible());
    EXPECT_EQ(timeline->changed_since_save(), 1);
    testsupport::runMenuCommand(kSaveCommand);
    EXPECT_NE(linkedMoviePath(file).find("/away/Moved.mov"), std::string::npos);
    EXPECT_EQ(prompts.unexpectedCount(), 0);
}

TEST_F(CompleteOpening, ALinkedMovieThatIsNoLocalFileIsKeptAndToldButNeverOpened)
{
    linkedPath_ = CFSTR("http://example.invalid/Match.mov");
    const fs::path file = timelineFile("Web.TLcodes", true);
    auto& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    prompts.queueAnswer(1);
    prompts.queueOpenPanelAnswer({false, ""});
    Time_Line__* timeline = open(file);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(CFStringToUTF8(timeline->linked_movie_path().get()), "http://example.invalid/Match.mov");
    EXPECT_EQ(told(), std::vector<std::string>{"Cannot find 'http://example.invalid/Match.mov'.  Please locate it."});
    EXPECT_EQ(prompts.shownOpenPanels().size(), 1u);
    EXPECT_EQ(timeline->Get_Source_Movie_Class(), nullptr);
    EXPECT_EQ(prompts.unexpectedCount(), 0);
}

TEST_F(CompleteOpening, LinkMovieCommandLinksTheChosenMovieToTheFrontTimeline)
{
    Time_Line__* timeline = open(timelineFile("Alone.TLcodes", false));
    ASSERT_NE(timeline, nullptr);
    auto& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    prompts.queueOpenPanelAnswer({true, movie_.string()});
    testsupport::runMenuCommand(kLinkMovieCommand);
    EXPECT_TRUE(told().empty());
    EXPECT_EQ(prompts.shownOpenPanels().size(), 1u);
    ASSERT_NE(timeline->Get_Source_Movie_Class(), nullptr);
    EXPECT_EQ(timeline->changed_since_save(), 1) << "the file is to name its movie";
    // The pair goes to its best places: the movie at the screen's top left, the timeline below it.
    Rect movieContent{}, movieFrame{}, content{};
    EXPECT_EQ(GetWindowBounds(timeline->Get_Source_Movie_Class()->window_ref, kWindowContentRgn, &movieContent), noErr);
    EXPECT_EQ(GetWindowBounds(timeline->Get_Source_Movie_Class()->window_ref, kWindowStructureRgn, &movieFrame), noErr);
    EXPECT_EQ(GetWindowBounds(timeline->window_ref(), kWindowContentRgn, &content), noErr);
    EXPECT_EQ(movieContent.left, 2);
    EXPECT_EQ(content.top, movieFrame.bottom + 22 + timeline->ns_window()->barsAboveContentHeight());
    EXPECT_EQ(content.left, 2);
    EXPECT_EQ(content.right - content.left, 1270);
}

TEST_F(CompleteOpening, WithThePreferenceALinkedMovieShowsItsTimecodeWhileItHasOne)
{
    const ScopedPreference showTimecode{CFSTR("Timeline"), CFSTR("use_timecode_when_linking_movie_to_timeline"), true};
    const std::string withTimecode = std::string(QUILL_FIXTURES_DIR) + "/movies/timecode.mov";
    for (const std::string& movie : {withTimecode, movie_.string()}) {
        Time_Line__* timeline = open(timelineFile("Alone.TLcodes", false));
        ASSERT_NE(timeline, nullptr);
        testsupport::scriptedPrompts().queueOpenPanelAnswer({true, movie});
        testsupport::runMenuCommand(kLinkMovieCommand);
        ASSERT_NE(timeline->Get_Source_Movie_Class(), nullptr) << movie;
        // A movie without timecode falls back to movie time at its first drawing.
        EXPECT_EQ(timeline->timecode_draw_time_for_movie_time(), movie == withTimecode ? 1 : 0) << movie;
        delete timeline;
    }
}

TEST_F(CompleteOpening, SavedTimelinesJoinTheRecentDocumentsToldApartByTheirFolders)
{
    Time_Line__* timeline = open(timelineFile("Match.TLcodes", false));
    ASSERT_NE(timeline, nullptr);
    NSDocumentController* documents = NSDocumentController::sharedDocumentController();
    documents->clearRecentDocuments();
    const fs::path other = folder_ / "Week 2" / "Match.TLcodes";
    fs::create_directories(other.parent_path());
    testsupport::scriptedPrompts().queueSavePanelAnswer({true, other.string(), false});
    testsupport::runMenuCommand(kSaveAsCommand);
    testsupport::runMenuCommand(kSaveCommand);

    std::vector<std::string> titles;
    const auto shown = CFRef<CFArrayRef>::adopt(documents->recentDocumentTitles());
    for (CFIndex n = 0; n < CFArrayGetCount(shown.get()); ++n)
        titles.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(shown.get(), n))));
    EXPECT_EQ(titles, std::vector<std::string>{"Match.TLcodes"});

    const FSRef first = refOf(folder_ / "Match.TLcodes");
    OPEN_RECENT__Add_File_Details_To_Open_File_Classes_for_menu(&first);
    const auto again = CFRef<CFArrayRef>::adopt(documents->recentDocumentTitles());
    ASSERT_EQ(CFArrayGetCount(again.get()), 2);
    const std::string newest = CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(again.get(), 0)));
    const std::string older = CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(again.get(), 1)));
    EXPECT_EQ(newest, "Match.TLcodes \u2014 " + folder_.filename().string());
    EXPECT_EQ(older, "Match.TLcodes \u2014 Week 2");

    // A timeline inside a movie package is entered as the package.
    const fs::path package = folder_ / "Final.GZpkg";
    fs::create_directories(package);
    std::ofstream(package / "Final.TLcodes") << "";
    const FSRef inside = refOf(package / "Final.TLcodes");
    OPEN_RECENT__Add_File_Details_To_Open_File_Classes_for_menu(&inside);
    const auto urls = CFRef<CFArrayRef>::adopt(documents->recentDocumentURLs());
    const auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(
        static_cast<CFURLRef>(CFArrayGetValueAtIndex(urls.get(), 0)), kCFURLPOSIXPathStyle));
    EXPECT_EQ(CFStringToUTF8(path.get()), package.string());
}

TEST_F(CompleteOpening, AttachingAMovieStripsItsTextTracksInMemoryOnly)
{
    const fs::path withText = folder_ / "With text.mov";
    std::ofstream(withText) << R"({"format": "Quillmatch reference movie", "version": 1, "timeScale": 600,)"
                            << R"( "box": [0, 0, 120, 160], "userData": [], "tracks": [{"mediaType": 1986618469,)"
                            << R"( "sourceWidth": 160, "sourceHeight": 120, "layer": 0, "userData": [],)"
                            << R"( "edits": [{"duration": 6000}]}, {"mediaType": 1952807028, "layer": 0,)"
                            << R"( "sourceWidth": 0, "sourceHeight": 0, "userData": [], "edits": [{"duration": 6000}]}]})";
    const std::string before = contents(withText);
    NSWindow* host = nullptr;
    WindowRef timelineWindow = Create_new_TIMELINE_Window(0, host);
    const FSRef ref = refOf(withText);
    ASSERT_EQ(SOURCE_MOVIE___OPEN_source_Movie_and_attach_to_Timeline__901(host, timelineWindow, &ref, nullptr,
                                                                         Rect{0, 0, 240, 320}),
              0);
    Movie movie = Class_TiLi(timelineWindow)->Get_Source_QuickTime_Movie();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(GetMovieTrackCount(movie), 1);
    EXPECT_EQ(contents(withText), before);
}

TEST_F(CompleteOpening, AutoSaveLeavesATimelineReadOnlyInPartAlone)
{
    autoSave_.setBool(true);
    for (const bool inPart : {true, false}) {
        const fs::path file = timelineFile("Auto.TLcodes", false);
        Time_Line__* timeline = open(file);
        ASSERT_NE(timeline, nullptr);
        timeline->set_opened_in_part(inPart);
        timeline->Add_Instance(1, 4, 5, 0, 0);
        Reset_Auto_Save_Time();
        Do_Time_Line_Windows_Auto_Save(1);
        const FSRef ref = refOf(file);
        EXPECT_EQ(timeline::Open_Timeline_File(&ref)->count_number_of_instances_in_timeline(), inPart ? 1 : 2)
            << "read in part " << inPart;
        EXPECT_EQ(testsupport::scriptedPrompts().unexpectedCount(), 0);
        delete timeline;
    }
}

TEST_F(CompleteOpening, TheMovieWindowsPlaceAndViewGoIntoTheDictionaryAndComeBack)
{
    Time_Line__* timeline = open(timelineFile("Match.TLcodes", true));
    ASSERT_NE(timeline, nullptr);
    Source_Movie_Class__* source = timeline->Get_Source_Movie_Class();
    ASSERT_NE(source, nullptr);
    source->qt_movie.get()->setLoops(true);
    double start = 2;
    double play = 3;
    double end = 6;
    timeline->Set_Movie_Times(start, play, end, 0);
    timeline->set_row_name_column_width_setting(300);
    timeline->window_state().window_companion->setRecentMatrixQuickOpenURL(
        CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, cfText("/data/Match.GZmatx").get(), kCFURLPOSIXPathStyle, false)).get());

    const auto dictionary =
        CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(timeline));
    for (const char* key : {"window_rectangle_movie", "movie_view_current_time", "movie_view_start_time",
                            "movie_view_end_time", "category_width", "movie_view_loop",
                            "KQTimelineRecentMatrixQuickOpenPath"})
        EXPECT_TRUE(CFDictionaryContainsKey(dictionary.get(), cfText(key).get())) << key;
    EXPECT_EQ(CFDictionaryGetValue(dictionary.get(), CFSTR("movie_view_loop")), kCFBooleanTrue);

    testsupport::scriptedPrompts().queueSavePanelAnswer({true, (folder_ / "Again.TLcodes").string(), false});
    TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(timeline->ns_window(), timeline->window_ref(), 1);
    delete timeline;
    Time_Line__* again = open(folder_ / "Again.TLcodes");
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->Get_Source_Movie_Class(), nullptr);
    EXPECT_TRUE(again->Get_Source_Movie_Class()->qt_movie.get()->loops());
    EXPECT_EQ(again->row_name_column_width_setting(), 300);
    CFURLRef recentMatrix = again->window_state().window_companion->recentMatrixQuickOpenURL();
    EXPECT_EQ(CFStringToUTF8(CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(recentMatrix, kCFURLPOSIXPathStyle)).get()),
              "/data/Match.GZmatx");
    again->Get_Movie_Times(start, play, end);
    EXPECT_DOUBLE_EQ(play, 3);
    EXPECT_DOUBLE_EQ(start, 2);
    EXPECT_DOUBLE_EQ(end, 6);
}

// The movie window comes back at the size and place it was saved with, save after save.
TEST_F(CompleteOpening, TheMovieWindowKeepsItsSizeOverSavesAndReopens)
{
    Time_Line__* timeline = open(timelineFile("Match.TLcodes", true));
    ASSERT_NE(timeline, nullptr);
    ASSERT_NE(timeline->Get_Source_Movie_Class(), nullptr);
    Rect first{};
    ASSERT_EQ(GetWindowBounds(timeline->Get_Source_Movie_Class()->window_ref, kWindowContentRgn, &first), noErr);
    for (int round = 1; round <= 3; ++round) {
        const fs::path file = folder_ / ("Round " + std::to_string(round) + ".TLcodes");
        testsupport::scriptedPrompts().queueSavePanelAnswer({true, file.string(), false});
        TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(timeline->ns_window(), timeline->window_ref(), 1);
        delete timeline;
        timeline = open(file);
        ASSERT_NE(timeline, nullptr);
        ASSERT_NE(timeline->Get_Source_Movie_Class(), nullptr);
        Rect now{};
        ASSERT_EQ(GetWindowBounds(timeline->Get_Source_Movie_Class()->window_ref, kWindowContentRgn, &now), noErr);
        EXPECT_EQ(now.right - now.left, first.right - first.left) << "round " << round;
        EXPECT_EQ(now.bottom - now.top, first.bottom - first.top) << "round " << round;
        EXPECT_EQ(now.left, first.left) << "round " << round;
        EXPECT_EQ(now.top, first.top) << "round " << round;
    }
    delete timeline;
}

// Sharing an edge is no overlap.
bool overlap(const Rect& a, const Rect& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

std::array<SInt16, 4> corners(const Rect& r)
{
    return {r.top, r.left, r.bottom, r.right};
}

std::array<int, 2> size(const Rect& r)
{
    return {r.right - r.left, r.bottom - r.top};
}

// Code buttons over the place a movie window opening from a file that keeps none is given.
constexpr Rect kButtonsOverTheMoviesPlace{150, 0, 200, 600};

// While a code window is shown, a timeline and its movie window opening at the places the program
// gives them leave its buttons uncovered, at their own sizes; the places they are saved at, also
// one the analyst chose over the buttons, are where they open the next time.
TEST_F(CompleteOpening, WhileCodeButtonsAreShownATimelineOpensClearOfThemAndItsSavedPlacesStay)
{
    const fs::path file = timelineFile("Match.TLcodes", true);
    const auto screenRects = [](Time_Line__& timeline) {
        return std::pair{WINDOW__Get_Screen_Rect(timeline.Get_Source_Movie_Class()->window_ref),
                         WINDOW__Get_Screen_Rect(timeline.window_ref())};
    };
    Time_Line__* timeline = open(file);
    ASSERT_TRUE(timeline && timeline->Get_Source_Movie_Class());
    const auto [movieAlone, timelineAlone] = screenRects(*timeline);
    Rect movieContentAlone{};
    ASSERT_EQ(GetWindowBounds(timeline->Get_Source_Movie_Class()->window_ref, kWindowContentRgn, &movieContentAlone), noErr);
    ASSERT_TRUE(overlap(movieAlone, kButtonsOverTheMoviesPlace)) << "the fixture's buttons lie on the movie's place";
    delete timeline;

    const ShownCodeButtons shown(kButtonsOverTheMoviesPlace);
    timeline = open(file);
    ASSERT_TRUE(timeline && timeline->Get_Source_Movie_Class());
    const auto [movie, placed] = screenRects(*timeline);
    EXPECT_FALSE(overlap(movie, kButtonsOverTheMoviesPlace));
    EXPECT_FALSE(overlap(placed, kButtonsOverTheMoviesPlace));
    EXPECT_FALSE(overlap(placed, movie));
    EXPECT_EQ(size(movie), size(movieAlone));
    EXPECT_EQ(size(placed), size(timelineAlone));

    const auto saveAndReopen = [this, &timeline](const char* name) {
        testsupport::scriptedPrompts().queueSavePanelAnswer({true, (folder_ / name).string(), false});
        TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(timeline->ns_window(), timeline->window_ref(), 1);
        delete timeline;
        timeline = open(folder_ / name);
        return timeline && timeline->Get_Source_Movie_Class();
    };
    ASSERT_TRUE(saveAndReopen("Again.TLcodes"));
    const auto [movieAgain, timelineAgain] = screenRects(*timeline);
    EXPECT_EQ(corners(movieAgain), corners(movie)) << "saved where it was placed";
    EXPECT_EQ(corners(timelineAgain), corners(placed));

    MoveWindow(timeline->Get_Source_Movie_Class()->window_ref, movieContentAlone.left, movieContentAlone.top, false);
    ASSERT_TRUE(saveAndReopen("Chosen.TLcodes"));
    EXPECT_EQ(corners(screenRects(*timeline).first), corners(movieAlone)) << "the analyst's place over the buttons stays";
    delete timeline;
}

// A new timeline linked to the movie chosen for it, its windows arranged as linking arranges them.
TEST_F(CompleteOpening, WhileCodeButtonsAreShownANewTimelineAndItsMovieLeaveThemUncovered)
{
    const ShownCodeButtons shown(kButtonsOverTheMoviesPlace);
    testsupport::scriptedPrompts().queueOpenPanelAnswer({true, movie_.string()});
    testsupport::runMenuCommand(kNewTimelineCommand);
    ASSERT_EQ(testsupport::openTimelines().size(), 1u);
    Time_Line__* timeline = testsupport::openTimelines().front();
    ASSERT_NE(timeline->Get_Source_Movie_Class(), nullptr);
    const Rect movie = WINDOW__Get_Screen_Rect(timeline->Get_Source_Movie_Class()->window_ref);
    const Rect placed = WINDOW__Get_Screen_Rect(timeline->window_ref());
    EXPECT_FALSE(overlap(movie, kButtonsOverTheMoviesPlace));
    EXPECT_FALSE(overlap(placed, kButtonsOverTheMoviesPlace));
    EXPECT_GE(placed.top, movie.bottom) << "the timeline below its movie";
}

}  // namespace
