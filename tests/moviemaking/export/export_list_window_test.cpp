// The export list window over a private list: the views of a row in each state, a real click on a
// row's Cancel button through the queue, removal with the Delete key; and the list's own rules.
#include "moviemaking/export/export_list_window.h"

#include "moviemaking/export/export_list.h"
#include "moviemaking/export/export_options.h"
#include "moviemaking/export/export_queue.h"
#include "tests/movie/quiet_export_environment.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/image.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/number.h"
#include "platform/toolbox/events.h"
#include "ui/windows/window_registry.h"
#include "support/environment.h"
#include "support/save_failure_log.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr UInt16 kDeleteKey = 51;

class ExportListWindowTest : public testing::Test {
protected:
    ExportListWindowTest()
    {
        folder_ = fs::temp_directory_path() / ("export-list-window-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        ExportQueueEnvironment environment = quietExportEnvironment(90, [this](const std::string& program, const std::vector<std::string>&, SInt32) {
            auto task = KQTask::task();
            task->setLaunchPath(program);
            task->setLaunched(true);
            tasks.push_back(task);
            return task;
        });
        environment.idleOfOneCore = [this] { return idle; };
        queue_ = std::make_unique<clipwright_controller_WX>(std::move(environment), &list);
        window_ = new KQExportListWindowController(&list);
    }

    ~ExportListWindowTest() override
    {
        window_->window()->close();
        testsupport::runUntil([] { return false; }, 0.1);
        window_->release();
        queue_.reset();
        fs::remove_all(folder_);
    }

    std::string file(const std::string& name)
    {
        const std::string path = (folder_ / name).string();
        std::ofstream(path) << "bytes";
        return path;
    }

    UInt32 newRow(const std::string& name)
    {
        return list.get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
            (folder_ / name).string(), file("source.mov"), file(name + ".plist"), true, true);
    }

    const NSCell_ExportMovie_WX& views(UInt32 id) { return *window_->rowViews(id); }

    void show()
    {
        window_->window()->makeKeyAndOrderFront();
        testsupport::runUntil([] { return false; }, 0.2);
    }

    Point centreOf(const NSView* view) const
    {
        const NSRect b = view->bounds();
        const NSPoint base = view->convertPoint_toView(NSMakePoint(b.size.width / 2, b.size.height / 2), nullptr);
        NSWindow* window = window_->window();
        const NSRect content = window->contentRectForFrameRect(window->frame());
        return Point{static_cast<SInt16>(platform::mainScreenHeight() - (content.origin.y + base.y)),
                     static_cast<SInt16>(content.origin.x + base.x)};
    }

    double idle = 90;   // percent of one core
    NSWindowController_mutliple_progress_WX list;
    std::vector<std::shared_ptr<KQTask>> tasks;
    fs::path folder_;
    std::unique_ptr<clipwright_controller_WX> queue_;
    KQExportListWindowController* window_ = nullptr;
};

TEST_F(ExportListWindowTest, RowViewsShowEachState)
{
    struct Case {
        const char* name;
        std::function<void(UInt32)> reach;
        std::string text;   // empty: only checked to be non-empty
        double bar;
        bool cancel, reveal, pause;
    };
    const Case cases[] = {
        {"waiting", [](UInt32) {}, "Waiting...", 0, false, false, false},
        {"exporting",
         [&](UInt32 id) {
             list.set_total_movies_for_export_id(4, id);
             list.finished_export(id);
             list.finished_export(id);
             list.progress_export_percent(id, 0.5);
         },
         "", 62.5, true, false, true},
        {"pausing",
         [&](UInt32 id) {
             list.add_export(id);
             list.progress_export_percent(id, 0.25);
             list.pause_progress(id, true);
         },
         "Pausing...", 25, true, false, true},
        {"cancelled",
         [&](UInt32 id) {
             list.add_export(id);
             list.progress_export_percent(id, 0.25);
             list.cancelled_export(id);
         },
         "Cancelled and deleted", 0, false, false, false},
        {"failed",
         [&](UInt32 id) {
             list.add_export(id);
             list.progress_export_percent(id, 0.25);
             list.errorExport(id, "Disk error");
         },
         "Disk error", 0, false, false, false},
        {"completed",
         [&](UInt32 id) {
             list.add_export(id);
             list.finished_all_exports(id);
         },
         "Export completed", 100, false, true, false},
    };
    size_t index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UInt32 id = newRow(std::string(c.name) + ".mov");
        c.reach(id);
        const NSCell_ExportMovie_WX& row = views(id);
        const std::string text = CFStringToUTF8(row.explanation_text->stringValue());
        if (c.text.empty())
            EXPECT_EQ(text.rfind("Part 3 of 4 \u2014 ", 0), 0u) << text;
        else
            EXPECT_EQ(text, c.text);
        EXPECT_EQ(CFStringToUTF8(row.action_text->stringValue()), c.name);
        EXPECT_DOUBLE_EQ(row.progress_bar->doubleValue(), c.bar);
        EXPECT_EQ(!row.cancel_button->isHidden(), c.cancel);
        EXPECT_EQ(!row.reveal_button->isHidden(), c.reveal);
        EXPECT_EQ(!row.pause_button->isHidden(), c.pause);
        // The menu follows the buttons; the rows stack 44 points apart.
        EXPECT_EQ(row.contextual_menu->itemAtIndex(1)->isEnabled(), c.cancel);
        EXPECT_EQ(row.contextual_menu->itemAtIndex(3)->isEnabled(), !c.pause);
        EXPECT_TRUE(row.cancel_button->frame() == NSMakeRect(408, 44.0 * index + 16, 14, 14));
        EXPECT_TRUE(row.icon_view->frame() == NSMakeRect(2, 44.0 * index + 2, 40, 40));
        ++index;
    }
    EXPECT_EQ(views(3).pause_button->state(), NSControlStateValueOff);
    EXPECT_EQ(views(3).contextual_menu->itemAtIndex(0)->state(), NSControlStateValueOn);
    EXPECT_EQ(list.row(5)->status(), UInt32{kExportRowFinished});
    EXPECT_EQ(list.row(4)->status(), UInt32{kExportRowFinished | kExportRowCancelling});
    EXPECT_TRUE(list.row(5)->caution);
}

