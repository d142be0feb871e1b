// The object behind one matrix window: the column and row definitions as property-list arrays
// (so that they are saved, copied and undone without conversion), the counted values and totals,
// the link to the timeline and the selection.
//
// A column is [prefs [word, name?], path 0, op 0, path 1, op 1, ...]; a row is
// [prefs [word, colour [r, g, b]?], name, unique id?]. The preference word's bits: 1 printable,
// 2 automatic name, 4 web; new columns and rows get 7. An operation's low 5 bits are 0 none,
// 1 NOT, 2 AND, 3 OR, plus 0x20 (label group: the label's own name in any group) and 0x40
// (group: every label inside the group). A label path runs from the label's own name out to its
// outermost group; its full name joins the elements from the last to the first with U+25B6.
//
// Columns and rows are kept in raw orientation; with `swap` set the shown columns are the raw
// rows. Operations taking a shown index say so. Indices count from 0. Failures write one line to
// the diagnostic console and answer null, -1, 0 or false. Main thread only.
#pragma once

#include "analysis/matrix/count_rule.h"
#include "analysis/matrix/matrix_select.h"
#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"
#include "platform/cf/array.h"
#include "platform/cf/data.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CWDocument;
class NSMenu;
class NSPasteboard;
class NSTextField;
class NSTimer;
class NSView;
class NSWindow;
class Time_Line__;

namespace matrix {
struct CountJob;
class ScrollBar;
}

enum : SInt32 {
    kMatrixPrintable = 1,
    kMatrixAutoName = 2,
    kMatrixWeb = 4,
    kMatrixNewLineWord = 7,
};
enum : SInt32 {
    kMatrixOpNone = 0,
    kMatrixOpNot = 1,
    kMatrixOpAnd = 2,
    kMatrixOpOr = 3,
    kMatrixOpMask = 0x1F,
    kMatrixLabelGroup = 0x20,
    kMatrixGroup = 0x40,
};

// Each matrix object has a serial id, never reused in a run; deferred work holds the id.
using MatrixId = std::uint64_t;

class MATRIX__View {
public:
    MATRIX__View();
    ~MATRIX__View();
    MATRIX__View(const MATRIX__View&) = delete;
    MATRIX__View& operator=(const MATRIX__View&) = delete;

    // The live matrix of an id, or null once it is destroyed.
    static MATRIX__View* find(MatrixId id);
    // The ids of every live matrix.
    static std::vector<MatrixId> all_ids();
    MatrixId id() const { return id_; }

    // ---- Model members ----
    MATRIX__Select select;
    WindowRef window = nullptr;
    SInt32 column_width = 16;
    SInt32 row_height = 16;
    SInt32 first_visible_column = 0;
    SInt32 first_visible_row = 0;
    SInt32 row_total_width = 25;
    SInt32 column_total_height = 25;
    CFRef<CFMutableArrayRef> columns;
    CFRef<CFMutableArrayRef> rows;
    std::vector<SInt32> values;       // raw column × counted_rows + raw row
    std::vector<SInt32> row_totals;   // per counted raw row; empty: sums of the values
    SInt32 counted_rows = -1;
    SInt32 counted_columns = -1;
    CFRef<CFMutableStringRef> title;
    CFRef<CFMutableArrayRef> label_sizes;
    CFRef<CFMutableArrayRef> label_list;
    CFRef<CFMutableArrayRef> label_group_list;
    CFRef<CFMutableArrayRef> row_list;
    Str255 timeline_id{};
    SInt32 timeline_number = 0;
    bool swap = false;
    bool count_instance = true;
    bool window_active = true;
    SInt32 focus_area = 1;
    SInt32 organiser_item_edited = -1;
    CFRef<CFMutableArrayRef> drag_list;
    double start_selected_time = -1;
    double end_selected_time = -1;
    SInt32 column_header_height = 0;
    SInt32 row_header_width = 0;
    SInt32 change_count = 0;
    bool recount_needed = false;
    bool recount_requested = false;
    double end_movie_time = 0.01;
    bool selection_changed = false;
    bool instances_selected = false;
    bool update_columns = true;
    SInt32 replace_values = 1;
    bool show_movies_after_count = false;
    bool dragging_time_range = false;
    bool drawing_column_drag_image = false;   // set while a header renders the image of its drag
    bool drawing_row_drag_image = false;
    bool count_task = false;   // a count runs on a worker for this matrix

    // The snapshot of the linked timeline that counting reads, kept in a flat form: as a
    // dictionary (for the file) it is made on first use; null until a snapshot is taken or set.
    CFDictionaryRef timeline_cf();
    // With whole, the snapshot set is flattened at once, *whole saying whether all of it was read.
    void set_timeline_cf(CFRef<CFDictionaryRef> snapshot, bool* whole = nullptr);
    std::shared_ptr<const matrix::FlatTimeline> flat_timeline();
    // The next snapshot of the linked timeline reads every row, not only those changed since the
    // last (for changes that do not mark their rows).
    void reread_all_rows() { snapshots_.forget(); }

