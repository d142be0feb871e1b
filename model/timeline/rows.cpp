// Rows: the row record's slots, and the timeline's operations that add, name, colour, look up and
// free rows.
#include "rows.h"

#include "core/text/bytestrings.h"
#include "core/text/cf_strings.h"
#include "core/error_log.h"
#include "core/row_colours.h"
#include "core/text/string_conversions.h"
#include "time_line.h"
#include "core/text/translation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <numeric>
#include <utility>

SInt32 g_MIN_TOTAL_COLOUR_FOR_BLACK_TEXT = 60000;

namespace {

constexpr SInt32 kMostUniqueNameAttempts = 10000;

// The byte form of a name: at most kRowNameMaximumBytes bytes and a 0.
bool setByteName(row_struct& row, const char* bytes, std::size_t length)
{
    length = std::min<std::size_t>(length, kRowNameMaximumBytes);
    SetHandleSize(row.name_handle, static_cast<Size>(length + 1));
    if (MemError() != noErr)
        return false;
    std::memcpy(*row.name_handle, bytes, length);
    (*row.name_handle)[length] = 0;
    return true;
}

std::size_t byteNameLength(const row_struct& row)
{
    return strnlen(*row.name_handle, static_cast<std::size_t>(GetHandleSize(row.name_handle)));
}

// A new string of the byte name in the interface encoding, or null when it does not decode.
CFStringRef createStringOfByteName(const row_struct& row)
{
    return CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(*row.name_handle),
                                   static_cast<CFIndex>(byteNameLength(row)), TRANSLATE_v2__Get_ENCODING(), false);
}

// Both forms from a string (which the row takes over): the byte form is the first encoding that
// holds the name in kRowNameMaximumBytes bytes, or empty when none does.
void setName(row_struct& row, CFRef<CFMutableStringRef> name)
{
    row.name_cf = std::move(name);
    Str255 bytes;
    if (Copy_CFString_to_pStr_multiByte(row.name_cf.get(), bytes) != 0 || bytes[0] > kRowNameMaximumBytes)
        bytes[0] = 0;
    setByteName(row, reinterpret_cast<const char*>(bytes + 1), bytes[0]);
}

// A mutable copy of the name without the characters of code 13 or less.
CFRef<CFMutableStringRef> cleanedName(CFStringRef name)
{
    auto cleaned = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, name));
    std::erase_if(cleaned->mutableCharacters(), [](char16_t c) { return c <= 13; });
    return cleaned;
}

UInt16 colourComponent(double fraction)
{
    if (!(fraction > 0))
        return 0;
    return fraction >= 1 ? 65535 : static_cast<UInt16>(fraction * 65535);
}

bool sameColour(const RGBColor& a, const RGBColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

}  // namespace

row_struct::~row_struct()
{
    DisposeHandle(name_handle);
}

namespace {

std::uint64_t nextRevision()
{
    static std::uint64_t last = 0;
    return ++last;
}

}  // namespace

row_struct::row_struct() : revision_(nextRevision()), told_from_(revision_) {}

void row_struct::changed()
{
    revision_ = nextRevision();
    told_from_ = revision_;
    told_.clear();
}

void row_struct::recordChanged(SInt32 slot)
{
    // Past a few changes the row forgets the older ones: a reader that far behind looks at every record.
    constexpr std::size_t kToldChanges = 64;
    revision_ = nextRevision();
    if (told_.size() == kToldChanges) {
        told_from_ = told_.back().revision;
        told_.clear();
    }
    try {
        told_.push_back({revision_, slot});
    } catch (const std::bad_alloc&) {
        told_from_ = revision_;
        told_.clear();
    }
}

std::optional<std::span<const row_struct::RecordChange>> row_struct::recordChangesSince(std::uint64_t since) const
{
    if (since == told_from_)
        return std::span(told_);
    const auto found = std::ranges::lower_bound(told_, since, {}, &RecordChange::revision);
    if (found == told_.end() || found->revision != since)
        return std::nullopt;
    return std::span(found + 1, told_.end());
}

