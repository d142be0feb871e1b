// The keys of the timeline dictionary, the one place where they are spelt: the builders, the XML
// writer of rows, the readers and the streaming reader all name them from here. Stored files rely
// on every text below; none may change.
#pragma once

#include "platform/cf/string.h"

#include <string_view>

namespace timeline {

// A key: its constant string (the one every CFSTR of the same text gives) and its text, for the
// writers and readers that handle the file's text itself.
class DictionaryKey {
public:
    explicit DictionaryKey(const char* text) : text_(text), string_(__CFStringMakeConstantString(text)) {}
    operator CFStringRef() const { return string_; }
    std::string_view text() const { return text_; }

private:
    std::string_view text_;
    CFStringRef string_;
};

namespace keys {

// The whole timeline.
inline const DictionaryKey rows{"rows"};
inline const DictionaryKey window_title{"window_title"};
inline const DictionaryKey movie_duration_seconds{"movie_duration_seconds"};
inline const DictionaryKey timeline_unique_ID{"unique_ID_timeline"};
inline const DictionaryKey application_version{"application version"};
inline const DictionaryKey timeline_parent_path{"path__timeline_parent_path"};
inline const DictionaryKey timeline_path{"path__timeline_path"};
inline const DictionaryKey linked_movie_path{"path__linked_movie_path"};
inline const DictionaryKey window_rectangle_timeline{"window_rectangle_timeline"};
inline const DictionaryKey labels_tree{"labels_tree"};
inline const DictionaryKey controls{"controls"};
inline const DictionaryKey drawing{"drawing"};
inline const DictionaryKey window_rectangle_movie{"window_rectangle_movie"};
inline const DictionaryKey movie_view_current_time{"movie_view_current_time"};
inline const DictionaryKey movie_view_start_time{"movie_view_start_time"};
inline const DictionaryKey movie_view_end_time{"movie_view_end_time"};
inline const DictionaryKey movie_view_loop{"movie_view_loop"};
inline const DictionaryKey category_width{"category_width"};
inline const DictionaryKey timeline_note{"timeline_note"};
inline const DictionaryKey window_rectangle_note{"window_rectangle_note"};
inline const DictionaryKey recent_matrix_path{"KQTimelineRecentMatrixQuickOpenPath"};
// The time transform selector of the stored times; written by no builder.
inline const DictionaryKey time_transform{"wob"};
// The row number of the single-row form.
inline const DictionaryKey undo_row{"undo_row"};

// A row of "rows"; "unique_ID" also names an instance's id.
inline const DictionaryKey row_name{"row_name"};
inline const DictionaryKey instances{"instances"};
inline const DictionaryKey unique_ID{"unique_ID"};
inline const DictionaryKey color{"color"};
inline const DictionaryKey red{"red"};
inline const DictionaryKey green{"green"};
inline const DictionaryKey blue{"blue"};

// An instance of a row's "instances".
inline const DictionaryKey start_time{"start_time"};
inline const DictionaryKey end_time{"end_time"};
inline const DictionaryKey instance_note{"instance_note"};
inline const DictionaryKey drawing_data{"drawing data"};
inline const DictionaryKey labels{"labels"};

// A stored rectangle.
inline const DictionaryKey top{"top"};
inline const DictionaryKey left{"left"};
inline const DictionaryKey bottom{"bottom"};
inline const DictionaryKey right{"right"};

// "controls".
inline const DictionaryKey append_slow{"control__append_slow"};
inline const DictionaryKey static_text{"control__static_text"};
inline const DictionaryKey overlay_text{"control__overlay_text"};
inline const DictionaryKey instance_notes{"control__instance_notes"};
inline const DictionaryKey instance_notes_lines{"menu__instance_notes_lines"};
inline const DictionaryKey strip_marker_red_1{"strip_marker_red_1"};
inline const DictionaryKey strip_marker_red_2{"strip_marker_red_2"};
inline const DictionaryKey strip_marker_black_1{"strip_marker_black_1"};
inline const DictionaryKey strip_marker_black_2{"strip_marker_black_2"};
inline const DictionaryKey movie_time_seconds_offset{"movie_time_seconds_offset"};
inline const DictionaryKey use_frames_for_display{"timecode__use_frames_for_display"};
inline const DictionaryKey draw_time_for_movie_time{"timecode__draw_time_for_movie_time"};
inline const DictionaryKey merge_sequential_or_selection{"control__merge_sequential_or_selection"};

}  // namespace keys

}  // namespace timeline
