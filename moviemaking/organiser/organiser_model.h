// The movie organiser: rows of clips copied from timeline instances, and picture, sound and
// drawing rows. Rows and the clips of a row count from 1 in list order; a bad number writes a
// console line naming the check and the operation and gives the operation's failure value with no
// change. The organiser owns its rows, a row its clips, a clip its labels, strings and drawing.
// Drawings are held as retained copies. Every change worth saving sets c_needs_saving; only a
// successful save clears it.
//
// Movie_Organiser_Class__ holds the data and the operations; the window class derives from it and
// supplies the screen work through the virtual operations, which do nothing here. Main thread only.
#pragma once

#include "core/files/file_reference.h"
#include "drawing/kq_drawing.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/media/movie.h"
#include "platform/toolbox/windows/window.h"
#include "model/timeline/labels.h"
#include "ui/list_organiser.h"
#include "core/window_object_type.h"

#include <memory>
#include <string>
#include <vector>

class NS_Progress_Window__;
namespace platform::media {
class StillFrame;
}

inline constexpr SInt32 MOVIE_ORGANISER_ROW_TYPE__INSTANCES = 10001;
inline constexpr SInt32 MOVIE_ORGANISER_ROW_TYPE__AUDIO = 10002;
inline constexpr SInt32 MOVIE_ORGANISER_ROW_TYPE__PICTURE = 10003;
inline constexpr SInt32 MOVIE_ORGANISER_ROW_TYPE__DRAWING = 10004;

// The marker colour (0, 1, 2): use the colour of the row's colour number.
inline constexpr RGBColor kMovieOrganiserColourOfNumber{0, 1, 2};
// The undo kind of removing the contents of the selected clips.
inline constexpr SInt32 kUndoOrganiserContentsRemoved = 38;
// The undo kind of splitting a clip at a movie time.
inline constexpr SInt32 kUndoOrganiserClipSplit = 43;
// The undo kind of deleting clips (each parked in a hidden row of its own).
inline constexpr SInt32 kUndoOrganiserClipsDeleted = 17;
// The undo kinds of a label added to a clip from its popup menu, and of labels hidden there.
inline constexpr SInt32 kUndoOrganiserLabelAdded = 25;
inline constexpr SInt32 kUndoOrganiserLabelsHidden = 26;
// The undo kind of dragging clips within an organiser.
inline constexpr SInt32 kUndoOrganiserClipsDragged = 44;

// What the undo of a split needs: the first clip and its end before the split, and the clip the
// split added.
struct Organiser_Split_Undo {
    Str255 clip_ID{};
    double end = 0;
    Str255 added_ID{};
};

class INSTANCE_class_Movie_Organiser {
public:
    double c_start_time = 0;
    double c_end_time = 0;
    Str255 c_code_name{};                 // "untitiled" at construction
    SInt32 c_TL_instance_number = 0;
    SInt32 c_selected = 0;
    SInt32 c_temp_sort_position = 0;
    SInt32 c_active = 1;
    FSSpec c_movie_FSSpec{};
    CFRef<CFMutableStringRef> c_instance_movie__URL_path_cf;
    xLabels_list Xlabels_index_MvOg;
    SInt32 c_undo_row = 0;
    SInt32 c_undo_position = 0;
    CFRef<CFMutableStringRef> c_intance_free_text_cfStr;
    CFRef<CFMutableStringRef> c_free_text_backup_cfStr;
    Str255 c_unique_ID{};                 // a new unique id at construction
    double c_playback_rate = 0;           // 0: not set
    SInt32 c_existing = 0;

    INSTANCE_class_Movie_Organiser();
    INSTANCE_class_Movie_Organiser(const INSTANCE_class_Movie_Organiser&) = delete;
    INSTANCE_class_Movie_Organiser& operator=(const INSTANCE_class_Movie_Organiser&) = delete;
    ~INSTANCE_class_Movie_Organiser();

    void Set_Instance_Times(double start, double end);
    SInt32 Nu_Visible_xLabels() const;
    // Adds one label whose path holds the non-empty strings of path, its text a copy of element 0
    // when that is a non-empty string; the new label's number, or 0 for a null or empty path.
    SInt32 XLABEL__Add_CF_Array(CFArrayRef path, SInt32 type);
    // Appends a label of that kind; for kind 1 its text is the length-prefixed text. Its position.
    SInt32 Add_XLabel__DEP(ConstStr255Param text, SInt32 kind);

