#include "analysis/matrix/matrix_view.h"

#include "analysis/matrix/count_rule.h"
#include "analysis/matrix/plist_values.h"
#include "core/window_calls.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/developer_log.h"
#include "ui/preferences/preference_store.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <unordered_map>

using namespace matrix;

bool g_MATRIX_background_calculation = true;

namespace {

// The label text size of a new matrix until the display settings give one.
constexpr SInt32 kDefaultLabelSize = 60;
// U+25B6 between the elements of a label's full name.
constexpr UniChar kFullNameSeparator = 0x25B6;

std::unordered_map<MatrixId, MATRIX__View*>& registry()
{
    static std::unordered_map<MatrixId, MATRIX__View*> views;
    return views;
}

bool userDefault(const char* key, bool fallback)
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    CFStringRef name = __CFStringMakeConstantString(key);
    return defaults->objectForKey(name) ? defaults->boolForKey(name) : fallback;
}

bool readInt32(CFTypeRef value, SInt32& out)
{
    return isNumber(value) && CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt32Type, &out);
}

CFMutableArrayRef mutableArray(CFTypeRef value) { return const_cast<NSMutableArray*>(static_cast<const NSMutableArray*>(value)); }

// A new mutable array of mutable copies of the path's strings; null (logged) when an element is
// not a string.
CFRef<CFMutableArrayRef> copyPath(CFArrayRef path, const char* message)
{
    auto copy = newArray();
    for (CFIndex i = 0; i < CFArrayGetCount(path); ++i) {
        CFStringRef element = stringAt(path, i);
        if (!element) {
            matrixLog("%s", message);
            return {};
        }
        CFArrayAppendValue(copy.get(), CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, element)).get());
    }
    return copy;
}

CFRef<CFMutableArrayRef> newPrefs()
{
    auto prefs = newArray();
    CFArrayAppendValue(prefs.get(), int32Number(kMatrixNewLineWord).get());
    return prefs;
}

bool elementsEqual(CFTypeRef a, CFTypeRef b) { return !a || !b || CFEqual(a, b); }

bool termCount(CFArrayRef column, SInt32& terms)
{
    const CFIndex count = CFArrayGetCount(column);
    terms = count < 1 ? 0 : static_cast<SInt32>((count - 1) / 2);
    return column != nullptr;
}

void setWordBit(CFArrayRef line, SInt32 bit, bool on, const char* message)
{
    CFMutableArrayRef prefs = MATRIX__View::get_Prefs(line);
    if (!prefs || CFArrayGetCount(prefs) < 1) {
        matrixLog("%s", message);
        return;
    }
    SInt32 word = MATRIX__View::get_Prefs_value(prefs);
    word = on ? (word | bit) : (word & ~bit);
    CFArraySetValueAtIndex(prefs, 0, int32Number(word).get());
}

bool wordBit(CFArrayRef line, SInt32 bit, const char* message)
{
    CFMutableArrayRef prefs = MATRIX__View::get_Prefs(line);
    if (!prefs) {
        matrixLog("%s", message);
        return false;
    }
    const SInt32 word = MATRIX__View::get_Prefs_value(prefs);
    return word >= 0 && (word & bit) != 0;
}

}  // namespace

void matrix::matrixLog(const char* format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    platform::developerLog(platform::LogLevel::Note, "matrix", "%s", text);
}

bool matrix::matrixPreference(const char* key)
{
    return Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Matrix"), __CFStringMakeConstantString(key)) != 0;
}

MATRIX__View::MATRIX__View()
{
    static MatrixId next = 0;
    id_ = ++next;
    registry()[id_] = this;
    select.owner_changed_flag = &selection_changed;
    columns = newArray();
    rows = newArray();
    title = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("Matrix")));
    label_sizes = newArray();
    CFArrayAppendValue(label_sizes.get(), int32Number(kDefaultLabelSize).get());
    label_list = newArray();
    label_group_list = newArray();
    row_list = newArray();
    drag_list = newArray();
    count_instance = userDefault("KQMatrixCountInstances", true);
    update_columns = userDefault("KQMatrixUpdateColumns", true);
}

MATRIX__View::~MATRIX__View()
{
    if (web_timer)
        web_timer->invalidate();
    registry().erase(id_);
}