    // ---- Construction and shape (raw and shown) ----
    void set_WindowRef(WindowRef w);
    void add_timeline(ConstStr255Param id);
    void set_label_size(SInt32 depth, SInt32 size);
    SInt32 num_raw_columns() const;
    SInt32 num_raw_rows() const;
    SInt32 num_columns() const { return swap ? num_raw_rows() : num_raw_columns(); }
    SInt32 num_rows() const { return swap ? num_raw_columns() : num_raw_rows(); }
    CFMutableArrayRef get_raw_Column(SInt32 i) const;
    CFMutableArrayRef get_raw_Row(SInt32 i) const;
    CFMutableArrayRef get_Column(SInt32 i) const { return swap ? get_raw_Row(i) : get_raw_Column(i); }
    CFMutableArrayRef get_Row(SInt32 i) const { return swap ? get_raw_Column(i) : get_raw_Row(i); }
    void set_Title(CFStringRef new_title);
    CFStringRef get_Title() const;

    // ---- Preference word ----
    static CFMutableArrayRef get_Prefs(CFArrayRef line);
    static SInt32 get_Prefs_value(CFArrayRef prefs);
    static bool is_column_printable(CFArrayRef column);
    static bool is_row_printable(CFArrayRef row) { return is_column_printable(row); }
    static bool is_column_web(CFArrayRef column);
    static bool is_row_web(CFArrayRef row) { return is_column_web(row); }
    bool is_column_web(SInt32 i) const;
    bool is_row_web(SInt32 i) const;
    static bool is_column_auto_name(CFArrayRef column);
    static void set_column_printable(CFArrayRef column, bool on);
    static void set_row_printable(CFArrayRef row, bool on) { set_column_printable(row, on); }
    static void set_column_web(CFArrayRef column, bool on);
    static void set_row_web(CFArrayRef row, bool on) { set_column_web(row, on); }
    static void set_column_auto_name(CFArrayRef column, bool on);

    // ---- Names, labels and operations ----
    static CFStringRef get_Column_name(CFArrayRef column);
    static void set_Column_name(CFArrayRef column, CFStringRef name);
    static void update_Column_name(CFArrayRef column);
    static CFStringRef create_Column_auto_name_string(CFArrayRef column);
    static CFStringRef create_string_from_label(CFArrayRef column, SInt32 n);
    static CFStringRef create_full_name_from_label(CFArrayRef path);
    static CFStringRef get_Column_name_short(CFArrayRef column);
    static SInt32 num_labels(CFArrayRef column);
    static CFArrayRef get_label(CFArrayRef column, SInt32 n);
    static void set_label(CFArrayRef column, CFArrayRef path, SInt32 n);
    static SInt32 get_operation(CFArrayRef column, SInt32 n);
    static SInt32 get_Column_type(CFArrayRef column);
    static CFArrayRef get_first_label(CFArrayRef column) { return get_label(column, 0); }
    static CFStringRef get_Label_name_at_depth(CFArrayRef path, SInt32 depth);
    static bool is_label_in_column(CFArrayRef path, CFArrayRef column);
    static CFStringRef get_Row_name(CFArrayRef row);
    static void set_Row_name(CFArrayRef row, CFStringRef name);
    static CFStringRef get_Row_id(CFArrayRef row);
    // A single-term column without group bits and not NOT.
    static bool is_plain_label_column(CFArrayRef column);
    CFStringRef get_Column_name(SInt32 i) const;
    CFStringRef get_Row_name(SInt32 i) const;
    void update_row_name(CFStringRef old_name, CFStringRef id, CFStringRef new_name);
    // Gives every column term whose label path equals old_path the new path, and its column the
    // automatic name; true when a term changed. Nothing is recounted.
    bool update_label_name(CFArrayRef old_path, CFArrayRef new_path);

    // ---- Adding and testing ----
    void add_raw_column_with_label(CFArrayRef path, SInt32 operation);
    void add_column_with_label(CFArrayRef path);
    void add_column_with_group(CFArrayRef group_path);
    void add_column_with_label_group(CFStringRef name);
    void add_row(CFStringRef name, CFStringRef id);
    bool instance_label_exists(CFArrayRef path) const;
    bool label_group_exists(CFStringRef name) const;
    bool row_exists(CFStringRef name, CFStringRef id) const;
    static bool instance_label_equal(CFArrayRef a, CFArrayRef b);
    static bool instance_group_equal(CFArrayRef label, CFArrayRef term);
    static bool instance_labels_equal(CFArrayRef a, CFArrayRef b);

    // ---- The organiser strip's current column ----
    CFMutableArrayRef get_Organiser_column() const;
    CFMutableArrayRef get_Organiser_row() const;
    CFArrayRef get_Organiser_Label(SInt32 n) const;
    SInt32 get_Organiser_Operation(SInt32 n) const;
    CFStringRef get_Organiser_Name() const;
    void set_Organiser_name(CFStringRef name);
    void add_label_to_organiser(CFArrayRef path, SInt32 operation, SInt32 position);
    void add_labels_to_organiser(CFStringRef name, SInt32 operation, SInt32 position);
    void add_group_to_organiser(CFArrayRef group_path, SInt32 position);
    void add_group_to_column(CFMutableArrayRef column, CFArrayRef group_path, SInt32 position);
    bool is_organiser_auto_name() const;
    bool is_organiser_printable() const;
    bool is_organiser_web() const;
    void set_organiser_print(bool on);
    void set_organiser_web(bool on);
    void set_organiser_auto_name(bool on);

