// Finding the words of a query in the searchable cells of a sheet: occurrences coloured (and
// underlined and bold when asked), cells counted as marked for play, marked rows widened, copied to
// a find output and stepped through.
#include "spreadsheet/find_text_window.h"
#include "movie_reference.h"
#include "spread_sheet.h"

#include "core/input_state.h"
#include "core/text/styled_text_objects.h"
#include "core/text/translation.h"
#include "ui/keyboard_focus.h"

#include <vector>

namespace {

enum : SInt32 {
    kWordPlain = 0,
    kWordExcluded = 1,
    kWordAndOperand = 2,
    kWordAnd = 3,
    kWordNot = 20,
};

// The start of every occurrence of the word, left to right, none overlapping.
std::vector<CFRange> occurrences(CFStringRef text, CFStringRef word, CFOptionFlags options)
{
    std::vector<CFRange> found;
    const CFIndex length = CFStringGetLength(text);
    CFRange match{};
    for (CFIndex from = 0; from < length &&
                           CFStringFindWithOptions(text, word, CFRangeMake(from, length - from), options, &match);) {
        found.push_back(match);
        from = match.location + std::max<CFIndex>(1, match.length);
    }
    return found;
}

bool isKeyword(CFStringRef word, CFStringRef keyword)
{
    return word && keyword &&
           CFStringCompare(word, keyword, kCFCompareCaseInsensitive | kCFCompareDiacriticInsensitive) == kCFCompareEqualTo;
}

}  // namespace

SInt32 Is_Char_a_Valid_Word_Separator(UInt8 character)
{
    switch (character) {
    case 9:
    case 10:
    case 11:
    case 13:
    case 32:
    case 44: return 1;
    default: return 0;
    }
}

SInt32 Does_this_look_like_a_whole_word(long start, long end, const std::u16string& text)
{
    const long length = static_cast<long>(text.size());
    if (text.empty() || start >= end || start < 0 || end <= 0 || end > length)
        return 0;
    const auto separator = [](char16_t c) { return c < 256 && Is_Char_a_Valid_Word_Separator(static_cast<UInt8>(c)); };
    const auto at = [&text](long i) { return text[static_cast<std::size_t>(i)]; };
    const bool bounded_start = start == 0 || separator(at(start - 1)) || at(start) == u' ';
    const bool full_stop_ends =
        end < length && at(end) == u'.' && (end + 1 == length || at(end + 1) < u'0' || at(end + 1) > u'9');
    const bool bounded_end = end == length || separator(at(end)) || full_stop_ends || (end >= 2 && at(end - 1) == u' ');
    return bounded_start && bounded_end ? 1 : 0;
}

SInt32 SPREAD_SHEET_class__::Mark_Word_in_Cell(SInt32 column, SInt32 row, CFStringRef word, CFOptionFlags options,
                                               SInt32 whole_word, const RGBColor& colour, SInt32 underline, SInt32 bold)
{
    SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    if (!word || CFStringGetLength(word) == 0 || !cell || TXNIsEmpty(cell->c_Text))
        return 0;
    const auto text = CFRef<CFStringRef>::adopt(Get_CFString_from_TXNObject(cell->c_Text));
    const std::vector<CFRange> found = occurrences(text.get(), word, options);
    if (Escape_Key())
        return 0;
    const std::u16string& characters = TXNText(cell->c_Text);
    for (const CFRange& match : found) {
        if (Escape_Key())
            continue;
        if (whole_word && !Does_this_look_like_a_whole_word(match.location, match.location + match.length, characters))
            continue;
        if (cell->c_Marked_For_Play < 0)
            continue;
        ++cell->c_Marked_For_Play;
        TXNAddRangeStyle(cell->c_Text, {match.location, match.location + match.length, true, colour, underline != 0,
                                        bold != 0});
    }
    return 0;
}

