// The live code matrix: a small window that counts, while the analyst codes, how many instances of
// each row of one timeline satisfy each column. Its columns are the timeline's labels, the label
// buttons of a legacy code window, or the active rows of a matrix organiser (each a chain of labels
// joined by AND, OR and NOT, evaluated left to right); its rows are the timeline's rows (or the
// code buttons of the legacy code window). It counts synchronously on the main thread, within the
// time range of its two markers when its sliding bar is shown. The window object (full type 123
// on base type 102) owns every record; closing the window deletes it. Main thread only.
#pragma once

#include "core/index_list.h"
#include "model/timeline/live_matrix_flags.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"
#include "core/window_object_type.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class NSTextField;
class Time_Line__;
class PortDrawing;
struct CGContext;
struct FlippedCanvas;

// Where the matrix was made from: the window type numbers of the sources.
enum : SInt32 {
    kLCMSourceTimeline = 6,
    kLCMSourceCodeInput = 119,
    kLCMSourceOrganiser = 109,
};

// One link of a column's chain: a label (kind 10) or an operator (kind 9, op 26 AND, 27 OR, 28 NOT).
struct QUALIFIER_cl__ {
    static constexpr SInt32 kLabel = 10;
    static constexpr SInt32 kOperator = 9;
    SInt32 kind = 0;
    SInt32 op = 0;
    std::string text;   // byte text, at most 255 bytes
};

struct CELL_cl__ {
    SInt32 count = 0;
    SInt32 selected = 0;
};

struct LCM_column_header_cl__ {
    SInt32 width = 0;          // 0: measured again before the next drawing
    SInt32 column_total = 0;
    std::vector<QUALIFIER_cl__> qualifiers;
    SInt32 qualifier_count() const { return static_cast<SInt32>(qualifiers.size()); }
};

struct LCM_ROW_header_cl__ {
    SInt32 cells_sum = 0;
    SInt32 row_total = 0;      // not deleted instances of the timeline row
    std::string name;          // byte text
    CFRef<CFMutableStringRef> name_cf;
    SInt32 timeline_row = 0;   // last matched by name, 0 none
    std::vector<CELL_cl__> cells;
    RGBColor colour{30000, 30000, 30000};
};

class Live_Code_Matrix_class__ : public NSWindowDelegate {
public:
    static constexpr SInt32 kPrintButton = 1;
    static constexpr SInt32 kSlidingBarHeight = 20;
    static constexpr SInt32 kRibbonHeight = 70;

    // Without the sliding bar the matrix counts over all time. Adds one to the count of live code
    // matrices.
    explicit Live_Code_Matrix_class__(bool sliding_bar);
    ~Live_Code_Matrix_class__() override;
    Live_Code_Matrix_class__(const Live_Code_Matrix_class__&) = delete;
    Live_Code_Matrix_class__& operator=(const Live_Code_Matrix_class__&) = delete;

    // The matrix of the window, or null.
    static Live_Code_Matrix_class__* of(WindowRef window);
    // Every live code matrix window, front to back.
    static std::vector<Live_Code_Matrix_class__*> all();

    // ---- Model and counting (live_code_matrix.cpp) ----
    SInt32 column_count() const { return static_cast<SInt32>(columns.size()); }
    SInt32 row_count() const { return static_cast<SInt32>(rows.size()); }
    Time_Line__* timeline() const;

