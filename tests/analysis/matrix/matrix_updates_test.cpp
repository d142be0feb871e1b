// Matrix windows following their timeline (edits through the wrappers, quick-update coalescing,
// row renames, the link learnt from the id), finished exports, and the menus and commands of a
// matrix window changing the matrix.
#include "analysis/matrix/matrix_events.h"
#include "analysis/matrix/matrix_menus.h"
#include "analysis/matrix/matrix_settings.h"
#include "analysis/matrix/matrix_updates.h"
#include "analysis/matrix/matrix_window.h"
#include "analysis/search/replace_search.h"
#include "analysis/search/replaceable_items.h"
#include "codewindow/code_coding_target.h"
#include "core/time.h"
#include "tests/analysis/matrix_fixture.h"
#include "objects/instance_label.h"
#include "objects/older_timeline.h"
#include "objects/timeline_wrappers.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"
#include "support/timeline_changes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace matrixtest;
namespace fs = std::filesystem;

std::vector<std::string> titles(NSMenu* menu)
{
    std::vector<std::string> found;
    for (NSInteger i = 0; menu && i < menu->numberOfItems(); ++i)
        found.push_back(menu->itemAtIndex(i)->isSeparatorItem() ? "-" : utf8(menu->itemAtIndex(i)->title()));
    return found;
}

std::vector<NSInteger> tags(NSMenu* menu)
{
    std::vector<NSInteger> found;
    for (NSInteger i = 0; menu && i < menu->numberOfItems(); ++i)
        if (!menu->itemAtIndex(i)->isSeparatorItem())
            found.push_back(menu->itemAtIndex(i)->tag());
    return found;
}

SInt32 termWord(const MATRIX__View& m, SInt32 column, SInt32 term)
{
    return MATRIX__View::get_operation(m.get_raw_Column(column), term);
}