SInt32 SPREAD_SHEET_class__::Does_Cell_contain(SInt32 column, SInt32 row, CFStringRef word, CFOptionFlags options,
                                               SInt32 whole_word)
{
    const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    if (!word || CFStringGetLength(word) == 0 || !cell || TXNIsEmpty(cell->c_Text))
        return 0;
    const auto text = CFRef<CFStringRef>::adopt(Get_CFString_from_TXNObject(cell->c_Text));
    for (const CFRange& match : occurrences(text.get(), word, options)) {
        if (!whole_word ||
            Does_this_look_like_a_whole_word(match.location, match.location + match.length, TXNText(cell->c_Text)))
            return 1;
    }
    return 0;
}

SInt32 SPREAD_SHEET_class__::Find_and_Colour_Parsed_Text_and_mark_CELL_for_PLAY(long n, Parsed_Words_class* words,
                                                                              const RGBColor& colour, SInt32 ignore_case,
                                                                              SInt32 whole_word, SInt32 underline,
                                                                              SInt32 bold)
{
    for (auto& column : c_Columns)
        for (auto& cell : column->c_Cells)
            cell->c_Marked_For_Play = 0;
    if (n <= 0 || !words)
        return 0;
    const CFOptionFlags options = ignore_case ? kCFCompareCaseInsensitive : 0;
    const auto and_keyword = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("<AND>")));
    const auto not_keyword = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("<NOT>")));
    const auto word = [words](long i) { return words[i].word.get(); };
    for (long i = 0; i < n; ++i)
        words[i].state = kWordPlain;
    for (long j = 0; j < n; ++j) {
        if (!isKeyword(word(j), and_keyword.get()))
            continue;
        words[j].state = kWordAnd;
        if (j + 1 < n)
            words[j + 1].state = kWordAndOperand;
        if (j > 0)
            words[j - 1].state = kWordAndOperand;
    }
    SInt32 group = 1;
    for (long l = 0; l < n; ++l) {
        if (words[l].state != kWordAndOperand)
            continue;
        words[l].group = group;
        if (l + 2 < n && (!isKeyword(word(l + 1), and_keyword.get()) || words[l + 2].state != kWordAndOperand))
            ++group;
    }
    SInt32 groups = 0;
    for (long i = 0; i < n; ++i)
        groups = words[i].group ? words[i].group : groups;
    for (long i = 0; i < n; ++i) {
        if (!isKeyword(word(i), not_keyword.get()))
            continue;
        words[i].state = kWordNot;
        if (i + 1 < n)
            words[i + 1].state = kWordExcluded;
    }
    // Every searchable cell that is not a movie reference, columns from the first, rows within them.
    const auto each_cell = [this](const auto& visit) {
        for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
            if (!Get_COLUMN_Ptr(column)->c_Can_Search)
                continue;
            for (SInt32 row = 1; row <= c_nu_Rows; ++row)
                if (!Get_CELL_Ptr(column, row)->c_Movie_Reference)
                    visit(column, row);
        }
    };
    for (long i = 0; i < n; ++i) {
        if (words[i].state != kWordExcluded)
            continue;
        each_cell([&](SInt32 column, SInt32 row) {
            if (Does_Cell_contain(column, row, word(i), options, whole_word))
                Get_CELL_Ptr(column, row)->c_Marked_For_Play = -1;
        });
    }
    const auto mark = [&](SInt32 column, SInt32 row, long i) {
        Mark_Word_in_Cell(column, row, word(i), options, whole_word, colour, underline, bold);
    };
    if (groups > 0) {
        each_cell([&](SInt32 column, SInt32 row) {
            for (SInt32 k = 1; k <= groups; ++k) {
                bool all = true;
                for (long i = 0; i < n && all; ++i)
                    all = words[i].group != k || Does_Cell_contain(column, row, word(i), options, whole_word);
                for (long i = 0; all && i < n; ++i)
                    mark(column, row, i);
            }
        });
    }
    each_cell([&](SInt32 column, SInt32 row) {
        for (long i = 0; i < n; ++i)
            if (words[i].state == kWordPlain)
                mark(column, row, i);
    });
    return 0;
}

