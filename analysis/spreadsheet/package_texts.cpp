#include "analysis/spreadsheet/package_texts.h"

#include "analysis/spreadsheet/spread_sheet.h"

#include <cstdlib>

namespace {

void addLine(std::string& list, SInt32 column, SInt32 row, std::size_t length)
{
    list += std::to_string(column) + "\t" + std::to_string(row) + "\t" + std::to_string(length) + "\r";
}

// Reads "a TAB b TAB c CR" lines; false at the end of the list.
class ListReader {
public:
    explicit ListReader(std::string_view list) : list_(list) {}
    bool line(long& a, long& b, long& c)
    {
        return number(a) && number(b) && number(c);
    }

private:
    bool number(long& value)
    {
        if (pos_ >= list_.size())
            return false;
        std::size_t end = list_.find_first_of("\t\r\n", pos_);
        if (end == std::string_view::npos)
            end = list_.size();
        if (end - pos_ > 20)
            return false;
        const std::string text(list_.substr(pos_, end - pos_));
        char* stop = nullptr;
        value = std::strtol(text.c_str(), &stop, 10);
        pos_ = end + 1;
        return stop != text.c_str();
    }

    std::string_view list_;
    std::size_t pos_ = 0;
};

}  // namespace

SpreadsheetTextFiles Save_MultiCell_SINGLE_TXNObjects(const SPREAD_SHEET_class__& sheet)
{
    SpreadsheetTextFiles files;
    std::u16string document;
    const auto store = [&document](TXNObject object, std::string& list, SInt32 column, SInt32 row) {
        const std::u16string& text = TXNText(object);
        if (text.empty())
            return;
        document += text;
        document += u'\r';
        addLine(list, column, row, text.size());
    };
    for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c) {
        store(sheet.Get_COLUMN_Ptr(c)->c_Title_Text[0], files.cells, c, 0);
        for (SInt32 r = 1; r <= sheet.c_nu_Rows; ++r)
            if (const SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(c, r))
                store(cell->c_Text, files.cells, c, r);
    }
    document += u'\r';
    for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c)
        for (SInt32 level = 1; level < kMaximumTitleLevels; ++level)
            store(sheet.Get_COLUMN_Ptr(c)->c_Title_Text[static_cast<std::size_t>(level)], files.levels, c, level);
    files.document = TXNDocumentFromText(document);
    return files;
}

SInt32 Load_SINGLE_TNXObject(SPREAD_SHEET_class__& sheet, const SpreadsheetTextFiles& files)
{
    std::u16string document;
    if (!TXNDocumentText(files.document, document))
        return -985;
    std::size_t offset = 0;
    const auto take = [&document, &offset](long length, TXNObject target) {
        if (length < 0 || offset > document.size() || static_cast<std::size_t>(length) > document.size() - offset) {
            offset = document.size() + 1;
            return;
        }
        if (target)
            TXNAppendText(target, std::u16string_view(document).substr(offset, static_cast<std::size_t>(length)));
        offset += static_cast<std::size_t>(length) + 1;
    };
    long column = 0, row = 0, length = 0;
    ListReader cells(files.cells);
    while (cells.line(column, row, length)) {
        TXNObject target = nullptr;
        if (row == 0) {
            if (const SPREADSHEET_COLUMN_class__* col = sheet.Get_COLUMN_Ptr(static_cast<SInt32>(column)))
                target = col->c_Title_Text[0];
        } else if (const SPREADSHEET_CELL_class__* cell =
                       sheet.Get_CELL_Ptr(static_cast<SInt32>(column), static_cast<SInt32>(row))) {
            target = cell->c_Text;
        }
        take(length, target);
    }
    offset += 1;
    ListReader levels(files.levels);
    while (levels.line(column, row, length)) {
        TXNObject target = nullptr;
        if (row >= 1 && row < kMaximumTitleLevels && sheet.Get_COLUMN_Ptr(static_cast<SInt32>(column)))
            target = sheet.Add_TXNObject_Level(static_cast<SInt32>(column), static_cast<SInt32>(row));
        take(length, target);
    }
    for (auto& col : sheet.c_Columns) {
        col->Reset_Colours_to_Type_Defaults();
        for (auto& cell : col->c_Cells)
            TXNClearChangeCount(cell->c_Text);
    }
    return 0;
}