    // ---- Text publications (matrix_publish.cpp) ----
    // The tab-separated text of every column and row: UTF-16 little-endian after the mark FF FE.
    CFDataRef create_save_tab_data() const;
    // Export menu "Text" and "Excel": the tab text at a place the analyst chooses.
    bool save_as_text();
    bool save_as_excel();

    // ---- Web publications (matrix_web_pages.cpp) ----
    // Which shown columns, rows and cells a publication carries: with web_selected_items_only those
    // the selection names (a whole row names every column, a whole column every row), else those
    // with the web attribute.
    bool is_column_published(SInt32 shown_column) const;
    bool is_row_published(SInt32 shown_row) const;
    bool is_cell_published(SInt32 shown_column, SInt32 shown_row) const;
    // The colour of the timeline row behind a shown column (only when swapped) or a shown row (only
    // when not swapped); false otherwise or when the row has no colour.
    bool published_colour(bool column_side, SInt32 shown_index, RGBColor& colour) const;
    // The colour of the raw row at an index; false (logged) outside the raw rows or without colour.
    bool get_row_colour(SInt32 raw_row, RGBColor& colour) const;
    // The pages, UTF-8. folder: the movies folder's name as it appears in links (escaped here);
    // instance_count: movies of the last N instances (-1 none, 0 all). Null without a style sheet.
    CFDataRef create_save_html_movies_data(CFStringRef folder, bool header_footer, bool cell_movies,
                                           CFStringRef extension) const;
    CFDataRef create_save_iphone_movies_data(CFStringRef folder, bool header_footer, bool cell_movies,
                                             SInt32 instance_count, CFStringRef extension, bool instance_totals) const;
    CFDataRef create_save_xml_movies_data(CFStringRef folder, bool cell_movies, SInt32 instance_count,
                                          CFStringRef extension, bool instance_totals) const;
    // Build the page named by page_url and write it at write_url (atomically); on success the page
    // URL is remembered as the last page of its kind.
    bool save_html_movies_data(CFURLRef page_url, CFURLRef write_url, bool header_footer, bool cell_movies,
                               CFStringRef extension);
    bool save_iphone_movies_data(CFURLRef page_url, CFURLRef write_url, bool header_footer, bool cell_movies,
                                 SInt32 instance_count, CFStringRef extension, bool instance_totals);
    bool save_xml_movies_data(CFURLRef page_url, CFURLRef write_url, bool cell_movies, SInt32 instance_count,
                              CFStringRef extension, bool instance_totals);
    // Share menu "Web page", "iPhone page" and "XML file": options from the save panel, then the
    // cell movies and the page.
    bool save_as_html_and_movies();
    bool save_as_iphone_and_movies();
    bool save_as_xml_and_movies();
    bool web_selected_items_only = false;
    bool web_no_zero_cells = false;
    bool web_header_footer = false;
    bool web_publishing = false;             // a publication runs until its movies are finished
    bool web_movies_in_preparation = false;  // its movie jobs are being prepared; the window stays open
    UInt32 web_export_id = 0;                // the export of the running publication's movies

    // ---- Continuous publishing (matrix_web_commands.cpp) ----
    // Share menu "... & update if matrix changes": the page is written now and again on a timer
    // whenever the matrix changed (changed_since_export), unless its movies are still being made or
    // capture is behind live.
    bool save_as_html_continuous();
    bool save_as_iphone_continuous();
    bool save_as_xml_continuous();
    // One continuous publication; false when nothing was written.
    bool save_web();
    void start_web_page_timer();
    void stop_web_page_timer();
    // The exports of the page at path are over.
    void start_export_if_path(CFStringRef path);
    bool web_continuous = false;
    CFRef<NSTimer*> web_timer;
    SInt32 web_export_kind = 0;   // 1 phone page, 2 HTML page, 3 XML document
    CFRef<CFURLRef> continuous_iphone_url;
    CFRef<CFURLRef> continuous_html_url;
    CFRef<CFURLRef> continuous_xml_url;
    OSType web_movie_type = 0;
    CFRef<CFDataRef> web_movie_settings;
    CFRef<CFStringRef> web_movie_extension;
    bool web_cell_movies = false;
    SInt32 web_instance_count = 0;
    bool web_instance_totals = false;

    // ---- Settings sheet (matrix_settings_sheet.cpp) ----
    // Shows the sheet on the matrix window (once; a second call answers the open one); null without
    // a window.
    NSWindow* show_settings_sheet();
    CFRef<NSObject*> settings_sheet;   // the open sheet's controller

    // ---- Cell movies (matrix_web_movies.cpp) ----
    // The movies of a publication in the folder beside the page, made through the export queue;
    // true when none are needed or their export started.
    bool save_web_movies(CFURLRef page_url, OSType type, bool cell_movies, SInt32 instance_count, CFDataRef settings,
                         CFStringRef extension, bool instance_totals);
    // The marked instances of the linked timeline as [start, end] ranges in seconds, sorted, merged
    // where they overlap or lie within gap of each other.
    std::vector<std::pair<double, double>> create_array_grouped_start_end_times(double gap);