std::vector<MatrixId> MATRIX__View::all_ids()
{
    std::vector<MatrixId> ids;
    for (const auto& [id, matrix] : registry())
        ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

MATRIX__View* MATRIX__View::find(MatrixId id)
{
    const auto found = registry().find(id);
    return found == registry().end() ? nullptr : found->second;
}

void MATRIX__View::set_timeline_cf(CFRef<CFDictionaryRef> snapshot, bool* whole)
{
    timeline_cf_ = std::move(snapshot);
    flat_.reset();
    if (whole && timeline_cf_)
        flat_ = std::make_shared<const FlatTimeline>(flattenSnapshot(timeline_cf_.get(), whole));
}

CFDictionaryRef MATRIX__View::timeline_cf()
{
    if (!timeline_cf_ && flat_)
        timeline_cf_ = CFRef<CFDictionaryRef>::adopt(createSnapshotDictionary(*flat_));
    return timeline_cf_.get();
}

std::shared_ptr<const FlatTimeline> MATRIX__View::flat_timeline()
{
    if (!flat_ && timeline_cf_)
        flat_ = std::make_shared<const FlatTimeline>(flattenSnapshot(timeline_cf_.get()));
    return flat_;
}

void MATRIX__View::set_WindowRef(WindowRef w)
{
    if (w)
        window = w;
}

void MATRIX__View::add_timeline(ConstStr255Param id)
{
    if (id)
        std::copy(id, id + id[0] + 1, timeline_id);
}

void MATRIX__View::set_label_size(SInt32 depth, SInt32 size)
{
    if (!label_sizes) {
        matrixLog("label_sizes is invalid");
        return;
    }
    if (depth < 0 || depth > CFArrayGetCount(label_sizes.get())) {
        matrixLog("set_label_size bounds error");
        return;
    }
    CFArrayInsertValueAtIndex(label_sizes.get(), depth, int32Number(size).get());
}

SInt32 MATRIX__View::num_raw_columns() const { return static_cast<SInt32>(CFArrayGetCount(columns.get())); }
SInt32 MATRIX__View::num_raw_rows() const { return static_cast<SInt32>(CFArrayGetCount(rows.get())); }

CFMutableArrayRef MATRIX__View::get_raw_Column(SInt32 i) const
{
    CFTypeRef column = elementAt(columns.get(), i);
    if (!column) {
        matrixLog("raw_column is NULL in get_raw_Column");
        return nullptr;
    }
    if (!isArray(column)) {
        matrixLog("raw_column array type is not an array in get_raw_Column");
        return nullptr;
    }
    return mutableArray(column);
}

CFMutableArrayRef MATRIX__View::get_raw_Row(SInt32 i) const
{
    CFTypeRef row = elementAt(rows.get(), i);
    if (!row) {
        matrixLog("raw_row is NULL in get_Column");
        return nullptr;
    }
    if (!isArray(row)) {
        matrixLog("raw_row array type is not an array in get_Column");
        return nullptr;
    }
    return mutableArray(row);
}

void MATRIX__View::set_Title(CFStringRef new_title)
{
    if (!new_title) {
        matrixLog("new title is null in set_Title");
        return;
    }
    CFStringReplaceAll(title.get(), new_title);
    if (window)
        std::ignore = SetWindowTitleWithCFString(window, title.get());
}

CFStringRef MATRIX__View::get_Title() const { return title.get(); }

// ---- Preference word ----

CFMutableArrayRef MATRIX__View::get_Prefs(CFArrayRef line)
{
    if (!line) {
        matrixLog("column array is not there in get_Prefs");
        return nullptr;
    }
    if (CFArrayGetCount(line) < 1) {
        matrixLog("column array is too small in get_Prefs");
        return nullptr;
    }
    CFArrayRef prefs = arrayAt(line, 0);
    if (!prefs) {
        matrixLog("pref array type is not an array in get_Prefs");
        return nullptr;
    }
    return mutableArray(prefs);
}

SInt32 MATRIX__View::get_Prefs_value(CFArrayRef prefs)
{
    if (!prefs) {
        matrixLog("pref array is not there in get_raw_Prefs_value");
        return -1;
    }
    if (CFArrayGetCount(prefs) < 1) {
        matrixLog("pref array is too small in get_raw_Prefs_value");
        return -1;
    }
    SInt32 word = 0;
    if (!readInt32(CFArrayGetValueAtIndex(prefs, 0), word)) {
        matrixLog("pref value type is not a number in get_raw_Prefs_value");
        return 0;
    }
    return word;
}

bool MATRIX__View::is_column_printable(CFArrayRef column)
{
    return wordBit(column, kMatrixPrintable, "pref array is not there in is_column_printable");
}

bool MATRIX__View::is_column_web(CFArrayRef column) { return wordBit(column, kMatrixWeb, "pref array is not there in is_column_web"); }

bool MATRIX__View::is_column_web(SInt32 i) const
{
    return i >= 0 && i < num_columns() && is_column_web(static_cast<CFArrayRef>(get_Column(i)));
}

bool MATRIX__View::is_row_web(SInt32 i) const
{
    return i >= 0 && i < num_rows() && is_row_web(static_cast<CFArrayRef>(get_Row(i)));
}

bool MATRIX__View::is_column_auto_name(CFArrayRef column)
{
    return wordBit(column, kMatrixAutoName, "pref array is not there in is_column_auto_name");
}

void MATRIX__View::set_column_printable(CFArrayRef column, bool on)
{
    setWordBit(column, kMatrixPrintable, on, "pref array is not there in toggle_column_printable");
}

void MATRIX__View::set_column_web(CFArrayRef column, bool on)
{
    setWordBit(column, kMatrixWeb, on, "pref array is not there in toggle_column_printable");
}

void MATRIX__View::set_column_auto_name(CFArrayRef column, bool on)
{
    setWordBit(column, kMatrixAutoName, on, "pref array is not there in toggle_column_printable");
    update_Column_name(column);
}

// ---- Names, labels and operations ----

CFStringRef MATRIX__View::get_Column_name(CFArrayRef column)
{
    CFMutableArrayRef prefs = get_Prefs(column);
    if (!prefs) {
        matrixLog("prefs is NULL in get_Column_name");
        return nullptr;
    }
    if (CFArrayGetCount(prefs) < 2) {
        update_Column_name(column);
        return stringAt(prefs, 1);
    }
    CFStringRef name = stringAt(prefs, 1);
    if (!name)
        matrixLog("name is not a string in get_Column_name");
    return name;
}

void MATRIX__View::set_Column_name(CFArrayRef column, CFStringRef name)
{
    if (!column || !name) {
        matrixLog("Invalid input in set_Column_name");
        return;
    }
    CFMutableArrayRef prefs = get_Prefs(column);
    if (!prefs) {
        matrixLog("prefs is NULL in set_Column_name");
        return;
    }
    const CFIndex count = CFArrayGetCount(prefs);
    if (count < 1) {
        matrixLog("pref array is too short in set_Column_name");
        return;
    }
    auto copy = CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, name));
    if (count == 1)
        CFArrayAppendValue(prefs, copy.get());
    else
        CFArraySetValueAtIndex(prefs, 1, copy.get());
}

