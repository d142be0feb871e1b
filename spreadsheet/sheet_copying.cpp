// Copying cells, rows and columns from one sheet to another, and rows into movie organisers.
#include "movie_reference.h"
#include "spread_sheet.h"

#include "core/window_types.h"
#include "moviemaking/organiser/organiser_model.h"
#include "platform/cf/url.h"
#include "platform/toolbox/files.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cctype>

namespace {

const std::u16string kDuplicateMarker = u"#RENAMED##DUPLICATE##COLUMN##NAME#7983269874659724";

std::u16string titleOf(const SPREAD_SHEET_class__& sheet, SInt32 column)
{
    const SPREADSHEET_COLUMN_class__* col = sheet.Get_COLUMN_Ptr(column);
    return col && col->c_Title_Text[0] ? TXNText(col->c_Title_Text[0]) : std::u16string();
}

bool hasTitle(const SPREAD_SHEET_class__& sheet, SInt32 column)
{
    const SPREADSHEET_COLUMN_class__* col = sheet.Get_COLUMN_Ptr(column);
    return col && col->c_Title_Text[0];
}

void setTitle(SPREAD_SHEET_class__& sheet, SInt32 column, std::u16string title)
{
    if (TXNObject object = sheet.Add_TXNObject_Level(column, 0))
        TXNSetTextUTF16(object, std::move(title));
}

std::u16string foldedASCII(std::u16string text)
{
    for (char16_t& c : text)
        if (c < 128)
            c = static_cast<char16_t>(std::tolower(static_cast<int>(c)));
    return text;
}

// The first target column matching the source column's title, and its type unless any type.
SInt32 matchingColumn(WindowRef source, SInt32 column, WindowRef target, bool any_type)
{
    const SPREAD_SHEET_class__* from = SPREAD_SHEET_class__::of(source);
    const SPREAD_SHEET_class__* to = SPREAD_SHEET_class__::of(target);
    if (!from || !to || !hasTitle(*from, column))
        return 0;
    const std::u16string title = titleOf(*from, column);
    const SInt32 type = from->Get_Column_TYPE(column);
    for (SInt32 c = 1; c <= to->c_nu_Columns; ++c)
        if (hasTitle(*to, c) && titleOf(*to, c) == title && (any_type || to->Get_Column_TYPE(c) == type))
            return c;
    return 0;
}

CFRef<CFArrayRef> labelPath(const std::vector<std::u16string>& parts)
{
    std::vector<CFRef<CFStringRef>> strings;
    std::vector<const void*> values;
    for (const std::u16string& part : parts) {
        strings.push_back(SPREADSHEET__String(part));
        values.push_back(strings.back().get());
    }
    return CFRef<CFArrayRef>::adopt(
        CFArrayCreate(nullptr, values.data(), static_cast<CFIndex>(values.size()), &kCFTypeArrayCallBacks));
}

// The FSSpec of an existing local movie file; false for anything else.
bool movieFileSpec(const std::string& stored, FSSpec& spec)
{
    const std::string path = SPREADSHEET__Local_Movie_Path(stored);
    if (path.empty())
        return false;
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path)).get(), kCFURLPOSIXPathStyle, false));
    FSRef ref{};
    return url && CFURLGetFSRef(url.get(), &ref) &&
           FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &spec, nullptr) == noErr;
}

}  // namespace

SInt32 SPREADSHEET__Copy_Cell(SPREADSHEET_CELL_class__* source, SPREADSHEET_CELL_class__* target, SInt8 text)
{
    if (!source || !target)
        return 0;
    target->c_Movie_Reference = source->c_Movie_Reference;
    target->c_Use_Wildcard = source->c_Use_Wildcard;
    if (text == 1)
        TXNAppendTextAndPictures(target->c_Text, source->c_Text);
    if (target->c_Movie_Reference && target->c_Text)
        TXNSetReadOnly(target->c_Text, true);
    // A plain cell copied over a plain cell leaves it plain.
    if (source->existingDetails() || target->existingDetails()) {
        const SPREADSHEET_CELL_Details& from = source->details();
        SPREADSHEET_CELL_Details& to = target->editDetails();
        to.c_Movie_Times = from.c_Movie_Times
                               ? CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutableCopy(nullptr, 0, from.c_Movie_Times.get()))
                               : CFRef<CFMutableArrayRef>();
        to.c_Movie_Start = from.c_Movie_Start;
        to.c_Movie_End = from.c_Movie_End;
        to.c_Linked_Timeline_ID = from.c_Linked_Timeline_ID;
        to.c_Linked_Instance_ID = from.c_Linked_Instance_ID;
        to.c_Linked_Timeline_Name = from.c_Linked_Timeline_Name;
        if (!from.c_Movie_Path.empty())
            to.c_Movie_Path = from.c_Movie_Path;
        if (!from.c_Script_Text.empty() || !from.c_Script_Title.empty()) {
            to.c_Script_Text = from.c_Script_Text;
            to.c_Script_Title = from.c_Script_Title;
        }
    }
    target->c_Background_Colour = source->c_Background_Colour;
    target->c_Private_Colour = source->c_Private_Colour;
    TXNSetBackground(target->c_Text, target->c_Private_Colour);
    target->setInstanceDrawing(source->instanceDrawing());
    target->setCellContentDrawing(source->cellContentDrawing());
    return 0;
}

