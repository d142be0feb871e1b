// One open timeline: its rows with their instances, the link to its window and movie, its file
// references, and the view defaults its document stores. The model needs no window: a timeline
// is built, edited, sorted, merged and queried without one, and its notices simply have no window
// to name. Rows and instances are numbered from 1; a number outside the range gives 0, -1 or null
// (as each operation says) and a developer log line, and changes nothing. Main thread only;
// deferred work never holds a timeline, only its window, looked up in the window registry again.
// Members whose behaviour is the window's are defined here as calls to the window
// (window_members.cpp, through ModelServices::timelineWindow in model/services.h), which
// answer as for a timeline without window until it sets them; the window's own functions over a
// timeline are in timeline/window/. The state they keep is the window's
// (timeline/window/timeline_window_state.h), owned here as an opaque pointer.
//
// Instance times: seconds of movie time. Without a movie, movie_duration is 0 and times are not
// limited above: limiting to the movie raises negative times to 0 and lowers times beyond the
// movie's duration only while the timeline has a movie of positive duration.
#pragma once

#include "core/files/file_reference.h"
#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/window_ref.h"
#include "instance.h"
#include "instance_id_index.h"
#include "label_lists.h"
#include "organised_selection.h"
#include "rows.h"
#include "timeline_change.h"
#include "model/timeline_edit_problem.h"
#include "core/window_object_type.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class NSWindow;
struct Rect_double;
class Source_Movie_Class__;
class Undo_Manager_Y;
struct CGContext;
using CGContextRef = CGContext*;
struct Timeline_Window_State;
struct MovieRecord;
using Movie = MovieRecord*;

// The gap end that Time_Line__::INSTANCE_GAP__Get_Next_unoccupied_time_between_instances__905
// gives when no instance starts after the gap.
inline constexpr double kNoNextInstanceTime = -652'454'654.0;

// One instance of Time_Line__::Add_Instances: its times, in either order, and its labels, made by
// the timeline's label batch. added tells afterwards whether it was added.
struct Bulk_Instance {
    double start = 0;
    double end = 0;
    std::span<const timeline::LabelBatch::Texts* const> labels;
    bool added = false;
};

// The operations of Time_Line__::Do_Combine_Row_Operation.
enum : SInt32 {
    kRowOperationAAndB = 1,
    kRowOperationAOrB = 2,
    kRowOperationNotA = 3,
};

class Time_Line__ {
public:
    Time_Line__();
    virtual ~Time_Line__();
    Time_Line__(const Time_Line__&) = delete;
    Time_Line__& operator=(const Time_Line__&) = delete;

    // The window's state of this timeline, made on first use by the window
    // (timeline/window/timeline_window_state.h).
    Timeline_Window_State& window_state();
    const Timeline_Window_State& window_state() const;

    // ---- The timeline object (time_line.cpp) ----

    // Ribbon settings of the window.
    UInt8 show_instance_notes() const { return show_instance_notes_; }
    void set_show_instance_notes(UInt8 value) { show_instance_notes_ = value; }
    UInt8 append_slow_motion() const { return append_slow_motion_; }
    void set_append_slow_motion(UInt8 value) { append_slow_motion_ = value; }
    UInt8 static_text() const { return static_text_; }
    void set_static_text(UInt8 value) { static_text_ = value; }
    UInt8 overlay_text() const { return overlay_text_; }
    void set_overlay_text(UInt8 value) { overlay_text_ = value; }
    SInt32 instance_note_lines() const { return instance_note_lines_; }
    void set_instance_note_lines(SInt32 value) { instance_note_lines_ = value; }

    // The window, set by whoever creates it; the destructor closes it.
    WindowRef window_ref() const { return window_ref_; }
    void set_window_ref(WindowRef value) { window_ref_ = value; }
    NSWindow* ns_window() const { return ns_window_; }
    void set_ns_window(NSWindow* value) { ns_window_ = value; }

    // Movie and time axis. movie_duration is the source movie's duration, 0 without a movie; the
    // fake duration is the time axis of a timeline without a movie and only grows.
    double movie_duration() const { return movie_duration_; }
    void set_movie_duration(double value) { movie_duration_ = value; }
    double c_FAKE_Source_Movie_DURATION_secs() const { return c_FAKE_Source_Movie_DURATION_secs_; }
    void set_c_FAKE_Source_Movie_DURATION_secs(double value) { c_FAKE_Source_Movie_DURATION_secs_ = value; }
    double view_start() const { return view_start_; }
    void set_view_start(double value) { view_start_ = value; }
    double view_end() const { return view_end_; }
    void set_view_end(double value) { view_end_ = value; }

    // Documents and identity.
    const File_Reference__& timeline_file() const { return timeline_file_; }
    File_Reference__& timeline_file() { return timeline_file_; }
    const File_Reference__& c_file_ref__linked_Movie() const { return c_file_ref__linked_Movie_; }
    File_Reference__& c_file_ref__linked_Movie() { return c_file_ref__linked_Movie_; }
    const File_Reference__& shared_file() const { return shared_file_; }
    File_Reference__& shared_file() { return shared_file_; }

    // Capture sharing (timeline/capture_share_file.h, timeline/shared_capture_following.h). The
    // movie-part list holds pairs: the file URL string of part k, then its cut time text.
    const CFRef<CFMutableArrayRef>& c_TIMELINE_SHARE__CAPTURE_HD__Array_of_URLs_movie_parts_for_timeline_SHARING() const { return c_TIMELINE_SHARE__CAPTURE_HD__Array_of_URLs_movie_parts_for_timeline_SHARING_; }
    void set_c_TIMELINE_SHARE__CAPTURE_HD__Array_of_URLs_movie_parts_for_timeline_SHARING(CFRef<CFMutableArrayRef> value) { c_TIMELINE_SHARE__CAPTURE_HD__Array_of_URLs_movie_parts_for_timeline_SHARING_ = std::move(value); }
    SInt32 existing_movie_parts_count() const { return existing_movie_parts_count_; }     // movie parts in the package when the list was filled
    void set_existing_movie_parts_count(SInt32 value) { existing_movie_parts_count_ = value; }
    SInt32 movie_parts_in_timeline_count() const { return movie_parts_in_timeline_count_; }  // movie parts in the timeline's movie
    void set_movie_parts_in_timeline_count(SInt32 value) { movie_parts_in_timeline_count_ = value; }
    SInt32 follows_share_file() const { return follows_share_file_; }             // opened from a share file (then shared_file names it)
    void set_follows_share_file(SInt32 value) { follows_share_file_ = value; }
    double capture_reference_movie_seconds() const { return capture_reference_movie_seconds_; }   // duration of the movie file last written during capture
    void set_capture_reference_movie_seconds(double value) { capture_reference_movie_seconds_ = value; }
    SInt32 c_TIMELINE_SHARE__last_number_of_movie_parts_used_in_timeline() const { return c_TIMELINE_SHARE__last_number_of_movie_parts_used_in_timeline_; }
    void set_c_TIMELINE_SHARE__last_number_of_movie_parts_used_in_timeline(SInt32 value) { c_TIMELINE_SHARE__last_number_of_movie_parts_used_in_timeline_ = value; }
    // What the shared-timeline scan last saw of a followed share file (shared_timeline_scan.h).
    double share_last_check_time() const { return share_last_check_time_; }     // SecondsN() of the last look
    void set_share_last_check_time(double value) { share_last_check_time_ = value; }
    UInt32 share_last_file_date() const { return share_last_file_date_; }      // of the share file at the last update
    void set_share_last_file_date(UInt32 value) { share_last_file_date_ = value; }
    UInt32 share_last_folder_date() const { return share_last_folder_date_; }    // of its package folder at the last update
    void set_share_last_folder_date(UInt32 value) { share_last_folder_date_ = value; }
    SInt32 share_last_announced_part() const { return share_last_announced_part_; } // "last_movie_part_added_to_timeline" last seen
    void set_share_last_announced_part(SInt32 value) { share_last_announced_part_ = value; }
    const FSRef& file_ref() const { return file_ref_; }
    FSRef& file_ref() { return file_ref_; }
    const FSSpec& file_spec() const { return file_spec_; }
    FSSpec& file_spec() { return file_spec_; }
    const Str255& long_file_name() const { return long_file_name_; }
    const Str255& unique_ID() const { return unique_ID_; }                 // stamped when the timeline is first written
    void set_unique_ID(ConstStr255Param value);
    // Gives the timeline a new unique id (Unique_ID_Time).
    void stamp_new_unique_ID();
    // Gives it a new unique id unless it holds one already (Unique_ID_if_0).
    void stamp_unique_ID_if_unset();
    SInt32 window_unique_number() const { return window_unique_number_; }    // from a process-wide count of timelines made, from 1
    // The distinct-label list (label_lists.cpp): records 1..n are unique_labels[0..n-1].
    const std::vector<timeline::UniqueLabel>& unique_labels() const { return unique_labels_; }
    void set_unique_labels(std::vector<timeline::UniqueLabel> value) { unique_labels_ = std::move(value); }
    const std::string& menu_list_text() const { return menu_list_text_; }   // the instance pop-up menu's label words, CR-ended lines
    void set_menu_list_text(std::string value) { menu_list_text_ = std::move(value); }
    // Adds the label as a line of menu_list_text unless a line equals it already: as
    // Add_string_to_Menu_list_text_if_unique.
    SInt32 add_menu_list_label(std::string label);
    SInt32 window_sequence_number() const { return window_sequence_number_; }

    // Change flags.
    SInt32 changed_since_save() const { return changed_since_save_; }       // set by every structural change, cleared by saving
    void set_changed_since_save(SInt32 value) { changed_since_save_ = value; }
    SInt32 c_file_dirty_ON_CLOSE() const { return c_file_dirty_ON_CLOSE_; }    // closing the window treats the timeline as changed
    void set_c_file_dirty_ON_CLOSE(SInt32 value) { c_file_dirty_ON_CLOSE_ = value; }
    UInt32 view_change_count() const { return view_change_count_; }        // view changes counted for c_file_dirty_ON_CLOSE
    SInt32 instances_changed() const { return instances_changed_; }        // set by every new instance, cleared by whoever consumes it
    void set_instances_changed(SInt32 value) { instances_changed_ = value; }
    SInt32 suppress_change_notices() const { return suppress_change_notices_; }  // while set, changes are not announced
    void set_suppress_change_notices(SInt32 value) { suppress_change_notices_ = value; }
    double append_time_offset() const { return append_time_offset_; }       // added to every time copied out of this timeline into another
    void set_append_time_offset(double value) { append_time_offset_ = value; }
    SInt32 databasing() const { return databasing_; }               // a database export from this timeline runs; the window stays open
    void set_databasing(SInt32 value) { databasing_ = value; }

    // Announces a change of the timeline: a "timeline_modified" notice (timeline/timeline_change.h)
    // naming the kinds and the row (0: any row). Between Begin_Change and the matching
    // End_Change the announcements gather into one notice, posted by the outermost End_Change.
    // Nothing is announced while changes are suppressed, while timelines are combined, or for a
    // timeline without window. Marks the timeline changed since saved.
    void Note_Change(UInt32 kinds, SInt32 row = 0);
    // A row renamed: announced with its old name.
    void Note_Row_Renamed(SInt32 row, CFStringRef old_name);
    // A label of an instance in the row renamed: announced with its old and new path.
    void Note_Label_Renamed(SInt32 row, CFArrayRef old_path, CFArrayRef new_path);
    // The time axis of a timeline without movie grew from old_length.
    void Note_Time_Axis_Grown(double old_length);
    // The selection of the row (0: of any row) changed: announced, the timeline not marked changed.
    void Note_Selection_Changed(SInt32 row = 0);
    // Asks the timeline's window for what the kinds name (kTimelineChangeRedraw and the requests after
    // it in timeline_change.h) by the same notice, posted at once: the timeline is not marked changed,
    // and the window is asked also while changes are suppressed. Row as for Note_Change (0: any row);
    // the request's other fields (the row to scroll to, the instance, opaque) as it gives them. A
    // timeline without window asks nothing.
    void Ask_Window(UInt32 kinds, SInt32 row = 0);
    void Ask_Window(TimelineChange request);
    void Begin_Change();
    void End_Change();
    UInt8 created_by_copying() const { return created_by_copying_; }
    void set_created_by_copying(UInt8 value) { created_by_copying_ = value; }
    // For a copy made of a timeline inside a movie package: that timeline's name and the package's
    // name, each without extension (timeline/save_copy_sheet.h); null otherwise.
    const CFRef<CFStringRef>& copied_from_timeline_name() const { return copied_from_timeline_name_; }
    void set_copied_from_timeline_name(CFRef<CFStringRef> value) { copied_from_timeline_name_ = std::move(value); }
    const CFRef<CFStringRef>& copied_from_package_name() const { return copied_from_package_name_; }
    void set_copied_from_package_name(CFRef<CFStringRef> value) { copied_from_package_name_ = std::move(value); }
    UInt8 quick_open() const { return quick_open_; }
    void set_quick_open(UInt8 value) { quick_open_ = value; }
    UInt8 being_combined() const { return being_combined_; }            // other timelines are combined into this one: it does not close
    void set_being_combined(UInt8 value) { being_combined_ = value; }
    UInt8 is_closing() const { return is_closing_; }                // set first by destruction
    void set_is_closing(UInt8 value) { is_closing_ = value; }
    UInt8 opened_in_part() const { return opened_in_part_; }            // read only in part from its file: never saved over it unasked
    void set_opened_in_part(UInt8 value) { opened_in_part_ = value; }

    SInt32 movie_making_mode() const { return movie_making_mode_; }        // 1 merge rows, 2 sequential rows, 3 or 4 selection order
    void set_movie_making_mode(SInt32 value) { movie_making_mode_ = value; }

