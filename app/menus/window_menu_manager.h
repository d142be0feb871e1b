// The list of open windows at the end of the Windows menu. Each time a menu begins tracking, the
// manager collects the visible windows of both families, front to back: Carbon-style windows of
// the organiser, text editor, spreadsheet and communication types under "Other" and matrix windows
// under "Matrix"; Cocoa windows (but the source movie window, the console and unknown windows)
// with timelines under "Timeline", code windows under "Code" and the rest under "Other". Within a
// category a title appears once (the first window added). Categories sort by name ignoring case
// with "Other" last; titles sort ignoring case. The old list (from the first item that targets the
// manager to the end) is replaced: a disabled header per category but "Other", its entries
// indented. Choosing an entry brings its window forward when it is still open: a timeline or
// source movie window with its partner, onto its screen. One shared
// manager for the life of the program. Main thread only.
#pragma once

#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/views/window.h"

#include <vector>

inline constexpr const char* KQMenuWindowCategoryMatrix = "Matrix";
inline constexpr const char* KQMenuWindowCategoryTimeline = "Timeline";
inline constexpr const char* KQMenuWindowCategoryCode = "Code";
inline constexpr const char* KQMenuWindowCategoryOther = "Other";

// One entry: the title shown and its window (a Cocoa window retained; a Carbon window by number).
class KQMenuWindowListEntry : public NSObject {
public:
    KQMenuWindowListEntry(CFStringRef title, NSWindow* cocoaWindow, WindowRef carbonWindow);
    CFTypeID typeID() const override;
    CFStringRef title() const { return title_.get(); }
    // The entry's window while it is still open, else null.
    NSWindow* liveWindow() const;
    bool isCocoa() const { return cocoaWindow_.get() != nullptr; }

private:
    CFRef<CFStringRef> title_;
    CFRef<NSWindow*> cocoaWindow_;
    NSInteger carbonWindowNumber_ = 0;
};

// The window list being built: categories in order, each with its entries.
class KQMenuWindowList {
public:
    struct Category {
        CFRef<CFStringRef> name;
        std::vector<CFRef<KQMenuWindowListEntry*>> titles;
    };
    // Add an entry under the category: the Carbon window's title as it is; the Cocoa window's title
    // as its last path component without extension. An empty title or a title the category already
    // holds adds nothing; no window reports the assertion and adds nothing.
    void addWindowRef_category(WindowRef window, const char* category);
    void addWindow_category(NSWindow* window, const char* category);
    void sortCategories();
    void sortTitles();
    const std::vector<Category>& categories() const { return categories_; }

private:
    void add(CFStringRef title, NSWindow* cocoaWindow, WindowRef carbonWindow, const char* category);
    std::vector<Category> categories_;
};

class KQMenuWindowManager : public NSResponder {
public:
    // The shared manager, made on the first call, now keeping the window list of this menu.
    static KQMenuWindowManager* createForMenu(NSMenu* menu);
    static KQMenuWindowManager* shared();

    CFTypeID typeID() const override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    NSMenu* menu() const { return menu_.get(); }
    void setMenu(NSMenu* menu);
    void updateMenu();
    void addCarbonWindows(KQMenuWindowList& list) const;
    void addCocoaWindows(KQMenuWindowList& list) const;
    void removeExisingMenuItems();
    void updateMenu(const KQMenuWindowList& list);
    // The action of every entry: the entry's window comes forward as a Windows menu choice
    // (timeline/window_groups.h).
    void showWindow(NSObject* sender);

private:
    KQMenuWindowManager();
    ~KQMenuWindowManager() override;

    CFRef<NSMenu*> menu_;
    NSNotificationCenter::Token observer_ = 0;
};
