// The code window's toolbar: the items that add new code and label buttons to the button area,
// the one that shows the inspector and the one that runs all scripts; the items
// with views in the bar above the button area; validation and the items' actions.
#include "codewindow/code_window_controller.h"

#include "scripting/script_manager.h"
#include "codewindow/button_type_highlighter.h"
#include "codewindow/code_area_control.h"
#include "codewindow/code_window_document.h"
#include "codewindow/coding_target.h"
#include "codewindow/mass_rename.h"
#include "codewindow/legacy/services.h"
#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "objects/info_panel_window.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/controls/toolbar.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"

#include <cmath>
#include <string>
#include <string_view>

namespace {

constexpr NSSize kNewButtonSize{100, 32};
constexpr CGFloat kCreatingButtonSide = 32;
constexpr CGFloat kBarMargin = 8;
constexpr CGFloat kBarGap = 12;
constexpr CGFloat kFreePlaceStep = 10;

struct ToolbarItem {
    const char* name;
    const char* label;
    const char* image;
    const char* action;
    NSInteger tag;
};

constexpr ToolbarItem kItems[] = {
    {"newButton", "Code", "codeButton", "prv_addNewButton:", CWButtonType_Code},
    {"newLabelButton", "Label", "labelButton", "prv_addNewButton:", CWButtonType_Label},
    {"inspector", "Inspector", "icon-info", "prv_showInspector:", 0},
    {"settings", "Settings", "icon-settings", "prv_showSettingsSheet:", 0},
    {"massRename", "Batch Rename", "icon-batch-rename", "prv_massRenameButtons:", 0},
    {"execute", "Execute", "icon-execute", "prv_executeScripts:", 0},
    {"codeReportExport", "Report", "playerReport", "prv_exportCodeReport:", 0},
    {"exportLabels", "Label Tree", "icon-labels", "prv_exportLabels:", 0},
    {"htmlExport", "Share", "icon-share-code", "prv_showHTMLExport:", 0},
    {"fullScreen", "Full Screen", "NSEnterFullScreenTemplate", "prv_enterFullScreen:", 0},
};

CFRef<CFStringRef> cfString(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

NSColor* deviceColorFromHSB(CGFloat hue, CGFloat saturation, CGFloat brightness)
{
    const CGFloat sector = std::fmod(hue * 6, 6);
    const int i = static_cast<int>(sector);
    const CGFloat f = sector - i;
    const CGFloat p = brightness * (1 - saturation);
    const CGFloat q = brightness * (1 - saturation * f);
    const CGFloat t = brightness * (1 - saturation * (1 - f));
    const CGFloat rgb[6][3] = {{brightness, t, p}, {q, brightness, p}, {p, brightness, t},
                               {p, q, brightness}, {t, p, brightness}, {brightness, p, q}};
    return NSColor::colorWithDeviceRed_green_blue_alpha(rgb[i][0], rgb[i][1], rgb[i][2], 1);
}

// The first place, row by row from the top left of the rectangle, where a button of the size
// keeps one step away from every button; the rectangle's top left corner when there is none.
CGPoint freePlace(CFArrayRef buttons, NSRect within, NSSize size)
{
    const auto isFree = [&](CGRect frame) {
        for (const void* value : buttons->values())
            if (CGRectIntersectsRect(CGRectInset(frame, -kFreePlaceStep, -kFreePlaceStep),
                                     static_cast<const CWButton*>(value)->p_frame()))
                return false;
        return true;
    };
    const CGFloat left = std::ceil(within.origin.x / kFreePlaceStep) * kFreePlaceStep;
    const CGFloat top = std::ceil(within.origin.y / kFreePlaceStep) * kFreePlaceStep;
    for (CGFloat y = top; y + size.height <= within.origin.y + within.size.height; y += kFreePlaceStep)
        for (CGFloat x = left; x + size.width <= within.origin.x + within.size.width; x += kFreePlaceStep)
            if (isFree(CGRectMake(x, y, size.width, size.height)))
                return CGPointMake(x, y);
    return CGPointMake(left, top);
}

}  // namespace

void CodeWindowController_XB::prv_makeViewItems(NSView* bar)
{
    const auto identifier = [](const char* name) {
        return cfString(std::string("CodeWindowController_XB.toolbar.") + name);
    };
    modeItem_ = CFRef<CodeWindowModeToolbarItem_XB*>::adopt(new CodeWindowModeToolbarItem_XB(identifier("modes").get()));
    modeItem_->setP_delegate(this);
    linkItem_ = CFRef<CodeWindowLinkVisibilityToolbarItem_XB*>::adopt(
        new CodeWindowLinkVisibilityToolbarItem_XB(identifier("links").get()));
    linkItem_->setModeChangedHandler([this](SInt32 mode, CodeAreaControlHighlighter_XB* highlighter) {
        if (m_codeArea)
            m_codeArea->setP_highlighter(highlighter);
        if (CodeWindowDocument_XB* doc = document(); doc && doc->p_linkVisibilityMode() != mode)
            doc->setP_linkVisibilityMode(mode);
    });
    keysItem_ = CFRef<CodeWindowKeysToolbarItem_XB*>::adopt(new CodeWindowKeysToolbarItem_XB(identifier("keys").get()));
    actionsItem_ = CFRef<_KQViewValidatingToolbarItem*>::adopt(
        XBMakeCodeWindowActionsItem(identifier("actions").get(), this, this));
    matrixItem_ = CFRef<CodeWindowMatrixToolbarItem_XB*>::adopt(
        new CodeWindowMatrixToolbarItem_XB(identifier("matrix").get()));
    matrixItem_->setTarget(this);
    matrixItem_->setAction(CFSTR("prv_showMatrix:"));
    opacityItem_ = CFRef<CodeWindowOpacityToolbarItem_XB*>::adopt(
        new CodeWindowOpacityToolbarItem_XB(identifier("opacity").get()));
    opacityItem_->setOpacityChangedHandler([this](float opacity) {
        if (CodeWindowDocument_XB* doc = document(); doc && doc->p_windowOpacity() != opacity)
            doc->setP_windowOpacity(opacity);
    });

    CGFloat x = kBarMargin;
    for (NSView* view : {static_cast<NSView*>(modeItem_->view()), static_cast<NSView*>(linkItem_->view()),
                         actionsItem_->view(), keysItem_->view(), matrixItem_->view(), opacityItem_->view()}) {
        const NSSize size = view->frame().size;
        view->setFrameOrigin(NSMakePoint(x, std::floor((bar->frame().size.height - size.height) / 2)));
        bar->addSubview(view);
        x += size.width + kBarGap;
    }
}

// The document's link mode and opacity reach their items.
void CodeWindowController_XB::prv_bindViewItems()
{
    CodeWindowDocument_XB* doc = document();
    if (!doc)
        return;
    if (linkItem_)
        linkItem_->setP_linkVisibilityMode(doc->p_linkVisibilityMode());
    if (opacityItem_)
        opacityItem_->setP_windowOpacity(doc->p_windowOpacity());
}

void CodeWindowController_XB::prv_makeToolbar()
{
    const auto toolbar = CFRef<NSToolbar*>::adopt(new NSToolbar(CFSTR("CodeWindowController_XB.toolbar")));
    std::vector<CFRef<CFStringRef>> identifiers;
    for (const ToolbarItem& entry : kItems) {
        identifiers.push_back(cfString(std::string("CodeWindowController_XB.toolbar.") + entry.name));
        const auto item = CFRef<NSToolbarItem*>::adopt(new NSToolbarItem(identifiers.back().get()));
        NSString* label = KQTranslate(cfString(entry.label).get(), nullptr);
        item->setLabel(label);
        item->setPaletteLabel(label);
        item->setImage(NSImage::imageNamed(cfString(entry.image).get()));
        item->setTag(entry.tag);
        item->setTarget(this);
        item->setAction(cfString(entry.action).get());
        // The new-button tools: their view drags a new button out, or shows the buttons of its type.
        if (std::string_view(entry.action) == "prv_addNewButton:") {
            const auto creating = CFRef<CodeButtonCreatingButton_XB*>::adopt(new CodeButtonCreatingButton_XB(
                NSMakeRect(0, 0, kCreatingButtonSide, kCreatingButtonSide), item->image(), entry.tag));
            creating->setP_delegate(this);
            item->setView(creating.get());
        }
        toolbar->addItem(item.get());
    }
    std::vector<CFStringRef> allowed;
    for (const CFRef<CFStringRef>& identifier : identifiers)
        allowed.push_back(identifier.get());
    toolbar->setAllowedItemIdentifiers(allowed);
    window()->setToolbar(toolbar.get());
}

CWButton* CodeWindowController_XB::makeCodeButton(NSInteger tag)
{
    if (tag != CWButtonType_Code && tag != CWButtonType_Label) {
        core::cocoa::assertionFailed("tag == 0 || tag == 1");
        return nullptr;
    }
    CodeAreaControl_XB* area = p_codeArea();
    const CFIndex count = area ? CFArrayGetCount(area->p_codeButtons().get()) : 0;
    CWButton* button = CWButton::init();
    button->setP_primaryName(
        CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("Button %03i"), int(count + 1))).get());
    button->setP_frame(CGRectMake(0, 0, kNewButtonSize.width, kNewButtonSize.height));
    button->setP_showTitle(true);
    button->setP_borderWidth(1);
    button->setP_showIdentifiers(true);
    button->setP_codeButtonType(CWButtonType(tag));
    if (tag == CWButtonType_Code) {
        button->setP_backgroundNSColor(deviceColorFromHSB(0.5694444, 0.7, 0.9));
        button->setP_borderNSColor(NSColor::colorWithDeviceRed_green_blue_alpha(0.15, 0.35, 0.55, 1));
    } else {
        button->setP_backgroundNSColor(NSColor::colorWithDeviceRed_green_blue_alpha(1.0, 0.85, 0, 1));
        button->setP_borderNSColor(NSColor::colorWithDeviceRed_green_blue_alpha(0.6, 0.57, 0.3, 1));
    }
    return button;
}