    // The timeline's free note (timeline/timeline_note_window.h), saved with it; null when none.
    const CFRef<CFStringRef>& c_note_text() const { return c_note_text_; }
    void set_c_note_text(CFRef<CFStringRef> value) { c_note_text_ = std::move(value); }
    // The note window's last rectangle in global coordinates; empty until it was closed after an edit.
    const Rect& c_note_window_rect() const { return c_note_window_rect_; }
    void set_c_note_window_rect(Rect value) { c_note_window_rect_ = std::move(value); }

    // Time display and the tab strip's markers, in seconds.
    double strip_marker_red_1() const { return strip_marker_red_1_; }
    void set_strip_marker_red_1(double value) { strip_marker_red_1_ = value; }
    double strip_marker_red_2() const { return strip_marker_red_2_; }
    void set_strip_marker_red_2(double value) { strip_marker_red_2_ = value; }
    double strip_marker_black_1() const { return strip_marker_black_1_; }
    void set_strip_marker_black_1(double value) { strip_marker_black_1_ = value; }
    double strip_marker_black_2() const { return strip_marker_black_2_; }
    void set_strip_marker_black_2(double value) { strip_marker_black_2_ = value; }
    double movie_time_seconds_offset() const { return movie_time_seconds_offset_; }   // subtracted from movie times for display
    void set_movie_time_seconds_offset(double value) { movie_time_seconds_offset_ = value; }
    UInt8 timecode_use_frames_for_display() const { return timecode_use_frames_for_display_; }    // timecode shows frames, else hundredths
    void set_timecode_use_frames_for_display(UInt8 value) { timecode_use_frames_for_display_ = value; }
    UInt8 timecode_draw_time_for_movie_time() const { return timecode_draw_time_for_movie_time_; }  // the time display shows the movie's timecode
    void set_timecode_draw_time_for_movie_time(UInt8 value) { timecode_draw_time_for_movie_time_ = value; }

    // Saving (timeline/saving.h).
    UInt8 save_in_progress() const { return save_in_progress_; }          // a save that finds it set does nothing
    void set_save_in_progress(UInt8 value) { save_in_progress_ = value; }
    SInt32 write_without_paths() const { return write_without_paths_; }      // the timeline dictionary then holds empty path strings
    void set_write_without_paths(SInt32 value) { write_without_paths_ = value; }

    // View defaults, in pixels.
    SInt32 row_name_column_width_setting() const { return row_name_column_width_setting_; }
    void set_row_name_column_width_setting(SInt32 value) { row_name_column_width_setting_ = value; }
    const RGBColor& default_row_colour() const { return default_row_colour_; }   // given to every new row

    // True while any capture records (the HD recorder or the older capture window).
    bool is_capturing() const;
    SInt32 Number_Code_Rows() const;
    SInt32 Get_Number_of_rows() const;
    // Where the rows are drawn, in window coordinates (all from the window's port size).
    void Get_Content_Display_Rect(Rect& r) const;
    // The movie's duration; 0 without a movie.
    double Get_Maximum_Possible_current_Time_value() const;
    // The larger of the movie's duration and the fake duration: the length of the time axis.
    double Get_Source_Movie_or_Fake_Duration_secs() const;
    // Frees every row with its instances; the timeline has no rows afterwards.
    void Dispose_Rows();
    // Frees every instance of the row and leaves it empty: 0, or -1 for a row out of range.
    SInt32 Instance__Delete_All_Instances_from_memory_in_Row(SInt32 row);

    // ---- Rows (rows.cpp) ----

    // Appends a row named "code nnn" with the default colour: its number, or 0 (count unchanged)
    // when memory for it cannot be had.
    SInt32 Add_Row();
    // Appends a row with the byte-string name. 0.
    SInt32 Add_Row(ConstStr255Param name);
    void AddNRows(SInt32 n);
    // A new string (the caller releases it): the translated "code", a blank, n with at least three digits.
    CFMutableStringRef Get_NEW_Row_Name_cfStr(SInt32 n) const;
    // The same name in bytes, zero-terminated, n without leading zeros.
    void Get_New_Row_Name_String_DEP(char (&out)[256], SInt32 n) const;

    // Names. Get_Row_Name_cfStr: a new string (the caller releases it), or null. The _Ptr form is
    // the row's own string (not retained; may be null). The byte forms leave out untouched for a
    // row out of range.
    CFStringRef Get_Row_Name_cfStr(SInt32 row) const;
    CFMutableStringRef Get_Row_Name_cfStr_Ptr(SInt32 row) const;
    void Get_Row_Name_pStr_DEP(SInt32 row, StringPtr out) const;
    void Get_Row_Name_cStr_DEP(SInt32 row, char (&out)[256]) const;
    // The row's own byte-name handle (not a copy), or null.
    Handle Get_Category_Name_Handle(SInt32 row) const;
    // Sets the name from zero-terminated bytes in the interface encoding (at most
    // kRowNameMaximumBytes are kept); marks the timeline changed.
    void Set_Row_Name__DEP(SInt32 row, const char* name);
    // Sets the name from a string with every character of code 13 or less removed; unless quiet,
    // tells the matrices. 0, or -1 for a row out of range or a null string.
    SInt32 Set_Row_Name_cf(SInt32 row, CFStringRef name, SInt32 quiet);
    // Makes the name unique among the row names, appending "[n]" (n from 1) when it is taken. 0.
    SInt32 Get_Unique_Row_Name(CFMutableStringRef& name) const;

    // Lookups: the first row whose name equals exactly, or 0.
    SInt32 Get_Row_with_category_Name_cf(CFStringRef name) const;
    SInt32 Get_Row_with_category_Name_DEP(const char* name) const;
    row_struct* Get_Handle_to_row_struct(SInt32 row) const;
    void Set_Category_Depression(SInt32 row, SInt32 value);

    // Colours.
    SInt32 Get_Row_Colour_Number(SInt32 row) const;
    void Set_Row_Colour_Number(SInt32 row, SInt32 number);
    SInt32 Get_Row_Colour_v2(SInt32 row, RGBColor& colour) const;
    SInt32 Get_Row_Colour(SInt32 row, RGBColor& colour) const;
    // Both set the row's own colour (colour number 19); components 0.0 to 1.0, kept in that range.
    void Set_Row_Colour_v2(SInt32 row, const RGBColor& colour);
    void Set_Row_Colour_v2(SInt32 row, double red, double green, double blue);
    SInt32 Is_Row_Colour_Dark(SInt32 row) const;

    void Sort_order_XML__set(SInt32 row, double value);
    double Sort_order_XML__get(SInt32 row) const;

    // Frees the last row with its instances (callers move another row to the end first).
    void Dispose_Row(SInt32 row);

    // ---- Instances: record and insertion (instance.cpp) ----

    // Appends an instance to the row: its number (the row's new count), or 0 when nothing was
    // added (row out of range, a time not finite, shorter than kMinimumInstanceLength after
    // limiting and ordering, or no memory). undoable 1 marks it as added for undo; with
    // limit_to_movie the times are limited to the movie first (callers pass 0 while the older
    // capture records). Marks the timeline changed even when the request is then refused;
    // announces the new instance (Note_Change).
    SInt32 Add_Instance(SInt32 row, double start, double end, SInt32 undoable, SInt32 limit_to_movie);
    // A batch of labels for Add_Instances, of these kind values (XLABEL__Add_CF_Array's type,
    // second value and undo value); it serves this timeline only and must not outlive it.
    timeline::LabelBatch Label_Batch(SInt32 label_type, SInt32 label_code, SInt32 undo_value = 0)
    {
        return {label_texts_, label_type, label_code, undo_value};
    }
    // Adds the instances to the row in one step, each as Add_Instance (row, start, end, 0, 0) would,
    // with its labels, in order, as XLABEL__Add_CF_Array (marker 0) adds them while a reader fills
    // the timeline. With keep_sorted the row ends as Sort_Row_Instances_by_start_time leaves it
    // after the instances were appended in the given order; else they are appended. One
    // announcement (Note_Change) for them all. The number of instances added.
    SInt32 Add_Instances(SInt32 row, std::span<Bulk_Instance> instances, bool keep_sorted,
                         const timeline::LabelBatch& labels);
    // Adds an instance from coding, undoably: by making room among the row's instances, or else
    // overlapping them to be merged when the row is sorted out. While the older capture records,
    // a timeline without movie grows to the new instance's end. The new instance's number, or 0.
    // Announced as a change of the row; a coding step (TimelineCodingStep) gathers its undo, the
    // sorting and merging of its rows and its announcement.
    SInt32 Add_Instance_From_Coding(SInt32 row, double start, double end, bool make_room,
                                    const TimelineCodingState& state);
    // The record, or null.
    instance_STRUCT* Get_instance_struct_Handle(SInt32 row, SInt32 instance) const;
    // Soft removal: start 36,000,000 s, end + 36,000,001 s, undo times (36,000,000, 36,000,001).
    // 1 when removed, else 0.
    SInt32 Remove_Instance(SInt32 row, SInt32 instance);
    SInt32 count_number_of_instances_in_timeline() const;
    SInt32 count_number_of_VISIBLE_instances_in_timeline() const;
    // Turns n (from 1, over the visible instances row after row) into a row and instance number.
    void get_Nth_Visible_instance(SInt32 n, SInt32& row, SInt32& instance) const;
    void show_number_of_instances_in_timeline() const;
    // Developer aid: adds to the instance a label of five random letters (a-z, A-Z); the label's
    // position, as XLABEL__Add_CF_Array gives it.
    SInt32 Add_A_Random_label_41203(SInt32 row, SInt32 instance);

    // ---- Instance ids (instance_ids.cpp) ----

    // Stamps a new clock-based id on an instance that has none. 0.
    SInt32 Set_Instance_Unique_ID_if_0(SInt32 row, SInt32 instance);
    // Room in the id index for this many more ids, so that stamping them rehashes it at most once.
    void reserveInstanceIDs(std::size_t more) { instances_by_id_.reserve(instances_by_id_.size() + more); }
    // For readers that give many instances ids at once: stores the id on the record without
    // indexing it; indexStoredInstanceIDs then indexes the records, growing the index at most once
    // for them all.
    static void storeInstanceIDUnindexed(instance_STRUCT& record, ConstStr255Param id) { record.storeUniqueID(id); }
    void indexStoredInstanceIDs(const std::vector<instance_STRUCT*>& records);
    // Gives the instance this id (as read from a document). 0, or -1 for a missing instance.
    SInt32 Set_Instance_Unique_ID(SInt32 row, SInt32 instance, ConstStr255Param id);
    // out = the instance's id, empty for a missing instance. 0.
    SInt32 Get_Instance_Unique_ID(SInt32 row, SInt32 instance, StringPtr out) const;
    // The first visible instance (lowest row, then lowest number) whose non-empty id equals id
    // exactly; 0, 0 when none. 0.
    SInt32 Find_Instance_with_Unique_ID(ConstStr255Param id, SInt32& row, SInt32& instance) const;
    SInt32 Find_Instance_with_Unique_ID_in_row(ConstStr255Param id, SInt32 row, SInt32& instance) const;
    // The number of a row record (from 1), or 0 when it is not a row of this timeline.
    SInt32 rowNumberOf(const row_struct* row) const;

    // ---- Instance text (instance_texts.cpp) ----

    // text = the instance's text handle (owned by the instance, made on first use): 1; 0 with null
    // (logged) for a missing instance or when memory runs out.
    SInt32 Get_Handle_To_Instance_Text(SInt32 row, SInt32 instance, Handle& text) const;
    // The text becomes, respectively gains at its end, the bytes; then it is cut to
    // kMaximumInstanceTextBytes. 0, or 1 for a missing instance.
    SInt32 Set_Instance_Text(SInt32 row, SInt32 instance, ConstStr255Param text);
    SInt32 Add_Str255_To_Code_W_Instance_Note(SInt32 row, SInt32 instance, ConstStr255Param text);
    // Where a live record lies now (row and slot from 1); 0, 0 when it is null or not in this timeline.
    void Get_Instance_Position(const instance_STRUCT* record, SInt32& row, SInt32& instance) const;

    // ---- Instance times, validity and deletion (instance_times.cpp) ----

    // Stores start = min(a, b), end = max(a, b); with keep_undo 0 the current times go to the undo
    // times first. Times that are not finite change nothing.
    void Set_Instance_Times(SInt32 row, SInt32 instance, double a, double b, SInt32 keep_undo);
    void Set_Instance_Times_swap_Correct(SInt32 row, SInt32 instance, double a, double b, SInt32 keep_undo);
    SInt32 Delete_Instance(SInt32 row, SInt32 instance, SInt32 keep_undo);
    // Start, end, selection and visibility; with limit, the times limited to the movie. 0, or -1
    // (all outputs 0) for a missing instance.
    SInt32 Get_Instance_Info(SInt32 limit, SInt32 row, SInt32 instance, double& start, double& end,
                             SInt32& selected, SInt32& visible) const;
    SInt32 Get_Instance_Info(SInt32 limit, SInt32 row, SInt32 instance, double& start, double& end,
                             SInt32& selected) const;
    // 1 when, limited to the movie, the instance ends after 0 and after its start.
    SInt32 Is_Instance_a_valid_time(SInt32 row, SInt32 instance) const;
    // Raises negative times to 0; with a movie, lowers times beyond its duration to it.
    void Limit_to_valid_Instance_time(double& start, double& end) const;
    // 1 when the instance's closed interval meets the one between t1 and t2.
    SInt32 doesInstanceOverlapTimes(SInt32 row, SInt32 instance, double t1, double t2) const;
    void SetXMLSourcePath(SInt32 row, SInt32 instance, CFStringRef path);
    // Deletes (36,001,001 s / 36,001,002 s, undo times untouched) every instance from that XML
    // file; the number deleted.
    SInt32 DeleteAllInstancesWithXMLSource(CFStringRef path);
    void setInstanceEditedManually(SInt32 row, SInt32 instance, SInt32 value);
    SInt32 wasInstanceManuallyEdited(SInt32 row, SInt32 instance) const;
    SInt32 markAllInstancesOverlappingThisInstanceAsBeingManuallyEdited(SInt32 row, SInt32 instance);
    // Frees deleted instances from the end of each row (mode 0: all; mode 100: those with an XML
    // source; others: none), stopping at the first one kept. The number freed.
    SInt32 DeleteFromMemoryOutOfRangeInstancesFromTheEndOfEachRow(SInt32 mode);