// A row shows the desktop's icon of its file's type from a small icon theme that has only the
// generic video icon; a type without icon keeps the stand-in, a failed export the caution sign,
// and a finished file is looked at again by its content.
// A movie that could not be made and an export that failed are each a line of the log naming the
// export's file and what the row says.
TEST_F(ExportListWindowTest, EveryFailedExportIsALogLine)
{
    const testsupport::SaveFailureLog log;
    const UInt32 part = newRow("part.mov");
    list.add_export(part);
    list.failed_export(part, "no room on the disk");
    const UInt32 whole = newRow("whole.mov");
    list.add_export(whole);
    list.errorExport(whole, "Disk error");
    EXPECT_EQ(log.errors(), (std::vector<std::string>{(folder_ / "part.mov").string() + " could not be saved: Export failed: no room on the disk",
                                                      (folder_ / "whole.mov").string() + " could not be saved: Disk error"}));
}

TEST_F(ExportListWindowTest, RowIconIsTheIconOfItsFileType)
{
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    const fs::path theme = folder_ / "icons" / "fixture";
    fs::create_directories(theme / "64x64" / "mimetypes");
    std::ofstream(theme / "index.theme") << "[Icon Theme]\nName=fixture\nDirectories=64x64/mimetypes\n\n"
                                            "[64x64/mimetypes]\nSize=64\nType=Fixed\n";
    QImage red(64, 64, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString((theme / "64x64" / "mimetypes" / "video-x-generic.png").string())));
    QIcon::setThemeSearchPaths({QString::fromStdString((folder_ / "icons").string())});
    QIcon::setThemeName("fixture");

    NSImage* standIn = NSImage::imageNamed(CFSTR("exportMovieFile"));
    const UInt32 movie = newRow("movie.mov");
    const UInt32 unknown = newRow("notes.qmunknown");
    const UInt32 failed = newRow("failed.mov");
    list.errorExport(failed, "Disk error");
    const UInt32 plain = newRow("plain");
    NSImage* beforeFinish = views(plain).icon_view->image();
    std::ofstream(folder_ / "plain", std::ios::binary) << std::string("\0\0\0\x14" "ftypqt  ", 12) << std::string(8, '\0');
    list.add_export(plain);
    list.finished_all_exports(plain);

    NSImage* icon = views(movie).icon_view->image();
    ASSERT_TRUE(icon);
    EXPECT_NE(icon, standIn);
    EXPECT_TRUE(icon->size() == NSMakeSize(64, 64));
    EXPECT_EQ(views(unknown).icon_view->image(), standIn);
    EXPECT_EQ(views(failed).icon_view->image(), NSImage::imageNamed(CFSTR("NSCaution")));
    EXPECT_EQ(beforeFinish, standIn) << "no type told by the name alone";
    EXPECT_NE(views(plain).icon_view->image(), standIn) << "the finished file is a movie";

    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(themeName);
}

