// The transcript export and the tab-separated export of sheets.
#include "movie_reference.h"
#include "sheet_text_files.h"
#include "spread_sheet.h"

#include "core/input_state.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/controls/prompt.h"
#include "ui/translation.h"

#include <charconv>

namespace {

constexpr char kTab = '\t';
constexpr char kReturn = '\r';

std::string translatedUTF8(const char* english)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    const auto translated = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(text.get()));
    return CFStringToUTF8(translated.get());
}

std::string windowTitle(WindowRef window)
{
    CFStringRef title = nullptr;
    std::ignore = CopyWindowTitleAsCFString(window, &title);
    const auto held = CFRef<CFStringRef>::adopt(title);
    return CFStringToUTF8(held.get());
}

bool writeWhole(const std::string& path, const std::string& bytes)
{
    const auto data = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
    return platform::writeDataToFileAtomically(data.get(), path);
}

// A cell's text for the transcript: a line break inside it becomes LF, so that the cell keeps to
// its line; one that ends the text is written as CR.
std::string transcriptField(const SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 row)
{
    const auto text = CFRef<CFStringRef>::adopt(sheet.Get_Cell_as_cfString(column, row));
    std::string field = CFStringToUTF8(text.get());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\r' || field[i] == '\n')
            field[i] = i + 1 == field.size() ? kReturn : '\n';
    }
    return field;
}

// The row's line, or "" for a row without a movie reference. Taken cells are flagged.
std::string transcriptLine(SPREAD_SHEET_class__& sheet, SInt32 row)
{
    const SInt32 time_column = sheet.Get_First_Column_of_Type(kColumnTimeReference);
    const SInt32 reference = Is_cell_a_MOVIE_Reference(sheet, time_column, row)
                                 ? time_column
                                 : Get_Column_of_First_MOVIE_Reference_cell_In_Row(sheet, row);
    if (!reference)
        return {};
    const auto take = [&sheet, row](SInt32 column) {
        if (SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(column, row))
            cell->c_Temp_Flag = 1;
    };
    take(reference);
    std::string line = SPREADSHEET__Time_Text(sheet.Get_CELL_Ptr(reference, row)->details().c_Movie_Start) + kTab;
    if (const SInt32 speaker = sheet.Get_First_Unflagged_Column_of_Type_or_Unflagged_blank_column_in_ROW(kColumnSpeaker, row)) {
        line += transcriptField(sheet, speaker, row);
        take(speaker);
    }
    line += kTab;
    std::string words;
    if (const SInt32 transcription =
            sheet.Get_First_Unflagged_Column_of_Type_or_Unflagged_blank_column_in_ROW(kColumnTranscription, row)) {
        words = transcriptField(sheet, transcription, row);
        take(transcription);
    }
    line += words;
    if (words.empty() || words.back() != kTab)
        line += kTab;
    for (SInt32 column = 1; column <= sheet.c_nu_Columns; ++column) {
        const SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(column, row);
        if (!cell || cell->c_Temp_Flag || !cell->cell_has_Text())
            continue;
        const std::string other = transcriptField(sheet, column, row);
        take(column);
        line += other;
        if (column != sheet.c_nu_Columns && other.back() != kTab)
            line += kTab;
    }
    return line + kReturn;
}

// Ten decimals whatever the locale.
std::string fixedTen(double value)
{
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 10);
    return end.ec == std::errc() ? std::string(text, end.ptr) : std::string("0.0000000000");
}

void appendUTF8(CFMutableStringRef text, const std::string& utf8)
{
    const auto piece = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
    CFStringAppend(text, piece.get());
}

}  // namespace

// ---- Transcript ----

std::string SPREADSHEET__Transcript_Text(SPREAD_SHEET_class__& sheet)
{
    sheet.Temp_Flags__Set_ALL_Cells_to(0);
    std::string text;
    for (SInt32 row = 1; row <= sheet.c_nu_Rows; ++row)
        text += transcriptLine(sheet, row);
    sheet.Temp_Flags__Set_ALL_Cells_to(0);
    return text + kReturn;
}

SInt32 Save_Exported_Data(SPREAD_SHEET_class__& sheet, const std::string& path)
{
    if (path.empty())
        return -1;
    const char* missing = nullptr;
    if (!sheet.Get_First_Column_of_Type(kColumnTimeReference))
        missing = "Cannot find a time reference column.";
    else if (!sheet.Get_First_Column_of_Type(kColumnSpeaker) && !sheet.Get_First_Column_of_Type(kColumnCode))
        missing = "Cannot find a speaker column.";
    else if (!sheet.Get_First_Column_of_Type(kColumnTranscription))
        missing = "Cannot find a transcription column.";
    if (missing) {
        SPREADSHEET__Message(missing);
        return -1;
    }
    if (!writeWhole(path, SPREADSHEET__Transcript_Text(sheet))) {
        SPREADSHEET__Message("Error writing file.");
        return -2;
    }
    return 0;
}