class MatrixUpdates : public MatrixTest {
protected:
    MatrixUpdates()
    {
        reset_all_globals_to_defaults();
        buildFixture();
    }
    ~MatrixUpdates() override
    {
        for (WindowRef w : MATRIX__windows()) {
            if (MATRIX__View* m = MATRIX__matrix_of(w))
                m->change_count = 0;
            MATRIX__quit(w);
        }
        reset_all_globals_to_defaults();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // A window over rows Attack and Defence and the columns Outcome▶Goal and Shot, counted.
    MATRIX__View& open()
    {
        auto matrix = std::make_unique<MATRIX__View>();
        link(*matrix, {"Attack", "Defence"});
        matrix->add_column_with_label(path(GO).get());
        matrix->add_column_with_label(path(S).get());
        MATRIX__View& m = *matrix;
        window = MATRIX__window(std::move(matrix), CFSTR("Counted"), nullptr, -1, -1, false);
        countOnWorker(m);
        m.recount_needed = false;
        EXPECT_TRUE(testsupport::runUntil([&] { return settled(m); }));
        return m;
    }

    static bool settled(const MATRIX__View& m)
    {
        return !m.count_task && !m.recount_needed && !m.quick_update_requested && !m.quick_update_pending &&
               !m.quick_update_retry_scheduled;
    }

    std::string folder()
    {
        if (folder_.empty()) {
            char name[] = "/tmp/matrix-updates-XXXXXX";
            folder_ = mkdtemp(name);
        }
        return folder_;
    }

    WindowRef window = nullptr;

private:
    std::string folder_;
};

// Coding goes through the timeline wrappers: a new labelled instance and a label added to an
// unlabelled one both reach the open matrix without anyone asking it to recount.
TEST_F(MatrixUpdates, CodingIntoTheLinkedTimelineRecountsTheMatrix)
{
    MATRIX__View& m = open();
    ASSERT_EQ(m.get_Value(1, 0), 3);   // Shot in Attack: a1, a2, a5
    KQTimelineWrapper* coded = KQTimelineWrapper::wrap(&timeline);
    KQTimelineRowWrapper* attack = coded->rowAtIndex(0);

    KQTimelineInstanceWrapper* added = attack->addInstanceWithStartTime_endTime_makeRoom(70, 80, false);
    ASSERT_NE(added, nullptr);
    added->appendLabel(KQInstanceLabel::labelWithName(CFSTR("Shot")));
    ASSERT_TRUE(testsupport::runUntil([&] { return settled(m) && m.get_Value(1, 0) == 4; }));

    attack->instanceAtIndex(2)->appendLabel(KQInstanceLabel::labelWithName(CFSTR("Shot")));
    ASSERT_TRUE(testsupport::runUntil([&] { return settled(m) && m.get_Value(1, 0) == 5; }));
    EXPECT_TRUE(m.changed_since_export);
}

// A count asked for while one runs is counted once that one is applied, even when no drawing of
// the cells comes to start it (a hidden window).
TEST_F(MatrixUpdates, ACountAskedForDuringACountFollowsIt)
{
    MATRIX__View& m = open();
    HideWindow(window);
    m.recount_needed = true;
    m.start_pending_count(false);
    ASSERT_TRUE(m.count_task);
    timeline.set_suppress_change_notices(1);
    add(1, 70, 80, {S});
    timeline.set_suppress_change_notices(0);
    m.update_matrix_as_timeline_has_been_modified();
    usleep(500'000);   // the running count finishes; its result waits for the main queue
    m.recount_needed = true;
    m.start_pending_count(false);
    ASSERT_TRUE(testsupport::runUntil([&] { return settled(m) && m.get_Value(1, 0) == 4; }));
}

class CodedTimeline : public CodeCodingModeDelegate_XB {
public:
    explicit CodedTimeline(Time_Line__* timeline)
        : timeline_(CFRef<Timeline_XB*>::adopt(Timeline_XB::initWithUnderlyingTimeline(timeline)))
    {
    }
    Timeline_XB* f_timelineBeingCoded() override { return timeline_.get(); }
    double f_defaultLeadTimeForCoding() const override { return 0; }

private:
    CFRef<Timeline_XB*> timeline_;
};

// A press of the code button Defence, a press of the label button Shot, the release of Defence:
// one notice reaches the observers, naming the coded row (and any other row the step sorted out),
// and the matrix recounts from it alone.
TEST_F(MatrixUpdates, ACodingPressIsAnnouncedOnceAndTheMatrixRecounts)
{
    MATRIX__View& m = open();
    ASSERT_EQ(m.get_Value(1, 1), 1);   // Shot in Defence: d1
    testsupport::TimelineChanges announced;
    const std::vector<TimelineChange>& changes = announced.seen;
    CodedTimeline delegate(&timeline);
    auto target = CFRef<CodeCodingTarget_XB*>::adopt(CodeCodingTarget_XB::init());
    target->setP_delegate(&delegate);
    target->setMergeOverlappingInstances(true);
    auto code = CFRef<CWButton*>::adopt(CWButton::init());
    code->setP_primaryName(CFSTR("Defence"));
    auto label = CFRef<CWButton*>::adopt(CWButton::init());
    label->setP_primaryName(CFSTR("Shot"));
    label->setP_codeButtonType(CWButtonType_Label);
    const auto step = [&](CWButton* activated, CWButton* labelPressed, CWButton* deactivated) {
        NSAutoreleasePool pool;
        MutableCodingEffects_XB* effects = MutableCodingEffects_XB::init();
        CFAutorelease(effects);
        if (activated)
            CWButtonSetAdd(effects->p_mutableActivatedCodeButtons(), activated);
        if (labelPressed)
            CWButtonSetAdd(effects->p_mutableActivatedLabelButtons(), labelPressed);
        if (deactivated)
            CWButtonSetAdd(effects->p_mutableDeactivatedButtons(), deactivated);
        target->f_processEffects_inGraph_atEventTime_afterTheFactButtons(effects, nullptr, GetCurrentEventTime(), nullptr);
    };
    timeline.set_view_start(70);
    step(code.get(), nullptr, nullptr);
    step(nullptr, label.get(), nullptr);
    EXPECT_TRUE(changes.empty()) << "announced before the code ended";
    timeline.set_view_start(80);
    step(nullptr, nullptr, code.get());

    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].window, window_);
    EXPECT_EQ(changes[0].timeline, timeline.window_unique_number());
    EXPECT_NE(std::ranges::find(changes[0].rows, 2), changes[0].rows.end()) << "the coded row";
    EXPECT_TRUE(changes[0].kinds & kTimelineChangeInstances);
    ASSERT_TRUE(testsupport::runUntil([&] { return settled(m) && m.get_Value(1, 1) == 2; }));
}

