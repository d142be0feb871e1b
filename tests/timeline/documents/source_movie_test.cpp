// Finding a timeline's source movie around its file and attaching it: the stored place, a moved
// timeline and movie, packages named like the timeline, a movie that is nowhere (the user is asked),
// and documents that name anything but a local file.
#include "timeline/documents/source_movie.h"

#include "core/files/file_paths.h"
#include "movie/movie_link_search.h"
#include "core/window_types.h"
#include "movie/movie_view.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/event.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "platform/media/reference_movie.h"
#include "platform/media/export/test_pattern_writer.h"
#include "support/environment.h"
#include "timeline/timeline_fixture.h"
#include "ui/windows/window_registry.h"

#include <unistd.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

CFRef<CFStringRef> urlOf(const fs::path& path)
{
    const auto p = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.string()));
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, p.get(), kCFURLPOSIXPathStyle, false));
    return CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, CFURLGetString(url.get())));
}

std::string pathOf(const FSRef& ref)
{
    return CFStringToUTF8(FILE__Copy_FSRef_to_NSString(&ref));
}

class SourceMovieTest : public TimelineTest {
protected:
    SourceMovieTest()
    {
        folder = fs::temp_directory_path() / ("qm_source_movie_" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        window = new NSWindow(NSMakeRect(0, 0, 300, 200), NSWindowStyleMaskTitled);
        timeline.set_ns_window(window);
        timeline.set_window_ref(window->windowRef_());
        WINDOW_LIST_PRV__Add_Window(window, TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW);
        rows(1);
        add(1, 1, 2);
        TIMELINE__g_temp__dont_show_timelines_or_source_movie_windows_when_opening = true;
    }

    ~SourceMovieTest() override
    {
        TIMELINE__g_temp__dont_show_timelines_or_source_movie_windows_when_opening = false;
        Source_Movie_Class__* source = nullptr;
        if (timeline.source_movie_window() && Get_Window_Object_Ptr(timeline.source_movie_window(), &source) && source)
            source->ns_window->close();
        WINDOW_LIST_PRV__Remove_Window(window);
        timeline.set_ns_window(nullptr);
        timeline.set_window_ref(nullptr);
        window->close();
        fs::remove_all(folder);
    }

    fs::path movie(const fs::path& relative)
    {
        const fs::path path = folder / relative;
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(platform::media::WriteTestPatternMovie(path.string(), {64, 48, 25, 5}));
        return path;
    }

    // The timeline's file, created empty, naming its movie by the URL string.
    void timelineAt(const fs::path& relative, CFStringRef linkedMovie)
    {
        const fs::path path = folder / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "";
        FSRef ref;
        const auto p = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.string()));
        ASSERT_EQ(FILE__Copy_NSString_to_FSRef(p.get(), &ref), 0);
        ASSERT_EQ(timeline.timeline_file().Fill_in_File_Reference_class_using__fsRef(&ref), 0);
        timeline.set_linked_movie_path(CFRef<CFStringRef>::retain(linkedMovie));
    }

    // The older search for "Match.mov" beside the timeline's file.
    SInt32 older(SInt32 noDialog, SInt32& linkedAnew)
    {
        FSSpec timelineFss{};
        FSRef timelineRef;
        FILE__Get_FSRef_from_CFURLString(timeline.timeline_file().url_path_cf, &timelineRef);
        FSRef_to_FFSpec(&timelineRef, &timelineFss);
        FSSpec movieFss = timelineFss;
        movieFss.name[0] = 9;
        std::memcpy(movieFss.name + 1, "Match.mov", 9);
        return SOURCE_MOVIE___SEARCH_for_and_OPEN_movie_attached_to_Timeline___OLD_working_method___901(
            timeline.window_ref(), &timelineFss, &movieFss, noDialog, Rect{0, 0, 0, 0}, linkedAnew);
    }

    SInt32 search(FSRef& found_movie, SInt32& found)
    {
        return SOURCE_MOVIE___SEARCH_for_source_movie_FILE_attached_to_Timeline__v2__901(timeline.window_ref(),
                                                                                         &found_movie, found);
    }

    fs::path folder;
    NSWindow* window;
};