SInt32 SPREAD_SHEET_class__::Expand_Rows_Marked_for_PLAYING(SInt32 before, SInt32 after)
{
    Temp_Flags__Set_ALL_Cells_to(0);
    if (c_nu_Rows < 1 || c_nu_Columns < 1)
        return 0;
    for (SInt32 row = 1; row <= c_nu_Rows && before + after >= 0; ++row) {
        bool marked = false;
        for (SInt32 column = 1; column <= c_nu_Columns && !marked; ++column)
            marked = Get_CELL_Ptr(column, row)->c_Marked_For_Play > 0;
        if (!marked)
            continue;
        for (SInt32 r = std::max(1, row - before); r <= std::min(c_nu_Rows, row + after); ++r)
            Get_CELL_Ptr(1, r)->c_Temp_Flag = 1;
    }
    for (SInt32 row = 1; row <= c_nu_Rows; ++row) {
        SPREADSHEET_CELL_class__* first = Get_CELL_Ptr(1, row);
        if (first->c_Temp_Flag)
            first->c_Marked_For_Play = 1;
    }
    return 0;
}

SInt32 SPREADSHEET__Copy_Rows_with_any_cell_marked_for_PLAYing_to_find_output(WindowRef sheet_window, WindowRef output)
{
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(sheet_window);
    SPREAD_SHEET_class__* target = SPREAD_SHEET_class__::of(output);
    if (!sheet || !target)
        return 0;
    for (SInt32 row = 1; row <= sheet->c_nu_Rows; ++row) {
        for (SInt32 column = 1; column <= sheet->c_nu_Columns; ++column) {
            if (sheet->Get_CELL_Ptr(column, row)->c_Marked_For_Play > 0) {
                SPREADSHEET__Copy_Row_from_and_append_to(sheet_window, row, output);
                break;
            }
        }
    }
    target->COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(0);
    return 0;
}

SInt32 SPREAD_SHEET_class__::Scroll_into_view_next_Marked_for_play_cell_flagged_by_Find()
{
    if (!window_ref || !IsWindowVisible(window_ref) || c_nu_Columns < 1)
        return 0;
    const SInt32 C = c_nu_Columns;
    const SInt32 focused = std::max(0, C * (c_Focused_Row - 1) + c_Focused_Column);
    SInt32 target_column = 0, target_row = 0, first_column = 0, first_row = 0;
    for (SInt32 row = 1; row <= c_nu_Rows && !target_column; ++row) {
        for (SInt32 column = 1; column <= C && !target_column; ++column) {
            if (Get_CELL_Ptr(column, row)->c_Marked_For_Play <= 0)
                continue;
            if (!first_column) {
                first_column = column;
                first_row = row;
            }
            if (C * (row - 1) + column > focused) {
                target_column = column;
                target_row = row;
            }
        }
    }
    if (!target_column) {
        target_column = first_column;
        target_row = first_row;
    }
    if (!target_column)
        return 0;
    Set_Focus(target_column, target_row);
    WINDOW_FOCUS__MASTER__set_KEYBOARD_FOCUS_WINDOW__and_clear_others__903(window_ref);
    Scroll_Cell_into_View_if_Necessary(target_column, target_row);
    COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    return 0;
}

SInt32 SPREAD_SHEET_class__::Clear_Colour_Underline_etc_from_all_Cells(SInt32 remove_underline, SInt32 remove_bold)
{
    COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();
    for (auto& column : c_Columns) {
        if (!column->c_Can_Search)
            continue;
        for (auto& cell : column->c_Cells)
            TXNRemoveRangeStyles(cell->c_Text, true, remove_underline != 0, remove_bold != 0);
    }
    return 0;
}
