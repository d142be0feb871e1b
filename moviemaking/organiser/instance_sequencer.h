// The instance sequencer (window type 115, base type 102): a small list window linked to one clips
// row of a movie organiser, one sequencer row per clip, each with a still of the clip, its times and
// labels. Rows are dragged into a new order, selected and deleted; every change is carried to the
// organiser row, and the organiser's own changes rebuild the rows (synchronizeLinkedInstanceSequencer).
// While a sequencer is in front the menus and the clicks into other windows are refused.
//
// Visible sequencer row i stands for clip i of the linked row. The window owns its object: closing the
// window deletes it, and every organiser row forgets its link to it. Main thread only.
#pragma once

#include "organiser_model.h"
#include "platform/appkit/views/window.h"
#include "platform/media/still_frame.h"
#include "platform/toolbox/quickdraw.h"

#include <memory>

class PortDrawing;

// The undo kind of a deletion in a sequencer.
inline constexpr SInt32 kUndoSequencerRowsDeleted = 24;

class ROW_of_row_sorter_class : public ROW_Base_class {
public:
    ROW_of_row_sorter_class() { height = 50; }

    SInt32 c_home_row_position = 0;   // the row's position when the rows were last numbered
    Str255 c_instance_unique_ID{};    // the unique id of the organiser clip the row stands for
    // The still of the clip: null until made; c_movie_Pic_failed when none could be made (shown
    // as a cross and not tried again).
    std::unique_ptr<platform::media::StillFrame> c_movie_Pic;
    bool c_movie_Pic_failed = false;

    bool Has_Thumbnail_Turn_Done() const { return c_movie_Pic || c_movie_Pic_failed; }
};

class Movie_Organiser_INSTANCE_SEQUENCER_Class_ : public BASE_LIST_Organiser_Class__, public NSWindowDelegate {
public:
    Movie_Organiser_INSTANCE_SEQUENCER_Class_(WindowRef organiser, SInt32 row);
    ~Movie_Organiser_INSTANCE_SEQUENCER_Class_() override;
    void windowWillClose(NSWindow* window) override;

    // The sequencer object of a live window of type 115; null otherwise.
    static Movie_Organiser_INSTANCE_SEQUENCER_Class_* of(WindowRef window);

    WindowRef c_window = nullptr;
    WindowRef c_linked_MOVIE_ORGANISER_Window = nullptr;
    SInt32 c_linked_row = 0;
    SInt32 c_ribbon_height = 20;
    RGBColor c_list_colour{56000, 58000, 62000};

    ROW_of_row_sorter_class* Get_Sorter_Row(SInt32 row) const;
    // The clip a visible row stands for: its place among the visible rows (the clips of rows
    // hidden by a deletion are parked out of the linked row); 0 for a hidden or bad row.
    SInt32 Clip_of_Row(SInt32 row) const;
    // The live organiser and its linked row; null when either is gone.
    Movie_Organiser_Class__* Linked_Organiser() const;
    ROW_movie_organiser* Linked_Row() const;

    // ---- Rows and synchronisation ----
    // Removes the rows hidden as deleted for good, appends a new row; the number of rows.
    SInt32 Add_Row_Item();
    // One row per clip of the organiser row, each with the clip's unique id, then numbered. -1 for
    // a window that is no organiser or a missing row; 0.
    SInt32 Add_Rows_to_row_sorter_from_movie_organiser_row(WindowRef organiser, SInt32 row);
    SInt32 Set_All_original_row_positions_to_actual_row_position();
    // Whether the linked row has as many clips as the sequencer rows, with the same unique ids in
    // the same places.
    bool areInstancesInSequencerAndMovieOrganizerTheSame() const;
    // Rebuilds the rows when they differ from the linked row, and asks for their stills. 0.
    SInt32 synchronizeLinkedRowToInstancesInMovieOrganiser();
    // The linked row's clips into the order of the sequencer rows (by home positions). 0; -1 when
    // a clip is missing.
    SInt32 Sort_Linked_Movie_Organizer_INSTANCES_in_linked_row_to_same_order_as_in_row_sorter_window();
    // After a drag of rows: the organiser row follows (marked changed when moved), rows renumbered.
    void Drag_Selected_Rows_Custom_End_Function(bool moved) override;
    // The linked row's clips take the selection of the sequencer rows. 0.
    SInt32 selectInstancesInTheMovieOrganizerToMatchSelectedInstancesInTheInstanceSequencer();
    // Hides the selected rows and parks their clips in the organiser, undoably (kind 24). 0.
    SInt32 Delete_selected_ROWS_in_Instance_Sequencer_and_corresponding_Instances_in_Movie_Organizer();
    // Undoes the last deletion (only when kind 24 is recorded). 0.
    SInt32 Do_UNDO();

