#include "ui/command_targets.h"

#include "fake_windows.h"
#include "platform/appkit/views/panel.h"
#include "ui/dialogs/floating_dialog.h"
#include "ui/keyboard_focus.h"
#include "ui/windows/play_head_line_window.h"
#include "ui/windows/window_bases.h"

#include <gtest/gtest.h>

namespace {

// Windows recognised by the class name in their description.
class KQMovieOverlayWindow : public KQWindow {
    using KQWindow::KQWindow;
};
class KQDrawingOverlayWindow : public KQWindow {
    using KQWindow::KQWindow;
};

using CommandTargets = FakeWindows;

TEST_F(CommandTargets, FrontProgramWindowsSkipTheirOwnKinds)
{
    // Front to back: a platform panel, the movie overlay, the drawing overlay, the inspector, a
    // floating dialog, a timeline; a hidden spreadsheet is first in the window list.
    NSWindow* timeline = shown(TIMELINE_WINDOW);
    NSWindow* dialog = shown(FLOATING_DIALOG_WINDOW);
    NSWindow* inspector = shown(INSPECTOR_WINDOW);
    NSWindow* drawingOverlay = shown<KQDrawingOverlayWindow>(COCOA_CONTROLLER_WINDOW);
    shown<KQMovieOverlayWindow>(COCOA_CONTROLLER_WINDOW);
    shown(0);
    NSWindow* sheet = cocoa(BASE_CLASS_WINDOW, SPREAD_SHEET_WINDOW);

    NSWindow* front = nullptr;
    WindowRef frontRef = nullptr;
    EXPECT_EQ(FrontWindow_NF(front, frontRef), 0);

    struct Case {
        const char* rule;
        const void* answer;
        const void* expected;
    };
    const Case cases[] = {
        {"FrontWindow_NF skips the inspector and both overlays", front, dialog},
        {"FrontWindow_NF reference", frontRef, dialog->windowRef_()},
        {"FrontWindow_NF_ns skips only the movie overlay", FrontWindow_NF_ns(), drawingOverlay},
        {"FrontWindow_P", FrontWindow_P(), dialog->windowRef_()},
        {"document window: dialogs and the movie overlay skipped",
         KQGetFrontVisibleNSWindowNotToolbarOrFloatingDialog(), drawingOverlay},
        {"not-toolbar: both overlays skipped", WINDOW__front_visible_ns_window__Not_TOOLBAR(), inspector},
        {"Carbon list, hidden windows included", FrontWindow_not_TOOLBAR(), sheet->windowRef_()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, c.expected) << c.rule;

    for (NSWindow* window : {drawingOverlay, inspector, dialog})
        window->orderOut();
    EXPECT_EQ(FrontWindow_NF_ns(), timeline);
    EXPECT_EQ(KQGetFrontVisibleNSWindowNotToolbarOrFloatingDialog(), timeline);
    timeline->orderOut();
    EXPECT_EQ(KQGetFrontVisibleNSWindowNotToolbarOrFloatingDialog(), nullptr);
    EXPECT_EQ(FrontWindow_NF(), nullptr);
    EXPECT_EQ(FrontWindow_P(), nullptr);   // the platform's front window is the unregistered panel
}

TEST_F(CommandTargets, NotToolbarSkipsThePaletteAndEmptyFrames)
{
    NSWindow* document = shown(OUTPUT_WINDOW);
    NSWindow* empty = shown(SEARCH_WINDOW);
    empty->setFrame_display(NSZeroRect, false);
    KQWindow* palette = shown<KQWindow>(COCOA_CONTROLLER_WINDOW);
    auto* controller = new KQPaletteWindowController;
    controller->initWithWindow(palette);

    EXPECT_EQ(WINDOW__front_visible_ns_window__Not_TOOLBAR(), document);
    controller->release();
}

TEST_F(CommandTargets, FloatingKinds)
{
    auto* line = shown<NSWindow__no_display_event_YL>(0);
    auto* panel = shown<NSPanel>(OUTPUT_WINDOW);
    NSWindow* feedback = shown(TOOLBAR_FEEDBACK_WINDOW);
    const WindowRef utility = carbon(OUTPUT_WINDOW, kUtilityWindowClass);
    ShowWindow(utility);
    NSWindow* document = shown(OUTPUT_WINDOW);

    EXPECT_EQ(WINDOW__is_Visible_non_floating(document), 1);
    for (NSWindow* floating : {static_cast<NSWindow*>(line), static_cast<NSWindow*>(panel), feedback,
                               NSWindow::fromWindowRef(utility), static_cast<NSWindow*>(nullptr)})
        EXPECT_EQ(WINDOW__is_Visible_non_floating(floating), 0);
    document->orderOut();
    EXPECT_EQ(WINDOW__is_Visible_non_floating(document), 0);
}

TEST_F(CommandTargets, FrontWindowOfAClass)
{
    // Front to back: a translucent and an opaque Cocoa window (class 0 here), a document, an
    // overlay, a hidden document.
    const WindowRef hiddenDocument = carbon(OUTPUT_WINDOW);
    const WindowRef overlay = carbon(SEARCH_WINDOW, kOverlayWindowClass);
    ShowWindow(overlay);
    const WindowRef document = carbon(CAPTURE_WINDOW);
    ShowWindow(document);
    NSWindow* opaque = shown(OUTPUT_WINDOW);
    NSWindow* translucent = shown(TIMELINE_WINDOW);
    translucent->setOpaque(false);

    EXPECT_EQ(WINDOW__GetFrontWindowOfClass(kDocumentWindowClass, false, false), document);
    EXPECT_EQ(WINDOW__GetFrontWindowOfClass(kOverlayWindowClass, true, true), overlay);
    EXPECT_EQ(WINDOW__GetFrontWindowOfClass(0, true, false), translucent->windowRef_());
    EXPECT_EQ(WINDOW__GetFrontWindowOfClass(0, true, true), opaque->windowRef_());
    HideWindow(document);
    EXPECT_EQ(WINDOW__GetFrontWindowOfClass(kDocumentWindowClass, true, true), nullptr);
    EXPECT_EQ(WINDOW__GetFrontWindowOfClass(kDocumentWindowClass, false, true), document);

    EXPECT_EQ(WINDOW__Front_Visible_of_its_Class(overlay), 1);
    EXPECT_EQ(WINDOW__Front_Visible_of_its_Class(hiddenDocument), 0);
    EXPECT_EQ(WINDOW__Front_Visible_of_its_Class(nullptr), 0);

    EXPECT_EQ(FrontWindow_Visible_Window__not_Toolbar_not_Overlay(), translucent->windowRef_());
    translucent->orderOut();
    opaque->orderOut();
    EXPECT_EQ(FrontWindow_Visible_Window__not_Toolbar_not_Overlay(), nullptr);   // only the overlay is left
}

TEST_F(CommandTargets, KeyStrokesFollowTheFocusWindow)
{
    Floating_Dialog_Class editor;
    editor.variation = FLOATING_DIALOG_CODE_BUTTON_EDITOR;
    Floating_Dialog_Class preferences;
    preferences.variation = FLOATING_DIALOG_PREFERENCES;

    NSWindow* organiser = cocoa(BASE_CLASS_WINDOW, MOVIE_ORGANISER_WINDOW);
    NSWindow* timeline = shown(TIMELINE_WINDOW);
    NSWindow* editorWindow = shown(FLOATING_DIALOG_WINDOW, 0, &editor);
    NSWindow* preferencesWindow = shown(FLOATING_DIALOG_WINDOW, 0, &preferences);
    NSWindow* bareDialog = shown(FLOATING_DIALOG_WINDOW);

    struct Case {
        const char* focus;
        NSWindow* focused;
        NSWindow* target;
    };
    const Case cases[] = {
        {"timeline", timeline, timeline},
        {"code-button editor", editorWindow, editorWindow},
        {"other floating dialog", preferencesWindow, timeline},
        {"floating dialog without an object", bareDialog, bareDialog},
    };
    for (const Case& c : cases) {
        c.focused->makeKeyWindow();
        EXPECT_EQ(KQgetFrontWindowForKeyStrokeIgnoringToolBarsAndEditInstanceWindow(), c.target) << c.focus;
        EXPECT_EQ(Get_FrontWindow_for_KEY_STROKE____ignore_Toolbars_etc(), c.target->windowRef_()) << c.focus;
        EXPECT_EQ(FrontWindow_for_DELETE_Key(), c.target->windowRef_()) << c.focus;
    }

    // The instance edit movie hands keys to the front movie organiser; without one the delete key
    // falls back to the reference form, which keeps the movie window.
    NSWindow* popup = shown(INSTANCE_EDIT_POPUP_MOVIE_WINDOW);
    popup->makeKeyWindow();
    EXPECT_EQ(KQgetFrontWindowForKeyStrokeIgnoringToolBarsAndEditInstanceWindow(), nullptr);
    EXPECT_EQ(Get_FrontWindow_for_KEY_STROKE____ignore_Toolbars_etc(), popup->windowRef_());
    EXPECT_EQ(FrontWindow_for_DELETE_Key(), popup->windowRef_());
    organiser->orderFront();
    popup->makeKeyWindow();
    EXPECT_EQ(KQgetFrontWindowForKeyStrokeIgnoringToolBarsAndEditInstanceWindow(), organiser);
}

TEST_F(CommandTargets, AFocusedGrabberWindowPassesKeysOn)
{
    NSWindow* timeline = shown(TIMELINE_WINDOW);
    const WindowRef grabber = carbon(SEQUENCE_GRABBER_WINDOW);
    ShowWindow(grabber);
    SelectWindow(grabber);
    ASSERT_EQ(GetUserFocusWindow(), grabber);

    EXPECT_EQ(KQgetFrontWindowForKeyStrokeIgnoringToolBarsAndEditInstanceWindow(), timeline);
    EXPECT_EQ(Get_FrontWindow_for_KEY_STROKE____ignore_Toolbars_etc(), timeline->windowRef_());
    timeline->orderOut();
    EXPECT_EQ(Get_FrontWindow_for_KEY_STROKE____ignore_Toolbars_etc(), nullptr);
}

TEST_F(CommandTargets, WindowsThatKeepTheStartWindowClosed)
{
    shown(FLOATING_DIALOG_WINDOW);
    shown(NS_CONSOLE_WINDOW);
    auto* borderless = new NSWindow(NSMakeRect(0, 0, 50, 50), NSWindowStyleMaskBorderless);
    borderless->orderFront();
    cocoa(TIMELINE_WINDOW);   // hidden
    EXPECT_EQ(KQAWindowToNotOpenIntroWindow(), nullptr);

    for (const long type : {long{SEARCH_WINDOW}, long{INSPECTOR_WINDOW}, 0L}) {
        NSWindow* window = shown(type);
        EXPECT_EQ(KQAWindowToNotOpenIntroWindow(), window) << type;
        window->orderOut();
    }
}

}  // namespace
