#include "ui/windows/window_kind.h"

#include "core/drawing_host.h"
#include "core/error_log.h"
#include "core/window_types.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "platform/cf/base.h"
#include "platform/cf/string.h"
#include "ui/keyboard_focus.h"
#include "ui/windows/window_registry.h"

#include <map>
#include <set>
#include <string>

namespace {

std::map<SInt32, std::unique_ptr<WindowKind>>& kinds()
{
    static std::map<SInt32, std::unique_ptr<WindowKind>> byType;
    return byType;
}

SInt32 g_default_runs = 0;

}  // namespace

void WindowKind::defaultRan(const char* member)
{
    ++g_default_runs;
#ifndef NDEBUG
    static std::set<std::string> reported;
    if (!reported.insert(member).second)
        return;
    const std::string line = std::string("Window kind: default ") + member + " ran (no kind registered it)";
    Bug(CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, line.c_str(), kCFStringEncodingUTF8)).get());
#endif
}

bool WindowKind::contentClick(WindowRef, Point, UInt16)
{
    defaultRan("contentClick");
    return false;
}

void WindowKind::keyDown(WindowRef, UInt8, UInt16, UInt32)
{
    defaultRan("keyDown");
}

void WindowKind::mouseMoved(WindowRef, Point, UInt32)
{
    defaultRan("mouseMoved");
}

bool WindowKind::setCursor(WindowRef, Point)
{
    defaultRan("setCursor");
    return false;
}

void WindowKind::selectAll(WindowRef)
{
    defaultRan("selectAll");
}

void WindowKind::undo(WindowRef)
{
    defaultRan("undo");
}

bool WindowKind::undoInKeyWindow(NSWindow*, SInt32)
{
    defaultRan("undoInKeyWindow");
    return false;
}

INDEX_class* WindowKind::ribbonButtons(WindowRef)
{
    defaultRan("ribbonButtons");
    return nullptr;
}

bool WindowKind::ribbonColour(WindowRef, RGBColor&)
{
    defaultRan("ribbonColour");
    return false;
}

bool WindowKind::textHasFocus(WindowRef)
{
    defaultRan("textHasFocus");
    return false;
}

SInt32 WindowKind::navigationKey(WindowRef, UInt8, UInt32)
{
    defaultRan("navigationKey");
    return 0;
}

void WindowKind::copySelectionToOrganiser(WindowRef, WindowRef)
{
    defaultRan("copySelectionToOrganiser");
}

void WindowKind::keepMenuListEdits(WindowRef) {}

NSWindow* WindowKind::closesWith(NSWindow*)
{
    defaultRan("closesWith");
    return nullptr;
}

bool WindowKind::applyInstancePopupLabel(WindowRef, POPUP_MENU_class__&, SInt32)
{
    defaultRan("applyInstancePopupLabel");
    return false;
}

void WindowKind::updateWindow(WindowRef window)
{
    NSWindow* host = NSWindow::fromWindowRef(window);
    if (NSView* content = host ? NSWindow_contentView(host) : nullptr)
        content->display();
}

bool WindowKind::inFullScreen(WindowRef)
{
    defaultRan("inFullScreen");
    return false;
}

WindowKindClick WINDOW__Local_Click(WindowRef window, Point where, UInt16 modifiers)
{
    GlobalToLocal_64_32(where, NSWindow::fromWindowRef(window));
    const EventRef event = GetCurrentEvent();
    const bool secondary = event && event->mouseButton == kSecondaryButtonNumber;
    return {where, modifiers | (secondary ? UInt32{controlKey} : UInt32{0}), event ? event->clickCount : 1};
}

bool Handle_Click_in_the_content_of_any_window(WindowRef window, Point where, UInt16 modifiers)
{
    if (!window || windowType_BASE(window) == LIVE_CODE_MATRIX_WINDOW_and_ORGANIZER)
        return false;
    WINDOW_FOCUS__MASTER__set_KEYBOARD_FOCUS_WINDOW__and_clear_others__903(window);
    NSWindow* host = NSWindow::fromWindowRef(window);
    const SInt32 hostType = host ? windowType_F(host) : 0;
    return WINDOW__Kind(hostType ? hostType : windowType_F(window)).contentClick(window, where, modifiers);
}

std::unique_ptr<WindowKind> WINDOW__Register_Kind(SInt32 fullType, std::unique_ptr<WindowKind> kind)
{
    std::unique_ptr<WindowKind> previous;
    const auto found = kinds().find(fullType);
    if (found != kinds().end()) {
        previous = std::move(found->second);
        kinds().erase(found);
    }
    if (kind)
        kinds().emplace(fullType, std::move(kind));
    return previous;
}

WindowKind& WINDOW__Kind(SInt32 fullType)
{
    static WindowKind defaults;
    const auto found = kinds().find(fullType);
    return found == kinds().end() ? defaults : *found->second;
}

SInt32 WINDOW__Default_Kind_Runs()
{
    return g_default_runs;
}
