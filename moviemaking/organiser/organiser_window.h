// The movie organiser window (window type 112, base type 102): the organiser's rows one under the
// other below a ribbon of nine buttons and four check boxes. Each row has a number column (with
// its tick box and row icon), a title column whose right edge can be dragged, and its content:
// clips laid out in proportion to their lengths, a picture, or the sound buttons. Clicks select
// rows and clips (Shift extends, Command toggles), TAB steps from clip to clip, Delete removes the
// selection, a double click plays the selection as one movie.
//
// The window object derives from the organiser model and is the window's registered object; the
// window owns it: closing the window deletes it. Drawing goes into the window's port as it
// happens. Rows and clips count from 1. Main thread only.
#pragma once

#include "core/index_list.h"
#include "core/undo_record.h"
#include "organiser_model.h"
#include "movie/prep_items.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <vector>

class PortDrawing;
class POPUP_MENU_class__;

// Ribbon buttons.
enum : SInt32 {
    MOVIE_ORGANISER_BUTTON_MAKE_MOVIE = 1,
    MOVIE_ORGANISER_BUTTON_EDIT_INSTANCE_MOVIE = 2,
    MOVIE_ORGANISER_BUTTON_EDIT_INSTANCE_NOTE = 3,
    MOVIE_ORGANISER_BUTTON_NEW_ROW = 4,
    MOVIE_ORGANISER_BUTTON_NEW_PICTURE = 5,
    MOVIE_ORGANISER_BUTTON_NEW_AUDIO = 6,
    MOVIE_ORGANISER_BUTTON_DATABASE = 7,
    MOVIE_ORGANISER_BUTTON_SPEED = 8,
    MOVIE_ORGANISER_BUTTON_FENWY = 9,
};

// An on-off box of the ribbon, drawn by the window.
struct Organiser_Check_Box {
    CFStringRef title = nullptr;   // English, translated when drawn
    Rect rect{0, 0, 0, 0};
    SInt32 value = 0;
    bool visible = true;
};

class Movie_Organiser_Window__ : public Movie_Organiser_Class__, public NSWindowDelegate {
public:
    // A new hidden organiser window with its content at the global rectangle, registered.
    explicit Movie_Organiser_Window__(const Rect& bounds);
    ~Movie_Organiser_Window__() override;
    // Asks about unsaved changes; false keeps the window open.
    bool windowShouldClose(NSWindow* window) override;
    void windowWillClose(NSWindow* window) override;

    // The window object of an organiser window; null for any other window.
    static Movie_Organiser_Window__* of(WindowRef window);

    INDEX_class buttons;   // the ribbon buttons, owned
    SInt32 ribbon_height = 64;
    RGBColor ribbon_colour{46000, 48000, 52000};
    RGBColor list_background{52000, 52000, 52000};
    Organiser_Check_Box c_check_box_static_text{CFSTR("Static text")};
    Organiser_Check_Box c_check_box_titles{CFSTR("Titles")};
    Organiser_Check_Box c_check_box_instance_notes{CFSTR("Instance notes")};
    Organiser_Check_Box c_check_box_overlay_text{CFSTR("Overlay text")};
    SInt32 c_pressed_instance = 0;
    SInt32 c_pressed_row = 0;
    SInt32 c_row_icon_picture_number = 0;
    SInt32 c_Draw_drag_hilite = 0;
    SInt32 c_selected = 0;          // nonzero: the display area is framed as the selected window
    SInt32 c_last_TAB_event = -1;   // the event count of the key-down TAB handled last