    // ---- Geometry (window-local) ----
    Rect Get_Rect_Ribbon() const;
    Rect Get_Content_Display_Rect() const;
    Rect Get_Row_Rect(SInt32 row) const override;   // empty for a bad or hidden row
    SInt32 Get_Row_Point_is_In(Point where) const override;
    // The thumbnail rectangle of a row; empty (with a console line) for a bad row.
    Rect Get_preview_movie_R(SInt32 row) const;
    void Get_Rect_Vertical_scroll_bar(Rect& r) const;
    void Get_Rect_Horizontal_scroll_bar(Rect& r) const;

    // ---- Drawing ----
    void Draw_Content_() override;
    // After rows were added, removed, hidden or shown: the row tops, the scroll offset (within the
    // list) and the content drawn again.
    void Update_Content_and_scrollbars_after_rows_modified() override;
    void Make_Invisible_Rows_Visible() override;
    void Draw_Row__(SInt32 row);
    SInt32 Draw_Custom_Row_Content(const PortDrawing& drawing, SInt32 row);
    void Scroll_Row_into_view_if_Necessary(SInt32 row, SInt32 noRedraw) override;
    // One step of 5 pixels times the step factor, never past the top or the last row.
    void Scroll_One_Step(bool down) override;
    // The height of the visible rows together.
    SInt32 Visible_List_Height() const;
    WindowRef List_Window() const override { return c_window; }
    SInt32 List_Ribbon_Height() const override { return c_ribbon_height; }
    void Draw_Row_Into(const PortDrawing& drawing, SInt32 row) override { Draw_Custom_Row_Content(drawing, row); }

    // ---- Thumbnails ----
    // The still of row i: 0 made, 1 already there, -1 none can be made (the row is marked when its
    // movie cannot be opened), 0 for a row below 1 or a missing organiser row.
    SInt32 Set_PicHandle_for_thumb_pic_for_ROW_in_ROW_SORTER_for_movie_organiser(SInt32 row);
    // The first row whose still is not made nor marked failed; 0 when none.
    SInt32 Get_first_Row_in_ROW_SORTER_with_zero_PicHandle() const;

    // ---- Input ----
    // delete (character 8 or the delete key), Command-W and Command-Z. 0.
    SInt32 Do_Key_Down(UInt8 character, UInt16 keyCode, UInt32 modifiers);
    void Handle_Click_in_Display_Area(Point where, UInt32 modifiers, UInt32 clicks);
    // The right-click and double-click on a row; 1 when handled.
    SInt32 Handle_Custom_Row_click(Point where, UInt32 modifiers, UInt32 clicks);

private:
    bool c_handling_row_click = false;
};

// Opens (or brings forward) the instance sequencer of an organiser row; its window, or null for
// row 0, a closed organiser, a missing row or a row without clips.
WindowRef Create_Within_Row_Sorter_window(WindowRef organiser, SInt32 row);
// Clears the link to that sequencer in every row of every open organiser. 0.
SInt32 Delete_ALL_references_to_this_ROW_SORTER_windowPtr_in_all_rows_in_Movie_organiser_windows(WindowRef window);
// The idle turn: while stills are wanted, at most every other tick, makes the next missing still of
// the front sequencer; clears the request when all are made.
void Add_Movie_Pics_to_movie_organiser_ROW_SORTER(UInt32 ticks);
// Whether stills are wanted (set on opening and rebuilding).
extern bool g_create_movie_pics_for_thumb_stills_in_Movie_Organizer_ROW_SORTER;

// Makes the sequencer window kind known.
void registerInstanceSequencerWindows();