CWButton* CodeWindowController_XB::makeCodeButton(CodeButtonCreatingButton_XB* sender)
{
    return sender ? makeCodeButton(sender->tag()) : nullptr;
}

void CodeWindowController_XB::codeButtonCreatingButtonBeganClickAndHoldMode(CodeButtonCreatingButton_XB* sender)
{
    if (CodeAreaControl_XB* area = p_codeArea(); area && sender) {
        const auto highlighter = CFRef<KQCodeWindowButtonTypeHighligher*>::adopt(
            new KQCodeWindowButtonTypeHighligher(CWButtonType(sender->tag())));
        area->setP_highlighter(highlighter.get());
    }
}

void CodeWindowController_XB::codeButtonCreatingButtonEndedClickAndHoldMode(CodeButtonCreatingButton_XB*)
{
    if (CodeAreaControl_XB* area = p_codeArea())
        area->setP_highlighter(linkItem_ ? linkItem_->p_highlighter() : nullptr);
}

void CodeWindowController_XB::codeButtonCreatingButtonClicked(CodeButtonCreatingButton_XB* sender)
{
    if (sender)
        addNewButtonOfType(sender->tag());
}

void CodeWindowController_XB::prv_addNewButton(NSObject* sender)
{
    if (auto* item = dynamic_cast<NSToolbarItem*>(sender))
        addNewButtonOfType(item->tag());
}

