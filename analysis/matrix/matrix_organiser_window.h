// The window of a code matrix organiser (window type 109 on base type 102): a ribbon of seven
// buttons, a title bar naming the linked timeline, and one line per row with its number, an on/off
// box and its qualifiers as boxes side by side. Clicks switch rows on and off (control-click: all
// on or all off), select rows and labels (an operator and its label together) and change an
// operator through a menu; the Delete key removes as the organiser's Delete steps say; the wheel
// and the scroll bar move over the rows. The window owns its organiser: closing it deletes both.
// Main thread only.
#pragma once

#include "analysis/matrix/matrix_organiser.h"
#include "core/index_list.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"
#include "core/window_object_type.h"

class PortDrawing;
class Time_Line__;

class Code_Matrix_Organiser_V3_Window : public NSWindowDelegate {
public:
    static constexpr SInt32 kRibbonHeight = 52;
    static constexpr SInt32 kBarWidth = 15;
    enum : SInt32 {
        kButtonMatrix = 1,
        kButtonOpen,
        kButtonSave,
        kButtonDuplicate,
        kButtonUpdate,
        kButtonReset,
        kButtonExcel,
    };

    explicit Code_Matrix_Organiser_V3_Window(const Rect& bounds);
    ~Code_Matrix_Organiser_V3_Window() override;
    Code_Matrix_Organiser_V3_Window(const Code_Matrix_Organiser_V3_Window&) = delete;
    Code_Matrix_Organiser_V3_Window& operator=(const Code_Matrix_Organiser_V3_Window&) = delete;

    void windowWillClose(NSWindow* window) override;

    // The window of the object, or null.
    static Code_Matrix_Organiser_V3_Window* of(WindowRef window);

    // ---- Geometry (local coordinates) ----
    SInt32 Get_Row_Height() const;
    SInt32 Get_Total_Output_Height() const;
    Rect Get_Rect_Content() const;
    Rect Get_Title_Bar_Rect() const;
    Rect Get_Rect_Vertical_scroll_bar() const;
    Rect Get_ROW_Rect(SInt32 row) const;
    Rect Get_On_Off_Rect(SInt32 row) const;
    Rect Get_Qualifier_Rect(SInt32 row, SInt32 qualifier) const;
    SInt32 Get_Row_Point_Is_In_for_Organized_Display(Point where) const;
    SInt32 Get_Qualifier_Point_is_in_for_Organized_Display(SInt32 row, Point where) const;
    SInt32 Get_Gap_Between_Bottom_Row_and_Bottom_of_Content() const;

    // ---- Drawing ----
    void Update_window();
    void Draw_Title_Bar();
    void Draw_Content_();
    void Draw_Ribbon();
    void Update_Vertical_ScrollBar();

    // ---- Input ----
    void Handle_Click_In_Content(Point where, UInt16 modifiers);
    SInt32 Handle_Click_In_Ribbon(Point where);
    SInt32 Handle_Click_in_Ribbon_Button(SInt32 button);
    SInt32 Handle_Click_in_Qualifier(SInt32 row, SInt32 qualifier);
    void Handle_Popup_Menu_in_ON_OFF_Rect();
    void Do_Key_Down(UInt8 character);
    void Scroll_UP_DOWN(bool down, bool page);

    // ---- File commands ----
    // Save (save_as 0) or Save As (1): asks for a file when needed, then writes it. 0; -1 cancelled
    // or failed.
    SInt32 Do_Save_Organized_Data_Labels_V3(SInt32 save_as);
    // Asks for an organiser file and reads it. 0; -1 cancelled or failed; 1 wrong type.
    SInt32 Do_OPEN_Organized_Data_Labels_V3();
    // Asks for a file and writes the export. 0; -1 cancelled or failed.
    SInt32 Export_New_Code_Matrix_To_Excel_V3();

    // Links the organiser to the timeline of the window and follows it: every edit of the
    // timeline brings in its new labels as rows that are off, and closing its window closes this one.
    void Follow_Timeline(WindowRef window);
    // The window title becomes the organiser's title.
    void applyTitle();

    WindowRef window_ref = nullptr;
    Code_Matrix_Organiser_V3_class__ organiser;
    WindowRef timeline_window = nullptr;   // the window of organiser.linked_timeline
    INDEX_class buttons;
    RGBColor ribbon_colour{56000, 56000, 56000};

private:
    void defineButtons();
    void Draw_ROW_organized_data(SInt32 row, const PortDrawing& drawing) const;
    void Draw_Qualifier(SInt32 row, SInt32 qualifier, const PortDrawing& drawing) const;
    SInt32 textWidth(const std::string& text, bool bold) const;
    SInt32 buttonAt(Point where) const;
    // Drops the link when the timeline's window has gone.
    void checkLink();

    void stopFollowing();

    UInt64 change_observer_ = 0;
    UInt64 close_observer_ = 0;
};

template <>
struct WindowObjectType<Code_Matrix_Organiser_V3_Window> : FullWindowType<MATRIX_ORGANISER_V3_WINDOW> {};

// A new organiser window for the front timeline window, filled with its labels and linked to it;
// null without a timeline window (after a message) or when no window could be made.
WindowRef Create_new_Code_Matrix_Organiser_V3();
// Registers the window kind that routes clicks and keys to organiser windows.
void Code_Matrix_Organiser_V3_register_window_kind();
// Find and replace in the labels of the organiser of the window: 0; -1 for another kind of window.
SInt32 Do_Find_and_Replace_for_Code_Matrix_Organiser(WindowRef window, CFStringRef find, CFStringRef replacement,
                                                     SInt32 case_sensitive, SInt32 whole_word);