SInt32 Export_spreadsheet_data_as_text()
{
    if (Option_Key()) {
        KQExportsImportsSpreadSheet::export_front_spreadsheet_as_text();
        return 0;
    }
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(SPREADSHEET__Front_Visible_Window());
    if (!sheet) {
        SPREADSHEET__Message("Cannot find a statistical window.");
        return -1;
    }
    const std::string title = windowTitle(sheet->window_ref);
    platform::SavePanelRequest request;
    request.title = translatedUTF8("Export");
    request.message = translatedUTF8("Export") + " '" + title + "'.";
    request.proposedName = title + ".txt";
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
    if (!answer.confirmed || answer.path.empty())
        return -1;
    return Save_Exported_Data(*sheet, answer.path);
}

// ---- Tab-separated text ----

CFMutableStringRef KQExportsImportsSpreadSheet::get_column_Names(const SPREAD_SHEET_class__& sheet)
{
    CFMutableStringRef line = CFStringCreateMutable(nullptr, 0);
    for (SInt32 column = 1; column <= sheet.c_nu_Columns; ++column) {
        const SPREADSHEET_COLUMN_class__* col = sheet.Get_COLUMN_Ptr(column);
        const auto title = CFRef<CFStringRef>::adopt(col->c_Title_Text[0] ? sheet.Get_Column_Title(column) : nullptr);
        CFStringAppend(line, title ? title.get() : CFSTR(" "));
        CFStringAppend(line, CFSTR("\t"));
    }
    CFStringAppend(line, CFSTR("\r"));
    return line;
}

CFMutableStringRef KQExportsImportsSpreadSheet::get_TAB_delimited_string_for_row(const SPREAD_SHEET_class__& sheet,
                                                                                SInt32 row)
{
    CFMutableStringRef line = CFStringCreateMutable(nullptr, 0);
    for (SInt32 column = 1; column <= sheet.c_nu_Columns; ++column) {
        const SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(column, row);
        if (!cell)
            continue;
        if (cell->c_Movie_Reference) {
            appendUTF8(line, translatedUTF8("(Time reference) ") + fixedTen(cell->details().c_Movie_Start) + " " +
                                 fixedTen(cell->details().c_Movie_End) + " " + cell->details().c_Movie_Path);
        } else {
            const auto text = CFRef<CFStringRef>::adopt(sheet.Get_Cell_as_cfString(column, row));
            CFStringAppend(line, text && CFStringGetLength(text.get()) > 0 ? text.get() : CFSTR(" "));
        }
        CFStringAppend(line, CFSTR("\t"));
    }
    CFStringAppend(line, CFSTR("\r"));
    return line;
}

CFMutableStringRef KQExportsImportsSpreadSheet::get_spreadsheet_as_mutable_TAB_delimited_str(WindowRef window)
{
    const SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
    if (!sheet)
        return nullptr;
    CFMutableStringRef text = get_column_Names(*sheet);
    for (SInt32 row = 1; row <= sheet->c_nu_Rows; ++row) {
        const auto line = CFRef<CFMutableStringRef>::adopt(get_TAB_delimited_string_for_row(*sheet, row));
        CFStringAppend(text, line.get());
    }
    return text;
}

void KQExportsImportsSpreadSheet::export_front_spreadsheet_as_text()
{
    const auto text = CFRef<CFMutableStringRef>::adopt(
        get_spreadsheet_as_mutable_TAB_delimited_str(SPREADSHEET__Front_Visible_Window()));
    if (!text) {
        SPREADSHEET__Message("Cannot find a statistical window.");
        return;
    }
    save_string(text.get());
}

bool KQExportsImportsSpreadSheet::save_string(CFStringRef text)
{
    platform::SavePanelRequest request;
    request.title = translatedUTF8("Save transcription");
    request.proposedName = translatedUTF8("Transcription");
    request.requiredExtension = "txt";
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
    if (!answer.confirmed || answer.path.empty())
        return false;
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text->characters()) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    if (!writeWhole(answer.path, bytes)) {
        SPREADSHEET__Message("Error writing file.");
        return false;
    }
    return true;
}
