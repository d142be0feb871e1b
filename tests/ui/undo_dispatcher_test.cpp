// The application's undo record: what Undo_last_Thing runs for a recorded kind and window, and
// when it leaves the record alone.
#include "core/services.h"
#include "core/window_types.h"
#include "tests/ui/fake_windows.h"
#include "ui/keyboard_focus.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_kind.h"

#include <string>

namespace {

constexpr SInt32 kKind = 37;         // a kind no module uses
constexpr SInt32 kOtherKind = 23;    // another one
constexpr SInt32 kWindowType = 130;
constexpr SInt32 kKeyWindowType = 163;

// What ran, in order: "prepare", "window" (the type's own undo), "undo".
std::string g_ran;
SInt32 g_undo_result = 0;
bool g_key_window_takes = true;

class WindowWithOwnUndo : public WindowKind {
public:
    void undo(WindowRef) override { g_ran += "window "; }
};

class KeyWindowWithOwnUndo : public WindowKind {
public:
    bool undoInKeyWindow(NSWindow*, SInt32) override
    {
        g_ran += "key ";
        return g_key_window_takes;
    }
};

class UndoDispatcher : public FakeWindows {
protected:
    UndoDispatcher()
    {
        g_ran.clear();
        g_undo_result = 0;
        coreServices().undoKinds[kKind] = {[](WindowRef) { g_ran += "prepare "; },
                                           [](WindowRef) { g_ran += "undo "; return g_undo_result; }};
        kept_ = WINDOW__Register_Kind(kWindowType, std::make_unique<WindowWithOwnUndo>());
        recorded_ = carbon(kWindowType);
        other_ = carbon(kWindowType);
        SetUserFocusWindow_(recorded_);
    }
    ~UndoDispatcher() override
    {
        coreServices().undoKinds.erase(kKind);
        WINDOW__Register_Kind(kWindowType, std::move(kept_));
        Zero_flag_for_Undo();
        SetUserFocusWindow_(nullptr);
    }

    WindowRef recorded_ = nullptr;
    WindowRef other_ = nullptr;
    std::unique_ptr<WindowKind> kept_;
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
    g_key_window_takes = true;
    std::unique_ptr<WindowKind> kept = WINDOW__Register_Kind(kKeyWindowType, std::make_unique<KeyWindowWithOwnUndo>());
    NSWindow* key = shown(BASE_CLASS_WINDOW, kKeyWindowType);
    key->makeKeyAndOrderFront();
    Prepare_Undo(kKind, key->windowRef_());

    EXPECT_EQ(Undo_last_Thing(), 0);
    EXPECT_EQ(g_ran, "prepare key ");
    EXPECT_EQ(g_last_undo_action, kKind);

    // Declined: the record is undone as usual.
    g_key_window_takes = false;
    EXPECT_EQ(Undo_last_Thing(), 0);
    EXPECT_EQ(g_ran, "prepare key key undo ");
    EXPECT_EQ(g_last_undo_action, 0);

    WINDOW__Register_Kind(kKeyWindowType, std::move(kept));
}

}  // namespace