const std::vector<double>* row_struct::latest_ends() const
{
    if (latest_ends_at_ != revision_) {
        latest_ends_.resize(instances_.size());
        sorted_by_start_ = true;
        double latest = -std::numeric_limits<double>::infinity();
        for (std::size_t n = 0; n < instances_.size(); ++n) {
            const instance_STRUCT& record = *instances_[n];
            if (n > 0 && record.start_time < instances_[n - 1]->start_time)
                sorted_by_start_ = false;
            latest = std::max(latest, record.end_time);
            latest_ends_[n] = latest;
        }
        latest_ends_at_ = revision_;
    }
    return sorted_by_start_ ? &latest_ends_ : nullptr;
}

void instance_STRUCT::changed()
{
    if (row_) {
        row_->recordChanged(slot_);
        revision_ = row_->revision();
    }
}

void row_struct::append(std::unique_ptr<instance_STRUCT> record)
{
    changed();
    record->row_ = this;
    record->slot_ = c_nu_instances() + 1;
    record->revision_ = revision_;
    record->selected.noteSet();
    instances_.push_back(std::move(record));
}

namespace {

// A start and the record's place before the sort.
struct KeyedPlace {
    std::uint64_t key;   // orders as the starts do, equal for equal starts
    std::size_t place;
};

// The start as an unsigned number in the same order: the sign bit set on a positive start, every
// bit flipped on a negative one, both zeros alike. Not for a NaN.
std::uint64_t orderKey(double start)
{
    const auto bits = std::bit_cast<std::uint64_t>(start + 0.0);
    constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
    return bits & kSign ? ~bits : bits | kSign;
}

// Sorts by key, equal keys in their order, a byte of the key at a time from the lowest (bytes all
// keys share are skipped): linear in the number of places, where a comparison sort grows with the
// row's length. sorted has room for as many places.
void radixSortByKey(std::vector<KeyedPlace>& places, std::vector<KeyedPlace>& sorted)
{
    constexpr int kBytes = sizeof(std::uint64_t);
    std::array<std::array<std::size_t, 256>, kBytes> counts{};
    for (const KeyedPlace& p : places) {
        for (int b = 0; b < kBytes; ++b)
            ++counts[b][(p.key >> (8 * b)) & 0xff];
    }
    for (int b = 0; b < kBytes; ++b) {
        auto& at = counts[b];
        if (at[(places.front().key >> (8 * b)) & 0xff] == places.size())
            continue;
        std::exclusive_scan(at.begin(), at.end(), at.begin(), std::size_t{0});
        for (const KeyedPlace& p : places)
            sorted[at[(p.key >> (8 * b)) & 0xff]++] = p;
        places.swap(sorted);
    }
}

}  // namespace

void timeline::sortRecordsByStart(std::vector<std::unique_ptr<instance_STRUCT>>& records)
{
    // The starts are read once into one array and sorted there, so that the sort does not read the
    // records, which lie apart, at every comparison.
    std::vector<KeyedPlace> places;
    std::vector<KeyedPlace> scratch;
    std::vector<std::unique_ptr<instance_STRUCT>> sorted;
    const auto byStart = [&] { std::ranges::stable_sort(records, {}, [](const auto& record) { return record->start_time; }); };
    if (records.size() < 2)
        return;
    try {
        places.resize(records.size());
        scratch.resize(records.size());
        sorted.resize(records.size());
    } catch (const std::bad_alloc&) {
        byStart();
        return;
    }
    for (std::size_t n = 0; n < records.size(); ++n) {
        const double start = records[n]->start_time;
        // A NaN has no place in the order: the comparison sort decides as it always has.
        if (std::isnan(start)) {
            byStart();
            return;
        }
        places[n] = {orderKey(start), n};
    }
    radixSortByKey(places, scratch);
    for (std::size_t n = 0; n < records.size(); ++n)
        sorted[n] = std::move(records[places[n].place]);
    records = std::move(sorted);
}

bool timeline::sortedByStart(const std::vector<std::unique_ptr<instance_STRUCT>>& records)
{
    return std::ranges::is_sorted(records, {}, [](const auto& record) { return record->start_time; });
}

