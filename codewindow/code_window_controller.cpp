#include "codewindow/code_window_controller.h"
#include "codewindow/html_export_controller.h"
#include "ui/named_actions.h"

#include "codewindow/code_area_control.h"
#include "codewindow/code_button.h"
#include "codewindow/code_coding_target.h"
#include "codewindow/code_window_document.h"
#include "codewindow/coding_engine.h"
#include "codewindow/coding_target.h"
#include "codewindow/legacy/code_input_keys.h"
#include "codewindow/legacy/code_input_messages.h"
#include "core/cocoa_support.h"
#include "core/flags.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "model/capture/recorder_state.h"
#include "movie/movie_control.h"
#include "objects/mode_flash.h"
#include "objects/older_timeline.h"
#include "objects/self_disposing_notice.h"
#include "platform/appkit/services/array_controller.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/services/bindings.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/event.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/controls/toolbar.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/number.h"
#include "platform/toolbox/events.h"
#include "ui/preferences/preference_store.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CFTypeID kCodeWindowControllerTypeID = 0x43574354;   // 'CWCT'

constexpr UInt16 kKeyTab = 48;
constexpr UInt16 kKeyEscape = 53;
constexpr UInt16 kKeyDownArrow = 125;
constexpr UInt16 kKeyUpArrow = 126;

constexpr CGFloat kContentWidth = 600;
constexpr CGFloat kContentHeight = 420;
constexpr CGFloat kStatusBarHeight = 24;   // the window's bottom border
constexpr CGFloat kModesBarHeight = 36;


// Posted by the recorders, from any sender.
const CFStringRef kRecorderDidStart = CFSTR("RECORDER_didStart_notification");
const CFStringRef kRecorderDidStop = CFSTR("RECORDER_didStop_notification");
const CFStringRef kRecorderDidPause = CFSTR("RECORDER_didPause_notification");
// Posted by the grabber as its recording starts and ends.
const CFStringRef kGrabberDidStart = CFSTR("GRABBER_didStart_notification");
const CFStringRef kGrabberDidStop = CFSTR("GRABBER_didStop_notification");

const CFStringRef kMergeKey = CFSTR("mergeInstancesDuringCoding");
const CFStringRef kHoveredKey = CFSTR("p_buttonHoveredOver");
const CFStringRef kLinkVisibilityKey = CFSTR("p_linkVisibilityMode");
const CFStringRef kOpacityKey = CFSTR("p_windowOpacity");
int kMergeContext;
int kHoveredContext;
int kLinkVisibilityContext;
int kOpacityContext;

bool rectsIntersect(const NSRect& a, const NSRect& b)
{
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

// Whether some screen shows part of the frame.
bool isOnAScreen(const NSRect& frame)
{
    for (const platform::ScreenFrames& screen : platform::screens().screens())
        if (rectsIntersect(frame, screen.frame))
            return true;
    return false;
}

void centreOnMainScreen(NSWindow* window)
{
    const std::vector<platform::ScreenFrames> screens = platform::screens().screens();
    if (screens.empty())
        return;
    const NSRect visible = screens.front().visibleFrame;
    const NSSize size = window->frame().size;
    window->setFrameOrigin(NSMakePoint(visible.origin.x + (visible.size.width - size.width) / 2,
                                       visible.origin.y + (visible.size.height - size.height) / 2));
}

CFRef<CFStringRef> concatenated(std::initializer_list<CFStringRef> parts)
{
    CFMutableStringRef text = CFStringCreateMutable(nullptr, 0);
    for (CFStringRef part : parts)
        if (part)
            CFStringAppend(text, part);
    return CFRef<CFStringRef>::adopt(text);
}

CFRef<CFStringRef> trimmed(CFStringRef text)
{
    if (!text)
        return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, "", kCFStringEncodingUTF8));
    CFMutableStringRef copy = CFStringCreateMutableCopy(nullptr, 0, text);
    CFStringTrimWhitespace(copy);
    return CFRef<CFStringRef>::adopt(copy);
}

}  // namespace

