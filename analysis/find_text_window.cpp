#include "analysis/find_text_window.h"

#include "analysis/spreadsheet/spread_sheet.h"
#include "core/input_state.h"
#include "core/translation.h"
#include "platform/appkit/prompt.h"

#include <string>

namespace {

enum DialogControl : std::size_t {
    kQueryControl,
    kGenerateResults,
    kCaseSensitive,
    kWholeWord,
    kUnderline,
    kBold,
    kAutoClear,
    kRowsBefore,
    kRowsAfter,
    kControlCount,
};
constexpr int kFindButton = 0;
constexpr SInt32 kMostRowsAround = 20;

std::string translated(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, nullptr));
}

std::u16string translatedKeyword(CFStringRef keyword)
{
    return KQTranslate(keyword, nullptr)->characters();
}

bool isSeparator(char16_t c)
{
    return c < 256 && Is_Char_a_Valid_Word_Separator(static_cast<UInt8>(c));
}

CFRef<CFStringRef> string16(const std::u16string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
        nullptr, reinterpret_cast<const UniChar*>(text.data()), static_cast<CFIndex>(text.size())));
}

std::vector<WindowRef> sheetWindows()
{
    std::vector<WindowRef> windows;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
        if (SPREAD_SHEET_class__::of(window))
            windows.push_back(window);
    return windows;
}

bool hasMarkedRow(const SPREAD_SHEET_class__& sheet, SInt32 row)
{
    for (SInt32 column = 1; column <= sheet.c_nu_Columns; ++column)
        if (sheet.Get_CELL_Ptr(column, row)->c_Marked_For_Play > 0)
            return true;
    return false;
}

SInt32 markedRows(const SPREAD_SHEET_class__& sheet)
{
    SInt32 rows = 0;
    for (SInt32 row = 1; row <= sheet.c_nu_Rows; ++row)
        rows += hasMarkedRow(sheet, row);
    return rows;
}

platform::AccessoryControl checkBox(CFStringRef title, bool on)
{
    platform::AccessoryControl box;
    box.kind = platform::AccessoryControl::Kind::checkBox;
    box.label = translated(title);
    box.choice = on;
    return box;
}

platform::AccessoryControl rowsPopUp(CFStringRef title, SInt32 rows)
{
    platform::AccessoryControl popUp;
    popUp.kind = platform::AccessoryControl::Kind::popUp;
    popUp.label = translated(title);
    for (SInt32 n = 0; n <= kMostRowsAround; ++n)
        popUp.items.push_back(std::to_string(n));
    popUp.choice = rows;
    return popUp;
}

}  // namespace

std::vector<Parsed_Words_class> Parse_Find_String(const std::u16string& text)
{
    std::vector<Parsed_Words_class> words;
    const auto ends_word = [](char16_t c) { return c == u' ' || c < 14; };
    std::u16string word;
    bool quoted = false;
    bool in_word = false;
    const auto finish = [&] {
        if (in_word && !word.empty()) {
            Parsed_Words_class parsed;
            parsed.word = string16(word);
            words.push_back(std::move(parsed));
        }
        word.clear();
        in_word = false;
    };
    for (char16_t c : text) {
        if (c == u'"') {
            quoted = !quoted;
            in_word = true;
            continue;
        }
        if (!quoted && ends_word(c)) {
            finish();
            continue;
        }
        word += c;
        in_word = true;
    }
    finish();
    return words;
}

std::u16string FIND_TEXT__Pad_Keywords(std::u16string text)
{
    for (CFStringRef keyword : {CFSTR("<NOT>"), CFSTR("<AND>")}) {
        const std::u16string token = translatedKeyword(keyword);
        const auto source = string16(text);
        std::vector<CFIndex> starts;
        CFRange match{};
        for (CFIndex from = 0; from < static_cast<CFIndex>(text.size()) &&
                               CFStringFindWithOptions(source.get(), string16(token).get(),
                                                       CFRangeMake(from, static_cast<CFIndex>(text.size()) - from),
                                                       kCFCompareCaseInsensitive, &match);
             from = match.location + match.length)
            starts.push_back(match.location);
        // From the last to the first, so that the earlier places stay where they were found.
        for (auto at = starts.rbegin(); at != starts.rend(); ++at) {
            const std::size_t start = static_cast<std::size_t>(*at);
            const std::size_t end = start + token.size();
            if (end < text.size() && !isSeparator(text[end]))
                text.insert(end, 1, u' ');
            if (start > 0 && !isSeparator(text[start - 1]))
                text.insert(start, 1, u' ');
        }
    }
    return text;
}

