// The base of the small plain-text windows (base type 15): a closable, resizable document window
// owned by one object and registered with its full type, a ribbon along the top made by the
// subclass, an editable text view below it with a vertical scroll bar always shown (disabled while
// the text fits), and a 15-point strip along the bottom holding the grow box at its right. A resize
// scrolls the text back to its first line. The object owns its window: at the
// object's end the window leaves the registry and is disposed of; a window that closes first is
// forgotten through Forget_Closing_Window. Main thread only.
#pragma once

#include "platform/appkit/text/text_view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/base.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"
#include "core/window_object_type.h"

#include <functional>
#include <string>

class BASE_TEXT_Class : public NSWindowDelegate {
public:
    BASE_TEXT_Class() = default;
    ~BASE_TEXT_Class() override;
    BASE_TEXT_Class(const BASE_TEXT_Class&) = delete;
    BASE_TEXT_Class& operator=(const BASE_TEXT_Class&) = delete;

    WindowRef window() const { return c_window; }
    NSTextView* textView() const { return c_text_view.get(); }
    SInt32 c_ribbon_height = 20;

    // The smallest content the grow box or the window manager leaves.
    static constexpr SInt16 kMinimumWidth = 150;
    static constexpr SInt16 kMinimumHeight = 83;
    static constexpr SInt16 kGrowBoxSide = 15;
    static constexpr SInt16 kInitialTextSize = 12;

    // The size in points of the whole text, typed text included; line heights follow the font.
    void Set_All_Text_To_Size(SInt16 size);

    // The object of a window of base type 15; null for any other window.
    static BASE_TEXT_Class* of(WindowRef window);

    // The Edit menu's commands on the text: the selection copied to the clipboard; cut; or the
    // clipboard's text pasted over it, refused with a beep when the text would pass
    // kMaximumTextLength characters. A cut or a paste tells the subclass first.
    static constexpr CFIndex kMaximumTextLength = 32000;
    void Do_Copy();
    void Do_Cut();
    void Do_Paste();

protected:
    // Makes the hidden window at the global content rectangle, titled, registered under base type
    // 15 and the full type with this object as its delegate; makeRibbon makes the ribbon for its
    // frame (the top c_ribbon_height points). False, and nothing kept, when no window could be made.
    bool Initialise_Text_Window(const Rect& bounds, SInt32 fullType, CFStringRef title,
                                const std::function<NSView*(NSRect frame)>& makeRibbon);
    // Redraws the ribbon.
    void Invalidate_Ribbon();
    // For windowWillClose: the closing window leaves the registry and the object lets go of it.
    void Forget_Closing_Window(NSWindow* window);
    // Told before a cut or a paste from the Edit menu changes the text.
    virtual void Will_Change_Text_From_Clipboard() {}

    WindowRef c_window = nullptr;

private:
    CFRef<NSView*> c_ribbon;
    CFRef<NSTextView*> c_text_view;
    CFRef<NSView*> c_grow_strip;
};

// The command "BASE text edit": a plain text window (full type 15) titled "Base text window", 300
// points wide, from 23 points below the floating toolbar to 40 above the bottom of the main
// screen's area for windows, shown in front. Always 0.
SInt32 Create_new_BASE_TEXT_Class_Window();

// A labels menu list (one label a line, each line ending with a carriage return) as a text window
// shows it, one label a line with newlines; and back, the last line ended too.
CFRef<CFStringRef> Menu_List_As_Editor_Text(const std::string& list);
std::string Menu_List_From_Editor_Text(CFStringRef shown);

template <>
struct WindowObjectType<BASE_TEXT_Class> : BaseWindowType<BASE_TEXT_WINDOW> {};