void row_struct::appendAll(std::vector<std::unique_ptr<instance_STRUCT>> records, bool by_start)
{
    if (records.empty())
        return;
    const auto byStart = [](const auto& a, const auto& b) { return a->start_time < b->start_time; };
    // The slots before the first new record keep their numbers.
    const auto kept = by_start ? std::upper_bound(instances_.begin(), instances_.end(), records.front(), byStart) - instances_.begin()
                               : static_cast<std::ptrdiff_t>(instances_.size());
    std::vector<std::unique_ptr<instance_STRUCT>> slots;
    slots.reserve(instances_.size() + records.size());
    changed();
    for (const auto& record : records) {
        record->row_ = this;
        record->revision_ = revision_;
        record->selected.noteSet();
    }
    const auto own = std::make_move_iterator(instances_.begin());
    const auto ownEnd = std::make_move_iterator(instances_.end());
    const auto added = std::make_move_iterator(records.begin());
    const auto addedEnd = std::make_move_iterator(records.end());
    if (by_start) {
        std::merge(own, ownEnd, added, addedEnd, std::back_inserter(slots), byStart);
    } else {
        slots.insert(slots.end(), own, ownEnd);
        slots.insert(slots.end(), added, addedEnd);
    }
    instances_ = std::move(slots);
    for (SInt32 slot = static_cast<SInt32>(kept) + 1; slot <= c_nu_instances(); ++slot)
        instances_[slot - 1]->slot_ = slot;
}

void row_struct::setOrder(std::vector<std::unique_ptr<instance_STRUCT>> records)
{
    changed();
    instances_ = std::move(records);
    for (SInt32 slot = 1; slot <= c_nu_instances(); ++slot)
        instances_[slot - 1]->slot_ = slot;
}

void row_struct::moveLastTo(SInt32 slot)
{
    changed();
    std::rotate(instances_.begin() + (slot - 1), instances_.end() - 1, instances_.end());
    for (SInt32 n = slot; n <= c_nu_instances(); ++n)
        instances_[n - 1]->slot_ = n;
}

std::unique_ptr<instance_STRUCT> row_struct::takeLast()
{
    changed();
    std::unique_ptr<instance_STRUCT> record = std::move(instances_.back());
    instances_.pop_back();
    record->row_ = nullptr;
    record->slot_ = 0;
    return record;
}

SInt32 Time_Line__::Add_Row()
{
    changed_since_save_ = 1;
    // The row is complete before it is counted, so a failure leaves the timeline as it was.
    try {
        auto row = std::make_unique<row_struct>();
        row->name_handle = NewHandleClear(1);
        if (!row->name_handle) {
            Bug(PSTR("No row_Name - Add_Row CIC 3."));
            return 0;
        }
        row->c_RGB_row_Color = default_row_colour_;
        setName(*row, CFRef<CFMutableStringRef>::adopt(Get_NEW_Row_Name_cfStr(Number_Code_Rows() + 1)));
        rows_.push_back(std::move(row));
    } catch (const std::bad_alloc&) {
        Bug(PSTR("No row struct - Add_Row CIC 3."));
        return 0;
    }
    return Number_Code_Rows();
}

SInt32 Time_Line__::Add_Row(ConstStr255Param name)
{
    const SInt32 row = Add_Row();
    if (row == 0)
        return 0;
    char text[256];
    std::memcpy(text, name + 1, name[0]);
    text[name[0]] = 0;
    Set_Row_Name__DEP(row, text);
    return 0;
}

void Time_Line__::AddNRows(SInt32 n)
{
    for (SInt32 i = 0; i < n; ++i)
        Add_Row();
}

CFMutableStringRef Time_Line__::Get_NEW_Row_Name_cfStr(SInt32 n) const
{
    // Held until complete, so that a failed allocation while appending frees it.
    auto name = CFRef<CFMutableStringRef>::adopt(
        CFStringCreateMutableCopy(kCFAllocatorDefault, 0, KQTranslate(CFSTR("code"), CFSTR("the name of a new row"))));
    CFStringAppendFormat(name.get(), nullptr, CFSTR(" %03d"), static_cast<int>(n));
    return name.release();
}

void Time_Line__::Get_New_Row_Name_String_DEP(char (&out)[256], SInt32 n) const
{
    Str255 name;
    Copy_CFString_to_pStr(KQTranslate(CFSTR("code"), CFSTR("the name of a new row")), name);
    Concat_(name, PSTR(" "));
    Concat_(name, n);
    std::memcpy(out, name + 1, name[0]);
    out[name[0]] = 0;
}

CFStringRef Time_Line__::Get_Row_Name_cfStr(SInt32 row) const
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    if (!record)
        return nullptr;
    if (CFStringGetLength(record->name_cf.get()) > 0)
        return CFStringCreateCopy(kCFAllocatorDefault, record->name_cf.get());
    return createStringOfByteName(*record);
}

