#include "settings/folder_popups.h"

#include "core/text/translation.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/workspace.h"
#include "settings/preference_pane.h"
#include "ui/preferences/preference_panes.h"
#include "ui/preferences/preference_store.h"

#include <filesystem>

const CFStringRef kCapturePackageMarker = CFSTR("Capture Package");

namespace {

CFStringRef translatedMarker()
{
    return KQTranslate(kCapturePackageMarker, CFSTR("edit list folder"));
}

CFStringRef popupText(CFStringRef english)
{
    return f_localize(english);
}

bool sameText(CFStringRef a, CFStringRef b)
{
    return a && b && CFStringCompare(a, b, 0) == kCFCompareEqualTo;
}

std::string lastComponent(const std::string& path)
{
    std::filesystem::path folder(path);
    if (!folder.has_filename() && folder.has_parent_path())
        folder = folder.parent_path();
    const std::string name = folder.filename().string();
    return name.empty() ? path : name;
}

} // namespace

bool isCapturePackageMarker(CFStringRef path)
{
    return sameText(path, kCapturePackageMarker) || sameText(path, translatedMarker());
}

NSPopUpButton_selectFolder_WX::NSPopUpButton_selectFolder_WX(NSRect frame)
    : NSPopUpButton(frame, false)
{
    folder_path_ = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(q_PATH_get_desktop()));
    buildMenu();
    setTarget(this);
    setAction(CFSTR("folderItemChosen:"));
}

NSPopUpButton_selectFolder_WX::~NSPopUpButton_selectFolder_WX()
{
    unbind();
}

void NSPopUpButton_selectFolder_WX::buildMenu()
{
    removeAllItems();
    addItemWithTitle(CFSTR(""));
    addItemWithTitle(popupText(CFSTR("Open Selected Folder")));
    addItemWithTitle(popupText(CFSTR("Other...")));
    showFolderName();
}

void NSPopUpButton_selectFolder_WX::showFolderName()
{
    // Item 0 is the only one whose title changes: the menu is rebuilt around the new name.
    const NSInteger count = numberOfItems();
    std::vector<CFRef<CFStringRef>> titles;
    selectItemAtIndex(kFolderItem);
    for (NSInteger index = 1; index < count; ++index) {
        selectItemAtIndex(index);
        titles.push_back(CFRef<CFStringRef>::retain(titleOfSelectedItem()));
    }
    removeAllItems();
    addItemWithTitle(save_folder_name().get());
    for (const auto& title : titles)
        addItemWithTitle(title.get());
    selectItemAtIndex(kFolderItem);
}

void NSPopUpButton_selectFolder_WX::bind_to_preference_pane_with_key(CFStringRef pane, CFStringRef key)
{
    if (!pane || !key)
        return;
    unbind();
    bind_key_ = preferenceKeyPath(pane, key);
    addObserver_forKeyPath_options_context(Quillmatch_Preferences::sharedQuillmatch_Preferences(), this,
                                           bind_key_.get(), NSKeyValueObservingOptionInitial, nullptr);
}

void NSPopUpButton_selectFolder_WX::unbind()
{
    if (!bind_key_)
        return;
    removeObserver_forKeyPath(Quillmatch_Preferences::sharedQuillmatch_Preferences(), this, bind_key_.get());
    bind_key_ = CFRef<CFStringRef>();
}

void NSPopUpButton_selectFolder_WX::observeValueForKeyPath_ofObject_change_context(CFStringRef, NSObject* object,
                                                                                  CFDictionaryRef, void*)
{
    const CFRef<CFTypeRef> value = valueForKeyPath(object, bind_key_.get());
    const bool isText = value && CFGetTypeID(value.get()) == CFStringGetTypeID();
    takingStoreValue_ = true;
    setFolder_path(isText ? static_cast<CFStringRef>(value.get()) : nullptr);
    takingStoreValue_ = false;
}