void MATRIX__View::update_Column_name(CFArrayRef column)
{
    auto name = CFRef<CFStringRef>::adopt(create_Column_auto_name_string(column));
    if (name)
        set_Column_name(column, name.get());
}

CFStringRef MATRIX__View::create_Column_auto_name_string(CFArrayRef column)
{
    CFMutableStringRef name = CFStringCreateMutable(nullptr, 0);
    const SInt32 terms = num_labels(column);
    for (SInt32 n = 0; n < terms; ++n) {
        if (n > 0)
            CFStringAppend(name, CFSTR(" "));
        auto term = CFRef<CFStringRef>::adopt(create_string_from_label(column, n));
        CFStringAppend(name, term.get());
    }
    return name;
}

CFStringRef MATRIX__View::create_string_from_label(CFArrayRef column, SInt32 n)
{
    CFMutableStringRef text = CFStringCreateMutable(nullptr, 0);
    if (!column || 2 * n + 1 >= CFArrayGetCount(column))
        return text;
    switch (get_operation(column, n) & kMatrixOpMask) {
    case kMatrixOpNot: CFStringAppend(text, CFSTR("NOT ")); break;
    case kMatrixOpAnd: CFStringAppend(text, CFSTR("AND ")); break;
    case kMatrixOpOr: CFStringAppend(text, CFSTR("OR ")); break;
    default: break;
    }
    auto full = CFRef<CFStringRef>::adopt(create_full_name_from_label(get_label(column, n)));
    if (full)
        CFStringAppend(text, full.get());
    return text;
}

CFStringRef MATRIX__View::create_full_name_from_label(CFArrayRef path)
{
    if (!path)
        return nullptr;
    CFMutableStringRef name = CFStringCreateMutable(nullptr, 0);
    for (CFIndex i = CFArrayGetCount(path) - 1; i >= 0; --i) {
        CFStringRef element = stringAt(path, i);
        if (!element) {
            matrixLog("name is not a string in create_full_name_from_label");
            CFRelease(name);
            return nullptr;
        }
        CFStringAppend(name, element);
        if (i > 0)
            CFStringAppendCharacters(name, &kFullNameSeparator, 1);
    }
    return name;
}