TEST_F(ExportListWindowTest, ClickOnCancelGoesThroughTheQueueWithoutHarm)
{
    const UInt32 id = newRow("a.mov");
    queue_->clipwright_to_path_export_id_options_path_finishBlock(file("in.mov"), (folder_ / "a.mov").string(), id,
                                                                  file("options.plist"), nullptr);
    ASSERT_EQ(tasks.size(), 1u);
    list.progress_export_percent(id, 0.3);
    show();
    ASSERT_FALSE(views(id).cancel_button->isHidden());

    // Pause and resume keep the button and the menu's check mark in agreement.
    ASSERT_TRUE(platform::injectMouseClick(centreOf(views(id).pause_button), 0));
    EXPECT_EQ(list.row(id)->text, "Pausing...");
    EXPECT_EQ(views(id).contextual_menu->itemAtIndex(0)->state(), NSControlStateValueOn);
    ASSERT_TRUE(views(id).contextual_menu->itemAtIndex(0)->performAction());
    EXPECT_EQ(list.row(id)->text, "Resuming...");
    EXPECT_EQ(views(id).pause_button->state(), NSControlStateValueOn);

    ASSERT_TRUE(platform::injectMouseClick(centreOf(views(id).cancel_button), 0));
    EXPECT_EQ(tasks[0]->doKillSignal(), 9);
    tasks[0]->killProcess(9);
    testsupport::runUntil([&] { return list.row(id)->complete; }, 2.0);
    EXPECT_EQ(CFStringToUTF8(views(id).explanation_text->stringValue()), "Cancelled and deleted");
    EXPECT_TRUE(views(id).cancel_button->isHidden());
    EXPECT_TRUE(views(id).pause_button->isHidden());
}

// A row delayed for the processor shows a start button and an enabled "Start now" item; a click on
// the button starts the export although the processor stays busy.
TEST_F(ExportListWindowTest, DelayedRowStartsItsExportFromItsButton)
{
    idle = 0;
    const UInt32 id = newRow("a.mov");
    queue_->clipwright_to_path_export_id_options_path_finishBlock(file("in.mov"), (folder_ / "a.mov").string(), id,
                                                                  file("options.plist"), nullptr);
    list.delayed_exports();   // as after six busy looks
    show();
    const NSCell_ExportMovie_WX& row = views(id);
    EXPECT_EQ(CFStringToUTF8(row.explanation_text->stringValue()), "Delayed. Not enough CPU.");
    ASSERT_FALSE(row.start_button->isHidden());
    NSMenuItem* startNow = row.contextual_menu->itemAtIndex(row.contextual_menu->numberOfItems() - 1);
    EXPECT_EQ(CFStringToUTF8(startNow->title()), "Start now");
    EXPECT_TRUE(startNow->isEnabled());
    EXPECT_TRUE(tasks.empty());

    ASSERT_TRUE(platform::injectMouseClick(centreOf(row.start_button), 0));
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(CFStringToUTF8(row.explanation_text->stringValue()), "Starting export");
    EXPECT_TRUE(row.start_button->isHidden());
    EXPECT_FALSE(startNow->isEnabled());
}

TEST_F(ExportListWindowTest, DeleteRemovesOnlyFinishedSelectedRows)
{
    const UInt32 finishedSelected = newRow("a.mov");
    const UInt32 runningSelected = newRow("b.mov");
    const UInt32 finishedOther = newRow("c.mov");
    list.cancelled_export(finishedSelected);
    list.cancelled_export(finishedOther);
    show();
    // Held, since the table releases the row's views as they leave it.
    const auto removedIcon = CFRef<NSView*>::retain(views(finishedSelected).icon_view);
    ASSERT_TRUE(platform::injectMouseClick(centreOf(views(finishedSelected).background), 0));
    ASSERT_TRUE(platform::injectMouseClick(centreOf(views(runningSelected).background), cmdKey));
    EXPECT_EQ(window_->selection(), (std::set<UInt32>{finishedSelected, runningSelected}));

    ASSERT_TRUE(platform::injectKeyStroke(kDeleteKey, 0));
    EXPECT_EQ(list.rows().size(), 2u);
    EXPECT_FALSE(list.row(finishedSelected));
    EXPECT_TRUE(list.row(runningSelected) && list.row(finishedOther));
    EXPECT_TRUE(window_->selection().empty());
    EXPECT_FALSE(window_->rowViews(finishedSelected));
    // The row's views leave the table from the main queue; the others move up.
    testsupport::runUntil([&] { return removedIcon.get()->superview() == nullptr; }, 2.0);
    EXPECT_TRUE(views(runningSelected).icon_view->frame() == NSMakeRect(2, 2, 40, 40));
}

