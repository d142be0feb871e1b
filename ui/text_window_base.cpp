#include "ui/text_window_base.h"

#include "core/window_types.h"
#include "platform/appkit/beep.h"
#include "platform/appkit/pasteboard.h"
#include "platform/cf/string.h"
#include "platform/appkit/view.h"
#include "ui/window_registry.h"

#include <algorithm>

BASE_TEXT_Class::~BASE_TEXT_Class()
{
    WINDOW_LIST_PRV__Dispose_Owned_Window(c_window);
}

BASE_TEXT_Class* BASE_TEXT_Class::of(WindowRef window)
{
    return static_cast<BASE_TEXT_Class*>(Object_Ptr_BASE(window, BASE_TEXT_WINDOW));
}

bool BASE_TEXT_Class::Initialise_Text_Window(const Rect& bounds, SInt32 fullType, CFStringRef title,
                                             const std::function<NSView*(NSRect frame)>& makeRibbon)
{
    WindowRef made = nullptr;
    CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowResizableAttribute, &bounds, &made);
    NSWindow* host = NSWindow::fromWindowRef(made);
    if (!host)
        return false;
    c_window = made;
    host->setDelegate(this);
    WINDOW_LIST_PRV__Add_Window(c_window, BASE_TEXT_WINDOW, this, fullType);
    SetWindowTitleWithCFString(c_window, title);

    const CGFloat width = bounds.right - bounds.left;
    const CGFloat height = bounds.bottom - bounds.top;
    const CGFloat ribbon = c_ribbon_height;
    const auto content = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, width, height)));
    content->setAutoresizesSubviews(true);
    c_ribbon = CFRef<NSView*>::adopt(makeRibbon(NSMakeRect(0, height - ribbon, width, ribbon)));
    c_ribbon->setAutoresizingMask(NSViewWidthSizable | NSViewMinYMargin);
    content->addSubview(c_ribbon.get());
    c_text_view = CFRef<NSTextView*>::adopt(new NSTextView(NSMakeRect(0, 0, width, std::max<CGFloat>(height - ribbon, 0))));
    c_text_view->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    content->addSubview(c_text_view.get());
    NSWindow_setContentView(host, content.get());
    return true;
}

void BASE_TEXT_Class::Invalidate_Ribbon()
{
    if (c_ribbon)
        c_ribbon->setNeedsDisplay(true);
}

void BASE_TEXT_Class::Forget_Closing_Window(NSWindow* window)
{
    WINDOW_LIST_PRV__Forget_Closing_Window(window, c_window);
}

namespace {

CFRef<CFStringRef> selectedText(const NSTextView& view)
{
    const CFRange range = view.selectedRange();
    return CFRef<CFStringRef>::adopt(CFStringCreateWithSubstring(nullptr, view.string(), range));
}

void putOnClipboard(CFStringRef text)
{
    const void* types[] = {NSPasteboardTypeString};
    const auto declared = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 1, &kCFTypeArrayCallBacks));
    NSPasteboard* clipboard = NSPasteboard::generalPasteboard();
    clipboard->declareTypes_owner(declared.get(), nullptr);
    clipboard->setString_forType(text, NSPasteboardTypeString);
}

}  // namespace

void BASE_TEXT_Class::Do_Copy()
{
    if (c_text_view)
        putOnClipboard(selectedText(*c_text_view).get());
}

void BASE_TEXT_Class::Do_Cut()
{
    if (!c_text_view)
        return;
    Will_Change_Text_From_Clipboard();
    const CFRange range = c_text_view->selectedRange();
    putOnClipboard(selectedText(*c_text_view).get());
    c_text_view->replaceRange(range, CFSTR(""));
}

void BASE_TEXT_Class::Do_Paste()
{
    if (!c_text_view)
        return;
    Will_Change_Text_From_Clipboard();
    const auto pasted = CFRef<CFStringRef>::adopt(NSPasteboard::generalPasteboard()->copyStringForType(NSPasteboardTypeString));
    if (!pasted)
        return;
    if (CFStringGetLength(c_text_view->string()) + CFStringGetLength(pasted.get()) > kMaximumTextLength) {
        NSBeep();
        return;
    }
    c_text_view->replaceRange(c_text_view->selectedRange(), pasted.get());
}

CFRef<CFStringRef> Menu_List_As_Editor_Text(const std::string& list)
{
    std::string shown = list;
    std::replace(shown.begin(), shown.end(), '\r', '\n');
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(shown));
}

std::string Menu_List_From_Editor_Text(CFStringRef shown)
{
    std::string list = CFStringToUTF8(shown);
    std::replace(list.begin(), list.end(), '\n', '\r');
    if (!list.empty() && list.back() != '\r')
        list += '\r';
    return list;
}
