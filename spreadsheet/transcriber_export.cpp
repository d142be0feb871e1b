#include "spreadsheet/transcriber_export.h"

#include "spreadsheet/spread_sheet.h"

#include "core/text/translation.h"
#include "core/window_types.h"
#include "core/window_calls.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/file_data.h"
#include "ui/windows/front_windows.h"
#include "ui/interface_helpers.h"
#include "ui/dialogs/messages.h"
#include "ui/translation.h"
#include "ui/dialogs/file_dialog_utilities.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kTranscriberLanguages[][2] = {
    {"[E]", "English"}, {"[C]", "Chinese"}, {"[M]", "Malay"}, {"[H]", "Hindi"},
    {"[T]", "Tamil"},   {"[U]", "Unknown"}, {"[L]", "Localised"},
};

std::string transcriberEscaped(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string transcriberEvent(const std::string& description, const char* type, const char* extent)
{
    return "\n<Event desc=\"" + description + "\" type=\"" + type + "\" extent=\"" + extent + "\"/>\n";
}

std::string transcriberTimeText(double seconds)
{
    return CFStringToUTF8(CFRef<CFStringRef>::adopt(double_to_CFStr_removing_trailing_zeros(seconds)).get());
}

std::string transcriberCellText(const SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 row)
{
    return CFStringToUTF8(CFRef<CFStringRef>::adopt(sheet.Get_Cell_as_cfString(column, row)).get());
}

std::string transcriberTitleOf(const SPREAD_SHEET_class__& sheet, SInt32 column)
{
    return CFStringToUTF8(CFRef<CFStringRef>::adopt(sheet.Get_Column_Title(column)).get());
}

bool transcriberHasColumn(const SPREAD_SHEET_class__& sheet, const char* title)
{
    for (SInt32 column = 1; column <= sheet.c_nu_Columns; ++column)
        if (transcriberTitleOf(sheet, column) == title)
            return true;
    return false;
}

std::string transcriberTurn(const TranscriberRow& row)
{
    std::string speakers;
    for (const std::string& speaker : row.speakers)
        speakers += (speakers.empty() ? "" : " ") + speaker;
    std::string turn = "<Turn speaker=\"" + transcriberEscaped(speakers) + "\" startTime=\"" +
                       transcriberEscaped(row.times[0]) + "\" endTime=\"" + transcriberEscaped(row.times[1]) + "\">\n" +
                       "<Sync time=\"" + transcriberEscaped(row.times[0]) + "\"/>\n";
    bool languageMet = false;
    for (std::size_t j = 0; j < row.transcriptions.size(); ++j) {
        if (row.transcriptions.size() > 1)
            turn += "<Who nb=\"" + std::to_string(j + 1) + "\"/>\n";
        turn += transcriberExport::convertText(row.transcriptions[j], languageMet) + "\n";
    }
    return turn + "</Turn>\n";
}

}  // namespace

