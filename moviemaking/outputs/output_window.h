// The output window (window type 12): reports as a vertical stack of recorded sections under a
// ribbon, scrolled as one document and printed page by page. Producers open a section, record
// into it with a pen and finish it; the window then shows it at the bottom of the stack. Closing
// the window deletes its object. Main thread only.
#pragma once

#include "core/index_list.h"
#include "moviemaking/outputs/output_sections.h"
#include "platform/appkit/event.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/windows/window.h"
#include "ui/controls/ribbon_buttons.h"
#include "core/window_object_type.h"

#include <memory>
#include <vector>

class NSView;

class OUTPUT_Class__ : public NSWindowDelegate {
public:
    OUTPUT_Class__();
    ~OUTPUT_Class__() override;
    OUTPUT_Class__(const OUTPUT_Class__&) = delete;
    OUTPUT_Class__& operator=(const OUTPUT_Class__&) = delete;

    // The window object of an output window; null for any other window.
    static OUTPUT_Class__* of(WindowRef window);

    void windowWillClose(NSWindow* window) override;

    WindowRef window() const { return c_window; }

    // Opens a new section of the type below the last one; its pen starts at (0, 0) in black.
    OutputSection& Create_New_Output_Section(SInt32 type = kOutputSectionPicture);
    // Ends the last section's recording with the break line below it.
    void FinishUp_Picture_in_last_section(OutputPen& pen);
    // Shows the sections: the document grows to hold them and the bottom comes into view.
    void Move_Output_Bottom_Into_View();

    SInt32 Section_Count() const { return static_cast<SInt32>(c_sections.size()); }
    // Section n (from 1); null out of range.
    const OutputSection* Section(SInt32 n) const;
    SInt32 Total_Height() const;
    SInt32 Maximum_Width() const;

    // The page query over the sections for a page of the print rectangle's size.
    OutputPage Get_Page(SInt32 page, SInt32 width, SInt32 height) const { return Output_Page_Query(c_sections, page, width, height); }
    // Draws sections first..last, the top of section first at (left, top) of the context (y up).
    void Draw_Sections(CGContextRef context, SInt32 first, SInt32 last, CGFloat left, CGFloat top) const;

    // The table cell under the point of the output (y down from the top of the output).
    OutputTableCell Get_Section_Type_Column_Row(Point where) const { return Output_Table_Cell_At(c_sections, where); }
    // A click without a drag at the point of the output: on an organised code matrix table the cell
    // becomes the last matrix cell and the organised-table single click follows.
    void Handle_Single_Click_In_Organized_Matrix_Display(Point where, NSEventModifierFlags modifiers);
    // A double click at the point of the output: organised code matrix table cells go to the
    // organised-table double click.
    void Handle_DOUBLE_Click_in_Display_Area(Point where, NSEventModifierFlags modifiers);
    // The cell last clicked in an organised code matrix table, one pixel larger on each side, in
    // output coordinates; framed in grey over the sections. Empty before the first such click.
    Rect c_last_matrix_cell{0, 0, 0, 0};

    // The plain-text copy of the section under the point of the document (y down from the top of
    // the output); null when there is none or the section has no text.
    const std::string* Table_Text_At(CGFloat h, CGFloat v) const;

    // The area selected by a drag, in output coordinates (y down from the top of the output);
    // (-1000, -1000, -1000, -1000) before any selection, (-10, -10, -10, -10) after a click
    // without a drag.
    Rect c_selection{-1000, -1000, -1000, -1000};
    bool Has_Selection() const { return c_selection.right > c_selection.left && c_selection.bottom > c_selection.top; }
    // Copies the selected area of the sections to the clipboard as a PNG picture. 0; 1 with the
    // select-an-area message when nothing is selected.
    SInt32 Do_Output_Copy() const;
    // Redraws the sections and the selection.
    void Redraw() const;

    INDEX_class buttons;   // ribbon buttons (BUTTONv4_Class pointers), from 1; owned
    RGBColor c_ribbon_colour{60000, 60000, 60000};
    SInt32 c_sections_changed = 0;

private:
    WindowRef c_window = nullptr;
    NSView* c_document = nullptr;   // owned by the window's view tree
    std::vector<OutputSection> c_sections;
};

template <>
struct WindowObjectType<OUTPUT_Class__> : BaseWindowType<OUTPUT_WINDOW> {};

// The front output window's object, a new window made when there is none; null when it cannot be
// made ("Out of memory.").
OUTPUT_Class__* Initialise_Output_Window();
// Brings the producer's output forward: the bottom into view and the window to the front.
void FinishUp_Procedure_to_Output_Window(OUTPUT_Class__& output);