TEST_F(MatrixUpdates, QuickUpdatesCoalesceAndOtherWindowsAreIgnored)
{
    MATRIX__View& m = open();
    MATRIX__update_quick(window_);   // the timeline's window
    EXPECT_FALSE(m.quick_update_requested);

    MATRIX__update_quick(window);
    EXPECT_TRUE(m.quick_update_requested);
    EXPECT_TRUE(m.recount_needed);
    for (int i = 0; i < 9; ++i)
        MATRIX__update_quick(window);
    EXPECT_TRUE(m.quick_update_retry_scheduled);
    EXPECT_TRUE(m.quick_update_pending);
    EXPECT_TRUE(testsupport::runUntil([&] { return settled(m); }));
    EXPECT_EQ(m.get_Value(1, 0), 3);
}

TEST_F(MatrixUpdates, RowRenamesAndTimelineChangesReachTheLinkedMatrices)
{
    MATRIX__View& m = open();
    MATRIX__update_row_name(window_, nullptr, CFSTR("Offence"), nullptr);
    EXPECT_EQ(utf8(m.get_Row_name(0)), "Attack");
    MATRIX__update_row_name(window_, CFSTR("Attack"), CFSTR("Offence"), nullptr);
    EXPECT_EQ(utf8(m.get_Row_name(0)), "Offence");

    // Linked by id only: the timeline's number is learnt on the way.
    timeline.stamp_unique_ID_if_unset();
    std::copy(timeline.unique_ID(), timeline.unique_ID() + 256, m.timeline_id);
    m.timeline_number = 0;
    MATRIX__timeline_changed(window_);
    EXPECT_EQ(m.timeline_number, timeline.window_unique_number());
    EXPECT_TRUE(MATRIX__is_Timeline(window, &timeline));
    EXPECT_TRUE(testsupport::runUntil([&] { return settled(m); }));
}

// A label renamed in the timeline by a replace (the matrices are no replace target): the open matrix
// shows the new name and keeps its counts.
TEST_F(MatrixUpdates, ALabelRenamedByAReplaceIsRenamedInTheMatrix)
{
    MATRIX__View& m = open();
    const SInt32 columns = m.num_raw_columns();   // Penalty▶Score, new to the timeline, may be added
    const auto values = [&] {
        std::vector<SInt32> found;
        for (SInt32 column = 0; column < columns; ++column)
            for (SInt32 row = 0; row < m.num_raw_rows(); ++row)
                found.push_back(m.get_Value(column, row));
        return found;
    };
    const std::vector<SInt32> counted = values();
    ASSERT_GT(counted.front(), 0);

    auto search = CFRef<ReplaceSearch_XB*>::adopt(ReplaceSearch_XB::init());
    search->setP_searchString(CFSTR("Goal"));
    search->setP_replaceString(CFSTR("Score"));
    search->setP_matchWholeWord(true);
    ASSERT_FALSE(search->f_hasScope(MatrixWindows_ReplaceSearchScope_XB));
    const auto walk = CFRef<TimelineReplaceableWindow_XB*>::adopt(
        TimelineReplaceableWindow_XB::initWithTimeline(Timeline_XB::f_timelineWithUnderlyingTimeline(&timeline)));
    const auto found = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    while (NSObject* item = walk->f_nextObject())
        if (dynamic_cast<ReplaceSearchItem_XB*>(item)->f_meetsSearchCriteria(search.get()))
            CFArrayAppendValue(found.get(), item);
    ASSERT_GT(CFArrayGetCount(found.get()), 0);
    search->f_doReplaceInResults(found.get());

    ASSERT_TRUE(testsupport::runUntil([&] { return settled(m); }));
    EXPECT_EQ(utf8(m.get_Column_name(0)), "Outcome\u25B6Score");
    EXPECT_EQ(values(), counted);
}

// Markers dragged in the tab strip: the matrices of the timeline count again, as after a change of
// its rows (the timeline's number is learnt on the way).
TEST_F(MatrixUpdates, DraggedMarkersRecountTheLinkedMatrices)
{
    MATRIX__View& m = open();
    timeline.stamp_unique_ID_if_unset();
    std::copy(timeline.unique_ID(), timeline.unique_ID() + 256, m.timeline_id);
    m.timeline_number = 0;
    TimelineChange change;
    change.window = window_;
    change.timeline = timeline.window_unique_number();
    change.kinds = kTimelineChangeMarkersDragged;
    postTimelineChange(change);
    EXPECT_EQ(m.timeline_number, timeline.window_unique_number());
    EXPECT_TRUE(testsupport::runUntil([&] { return settled(m); }));
}