const std::vector<TranscriberSymbol>& Transcriber_Event_Symbols()
{
    static const std::vector<TranscriberSymbol> symbols = {
        {"ENT001", "%%", "voice", "instantaneous"},        {"ENT001", "%", "voice", "instantaneous"},
        {"ENT002", "##", "voice", "instantaneous"},        {"ENT003", "*CHORUS*", "voice", "instantaneous"},
        {"ENT005", "\\$\\$", "voice", "instantaneous"},    {"ENT005", "$$", "voice", "instantaneous"},
        {"ENT004", "\\$", "voice", "instantaneous"},       {"ENT004", "$", "voice", "instantaneous"},
        {"ENT006", "[$]", "voice", "instantaneous"},       {"ENT007", "[V]", "voice", "instantaneous"},
        {"ENT008", "(O)", "voice", "instantaneous"},       {"ENT009", "()", "voice", "instantaneous"},
        {"ENT010", "( )", "voice", "instantaneous"},       {"ENT010", "(  )", "voice", "instantaneous"},
        {"ENT010", "(   )", "voice", "instantaneous"},     {"ENT010", "(    )", "voice", "instantaneous"},
        {"ENT011", "&lt;MS:", "voice", "instantaneous"},   {"ENT012", "&lt;FS:", "voice", "instantaneous"},
        {"ENT013", "&lt;US:", "voice", "instantaneous"},   {"ENT014", "&lt;TV:", "voice", "instantaneous"},
        {"ENT015", "&gt;", "voice", "instantaneous"},      {"ENT018", "==", "temporal", "instantaneous"},
        {"ENT019", "=", "temporal", "instantaneous"},      {"ENT020", "(.)", "temporal", "instantaneous"},
        {"ENT021", "(..)", "temporal", "instantaneous"},   {"ENT023", ":::", "temporal", "instantaneous"},
        {"ENT023", "::", "temporal", "instantaneous"},     {"ENT022", ":", "temporal", "instantaneous"},
        {"ENT024", "....", "temporal", "instantaneous"},   {"ENT024", "...", "voice", "instantaneous"},
        {"ENT025", "?", "intonation", "instantaneous"},    {"ENT026", ".", "intonation", "instantaneous"},
        {"ENT027", "\\\\", "intonation", "instantaneous"}, {"ENT028", "/", "intonation", "instantaneous"},
        {"ENT029", ",", "intonation", "instantaneous"},    {"ENT030", "^^", "intonation", "instantaneous"},
        {"ENT030", "^", "intonation", "instantaneous"},    {"ENT031", "[E]", "codeswitching", "begin"},
        {"ENT032", "[E]", "codeswitching", "end"},         {"ENT033", "[C]", "codeswitching", "begin"},
        {"ENT034", "[C]", "codeswitching", "end"},         {"ENT035", "[M]", "codeswitching", "begin"},
        {"ENT036", "[M]", "codeswitching", "end"},         {"ENT037", "[H]", "codeswitching", "begin"},
        {"ENT038", "[H]", "codeswitching", "end"},         {"ENT039", "[T]", "codeswitching", "begin"},
        {"ENT040", "[T]", "codeswitching", "end"},         {"ENT041", "[U]", "codeswitching", "begin"},
        {"ENT042", "[U]", "codeswitching", "end"},         {"ENT043", "[L]", "codeswitching", "begin"},
        {"ENT044", "[L]", "codeswitching", "end"},         {"ENT045", "((", "temporal", "instantaneous"},
        {"ENT046", "))", "temporal", "instantaneous"},     {"ENT016", "[", "temporal", "instantaneous"},
        {"ENT017", "]", "temporal", "instantaneous"},
    };
    return symbols;
}

SInt32 transcriberExport::extractInformationFromSpreadsheetWindowIntoArrayOfArrays(const SPREAD_SHEET_class__& sheet,
                                                                                 std::vector<TranscriberRow>& rows)
{
    const char* problem = sheet.c_nu_Rows < 1       ? "There are no rows in the spreadsheet window to export."
                        : sheet.c_nu_Columns < 3    ? "A spreadsheet window must have at least 3 columns to be exported."
                        : !transcriberHasColumn(sheet, "Time reference") ? "Could not find a Time Reference Column"
                        : !transcriberHasColumn(sheet, "Speaker")        ? "Could not find a Speaker Column"
                        : !transcriberHasColumn(sheet, "Transcription")  ? "Could not find a Transcription Column"
                                                                         : nullptr;
    if (problem) {
        Msg_cf(KQTranslate(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(problem)).get(), nullptr));
        return 1;
    }
    rows.clear();
    for (SInt32 r = 1; r <= sheet.c_nu_Rows; ++r) {
        TranscriberRow row;
        for (SInt32 column = 1; column <= sheet.c_nu_Columns; ++column) {
            const std::string title = transcriberTitleOf(sheet, column);
            if (title == "Time reference") {
                const SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(column, r);
                row.times.push_back(transcriberTimeText(cell ? cell->details().c_Movie_Start : 0));
                row.times.push_back(transcriberTimeText(cell ? cell->details().c_Movie_End : 0));
            } else if (title == "Speaker" || title == "Transcription") {
                if (std::string text = transcriberCellText(sheet, column, r); !text.empty())
                    (title == "Speaker" ? row.speakers : row.transcriptions).push_back(std::move(text));
            }
        }
        rows.push_back(std::move(row));
    }
    return 0;
}

void transcriberExport::createArrayOfSubstitutedNames(std::vector<std::string>& names, std::vector<std::string>& ids,
                                                      std::vector<TranscriberRow>& rows)
{
    for (TranscriberRow& row : rows)
        for (std::string& speaker : row.speakers) {
            if (speaker.empty())
                continue;
            const auto found = std::find(names.begin(), names.end(), speaker);
            if (found != names.end()) {
                speaker = ids[static_cast<std::size_t>(found - names.begin())];
                continue;
            }
            names.push_back(speaker);
            ids.push_back("spk" + std::to_string(ids.size() + 1));
            speaker = ids.back();
        }
}

