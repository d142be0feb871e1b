// The XML edit list: a timeline's instances (times, row, labels, free text) and its rows (names,
// colours) as elements without attributes, lines ended by carriage returns; written as UTF-16
// with a byte-order mark, read in that form or in UTF-8. Values are escaped as XML requires, so
// that any row name, label or free text reads back as it was written.
//
// Reading is whole or nothing: a list is first read completely into an EditList, within bounds,
// and only a list read without failure changes a timeline. Main thread.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/media/movie.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Time_Line__;

// Bounds of an edit list read from a file.
inline constexpr std::size_t kMaximumEditListBytes = std::size_t{256} << 20;
inline constexpr std::size_t kMaximumEditListInstances = 1'000'000;
inline constexpr std::size_t kMaximumEditListRows = 10'000;
inline constexpr std::size_t kMaximumEditListLabels = 4'000'000;
inline constexpr std::size_t kMaximumEditListPathStrings = 100;

// Row and slot (both from 1) of every visible instance, in order of start across all rows: equal
// starts go to the lower-numbered row, and a row's instances come in the row's own order.
std::vector<std::pair<SInt32, SInt32>> Instances_in_Start_Order(const Time_Line__& timeline);

// A new string (the caller releases it) holding the edit list of the timeline; the session block
// names the export source when one is given, and the capture start of the timeline's movie when it
// has one. Null for a null timeline.
CFMutableStringRef KQTimelineToXML(Time_Line__* timeline, CFStringRef export_source = nullptr);
// The same list as the bytes of its file: UTF-16 with a byte-order mark.
std::string XML_Edit_List_File_Bytes(Time_Line__& timeline);

// One edit list as read.
struct EditListInstance {
    double start = 0;
    double end = 0;
    bool has_start = false;
    bool has_end = false;
    CFRef<CFStringRef> row;                    // null: the instance names no row and is passed over
    std::vector<CFRef<CFArrayRef>> labels;     // paths: label name first, then its groups outwards
    CFRef<CFStringRef> free_text;
};
struct EditListRow {
    CFRef<CFStringRef> name;
    bool has_colour = false;                   // "R" and "G" both read
    RGBColor colour{};
    bool has_sort_order = false;
    double sort_order = 0;
};
struct EditList {
    SInt32 wob = 0;                            // time transform selector
    bool has_instances = false;                // an "ALL_INSTANCES" element was read
    std::vector<EditListInstance> instances;
    std::vector<EditListRow> rows;
    std::vector<CFRef<CFStringRef>> sort_types;
    double session_start = 0;                  // seconds since 1970 of the session block's start; 0: none
};

// Seconds since 1970 of a capture date text ("yyyy-MM-dd HH:mm:ss.SS Z", "yyyy-MM-dd HH:mm:ssSS Z",
// or without the hundredths);
// 0 for a null text or one that neither form reads.
double Capture_Date_Seconds_since_1970(CFStringRef text);

// The session block as text: "<SESSION_INFO>" CR, "<start_time>" with the movie's capture start
// text ("CAP2") CR, "<export_source>" with the source CR, "</SESSION_INFO>" CR; each inner element
// only when there is its value, values escaped as the edit list escapes them. A new string, or null
// when there is neither.
CFStringRef CAPTURE_HD__Create_SESSION_INFO_String(Movie movie, CFStringRef source = nullptr);

// Why a list could not be read: the line (from 1) and what was wrong there, in English.
struct EditListFailure {
    std::int64_t line = 0;
    std::string reason;
};

// Reads the bytes of a whole list: true with list filled; false with failure set and list empty
// (not an edit list, not well-formed XML, a number that does not read, a time of 10,000 hours or
// later, or more than the bounds allow).
bool Read_XML_Edit_List(std::string_view bytes, EditList& list, EditListFailure& failure);

// Adds the list to the timeline: rows by name (made as needed), instances with their labels and
// free texts, row colours and sort values; the instances an earlier import of the same source
// path added are replaced, an instance that already lies at a listed start only gains the labels
// it lacks. merge 1 adds instances as they are, 0 makes room for them. When the list's session began
// at another time than the capture of the timeline's movie, the times are moved by the difference
// (after a question when ask is 1; No keeps them as listed). 1 when read; 0 when refused
// (a time transform this version does not know: the user is told, the timeline is untouched).
// The outs are set to 1 when instances were added or labelled, and when a row colour changed.
SInt32 KQImportXML(const EditList& list, Time_Line__& timeline, CFStringRef source_path, SInt32 ask, SInt32 merge,
                   SInt32& instances_changed, SInt32& rows_changed);