    // ---- Geometry (window-local) ----
    Rect Get_Rect_Ribbon() const;
    Rect Get_Content_Display_Rect() const;
    // 1 while the mouse lies in the display area, else 0.
    SInt32 Mouse_Is_In_Content_Rect() const;
    // The row's rectangle across the window; empty for a bad or hidden row.
    Rect Get_Row_Rect(SInt32 row) const;
    // The visible row under the point; 0 for none.
    SInt32 Get_Row_Point_is_In(Point where) const;
    SInt32 Get_Width_of_Separator_for_line_number_given_last_visible_row(SInt32 lastVisibleRow) const;
    // The separator between the row number and title columns (the title column's left edge).
    SInt32 Separator_X() const;
    SInt16 Title_list_RHS() const;
    Rect Get_Row_RHS_Rect(SInt32 row) const;
    // Element 0: the row's clip area; elements 1 to count: its clips. 0, or -1 (rects empty) for a
    // bad row.
    SInt32 Get_Instance_Rects_for_row(SInt32 row, std::vector<Rect>& rects) const;
    Rect Get_Thin_Rect_around_TITLES_line_separator() const;
    Rect Get_Row_Tick_Box_Rect(SInt32 row) const;
    Rect Get_Row_Sorter_button_Rect(SInt32 row) const;
    Rect Get_Row_TITLE_Rect(SInt32 row) const;
    Rect Get_Row_NUMBER_Rect(SInt32 row) const;
    Rect Get_Main_Pict_Rect_for_Pict_Row(SInt32 row) const;
    Rect Get_bottom_Pic_line_surrounding_Rect(SInt32 row) const;
    // A sound row's play and link buttons: 16 pixels square, centred in the row's height, their left
    // edges 30 (play) and 60 (link) pixels right of the title column; empty for any other row.
    Rect Get_Play_Button_Rect(SInt32 row) const;
    Rect Get_LINK_Sound_File_Button_Rect(SInt32 row) const;
    SInt32 Is_Row_Colour_Dark(SInt32 row) const;
    // The row colour with the marker colour resolved.
    RGBColor Row_Colour(SInt32 row) const;

    // ---- Drawing ----
    void Draw_Content_() override;
    void Draw_Ribbon();
    // While c_selected is nonzero, the selected window's frame around the display area.
    void Draw_Content_Window_Selected(const PortDrawing& drawing) const;
    void Update_Window();
    void Draw_Row__(SInt32 row);
    void Draw_All_Instances_In_Row(SInt32 row) override;
    bool Take_Edited_Menu_List_Text(std::string& text) override;
    SInt32 Draw_An_Instance(SInt32 row, SInt32 clip, SInt16 dh, SInt16 dv);
    SInt32 Draw_Common_Row_surrounds_and_content(const PortDrawing& drawing, SInt32 row);
    void Draw_Custom_Row_Content(const PortDrawing& drawing, SInt32 row);
    WindowRef List_Window() const override { return c_window; }
    SInt32 List_Ribbon_Height() const override { return ribbon_height; }
    void Draw_Row_Into(const PortDrawing& drawing, SInt32 row) override
    {
        Draw_Common_Row_surrounds_and_content(drawing, row);
        Draw_Custom_Row_Content(drawing, row);
    }
    void Draw_Row_Tick_Box(const PortDrawing& drawing, SInt32 row);
    void Draw_Row_Icon(const PortDrawing& drawing, SInt32 row);
    // The play (660) or link (1632) button of a sound row, grey while dimmed.
    void Draw_Sound_Row_Button(const PortDrawing& drawing, SInt32 row, SInt32 picture, bool dimmed);
    void Draw_Instance_contents(const PortDrawing& drawing, SInt32 row, SInt32 clip, const Rect& cell);

    // ---- Scrolling and rows ----
    void Scroll_Row_into_view_if_Necessary(SInt32 row, SInt32 noRedraw) override;
    void Update_Content_and_scrollbars_after_rows_modified() override;

    // ---- Input ----
    // A press at a local point with its classic modifiers (controlKey also for a secondary
    // button) and click count.
    void Handle_Click_In_Content(Point where, UInt32 modifiers, UInt32 clicks);
    void Handle_Click_In_Ribbon(Point where);
    // 1 when the check box was one of the four (its value flipped), else 0.
    SInt32 Handle_Custom_Click_in_Controls(Organiser_Check_Box& box);
    SInt32 Title_option_is_on() const { return c_check_box_titles.value; }
    SInt32 Instance_notes_option_is_on() const { return c_check_box_instance_notes.value; }
    SInt32 getRHSOfControls() const;
    SInt32 Handle_Custom_Row_click(Point where, UInt32 modifiers, UInt32 clicks);
    SInt32 Handle_Click_In_Tick_Box(SInt32 row, UInt32 modifiers);
    // Sound rows. Asks for an audio file ("Open audio file"); a chosen one becomes the row's sound
    // file. The organiser is redrawn in any case. 0.
    SInt32 Get_Audio_Track_Movie_and_link_to_Sound_row(SInt32 row);
    // Stops every movie and plays the row's sound file in a movie window, closing the other windows
    // of its title; nothing without a sound file. 0.
    SInt32 Play_Audio(SInt32 row);
    void Handle_Drag_TITLES_line_separator();
    SInt32 Do_Key_Down(UInt8 character, UInt16 keyCode, UInt32 modifiers);
    void Do_key_down__TAB(UInt32 modifiers);
    void Get_Next_Instance(SInt32 row, SInt32 clip, SInt32& rowOut, SInt32& clipOut, SInt32 direction) const;
    void Get_Next_Instance_from_last_selected_instance(SInt32& rowOut, SInt32& clipOut, SInt32 direction) const;

