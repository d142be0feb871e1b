#include "analysis/search/sorter_instance.h"

#include "analysis/spreadsheet/spread_sheet.h"
#include "core/cocoa_support.h"

#include <cstdlib>
#include <string>

namespace {

constexpr CFTypeID kSorterInstanceTypeID = 0x534F494E;   // 'SOIN'

NSString* autoreleasedText(const std::u16string& text)
{
    return core::cocoa::autoreleased(CFStringCreateWithCharacters(
        nullptr, reinterpret_cast<const UniChar*>(text.data()), static_cast<CFIndex>(text.size())));
}

}  // namespace

SorterInstance_XB* SorterInstance_XB::initWithSorterWindow_row(WindowRef window, UInt32 row)
{
    return new SorterInstance_XB(window, row);
}

SPREAD_SHEET_class__* SorterInstance_XB::sheet() const
{
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window_);
    return sheet && row_ < static_cast<UInt32>(sheet->c_nu_Rows) ? sheet : nullptr;
}

bool SorterInstance_XB::p_isInSheet() const
{
    return sheet() != nullptr;
}

bool SorterInstance_XB::p_selected() const
{
    const SPREAD_SHEET_class__* s = sheet();
    return s && s->Is_Row_Selected(static_cast<SInt32>(row_) + 1);
}

void SorterInstance_XB::setP_selected(bool selected)
{
    SPREAD_SHEET_class__* s = sheet();
    if (!s || p_selected() == selected)
        return;
    const SInt32 row = static_cast<SInt32>(row_) + 1;
    for (SInt32 column = 1; column <= s->c_nu_Columns; ++column)
        if (SPREADSHEET_CELL_class__* cell = s->Get_CELL_Ptr(column, row))
            cell->c_Selected = selected ? 1 : 0;
    s->Draw_Content_();
}

NSString* SorterInstance_XB::textOfColumnType(SInt32 type) const
{
    const SPREAD_SHEET_class__* s = sheet();
    const SInt32 column = s ? s->Get_First_Column_of_Type(type) : 0;
    return column ? autoreleasedText(s->Get_Cell_Text(column, static_cast<SInt32>(row_) + 1)) : nullptr;
}

NSString* SorterInstance_XB::p_code() const
{
    return textOfColumnType(kColumnCode);
}

NSString* SorterInstance_XB::p_instanceNote() const
{
    return textOfColumnType(kColumnTranscription);
}

double SorterInstance_XB::p_startTime() const
{
    const SPREAD_SHEET_class__* s = sheet();
    const SInt32 column = s ? s->Get_First_Column_of_Type(kColumnTimeReference) : 0;
    const SPREADSHEET_CELL_class__* cell = column ? s->Get_CELL_Ptr(column, static_cast<SInt32>(row_) + 1) : nullptr;
    return cell && cell->c_Movie_Reference ? cell->c_Movie_Start : 0;
}

double SorterInstance_XB::p_endTime() const
{
    const SPREAD_SHEET_class__* s = sheet();
    const SInt32 column = s ? s->Get_First_Column_of_Type(kColumnTimeReference) : 0;
    const SPREADSHEET_CELL_class__* cell = column ? s->Get_CELL_Ptr(column, static_cast<SInt32>(row_) + 1) : nullptr;
    return cell && cell->c_Movie_Reference ? cell->c_Movie_End : 0;
}

UInt32 SorterInstance_XB::p_instanceNumber() const
{
    NSString* text = textOfColumnType(kColumnInstanceNumber);
    if (!text)
        return 0;
    const long number = std::strtol(CFStringToUTF8(text).c_str(), nullptr, 10);
    return number > 0 ? static_cast<UInt32>(number) : 0;
}

UInt32 SorterInstance_XB::p_numLabels() const
{
    const SPREAD_SHEET_class__* s = sheet();
    return s ? static_cast<UInt32>(s->Get_Row_Label_Paths(static_cast<SInt32>(row_) + 1).size()) : 0;
}

KQInstanceLabel* SorterInstance_XB::f_labelAtIndex(NSUInteger index) const
{
    const SPREAD_SHEET_class__* s = sheet();
    if (!s)
        return nullptr;
    const auto paths = s->Get_Row_Label_Paths(static_cast<SInt32>(row_) + 1);
    if (index >= paths.size())
        return nullptr;
    const std::vector<std::u16string>& path = paths[index];
    NSString* name = autoreleasedText(path.front());
    NSString* group = path.size() > 1 ? autoreleasedText(path[1]) : nullptr;
    return KQInstanceLabel::labelWithName_group(name, group);
}

CFTypeID SorterInstance_XB::typeID() const
{
    return kSorterInstanceTypeID;
}
