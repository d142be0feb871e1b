// The timeline window's toolbar: its items, their states after the timeline's instances and movie,
// clicks on them, and the zoom buttons.
#include "tests/timeline/blank_movie.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/media/qtmovie.h"
#include "core/text/string_conversions.h"
#include "support/environment.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/button_activation.h"
#include "timeline/window/time_bar_zoom.h"
#include "timeline/window/timeline_settings_sheet.h"
#include "timeline/window/timeline_toolbar.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/windows/window_registry.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using testsupport::cfText;

namespace fs = std::filesystem;

namespace {

// Holds the mouse button down for a number of polls, then lets it go.
class HeldButton : public platform::EventPump {
public:
    explicit HeldButton(int polls) : polls_(polls) { platform::setEventPump(this); }
    ~HeldButton() override { platform::setEventPump(nullptr); }

    void processPendingEvents() override {}
    void dispatchNextEvent(double) override {}
    bool takeInputEvent(double) override { return false; }
    void runUntilEvent(double) override {}
    void sleep(double) override {}
    UInt32 mouseButtons() override { return polls_-- > 0 ? UInt32{platform::kPrimaryMouseButton} : UInt32{0}; }

private:
    int polls_;
};

class TimelineToolbar : public testing::Test {
protected:
    TimelineToolbar()
    {
        platform::setScreenService(&screens_);
        testsupport::scriptedPrompts().reset();
        windowsBefore_ = NSWindow::windows();
        window_ = Create_new_TIMELINE_Window(0, host_);
        timeline_ = Class_TiLi(window_);
    }
    ~TimelineToolbar() override
    {
        delete timeline_;
        if (movie_) {
            DisposeWindow(timeline_source_window_);
            CFRelease(movie_);
            fs::remove_all(folder_);
        }
        closeWindowsOpenedByClicks();
        testsupport::scriptedPrompts().reset();
        platform::setScreenService(nullptr);
    }

    // Panels that clicked items left open (the row name panel, the settings window) would float in
    // front of the windows of later tests, and a row name panel, though hidden, takes the presses
    // on row names: they are closed.
    void closeWindowsOpenedByClicks() const
    {
        for (NSWindow* window : NSWindow::windows()) {
            if (std::find(windowsBefore_.begin(), windowsBefore_.end(), window) == windowsBefore_.end() &&
                NSWindow::isLive(window))
                window->close();
        }
    }

    NSToolbarItem* item(const char* identifier) const
    {
        return host_->toolbar()->itemWithIdentifier(cfText(identifier).get());
    }

    void addInstance(double start, double end)
    {
        if (timeline_->Number_Code_Rows() == 0)
            timeline_->Add_Row();
        ASSERT_GT(timeline_->Add_Instance(1, start, end, 0, 0), 0);
    }

    // A movie of 60 s linked to the timeline.
    void linkMovie()
    {
        folder_ = fs::temp_directory_path() / ("qm_toolbar_" + std::to_string(getpid()));
        fs::create_directories(folder_);
        movie_ = Make_Blank_Movie(folder_ / "movie.mov", 36000);
        NSWindow* movieHost = nullptr;
        WindowRef movieWindow = nullptr;
        Create_new_Source_Movie_Class_Window(movieWindow, movieHost);
        timeline_->set_source_movie_window(movieWindow);
        timeline_source_window_ = timeline_->source_movie_window();
        ASSERT_NE(timeline_->Get_Source_Movie_Class(), nullptr);
        timeline_->Get_Source_Movie_Class()->qt_movie = CFRef<QTMovie*>::retain(movie_);
    }

    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : testsupport::scriptedPrompts().shown())
            texts.push_back(shown.alert.messageText);
        return texts;
    }

    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
    std::vector<NSWindow*> windowsBefore_;
    NSWindow* host_ = nullptr;
    WindowRef window_ = nullptr;
    Time_Line__* timeline_ = nullptr;
    fs::path folder_;
    QTMovie* movie_ = nullptr;
    WindowRef timeline_source_window_ = nullptr;
};

}  // namespace