void CodeWindowController_XB::addNewButtonOfType(NSInteger tag)
{
    CodeAreaControl_XB* area = p_codeArea();
    if (!area || isCoding())
        return;
    const auto button = CFRef<CWButton*>::adopt(makeCodeButton(tag));
    if (!button)
        return;
    NSScrollView* scroller = NSView_enclosingScrollView(area);
    const NSRect visible = scroller ? scroller->documentVisibleRect() : area->bounds();
    button->setP_frame({freePlace(area->p_codeButtons().get(), visible, kNewButtonSize), kNewButtonSize});
    const void* one = button.get();
    area->prv_addObjectsViaBindings(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, &one, 1, &kCFTypeArrayCallBacks)).get());
}

void CodeWindowController_XB::prv_showInspector(NSObject*)
{
    CodeAreaControl_XB* area = p_codeArea();
    if (!area)
        return;
    NSWindow_makeFirstResponder(window(), area);
    window()->makeKeyWindow();
    KQInspectorWindow::sharedInspectorWindow()->orderFront();
}

void CodeWindowController_XB::prv_massRenameButtons(NSObject*)
{
    if (GetCurrentKeyModifiers() & optionKey)
        XBCodeWindowMassRenameSettings::reloadDefaultSettings();
    CodeWindowDocument_XB* doc = document();
    if (!doc)
        return;
    const char* problem = nullptr;
    if (!XBCodeWindowMassRenameSettings::defaultSettings())
        problem = "No button rename settings exist";
    else if (doc->countOfP_codeButtons() == 0)
        problem = "There are no buttons to rename";
    if (problem) {
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(problem));
        platform::prompts().runAlert({CFStringToUTF8(KQTranslate(text.get(), nullptr)), "", {},
                                      platform::AlertStyle::informational, {}});
        return;
    }
    const auto sheet = CFRef<XBCodeWindowButtonRenameSheetController*>::adopt(
        XBCodeWindowButtonRenameSheetController::initWithCodeButtons(doc->p_codeButtons()));
    if (sheet)
        sheet->runModalForWindow(window());
}