CFMutableStringRef Time_Line__::Get_Row_Name_cfStr_Ptr(SInt32 row) const
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    return record ? record->name_cf.get() : nullptr;
}

void Time_Line__::Get_Row_Name_pStr_DEP(SInt32 row, StringPtr out) const
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    if (!record)
        return;
    if (record->name_cf) {
        Copy_CFString_to_pStr_multiByte(record->name_cf.get(), out);
        return;
    }
    const std::size_t length = byteNameLength(*record);
    out[0] = static_cast<unsigned char>(length);
    std::memcpy(out + 1, *record->name_handle, length);
}

void Time_Line__::Get_Row_Name_cStr_DEP(SInt32 row, char (&out)[256]) const
{
    if (!Get_Handle_to_row_struct(row))
        return;
    Str255 name;
    Get_Row_Name_pStr_DEP(row, name);
    std::memcpy(out, name + 1, name[0]);
    out[name[0]] = 0;
}

Handle Time_Line__::Get_Category_Name_Handle(SInt32 row) const
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    return record ? record->name_handle : nullptr;
}

void Time_Line__::Set_Row_Name__DEP(SInt32 row, const char* name)
{
    row_struct* record = Get_Handle_to_row_struct(row);
    if (!record || !name)
        return;
    changed_since_save_ = 1;
    if (!setByteName(*record, name, std::strlen(name)))
        return;
    // The string form follows, so that the name reads the same in both forms.
    const auto text = CFRef<CFStringRef>::adopt(createStringOfByteName(*record));
    record->name_cf = CFRef<CFMutableStringRef>::adopt(
        text ? CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text.get()) : nullptr);
}

SInt32 Time_Line__::Set_Row_Name_cf(SInt32 row, CFStringRef name, SInt32 quiet)
{
    row_struct* record = Get_Handle_to_row_struct(row);
    if (!record || !name)
        return -1;
    changed_since_save_ = 1;
    const CFRef<CFMutableStringRef> old_name = record->name_cf;
    setName(*record, cleanedName(name));
    if (!quiet)
        Note_Row_Renamed(row, old_name.get());
    return 0;
}

SInt32 Time_Line__::Get_Unique_Row_Name(CFMutableStringRef& name) const
{
    if (!name)
        return 0;
    for (SInt32 n = 1; n <= kMostUniqueNameAttempts && Get_Row_with_category_Name_cf(name) != 0; ++n) {
        CFString__Removed_Bracketed_version_number_from_end_of_string__707(name);
        CFStringAppendFormat(name, nullptr, CFSTR("[%d]"), static_cast<int>(n));
    }
    return 0;
}

SInt32 Time_Line__::Get_Row_with_category_Name_cf(CFStringRef name) const
{
    if (!name)
        return 0;
    const auto named = [name](const auto& row) { return row->name_cf && CFEqual(row->name_cf.get(), name); };
    const auto found = std::ranges::find_if(rows_, named);
    return found == rows_.end() ? 0 : static_cast<SInt32>(found - rows_.begin()) + 1;
}

SInt32 Time_Line__::Get_Row_with_category_Name_DEP(const char* name) const
{
    if (!name)
        return 0;
    const auto named = [name](const auto& row) { return EqualString_cString(*row->name_handle, name); };
    const auto found = std::ranges::find_if(rows_, named);
    return found == rows_.end() ? 0 : static_cast<SInt32>(found - rows_.begin()) + 1;
}

row_struct* Time_Line__::Get_Handle_to_row_struct(SInt32 row) const
{
    if (row < 1) {
        Bug(PSTR("Get_Handle_to_row_struct row < 1 "), row);
        return nullptr;
    }
    if (row > Number_Code_Rows()) {
        Bug(PSTR("Get_Handle_to_row_struct row ++ "), row);
        return nullptr;
    }
    return rows_[row - 1].get();
}

void Time_Line__::Set_Category_Depression(SInt32 row, SInt32 value)
{
    if (row_struct* record = Get_Handle_to_row_struct(row))
        record->depressed = value;
}

SInt32 Time_Line__::Get_Row_Colour_Number(SInt32 row) const
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    return record ? record->colour_number : 0;
}

void Time_Line__::Set_Row_Colour_Number(SInt32 row, SInt32 number)
{
    if (row_struct* record = Get_Handle_to_row_struct(row))
        record->colour_number = number;
}

