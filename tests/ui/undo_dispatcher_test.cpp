// The application's undo record: what Undo_last_Thing runs for a recorded kind and window, and
// when it leaves the record alone.
#include "core/window_types.h"
#include "tests/ui/fake_windows.h"
#include "ui/keyboard_focus.h"
#include "ui/undo_dispatcher.h"

#include <string>

namespace {

constexpr SInt32 kKind = 37;         // a kind no module uses
constexpr SInt32 kOtherKind = 23;    // another one
constexpr SInt32 kWindowType = 130;
constexpr SInt32 kKeyWindowType = 163;

// What ran, in order: "prepare", "window" (the type's own undo), "undo".
std::string g_ran;
SInt32 g_undo_result = 0;

class UndoDispatcher : public FakeWindows {
protected:
    UndoDispatcher()
    {
        g_ran.clear();
        g_undo_result = 0;
        UNDO__Set_Kind_Handlers(kKind, {[](WindowRef) { g_ran += "prepare "; },
                                        [](WindowRef) { g_ran += "undo "; return g_undo_result; }});
        UNDO__Set_Window_Undo(kWindowType, [](WindowRef) { g_ran += "window "; });
        recorded_ = carbon(kWindowType);
        other_ = carbon(kWindowType);
        SetUserFocusWindow_(recorded_);
    }
    ~UndoDispatcher() override
    {
        UNDO__Set_Kind_Handlers(kKind, {});
        UNDO__Set_Window_Undo(kWindowType, nullptr);
        Zero_flag_for_Undo();
        SetUserFocusWindow_(nullptr);
    }

    WindowRef recorded_ = nullptr;
    WindowRef other_ = nullptr;
};

TEST_F(UndoDispatcher, AnUndoRunsTheWindowsOwnUndoThenTheKindsAndEmptiesTheRecord)
{
    Prepare_Undo(kKind, recorded_);
    EXPECT_EQ(g_ran, "prepare ");
    EXPECT_EQ(Can_anything_be_undone(), 1);
    EXPECT_EQ(Undo_last_Thing(), 0);
    EXPECT_EQ(g_ran, "prepare window undo ");
    EXPECT_EQ(Can_anything_be_undone(), 0);
    EXPECT_EQ(Undo_last_Thing(), 0);   // nothing left
    EXPECT_EQ(g_ran, "prepare window undo ");
}

TEST_F(UndoDispatcher, TheRecordStaysWhenTheUndoCannotRunThere)
{
    struct Case {
        const char* name;
        WindowRef window;   // recorded
        WindowRef focus;
        SInt32 undoResult;
        SInt32 expected;
        const char* ran;
    };
    const Case cases[] = {
        {"another window has the focus", recorded_, other_, 0, 0, "prepare "},
        {"recorded without a window while one has the focus", nullptr, recorded_, 0, 0, "prepare "},
        {"the kind's undo refuses the window", recorded_, recorded_, -1, -1, "prepare window undo "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_ran.clear();
        g_undo_result = c.undoResult;
        SetUserFocusWindow_(c.focus);
        Prepare_Undo(kKind, c.window);
        EXPECT_EQ(Undo_last_Thing(), c.expected);
        EXPECT_EQ(g_ran, c.ran);
        EXPECT_EQ(g_last_undo_action, kKind);
        EXPECT_EQ(g_last_undo_Window, c.window);
    }
    // Once the kind's undo can run, it does.
    g_undo_result = 0;
    g_ran.clear();
    EXPECT_EQ(Undo_last_Thing(), 0);
    EXPECT_EQ(g_ran, "window undo ");
    EXPECT_EQ(g_last_undo_action, 0);
}

TEST_F(UndoDispatcher, AClosedWindowOrANewerActionLeavesNothingOfTheOldOneToUndo)
{
    Prepare_Undo(kKind, recorded_);
    Prepare_Undo(kOtherKind, recorded_);
    EXPECT_EQ(Undo_last_Thing(), 0);
    EXPECT_EQ(g_ran, "prepare window ");

    Prepare_Undo(kKind, other_);
    DisposeWindow(other_);
    EXPECT_EQ(Can_anything_be_undone(), 0);
    g_ran.clear();
    EXPECT_EQ(Undo_last_Thing(), 0);
    EXPECT_EQ(g_ran, "");
}

TEST_F(UndoDispatcher, AKeyWindowWithItsOwnUndoTakesItFirstAndLeavesTheRecord)
{
    static bool s_takes = true;
    UNDO__Set_Key_Window_Undo(kKeyWindowType, [](NSWindow*) { g_ran += "key "; return s_takes; });
    NSWindow* key = shown(BASE_CLASS_WINDOW, kKeyWindowType);
    key->makeKeyAndOrderFront();
    Prepare_Undo(kKind, key->windowRef_());

    EXPECT_EQ(Undo_last_Thing(), 0);
    EXPECT_EQ(g_ran, "prepare key ");
    EXPECT_EQ(g_last_undo_action, kKind);

    // Declined: the record is undone as usual.
    s_takes = false;
    EXPECT_EQ(Undo_last_Thing(), 0);
    EXPECT_EQ(g_ran, "prepare key key undo ");
    EXPECT_EQ(g_last_undo_action, 0);

    UNDO__Set_Key_Window_Undo(kKeyWindowType, nullptr);
}

}  // namespace