TEST_F(SourceMovieTest, MovieAtItsStoredPlaceIsFoundAndAttached)
{
    const fs::path stored = movie("Video/Match day.mov");
    timelineAt("Analysis/Match.TLcodes", urlOf(stored));
    const auto storedURL = urlOf(stored);
    timeline.c_file_ref__linked_Movie().url_path_cf = CFStringCreateMutableCopy(nullptr, 0, storedURL.get());

    FSRef found_movie;
    SInt32 found = 0;
    ASSERT_EQ(search(found_movie, found), 0);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(fs::path(pathOf(found_movie)), fs::canonical(stored));
    EXPECT_EQ(timeline.movie_moved(), 0);

    WindowRef movieWindow = nullptr;
    ASSERT_EQ(SOURCE_MOVIE___OPEN_source_Movie_and_attach_to_Timeline__901(window, nullptr, &found_movie, &movieWindow,
                                                                          Rect{60, 20, 0, 0}),
              0);
    EXPECT_EQ(timeline.source_movie_window(), movieWindow);
    EXPECT_EQ(windowType_F(movieWindow), SOURCE_MOVIE_WINDOW);
    EXPECT_NEAR(timeline.movie_duration(), 0.2, 1e-3);
    EXPECT_EQ(CFStringToUTF8(NSWindow::fromWindowRef(movieWindow)->title()), "Match day.mov");
    EXPECT_FALSE(NSWindow::fromWindowRef(movieWindow)->isVisible());
    Source_Movie_Class__* source = nullptr;
    ASSERT_EQ(Get_Window_Object_Ptr(movieWindow, &source), 1);
    ASSERT_NE(source->movie_view, nullptr);
    EXPECT_EQ(source->movie_view->superview(), NSWindow_contentView(source->ns_window));
    EXPECT_EQ(source->movie_view->movie(), source->qt_movie.get());
    EXPECT_TRUE(GetMovieActive(source->qt_movie->quickTimeMovie()));
}

TEST_F(SourceMovieTest, AMovieWindowLargerThanTheLargestScreenIsHalvedUntilItFits)
{
    platform::FixedScreens screen({{NSMakeRect(0, 0, 1280, 800), NSMakeRect(0, 0, 1280, 780)}});
    platform::setScreenService(&screen);
    const fs::path stored = movie("Video/Match.mov");
    timelineAt("Match.TLcodes", urlOf(stored));
    FSRef movieRef;
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(stored.string()));
    ASSERT_EQ(FILE__Copy_NSString_to_FSRef(path.get(), &movieRef), 0);
    WindowRef movieWindow = nullptr;
    // 1200 high and, from the movie's 4:3 box, 1600 wide: halved once.
    ASSERT_EQ(SOURCE_MOVIE___OPEN_source_Movie_and_attach_to_Timeline__901(window, nullptr, &movieRef, &movieWindow,
                                                                          Rect{60, 20, 1260, 0}),
              0);
    Rect bounds{};
    EXPECT_EQ(GetWindowBounds(movieWindow, kWindowContentRgn, &bounds), noErr);
    Source_Movie_Class__* source = nullptr;
    ASSERT_EQ(Get_Window_Object_Ptr(movieWindow, &source), 1);
    EXPECT_EQ(bounds.right - bounds.left, 800);
    EXPECT_EQ(bounds.bottom - bounds.top, 600 + source->Bottom_Bar_Height());   // the movie stands on its bar
    platform::setScreenService(nullptr);
}

TEST_F(SourceMovieTest, MissingMovieDataIsToldAndTheMovieStillOpens)
{
    const fs::path media = movie("Video/clip.mov");
    Movie clip = nullptr;
    ASSERT_EQ(NewMovieFromPath(media.string(), &clip), noErr);
    const fs::path reference = folder / "Analysis/Match.mov";
    fs::create_directories(reference.parent_path());
    ASSERT_EQ(platform::media::WriteReferenceMovie(clip, reference.string()), noErr);
    DisposeMovie(clip);
    fs::remove(media);
    timelineAt("Analysis/Match.TLcodes", urlOf(reference));

    auto& prompts = testsupport::scriptedPrompts();
    prompts.queueAnswer(0);
    SInt32 linkedAnew = 1;
    EXPECT_EQ(older(1, linkedAnew), 0);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].alert.messageText,
              "Could not find all the movie data for 'Match.mov' from 'Analysis'.  The movie data may be on a device "
              "that is not currently connected, or the movie data may be corrupt or missing.  Error -2000.");
    EXPECT_NE(timeline.source_movie_window(), nullptr);
    EXPECT_EQ(prompts.unexpectedCount(), 0);
}

