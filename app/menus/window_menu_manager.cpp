// The window list of the Windows menu.
#include "app/menus/window_menu_manager.h"

#include "core/text/cf_strings.h"
#include "core/flags.h"
#include "core/window_types.h"
#include "moviewindow/window_groups.h"
#include "ui/translation.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_type_lookups.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr CFTypeID kEntryTypeID = 0x4B514D57;     // 'KQMW'
constexpr CFTypeID kManagerTypeID = 0x4B514D4D;   // 'KQMM'
constexpr std::size_t kInitialCapacity = 40;

CFRef<CFStringRef> utf8(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text.c_str()));
}

// The last path component without its extension.
CFRef<CFStringRef> cocoaTitle(CFStringRef title)
{
    std::string text = CFStringToUTF8(title);
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return utf8(std::filesystem::path(text).filename().stem().string());
}

bool isCarbonWindow(const NSWindow* window)
{
    return window->carbonClass() != 0;
}

CFComparisonResult compareIgnoringCase(CFStringRef a, CFStringRef b)
{
    return CFStringCompare(a, b, kCFCompareCaseInsensitive);
}

bool isOther(CFStringRef name)
{
    return CFString__Equal(name, CFSTR("Other"), 0);
}

}  // namespace

KQMenuWindowListEntry::KQMenuWindowListEntry(CFStringRef title, NSWindow* cocoaWindow, WindowRef carbonWindow)
    : title_(CFRef<CFStringRef>::retain(title)), cocoaWindow_(CFRef<NSWindow*>::retain(cocoaWindow))
{
    if (NSWindow* carbon = NSWindow::fromWindowRef(carbonWindow))
        carbonWindowNumber_ = carbon->windowNumber();
}

CFTypeID KQMenuWindowListEntry::typeID() const
{
    return kEntryTypeID;
}

NSWindow* KQMenuWindowListEntry::liveWindow() const
{
    if (cocoaWindow_)
        return NSWindow::isLive(cocoaWindow_.get()) ? cocoaWindow_.get() : nullptr;
    return carbonWindowNumber_ ? NSWindow::windowWithWindowNumber(carbonWindowNumber_) : nullptr;
}

void KQMenuWindowList::addWindowRef_category(WindowRef window, const char* category)
{
    if (!window) {
        KQAssertionFailed("window != NULL", "COMMON/MENUS/KQMenuWindowManager", 37,
                          "-[NSMutableArray(KQMenuWindowList) addWindowRef:category:]");
        return;
    }
    const NSWindow* cocoa = NSWindow::fromWindowRef(window);
    add(cocoa ? cocoa->title() : nullptr, nullptr, window, category);
}

void KQMenuWindowList::addWindow_category(NSWindow* window, const char* category)
{
    if (!window) {
        KQAssertionFailed("window != NULL", "COMMON/MENUS/KQMenuWindowManager", 70,
                          "-[NSMutableArray(KQMenuWindowList) addWindow:category:]");
        return;
    }
    add(cocoaTitle(window->title()), window, nullptr, category);
}

void KQMenuWindowList::add(CFStringRef title, NSWindow* cocoaWindow, WindowRef carbonWindow, const char* category)
{
    if (CFStringGetLength(title) == 0)
        return;
    const CFRef<CFStringRef> name = utf8(category);
    auto entry = CFRef<KQMenuWindowListEntry*>::adopt(new KQMenuWindowListEntry(title, cocoaWindow, carbonWindow));
    const auto found = std::ranges::find_if(categories_, [&](const Category& c) { return CFEqual(c.name.get(), name.get()); });
    if (found == categories_.end()) {
        if (categories_.empty())
            categories_.reserve(kInitialCapacity);
        categories_.push_back({name, {entry}});
        return;
    }
    const bool known = std::ranges::any_of(found->titles, [&](const auto& e) { return CFEqual(e->title(), title); });
    if (!known)
        found->titles.push_back(entry);
}

void KQMenuWindowList::sortCategories()
{
    std::ranges::stable_sort(categories_, [](const Category& a, const Category& b) {
        if (isOther(a.name.get()) != isOther(b.name.get()))
            return isOther(b.name.get());
        return compareIgnoringCase(a.name.get(), b.name.get()) == kCFCompareLessThan;
    });
}

void KQMenuWindowList::sortTitles()
{
    for (Category& category : categories_) {
        std::ranges::stable_sort(category.titles, [](const auto& a, const auto& b) {
            return compareIgnoringCase(a->title(), b->title()) == kCFCompareLessThan;
        });
    }
}

KQMenuWindowManager* KQMenuWindowManager::createForMenu(NSMenu* menu)
{
    shared()->setMenu(menu);
    return shared();
}

