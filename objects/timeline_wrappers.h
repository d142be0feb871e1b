// The timeline wrappers: one object interface over the timeline model for the code that is not
// the timeline window's own (coding, the importers, the flags, the companion link).
//
// - KQTimelineWrapper: one open timeline: lookups of timelines by window, its rows, its instances,
//   its movie, and the presentation of a timeline built by an importer.
// - KQTimelineRowWrapper: one row: name, colour, instances, and adding an instance.
// - KQTimelineInstanceWrapper: one instance: times, event time, unique id, selection, free text,
//   labels, deletion, and its plain values as KQInstanceData.
// - KQTimelinePersistentInstance: a reference to an instance that survives edits of the timeline.
//
// Wrappers own nothing and are made on demand; lookups hand them out autoreleased. Rows and
// instances are numbered from 1 as in the model; the index forms count from 0 and give NSNotFound
// for an unbound wrapper. A row or instance wrapper is bound to numbers and, at that moment, to
// the record that holds them: field readers and writers act on that record, while label adding
// and instanceNote go through the model by number. Sorting a row thus leaves a wrapper's record
// right and its numbers stale; a wrapper is used at once, within the main-thread operation that
// obtained it, and a reference that must outlive edits is a KQTimelinePersistentInstance, which
// holds only a window number and a unique id.
//
// Every edit made through a wrapper is the model's own edit, announced by the model
// (Time_Line__::Note_Change), which marks the timeline modified; the time and event-time setters
// change the record only. Failed
// expectations are reported through KQAssertionFailed and the call gives nil, 0 or nothing. Main
// thread only.
#pragma once

#include "objects/instance_data.h"
#include "objects/instance_label.h"
#include "platform/appkit/services/array_controller.h"
#include "platform/appkit/color.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/array.h"
#include "platform/cf/data.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/windows/window.h"
#include "model/timeline/timeline_change.h"
#include "model/timeline/timeline_xml.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KQMovieBoard;
class KQTimelineRowWrapper;
class KQTimelineInstanceWrapper;
class Time_Line__;
class TimelineJSONPieceWriter;
struct instance_STRUCT;
struct row_struct;

// Enumeration callbacks: the same wrapper every time, bound again; a callback that keeps an item
// keeps a copy. Setting stop ends the enumeration.
using KQTimelineRowBlock = std::function<void(KQTimelineRowWrapper* row, bool& stop)>;
using KQTimelineInstanceBlock = std::function<void(KQTimelineInstanceWrapper* instance, bool& stop)>;

class KQTimelineWrapper : public NSObject {
public:
    // A new wrapper (the caller releases it); a null timeline is reported and gives nil.
    static KQTimelineWrapper* initWithTimeline(Time_Line__* timeline);
    // Not a valid way to make one: reported, and nil.
    static KQTimelineWrapper* init();

    // Autoreleased wrappers. wrapWindowRef requires a live timeline window with its timeline.
    static KQTimelineWrapper* wrap(Time_Line__* timeline);
    static KQTimelineWrapper* wrapWindowRef(WindowRef window);
    static KQTimelineWrapper* wrapWindow(NSWindow* window);
    // A new hidden timeline window without movie; nil when none could be made.
    static KQTimelineWrapper* createNewTimeline();
    // The frontmost visible timeline window; nil when none is visible or it has no timeline.
    static KQTimelineWrapper* frontVisibleTimeline();
    // Every visible timeline window with a timeline, front to back (autoreleased array).
    static NSArray* allTimelines();

    Time_Line__* timeline() const { return timeline_; }
    NSWindow* window() const;
    // The window title's last path component without its extension (autoreleased).
    NSString* title() const;

    UInt32 rowCount() const;
    // Bound to number index + 1; callers stay below rowCount.
    KQTimelineRowWrapper* rowAtIndex(NSUInteger index) const;
    // The first row, in row order, whose name is exactly equal; nil when none.
    KQTimelineRowWrapper* rowWithName(CFStringRef name) const;
    // Appends a row (named by the model) and binds a wrapper to it; nil when no row could be added.
    // Announced as a change of rows, on which the window redraws and sizes its play-head line.
    KQTimelineRowWrapper* appendRow();
    void eachRow(const KQTimelineRowBlock& block) const;
    // Every instance of every row, deleted ones included, rows in order.
    void eachInstance(const KQTimelineInstanceBlock& block) const;

    // The movie's play-head in seconds.
    double currentPlayheadTime() const;
    bool isPlaying() const;
    // The movie of the timeline's source movie window; nil without one.
    QTMovie* movie() const;
    // The movie's board (the live one or a new one, autoreleased); nil without a movie.
    KQMovieBoard* movieBoard() const;
    // The board that drives playback now.
    KQMovieBoard* controllingMovieBoard() const;
    // Starts or stops the movie through its live board, else directly; nothing without a movie.
    void play();
    void pause();