TEST_F(SourceMovieTest, MovieThatMovedWithTheTimelineIsFoundByItsRelativePath)
{
    const fs::path moved = movie("new/Match.WQpkg/Video/Match.mov");
    timelineAt("new/Match.WQpkg/Analysis/Match.TLcodes", urlOf(folder / "old/Match.WQpkg/Video/Match.mov"));
    timeline.set_previous_base_path(urlOf(folder / "old/Match.WQpkg/Analysis/Match.TLcodes"));

    FSRef found_movie;
    SInt32 found = 0;
    ASSERT_EQ(search(found_movie, found), 0);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(fs::path(pathOf(found_movie)), fs::canonical(moved));
    EXPECT_EQ(timeline.movie_moved(), 1);
    EXPECT_EQ(CFStringToUTF8(timeline.c_file_ref__linked_Movie().url_path_cf), CFStringToUTF8(urlOf(fs::canonical(moved))));
}

TEST_F(SourceMovieTest, TailsOfTwoPathsAreStripped)
{
    struct Case {
        const char* a;
        const char* b;
        const char* headA;   // null: no heads
        const char* headB;
    };
    for (const Case& c : {Case{"abc/x", "abd/x", "abc", "abd"}, Case{"same/x", "same/x", nullptr, nullptr},
                          Case{"ax", "bx", nullptr, nullptr}}) {
        SCOPED_TRACE(c.a);
        const auto a = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.a));
        const auto b = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.b));
        CFStringRef headA = nullptr;
        CFStringRef headB = nullptr;
        EXPECT_EQ(FILE__Find_Path_Differences(a.get(), b.get(), &headA, &headB), 0);
        const auto ownedA = CFRef<CFStringRef>::adopt(headA);
        const auto ownedB = CFRef<CFStringRef>::adopt(headB);
        EXPECT_EQ(headA ? CFStringToUTF8(headA) : "-", c.headA ? c.headA : "-");
        EXPECT_EQ(headB ? CFStringToUTF8(headB) : "-", c.headB ? c.headB : "-");
    }
}

TEST_F(SourceMovieTest, PackageNamedExactlyLikeTheTimelineWinsOverOneListedFirst)
{
    movie("Match 2.WQpkg/Match 2.mov");
    const fs::path wanted = movie("Match.WQpkg/Match.mov");
    timelineAt("Match.TLcodes", urlOf("/nowhere/Game.mov"));

    FSRef found_movie;
    SInt32 found = 0;
    ASSERT_EQ(search(found_movie, found), 0);
    EXPECT_EQ(fs::path(pathOf(found_movie)), fs::canonical(wanted));
}

TEST_F(SourceMovieTest, MovieFoundNowhereLeavesTheTimelineAndAsksTheUser)
{
    timelineAt("Match.TLcodes", urlOf(folder / "gone/Match day.mov"));
    FSRef found_movie;
    SInt32 found = 1;
    EXPECT_EQ(search(found_movie, found), -100);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(timeline.c_file_ref__linked_Movie().url_path_cf, nullptr);

    SInt32 linkedAnew = 1;
    auto& prompts = testsupport::scriptedPrompts();

    EXPECT_EQ(older(1, linkedAnew), -1);
    EXPECT_TRUE(prompts.shown().empty());

    prompts.queueAnswer(0);
    prompts.queueOpenPanelAnswer({});
    EXPECT_EQ(older(0, linkedAnew), -1);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].alert.messageText,
              "Cannot find '" + (folder / "gone/Match day.mov").string() + "'.  Please locate it.")
        << "the movie is named by its path";
    EXPECT_EQ(timeline.Number_Code_Rows(), 1);
    EXPECT_EQ(timeline.Get_Number_Of_Instances_In_row_Abs(1), 1);

    const fs::path chosen = movie("Elsewhere/Match.mov");
    prompts.queueAnswer(0);
    prompts.queueOpenPanelAnswer({true, chosen.string()});
    EXPECT_EQ(older(0, linkedAnew), 0);
    EXPECT_EQ(linkedAnew, 1);
    EXPECT_NE(timeline.source_movie_window(), nullptr);
    EXPECT_EQ(prompts.unexpectedCount(), 0);
}

