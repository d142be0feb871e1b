#include "package_index.h"

#include "spread_sheet.h"
#include "core/time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr char kTab = '\t';
constexpr char kCR = '\r';
constexpr char kETX = 3;
constexpr std::size_t kMaximumToken = 255;

// ---- Writing ----

// The text with control characters as blanks, cut to 255 bytes without splitting a UTF-8 sequence.
std::string fieldText(std::string_view text)
{
    std::string out;
    for (char c : text)
        out += static_cast<unsigned char>(c) < 32 || c == 127 ? ' ' : c;
    if (out.size() > kMaximumToken) {
        std::size_t cut = kMaximumToken;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
            --cut;
        out.resize(cut);
    }
    return out;
}

// A stored path is a percent-escaped URL text: bytes below 33 and above 126 are escaped as %XX too,
// so that the path is one token of plain bytes.
std::string escapedPath(std::string_view path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 32 || byte >= 127) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

class Writer {
public:
    Writer& text(std::string_view value, char end = kTab)
    {
        out_ += fieldText(value);
        out_ += end;
        return *this;
    }
    Writer& number(long long value, char end = kTab) { return text(std::to_string(value), end); }
    Writer& real(double value, int decimals, char end = kTab)
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::isfinite(value) ? value : 0.0);
        return text(buffer, end);
    }
    Writer& raw(std::string_view bytes)
    {
        out_ += bytes;
        return *this;
    }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

// A column's or a cell's ID.
template <class ID>
void freshID(ID& id)
{
    if (static_cast<const std::string&>(id).size() >= 16)
        return;
    Str255 made{};
    Unique_ID_if_0(made);
    id = std::string(reinterpret_cast<const char*>(made + 1), made[0]);
}

// ---- Reading ----

class Reader {
public:
    explicit Reader(std::string_view data) : data_(data) {}

    // The bytes up to the next NUL, ETX, TAB, LF or CR (consumed); false at the end or for a token
    // longer than 255 bytes.
    bool token(std::string& out)
    {
        if (pos_ >= data_.size())
            return false;
        const std::size_t end = data_.find_first_of(std::string_view("\0\3\t\n\r", 5), pos_);
        const std::size_t stop = end == std::string_view::npos ? data_.size() : end;
        if (stop - pos_ > kMaximumToken)
            return false;
        out.assign(data_.substr(pos_, stop - pos_));
        pos_ = stop == data_.size() ? stop : stop + 1;
        return true;
    }
    bool integer(long& value)
    {
        std::string t;
        if (!token(t))
            return false;
        value = std::strtol(t.c_str(), nullptr, 10);
        return true;
    }
    bool real(double& value)
    {
        std::string t;
        if (!token(t))
            return false;
        value = std::strtod(t.c_str(), nullptr);
        if (!std::isfinite(value))
            value = 0;
        return true;
    }
    bool expect(std::string_view tag)
    {
        std::string t;
        return token(t) && t == tag;
    }
    // Skips tokens until one equals tag (true) or "<end>", the data end or limit tokens (false).
    bool find(std::string_view tag, int limit)
    {
        std::string t;
        for (int i = 0; i < limit && token(t); ++i) {
            if (t == tag)
                return true;
            if (t == "<end>")
                return false;
        }
        return false;
    }
    // The bytes up to the next ETX (consumed), or false.
    bool untilETX(std::string& out)
    {
        const std::size_t end = data_.find(kETX, pos_);
        if (end == std::string_view::npos)
            return false;
        out.assign(data_.substr(pos_, end - pos_));
        pos_ = end + 1;
        return true;
    }

private:
    std::string_view data_;
    std::size_t pos_ = 0;
};

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

UInt16 component(double value)
{
    return static_cast<UInt16>(std::clamp(value, 0.0, 65535.0));
}

template <typename Each>
void forEachCell(SPREAD_SHEET_class__& sheet, Each each)
{
    for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c)
        for (SInt32 r = 1; r <= sheet.c_nu_Rows; ++r)
            if (SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(c, r))
                each(c, r, *cell);
}


// The blocks at the end of the index, each read after its tag up to its end: false when the block
// ends early or names a cell or column that the sheet does not have. cells bounds the entries.