    // ---- Selection ----
    // The row and all its clips.
    SInt32 Set_Row_Selection(SInt32 row, SInt32 on) override;
    SInt32 Set_Row_Only_Selection(SInt32 row, SInt32 on);
    SInt32 Handle_Click_in_Display_Area__FinishUp();
    SInt32 Get_Instance_Clicked_in(Point where, SInt32& row, SInt32& clip) const;
    SInt32 Get_Instance_Selection(SInt32 row, SInt32 clip) const;
    SInt32 Set_Instance_Times(SInt32 row, SInt32 clip, double start, double end);
    SInt32 Deselect_All_Instances();
    SInt32 Deselect_All_Instances_In_Row(SInt32 row);
    SInt32 INSTANCE_SELECTED_VISIBLE_Count();
    SInt32 INSTANCE_SELECTED_VISIBLE_Set_Playback_Rate(double rate);
    SInt32 Set_Row_Pict_Selection(SInt32 row, SInt32 on);
    SInt32 Get_Row_Pict_Selection(SInt32 row) const;
    SInt32 Deselect_All_main_PICTs();
    SInt32 Handle_Click_in_main_PICT(SInt32 row);
    SInt32 Is_Row_Box_Ticked(SInt32 row) const;
    SInt32 Set_custom_pic_duration_for_all_Ticked_Rows_to(double seconds);
    SInt32 Handle_Click_in_main_PICT_adjust_height_of_row(SInt32 row, Point press, UInt32 modifiers);
    SInt32 Handle_Popup_menu_Time_Choice_for_pic_row(SInt32 row);
    SInt32 Handle_Popup_Menu_In_ROW_TITLE(SInt32 row);
    // The labels popup menu of a clip (organiser_label_menu.cpp), in the drawn form of
    // ui/controls/instance_popup_menu.h: a label chosen is added to the clip, or hidden when the clip has it
    // and Shift is up; undoable; with control held, label after label while the menu stays open. It
    // opens with the last choice under the mouse. 0; -1 for a row or clip below 1.
    SInt32 Do_Custom_PopUpMenu_In_Instance(SInt32 row, SInt32 clip);
    // A choice of that menu for the menu's row and clip; 0 (no choice) brings the last choice back
    // to the one before. 0.
    SInt32 Respond_To_Custom_PopUpMenu_In_Instance(SInt32 item, POPUP_MENU_class__& menu);
    // Marks the label items from item `first` on by the clip's visible labels of their text. 0; -1
    // for a first item out of range.
    SInt32 Mark_Existing_Labels_In_Custom_Popup_Menu(SInt32 row, SInt32 clip, POPUP_MENU_class__& menu, SInt32 first);
    // The relink menu of a clip (organiser_relink_menu.cpp): where its movie is, and pointing the
    // clips of its movie URL, this clip or the selected clips at the front timeline's movie. 0; 0
    // without a row, clip or front timeline to act on; -1 for a clip below 1.
    SInt32 RELINK__Do_Popup_Menu(SInt32 row, SInt32 clip);
    // Brings every open instance sequencer in line with its row and redraws it.
    void synchronizeLinkedInstanceSequencer() override;
    // ---- Dragging clips (organiser_drag.cpp) ----
    // Whether a press on a clip may start a drag: the window is in front, or just behind the front
    // instance edit movie window.
    bool Drag_Allowed() const;
    // Tracks a drag that starts with a press on (row, clip) at the local point; on release over an
    // insertion point the pressed clip (with Command: every selected clip) moves there, one undo
    // step. 1 when a drag took place, 0 when the button came up before the mouse moved more than 2
    // pixels or no drag is allowed.
    SInt32 Drag_Selected_Instances(SInt32 row, SInt32 clip, Point where);
    // The row of clips under the point and the clip n (0 to the row's count) after which a drop
    // lands; 1 when there is one.
    SInt32 Get_Insertion_Point(Point where, SInt32& row, SInt32& n) const;
    // The insertion marker, with the count of selected clips and n; -1 for a bad row, else 0.
    SInt32 Draw_Insertion_Point(SInt32 row, SInt32 n);