TEST_F(SourceMovieTest, DocumentNamingAnythingButALocalFileFindsNothing)
{
    movie("Match.mov");   // beside the timeline, named as each document's movie
    for (const char* linked : {"http://example.com/video/Match.mov", "file://otherhost/video/Match.mov",
                               "ftp://example.com/Match.WQpkg/Match.mov"}) {
        SCOPED_TRACE(linked);
        const auto url = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(linked));
        timelineAt("Match.TLcodes", url.get());
        FSRef found_movie;
        SInt32 found = 1;
        EXPECT_EQ(search(found_movie, found), -100);
        EXPECT_EQ(found, 0);
        EXPECT_EQ(KQSearchForSourceMovieInAnyPackageBesideTheTimelineWithOriginalMovieFileName309(window, &found_movie,
                                                                                                  found),
                  -1);
    }
}

}  // namespace

TEST_F(SourceMovieTest, AnAttachedMovieSizesItsWindowAndNarrowMoviesFallBackTo320By240)
{
    const struct {
        SInt32 width, height;
        Rect rect;
        SInt32 shownWidth, shownHeight;
    } cases[] = {
        {640, 480, Rect{}, 640, 480},               // an empty rectangle takes the movie box
        {64, 48, Rect{10, 10, 130, 170}, 160, 120}, // a rectangle 50 or more wide is taken as it is
        {30, 24, Rect{}, 320, 240},                 // box and natural size narrower than 50
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const fs::path path = folder / ("sized" + std::to_string(c.width) + ".mov");
        ASSERT_TRUE(platform::media::WriteTestPatternMovie(path.string(), {c.width, c.height, 25, 2}));
        Movie movie = nullptr;
        ASSERT_EQ(NewMovieFromPath(path.string(), &movie), noErr);
        const auto qtMovie = CFRef<QTMovie*>::adopt(new QTMovie(movie, path.string()));
        WindowRef movieWindow = nullptr;
        NSWindow* host = nullptr;
        ASSERT_EQ(Create_new_Source_Movie_Class_Window(movieWindow, host), 0);
        Source_Movie_Class__* source = nullptr;
        ASSERT_EQ(Get_Window_Object_Ptr(movieWindow, &source), 1);
        ASSERT_EQ(source->QTMOVIE__Attach_Movie_to_Window(qtMovie.get(), CFSTR("sized"), c.rect), 0);
        EXPECT_EQ(source->c_movie_width, c.shownWidth);
        EXPECT_EQ(source->c_movie_height, c.shownHeight);
        const NSRect content = host->contentRectForFrameRect(host->frame());
        EXPECT_EQ(content.size.width, c.shownWidth);
        EXPECT_EQ(content.size.height, c.shownHeight + source->Bottom_Bar_Height());
        EXPECT_EQ(source->c_movie_rect.bottom - source->c_movie_rect.top, c.shownHeight);
        EXPECT_EQ(source->c_movie_rect.bottom, c.shownHeight);   // the movie stands on the bar
        host->close();
    }
}

TEST_F(SourceMovieTest, AZoomedSourceWindowIsNeverNarrowerThan50Pixels)
{
    WindowRef movieWindow = nullptr;
    NSWindow* host = nullptr;
    ASSERT_EQ(Create_new_Source_Movie_Class_Window(movieWindow, host), 0);
    Source_Movie_Class__* source = nullptr;
    ASSERT_EQ(Get_Window_Object_Ptr(movieWindow, &source), 1);
    source->c_movie_width = 40;
    source->c_movie_height = 30;
    source->Force_Zoom_to_Movie_Size();
    const NSRect content = host->contentRectForFrameRect(host->frame());
    EXPECT_EQ(content.size.width, 50);
    EXPECT_EQ(content.size.height, 30);
    EXPECT_EQ(source->c_movie_rect.left, 5);   // centred across the wider window
    host->close();
}