SInt32 Time_Line__::Get_Row_Colour_v2(SInt32 row, RGBColor& colour) const
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    if (!record)
        return 0;
    if (!sameColour(record->c_RGB_row_Color, kRowNoOwnColour)) {
        colour = record->c_RGB_row_Color;
        return 0;
    }
    colour = default_row_colour_;
    if (record->colour_number != 0)
        Get_RTC_Button_or_TiLi_row_Color_by_Number(record->colour_number, colour);
    return 0;
}

SInt32 Time_Line__::Get_Row_Colour(SInt32 row, RGBColor& colour) const
{
    colour = default_row_colour_;
    const row_struct* record = Get_Handle_to_row_struct(row);
    if (!record || record->colour_number == 0)
        return -1;
    Get_RTC_Button_or_TiLi_row_Color_by_Number(record->colour_number, colour);
    return 0;
}

void Time_Line__::Set_Row_Colour_v2(SInt32 row, const RGBColor& colour)
{
    if (row_struct* record = Get_Handle_to_row_struct(row)) {
        record->c_RGB_row_Color = colour;
        record->colour_number = kRowOwnColourNumber;
    }
}

void Time_Line__::Set_Row_Colour_v2(SInt32 row, double red, double green, double blue)
{
    Set_Row_Colour_v2(row, RGBColor{colourComponent(red), colourComponent(green), colourComponent(blue)});
}

SInt32 Time_Line__::Is_Row_Colour_Dark(SInt32 row) const
{
    RGBColor colour;
    if (!Get_Handle_to_row_struct(row) || Get_Row_Colour_v2(row, colour) != 0)
        return 0;
    return SInt32{colour.red} + colour.green + colour.blue < g_MIN_TOTAL_COLOUR_FOR_BLACK_TEXT ? 1 : 0;
}

void Time_Line__::Sort_order_XML__set(SInt32 row, double value)
{
    if (row_struct* record = Get_Handle_to_row_struct(row))
        record->sort_order_XML = value;
}

double Time_Line__::Sort_order_XML__get(SInt32 row) const
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    return record ? record->sort_order_XML : 0;
}

void Time_Line__::Dispose_Row(SInt32 row)
{
    if (!Get_Handle_to_row_struct(row))
        return;
    Instance__Delete_All_Instances_from_memory_in_Row(row);
    rows_.erase(rows_.begin() + (row - 1));
}

// ---- Row moves and the undo area ----

SInt32 Time_Line__::Move_Row_To_Undo_Area(SInt32 row)
{
    if (Number_Code_Rows() == 0) {
        Bug(PSTR("c_nu_Code_Rows < 0 in Move_Row_To_Undo_Area."));
        return -1;
    }
    if (!Get_Handle_to_row_struct(row))
        return -1;
    // Parked instances leave the id index, so that lookups by id find only rows on show.
    for (const auto& record : rows_[row - 1]->instances_)
        unindexInstanceID(*record);
    undo_rows_.push_back(std::move(rows_[row - 1]));
    rows_.erase(rows_.begin() + (row - 1));
    return 0;
}

void Time_Line__::Dispose_UNDO_Rows()
{
    undo_rows_.clear();
}

SInt32 Time_Line__::Move_Row_to_last_row(SInt32 row)
{
    const SInt32 count = Number_Code_Rows();
    if (count == 0)
        return 0;
    row = std::clamp(row, 1, count);
    std::rotate(rows_.begin() + (row - 1), rows_.begin() + row, rows_.end());
    return row;
}

SInt32 Time_Line__::Move_Row_To(SInt32 from, SInt32 to)
{
    const SInt32 count = Number_Code_Rows();
    if (from < 1 || from > count || to < 1 || to > count)
        return -1;
    const auto first = rows_.begin();
    if (from < to)
        std::rotate(first + (from - 1), first + from, first + to);
    else
        std::rotate(first + (to - 1), first + (from - 1), first + from);
    return 0;
}

SInt32 Time_Line__::Move_last_Row_To(SInt32 position)
{
    const SInt32 count = Number_Code_Rows();
    if (count == 0)
        return 0;
    position = std::clamp(position, 1, count);
    std::rotate(rows_.begin() + (position - 1), rows_.end() - 1, rows_.end());
    return position;
}