    // ---- Sorting and merging (sorting_merging.cpp) ----

    // Orders the row's slots by start time; deleted instances end up last.
    void Sort_Row_Instances_by_start_time(SInt32 row);
    // Pushes visible neighbours that touch (the second starts at most 4e-7 s after the first ends)
    // apart to 4e-7 s around their meeting point, undo times untouched. 0.
    SInt32 Separate_instances_by_min_gap_if_not_already_overlapping_910(SInt32 row);
    // Separates touching instances, then merges overlapping ones into the one created last, which
    // takes the union of times, labels and free texts; the others are deleted.
    void Rationalise_Redundant_Overlapping_Instances(SInt32 row, SInt32 no_duplicate_labels);
    // True when sorting and rationalising would leave the row as it is: its slots in start order,
    // no visible neighbours touching, no live neighbours that merge.
    bool Is_Row_Sorted_Out(SInt32 row) const;
    // Sorts and rationalises the row, twice.
    void Sort_out_Row_with_Rationalisation(SInt32 row, SInt32 no_duplicate_labels);
    // What sorting out does to a row that is sorted out but for its last slot, which neither
    // touches nor merges with its neighbours there: moves that slot into start order, in one step.
    // False, the row untouched, for any other row.
    bool Sort_in_Last_Instance(SInt32 row);
    // Every row not yet sorted out.
    void Completely_Sort_out_All_instances_with_Rationalisation(SInt32 no_duplicate_labels);
    // The first live instance of the row within 0.0001 s of both times, or 0.
    SInt32 Does_an_instance_match_times(SInt32 row, double start, double end) const;

    // ---- Modification notice and counting queries (modification.cpp) ----

    SInt32 Get_Number_Of_Instances_In_row_Abs(SInt32 row) const;
    SInt32 Get_Number_of_VISIBLE_Instances_In_row(SInt32 row) const;
    SInt32 Get_Number_of_VISIBLE_Instances_In_row_between_Times(SInt32 row, double a, double b) const;
    SInt32 Get_Number_of_VISIBLE_and_VALID_Instances_In_row(SInt32 row) const;
    SInt32 Get_Number_Of_Visible_Instances_in_all_rows() const;
    SInt32 Is_There_A_Visible_Instance() const;
    SInt32 Does_TimeLine_Have_Any_visible_Instance() const;
    SInt32 Get_Number_Of_Selected_Instances() const;
    SInt32 Get_Number_Of_Selected_Instances_in_row(SInt32 row) const;
    SInt32 INSTANCE_SELECTED_VISIBLE_in_Row(SInt32 row) const;
    SInt32 XLABELS__Count_number_of_visible_labels_in_Row(SInt32 row) const;
    // First instances; outputs 0 when there is none.
    void INSTANCE_SELECTED_VISIBLE_Get_First(SInt32& row, SInt32& instance) const;
    void Get_First_Instance_in_TL(SInt32& row, SInt32& instance) const;
    void Get_First_Selected_Instance_in_TL_row(SInt32 row, SInt32& instance) const;
    // When no row has one, instance is 0 and row is left as it was.
    void Get_First_Selected_Instance_in_Timeline(SInt32& row, SInt32& instance) const;
    // Total and mean length (limited to the movie) of the row's visible instances: 1, or 0 with
    // both 0 when the row has none.
    SInt32 Get_Mean_AND_Total_of_Instances_in_Row(SInt32 row, double& total, double& mean) const;
    SInt32 Get_Mean_and_Total_time_of_Instances_in_Row_between_Times(SInt32 row, double& total, double& mean,
                                                                     double a, double b) const;
    // Raises the fake duration to the latest end of a visible instance; it never shrinks. 0.
    SInt32 Set_Fake_Movie_Time_to_lastest_end_time_instance();
    // Raises the fake duration to latest when that is later; it never shrinks.
    void Raise_Fake_Movie_Time(double latest);

    // ---- Following the playing movie (view_follow.cpp) ----

    // While the source movie ends before needed (seconds), has the recorders close their part and
    // handles events until it does or timeout seconds passed.
    void CAPTURE_HD__signal_front_recorder_to_UPDATE_movie_part__if_Necessary__and__wait(double needed, double timeout);
    // For the HD capture's timeline or a follower with a source movie: once needed (seconds) lies
    // beyond the movie last written, waits up to 5 s for the movie to reach it and writes the movie
    // over its file, so that others opening the file get the recording so far. 0, or the error of
    // writing (logged).
    [[nodiscard]] OSErr CAPTURE__Update_Movie_Reference_if_Capturing_to_include_maximum_time_if_required(double needed);
    bool Is_Timeline_source_Movie_Playing() const;

    // ---- Starting and stopping the source movie (attached_movie.cpp) ----

    // Starts the source movie with pre-roll; one already playing takes the toolbar speed instead.
    // With the movie's loop on and the play-head within 1 % of the view's width from its end, the
    // movie first goes back to the view start.
    void Start_Attached_Movie();
    void Stop_Attached_Movie();
    // Before the movie starts: unless keep_in_place, the timeline comes forward with its movie
    // window just behind it, the movie window moved fully onto its screen; a minimised movie
    // window comes back. 0 (nothing done while the front legacy code window edits); -1 without a
    // source movie.
    SInt32 Prepare_Attached_Movie_To_Start(SInt32 keep_in_place);
    // After the view changed elsewhere: the movie gets its time, the time bar, rows, scroll bars
    // and zoom slider are redrawn, the play-head line moves when its x changed; c_dont_move_movie
    // is cleared.
    void MOVIE__VIEW__Update_TimeBar_Playhead_and_Scroll_bars_after_view_changed();
    // Counts one change of the view; from the fifteenth (or from the first forced one, a zoom) on,
    // sets c_file_dirty_ON_CLOSE when auto-saving is on and clears it when off.
    void dirty_file_for_CLOSE_if_auto_saving_is_ON(bool force);

    // ---- The play-head line window (play_head.cpp) ----
    //
    // A transparent window of type 17500 lying as a child window over the timeline window from the
    // ribbon's bottom down over the bars and rows, centred on the play-head's x; moving the play-head
    // moves only this window.

    // Places the line for the movie time (unless force, at most once per tick) and always calls the
    // end-of-view follow.
    SInt32 PLAY_HEAD__Resposition_Line_window_with_Scroll_and_Loop(SInt32 force);

    // ---- The view and layout of the timeline window (timeline_view.cpp) ----
    //
    // The view is start, play-head and end in seconds: view_start and view_end (the stored view),
    // or with a source movie its active segment and current time. Window coordinates are those of
    // the window's port (origin top left); a rectangle is top, left, bottom, right. The message
    // bar is header_height + message_strip_height high; the row-name column row_name_column_width().

    // The time bar with its ticks and labels, drawn into the current drawing pass. 0.
    SInt32 PLAY_HEAD__Draw_TIME_bar_with_Times();

    // ---- The tab strip and its markers (tab_strip.cpp) ----
    //
    // A band under the time bar with a tick box and two marker pairs over the time area: red
    // markers frame an instance range, black markers a loop inside it. Each pair may hold its times
    // in either order. While the tick box is on, the playing movie loops between the black markers.

    double c_instance_marker_a_secs() const { return c_instance_marker_a_secs_; }
    void set_c_instance_marker_a_secs(double value) { c_instance_marker_a_secs_ = value; }
    double c_instance_marker_b_secs() const { return c_instance_marker_b_secs_; }
    void set_c_instance_marker_b_secs(double value) { c_instance_marker_b_secs_ = value; }
    double c_loop_marker_a_secs() const { return c_loop_marker_a_secs_; }
    void set_c_loop_marker_a_secs(double value) { c_loop_marker_a_secs_ = value; }
    double c_loop_marker_b_secs() const { return c_loop_marker_b_secs_; }
    void set_c_loop_marker_b_secs(double value) { c_loop_marker_b_secs_ = value; }

    // Ends the single instance playing of label mode: the movie no longer stops at its end.
    void Clear_Label_Mode_Stop_Time();

    // ---- Keys (timeline_keys.cpp) ----

    // A key in the timeline window: 1 when consumed. Escape deselects; Delete deletes the selected
    // instances while the window is the key window; Tab tabs to the next instance (not consumed).
    SInt32 Do_Key_Down_in_TimeLine_Window(SInt8 key);

    // ---- Deleting and tabbing (instance_deleting.cpp, instance_tabbing.cpp) ----

    // Deletes the selected instances as one undo step and sorts and merges the rows touched; with
    // keep_bare_copies, or Control held, each stays as a selected copy without labels or texts.
    void Handle_Delete_Selected_Instances_with_control_key_Option(SInt32 keep_bare_copies);
    // The instance that label mode and trim-instance mode go to next (backward: the one before),
    // from the first selected instance and the play-head, within the selected rows. 0, or -1 (the
    // outputs left) when the timeline has no rows or no selected row.
    SInt32 GetNextInstanceForLabelModeOrTrimInstanceMode(long backward, SInt32& instance, SInt32& row);
    // Chooses the instance to tab to from the selection or the play-head, hides the tab strip's
    // markers, sets the green tab marker to its end and moves the play-head to its start (the view
    // stays). Outputs 0, 0, -1 when there is none. 0.
    SInt32 tabToNextInstanceAfterOrBeforeCurrentTimeOrSelectedInstance312(long backward, SInt32& instance,
                                                                          SInt32& row, double& start);
    // Label mode's Tab, within the selected rows: stops the movies, selects only the next instance
    // (backward: the one before), scrolls it into view, shifts the view to show it with the
    // play-head at its start, plays the source movie up to its end (not later than 0.1 s before the
    // view's end) and lets the editors follow. Nothing without a loaded source movie or without a
    // selected row; with no instance to go to every instance is deselected. 1 when one was selected.
    // playElsewhere, given the instance's start, may play it in another movie instead (true: the
    // source movie stays stopped).
    SInt32 labelModeTabToNextInstanceInSelectedRows(bool backward,
                                                    const std::function<bool(double)>& playElsewhere = {});

    void Draw_Scroll_Bars();
    // Moves the view by amount per cent of its width, or by a whole width; whether it moved.
    SInt32 Scroll_Code_Section_LEFT_RIGHT_of_Time_Line_Window(SInt32 right, double amount, SInt32 whole_page,
                                                              long no_movie_update);

    // The source movie window's object and its movie, looked up in the window registry; null
    // when the timeline has none.
    Source_Movie_Class__* Get_Source_Movie_Class() const;
    Movie Get_Source_QuickTime_Movie() const;

    // 0 with play = the movie's time and start, end = its active segment; -1 without a source
    // movie, start = play = view_start, end = view_end. Puts back the timeline's active segment
    // when other code changed the movie's.
    SInt32 Get_Movie_Times(double& start, double& play, double& end);
    // Clamps the three values in place (see timeline_view.cpp) and applies them. keep_span skips
    // widening a view shorter than the minimum span about its centre. 1.
    SInt32 Set_Movie_Times(double& start, double& play, double& end, SInt32 keep_span);

    // ---- Rows and instances on screen (rows_on_screen.cpp) ----

    // (window_groups.cpp) Of the timeline window and its source movie window, the one further in
    // front comes to the front and the other goes directly behind it. 0.
    SInt32 Move_Attached_or_Time_Line_behind_Each_other();
    // The box of an instance from its times (one pixel inside the strip at the top, two at the
    // bottom, at least one pixel wide, x clamped to -30000..30000); all zeros when both times are 0.
    void Get_Instance_rect(SInt32 row, SInt32 instance, Rect& r) const;
    bool Scroll_Row_into_View_as_required(SInt32 row);

    // ---- The make-movie request (movie_request.cpp; see timeline/movie_request.h) ----

    // Makes a movie from the selected instances by the timeline's make-movie option, for the
    // analytics source (or none): the window that shows it; null, doing nothing, while a capture
    // records or another request runs. The form without a source answers 0.
    NSWindow* Handle_Click_in_MAKE_MOVIE_button(CFStringRef analytics_source);
    SInt32 Handle_Click_in_MAKE_MOVIE_button();

    // ---- The timeline window (timeline_window.cpp) ----

    UInt8 c_loading() const { return c_loading_; }                 // a file is being read into the window: no quick redraw
    void set_c_loading(UInt8 value) { c_loading_ = value; }

    // ---- The mouse in the timeline content (content_mouse.cpp) ----
    //
    // Presses in the content run modal loops that poll the mouse button until it is released.
    // Each edit that a press makes is one step of the timeline's undo: a row is remembered before
    // an edit of that row, the whole timeline before instances move to another row.

    SInt32 c_clicked_instance() const { return c_clicked_instance_; }   // the instance last hit by a press in the instance area, 0 none
    void set_c_clicked_instance(SInt32 value) { c_clicked_instance_ = value; }
    SInt32 c_clicked_row() const { return c_clicked_row_; }
    void set_c_clicked_row(SInt32 value) { c_clicked_row_ = value; }
    UInt8 c_timeline_modified() const { return c_timeline_modified_; }
    void set_c_timeline_modified(UInt8 value) { c_timeline_modified_ = value; }