// "c TAB r TAB path ETX CR" entries, ended by an empty line.
bool readMoviePaths(Reader& in, SPREAD_SHEET_class__& sheet, long cells)
{
    long column = 0, row = 0;
    std::string t;
    if (!in.integer(column))
        return false;
    for (long entries = 0; column != 0; ++entries) {
        SPREADSHEET_CELL_class__* cell = nullptr;
        std::string path;
        if (entries >= cells || !in.integer(row) ||
            !(cell = sheet.Get_CELL_Ptr(static_cast<SInt32>(column), static_cast<SInt32>(row))) || !in.untilETX(path))
            return false;
        cell->editDetails().c_Movie_Path = path;
        in.token(t);
        if (!in.integer(column))
            return false;
    }
    return true;
}

// "c TAB r TAB red TAB green TAB blue TAB CR" entries, ended by an empty line; an entry naming no
// cell is skipped.
bool readCellColours(Reader& in, SPREAD_SHEET_class__& sheet, long cells)
{
    long column = 0, row = 0;
    std::string t;
    bool whole = in.integer(column);
    for (long entries = 0; whole && column != 0; ++entries) {
        double red = 0, green = 0, blue = 0;
        if (entries >= cells || !in.integer(row) || !in.real(red) || !in.real(green) || !in.real(blue) ||
            !in.token(t))
            return false;
        const auto c = static_cast<SInt32>(column);
        const auto r = static_cast<SInt32>(row);
        if (SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(c, r)) {
            const RGBColor colour{component(red), component(green), component(blue)};
            cell->c_Background_Colour = colour;
            SInt32 changed = 0;
            sheet.TXN_Set_Object_Background_Colour(c, r, 0, colour, 1, changed);
            sheet.Set_Text_Colour_for_Cell(c, r);
        } else {
            whole = false;
        }
        if (!in.integer(column))
            return false;
    }
    return whole;
}

// Column numbers up to a 0 (the empty field before CR), then the closing tag.
bool readColumnList(Reader& in, SPREAD_SHEET_class__& sheet, std::string_view closing,
                    void (*mark)(SPREADSHEET_COLUMN_class__&))
{
    long value = 0;
    for (SInt32 listed = 0; in.integer(value) && value != 0; ++listed) {
        SPREADSHEET_COLUMN_class__* column = sheet.Get_COLUMN_Ptr(static_cast<SInt32>(value));
        if (!column || listed >= sheet.c_nu_Columns)
            return false;
        mark(*column);
    }
    return in.expect(closing);
}

bool readNoTextToMovieColumns(Reader& in, SPREAD_SHEET_class__& sheet, long)
{
    return readColumnList(in, sheet, "</dont add text to movie flags>",
                          [](SPREADSHEET_COLUMN_class__& column) { column.c_Add_Text_To_Movie = 0; });
}

bool readTotalTimeColumns(Reader& in, SPREAD_SHEET_class__& sheet, long)
{
    return readColumnList(in, sheet, "</display_header_as_total_time>",
                          [](SPREADSHEET_COLUMN_class__& column) { column.c_Header_Shows_Total_Time = 1; });
}

// "c TAB r TAB id CR" entries up to the closing tag.
bool readLinkedInstances(Reader& in, SPREAD_SHEET_class__& sheet, long cells)
{
    std::string t;
    for (long entries = 0; entries <= cells; ++entries) {
        if (!in.token(t))
            return false;
        if (t == "</unique IDs for linked instances>")
            return true;
        const long column = std::strtol(t.c_str(), nullptr, 10);
        long row = 0;
        SPREADSHEET_CELL_class__* cell = nullptr;
        if (!in.integer(row) || !in.token(t) ||
            !(cell = sheet.Get_CELL_Ptr(static_cast<SInt32>(column), static_cast<SInt32>(row))))
            return false;
        cell->editDetails().c_Linked_Instance_ID = t;
    }
    return false;
}

// Bytes that a whole index takes at least for each row (its height record), each column (width,
// id, lock, type, search flag and colours) and each cell (id, times, timeline id and name), so that
// counts beyond what the file can hold are refused before the grid is made.
constexpr double kIndexBytesPerRow = 10;
constexpr double kIndexBytesPerColumn = 40;
constexpr double kIndexBytesPerCell = 50;

