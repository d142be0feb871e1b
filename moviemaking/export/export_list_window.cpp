#include "export_list_window.h"

#include "core/text/translation.h"
#include "core/window_types.h"
#include "export_list.h"
#include "platform/appkit/color.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "platform/appkit/services/workspace.h"
#include "platform/cf/developer_log.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kModule = "movie/export/export_list_window";
constexpr CGFloat kWidth = 444;
constexpr CGFloat kMinimumHeight = 112;
constexpr CGFloat kRowHeight = 44;
constexpr UInt16 kDeleteKeyCode = 51;
constexpr double kAppearanceDelay = 1.0;

const CFStringRef kCancelAction = CFSTR("cancel_progress:");
const CFStringRef kPauseAction = CFSTR("pause_progress:");
const CFStringRef kRevealAction = CFSTR("reveal_file:");
const CFStringRef kRemoveAction = CFSTR("remove_export:");
const CFStringRef kFlattenAction = CFSTR("flatten_export:");
const CFStringRef kStartAction = CFSTR("start_export_now:");

enum MenuTag : NSInteger { kPauseTag = 1, kCancelTag, kRevealTag, kRemoveTag, kFlattenTag, kStartTag };

KQExportListWindowController* sharedController = nullptr;

CFRef<CFStringRef> utf8(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

// The selection colour behind a row.
class ExportRowBackground : public NSView {
public:
    using NSView::NSView;

    void setSelected(bool selected)
    {
        if (selected == selected_)
            return;
        selected_ = selected;
        setNeedsDisplay(true);
    }
    void drawRect(NSRect) override
    {
        if (!selected_)
            return;
        NSColor::colorWithDeviceRed_green_blue_alpha(0.22, 0.45, 0.82, 1)->setFill();
        NSRectFill(bounds());
    }

private:
    bool selected_ = false;
};

NSButton* makeRowButton(CFStringRef imageName, NSButtonType type, CFStringRef action, NSResponder* target)
{
    auto* button = new NSButton(NSMakeRect(0, 0, 14, 14));
    button->setButtonType(type);
    button->setBordered(false);
    button->setBezelStyle(NSBezelStyleSmallSquare);
    button->setImage(NSImage::imageNamed(imageName));
    button->setImagePosition(NSImageOnly);
    button->setTitle(CFSTR(""));
    button->setTarget(target);
    button->setAction(action);
    button->setHidden(true);
    return button;
}

NSTextField* makeLabel(CGFloat fontSize)
{
    auto* label = new NSTextField(NSZeroRect);
    label->setDrawsBackground(false);
    label->setBezeled(false);
    label->setEditable(false);
    label->setSelectable(false);
    label->setFontSize(fontSize);
    return label;
}

void addMenuItem(NSMenu* menu, CFStringRef title, CFStringRef action, NSInteger tag, NSObject* target)
{
    NSMenuItem* item = menu->addItemWithTitle_action_keyEquivalent(title, action, CFSTR(""));
    item->setTag(tag);
    item->setTarget(target);
}

NSMenuItem* itemWithTag(NSMenu* menu, NSInteger tag)
{
    for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
        if (menu->itemAtIndex(i)->tag() == tag)
            return menu->itemAtIndex(i);
    }
    return nullptr;
}

std::vector<NSView*> viewsOf(const NSCell_ExportMovie_WX& row)
{
    return {row.background,       row.icon_view,    row.action_text,   row.progress_bar,
            row.explanation_text, row.pause_button, row.cancel_button, row.reveal_button,
            row.start_button};
}

}  // namespace

// The rows' view: top-down coordinates, selection by click, the rows' menus and the Delete key.
class NSTableView_export : public NSView {
public:
    NSTableView_export(NSRect frame, KQExportListWindowController* owner) : NSView(frame), owner_(owner) {}

    bool isFlipped() const override { return true; }
    bool acceptsFirstResponder() const override { return true; }

    void mouseDown(const NSEvent* event) override
    {
        const NSEventModifierFlags extend = NSEventModifierFlagCommand | NSEventModifierFlagShift;
        owner_->selectRow(rowUnder(event), (event->modifierFlags() & extend) != 0);
    }
    void rightMouseDown(const NSEvent* event) override
    {
        platform::developerLog(platform::LogLevel::Note, kModule, "RightMouseDown");
        const UInt32 id = rowUnder(event);
        const NSCell_ExportMovie_WX* row = id ? owner_->rowViews(id) : nullptr;
        if (!row)
            return;
        owner_->selectForMenu(id);
        platform::popUpContextMenu_forView(row->contextual_menu, this);
    }
    void keyDown(const NSEvent* event) override
    {
        if (event->keyCode() == kDeleteKeyCode)
            owner_->remove_export();
        else
            NSView::keyDown(event);
    }

private:
    UInt32 rowUnder(const NSEvent* event) const
    {
        return owner_->rowAt(convertPoint_fromView(event->locationInWindow(), nullptr));
    }