bool MATRIX__View::is_plain_label_column(CFArrayRef column)
{
    if (CFArrayGetCount(column) != 3)
        return false;
    SInt32 op = 0;
    if (!readInt32(CFArrayGetValueAtIndex(column, 2), op))
        return false;
    return op >= 0 && (op & (kMatrixLabelGroup | kMatrixGroup)) == 0 && (op & kMatrixOpMask) != kMatrixOpNot;
}

CFStringRef MATRIX__View::get_Column_name_short(CFArrayRef column)
{
    if (column && is_plain_label_column(column)) {
        if (CFArrayRef path = get_label(column, 0))
            return stringAt(path, 0);
    }
    return get_Column_name(column);
}

SInt32 MATRIX__View::num_labels(CFArrayRef column)
{
    if (!column) {
        matrixLog("Invalid input in num_labels");
        return -1;
    }
    return static_cast<SInt32>(CFArrayGetCount(column) / 2);
}

CFArrayRef MATRIX__View::get_label(CFArrayRef column, SInt32 n)
{
    const CFIndex index = 2 * CFIndex(n) + 1;
    if (!column || n < 0 || index >= CFArrayGetCount(column)) {
        matrixLog("Invalid input in get_label. index=%d", n);
        return nullptr;
    }
    CFArrayRef path = arrayAt(column, index);
    if (!path)
        matrixLog("label is not an array in get_label");
    return path;
}

void MATRIX__View::set_label(CFArrayRef column, CFArrayRef path, SInt32 n)
{
    const CFIndex index = 2 * CFIndex(n) + 1;
    if (!column || !isArray(path) || n < 0 || index >= CFArrayGetCount(column)) {
        matrixLog("Invalid input in set_label. index=%d", n);
        return;
    }
    if (auto copy = copyPath(path, "Invalid input in set_label"))
        CFArraySetValueAtIndex(mutableArray(column), index, copy.get());
}

SInt32 MATRIX__View::get_operation(CFArrayRef column, SInt32 n)
{
    if (!column) {
        matrixLog("column array is not there in get_operation");
        return -1;
    }
    const CFIndex index = 2 * CFIndex(n) + 2;
    if (n < 0 || index >= CFArrayGetCount(column)) {
        matrixLog("column array is too small in get_operation");
        return -1;
    }
    CFTypeRef value = CFArrayGetValueAtIndex(column, index);
    if (!isNumber(value)) {
        matrixLog("operation is not a number in get_operation");
        return -1;
    }
    SInt32 op = 0;
    if (!CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt32Type, &op)) {
        matrixLog("Bad CFNumberGetValue in get_operation");
        return -1;
    }
    return op;
}

SInt32 MATRIX__View::get_Column_type(CFArrayRef column)
{
    if (CFArrayGetCount(column) > 3)
        return 2;
    const SInt32 op = get_operation(column, 0);
    if (op < 0)
        return -1;
    if (op & kMatrixLabelGroup)
        return 3;
    if (op & kMatrixGroup)
        return 4;
    return (op & kMatrixOpMask) == kMatrixOpNot ? 2 : 1;
}

CFStringRef MATRIX__View::get_Label_name_at_depth(CFArrayRef path, SInt32 depth)
{
    if (!path) {
        matrixLog("label is NULL in get_Label_name_at_depth");
        return nullptr;
    }
    if (depth < 0 || depth >= CFArrayGetCount(path)) {
        matrixLog("attempt to access label out of bounds in get_Label_name_at_depth");
        return nullptr;
    }
    CFTypeRef name = CFArrayGetValueAtIndex(path, depth);
    if (!name) {
        matrixLog("Name is NULL in get_Label_name_at_depth");
        return nullptr;
    }
    if (!isString(name)) {
        matrixLog("name is not a string in create_full_name_from_label");
        return nullptr;
    }
    return static_cast<CFStringRef>(name);
}

bool MATRIX__View::is_label_in_column(CFArrayRef path, CFArrayRef column)
{
    for (CFIndex i = 1; i < CFArrayGetCount(column); i += 2) {
        CFArrayRef term = arrayAt(column, i);
        if (term && path && CFEqual(term, path))
            return true;
    }
    return false;
}