bool holdsRecordsOf(std::size_t bytes, double columns, long rows)
{
    const double r = static_cast<double>(rows);
    return r * kIndexBytesPerRow + columns * kIndexBytesPerColumn + r * columns * kIndexBytesPerCell <=
           static_cast<double>(bytes);
}

}  // namespace

std::string Save_MultiCell_Package_INDEX(SPREAD_SHEET_class__& sheet, const Rect& window_rect)
{
    Writer w;
    w.text("version:").number(kIndexVersion, kCR);
    w.text("<ID>").text(sheet.c_Unique_ID, kCR);
    w.text("<Sheet Type>").number(sheet.c_Variation).text("</Sheet Type>", kCR);
    for (int i = 0; i < 11; ++i)
        w.text("+", i == 10 ? kCR : kTab);
    w.text("<end intro>", kCR);
    std::string title;
    if (sheet.window_ref) {
        CFStringRef name = nullptr;
        std::ignore = CopyWindowTitleAsCFString(sheet.window_ref, &name);
        title = CFStringToUTF8(name);
        if (name)
            CFRelease(name);
    }
    w.text("name:").text(title, kCR);
    w.text("rect:").number(window_rect.top).number(window_rect.left).number(window_rect.bottom).number(window_rect.right,
                                                                                                    kCR);
    w.text("columns:").number(sheet.c_nu_Columns, kCR);
    w.text("rows:").number(sheet.c_nu_Rows, kCR);
    w.text("Offsets H V:").number(sheet.c_Horizontal_Offset).number(sheet.c_Vertical_Offset, kCR);
    for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c)
        w.text("ColWi:").number(c).number(sheet.Get_COLUMN_Ptr(c)->c_Width, kCR);
    for (SInt32 r = 1; r <= sheet.c_nu_Rows; ++r) {
        const SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(1, r);
        w.text("RowH:").number(r).number(cell ? cell->c_Height : 24, kCR);
    }
    for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c) {
        freshID(sheet.Get_COLUMN_Ptr(c)->c_Unique_ID);
        w.text("Col:").number(c).text(sheet.Get_COLUMN_Ptr(c)->c_Unique_ID, kCR);
    }
    forEachCell(sheet, [&](SInt32 c, SInt32 r, SPREADSHEET_CELL_class__& cell) {
        freshID(cell.c_Unique_ID);
        w.text("CR:").number(c).number(r).text(cell.c_Unique_ID.str(), kCR);
    });
    for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c)
        w.number(sheet.Get_COLUMN_Ptr(c)->c_Locked, kCR);
    w.text("Time references:", kCR);
    forEachCell(sheet, [&](SInt32, SInt32, SPREADSHEET_CELL_class__& cell) {
        w.number(cell.c_Movie_Reference).real(cell.details().c_Movie_Start, 10).real(cell.details().c_Movie_End, 10, kCR);
    });
    w.text("<time gap>").real(std::clamp<SInt32>(sheet.c_Time_Gap, 1, 999), 2, kCR);
    w.text("<lines>").number(sheet.c_Movie_Lines, kCR);
    w.text("<column type>");
    for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c)
        w.number(sheet.Get_COLUMN_Ptr(c)->c_Type);
    w.text("<end>", kCR).raw("\r");
    w.text("<Time reference linked Timeline Unique IDs>", kCR);
    forEachCell(sheet, [&](SInt32 c, SInt32 r, SPREADSHEET_CELL_class__& cell) {
        std::string id = cell.details().c_Linked_Timeline_ID;
        if (id.empty())
            id = (std::to_string(c) + "," + std::to_string(r)).substr(0, 7);
        w.text(id, kCR);
    });
    w.raw("\r").text("<Time reference REMEMBERED Timeline file name - helps user identify Timeline for cell>", kCR);
    forEachCell(sheet, [&](SInt32, SInt32, SPREADSHEET_CELL_class__& cell) {
        w.text(cell.details().c_Linked_Timeline_Name.empty() ? "<0>" : cell.details().c_Linked_Timeline_Name, kCR);
    });
    w.text("<can search column>");
    for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c)
        w.number(sheet.Get_COLUMN_Ptr(c)->c_Can_Search);
    w.text("<end>", kCR);
    w.text("<column movie text and text background colors>", kCR);
    for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c) {
        const SPREADSHEET_COLUMN_class__* col = sheet.Get_COLUMN_Ptr(c);
        w.number(col->c_Movie_Text_Colour.red).number(col->c_Movie_Text_Colour.green).number(col->c_Movie_Text_Colour.blue);
        w.number(col->c_Movie_Text_Background.red).number(col->c_Movie_Text_Background.green);
        w.number(col->c_Movie_Text_Background.blue, kCR);
    }
    w.text("<all headers height>").number(sheet.c_nu_Title_Levels).text("</all headers height>", kCR);
    w.text("<movie refs - movie path>", kCR);
    forEachCell(sheet, [&](SInt32 c, SInt32 r, SPREADSHEET_CELL_class__& cell) {
        if (cell.c_Movie_Reference && !cell.details().c_Movie_Path.empty())
            w.number(c).number(r).raw(escapedPath(cell.details().c_Movie_Path)).raw(std::string(1, kETX)).raw("\r");
    });
    w.raw("\r").text("</movie refs - movie path>", kCR);
    w.text("<cell colours>", kCR);
    forEachCell(sheet, [&](SInt32 c, SInt32 r, SPREADSHEET_CELL_class__& cell) {
        const RGBColor& p = cell.c_Private_Colour;
        if (p.red == 65535 && p.green == 65535 && p.blue == 65535)
            return;
        w.number(c).number(r).number(p.red).number(p.green).number(p.blue).raw("\r");
    });
    w.raw("\r").text("</cell colours>", kCR);
    w.text("<dont add text to movie flags>", kCR);
    for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c)
        if (!sheet.Get_COLUMN_Ptr(c)->c_Add_Text_To_Movie)
            w.number(c);
    w.raw("\r").text("</dont add text to movie flags>", kCR).raw("\r");
    w.text("<unique IDs for linked instances>", kCR);
    for (SInt32 r = 1; r <= sheet.c_nu_Rows; ++r)
        for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c)
            if (const SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(c, r); cell && cell->details().c_Linked_Instance_ID.size() >= 5)
                w.number(c).number(r).text(cell->details().c_Linked_Instance_ID, kCR);
    w.text("</unique IDs for linked instances>", kCR).raw("\t\t\r");
    w.text("<display_header_as_total_time>", kCR);
    for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c) {
        const SPREADSHEET_COLUMN_class__* col = sheet.Get_COLUMN_Ptr(c);
        if (col->c_Type == kColumnTimeReference && col->c_Header_Shows_Total_Time)
            w.number(c);
    }
    w.raw("\r").text("</display_header_as_total_time>", kCR);
    w.text("<end>", kCR);
    return w.take();
}