    KQDrawing* drawing() const { return c_drawing.get(); }
    // Nothing when given the drawing held; else keeps a copy of the new one (null allowed).
    void setDrawing(KQDrawing* drawing);

private:
    CFRef<KQDrawing*> c_drawing;
};

// A new clip with every stored field of the source (code name, rate, backup text, hidden labels,
// undo place and unique id included); it starts unselected and unmarked.
std::unique_ptr<INSTANCE_class_Movie_Organiser> Whole_Copy_of_Instance(const INSTANCE_class_Movie_Organiser& source);

class ROW_movie_organiser : public ROW_Base_class {
public:
    double c_creation_time = 0;           // the current event's time at creation
    Str255 c_row_name_pStr{};             // "Untitled" at construction
    CFRef<CFMutableStringRef> c_row_name_cfStr;
    Str255 c_undo_row_name{};
    Str255 c_source_movie_title{};
    Str255 c_source_timeline_title{};
    WindowRef c_linked_ROW_SORTER_WPtr = nullptr;
    SInt32 c_row_type = MOVIE_ORGANISER_ROW_TYPE__INSTANCES;
    SInt32 c_pict_selected = 0;
    FSSpec c_source_movie_FSSpec{};
    std::vector<std::unique_ptr<INSTANCE_class_Movie_Organiser>> c_Instances_index;   // clip n is element n - 1
    SInt32 c_row_colour_index = 1;
    RGBColor c_RGB_row_colour = kMovieOrganiserColourOfNumber;
    SInt32 c_undo_colour_index = 1;
    std::vector<UInt8> c_row_PicHandle;   // the picture of a picture or drawing row (PNG bytes); empty when none
    std::vector<UInt8> c_thumb_PicHandle;
    SInt32 c_ticked = 1;
    FSSpec c_audio_FSSpec{};
    double c_pic_duration = 0;
    long c_linked_drawing_window = 0;   // the window number of the linked drawing window; 0 none

    ROW_movie_organiser();

    SInt32 Nu_Instances() const { return static_cast<SInt32>(c_Instances_index.size()); }
    // The clip, or null for a bad number (no console line).
    INSTANCE_class_Movie_Organiser* Get_Instance(SInt32 clip) const;
    // Appends a new clip; its number.
    SInt32 Add_Instance();
    SInt32 Set_Instance_Times(SInt32 clip, double start, double end);
    SInt32 Get_Instance_Times(SInt32 clip, double* start, double* end) const;
    SInt32 Set_Instance_Row_Name(SInt32 clip, CFStringRef name);
    SInt32 Set_Instance_Row_Name_DEP(SInt32 clip, ConstStr255Param name);
    SInt32 XLABEL__Add_CF_Array(SInt32 clip, CFArrayRef path, SInt32 type);
    SInt32 Add_XLabel__DEP(SInt32 clip, ConstStr255Param text, SInt32 type);

    KQDrawing* drawing() const { return c_drawing.get(); }
    // As the clip's setter; a row of another kind than drawing gets an assertion line and keeps it.
    void setDrawing(KQDrawing* drawing);

private:
    CFRef<KQDrawing*> c_drawing;
};

// The clips of every row before a drag, for its undo: the rows as they stood and whole copies of
// their clips.
struct Organiser_Drag_Undo {
    std::vector<const ROW_Base_class*> rows;
    std::vector<std::vector<std::unique_ptr<INSTANCE_class_Movie_Organiser>>> clips;
};