    // A press at a global point: dispatched by the area of the window under it.
    void Handle_Click_In_Content(Point where);

    void Deselect_all_instances(SInt32 redraw);
    void Deselect_all_instances_except_row(SInt32 row, SInt32 redraw);
    // (row_selection.cpp) A click on the name of the row: right or Control click selects it with
    // its instances besides the others; Command toggles it with its instances; Shift selects the
    // rows from the top selected row, or the row, to the bottom selected row, or the row, and
    // nothing else; a plain click selects the row with its instances alone. 0.
    SInt32 Select_ROWS_given_Modifiers(SInt32 row);
    // (row_selection.cpp) Selects every row and instance, the instances numbered in the selection
    // order row after row; with redraw, redraws the rows and their names.
    void Select_all_rows_and_instances(SInt32 redraw);

    // ---- Selection (selection.cpp) ----
    //
    // An instance's selection; a non-zero value also gives it the next selection sequence number.
    SInt32 Get_Instance_Selection(SInt32 row, SInt32 instance) const;
    void Set_Instance_Selection(SInt32 row, SInt32 instance, SInt32 value);
    //
    // Rows: a state of 1 or more selects (the bulk forms store it as given). The n-th selected row
    // from the top, the first, how many; top and bottom 0, 0 when none; 0 for none throughout.
    void Set_Row_Selection_State(SInt32 row, SInt32 state);
    SInt32 Get_Row_Selection_Status(SInt32 row) const;
    SInt32 Nth_Selected_Row(SInt32 n) const;
    SInt32 First_Selected_Row() const;
    SInt32 Count_Selected_Rows() const;
    SInt32 Get_top_and_bottom_SELECTED_ROWS(SInt32& top, SInt32& bottom) const;
    SInt32 Temp_Flags_Row__Get_First_SELECTED_Row_with_TEMP_Value(SInt32 value) const;
    void Deselect_all_rows();
    void Deselect_all_rows_and_instances(SInt32 redraw);
    // The row and every slot of it take the state. 0.
    SInt32 Set_Selection_State_for_Row_and_All_instances_in_Row(SInt32 row, SInt32 state);
    // Rows first to last with their instances selected, the others not; nothing unless both rows
    // exist (first after last deselects everything). 0.
    SInt32 Select_all_rows_and_instances_bewtween_rows_deselect_others(SInt32 first, SInt32 last);
    // 1 when the row and each of its visible instances have the selection state.
    SInt32 Everything_in_Row_is_of_selection(SInt32 row, SInt32 state) const;
    // Instances of one row: every slot deselected (-1 for a row out of range), or the visible ones
    // given the state; with redraw, the row is redrawn.
    SInt32 Deselect_all_instances_in_Row(SInt32 row, SInt32 redraw);
    void Set_Instance_Selection_for_all_Instances_In_Row(SInt32 row, SInt32 state, SInt32 redraw);
    // The selection put aside (and cleared) and put back, for one row or the whole timeline. 0.
    SInt32 INSTANCES__remember_then_clear_all_instance_selections(SInt32 row);
    SInt32 INSTANCES__remember_then_clear_all_instance_selections();
    SInt32 INSTANCES__restore_instance_selection_to_remembered_state(SInt32 row);
    SInt32 INSTANCES__restore_instance_selection_to_remembered_state();
    // Clear the selection sequence numbers, the search highlights, the walk marks.
    SInt32 Instances_Zero_ALL_selection_SEQUENCE_counts();
    void Instances_Zero_All_temp_search_highlight_flags();
    SInt32 Instances_Zero_All_TEMP_flag_SORT_selection_SEQUENCE_count_flags();
    // Marks a search result; a result never selected gets a selection sequence number. 0; -1 for a
    // row out of range, -2 for a missing instance.
    SInt32 Set_Temp_search_highlight_flag(SInt32 row, SInt32 instance, SInt32 value);
    // The selected, not deleted, unmarked instance selected first (equal numbers: the first in row
    // order), now marked: 1, or 0 with both 0. Repeated after clearing the marks, it walks the
    // selection in the order it was made.
    SInt32 Get_Earliest_Selected_unflagged_instance_and_flag_it(SInt32& row, SInt32& instance);
    // The first visible instance of the row without a search highlight (and selected, when asked);
    // instance 0 when none. 0, or -1 for a row out of range.
    SInt32 Get_First_Valid_Instance_without_temp_search_highlight_flag_set(SInt32 row, SInt32& instance,
                                                                         SInt32 only_selected) const;
    // Search results to selection: 1 the first result alone; 2 the first result after the first
    // selected instance alone, wrapping to the first result; 3 every result besides the selection.
    void Select_All_Valid_Temporarily_Selected_Instances(SInt32 mode);
    // While movies are made in selection order (movie_making_mode 3 or 4): the selected visible
    // instances are ranked 1, 2, ... in the order they were selected (selection_order). 0.
    SInt32 Reset_selection_order_for_selected_instances();
    // The wall clock time of the last change gathered for a notice (End_Change), whole seconds.
    void Set_Time_Line_Window_last_Modificiation_Time();
    double Get_Time_Line_Window_last_Modificiation_Time() const { return last_modification_time_; }

    // ---- Making room for a new instance (making_room.cpp) ----

    // Adds an instance after making room for it among the row's instances that it meets (see
    // timeline/making_room.h). start and end come back as the new instance's times. The new
    // instance's number, or 0 (times not in order or not finite, or Add_Instance refused them;
    // the row's times are then as before).
    // With capture_coding the new instance only trims the row's last one.
    SInt32 Add_Instance_by_making_room(SInt32 row, double& start, double& end, SInt32 undoable, SInt32 limit_to_movie,
                                       bool capture_coding = false);
    // Searches of one row in slot order, deleted instances included; 0 when none. The lowest
    // instance with start <= t <= end; the lowest and the highest lying wholly inside [start, end].
    SInt32 OVERLAPPING_INSTANCE__Get_Instance_Overlapping_time__906(SInt32 row, double t) const;
    SInt32 OVERLAPPING_INSTANCE__Get_First_Instance_completely_contained_in_times__906(SInt32 row, double start,
                                                                                      double end) const;
    SInt32 OVERLAPPING_INSTANCE__Get_LAST_Instance_completely_contained_in_times__906(SInt32 row, double start,
                                                                                     double end) const;
    // first: the instance holding start, else the first contained one; last: the instance holding
    // end, else the last contained one; one found alone gives both; neither gives 0, 0. 0.
    SInt32 OVERLAPPING_INSTANCE__Get_first_and_last_instance_overlapping_or_contained_by_times__906(
        SInt32 row, double start, double end, SInt32& first, SInt32& last) const;
    // low = min(start, first's start), high = max(end, last's end).
    void OVERLAPPING_INSTANCE__Get_time_outer_BOUNDS_for_instances_and_times(SInt32 row, SInt32 first, SInt32 last,
                                                                             double start, double end, double& low,
                                                                             double& high) const;
    // span / (new_length + the lengths of instances first to last); 1 when first or last is 0 or
    // that sum is not positive.
    double OVERLAPPING_INSTANCE__Get_proportion_to_SHRINK_all_instances_to_fit_in_available_space(
        SInt32 row, double span, SInt32 first, SInt32 last, double new_length) const;
    // Scales instances first to last and the given times by p about their own midpoints, undo
    // times untouched. 0.
    SInt32 OVERLAPPING_INSTANCE__SHRINK_All_overlapping_instances_and_new_instance_insert_times(
        double p, SInt32 row, SInt32 first, SInt32 last, double& start, double& end);
    // Packs the instances whose midpoints lie below the mean against low, those above it against
    // high, 4e-7 s apart, keeping their lengths; undo times untouched.
    void OVERLAPPING_INSTANCE__Shift_Instances_LEFT_or_RIGHT_of_mean_time(SInt32 row, double mean, double low,
                                                                          double high, SInt32 first, SInt32 last);
    // start and end become the gap that the packed instances leave between low and high.
    void OVERLAPPING_INSTANCE__Fit_new_instance_times_into_gap(SInt32 row, double low, double high, SInt32 first,
                                                               SInt32 last, double& start, double& end) const;
    // Copies the times of every instance of the row into its undo times.
    void UNDO__Set_all_undo_instance_times(SInt32 row);
    // The highest-numbered instance of the row that is not deleted; 0 when none.
    SInt32 INSTANCE__Get_instance_with_longest_end_time(SInt32 row) const;

    // ---- Stored time transform (timeline/time_transform.h) ----

    // The selector that KQWobSave and KQWobLoad apply to this timeline's stored times: 0 except
    // while a document that carries one is read.
    SInt32 time_transform_selector() const { return time_transform_selector_; }
    void set_time_transform_selector(SInt32 value) { time_transform_selector_ = value; }

    // ---- Labels of instances (labels.cpp) ----

    // State of label adding. is_opening_from_file and is_importing_xml are set by the readers
    // while they fill the timeline; label_mode_state is the coding mode of the front code window
    // (2: label mode) at the event with time stamp last_label_event_time.
    UInt8 is_opening_from_file() const { return is_opening_from_file_; }
    void set_is_opening_from_file(UInt8 value) { is_opening_from_file_ = value; }
    UInt8 is_importing_xml() const { return is_importing_xml_; }
    void set_is_importing_xml(UInt8 value) { is_importing_xml_ = value; }
    SInt32 label_mode_state() const { return label_mode_state_; }
    void set_label_mode_state(SInt32 value) { label_mode_state_ = value; }
    double last_label_event_time() const { return last_label_event_time_; }
    void set_last_label_event_time(double value) { last_label_event_time_ = value; }
    WindowRef labels_tree_window() const { return labels_tree_window_; }   // the labels tree spreadsheet, or null
    void set_labels_tree_window(WindowRef value) { labels_tree_window_ = value; }
    // The "labels_tree" of the file read, kept while no labels tree spreadsheet holds it, and
    // written back unchanged when the timeline is saved.
    const CFRef<CFDictionaryRef>& kept_labels_tree() const { return kept_labels_tree_; }
    void set_kept_labels_tree(CFRef<CFDictionaryRef> value) { kept_labels_tree_ = std::move(value); }
    // The timeline's drawing layer: a drawing of the drawing side, archived into the file as
    // "drawing"; null without one. setDrawing keeps the object (null removes it).
    NSObject* drawing() const { return drawing_.get(); }
    void setDrawing(NSObject* drawing) { drawing_ = CFRef<NSObject*>::retain(drawing); }

    // Adds a label to the instance (text and path may be null; a non-empty path element 0 wins
    // over the text): its absolute position, 0 when nothing was added (row or instance number
    // out of range, no non-empty text anywhere), -1 for a missing instance. Carriage returns,
    // line feeds and NULs are removed; empty path elements are skipped. The short form marks the
    // instances overlapping this one as edited by hand when the label is added in label mode.
    SInt32 XLABEL__Add_CF_Array(SInt32 row, SInt32 instance, CFStringRef text, SInt32 type, SInt32 second_value,
                                SInt32 undo_value, CFArrayRef path);
    SInt32 XLABEL__Add_CF_Array(SInt32 row, SInt32 instance, CFStringRef text, SInt32 type, SInt32 second_value,
                                SInt32 undo_value, CFArrayRef path, bool mark_overlapping);
    // Keeps label_mode_state current, asking the front code window once per event.
    void resetLastCodingCaptureOLabelModeIfNewEvent();

    // Group queries; 0 for a missing or deleted instance and for a null or empty path or tag.
    // The visible position (from 1) of the first visible label whose path matches; the absolute
    // position goes to *absolute_position when given.
    SInt32 XLABEL_GROUPS__Get_First_Visible_Label_Position_matching_Array(SInt32 row, SInt32 instance,
                                                                          CFArrayRef path,
                                                                          SInt32* absolute_position = nullptr);
    // The number of visible labels whose path matches; marks each of them (matched).
    SInt32 XLABEL_GROUPS__Count_Visible_Labels_matching_Array(SInt32 row, SInt32 instance, CFArrayRef path);
    // The first visible label with a path string containing the tag (exact comparison).
    SInt32 XLABEL_GROUPS__Get_First_Visible_Label_with_TAG(SInt32 row, SInt32 instance, CFStringRef tag,
                                                           SInt32* absolute_position = nullptr);

    // Duplicates: the number of visible labels that would go if only the first visible label of
    // each path were kept; deleting keeps one label per path, the first visible one when there is
    // one, and removes the others (hidden ones too). Over the selected instances that are not
    // deleted: their number and that of their duplicates; deleting them as one undo step, after
    // purging the hidden labels, then redrawing the window.
    SInt32 XLABELS__count_duplicate_labels_in_instance(SInt32 row, SInt32 instance);
    SInt32 XLABELS__Delete_duplicate_labels_in_instance(SInt32 row, SInt32 instance);
    DuplicateLabelCount XLABELS__Count_duplicate_labels_in_selected_instances();
    void XLABELS__Delete_duplicate_labels_from_selected_instances();
    // Deletes every hidden label of every instance.
    void Permanently_Delete_Invisible_XLabels_in_Window();

    // Importers mark the instances there before they add; the sweep then copies the paths of the
    // new instances' labels into the labels tree: 0, or -1 when no labels tree can be had.
    void Mark_existing_instances();
    SInt32 LABELS_LIST__Add_Labels_in_newly_Added_Instances_to_Labels_List();