SInt32 SPREADSHEET__Get_first_column_matching_Name_and_Type(WindowRef source, SInt32 column, WindowRef target)
{
    return matchingColumn(source, column, target, false);
}

SInt32 SPREADSHEET__Get_first_column_matching_Name(WindowRef source, SInt32 column, WindowRef target)
{
    return matchingColumn(source, column, target, true);
}

SInt32 SPREADSHEET__Add_columns_from_window_to_window_if_necessary(WindowRef source, WindowRef target)
{
    const SPREAD_SHEET_class__* from = SPREAD_SHEET_class__::of(source);
    SPREAD_SHEET_class__* to = SPREAD_SHEET_class__::of(target);
    if (!from || !to)
        return 0;
    for (SInt32 c = 1; c <= from->c_nu_Columns; ++c) {
        if (!hasTitle(*from, c) || SPREADSHEET__Get_first_column_matching_Name_and_Type(source, c, target) ||
            SPREADSHEET__Get_first_column_matching_Name(source, c, target))
            continue;
        const SInt32 added = to->Add_Column_of_Type(from->Get_Column_TYPE(c));
        setTitle(*to, added, titleOf(*from, c));
        to->Set_Column_Width_to(added, from->Get_COLUMN_Ptr(c)->c_Width);
    }
    return 0;
}

SInt32 SPREAD_SHEET_class__::Temporarily_UNLOCK_all_Columns()
{
    for (auto& column : c_Columns) {
        column->c_Saved_Lock = column->c_Locked;
        column->c_Locked = 0;
    }
    return 0;
}

SInt32 SPREAD_SHEET_class__::Restore_Temporarily_UNLOCKed_all_Columns()
{
    for (auto& column : c_Columns) {
        if (column->c_Saved_Lock)
            column->c_Locked = 1;
        column->c_Saved_Lock = 0;
    }
    return 0;
}

SInt32 SPREAD_SHEET_class__::DUPLICATE_COLUMN_TITLES__Temporarily_Rename_Duplicate_Column_TITLEs_with_unique_names()
{
    for (SInt32 i = 1; i <= c_nu_Columns; ++i) {
        if (!hasTitle(*this, i))
            continue;
        const std::u16string title = titleOf(*this, i);
        SInt32 n = 0;
        for (SInt32 j = i + 1; j <= c_nu_Columns; ++j) {
            if (!hasTitle(*this, j) || titleOf(*this, j) != title)
                continue;
            std::u16string renamed = title + kDuplicateMarker;
            for (char c : std::to_string(++n))
                renamed += static_cast<char16_t>(c);
            setTitle(*this, j, renamed + u"<junk>+");
        }
    }
    return 0;
}

SInt32 SPREAD_SHEET_class__::DUPLICATE_COLUMN_TITLES__Remove_Duplicate_name_extension_from_column_title()
{
    const std::u16string marker = foldedASCII(kDuplicateMarker);
    for (SInt32 c = 1; c <= c_nu_Columns; ++c) {
        const std::u16string title = titleOf(*this, c);
        const std::size_t at = foldedASCII(title).find(marker);
        if (at != std::u16string::npos)
            setTitle(*this, c, title.substr(0, at));
    }
    return 0;
}