SInt32 Load_MultiCell_Package_INDEX(SPREAD_SHEET_class__& sheet, std::string_view data, Rect& rect,
                                    SpreadsheetPackageGaps* gaps)
{
    // The reading ends early: what was read stays.
    const auto endsEarly = [gaps]() {
        if (gaps)
            gaps->index = true;
        return 0;
    };
    Reader in(data);
    double version = 0;
    std::string id;
    std::string t;
    if (!in.expect("version:") || !in.real(version))
        return -1;
    if (version > 1) {
        in.expect("<ID>");
        in.token(id);
        if (!in.token(t))
            return -1;
        if (equalsIgnoringCase(t, "<Sheet Type>")) {
            long kind = 0;
            in.integer(kind);
            sheet.c_Variation = static_cast<SInt32>(kind);
            sheet.Initialise_Buttons(sheet.c_Variation);
        }
        if (t != "<end intro>" && !in.find("<end intro>", 20000))
            return -1;
    }
    sheet.c_Single_Line_Cells = sheet.c_Variation == KQSpreadsheetType_LabelsList;
    if (version > kIndexVersion) {
        SPREADSHEET__Message("This window was created with a newer version of the software and cannot be opended with this "
                    "version.  Please get a newer version.");
        return kIndexNewerVersion;
    }
    double top = 0, left = 0, bottom = 0, right = 0, columns = 0;
    long rows = 0;
    if (!in.expect("name:") || !in.token(t) || !in.expect("rect:") || !in.real(top) || !in.real(left) ||
        !in.real(bottom) || !in.real(right))
        return -1;
    const auto coordinate = [](double v) { return static_cast<SInt16>(std::clamp(v, -32000.0, 32000.0)); };
    rect = {coordinate(top), coordinate(left), coordinate(bottom), coordinate(right)};
    if (!in.expect("columns:") || !in.real(columns) || !in.expect("rows:") || !in.integer(rows))
        return -1;
    if (!(columns >= 0) || rows < 0 || !holdsRecordsOf(data.size(), columns, rows)) {
        SPREADSHEET__Message("The index file '**1**' is damaged: it counts more rows and columns than it holds.",
                             CFSTR("MC index.txt"));
        return -1;
    }
    while (sheet.c_nu_Columns < static_cast<SInt32>(columns))
        sheet.Add_Column(1);
    while (sheet.c_nu_Rows < rows)
        sheet.Add_Row_to_ALL_columns(1);
    sheet.Recalculate_Running_Sums();
    if (!id.empty())
        sheet.c_Unique_ID = id;
    long h = 0, v = 0;
    if (!in.expect("Offsets H V:") || !in.integer(h) || !in.integer(v))
        return endsEarly();
    sheet.c_Horizontal_Offset = static_cast<SInt32>(std::clamp<long>(h, -1000000, 0));
    sheet.c_Vertical_Offset = static_cast<SInt32>(std::clamp<long>(v, -1000000, 0));
    if (sheet.c_nu_Columns != static_cast<SInt32>(columns) || sheet.c_nu_Rows != rows)
        return -1;
    long number = 0, value = 0;
    for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c) {
        if (!in.token(t) || !in.integer(number) || !in.integer(value))
            return endsEarly();
        sheet.Get_COLUMN_Ptr(c)->c_Width = static_cast<SInt32>(std::clamp<long>(value, 0, 10000));
    }
    for (SInt32 r = 1; r <= sheet.c_nu_Rows; ++r) {
        if (!in.token(t) || !in.integer(number) || !in.integer(value))
            return endsEarly();
        for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c)
            sheet.Get_CELL_Ptr(c, r)->c_Height = static_cast<SInt32>(std::clamp<long>(value, 0, 10000));
    }
    sheet.Recalculate_Running_Sums();
    for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c) {
        if (!in.token(t) || !in.integer(number) || !in.token(t))
            return endsEarly();
        sheet.Get_COLUMN_Ptr(c)->c_Unique_ID = t;
    }
    bool ok = true;
    forEachCell(sheet, [&](SInt32, SInt32, SPREADSHEET_CELL_class__& cell) {
        if (ok && in.token(t) && in.integer(number) && in.integer(number) && in.token(t))
            cell.c_Unique_ID = t;
        else
            ok = false;
    });
    for (SInt32 c = 1; ok && c <= sheet.c_nu_Columns; ++c) {
        ok = in.integer(value);
        sheet.Get_COLUMN_Ptr(c)->c_Locked = value == 1 ? 1 : 0;
    }
    if (!ok || !in.token(t))
        return endsEarly();
    forEachCell(sheet, [&](SInt32, SInt32, SPREADSHEET_CELL_class__& cell) {
        double start = 0, end = 0;
        if (ok && in.integer(value) && in.real(start) && in.real(end)) {
            cell.c_Movie_Reference = value ? 1 : 0;
            // Most cells have no times: they stay without details.
            if (start != 0 || end != 0 || cell.existingDetails()) {
                SPREADSHEET_CELL_Details& details = cell.editDetails();
                details.c_Movie_Start = start;
                details.c_Movie_End = end;
            }
            if (cell.c_Movie_Reference)
                TXNSetReadOnly(cell.c_Text, true);
        } else {
            ok = false;
        }
    });
    double gap = 0;
    if (!ok || !in.expect("<time gap>") || !in.real(gap))
        return endsEarly();
    sheet.c_Time_Gap = static_cast<SInt32>(std::clamp(gap, 1.0, 999.0));
    if (!in.expect("<lines>") || !in.integer(value))
        return endsEarly();
    sheet.c_Movie_Lines = value < 0 || value > 20 ? 3 : static_cast<SInt32>(value);
    if (!in.expect("<column type>"))
        return endsEarly();
    for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c) {
        if (!in.integer(value))
            return endsEarly();
        sheet.Set_Column_Type(c, static_cast<SInt32>(value));
    }
    in.token(t);
    in.token(t);
    in.token(t);
    forEachCell(sheet, [&](SInt32, SInt32, SPREADSHEET_CELL_class__& cell) {
        if (ok && in.token(t)) {
            if (t.size() >= 9)
                cell.editDetails().c_Linked_Timeline_ID = t;
        } else {
            ok = false;
        }
    });
    in.token(t);
    in.token(t);
    forEachCell(sheet, [&](SInt32, SInt32, SPREADSHEET_CELL_class__& cell) {
        if (ok && in.token(t)) {
            if (t != "<0>")
                cell.editDetails().c_Linked_Timeline_Name = t;
        } else {
            ok = false;
        }
    });
    if (!ok || !in.expect("<can search column>"))
        return endsEarly();
    for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c) {
        if (!in.integer(value))
            return endsEarly();
        sheet.Get_COLUMN_Ptr(c)->c_Can_Search = value ? 1 : 0;
    }
    if (!in.token(t) || !in.token(t))
        return endsEarly();
    for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c) {
        double rgb[6] = {};
        for (double& component_value : rgb)
            if (!in.real(component_value))
                return endsEarly();
    }
    if (!in.token(t))
        return endsEarly();
    if (equalsIgnoringCase(t, "<all headers height>")) {
        if (!in.integer(value))
            return endsEarly();
        sheet.c_Header_Height = 20;
        sheet.c_nu_Title_Levels = static_cast<SInt32>(std::clamp<long>(value, 1, kMaximumTitleLevels));
        in.token(t);
    }
    // Every block below is in a whole file of this version; older files may lack some.
    const bool allBlocks = version >= kIndexVersion;
    const long cells = static_cast<long>(sheet.c_nu_Columns) * sheet.c_nu_Rows;
    const int searchLimit = static_cast<int>(std::min<long>(2000 + 5 * cells, std::numeric_limits<int>::max()));
    const auto block = [&](std::string_view tag, bool (*read)(Reader&, SPREAD_SHEET_class__&, long)) {
        const bool found = in.find(tag, searchLimit);
        if ((found && !read(in, sheet, cells)) || (!found && allBlocks))
            endsEarly();
    };
    block("<movie refs - movie path>", readMoviePaths);
    block("<cell colours>", readCellColours);
    block("<dont add text to movie flags>", readNoTextToMovieColumns);
    block("<unique IDs for linked instances>", readLinkedInstances);
    block("<display_header_as_total_time>", readTotalTimeColumns);
    if (allBlocks && !in.expect("<end>"))
        endsEarly();
    return 0;
}

std::string SPREADSHEET__Cell_ID_Text(SInt32 column, SInt32 row, const std::string& sheet_id,
                                      const std::string& cell_id)
{
    return "<CID>" + std::to_string(column) + "/" + std::to_string(row) + "/" + sheet_id + "/" + cell_id + "/";
}

SInt32 Break_text_into_column_row_spreadsheet_ID(std::string_view text, SInt32& column, SInt32& row,
                                                 std::string& sheet_id, std::string& cell_id)
{
    column = row = 0;
    sheet_id.clear();
    cell_id.clear();
    const std::size_t mark = text.find('>');
    if (mark == std::string_view::npos)
        return 0;
    std::string_view rest = text.substr(mark + 1);
    const auto field = [&rest]() {
        const std::size_t slash = rest.find('/');
        const std::string_view value = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        return std::string(value);
    };
    column = static_cast<SInt32>(std::strtol(field().c_str(), nullptr, 10));
    row = static_cast<SInt32>(std::strtol(field().c_str(), nullptr, 10));
    sheet_id = field();
    cell_id = field();
    return 0;
}