    // ---- Source movie (timeline/source_movie.h) ----
    const CFRef<CFStringRef>& linked_movie_path() const { return linked_movie_path_; }    // file URL string of the movie as the document names it
    void set_linked_movie_path(CFRef<CFStringRef> value) { linked_movie_path_ = std::move(value); }
    const CFRef<CFStringRef>& previous_base_path() const { return previous_base_path_; }   // the timeline file's URL as an older text file recorded it
    void set_previous_base_path(CFRef<CFStringRef> value) { previous_base_path_ = std::move(value); }
    double file_version() const { return file_version_; }                 // of an older text file; 0 for a timeline dictionary
    void set_file_version(double value) { file_version_ = value; }
    UInt8 dont_show_windows() const { return dont_show_windows_; }             // a movie window attached meanwhile is neither shown nor selected
    void set_dont_show_windows(UInt8 value) { dont_show_windows_ = value; }
    UInt8 movie_moved() const { return movie_moved_; }                   // the movie was found where it had moved with the timeline
    void set_movie_moved(UInt8 value) { movie_moved_ = value; }
    WindowRef source_movie_window() const { return source_movie_window_; } // looked up in the window registry before use
    void set_source_movie_window(WindowRef value) { source_movie_window_ = value; }
    UInt8 c_movie_started_manually() const { return c_movie_started_manually_; }      // the analyst started the movie from the keyboard
    void set_c_movie_started_manually(UInt8 value) { c_movie_started_manually_ = value; }

    // ---- Opening from a timeline dictionary (timeline_reading.h) ----
    double load_time_offset() const { return load_time_offset_; }           // seconds added to every time read while combining
    UInt8 combine_by_name() const { return combine_by_name_; }             // rows read join the timeline's row of the same name
    double remembered_view_current() const { return remembered_view_current_; }   // the view stored in the file, for its opener (below 0: none)
    void set_remembered_view_current(double value) { remembered_view_current_ = value; }
    double remembered_view_start() const { return remembered_view_start_; }
    void set_remembered_view_start(double value) { remembered_view_start_ = value; }
    double remembered_view_end() const { return remembered_view_end_; }
    void set_remembered_view_end(double value) { remembered_view_end_ = value; }
    // Adds a row of a timeline dictionary with its instances and labels: 0; -1 for a null entry.
    SInt32 Timeline_Dictionary__Add_a_timeline_row_from_a_dictionary(CFDictionaryRef entry);

    // ---- Labels by position (instance_labels.cpp; see timeline/instance_labels.h) ----

    // The label at the absolute position, or null: silently for a row or instance below 1 or an
    // instance beyond the row's count; logged for a row beyond the count or a position outside
    // the list.
    xLabels_class__* Get_XLabel_class_Ptr_AbsPos(SInt32 row, SInt32 instance, SInt32 position) const;
    // Every label, hidden ones included; 0 for a missing instance.
    SInt32 Get_Total_Number_of_Xlabels_In_Instance(SInt32 row, SInt32 instance) const;
    // The visible labels that pass the type filter; 0 for a missing instance.
    SInt32 Get_Number_of_Visible_XLabels_of_Type(SInt32 row, SInt32 instance, SInt32 type) const;

    // The visible label of rank n among those passing the type filter: 0 found, 1 none, -1
    // (logged) for a missing instance. position_out is 0 unless found; type_out is set when found.
    SInt32 Get_real_position_for_Nth_Visible_XLabel_of_type_in_instance(SInt32 row, SInt32 instance, SInt32 n,
                                                                        SInt32 type, SInt32& type_out,
                                                                        SInt32& position_out) const;
    // The same, with every output cleared first; path_out receives a new array of copies of the
    // label's path (null for none or an empty one; the caller releases it). A non-null path_out
    // on entry is released (logged).
    SInt32 Get_Nth_Visible_XLabel_Array__804(SInt32 row, SInt32 instance, SInt32 n, SInt32 type,
                                             CFMutableArrayRef& path_out, SInt32& type_out, SInt32& code_out,
                                             SInt32& position_out) const;
    // text_out (released on entry) receives a new mutable copy of the label's name, or null.
    SInt32 Get_Nth_Visible_XLabel_CF_of_type_in_instance__y611__DEP(SInt32 row, SInt32 instance, SInt32 n,
                                                                    SInt32 type, CFMutableStringRef& text_out,
                                                                    SInt32& type_out, SInt32& code_out,
                                                                    SInt32& position_out) const;
    // text_out receives the label's byte text as a byte string (at most 255 bytes).
    SInt32 Get_Nth_Visible_XLabel_of_type_in_instance_DEP(SInt32 row, SInt32 instance, SInt32 n, SInt32 type,
                                                          StringPtr text_out, SInt32& type_out,
                                                          SInt32& position_out) const;

    // Fields of one label. Getters answer 0 for a missing label, setters -1; the missing label is
    // logged (with the window title for visibility and emptiness).
    SInt32 Is_XLabel_Visible_AbsPos(SInt32 row, SInt32 instance, SInt32 position) const;
    SInt32 Set_XLabel_Visibility_AbsPos(SInt32 row, SInt32 instance, SInt32 position, SInt32 value);
    SInt32 Get_XLabel_Undo_Value_AbsPos(SInt32 row, SInt32 instance, SInt32 position, SInt32& value_out) const;
    SInt32 Set_XLabel_Undo_Value_AbsPos(SInt32 row, SInt32 instance, SInt32 position, SInt32 value);
    SInt32 Get_XLabel_Special_marker_AbsPos(SInt32 row, SInt32 instance, SInt32 position) const;
    SInt32 Set_XLabel_Special_marker_AbsPos(SInt32 row, SInt32 instance, SInt32 position, SInt32 value);
    SInt32 Is_XLabel_row_selected_in_edit_window_AbsPos(SInt32 row, SInt32 instance, SInt32 position) const;
    SInt32 Set_XLabel_row_selection_value_in_edit_window_AbsPos(SInt32 row, SInt32 instance, SInt32 position,
                                                                SInt32 value);
    SInt32 Set_ALL_XLabel_row_selection_values_in_edit_window_AbsPos(SInt32 row, SInt32 instance, SInt32 value);
    // 1 when the label has no path, an empty one or an empty element 0.
    SInt32 Is_XLabel_Empty_AbsPos(SInt32 row, SInt32 instance, SInt32 position) const;
    // type_out = the label's type; for a text label (type 1) text_out = its byte text. Both are
    // cleared first.
    SInt32 Get_XLabel_AbsPos__pStr___DEP(SInt32 row, SInt32 instance, SInt32 position, StringPtr text_out,
                                         SInt32& type_out) const;
    // type_out, code_out; for a text label text_out = a new mutable copy of the name. text_out
    // should be null on entry (logged otherwise; not released). -1 for a text label without text.
    SInt32 Get_XLabel_AbsPos__CF(SInt32 row, SInt32 instance, SInt32 position, CFMutableStringRef& text_out,
                                 SInt32& type_out, SInt32& code_out) const;
    // path_out = a new array of copies of the path; a label with a string and no path gives a
    // one-element array; null otherwise. 0.
    SInt32 XLABEL__Copy_Mutable_Array_AbsPos__805(SInt32 row, SInt32 instance, SInt32 position,
                                                  CFMutableArrayRef& path_out) const;

    // Renaming: path element 0 (the groups stay), the string and the byte text all take the text.
    // -1 for a null text or a missing label.
    SInt32 XLABEL__Set_Name_AbsPos__CF(SInt32 row, SInt32 instance, SInt32 position, CFStringRef text);
    SInt32 Set_XLabel_Name_AbsPos(SInt32 row, SInt32 instance, SInt32 position, ConstStr255Param text);
    // XLABEL__Copy_SPECIFIC_values_from_label_to_label between two labels of this timeline; -1
    // when either is missing.
    SInt32 Copy_XLabel_Values_from_label1_to_label2_AbsPos(SInt32 row1, SInt32 instance1, SInt32 position1,
                                                           SInt32 row2, SInt32 instance2, SInt32 position2);

    // Older adders. A byte text is added as a string (code 1, no path) through XLABEL__Add_CF_Array
    // (0), or, when it does not decode, as a label of bytes (its position). An empty text adds
    // nothing. The if-not-already form adds nothing (-1) when a visible label has the same bytes.
    SInt32 Add_XLabel__DEP(SInt32 row, SInt32 instance, ConstStr255Param text, SInt32 type, SInt32 undo_value);
    SInt32 Add_XLabel_if_not_already_in_instance__DEP(SInt32 row, SInt32 instance, ConstStr255Param text,
                                                      SInt32 type, SInt32 undo_value);
    // Adds each non-empty piece of the handle's first 20,000 bytes that ends with "/" (type 1,
    // undo value 1); a piece of more than 255 bytes is left out (logged). 0.
    SInt32 Add_XLabels_from_Series(SInt32 row, SInt32 instance, Handle text);
    // Appends copies of the source's visible labels with paths to the target, each with undo state
    // 1; with skip_duplicates, not those whose path the target already shows. 0.
    SInt32 Append_XLabels_from_Instance_to_Instance_cf(SInt32 source_row, SInt32 source_instance, SInt32 target_row,
                                                       SInt32 target_instance, SInt32 skip_duplicates);

    // Searches over visible labels; -1 (logged) for a missing instance where stated. Whether the
    // handle's bytes occur in the byte text of a type-1 label (1 or 0, -1); with fold, the label
    // texts are upper-cased without marks first (the search text is used as given).
    SInt32 Is_Str_In_any_label_in_instance(SInt32 row, SInt32 instance, Handle text, SInt32 fold) const;
    // The number of type-1 labels whose byte text contains the text (-1); fold folds both.
    SInt32 Count_cStr_visible_XLabels_in_Instance(SInt32 row, SInt32 instance, Handle text, SInt32 fold) const;
    // 1 when a label's byte text equals the text ignoring case and diacritical marks, else 0.
    SInt32 Is_Label_Str_In_Instance(SInt32 row, SInt32 instance, ConstStr255Param text) const;
    // The visible rank (filter 0) of the first label whose byte text (the _2006 form: name) equals
    // the text exactly; 0 when none or for an empty or null text. Its absolute position goes to
    // *absolute_position when given.
    SInt32 Get_First_Visible_Position_Of_String_Label_In_Instance__DEP(SInt32 row, SInt32 instance,
                                                                       ConstStr255Param text,
                                                                       SInt32* absolute_position = nullptr) const;
    SInt32 Get_First_Visible_Position_Of_String_Label_CF_In_Instance_2006(SInt32 row, SInt32 instance,
                                                                          CFStringRef text,
                                                                          SInt32* absolute_position = nullptr) const;

    // ---- The live code matrix's search flags (live_matrix_flags.cpp) ----
    //
    // A flag per instance (live_matrix_flag) that one link of a column's chain after another
    // sets or clears; it holds only until the next evaluation of any live code matrix.
    // Operators: kLiveMatrixAnd 26, kLiveMatrixOr 27, kLiveMatrixNot 28.
    SInt32 Clear_All_live_Matrix_search_flags_in_instances_for_row(SInt32 row);
    // Applies one link to the instances of the row that meet [range_start, range_end): end at or
    // after the start and start before the end. AND clears the flag of a flagged instance without
    // the text, OR sets it on an unflagged one with the text, NOT clears it on a flagged one with
    // the text; another operator changes nothing. 0, or -1 for a row out of range.
    SInt32 Flag_LCM_Instances_in_row(SInt32 row, std::string_view text, SInt32 op, double range_start,
                                     double range_end);
    // The number of flagged instances of the row; 0 for a row out of range.
    SInt32 COUNT_All_live_Matrix_search_flags_in_instances_for_row(SInt32 row) const;
    // 1 when the instance has a visible label whose non-empty byte text equals the text exactly.
    SInt32 Is_Label_Str_In_Instance_V2(SInt32 row, SInt32 instance, std::string_view text) const;
    // Selects every flagged instance of the row. 0.
    SInt32 Set_Selection_On_for_all_instances_in_row_flagged_by_LCM(SInt32 row);
    // The first live code matrix window (type 123) or matrix window (type 142), front to back, that
    // counts this timeline; null when none or while closing (the outputs then kept). start and end
    // are its restricted range in seconds, sorted, -1 when it gives none; whole is 1 when the range
    // is the whole time axis (0 to Get_Source_Movie_or_Fake_Duration_secs). Skips the search while
    // g_a_LIVE_CODE_MATRIX_WINDOW_window_exists is 0, and counts the matrix windows again.
    WindowRef Get_front_Dynamic_Code_Matrix_WPtr_and_Restricted_Times(double& start, double& end, long& whole);

    // ---- Distinct-label list and older replace operations (label_lists.cpp) ----

    SInt32 unique_labels_count() const { return static_cast<SInt32>(unique_labels_.size()); }
    // Strips the text's start (Strip_Chars_from_Start_of_Label_String), then gives the number of
    // the record whose name equals it exactly, or 0.
    SInt32 Get_Index_of_label_in_label_list(std::string& text) const;
    // Looks the stripped text up, adds a record for it when missing, counts one more occurrence;
    // the record's number.
    SInt32 Add_label_to_unique_label_list_if_necessary(std::string text);
    void Dispose_All_Structs_for_Unique_Labels_List();
    // out = record n's output_name: 0; empty and 1 for n out of range.
    SInt32 Get_Nth_Unique_Label_from_TiLi_existing_Unique_label_list(SInt32 n, std::string& out) const;
    // Rebuilds the list from the byte texts of the visible labels of the instances not deleted,
    // row after row. 0.
    SInt32 Create_Structure_list_of_UNIQUE_instance_labels();
    // Orders the distinct-label list by the root collation, case and marks counting. 0; -1 when a
    // text does not decode.
    SInt32 Sort_Alphabetically_Structure_list_of_instance_labels();
    // Selects every visible instance of the row that has a visible label with this exact text
    // (others keep their selection). 0.
    SInt32 Set_HighLight_Flag_for_instances(SInt32 row, std::string_view label);

