// The timeline's multi-level undo: remembering rows before edits, undo and redo replacing rows,
// and the Edit menu reaching it when a timeline window is key.
#include "app/menus/command_dispatcher.h"
#include "app/delegate_actions.h"
#include "app/event_sending.h"
#include "platform/appkit/application.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "tests/support/timeline_changes.h"
#include "tests/timeline/timeline_fixture.h"
#include "model/timeline/timeline_dictionary.h"
#include "model/timeline/timeline_undo.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/timeline_window.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_registry.h"

#include <functional>

namespace {

using Times = std::vector<std::pair<double, double>>;

// Rows 1 to 3: two instances, one, none.
class TimelineUndo : public TimelineTest {
protected:
    TimelineUndo()
    {
        rows(3);
        add(1, 100, 150);
        add(1, 200, 250);
        add(2, 300, 350);
    }

    SInt32 entries() const
    {
        SInt32 n = 0;
        while (timeline.undo_manager()->Get_Dictionary_at_Array_Item(n))
            ++n;
        return n;
    }
    void undo() { timeline.UNDO_or_REDO__from_dictionary_Item(0); }
    void redo() { timeline.UNDO_or_REDO__from_dictionary_Item(1); }

    // Edit A lengthens the instance of row 2; edit B adds one to row 3. Each remembers its row first.
    void editA()
    {
        timeline.UNDO__Remember_Single_Row(2, 1);
        timeline.Set_Instance_Times(2, 1, 300, 380, 0);
    }
    void editB()
    {
        timeline.UNDO__Remember_Single_Row(3, 1);
        add(3, 400, 450);
    }

    // Every row's name and visible instances.
    std::vector<std::pair<std::string, Times>> state()
    {
        std::vector<std::pair<std::string, Times>> rows;
        for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
            char name[256];
            timeline.Get_Row_Name_cStr_DEP(row, name);
            rows.emplace_back(name, visibleTimes(row));
        }
        return rows;
    }

    const Times row2Before{{300, 350}}, row2After{{300, 380}};
    const Times row3Before{}, row3After{{400, 450}};
};

TEST_F(TimelineUndo, RememberingUnchangedRowsAgainAddsNothingUnlessUnchecked)
{
    struct Case {
        const char* name;
        std::function<void(Time_Line__&)> between;   // what happens between the two rememberings
        bool whole;
        SInt32 check;
        SInt32 expected;
    };
    const Case cases[] = {
        {"whole timeline", [](Time_Line__&) {}, true, 1, 1},
        {"whole timeline, unchecked", [](Time_Line__&) {}, true, 0, 2},
        {"one row", [](Time_Line__&) {}, false, 1, 1},
        {"only the controls changed", [](Time_Line__& t) { t.set_movie_making_mode(3); }, true, 1, 1},
        {"an instance changed", [](Time_Line__& t) { t.Set_Instance_Times(2, 1, 300, 310, 0); }, false, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        timeline.set_undo_manager(std::make_unique<Undo_Manager_Y>());
        const auto remember = [&] {
            EXPECT_EQ(c.whole ? timeline.UNDO__Remember_Whole_Timeline(c.check) : timeline.UNDO__Remember_Single_Row(2, c.check), 0);
        };
        remember();
        c.between(timeline);
        remember();
        EXPECT_EQ(entries(), c.expected);
    }
}

TEST_F(TimelineUndo, TheStoreKeepsTheNewest200Entries)
{
    for (int edit = 0; edit < 205; ++edit) {
        timeline.UNDO__Remember_Single_Row(3, 1);
        add(3, 1000 + 10 * edit, 1005 + 10 * edit);
    }
    ASSERT_EQ(entries(), 200);
    // Entry n holds row 3 as it was before edit 204 - n: with that many instances.
    for (const auto& [index, instances] : {std::pair{0, 204}, std::pair{199, 5}}) {
        CFDictionaryRef entry = timeline.undo_manager()->Get_Dictionary_at_Array_Item(index);
        EXPECT_TRUE(CFEqual(CFDictionaryGetValue(entry, CFSTR("undo_key")), CFSTR("SINGLE ROW")));
        EXPECT_NE(CFDictionaryGetValue(entry, CFSTR("undo_time")), nullptr);
        const auto rows = static_cast<CFArrayRef>(CFDictionaryGetValue(entry, CFSTR("rows")));
        const auto row = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(rows, 0));
        EXPECT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(CFDictionaryGetValue(row, CFSTR("instances")))), instances);
    }
}