TEST_F(ExportListWindowTest, RightClickSelectsTheRowAloneAndItsMenuRemovesIt)
{
    const UInt32 first = newRow("a.mov");
    const UInt32 second = newRow("b.mov");
    list.cancelled_export(first);
    list.cancelled_export(second);
    show();
    NSMenu* shownMenu = nullptr;
    platform::setContextMenuPresenter([&](NSMenu* menu) {
        shownMenu = menu;
        menu->itemAtIndex(3)->performAction();   // Remove
    });
    window_->selectRow(first, false);
    const Point where = centreOf(views(second).background);
    ASSERT_TRUE(platform::injectMouse(platform::MouseStep::press, where, 0, true));
    ASSERT_TRUE(platform::injectMouse(platform::MouseStep::release, where, 0, true));
    platform::setContextMenuPresenter({});
    ASSERT_NE(shownMenu, nullptr);
    EXPECT_EQ(CFStringToUTF8(shownMenu->title()), "Export contextual menu");
    EXPECT_TRUE(list.row(first));   // it was selected, but not under the click
    EXPECT_FALSE(list.row(second));
    testsupport::runUntil([] { return false; }, 0.1);
}

TEST_F(ExportListWindowTest, ClosingKeepsTheRowsAndTheNextRowShowsTheWindowAgain)
{
    newRow("a.mov");
    NSWindow* window = window_->window();
    testsupport::runUntil([&] { return window->isVisible(); }, 3.0);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(windowType_F(window), MULTIPLE_PROGRESS_WINDOW);
    window->performClose();
    EXPECT_FALSE(window->isVisible());

    const UInt32 second = newRow("b.mov");
    EXPECT_FALSE(window->isVisible());   // a second later
    testsupport::runUntil([&] { return window->isVisible(); }, 3.0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(windowType_F(window), MULTIPLE_PROGRESS_WINDOW);
    EXPECT_EQ(list.rows().size(), 2u);
    EXPECT_TRUE(window_->rowViews(1) && window_->rowViews(second));
}

// ---- the list's rules

TEST(ExportListRows, UnknownIdsChangeNothing)
{
    NSWindowController_mutliple_progress_WX list;
    const UInt32 id = list.get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
        "/x/a.mov", "", "", false, true);
    EXPECT_EQ(id, 1u);
    list.add_export(id);
    list.progress_export_percent(id, 0.5);
    const ExportListRow before = *list.row(id);
    const UInt32 unknown = 99;
    list.add_export(unknown);
    list.set_total_movies_for_export_id(5, unknown);
    list.exportIsStarting(unknown);
    list.export_drive_full(unknown);
    list.paused_export(unknown);
    list.finished_export(unknown);
    list.flatten_exports(unknown);
    list.finished_all_exports(unknown);
    list.cancelled_export(unknown);
    list.errorExport(unknown, "x");
    list.cancel_export(unknown);
    list.cancel_progress(unknown);
    list.pause_progress(unknown, true);
    EXPECT_EQ(list.progress_export_percent(unknown, 0.5), 0);
    EXPECT_FALSE(list.get_compression_options_path_with_export_id(unknown));
    ASSERT_EQ(list.rows().size(), 1u);
    const ExportListRow& after = *list.row(id);
    EXPECT_EQ(after.text, before.text);
    EXPECT_EQ(after.status(), before.status());
    EXPECT_EQ(after.totalMovies, before.totalMovies);
    EXPECT_EQ(after.bar, before.bar);
}