TEST_F(SourceMovieTest, DraggingTheMovieOutCarriesItsFileOncePerPress)
{
    const fs::path path = movie("Dragged.mov");
    std::vector<CFRef<QTMovie*>> movies;
    std::vector<NSWindow*> hosts;
    // A source movie window showing the movie of the path, its file named or not.
    const auto shown = [&](bool named) -> Source_Movie_Class__* {
        Movie raw = nullptr;
        WindowRef movieWindow = nullptr;
        NSWindow* host = nullptr;
        Source_Movie_Class__* source = nullptr;
        if (NewMovieFromPath(path.string(), &raw) != noErr || Create_new_Source_Movie_Class_Window(movieWindow, host) != 0 ||
            !Get_Window_Object_Ptr(movieWindow, &source))
            return nullptr;
        hosts.push_back(host);
        movies.push_back(CFRef<QTMovie*>::adopt(new QTMovie(raw, named ? path.string() : std::string())));
        return source->QTMOVIE__Attach_Movie_to_Window(movies.back().get(), CFSTR("dragged"), Rect{}) == 0 ? source : nullptr;
    };
    Source_Movie_Class__* source = shown(true);
    ASSERT_NE(source, nullptr);
    QTMovieView__MD_AM_Y* view = source->movie_view;
    ASSERT_NE(view, nullptr);
    const auto mouse = [&](NSEventType type, CGFloat x, CGFloat y) {
        return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            type, NSMakePoint(x, y), 0, 0, hosts.front()->windowNumber(), nullptr, 0, 1, 1);
    };
    std::vector<std::string> dragged;
    SInt32 reentered = 0;
    platform::setDragRunner([&](const NSDragRequest& request) {
        const CFRef<CFArrayRef> files = request.pasteboard->filenames();
        for (const void* file : files->values())
            dragged.push_back(CFStringToUTF8(static_cast<CFStringRef>(file)));
        reentered = source->DRAG__Movie_64_32(mouse(NSEventTypeLeftMouseDragged, 90, 90));
        return NSDragOperationCopy;
    });
    view->mouseDown(mouse(NSEventTypeLeftMouseDown, 40, 40));
    view->mouseDragged(mouse(NSEventTypeLeftMouseDragged, 44, 36));   // 4 pixels each way: not yet
    EXPECT_TRUE(dragged.empty());
    view->mouseDragged(mouse(NSEventTypeLeftMouseDragged, 40, 45));
    EXPECT_EQ(dragged, std::vector<std::string>{path.string()});
    EXPECT_EQ(reentered, -1) << "a drag while one runs";
    view->mouseDragged(mouse(NSEventTypeLeftMouseDragged, 60, 60));
    EXPECT_EQ(dragged.size(), 1u) << "one drag per press";
    view->mouseDown(mouse(NSEventTypeLeftMouseDown, 40, 40));
    view->mouseDragged(mouse(NSEventTypeLeftMouseDragged, 30, 40));
    EXPECT_EQ(dragged.size(), 2u);

    Source_Movie_Class__* unnamed = shown(false);
    ASSERT_NE(unnamed, nullptr);
    testsupport::scriptedPrompts().queueAnswer(1);
    unnamed->movie_view->mouseDown(mouse(NSEventTypeLeftMouseDown, 40, 40));
    EXPECT_EQ(unnamed->DRAG__Movie_64_32(mouse(NSEventTypeLeftMouseDragged, 40, 50)), -1);
    ASSERT_FALSE(testsupport::scriptedPrompts().shown().empty());
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "Cannot create data for drag.");
    EXPECT_EQ(dragged.size(), 2u);
    platform::setDragRunner({});
    for (NSWindow* host : hosts)
        host->close();
}
