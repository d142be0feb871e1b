// The timeline undo: the store of remembered timeline dictionaries, remembering before an edit,
// and undo and redo by replacing rows of the live timeline.
#include "timeline_undo.h"

#include "core/console.h"
#include "core/error_log.h"
#include "core/time.h"
#include "model/services.h"
#include "platform/appkit/services/beep.h"
#include "platform/cf/number.h"
#include "time_line.h"
#include "timeline_dictionary.h"
#include "timeline_reading.h"

#include <algorithm>

namespace {

CFStringRef allRows()
{
    return CFSTR("ALL ROWS");
}

CFStringRef singleRow()
{
    return CFSTR("SINGLE ROW");
}

CFStringRef redoMark()
{
    return CFSTR("undo_special_REDO_dict_created_when_UNDOING");
}

// Keys of a one-row entry remembered before an instance is put into its row.
CFStringRef insertedInstance()
{
    return CFSTR("undo_inserted_instance");
}

CFStringRef rowColour()
{
    return CFSTR("undo_row_colour");
}

bool valueEquals(CFDictionaryRef dictionary, CFStringRef key, CFStringRef value)
{
    const void* held = dictionary ? CFDictionaryGetValue(dictionary, key) : nullptr;
    return held && CFEqual(held, value);
}

bool isKind(CFDictionaryRef entry, CFStringRef kind)
{
    return valueEquals(entry, CFSTR("undo_key"), kind);
}

CFArrayRef rowsOf(CFDictionaryRef dictionary)
{
    const void* rows = dictionary ? CFDictionaryGetValue(dictionary, CFSTR("rows")) : nullptr;
    return rows && CFGetTypeID(rows) == CFArrayGetTypeID() ? static_cast<CFArrayRef>(rows) : nullptr;
}

// "undo_row", or 0 when it is missing or no number.
SInt32 undoRowOf(CFDictionaryRef entry)
{
    const void* value = CFDictionaryGetValue(entry, CFSTR("undo_row"));
    SInt32 row = 0;
    if (value && CFGetTypeID(value) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt32Type, &row);
    return row;
}

// Every entry is stored mutable (Undo_Manager_Y::UNDO__Add_Item_theKey_checkExisting).
CFMutableDictionaryRef mutableEntry(CFDictionaryRef entry)
{
    return static_cast<CFMutableDictionaryRef>(const_cast<NSDictionary*>(entry));
}

// Makes the row of a one-row entry remembered before an insert from the row as it is now, which
// must be the row just after that insert.
void completeRowEntry(Time_Line__& timeline, CFDictionaryRef entry)
{
    if (!isKind(entry, singleRow()) || rowsOf(entry))
        return;
    const auto id = static_cast<CFStringRef>(CFDictionaryGetValue(entry, insertedInstance()));
    const auto colour = static_cast<CFDictionaryRef>(CFDictionaryGetValue(entry, rowColour()));
    const auto rows = CFRef<CFMutableArrayRef>::adopt(
        TIMELINE_DICTIONARY__Get_Row_without_Instance(&timeline, undoRowOf(entry), id, colour));
    CFMutableDictionaryRef completed = mutableEntry(entry);
    CFDictionarySetValue(completed, CFSTR("rows"), rows.get());
    CFDictionaryRemoveValue(completed, insertedInstance());
    CFDictionaryRemoveValue(completed, rowColour());
}

// Adds the rows of the dictionary as the last rows without a change notice per instance (the
// refresh posts one for all). The instance last clicked may be gone.
void addRows(Time_Line__& timeline, CFDictionaryRef dictionary)
{
    timeline.set_c_clicked_instance(0);
    timeline.set_c_clicked_row(0);
    const SInt32 notices = timeline.suppress_change_notices();
    timeline.set_suppress_change_notices(1);
    TIMELINE_DICTIONARY__Add_Row_and_instance_data_to_timeline(timeline, dictionary);
    timeline.set_suppress_change_notices(notices);
    timeline.set_changed_since_save(1);
    timeline.set_c_timeline_modified(1);
}

void replaceAllRows(Time_Line__& timeline, CFDictionaryRef dictionary)
{
    for (SInt32 row = timeline.Number_Code_Rows(); row >= 1; --row)
        timeline.Move_Row_To_Undo_Area(row);
    timeline.Dispose_UNDO_Rows();
    addRows(timeline, dictionary);
}

// Rows were replaced: the window follows the notice.
void refreshWindow(Time_Line__& timeline)
{
    timeline.Note_Change(kTimelineChangeRows | kTimelineChangeInstances);
}

}  // namespace

// ---- The store ----