    // ---- Values and totals ----
    SInt32 get_raw_Value(SInt32 raw_column, SInt32 raw_row) const;
    void set_raw_Value(SInt32 raw_column, SInt32 raw_row, SInt32 value);
    SInt32 get_Value(SInt32 shown_column, SInt32 shown_row) const;
    SInt32 get_raw_RowTotal(SInt32 raw_row) const;
    SInt32 get_raw_ColumnTotal(SInt32 raw_column) const;
    SInt32 get_RowTotal(SInt32 shown_row) const;
    SInt32 get_ColumnTotal(SInt32 shown_column) const;

    // ---- Label and row lists (matrix_lists.cpp) ----
    void collect_all_rows_from_timeline();
    void collect_all_labels_and_rows_from_timeline();
    void collect_all_buttons_from_code2(const CWDocument* document);
    void add_label_to_my_label_list_using_sort(CFArrayRef path);
    static CFIndex find_label_in_label_list_using_sort(CFArrayRef list, CFArrayRef path, bool& found);
    void add_label_to_my_label_list(CFArrayRef path);
    static CFIndex find_label_in_label_list(CFArrayRef list, CFArrayRef path);
    void add_row_to_my_row_list(CFStringRef name);
    static bool is_row_in_row_list(CFArrayRef list, CFStringRef name);
    static CFMutableArrayRef create_grouped_array_from_list(CFArrayRef label_list);
    static void add_label_to_grouped_array(CFArrayRef path, CFMutableArrayRef array, CFIndex depth);
    void update_label_list_and_row_list();
    void add_labels_tree();
    // Adds the labels of a labels tree grid (rows and label columns from 1; text answers the
    // cell's text or null): every unused non-empty cell, from the last row up and the last label
    // column left, is a label whose groups are the nearest texts at or above it in each column to
    // its left.
    void add_labels_tree_cells(SInt32 row_count, SInt32 label_columns,
                               const std::function<CFStringRef(SInt32 column, SInt32 row)>& text);
    void add_labels_to_label_group_list(CFArrayRef list);
    // The label order: from the outermost group inwards, ignoring case (see matrix_lists.cpp).
    static CFComparisonResult compare_label_order(CFArrayRef a, CFArrayRef b);

    // ---- Sorting (matrix_sorting.cpp) ----
    void sort_matrix(SInt32 sort_type);
    // The colour of a row: the linked timeline's row of that name (then stored in the row), else
    // the row's own; false when it has none.
    bool row_colour(CFArrayRef row, RGBColor& colour) const;

    // ---- Timeline link and selection output (matrix_timeline_link.cpp) ----
    Time_Line__* get_Timeline();
    WindowRef get_Timeline_window();
    bool uses_timeline(Time_Line__* timeline);
    void make_timeline_row_from_selected_cells();
    void update_matrix_as_timeline_has_been_modified();
    void show_movies();
    void show_movies_now();
    bool is_any_instance_selected() const;
    SInt32 get_all_selected_cell(SInt32 n, SInt32& column, SInt32& row) const;
    bool drag_exists() const;
    SInt32 get_drag(SInt32 i) const;
    CFStringRef create_selections_as_cfString(bool rows_dragged) const;
    CFDataRef create_selections_as_data() const;
    CFDataRef create_selected_columns_as_data(SInt32 depth) const;
    CFDataRef create_selected_rows_as_data(SInt32 depth) const;
    CFStringRef create_organisers_as_cfString() const;
    CFDataRef create_selected_organisers_as_data() const;

    // ---- Counting (matrix_counting.cpp) ----
    bool calculate_values(bool select_instances, SInt32 nth, bool selected_cells_only);
    bool main_thread_calculation(bool select_instances, SInt32 nth, bool selected_cells_only);
    CFDictionaryRef duplicate_timeline(Time_Line__* timeline, bool add_missing);
    void check_if_row_exists_and_add(CFStringRef name, CFStringRef id);
    void check_if_label_exists_as_column_and_add(CFArrayRef path);
    double get_start_selected_time() const { return start_selected_time < 0 ? 0 : start_selected_time; }
    double get_end_selected_time();
    double get_end_time();
    Time_Line__* Deselect_all_matrix_instances();
    static void remove_all_instance_flags(Time_Line__* timeline);
    // Installs a finished count (on the main thread).
    void apply_count(matrix::CountJob& job);

    // ---- Update coordination (matrix_updates.cpp) ----
    bool quick_update_pending = false;          // a quick update came while a retry was scheduled
    bool quick_update_retry_scheduled = false;  // a retry of the quick update waits on the main queue
    bool quick_update_requested = false;        // a quick update waits for its count to start
    bool changed_since_export = false;   // recounted or edited since the last continuous publication
    // Asks for a recount, coalescing requests: the first after a quiet time refreshes at once, later
    // ones retry every 20 ms until the count asked for has started.
    void update_quick();
    // Starts the count that an edit asked for (the cell area does this when it draws; a quick
    // update also posts it, so that a matrix that is not painted still counts).
    void start_pending_count(bool select_instances);

