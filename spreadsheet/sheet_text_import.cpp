// The import of transcription text files into new transcription sheets. The file is untrusted: it
// is read within a size bound, decoded, split and checked whole, and only then is a sheet made.
#include "movie_reference.h"
#include "sheet_text_files.h"
#include "spread_sheet.h"
#include "services.h"
#include "movie/player/file_chooser.h"
#include "platform/appkit/services/file_data.h"
#include "platform/cf/encoding.h"
#include "ui/translation.h"
#include "ui/windows/window_titles.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kTimedFields = 30;
constexpr std::size_t kTableFields = 50;
constexpr double kLastRowLength = 10.0;
constexpr SInt32 kTranscriptionColumns = 4;   // time, speaker, transcription, labels

using ImportedRow = SpreadsheetImportedRow;
using Refusal = SpreadsheetImportRefusal;

CFRef<CFStringRef> utf8(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

void tell(const Refusal& refusal, const std::string& name)
{
    spreadsheetServices().logImportFailure(utf8(name + ": " + refusal.message).get());
    SPREADSHEET__Message(refusal.message, utf8(name).get(), utf8(std::to_string(refusal.line)).get());
}

// UTF-8 as it is; other bytes as the traditional Mac Roman of older exports.
std::string decoded(const std::string& bytes)
{
    const auto* data = reinterpret_cast<const UInt8*>(bytes.data());
    const auto count = static_cast<CFIndex>(bytes.size());
    auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(nullptr, data, count, kCFStringEncodingUTF8, false));
    if (!text)
        text = CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(nullptr, data, count, kCFStringEncodingMacRoman, false));
    return text ? CFStringToUTF8(text.get()) : std::string();
}

std::vector<std::string_view> splitAt(std::string_view text, char separator, std::size_t most)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0; parts.size() < most;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return parts;
}

// The seconds of the first time in the line and the position after the character that follows it.
bool lineTime(std::string_view line, double& seconds, std::size_t& after)
{
    std::string time;
    std::size_t last = 0;
    if (line.empty() || !Get_Next_Movie_Time_in_pStr_v2(line, 0, line.size() - 1, time, last))
        return false;
    if (!SPREADSHEET__Seconds_from_Time_Text(time, seconds))
        return false;
    after = last + 2;
    return true;
}

}  // namespace

bool SPREADSHEET__Read_Transcription_Text(const std::string& bytes, std::vector<SpreadsheetImportedRow>& rows,
                                          SpreadsheetImportRefusal& refusal)
{
    const std::string text = decoded(bytes);
    const std::vector<std::string_view> lines = splitAt(text, '\r', text.size() + 1);
    double seconds = 0;
    std::size_t after = 0;
    const bool timed = lineTime(lines.front(), seconds, after);
    long columns = kTranscriptionColumns;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        ImportedRow row;
        row.timed = timed;
        if (timed) {
            if (!lineTime(line, row.start, after))
                continue;
            line = after < line.size() ? line.substr(after) : std::string_view();
            while (!line.empty() && line.front() == ' ')
                line.remove_prefix(1);
        }
        bool content = timed;
        for (std::string_view field : splitAt(line, '\t', timed ? kTimedFields : kTableFields)) {
            if (field.size() > kTranscriptionImportMaximumFieldBytes) {
                refusal = {"Line **2** of the file '**1**' holds a field longer than 65536 bytes, so nothing was imported.",
                           static_cast<long>(i + 1)};
                return false;
            }
            content = content || !field.empty();
            row.fields.emplace_back(field);
        }
        if (!content)
            continue;
        if (!timed)
            columns = std::max<long>(columns, kTranscriptionColumns + static_cast<long>(row.fields.size()) - 2);
        rows.push_back(std::move(row));
        if (static_cast<long>(rows.size()) * columns > kTranscriptionImportMaximumCells) {
            refusal = {"The file '**1**' holds more cells than a sheet can take (20000); line **2** passes the limit, "
                       "so nothing was imported.",
                       static_cast<long>(i + 1)};
            return false;
        }
    }
    return true;
}

namespace {

// The first column of the type, else the first plain column, else a new column of the width; it
// becomes a column of the type.
SInt32 columnFor(SPREAD_SHEET_class__& sheet, SInt32 type, SInt32 width)
{
    SInt32 column = sheet.Get_First_Column_of_Type(type);
    if (!column)
        column = sheet.Get_First_Column_of_Type(kColumnDefault);
    if (!column) {
        column = sheet.Add_Column(0);
        sheet.Set_Column_Width_to(column, width);
    }
    sheet.Set_Column_Type(column, type);
    return column;
}

// The nth plain column (from 1), adding plain columns 200 wide until it exists.
SInt32 plainColumn(SPREAD_SHEET_class__& sheet, SInt32 n)
{
    while (sheet.Count_Columns_of_Type(kColumnDefault) < n)
        sheet.Set_Column_Width_to(sheet.Add_Column(0), 200);
    return sheet.Get_Nth_Column_of_Type(n, kColumnDefault);
}

void setText(SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 row, const std::string& text)
{
    if (!text.empty())
        sheet.Set_Cell_To_CFString(column, row, utf8(text).get());
}

// Each imported time runs to the next one in its column; the last for ten seconds.
void setEndTimes(SPREAD_SHEET_class__& sheet)
{
    for (SInt32 column = 1; column <= sheet.c_nu_Columns; ++column) {
        for (SInt32 row = 1; row <= sheet.c_nu_Rows; ++row) {
            SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(column, row);
            if (!cell->c_Temp_Flag)
                continue;
            const SPREADSHEET_CELL_class__* below = sheet.Get_CELL_Ptr(column, row + 1);
            cell->editDetails().c_Movie_End = below ? below->details().c_Movie_Start : cell->details().c_Movie_Start + kLastRowLength;
        }
    }
    sheet.Temp_Flags__Set_ALL_Cells_to(0);
}

}  // namespace