// ---- The window ----

const CFStringRef KQCodeWindowLevelChangedNotification = CFSTR("KQCodeWindowLevelChangedNotification");

void CodeWindow_XB::setLevel(NSInteger level)
{
    NSWindow::setLevel(level);
    NSNotificationCenter::defaultCenter()->postNotificationName(KQCodeWindowLevelChangedNotification, this);
}

void CodeWindow_XB::keyDown(const NSEvent* event)
{
    auto* controller = dynamic_cast<CodeWindowController_XB*>(NSWindowController::controllerOfWindow(this));
    CodeAreaControl_XB* area = controller ? controller->p_codeArea() : nullptr;
    if (area && area->p_isCoding() && event->keyCode() == kKeyTab) {
        controller->keyDown(event);
        return;
    }
    KQWindow::keyDown(event);
}

// ---- Life cycle ----

CodeWindowController_XB::CodeWindowController_XB()
{
    initWithWindow(nullptr);
    m_buttonArrayController = new NSArrayController;
    m_linkArrayController = new NSArrayController;
    for (NSArrayController* controller : {m_buttonArrayController, m_linkArrayController})
        controller->setAvoidsEmptySelection(false);
}

CodeWindowController_XB::~CodeWindowController_XB()
{
    exitFullScreen();
    if (isWindowLoaded() && window()->toolbar())
        for (const CFRef<NSToolbarItem*>& item : window()->toolbar()->items()) {
            item->setTarget(nullptr);
            if (auto* creating = dynamic_cast<CodeButtonCreatingButton_XB*>(item->view()))
                creating->setP_delegate(nullptr);
        }
    prv_stopObservingRecorders();
    prv_stopObservingForValidation();
    setP_codeArea(nullptr);
    setDocument(nullptr);
    unbind(m_buttonArrayController, NSContentArrayBinding);
    unbind(m_linkArrayController, NSContentArrayBinding);
    m_buttonArrayController->release();
    m_linkArrayController->release();
    if (m_statusBar)
        m_statusBar->release();
}

CFTypeID CodeWindowController_XB::typeID() const
{
    return kCodeWindowControllerTypeID;
}

const NSKeyValueKeys& CodeWindowController_XB::keyValueKeys() const
{
    static const NSKeyValueKeys keys = [] {
        NSKeyValueKeys table;
        table.add("document", [](const NSObject& object) {
            return CFRef<CFTypeRef>::retain(static_cast<NSObject*>(
                dynamic_cast<const CodeWindowController_XB&>(object).document()));
        });
        table.property("p_mode", &CodeWindowController_XB::p_mode, &CodeWindowController_XB::setP_mode);
        return table;
    }();
    return keys;
}

CodeWindowDocument_XB* CodeWindowController_XB::document() const
{
    return dynamic_cast<CodeWindowDocument_XB*>(NSWindowController::document());
}

void CodeWindowController_XB::setDocument(NSDocument* newDocument)
{
    auto* codeDocument = dynamic_cast<CodeWindowDocument_XB*>(newDocument);
    if (newDocument && !codeDocument) {
        core::cocoa::assertionFailed("!document || [document isKindOfClass:[CodeWindowDocument_XB class]]");
        return;
    }
    if (observedDocument_) {
        removeObserver_forKeyPath_context(observedDocument_, this, kMergeKey, &kMergeContext);
        removeObserver_forKeyPath_context(observedDocument_, this, kLinkVisibilityKey, &kLinkVisibilityContext);
        removeObserver_forKeyPath_context(observedDocument_, this, kOpacityKey, &kOpacityContext);
    }
    {
        NSKeyValueChangeScope change(this, CFSTR("document"));
        NSWindowController::setDocument(newDocument);
    }
    observedDocument_ = codeDocument;
    if (observedDocument_) {
        const auto options = NSKeyValueObservingOptionNew | NSKeyValueObservingOptionInitial;
        addObserver_forKeyPath_options_context(observedDocument_, this, kMergeKey, options, &kMergeContext);
        addObserver_forKeyPath_options_context(observedDocument_, this, kLinkVisibilityKey, options,
                                               &kLinkVisibilityContext);
        addObserver_forKeyPath_options_context(observedDocument_, this, kOpacityKey, options, &kOpacityContext);
    }
    if (isWindowLoaded())
        prv_bindArrayControllers();
}