    // ---- Menus (matrix_menus.cpp) ----
    // Each menu's items carry their command codes as tags; choosing one reaches the matrix by its id.
    CFRef<NSMenu*> add_menu;
    CFRef<NSMenu*> sort_menu;
    CFRef<NSMenu*> export_menu;
    CFRef<NSMenu*> share_menu;
    CFRef<NSMenu*> timeline_menu;
    CFRef<NSMenu*> load_menu;
    CFRef<NSMenu*> info_menu;
    SInt32 add_menu_row_item = 0;   // index of "Row" in the add menu
    CFRef<NSMenu*> create_add_menu();
    CFRef<NSMenu*> create_sort_menu();
    CFRef<NSMenu*> create_export_menu();
    CFRef<NSMenu*> create_share_menu();
    CFRef<NSMenu*> create_timeline_menu();
    CFRef<NSMenu*> create_load_menu();
    CFRef<NSMenu*> create_info_menu();
    // Builds every menu of the window.
    void create_menus();
    void update_info_menu();
    void update_matrix_as_timelines_changed();
    void update_matrix_as_loadFolder_changed();
    // The timeline link line: "Linked to: " and the timeline window's title, or "No linked timeline".
    void update_timeline_alert();
    // The label path of number n of the label submenu (from 1) and how many levels out of the
    // label the chosen item lies (0: the label, k: its k-th group); null when there is none.
    CFArrayRef get_label_from_label_list(SInt32 n, SInt32& levels_out) const;
    // The choices of the menus, by command code.
    void choose_in_add_menu(UInt32 command);
    void choose_timeline(SInt32 timeline_number_chosen);
    // The load menu's item holds the path of its file; marked is the matrix's own file.
    void choose_in_load_menu(UInt32 command, CFStringRef path, bool marked);
    void choose_in_info_menu(UInt32 command);

    // ---- Editing (matrix_editing.cpp) ----
    // Deletes the selected whole columns and rows (shown indices) and clears the selection.
    void remove_selected_columns_and_rows();
    // Deletes the selected terms of the current column other than term 0.
    void remove_selected_organiser();
    // Replaces the low 5 bits of term k's operation word of the current column.
    void set_operation_in_organiser(SInt32 k, SInt32 operation);
    // After `swap` was toggled: the column header height and the row header width exchange.
    void swap_header_dimensions();
    // Inserts a deep mutable copy of the line before a raw index (beyond the end: at the end);
    // a negative position is refused on the console. Sets recount_needed.
    void add_raw_column(CFArrayRef column, SInt32 position);
    void add_raw_row(CFArrayRef row, SInt32 position);
    // Inserts the line arrays under "columns" ("rows") of pasted or dropped data at the shown
    // column (row) insert line and selects them in place of the selection: their count, 0 when
    // there is no insert line or no such array. Elements that are not arrays are left out.
    SInt32 move_dragged_data_into_column(CFDictionaryRef data);
    void move_dragged_data_into_row(CFDictionaryRef data);
    // Inserts the "labels" pairs (path, operation) as terms of the current column at the position
    // (at least 1) and selects them; a label the column has already beeps. While organiser_drop_active
    // (the terms come from this strip) the moved terms are removed first. True when one was added.
    bool move_dragged_data_in_organiser(CFDictionaryRef data, SInt32 position);

    // The drag list: shown indices or organiser items dragged out of this window, up to the first
    // negative element.
    void set_drag_empty();
    void add_drag(SInt32 i);
    bool drag_exists(SInt32 i) const;
    // Whether an insert line at p would touch a dragged line (p is d or d + 1).
    bool is_drag_intersecting_position(SInt32 p) const;
    // The shown column (row) under an organiser drag; -1 outside the shown lines.
    void set_column_highlight(SInt32 i);
    void set_row_highlight(SInt32 i);
    // Sets the insert line to p (clamped to the shown count; -1 for p < 0). Unless forced, a line
    // touching a dragged line, or without a drag a selected whole line, becomes -1.
    void set_column_line(SInt32 p, bool force);
    void set_row_line(SInt32 p, bool force);
    // Moves the selected whole shown columns (rows) to the insert line as one block in their order
    // and selects the block; copies inserts copies there and selects them. The line becomes -1.
    void move_selected_columns();
    void move_selected_rows();
    void copy_selected_columns();
    void copy_selected_rows();
    // Adds the dragged "group", or term 0 of each dragged "columns" array not yet in the current
    // column, as terms at the position (at least 1). True when one was added.
    bool copy_dragged_column_data_into_organiser(CFDictionaryRef data, SInt32 position);
    // Appends a term to a raw column unless it has the label; true when added.
    bool add_organiser_label_to_column(CFArrayRef label, SInt32 operation, SInt32 raw_column);
    // Appends the "labels" pairs to the highlighted column (shown row when swapped); the
    // highlights become -1. True when one was added.
    bool move_dragged_organiser_data_into_column(CFDictionaryRef data);
    // Removes term k of the current column and its selection entry.
    void remove_label_from_organiser(SInt32 k);
    // Removes the dragged term (during an organiser drag) or the selected terms other than term 0;
    // answers the position less one for each removed term before it.
    SInt32 remove_selected_organiser_items_except_main_label_and_realign_move_position(SInt32 position);