class Movie_Organiser_Class__ : public BASE_LIST_Organiser_Class__ {
public:
    WindowRef c_window = nullptr;                 // the organiser's window; null for a model without one
    std::unique_ptr<File_Reference__> c_File_Reference;
    FSSpec c_file_FSSpec{};                       // the remembered FSSpec of the document
    WindowRef c_linked_popup_MASTER_MENU_LIST_WPtr = nullptr;
    CFRef<CFMutableStringRef> c_last_file_directory_cf;
    UInt8 c_keep_source_instance_when_moving = 0;
    RGBColor c_RGB_row_lines{};
    UInt8 c_splitting_instance = 0;
    UInt8 c_inserting_drawing_row = 0;   // while set, an added picture row replaces no placeholder
    Organiser_Split_Undo c_split_undo;   // the last split of a clip
    SInt32 c_last_row_title_popup_item = 0;
    double c_maximum_row_time = 0;
    SInt32 c_last_selected_row = 0;
    SInt32 c_last_selected_instance = 0;
    WindowRef c_menu_list_editing_WPtr = nullptr;
    SInt32 c_title_list_width = 150;
    SInt32 c_tick_box_column_width = 20;
    SInt32 c_icon_column_width = 20;
    SInt32 c_dragged_instance_number = 0;
    SInt32 c_dragged_instance_row = 0;
    UInt8 c_drawing_suspended = 0;
    std::string c_popup_menu_list_STORAGE_Hnd;    // the labels menu list, one label per CR-ended line
    SInt32 c_previous_popup_choice = 0;
    SInt32 c_last_popup_choice = 0;
    SInt32 c_needs_saving = 0;
    SInt32 c_labels_loaded_from_mutable_arrays = 0;
    Str255 c_window_unique_ID{};
    std::vector<std::string> c_redo_delete_IDs;   // the unique ids of the clips that an undone delete put back
    Organiser_Drag_Undo c_drag_undo;              // the clips before the last drag

    Movie_Organiser_Class__();
    ~Movie_Organiser_Class__() override;

    // Rows.
    ROW_movie_organiser* Get_Row(SInt32 row) const;   // null for a bad number (no console line)
    virtual SInt32 Add_Row_Item();                    // a clips row at the end; the number of rows
    SInt32 Add_Row_Item(SInt32 kind);
    SInt32 Add_Row_Item(SInt32 kind, SInt32 position, SInt32 redraw);
    SInt32 Does_a_Row_Have_Name(ConstStr255Param name) const;
    SInt32 Get_Row_Name(SInt32 row, Str255 name) const;
    CFMutableStringRef Get_Row_Name_cfStr(SInt32 row) const;   // new; the caller releases it
    SInt32 Set_Row_Name_cf(SInt32 row, CFStringRef name);
    SInt32 Set_Row_Name__DEP(SInt32 row, ConstStr255Param name);
    SInt32 Set_Row_Name_Undo(SInt32 row, ConstStr255Param name);
    SInt32 Get_Undo_Row_Name(SInt32 row, Str255 name) const;
    SInt32 Get_Row_Type(SInt32 row) const;
    SInt32 Set_Row_Colour_Index(SInt32 row, SInt32 number);
    SInt32 Get_Row_Colour_Index(SInt32 row) const;
    SInt32 Set_Row_Colour_Index_Undo(SInt32 row, SInt32 number);
    SInt32 Get_Row_Colour_Index_Undo(SInt32 row) const;
    // The row's explicit colour, or that of its colour number for the marker colour.
    RGBColor Get_Row_RGB_Colour(SInt32 row) const;
    SInt32 Set_Row_Box_Ticked_state(SInt32 row, SInt32 state);
    static SInt32 Strip_dodgy_characters_from_row_Name(CFMutableStringRef name);
    void Strip_dodgy_characters_from_row_Names();
    SInt32 Delete_Selected_Rows();
    void Make_Invisible_Rows_Visible() override;
    double Calculate_maximum_time_for_all_instances_in_a_row();
    double Get_Total_Instances_Time_for_row(SInt32 row) const;
    SInt32 Get_Number_Of_Instances_In_row_Abs(SInt32 row) const;

    // Clips.
    INSTANCE_class_Movie_Organiser* Get_Instance(SInt32 row, SInt32 clip) const;   // null, with a console line
    // The clip's movie file into out: 0; -1 for a bad row or clip (a console line).
    SInt32 Get_FSSpec_for_instance(SInt32 row, SInt32 clip, FSSpec* out) const;
    // The row's source movie file into out: 0; -1 for a bad row (a console line).
    SInt32 Get_FSSpec_for_row(SInt32 row, FSSpec* out) const;
    // The existing movie file that most clips of the row use (the first on ties) and the position
    // of the first clip that uses it; an empty file and position 0 when no clip's file exists. 0.
    SInt32 Get_Most_Common_Existing_Movie_FSSpec_in_row(FSSpec* out, SInt32 row, SInt32* position) const;
    // The same over every clip of every row, with the first clip's row and position (0 and 0). 0.
    SInt32 Get_Most_Common_Existing_Movie_FSSpec_in_all_instances(FSSpec* out, SInt32* row, SInt32* clip) const;