TEST_F(MatrixUpdates, FinishedExportReplacesTheTargetInOneStep)
{
    const std::string page = folder() + "/page.html";
    const std::string temporary = folder() + "/page(--temp--).html";
    for (bool target_exists : {false, true}) {
        SCOPED_TRACE(target_exists ? "replacing" : "first export");
        if (target_exists)
            std::ofstream(page) << "old";
        std::ofstream(temporary) << "new";
        MATRIX__start_export_if_path(text(page.c_str()).get());
        EXPECT_FALSE(fs::exists(temporary));
        std::ifstream in(page);
        std::string content;
        in >> content;
        EXPECT_EQ(content, "new");
    }

    struct Case {
        const char* url;
        const char* postfix;
        const char* extension;
        const char* expected;
    };
    const Case cases[] = {
        {"/a/m.html", "_2", "xml", "/a/m_2.xml"},
        {"/a/m.html", nullptr, "txt", "/a/m.txt"},
        {"/a/m", "(--temp--)", "html", "/a/m(--temp--).html"},
    };
    for (const Case& c : cases) {
        auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text(c.url).get(), kCFURLPOSIXPathStyle, false));
        auto made = CFRef<CFURLRef>::adopt(
            create_url_filename_postfix(url.get(), c.postfix ? text(c.postfix).get() : nullptr, text(c.extension).get()));
        auto made_path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(made.get(), kCFURLPOSIXPathStyle));
        EXPECT_EQ(utf8(made_path.get()), c.expected);
    }
}

// Labels Pass and Shot in group Attack, Pass in group Defence.
TEST_F(MatrixUpdates, AddMenuNumbersLabelsDepthFirstAndItsChoicesEditTheMatrix)
{
    MATRIX__View& m = open();
    CFArrayRemoveAllValues(m.label_list.get());
    for (const Path& p : {Path{"Pass", "Attack"}, Path{"Shot", "Attack"}, Path{"Pass", "Defence"}})
        CFArrayAppendValue(m.label_list.get(), path(p).get());
    CFArrayRemoveAllValues(m.label_group_list.get());
    m.add_menu = m.create_add_menu();
    const SInt32 columns = m.num_raw_columns();
    NSMenu* labels = m.add_menu->itemAtIndex(0)->submenu();
    ASSERT_EQ(titles(labels), (std::vector<std::string>{"Attack", "Defence"}));
    EXPECT_EQ(titles(labels->itemAtIndex(0)->submenu()), (std::vector<std::string>{"Attack", "-", "Pass", "Shot"}));
    EXPECT_EQ(tags(labels->itemAtIndex(0)->submenu()), (std::vector<NSInteger>{1, 2, 3}));
    EXPECT_EQ(tags(labels->itemAtIndex(1)->submenu()), (std::vector<NSInteger>{4, 5}));
    NSMenu* names = m.add_menu->itemAtIndex(1)->submenu();
    EXPECT_EQ(titles(names), (std::vector<std::string>{"Pass", "Shot"}));
    EXPECT_EQ(tags(names), (std::vector<NSInteger>{kMatrixAddLabelNames, kMatrixAddLabelNames + 1}));

    m.choose_in_add_menu(4);   // the group Defence as a whole
    ASSERT_EQ(m.num_raw_columns(), columns + 1);
    EXPECT_EQ(termWord(m, columns, 0), kMatrixGroup);
    EXPECT_EQ(utf8(m.get_Column_name(columns)), "Defence");
    m.choose_in_add_menu(5);   // Pass of Defence
    EXPECT_EQ(utf8(m.get_Column_name(columns + 1)), "Defence\u25B6Pass");
    m.select.column(0);        // with a whole column selected the label joins it with AND
    m.choose_in_add_menu(3);
    EXPECT_EQ(m.num_raw_columns(), columns + 2);
    EXPECT_EQ(termWord(m, 0, 1), kMatrixOpAnd);
    EXPECT_TRUE(m.recount_needed);
    EXPECT_EQ(m.change_count, 3);

    m.undo();
    EXPECT_EQ(MATRIX__View::num_labels(m.get_raw_Column(0)), 1);
    m.undo();
    m.undo();
    EXPECT_EQ(m.num_raw_columns(), columns);
    EXPECT_EQ(m.change_count, 0);

    // Paths sharing no group number every element: [a, Left, Home] 1-3, [b, Left, Away] 4-6.
    CFArrayRemoveAllValues(m.label_list.get());
    for (const Path& p : {Path{"a", "Left", "Home"}, Path{"b", "Left", "Away"}})
        CFArrayAppendValue(m.label_list.get(), path(p).get());
    SInt32 levels = -1;
    EXPECT_EQ(utf8(MATRIX__View::get_Label_name_at_depth(m.get_label_from_label_list(4, levels), 0)), "b");
    EXPECT_EQ(levels, 2);
    EXPECT_EQ(m.get_label_from_label_list(7, levels), nullptr);
}