void CodeWindowController_XB::loadWindow()
{
    auto* window = new CodeWindow_XB(NSMakeRect(0, 0, kContentWidth, kContentHeight),
                                     NSWindowStyleMaskTitled | NSWindowStyleMaskClosable |
                                         NSWindowStyleMaskMiniaturizable | NSWindowStyleMaskResizable);
    window->setReleasedWhenClosed(false);
    auto* content = new NSView(NSMakeRect(0, 0, kContentWidth, kContentHeight));
    NSWindow_setContentView(window, content);
    content->release();

    auto* bar = new NSView(NSMakeRect(0, kContentHeight - kModesBarHeight, kContentWidth, kModesBarHeight));
    bar->setAutoresizingMask(NSViewMinYMargin | NSViewWidthSizable);
    content->addSubview(bar);
    bar->release();
    prv_makeViewItems(bar);

    scrollView_ = new NSScrollView(
        NSMakeRect(0, kStatusBarHeight, kContentWidth, kContentHeight - kStatusBarHeight - kModesBarHeight));
    scrollView_->setHasVerticalScroller(true);
    scrollView_->setHasHorizontalScroller(true);
    scrollView_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    content->addSubview(scrollView_);
    scrollView_->release();

    m_statusBar = new NSTextField(NSMakeRect(0, 2, kContentWidth, kStatusBarHeight - 4));
    m_statusBar->setEditable(false);
    m_statusBar->setSelectable(false);
    m_statusBar->setBezeled(false);
    m_statusBar->setDrawsBackground(false);
    m_statusBar->setAlignment(NSTextAlignmentCenter);
    m_statusBar->setAutoresizingMask(NSViewWidthSizable | NSViewMaxYMargin);
    content->addSubview(m_statusBar);

    auto* area = new CodeAreaControl_XB(scrollView_->bounds());
    scrollView_->setDocumentView(area);

    setWindow(window);
    window->release();   // the controller holds it
    window->setDelegate(this);
    setP_codeArea(area);
    area->release();
    prv_makeToolbar();
    window->awakeFromNib();
}

void CodeWindowController_XB::windowDidLoad()
{
    NSWindow* window = this->window();
    prv_bindArrayControllers();
    centreOnMainScreen(window);
    if (CodeWindowDocument_XB* doc = document()) {
        const NSRect remembered = doc->p_rememberedWindowFrame();
        if (!(remembered == NSZeroRect) && isOnAScreen(remembered))
            window->setFrame_display(remembered, false);
        window->setAlphaValue(doc->p_windowOpacity());
    }
    if (opacityItem_)
        opacityItem_->setWindow(window);
    prv_bindViewItems();
    synchronizeWindowTitleWithDocumentName();
    setP_mode(document() && document()->p_isReadOnly() ? CodeWindowModeReport_XB : CodeWindowModeEdit_XB);
    prv_updateModesControl();
    static_cast<CodeWindow_XB*>(window)->setWindowType(CODE_WINDOW_2);
    prv_observeRecorders();
    prv_observeForValidation();
    prv_validateToolbarItems();
    if (g_CAPTURING_HD)
        switchToMode_affectFrontTimeline(CodeWindowModeCapture_XB, true);
    window->setNextResponder(this);
    prv_askAboutScriptsOnceShown();
}