    // Still frames of clips for text movies (the picture stands for the off-screen picture drawn on).
    // The row's clips' stills at their start times, cascading from the area's top left (the first
    // on top), each framed in yellow, on black, the whole darkened by 30 %. The progress window
    // counts the stills; cancelling it ends the drawing. 0, also when cancelled; -1 without a movie
    // or row.
    SInt32 Draw_picture_of_ALL_Movie_frames_in_row_for_static_text_display(Movie source, platform::media::StillFrame& image,
                                                                           const Rect& area, SInt32 row,
                                                                           NS_Progress_Window__* progress);
    // One clip's still at its start time over the area, framed in yellow 10 pixels in, darkened by
    // 30 %. 0; -1 without a movie, row or clip.
    SInt32 Draw_picture_of_Movie_frame_for_static_text_display(Movie source, platform::media::StillFrame& image,
                                                               const Rect& area, SInt32 row, SInt32 clip);
    // Appends one static frame, 8 samples of the source's first video track's size, to the text
    // movie (a reference movie file): kind 1 the cascade of the row with the row's name, kind 2 the
    // clip's still with the row's name, the clip's position and its visible labels. 0, also after
    // "Cannot compress with codec"; -1 without a movie, a video track or a text movie to write.
    SInt32 Add_static_movie_frames_to_text_movie_on_disk(SInt32 kind, Movie source, const std::string& textMovie,
                                                         SInt32 row, SInt32 clip, NS_Progress_Window__* progress);
    SInt32 XLABEL__Add_CF_Array(SInt32 row, SInt32 clip, CFArrayRef path, SInt32 type);
    SInt32 Get_unique_ID_for_instance(SInt32 row, SInt32 clip, Str255 id);
    SInt32 Find_Instance_with_Unique_ID(ConstStr255Param id, SInt32* row, SInt32* clip) const;
    void Mark_existing_instances();
    SInt32 Move_Instance_from_to_after(SInt32 row, SInt32 clip, SInt32 toRow, SInt32 n);
    // Gives every visible label that has a text but no path a path of that text alone. 0.
    SInt32 XLABEL_GROUPS__Copy_All_old_type_label_names_into_Mutable_Array_of_labels();

    // Selection state.
    SInt32 Set_Instance_Selection(SInt32 row, SInt32 clip, SInt32 state);
    void Select_All();
    void Select_All_Instances_in_Row(SInt32 row, SInt32 redraw, SInt32 state);
    void Select_Selection_for_All_Instances_in_Row(SInt32 row, SInt32 state, SInt32 redraw);
    void Get_First_selected_Instance(SInt32* row, SInt32* clip) const;
    void INSTANCE_SELECTED_VISIBLE_Get_First(SInt32* row, SInt32* clip) const;
    SInt32 Selected_Instances__Count_in_movie_organizer() const;
    static SInt32 Instance_position__compare(SInt32 row1, SInt32 clip1, SInt32 row2, SInt32 clip2);

    // Contents (organiser_labels.cpp). Removing them is undo kind 38: every clip's free text is
    // copied into its backup, the selected clips lose their free text, and their labels are hidden
    // with undo state 1 (labels hidden before get undo state 2). The undo gives every clip its
    // backed-up free text and shows the labels of undo state 1 again. Both mark the organiser
    // changed and redraw. 0.
    SInt32 LABELS__remove_contents_from_selected_instances();
    SInt32 UNDO__Respond_to____undo__MOVIE_ORGANIZER__REMOVE_INSTANCE_CONTENTS();
    // Its steps: every clip's backup becomes a copy of its free text (none without one), and back;
    // the selected clips, active or not, lose their free text; their labels are hidden.
    void UNDO__Copy_all_Free_text_into_backup();
    void UNDO__Restore_all_Free_text_from_backup();
    void LABELS__Remove_Free_text_from_selected_instances();
    void UNDO__Hide_Labels_in_Selected_instances();

    // Removes every hidden label of every clip for good.
    void Permanently_Delete_Invisible_XLabels_in_Window();
    // Gives every clip of every row an empty label list. 0.
    SInt32 Delete_All_XLabels_in_Window();
    // The text of every visible label of every active clip becomes a line of the labels menu list
    // unless a line holds it already. 0.
    SInt32 Update_Menu_list_To_Include_All_XLabels();

