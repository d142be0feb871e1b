#include "core/index_list.h"

#include "core/console.h"
#include "core/error_log.h"

#include <algorithm>

namespace {

constexpr SInt32 kDefaultMaximum = 1'000'000;
constexpr SInt32 kMaximumForNegativeRequest = 20'000;

}  // namespace

INDEX_class::INDEX_class() : INDEX_class(kDefaultMaximum) {}

INDEX_class::INDEX_class(SInt32 maximum)
    : items_handle(1, 0), max_items(maximum < 0 ? kMaximumForNegativeRequest : maximum)
{
}

SInt32 INDEX_class::Add_INDEX_item()
{
    return Add_INDEX_item(0);
}

SInt32 INDEX_class::Add_INDEX_item(SInt64 value)
{
    if (nu_items >= max_items) {
        Bug(PSTR("Too many idex items."));
        return 0;
    }
    items_handle.push_back(value);
    return ++nu_items;
}

SInt64 INDEX_class::Get_INDEX_item_Value(SInt32 position) const
{
    if (position < 1) {
        Bug(PSTR("list value too small - get value"), position);
        return 0;
    }
    if (position > nu_items) {
        Bug(PSTR("Index value too big.  VALUE ="), position);
        return 0;
    }
    return items_handle[position];
}

SInt32 INDEX_class::Set_INDEX_item_Value(SInt32 position, SInt64 value)
{
    if (position < 1) {
        Bug(PSTR("list value too small - set value"));
        return -999;
    }
    if (position > max_items) {
        Bug(PSTR("item index is bigger than MAXIMUM allowed"));
        return -999;
    }
    if (position > nu_items) {
        items_handle.resize(position + 1, 0);
        nu_items = position;
    }
    items_handle[position] = value;
    return 0;
}

SInt32 INDEX_class::Swap_INDEX_item_Values(SInt32 a, SInt32 b)
{
    if (a <= 0) {
        Bug(PSTR("list value too small - Swap_INDEX_item_Values - 1"));
        return -1;
    }
    if (a > max_items) {
        Bug(PSTR("item index is bigger than MAXIMUM allowed - Swap_INDEX_item_Values - 1"));
        return -1;
    }
    if (b <= 0) {
        Bug(PSTR("list value too small - Swap_INDEX_item_Values - 2"));
        return -1;
    }
    if (b > max_items) {
        Bug(PSTR("item index is bigger than MAXIMUM allowed - Swap_INDEX_item_Values - 2"));
        return -1;
    }
    SInt64 value_a = Get_INDEX_item_Value(a);
    SInt64 value_b = Get_INDEX_item_Value(b);
    Set_INDEX_item_Value(a, value_b);
    Set_INDEX_item_Value(b, value_a);
    return 0;
}

// Both positions within 1..nu_items: the value at from lands at to, those between shift by one.
void INDEX_class::moveValue(SInt32 from, SInt32 to)
{
    auto slot = [this](SInt32 position) { return items_handle.begin() + position; };
    if (from < to)
        std::rotate(slot(from), slot(from + 1), slot(to + 1));
    else if (from > to)
        std::rotate(slot(to), slot(from), slot(from + 1));
}

SInt32 INDEX_class::Move_INDEX_item_from_to(SInt32 from, SInt32 to)
{
    if (from <= 0) {
        Bug(PSTR("index from too small "));
        return -1;
    }
    if (from > nu_items) {
        Bug(PSTR("index from too big"));
        return -1;
    }
    if (to <= 0) {
        Bug(PSTR("index to - too small"));
        return -1;
    }
    if (to > nu_items) {
        Bug(PSTR("index to - too big"), to);
        return -1;
    }
    moveValue(from, to);
    return 0;
}

SInt32 INDEX_class::Move_INDEX_item_from_to_FIRST_position(SInt32 position)
{
    if (position < 1 || position > nu_items)
        return -1;
    moveValue(position, 1);
    return 0;
}

SInt32 INDEX_class::Move_INDEX_item_from_to_LAST_position(SInt32 position)
{
    if (position < 1 || position > nu_items)
        return -1;
    moveValue(position, nu_items);
    return 0;
}

SInt32 INDEX_class::Delete_INDEX_item(SInt32 position)
{
    if (position < 1 || position > nu_items)
        return -1;
    items_handle.erase(items_handle.begin() + position);
    --nu_items;
    return 0;
}

SInt32 INDEX_class::Delete_ALL_INDEX_items()
{
    items_handle.assign(1, 0);
    items_handle.shrink_to_fit();
    nu_items = 0;
    return 0;
}

SInt32 INDEX_class::Sort_INDEX_item_Values_Ascending()
{
    std::sort(items_handle.begin() + 1, items_handle.end());
    return 0;
}

void INDEX_class::Show_All_INDEX_values() const
{
    for (SInt32 position = 1; position <= nu_items; ++position) {
        Show(position, 1);
        Show(items_handle[position], 0);
    }
}

void INDEX_class::Print_All_INDEX_values() const
{
    Show_pStr(PSTR("index:"), 1);
    Show_All_INDEX_values();
}