CFStringRef MATRIX__View::get_Row_name(CFArrayRef row)
{
    if (CFArrayGetCount(row) < 2) {
        matrixLog("Row does not have name in get_Row_name");
        return nullptr;
    }
    CFStringRef name = stringAt(row, 1);
    if (!name)
        matrixLog("name is not a string in get_Row_name");
    return name;
}

void MATRIX__View::set_Row_name(CFArrayRef row, CFStringRef name)
{
    if (!name || CFArrayGetCount(row) < 2)
        return;
    CFArraySetValueAtIndex(mutableArray(row), 1,
                           CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, name)).get());
}

CFStringRef MATRIX__View::get_Row_id(CFArrayRef row)
{
    CFTypeRef id = elementAt(row, 2);
    if (id && !isString(id)) {
        matrixLog("unqiue_id is not a string in get_Row_name");
        return nullptr;
    }
    return static_cast<CFStringRef>(id);
}

CFStringRef MATRIX__View::get_Column_name(SInt32 i) const
{
    return swap ? get_Row_name(get_raw_Row(i)) : get_Column_name(static_cast<CFArrayRef>(get_raw_Column(i)));
}

CFStringRef MATRIX__View::get_Row_name(SInt32 i) const
{
    return swap ? get_Column_name(static_cast<CFArrayRef>(get_raw_Column(i))) : get_Row_name(get_raw_Row(i));
}

void MATRIX__View::update_row_name(CFStringRef old_name, CFStringRef id, CFStringRef new_name)
{
    if (!old_name || !new_name) {
        matrixLog("Illegal names for MATRIX__update_row_name");
        return;
    }
    const SInt32 count = num_raw_rows();
    for (SInt32 i = 0; id && i < count; ++i) {
        CFArrayRef row = arrayAt(rows.get(), i);
        CFStringRef row_id = row ? stringAt(row, 2) : nullptr;
        if (row_id && CFEqual(row_id, id)) {
            set_Row_name(row, new_name);
            return;
        }
    }
    for (SInt32 i = 0; i < count; ++i) {
        CFArrayRef row = arrayAt(rows.get(), i);
        CFStringRef name = row ? stringAt(row, 1) : nullptr;
        if (row && !elementAt(row, 2) && name && CFEqual(name, old_name)) {
            set_Row_name(row, new_name);
            return;
        }
    }
}

bool MATRIX__View::update_label_name(CFArrayRef old_path, CFArrayRef new_path)
{
    bool renamed = false;
    for (SInt32 i = 0; i < num_raw_columns(); ++i) {
        CFArrayRef column = arrayAt(columns.get(), i);
        bool column_renamed = false;
        for (SInt32 n = 0; column && n < num_labels(column); ++n) {
            CFArrayRef path = get_label(column, n);
            if (path && CFEqual(path, old_path)) {
                set_label(column, new_path, n);
                column_renamed = true;
            }
        }
        if (column_renamed) {
            set_Column_name(column, CFRef<CFStringRef>::adopt(create_Column_auto_name_string(column)).get());
            renamed = true;
        }
    }
    return renamed;
}

// ---- Adding and testing ----

void MATRIX__View::add_raw_column_with_label(CFArrayRef path, SInt32 operation)
{
    auto copy = copyPath(path, "Label name is not a string in add_raw_column_with_label");
    if (!copy)
        return;
    auto column = newArray();
    CFArrayAppendValue(column.get(), newPrefs().get());
    CFArrayAppendValue(column.get(), copy.get());
    CFArrayAppendValue(column.get(), int32Number(operation).get());
    CFArrayAppendValue(columns.get(), column.get());
}

void MATRIX__View::add_column_with_label(CFArrayRef path)
{
    if (!path || (isArray(path) && CFArrayGetCount(path) == 0)) {
        matrixLog("Invalid input in add_column_with_label");
        return;
    }
    if (!isArray(path)) {
        matrixLog("Label is not an Array in add_column_with_label");
        return;
    }
    add_raw_column_with_label(path, kMatrixOpNone);
}

void MATRIX__View::add_column_with_group(CFArrayRef group_path)
{
    if (!group_path || (isArray(group_path) && CFArrayGetCount(group_path) == 0)) {
        matrixLog("Invalid input in add_column_with_group. group=%d", 0);
        return;
    }
    if (!isArray(group_path)) {
        matrixLog("group is not an Array in add_column_with_group");
        return;
    }
    add_raw_column_with_label(group_path, kMatrixGroup);
}