    // Labels from the clip popup menu (organiser_labels.cpp).
    // The visible labels of the clip whose text equals the text exactly; 0 for an empty text or a
    // bad row or clip.
    SInt32 Count_number_of_Matching_Visible_String_Labels_in_Instance(SInt32 row, SInt32 clip,
                                                                       ConstStr255Param text) const;
    // Appends a label of that kind to the clip; its position, 0 for a bad row or clip.
    SInt32 Add_XLabel_DEP(SInt32 row, SInt32 clip, ConstStr255Param text, SInt32 kind);
    void LABELS__Clear_undo_flag_for_all_Labels();
    // Adds the text label to the clip (undo kind 25) when the clip has no visible label of that text
    // or addAnyway is set; otherwise hides those labels (undo kind 26). The labels changed carry
    // undo state 1. 0; -1 for a missing clip.
    SInt32 Toggle_Label_of_Instance(SInt32 row, SInt32 clip, ConstStr255Param text, bool addAnyway);
    // The undo of kinds 25 and 26: the labels of undo state 1 in the active clips are hidden, or
    // shown again (labels hidden before stay hidden). Both redraw. 0.
    SInt32 Hide_Undoable_xLabels();
    SInt32 Restore_Undoable_xLabels_to_Visibility();

    // Splitting a clip at a movie time (organiser_split.cpp).
    // The clip keeps start … t and a copy right after it (with its own unique ID) takes t … end,
    // after the hidden labels and rows were purged; one undoable step (kUndoOrganiserClipSplit).
    // Unless noNewEditMovie is set the copy opens in the instance edit movie and takes the clip's
    // selection.
    // Nothing while a split runs; a missing clip or a t outside it changes nothing but the purge (a
    // diagnostic line). 0.
    SInt32 splitInstanceAtMovieTime(SInt32 row, SInt32 clip, double t, SInt32 noNewEditMovie);
    // The undo of the last split, by the clips' unique IDs: the first clip gets its end back and the
    // added clip is removed. 0; -1 when those clips are gone.
    SInt32 UNDO_split_clip();
    // After row r: a picture row 50 high (the placeholder of a drawing, linked to the front drawing
    // window) and a clips row that takes the clips after c, both named as row r; the first of those
    // clips is selected alone and opens in the instance edit movie, without playing. Not undoable:
    // the undo of this organiser's split is forgotten. 0; -1 for a bad row.
    SInt32 moveInstanceAfterToNewRowAndInsertADrawingRow(SInt32 row, SInt32 clip);
    // Picture rows: the first row whose picture is selected (to receive a paste); 0 when none.
    SInt32 Get_First_Row_with_selected_Pic_Rect() const;
    // The picture on the pasteboard becomes the selected picture of a picture row; a beep without
    // one, "There is nothing to paste." without a picture on the pasteboard. 0.
    SInt32 Do_Paste();

    // The first row linked to the front drawing window; 0 when none.
    SInt32 getFirstRowLinkedToFrontDrawingWindow() const;
    // Unlinks every row from its drawing window; the number of rows.
    SInt32 clearAllfrontDrawingWindowWhenInstanceWasSplit();
    // After a row was added (it is the last): 10 ms later, when a row is linked to the front drawing
    // window, the last row takes that row's place, the placeholder is removed for good and every
    // row is unlinked. Then, in any case, screen updates are enabled (count 100). An organiser
    // without a window only enables them.
    void moveLastRowToBlankPictureRowIfFrontDrawingWindow();

    // Copying, duplicating and undoable deletion (organiser_copying.cpp).
    // Appends to a row of this organiser a copy of clip (row, clip) of the source organiser: its
    // times, file, instance number, drawing, movie URL, visible labels and free text; not its code
    // name, selection, rate or undo place, and it keeps a unique id of its own. The source clip's
    // file reference is refreshed from its movie first. 0; -1 for a bad row of either, -2 for a
    // missing source clip (the new clip stays, with times 0 and 0).
    SInt32 Copy_Instance_from(Movie_Organiser_Class__& source, SInt32 row, SInt32 clip, SInt32 toRow);
    // A copy of every selected row right after it, with its name and colour and copies of its clips,
    // selected with its clips; the sources are deselected. Hidden rows are purged first. 0.
    SInt32 Duplicate_Selected_Rows();
    // Parks the selected clips of the row, the last first, each as the only clip of a new hidden
    // row that remembers the row and position it came from. The caller suspends the purge. 0.
    SInt32 Selected_Instances__Delete_in_ROW(SInt32 row);
    // Puts every parked clip back at its row and position, selected, then purges the hidden rows;
    // remembers the ids of the clips put back for a redo. 0.
    SInt32 Restore_Undo_Instances_to_original_rows_and_positions();