void Undo_Manager_Y::Show_Undo_Items() const
{
    Show_cStr("undo level", 1);
    Show(c_level_to_undo_, 0);
    for (CFIndex i = 0; array_of_dict_pointers_ && i < count(); ++i) {
        const auto entry = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(array_of_dict_pointers_.get(), i));
        Show(static_cast<SInt32>(i), 1);
        if (const void* key = CFDictionaryGetValue(entry, CFSTR("undo_key")); key && CFGetTypeID(key) == CFStringGetTypeID())
            Show(static_cast<CFStringRef>(key), 0);
        Show(undoRowOf(entry), 0);
    }
}

SInt32 Undo_Manager_Y::UNDO__Add_Item_theKey_checkExisting(CFMutableDictionaryRef dictionary, CFStringRef key,
                                                           SInt32 check)
{
    if (!dictionary || !key)
        return -1;
    if (!array_of_dict_pointers_)
        array_of_dict_pointers_ = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    Delete_any_dictionaries_above_current_undo_level_because_a_new_entry_has_been_made();
    CFDictionarySetValue(dictionary, CFSTR("undo_key"), key);
    SInt32 result = -1;
    if (!check || !is_new_dictionary_the_same_as_last_dictionary_added(dictionary)) {
        shareUnchangedRows(dictionary);
        const double now = Secs();
        const auto time = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &now));
        CFDictionarySetValue(dictionary, CFSTR("undo_time"), time.get());
        CFArrayInsertValueAtIndex(array_of_dict_pointers_.get(), 0, dictionary);
        result = 0;
    }
    Delete_any_dictionaries_more_than_MAX_nu_allowed();
    return result;
}

void Undo_Manager_Y::Delete_any_dictionaries_above_current_undo_level_because_a_new_entry_has_been_made()
{
    CFIndex dropped = c_level_to_undo_ + (Does_Dictionary_exist__for_the_top_REDO__because_now_UNDOING() ? 1 : 0);
    dropped = std::min(dropped, count());
    for (CFIndex n = 0; n < dropped; ++n)
        CFArrayRemoveValueAtIndex(array_of_dict_pointers_.get(), 0);
    c_level_to_undo_ = 0;
}

void Undo_Manager_Y::shareUnchangedRows(CFMutableDictionaryRef dictionary) const
{
    CFArrayRef rows = rowsOf(dictionary);
    if (!rows || !isKind(dictionary, allRows()))
        return;
    CFArrayRef older = nullptr;
    for (SInt32 index = 0; index < count() && !older; ++index) {
        if (CFDictionaryRef entry = Get_Dictionary_at_Array_Item(index); isKind(entry, allRows()))
            older = rowsOf(entry);
    }
    const CFIndex shared = std::min(CFArrayGetCount(rows), CFArrayGetCount(older));
    if (shared == 0)
        return;
    const auto kept = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutableCopy(nullptr, 0, rows));
    for (CFIndex row = 0; row < shared; ++row) {
        const void* before = CFArrayGetValueAtIndex(older, row);
        if (CFEqual(CFArrayGetValueAtIndex(rows, row), before))
            CFArraySetValueAtIndex(kept.get(), row, before);
    }
    CFDictionarySetValue(dictionary, CFSTR("rows"), kept.get());
}

bool Undo_Manager_Y::is_new_dictionary_the_same_as_last_dictionary_added(CFDictionaryRef dictionary) const
{
    CFArrayRef rows = rowsOf(dictionary);
    CFArrayRef newest = rowsOf(Get_Dictionary_at_Array_Item(0));
    return rows && newest && CFEqual(rows, newest);
}

void Undo_Manager_Y::Delete_any_dictionaries_more_than_MAX_nu_allowed()
{
    if (count() > 1 && count() > c_MAX_undo_allowed_)
        CFArrayRemoveValueAtIndex(array_of_dict_pointers_.get(), count() - 1);
}

bool Undo_Manager_Y::Does_Dictionary_exist__for_the_top_REDO__because_now_UNDOING() const
{
    return valueEquals(Get_Dictionary_at_Array_Item(0), redoMark(), CFSTR("YES"));
}

CFDictionaryRef Undo_Manager_Y::Get_Dictionary_for_UNDO_level(SInt32 redo)
{
    if (count() == 0)
        return nullptr;
    c_level_to_undo_ += redo == 0 ? 1 : -1;
    c_level_to_undo_ = std::clamp<SInt32>(c_level_to_undo_, 0, static_cast<SInt32>(count() - 1));
    return Get_Dictionary_at_Array_Item(c_level_to_undo_);
}

CFDictionaryRef Undo_Manager_Y::Get_Dictionary_at_Array_Item(SInt32 index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(array_of_dict_pointers_.get(), index));
}