void MATRIX__View::add_column_with_label_group(CFStringRef name)
{
    if (!name) {
        matrixLog("Invalid input in add_column_with_label_group");
        return;
    }
    if (!isString(name)) {
        matrixLog("label_group is not a String in add_column_with_label_group");
        return;
    }
    const void* element = name;
    auto path = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, &element, 1, &kCFTypeArrayCallBacks));
    add_raw_column_with_label(path.get(), kMatrixLabelGroup);
}

void MATRIX__View::add_row(CFStringRef name, CFStringRef id)
{
    if (!name) {
        matrixLog("No name given to add_row");
        return;
    }
    auto row = newArray();
    CFArrayAppendValue(row.get(), newPrefs().get());
    CFArrayAppendValue(row.get(), CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, name)).get());
    if (id)
        CFArrayAppendValue(row.get(), CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, id)).get());
    CFArrayAppendValue(rows.get(), row.get());
}

bool MATRIX__View::instance_label_exists(CFArrayRef path) const
{
    for (CFIndex i = 0; i < CFArrayGetCount(columns.get()); ++i) {
        CFArrayRef column = arrayAt(columns.get(), i);
        if (CFArrayGetCount(column) != 3)
            continue;
        CFArrayRef term = arrayAt(column, 1);
        if (term && path && CFArrayGetCount(term) == CFArrayGetCount(path) && instance_label_equal(term, path))
            return true;
    }
    return false;
}

bool MATRIX__View::label_group_exists(CFStringRef name) const
{
    for (CFIndex i = 0; i < CFArrayGetCount(columns.get()); ++i) {
        CFArrayRef column = arrayAt(columns.get(), i);
        SInt32 op = 0;
        if (CFArrayGetCount(column) != 3 || !readInt32(elementAt(column, 2), op) || !(op & kMatrixLabelGroup))
            continue;
        CFStringRef own = stringAt(arrayAt(column, 1), 0);
        if (own && name && CFEqual(own, name))
            return true;
    }
    return false;
}

bool MATRIX__View::row_exists(CFStringRef name, CFStringRef id) const
{
    const CFIndex count = CFArrayGetCount(rows.get());
    for (CFIndex i = 0; id && i < count; ++i) {
        CFStringRef row_id = stringAt(arrayAt(rows.get(), i), 2);
        if (row_id && CFEqual(row_id, id))
            return true;
    }
    for (CFIndex i = 0; i < count; ++i) {
        CFArrayRef row = arrayAt(rows.get(), i);
        CFStringRef row_name = stringAt(row, 1);
        if (row && !elementAt(row, 2) && row_name && name && CFEqual(row_name, name))
            return true;
    }
    return false;
}

bool MATRIX__View::instance_label_equal(CFArrayRef a, CFArrayRef b)
{
    if (!a || !b || CFArrayGetCount(a) != CFArrayGetCount(b))
        return false;
    for (CFIndex i = 0; i < CFArrayGetCount(a); ++i) {
        if (!elementsEqual(CFArrayGetValueAtIndex(a, i), CFArrayGetValueAtIndex(b, i)))
            return false;
    }
    return true;
}

bool MATRIX__View::instance_group_equal(CFArrayRef label, CFArrayRef term)
{
    const CFIndex n = CFArrayGetCount(label);
    const CFIndex t = CFArrayGetCount(term);
    if (!label || !term || n < t)
        return false;
    for (CFIndex i = 1; i <= t; ++i) {
        if (!elementsEqual(CFArrayGetValueAtIndex(label, n - i), CFArrayGetValueAtIndex(term, t - i)))
            return false;
    }
    return true;
}

bool MATRIX__View::instance_labels_equal(CFArrayRef a, CFArrayRef b)
{
    CFStringRef x = stringAt(a, 0);
    CFStringRef y = stringAt(b, 0);
    return x && y && CFEqual(x, y);
}

// ---- The organiser strip's current column ----

SInt32 MATRIX__View::organiser_raw_index(bool column) const
{
    const auto& entries = select.entries();
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        if (e->is_whole_raw_column())
            return column ? e->raw_column : -1;
        if (e->is_whole_raw_row())
            return column ? -1 : e->raw_row;
    }
    return -1;
}

CFMutableArrayRef MATRIX__View::get_Organiser_column() const
{
    const SInt32 i = organiser_raw_index(true);
    return i >= 0 && i < num_raw_columns() ? get_raw_Column(i) : nullptr;
}

