#include "ui/controls/file_path_popup.h"

#include "core/cocoa_extensions.h"
#include "core/text/translation.h"
#include "platform/appkit/services/bindings.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/workspace.h"
#include "platform/cf/string.h"
#include "core/logging.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr CFTypeID kFilePopUpTypeID = 0x58424650;   // 'XBFP'
const CFStringRef kChangePathAction = CFSTR("f_changePathFromMenuItem:");
const CFStringRef kOpenPathAction = CFSTR("f_openPath:");
const CFStringRef kChoosePathAction = CFSTR("f_choosePath:");

CFRef<CFStringRef> cfText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8));
}

// The name a path shows: its last component, "/" for the root.
CFRef<CFStringRef> displayName(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    return cfText(name.empty() ? path.string() : name);
}

}  // namespace

FileNSPopUpButton_XB::FileNSPopUpButton_XB(NSRect frame) : NSPopUpButton(frame, false)
{
    f_rebuildMenu();
}

FileNSPopUpButton_XB::~FileNSPopUpButton_XB()
{
    unbind(this, CFSTR("p_path"));
}

CFTypeID FileNSPopUpButton_XB::typeID() const
{
    return kFilePopUpTypeID;
}

void FileNSPopUpButton_XB::setP_path(CFStringRef path)
{
    if (!path || !m_path || !CFEqual(path, m_path.get()))
        m_path = path ? CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, path)) : CFRef<CFStringRef>();
    f_rebuildMenu();
}

CFStringRef FileNSPopUpButton_XB::prv_emptyTitle() const
{
    if (m_canSelectFiles && !m_canSelectFolders)
        return KQTranslate(CFSTR("No file chosen"), nullptr);
    if (m_canSelectFolders && !m_canSelectFiles)
        return KQTranslate(CFSTR("No folder chosen"), nullptr);
    return KQTranslate(CFSTR("No file or folder chosen"), nullptr);
}

CFStringRef FileNSPopUpButton_XB::prv_panelTitle() const
{
    if (m_canSelectFiles && !m_canSelectFolders)
        return KQTranslate(CFSTR("Choose file"), nullptr);
    if (m_canSelectFolders && !m_canSelectFiles)
        return KQTranslate(CFSTR("Choose folder"), nullptr);
    return KQTranslate(CFSTR("Choose file or folder"), nullptr);
}

CFRef<NSMenuItem*> FileNSPopUpButton_XB::f_menuItemWithTitle_image_target_action_representedObject(
    CFStringRef title, NSImage* image, NSObject* target, CFStringRef action, CFTypeRef representedObject)
{
    auto item = CFRef<NSMenuItem*>::adopt(new NSMenuItem(title, action, CFSTR("")));
    item->setImage(image);
    item->setTarget(target);
    item->setRepresentedObject(representedObject);
    return item;
}

std::vector<CFRef<NSMenuItem*>> FileNSPopUpButton_XB::f_buildPathMenuItems() const
{
    std::vector<CFRef<NSMenuItem*>> items;
    if (!m_path) {
        items.push_back(f_menuItemWithTitle_image_target_action_representedObject(prv_emptyTitle(), nullptr, nullptr, nullptr, nullptr));
        return items;
    }
    std::filesystem::path path = CFStringToUTF8(m_path.get());
    for (;;) {
        const auto icon = platform::iconForFile(path.string());
        items.push_back(f_menuItemWithTitle_image_target_action_representedObject(
            displayName(path).get(), icon.get(), const_cast<FileNSPopUpButton_XB*>(this), kChangePathAction, cfText(path.string()).get()));
        if (!m_canSelectFolders)
            break;
        const std::filesystem::path parent = path.has_relative_path() ? path.parent_path() : path;
        if (parent == path || parent.empty())
            break;
        path = parent;
    }
    return items;
}

