#include "importers/timeline_rows_by_name.h"

#include "platform/cf/string.h"

TimelineRowsByName::TimelineRowsByName(Time_Line__& timeline) : timeline_(timeline)
{
    for (SInt32 row = 1; row <= timeline_.Number_Code_Rows(); ++row)
        if (const CFMutableStringRef name = timeline_.Get_Row_Name_cfStr_Ptr(row))
            rows_.emplace(name->characters(), row);
}

SInt32 TimelineRowsByName::row(std::u16string_view name)
{
    if (const auto known = rows_.find(name); known != rows_.end())
        return known->second;
    const SInt32 row = timeline_.Add_Row();
    if (row <= 0)
        return 0;
    const auto text = CFRef<CFStringRef>::adopt(
        CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(name.data()), static_cast<CFIndex>(name.size())));
    timeline_.Set_Row_Name_cf(row, text.get(), 1);
    rows_.emplace(name, row);
    return row;
}
