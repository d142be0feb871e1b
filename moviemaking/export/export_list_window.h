// The export list window: one 44-point row per export of the export list, with the export's icon,
// name, progress bar, state text and small round buttons to cancel, pause or resume it, to start
// it while it waits for the processor and to show the finished file. Each row's views are made once and updated in place as the list
// changes; views of removed rows leave the window from the main queue, never inside their own
// event. Shown a second after each new row; closing only hides it. Main thread.
#pragma once

#include "ui/windows/window_bases.h"
#include "platform/cf/base.h"
#include "platform/cf/types.h"

#include <map>
#include <set>

class NSButton;
class NSImage;
class NSImageView;
class NSMenu;
class NSProgressIndicator;
class NSTextField;
class NSTableView_export;
class NSTimer;
class NSWindowController_mutliple_progress_WX;

// The views of one row.
struct NSCell_ExportMovie_WX {
    NSView* background = nullptr;   // the selection colour
    NSImageView* icon_view = nullptr;
    NSTextField* action_text = nullptr;
    NSProgressIndicator* progress_bar = nullptr;
    NSTextField* explanation_text = nullptr;
    NSButton* pause_button = nullptr;
    NSButton* cancel_button = nullptr;
    NSButton* reveal_button = nullptr;
    NSButton* start_button = nullptr;   // shown while the export waits for the processor
    NSMenu* contextual_menu = nullptr;
    CFRef<NSImage*> file_icon;       // the desktop's icon of the export's file; null: the stand-in
    bool completed_icon = false;     // file_icon was taken from the finished file
};

class KQExportListWindowController : public KQWindowController, public NSWindowDelegate {
public:
    // The one window of the program's export list, made (hidden) on the first call.
    static KQExportListWindowController* sharedManager();
    // Null while it has not been made.
    static KQExportListWindowController* existingSharedManager();
    // From now on the program's first export makes the window, which then shows every export.
    static void showForExports();

    // A window for the list; sharedManager() uses the program's list.
    explicit KQExportListWindowController(NSWindowController_mutliple_progress_WX* list);
    ~KQExportListWindowController() override;

    bool releasesSelfWhenWindowCloses() const override { return false; }
    long defaultWindowType() const override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    // Closing only hides the window, which keeps its rows for the next export.
    bool windowShouldClose(NSWindow* sender) override;

    const NSCell_ExportMovie_WX* rowViews(UInt32 exportId) const;
    const std::set<UInt32>& selection() const { return selection_; }
    // A click on the row: selects it alone, or adds or removes it with the extending modifier.
    void selectRow(UInt32 exportId, bool extend);
    // The row at a point of the table (its coordinates); 0 for none.
    UInt32 rowAt(NSPoint point) const;
    // Removes the finished selected rows (the Delete key, the Remove item).
    void remove_export();
    // The row's menu is about to show: the row is selected unless it already is.
    void selectForMenu(UInt32 exportId);
    // True from a row's adding until the window shows itself a moment later.
    bool appearanceDue() const { return appearance_ != nullptr; }

private:
    void makeWindow();
    void update();
    NSCell_ExportMovie_WX makeRow(UInt32 exportId);
    void place(const NSCell_ExportMovie_WX& views, size_t index) const;
    void show(const NSCell_ExportMovie_WX& views, UInt32 exportId) const;
    void scheduleAppearance(bool bringToFront);
    // The row a button or menu item belongs to; 0 for none.
    UInt32 rowOf(NSObject* sender) const;
    void reveal(UInt32 exportId) const;

    NSWindowController_mutliple_progress_WX* list_;
    NSTableView_export* table_ = nullptr;
    std::map<UInt32, NSCell_ExportMovie_WX> rows_;
    std::set<UInt32> selection_;
    NSTimer* appearance_ = nullptr;
    bool bringToFront_ = false;
    SInt32 observer_ = 0;
};