    // Relinking clips to movies (organiser_relink.cpp). The timeline forms take a timeline window
    // and its movie's file URL; they do nothing for another window or a timeline without a movie.
    // Each clip gets its own copy of the new URL.
    // One clip. 0; -1 for a clip number below 1 or a missing clip object (console lines).
    SInt32 RELINK__this_instance_to_timeline_movie__711(SInt32 row, SInt32 clip, WindowRef timeline);
    // Every clip with the URL of that clip. 0; -1 as above.
    SInt32 RELINK__all_instances_with_this_URL_to_timeline_movie__711(SInt32 row, SInt32 clip, WindowRef timeline);
    // Every selected active clip of the visible rows; "Please select an instance." when none. 0.
    SInt32 RELINK__all_selected_instances_to_timeline_movie__711(WindowRef timeline);
    // Every clip, hidden rows included, whose URL equals from (exactly) gets to. 0; -1 for a missing
    // string or a from of 2 characters or fewer. Leaves c_needs_saving to the caller.
    SInt32 RELINK__all_instance_movie_references_with_URL_to_URL__710(CFStringRef from, CFStringRef to);
    // Tells the user the clip's movie is missing and asks for it in an open panel (a package gives
    // the movie inside it); every clip, hidden rows included, with the clip's file reference
    // (folder id not 0) or URL then refers to the chosen file. 0 (also when cancelled); -1 for a
    // missing clip. Leaves c_needs_saving to the caller.
    SInt32 RELINK__all_MO_Instances_with_this_file_LINK_to_Movie_Chosen_with_Open_Dialog__808(SInt32 row, SInt32 clip);
    // The clip's movie file, found by trying in turn: the move of the organiser file since it was
    // last saved, beside the organiser file, the stored address, then (unless noSearch, with the
    // progress window) the organiser's volume and every other volume. A movie found elsewhere
    // relinks every clip with the same old address and marks the organiser changed. Without it:
    // the clip's file reference, then (unless quiet) the user locates it. 0 (also with an empty
    // reference after a cancelled search, or at once while the stop flag is set); -1 for a missing
    // clip or nothing found when quiet; -2 when nothing is found and the clip has no file name.
    SInt32 FILE__Get_Movie_FSRef_for_playback_object_710(SInt32 row, SInt32 clip, FSRef* found, SInt32 quiet);
    SInt32 FILE__Get_Movie_FSRef_for_playback_object_710(SInt32 row, SInt32 clip, FSRef* found, SInt32 quiet,
                                                         SInt32 noSearch);
    // The clip's file reference from its movie file, when that is found. 0.
    SInt32 Update_FSSpecs_Using_Searched_for_FSRef__712(SInt32 row, SInt32 clip);
    // The same for every clip of the row. 0 (also for a bad row).
    SInt32 Update_FSSpecs_Using_Searched_for_FSRefs_for_all_instances_in_row__712(SInt32 row);
    // Every clip, hidden rows included, whose movie URL equals the URL exactly gets the URL of the
    // file found. 0; -1 null URL, -2 empty URL, -3 a file that does not exist.
    SInt32 FILE__RELINK__all_instances_with_URL_to_FSRef_found__711(CFStringRef url, const FSRef* found);
    // Every clip, hidden rows included, whose file (refreshed from its movie URL first) is the old
    // one gets the new one; a movie package gives the movie reference inside it. 0; -1 (after "A
    // time reference could not be found.") for a package without one, changing no clip.
    SInt32 Update_all_instance_movie_references(const FSSpec* oldFile, const FSSpec* newFile);