void NSPopUpButton_selectFolder_WX::setFolder_path(CFStringRef path)
{
    {
        std::lock_guard guard(lock_);
        if (path == folder_path_.get() || (path && folder_path_ && sameText(path, folder_path_.get())))
            return;
        folder_path_ = CFRef<CFStringRef>::retain(path);
    }
    if (bind_key_ && !takingStoreValue_ && path)
        setValue_forKeyPath(Quillmatch_Preferences::sharedQuillmatch_Preferences(), path, bind_key_.get());
    showFolderName();
}

CFRef<CFStringRef> NSPopUpButton_selectFolder_WX::save_folder_name() const
{
    if (!folder_path_)
        return CFRef<CFStringRef>::retain(popupText(CFSTR("No folder selected")));
    if (isCapturePackageMarker(folder_path_.get()))
        return folder_path_;
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(lastComponent(CFStringToUTF8(folder_path_.get()))));
}

CFRef<NSImage*> NSPopUpButton_selectFolder_WX::save_folder_icon() const
{
    if (!folder_path_)
        return CFRef<NSImage*>::retain(NSImage::imageNamed(CFSTR("error")));
    return platform::iconForFile(CFStringToUTF8(folder_path_.get()));
}

bool NSPopUpButton_selectFolder_WX::hasOpenableFolder() const
{
    return folder_path_ && CFStringGetLength(folder_path_.get()) > 0;
}

bool NSPopUpButton_selectFolder_WX::validateMenuItem(NSInteger index) const
{
    return index != kOpenSelectedFolderItem || hasOpenableFolder();
}

void NSPopUpButton_selectFolder_WX::save_folder_show(NSObject*)
{
    if (hasOpenableFolder())
        platform::openWithDefaultApplication(CFStringToUTF8(folder_path_.get()));
    selectItemAtIndex(kFolderItem);
}

void NSPopUpButton_selectFolder_WX::show_save_folder(NSObject*)
{
    platform::OpenPanelRequest request;
    request.title = CFStringToUTF8(popupText(CFSTR("Select Folder")));
    request.prompt = CFStringToUTF8(popupText(CFSTR("Select")));
    request.chooseFolder = true;
    if (hasOpenableFolder() && !isCapturePackageMarker(folder_path_.get()))
        request.directory = CFStringToUTF8(folder_path_.get());
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    if (answer.confirmed && !answer.path.empty())
        setFolder_path(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(answer.path)).get());
    selectItemAtIndex(kFolderItem);
}

bool NSPopUpButton_selectFolder_WX::performItem(NSInteger index)
{
    switch (index) {
    case kOpenSelectedFolderItem:
        save_folder_show(this);
        return true;
    case kOtherItem:
        show_save_folder(this);
        return true;
    default:
        return false;
    }
}

bool NSPopUpButton_selectFolder_WX::tryToPerform_with(CFStringRef action, NSObject*)
{
    if (!action || !sameText(action, CFSTR("folderItemChosen:")))
        return false;
    const NSInteger index = indexOfSelectedItem();
    if (validateMenuItem(index))
        performItem(index);
    selectItemAtIndex(kFolderItem);
    return true;
}

NSPopUpButton_selectFile_PV::NSPopUpButton_selectFile_PV(NSRect frame)
    : NSPopUpButton_selectFolder_WX(frame)
{
    addItemWithTitle(popupText(CFSTR("Use capture package")));
    selectItemAtIndex(kFolderItem);
}

void NSPopUpButton_selectFile_PV::use_capture_package(NSObject*)
{
    setFolder_path(translatedMarker());
    selectItemAtIndex(kFolderItem);
}

bool NSPopUpButton_selectFile_PV::validateMenuItem(NSInteger index) const
{
    if (index == kOpenSelectedFolderItem)
        return hasOpenableFolder() && !isCapturePackageMarker(folder_path());
    return true;
}

bool NSPopUpButton_selectFile_PV::performItem(NSInteger index)
{
    if (index != kUseCapturePackageItem)
        return NSPopUpButton_selectFolder_WX::performItem(index);
    use_capture_package(this);
    return true;
}