    KQExportListWindowController* owner_;
};

KQExportListWindowController* KQExportListWindowController::sharedManager()
{
    if (!sharedController)
        sharedController = new KQExportListWindowController(NSWindowController_mutliple_progress_WX::sharedManager());
    return sharedController;
}

KQExportListWindowController* KQExportListWindowController::existingSharedManager()
{
    return sharedController;
}

void KQExportListWindowController::showForExports()
{
    auto* list = NSWindowController_mutliple_progress_WX::sharedManager();
    list->addObserver([list] {
        if (!sharedController && !list->rows().empty())
            sharedManager();
    });
}

KQExportListWindowController::KQExportListWindowController(NSWindowController_mutliple_progress_WX* list) : list_(list)
{
    makeWindow();
    observer_ = list_->addObserver([this] { update(); });
    update();
}

KQExportListWindowController::~KQExportListWindowController()
{
    list_->removeObserver(observer_);
    if (appearance_) {
        appearance_->invalidate();
        appearance_->release();
    }
    for (auto& [id, row] : rows_) {
        for (NSView* view : viewsOf(row))
            view->release();
        row.contextual_menu->release();
    }
    if (table_)
        table_->release();
    if (sharedController == this)
        sharedController = nullptr;
}

long KQExportListWindowController::defaultWindowType() const
{
    return MULTIPLE_PROGRESS_WINDOW;
}

void KQExportListWindowController::makeWindow()
{
    auto* window = new KQWindow(NSMakeRect(0, 0, kWidth, kMinimumHeight * 2),
                                NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskMiniaturizable |
                                    NSWindowStyleMaskResizable);
    window->setTitle(KQTranslate(CFSTR("Movie exports"), CFSTR("title of the export list window")));
    window->setReleasedWhenClosed(false);
    window->setContentMinSize(NSMakeSize(kWidth, kMinimumHeight));
    window->setContentMaxSize(NSMakeSize(kWidth, 100000));
    window->setDelegate(this);
    initWithWindow(window);
    window->release();

    auto* scroll = new NSScrollView(NSMakeRect(0, 0, kWidth, kMinimumHeight * 2));
    scroll->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    scroll->setHasVerticalScroller(true);
    table_ = new NSTableView_export(NSMakeRect(0, 0, kWidth, kMinimumHeight * 2), this);
    scroll->setDocumentView(table_);
    NSWindow_setContentView(window, scroll);
    scroll->release();
    NSWindow_center(window);
}

NSCell_ExportMovie_WX KQExportListWindowController::makeRow(UInt32 exportId)
{
    const ExportListRow& model = *list_->row(exportId);
    NSCell_ExportMovie_WX row;
    row.contextual_menu = new NSMenu(CFSTR("Export contextual menu"));
    addMenuItem(row.contextual_menu, KQTranslate(CFSTR("Pause"), CFSTR("")), kPauseAction, kPauseTag, this);
    addMenuItem(row.contextual_menu, KQTranslate(CFSTR("Cancel"), CFSTR("")), kCancelAction, kCancelTag, this);
    addMenuItem(row.contextual_menu, KQTranslate(CFSTR("Show in Finder"), CFSTR("exported file")), kRevealAction,
                kRevealTag, this);
    addMenuItem(row.contextual_menu, f_localizeWithComment(CFSTR("Remove"), CFSTR("remove export from window")),
                kRemoveAction, kRemoveTag, this);
    if (model.flatten)
        addMenuItem(row.contextual_menu, KQTranslate(CFSTR("Flatten"), CFSTR("export does not ")), kFlattenAction,
                    kFlattenTag, this);
    const CFStringRef startNow = KQTranslate(CFSTR("Start now"), CFSTR("export waiting for the processor"));
    addMenuItem(row.contextual_menu, startNow, kStartAction, kStartTag, this);

    row.background = new ExportRowBackground(NSZeroRect);
    row.icon_view = new NSImageView(NSZeroRect);
    row.file_icon = platform::iconForFile(model.path);
    row.action_text = makeLabel(10);
    row.action_text->setStringValue(utf8(model.name).get());
    row.progress_bar = new NSProgressIndicator(NSZeroRect);
    row.progress_bar->setMinValue(0);
    row.progress_bar->setMaxValue(100);
    row.explanation_text = makeLabel(8);
    row.pause_button = makeRowButton(CFSTR("progressPause"), NSButtonTypePushOnPushOff, kPauseAction, this);
    row.pause_button->setState(NSControlStateValueOn);
    row.cancel_button =
        makeRowButton(CFSTR("NSStopProgressFreestandingTemplate"), NSButtonTypeMomentaryPushIn, kCancelAction, this);
    row.reveal_button =
        makeRowButton(CFSTR("NSRevealFreestandingTemplate"), NSButtonTypeMomentaryPushIn, kRevealAction, this);
    row.start_button = makeRowButton(CFSTR("exportStartNow"), NSButtonTypeMomentaryPushIn, kStartAction, this);
    row.start_button->setToolTip(startNow);
    for (NSView* view : viewsOf(row)) {
        view->setMenu(row.contextual_menu);
        table_->addSubview(view);
    }
    return row;
}