TEST_F(TimelineUndo, RowsThatDidNotChangeAreHeldOnceAcrossEntries)
{
    timeline.UNDO__Remember_Whole_Timeline(1);
    timeline.UNDO__Remember_Single_Row(2, 1);
    timeline.Set_Instance_Times(2, 1, 300, 380, 0);
    timeline.UNDO__Remember_Whole_Timeline(1);
    ASSERT_EQ(entries(), 3);
    const auto rowOf = [this](SInt32 index, CFIndex row) {
        CFDictionaryRef entry = timeline.undo_manager()->Get_Dictionary_at_Array_Item(index);
        return CFArrayGetValueAtIndex(static_cast<CFArrayRef>(CFDictionaryGetValue(entry, CFSTR("rows"))), row);
    };
    EXPECT_EQ(rowOf(0, 0), rowOf(2, 0));
    EXPECT_NE(rowOf(0, 1), rowOf(2, 1));
    EXPECT_EQ(rowOf(0, 2), rowOf(2, 2));
    undo();
    undo();
    EXPECT_EQ(visibleTimes(2), row2Before);
    redo();
    redo();
    EXPECT_EQ(visibleTimes(2), row2After);
}

// Free texts change in place, without a change of their row: the entries still see every change.
TEST_F(TimelineUndo, FreeTextsChangedInPlaceAreRememberedAndUndone)
{
    const auto note = [this] { return CFStringToUTF8(timeline.Get_instance_struct_Handle(1, 1)->free_text.get()); };
    timeline.Get_instance_struct_Handle(1, 1)->free_text =
        CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("kick")));
    timeline.UNDO__Remember_Whole_Timeline(1);
    CFStringAppend(timeline.Get_instance_struct_Handle(1, 1)->free_text.get(), CFSTR(" off"));
    timeline.UNDO__Remember_Whole_Timeline(1);
    EXPECT_EQ(entries(), 2);
    timeline.Get_instance_struct_Handle(1, 1)->free_text = CFRef<CFMutableStringRef>();
    undo();
    EXPECT_EQ(note(), "kick off");
    undo();
    EXPECT_EQ(note(), "kick");
    redo();
    redo();
    EXPECT_EQ(timeline.Get_instance_struct_Handle(1, 1)->free_text.get(), nullptr);
}

// A command that moves every instance remembers every row anew: undo and redo give the rows back
// exactly (ids, colours, labels, free texts), also when a label path and a free text changed in
// place after the entry was made.
TEST_F(TimelineUndo, UndoAndRedoOfANudgeOfEveryInstanceGiveTheRowsBackExactly)
{
    label(1, 1, {"Pass", "Attack"});
    label(1, 2, {"Pass", "Attack"});
    label(2, 1, {"Shot"});
    record(1, 2).free_text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("wide")));
    timeline.Set_Row_Colour_v2(2, RGBColor{1000, 2000, 3000});
    const auto rowsNow = [this] { return CFRef<CFMutableArrayRef>::adopt(TIMELINE_DICTIONARY__Get_Rows_Array(&timeline, 0)); };
    const auto before = rowsNow();

    timeline.UNDO__Remember_Whole_Timeline(1);
    timeline.Shuffle_all_codes_left_right(-2.5);
    CFArraySetValueAtIndex(record(1, 1).labels[0]->c_LABELS_mut_array.get(), 0, CFSTR("Cross"));
    CFStringAppend(record(1, 2).free_text.get(), CFSTR(" left"));
    const auto after = rowsNow();
    ASSERT_FALSE(CFEqual(before.get(), after.get()));

    undo();
    EXPECT_TRUE(CFEqual(rowsNow().get(), before.get()));
    EXPECT_EQ(labels(1, 1), std::vector<std::string>{"Pass"});
    redo();
    EXPECT_TRUE(CFEqual(rowsNow().get(), after.get()));
    EXPECT_EQ(CFStringToUTF8(record(1, 2).free_text.get()), "wide left");
}