TEST_F(TimelineToolbar, TheWindowShowsItsItemsAndLeavesOutTheOthers)
{
    ASSERT_NE(timeline_, nullptr);
    NSToolbar* toolbar = host_->toolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(host_->delegate(), timeline_->window_state().window_companion);

    std::vector<std::string> shown;
    for (NSToolbarItem* item : toolbar->visibleItems())
        shown.push_back(CFStringToUTF8(item->itemIdentifier()));
    EXPECT_EQ(shown, (std::vector<std::string>{kTimelineItemSettings, kTimelineItemMakeMovie, kTimelineItemEditMovie,
                                               kTimelineItemNewRow, kTimelineItemNewRowPlus, kTimelineItemNote,
                                               kTimelineItemDatabase, kTimelineItemReport, kTimelineItemTranscription,
                                               kTimelineItemFenwyExport, kTimelineItemMatrixFiles}));
    for (const char* hidden : {kTimelineItemGraph, kTimelineItemBrackwater, kTimelineItemPlaylistExport,
                               kTimelineItemSorter, kTimelineItemFind, kTimelineItemMatrix, kTimelineItemOrganizer,
                               kTimelineItemLabels, kTimelineItemNewTimeline}) {
        ASSERT_NE(item(hidden), nullptr) << hidden;
        EXPECT_EQ(CFStringToUTF8(item(hidden)->itemIdentifier()), kTimelineItemHidden) << hidden;
    }
    EXPECT_EQ(CFStringToUTF8(item(kTimelineItemReport)->label()), "Report");
    EXPECT_EQ(item(kTimelineItemReport)->target(), timeline_->window_state().window_companion);
}

TEST_F(TimelineToolbar, TheZoomButtonsLieAtTheBottomLeftWithTheirTags)
{
    NSView* content = NSWindow_contentView(host_);
    ASSERT_NE(content, nullptr);
    struct Case {
        NSInteger tag;
        NSButton_timeline* kept;
        const char* title;
        CGFloat x;
    };
    const Timeline_Window_State& state = timeline_->window_state();
    for (const Case& c : {Case{1, state.c_zoom_button_in, "+", 0}, Case{2, state.c_zoom_button_out, "-", 190}}) {
        auto* button = dynamic_cast<NSButton_timeline*>(content->viewWithTag(c.tag));
        ASSERT_NE(button, nullptr) << c.tag;
        EXPECT_EQ(button, c.kept);
        EXPECT_EQ(CFStringToUTF8(button->title()), c.title);
        EXPECT_EQ(button->frame().origin.x, c.x);
        EXPECT_EQ(button->frame().origin.y, 0);
        EXPECT_EQ(button->frame().size.width, 30);
        EXPECT_EQ(button->frame().size.height, 15);
        EXPECT_NE(button->image(), nullptr);
    }
}