void CodeWindowController_XB::prv_showSettingsSheet(NSObject*)
{
    CodeWindowDocument_XB* doc = document();
    if (!doc || settingsSheet_)
        return;
    settingsSheet_ = CFRef<XBCodeWindowSettingsSheetController*>::adopt(XBCodeWindowSettingsSheetController::initWithDocument(doc));
    settingsSheet_->setDelegate(this);
    settingsSheet_->runSheetModalForWindow(window());
}

void CodeWindowController_XB::codeWindowSettingsSheetDidClose(XBCodeWindowSettingsSheetController* controller)
{
    if (controller == settingsSheet_.get())
        dispatch_async_main([held = settingsSheet_] {});   // released after its action returns
    settingsSheet_ = CFRef<XBCodeWindowSettingsSheetController*>();
}

void CodeWindowController_XB::prv_showMatrix(NSObject* sender)
{
    auto* item = dynamic_cast<CodeWindowMatrixToolbarItem_XB*>(sender);
    if (!item) {
        core::cocoa::assertionFailed("[sender isKindOfClass:[CodeWindowMatrixToolbarItem_XB class]]");
        return;
    }
    codeWindowServices().createMatrix(item->p_useCodeWindowInsteadOfTimeline() ? window()->windowRef_() : nullptr);
}

void CodeWindowController_XB::prv_executeScripts(NSObject*)
{
    NSToolbarItem* item = window()->toolbar()->itemWithIdentifier(CFSTR("CodeWindowController_XB.toolbar.execute"));
    if (item)
        item->setEnabled(false);
    script_controller_WX::sharedManager().execute_scripts();
    // With no scripts to run no run starts, and no end of a run will enable the item again.
    if (item && !script_controller_WX::sharedManager().is_executing())
        item->setEnabled(true);
}

// ---- Validation ----

bool CodeWindowController_XB::validateToolbarItem(NSToolbarItem* item)
{
    if (CFStringCompare(item->itemIdentifier(), CFSTR("CodeWindowController_XB.toolbar.execute"), 0) == kCFCompareEqualTo)
        return item->isEnabled() || !script_controller_WX::sharedManager().is_executing();
    if (item == actionsItem_.get()) {
        CodeAreaControl_XB* area = m_codeArea;
        CodeAreaControlCodingTarget_XB* target = area && area->p_isCoding() ? area->p_codingTarget() : nullptr;
        const bool active = target && target->f_hasActivatedButtons();
        const bool undoable = target && target->f_canUndoLastEffectsProcessed();
        auto* control = static_cast<KQSegmentedControl*>(actionsItem_->view());
        for (const CFRef<KQSegment*>& segment : control->segments())
            control->setEnabled_forSegment(segment->tag() == CodeWindowActionReset_XB ? undoable : active, segment.get());
    }
    return true;
}

void CodeWindowController_XB::prv_validateToolbarItems()
{
    if (!isWindowLoaded() || !window()->toolbar())
        return;
    for (const CFRef<NSToolbarItem*>& item : window()->toolbar()->items())
        item->setEnabled(validateToolbarItem(item.get()));
    if (actionsItem_)
        actionsItem_->validate();
}

void CodeWindowController_XB::prv_observeForValidation()
{
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    const auto validate = [this](const NSNotification&) { prv_validateToolbarItems(); };
    validationTokens_ = {
        center->addObserver(UserToggledCodeButtonNotification_XB, nullptr, validate),
        center->addObserver(scriptDidFinishNoticeName(), nullptr, validate),
        center->addObserver(UserToggledCodeButtonNotification_XB, nullptr,
                            [this](const NSNotification& notification) { prv_communicationsSendToggle_ofButton(notification); }),
    };
}

void CodeWindowController_XB::prv_stopObservingForValidation()
{
    for (NSNotificationCenter::Token& token : validationTokens_) {
        NSNotificationCenter::defaultCenter()->removeObserver(token);
        token = 0;
    }
}

void CodeWindowController_XB::segmentedControl_segmentClicked(KQSegmentedControl*, KQSegment* segment)
{
    CodeAreaControl_XB* area = p_codeArea();
    switch (segment->tag()) {
    case CodeWindowActionEnterAll_XB:
        f_enterAllActiveCodeButtons(true);
        break;
    case CodeWindowActionClear_XB:
        if (area)
            area->f_clearAllActiveButtons();
        break;
    case CodeWindowActionReset_XB:
        if (area)
            area->f_undoLastCodingAction();
        break;
    default:
        core::cocoa::assertionFailed("a tag of the actions control");
        return;
    }
    prv_validateToolbarItems();
}