    // ---- Mouse (matrix_mouse.cpp) ----
    // Points are in the pressed view's own flipped coordinates; flags are modifier flags of an
    // event. `columns` names the side: the column header and totals, or the row header and totals.
    bool column_drag_active = false;   // a drag of label columns started in this window is running
    bool row_drag_active = false;      // a drag of rows started in this window is running
    SInt32 pressed_cell_column = -1;   // the cell of the running press in the cell area, or -1
    SInt32 pressed_cell_row = -1;
    bool organiser_pressed = false;    // a press on a term is being tracked
    // The shown line under a point of a header, cell area or totals strip (may lie outside).
    SInt32 header_index_at(bool columns, NSPoint p) const;
    // The label band under a point: -1 the line's own band, k the k-th group band above it; only
    // on the column side unswapped and the row side swapped, else -1. extent: the view's height
    // (column side) or width (row side).
    SInt32 header_group_level_at(bool columns, NSPoint p, CGFloat extent);
    // For a level >= 0: whether the line lies in a label group of that level, its first line and
    // count and whether that first line is selected as a whole line.
    bool get_selected_group_information(SInt32 index, SInt32 level, SInt32& first, SInt32& count,
                                        bool& group_selected) const;
    // A press in a header: changes the selection by the modifiers, or keeps what a plain press
    // picks as the pending choice in drag_list.
    void header_press(bool columns, SInt32 index, SInt32 level, NSEventModifierFlags flags);
    // Released without dragging: the pending choice becomes the selection.
    void header_release(bool columns);
    // The end of every press and drag: the drag flags and list cleared, the window updated.
    void mouse_press_end();
    // What a header drag carries: the text, and the lines under "ZRmc" or "ZRmr". level: the
    // pressed band's group level. Marks this window as the drag's source.
    void put_header_drag(bool columns, SInt32 level, NSPasteboard* board);
    // Whether a drag of this window's own lines over that header.
    bool is_own_header_drag(bool columns) const;
    // Drop feedback at p over a header (insert line or highlight); whether a drop would be taken.
    bool header_drag_over(bool columns, NSPoint p, NSPasteboard* board, bool copy);
    void header_drag_leave(bool columns);
    // A drop on a header; false (after a beep) when nothing could be used.
    bool header_drop(bool columns, NSPasteboard* board, bool copy);
    // The header context menu for a click at the line and band: first the clicked line or group
    // becomes the selection.
    CFRef<NSMenu*> header_context_menu(bool columns, SInt32 index, SInt32 level);
    // Cell area: a press selects a cell (adds with shift or command); moving extends the rectangle
    // from the pressed cell, scrolling by a line when outside the area of that size.
    void cell_press(NSPoint p, NSEventModifierFlags flags);
    void cell_drag(NSPoint p, CGSize area);
    // Time range bar: a press picks the start or end handle (false: none); moving and the release
    // set that end of the range and mark it in the linked timeline.
    bool time_press(NSPoint p);
    void time_drag(NSPoint p, NSEventModifierFlags flags);
    void time_release(NSPoint p);
    // Organiser strip: the term under a point (-1: none), on_operation when on its operation box.
    SInt32 organiser_item_at(NSPoint p, bool& on_operation) const;
    // A press on a term, its operation or nothing; answers the operation menu for an operation hit.
    CFRef<NSMenu*> organiser_press(NSPoint p, NSEventModifierFlags flags);
    void organiser_release();
    void put_organiser_drag(NSPasteboard* board);
    CFRef<NSMenu*> organiser_context_menu(NSPoint p);
    bool organiser_drag_over(NSPasteboard* board);
    void organiser_drag_leave();
    bool organiser_drop(NSPoint p, NSPasteboard* board);
    // The menu of a term's operation: for term 0 only the item without an operation (titled so).
    CFRef<NSMenu*> operation_menu(SInt32 k, const char* none_title);
    // A drag along a header near its ends scrolls: a line, a page, or 30 pages within 2 points.
    void scroll_near_edge(bool columns, CGFloat along, CGFloat length);

    // ---- Undo (matrix_undo.cpp) ----
    // At most this many snapshots of the columns, rows and title are kept; there is no redo.
    static constexpr std::size_t kUndoDepth = 10;
    std::vector<CFRef<CFTypeRef>> undo_columns;
    std::vector<CFRef<CFTypeRef>> undo_rows;
    std::vector<CFRef<CFStringRef>> undo_titles;
    // Records a snapshot before an edit and makes this window the one Edit > Undo reaches.
    void remember_for_undo();
    // Restores the newest snapshot; nothing while change_count is 0.
    void undo();

    // ---- Clipboard (matrix_clipboard.cpp) ----
    // What the Edit commands act on: 1 the table, 2 the organiser strip, 3 the time range bar
    // (nothing), 4 the name field (its own text editing).
    // The name field holding the keyboard focus makes focus_area 4; any other focus leaves it.
    void check_keyboard_focus();
    // Whether Edit > Cut and Copy have something to act on: a selection while the table or the
    // organiser strip has the focus, anything in the name field.
    bool check_menu_cut_copy() const;
    bool name_field_has_focus() const;
    // The clipboard carries the selection as plain text and as a property list of kMatrixPasteboardType.
    void cut();
    void copy();
    void paste();
    // Inserts a copy of the selected lines after them (the table) or the selected terms (the
    // organiser strip); the clipboard is not touched.
    void duplicate();
    void select_all();