CFDictionaryRef Undo_Manager_Y::newestRowEntry() const
{
    CFDictionaryRef newest = Get_Dictionary_at_Array_Item(0);
    return c_level_to_undo_ == 0 && isKind(newest, singleRow()) ? newest : nullptr;
}

void Undo_Manager_Y::replaceNewestEntry(CFMutableDictionaryRef whole)
{
    CFDictionaryRef newest = Get_Dictionary_at_Array_Item(0);
    if (!newest || !whole)
        return;
    CFDictionarySetValue(whole, CFSTR("undo_key"), allRows());
    if (const void* time = CFDictionaryGetValue(newest, CFSTR("undo_time")))
        CFDictionarySetValue(whole, CFSTR("undo_time"), time);
    shareUnchangedRows(whole);
    CFArraySetValueAtIndex(array_of_dict_pointers_.get(), 0, whole);
}

void Undo_Manager_Y::dropNewestEntry()
{
    if (count() > 0)
        CFArrayRemoveValueAtIndex(array_of_dict_pointers_.get(), 0);
}

SInt32 Undo_Manager_Y::Get_start_dictionary_item_for_REDO(CFDictionaryRef dictionary) const
{
    SInt32 start = 0;
    for (SInt32 index = 0; index < count(); ++index) {
        CFDictionaryRef entry = Get_Dictionary_at_Array_Item(index);
        if (entry == dictionary)
            break;
        if (isKind(entry, allRows()))
            start = index;
    }
    return start;
}

// ---- Remembering ----

SInt32 Time_Line__::UNDO__Remember_Whole_Timeline(SInt32 check)
{
    return UNDO__Add_Dictionary_Item(allRows(), 0, check);
}

SInt32 Time_Line__::UNDO__Remember_Single_Row(SInt32 row, SInt32 check)
{
    return UNDO__Add_Dictionary_Item(singleRow(), row, check);
}

SInt32 Time_Line__::UNDO__Remember_Single_Row_Before_Insert(SInt32 row)
{
    if (!undo_manager_)
        return UNDO__Remember_Single_Row(row, 0);
    const auto colour = CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Row_Colour(this, row));
    if (!colour)
        return -1;
    const auto entry = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &row));
    CFDictionarySetValue(entry.get(), CFSTR("undo_row"), number.get());
    CFDictionarySetValue(entry.get(), rowColour(), colour.get());
    undo_manager_->UNDO__Add_Item_theKey_checkExisting(entry.get(), singleRow(), 0);
    return 0;
}

void Time_Line__::UNDO__Note_Inserted_Instance(SInt32 row, SInt32 slot)
{
    CFDictionaryRef entry = undo_manager_ ? undo_manager_->newestRowEntry() : nullptr;
    if (!entry || rowsOf(entry) || undoRowOf(entry) != row || !Get_instance_struct_Handle(row, slot))
        return;
    Set_Instance_Unique_ID_if_0(row, slot);
    const auto id = CFRef<CFStringRef>::adopt(
        CFStringCreateWithPascalString(nullptr, Get_instance_struct_Handle(row, slot)->unique_ID(), kCFStringEncodingUTF8));
    if (id)
        CFDictionarySetValue(mutableEntry(entry), insertedInstance(), id.get());
}

void Time_Line__::UNDO__Complete_Newest_Row_Entry()
{
    if (CFDictionaryRef entry = undo_manager_ ? undo_manager_->newestRowEntry() : nullptr)
        completeRowEntry(*this, entry);
}

SInt32 Time_Line__::UNDO__Widen_Newest_Row_Entry()
{
    UNDO__Complete_Newest_Row_Entry();
    CFDictionaryRef entry = undo_manager_ ? undo_manager_->newestRowEntry() : nullptr;
    const SInt32 row = entry ? undoRowOf(entry) : 0;
    const CFArrayRef remembered = rowsOf(entry);
    if (row < 1 || row > Number_Code_Rows() || !remembered || CFArrayGetCount(remembered) != 1)
        return -1;
    const auto whole = CFRef<CFMutableDictionaryRef>::adopt(
        TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(this, undo_manager_->rowCache()));
    CFArrayRef present = rowsOf(whole.get());
    if (!present || CFArrayGetCount(present) < row)
        return -1;
    const auto rows = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutableCopy(nullptr, 0, present));
    CFArraySetValueAtIndex(rows.get(), row - 1, CFArrayGetValueAtIndex(remembered, 0));
    CFDictionarySetValue(whole.get(), CFSTR("rows"), rows.get());
    undo_manager_->replaceNewestEntry(whole.get());
    return 0;
}