TEST_F(TimelineUndo, UndoAndRedoOfTwoOneRowEditsReplayTheRowsInOrder)
{
    const auto initial = state();
    editA();
    editB();
    struct Step {
        const char* name;
        SInt32 redo;
        const Times& row2;
        const Times& row3;
    };
    const Step steps[] = {
        {"undo B", 0, row2After, row3Before},
        {"undo A", 0, row2Before, row3Before},
        {"undo past the oldest", 0, row2Before, row3Before},
        {"redo A", 1, row2After, row3Before},
        {"redo B", 1, row2After, row3After},
        {"redo past the present", 1, row2After, row3After},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        timeline.UNDO_or_REDO__from_dictionary_Item(step.redo);
        const auto now = state();
        ASSERT_EQ(now.size(), 3u);
        EXPECT_EQ(now[0], initial[0]);
        EXPECT_EQ(now[1], std::pair(initial[1].first, step.row2));
        EXPECT_EQ(now[2], std::pair(initial[2].first, step.row3));
    }
    EXPECT_TRUE(timeline.undo_manager()->Does_Dictionary_exist__for_the_top_REDO__because_now_UNDOING());
}

TEST_F(TimelineUndo, ANewEditAfterTwoUndosDropsTheUndoneSteps)
{
    editA();
    editB();
    undo();
    undo();
    timeline.UNDO__Remember_Single_Row(1, 1);
    timeline.Set_Instance_Times(1, 1, 90, 150, 0);
    EXPECT_EQ(entries(), 1);
    const auto edited = state();
    redo();
    EXPECT_EQ(state(), edited);
    EXPECT_EQ(visibleTimes(2), row2Before);
    EXPECT_EQ(visibleTimes(3), row3Before);
    undo();
    EXPECT_EQ(visibleTimes(1), (Times{{100, 150}, {200, 250}}));
}

TEST_F(TimelineUndo, RedoReachesThePresentAlsoWhenTheLastRememberingChangedNothing)
{
    timeline.UNDO__Remember_Whole_Timeline(1);
    timeline.Set_Instance_Times(1, 1, 90, 150, 0);
    const auto edited = state();
    timeline.UNDO__Remember_Whole_Timeline(1);   // an edit that then changed nothing
    undo();
    undo();
    EXPECT_EQ(visibleTimes(1), (Times{{100, 150}, {200, 250}}));
    redo();
    redo();
    EXPECT_EQ(state(), edited);
}

TEST_F(TimelineUndo, UndoAndRedoWithNothingRememberedChangeNothing)
{
    const auto before = state();
    undo();
    EXPECT_EQ(state(), before);
    redo();
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
}

TEST_F(TimelineUndo, AOneRowEntryForNoRowIsRefusedWithAMessage)
{
    struct Case {
        const char* name;
        SInt32 undoRow;
        bool secondRow;
    };
    const Case cases[] = {{"row 0", 0, false}, {"past the last row", 4, false}, {"two rows in the entry", 2, true}};
    const auto before = state();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::scriptedPrompts().reset();
        const auto entry = CFRef<CFMutableDictionaryRef>::adopt(
            TIMELINE_DICTIONARY__Get_Dictionary_for_SINGLE_ROW_in_timeline(&timeline, 2));
        const auto row = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &c.undoRow));
        CFDictionarySetValue(entry.get(), CFSTR("undo_row"), row.get());
        if (c.secondRow) {
            const auto rows = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutableCopy(
                nullptr, 0, static_cast<CFArrayRef>(CFDictionaryGetValue(entry.get(), CFSTR("rows")))));
            CFArrayAppendValue(rows.get(), CFArrayGetValueAtIndex(rows.get(), 0));
            CFDictionarySetValue(entry.get(), CFSTR("rows"), rows.get());
        }
        EXPECT_EQ(timeline.UNDO__replace_whole_ROW_with_Dictionary(entry.get(), 1), -1);
        ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
        EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Error with row undo.");
        EXPECT_EQ(state(), before);
    }
}