    // The whole-timeline dictionary (a new dictionary, autoreleased).
    NSDictionary* timelineDictionary() const;

    // The document of the timeline for the companion application (objects/timeline_json.cpp):
    // "movieTime" (0 without movie), "systemUpTime", "rate" (0 without board) and "rows", each with
    // "name", "rowNum", "color" and its live "instances" ("uniqueId", "startTime", "endTime",
    // "instanceNum", "eventTime" and the visible "labels": "name", "group", "eventTime").
    CFRef<CFMutableDictionaryRef> jsonDictionary() const;
    // The document as pretty-printed UTF-8 JSON (each instance's text kept between calls while the
    // instance is unchanged); null, with a "JSON error: " line in the log, when it cannot be
    // written.
    CFRef<CFDataRef> jsonDataUTF8() const;
    // The same text; none when it cannot be written.
    std::optional<std::string> jsonText() const;
    // The same text in pieces, in order; kept rows' texts are shared, not copied.
    using TextPieces = std::vector<std::shared_ptr<const std::string>>;
    std::optional<TextPieces> jsonTextPieces() const;
    // The same text; null when there is none.
    CFRef<CFStringRef> json() const;
    // After the companion application changed the timeline: every row's instances sorted by start
    // with their overlaps merged, and the change announced (matrices recount, the rows redraw).
    void timelineDidUpdateFrom64();
    // The companion application (objects/timeline_sync64.cpp). Without a movie board: false, and
    // nothing is sent. Otherwise the document is built now and, when the companion is connected,
    // sent to it, after which the board becomes the one whose time and rate it follows; true.
    bool synchronize64();
    // Tells a connected companion that no timeline is open (an empty document).
    static void synchronizeNoTimeline64();
    // Importers: remembers the whole timeline for undo before they change it.
    void rememberUndo();

    // The timeline's XML edit list for the export source ("timeline", "sorter", "organizer"), as
    // the timeline documents' writer makes it (model/timeline/timeline_xml.h); null before it is set.
    CFRef<CFMutableStringRef> timelineXMLWithExportSource(CFStringRef exportSource) const;

    // Importers. Shows a hidden timeline window with the title, half the main screen wide and 400
    // points high; a visible window is left alone.
    void presentTimelineWithTitle(CFStringRef title);
    // After an importer filled the timeline (isNew: it made the timeline): the view over the whole
    // timeline, redrawn, made key and front (centred when new), the matrices recounted, and
    // "timeline_changed" posted.
    void updateTimelineWindowWithNewTimeline(bool isNew);


    CFTypeID typeID() const override;

private:
    explicit KQTimelineWrapper(Time_Line__* timeline) : timeline_(timeline) {}
    // The document without "rows", and its rows.
    CFRef<CFMutableDictionaryRef> jsonHeader() const;
    CFRef<CFMutableArrayRef> jsonRows() const;
    // Writes the rows member of the indented document text, of row and instance texts kept per
    // timeline window; false when it cannot be written.
    bool writeJsonRowsMember(TimelineJSONPieceWriter& out) const;

    Time_Line__* timeline_;
};

class KQTimelineRowWrapper : public NSObject {
public:
    // An unbound wrapper (numbers 0, references null), to be bound at once; the caller releases it.
    static KQTimelineRowWrapper* init() { return new KQTimelineRowWrapper; }

    // Requires a timeline and 1 <= rowNum <= its row count; otherwise reported, binding unchanged.
    void bindToRowNum_timeline(SInt32 rowNum, Time_Line__* timeline);

    Time_Line__* timeline() const { return timeline_; }
    row_struct* row() const { return row_; }
    SInt32 rowNum() const { return rowNum_; }
    NSUInteger rowIndex() const;
    KQTimelineWrapper* timelineWrapper() const;

    // The number of instance slots, deleted instances included.
    UInt32 instanceCount() const;
    // The row's own name string (not a copy).
    NSString* name() const;
    // Renames the row (characters below 14 removed, as the model does); nil is reported.
    void setName(CFStringRef name);
    // The row's own RGB value as a device colour (autoreleased).
    NSColor* color() const;
    // Gives the row this colour as its own (nil: black).
    void setColor(const NSColor* color);

    void eachInstance(const KQTimelineInstanceBlock& block) const;
    // Bound to number index + 1 in this row; callers stay below instanceCount.
    KQTimelineInstanceWrapper* instanceAtIndex(NSUInteger index) const;
    // The first instance of the row with that unique id; nil when none.
    KQTimelineInstanceWrapper* instanceWithUniqueId(CFStringRef uniqueId) const;
    // Adds an instance to this row (undoable, times not limited to the movie): with makeRoom, after
    // making room among the row's instances (a start not before the end is refused), else at the
    // times given (a reversed pair is swapped). An instance shorter than 1e-6 s is refused.
    // Reported and nil when the model refuses it. The model's road for instances from coding
    // (Time_Line__::Add_Instance_From_Coding), with the state of the coding.
    KQTimelineInstanceWrapper* addInstanceWithStartTime_endTime_makeRoom(double startTime, double endTime, bool makeRoom,
                                                                         const TimelineCodingState& state = {});