CFMutableArrayRef MATRIX__View::get_Organiser_row() const
{
    if (organiser_raw_index(true) >= 0)
        return nullptr;
    const SInt32 i = organiser_raw_index(false);
    return i >= 0 && i < num_raw_rows() ? get_raw_Row(i) : nullptr;
}

CFArrayRef MATRIX__View::get_Organiser_Label(SInt32 n) const
{
    CFArrayRef column = get_Organiser_column();
    return column ? get_label(column, n) : nullptr;
}

SInt32 MATRIX__View::get_Organiser_Operation(SInt32 n) const
{
    CFArrayRef column = get_Organiser_column();
    return column ? get_operation(column, n) : -1;
}

CFStringRef MATRIX__View::get_Organiser_Name() const
{
    if (CFArrayRef column = get_Organiser_column())
        return get_Column_name(column);
    if (CFArrayRef row = get_Organiser_row())
        return get_Row_name(row);
    return nullptr;
}

void MATRIX__View::set_Organiser_name(CFStringRef name)
{
    CFArrayRef column = get_Organiser_column();
    if (!column) {
        matrixLog("Empty organiser array in set_Organiser_name");
        return;
    }
    set_Column_name(column, name);
}

namespace {

// Inserts the term before term `position` (appended when negative): false when the position lies
// beyond the column's terms.
bool insertTerm(CFMutableArrayRef column, CFArrayRef path, SInt32 operation, SInt32 position)
{
    SInt32 terms = 0;
    termCount(column, terms);
    if (position > terms)
        return false;
    const CFIndex index = 2 * CFIndex(position < 0 ? terms : position) + 1;
    CFArrayInsertValueAtIndex(column, index, path);
    CFArrayInsertValueAtIndex(column, index + 1, int32Number(operation).get());
    return true;
}

SInt32 effectivePosition(CFArrayRef column, SInt32 position)
{
    SInt32 terms = 0;
    termCount(column, terms);
    return position < 0 ? terms : position;
}

}  // namespace

void MATRIX__View::add_label_to_organiser(CFArrayRef path, SInt32 operation, SInt32 position)
{
    CFMutableArrayRef column = get_Organiser_column();
    if (!column) {
        matrixLog("Organiser is NULL in add_label_to_organiser");
        return;
    }
    auto copy = isArray(path) ? copyPath(path, "Invalid parameters in add_label_to_organiser") : CFRef<CFMutableArrayRef>{};
    if (!copy) {
        matrixLog("Invalid parameters in add_label_to_organiser");
        return;
    }
    if (operation == kMatrixOpNone && effectivePosition(column, position) > 0)
        operation = kMatrixOpAnd;
    if (!insertTerm(column, copy.get(), operation, position)) {
        matrixLog("Organiser is too short in add_label_to_organiser");
        return;
    }
    selection_changed = true;
    update_Column_name(column);
}

void MATRIX__View::add_labels_to_organiser(CFStringRef name, SInt32 operation, SInt32 position)
{
    CFMutableArrayRef column = get_Organiser_column();
    if (!column) {
        matrixLog("Organiser is NULL in add_labels_to_organiser");
        return;
    }
    if (!isString(name)) {
        matrixLog("Invalid parameters in add_labels_to_organiser");
        return;
    }
    SInt32 op = (operation & kMatrixOpMask) | kMatrixLabelGroup;
    if ((operation & kMatrixOpMask) == kMatrixOpNone && effectivePosition(column, position) > 0)
        op = kMatrixLabelGroup | kMatrixOpAnd;
    const void* element = name;
    auto path = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, &element, 1, &kCFTypeArrayCallBacks));
    auto copy = copyPath(path.get(), "Invalid parameters in add_labels_to_organiser");
    if (!insertTerm(column, copy.get(), op, position)) {
        matrixLog("Organiser is too short in add_labels_to_organiser");
        return;
    }
    update_Column_name(column);
}

void MATRIX__View::add_group_to_organiser(CFArrayRef group_path, SInt32 position)
{
    if (!isArray(group_path)) {
        matrixLog("Invalid input in add_group_to_organiser");
        return;
    }
    CFMutableArrayRef column = get_Organiser_column();
    if (!column) {
        matrixLog("No organiser in add_group_to_organiser");
        return;
    }
    selection_changed = true;
    add_group_to_column(column, group_path, position);
}