// A shown timeline window, key, with the same rows.
class TimelineWindowUndo : public TimelineUndo {
protected:
    TimelineWindowUndo()
    {
        platform::setScreenService(&screens_);
        NSApplication__::install();
        NSWindow* host = nullptr;
        window_ = Create_new_TIMELINE_Window(0, host);
        host_ = host;
        ShowWindow(window_);
        SelectWindow(window_);
        windowed_ = Class_TiLi(window_);
        windowed_->Add_Row();
        windowed_->Add_Instance(1, 100, 150, 0, 0);
    }
    ~TimelineWindowUndo() override
    {
        delete windowed_;
        Zero_flag_for_Undo();
        platform::setScreenService(nullptr);
    }

    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
    WindowRef window_ = nullptr;
    NSWindow* host_ = nullptr;
    Time_Line__* windowed_ = nullptr;
};

// The main menu's item with the action, searched through the submenus; null when none.
NSMenuItem* itemWithAction(NSMenu* menu, const char* action)
{
    const auto wanted = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(action));
    for (NSInteger i = 0; menu && i < menu->numberOfItems(); ++i) {
        NSMenuItem* item = menu->itemAtIndex(i);
        if (item->action() && CFEqual(item->action(), wanted.get()))
            return item;
        if (NSMenuItem* found = itemWithAction(item->submenu(), action))
            return found;
    }
    return nullptr;
}

TEST_F(TimelineWindowUndo, TheEditMenuUndoesAndRedoesInTheKeyTimelineAndKeepsTheRecord)
{
    Initialise_Menu_Bar();
    KQApplicationDelegateActions::install();
    NSMenuItem* undoItem = itemWithAction(NSMenu::mainMenu(), "kqUndo:");
    NSMenuItem* redoItem = itemWithAction(NSMenu::mainMenu(), "kqRedo:");
    ASSERT_TRUE(undoItem && redoItem);
    ASSERT_EQ(NSWindow::keyWindow(), host_);
    windowed_->UNDO__Remember_Single_Row(1, 1);
    windowed_->Set_Instance_Times(1, 1, 100, 190, 0);
    Prepare_Undo(kUndoTimelineEdit, nullptr);
    const auto endOfInstance = [this] { return windowed_->Get_instance_struct_Handle(1, 1)->end_time; };

    EXPECT_TRUE(undoItem->performAction());
    EXPECT_EQ(endOfInstance(), 150);
    EXPECT_EQ(g_last_undo_action, kUndoTimelineEdit);
    EXPECT_TRUE(redoItem->performAction());
    EXPECT_EQ(endOfInstance(), 190);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
}

// Undo and redo announce changed rows and instances, so that matrices recount and the scripts that
// follow coding run.
TEST_F(TimelineWindowUndo, UndoAndRedoAnnounceChangedRowsAndInstances)
{
    windowed_->UNDO__Remember_Single_Row(1, 1);
    windowed_->Set_Instance_Times(1, 1, 100, 190, 0);
    for (const SInt32 redo : {0, 1}) {
        testsupport::TimelineChanges changes;
        windowed_->UNDO_or_REDO__from_dictionary_Item(redo);
        ASSERT_EQ(changes.seen.size(), 1u);
        EXPECT_EQ(changes.seen[0].kinds & (kTimelineChangeRows | kTimelineChangeInstances),
                  kTimelineChangeRows | kTimelineChangeInstances);
    }
}

}  // namespace