void FIND_TEXT__Clear_Colour_from_all_spreadsheets(const FindTextOptions& options)
{
    for (WindowRef window : sheetWindows()) {
        SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
        sheet->Clear_Colour_Underline_etc_from_all_Cells(options.underline, options.bold);
        sheet->Draw_Content_();
    }
}

SInt32 FIND_TEXT__Do_FIND(const std::u16string& query, const FindTextOptions& options)
{
    if (options.auto_clear)
        FIND_TEXT__Clear_Colour_from_all_spreadsheets(options);
    std::vector<Parsed_Words_class> words = Parse_Find_String(FIND_TEXT__Pad_Keywords(query));
    const std::vector<WindowRef> windows = sheetWindows();
    for (WindowRef window : windows) {
        if (Escape_Key())
            break;
        SPREAD_SHEET_class__::of(window)->Find_and_Colour_Parsed_Text_and_mark_CELL_for_PLAY(
            static_cast<long>(words.size()), words.data(), options.colour, !options.case_sensitive, options.whole_word,
            options.underline, options.bold);
    }
    SInt32 rows = 0;
    WindowRef results = nullptr;
    for (WindowRef window : windows) {
        if (options.generate_results && Escape_Key())
            break;
        SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
        const SInt32 found = markedRows(*sheet);
        rows += found;
        if (!options.generate_results || found == 0)
            continue;
        if (!results)
            results = Create_New_MULTICELL_Window(0, 0, Rect{0, 0, 0, 0}, 0, 1, sheet->c_Variation, 1);
        sheet->Expand_Rows_Marked_for_PLAYING(options.rows_before, options.rows_after);
        SPREADSHEET__Copy_Rows_with_any_cell_marked_for_PLAYing_to_find_output(window, results);
    }
    if (SPREAD_SHEET_class__* output = SPREAD_SHEET_class__::of(results)) {
        for (SInt32 column = 1; column <= output->c_nu_Columns; ++column)
            output->Set_Can_search_flag(column, 0);
        output->COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    }
    if (results)
        SelectWindow(results);
    if (rows == 0)
        SPREADSHEET__Message("No text found.");
    for (WindowRef window : windows) {
        SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
        if (!sheet)
            continue;
        if (!options.generate_results)
            sheet->Scroll_into_view_next_Marked_for_play_cell_flagged_by_Find();
        sheet->Draw_Content_();
    }
    return rows;
}

void Create_new_Find_Text_Window()
{
    static FindTextOptions options;
    static std::string query;
    platform::Alert alert;
    alert.messageText = translated(CFSTR("Find text"));
    alert.informativeText = translated(CFSTR("Words and \"quoted phrases\"; <AND> joins words, <NOT> excludes one."));
    alert.buttons = {translated(CFSTR("Find")), translated(CFSTR("Cancel"))};
    alert.style = platform::AlertStyle::informational;
    alert.accessory.resize(kControlCount);
    alert.accessory[kQueryControl].kind = platform::AccessoryControl::Kind::textField;
    alert.accessory[kQueryControl].label = translated(CFSTR("Find:"));
    alert.accessory[kQueryControl].text = query;
    alert.accessory[kGenerateResults] = checkBox(CFSTR("generate results"), options.generate_results);
    alert.accessory[kCaseSensitive] = checkBox(CFSTR("case sensitive"), options.case_sensitive);
    alert.accessory[kWholeWord] = checkBox(CFSTR("whole word"), options.whole_word);
    alert.accessory[kUnderline] = checkBox(CFSTR("underline"), options.underline);
    alert.accessory[kBold] = checkBox(CFSTR("bold"), options.bold);
    alert.accessory[kAutoClear] = checkBox(CFSTR("auto clear"), options.auto_clear);
    alert.accessory[kRowsBefore] = rowsPopUp(CFSTR("Rows before"), options.rows_before);
    alert.accessory[kRowsAfter] = rowsPopUp(CFSTR("Rows after"), options.rows_after);
    const platform::AlertAnswer answer = platform::prompts().runAlertWithAccessory(alert);
    if (answer.button != kFindButton || answer.accessory.size() != kControlCount)
        return;
    const auto& values = answer.accessory;
    query = values[kQueryControl].text;
    options.generate_results = values[kGenerateResults].choice != 0;
    options.case_sensitive = values[kCaseSensitive].choice != 0;
    options.whole_word = values[kWholeWord].choice != 0;
    options.underline = values[kUnderline].choice != 0;
    options.bold = values[kBold].choice != 0;
    options.auto_clear = values[kAutoClear].choice != 0;
    options.rows_before = values[kRowsBefore].choice;
    options.rows_after = values[kRowsAfter].choice;
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(query));
    if (text && CFStringGetLength(text.get()) > 0)
        FIND_TEXT__Do_FIND(text->characters(), options);
}
