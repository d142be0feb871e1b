#include "codewindow/legacy/free_text_entry_window.h"

#include "codewindow/legacy/code_input.h"
#include "core/window_types.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/toolbox/events.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <vector>

namespace {

constexpr SInt16 kEntryWidth = 500;
constexpr SInt16 kEntryHeight = 100;
constexpr SInt16 kEntryTop = 123;

Rect entryRectangle()
{
    const std::vector<platform::ScreenFrames> screens = platform::screens().screens();
    const SInt16 right = screens.empty() ? 1280 : static_cast<SInt16>(screens[0].frame.size.width);
    return {kEntryTop, static_cast<SInt16>(std::max(0, right - kEntryWidth)), kEntryTop + kEntryHeight, right};
}

std::vector<MLTE_Free_Text_entry_Window_class__*> openEntryWindows()
{
    std::vector<MLTE_Free_Text_entry_Window_class__*> found;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
        if (MLTE_Free_Text_entry_Window_class__* entry = MLTE_Free_Text_entry_Window_class__::of(window))
            found.push_back(entry);
    return found;
}

// The text with b appended after two spaces, or b alone when there is no text yet.
CFRef<CFStringRef> appended(CFStringRef a, CFStringRef b)
{
    if (!a || CFStringGetLength(a) == 0)
        return CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, b));
    CFMutableStringRef joined = CFStringCreateMutableCopy(nullptr, 0, a);
    CFStringAppend(joined, CFSTR("  "));
    CFStringAppend(joined, b);
    return CFRef<CFStringRef>::adopt(joined);
}

bool isEmpty(CFStringRef text)
{
    return !text || CFStringGetLength(text) == 0;
}

}  // namespace

MLTE_Free_Text_entry_Window_class__::MLTE_Free_Text_entry_Window_class__(const Rect& bounds, CFStringRef title)
    : MLTE_Base_class__(bounds, title, FREE_TEXT_ENTRY_WINDOW)
{
    if (textView())
        textView()->setTextDidChange([this] { closeOnReturn(); });
}

MLTE_Free_Text_entry_Window_class__* MLTE_Free_Text_entry_Window_class__::of(WindowRef window)
{
    if (!window || windowType_F(window) != FREE_TEXT_ENTRY_WINDOW)
        return nullptr;
    auto* base = static_cast<MLTE_Base_class__*>(Object_Ptr(window, FREE_TEXT_ENTRY_WINDOW));
    return static_cast<MLTE_Free_Text_entry_Window_class__*>(base);
}

bool MLTE_Free_Text_entry_Window_class__::windowShouldClose(NSWindow*)
{
    return true;
}

void MLTE_Free_Text_entry_Window_class__::windowWillClose(NSWindow* window)
{
    handTextToLinkedButton();
    MLTE_Base_class__::windowWillClose(window);
}

void MLTE_Free_Text_entry_Window_class__::handTextToLinkedButton() const
{
    if (!c_linked_window || c_button_unique_id.size() <= 10)
        return;
    Code_Input_class__* code = Code_Input_Object(c_linked_window);
    Click_Object_class__* button = code ? code->button(code->Get_button_with_unique_ID(c_button_unique_id)) : nullptr;
    const CFStringRef text = textView() ? textView()->string() : nullptr;
    if (!button || isEmpty(text))
        return;
    button->c_intance_free_text_cfStr = appended(button->c_intance_free_text_cfStr.get(), text);
}

void MLTE_Free_Text_entry_Window_class__::clearText()
{
    textView()->setString(CFSTR(""));
    c_previous_text = {};
}

