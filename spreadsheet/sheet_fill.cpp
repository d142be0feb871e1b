// Filling sorter and transcription sheets with the selected instances of a timeline.
#include "sheet_fill.h"

#include "movie_reference.h"
#include "spread_sheet.h"
#include "core/text/styled_text_objects.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "drawing/instance_drawings.h"
#include "drawing/kq_drawing.h"
#include "platform/appkit/graphics.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "model/timeline/instance.h"
#include "model/timeline/labels.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/front_windows.h"
#include "ui/preferences/preference_store.h"
#include "ui/translation.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>

namespace {

constexpr SInt32 kPrexistingMarker = 9783465;
constexpr double kDeletedStart = 36000000;

CFRef<CFStringRef> translated(const char* english)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    return CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(text.get()));
}

SInt32 textWidth(CFStringRef text)
{
    return static_cast<SInt32>(std::ceil(CGTextMeasure(text, CGTextStyle{12, false, false}).width));
}

// A new column of the type with white title text.
SInt32 addTitledColumn(SPREAD_SHEET_class__& sheet, SInt32 type, CFStringRef title, SInt32 width)
{
    const SInt32 column = sheet.Add_Column_of_Type(type);
    sheet.Set_Column_Title(column, title);
    if (width > 0)
        sheet.Set_Column_Width_to(column, width);
    TXNSetTextColor(sheet.Get_COLUMN_Ptr(column)->c_Title_Text[0], kWhite);
    return column;
}

void appendLine(SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 row, CFStringRef text)
{
    if (SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(column, row); cell && !TXNIsEmpty(cell->c_Text))
        sheet.Append_to_Cell(column, row, CFSTR("\r"));
    sheet.Append_to_Cell(column, row, text);
}

bool beginsWithFlag(CFStringRef text)
{
    static const std::u16string kFlag = u"<flag>";
    return text && text->characters().compare(0, kFlag.size(), kFlag) == 0;
}

std::u16string withoutFlagMark(std::u16string text)
{
    const auto strip = [&text](const std::u16string& mark) {
        if (mark.empty())
            return;
        for (std::size_t at = 0; at + mark.size() <= text.size();) {
            bool same = true;
            for (std::size_t i = 0; i < mark.size() && same; ++i)
                same = std::towlower(text[at + i]) == std::towlower(mark[i]);
            if (same)
                text.erase(at, mark.size());
            else
                ++at;
        }
    };
    strip(u"<flag>");
    const auto local = translated("<flag>");
    strip(local->characters());
    return text;
}

double component(CFDictionaryRef colour, const char* key)
{
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(key));
    const void* value = CFDictionaryGetValue(colour, name.get());
    double number = 0;
    if (value && CFGetTypeID(value) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number);
    return std::clamp(number, 0.0, 1.0);
}

// Every cell's text counts as unchanged. Row by row: a fill makes a row's cells one after
// another, so they lie side by side in memory, and a column's far apart.
void clearChangeCounts(SPREAD_SHEET_class__& sheet)
{
    std::size_t rows = 0;
    for (const auto& column : sheet.c_Columns)
        rows = std::max(rows, column->c_Cells.size());
    for (std::size_t row = 0; row < rows; ++row) {
        for (auto& column : sheet.c_Columns) {
            if (row < column->c_Cells.size())
                TXNClearChangeCount(column->c_Cells[row]->c_Text);
        }
    }
}

}  // namespace