    // ---- File (matrix_file.cpp) ----
    CFRef<CFURLRef> file_url;   // the matrix file last saved or opened
    CFRef<CFURLRef> export_html_and_movies;
    CFRef<CFURLRef> export_iphone_html_and_movies;
    CFRef<CFURLRef> export_xml_html_and_movies;
    // The window's content rectangle and header view sizes (-1: default) as read from a file, for
    // the window made to show the matrix; saving writes the window's own rectangle when it has one.
    Rect file_bounds{};
    float file_column_height = -1;
    float file_row_width = -1;
    // The file dictionary (the caller releases it); "columns" and "rows" are the live arrays.
    CFDictionaryRef create_save_data();
    // The counts row by row in raw order, 0 outside the counted table (the caller releases it).
    CFArrayRef create_CFarray_from_values() const;
    // Replaces the counts by an array of rows x columns numbers; false (logged) on a wrong count
    // or element, the counts read so far kept.
    bool create_values_from_CFarray(CFArrayRef array);
    // Writes the file through a temporary file renamed over the old one; on success file_url = url.
    bool save(CFURLRef url);

    // ---- Drawing (matrix_drawing.cpp, matrix_time_bar.cpp) ----
    // Each view draws into a flipped context (origin top left, y down) of the given size; the
    // view classes pass their bounds. Main thread only.
    void draw_info(CGContextRef context, CGSize bounds, bool drag_image, bool selection_changed);
    void draw_row_total(CGContextRef context, CGSize bounds, bool drag_image);
    void draw_column_total(CGContextRef context, CGSize bounds, bool drag_image);
    bool show_dragged_info(SInt32 shown_column, SInt32 shown_row) const;
    void draw_timeline(CGContextRef context, CGSize bounds);
    // One entry per raw column (per printed column when printing); element k describes label
    // level k + 1: n >= 1 starts a run of n columns sharing that level's group box, 0 a column
    // without groups, -k the k-th column after a run's start.
    std::vector<std::vector<SInt32>> group_indexes;
    void create_group_index(bool dragged_only, bool printing);
    // Called when a pass over the cell area widened the columns: the headers and totals must be
    // drawn again. Set by the window.
    std::function<void()> on_column_width_grown;

    // The time range bar's geometry of its last drawing, which the mouse handling hit-tests.
    struct TimeDragState {
        CGRect track{};
        CGRect start_handle{};
        CGRect end_handle{};
        SInt32 chosen = 0;    // the handle being dragged: 1 start, 2 end, 0 none
        CGFloat offset = 0;   // from the pointer to the chosen handle's position
        SInt32 start_pixel = 0;
        SInt32 end_pixel = 0;
        bool drawn = false;
    } time_drag_state;

    void draw_info_lines(CGContextRef context, CGSize bounds, bool drag_image, SInt32 first_c, SInt32 first_r,
                         SInt32 last_c, SInt32 last_r);
    void draw_info_shade(CGContextRef context, CGSize bounds, SInt32 first_c, SInt32 first_r, SInt32 last_c,
                         SInt32 last_r);
    void draw_info_numbers(CGContextRef context, bool drag_image, SInt32 first_c, SInt32 first_r, SInt32 last_c,
                           SInt32 last_r);

    // ---- Window and views (matrix_window.cpp, matrix_views.cpp, matrix_headers.cpp,
    // matrix_organiser_strip.cpp) ----
    // The views of the window; null until the window is built. The headers, the cell area and the
    // totals lie in the matrix area (`matrix_area`); the others in the content view.
    NSView* root_control = nullptr;
    NSView* matrix_area = nullptr;
    NSView* column_view = nullptr;
    NSView* row_view = nullptr;
    NSView* resize_north_view = nullptr;
    NSView* resize_west_view = nullptr;
    NSView* info_view = nullptr;
    NSView* row_total_view = nullptr;
    NSView* column_total_view = nullptr;
    NSView* time_range_view = nullptr;
    NSView* organiser_view = nullptr;
    matrix::ScrollBar* column_scroll_bar = nullptr;
    matrix::ScrollBar* row_scroll_bar = nullptr;
    NSTextField* name_field = nullptr;
    NSTextField* timeline_alert_text = nullptr;
    // "COEX" 0 to 2: the progress bar while a continuous export is written (when the Matrix
    // preference shows it), the label while one runs, the idle mark between its writes.
    NSView* continuous_export_views[3] = {};
    SInt32 column_insert_line = -1;
    SInt32 row_insert_line = -1;
    SInt32 column_highlight = -1;
    SInt32 row_highlight = -1;
    bool organiser_drag_active = false;
    bool drawing_organiser_drag_image = false;
    bool organiser_drop_active = false;

    // The organiser strip's term boxes of its last drawing, counted from 0.
    struct OrganiserPositions {
        std::vector<CGRect> labels;
        std::vector<CGRect> operations;
        SInt32 count = 0;
    } organiser_positions;