void MLTE_Free_Text_entry_Window_class__::closeOnReturn()
{
    const CFStringRef now = textView()->string();
    const CFStringRef before = c_previous_text ? c_previous_text.get() : CFSTR("");
    const CFRange at = textView()->selectedRange();
    const bool oneLineBreak = CFStringGetLength(now) == CFStringGetLength(before) + 1 && at.location > 0 &&
                              CFStringGetCharacterAtIndex(now, at.location - 1) == '\n';
    if (oneLineBreak && !(GetCurrentKeyModifiers() & controlKey)) {
        CFMutableStringRef without = CFStringCreateMutableCopy(nullptr, 0, now);
        CFStringDelete(without, CFRangeMake(at.location - 1, 1));
        if (CFEqual(without, before)) {
            textView()->setString(without);
            CFRelease(without);
            if (NSWindow* host = NSWindow::fromWindowRef(window()))
                host->close();
            return;
        }
        CFRelease(without);
    }
    c_previous_text = CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, now));
}

SInt32 Code_Input_class__::Get_First_suitable_button_to_link_to_Free_Text_Entry_window(double& time) const
{
    SInt32 best = 0;
    time = 0;
    for (SInt32 i = 1; i <= Nu_Objects(); ++i) {
        const Click_Object_class__* b = button(i);
        if (!b->c_visible || !b->isCode() || !b->primaryName() || !(b->c_selection_State == 1 || b->c_after_the_fact))
            continue;
        if (b->c_last_press_secs > time) {
            time = b->c_last_press_secs;
            best = i;
        }
    }
    return best;
}

SInt32 CODE_INPUT__Get_Code_input_WRef_and_button_to_link_with_Free_Text_Entry_WindowRef(WindowRef& window,
                                                                                         SInt32& button)
{
    window = nullptr;
    button = 0;
    double latest = 0;
    for (Code_Input_class__* code : CODE_INPUT__All_Windows()) {
        double time = 0;
        const SInt32 found = code->Get_First_suitable_button_to_link_to_Free_Text_Entry_window(time);
        if (found > 0 && time > latest) {
            latest = time;
            window = code->c_window;
            button = found;
        }
    }
    return 0;
}

WindowRef FREE_TEXT__Create_New_Edit_Window__801(bool reuse)
{
    WindowRef codeWindow = nullptr;
    SInt32 number = 0;
    CODE_INPUT__Get_Code_input_WRef_and_button_to_link_with_Free_Text_Entry_WindowRef(codeWindow, number);
    Code_Input_class__* code = Code_Input_Object(codeWindow);
    std::string identifier;
    if (code)
        code->Get_unique_ID_for_button(number, identifier);
    if (reuse && code)
        for (MLTE_Free_Text_entry_Window_class__* entry : openEntryWindows())
            if (entry->c_linked_window == codeWindow && entry->c_button_unique_id == identifier) {
                NSWindow::fromWindowRef(entry->window())->makeKeyAndOrderFront();
                return entry->window();
            }
    auto* made = new MLTE_Free_Text_entry_Window_class__(entryRectangle(), CFSTR("Unlinked live transcription"));
    if (!made->window()) {
        delete made;
        return nullptr;
    }
    NSWindow* host = NSWindow::fromWindowRef(made->window());
    CFStringRef name = code ? code->button(number)->primaryName() : nullptr;
    if (NSWindow* codeHost = name ? NSWindow::fromWindowRef(codeWindow) : nullptr) {
        made->c_linked_window = codeWindow;
        made->c_button_unique_id = identifier;
        CFMutableStringRef title = CFStringCreateMutableCopy(nullptr, 0, codeHost->title());
        CFStringAppend(title, CFSTR(": "));
        CFStringAppend(title, name);
        host->setTitle(title);
        CFRelease(title);
    }
    host->makeKeyAndOrderFront();
    NSWindow_makeFirstResponder(host, made->textView());
    return made->window();
}

void FREE_TEXT__Add_text_from_ALL_OPEN_linked_free_text_editing_windows_to_CLICK_Object(Click_Object_class__& button)
{
    for (MLTE_Free_Text_entry_Window_class__* entry : openEntryWindows()) {
        if (entry->c_button_unique_id != button.c_unique_ID || !Valid_Object_Ptr(entry->c_linked_window, &button))
            continue;
        const CFStringRef text = entry->textView()->string();
        if (isEmpty(text))
            continue;
        button.c_intance_free_text_cfStr = appended(button.c_intance_free_text_cfStr.get(), text);
        entry->clearText();
    }
}