SInt32 INSTANCE_FLAGGING__Copy_Label_with_flag_to_this(SPREAD_SHEET_class__& sheet, CFStringRef label, SInt32 row)
{
    SInt32 column = sheet.Get_First_Column_of_Type(kColumnInstanceFlag);
    if (!column)
        column = addTitledColumn(sheet, kColumnInstanceFlag, translated("Flag").get(), 0);
    const std::u16string flag = withoutFlagMark(label ? label->characters() : std::u16string());
    const auto lines = CFRef<CFArrayRef>::adopt(sheet.labelsInCell(column, row));
    std::u16string joined;
    for (CFIndex i = 0; i < CFArrayGetCount(lines.get()); ++i)
        joined += static_cast<CFStringRef>(CFArrayGetValueAtIndex(lines.get(), i))->characters() + u"\n";
    joined += flag;
    while (!joined.empty() && (joined.back() == u'\n' || joined.back() == u' '))
        joined.pop_back();
    while (!joined.empty() && (joined.front() == u'\n' || joined.front() == u' '))
        joined.erase(0, 1);
    sheet.Set_Cell_To_CFString(column, row, SPREADSHEET__String(joined).get());
    const CFArrayRef flags = Quillmatch_Preferences::sharedQuillmatch_Preferences()->flagging_array();
    for (CFIndex i = 0; flags && i < CFArrayGetCount(flags); ++i) {
        const void* entry = CFArrayGetValueAtIndex(flags, i);
        if (!entry || CFGetTypeID(entry) != CFDictionaryGetTypeID())
            continue;
        const auto dictionary = static_cast<CFDictionaryRef>(entry);
        const void* name = CFDictionaryGetValue(dictionary, CFSTR("flag"));
        if (!name || CFGetTypeID(name) != CFStringGetTypeID() || static_cast<CFStringRef>(name)->characters() != flag)
            continue;
        const void* colour = CFDictionaryGetValue(dictionary, CFSTR("color"));
        if (colour && CFGetTypeID(colour) == CFDictionaryGetTypeID()) {
            const auto c = static_cast<CFDictionaryRef>(colour);
            const RGBColor rgb{static_cast<UInt16>(component(c, "red") * 65535),
                               static_cast<UInt16>(component(c, "green") * 65535),
                               static_cast<UInt16>(component(c, "blue") * 65535)};
            SInt32 changed = 0;
            sheet.TXN_Set_Object_Background_Colour(column, row, 0, rgb, 1, changed);
            SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(column, row);
            cell->c_Background_Colour = rgb;
            cell->c_Temp_Flag = kPrexistingMarker;
            sheet.Set_Text_Colour_for_Cell(column, row);
        }
        break;
    }
    return 0;
}

namespace {

// The columns found by their titles during one fill. A fill only adds columns after the others, so
// the first column with a title stays the first; a title not found is looked up again.
class Columns_by_Title {
public:
    explicit Columns_by_Title(const SPREAD_SHEET_class__& sheet) : sheet_(sheet) {}

    SInt32 find(CFStringRef title)
    {
        if (const auto known = found_.find(title->characters()); known != found_.end())
            return known->second;
        const SInt32 column = sheet_.Get_First_Column_with_Title(title);
        if (column)
            found_.emplace(title->characters(), column);
        return column;
    }

private:
    const SPREAD_SHEET_class__& sheet_;
    std::unordered_map<std::u16string, SInt32> found_;
};

void copyInstanceLabels(const instance_STRUCT& instance, SPREAD_SHEET_class__& sheet, SInt32 row, bool option,
                        bool is_template, SInt32 time_reference_column, Columns_by_Title& groups)
{
    for (const auto& label : instance.labels) {
        if (!label || !label->visible || !label->c_LABELS_mut_array)
            continue;
        const CFArrayRef path = label->c_LABELS_mut_array.get();
        SInt32 group = 0;
        for (CFIndex at = CFArrayGetCount(path) - 1; at >= 0; --at) {
            const void* value = CFArrayGetValueAtIndex(path, at);
            if (!value || CFGetTypeID(value) != CFStringGetTypeID())
                continue;
            const auto element = static_cast<CFStringRef>(value);
            if (CFStringGetLength(element) == 0)
                continue;
            if (beginsWithFlag(element)) {
                INSTANCE_FLAGGING__Copy_Label_with_flag_to_this(sheet, element, row);
                continue;
            }
            if (at >= 1) {
                group = groups.find(element);
                if (!group && !is_template && !option) {
                    const auto zeros = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("0000"));
                    group = addTitledColumn(sheet, kColumnGroup, element,
                                            std::max<SInt32>(90, textWidth(element) + textWidth(zeros.get())));
                }
                continue;
            }
            if (group) {
                appendLine(sheet, group, row, element);
                continue;
            }
            const auto noGroup = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("No group"));
            SInt32 column = 0;
            for (SInt32 c = 1; c <= sheet.c_nu_Columns && !column; ++c) {
                const auto title = CFRef<CFStringRef>::adopt(sheet.Get_Column_Title(c));
                if (sheet.Get_Column_TYPE(c) == kColumnLabel && title && title->characters() == noGroup->characters())
                    column = c;
            }
            if (!column && !is_template)
                column = addTitledColumn(sheet, kColumnLabel, noGroup.get(), 0);
            if (column && time_reference_column)
                appendLine(sheet, column, row, element);
        }
    }
}

}  // namespace

