// A pop-up button that shows a chosen file or folder as path menus do: the item itself with its
// icon and, when folders may be chosen, its enclosing folders up to the root; below a separator an
// item that opens the path in its default application (when it exists) and one that chooses
// another path with an open panel. Picking an enclosing folder makes it the path. The path is
// published through the binding "p_path". The menu is always rebuilt from the fields. Main thread
// only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/appkit/controls/menu.h"
#include "platform/cf/array.h"

#include <string>
#include <vector>

class FileNSPopUpButton_XB : public NSPopUpButton, public NSKeyValueCoding {
public:
    // Files and folders allowed, any extension, no path.
    explicit FileNSPopUpButton_XB(NSRect frame);
    ~FileNSPopUpButton_XB() override;
    CFTypeID typeID() const override;

    // The path (a copy is kept), or null; setting rebuilds the menu.
    CFStringRef p_path() const { return m_path.get(); }
    void setP_path(CFStringRef path);
    bool p_canSelectFiles() const { return m_canSelectFiles; }
    void setP_canSelectFiles(bool can) { m_canSelectFiles = can; }
    bool p_canSelectFolders() const { return m_canSelectFolders; }
    void setP_canSelectFolders(bool can) { m_canSelectFolders = can; }
    // Extensions without dots; empty: any file.
    const std::vector<std::string>& p_validFileExtensions() const { return m_validFileExtensions; }
    void setP_validFileExtensions(std::vector<std::string> extensions) { m_validFileExtensions = std::move(extensions); }

    // The menu's actions: an enclosing folder's item, "Open file" (or "Open folder in finder") and
    // "Choose other".
    void f_changePathFromMenuItem(NSObject* sender);
    void f_openPath(NSObject* sender);
    void f_choosePath(NSObject* sender);
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    // The open item only while there is a path; every other item.
    bool validateMenuItem(const NSMenuItem* item) const;

    void f_rebuildMenu();
    std::vector<CFRef<NSMenuItem*>> f_buildPathMenuItems() const;
    // A new item with the title, the image drawn 16 x 16, the target, action and represented object.
    static CFRef<NSMenuItem*> f_menuItemWithTitle_image_target_action_representedObject(CFStringRef title, NSImage* image,
                                                                                         NSObject* target, CFStringRef action,
                                                                                         CFTypeRef representedObject);

    // "p_path", for bindings.
    const NSKeyValueKeys& keyValueKeys() const override;

private:
    CFStringRef prv_emptyTitle() const;
    CFStringRef prv_panelTitle() const;
    void prv_showPathAgain();
    void prv_takePath(CFStringRef path);

    CFRef<CFStringRef> m_path;
    bool m_canSelectFolders = true;
    bool m_canSelectFiles = true;
    std::vector<std::string> m_validFileExtensions;
};
