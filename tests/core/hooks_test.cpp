// Every member of every hook. The subsystems register one window kind per window type
// (ui/windows/window_kind.h): each kind answers the members it implements itself and leaves every other
// member to the default kind, which answers safely and counts its runs. The calls that core makes
// into the application are set by registerHooks, which the program and the test
// main both call; their defaults are safe without it. So are the quit steps of other subsystems
// that the application sets; those of subsystems not built yet stay empty.
#include "analysis/matrix/matrix_window.h"
#include "app/quitting.h"
#include "codewindow/legacy/services.h"
#include "codewindow/legacy/code_input_coding.h"
#include "codewindow/legacy/code_input_editing.h"
#include "model/timeline/label_undo_kinds.h"
#include "moviemaking/organiser/organiser_model.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "timeline/window/labels_master_list_editor.h"
#include "ui/list_organiser.h"
#include "core/services.h"
#include "model/services.h"
#include "movie/services.h"
#include "moviemaking/export/services.h"
#include "remote/companion_server.h"
#include "remote/services.h"
#include "settings/services.h"
#include "spreadsheet/services.h"
#include "timeline/window/services.h"
#include "ui/services.h"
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
#include <type_traits>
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
        {"closeByKind", coreServices().closeByKind != core.closeByKind},
        {"reviewUnsavedDocuments", static_cast<bool>(KQTermination_Steps().reviewUnsavedDocuments)},
        {"stopAllMovies", static_cast<bool>(KQTermination_Steps().stopAllMovies)},
        {"closeDocumentWindows", static_cast<bool>(KQTermination_Steps().closeDocumentWindows)},
        {"emptyTemporaryFolders", static_cast<bool>(KQTermination_Steps().emptyTemporaryFolders)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.set) << c.name;
}

// A member is filled when it holds something other than its default: another function, or a
// callable of another type.
template <typename Member>
bool filledFrom(const Member& now, const Member& fresh)
{
    if constexpr (std::is_pointer_v<Member>)
        return now != fresh;
    else
        return now.target_type() != fresh.target_type();
}

// Each member as registerHooks leaves it against the member of a fresh struct.
template <typename Services>
auto filledIn(const Services& now)
{
    return [&now]<typename Member>(Member Services::*member) { return filledFrom(now.*member, Services{}.*member); };
}