// The load menu lists the folder's matrix files and opens the file an item was made for, also
// after the folder changed; what is not a regular matrix file is refused.
TEST_F(MatrixUpdates, LoadMenuOpensTheFileOfItsItem)
{
    MATRIX__View& m = open();
    const std::string dir = folder();
    for (const char* name : {"a.GZmatx", "b.txt", "d.gzmatx"})
        std::ofstream(dir + "/" + name) << "x";
    ASSERT_EQ(mkfifo((dir + "/e.GZmatx").c_str(), 0600), 0);
    auto c_url = CFRef<CFURLRef>::adopt(
        CFURLCreateWithFileSystemPath(nullptr, text((dir + "/c.GZmatx").c_str()).get(), kCFURLPOSIXPathStyle, false));
    ASSERT_TRUE(m.save(c_url.get()));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(text(dir.c_str()).get(), CFSTR("KQMatrixLoadFolderPath"));

    m.update_matrix_as_loadFolder_changed();
    NSMenu* menu = m.load_menu.get();
    EXPECT_EQ(titles(menu), (std::vector<std::string>{"a", "c", "e", "-", "Choose folder..."}));
    EXPECT_EQ(tags(menu), (std::vector<NSInteger>{0, 2, 4, kMatrixLoadChooseFolder}));
    EXPECT_EQ(menu->itemAtIndex(1)->state(), NSOnState);   // the matrix's own file

    m.file_url = {};
    m.update_matrix_as_loadFolder_changed();
    menu = m.load_menu.get();
    std::ofstream(dir + "/b2.GZmatx") << "x";   // the listing moves on
    menu->itemAtIndex(2)->performAction();       // the pipe
    EXPECT_EQ(MATRIX__windows().size(), 1u);
    menu->itemAtIndex(1)->performAction();       // c
    const auto windows = MATRIX__windows();
    ASSERT_EQ(windows.size(), 1u);
    ASSERT_NE(windows.front(), window);
    auto opened = CFRef<CFStringRef>::adopt(
        CFURLCopyFileSystemPath(MATRIX__matrix_of(windows.front())->file_url.get(), kCFURLPOSIXPathStyle));
    EXPECT_EQ(utf8(opened.get()), dir + "/c.GZmatx");

    // Choosing a folder and cancelling still lists the folder again.
    MATRIX__View& reopened = *MATRIX__matrix_of(windows.front());
    reopened.update_matrix_as_loadFolder_changed();
    NSMenu* before = reopened.load_menu.get();
    testsupport::scriptedPrompts().queueOpenPanelAnswer({});
    before->itemAtIndex(before->numberOfItems() - 1)->performAction();
    EXPECT_NE(reopened.load_menu.get(), before);
    EXPECT_EQ(titles(reopened.load_menu.get()).size(), 6u);   // a, b2, c, e, -, Choose folder...
    ASSERT_EQ(testsupport::scriptedPrompts().shownOpenPanels().size(), 1u);
    EXPECT_TRUE(testsupport::scriptedPrompts().shownOpenPanels().front().request.chooseFolder);
}

