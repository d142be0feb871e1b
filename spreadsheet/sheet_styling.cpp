#include "spread_sheet.h"

namespace {

// Every selected cell's text object, column by column, row by row.
template <typename Visit>
void forSelectedTexts(SPREAD_SHEET_class__& sheet, Visit visit)
{
    for (auto& column : sheet.c_Columns)
        for (auto& cell : column->c_Cells)
            if (cell->c_Selected && cell->c_Text)
                visit(cell->c_Text);
}

}  // namespace

void SPREAD_SHEET_class__::setTextColorForCell(SInt32 column, SInt32 row, const RGBColor& colour)
{
    if (const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row))
        TXNSetTextColor(cell->c_Text, colour);
}

void SPREAD_SHEET_class__::Set_Text_Colour(const RGBColor& colour)
{
    if (c_Focused_Text) {
        TXNSetTextColor(c_Focused_Text, colour);
        return;
    }
    forSelectedTexts(*this, [&colour](TXNObject text) { TXNSetTextColor(text, colour); });
}

void SPREAD_SHEET_class__::Set_Text_Size(SInt32 points)
{
    if (c_Focused_Text)
        TXNSetFontSize(c_Focused_Text, points);
    else
        forSelectedTexts(*this, [points](TXNObject text) { TXNSetFontSize(text, points); });
    for (SInt32 row = 1; row <= c_nu_Rows; ++row)
        Set_ROW_Height_to_FULL_text_height(row);
}

void SPREAD_SHEET_class__::Set_Text_Style(SInt32 style)
{
    const auto bits = static_cast<TXNFace>(style);
    if (c_Focused_Text) {
        TXNSetFace(c_Focused_Text, TXNGetFace(c_Focused_Text) ^ bits);
        return;
    }
    // The first selected cell with text decides: the selection gains the style unless it has it.
    TXNObject deciding = nullptr;
    forSelectedTexts(*this, [&deciding](TXNObject text) {
        if (!deciding && !TXNIsEmpty(text))
            deciding = text;
    });
    const bool remove = deciding && (TXNGetFace(deciding) & bits) == bits;
    forSelectedTexts(*this, [bits, remove](TXNObject text) {
        const TXNFace face = TXNGetFace(text);
        TXNSetFace(text, remove ? face & ~bits : face | bits);
    });
    for (SInt32 row = 1; row <= c_nu_Rows; ++row)
        Set_ROW_Height_to_FULL_text_height(row);
}