TEST(ExportListRows, PartAndTimeTexts)
{
    struct Case {
        double elapsed, percent;
        SInt32 movie, total;
        std::string text;
    };
    const Case cases[] = {
        {10, 100, 1, 1, "Finished 1 part"},
        {10, 100, 3, 3, "Finished 3 parts"},
        {10, 50, 0, 1, "10 seconds remaining"},
        {60, 50, 1, 3, "Part 2 of 3 \u2014 1 minute remaining"},
        {10, 0, 0, 2, "Part 1 of 2 \u2014 "},
        {7200, 50, 0, 1, "2 hours remaining"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NSWindowController_mutliple_progress_WX::calculate_explanation(1000, 1000 + c.elapsed, c.percent,
                                                                                 c.movie, c.total),
                  c.text);
}

TEST(ExportListRows, PauseAllSkipsCancellingRowsAndFollowsTheButtons)
{
    NSWindowController_mutliple_progress_WX list;
    auto make = [&](const char* path) {
        const UInt32 id =
            list.get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(path, "", "", false, true);
        list.add_export(id);
        return id;
    };
    const UInt32 running = make("/x/A.mov");
    const UInt32 cancelling = make("/x/b.mov");
    const UInt32 hidden = make("/x/c.mov");   // no progress yet: no pause button
    list.progress_export_percent(running, 0.1);
    list.progress_export_percent(cancelling, 0.1);
    list.cancel_export(cancelling);
    list.cancel_export(cancelling);   // once only
    EXPECT_EQ(list.row(cancelling)->text, "Cancelling...");
    EXPECT_EQ(list.progress_export_percent(cancelling, 0.9), 0);   // ignored after a cancel
    EXPECT_TRUE(list.pause_all_enable());
    list.cancelled_export(cancelling);

    list.pause_all();
    EXPECT_TRUE(list.row(running)->paused);
    EXPECT_FALSE(list.row(cancelling)->paused);
    EXPECT_FALSE(list.row(hidden)->paused);
    EXPECT_FALSE(list.pause_all_enable());
    list.resumeAll();
    EXPECT_FALSE(list.row(running)->paused);
    EXPECT_EQ(list.row(running)->text, "Resuming...");

    EXPECT_TRUE(list.pathExists("/X/a.MOV"));
    EXPECT_FALSE(list.pathExists("/x/b.mov"));   // its file is about to go
    EXPECT_FALSE(list.pathExists("/x/d.mov"));
}

TEST(ExportListRows, FlattenFollowsTheOptionsFile)
{
    const std::string path = (fs::temp_directory_path() / ("flatten-" + std::to_string(getpid()) + ".plist")).string();
    ExportOptions options;
    options.movie_type = 1;
    options.movie_extension = "mov";
    options.clipwright_path = "";
    options.flatten_export = true;
    ASSERT_TRUE(writeExportOptionsFile(options, path));
    NSWindowController_mutliple_progress_WX list;
    const UInt32 id =
        list.get_export_id_for_path_source_path_compression_options_path_delete_path_show_window("/x/a.mov", "/s", path, false, true);
    const UInt32 plain =
        list.get_export_id_for_path_source_path_compression_options_path_delete_path_show_window("/x/b.mov", "/s", "", false, true);
    EXPECT_EQ(list.row(id)->flatten, std::optional<bool>(true));
    EXPECT_FALSE(list.row(plain)->flatten);
    EXPECT_TRUE(list.flatten_export(id));
    EXPECT_EQ(list.row(id)->flatten, std::optional<bool>(false));
    EXPECT_EQ(readExportOptionsFile(path)->flatten_export, std::optional<bool>(false));
    EXPECT_FALSE(list.flatten_export(plain));
    fs::remove(path);
}

// The two notices that end an export id for those who wait on it: the end names the row's path and
// id in its user info, the cancel names them in its object.
TEST(ExportListRows, TheEndAndTheCancelOfAnIdNameItsPathAndId)
{
    struct Heard {
        std::string name, path;
        SInt64 id = 0;
        bool inUserInfo = false;
    };
    std::vector<Heard> heard;
    const auto listen = [&](const char* name) {
        auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name));
        return NSNotificationCenter::defaultCenter()->addObserver(text.get(), nullptr, [&heard, name](const NSNotification& notice) {
            const auto info = notice.userInfo() ? notice.userInfo() : static_cast<CFDictionaryRef>(notice.object());
            Heard one{name, CFStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(info, CFSTR("path")))), 0,
                      notice.userInfo() != nullptr};
            CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(info, CFSTR("export_id"))), kCFNumberSInt64Type, &one.id);
            heard.push_back(one);
        });
    };
    const auto ended = listen(kExportTerminatedNotice);
    const auto cancelled = listen(kExportCancelInfoNotice);
    NSWindowController_mutliple_progress_WX list;
    const UInt32 done = list.get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
        "/x/movies", "/x/movies", "", false, false);
    const UInt32 dropped = list.get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
        "/y/movies", "/y/movies", "", false, false);
    list.add_export(done);
    list.finished_all_exports(done);
    list.cancel_export(dropped);
    NSNotificationCenter::defaultCenter()->removeObserver(ended);
    NSNotificationCenter::defaultCenter()->removeObserver(cancelled);

    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].name, kExportTerminatedNotice);
    EXPECT_EQ(heard[0].path, "/x/movies");
    EXPECT_EQ(heard[0].id, done);
    EXPECT_TRUE(heard[0].inUserInfo);
    EXPECT_EQ(heard[1].name, kExportCancelInfoNotice);
    EXPECT_EQ(heard[1].path, "/y/movies");
    EXPECT_EQ(heard[1].id, dropped);
    EXPECT_FALSE(heard[1].inUserInfo) << "the cancel's dictionary is its object";
}

}  // namespace