SInt32 SPREADSHEET__Copy_Row_from_and_append_to(WindowRef source, SInt32 row, WindowRef target)
{
    SPREAD_SHEET_class__* from = SPREAD_SHEET_class__::of(source);
    SPREAD_SHEET_class__* to = SPREAD_SHEET_class__::of(target);
    if (!from || !to || row < 1 || row > from->c_nu_Rows || from->c_nu_Columns == 0)
        return 0;
    from->Temporarily_UNLOCK_all_Columns();
    to->Temporarily_UNLOCK_all_Columns();
    from->DUPLICATE_COLUMN_TITLES__Temporarily_Rename_Duplicate_Column_TITLEs_with_unique_names();
    to->DUPLICATE_COLUMN_TITLES__Temporarily_Rename_Duplicate_Column_TITLEs_with_unique_names();
    if (to->c_Variation != KQSpreadsheetType_SorterTemplate)
        SPREADSHEET__Add_columns_from_window_to_window_if_necessary(source, target);
    to->Add_Row_to_ALL_columns(0);
    const SInt32 added = to->c_nu_Rows;
    for (SInt32 c = 1; c <= from->c_nu_Columns; ++c) {
        SInt32 column = SPREADSHEET__Get_first_column_matching_Name_and_Type(source, c, target);
        if (!column)
            column = SPREADSHEET__Get_first_column_matching_Name(source, c, target);
        if (column)
            SPREADSHEET__Copy_Cell(from->Get_CELL_Ptr(c, row), to->Get_CELL_Ptr(column, added));
    }
    from->DUPLICATE_COLUMN_TITLES__Remove_Duplicate_name_extension_from_column_title();
    to->DUPLICATE_COLUMN_TITLES__Remove_Duplicate_name_extension_from_column_title();
    from->Restore_Temporarily_UNLOCKed_all_Columns();
    to->Restore_Temporarily_UNLOCKed_all_Columns();
    to->c_Dirty = 1;
    to->COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    return 0;
}

SInt32 SPREADSHEET__Copy_Column_from_to__810(WindowRef source, SInt32 column, WindowRef target, SInt32 position)
{
    if (!Exists(source) || !Exists(target))
        return -1;
    const SPREAD_SHEET_class__* from = SPREAD_SHEET_class__::of(source);
    SPREAD_SHEET_class__* to = SPREAD_SHEET_class__::of(target);
    const SPREADSHEET_COLUMN_class__* source_column = from ? from->Get_COLUMN_Ptr(column) : nullptr;
    if (!to || !source_column)
        return 0;
    to->c_Dirty = 1;
    const SInt32 added = to->Add_Column(0);
    const bool template_target = to->c_Variation == KQSpreadsheetType_SorterTemplate;
    while (!template_target && to->c_nu_Rows < from->c_nu_Rows)
        to->Add_Row_to_ALL_columns(1);
    SPREADSHEET_COLUMN_class__* copy = to->Get_COLUMN_Ptr(added);
    copy->c_Type = source_column->c_Type;
    copy->c_Width = source_column->c_Width;
    copy->c_Locked = source_column->c_Locked;
    copy->c_Can_Search = source_column->c_Can_Search;
    copy->c_Add_Text_To_Movie = source_column->c_Add_Text_To_Movie;
    copy->c_Header_Shows_Total_Time = source_column->c_Header_Shows_Total_Time;
    for (SInt32 row = 1; !template_target && row <= to->c_nu_Rows; ++row)
        SPREADSHEET__Copy_Cell(from->Get_CELL_Ptr(column, row), to->Get_CELL_Ptr(added, row));
    for (SInt32 level = 0; level < kMaximumTitleLevels; ++level) {
        if (!source_column->c_Title_Text[level] || !copy->c_Title_Text[level])
            continue;
        TXNSetTextUTF16(copy->c_Title_Text[level], TXNText(source_column->c_Title_Text[level]));
        copy->c_Title_Background = source_column->c_Title_Background;
        TXNSetBackground(copy->c_Title_Text[level], copy->c_Title_Background);
    }
    to->Move_Column_to(added, std::clamp<SInt32>(position, 1, to->c_nu_Columns));
    to->COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    return 0;
}

