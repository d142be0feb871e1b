// The button area towards the rest of the program: the inspector, the level of the windows that
// float above the code window, the accessibility elements and the plain operations others call.

#include "codewindow/code_area_control.h"
#include "objects/live_transcription_window.h"
#include "codewindow/code_button_info_mode.h"
#include "codewindow/code_window_controller.h"
#include "codewindow/code_window_document.h"
#include "core/cocoa_support.h"
#include "platform/appkit/services/array_controller.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"

#include <cstring>

// ---- Inspector ----

CodeButtonInspectorMode_XB* CodeAreaControl_XB::inspectorMode()
{
    if (m_outwardLinks.inspectorMode)
        return m_outwardLinks.inspectorMode.get();
    NSArrayController* boundButtonsController = prv_boundArrayControllerForObjectClass("CWButton");
    if (!boundButtonsController) {
        core::cocoa::assertionFailed("boundButtonsController != nil");
        return nullptr;
    }
    auto mode = CFRef<CodeButtonInspectorMode_XB*>::adopt(new CodeButtonInspectorMode_XB);
    mode->setP_delegate(this);
    mode->setP_buttonArrayController(boundButtonsController);
    mode->setWindowLevel(prv_windowLevelAboveSelf());
    m_outwardLinks.inspectorMode = mode;
    return mode.get();
}

KQInspectorMode* CodeAreaControl_XB::willGainFocusOfInspector(KQInspectorWindow*)
{
    return inspectorMode();
}

void CodeAreaControl_XB::codeButtonInspectorWasHidden(CodeButtonInspectorMode_XB*)
{
    if (m_isCoding)
        prv_deselectAllObjects();
}

void CodeAreaControl_XB::prv_showInspectorForObjectClass_newWindowIfNeeded(const char* className,
                                                                           bool newWindowIfNeeded)
{
    if (!className || std::strcmp(className, "CWButton") != 0)
        return;
    if (!inspectorMode())
        return;
    NSWindow* shownIn = window();
    CodeWindowDocument_XB* doc = m_codeWindowController ? m_codeWindowController->document() : nullptr;
    if (shownIn && doc && doc->gainFocus()) {
        NSWindow_makeFirstResponder(shownIn, this);
        shownIn->makeKeyAndOrderFront();
    }
    if (newWindowIfNeeded)
        KQInspectorWindow::sharedInspectorWindow()->orderFront();
}

// ---- Window level ----

NSInteger CodeAreaControl_XB::prv_windowLevelAboveSelf() const
{
    NSWindow* shownIn = window();
    return shownIn ? shownIn->level() + 1 : NSNormalWindowLevel;
}

void CodeAreaControl_XB::prv_windowLevelChanged()
{
    const NSInteger level = window() ? window()->level() : 0;
    for (const auto& [button, transcription] : m_liveTranscriptionWindowsByButton)
        transcription->setLevel(level);
    if (m_outwardLinks.inspectorMode)
        m_outwardLinks.inspectorMode->setWindowLevel(prv_windowLevelAboveSelf());
}

CodeAreaControl_XB::OutwardLinks::OutwardLinks(CodeAreaControl_XB* area)
{
    // Only the window that shows the view at the time of the change counts, so a view moved into
    // another window no longer hears the old one.
    windowLevelToken = NSNotificationCenter::defaultCenter()->addObserver(
        KQCodeWindowLevelChangedNotification, nullptr, [area](const NSNotification& notification) {
            NSWindow* shownIn = area->window();
            if (shownIn && notification.object() == static_cast<const void*>(shownIn))
                area->prv_windowLevelChanged();
        });
}

CodeAreaControl_XB::OutwardLinks::~OutwardLinks()
{
    NSNotificationCenter::defaultCenter()->removeObserver(windowLevelToken);
    if (inspectorMode)
        inspectorMode->setP_delegate(nullptr);
}

// ---- Other outward operations ----

void CodeAreaControl_XB::moveButtonToFront(CWButton* button)
{
    prv_moveButton_toFrontOrBack(button, true);
}

void CodeAreaControl_XB::moveButtonToBack(CWButton* button)
{
    prv_moveButton_toFrontOrBack(button, false);
}

std::vector<CodeAreaControl_XB::AccessibilityElement> CodeAreaControl_XB::accessibilityChildren() const
{
    std::vector<AccessibilityElement> elements;
    for (const NSObject* cellObject : prv_orderedCellsWithHighlightMarker()) {
        auto* cell = dynamic_cast<const CodeButtonCell_XB*>(cellObject);
        const CWButton* button = cell ? dynamic_cast<const CWButton*>(cell->objectValue()) : nullptr;
        if (!button)
            continue;
        CFStringRef name = button->p_primaryName();
        elements.push_back({CFRef<CFStringRef>::retain(CFSTR("button")),
                            CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, name ? name : CFSTR(""))),
                            convertRect_toView(cell->p_drawingRect(), nullptr)});
    }
    return elements;
}