// A window read from a file asks about its buttons' scripts as soon as it shows, before any press.
void CodeWindowController_XB::prv_askAboutScriptsOnceShown()
{
    const NSInteger number = window()->windowNumber();
    dispatch_async_main([number] {
        auto* controller = dynamic_cast<CodeWindowController_XB*>(
            NSWindowController::controllerOfWindow(NSWindow::windowWithWindowNumber(number)));
        if (CodeWindowDocument_XB* doc = controller ? controller->document() : nullptr)
            doc->askWhetherScriptsMayRun();
    });
}

void CodeWindowController_XB::prv_observeRecorders()
{
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    recorderTokens_ = {
        center->addObserver(kRecorderDidStart, nullptr, [this](const NSNotification&) { prv_captureDidStart(); }),
        center->addObserver(kRecorderDidStop, nullptr, [this](const NSNotification&) { prv_captureDidFinish(); }),
        center->addObserver(kRecorderDidPause, nullptr, [this](const NSNotification&) { prv_captureDidPause(); }),
        center->addObserver(kGrabberDidStart, nullptr, [this](const NSNotification&) { prv_captureDidStart(); }),
        center->addObserver(kGrabberDidStop, nullptr, [this](const NSNotification&) { prv_captureDidFinish(); }),
    };
}

void CodeWindowController_XB::prv_stopObservingRecorders()
{
    for (NSNotificationCenter::Token& token : recorderTokens_) {
        NSNotificationCenter::defaultCenter()->removeObserver(token);
        token = 0;
    }
}

void CodeWindowController_XB::prv_captureDidStart()
{
    switchToMode_affectFrontTimeline(CodeWindowModeCapture_XB, true);
}

// A read-only document cannot go back to edit mode: it takes report mode, as when it opened.
void CodeWindowController_XB::prv_captureDidFinish()
{
    if (m_mode != CodeWindowModeCapture_XB)
        return;
    const bool readOnly = document() && document()->p_isReadOnly();
    switchToMode_affectFrontTimeline(readOnly ? CodeWindowModeReport_XB : CodeWindowModeEdit_XB, true);
}

void CodeWindowController_XB::prv_captureDidPause()
{
    if (Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Capture"), CFSTR("Close_code_for_pause_or_resume")))
        f_enterAllActiveCodeButtons(true);
}

bool CodeWindowController_XB::windowShouldClose(NSWindow*)
{
    CodeWindowDocument_XB* doc = document();
    return !doc || doc->shouldCloseWindowController(this);
}

// Active buttons stay unentered: closing writes no instances.
void CodeWindowController_XB::windowWillClose(NSWindow*)
{
    exitFullScreen();
    htmlExportController_.reset();
    prv_stopObservingRecorders();
    prv_stopObservingForValidation();
    setP_codeArea(nullptr);
}

void CodeWindowController_XB::prv_bindArrayControllers()
{
    CodeWindowDocument_XB* doc = document();
    if (!doc) {
        unbind(m_buttonArrayController, NSContentArrayBinding);
        unbind(m_linkArrayController, NSContentArrayBinding);
        return;
    }
    bind_toObject_withKeyPath_options(m_buttonArrayController, NSContentArrayBinding, doc, CFSTR("p_codeButtons"),
                                      nullptr);
    bind_toObject_withKeyPath_options(m_linkArrayController, NSContentArrayBinding, doc, CFSTR("p_codeButtonLinks"),
                                      nullptr);
}

// ---- The button area ----

CodeAreaControl_XB* CodeWindowController_XB::p_codeArea()
{
    window();
    return m_codeArea;
}

void CodeWindowController_XB::setP_codeArea(CodeAreaControl_XB* area)
{
    if (area == m_codeArea)
        return;
    if (m_codeArea) {
        prv_unbindCodeArea();
        m_codeArea->release();
    }
    m_codeArea = area;
    if (m_codeArea) {
        m_codeArea->retain();
        prv_bindCodeArea();
    }
    if (keysItem_)
        keysItem_->setP_codeArea(m_codeArea);
    if (m_codeArea && linkItem_)
        m_codeArea->setP_highlighter(linkItem_->p_highlighter());
}

void CodeWindowController_XB::prv_bindCodeArea()
{
    m_codeArea->setCodeWindowController(this);
    struct Binding {
        CFStringRef name;
        NSObject* observed;
        CFStringRef keyPath;
    };
    const Binding bindings[] = {
        {CFSTR("p_codeButtons"), m_buttonArrayController, CFSTR("arrangedObjects")},
        {CFSTR("p_codeButtonSelectionIndexes"), m_buttonArrayController, CFSTR("selectionIndexes")},
        {CFSTR("p_buttonLinks"), m_linkArrayController, CFSTR("arrangedObjects")},
        {CFSTR("p_buttonLinkSelectionIndexes"), m_linkArrayController, CFSTR("selectionIndexes")},
        {CFSTR("backgroundColor"), this, CFSTR("document.backgroundColor")},
        {CFSTR("backgroundImage"), this, CFSTR("document.backgroundImage")},
        {CFSTR("backgroundImageFillType"), this, CFSTR("document.backgroundImageFillType")},
        {CFSTR("showIPadGuides"), this, CFSTR("document.showIPadGuides")},
    };
    for (const Binding& binding : bindings)
        m_codeArea->bind_toObject_withKeyPath_options(binding.name, binding.observed, binding.keyPath, nullptr);
    addObserver_forKeyPath_options_context(m_codeArea, this, kHoveredKey, 0, &kHoveredContext);
}

void CodeWindowController_XB::prv_unbindCodeArea()
{
    removeObserver_forKeyPath_context(m_codeArea, this, kHoveredKey, &kHoveredContext);
    for (const char* name : {"p_codeButtons", "p_codeButtonSelectionIndexes", "p_buttonLinks",
                             "p_buttonLinkSelectionIndexes", "backgroundColor", "backgroundImage",
                             "backgroundImageFillType", "showIPadGuides"}) {
        CFRef<CFStringRef> key = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, name, kCFStringEncodingUTF8));
        m_codeArea->unbind(key.get());
    }
    m_codeArea->setCodeWindowController(nullptr);
}

