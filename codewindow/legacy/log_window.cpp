#include "codewindow/legacy/log_window.h"

#include "moviemaking/outputs/text_window.h"
#include "platform/appkit/views/window.h"
#include "ui/windows/best_screen.h"
#include "ui/windows/screen_updates.h"

WindowRef Create_LOG_Window_with_Name_and_txObject(CFStringRef title, bool hidden, NSTextView*& text)
{
    text = nullptr;
    Disable_Screen_Updates();
    WindowRef window = MLTE_Create_New_Simple_Text_Editor_fss(nullptr, 0, 0, title);
    MLTE_Base_class__* editor = window ? MLTE_Base_class__::of(window) : nullptr;
    if (editor && editor->textView()) {
        SendBehind(window, nullptr);
        if (hidden)
            HideWindow(window);
        WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(NSWindow::fromWindowRef(window), window);
        editor->c_variation = kLogWindowVariation;
        text = editor->textView();
    } else {
        window = nullptr;
    }
    Enable_Screen_Updates();
    return window;
}