KQMenuWindowManager* KQMenuWindowManager::shared()
{
    static KQMenuWindowManager* const manager = new KQMenuWindowManager;   // lives for the run
    return manager;
}

KQMenuWindowManager::KQMenuWindowManager()
{
    observer_ = NSNotificationCenter::defaultCenter()->addObserver(NSMenuDidBeginTrackingNotification, nullptr,
                                                                   [this](const NSNotification&) { updateMenu(); });
}

KQMenuWindowManager::~KQMenuWindowManager()
{
    NSNotificationCenter::defaultCenter()->removeObserver(observer_);
}

CFTypeID KQMenuWindowManager::typeID() const
{
    return kManagerTypeID;
}

bool KQMenuWindowManager::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (!CFString__Equal(action, CFSTR("showWindow:"), 0))
        return false;
    showWindow(sender);
    return true;
}

void KQMenuWindowManager::setMenu(NSMenu* menu)
{
    menu_ = CFRef<NSMenu*>::retain(menu);
}

void KQMenuWindowManager::updateMenu()
{
    if (!menu_)
        return;
    KQMenuWindowList list;
    addCarbonWindows(list);
    addCocoaWindows(list);
    list.sortCategories();
    list.sortTitles();
    removeExisingMenuItems();
    updateMenu(list);
}

void KQMenuWindowManager::addCarbonWindows(KQMenuWindowList& list) const
{
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (!isCarbonWindow(window))
            continue;
        switch (windowType_F(window->windowRef_())) {
        case MOVIE_ORGANISER_WINDOW:
        case SIMPLE_TEXT_EDITOR_WINDOW:
        case SPREAD_SHEET_WINDOW:
        case COMMUNICATION_WINDOW:
            list.addWindowRef_category(window->windowRef_(), KQMenuWindowCategoryOther);
            break;
        case LIVE_CODE_MATRIX_WINDOW_and_ORGANIZER:
            if (WINDOW__is_a_Matrix_window(window->windowRef_()))
                list.addWindowRef_category(window->windowRef_(), KQMenuWindowCategoryMatrix);
            break;
        default:
            break;
        }
    }
}

void KQMenuWindowManager::addCocoaWindows(KQMenuWindowList& list) const
{
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (isCarbonWindow(window))
            continue;
        switch (windowType_F(window)) {
        case 0:
        case SOURCE_MOVIE_WINDOW:
        case NS_CONSOLE_WINDOW:
            break;
        case TIMELINE_WINDOW:
            list.addWindow_category(window, KQMenuWindowCategoryTimeline);
            break;
        case CODE_WINDOW_2:
            list.addWindow_category(window, KQMenuWindowCategoryCode);
            break;
        default:
            list.addWindow_category(window, KQMenuWindowCategoryOther);
            break;
        }
    }
}

void KQMenuWindowManager::removeExisingMenuItems()
{
    if (!menu_)
        return;
    for (NSInteger i = 0; i < menu_->numberOfItems(); ++i) {
        if (menu_->itemAtIndex(i)->target() == this) {
            while (menu_->numberOfItems() > i)
                menu_->removeItemAtIndex(menu_->numberOfItems() - 1);
            return;
        }
    }
}

void KQMenuWindowManager::updateMenu(const KQMenuWindowList& list)
{
    if (!menu_)
        return;
    for (const KQMenuWindowList::Category& category : list.categories()) {
        const bool headed = !isOther(category.name.get());
        if (headed) {
            NSMenuItem* header = menu_->addItemWithTitle_action_keyEquivalent(f_localize(category.name.get()), nullptr, CFSTR(""));
            header->setEnabled(false);
            header->setTarget(this);
        }
        for (const CFRef<KQMenuWindowListEntry*>& entry : category.titles) {
            NSMenuItem* item = menu_->addItemWithTitle_action_keyEquivalent(entry->title(), CFSTR("showWindow:"), CFSTR(""));
            item->setTarget(this);
            item->setEnabled(true);
            item->setRepresentedObject(entry.get());
            item->setIndentationLevel(headed ? 1 : 0);
        }
    }
}

void KQMenuWindowManager::showWindow(NSObject* sender)
{
    auto* item = dynamic_cast<NSMenuItem*>(sender);
    const auto* entry = item ? dynamic_cast<const KQMenuWindowListEntry*>(static_cast<const NSObject*>(item->representedObject()))
                             : nullptr;
    NSWindow* window = entry ? entry->liveWindow() : nullptr;
    if (window)
        Bring_Chosen_Window_Forward(window->windowRef_());
}