NSObject* CodeWindowController_XB::inspectorFocusOwner()
{
    return p_codeArea();
}

void CodeWindowController_XB::observeValueForKeyPath_ofObject_change_context(CFStringRef, NSObject*,
                                                                             CFDictionaryRef change, void* context)
{
    if (context == &kHoveredContext) {
        prv_updateStatusBarForHoveredButton();
        return;
    }
    if (context == &kLinkVisibilityContext || context == &kOpacityContext) {
        prv_bindViewItems();
        return;
    }
    if (context == &kMergeContext && m_codeArea) {
        if (auto* target = dynamic_cast<CodeCodingTarget_XB*>(m_codeArea->p_codingTarget()))
            target->setMergeOverlappingInstances(document() && document()->mergeInstancesDuringCoding());
    }
}

void CodeWindowController_XB::prv_updateStatusBarForHoveredButton()
{
    if (!m_statusBar || !m_codeArea)
        return;
    CWButton* button = m_codeArea->p_buttonHoveredOver();
    if (!button) {
        m_statusBar->setStringValue(CFSTR(""));
        return;
    }
    CFRef<CFStringRef> group = trimmed(button->p_secondaryName());
    const bool showGroup = button->p_codeButtonType() == CWButtonType_Label && CFStringGetLength(group.get()) > 0;
    CFRef<CFStringRef> identifier = trimmed(button->p_identifier());
    CFRef<CFStringRef> identifierPart;
    if (CFStringGetLength(identifier.get()) > 0)
        identifierPart = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR(" (%@)"), identifier.get()));
    CFRef<CFStringRef> line = concatenated({showGroup ? button->p_secondaryName() : nullptr,
                                            showGroup ? CFSTR(" \u25B8 ") : nullptr, button->p_primaryName(),
                                            identifierPart.get()});
    m_statusBar->setStringValue(line.get());
}

// ---- Buttons ----