void KQExportListWindowController::place(const NSCell_ExportMovie_WX& row, size_t index) const
{
    const CGFloat top = static_cast<CGFloat>(index) * kRowHeight;
    row.background->setFrame(NSMakeRect(0, top, kWidth, kRowHeight));
    row.icon_view->setFrame(NSMakeRect(2, top + 2, 40, 40));
    row.action_text->setFrame(NSMakeRect(48, top + 2, 347, 14));
    row.progress_bar->setFrame(NSMakeRect(48, top + 18, 327, 12));
    row.explanation_text->setFrame(NSMakeRect(48, top + 32, 347, 11));
    row.pause_button->setFrame(NSMakeRect(388, top + 16, 14, 14));
    row.cancel_button->setFrame(NSMakeRect(408, top + 16, 14, 14));
    row.reveal_button->setFrame(NSMakeRect(408, top + 16, 14, 14));
    row.start_button->setFrame(NSMakeRect(368, top + 16, 14, 14));
}

void KQExportListWindowController::show(const NSCell_ExportMovie_WX& row, UInt32 exportId) const
{
    const ExportListRow& model = *list_->row(exportId);
    const bool selected = selection_.contains(exportId);
    static_cast<ExportRowBackground*>(row.background)->setSelected(selected);
    row.action_text->setTextColor(selected ? NSColor::whiteColor() : NSColor::blackColor());
    row.explanation_text->setTextColor(selected ? NSColor::whiteColor()
                                                : NSColor::colorWithDeviceRed_green_blue_alpha(0.45, 0.45, 0.45, 1));
    row.explanation_text->setStringValue(utf8(model.text).get());
    row.icon_view->setImage(model.caution  ? NSImage::imageNamed(CFSTR("NSCaution"))
                            : row.file_icon ? row.file_icon.get()
                                            : NSImage::imageNamed(CFSTR("exportMovieFile")));
    if (model.barIndeterminate != row.progress_bar->isIndeterminate())
        row.progress_bar->setIndeterminate(model.barIndeterminate);
    row.progress_bar->setDoubleValue(model.bar);
    row.cancel_button->setHidden(!model.cancelShown);
    row.reveal_button->setHidden(!model.revealShown);
    row.pause_button->setHidden(!model.pauseShown);
    row.start_button->setHidden(!model.startShown);
    row.pause_button->setState(model.pauseOn ? NSControlStateValueOn : NSControlStateValueOff);
    row.pause_button->setImage(NSImage::imageNamed(model.pauseOn ? CFSTR("progressPause")
                                                                 : CFSTR("NSRefreshFreestandingTemplate")));

    NSMenu* menu = row.contextual_menu;
    itemWithTag(menu, kPauseTag)->setEnabled(model.pauseShown);
    itemWithTag(menu, kPauseTag)->setState(model.pauseOn ? NSControlStateValueOff : NSControlStateValueOn);
    itemWithTag(menu, kCancelTag)->setEnabled(model.cancelShown);
    itemWithTag(menu, kRevealTag)->setEnabled(model.revealShown);
    itemWithTag(menu, kRemoveTag)->setEnabled(!model.pauseShown);
    itemWithTag(menu, kStartTag)->setEnabled(model.startShown);
    if (NSMenuItem* flatten = itemWithTag(menu, kFlattenTag)) {
        flatten->setEnabled(model.cancelShown);
        flatten->setState(model.flatten.value_or(false) ? NSControlStateValueOn : NSControlStateValueOff);
    }
}