TEST_F(MatrixUpdates, WindowCommandsEditTheMatrixAndRecordUndo)
{
    MATRIX__View& m = open();
    m.create_menus();
    auto third_sort_item = [&] { return utf8(m.sort_menu->itemAtIndex(2)->title()); };
    const std::vector<SInt32> counts = m.values;

    EXPECT_TRUE(MATRIX__handle_command(m, fourCharCode("SWAP")));
    EXPECT_TRUE(m.swap);
    EXPECT_EQ(third_sort_item(), "Sort Columns");
    EXPECT_TRUE(MATRIX__handle_command(m, fourCharCode("SWAP")));
    EXPECT_EQ(third_sort_item(), "Sort Rows");
    EXPECT_EQ(m.values, counts);
    EXPECT_FALSE(m.recount_needed);

    // Delete with the time range bar focused does nothing; in the table it removes the selection.
    const SInt32 columns = m.num_raw_columns();
    m.select.column(0);
    m.focus_area = 3;
    const SInt32 changes = m.change_count;
    EXPECT_TRUE(MATRIX__handle_key(m, 51));
    EXPECT_EQ(m.num_raw_columns(), columns);
    EXPECT_EQ(m.change_count, changes);
    m.focus_area = 1;
    EXPECT_TRUE(MATRIX__handle_key(m, 51));
    EXPECT_EQ(m.num_raw_columns(), columns - 1);
    EXPECT_TRUE(m.recount_needed);
    EXPECT_EQ(m.change_count, changes + 1);

    // The organiser's operation keeps the group bits of the term.
    m.select.column(0);
    m.add_group_to_organiser(path({"Outcome"}).get(), -1);
    ASSERT_EQ(termWord(m, 0, 1), kMatrixGroup | kMatrixOpAnd);
    m.organiser_item_edited = 1;
    EXPECT_FALSE(MATRIX__handle_command(m, fourCharCode("OR  ")));
    EXPECT_EQ(termWord(m, 0, 1), kMatrixGroup | kMatrixOpOr);
    m.focus_area = 2;
    m.select.add_organiser(1);
    EXPECT_TRUE(MATRIX__handle_command(m, fourCharCode("REMO")));
    EXPECT_EQ(MATRIX__View::num_labels(m.get_raw_Column(0)), 1);

    // Sorting is undoable.
    auto names = [&] {
        std::vector<std::string> found;
        for (SInt32 c = 0; c < m.num_raw_columns(); ++c)
            found.push_back(utf8(m.get_Column_name(c)));
        return found;
    };
    EXPECT_FALSE(MATRIX__handle_command(m, fourCharCode("MALa")));
    const auto ascending = names();
    EXPECT_FALSE(MATRIX__handle_command(m, fourCharCode("MALd")));
    EXPECT_EQ(names(), std::vector<std::string>(ascending.rbegin(), ascending.rend()));
    m.undo();
    EXPECT_EQ(names(), ascending);
}

TEST_F(MatrixUpdates, PublishingNeedsTheTimelineAndMenusFollowTheSelection)
{
    MATRIX__View& m = open();
    m.create_menus();
    auto& shown = testsupport::scriptedPrompts();
    m.timeline_number = 0;
    m.timeline_id[0] = 0;
    shown.queueAnswer(0);
    shown.queueAnswer(0);
    MATRIX__handle_command(m, fourCharCode("MXch"));
    ASSERT_EQ(shown.shown().size(), 1u);
    EXPECT_EQ(shown.shown().back().alert.messageText, "Timeline required");
    MATRIX__handle_command(m, fourCharCode("MXcx"));
    EXPECT_NE(shown.shown().back().alert.messageText, "Timeline required");
    EXPECT_EQ(shown.unexpectedCount(), 0);
    EXPECT_FALSE(m.share_menu->itemAtIndex(6)->isEnabled());

    NSMenu* info = m.info_menu.get();
    m.update_info_menu();
    EXPECT_FALSE(info->itemAtIndex(0)->isEnabled());   // nothing current
    m.select.column(0);                                // one plain label: not a function
    m.update_info_menu();
    EXPECT_TRUE(info->itemAtIndex(0)->isEnabled());
    EXPECT_FALSE(info->itemAtIndex(1)->isEnabled());
    EXPECT_FALSE(m.add_menu->itemAtIndex(m.add_menu_row_item)->isEnabled());
    EXPECT_EQ(info->itemAtIndex(0)->state(), NSOnState);
    info->itemAtIndex(0)->performAction();             // Print off for the selected column
    EXPECT_FALSE(MATRIX__View::is_column_printable(m.get_raw_Column(0)));
    EXPECT_EQ(info->itemAtIndex(0)->state(), NSOffState);
    m.select.row(1);                                   // a whole row: nothing to add to
    m.update_info_menu();
    EXPECT_FALSE(m.add_menu->itemAtIndex(0)->isEnabled());
}

}  // namespace