    SInt32 Allocate_Memory_using_TIMELINE_window();
    SInt32 Allocate_Memory_using_CODE_INPUT_window();
    SInt32 Allocate_Memory_using_MATRIX_ORGANISER();
    // Rebuilds the rows when their number changed or rebuild_rows is set. 0; -1 without a linked
    // timeline or when a code-window source is gone.
    SInt32 Reallocate_ROW_MEMORY_if_Required();
    // Timeline sources: rebuilds columns and rows when the number of labels changed. 1 when rebuilt.
    SInt32 Reallocate_COLUMN_MEMORY_if_Required();
    SInt32 Sort_Columns_Alphabetically();
    void Clear_Column_Widths_After_Values_Added();
    // 0; -1 bad index or no timeline; -2 no timeline row of the row's name (the cell keeps its count).
    SInt32 Update_statistics_for_CELL(SInt32 column, SInt32 row);
    SInt32 Update_statistics_for_ROW_TOTAL(SInt32 row);
    SInt32 Update_statistics_for_COLUMN_TOTAL(SInt32 column);
    void Update_statistics_for_All_ROW_TOTALS();
    void Update_statistics_for_All_COLUMN_TOTALS();
    // Every cell and total, then the layout and the content drawn. 0; -1 without linked timeline.
    SInt32 Update_statistics_ALL();
    // The timeline row of the matrix row, by name; 0 when none.
    SInt32 Get_TL_row_Num_given_Live_CM(SInt32 row);
    SInt32 Set_Found_Flags_for_instances_in_Timeline_row_for_Live_Code_Matrix_Column(Time_Line__& timeline,
                                                                                   SInt32 column, SInt32 timeline_row);
    SInt32 Select_Timeline_Instances_for_LCM_Cell(SInt32 column, SInt32 row);
    SInt32 Select_All_Instances_in_TL_between_time_restriction_Markers(SInt32 redraw);
    WindowRef Get_Linked_Timeline() const { return linked_timeline; }
    // The range counted, in seconds: all time without the sliding bar, else the sorted markers
    // times the timeline's duration.
    void Get_Time_Range(const Time_Line__& timeline, double& start, double& end);
    // The movie's duration, else the time axis of a timeline without movie (its latest instance end).
    double Timeline_Duration(const Time_Line__& timeline);

    SInt32 CELL_SELECTION__Set(SInt32 column, SInt32 row, SInt32 value);
    void Set_Cell_Selection_for_Whole_COLUMN(SInt32 column, SInt32 value);
    void Set_Cell_Selection_for_Whole_ROW(SInt32 row, SInt32 value);
    void Clear_All_Cell_Selections();
    SInt32 Get_First_Column_with_All_Cells_Selected() const;

    // The column's qualifier texts joined by single spaces; -1 (a console line) when title is not
    // null or the column is out of range.
    SInt32 Get_full_column_Title_for_column__707(SInt32 column, CFStringRef* title) const;
    // The text that "Copy table as text" puts on the clipboard.
    std::string Matrix_Text() const;
    SInt32 Copy_Matrix_as_Text() const;
    // Makes a timeline row of the instances counted in the first fully selected column. 0; -1.
    SInt32 Make_Timeline_row_from_selected_cells();
    void Select_Instances_in_Timeline_to_match_SELECTED_CELLS(SInt32 whole_row);