void CodeWindowController_XB::f_setActivated_forButton_sendCommsMessage(bool activate, CWButton* button, bool send)
{
    m_blockComms = !send;
    if (CodeAreaControl_XB* area = p_codeArea())
        area->f_setActivated_forButton(activate, button);
    m_blockComms = false;
}

void CodeWindowController_XB::f_enterAllActiveCodeButtons(bool send)
{
    m_blockComms = !send;
    if (CodeAreaControl_XB* area = p_codeArea())
        area->f_enterAllActiveButtons();
    if (!m_blockComms)
        COMM__send_TAB_to_Code_Input_Windows();
    m_blockComms = false;
}

// Other copies press or release the button of the same name.
void CodeWindowController_XB::prv_communicationsSendToggle_ofButton(const NSNotification& notification)
{
    if (m_blockComms || !m_codeArea || notification.object() != m_codeArea || !notification.userInfo())
        return;
    auto* button = static_cast<CWButton*>(const_cast<void*>(CFDictionaryGetValue(notification.userInfo(), CFSTR("codeButton"))));
    const void* activated = CFDictionaryGetValue(notification.userInfo(), CFSTR("wasActivated"));
    if (!button)
        return;
    const CGRect frame = button->p_frame();
    const auto truncated = [](CGFloat value) { return static_cast<SInt16>(std::clamp<CGFloat>(std::trunc(value), -32768, 32767)); };
    const Rect rect{truncated(frame.origin.y), truncated(frame.origin.x), truncated(frame.origin.y + frame.size.height),
                    truncated(frame.origin.x + frame.size.width)};
    COMM__send_Code_message(button->p_primaryName(), activated == kCFBooleanTrue, rect);
}

bool CodeWindowController_XB::applyLabelDuringCoding_group_identifier(CFStringRef label, CFStringRef group,
                                                                      CFStringRef identifier)
{
    CodeAreaControl_XB* area = p_codeArea();
    return area && area->applyLabelDuringCoding_group_identifier(label, group, identifier);
}

void CodeWindowController_XB::moveButtonToFront(CWButton* button)
{
    prv_moveButton_toFront(button, true);
}

void CodeWindowController_XB::moveButtonToBack(CWButton* button)
{
    prv_moveButton_toFront(button, false);
}

// Scripts move buttons of read-only documents too.
void CodeWindowController_XB::prv_moveButton_toFront(CWButton* button, bool toFront)
{
    CodeAreaControl_XB* area = p_codeArea();
    CodeWindowDocument_XB* doc = document();
    if (!area || !doc)
        return;
    doc->setScriptExecution(true);
    area->prv_moveButton_toFrontOrBack(button, toFront);
    doc->setScriptExecution(false);
}

// ---- The coding target's delegate ----

Timeline_XB* CodeWindowController_XB::f_timelineBeingCoded()
{
    // A capture codes into its own timeline from its start, also while that waits hidden for its
    // first part behind another timeline.
    if (m_mode == CodeWindowModeCapture_XB)
        if (WindowRef capture = CAPTURE__Coding_Timeline_Window())
            if (Timeline_XB* timeline = Timeline_XB::f_timelineWithWindowRef(capture))
                return timeline;
    return Timeline_XB::f_timelineAtFront();
}

double CodeWindowController_XB::f_defaultLeadTimeForCoding() const
{
    CodeWindowDocument_XB* doc = document();
    return doc ? doc->p_defaultLeadTime() : 0;
}

void CodeWindowController_XB::f_codeEndedWithoutInstance(const CWButton* button, CFStringRef)
{
    if (!button || m_toldOfCodeWithoutInstance)
        return;
    m_toldOfCodeWithoutInstance = true;
    Timeline_XB* timeline = f_timelineBeingCoded();
    const bool paused = timeline && !timeline->p_isPlaying();
    CFStringRef why = paused ? CFSTR("no instance, the movie is paused") : CFSTR("no instance, the code has no length");
    const CFRef<CFStringRef> line =
        concatenated({button->p_primaryName(), CFSTR(": "), KQTranslate(why, nullptr)});
    // Over the window that the analyst watches while coding: the coded timeline's movie, else that
    // timeline, else the recorder; the code window when none shows.
    NSWindow* over = KQCodeInputGetWindowToDisplayLabelModeOver307();
    if (!over)
        over = window();
    KQShowNoticeOverWindow(over, kNoticeModeCode, line.get(), 1, 1, 0, over);
}

