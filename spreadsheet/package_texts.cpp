#include "package_texts.h"

#include "spread_sheet.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr long kPlainSize = 12;

// A line of a position list; a styled text adds its size in points and its face bits.
void addLine(std::string& list, SInt32 column, SInt32 row, TXNObject object)
{
    list += std::to_string(column) + "\t" + std::to_string(row) + "\t" + std::to_string(TXNText(object).size());
    const long size = std::lround(TXNGetFontSize(object));
    const TXNFace face = TXNGetFace(object);
    if (size != kPlainSize || face != 0)
        list += "\t" + std::to_string(size) + "\t" + std::to_string(face);
    list += "\r";
}

struct ListLine {
    long a = 0, b = 0, length = 0;
    long size = kPlainSize;
    long face = 0;
};

// Reads "a TAB b TAB length [TAB size TAB face] CR" lines; false at the end of the list or at a
// line that does not start with three numbers.
class ListReader {
public:
    explicit ListReader(std::string_view list) : list_(list) {}
    bool line(ListLine& out)
    {
        if (pos_ >= list_.size())
            return false;
        std::size_t end = list_.find_first_of("\r\n", pos_);
        if (end == std::string_view::npos)
            end = list_.size();
        const std::string_view text = list_.substr(pos_, end - pos_);
        pos_ = end + 1;
        std::array<long, 5> fields{0, 0, 0, kPlainSize, 0};
        std::size_t count = 0, at = 0;
        while (count < fields.size() && at <= text.size()) {
            std::size_t tab = text.find('\t', at);
            if (tab == std::string_view::npos)
                tab = text.size();
            if (tab - at > 20 || !number(text.substr(at, tab - at), fields[count]))
                break;
            ++count;
            at = tab + 1;
        }
        if (count < 3) {
            malformed_ = true;
            return false;
        }
        out = {fields[0], fields[1], fields[2], count == 5 ? fields[3] : kPlainSize, count == 5 ? fields[4] : 0};
        return true;
    }
    // Whether a line that does not start with three numbers ended the list.
    bool malformed() const { return malformed_; }

private:
    static bool number(std::string_view field, long& value)
    {
        const std::string text(field);
        char* stop = nullptr;
        value = std::strtol(text.c_str(), &stop, 10);
        return stop != text.c_str();
    }

    std::string_view list_;
    std::size_t pos_ = 0;
    bool malformed_ = false;
};

void applyStyle(TXNObject target, const ListLine& line)
{
    if (line.size >= 1 && line.size <= 512)
        TXNSetFontSize(target, static_cast<double>(line.size));
    TXNSetFace(target, static_cast<TXNFace>(line.face & (kTXNFaceBold | kTXNFaceItalic)));
}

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
        addLine(list, column, row, object);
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

SInt32 Load_SINGLE_TNXObject(SPREAD_SHEET_class__& sheet, const SpreadsheetTextFiles& files,
                             SpreadsheetPackageGaps* gaps)
{
    std::u16string document;
    if (!TXNDocumentText(files.document, document))
        return -985;
    std::size_t offset = 0;
    bool whole = true;
    // A line's text goes into its target; a line that names no target, or a length beyond the
    // document, leaves text unread.
    const auto take = [&document, &offset, &whole](const ListLine& line, TXNObject target) {
        const long length = line.length;
        if (length < 0 || offset > document.size() || static_cast<std::size_t>(length) > document.size() - offset) {
            offset = document.size() + 1;
            whole = false;
            return;
        }
        if (target) {
            TXNAppendText(target, std::u16string_view(document).substr(offset, static_cast<std::size_t>(length)));
            applyStyle(target, line);
        } else if (length > 0) {
            whole = false;
        }
        offset += static_cast<std::size_t>(length) + 1;
    };
    ListLine line;
    ListReader cells(files.cells);
    while (cells.line(line)) {
        const long column = line.a, row = line.b;
        TXNObject target = nullptr;
        if (row == 0) {
            if (const SPREADSHEET_COLUMN_class__* col = sheet.Get_COLUMN_Ptr(static_cast<SInt32>(column)))
                target = col->c_Title_Text[0];
        } else if (const SPREADSHEET_CELL_class__* cell =
                       sheet.Get_CELL_Ptr(static_cast<SInt32>(column), static_cast<SInt32>(row))) {
            target = cell->c_Text;
        }
        take(line, target);
    }
    offset += 1;
    ListReader levels(files.levels);
    while (levels.line(line)) {
        const long column = line.a, row = line.b;
        TXNObject target = nullptr;
        if (row >= 1 && row < kMaximumTitleLevels && sheet.Get_COLUMN_Ptr(static_cast<SInt32>(column)))
            target = sheet.Add_TXNObject_Level(static_cast<SInt32>(column), static_cast<SInt32>(row));
        take(line, target);
    }
    for (auto& col : sheet.c_Columns) {
        col->Reset_Colours_to_Type_Defaults();
        for (auto& cell : col->c_Cells)
            TXNClearChangeCount(cell->c_Text);
    }
    if (gaps && (!whole || cells.malformed() || levels.malformed()))
        gaps->texts = true;
    return 0;
}
