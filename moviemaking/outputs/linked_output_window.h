// The linked output window (window type 116): six tabs named after kinds of output, each holding a
// placeholder content whose only data is a count (3 x the tab number). The front tab shows its
// number and count, a ribbon band for the tabs that have one and a red box per counted item in the
// band. Any number can be open; each keeps its own contents. Closing the window deletes its object.
// Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

#include <array>

class NSTabView;

// The content of one tab: its count.
class Output_Linked_CONTENT_class {
public:
    explicit Output_Linked_CONTENT_class(SInt32 tab) : c_count(3 * tab) {}
    SInt32 c_count;
};

inline constexpr SInt32 kLinkedOutputTabs = 6;

class OUTPUT_LINKED_Class : public NSWindowDelegate {
public:
    OUTPUT_LINKED_Class();
    ~OUTPUT_LINKED_Class() override;
    OUTPUT_LINKED_Class(const OUTPUT_LINKED_Class&) = delete;
    OUTPUT_LINKED_Class& operator=(const OUTPUT_LINKED_Class&) = delete;

    // The window object of a linked output window; null for any other window.
    static OUTPUT_LINKED_Class* of(WindowRef window);
    void windowWillClose(NSWindow* window) override;

    WindowRef window() const { return c_window; }
    NSTabView* tabs() const { return c_tabs; }
    // The front tab's number (1 to 6); 0 without the tab control.
    SInt32 Front_Tab() const;
    // Chooses the tab (1 to 6) and redraws the content.
    void Select_Tab(SInt32 tab);
    const Output_Linked_CONTENT_class& Content(SInt32 tab) const { return c_contents[tab - 1]; }

    RGBColor c_ribbon_colour{50000, 50000, 50000};
    SInt32 c_ribbon_height = 30;

private:
    WindowRef c_window = nullptr;
    NSTabView* c_tabs = nullptr;   // owned by the window's view tree
    std::array<Output_Linked_CONTENT_class, kLinkedOutputTabs> c_contents{
        Output_Linked_CONTENT_class(1), Output_Linked_CONTENT_class(2), Output_Linked_CONTENT_class(3),
        Output_Linked_CONTENT_class(4), Output_Linked_CONTENT_class(5), Output_Linked_CONTENT_class(6)};
};

// The tab's name: "Frequency", "Code Matrix", "Matrix Organiser", "Tab 4", "Tab 5", "GPS".
CFStringRef Linked_Output_Tab_Name(SInt32 tab);
// The ribbon band of the tab in its content (y down from the content's top, as wide as the
// content); empty for tabs 4 and 5, which have none.
Rect Get_Ribbon_Rect(SInt32 tab, SInt32 contentWidth, SInt32 ribbonHeight);
// Box k (from 1) of the band: inside the band inset by 2, x from 20k to 20k + 16.
Rect Linked_Output_Box_Rect(const Rect& band, SInt32 k);
// "New Linked Output": the window, titled "Linked Output" and the front timeline window's title in
// quotes when one is open (made unique), shown in front. 0; a beep and -1 when it cannot be made.
SInt32 Create_New_OUTPUT_LINKED_Class();
