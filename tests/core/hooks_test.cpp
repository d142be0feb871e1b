// Every member of every hook. The subsystems register one window kind per window type
// (ui/windows/window_kind.h): each kind answers the members it implements itself and leaves every other
// member to the default kind, which answers safely and counts its runs. The calls that core makes
// into the application are set by registerHooks, which the program and the test
// main both call; their defaults are safe without it. So are the quit steps of other subsystems
// that the application sets; those of subsystems not built yet stay empty.
#include "analysis/matrix/matrix_window.h"
#include "app/quitting.h"
#include "core/services.h"
#include "model/capture/legacy_capture_state.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/windows/window.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// One member of the window kind, called on a window that has no object: its answer as a number
// (0 for "not handled", a null result and no answer).
struct Member {
    std::string name;
    std::function<std::intptr_t(WindowKind&, NSWindow*)> call;
};

const std::vector<Member>& members()
{
    static const std::vector<Member> all = {
        {"contentClick", [](WindowKind& kind, NSWindow* window) -> std::intptr_t {
             return kind.contentClick(window->windowRef_(), Point{10, 10}, 0) ? 1 : 0;
         }},
        {"keyDown", [](WindowKind& kind, NSWindow* window) -> std::intptr_t {
             kind.keyDown(window->windowRef_(), 'a', 0, 0);
             return 0;
         }},
        {"mouseMoved", [](WindowKind& kind, NSWindow* window) -> std::intptr_t {
             kind.mouseMoved(window->windowRef_(), Point{10, 10}, 0);
             return 0;
         }},
        {"setCursor", [](WindowKind& kind, NSWindow* window) -> std::intptr_t {
             return kind.setCursor(window->windowRef_(), Point{10, 10}) ? 1 : 0;
         }},
        {"selectAll", [](WindowKind& kind, NSWindow* window) -> std::intptr_t {
             kind.selectAll(window->windowRef_());
             return 0;
         }},
        {"undo", [](WindowKind& kind, NSWindow* window) -> std::intptr_t {
             kind.undo(window->windowRef_());
             return 0;
         }},
        {"undoInKeyWindow", [](WindowKind& kind, NSWindow* window) -> std::intptr_t {
             return (kind.undoInKeyWindow(window, 0) ? 1 : 0) + (kind.undoInKeyWindow(window, 1) ? 2 : 0);
         }},
        {"ribbonButtons", [](WindowKind& kind, NSWindow* window) -> std::intptr_t {
             return reinterpret_cast<std::intptr_t>(kind.ribbonButtons(window->windowRef_()));
         }},
        {"ribbonColour", [](WindowKind& kind, NSWindow* window) -> std::intptr_t {
             RGBColor colour{1, 2, 3};
             const bool answered = kind.ribbonColour(window->windowRef_(), colour);
             const bool changed = colour.red != 1 || colour.green != 2 || colour.blue != 3;
             return (answered ? 1 : 0) + (changed ? 2 : 0);
         }},
        {"textHasFocus", [](WindowKind& kind, NSWindow* window) -> std::intptr_t {
             return kind.textHasFocus(window->windowRef_()) ? 1 : 0;
         }},
        {"navigationKey", [](WindowKind& kind, NSWindow* window) -> std::intptr_t {
             return kind.navigationKey(window->windowRef_(), '\t', 0);
         }},
        {"copySelectionToOrganiser", [](WindowKind& kind, NSWindow* window) -> std::intptr_t {
             kind.copySelectionToOrganiser(window->windowRef_(), nullptr);
             return 0;
         }},
        {"closesWith", [](WindowKind& kind, NSWindow* window) -> std::intptr_t {
             return reinterpret_cast<std::intptr_t>(kind.closesWith(window));
         }},
    };
    return all;
}

// The kinds that the subsystems register, with the members each implements.
struct Registered {
    const char* name;
    SInt32 type;
    std::set<std::string> members;
};

const std::vector<Registered> kRegistered = {
    {"timeline", TIMELINE_WINDOW, {"contentClick", "keyDown", "mouseMoved", "setCursor", "selectAll", "undoInKeyWindow"}},
    {"source movie", SOURCE_MOVIE_WINDOW, {"keyDown", "selectAll", "closesWith", "undoInKeyWindow"}},
    {"label edit", BW_XLABELS_EDIT_WINDOW, {"contentClick", "keyDown", "undo", "ribbonButtons", "ribbonColour"}},
    {"instance edit movie", INSTANCE_EDIT_POPUP_MOVIE_WINDOW, {"contentClick", "keyDown", "undoInKeyWindow"}},
    {"full-screen movie", MOVIE_DISPLAY_WINDOW, {"keyDown", "selectAll", "undoInKeyWindow"}},
    {"output", OUTPUT_WINDOW, {"ribbonButtons"}},
    {"movie organiser", MOVIE_ORGANISER_WINDOW,
     {"contentClick", "keyDown", "selectAll", "ribbonButtons", "ribbonColour", "undoInKeyWindow"}},
    {"spreadsheet", SPREAD_SHEET_WINDOW,
     {"contentClick", "keyDown", "undo", "selectAll", "ribbonButtons", "ribbonColour", "textHasFocus", "navigationKey",
      "copySelectionToOrganiser"}},
    {"search", SEARCH_WINDOW, {"ribbonButtons"}},
    {"matrix", kMatrixWindowType, {"undo", "selectAll", "undoInKeyWindow"}},
    {"labels master list", EDIT_LABELS_LIST_TIMELINE_WINDOW, {"undoInKeyWindow"}},
    {"code window", CODE_WINDOW_2, {"undoInKeyWindow"}},
};