    // ---- Selecting by an organised row (organised_selection.cpp) ----
    // The organised rows of the code matrix organiser linked to the timeline; null when none.
    const std::shared_ptr<const timeline::OrganisedRows>& linked_organiser_rows() const { return linked_organiser_rows_; }
    void set_linked_organiser_rows(std::shared_ptr<const timeline::OrganisedRows> value) { linked_organiser_rows_ = std::move(value); }
    // The appender of captured movie parts (capture/capture_part_appender.h), made on first use;
    // finished with the timeline.
    const std::shared_ptr<void>& capture_part_appender() const { return capture_part_appender_; }
    void set_capture_part_appender(std::shared_ptr<void> value) { capture_part_appender_ = std::move(value); }
    // Deselects the row's instances, then selects the visible ones the qualifiers describe, in
    // order: a label name adds the instances carrying it (OR, the start), removes them (NOT), or
    // keeps only those also carrying it (AND); names compare ignoring case and marks. count = the
    // row's selected visible instances. 0; -1 (count 0) for a row out of range.
    SInt32 Select_Instances_by_Organised_Row(SInt32 row, const timeline::OrganisedRow& qualifiers, SInt32& count);
    // How many visible instances of the row the qualifiers describe, the selection untouched; 0 for
    // a row out of range.
    SInt32 Count_Instances_by_Organised_Row(SInt32 row, const timeline::OrganisedRow& qualifiers) const;
    // The same with organised row n of the linked organiser. -1 without a linked organiser (the row
    // untouched) or, after deselecting the row, for an organised row that does not exist.
    SInt32 Select_and_Get_Number_Of_Instances_for_TiLi_ROW_and_Organized_Data_ROW_V3(SInt32 row, SInt32 organised_row,
                                                                                  SInt32& count);
    // Every label whose byte text equals find, ignoring case and diacritical marks, is replaced by
    // a label with the text replace appended to its instance; the hidden labels of the instance
    // are then deleted. Nothing when both texts are empty. 0.
    SInt32 Search_and_Replace_in_all_XLabels__DEP(ConstStr255Param find, ConstStr255Param replace);
    // Every row named exactly find (Mac Roman) is renamed replace (interface encoding). 0.
    SInt32 Search_and_Replace_in_all_Row_Categories__DEP(ConstStr255Param find, ConstStr255Param replace);
    // Replaces the find text in every path string of every visible label of every instance
    // (deleted ones included; a label's text follows its path's first string) and in every row
    // name, as one undo step: the number of replacements (0 leaves no undo step and the timeline
    // unmarked). Case counts with match_case; with whole_text only strings equal to the find text
    // change, else every occurrence. 0 for a null or empty find text or a null replacement.
    SInt32 Replace_Text_in_Labels_and_Row_Names(CFStringRef find, CFStringRef replace, bool match_case,
                                                bool whole_text);

    // ---- Label hiding, undo, order and deletion (label_hiding.cpp; see timeline/label_hiding.h) ----

    // Hiding for undo: labels already hidden get undo state 2, then the labels selected in the edit
    // window are hidden with undo state 1. -1 for a row or instance below 1, else 0.
    SInt32 Set_Invisible_and_Undoable_ALL_XLabels_selected_in_edit_window_AbsPos(SInt32 row, SInt32 instance);
    // Hides with undo state 1 the first visible label whose name (the __DEP form: byte text)
    // equals the text exactly, again up to limit times (at least once). 0.
    SInt32 Set_Matching_Visible_String_Labels_CF_To_Invisible_and_Undoable(SInt32 row, SInt32 instance,
                                                                          CFStringRef text, SInt32 limit);
    SInt32 Set_Matching_Visible_String_Labels_To_Invisible_and_Undoable__DEP(SInt32 row, SInt32 instance,
                                                                            ConstStr255Param text, SInt32 limit);
    // Hides the labels at positions first to last with undo state 1. 0.
    SInt32 XLabels___Set_Labels_to_Invisible_and_Undoable__AbsPos(SInt32 first, SInt32 last, SInt32 row,
                                                                  SInt32 instance);
    SInt32 Swap_Visibility_for_XLabel(SInt32 row, SInt32 instance, SInt32 position);

    // The label undo over every instance (deleted ones included). The swap shows or hides each label
    // of undo state 1 (a second swap redoes); finalising ends the pending undo (hidden: 2, shown: 0).
    SInt32 UNDO__Swap_Visibility_for_All_Undoable_XLabels();
    SInt32 UNDO__Turn_Off_All_Undo_VISIBLE_XLabels_flags_otherwise_permanently_undo();
    // Free-text undo: clear every flag and undo copy; restore the free text of flagged instances.
    SInt32 UNDO__Turn_Off_all_undo_flags_for_FREE_TEXT_in_all_instances_and_release_undo_memory__y706();
    SInt32 UNDO__Restore_Undoable_FREE_TEXT_for_all_instances_with_undoable_free_text__y706();

    // Deleting for good. One label: 0, or -1 for a missing instance or a position outside the list;
    // the linked label edit window is redrawn later.
    SInt32 Delete_XLabel_AbsPos(SInt32 row, SInt32 instance, SInt32 position);
    SInt32 Delete_All_XLabels(SInt32 row, SInt32 instance);
    SInt32 Delete_All_XLabels_in_Window();
    SInt32 Delete_All_Invisible_XLabels(SInt32 row, SInt32 instance);
    // Labels that Is_XLabel_Empty_AbsPos calls empty.
    SInt32 Delete_All_Empty_XLabels(SInt32 row, SInt32 instance);
    SInt32 Permanently_Delete_Empty_XLabels_in_Window();

    // Order. Moves one label (the labels between shift towards from): 0, also when nothing moves
    // (row or instance below 1, from equal to to); -1 for positions outside the list or a missing
    // instance.
    SInt32 Move_XLabel_from_to_Abs_Pos(SInt32 row, SInt32 instance, SInt32 from, SInt32 to);
    // Remembers each label's position; reads one back (0 when missing); puts the labels back in
    // their remembered order (labels without a remembered position go behind).
    SInt32 Remember_position_XLabel_undo_Row_AbsPos(SInt32 row, SInt32 instance);
    SInt32 Get_XLabel_undo_Row_AbsPos(SInt32 row, SInt32 instance, SInt32 position) const;
    SInt32 Restore_XLabels_positions_from_movement(SInt32 row, SInt32 instance);
    // Sorts the labels by byte text ignoring case and marks (timeline::sortLabelsByText). 0; -1 for
    // an instance beyond the row's count or a missing record.
    SInt32 Sort_Labels(SInt32 row, SInt32 instance);

    // ---- The window's toolbar and controls (timeline_toolbar.cpp, toolbar_commands.cpp) ----

    // A new timeline holding the selected instances, with its own copy of the movie
    // (timeline/documents/timeline_duplicate.h): its host window, or null.
    NSWindow* createADuplicateTimelineFromSelectedInstances();
    // Exports the selected instances to a database package.
    void Export_from_Timeline_To_DATABASE_with_Cancel();
    // The export's first stage: checks, the choice of the database and the hidden copy cut down to
    // the selected instances. 0 when it ran; -1 refused; -2 no database chosen.
    SInt32 DATABASE_Export_To();

    // ---- Row moves and the undo area (rows.cpp) ----

    // Takes the row out of the timeline into the undo area (the rows after it move up): 0; -1
    // (logged) for a row out of range.
    SInt32 Move_Row_To_Undo_Area(SInt32 row);
    // Frees the rows of the undo area with their instances.
    void Dispose_UNDO_Rows();
    // (row_deleting.cpp) Frees the rows parked by the previous deletion, then moves every selected
    // row, from the top, to the undo area with its instances; corrects the scrolling, redraws and
    // announces the change. The number of rows removed.
    SInt32 Delete_Selected_Rows();
    // Moves the last row to the position, clamped to 1..row count (the rows from there move down
    // by one): the position used, 0 without rows.
    SInt32 Move_last_Row_To(SInt32 position);
    // Moves row from to position to (both from 1), the rows between shifting by one. 0; -1 when
    // either number is out of range.
    SInt32 Move_Row_To(SInt32 from, SInt32 to);
    // Moves the row, clamped to 1..row count, to the end (the rows after it move up): the row
    // used, 0 without rows.
    SInt32 Move_Row_to_last_row(SInt32 row);

    // ---- In-record undo (in_record_undo.cpp) ----
    // Each instance keeps its previous times (and, when note_text_undo_flag is 1, its previous
    // text) beside the current ones; rows deleted last wait in the undo area with the positions
    // remembered before the edit. A missing record stops a walk with a console line.

    // Every row's remembered_position becomes its current number.
    void Remember_Row_Positions();
    // Every instance's undo times become its current times.
    void UNDO__Copy_ALL_Current_Instances_into_UNDO_instances();
    void Zero_all_just_deleted_Flags();
    void Zero_ALL_Undo_Instance_Handle_Strings_Flags();
    // Swaps every instance's times with its undo times (and its text with its undo text where
    // marked), so a second call takes the first back; a row that changed is sorted by start,
    // except while a capture records.
    void UNDO__Restore_undo_Instances();
    // The row's instances take their undo times back (deleted ones included); nothing for a row
    // out of range.
    void UNDO__Set_all_instance_times_to_undo_times(SInt32 row);
    // Puts parked row n (from 1, in the order rows were parked) back at its remembered position,
    // clamped to 1..row count; nothing for n out of range.
    void Restore_Undone_Row_To_Original_Position(SInt32 n);
    // Puts back every parked row in the order they were parked and empties the undo area. 0.
    SInt32 Restore_Undone_Rows();

    // ---- Timeline undo (timeline_undo.cpp; see timeline/timeline_undo.h) ----

    Undo_Manager_Y* undo_manager() const { return undo_manager_.get(); }   // made by the constructor
    void set_undo_manager(std::unique_ptr<Undo_Manager_Y> manager);

    // Remember the whole timeline ("ALL ROWS") or one row ("SINGLE ROW") before an edit; with
    // check, a state whose rows equal the newest entry's is not remembered again. 0; -1 without an
    // undo manager or when no dictionary could be built.
    SInt32 UNDO__Remember_Whole_Timeline(SInt32 check);
    SInt32 UNDO__Remember_Single_Row(SInt32 row, SInt32 check);
    // Turns the newest entry, a one-row entry with no step undone, into a whole-timeline entry of
    // the present rows but that one, which keeps its remembered state: what remembering the whole
    // timeline would have made while only that row had changed since. 0, or -1 when the newest
    // entry is not such an entry.
    SInt32 UNDO__Widen_Newest_Row_Entry();
    // A one-row entry for an edit that puts one instance into the row and may give the row a
    // colour, and changes nothing else of it: it holds the row's colour at once and the instance's
    // unique id once UNDO__Note_Inserted_Instance names it, and its row is made, when first needed,
    // from the row as it then is less that instance. That is the row remembered before the edit
    // as long as the row changes no other way until then: before any further change of the row by
    // the same edit, UNDO__Complete_Newest_Row_Entry makes it. 0; -1 as UNDO__Remember_Single_Row.
    SInt32 UNDO__Remember_Single_Row_Before_Insert(SInt32 row);
    void UNDO__Note_Inserted_Instance(SInt32 row, SInt32 slot);
    void UNDO__Complete_Newest_Row_Entry();
    SInt32 UNDO__Add_Dictionary_Item(CFStringRef key, SInt32 row, SInt32 check);
    // One step of undo (0) or redo (1), then the window is refreshed. 0; -1 without an undo manager.
    SInt32 UNDO_or_REDO__from_dictionary_Item(SInt32 redo);
    // Takes the rows back to the newest whole-timeline entry, remembered before an edit that was then
    // cancelled, and removes that entry when the edit added it (entries_before: the count before
    // it remembered). 0; -1 without such an entry.
    SInt32 UNDO__Cancel_Edit(CFIndex entries_before);
    // Replaces every row by the rows of the dictionary; with redraw, refreshes the window after.
    void UNDO__replace_whole_timeline_with_Dictionary(CFDictionaryRef dictionary, SInt32 redraw);
    // Replaces the row numbered "undo_row" by the one row of the dictionary; a number outside the
    // rows (or an entry without exactly one row) tells the user "Error with row undo." and changes
    // nothing. 0, or -1 for that error.
    SInt32 UNDO__replace_whole_ROW_with_Dictionary(CFDictionaryRef dictionary, SInt32 redraw);
    // Rebuilds the state of a one-row entry on redo by replaying the entries from the nearest
    // newer whole-timeline entry down to it. 0; -1 without an undo manager.
    SInt32 UNDO__do_REDO_down_to_this_dictionary(CFDictionaryRef dictionary, SInt32 redraw);

    // ---- Adding rows (adding_rows.cpp, instance_copying.cpp; commands: timeline/adding_rows.h) ----

    // (instance_copying.cpp) For each visible instance of the source row (only the selected ones
    // when asked), adds an instance of the same times plus the offset (negative results become 0)
    // to the destination row, with the source's labels, free text and movie-part fields; then
    // posts the change notice. 0, or -1 for a row out of range.
    SInt32 Copy_Instances_Info(SInt32 source_row, SInt32 destination_row, double offset, SInt32 selected_only);
    // Appends a row holding copies of the selected instances of the other rows, then separated,
    // sorted and merged; redraws. 0.
    SInt32 Copy_All_Selected_instances_to_new_Row();
    // Copies every selected instance of every row into the target row: the copy's text gets the
    // source row's name, "  :", the instance's number, a bell character and the source's text (its
    // first 30000 bytes); a copy without a visible text label gets a heading label (marker 24)
    // "row name : number"; then the source's labels. The target is then sorted and merged. 0, or
    // -1 for a target out of range.
    SInt32 Add_All_SELECTED_Instances_To_Row_PLUS_CATEGORY_names_in_instances(SInt32 target);

    // ---- Cutting time (time_cutting.cpp) ----