TEST_F(TimelineToolbar, ItemsFollowTheInstancesAndTheMovie)
{
    enum class Instances { none, visible, deletedOnly };
    struct Case {
        const char* name;
        bool movie;
        Instances instances;
        bool databaseEnabled;
        const char* databaseTip;
        bool movieItemsEnabled;
        const char* movieItemsTip;
    };
    const char* needInstances = "the timeline needs to contain instances";
    const Case cases[] = {
        {"empty, no movie", false, Instances::none, false, needInstances, false,
         "a movie needs to be linked to the timeline and the timeline needs to contain instances"},
        {"instances, no movie", false, Instances::visible, true, "export instances to a database", false,
         "a movie needs to be linked to the timeline"},
        {"only deleted instances", false, Instances::deletedOnly, false, needInstances, false,
         "a movie needs to be linked to the timeline and the timeline needs to contain instances"},
        {"movie, no instances", true, Instances::none, false, needInstances, false, needInstances},
        {"movie and instances", true, Instances::visible, true, "export instances to a database", true,
         "create a movie from instances"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete timeline_;
        if (movie_) {
            CFRelease(movie_);
            movie_ = nullptr;
        }
        window_ = Create_new_TIMELINE_Window(0, host_);
        timeline_ = Class_TiLi(window_);
        if (c.movie)
            linkMovie();
        if (c.instances != Instances::none)
            addInstance(1, 2);
        if (c.instances == Instances::deletedOnly)
            timeline_->Remove_Instance(1, 1);

        KQTimelineButtonActivation::activateButtonsOnOpen(host_);
        NSToolbarItem* database = item(kTimelineItemDatabase);
        EXPECT_EQ(database->isEnabled(), c.databaseEnabled);
        EXPECT_EQ(database->action() != nullptr, c.databaseEnabled);
        EXPECT_EQ(CFStringToUTF8(database->NSToolbarItem::toolTip()), c.databaseTip);
        EXPECT_EQ(item(kTimelineItemReport)->isEnabled(), c.databaseEnabled);
        for (const char* identifier : {kTimelineItemMakeMovie, kTimelineItemEditMovie}) {
            EXPECT_EQ(item(identifier)->isEnabled(), c.movieItemsEnabled) << identifier;
        }
        EXPECT_EQ(CFStringToUTF8(item(kTimelineItemMakeMovie)->NSToolbarItem::toolTip()), c.movieItemsTip);
        EXPECT_TRUE(item(kTimelineItemSettings)->isEnabled());
        if (c.movie)
            DisposeWindow(timeline_source_window_);
    }
}

TEST_F(TimelineToolbar, TheFirstInstanceEnablesTheDatabaseItemOnceAfterTheEvent)
{
    KQTimelineButtonActivation::activateButtonsOnOpen(host_);
    ASSERT_FALSE(item(kTimelineItemDatabase)->isEnabled());
    addInstance(1, 2);
    addInstance(3, 4);
    EXPECT_FALSE(item(kTimelineItemDatabase)->isEnabled());   // not before 10 ms
    const SInt32 stored = timeline_->window_state().c_buttons_updated_event;
    KQTimelineButtonActivation::update_timeline_buttons_if_new_event_event_count(timeline_, stored);
    EXPECT_TRUE(testsupport::runUntil([&] { return item(kTimelineItemDatabase)->isEnabled(); }, 1.0));

    // A window without a timeline is left alone.
    NSWindow plain(200, 100);
    KQTimelineButtonActivation::activateButtonsOnOpen(&plain);
    KQTimelineButtonActivation::update_timeline_buttons_if_new_event(nullptr);
}

TEST_F(TimelineToolbar, ClickedItemsActOrSayTheyAreNotAvailableYet)
{
    ShowWindow(window_);
    struct Case {
        const char* identifier;
        bool withInstance;
        std::vector<std::string> messages;
        SInt32 rowsAdded;
        bool opensSheet;
    };
    const Case cases[] = {
        {kTimelineItemNote, false, {"Please select an instance."}, 0, false},
        {kTimelineItemDatabase, true, {"No instances have been selected for export."}, 0, false},
        {kTimelineItemDatabase, false, {}, 0, false},   // disabled: the click does nothing
        {kTimelineItemMakeMovie, true, {}, 0, false},   // disabled without a movie
        {kTimelineItemNewRow, false, {}, 1, false},
        {kTimelineItemNewRowPlus, true, {}, 1, false},
        {kTimelineItemSettings, false, {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        if (c.withInstance && timeline_->count_number_of_VISIBLE_instances_in_timeline() == 0)
            addInstance(1, 2);
        if (!c.withInstance)
            timeline_->Remove_Instance(1, 1);
        KQTimelineButtonActivation::activateButtonsOnOpen(host_);
        testsupport::scriptedPrompts().reset();
        const SInt32 rows = timeline_->Number_Code_Rows();
        Point where{};
        ASSERT_TRUE(platform::toolbarItemScreenCentre(item(c.identifier), where));
        ASSERT_TRUE(platform::injectMouseClick(where, 0));
        platform::eventPump().processPendingEvents();
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(timeline_->Number_Code_Rows(), rows + c.rowsAdded);
        EXPECT_EQ(host_->attachedSheet() != nullptr, c.opensSheet);
    }
    // The settings sheet goes as the analyst ends it, by its OK button.
    ASSERT_NE(host_->attachedSheet(), nullptr);
    auto* settings = dynamic_cast<Timeline__Settings__*>(host_->attachedSheet()->delegate());
    ASSERT_NE(settings, nullptr);
    settings->button_OK(nullptr);
    EXPECT_EQ(host_->attachedSheet(), nullptr);
    Point hidden{};
    EXPECT_FALSE(platform::toolbarItemScreenCentre(item(kTimelineItemMatrix), hidden));
}

TEST_F(TimelineToolbar, TheFenwyItemPacksTheTimelineXMLIntoAnArchive)
{
    ShowWindow(window_);
    addInstance(1, 2);
    const fs::path folder = fs::temp_directory_path() / ("qm_toolbar_fenwy_" + std::to_string(getpid()));
    fs::create_directories(folder);
    auto& prompts = testsupport::scriptedPrompts();
    prompts.queueAnswer(0);
    prompts.queueSavePanelAnswer({true, (folder / "Export").string()});
    Point where{};
    ASSERT_TRUE(platform::toolbarItemScreenCentre(item(kTimelineItemFenwyExport), where));
    ASSERT_TRUE(platform::injectMouseClick(where, 0));
    // The archive is made while the program runs on; the folder goes once it is packed.
    ASSERT_TRUE(testsupport::runUntil(
        [&] { return fs::exists(folder / "Export.gzzip") && !fs::exists(folder / "Export"); }, 60));

    const std::string command = "python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                                "print(z.namelist()); print(b'<instance>' in z.read('Export/files/Export.xml'))\" '"
                              + (folder / "Export.gzzip").string() + "' 2>&1";
    const std::string output = testsupport::commandOutput(command);
    EXPECT_EQ(output, "['Export/', 'Export/files/', 'Export/files/Export.xml', 'Export/metadata.json']\nTrue\n");
    fs::remove_all(folder);
}

TEST_F(TimelineToolbar, TheLabelsItemShowsTheTimelinesLabelsTree)
{
    ShowWindow(window_);
    addInstance(1, 2);
    ASSERT_EQ(timeline_->labels_tree_window(), nullptr);
    testsupport::scriptedPrompts().reset();
    timeline_->window_state().window_companion->button_LABELS(nullptr);
    platform::eventPump().processPendingEvents();
    EXPECT_EQ(messages(), std::vector<std::string>{});
    ASSERT_NE(timeline_->labels_tree_window(), nullptr);
    EXPECT_TRUE(IsWindowVisible(timeline_->labels_tree_window()));
    DisposeWindow(timeline_->labels_tree_window());
    timeline_->set_labels_tree_window(nullptr);
}

TEST_F(TimelineToolbar, TheReportOfAnEmptyTimelineSaysThereAreNoInstances)
{
    timeline_->window_state().window_companion->exportCodeReport(nullptr);
    EXPECT_EQ(messages(), std::vector<std::string>{"No instances for report"});
}

TEST_F(TimelineToolbar, HoldingAZoomButtonZoomsOncePerPassAboutTheViewCentre)
{
    testsupport::ScopedFakeClock clock;
    MoveWindow(window_, 100, 100, true);
    SizeWindow(window_, 800, 400, false);
    ShowWindow(window_);
    struct Case {
        NSButton_timeline* button;
        int polls;   // the passes after the first
        double width;
    };
    const double step = kZoomButtonFactor;
    const double in = 100 / step;
    // A click that lasts a few passes is still one step; holding on repeats from the fifth pass.
    NSButton_timeline* zoomIn = timeline_->window_state().c_zoom_button_in;
    NSButton_timeline* zoomOut = timeline_->window_state().c_zoom_button_out;
    for (const Case& c : {Case{zoomIn, 0, in}, Case{zoomIn, 2, in}, Case{zoomIn, 6, in / step / step / step},
                          Case{zoomOut, 0, 100 * step}, Case{zoomOut, 3, 100 * step}}) {
        timeline_->set_c_FAKE_Source_Movie_DURATION_secs(200);
        timeline_->set_view_start(50);
        timeline_->set_view_end(150);
        Rect content{};
        EXPECT_EQ(GetWindowBounds(window_, kWindowContentRgn, &content), noErr);
        const NSRect frame = c.button->frame();
        const Point centre{static_cast<SInt16>(content.bottom - frame.size.height / 2),
                           static_cast<SInt16>(content.left + frame.origin.x + frame.size.width / 2)};
        HeldButton held(c.polls);
        ASSERT_TRUE(platform::injectMouseClick(centre, 0));
        EXPECT_NEAR(timeline_->view_end() - timeline_->view_start(), c.width, 1e-6);
        EXPECT_NEAR((timeline_->view_start() + timeline_->view_end()) / 2, 100, 1e-6);
        EXPECT_FALSE(c.button->isHighlighted());
    }
    // Without a movie or a fake duration there is nothing to zoom.
    timeline_->set_c_FAKE_Source_Movie_DURATION_secs(0);
    EXPECT_EQ(Zoom_Time_Bar(*timeline_, 1, 0, 1), 0);
}

TEST_F(TimelineToolbar, ClicksOnPlusTakeTheSameFewStepsAtAMatchAndAtASecond)
{
    MoveWindow(window_, 100, 100, true);
    SizeWindow(window_, 800, 400, false);
    ShowWindow(window_);
    timeline_->set_c_FAKE_Source_Movie_DURATION_secs(5400);
    timeline_->set_view_start(0);
    timeline_->set_view_end(5400);
    Rect content{};
    ASSERT_EQ(GetWindowBounds(window_, kWindowContentRgn, &content), noErr);
    const NSRect frame = timeline_->window_state().c_zoom_button_in->frame();
    const Point centre{static_cast<SInt16>(content.bottom - frame.size.height / 2),
                       static_cast<SInt16>(content.left + frame.origin.x + frame.size.width / 2)};
    // Two clicks halve the view, from a whole match of 90 minutes down to one second.
    std::vector<double> widths;
    for (int click = 0; click < 26; ++click) {
        HeldButton held(0);
        ASSERT_TRUE(platform::injectMouseClick(centre, 0));
        widths.push_back(timeline_->view_end() - timeline_->view_start());
    }
    const auto clicksTo = [&](double width) {
        return std::find_if(widths.begin(), widths.end(), [&](double w) { return w <= width * 1.000001; }) - widths.begin() + 1;
    };
    EXPECT_EQ(clicksTo(2700), 2);
    EXPECT_EQ(clicksTo(600), 7);    // 10 minutes
    EXPECT_EQ(clicksTo(180), 10);   // 3 minutes: three clicks on
    EXPECT_EQ(clicksTo(2), 23);       // 2 seconds
    EXPECT_NEAR(widths[10] / widths[12], 2, 1e-9);
    EXPECT_NEAR(widths.back(), 1, 1e-9);   // the shortest view
}

TEST_F(TimelineToolbar, TheMatrixItemListsTheMatrixFilesOfTheLoadFolder)
{
    const fs::path folder = fs::temp_directory_path() / ("qm_quick_load_" + std::to_string(getpid()));
    fs::create_directories(folder / "folder.GZmatx");
    for (const char* name : {"a.GZmatx", "b.txt", "c.GZmatx"})
        std::ofstream(folder / name) << "x";
    NSUserDefaults::standardUserDefaults()->setObject_forKey(cfText(folder.c_str()).get(), CFSTR("KQMatrixLoadFolderPath"));
    Window_Super__Timeline__* controller = timeline_->window_state().window_companion;
    KQMatrixQuickLoadMenu* menu = controller->matrixQuickLoadMenu.get();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(item(kTimelineItemMatrixFiles)->view(), nullptr);
    const auto listed = [menu] {
        std::vector<std::string> titles;
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
            titles.push_back(menu->itemAtIndex(i)->isSeparatorItem() ? "-" : CFStringToUTF8(menu->itemAtIndex(i)->title()));
        std::sort(titles.begin() + 2, titles.end() - 2);   // the files in the folder's order
        return titles;
    };
    const std::vector<std::string> expected{"New Matrix", "Open Last Matrix", "a", "c", "-", "Select Folder..."};
    for (int pass = 0; pass < 2; ++pass) {   // popping up twice lists each file once
        ASSERT_TRUE(menu->refreshFileItems());
        EXPECT_EQ(listed(), expected);
    }
    EXPECT_EQ(menu->itemAtIndex(0)->state(), NSOnState) << "no recent matrix";
    NSMenuItem* c = CFStringToUTF8(menu->itemAtIndex(2)->title()) == "c" ? menu->itemAtIndex(2) : menu->itemAtIndex(3);
    EXPECT_EQ(CFStringToUTF8(c->action()), "openMatrix:");
    ASSERT_EQ(CFGetTypeID(c->representedObject()), CFURLGetTypeID());
    controller->setRecentMatrixQuickOpenURL(static_cast<CFURLRef>(c->representedObject()));
    ASSERT_TRUE(menu->refreshFileItems());
    EXPECT_EQ(menu->itemAtIndex(0)->state(), NSOffState);
    for (NSInteger i = 2; i < 4; ++i)
        EXPECT_EQ(menu->itemAtIndex(i)->state(), CFStringToUTF8(menu->itemAtIndex(i)->title()) == "c" ? NSOnState : NSOffState);
    // The last item chooses the folder through the controller.
    testsupport::scriptedPrompts().queueOpenPanelAnswer({true, "/tmp/other matrices"});
    EXPECT_TRUE(menu->itemAtIndex(menu->numberOfItems() - 1)->performAction());
    const CFTypeRef chosen = NSUserDefaults::standardUserDefaults()->objectForKey(CFSTR("KQMatrixLoadFolderPath"));
    ASSERT_TRUE(chosen && CFGetTypeID(chosen) == CFStringGetTypeID());
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(chosen)), "/tmp/other matrices");
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("KQMatrixLoadFolderPath"));
    fs::remove_all(folder);

    // A menu without its four fixed items does not pop up.
    const auto bare = CFRef<KQMatrixQuickLoadMenu*>::adopt(new KQMatrixQuickLoadMenu(CFSTR("")));
    bare->addItemWithTitle_action_keyEquivalent(CFSTR("New Matrix"), CFSTR("button_MATRIX:"), CFSTR(""));
    EXPECT_FALSE(bare->refreshFileItems());
}

TEST_F(TimelineToolbar, SelectFolderSetsTheMatrixQuickLoadFolder)
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    auto folder = [defaults] {
        const CFTypeRef value = defaults->objectForKey(CFSTR("KQMatrixLoadFolderPath"));
        return value && CFGetTypeID(value) == CFStringGetTypeID() ? CFStringToUTF8(static_cast<CFStringRef>(value))
                                                                 : std::string();
    };
    testsupport::scriptedPrompts().queueOpenPanelAnswer({true, "/tmp/matrices"});
    timeline_->window_state().window_companion->selectMatrixfolder(nullptr);
    EXPECT_EQ(folder(), "/tmp/matrices");
    testsupport::scriptedPrompts().queueOpenPanelAnswer({false, "/elsewhere"});
    timeline_->window_state().window_companion->selectMatrixfolder(nullptr);
    EXPECT_EQ(folder(), "/tmp/matrices");
    defaults->removeObjectForKey(CFSTR("KQMatrixLoadFolderPath"));
}
