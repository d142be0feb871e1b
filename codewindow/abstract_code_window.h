// One face for every open code window towards the coding messages that other copies of the
// program send: the window's name, setting the button of a given name nearest a given rectangle to
// a given state, and releasing every button, none of which is sent back to the other copies.
// Faces are made per request and dropped after it; they do not watch their windows. Names from
// messages are compared exactly, as plain text. Main thread only.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/base.h"
#include "platform/toolbox/windows/window.h"

#include <memory>
#include <vector>

class CodeWindowController_XB;
class Code_Input_class__;
class NSWindow;

class AbstractCodeWindow_XB {
public:
    virtual ~AbstractCodeWindow_XB() = default;

    // The face for the window; null for a null reference or a window that is not a code window.
    static std::unique_ptr<AbstractCodeWindow_XB> initWithWindowRef_f(WindowRef windowRef);
    static std::unique_ptr<AbstractCodeWindow_XB> f_initWithNSWindow(NSWindow* window);
    // The open code windows, front to back; the front one, or null.
    static std::vector<std::unique_ptr<AbstractCodeWindow_XB>> f_allOpenCodeWindows();
    static std::unique_ptr<AbstractCodeWindow_XB> f_frontCodeWindow();

    // The entry points of incoming coding messages: every open code window responds.
    static void f_respondInAllOpenCodeWindowsToCommButton_stateChangeTo_withRect(CFStringRef buttonName, bool state,
                                                                               NSRect rect);
    static void f_respondInAllOpenCodeWindowsToCommTabUpAllButtons();

    // A new string (the caller releases it), or null.
    virtual CFStringRef f_windowName() const = 0;
    // Sets the button named buttonName whose frame equals rect, else the one whose centre lies
    // nearest the centre of rect (the earlier one at equal distance), to the state. A name that no
    // button bears changes nothing.
    virtual void f_respondToCommButton_stateChangeTo_withRect(CFStringRef buttonName, bool state, NSRect rect) = 0;
    // Ends every active code now, lag times cut short.
    virtual void f_respondToCommTabUpAllButtons() = 0;

protected:
    AbstractCodeWindow_XB() = default;

private:
    static std::vector<std::unique_ptr<AbstractCodeWindow_XB>> prv_getOpenCodeWindows(bool frontOnly);
};

// The face of a code window of window type 163: it holds the window's controller.
class V2AbstractCodeWindow_XB : public AbstractCodeWindow_XB {
public:
    // Null (reported) for a null reference, another window type or a window without a code window
    // controller.
    static std::unique_ptr<V2AbstractCodeWindow_XB> initWithWindowRef_f(WindowRef codeWindowV2Ref);

    CFStringRef f_windowName() const override;
    void f_respondToCommButton_stateChangeTo_withRect(CFStringRef buttonName, bool state, NSRect rect) override;
    void f_respondToCommTabUpAllButtons() override;

private:
    explicit V2AbstractCodeWindow_XB(CodeWindowController_XB* controller);

    CFRef<CodeWindowController_XB*> m_windowController;
};

// The face of a legacy code window (window type 119).
class LegacyAbstractCodeWindow_XB : public AbstractCodeWindow_XB {
public:
    // Null for a window that is not a live legacy code window.
    static std::unique_ptr<LegacyAbstractCodeWindow_XB> initWithWindowRef_f(WindowRef windowRef);

    CFStringRef f_windowName() const override;
    // The closest visible button of that name (the later one at equal distance) is pressed when its
    // state differs; nothing in edit mode.
    void f_respondToCommButton_stateChangeTo_withRect(CFStringRef buttonName, bool state, NSRect rect) override;
    // The window releases its buttons as for its own Tab.
    void f_respondToCommTabUpAllButtons() override;

private:
    explicit LegacyAbstractCodeWindow_XB(WindowRef windowRef) : m_windowRef(windowRef) {}

    WindowRef m_windowRef;
};