TEST(HooksIntoTheApplication, RegisterHooksFillsTheServicesOfTheModelTheSheetsAndTheMovies)
{
    const auto model = filledIn(modelServices());
    const auto window = filledIn(modelServices().timelineWindow);
    const auto sheets = filledIn(spreadsheetServices());
    const auto strip = filledIn(spreadsheetServices().timelineTabStrip);
    const auto ui = filledIn(uiServices());
    const auto movie = filledIn(movieServices());
    const auto displays = filledIn(movieServices().displayWindows);
    const auto making = filledIn(movieMakingServices());
    const auto timelines = filledIn(timelineServices());
    const auto codeWindows = filledIn(codeWindowServices());
    const auto remote = filledIn(remoteServices());
    const auto inbound = filledIn(remoteServices().inboundActions);
    const struct {
        const char* name;
        bool filled;
    } cases[] = {
        {"model timelineCodingMode", model(&ModelServices::timelineCodingMode)},
        {"model frontCodingMode", model(&ModelServices::frontCodingMode)},
        {"model openTimelineFileQuietly", model(&ModelServices::openTimelineFileQuietly)},
        {"model openTimelineFileCompletely", model(&ModelServices::openTimelineFileCompletely)},
        {"model saveTimelineWindowInPlistFormat", model(&ModelServices::saveTimelineWindowInPlistFormat)},
        {"model timelineXML", model(&ModelServices::timelineXML)},
        {"model importTimelineXML", model(&ModelServices::importTimelineXML)},
        {"model windowStateOf", model(&ModelServices::windowStateOf)},
        {"timelineWindow draw_content", window(&ModelServices::TimelineWindow::draw_content)},
        {"timelineWindow labels_follow_selection", window(&ModelServices::TimelineWindow::labels_follow_selection)},
        {"timelineWindow update_linked_label_windows", window(&ModelServices::TimelineWindow::update_linked_label_windows)},
        {"timelineWindow make_window_state", window(&ModelServices::TimelineWindow::make_window_state)},
        {"timelineWindow window_closing", window(&ModelServices::TimelineWindow::window_closing)},
        {"timelineWindow window_closed", window(&ModelServices::TimelineWindow::window_closed)},
        {"timelineWindow auto_saves_timeline_data", window(&ModelServices::TimelineWindow::auto_saves_timeline_data)},
        {"timelineWindow tell_problem", window(&ModelServices::TimelineWindow::tell_problem)},
        {"timelineWindow source_movie_class", window(&ModelServices::TimelineWindow::source_movie_class)},
        {"timelineWindow source_movie", window(&ModelServices::TimelineWindow::source_movie)},
        {"timelineWindow movie_times", window(&ModelServices::TimelineWindow::movie_times)},
        {"timelineWindow set_movie_times", window(&ModelServices::TimelineWindow::set_movie_times)},
        {"timelineWindow start_movie", window(&ModelServices::TimelineWindow::start_movie)},
        {"timelineWindow stop_movie", window(&ModelServices::TimelineWindow::stop_movie)},
        {"timelineWindow prepare_movie", window(&ModelServices::TimelineWindow::prepare_movie)},
        {"timelineWindow view_changed", window(&ModelServices::TimelineWindow::view_changed)},
        {"timelineWindow bring_movie_pair_forward", window(&ModelServices::TimelineWindow::bring_movie_pair_forward)},
        {"timelineWindow reposition_play_head", window(&ModelServices::TimelineWindow::reposition_play_head)},
        {"timelineWindow draw_time_bar", window(&ModelServices::TimelineWindow::draw_time_bar)},
        {"timelineWindow draw_scroll_bars", window(&ModelServices::TimelineWindow::draw_scroll_bars)},
        {"timelineWindow scroll_view", window(&ModelServices::TimelineWindow::scroll_view)},
        {"timelineWindow clear_label_mode_stop", window(&ModelServices::TimelineWindow::clear_label_mode_stop)},
        {"timelineWindow content_rect", window(&ModelServices::TimelineWindow::content_rect)},
        {"timelineWindow instance_rect", window(&ModelServices::TimelineWindow::instance_rect)},
        {"timelineWindow scroll_row_into_view", window(&ModelServices::TimelineWindow::scroll_row_into_view)},
        {"timelineWindow click_in_content", window(&ModelServices::TimelineWindow::click_in_content)},
        {"timelineWindow key_down", window(&ModelServices::TimelineWindow::key_down)},
        {"timelineWindow next_label_mode_instance", window(&ModelServices::TimelineWindow::next_label_mode_instance)},
        {"timelineWindow tab_to_next_instance", window(&ModelServices::TimelineWindow::tab_to_next_instance)},
        {"timelineWindow label_mode_tab", window(&ModelServices::TimelineWindow::label_mode_tab)},
        {"timelineWindow make_movie", window(&ModelServices::TimelineWindow::make_movie)},
        {"timelineWindow duplicate_selection", window(&ModelServices::TimelineWindow::duplicate_selection)},
        {"timelineWindow export_to_database", window(&ModelServices::TimelineWindow::export_to_database)},
        {"timelineWindow wait_for_recorded_movie", window(&ModelServices::TimelineWindow::wait_for_recorded_movie)},
        {"timelineWindow update_recorded_movie_reference", window(&ModelServices::TimelineWindow::update_recorded_movie_reference)},
        {"timelineWindow matrix_time_range", window(&ModelServices::TimelineWindow::matrix_time_range)},
        {"timelineWindow add_new_labels_to_tree", window(&ModelServices::TimelineWindow::add_new_labels_to_tree)},
        {"sheets sizePlacementMovie", sheets(&SpreadsheetServices::sizePlacementMovie)},
        {"sheets lastUserEvent", sheets(&SpreadsheetServices::lastUserEvent)},
        {"timelineTabStrip show_red_markers", strip(&SpreadsheetServices::TimelineTabStrip::show_red_markers)},
        {"timelineTabStrip draw", strip(&SpreadsheetServices::TimelineTabStrip::draw)},
        {"timelineTabStrip set_tick", strip(&SpreadsheetServices::TimelineTabStrip::set_tick)},
        {"timelineTabStrip tab_black_markers", strip(&SpreadsheetServices::TimelineTabStrip::tab_black_markers)},
        {"timelineTabStrip tab_black_markers_widening_red", strip(&SpreadsheetServices::TimelineTabStrip::tab_black_markers_widening_red)},
        {"timelineTabStrip tab_red_markers", strip(&SpreadsheetServices::TimelineTabStrip::tab_red_markers)},
        {"timelineTabStrip nudge_red_markers", strip(&SpreadsheetServices::TimelineTabStrip::nudge_red_markers)},
        {"timelineTabStrip red_markers_for_loop_time", strip(&SpreadsheetServices::TimelineTabStrip::red_markers_for_loop_time)},
        {"ui newTimelineWindow", ui(&UiServices::newTimelineWindow)},
        {"ui windowClosing", ui(&UiServices::windowClosing)},
        {"movie sourceMovieOfWindow", movie(&MovieServices::sourceMovieOfWindow)},
        {"movie reportSync64", movie(&MovieServices::reportSync64)},
        {"displayWindows state_of_window", displays(&MovieServices::DisplayWindows::state_of_window)},
        {"displayWindows make_window", displays(&MovieServices::DisplayWindows::make_window)},
        {"displayWindows open_movie_file", displays(&MovieServices::DisplayWindows::open_movie_file)},
        {"displayWindows present_full_screen", displays(&MovieServices::DisplayWindows::present_full_screen)},
        {"displayWindows exit_full_screen", displays(&MovieServices::DisplayWindows::exit_full_screen)},
        {"displayWindows arrange_numbered", displays(&MovieServices::DisplayWindows::arrange_numbered)},
        {"making videoCaptureDevice", making(&MovieMakingServices::videoCaptureDevice)},
        {"making organisedTableClick", making(&MovieMakingServices::organisedTableClick)},
        {"making organisedTableDoubleClick", making(&MovieMakingServices::organisedTableDoubleClick)},
        {"timelines closeWindow", timelines(&TimelineServices::closeWindow)},
        {"timelines captureRecordsInto", timelines(&TimelineServices::captureRecordsInto)},
        {"timelines captureWindow", timelines(&TimelineServices::captureWindow)},
        {"timelines releaseCapture", timelines(&TimelineServices::releaseCapture)},
        {"codeWindows keptOpenByCapture", codeWindows(&CodeWindowServices::keptOpenByCapture)},
        {"remote showError", remote(&RemoteServices::showError)},
        {"remote showLogLine", remote(&RemoteServices::showLogLine)},
        {"remote recordStartDate", remote(&RemoteServices::recordStartDate)},
        {"inboundActions codeMessage", inbound(&COMM__inbound_actions::codeMessage)},
        {"inboundActions quickStart", inbound(&COMM__inbound_actions::quickStart)},
        {"inboundActions quickStop", inbound(&COMM__inbound_actions::quickStop)},
        {"inboundActions resume", inbound(&COMM__inbound_actions::resume)},
        {"inboundActions pause", inbound(&COMM__inbound_actions::pause)},
        {"inboundActions update", inbound(&COMM__inbound_actions::update)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.filled) << c.name;
}

// The panes built in the application reach the preferences window's slots, and every route the
// companion's server answers is made by a router.
TEST(HooksIntoTheApplication, RegisterHooksGivesThePreferencesWindowItsPanesAndTheCompanionServerItsRoutes)
{
    std::set<std::string> slots;
    for (const auto& [slot, make] : settingsServices().panes)
        if (make)
            slots.insert(slot);
    EXPECT_EQ(slots, (std::set<std::string>{"KQFenwyRemotePreferenceViewController", "pref_Apple_Remote", "pref_Movies", "pref_Palisade"}));

    const GZ32HTTPConnection router;
    std::set<std::string> paths;
    for (const auto& [path, handler] : router.requestHandlers())
        paths.insert(path);
    EXPECT_EQ(paths, (std::set<std::string>{"/gz32/coding/append-instance", "/gz32/coding/append-label", "/gz32/coding/append-row",
                                            "/gz32/coding/prepare-undo", "/gz32/coding/remove-instance", "/gz32/coding/remove-label",
                                            "/gz32/coding/set-instance-notes", "/gz32/movie-control", "/gz32/open-64-connection",
                                            "/gz32/start-timeline-sync"}));
}

// Every undo kind has what its owner does with it once start-up has run: an undo, and a
// preparation where the kind remembers the state before the edit; no other kind has an entry.
TEST(HooksIntoTheApplication, RegisterHooksGivesEveryUndoKindWhatItsOwnerDoes)
{
    constexpr SInt32 kMovieSegmentEdit = 33;   // private to the movie windows
    const struct {
        const char* name;
        SInt32 kind;
        bool prepares;
    } cases[] = {
        {"timeline edit", kUndoTimelineEdit, true},
        {"label added", timeline::kUndoLabelAdded, true},
        {"labels hidden", timeline::kUndoLabelsHidden, true},
        {"label moved", timeline::kUndoLabelMoved, true},
        {"labels sorted", timeline::kUndoLabelsSorted, true},
        {"labels master list", kUndoLabelsMasterList, false},
        {"code press", kUndoLegacyCodePress, false},
        {"code button deleted", kUndoLegacyDelete, false},
        {"code button moved", kUndoLegacyMove, false},
        {"code button resized", kUndoLegacyResize, false},
        {"movie segment edit", kMovieSegmentEdit, false},
        {"instance edit trim", kUndoInstanceEditTrim, false},
        {"organiser contents removed", kUndoOrganiserContentsRemoved, false},
        {"organiser clip split", kUndoOrganiserClipSplit, false},
        {"organiser clips deleted", kUndoOrganiserClipsDeleted, false},
        {"organiser clips dragged", kUndoOrganiserClipsDragged, false},
        {"organiser label added", kUndoOrganiserLabelAdded, false},
        {"organiser labels hidden", kUndoOrganiserLabelsHidden, false},
        {"list rows hidden", kUndoListRowsHidden, false},
        {"list rows reordered", kUndoListRowsReordered, true},
    };
    for (const auto& c : cases) {
        const Undo_Kind_Handlers handlers = UNDO__Kind_Handlers(c.kind);
        EXPECT_NE(handlers.undo, nullptr) << c.name;
        EXPECT_EQ(handlers.prepare != nullptr, c.prepares) << c.name;
    }
    EXPECT_EQ(coreServices().undoKinds.size(), std::size(cases));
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
