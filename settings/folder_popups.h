// Folder pop-up buttons of the preference panes. Item 0 shows the chosen folder's name and is
// always the selected item; the other items open the folder in the file viewer, choose another
// folder with an open panel, and (NSPopUpButton_selectFile_PV) choose the capture package instead.
// Bound to a key of the preference store, a pop-up shows the stored value, follows its changes
// and writes every choice back at once. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/key_value_observing.h"

#include <mutex>

class NSPopUpButton_selectFolder_WX : public NSPopUpButton, public NSKeyValueObserver {
public:
    enum Item : NSInteger { kFolderItem = 0, kOpenSelectedFolderItem = 1, kOtherItem = 2 };

    // Shows the desktop folder, unbound.
    explicit NSPopUpButton_selectFolder_WX(NSRect frame);
    ~NSPopUpButton_selectFolder_WX() override;

    // Nothing when either is null; otherwise drops an earlier binding and follows
    // "self.group.<pane>.<key>" of the store.
    void bind_to_preference_pane_with_key(CFStringRef pane, CFStringRef key);
    void unbind();

    // Null when nothing is chosen. Not owned by the caller.
    CFStringRef folder_path() const { return folder_path_.get(); }
    // Another value replaces the present one and, when bound, is written to the store.
    void setFolder_path(CFStringRef path);
    // Null when unbound.
    CFStringRef bind_key() const { return bind_key_.get(); }

    // The name item 0 shows: the translated "No folder selected" for no folder, else the path's
    // last component (a marker text as it is).
    CFRef<CFStringRef> save_folder_name() const;
    // The "error" image for no folder, else the desktop's icon of the path.
    CFRef<NSImage*> save_folder_icon() const;

    // The actions of items 1 and 2 and of the capture-package item.
    void save_folder_show(NSObject* sender);
    void show_save_folder(NSObject* sender);
    // Whether the item of that index can be chosen.
    virtual bool validateMenuItem(NSInteger index) const;

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject* object, CFDictionaryRef change,
                                                       void* context) override;

protected:
    // Whether a folder is set that can be opened.
    bool hasOpenableFolder() const;
    // Runs the chosen item's action; false for an index this button does not know.
    virtual bool performItem(NSInteger index);

private:
    void buildMenu();
    void showFolderName();

    mutable std::mutex lock_;
    CFRef<CFStringRef> folder_path_;
    CFRef<CFStringRef> bind_key_;
    bool takingStoreValue_ = false;
};

// The folder pop-up with the third choice "Use capture package", which stores the translated
// capture-package marker; "Open Selected Folder" is disabled for the marker in either language.
class NSPopUpButton_selectFile_PV : public NSPopUpButton_selectFolder_WX {
public:
    enum : NSInteger { kUseCapturePackageItem = 3 };

    explicit NSPopUpButton_selectFile_PV(NSRect frame);

    void use_capture_package(NSObject* sender);
    bool validateMenuItem(NSInteger index) const override;

protected:
    bool performItem(NSInteger index) override;
};

// The capture-package marker as the Edit list defaults store it (untranslated).
extern const CFStringRef kCapturePackageMarker;
// Whether the path is the marker, in English or in the interface language.
bool isCapturePackageMarker(CFStringRef path);