    // Cuts the time from a to b out of the source movie (when the timeline has one: the whole time
    // units nearest to a and b, the movie's duration following) and out of the instances that
    // start after a: times after the cut move back by the length cut, times inside it go to its
    // start, and an instance left shorter than 1e-6 s is deleted. Instances starting at or before a
    // stay. Undo times untouched. 0, or -1 when b is not after a.
    SInt32 Cut_Timeline(double a, double b);
    // The gap after t among the visible instances (selected only, when asked): it starts where the
    // chain of instances covering t ends (t itself when none covers it) and ends at the next start
    // after that, or kNoNextInstanceTime. 0.
    SInt32 INSTANCE_GAP__Get_Next_unoccupied_time_between_instances__905(double t, long selected_only,
                                                                       double& gap_start, double& gap_end) const;
    // Cuts every gap between instances out of the timeline and its movie, keeping 0.1 s before the
    // first instance, after each chain of instances and before the next; with a movie, the movie
    // ends 0.1 s after the last instance. Gaps of 0.21 s or less stay. The view is kept within the
    // movie. 0.
    SInt32 INSTANCE_GAP__CUT__instance_gaps_between_instances_for_timeline_and_movie__v2_905();

    // ---- Row order (row_order.cpp) ----
    //
    // Each moves whole rows and does nothing to a timeline of fewer than 2 rows; the rows of equal
    // keys keep their order.

    // By the box of the colour grid (30 x 20) nearest to each row's colour, kept in the row's
    // temp_flag: the lightest band first, within a band the grey column first, then the hues of
    // the ring. 1 when a row moved, else 0.
    SInt32 Sort_TiLi_Rows_by_Color();
    // Ascending by name, upper-cased without diacritical marks, as bytes; marks the timeline changed.
    void Sort_TiLi_Rows_by_Name();
    // Descending by the number of visible instances; marks the timeline changed.
    void Sort_TiLi_Rows_by_Number_of_Instances();
    // The last row first; marks the timeline changed.
    void Sort_TiLi_Rows_Reverse_Order();
    // Ascending by the sort order an XML import gave each row (rows without one last); marks the
    // timeline changed.
    void Sort_TiLi_Rows_by__Sort_order_XML();
    // Club rows first, each part in its previous order; 1 when the row exists and is a club row.
    void Sort_TiLi_Rows_by_tempFlagRowIsAClub();
    SInt32 getTempFlagRowIsAClubFlagForRow(SInt32 row) const;
    // Moves the selected rows, in their order, to just below the nearest unselected row at or
    // above the row (to the top when there is none). The number of rows that changed position.
    SInt32 Move_All_SELECTED_ROWs_after_Row(SInt32 row);

    // ---- Combining rows (row_combining.cpp) ----
    //
    // Each adds to the existing target row and ends by sorting and merging it; the instances of a
    // row are its visible ones. -1 (nothing changed) when a row does not exist, else 0.

    // Every meeting of an instance of A with one of B: their common time, with the labels of both.
    SInt32 Combine_Rows_A_AND_B(SInt32 a, SInt32 b, SInt32 target);
    // Copies of the instances of A and of B with their labels and free texts, touching copies
    // pushed 4e-7 s apart, overlapping ones merged.
    SInt32 Combine_Rows_A_OR_B(SInt32 a, SInt32 b, SInt32 target);
    // The gaps of A (sorted and merged first): before its first instance, between its instances,
    // and with a movie after its last (from 0 when it has none) up to the movie's end.
    SInt32 Produce_Not_A_Row(SInt32 a, SInt32 target);
    // One of the three by kRowOperation... (B unused for not A), then the target row is redrawn
    // and the timeline marked changed; any other operation does nothing. 0.
    SInt32 Do_Combine_Row_Operation(SInt32 a, SInt32 b, SInt32 target, SInt32 operation);

    // ---- Splitting overlapping instances (overlap_splitting.cpp) ----

    // Splits each pair of neighbouring visible instances that overlap in proportion to their
    // lengths: the one centred earlier keeps the pair's start, the other the later end, 2e-7 s
    // apart. Undo times untouched. 0.
    SInt32 INSTANCES__Separate__PARTIALLY_overlapping_instances__1011(SInt32 row);
    // Breaks the row's instances at every start and end of another instance that falls strictly
    // inside them, so that overlapping instances become pieces with common edges.
    void breakOverlappingInstances(SInt32 row);
    // When start <= t <= end: the instance ends at t and a new instance [t, old end] with a copy of
    // its content follows it. Nothing otherwise.
    void breakInstanceAt(SInt32 row, SInt32 instance, double t);

    // ---- Trimming and splitting at a time (instance_trimming.cpp) ----

    // With exactly one selected instance, as one undo step: moves its nearer edge (the start on a
    // tie) to the play-head and sorts and merges its row. After a start trim the play-head goes to
    // the instance's end; after an end trim the next instance of the row, when there is one, is
    // selected in its place and the play-head goes to its start (the view is lengthened to show
    // either). notOneInstanceSelected without exactly one; otherwise none.
    TimelineEditProblem Trim_single_selected_instance();
    // When t lies strictly inside the visible instance: the instance ends at t - 1e-6 s and a new
    // selected instance [t + 1e-6 s, old end] follows it, added undoably (undo times 36,000,000 s
    // and 36,000,001 s). 0, or -1 (nothing changed) otherwise. Undo and sorting are the caller's.
    SInt32 Split_Instance_at_time(SInt32 row, SInt32 instance, double t);
    // The instance edit movie's split at its movie time t, as one undo step of the whole timeline:
    // the instance ends 2e-7 s before t and a new selected instance runs from 2e-7 s after t to
    // its old end; the row is sorted and merged and the change announced. The new instance's
    // number; 0 (nothing changed) when t lies outside the instance; -1 without the instance.
    SInt32 splitInstanceAtMovieTime(SInt32 row, SInt32 instance, double t);
    // Limits start and end so that the instance overlaps neither visible neighbour of its row
    // (by start) and stays within 0 … the movie's duration (when there is a movie).
    void Constrain_this_instance_to_existing_instance_and_movie_times(SInt32 row, SInt32 instance, double& start,
                                                                      double& end) const;

    // ---- Separating, shifting and trimming instances (instance_shifting.cpp) ----

    // The total offset given so far to the instances of the automatic XML import; the XML import
    // adds it to the times of every instance it adds.
    double xml_import_time_shift() const { return xml_import_time_shift_; }
    void set_xml_import_time_shift(double value) { xml_import_time_shift_ = value; }
    // When set, the XML import adds no instance whose shifted end lies below 0 s and labels no
    // existing instance whose end lies there.
    bool drop_instances_below_zero() const { return drop_instances_below_zero_; }
    void set_drop_instances_below_zero(bool value) { drop_instances_below_zero_ = value; }

    // In every row, sorts the instances and pushes apart each pair of visible neighbours that
    // overlap or lie less than 4e-7 s apart (only pairs of two selected instances unless all_pairs)
    // to 4e-7 s around their meeting point, undo times untouched. 0.
    SInt32 Separate_selected_Overlapping_instances_in_each_row_by_minimum_gap__708(SInt32 all_pairs);
    // Deletes (36,000,001 s / 36,000,002 s) every instance whose start is after its end or whose
    // length is 1e-6 s or less.
    void DeleteInstancesIfTheyAreTooSmall();
    // One undo step: sorts and merges every row, then moves the start and end of every visible
    // selected instance by the two shifts (the old times kept as undo times); unless
    // keep_overlaps, separates all overlapping neighbours; sorts and merges again. A shift that
    // would leave an instance shorter than 1e-6 s leaves it as it was. The number moved.
    SInt32 Adjust_selected_Instance_times(double start_shift, double end_shift, SInt32 keep_overlaps);
    // Moves every visible instance by the offset (no lower limit, undo times untouched), redraws
    // and marks the timeline changed. 0.
    SInt32 Shuffle_all_codes_left_right(double offset);
    // Adds the amount to the start and end of every visible instance (selected only, when asked)
    // that starts at or after the reference time; undo times untouched. 0.
    SInt32 INSTANCE__Offset_Instances_by_amount_if_instances_start_time_is_greater_than_reference_time(
        double reference, double amount, long selected_only);
    // The same for the instances of the automatic XML import, whose offset is added up in
    // xml_import_time_shift. 0.
    SInt32 XML_IMPORT__Shuffle_all_codes_from_XML_IMPORTleft_right(double offset);
    // Deletes every instance of the automatic XML import so that an undo does not bring it back. 0.
    SInt32 XML_IMPORT__Delete_All_Instances_imported_from_XML_AUTO_IMPORT();
    // Limits every visible instance to kMovieEdgeMargin .. (the movie or fake duration -
    // kMovieEdgeMargin); nothing when that end is not positive. Undo times untouched. 0.
    SInt32 Trim_instances_to_movie_length();
    static constexpr double kMovieEdgeMargin = 0.0000002;

    // ---- Duplicating rows (row_duplicating.cpp; the commands: timeline/row_duplicating.h) ----

    void Temp_Flags_Row__set_All_values(SInt32 value);
    void Temp_Flags_Row__set_value(SInt32 row, SInt32 value);
    // The row's flag, 0 for a missing row.
    SInt32 Temp_Flags_Row__get_value(SInt32 row) const;
    // Adds a row and moves it to the position (1 to row count + 1): 1, or 0 (logged) outside that range.
    SInt32 Insert_New_Row_At_Position(SInt32 position);
    // Puts a copy of each selected row, with its instances, labels and free texts and a unique
    // name made from the source's, directly below it (at the end when Option is held), then redraws.
    // step is told the fraction done after each row; when it answers false the copying stops and
    // false is answered (the caller puts the rows back).
    bool Duplicate_Selected_Time_Line_Window_Rows_Now(const std::function<bool(double)>& step = {});
    // Copies every visible instance of the source row into the destination row (offset 0).
    SInt32 Copy_All_Instance_Info(SInt32 source_row, SInt32 destination_row);
    // Adds a copy of one instance, with its content, to the destination row as an undoable
    // addition. 0, or 1 for a row out of range or an instance beyond the row's slots.
    SInt32 Copy_Instance_and_Insert_Instance(SInt32 source_row, SInt32 instance, SInt32 destination_row);

    // ---- Padding and closing gaps (padding.cpp) ----

    // Lengthens every visible selected instance by the seconds on both sides, limited to 0 and the
    // movie's duration, keeping its earlier times and numbering it (padded, from 1, in row and slot
    // order; 0 on the others); padded neighbours that now overlap meet half-way. Undo times
    // untouched. 0, or -1 without a movie.
    SInt32 Expand_all_instances_by_secs(double seconds);
    // The number of the first later padded instance of the row when it overlaps this one, else 0.
    SInt32 Get_next_overlapping_padded_instance(SInt32 row, SInt32 instance) const;
    // Gives every visible padded instance its earlier times back. 0.
    SInt32 Restore_instances_times_to_unpadded_values();
    // Clears the padding number of every visible instance. 0.
    SInt32 Flag_all_instances_as_unpadded();
    // Makes each pair of neighbouring visible instances of every row at least the gap apart (times
    // limited to the movie first), each giving up half; no instance is shortened below 1e-6 s.
    void Set_minimum_Time_Gap_all_Instances(double gap);
    // With 1: the earliest start (limited to the movie) among the first selected visible instance
    // of each row; otherwise, or with nothing selected, 36,000,000.
    double Get_shortest_start_time_instance_selected_row(SInt32 selected_only) const;
    // Closes the gap between the time and the first instance starting after it and every gap after
    // it between the instances of all rows taken together (overlapping or touching instances count
    // as one stretch); instances starting before the time stay. none; noInstances when there are
    // none; noStartInstance when nothing ends at or after the time.
    TimelineEditProblem Remove_gaps_between_instances_after_time(double time);

    // ---- Movie-making settings (settings.cpp) ----

    // The ribbon settings above, each 0 or 1 as stored.
    void Settings__set_state_INSTANCE_NOTES_or_TEXT_TRACKS(UInt8 state);
    UInt8 Settings__GET_state_INSTANCE_NOTES_or_TEXT_TRACKS() const;
    void Settings__set_state_APPEND_SLOW(UInt8 state);
    UInt8 Settings__GET_state_APPEND_SLOW() const;
    // The append slow motion setting as the toolbar's speed reads it: 0 or 1.
    SInt32 Is_Append_Slow_Motion_Button_Checked() const;
    void Settings__set_state_STATIC_TEXT(UInt8 state);
    UInt8 Settings__GET_state_STATIC_TEXT() const;
    void Settings__set_state_OVERLAY_TEXT(UInt8 state);
    UInt8 Settings__GET_state_OVERLAY_TEXT() const;
    // The timeline window offers no chapters setting: always 0.
    SInt32 Are_CHAPTERS_ON() const { return 0; }
    // The number of instance-note lines: a user default ("instance notes number of lines") shared by
    // every timeline, copied into instance_note_lines by each read; 3 while it is 0 or less or unset.
    void Settings__set_NU_LINES_for_instance_notes(SInt32 count);
    SInt32 Settings__GET_NU_LINES_for_instance_notes();

