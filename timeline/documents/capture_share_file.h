// The capture share file "Timeline_share.TLshare": the state of a recording timeline, published in
// its capture package so that other windows and machines can follow it. A UTF-16 text (with a
// byte-order mark) of tagged elements without attributes, lines ended by carriage returns, ending
// with "<<end_of_file>>"; version 5 (capture manager) or 2 (older capture window). Text values have
// "&", "<" and ">" written as entities. Elements are found by plain text search: an element's value
// is the text between its first opening tag and the first closing tag after it; a list pairs the
// i-th opening and closing tags.
//
// Also here: the movie-part list of a capturing timeline, filled from its package. Main thread.
#pragma once

#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class Time_Line__;

inline constexpr const char* kCaptureShareFileName = "Timeline_share.TLshare";
// A share file larger than this is not read.
inline constexpr std::size_t kMaximumCaptureShareBytes = std::size_t{256} << 20;

struct CaptureShareInstance {
    double start = 0;
    double end = 0;
    std::vector<std::vector<std::u16string>> labels;   // each label's texts, first text first
    std::u16string free_text;
};
struct CaptureShareRow {
    bool has_name = false;
    std::u16string name;
    RGBColor colour{};
    std::vector<CaptureShareInstance> instances;
};
struct CaptureShare {
    SInt32 version = 0;
    Rect rect{};
    std::vector<std::u16string> part_names;   // percent-escaped file names, in part order
    std::vector<std::u16string> cuts;         // cut time texts in seconds; part i's is cuts[i] when listed
    std::vector<CaptureShareRow> rows;
    double session_start = 0;                 // capture start, seconds since 1970; 0 when not given
    double proportion_x = 0, proportion_y = 0;   // the movie's stored proportions; 0 when not given
};

enum class CaptureShareText {
    not_share,    // no "<HEADER>": not a share file of version 2 or later
    incomplete,   // no end marker: still being written, not to be acted on
    complete,
};

// The text of the file's bytes: UTF-16 after a byte-order mark of either order (little-endian
// without one); an odd last byte is dropped.
std::u16string Capture_Share_Text_from_Bytes(std::string_view bytes);

// Reads a whole share text. share is filled only when the answer is complete.
CaptureShareText Read_Capture_Share_Text(std::u16string_view text, CaptureShare& share);

// The text with "&", "<" and ">" as the entities "&amp;", "&lt;" and "&gt;".
std::string Capture_Share_Escaped_Text(std::string_view text);
// The value with the entities "&amp;", "&lt;", "&gt;", "&quot;" and "&apos;" decoded; any other
// "&" stays as it is, as files written without escaping have it.
std::u16string Capture_Share_Unescaped_Text(std::u16string_view value);

// A cut time in seconds as listed: ten decimals, trailing zeros and a trailing point removed.
std::string Capture_Share_Cut_Text(double seconds);

// Fills the movie-part list from the parts in the package of the timeline file, once. 0.
SInt32 TIMELINE_SHARE__CAPTURE_HD__FILL__Array_of_URLs_movie_parts_for_timeline_SHARING____from_exising_movie_parts_in_MOVIE_DATA_FOLDER(Time_Line__& timeline);
