#include "importers/import_library/timeline_rows_by_name.h"

#include "platform/cf/string.h"

#include <functional>
#include <utility>

namespace {

constexpr std::size_t kFirstSlots = 64;

}  // namespace

TimelineRowsByName::TimelineRowsByName(Time_Line__& timeline) : timeline_(timeline), slots_(kFirstSlots, 0)
{
    for (SInt32 row = 1; row <= timeline_.Number_Code_Rows(); ++row)
        add(row);
}

SInt32 TimelineRowsByName::row(std::u16string_view name)
{
    if (const SInt32 known = slots_[slotOf(name)])
        return known;
    const SInt32 row = timeline_.Add_Row();
    if (row <= 0)
        return 0;
    const auto text = CFRef<CFStringRef>::adopt(
        CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(name.data()), static_cast<CFIndex>(name.size())));
    timeline_.Set_Row_Name_cf(row, text.get(), 1);
    add(row);
    return row;
}

std::u16string_view TimelineRowsByName::nameOf(SInt32 row) const
{
    const CFMutableStringRef name = timeline_.Get_Row_Name_cfStr_Ptr(row);
    return name ? std::u16string_view(name->characters()) : std::u16string_view();
}

std::size_t TimelineRowsByName::slotOf(std::u16string_view name) const
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = std::hash<std::u16string_view>{}(name) & mask;
    while (slots_[slot] != 0 && nameOf(slots_[slot]) != name)
        slot = (slot + 1) & mask;
    return slot;
}

void TimelineRowsByName::add(SInt32 row)
{
    if (!timeline_.Get_Row_Name_cfStr_Ptr(row))
        return;
    const std::size_t slot = slotOf(nameOf(row));
    if (slots_[slot] != 0)
        return;
    slots_[slot] = row;
    if (++held_ * 4 < slots_.size() * 3)
        return;
    std::vector<SInt32> held = std::exchange(slots_, std::vector<SInt32>(slots_.size() * 2, 0));
    for (const SInt32 each : held)
        if (each != 0)
            slots_[slotOf(nameOf(each))] = each;
}
