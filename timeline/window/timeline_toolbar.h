// The controller of a timeline window's toolbar and zoom buttons. Made by Create_new_TIMELINE_Window
// for each timeline window (the timeline's window_companion), it builds the window's interface
// "Timeline_window_Y" (the toolbar with its items, the two zoom buttons), is the window's delegate
// and the target of every item. Every action works on the timeline of its window and does nothing
// when the window has none; the work of most actions runs later on the main queue, so that the
// click handling ends first, and looks the window up again then. Main thread only.
#pragma once

#include "analysis/matrix/matrix_quick_load_menu.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/controls/toolbar.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/url.h"

class Time_Line__;

// Toolbar item identifiers.
inline constexpr const char* kTimelineItemGraph = "button_timeline_id_GRAPH";
inline constexpr const char* kTimelineItemBrackwater = "buttonTimelineIdBrackwater";
inline constexpr const char* kTimelineItemPlaylistExport = "buttonTimelineIdPlaylistExport";
inline constexpr const char* kTimelineItemReport = "button_timeline_id_REPORT";
inline constexpr const char* kTimelineItemSorter = "button_timeline_id_SORTER";
inline constexpr const char* kTimelineItemFind = "button_timeline_id_FIND";
inline constexpr const char* kTimelineItemMatrix = "button_timeline_id_MATRIX";
inline constexpr const char* kTimelineItemOrganizer = "button_timeline_id_ORGANIZER";
inline constexpr const char* kTimelineItemLabels = "button_timeline_id_LABELS";
inline constexpr const char* kTimelineItemNewTimeline = "button_timeline_id_NEW_TIMELINE";
inline constexpr const char* kTimelineItemNewRow = "button_timeline_id_NEW_ROW";
inline constexpr const char* kTimelineItemNewRowPlus = "button_timeline_id_NEW_ROW_PLUS";
inline constexpr const char* kTimelineItemDatabase = "button_timeline_id_DATABASE";
inline constexpr const char* kTimelineItemNote = "button_timeline_id_NOTE";
inline constexpr const char* kTimelineItemSettings = "button_timeline_id_SETTINGS";
inline constexpr const char* kTimelineItemMakeMovie = "button_timeline_id_MAKE_MOVIE";
inline constexpr const char* kTimelineItemEditMovie = "button_timeline_id_EDIT";
inline constexpr const char* kTimelineItemTranscription = "button_timeline_id_TRANSCRIPTION";
inline constexpr const char* kTimelineItemFenwyExport = "buttonTimelineIdFenwyExport";
// The matrix button with the quick-load menu: a click makes a new matrix (a live code matrix with
// Shift), holding it shows the matrix files of the load folder.
inline constexpr const char* kTimelineItemMatrixFiles = "buttonTimelineIdMatrixFiles";
// What a hidden item reports in place of its identifier.
inline constexpr const char* kTimelineItemHidden = "com.ostrell.DONT_SHOW_ICON";

// A toolbar item of the timeline window: its label, palette label and tool tip read translated
// into the interface language; the items the window does not show report kTimelineItemHidden.
class NSToolbarItem_Timeline_Y : public NSToolbarItem {
public:
    using NSToolbarItem::NSToolbarItem;

    CFStringRef itemIdentifier() const override;
    CFStringRef label() const override;
    CFStringRef paletteLabel() const override;
    CFStringRef toolTip() const override;
};

// The zoom buttons of the time bar: tag 1 zooms in, 2 out. A press highlights the button and zooms
// repeatedly while the mouse button is held, faster over the first ten passes; the mouse off the
// button pauses the zooming.
class NSButton_timeline : public NSButton {
public:
    using NSButton::NSButton;
    void mouseDown(const NSEvent* event) override;
    // The image, dimmed while highlighted.
    void drawRect(NSRect dirtyRect) override;
    // Whether the button shows pressed.
    bool isHighlighted() const { return highlighted_; }

protected:
    // A plain view's widget, so that presses reach mouseDown.
    QWidget* makeWidget_(QWidget* parent) override;

private:
    bool highlighted_ = false;
};

// Tells the user that the timeline window's command (its name in English) is not available yet.
void Timeline_Command_Not_Available_Yet(CFStringRef item);

class Window_Super__Timeline__ : public NSResponder, public NSWindowDelegate {
public:
    Window_Super__Timeline__() = default;
    // Stops being the window's delegate.
    ~Window_Super__Timeline__() override;
    CFTypeID typeID() const override;

    // Builds the interface for the window (its toolbar, then awakeFromNib). 0.
    SInt32 setup_and_load_nib(NSWindow* window);
    // Becomes the window's delegate and the next responder of the window.
    void awakeFromNib();
    // With a timeline in the window: the two zoom buttons in its content view, kept by the timeline
    // (the host window asks for them as it sets itself up).
    void Set_Up_Custom_Buttons();

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    // The wheel over the window scrolls its rows, or its view sideways, by the larger delta (vertically on a tie).
    void scrollWheel(const NSEvent* event) override;
    void magnifyWithEvent(const NSEvent* event) override;
    // The close box never closes the window itself: unless the timeline is being opened, the event
    // loop is asked to close it with its timeline's save check (timeline/window_closing.h).
    bool windowShouldClose(NSWindow* window) override;
    // The zoom button never maximises the window: the timeline and its movie window take their
    // best places instead (Zoom_Window_NS).
    bool windowShouldZoom_toFrame(NSWindow* window, NSRect newFrame) override;

    // The zoom buttons' action: a console line (they act in their own press handling).
    void Button_responder(NSObject* sender);
    void button_NEW_TIMELINE(NSObject* sender);
    void button_SETTINGS(NSObject* sender);
    void buttonMakeEditMovie(NSObject* sender);
    void button_MAKE_MOVIE(NSObject* sender);
    void button_MATRIX(NSObject* sender);
    void openLastMatrix(NSObject* sender);
    void openMatrix(NSObject* sender);
    void selectMatrixfolder(NSObject* sender);
    void exportCodeReport(NSObject* sender);
    void exportToBrackwater(NSObject* sender);
    void exportToPlaylist(NSObject* sender);
    void button_FIND(NSObject* sender);
    void button_DATABASE(NSObject* sender);
    void button_NOTE(NSObject* sender);
    void button_NEW_ROW(NSObject* sender);
    void button_NEW_ROW_PLUS(NSObject* sender);
    void button_ORGANIZER(NSObject* sender);
    void button_TRANSCRIPTION2(NSObject* sender);
    void button_SORTER(NSObject* sender);
    void fenwyExport(NSObject* sender);
    void button_LABELS(NSObject* sender);
    void button_GRAPH(NSObject* sender);

    // The matrix file last opened from this window; null when the matrix was made new.
    CFURLRef recentMatrixQuickOpenURL() const { return recentMatrixQuickOpenURL_.get(); }
    void setRecentMatrixQuickOpenURL(CFURLRef url);

    UInt8 c_repeat_test = 0;
    NSWindow* c_timeline_nsWindow_nib = nullptr;
    // The pop-up of the matrix files of the matrix load folder, shown by the matrix files item:
    // "New Matrix" and "Open Last Matrix", the files, a separator and "Select Folder...".
    CFRef<KQMatrixQuickLoadMenu*> matrixQuickLoadMenu;

private:
    // The timeline of the controller's window; null when it has none or closes.
    Time_Line__* timeline() const;
    CFRef<CFURLRef> recentMatrixQuickOpenURL_;
    CFRef<NSResponder*> quickLoadTarget_;   // the quick-load menu's target, which forwards here
    UInt64 resizeObserver_ = 0;   // the observer of the window's resizing, 0 none
};