void KQExportListWindowController::update()
{
    const std::vector<ExportListRow>& model = list_->rows();
    // Views of rows that have left the list go from the main queue: one of them may be handling
    // the very event that removed its row.
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (list_->row(it->first)) {
            ++it;
            continue;
        }
        NSCell_ExportMovie_WX gone = it->second;
        for (NSView* view : viewsOf(gone))
            view->setHidden(true);
        selection_.erase(it->first);
        it = rows_.erase(it);
        dispatch_async_main([gone] {
            for (NSView* view : viewsOf(gone)) {
                view->removeFromSuperview();
                view->release();
            }
            gone.contextual_menu->release();
        });
    }
    bool added = false;
    bool bringToFront = false;
    for (size_t index = 0; index < model.size(); ++index) {
        const ExportListRow& entry = model[index];
        auto found = rows_.find(entry.exportId);
        if (found == rows_.end()) {
            found = rows_.emplace(entry.exportId, makeRow(entry.exportId)).first;
            added = true;
            bringToFront = bringToFront || entry.shown;
        }
        if (entry.complete && !entry.caution && !found->second.completed_icon) {
            found->second.file_icon = platform::iconForFile(entry.path);
            found->second.completed_icon = true;
        }
        place(found->second, index);
        show(found->second, entry.exportId);
    }
    auto* scroll = NSView_enclosingScrollView(table_);
    const CGFloat height = std::max<CGFloat>(static_cast<CGFloat>(model.size()) * kRowHeight,
                                             scroll ? scroll->documentVisibleRect().size.height : 0);
    table_->setFrame(NSMakeRect(0, 0, kWidth, height));
    if (added) {
        if (scroll)
            scroll->scrollDocumentRectToVisible(NSMakeRect(0, height - kRowHeight, kWidth, kRowHeight));
        scheduleAppearance(bringToFront);
    }
}

bool KQExportListWindowController::windowShouldClose(NSWindow* sender)
{
    sender->orderOut();
    return false;
}

void KQExportListWindowController::scheduleAppearance(bool bringToFront)
{
    bringToFront_ = bringToFront_ || bringToFront;
    if (appearance_)
        return;
    appearance_ = NSTimer::scheduledTimerWithTimeInterval(kAppearanceDelay, false, [this](NSTimer*) {
        appearance_->release();
        appearance_ = nullptr;
        auto* shown = static_cast<KQWindow*>(window());
        const bool toFront = std::exchange(bringToFront_, false);
        if (shown->isVisible() && !toFront)
            return;
        shown->makeKeyAndOrderFront();
    });
    appearance_->retain();
}

const NSCell_ExportMovie_WX* KQExportListWindowController::rowViews(UInt32 exportId) const
{
    auto found = rows_.find(exportId);
    return found == rows_.end() ? nullptr : &found->second;
}

void KQExportListWindowController::selectRow(UInt32 exportId, bool extend)
{
    if (!extend)
        selection_.clear();
    if (exportId && extend && selection_.contains(exportId))
        selection_.erase(exportId);
    else if (exportId)
        selection_.insert(exportId);
    update();
}

void KQExportListWindowController::selectForMenu(UInt32 exportId)
{
    if (!selection_.contains(exportId))
        selectRow(exportId, false);
}

UInt32 KQExportListWindowController::rowAt(NSPoint point) const
{
    const std::vector<ExportListRow>& model = list_->rows();
    if (point.y < 0)
        return 0;
    const auto index = static_cast<size_t>(point.y / kRowHeight);
    return index < model.size() ? model[index].exportId : 0;
}

void KQExportListWindowController::remove_export()
{
    const std::set<UInt32> selected = std::exchange(selection_, {});
    list_->remove_export(selected);
}

UInt32 KQExportListWindowController::rowOf(NSObject* sender) const
{
    for (const auto& [id, row] : rows_) {
        if (sender == row.cancel_button || sender == row.pause_button || sender == row.reveal_button ||
            sender == row.start_button)
            return id;
        for (NSInteger i = 0; i < row.contextual_menu->numberOfItems(); ++i) {
            if (sender == row.contextual_menu->itemAtIndex(i))
                return id;
        }
    }
    return 0;
}

void KQExportListWindowController::reveal(UInt32 exportId) const
{
    const ExportListRow* row = list_->row(exportId);
    if (!row || row->path.empty()) {
        platform::developerLog(platform::LogLevel::Note, kModule, "reveal_file: Missing path");
        return;
    }
    platform::selectFileInFileViewer(row->path);
}

bool KQExportListWindowController::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    const UInt32 id = rowOf(sender);
    if (CFEqual(action, kCancelAction)) {
        list_->cancel_progress(id);
    } else if (CFEqual(action, kPauseAction)) {
        // The button has turned its state already; the menu item shows the state before the choice.
        auto* item = dynamic_cast<NSMenuItem*>(sender);
        const bool resume = item ? item->state() == NSControlStateValueOn
                                 : rowViews(id) && rowViews(id)->pause_button->state() == NSControlStateValueOn;
        list_->pause_progress(id, !resume);
    } else if (CFEqual(action, kRevealAction)) {
        if (id)
            reveal(id);
        else
            platform::developerLog(platform::LogLevel::Note, kModule, "reveal_file: Reveal not found");
    } else if (CFEqual(action, kRemoveAction)) {
        remove_export();
    } else if (CFEqual(action, kFlattenAction)) {
        list_->flatten_export(id);
    } else if (CFEqual(action, kStartAction)) {
        list_->start_export_now(id);
    } else {
        return KQWindowController::tryToPerform_with(action, sender);
    }
    return true;
}
