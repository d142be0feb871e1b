// The preferences window: the list of preference panes on the left, the selected pane's view on
// the right, OK, Cancel and Default below. It decides when the preference store takes its Cancel
// snapshot (the window shown from hidden), saves (OK), reverts (Cancel and the close box) or
// resets to defaults (Default: the shown pane). One controller and one set of panes for the run;
// each opening after a close gets a new window. Main thread only.
#pragma once

#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/views/outline_view.h"
#include "platform/appkit/views/window_controller.h"
#include "settings/preference_pane.h"

#include <mutex>
#include <string>
#include <vector>

class preferences_WX : public NSWindowController,
                       public NSOutlineViewDataSource,
                       public NSOutlineViewDelegate,
                       public NSWindowDelegate {
public:
    struct Entry {
        CFRef<CFStringRef> name;   // translated title
        std::string image;         // image resource name; empty for a system icon
        UInt32 icon = 0;           // four-character system icon type; 0 for an image
        CFRef<KQPreferencePane*> view;
    };

    static preferences_WX* sharedManager();
    // Tests only: closes and deletes the shared controller, so that the next call starts anew.
    static void discardShared();

    // Shows the window; from hidden the store takes its Cancel snapshot and every pane is told.
    void showWindow(NSObject* sender);
    // Opens the window on the pane of that untranslated title ("Capture").
    void view_controller_with_name(CFStringRef name);
    // The row of the first pane titled with the name's translation; 0 for null or no match.
    NSUInteger index_with_name(CFStringRef name);
    // The panes in list order, built on first use.
    const std::vector<Entry>& m_list();
    // The row shown; -1 before the window has selected one.
    NSInteger selectedRow() const;
    bool selectRow(NSInteger row);
    // The list row height times (rows + 1), at least 160.
    CGFloat min_height_of_leftView();

    void my_ok(NSObject* sender);
    void my_cancel(NSObject* sender);
    void my_default(NSObject* sender);
    void my_default_pane(NSObject* sender);

    void loadWindow() override;
    void windowDidLoad() override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    NSObject* outlineView_child_ofItem(NSOutlineView* view, NSInteger index, NSObject* item) override;
    bool outlineView_isItemExpandable(NSOutlineView* view, NSObject* item) override;
    NSInteger outlineView_numberOfChildrenOfItem(NSOutlineView* view, NSObject* item) override;
    CFStringRef outlineView_objectValueForItem(NSOutlineView* view, NSObject* item) override;
    NSIndexSet* outlineView_selectionIndexesForProposedSelection(NSOutlineView* view, NSIndexSet* proposed) override;
    void outlineViewSelectionDidChange(NSOutlineView* view) override;

    // The close box is Cancel: the edits of the shown panes are put back.
    bool windowShouldClose(NSWindow* sender) override;
    // A closed window cannot be shown again: the controller lets it go, and the next showing
    // builds a new one around the same panes.
    void windowWillClose(NSWindow* window) override;

private:
    preferences_WX();
    ~preferences_WX() override;
    void push_preferenceWithName_imageName_viewController(CFStringRef name, std::string image, UInt32 icon,
                                                          KQPreferencePane* controller);
    void buildList();
    void endEditing();
    void revertEdits();
    void placePane(KQPreferencePane* pane);
    NSScrollView* paneScroller(NSView* paneView);
    void windowDidMove();

    std::recursive_mutex lock_;
    std::vector<Entry> list_;
    NSUInteger m_start_index = 0;
    CGFloat m_max_width = 0;
    NSView* m_leftView = nullptr;
    NSView* m_rightView = nullptr;
    NSView* m_selectionView = nullptr;
    CFRef<NSScrollView*> m_paneScroller;   // holds a pane taller than the screen allows
    NSOutlineView* m_outlineView = nullptr;
    NSView* m_buttons = nullptr;
    NSNotificationCenter::Token moveToken_{};
    bool observingMoves_ = false;
};

// Opens the preferences window (the main menu's "Preferences...").
void PREF__new_window();