void SPREADSHEET__Fill_Imported_Rows(SPREAD_SHEET_class__& sheet, const std::vector<SpreadsheetImportedRow>& rows)
{
    const SInt32 time = columnFor(sheet, kColumnTimeReference, 180);
    const SInt32 speaker = columnFor(sheet, kColumnSpeaker, 100);
    const SInt32 words = columnFor(sheet, kColumnTranscription, 300);
    const SInt32 labels = sheet.Get_First_Column_of_Type(kColumnLabel);
    sheet.Temp_Flags__Set_ALL_Cells_to(0);
    for (const ImportedRow& imported : rows) {
        sheet.Add_Row_to_ALL_columns(1);
        const SInt32 row = sheet.c_nu_Rows;
        const std::size_t count = imported.fields.size();
        setText(sheet, speaker, row, count > 0 ? imported.fields[0] : std::string());
        setText(sheet, words, row, count > 1 ? imported.fields[1] : std::string());
        if (!imported.timed) {
            for (std::size_t f = 2; f < count; ++f)
                setText(sheet, plainColumn(sheet, static_cast<SInt32>(f - 1)), row, imported.fields[f]);
            continue;
        }
        SPREADSHEET_CELL_class__* reference = sheet.Get_CELL_Ptr(time, row);
        reference->c_Movie_Reference = 1;
        reference->editDetails().c_Movie_Start = imported.start;
        reference->editDetails().c_Movie_End = -1.0;
        reference->c_Temp_Flag = 1;
        TXNSetReadOnly(reference->c_Text, true);
        // Label fields become the lines of the row's label cell (plain columns when there is none).
        std::string lines;
        for (std::size_t f = 2; f < count; ++f) {
            if (!labels)
                setText(sheet, plainColumn(sheet, static_cast<SInt32>(f - 1)), row, imported.fields[f]);
            else if (!imported.fields[f].empty())
                lines += (lines.empty() ? "" : "\n") + imported.fields[f];
        }
        if (labels)
            setText(sheet, labels, row, lines);
    }
    sheet.Delete_Rows_with_no_content();
    sheet.Delete_Columns_with_no_content();
    setEndTimes(sheet);
}

namespace {

void titleImported(SPREAD_SHEET_class__& sheet, const std::string& path)
{
    const auto imported = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("Imported")));
    CFStringRef title = CFStringCreateWithUTF8(std::filesystem::path(path).stem().string() + " - " +
                                               CFStringToUTF8(imported.get()));
    Create_Unique_Window_Name(title);
    std::ignore = SetWindowTitleWithCFString(sheet.window_ref, title);
    if (title)
        CFRelease(title);
}

}  // namespace

SInt32 Open_and_Import_TRANSCRIPTION_A_data()
{
    const auto prompt = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("Import transcript")));
    const std::string path = NAVIGATION_SERVICES__Choose_File_Path(CFStringToUTF8(prompt.get()), 0);
    if (!path.empty())
        Open_and_Import_TRANSCRIPTION_A_data(path);
    return 0;
}

SInt32 Open_and_Import_TRANSCRIPTION_A_data(const std::string& path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    std::string bytes;
    const platform::FileReadFailure failure = platform::readRegularFile(path, kTranscriptionImportMaximumBytes, bytes);
    if (failure == platform::FileReadFailure::tooLarge) {
        tell({"The file '**1**' is larger than 8 MB, so nothing was imported."}, name);
        return -1;
    }
    if (failure != platform::FileReadFailure::none) {
        const auto error = utf8(std::to_string(platform::errorNumberOf(failure)));
        spreadsheetServices().logImportFailure(
            utf8("cannot open " + name + ": error " + std::to_string(platform::errorNumberOf(failure))).get());
        SPREADSHEET__Message("Cannot open file '**1**'.  Error: **2**.", utf8(name).get(), error.get());
        return -1;
    }
    if (bytes.size() <= 4) {
        tell({"File does not contain any data."}, name);
        return -1;
    }
    std::vector<ImportedRow> rows;
    Refusal refusal;
    if (!SPREADSHEET__Read_Transcription_Text(bytes, rows, refusal)) {
        tell(refusal, name);
        return -1;
    }
    WindowRef window = Create_New_MULTICELL_Window(0, 0, Rect{0, 0, 0, 0}, 0, 1, KQSpreadsheetType_Transcription, 0);
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
    if (!sheet)
        return -1;
    titleImported(*sheet, path);
    SPREADSHEET__Fill_Imported_Rows(*sheet, rows);
    sheet->c_Dirty = 1;
    sheet->Recalculate_Running_Sums();
    sheet->COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    return 0;
}