    // Dragging clips (organiser_drag.cpp).
    // Moves every selected active clip of the visible rows to directly after clip n of the row (0:
    // the front), in their reading order, deselected; the Option key copies instead.
    void Move_Selected_instances_after(SInt32 row, SInt32 n);
    // Keeps whole copies of every row's clips for the undo of a drag, recorded as one undo step.
    void Remember_Clips_for_Drag_Undo();
    // Gives every row the clips it had before the last drag; -1 when the rows changed since.
    SInt32 UNDO_drag_clips();

    // Labels menu list: the editing window's text, when edited, becomes c_popup_menu_list_STORAGE_Hnd.
    SInt32 Copy_Text_From_Menu_List_Editing_Window_To_STORAGE_string_for_popup_menu();

    // Drawings block: Base64 of a keyed archive {"instanceDrawings": [{row, instance, drawing}],
    // "drawingRows": {row: drawing}}.
    CFStringRef serialize() const;               // new; the caller releases it
    // False when the text is not such a block (nothing is read then); true for an empty text.
    bool deserialize(CFStringRef text);
    CFMutableArrayRef saveInstanceDrawings() const;        // new
    void loadInstanceDrawings(CFArrayRef drawings);
    CFMutableDictionaryRef saveDrawingRows() const;        // new
    void loadDrawingRows(CFDictionaryRef drawings);

    // Screen work of the window class.
    // When the labels menu list editing window's text was edited since the last call: clears its
    // edited flag, puts its whole text into text and answers true.
    virtual bool Take_Edited_Menu_List_Text(std::string& /*text*/) { return false; }
    virtual void Draw_All_Instances_In_Row(SInt32 /*row*/) {}
    // Brings the linked instance sequencers in line with their rows.
    virtual void synchronizeLinkedInstanceSequencer() {}
    // The window's title; empty without a window.
    std::string Window_Title() const;

protected:
    // The clip to relink, with the console lines of the checks; null with result 0 or -1.
    INSTANCE_class_Movie_Organiser* Relink_Target(SInt32 row, SInt32 clip, SInt32& result) const;

private:
    // The places where a moved movie of the stored address is tried, in order; the status of
    // the last one tried.
    SInt32 Find_Moved_Movie(CFStringRef stored, FSRef* found, SInt32 noSearch);
};

template <>
struct WindowObjectType<Movie_Organiser_Class__> : FullWindowType<MOVIE_ORGANISER_WINDOW> {};

// What the window class provides: a new organiser window for the frame (all zero: the default
// place), shown unless visible is 0, with its object registered under type 112; null on failure.
using Movie_Organiser_Creator = WindowRef (*)(const Rect& frame, SInt8 visible);
// Answers the creator it replaces.
Movie_Organiser_Creator Set_Movie_Organiser_Creator(Movie_Organiser_Creator creator);
WindowRef Create_new_Movie_Organiser(const Rect& frame, SInt8 visible = 1);

// The clip's movie file: its movie URL when that names a local file (a file URL or an absolute
// path), else its FSSpec. 0, or the error of the lookup (fnfErr when missing).
[[nodiscard]] OSErr MOVIE_ORGANISER__Clip_Movie_File(const INSTANCE_class_Movie_Organiser& clip, FSRef& ref);

// Adds each line of the timeline's labels menu list that the organiser's lacks. 0; -1 for a window
// that is missing or of the wrong type, -2 when the timeline has no labels menu list.
SInt32 Copy_Unique_Labels_in_Menu_List_from_Timeline_to_MovieOrganiser(WindowRef timeline, WindowRef organiser);

// The organiser object of a live window of type 112; null otherwise.
Movie_Organiser_Class__* Movie_Organiser_of_Window(WindowRef window);

// Appends to a row of the destination organiser a copy of a clip of the source organiser (as
// Copy_Instance_from). 0 also when either window is no organiser; -1 bad row; -2 missing clip.
SInt32 MOVIE_ORGANISER__Copy_Instance_between_windows(WindowRef source, SInt32 clip, SInt32 sourceRow,
                                                      WindowRef destination, SInt32 destinationRow);
// Copies the selected clips of the source organiser, hidden rows included, into new rows at the end
// of the destination: one row per source row that has selected clips, with its name and colour.
// -1 when either window is not of type 112; 0 otherwise (nothing for the same window).
SInt32 MOVIE_ORGANISER__Copy_selected_instances_between_Windows(WindowRef source, WindowRef destination);