// ---- Keys ----

bool CodeWindowController_XB::handleKeyDownEvent(const NSEvent* event)
{
    if (!event || event->type() != NSEventTypeKeyDown) {
        core::cocoa::assertionFailed("[event type] == NSKeyDown");
        return false;
    }
    const UInt16 key = event->keyCode();
    if (event->modifierFlags() & NSEventModifierFlagOption) {
        if (key == kKeyUpArrow) {
            handleKeyDown_backwardCycleModes(nullptr);
            return true;
        }
        if (key == kKeyDownArrow) {
            handleKeyDown_forwardCycleModes(nullptr);
            return true;
        }
    }
    if (key == kKeyEscape && isFullScreen() && !(isCoding() && (event->modifierFlags() & NSEventModifierFlagControl))) {
        exitFullScreen();
        return true;
    }
    if (!isCoding())
        return false;
    if (key == kKeyEscape) {
        handleKeyDown_clearActiveButtons(nullptr);
        return true;
    }
    if (key == kKeyTab) {
        handleKeyDown_enterActiveButtons(nullptr);
        return true;
    }
    return false;
}

void CodeWindowController_XB::keyDown(const NSEvent* event)
{
    if (!handleKeyDownEvent(event))
        NSWindowController::keyDown(event);
}

void CodeWindowController_XB::handleTabKey()
{
    if (m_mode == CodeWindowModeEdit_XB)
        return;
    // Label mode's Tab steps through the instances of the front timeline's selected row.
    if (m_mode == CodeWindowModeLabel_XB) {
        TAB__in_front_Timeline__to_next_instance_in_selected_row_and_start_Attached_Movie(GetCurrentKeyModifiers(), false);
        return;
    }
    f_enterAllActiveCodeButtons(true);
}

void CodeWindowController_XB::handleKeyDown_clearActiveButtons(NSObject*)
{
    if (CodeAreaControl_XB* area = p_codeArea())
        area->f_clearAllActiveButtons();
}

void CodeWindowController_XB::handleKeyDown_enterActiveButtons(NSObject*)
{
    f_enterAllActiveCodeButtons(true);
}

void CodeWindowController_XB::handleKeyDown_forwardCycleModes(NSObject*)
{
    cycleToNextMode();
}

void CodeWindowController_XB::handleKeyDown_backwardCycleModes(NSObject*)
{
    cycleToPreviousMode();
}

bool CodeWindowController_XB::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    static constexpr NamedAction<CodeWindowController_XB> kActions[] = {
        {"prv_addNewButton:", &CodeWindowController_XB::prv_addNewButton},
        {"prv_showHTMLExport:", &CodeWindowController_XB::prv_showHTMLExport},
        {"prv_exportCodeReport:", &CodeWindowController_XB::prv_exportCodeReport},
        {"prv_exportLabels:", &CodeWindowController_XB::prv_exportLabels},
        {"prv_massRenameButtons:", &CodeWindowController_XB::prv_massRenameButtons},
        {"prv_showSettingsSheet:", &CodeWindowController_XB::prv_showSettingsSheet},
        {"prv_showInspector:", &CodeWindowController_XB::prv_showInspector},
        {"prv_showMatrix:", &CodeWindowController_XB::prv_showMatrix},
        {"prv_executeScripts:", &CodeWindowController_XB::prv_executeScripts},
        {"prv_enterFullScreen:", &CodeWindowController_XB::prv_enterFullScreen},
    };
    if (performNamedAction<CodeWindowController_XB>(this, kActions, action, sender))
        return true;
    return NSWindowController::tryToPerform_with(action, sender);
}
