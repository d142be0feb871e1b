// The multi-level undo of a timeline: a store of remembered timeline dictionaries (the whole
// timeline or one row, timeline/timeline_dictionary.h), newest first. Whole-timeline entries hold
// each row's instances as a compact copy (timeline/row_instances_copy.h). Before an edit the editing
// code remembers what it is about to change (Time_Line__::UNDO__Remember_*); undo and redo
// (Time_Line__::UNDO_or_REDO__from_dictionary_Item) replace rows of the live timeline with
// remembered ones.
//
// - An entry carries "undo_key" ("ALL ROWS" or "SINGLE ROW"; a one-row entry also "undo_row", its
//   row number), "undo_time" (uptime seconds when added) and, on the entry of the present state
//   pushed by the first undo, "undo_special_REDO_dict_created_when_UNDOING" = "YES" (the redo
//   entry).
// - The level is the index of the state shown: 0 while editing; each undo goes one entry deeper,
//   each redo one back. A new entry first drops the entries of the undone steps, so redo ends.
// - Only "rows" takes part in the duplicate test. At most c_MAX_undo_allowed (200) entries are kept.
// Main thread only.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "timeline_dictionary.h"

inline constexpr SInt32 kMaximumTimelineUndoEntries = 200;

class Undo_Manager_Y {
public:
    // Adds the dictionary (it gets "undo_key" = key) at index 0 after dropping the redo entries:
    // 0; -1 when check is set and its rows equal the newest entry's (nothing added). Either way the
    // oldest entry goes when the store is over its limit.
    SInt32 UNDO__Add_Item_theKey_checkExisting(CFMutableDictionaryRef dictionary, CFStringRef key, SInt32 check);
    // Removes the entries of the undone steps (and the redo entry) and sets the level to 0.
    void Delete_any_dictionaries_above_current_undo_level_because_a_new_entry_has_been_made();
    bool is_new_dictionary_the_same_as_last_dictionary_added(CFDictionaryRef dictionary) const;
    // Removes the oldest entry when there are more than one and more than the limit.
    void Delete_any_dictionaries_more_than_MAX_nu_allowed();
    bool Does_Dictionary_exist__for_the_top_REDO__because_now_UNDOING() const;
    // Moves the level one step into the past (redo 0) or back towards the present (any other
    // value), kept within the entries, and answers the entry there; null when there is none.
    CFDictionaryRef Get_Dictionary_for_UNDO_level(SInt32 redo);
    // The entry at the 0-based index, or null.
    CFDictionaryRef Get_Dictionary_at_Array_Item(SInt32 index) const;
    // The newest entry when it is a one-row entry and no step is undone: what widening replaces.
    CFDictionaryRef newestRowEntry() const;
    // Puts the whole-timeline dictionary (it gets "undo_key" "ALL ROWS") in place of the newest
    // entry, keeping that entry's "undo_time".
    void replaceNewestEntry(CFMutableDictionaryRef whole);
    CFIndex entryCount() const { return count(); }
    // Removes the newest entry; nothing when there is none.
    void dropNewestEntry();
    // The index of the nearest "ALL ROWS" entry newer than the entry; 0 when none.
    SInt32 Get_start_dictionary_item_for_REDO(CFDictionaryRef dictionary) const;

    // The rows' instances of whole-timeline entries as last remembered: unchanged rows are not
    // copied again.
    TimelineDictionaryRowCache& rowCache() { return row_cache_; }

    // Developer aid: writes the level and, newest first, each entry's key and row to the console.
    void Show_Undo_Items() const;

    SInt32 get_MAX_undo_allowed() const { return c_MAX_undo_allowed_; }
    void set_MAX_undo_allowed(SInt32 maximum) { c_MAX_undo_allowed_ = maximum; }
    SInt32 c_level_to_undo() const { return c_level_to_undo_; }
    void setC_level_to_undo(SInt32 level) { c_level_to_undo_ = level; }

private:
    // Rows of a whole-timeline dictionary equal to those of the newest whole-timeline entry are
    // replaced by that entry's, so that each unchanged row is held once however many entries keep it.
    void shareUnchangedRows(CFMutableDictionaryRef dictionary) const;
    CFIndex count() const { return CFArrayGetCount(array_of_dict_pointers_.get()); }

    SInt32 c_level_to_undo_ = 0;
    SInt32 c_MAX_undo_allowed_ = kMaximumTimelineUndoEntries;
    CFRef<CFMutableArrayRef> array_of_dict_pointers_;   // made with the first entry
    TimelineDictionaryRowCache row_cache_;
};
