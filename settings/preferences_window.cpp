#include "settings/preferences_window.h"

#include "core/developer_mode.h"
#include "core/text/translation.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "settings/communication_pane.h"
#include "settings/preference_panes.h"
#include "ui/cocoa_translation.h"
#include "core/logging.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/best_screen.h"
#include "ui/windows/window_registry.h"

#include <algorithm>

namespace {

constexpr long kPreferencesWindowType = 161;
constexpr CGFloat kListWidth = 170;
constexpr CGFloat kListRowHeight = 20;
constexpr CGFloat kButtonRowHeight = 36;
constexpr CGFloat kScrollerWidth = 16;
constexpr CGFloat kScreenInset = 3;   // as windows are moved onto the screen
constexpr CGFloat kWindowButtonWidth = 90;
const CFStringRef kStartIndexKey = CFSTR("pref_start_index");
const CFStringRef kWindowTopKey = CFSTR("PREF__window_y_top");
const CFStringRef kWindowLeftKey = CFSTR("PREF__window_x_left");

preferences_WX* sShared = nullptr;

constexpr UInt32 fourCharacters(const char (&code)[5])
{
    return (UInt32(UInt8(code[0])) << 24) | (UInt32(UInt8(code[1])) << 16) | (UInt32(UInt8(code[2])) << 8)
           | UInt32(UInt8(code[3]));
}

bool isWindowAction(CFStringRef action, const char* name)
{
    return action && CFStringToUTF8(action) == name;
}

NSButton* addButton(NSView* row, CGFloat x, CFStringRef title, CFStringRef action, NSResponder* target)
{
    auto* button = new NSButton(NSMakeRect(x, 4, kWindowButtonWidth, 28));
    button->setTitle(title);
    button->setAction(action);
    button->setTarget(target);
    row->addSubview(button);
    button->release();
    return button;
}

void storeNumber(CFStringRef key, double value)
{
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &value));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), key);
}

bool storedNumber(CFStringRef key, double& value)
{
    const CFTypeRef stored = NSUserDefaults::standardUserDefaults()->objectForKey(key);
    return stored && CFGetTypeID(stored) == CFNumberGetTypeID()
           && CFNumberGetValue(static_cast<CFNumberRef>(stored), kCFNumberDoubleType, &value);
}

} // namespace

preferences_WX* preferences_WX::sharedManager()
{
    static std::mutex creating;
    std::lock_guard guard(creating);
    if (!sShared)
        sShared = new preferences_WX();
    return sShared;
}

void preferences_WX::discardShared()
{
    if (!sShared)
        return;
    if (sShared->isWindowLoaded())
        sShared->window()->orderOut();
    sShared->release();
    sShared = nullptr;
}

preferences_WX::preferences_WX()
{
    initWithWindow(nullptr);
    double start = 0;
    if (storedNumber(kStartIndexKey, start) && start > 0)
        m_start_index = static_cast<NSUInteger>(start);
}

preferences_WX::~preferences_WX()
{
    if (observingMoves_)
        NSNotificationCenter::defaultCenter()->removeObserver(moveToken_);
    if (m_outlineView) {
        m_outlineView->setDataSource(nullptr);
        m_outlineView->setDelegate(nullptr);
    }
    if (isWindowLoaded()) {
        window()->setDelegate(nullptr);
        WINDOW_LIST_PRV__Remove_Window(window());
    }
}

void preferences_WX::push_preferenceWithName_imageName_viewController(CFStringRef name, std::string image, UInt32 icon,
                                                                      KQPreferencePane* controller)
{
    std::lock_guard guard(lock_);
    Entry entry;
    entry.name = CFRef<CFStringRef>::retain(name);
    entry.image = std::move(image);
    entry.icon = icon;
    entry.view = CFRef<KQPreferencePane*>::adopt(controller);
    list_.push_back(std::move(entry));
}