    // Deletes the selected clips of the visible rows as one undo step (each parked in a hidden row
    // until the undo puts it back or a purge removes it); their number.
    SInt32 Selected_Instances__Delete();
    // Deletes again the clips that the last undone delete put back, when they are still there; the
    // number deleted.
    SInt32 Redo_Delete_Clips();
    // The playback-speed menu for one clip, or for the selected clips with row and clip 0. 0, or
    // -1 when no clip is selected.
    SInt32 PopUp_Menu_Set_PlayBack_Speed_value_for_Instance__1002(SInt32 row, SInt32 clip);

    // ---- Movies ----
    SInt32 PREP_ITEM__SetUp_Make_Movie_from_Movie_Organiser(SInt32 useSelection);
    SInt32 PREP_ITEM__SetUp_Make_Movie_from_Movie_Organiser(SInt32 useSelection, bool forExport);
    // The database button: the selected clips appended to a database chosen by the user
    // (timeline/documents/database_from_list.cpp). 0; -4 nothing selected ("Please select some
    // instances to export."); -8 a clip's movie is missing; -2 no database chosen; -1 the database
    // is open with unsaved changes.
    SInt32 Export_to_Database_from_Movie_Organizer_v2__1003();
    // Whether the movie of every selected clip (hidden ones included) is on disk: 0; -8 after
    // "Cannot find the source movie for instance **1** in row **2**." for the first missing one;
    // -1 without rows.
    SInt32 Check_All_Movie_Files_for_Selected_Instances_are_on_Disk();
    // Fills the list; the drawing rows code 100 leaves drawing rows out. modifiers: Option held
    // chooses by selection.
    SInt32 PREP_ITEM__Copy_Instance_Data_into_Preparation_Items(PREP_ITEM__Super_Class__& list, SInt32 useSelection,
                                                                 SInt32 drawingRowsCode, UInt32 modifiers = 0);
    SInt32 PREP_ITEM__Copy_Single_Instance_into_Preparation_Items(SInt32 row, SInt32 clip,
                                                                   PREP_ITEM__Super_Class__& list);
    SInt32 PREP_ITEM__Add_Labels_to_preparation_Item(PREP_Item___ITEM_class& item, SInt32 row, SInt32 clip) const;
    SInt32 PREP_ITEM__Add_Free_Text_to_preparation_Item(PREP_Item___ITEM_class& item, SInt32 row, SInt32 clip) const;
    SInt32 PREP_ITEM__Get_First_Existing_Movie_fsRef(FSRef& ref) const;
    // The movie window made last from this organiser; null when none.
    WindowRef c_last_movie_window = nullptr;

private:
    void defineButtons();
    void placeCheckBoxes();
    SInt32 buttonAt(Point where) const;
    void afterRowAdded(SInt32 row);
    void selectClipAlone(SInt32 row, SInt32 clip);
};

// The organiser window maker: a new organiser window at the frame (all zero: below the toolbar),
// shown unless visible is 0; null on failure.
WindowRef Create_Movie_Organiser_Window(const Rect& frame, SInt8 visible);

// Whether the second window stands behind the first in the front-to-back order (n is the
// tolerance the drag allows); false when either is null.
bool KQWindowIsImmediatelyBehind_or_in_front_of(WindowRef first, WindowRef second, SInt32 n);
// While the button is down, a see-through picture of the selected clips follows the mouse and the
// organiser window under the pointer is framed; on release the selected clips of the window are
// copied into it (nothing over the window itself or over no organiser). -1 for a window that is no
// organiser, else 0.
SInt32 MOVIE_ORGANISER__Drag_Selected_Contents_to_Another_Movie_Organizer(WindowRef window);
// Every organiser window is drawn as the selected one exactly when it is the given window (none
// with null); those whose state changed redraw. 0.
SInt32 Draw_Window_Selection_if_necessary(WindowRef window);
// Draws each selected clip of the organiser window into the overlay window where the organiser
// shows it: black, filled inside with its row's colour. -1 for a window that is no organiser.
SInt32 MOVIE_ORGANISER__Draw_Selected_Instances_in_overlay_drag_Window(WindowRef window, WindowRef overlay);

// How long a picture row without a time of its own is shown, in seconds (the preference).
double Organiser_Picture_Time_Preference();

// Makes the organiser windows known: the window maker and the window kind.
void registerOrganiserWindows();
// The undo of the organiser's removed contents, split, deleted and dragged clips and added and
// hidden labels.
Undo_Kinds organiserUndoKinds();

// Opens a movie organiser document in a new organiser window; a file that cannot be read is told
// to the user and opens nothing. The window, or null.
WindowRef Open_Movie_Organiser_File(const FSRef* file);