    // ---- Window (live_code_matrix_window.cpp) ----
    // Registers the window and follows its resizing.
    void attachWindow(NSWindow* host);
    void Update_window();
    void Initialise_Buttons();
    void Prepare_matrix_for_drawing();
    void Draw_Content_();
    void Draw_Ribbon();
    // The table's display area, between the ribbon and the two scroll bars.
    Rect Get_Content_Rect() const;
    Rect scrollBarRect(bool vertical) const;
    // Both bars: a track, with a thumb while the table is larger than the area.
    void Draw_Scroll_Bars();
    // A press in a bar: beside the thumb scrolls one page, on it the thumb follows the pointer.
    void Handle_Click_In_Scroll_Bar(bool vertical, Point where);
    // The scroll offset kept within the table (0 or negative), then the table and bars redrawn.
    void Set_Scroll_Offset(bool vertical, SInt32 offset);
    Rect DYNAMIC_LIVE_code_matrix___Get_sliding_bar_Rect() const;
    double DYNAMIC_LIVE_code_matrix___Get_marker_proportion_position_from_Point(Point where) const;
    SInt32 DYNAMIC_LIVE_code_matrix___Get_marker_drawing_X_position_from_proportion(double proportion) const;
    SInt32 DYNAMIC_LIVE_code_matrix___Get_closest_marker(double proportion) const;
    // Redraws the ribbon's sliding bar alone.
    void DYNAMIC_LIVE_code_matrix___Draw_full_sliding_bar();
    // Moves the linked timeline's play head to the proportion of its duration, the visible range
    // stretched to hold it; nothing while capturing, without the bar or without a linked timeline.
    void DYNAMIC_LIVE_code_matrix___Set_position_of_Linked_Timeline_CURSOR_to_proportion(double proportion);
    // Moves the taken marker to the proportion and recounts, as a drag in the bar does at each step
    // (with Command the play head follows, with Option the instances within the markers are selected).
    void DYNAMIC_LIVE_code_matrix___Move_marker(SInt32 marker, double proportion, UInt32 modifiers);
    // Column and row of the point (content coordinates): column -1 left of the table, column_count
    // on the row totals, -99 beyond; row negative in the header band, row_count on the totals row.
    void Get_Matrix_Cell_Point_is_in(Point where, SInt32& column, SInt32& row) const;
    // Follows the pointer while the button is held, drag_rect spanning it; whether a drag happened.
    bool Do_Drag_Select(Point start);
    void Handle_Click_in_Display_Area(Point where, UInt32 modifiers, SInt32 clicks);
    SInt32 Handle_Click_In_Ribbon(Point where, UInt32 modifiers);
    void Do_Popup_Menu();
    void Do_Key_Down() { Draw_Content_(); }
    // What the table is laid out with: a recount that keeps the layout it was drawn with redraws
    // only its recounted rows.
    struct DrawnLayout {
        SInt32 overall_width = 0, overall_height = 0, header_height = 0, row_name_width = 0, row_total_width = 0;
        SInt32 v_scroll = 0, h_scroll = 0;
        std::vector<SInt32> column_widths;
        bool operator==(const DrawnLayout&) const = default;
    };
    DrawnLayout drawnLayout() const;
    const DrawnLayout& lastDrawnLayout() const { return drawn_layout_; }
    // The recounted rows (flags by row) and the column totals drawn again, the rest left as drawn.
    void Draw_Content_Rows(const std::vector<char>& recounted);
    // The title as edited in the ribbon's title field; the table's title follows it.
    void Title_Edited(CFStringRef title);
    // A click in the ribbon's title box: the title field shows over it with the keyboard focus.
    void Focus_Title();
    // A click elsewhere in the window: the field gives up the focus and hides, the title drawn.
    void Release_Title_Focus();
    NSTextField* titleField() const { return title_field_.get(); }
    // The area copied as a picture, without the scroll offsets: the drag rectangle, else the whole
    // table and the content area.
    Rect Picture_Area() const;
    // Edit > Copy: a PNG picture of that area's table drawing on white on the general pasteboard.
    // 0; -1 when no picture could be made.
    SInt32 Do_Copy();
    // Lays out and draws the table on a page of the given size (points), as printed.
    void Print_Page(CGContext* context, double width, double height);

    // ---- The window's state ----
    WindowRef window_ref = nullptr;
    WindowRef linked_timeline = nullptr;
    double last_duration = 0;
    std::string source_title;
    WindowRef source_window = nullptr;
    SInt32 source_kind = 0;
    SInt32 needs_update = 0;
    SInt32 rebuild_rows = 0;
    std::vector<LCM_column_header_cl__> columns;
    std::vector<std::unique_ptr<LCM_ROW_header_cl__>> rows;
    SInt32 title_width_max = 0;
    SInt32 row_total_max = 0;
    SInt32 header_height = 0;
    SInt32 row_name_width = 0;
    SInt32 overall_width = 0;
    SInt32 overall_height = 0;
    bool sliding_bar_shown = true;
    bool title_shown = true;
    SInt32 sliding_bar_height = 0;
    double marker_start = 0.0;
    double marker_end = 1.0;
    SInt32 marker_inset = 10;
    SInt32 title_box_margin = 17;
    SInt32 top_offset = 0;
    SInt32 font_size = 10;
    SInt32 v_scroll = 0;   // scroll offsets, zero or negative
    SInt32 h_scroll = 0;
    bool width_changed = false;
    bool height_changed = false;
    SInt32 title_box_inset = 2;
    SInt32 row_height = 0;
    SInt32 rows_height = 0;
    SInt32 columns_width = 0;
    Rect drag_rect{};
    CFRef<CFStringRef> title_text;
    INDEX_class buttons;
    RGBColor window_colour{48000, 48000, 48000};

private:
    // The timeline row of a cell, for counting it or selecting its instances. 0; -1 for a bad cell
    // or no linked timeline; -2 when the row is not in the timeline.
    SInt32 cellTimelineRow(SInt32 column, SInt32 row, SInt32& timeline_row);
    // Calls step(op, text) for each qualifier step of the column's chain, left to right; false when
    // the chain has no qualifier.
    bool forEachChainStep(SInt32 column, const std::function<void(SInt32, std::string_view)>& step) const;
    // The number of instances of the timeline row that the column's chain would flag, the chain
    // evaluated instance by instance in one pass.
    SInt32 countFlagged(const Time_Line__& timeline, SInt32 column, SInt32 timeline_row);
    // For each searchable label text, the number of the row's instances in the range that carry it.
    const std::map<std::string, SInt32, std::less<>>& labelTally(const Time_Line__& timeline, SInt32 timeline_row,
                                                                 double start, double end);