void preferences_WX::buildList()
{
    struct Pane {
        const char* title;
        const char* image;
        UInt32 icon;
        KQPreferencePane* (*make)();
    };
    // The remote and developer panes are built above the window: their rows hold slots;
    // the Movies pane gets its hotkey buttons there. The developer pane is listed in developer mode
    // only.
    static const Pane kPanes[] = {
        {"General", "NSPreferencesGeneral", 0, []() -> KQPreferencePane* { return new pref_general(); }},
        {"Capture", "icon-preferences-capture.png", 0, []() -> KQPreferencePane* { return new pref_capture_WX(); }},
        {"Movies", "icon-preferences-movies.png", 0,
         []() -> KQPreferencePane* { return makePreferencePane("pref_Movies", [] { return new pref_Movies_controller(); }); }},
        {"Timelines", "icon-preferences-timelines.png", 0, []() -> KQPreferencePane* { return new pref_timeline_WX(); }},
        {"Overlay text", "icon-preferences-text-overlay.png", 0,
         []() -> KQPreferencePane* { return new pref_Overlay_text_controller(); }},
        {"Flagging", "icon-preferences-flagging.png", 0, []() -> KQPreferencePane* { return new KQFlaggingPane(); }},
        {"Communications", "", fourCharacters("gnet"),
         []() -> KQPreferencePane* { return new pref_communication_WX(); }},
        {"Share", "icon-preferences-share.png", 0, []() -> KQPreferencePane* { return new pref_web_WX(); }},
        {"Edit list", "icon-preferences-edit-list.png", 0, []() -> KQPreferencePane* { return new pref_edit_list_WX(); }},
        {"Scripts", "script", 0, []() -> KQPreferencePane* { return new KQStorePane("Scripts", "pref_script_WX"); }},
        {"Windows", "icon-preferences-windows.png", 0, []() -> KQPreferencePane* { return new pref_Windows_controller(); }},
        {"Matrix", "icon-preferences-matrix.png", 0, []() -> KQPreferencePane* { return new pref_matrix_WX; }},
        {"Spreadsheet", "icon-preferences-spreadsheets.png", 0, []() -> KQPreferencePane* { return new pref_spreadsheet_WX(); }},
        {"Fenwy remote", "icon-preferences-fenwy-remote.png", 0,
         []() -> KQPreferencePane* { return makePreferencePane("KQFenwyRemotePreferenceViewController"); }},
        {"Apple remote", "icon-preferences-remotes.png", 0, []() -> KQPreferencePane* { return makePreferencePane("pref_Apple_Remote"); }},
        {"Palisade", "icon-preferences-palisade.png", 0, []() -> KQPreferencePane* { return makePreferencePane("pref_Palisade"); }},
        {"Developer", "NSComputer", 0, []() -> KQPreferencePane* { return makePreferencePane("pref_Developer"); }},
    };
    for (const Pane& pane : kPanes) {
        const bool developerPane = std::string(pane.title) == "Developer";
        if (developerPane && !KQDeveloperMode())
            continue;
        const auto english = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(pane.title));
        CFStringRef title =
            developerPane ? english.get() : KQTranslate(english.get(), CFSTR("Preference title. Make short"));
        push_preferenceWithName_imageName_viewController(title, pane.image, pane.icon, pane.make());
    }
}

const std::vector<preferences_WX::Entry>& preferences_WX::m_list()
{
    std::lock_guard guard(lock_);
    if (list_.empty())
        buildList();
    return list_;
}

NSUInteger preferences_WX::index_with_name(CFStringRef name)
{
    if (!name)
        return 0;
    CFStringRef translated = f_localize(name);
    std::lock_guard guard(lock_);
    const std::vector<Entry>& list = m_list();
    for (std::size_t row = 0; row < list.size(); ++row)
        if (CFStringCompare(list[row].name.get(), translated, 0) == kCFCompareEqualTo)
            return row;
    XBLog("Unable to find name %s in preferences", CFStringToUTF8(name).c_str());
    return 0;
}

CGFloat preferences_WX::min_height_of_leftView()
{
    return std::max<CGFloat>(160, kListRowHeight * static_cast<CGFloat>(m_list().size() + 1));
}