void KQSpreadSheetCopyInstanceLabelsToSorter(const instance_STRUCT& instance, SPREAD_SHEET_class__& sheet, SInt32 row,
                                             bool option, bool is_template, SInt32 time_reference_column)
{
    Columns_by_Title groups(sheet);
    copyInstanceLabels(instance, sheet, row, option, is_template, time_reference_column, groups);
}

SInt32 SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window(
    WindowRef timeline_window, SInt32 transcription, bool option)
{
    Time_Line__* timeline =
        timeline_window && windowType_F(timeline_window) == TIMELINE_WINDOW ? Class_TiLi(timeline_window) : nullptr;
    if (!timeline)
        return -1;
    SInt32 first_row = 0;
    SInt32 first_instance = 0;
    timeline->INSTANCE_SELECTED_VISIBLE_Get_First(first_row, first_instance);
    if (first_instance == 0) {
        MSG_trans(PSTR("Please select an instance in the Timeline."));
        return -1;
    }
    const SInt32 kind = transcription ? KQSpreadsheetType_Transcription : KQSpreadsheetType_Sorter;
    WindowRef window = nullptr;
    bool is_template = false;
    for (WindowRef w = GetWindowList(); w && !window; w = GetNextWindow(w)) {
        if (SPREAD_SHEET_class__* found = SPREAD_SHEET_class__::of(w);
            found && (found->c_Variation == kind || found->c_Variation == KQSpreadsheetType_SorterTemplate)) {
            window = w;
            is_template = found->c_Variation == KQSpreadsheetType_SorterTemplate;
        }
    }
    const bool created = !window;
    if (window) {
        SelectWindow(window);
    } else if (option) {
        MSG_trans(PSTR("Could not find a statistical window for output."));
        return -1;
    } else {
        window = Create_New_MULTICELL_Window(0, 0, Rect{0, 0, 0, 0}, 0, 1, kind, 1);
    }
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
    if (!sheet)
        return -1;
    sheet->Temp_Flags__Set_ALL_Cells_to(kPrexistingMarker);
    sheet->Delete_PERMANENTLY_Zero_Height_ROWs();
    const long without_text = sheet->c_Cells_Without_Text;

    SInt32 time_column = sheet->Get_First_Column_of_Type(kColumnTimeReference);
    const SInt32 name_type = transcription ? kColumnSpeaker : kColumnCode;
    SInt32 name_column = sheet->Get_First_Column_of_Type(name_type);
    SInt32 number_column = sheet->Get_First_Column_of_Type(kColumnInstanceNumber);
    if (!is_template && !option && !time_column)
        time_column = addTitledColumn(*sheet, kColumnTimeReference, translated("Time reference").get(), 200);
    if (!is_template && !option && !name_column) {
        const auto title = translated(transcription ? "Speaker" : "Row name");
        const auto zeros = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("000000"));
        name_column = addTitledColumn(*sheet, name_type, title.get(), textWidth(title.get()) + textWidth(zeros.get()));
    }
    if (!is_template && !transcription && !number_column)
        number_column = addTitledColumn(*sheet, kColumnInstanceNumber, translated("Instance number").get(), 0);
    if (!is_template && !transcription && !sheet->Get_First_Column_of_Type(kColumnPicture))
        addTitledColumn(*sheet, kColumnPicture, translated("Picture").get(), 0);

    const auto noteTitle = translated(transcription ? "Transcription" : "Instance note");
    const double duration = timeline->movie_duration();
    const auto copied = [duration](const instance_STRUCT* instance) {
        return instance && !(instance->start_time >= kDeletedStart) && instance->selected &&
               !(duration != 0 && duration <= instance->start_time);
    };
    std::size_t copies = 0;
    for (SInt32 j = 1; j <= timeline->Number_Code_Rows(); ++j) {
        for (SInt32 k = 1; k <= timeline->Get_Number_Of_Instances_In_row_Abs(j); ++k)
            copies += copied(timeline->Get_instance_struct_Handle(j, k));
    }
    if (time_column)
        timeline->reserveInstanceIDs(copies);
    sheet->Reserve_Rows(static_cast<SInt32>(std::min<std::size_t>(copies, std::numeric_limits<SInt32>::max())));
    const Movie_Reference_Source reference_source = Movie_Reference_Source_of(timeline_window);
    {
        Running_Sums_Batch batch(*sheet);
        Columns_by_Title groups(*sheet);
        SInt32 filled_before = 1;   // rows above it are filled: the fill only appends
        for (SInt32 j = 1; j <= timeline->Number_Code_Rows(); ++j) {
            const SInt32 count = timeline->Get_Number_Of_Instances_In_row_Abs(j);
            const auto name = CFRef<CFStringRef>::adopt(name_column ? timeline->Get_Row_Name_cfStr(j) : nullptr);
            RGBColor colour{65000, 65000, 65000};
            timeline->Get_Row_Colour_v2(j, colour);
            const RGBColor& plain = timeline->default_row_colour();
            const bool coloured = colour.red != plain.red || colour.green != plain.green || colour.blue != plain.blue;
            for (SInt32 k = 1; k <= count; ++k) {
                const instance_STRUCT* instance = timeline->Get_instance_struct_Handle(j, k);
                if (!copied(instance))
                    continue;
                SInt32 r = sheet->Get_First_Empty_Row(filled_before);
                if (!r) {
                    sheet->Add_Row_to_ALL_columns(1);
                    r = sheet->c_nu_Rows;
                }
                filled_before = r;
                if (name_column) {
                    TXN_Set_Text_Font_for_Spreadsheet_Cell(sheet->window_ref, name_column, r);
                    sheet->Append_to_Cell(name_column, r, name.get());
                    if (coloured)
                        sheet->Set_Background_Colour_for_all_CELLS_in_Row(r, colour);
                }
                // A cell past the cap of text objects has none, and its number is not made.
                if (SPREADSHEET_CELL_class__* cell = sheet->Get_CELL_Ptr(number_column, r)) {
                    TXN_Set_Text_Font_for_Spreadsheet_Cell(sheet->window_ref, number_column, r);
                    TXN_Print(cell->c_Text, k);
                }
                if (time_column) {
                    Insert_Movie_reference(*sheet, time_column, r, reference_source, instance->start_time,
                                           instance->end_time);
                    sheet->c_Dirty = 1;
                    Str255 id{};
                    timeline->Set_Instance_Unique_ID_if_0(j, k);
                    timeline->Get_Instance_Unique_ID(j, k, id);
                    SPREADSHEET_CELL_class__* cell = sheet->Get_CELL_Ptr(time_column, r);
                    cell->editDetails().c_Linked_Instance_ID.assign(reinterpret_cast<const char*>(id + 1), id[0]);
                    const auto drawing = CFRef<KQDrawing*>::adopt(KQDrawingFromInstanceData(instance->drawing()));
                    cell->setInstanceDrawing(drawing.get());
                }
                copyInstanceLabels(*instance, *sheet, r, option, is_template, time_column, groups);
                if (instance->free_text && CFStringGetLength(instance->free_text.get()) > 0) {
                    SInt32 note = sheet->Get_First_Column_of_Type(kColumnTranscription);
                    if (!note && !option && !is_template)
                        note = addTitledColumn(*sheet, kColumnTranscription, noteTitle.get(), 400);
                    if (note)
                        sheet->Append_to_Cell(note, r, instance->free_text.get());
                }
            }
        }
        if (!sheet->Get_First_Column_of_Type(kColumnTranscription) && !option && !is_template)
            addTitledColumn(*sheet, kColumnTranscription, noteTitle.get(), 400);
        sheet->Temp_Flags__Set_All_Cells_Colours_To_Prexisting_Cells__or_Fill_with_new_row_Colours(kPrexistingMarker);
        clearChangeCounts(*sheet);
        if (created)
            sheet->Sort_Columns_to_default_SORTER_or_TRANSCRIPTION_column_order(0);
    }
    sheet->COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    std::ignore = timeline->CAPTURE__Update_Movie_Reference_if_Capturing_to_include_maximum_time_if_required(
        timeline->INSTANCE_SELECTED__Get_Largest_END_time());
    if (const long lost = sheet->c_Cells_Without_Text - without_text; lost > 0) {
        const auto count = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(lost)));
        SPREADSHEET__Message("**1** new cells cannot hold text: there is not enough memory for more cell texts. "
                             "The text meant for them was not copied.",
                             count.get());
    }
    return 0;
}

SInt32 SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window()
{
    WindowRef timeline = Front_Window_Of_Type(TIMELINE_WINDOW);
    if (!timeline) {
        MSG_trans(PSTR("Could not find a timeline window."));
        return -1;
    }
    return SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window(timeline, 0,
                                                                                                      false);
}