std::string transcriberExport::convertText(const std::string& text, bool& language_met)
{
    const auto& symbols = Transcriber_Event_Symbols();
    std::string out;
    std::size_t last = 0;
    const auto writePending = [&](std::size_t p) {
        if (p > last)
            out += transcriberEscaped(text.substr(last, p - last));
    };
    for (std::size_t p = 0; p < text.size();) {
        bool matched = false;
        for (const TranscriberSymbol& symbol : symbols)
            if (text.compare(p, std::strlen(symbol.code), symbol.code) == 0) {
                writePending(p);
                out += transcriberEvent(symbol.description, symbol.type, symbol.extent);
                p += std::strlen(symbol.code);
                last = p;
                matched = true;
                break;
            }
        if (matched)
            continue;
        for (const TranscriberSymbol& symbol : symbols) {
            const std::string description = symbol.description;
            if (text.compare(p, description.size(), description) != 0)
                continue;
            writePending(p);
            std::string shown = description;
            const char* extent = symbol.extent;
            for (const auto& [marker, language] : kTranscriberLanguages)
                if (description == marker) {
                    shown = language;
                    extent = language_met ? "end" : "begin";
                    language_met = true;
                }
            out += transcriberEvent(shown, symbol.type, extent);
            p += description.size();
            last = p;
            matched = true;
            break;
        }
        if (!matched)
            ++p;
    }
    writePending(text.size());
    return out;
}

std::string transcriberExport::transfer_quenby_data_from_array_of_arrays_into_xml(std::vector<TranscriberRow> rows,
                                                                                 const std::string& title)
{
    std::vector<std::string> names;
    std::vector<std::string> ids;
    createArrayOfSubstitutedNames(names, ids, rows);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE Trans SYSTEM \"trans-13.dtd\">\n";
    xml += "<Trans scribe=\"Ev\" audio_filename=\"" + std::string(title.empty() ? "" : "Transcription") +
           "\" version=\"12\" version_date=\"000000\"><Speakers>\n";
    for (std::size_t i = 0; i < names.size(); ++i)
        xml += "<Speaker id=\"" + transcriberEscaped(ids[i]) + "\" name=\"" + transcriberEscaped(names[i]) +
               "\" check=\"no\" dialect=\"native\" accent=\"\" scope=\"local\"/>\n";
    xml += "</Speakers>\n<Episode>\n<Section type=\"class\" startTime=\"0\" endTime=\"3117.682\">\n";
    for (const TranscriberRow& row : rows)
        if (row.times.size() >= 2 && !row.speakers.empty() && !row.transcriptions.empty() && !row.times[0].empty() &&
            !row.times[1].empty())
            xml += transcriberTurn(row);
    return xml + "</Section>\n</Episode>\n</Trans>\n";
}

SInt32 Export_XML_Transcriber()
{
    const SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(Front_Window_Of_Type(SPREAD_SHEET_WINDOW));
    if (!sheet) {
        MSG_trans(PSTR("Please open an Quenby Spreadsheet window."));
        return 0;
    }
    std::vector<TranscriberRow> rows;
    if (transcriberExport::extractInformationFromSpreadsheetWindowIntoArrayOfArrays(*sheet, rows) != 0)
        return 0;
    CFStringRef shown = nullptr;
    std::ignore = CopyWindowTitleAsCFString_(sheet->window_ref, &shown);
    const std::string title = CFStringToUTF8(CFRef<CFStringRef>::adopt(shown).get());
    const std::string xml = transcriberExport::transfer_quenby_data_from_array_of_arrays_into_xml(rows, title);
    platform::SavePanelRequest request;
    request.title = CFStringToUTF8(KQTranslate(CFSTR("Export Transcription File"), nullptr));
    request.proposedName = title.empty() ? std::string() : title + ".xml";
    request.requiredExtension = "xml";
    FILE_DIALOG__Start_Older_Dialog(request);
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
    if (!answer.confirmed || answer.path.empty())
        return 0;
    const std::string path = answer.path.ends_with(".xml") ? answer.path : answer.path + ".xml";
    const auto data = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(xml.data()), static_cast<CFIndex>(xml.size())));
    if (!platform::writeDataToFileAtomically(data.get(), path))
        Msg_cf(KQTranslate(CFSTR("Error writing file."), nullptr));
    return 0;
}