SInt32 SPREAD_SHEET_class__::Copy_row_to_movie_Organizer(SInt32 row, WindowRef organiser_window)
{
    Movie_Organiser_Class__* organiser = windowType_F(organiser_window) == MOVIE_ORGANISER_WINDOW
                                             ? Movie_Organiser_of_Window(organiser_window)
                                             : nullptr;
    if (!organiser)
        return -1;
    const SInt32 reference = Get_Column_of_First_MOVIE_Reference_cell_In_Row(*this, row);
    if (!reference)
        return 0;
    const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(reference, row);
    const SInt32 number = organiser->Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__INSTANCES);
    ROW_movie_organiser* organiser_row = organiser->Get_Row(number);
    if (!organiser_row)
        return 0;
    INSTANCE_class_Movie_Organiser* clip = organiser_row->Get_Instance(organiser_row->Add_Instance());
    clip->Set_Instance_Times(cell->details().c_Movie_Start, cell->details().c_Movie_End);
    if (!cell->details().c_Movie_Path.empty()) {
        clip->c_instance_movie__URL_path_cf = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(
            nullptr, 0, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(cell->details().c_Movie_Path)).get()));
        movieFileSpec(cell->details().c_Movie_Path, clip->c_movie_FSSpec);
    }
    SInt32 name_column = Get_First_Column_of_Type(kColumnCode);
    if (!name_column)
        name_column = Get_First_Column_of_Type(kColumnSpeaker);
    if (name_column)
        organiser->Set_Row_Name_cf(number, SPREADSHEET__String(Get_Cell_Text(name_column, row)).get());
    for (const std::vector<std::u16string>& path : Get_Row_Label_Paths(row))
        clip->XLABEL__Add_CF_Array(labelPath(path).get(), 1);
    organiser->Calculate_maximum_time_for_all_instances_in_a_row();
    organiser->Update_Content_and_scrollbars_after_rows_modified();
    organiser->Scroll_Row_into_view_if_Necessary(number, 0);
    return 0;
}

std::vector<std::vector<std::u16string>> SPREAD_SHEET_class__::Get_Row_Label_Paths(SInt32 row) const
{
    std::vector<std::vector<std::u16string>> paths;
    for (SInt32 c = 1; c <= c_nu_Columns; ++c) {
        const SInt32 type = Get_Column_TYPE(c);
        const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(c, row);
        if ((type != kColumnLabel && type != kColumnGroup) || !cell || cell->c_Movie_Reference)
            continue;
        for (const std::u16string& line : SPREADSHEET__Lines(Get_Cell_Text(c, row))) {
            std::vector<std::u16string> path{line};
            if (type == kColumnGroup)
                path.push_back(titleOf(*this, c));
            paths.push_back(std::move(path));
        }
    }
    return paths;
}

SInt32 SPREADSHEET__Drop_Selected_Rows_on_Sheet(WindowRef source, WindowRef target, SInt16 local_v)
{
    SPREAD_SHEET_class__* from = SPREAD_SHEET_class__::of(source);
    SPREAD_SHEET_class__* to = SPREAD_SHEET_class__::of(target);
    if (!from || !to)
        return 0;
    const bool holds_text = std::ranges::any_of(to->c_Columns, [](const auto& column) {
        return std::ranges::any_of(column->c_Cells, [](const auto& cell) { return !cell->cell_Is_Empty(); });
    });
    if (to->c_Variation != KQSpreadsheetType_SorterTemplate && !holds_text) {
        while (to->c_nu_Columns > 0)
            to->Delete_Column_PERMANENTLY(to->c_nu_Columns);
        to->c_nu_Rows = 0;
    }
    to->Delete_PERMANENTLY_Zero_Width_Columns();
    to->Delete_PERMANENTLY_Zero_Height_ROWs();
    const SInt32 drop = to->Get_ROW_bounding_Y(local_v);
    const SInt32 before = to->c_nu_Rows;
    const SInt32 rows = from->c_nu_Rows;
    for (SInt32 r = 1; r <= rows; ++r) {
        bool whole = from->c_nu_Columns > 0;
        for (SInt32 c = 1; c <= from->c_nu_Columns && whole; ++c)
            whole = from->Get_CELL_Ptr(c, r)->c_Selected;
        if (whole)
            SPREADSHEET__Copy_Row_from_and_append_to(source, r, target);
    }
    for (SInt32 c = 1; c <= to->c_nu_Columns; ++c)
        for (SInt32 r = 1; r <= to->c_nu_Rows; ++r) {
            SPREADSHEET_CELL_class__* cell = to->Get_CELL_Ptr(c, r);
            cell->c_Selected = r > before ? 1 : 0;
            cell->c_Error_Flag = 0;
        }
    to->c_Dirty = 1;
    to->Move_All_SELECTED_ROWs_after_Row(drop);
    to->COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    return 0;
}
