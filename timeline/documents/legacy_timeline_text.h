// The legacy timeline text: the field text that timelines were saved as before the timeline
// dictionary. A header word and a format version, then fixed lines and tagged sections (rows
// with their instance times, labels, free texts, identifiers, view settings).
//
// Reading is two steps. Read_Legacy_Timeline_Text parses the open file into a
// Legacy_Timeline_Text, holding every count and length to the bounds below and to what the file
// can hold; a file it refuses (not a timeline text, too large, negative counts or counts beyond
// its size) yields nothing but the refusal message. Load_Legacy_Timeline_Text_into_Time_Line then
// builds rows, instances, labels and texts into an empty timeline. The source movie line is only
// parsed: the movie is found and attached by the opener of timeline files. A file that ends, or
// whose sections stop, before the last item of its version is read in part: what came before is
// kept, and the timeline is marked opened_in_part so that it is never silently saved over its file.
// Main thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "core/text/text_file_primitives.h"

#include <string>
#include <string_view>
#include <vector>

class Time_Line__;

// The newest format version written; the older layout without the information block is 8.
inline constexpr double kLegacyTimelineVersion = 10;

// The description that ends the labels section's title line.
inline constexpr std::string_view kLegacyLabelsDescription =
    "xLabel data format - label type, then data eg string type, then string, for vectors - include 3 values";

// True when the header field holds one of the header words of the format.
bool Is_Legacy_Timeline_Header(const std::string& field);

// Bounds on what a file may ask for.
inline constexpr SInt64 kMaximumLegacyTimelineBytes = SInt64{64} << 20;
inline constexpr SInt32 kMaximumLegacyTimelineRows = 10'000;
inline constexpr SInt32 kMaximumLegacyTimelineInstances = 500'000;
inline constexpr SInt32 kMaximumLegacyLabelsPerInstance = 10'000;
inline constexpr SInt32 kMaximumLegacyPathStrings = 100;
inline constexpr SInt32 kMaximumLegacyListCells = 1'000;
// Labels, path strings, list cells and texts of a whole file together.
inline constexpr SInt32 kMaximumLegacyTexts = 2'000'000;

struct Legacy_Timeline_Instance {
    double start = 0;
    double end = 0;
    std::vector<std::string> labels;          // texts of the text labels, interface encoding
    std::string older_label_text;             // labels of files before version 6
    std::string unique_ID;
    CFRef<CFStringRef> free_text;
};

struct Legacy_Timeline_Row {
    std::string name;                         // interface encoding
    SInt32 colour_number = 1;
    bool has_colour = false;
    RGBColor colour{};
    std::vector<Legacy_Timeline_Instance> instances;
    CFRef<CFStringRef> unicode_name;
    std::string unique_ID;
    std::vector<std::string> deleted_unique_IDs;   // written after the live ones; never read back
};

// One label of the label path section: the path of a label of one instance.
struct Legacy_Label_Path {
    SInt32 row = 0;
    SInt32 instance = 0;
    std::vector<CFRef<CFStringRef>> path;
};

struct Legacy_Label_Variation {
    SInt32 row = 0;
    SInt32 instance = 0;
    SInt32 position = 0;
    std::string flag;
};

// The linked source movie as the file names it.
struct Legacy_Movie_Line {
    bool linked = false;
    Rect window{};
    std::string name;
    SInt32 volume = 0;
    SInt32 parent_ID = 0;
    double start = 0;
    double current = 0;
    double end = 0;
    double modification_time = 0;
};

struct Legacy_Timeline_Text {
    // Outcome.
    bool complete = false;                    // every item of the version was read
    bool corrected = false;                   // a section was found by searching from the start
    bool newer_version = false;
    std::string message;                      // English text for the user, empty when none

    // Header and information block.
    std::string header_word;
    double version = 0;
    std::string unique_ID;
    CFRef<CFStringRef> previous_base_path;
    CFRef<CFStringRef> linked_movie_path;

    // Fixed lines.
    SInt32 row_count = 0;
    std::string window_title;
    Rect window{};
    SInt32 category_width = 0;
    SInt32 vertical_scroll_offset = 0;
    SInt32 save_count = 0;
    SInt32 reserved = 0;
    Legacy_Movie_Line movie;
    bool rows_header_accepted = false;
    std::vector<Legacy_Timeline_Row> rows;

    // Later items.
    std::string menu_list;
    std::string note_text;
    Rect note_window{};
    Rect code_matrix_organiser{};
    SInt32 text_track_state = 0;
    SInt32 chapter_state = 0;
    double strip_markers[4] = {0, 0, 0, 0};   // red 1, red 2, black 1, black 2
    SInt32 movie_making_mode = 0;             // 0 when not read
    SInt32 static_text = 0;
    std::vector<Legacy_Label_Variation> label_variations;
    bool label_paths_read = false;            // the section was there: its labels replace the others
    std::vector<Legacy_Label_Path> label_paths;
    std::vector<std::vector<CFRef<CFStringRef>>> labels_list;   // rows of cells, as added to the sheet
    SInt32 overlay_text = 0;
    bool time_display_read = false;
    double movie_time_offset = 0;
    SInt32 use_frames = 0;
    SInt32 draw_time_for_movie_time = 0;
    SInt32 note_lines = 0;                    // 0 when not read
};

// Parses the file from its current position. 0 when read, fully or in part (text.complete tells);
// -99 when refused (text.message says why; nothing else of text is to be used).
SInt32 Read_Legacy_Timeline_Text(FSIORefNum file, Legacy_Timeline_Text& text);

// Builds what was read into the timeline, which has no rows yet. Sets opened_in_part when the
// text is not complete. 0.
SInt32 Load_Legacy_Timeline_Text_into_Time_Line(const Legacy_Timeline_Text& text, Time_Line__& timeline);

// Both steps, showing text.message to the user when there is one. The result of the reading.
SInt32 Open_Legacy_Timeline_Text(FSIORefNum file, Time_Line__& timeline, Legacy_Timeline_Text& text);