    // A new wrapper with the same binding; the caller releases it.
    KQTimelineRowWrapper* copyWithZone() const;
    CFTypeID typeID() const override;
    NSString* copyDescription() const override;

private:
    KQTimelineRowWrapper() = default;

    SInt32 rowNum_ = 0;
    Time_Line__* timeline_ = nullptr;
    row_struct* row_ = nullptr;
};

class KQTimelineInstanceWrapper : public NSObject {
public:
    // An unbound wrapper (numbers 0, references null), to be bound at once; the caller releases it.
    static KQTimelineInstanceWrapper* init() { return new KQTimelineInstanceWrapper; }

    // Requires a timeline, a row record whose number is in range and 1 <= instanceNum <= its slot
    // count; otherwise reported, binding unchanged.
    void bindToInstanceNum_rowNum_row_timeline(SInt32 instanceNum, SInt32 rowNum, row_struct* row, Time_Line__* timeline);

    Time_Line__* timeline() const { return timeline_; }
    SInt32 rowNum() const { return rowNum_; }
    NSUInteger rowIndex() const;
    SInt32 instanceNum() const { return instanceNum_; }
    NSUInteger instanceIndex() const;
    instance_STRUCT* instance() const { return instance_; }
    KQTimelineWrapper* timelineWrapper() const;
    // A new row wrapper bound to rowNum (autoreleased).
    KQTimelineRowWrapper* rowWrapper() const;

    // Times in seconds. The setters store the value and nothing else (no sort, redraw or mark).
    double startTime() const;
    void setStartTime(double startTime);
    double endTime() const;
    void setEndTime(double endTime);
    double duration() const { return endTime() - startTime(); }
    double eventTime() const;
    void setEventTime(double eventTime);
    // The unique id (autoreleased); an instance without one is given one first.
    NSString* uniqueId() const;
    bool selected() const;

    // The free text itself (not a copy), or nil.
    NSString* transcription() const;
    // Replaces the free text with a copy (nil removes it).
    void setTranscription(CFStringRef transcription);
    // Attaches a copy of the archived drawing to the instance; nil removes its drawing.
    void setDrawing(CFDataRef drawing);
    // A copy (autoreleased) of the free text of the instance at the wrapper's numbers; nil when
    // that instance or its text is missing.
    NSString* instanceNote() const;

    // The visible labels that have a path, in order (KQInstanceLabel; autoreleased array).
    NSArray* labels() const;
    // Appends the label to the instance at the wrapper's numbers: its position in the instance's
    // label list (from 1), or 0 (reported) when the model refuses it.
    SInt32 appendLabel(const KQInstanceLabel* label);
    // The same, with the event time given to both the label passed (which changes) and the new one.
    SInt32 appendLabel_eventTime(KQInstanceLabel* label, double eventTime);
    // Removes the label at that index of labels(); an index beyond it removes nothing.
    void removeLabelWithIndex(NSUInteger index);

    // Marks the instance deleted (start 36,000,000 s, end + 36,000,001 s, undo times 36,000,000 s
    // and 36,000,001 s); it keeps its slot until the model frees deleted instances.
    void makeDeleted();

    // The instance's plain values (autoreleased).
    KQInstanceData* instanceData() const;

    // A new wrapper with the same binding; the caller releases it.
    KQTimelineInstanceWrapper* copyWithZone() const;
    CFTypeID typeID() const override;
    NSString* copyDescription() const override;

private:
    KQTimelineInstanceWrapper() = default;
    // Where the bound record lies now (row and slot from 1); 0, 0 when unbound.
    void currentPosition(SInt32& row, SInt32& slot) const;

    Time_Line__* timeline_ = nullptr;
    SInt32 rowNum_ = 0;
    SInt32 instanceNum_ = 0;
    instance_STRUCT* instance_ = nullptr;
};

class KQTimelinePersistentInstance : public NSObject {
public:
    // A new reference to the instance (the caller releases it): its unique id (given one when it
    // had none) and its timeline's window. A null instance is reported and gives nil.
    static KQTimelinePersistentInstance* initWithTimelineInstance(const KQTimelineInstanceWrapper* instance);
    // Not a valid way to make one: reported, and nil.
    static KQTimelinePersistentInstance* init();

    // A wrapper (autoreleased) bound to the instance where it lies now, deleted instances still in
    // their row included; nil once the window has closed or the instance is gone.
    KQTimelineInstanceWrapper* getInstance() const;

    CFTypeID typeID() const override;

private:
    KQTimelinePersistentInstance(CFStringRef uniqueId, NSInteger windowNumber);

    CFRef<CFStringRef> uniqueId_;
    NSInteger windowNumber_;
};