void MATRIX__View::add_group_to_column(CFMutableArrayRef column, CFArrayRef group_path, SInt32 position)
{
    auto copy = isArray(group_path) ? copyPath(group_path, "Invalid input in add_group_to_column") : CFRef<CFMutableArrayRef>{};
    if (!column || !copy)
        return;
    if (!insertTerm(column, copy.get(), kMatrixGroup | kMatrixOpAnd, position))
        matrixLog("Column is too short in add_group_to_column");
    update_Column_name(column);
}

bool MATRIX__View::is_organiser_auto_name() const
{
    CFArrayRef column = get_Organiser_column();
    return !column || is_column_auto_name(column);
}

bool MATRIX__View::is_organiser_printable() const
{
    if (CFArrayRef column = get_Organiser_column())
        return is_column_printable(column);
    if (CFArrayRef row = get_Organiser_row())
        return is_row_printable(row);
    return false;
}

bool MATRIX__View::is_organiser_web() const
{
    if (CFArrayRef column = get_Organiser_column())
        return is_column_web(column);
    if (CFArrayRef row = get_Organiser_row())
        return is_row_web(row);
    return false;
}

void MATRIX__View::set_organiser_print(bool on)
{
    if (CFArrayRef column = get_Organiser_column())
        set_column_printable(column, on);
    else if (CFArrayRef row = get_Organiser_row())
        set_row_printable(row, on);
}

void MATRIX__View::set_organiser_web(bool on)
{
    if (CFArrayRef column = get_Organiser_column())
        set_column_web(column, on);
    else if (CFArrayRef row = get_Organiser_row())
        set_row_web(row, on);
}

void MATRIX__View::set_organiser_auto_name(bool on)
{
    if (CFArrayRef column = get_Organiser_column())
        set_column_auto_name(column, on);
}

// ---- Values and totals ----

SInt32 MATRIX__View::get_raw_Value(SInt32 raw_column, SInt32 raw_row) const
{
    if (raw_column < 0 || raw_row < 0 || raw_column >= counted_columns || raw_row >= counted_rows)
        return 0;
    const std::size_t index = std::size_t(raw_column) * counted_rows + raw_row;
    return index < values.size() ? values[index] : 0;
}

void MATRIX__View::set_raw_Value(SInt32 raw_column, SInt32 raw_row, SInt32 value)
{
    if (raw_column < 0 || raw_row < 0 || raw_column >= num_raw_columns() || raw_row >= num_raw_rows())
        return;
    const std::size_t index = std::size_t(raw_column) * std::max(counted_rows, 0) + raw_row;
    if (raw_column >= counted_columns || raw_row >= counted_rows || index >= values.size()) {
        platform::developerLog(platform::LogLevel::Warning, "matrix",
                               "set_raw_Value: Attempting to set value beyond memory: col=%d row=%d calc-cols=%d "
                               "calc-rows%d",
                               raw_column, raw_row, counted_columns, counted_rows);
        return;
    }
    values[index] = value;
}

SInt32 MATRIX__View::get_Value(SInt32 shown_column, SInt32 shown_row) const
{
    if (shown_column < 0 || shown_row < 0 || shown_column >= num_columns() || shown_row >= num_rows())
        return 0;
    return swap ? get_raw_Value(shown_row, shown_column) : get_raw_Value(shown_column, shown_row);
}

SInt32 MATRIX__View::get_raw_RowTotal(SInt32 raw_row) const
{
    if (raw_row < 0 || raw_row >= counted_rows)
        return 0;
    if (std::size_t(raw_row) < row_totals.size())
        return row_totals[raw_row];
    SInt32 total = 0;
    for (SInt32 c = 0; c < counted_columns; ++c)
        total += get_raw_Value(c, raw_row);
    return total;
}

SInt32 MATRIX__View::get_raw_ColumnTotal(SInt32 raw_column) const
{
    if (raw_column < 0 || raw_column >= counted_columns)
        return 0;
    SInt32 total = 0;
    for (SInt32 r = 0; r < counted_rows; ++r)
        total += get_raw_Value(raw_column, r);
    return total;
}

SInt32 MATRIX__View::get_RowTotal(SInt32 shown_row) const
{
    if (shown_row < 0 || shown_row >= num_rows())
        return 0;
    return swap ? get_raw_ColumnTotal(shown_row) : get_raw_RowTotal(shown_row);
}

SInt32 MATRIX__View::get_ColumnTotal(SInt32 shown_column) const
{
    if (shown_column < 0 || shown_column >= num_columns())
        return 0;
    return swap ? get_raw_RowTotal(shown_column) : get_raw_ColumnTotal(shown_column);
}