    void windowWillClose(NSWindow* window) override;
    void buildRow(Time_Line__& timeline, SInt32 timeline_row);
    SInt32 allocateColumnsFromTimeline(Time_Line__& timeline);
    SInt32 wantedRowCount(Time_Line__& timeline);
    void buildRowsFromCodeInput(Time_Line__& timeline);
    SInt32 textWidth(CFStringRef text) const;
    SInt32 textWidth(const std::string& bytes) const;
    CFRef<CFStringRef> rowName(const LCM_ROW_header_cl__& row) const;
    CFRef<CFStringRef> columnTitle(SInt32 column) const;
    static constexpr SInt32 kAllRows = -1;
    static constexpr SInt32 kTimesBand = -2;
    // The table with its title and headers; with only_row, that row alone (row_count: the column
    // totals; kTimesBand: the title and restricted times), as after a recount that changed nothing
    // else.
    void drawTable(const FlippedCanvas& canvas, SInt32 top, SInt32 left_offset, SInt32 only_row = kAllRows);
    DrawnLayout drawn_layout_;
    // The restricted times in seconds, start and end, as the markers and the timeline length give
    // them; and the ones last drawn.
    std::pair<double, double> restrictedTimes() const;
    std::pair<double, double> drawn_times_{-1, -1};
    Rect titleBox() const;
    void drawSourceLine(const FlippedCanvas& canvas);
    // The title field over the ribbon's title box, made the first time.
    void placeTitleField();
    void drawSlidingBar(const FlippedCanvas& canvas) const;
    void handleSlidingBarClick(Point where, UInt32 modifiers);
    SInt32 tableLeft() const;
    SInt32 tableRowsTop(const Rect& content) const;
    // The pixels shown along the bar's direction, with the table's whole length in total.
    SInt32 scrollExtent(bool vertical, SInt32& total) const;

    // What a recount reads of a timeline row, kept with the row's revision so that a recount after
    // one edit reads only the edited rows again.
    struct RowDigest {
        const void* record = nullptr;
        std::uint64_t revision = 0;
        std::vector<std::string> labels;   // distinct visible label texts of the live instances
        double latest_end = 0;             // of the visible instances
        double earliest_end = 0;           // of the live instances
        double latest_start = 0;
    };
    struct CountedRow {
        SInt32 timeline_row = 0;
        const void* record = nullptr;
        std::uint64_t revision = 0;
        double start = 0, end = -1;
        std::uint64_t columns_generation = 0;
        bool whole_row_in_range = false;   // every live instance met the range
    };
    const RowDigest& digest(const Time_Line__& timeline, SInt32 timeline_row);
    // The number of distinct visible label texts of the timeline's live instances.
    SInt32 distinctLabelCount(const Time_Line__& timeline);
    // Whether the row's counts stand as counted over the same content, columns and range.
    bool rowCountsCurrent(SInt32 row, const Time_Line__& timeline, double start, double end);

    struct LabelTally {
        SInt32 timeline_row = 0;
        const void* record = nullptr;
        std::uint64_t revision = 0;
        double start = 0, end = -1;
        std::map<std::string, SInt32, std::less<>> counts;
    };

    std::vector<RowDigest> digests_;         // by timeline row - 1
    LabelTally tally_;                       // of the row being counted by Update_statistics_ALL
    bool tally_kept_ = false;                // within Update_statistics_ALL's pass over one row
    std::vector<CountedRow> counted_rows_;   // by matrix row
    std::uint64_t columns_generation_ = 1;
    CFRef<NSTextField*> title_field_;
};

template <>
struct WindowObjectType<Live_Code_Matrix_class__> : FullWindowType<LIVE_CODE_MATRIX_WINDOW> {};

// Registers the window kind that routes clicks and keys to live code matrix windows, and the page
// printer through which the program's print command prints them (one page, scaled down to fit).
void Live_Code_Matrix_register_window_kind();