    // Headers: each view draws into its bounds, flipped (origin top left).
    void draw_column(CGContextRef context, CGSize bounds, bool drag_image);
    void draw_row(CGContextRef context, CGSize bounds, bool drag_image);
    // One header cell: the column array for label and function columns, else the name of a
    // timeline row. True when a label size or the header size had to grow.
    bool draw_one_column(CGContextRef context, SInt32 shown_column, bool highlighted, CGSize bounds,
                         CFArrayRef column, CFStringRef name);
    bool draw_one_row(CGContextRef context, SInt32 shown_row, bool highlighted, CGSize bounds, CFArrayRef column,
                      CFStringRef name);
    // The label columns' header of a printed page, in flipped coordinates from the header's top
    // left, bounds the header's size: the boxes of the lines (shown indices) of the page's band,
    // outlined only, group boxes over the printed lines (group index made for printing), first
    // printed at ordinal band_start, the band ending before band_end; sizes are not grown.
    void draw_print_label_header(CGContextRef context, bool columns, const std::vector<SInt32>& lines,
                                 SInt32 band_start, SInt32 band_end, CGSize bounds);
    // The width of a group box when printing: a run start covers its run within the band, a line
    // without groups one cell, a run's follower nothing but on the band's first line, which draws
    // what is left of a run begun on an earlier page. One cell (with a console line) without index.
    CGFloat get_group_width(SInt32 level, SInt32 ordinal, SInt32 cell, SInt32 band_end, SInt32 band_start) const;
    // The box of a label level; a level beyond the list gets the default size appended.
    SInt32 get_label_size(SInt32 level);
    static void set_row_colour(CFArrayRef row, const RGBColor& colour);
    bool get_row_colour(CFArrayRef row, RGBColor& colour) const { return row_colour(row, colour); }
    bool get_row_colour(CFArrayRef row, float& red, float& green, float& blue) const;
    // The "Ignored" box of a header cell.
    static void add_ignore_box_column(CGContextRef context, CGRect box);
    static void add_ignore_box_row(CGContextRef context, CGRect box);

    // Organiser strip: the terms of the current column; rebuilds organiser_positions.
    void draw_organiser(CGContextRef context, CGSize bounds);
    static void show_label(CFStringRef label, CFStringRef group, CGContextRef context, CGRect label_box,
                           SInt32 operation, CGRect operation_box, bool selected, bool focused);
    // The insertion position of a drop at x: the first term whose middle lies right of x.
    SInt32 find_position_in_organiser(CGFloat x) const;

    // Layout.
    void resize_all_Views();
    void update_hiViews_using_InfoView();
    void set_Horizontal_ScrollBar();
    void set_Vertical_ScrollBar();
    // Width to show every shown column (high 16 bits) and height for every shown row (low 16).
    SInt32 maximum_window_size_required() const;
    void resize_headers_to_maximum();
    void resize_header_dimensions();

    // Window state.
    void update_text_label();
    void check_toolbar_items();
    void update_continuous_GUI(bool busy);
    void update_time();
    // Marks the headers, totals, cells, organiser strip and time bar for redrawing and brings the
    // name field and toolbar items up to date.
    void full_refresh();
    double get_start_time() const { return 0.0; }
    void set_end_time(double t);
    void set_start_selected_time(double t);
    void set_end_selected_time(double t);
    bool is_any_value_in_column_not_zero(SInt32 shown_column, bool selected_only) const;

private:
    // Walks the selection from its last entry: the current column (or row) index, else -1.
    SInt32 organiser_raw_index(bool column) const;
    void collect_from_timeline(bool labels);
    // A snapshot of the timeline; with add_missing (and update_columns) the rows and label columns
    // that the matrix lacks are added.
    std::shared_ptr<const matrix::FlatTimeline> snapshot_of(Time_Line__* timeline, bool add_missing);
    void synchronous_count(bool select_instances, SInt32 nth, bool selected_cells_only);
    void start_worker_count(bool select_instances);

    MatrixId id_;
    CFRef<CFDictionaryRef> timeline_cf_;
    std::shared_ptr<const matrix::FlatTimeline> flat_;
    matrix::TimelineSnapshots snapshots_;
};

// The clipboard type of matrix columns, rows and organiser terms (an XML property list).
extern const CFStringRef kMatrixPasteboardType;
// The drag types of label columns, rows and organiser terms (the same property lists).
extern const CFStringRef kMatrixColumnsDragType;
extern const CFStringRef kMatrixRowsDragType;
extern const CFStringRef kMatrixTermsDragType;
// The dictionary carried under a type, as mutable containers; null when absent or not a dictionary.
CFRef<CFMutableDictionaryRef> create_Data_From_Pasteboard(const NSPasteboard* board, CFStringRef type);

// Counting runs on worker threads while this is set; a worker that cannot be started clears it
// for the rest of the run, and every count is then synchronous.
extern bool g_MATRIX_background_calculation;

// Begins a new path holding the closed capsule of the rectangle; neither fills nor strokes.
void KQMatrixRoundedLine(CGContextRef context, CGRect rect);