class Hooks : public testing::Test {
protected:
    ~Hooks() override { DisposeWindow(window_->windowRef_()); }

    // A window of no registered type: no kind finds an object for it.
    NSWindow* window_ = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
};

TEST_F(Hooks, EveryRegisteredKindAnswersItsOwnMembersAndLeavesTheRestToTheDefault)
{
    for (const Registered& kind : kRegistered) {
        for (const Member& member : members()) {
            const SInt32 before = WINDOW__Default_Kind_Runs();
            member.call(WINDOW__Kind(kind.type), window_);
            const bool own = kind.members.count(member.name) != 0;
            EXPECT_EQ(WINDOW__Default_Kind_Runs() == before, own)
                << kind.name << " window kind, " << member.name << (own ? ": the default ran" : ": not in the table");
        }
    }
}

TEST_F(Hooks, TheDefaultKindAnswersEveryMemberSafelyAndCountsItsRuns)
{
    constexpr SInt32 kNoKindRegistered = 9999;
    for (const Member& member : members()) {
        const SInt32 before = WINDOW__Default_Kind_Runs();
        EXPECT_EQ(member.call(WINDOW__Kind(kNoKindRegistered), window_), 0) << member.name;
        EXPECT_GT(WINDOW__Default_Kind_Runs(), before) << member.name;
    }
}

TEST(HooksIntoTheApplication, RegisterHooksSetsEveryMember)
{
    const CoreServices core;
    const struct {
        const char* name;
        bool set;
    } cases[] = {
        {"windowType_F", coreServices().windowType_F != core.windowType_F},
        {"windowType_F_of_NSWindow", coreServices().windowType_F_of_NSWindow != core.windowType_F_of_NSWindow},
        {"WINDOW_LIST_PRV__Remove_Window", coreServices().WINDOW_LIST_PRV__Remove_Window != core.WINDOW_LIST_PRV__Remove_Window},
        {"WINDOW_LIST_PRV__Remove_NSWindow",
         coreServices().WINDOW_LIST_PRV__Remove_NSWindow != core.WINDOW_LIST_PRV__Remove_NSWindow},
        {"Msg", coreServices().Msg != core.Msg},
        {"Handle_Pending_Events", coreServices().Handle_Pending_Events != core.Handle_Pending_Events},
        {"Handle_Event__Get_and_Send_EVENT",
         coreServices().Handle_Event__Get_and_Send_EVENT != core.Handle_Event__Get_and_Send_EVENT},
        {"reviewUnsavedDocuments", static_cast<bool>(KQTermination_Steps().reviewUnsavedDocuments)},
        {"stopAllMovies", static_cast<bool>(KQTermination_Steps().stopAllMovies)},
        {"closeDocumentWindows", static_cast<bool>(KQTermination_Steps().closeDocumentWindows)},
        {"emptyTemporaryFolders", static_cast<bool>(KQTermination_Steps().emptyTemporaryFolders)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.set) << c.name;
}

TEST(HooksIntoTheApplication, DefaultsAnswerSafely)
{
    const CoreServices core;
    EXPECT_EQ(core.windowType_F(nullptr), 0);
    EXPECT_EQ(core.windowType_F_of_NSWindow(nullptr), 0);
    EXPECT_EQ(core.Handle_Event__Get_and_Send_EVENT(0.001), 0);
}

// Closing a window by its reference selects the front visible program window left, passing over
// a window of no program type that lies above it.
TEST(HooksIntoTheApplication, ClosingAWindowSelectsTheFrontProgramWindowLeft)
{
    const auto made = [](CGFloat at) {
        return new NSWindow(NSMakeRect(at, at, 300, 200), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
    };
    NSWindow* program = made(100);
    NSWindow* other = made(150);
    NSWindow* closed = made(200);
    for (NSWindow* window : {program, closed})
        WINDOW_LIST_PRV__Add_Window(window, COMMUNICATION_WINDOW, nullptr, COMMUNICATION_WINDOW);
    for (NSWindow* window : {program, other, closed})
        window->makeKeyAndOrderFront();
    ASSERT_TRUE(closed->isKeyWindow());
    EXPECT_EQ(WINDOW__Close_Dispose_Window(closed->windowRef_()), 0);
    EXPECT_EQ(NSWindow::keyWindow(), program);
    WINDOW__Close_Dispose_Window(program->windowRef_());
    DisposeWindow(other->windowRef_());
}

TEST(HooksIntoTheApplication, TheOlderCodeWindowsCloseBoxIsBlockedOnlyDuringAGrabberRecording)
{
    const Rect bounds{100, 100, 300, 400};
    WindowRef window = nullptr;
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute, &bounds, &window), noErr);
    ShowWindow(window);
    WINDOW_LIST_PRV__Add_Window(window, CODE_INPUT_WINDOW, nullptr, CODE_INPUT_WINDOW);
    NSWindow* shown = NSWindow::fromWindowRef(window);
    g_CAPTURING = 1;
    EXPECT_EQ(WINDOW__Close_Dispose_Window_from_Close_Box(shown), 0);
    EXPECT_TRUE(IsValidWindowPtr(window));
    EXPECT_EQ(windowType_F(window), CODE_INPUT_WINDOW);
    g_CAPTURING = 0;
    CFRetain(shown);
    EXPECT_EQ(WINDOW__Close_Dispose_Window_from_Close_Box(shown), 1);
    EXPECT_EQ(windowType_F(window), 0) << "closed once the recording is over";
    EXPECT_EQ(CFGetRetainCount(shown), 1) << "the reference it was made with is given back";
    CFRelease(shown);
}

}  // namespace