    // ---- Finding instances (instance_finding.cpp) ----
    //
    // One row, in slot order. The first instance (deleted ones included) whose start and end lie
    // within the tolerance of the times, bounds included; the first visible one whose times (or
    // creation times) lie strictly within it of min(a, b) and max(a, b); the first one holding
    // [a, b]; the first deleted one.
    SInt32 Find_Instance_with_times(SInt32 row, double start, double end, double tolerance) const;
    SInt32 Is_There_an_Instance_with_these_start_and_end_Times(SInt32 row, double a, double b, double tolerance,
                                                               UInt8 use_creation_times) const;
    SInt32 Get_Instance_surrounding_these_times(SInt32 row, double a, double b) const;
    SInt32 Get_First_NON_VISIBLE_Instance(SInt32 row) const;
    // The first instance whose current, creation or undo times meet [a, b] decides: 1 when it was
    // edited by hand, 0 when it came from that XML file, else its number. 0 when none meets.
    SInt32 DoesInstanceOverlapExistingInstanceNotFromXMLSource(SInt32 row, double a, double b,
                                                               CFStringRef xml_source) const;
    // The visible instances, taken in start order, whose midpoints bound t: before and after, each
    // -1 for none. 0.
    SInt32 Get_Instances_with_MEANS_that_bound_time(SInt32 row, double t, SInt32& before, SInt32& after) const;
    // All rows, visible instances (selected only, when asked), the first found on ties; 0, 0 for
    // none. The one holding t with the latest end; the one starting first after t.
    SInt32 INSTANCE_GAP__Get_Instance_with_longest_end_time_that_overlaps_this_time(double t, long selected_only,
                                                                                    SInt32& instance,
                                                                                    SInt32& row) const;
    SInt32 INSTANCE_GAP__Get_Next_instance_from_time(double t, long selected_only, SInt32& instance,
                                                     SInt32& row) const;
    // The visible instance (selected only, when asked) with the smallest start at or after the
    // time, the first found on equal starts; 0, 0 when none. 0.
    SInt32 INSTANCE__Get_First_instance_After_Time(double time, long selected_only, SInt32& instance,
                                                   SInt32& row) const;
    // The one with the greatest start at or before the time and after 0 s (an instance starting at
    // 0 s is never given).
    SInt32 INSTANCE__Get_First_instance_Before_Time(double time, long selected_only, SInt32& instance,
                                                    SInt32& row) const;
    // The selected visible instance starting first more than 0.01 s after t, or last more than
    // 0.01 s before it (a start of 0 counts as none). 0.
    SInt32 Get_Selected_instance_that_starts_just_AFTER_this_time(double t, SInt32& row, SInt32& instance) const;
    SInt32 Get_Selected_instance_that_starts_just_BEFORE_this_time(double t, SInt32& row, SInt32& instance) const;
    // The latest end of the selected visible instances, 0 when none.
    double INSTANCE_SELECTED__Get_Largest_END_time() const;
    // The next selected visible instance after the given one in row order (row 1, instance 0: the
    // first): 1, or 0 with the outputs 0. The in/out form answers 0 while the timeline closes.
    SInt32 Get_Next_Selected_Instance(SInt32 row, SInt32 instance, SInt32& out_row, SInt32& out_instance) const;
    SInt32 Get_Next_Selected_Instance(SInt32& row, SInt32& instance) const;
    // (timeline_queries.cpp) Visible instances with a free text; 0 while the timeline closes.
    SInt32 Count_Instances_with_free_text_CFStrings() const;
    // The first (last) row having visible instances that are all selected; 0 when none.
    SInt32 Get_TOP_Row_with_ALL_instances_selected() const;
    SInt32 Get_BOTTOM_Row_with_ALL_instances_selected() const;
    // The selected visible instance that follows (row, instance) in start order (0, 0: from 0 s):
    // one after it in row order starting exactly with the reference comes first, else the smallest
    // later start. 0 when found; -1 instance < 0, -2 row < 0, -3 row past the last, -4 instance
    // past the row's visible count (or row 0 with instance not 0), -5 none; outputs 0 on failure.
    SInt32 Get_Next_Selected_Instance_by_TIME(SInt32& row, SInt32& instance) const;
    // The movie time at a time on the scale of the first selected row's instances laid end to end;
    // past_end 1 when the time lies beyond them (counted from the last one's end). A row without
    // instances gives the time itself. 0; -3 (outputs 0) without a selected row.
    SInt32 Translate_cumulative_instance_time_to_Movie_time(double cumulative, double& movie_time,
                                                            long& past_end) const;
    // out = the instance's id, stamped first when it has none; empty for a missing instance. 0.
    SInt32 Get_unique_ID_for_instance(SInt32 row, SInt32 instance, StringPtr out);
    // (time_limits.cpp) How far the instance may move without meeting its neighbours in the row:
    // 1e-7 s after the previous one's end (0 without one) and before the next one's start (-1:
    // no limit). 0.
    SInt32 SYNCHRONIZE__Get_limiting_times_that_instance_can_be_adjusted_to_without_overlapping_other_instances(
        SInt32 row, SInt32 instance, double& earliest, double& latest) const;
    // The times kept 1e-7 s clear of the visible instances whose midpoints bound their midpoint:
    // 1 when one changed, else 0.
    SInt32 Limit_times_to_available_times_between_instances_in_row(SInt32 row, double& start, double& end) const;
    // Reading one instance: 0, or -1 (outputs 0) for a missing one.
    SInt32 Get_Instance_Times(SInt32 row, SInt32 instance, double& start, double& end) const;
    void UNDO__Get_Instance_UNDO_Times(SInt32 row, SInt32 instance, double& start, double& end) const;
    SInt32 Get_Instance_Info_selection_and_time(SInt32 row, SInt32 instance, SInt32& selected, double& order) const;
    // Undo of the instance's times then deletes it (an instance just inserted).
    void Set_Instance_Undoable(SInt32 row, SInt32 instance);
    // The older code window's time of the instance's creation click: 0 or -1; 0 for a missing one.
    SInt32 Set_Instance_TIME_flag_for_UNDO_CIW(SInt32 row, SInt32 instance, double time);
    double Get_Instance_TIME_flag_for_UNDO_CIW(SInt32 row, SInt32 instance) const;

    // ---- Rows by id and name (rows_by_name.cpp) ----

    // out = the row's unique id, stamped first when the row has none: 0; empty and -1 for a row
    // out of range.
    SInt32 Get_Row_Unique_ID(SInt32 row, StringPtr out);
    // Gives the row the id, respectively a new clock-based id when it has none. 0; -1 for a row
    // out of range.
    SInt32 Set_Row_Unique_ID(SInt32 row, ConstStr255Param id);
    SInt32 Set_Row_Unique_ID_if_0(SInt32 row);
    // The first row whose id equals id exactly; 0 when none, and for ids of 4 characters or fewer.
    SInt32 Get_Row_with_Unique_ID(ConstStr255Param id) const;
    // The first row with exactly this name, else a new last row given the name; 0 for a null name
    // or when no row can be added.
    SInt32 Get_or_Add_row_with_Name_cf(CFStringRef name);

private:
    UInt8 show_instance_notes_ = 0;
    UInt8 append_slow_motion_ = 0;
    UInt8 static_text_ = 0;
    UInt8 overlay_text_ = 0;
    SInt32 instance_note_lines_ = 3;
    WindowRef window_ref_ = nullptr;
    NSWindow* ns_window_ = nullptr;
    double movie_duration_ = 0;
    double c_FAKE_Source_Movie_DURATION_secs_ = 0;
    double view_start_ = 0;
    double view_end_ = 0;
    File_Reference__ timeline_file_;
    File_Reference__ c_file_ref__linked_Movie_;
    File_Reference__ shared_file_;
    CFRef<CFMutableArrayRef> c_TIMELINE_SHARE__CAPTURE_HD__Array_of_URLs_movie_parts_for_timeline_SHARING_;
    SInt32 existing_movie_parts_count_ = 0;
    SInt32 movie_parts_in_timeline_count_ = 0;
    SInt32 follows_share_file_ = 0;
    double capture_reference_movie_seconds_ = 0;
    SInt32 c_TIMELINE_SHARE__last_number_of_movie_parts_used_in_timeline_ = 0;
    double share_last_check_time_ = 0;
    UInt32 share_last_file_date_ = 0;
    UInt32 share_last_folder_date_ = 0;
    SInt32 share_last_announced_part_ = 0;
    FSRef file_ref_{};
    FSSpec file_spec_{};
    Str255 long_file_name_{};
    Str255 unique_ID_{};
    SInt32 window_unique_number_ = 0;
    std::vector<timeline::UniqueLabel> unique_labels_;
    std::string menu_list_text_;
    SInt32 window_sequence_number_ = 0;
    double last_modification_time_ = 0;   // wall clock, whole seconds: made or last changed
    SInt32 changed_since_save_ = 0;
    SInt32 c_file_dirty_ON_CLOSE_ = 0;
    UInt32 view_change_count_ = 0;
    SInt32 instances_changed_ = 0;
    SInt32 suppress_change_notices_ = 0;
    double append_time_offset_ = 0;
    SInt32 databasing_ = 0;
    UInt8 created_by_copying_ = 0;
    CFRef<CFStringRef> copied_from_timeline_name_;
    CFRef<CFStringRef> copied_from_package_name_;
    UInt8 quick_open_ = 0;
    UInt8 being_combined_ = 0;
    UInt8 is_closing_ = 0;
    UInt8 opened_in_part_ = 0;
    SInt32 movie_making_mode_ = 1;
    CFRef<CFStringRef> c_note_text_;
    Rect c_note_window_rect_{};
    double strip_marker_red_1_ = 0;
    double strip_marker_red_2_ = 0;
    double strip_marker_black_1_ = 0;
    double strip_marker_black_2_ = 0;
    double movie_time_seconds_offset_ = 0;
    UInt8 timecode_use_frames_for_display_ = 0;
    UInt8 timecode_draw_time_for_movie_time_ = 0;
    UInt8 save_in_progress_ = 0;
    SInt32 write_without_paths_ = 0;
    SInt32 row_name_column_width_setting_ = 134;
    RGBColor default_row_colour_{57000, 57000, 57000};
    double c_instance_marker_a_secs_ = -100000;
    double c_instance_marker_b_secs_ = 100000;
    double c_loop_marker_a_secs_ = -10000;
    double c_loop_marker_b_secs_ = 100000;
    UInt8 c_loading_ = 0;
    SInt32 c_clicked_instance_ = 0;
    SInt32 c_clicked_row_ = 0;
    UInt8 c_timeline_modified_ = 0;
    SInt32 time_transform_selector_ = 0;
    UInt8 is_opening_from_file_ = 0;
    UInt8 is_importing_xml_ = 0;
    SInt32 label_mode_state_ = 0;
    double last_label_event_time_ = 0;
    WindowRef labels_tree_window_ = nullptr;
    CFRef<CFDictionaryRef> kept_labels_tree_;
    CFRef<CFStringRef> linked_movie_path_;
    CFRef<CFStringRef> previous_base_path_;
    double file_version_ = 0;
    UInt8 dont_show_windows_ = 0;
    UInt8 movie_moved_ = 0;
    WindowRef source_movie_window_ = nullptr;
    UInt8 c_movie_started_manually_ = 0;
    double load_time_offset_ = 0;
    UInt8 combine_by_name_ = 0;
    double remembered_view_current_ = -1;
    double remembered_view_start_ = 0;
    double remembered_view_end_ = 0;
    std::shared_ptr<const timeline::OrganisedRows> linked_organiser_rows_;
    std::shared_ptr<void> capture_part_appender_;
    std::unique_ptr<Undo_Manager_Y> undo_manager_;
    double xml_import_time_shift_ = 0;
    bool drop_instances_below_zero_ = false;
    // Whether a new instance may span start to end (in order): at least kMinimumInstanceLength,
    // else a developer log line (the first few times).
    static bool longEnoughForInstance(double start, double end);
    // A new record of the times (in order), stamped with its creation; null (logged) when memory
    // runs out.
    static std::unique_ptr<instance_STRUCT> newInstanceRecord(double start, double end, SInt32 undoable);
    mutable std::unique_ptr<void, void (*)(void*)> window_state_{nullptr, nullptr};
    std::vector<std::unique_ptr<row_struct>> undo_rows_;   // the undo area, in the order rows came
    // Marks the instance's row and slot for ids; keeps the id index true.
    void indexInstanceID(instance_STRUCT& record);
    void unindexInstanceID(const instance_STRUCT& record);
    // Frees a record taken out of its row with all it owns; a null record is logged.
    void Dispose_Memory_For_Instance(std::unique_ptr<instance_STRUCT> record);
    void mergeOverlapping(row_struct& row, bool noDuplicateLabels);
    double selection_sequence_counter_ = 0;
    // After the last pass clearing instance selection marks: the count of marks set then, and the
    // row the pass left alone (null: none). Another pass is needed only once a mark is set again.
    std::optional<std::uint64_t> selection_cleared_at_;
    const row_struct* selection_cleared_except_ = nullptr;

    std::vector<std::unique_ptr<row_struct>> rows_;   // row n is rows_[n - 1]
    timeline::LabelTextPool label_texts_;             // the texts of the labels added here
    CFRef<NSObject*> drawing_;

    // Instances by id: one entry per record with a non-empty id, found by the record's own id bytes
    // (so an entry leaves before its record's id changes or its record goes).
    timeline::InstanceIdIndex instances_by_id_;
    // The change gathered since the outermost Begin_Change (modification.cpp).
    SInt32 change_depth_ = 0;
    TimelineChange pending_change_;
    void addToPendingChange(UInt32 kinds, SInt32 row);
};

template <>
struct WindowObjectType<Time_Line__> : FullWindowType<TIMELINE_WINDOW> {};

// The value clamped in place to -100,000 .. 100,000.
double& KQEnsureValueIsInAValidRange(double& value);
long& KQEnsureValueIsInAValidRange(long& value);

// The reliability index of row_a of timeline a and row_b of timeline b (two codings of one movie):
// the mean of the time both code over the time either codes and the time neither codes over the
// time not both code, each 1 when the time under it is 0. b's instances are limited to b's movie.
// -1 for a row out of range. Timeline a keeps its rows, its changed mark and its notices.
double Calculate_reliability_index(Time_Line__& a, SInt32 row_a, const Time_Line__& b, SInt32 row_b);