SInt32 Time_Line__::UNDO__Add_Dictionary_Item(CFStringRef key, SInt32 row, SInt32 check)
{
    if (!undo_manager_) {
        Bug(PSTR("manager not initialised"));
        return -1;
    }
    const auto dictionary = CFRef<CFMutableDictionaryRef>::adopt(
        CFEqual(key, singleRow()) ? TIMELINE_DICTIONARY__Get_Dictionary_for_SINGLE_ROW_in_timeline(this, row)
                                  : TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(this, undo_manager_->rowCache()));
    if (!dictionary)
        return -1;
    undo_manager_->UNDO__Add_Item_theKey_checkExisting(dictionary.get(), key, check);
    return 0;
}

// ---- Undo and redo ----

SInt32 Time_Line__::UNDO_or_REDO__from_dictionary_Item(SInt32 redo)
{
    if (!undo_manager_) {
        Bug(PSTR("manager not initialised"));
        return -1;
    }
    // The present is remembered once, before the first step away from it; while undone steps
    // wait for redo it is already held, and adding would drop them.
    if (undo_manager_->c_level_to_undo() == 0 &&
        !undo_manager_->Does_Dictionary_exist__for_the_top_REDO__because_now_UNDOING()) {
        const auto present = CFRef<CFMutableDictionaryRef>::adopt(
            TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(this, undo_manager_->rowCache()));
        if (present) {
            CFDictionarySetValue(present.get(), redoMark(), CFSTR("YES"));
            undo_manager_->UNDO__Add_Item_theKey_checkExisting(present.get(), allRows(), 1);
        }
    }
    const auto entry = CFRef<CFDictionaryRef>::retain(undo_manager_->Get_Dictionary_for_UNDO_level(redo));
    if (entry && CFDictionaryGetValue(entry.get(), CFSTR("undo_key"))) {
        if (isKind(entry.get(), allRows()))
            replaceAllRows(*this, entry.get());
        else if (isKind(entry.get(), singleRow()) && redo)
            UNDO__do_REDO_down_to_this_dictionary(entry.get(), 0);
        else if (isKind(entry.get(), singleRow()))
            UNDO__replace_whole_ROW_with_Dictionary(entry.get(), 0);
        else
            NSBeep();
    }
    refreshWindow(*this);
    return 0;
}

void Time_Line__::UNDO__replace_whole_timeline_with_Dictionary(CFDictionaryRef dictionary, SInt32 redraw)
{
    replaceAllRows(*this, dictionary);
    if (redraw)
        refreshWindow(*this);
}

SInt32 Time_Line__::UNDO__Cancel_Edit(CFIndex entries_before)
{
    CFDictionaryRef before = undo_manager_ ? undo_manager_->Get_Dictionary_at_Array_Item(0) : nullptr;
    if (!before || !isKind(before, allRows()))
        return -1;
    const CFRef<CFDictionaryRef> kept = CFRef<CFDictionaryRef>::retain(before);
    if (undo_manager_->entryCount() > entries_before)
        undo_manager_->dropNewestEntry();
    UNDO__replace_whole_timeline_with_Dictionary(kept.get(), 1);
    return 0;
}

SInt32 Time_Line__::UNDO__replace_whole_ROW_with_Dictionary(CFDictionaryRef dictionary, SInt32 redraw)
{
    // Undo and redo reach an entry with the row as the edit after it left it.
    if (dictionary)
        completeRowEntry(*this, dictionary);
    const SInt32 row = dictionary ? undoRowOf(dictionary) : 0;
    const CFArrayRef rows = rowsOf(dictionary);
    if (row < 1 || row > Number_Code_Rows() || CFArrayGetCount(rows) != 1) {
        modelServices().timelineWindow.tell_problem(TimelineEditProblem::rowUndoFailed);
        return -1;
    }
    Move_Row_To_Undo_Area(row);
    Dispose_UNDO_Rows();
    addRows(*this, dictionary);
    Move_last_Row_To(row);
    if (redraw)
        modelServices().timelineWindow.draw_content(*this);
    return 0;
}

SInt32 Time_Line__::UNDO__do_REDO_down_to_this_dictionary(CFDictionaryRef dictionary, SInt32 redraw)
{
    if (!undo_manager_) {
        Bug(PSTR("manager not initialised"));
        return -1;
    }
    for (SInt32 index = undo_manager_->Get_start_dictionary_item_for_REDO(dictionary);; ++index) {
        CFDictionaryRef entry = undo_manager_->Get_Dictionary_at_Array_Item(index);
        if (!entry)
            break;
        if (isKind(entry, allRows()))
            replaceAllRows(*this, entry);
        else if (isKind(entry, singleRow()))
            UNDO__replace_whole_ROW_with_Dictionary(entry, 0);
        if (entry == dictionary)
            break;
    }
    if (redraw)
        modelServices().timelineWindow.draw_content(*this);
    return 0;
}