void FileNSPopUpButton_XB::f_rebuildMenu()
{
    const auto menu = CFRef<NSMenu*>::adopt(new NSMenu(nullptr));
    for (const CFRef<NSMenuItem*>& item : f_buildPathMenuItems())
        menu->addItem(item.get());
    const auto separator = CFRef<NSMenuItem*>::adopt(NSMenuItem::createSeparatorItem());
    menu->addItem(separator.get());
    std::error_code error;
    const std::string path = m_path ? CFStringToUTF8(m_path.get()) : std::string();
    if (!path.empty() && std::filesystem::exists(path, error)) {
        const bool folder = std::filesystem::is_directory(path, error);
        menu->addItem(f_menuItemWithTitle_image_target_action_representedObject(
                          KQTranslate(folder ? CFSTR("Open folder in finder") : CFSTR("Open file"), nullptr), nullptr, this,
                          kOpenPathAction, nullptr)
                          .get());
    }
    menu->addItem(f_menuItemWithTitle_image_target_action_representedObject(KQTranslate(CFSTR("Choose other"), nullptr), nullptr,
                                                                            this, kChoosePathAction, nullptr)
                      .get());
    for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
        menu->itemAtIndex(i)->setEnabled(validateMenuItem(menu->itemAtIndex(i)));
    setMenu(menu.get());
}

bool FileNSPopUpButton_XB::validateMenuItem(const NSMenuItem* item) const
{
    return !(item->action() && CFEqual(item->action(), kOpenPathAction)) || m_path;
}

void FileNSPopUpButton_XB::prv_takePath(CFStringRef path)
{
    setP_path(path);
    kq_propagateValue_forBinding(this, m_path.get(), CFSTR("p_path"));
}

void FileNSPopUpButton_XB::f_changePathFromMenuItem(NSObject* sender)
{
    const auto* item = dynamic_cast<const NSMenuItem*>(sender);
    if (!item) {
        XBLogError("sender should be a menu item");
        return;
    }
    CFTypeRef represented = item->representedObject();
    if (!represented || CFGetTypeID(represented) != CFStringGetTypeID()) {
        XBLogError("the represented object of the menu item must be an NSString representing a path");
        return;
    }
    prv_takePath(static_cast<CFStringRef>(represented));
}

void FileNSPopUpButton_XB::prv_showPathAgain()
{
    selectItemAtIndex(0);
}

void FileNSPopUpButton_XB::f_openPath(NSObject*)
{
    prv_showPathAgain();
    if (m_path)
        platform::openWithDefaultApplication(CFStringToUTF8(m_path.get()));
}

void FileNSPopUpButton_XB::f_choosePath(NSObject*)
{
    prv_showPathAgain();
    platform::OpenPanelRequest request;
    request.title = CFStringToUTF8(prv_panelTitle());
    request.prompt = CFStringToUTF8(KQTranslate(CFSTR("Choose"), nullptr));
    request.chooseFolder = m_canSelectFolders && !m_canSelectFiles;
    request.allowedExtensions = m_validFileExtensions;
    if (m_path) {
        const std::filesystem::path current = CFStringToUTF8(m_path.get());
        request.directory = (request.chooseFolder ? current : current.parent_path()).string();
    }
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    if (!answer.confirmed)
        return;
    const std::string chosen = answer.paths.empty() ? answer.path : answer.paths.back();
    if (!chosen.empty())
        prv_takePath(cfText(chosen).get());
}

bool FileNSPopUpButton_XB::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (CFEqual(action, kChangePathAction))
        f_changePathFromMenuItem(sender);
    else if (CFEqual(action, kOpenPathAction))
        f_openPath(sender);
    else if (CFEqual(action, kChoosePathAction))
        f_choosePath(sender);
    else
        return NSPopUpButton::tryToPerform_with(action, sender);
    return true;
}

const NSKeyValueKeys& FileNSPopUpButton_XB::keyValueKeys() const
{
    static const NSKeyValueKeys keys = [] {
        NSKeyValueKeys table;
        table.add(
            "p_path", [](const NSObject& object) { return CFRef<CFTypeRef>::retain(dynamic_cast<const FileNSPopUpButton_XB&>(object).p_path()); },
            [](NSObject& object, CFTypeRef value) {
                const bool none = platform::kvc::isNil(value);
                if (!none && CFGetTypeID(value) != CFStringGetTypeID())
                    return false;
                dynamic_cast<FileNSPopUpButton_XB&>(object).setP_path(none ? nullptr : static_cast<CFStringRef>(value));
                return true;
            });
        return table;
    }();
    return keys;
}