void preferences_WX::loadWindow()
{
    const CGFloat height = min_height_of_leftView() + kButtonRowHeight;
    const CGFloat width = kListWidth + 400;
    auto* window = new NSWindow(NSMakeRect(0, 0, width, height), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
    window->setReleasedWhenClosed(false);
    window->setShowsMainMenu(false);   // its commands are its buttons
    window->setTitle(KQTranslate(CFSTR("Preferences"), CFSTR("Preferences window title")));
    auto* content = new NSView(NSMakeRect(0, 0, width, height));
    NSWindow_setContentView(window, content);
    content->release();

    m_leftView = new NSView(NSMakeRect(0, 0, kListWidth, height));
    m_leftView->setAutoresizingMask(NSViewHeightSizable);
    content->addSubview(m_leftView);
    m_leftView->release();
    m_outlineView = new NSOutlineView(NSMakeRect(0, 0, kListWidth, height));
    m_outlineView->setAutoresizingMask(NSViewHeightSizable);
    m_outlineView->setDataSource(this);
    m_outlineView->setDelegate(this);
    m_leftView->addSubview(m_outlineView);
    m_outlineView->release();

    m_rightView = new NSView(NSMakeRect(kListWidth + 1, 0, width - kListWidth - 1, height));
    m_rightView->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    content->addSubview(m_rightView);
    m_rightView->release();
    m_selectionView = new NSView(NSMakeRect(0, kButtonRowHeight, width - kListWidth - 1, height - kButtonRowHeight));
    m_selectionView->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    m_rightView->addSubview(m_selectionView);
    m_selectionView->release();
    m_buttons = new NSView(NSMakeRect(width - kListWidth - 1 - 3 * (kWindowButtonWidth + 8) - 4, 0, 3 * (kWindowButtonWidth + 8), kButtonRowHeight));
    m_buttons->setAutoresizingMask(NSViewMinXMargin);
    m_rightView->addSubview(m_buttons);
    m_buttons->release();
    addButton(m_buttons, 0, CFSTR("Default"), CFSTR("my_default_pane:"), this);
    addButton(m_buttons, kWindowButtonWidth + 8, CFSTR("Cancel"), CFSTR("my_cancel:"), this)->setKeyEquivalent(CFSTR("\x1b"));
    addButton(m_buttons, 2 * (kWindowButtonWidth + 8), CFSTR("OK"), CFSTR("my_ok:"), this)->setKeyEquivalent(CFSTR("\r"));

    setWindow(window);
    window->release();   // the controller holds it
}

void preferences_WX::windowDidLoad()
{
    NSWindow* window = this->window();
    double top = 0;
    double left = 0;
    if (storedNumber(kWindowTopKey, top) && storedNumber(kWindowLeftKey, left))
        window->setFrameOrigin(NSMakePoint(left, top - window->frame().size.height));
    window->setFrameAutosaveName(CFSTR(""));
    window->setDelegate(this);
    moveToken_ = NSNotificationCenter::defaultCenter()->addObserver(NSWindowDidMoveNotification, window,
                                                                     [this](const NSNotification&) { windowDidMove(); });
    observingMoves_ = true;
    m_outlineView->reloadData();
    if (m_start_index >= m_list().size())
        m_start_index = 0;
    selectRow(static_cast<NSInteger>(m_start_index));
    Translate_XB(window);
    WINDOW_LIST_PRV__Add_Window(window, kPreferencesWindowType, nullptr, kPreferencesWindowType);
}

void preferences_WX::windowDidMove()
{
    const NSRect frame = window()->frame();
    storeNumber(kWindowTopKey, frame.origin.y + frame.size.height);
    storeNumber(kWindowLeftKey, frame.origin.x);
}

void preferences_WX::showWindow(NSObject*)
{
    if (m_max_width <= 0)
        for (const Entry& entry : m_list())
            if (NSView* view = entry.view->view())
                m_max_width = std::max(m_max_width, view->frame().size.width);
    NSWindow* window = this->window();
    if (!window->isVisible()) {
        Quillmatch_Preferences::sharedQuillmatch_Preferences()->open_preferences_window();
        for (const Entry& entry : m_list())
            entry.view->window_will_show();
    }
    NSWindowController::showWindow();
    if (const NSInteger row = selectedRow(); row >= 0)
        placePane(list_[static_cast<std::size_t>(row)].view.get());
}

void preferences_WX::view_controller_with_name(CFStringRef name)
{
    m_start_index = index_with_name(name);
    window();
    selectRow(static_cast<NSInteger>(m_start_index));
    showWindow(nullptr);
}

NSInteger preferences_WX::selectedRow() const
{
    if (!m_outlineView || m_outlineView->selectedRowIndexes()->count() == 0)
        return -1;
    return static_cast<NSInteger>(m_outlineView->selectedRowIndexes()->indexes().back());
}

bool preferences_WX::selectRow(NSInteger row)
{
    window();
    if (row < 0 || row >= m_outlineView->numberOfRows())
        return false;
    m_outlineView->selectRowIndexes_byExtendingSelection(NSIndexSet::indexSetWithIndex(static_cast<NSUInteger>(row)), false);
    return selectedRow() == row;
}

NSObject* preferences_WX::outlineView_child_ofItem(NSOutlineView*, NSInteger index, NSObject* item)
{
    const std::vector<Entry>& list = m_list();
    if (item || index < 0 || static_cast<std::size_t>(index) >= list.size())
        return nullptr;
    return list[static_cast<std::size_t>(index)].view.get();
}

bool preferences_WX::outlineView_isItemExpandable(NSOutlineView*, NSObject*)
{
    return false;
}

NSInteger preferences_WX::outlineView_numberOfChildrenOfItem(NSOutlineView*, NSObject* item)
{
    return item ? 0 : static_cast<NSInteger>(m_list().size());
}

CFStringRef preferences_WX::outlineView_objectValueForItem(NSOutlineView*, NSObject* item)
{
    for (const Entry& entry : m_list())
        if (entry.view.get() == item)
            return entry.name.get();
    return CFSTR("");
}

NSIndexSet* preferences_WX::outlineView_selectionIndexesForProposedSelection(NSOutlineView*, NSIndexSet* proposed)
{
    std::lock_guard guard(lock_);
    const NSInteger row = selectedRow();
    if (proposed->count() == 0)
        return row >= 0 ? NSIndexSet::indexSetWithIndex(static_cast<NSUInteger>(row)) : nullptr;
    if (row < 0 || proposed->containsIndex(static_cast<NSUInteger>(row)))
        return nullptr;
    return list_[static_cast<std::size_t>(row)].view->view_will_change()
               ? nullptr
               : NSIndexSet::indexSetWithIndex(static_cast<NSUInteger>(row));
}

void preferences_WX::outlineViewSelectionDidChange(NSOutlineView*)
{
    const NSInteger row = selectedRow();
    if (row < 0) {
        XBLog("Missing selection");
        return;
    }
    storeNumber(kStartIndexKey, static_cast<double>(row));
    m_start_index = static_cast<NSUInteger>(row);
    placePane(list_[static_cast<std::size_t>(row)].view.get());
}

NSScrollView* preferences_WX::paneScroller(NSView* paneView)
{
    if (!m_paneScroller) {
        m_paneScroller = CFRef<NSScrollView*>::adopt(new NSScrollView(NSMakeRect(0, 0, 1, 1)));
        m_paneScroller->setHasVerticalScroller(true);
    }
    if (m_paneScroller->documentView() != paneView)
        m_paneScroller->setDocumentView(paneView);
    return m_paneScroller.get();
}

void preferences_WX::placePane(KQPreferencePane* pane)
{
    NSView* paneView = pane->view();
    NSWindow* window = this->window();
    const NSRect content = window->contentRectForFrameRect(window->frame());
    const NSSize paneSize = paneView->frame().size;
    // The window fits the pane below the buttons, never shorter than the list needs; a pane taller
    // than the screen's available area scrolls inside a window that fits it.
    const NSRect screen = q_SCREEN__Get_Available_Screen_NSRect(0);
    const CGFloat decoration = window->frameRectForContentRect(content).size.height - content.size.height;
    const CGFloat tallest = screen.size.height - 2 * kScreenInset - decoration;
    const bool scrolls = tallest > min_height_of_leftView() && paneSize.height + kButtonRowHeight > tallest;
    NSView* shown = scrolls ? paneScroller(paneView) : paneView;
    for (NSView* other : std::vector<NSView*>(m_selectionView->subviews()))
        if (other != shown)
            other->removeFromSuperview();
    if (!scrolls && m_paneScroller && m_paneScroller->documentView() == paneView)
        m_paneScroller->setDocumentView(nullptr);
    if (shown->superview() != m_selectionView)
        m_selectionView->addSubview(shown);
    const CGFloat scroller = scrolls ? kScrollerWidth : 0;
    const CGFloat rightWidth = std::max(m_max_width + scroller, m_buttons->frame().size.width + 9);
    const CGFloat height = scrolls ? tallest : std::max(min_height_of_leftView(), paneSize.height + kButtonRowHeight);
    const CGFloat top = content.origin.y + content.size.height;
    const NSRect fitted = NSMakeRect(content.origin.x, top - height, kListWidth + 1 + rightWidth, height);
    window->setContentMinSize(fitted.size);
    window->setContentMaxSize(fitted.size);
    NSRect framed = window->frameRectForContentRect(fitted);
    if (framed.size.height + 2 * kScreenInset <= screen.size.height)
        framed.origin.y = std::clamp(framed.origin.y, screen.origin.y + kScreenInset, NSMaxY(screen) - kScreenInset - framed.size.height);
    window->setFrame_display(framed, true);
    if (scrolls) {
        shown->setFrame(NSMakeRect(0, 0, rightWidth, height - kButtonRowHeight));
        paneView->setFrameOrigin(NSMakePoint(0, 0));
    } else {
        paneView->setFrameOrigin(NSMakePoint(0, m_selectionView->frame().size.height - paneSize.height));
    }
}

void preferences_WX::endEditing()
{
    if (isWindowLoaded())
        window()->makeFirstResponder(window());
}

void preferences_WX::my_ok(NSObject*)
{
    endEditing();
    std::lock_guard guard(lock_);
    for (const Entry& entry : list_)
        entry.view->ok_button();
    Quillmatch_Preferences::sharedQuillmatch_Preferences()->save_preferences_dictionaries();
    close();
}

void preferences_WX::revertEdits()
{
    endEditing();
    std::lock_guard guard(lock_);
    Quillmatch_Preferences::sharedQuillmatch_Preferences()->set_cancel_preferences_dictionaries();
    for (const Entry& entry : list_)
        entry.view->cancel_button();
}

void preferences_WX::my_cancel(NSObject*)
{
    revertEdits();
    close();
}

void preferences_WX::my_default(NSObject*)
{
    endEditing();
    std::lock_guard guard(lock_);
    Quillmatch_Preferences::sharedQuillmatch_Preferences()->set_defaults_preferences_dictionaries();
    for (const Entry& entry : list_)
        entry.view->default_button();
}

void preferences_WX::my_default_pane(NSObject*)
{
    endEditing();
    std::lock_guard guard(lock_);
    const NSInteger row = selectedRow();
    if (row < 0) {
        XBLog("my_default_pane: Could not find selection");
        return;
    }
    const Entry& entry = list_[static_cast<std::size_t>(row)];
    Quillmatch_Preferences::sharedQuillmatch_Preferences()->perform_Defaults_For_Preference_Pane(entry.name.get());
    entry.view->default_button();
}

bool preferences_WX::windowShouldClose(NSWindow*)
{
    revertEdits();
    return true;
}

void preferences_WX::windowWillClose(NSWindow* closing)
{
    if (observingMoves_)
        NSNotificationCenter::defaultCenter()->removeObserver(moveToken_);
    observingMoves_ = false;
    m_outlineView->setDataSource(nullptr);
    m_outlineView->setDelegate(nullptr);
    closing->setDelegate(nullptr);
    WINDOW_LIST_PRV__Remove_Window(closing);
    CFRetain(closing);   // lives until the close under way has finished
    CFAutorelease(closing);
    setWindow(nullptr);
    m_leftView = m_rightView = m_selectionView = m_buttons = nullptr;
    m_outlineView = nullptr;
}

bool preferences_WX::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (isWindowAction(action, "my_ok:"))
        my_ok(sender);
    else if (isWindowAction(action, "my_cancel:"))
        my_cancel(sender);
    else if (isWindowAction(action, "my_default:"))
        my_default(sender);
    else if (isWindowAction(action, "my_default_pane:"))
        my_default_pane(sender);
    else
        return NSWindowController::tryToPerform_with(action, sender);
    return true;
}

void PREF__new_window()
{
    preferences_WX::sharedManager()->showWindow(nullptr);
}
