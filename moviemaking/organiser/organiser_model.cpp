#include "organiser_model.h"

#include "core/text/bytestrings.h"
#include "core/console.h"
#include "core/flags.h"
#include "core/input_state.h"
#include "core/row_colours.h"
#include "core/text/string_conversions.h"
#include "core/time.h"
#include "core/text/translation.h"
#include "diagnostics/activity_log.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "ui/windows/front_windows.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_titles.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

void logActivity(CFStringRef line)
{
    if (KQLogActivity::allow_logging())
        KQLogActivity::KQLogToFile(line);
}

// Console line of a failed number check: the check, then the operation.
void badNumber(const char* check, const char* operation)
{
    std::string line = std::string(check) + " " + operation;
    Show_cStr(line.c_str(), 1);
}

void setPStr(StringPtr target, const char* text)
{
    const std::size_t length = std::min<std::size_t>(std::strlen(text), 255);
    target[0] = static_cast<UInt8>(length);
    std::memcpy(target + 1, text, length);
}

bool sameColour(const RGBColor& a, const RGBColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

Movie_Organiser_Creator g_creator = nullptr;

}  // namespace

// Clips.

INSTANCE_class_Movie_Organiser::INSTANCE_class_Movie_Organiser()
{
    setPStr(c_code_name, "untitiled");
    Unique_ID_Time(c_unique_ID);
}

INSTANCE_class_Movie_Organiser::~INSTANCE_class_Movie_Organiser() = default;

void INSTANCE_class_Movie_Organiser::Set_Instance_Times(double start, double end)
{
    c_start_time = start;
    c_end_time = end;
}

SInt32 INSTANCE_class_Movie_Organiser::Nu_Visible_xLabels() const
{
    SInt32 count = 0;
    for (const auto& label : Xlabels_index_MvOg)
        if (label && label->visible)
            ++count;
    return count;
}

SInt32 INSTANCE_class_Movie_Organiser::XLABEL__Add_CF_Array(CFArrayRef path, SInt32 type)
{
    if (!path || CFArrayGetCount(path) == 0)
        return 0;
    auto label = std::make_unique<xLabels_class__>();
    label->label_type = type;
    label->undo_state = 0;
    label->c_LABELS_mut_array =
        CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
    for (CFIndex i = 0; i < CFArrayGetCount(path); ++i) {
        const auto* text = dynamic_cast<const NSString*>(static_cast<const NSObject*>(CFArrayGetValueAtIndex(path, i)));
        if (!text || CFStringGetLength(text) == 0)
            continue;
        const auto copy = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text));
        CFArrayAppendValue(label->c_LABELS_mut_array.get(), copy.get());
        if (i == 0) {
            label->c_label_cfMut =
                CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text));
            label->Copy_Label_CF_to_cStr();
        }
    }
    Xlabels_index_MvOg.push_back(std::move(label));
    return static_cast<SInt32>(Xlabels_index_MvOg.size());
}

SInt32 INSTANCE_class_Movie_Organiser::Add_XLabel__DEP(ConstStr255Param text, SInt32 kind)
{
    auto label = std::make_unique<xLabels_class__>();
    label->label_type = kind;
    label->undo_state = 0;
    if (kind == 1) {
        label->c_label_Str.emplace(reinterpret_cast<const char*>(text + 1), text[0]);
        label->Copy_Label_cStr_to_CF();
    }
    Xlabels_index_MvOg.push_back(std::move(label));
    return static_cast<SInt32>(Xlabels_index_MvOg.size());
}

void INSTANCE_class_Movie_Organiser::setDrawing(KQDrawing* drawing)
{
    if (drawing == c_drawing.get())
        return;
    c_drawing = CFRef<KQDrawing*>::adopt(drawing ? drawing->copy() : nullptr);
}

// Rows.

ROW_movie_organiser::ROW_movie_organiser()
{
    c_creation_time = GetCurrentEventTime();
    setPStr(c_row_name_pStr, "Untitled");
    setPStr(c_undo_row_name, "Untitled");
}

INSTANCE_class_Movie_Organiser* ROW_movie_organiser::Get_Instance(SInt32 clip) const
{
    if (clip < 1 || clip > Nu_Instances())
        return nullptr;
    return c_Instances_index[clip - 1].get();
}

SInt32 ROW_movie_organiser::Add_Instance()
{
    c_Instances_index.push_back(std::make_unique<INSTANCE_class_Movie_Organiser>());
    return Nu_Instances();
}

SInt32 ROW_movie_organiser::Set_Instance_Times(SInt32 clip, double start, double end)
{
    INSTANCE_class_Movie_Organiser* instance = Get_Instance(clip);
    if (!instance) {
        badNumber("#instance >>", "Set_Instance_Times");
        return -1;
    }
    instance->Set_Instance_Times(start, end);
    return 0;
}

SInt32 ROW_movie_organiser::Get_Instance_Times(SInt32 clip, double* start, double* end) const
{
    *start = 0;
    *end = 0;
    const INSTANCE_class_Movie_Organiser* instance = Get_Instance(clip);
    if (!instance) {
        badNumber("#instance >>", "Get_Instance_Times");
        return -1;
    }
    *start = instance->c_start_time;
    *end = instance->c_end_time;
    return 0;
}

SInt32 ROW_movie_organiser::Set_Instance_Row_Name(SInt32 clip, CFStringRef name)
{
    Str255 bytes{};
    Copy_CFString_to_pStr_multiByte(name, bytes);
    return Set_Instance_Row_Name_DEP(clip, bytes);
}

SInt32 ROW_movie_organiser::Set_Instance_Row_Name_DEP(SInt32 clip, ConstStr255Param name)
{
    INSTANCE_class_Movie_Organiser* instance = Get_Instance(clip);
    if (!instance) {
        badNumber("#instance >>", "Set_Instance_Row_Name");
        return -1;
    }
    Copy_(instance->c_code_name, name);
    return 0;
}

SInt32 ROW_movie_organiser::XLABEL__Add_CF_Array(SInt32 clip, CFArrayRef path, SInt32 type)
{
    INSTANCE_class_Movie_Organiser* instance = Get_Instance(clip);
    if (!instance) {
        badNumber("#instance >>", "XLABEL__Add_CF_Array");
        return 0;
    }
    return instance->XLABEL__Add_CF_Array(path, type);
}

SInt32 ROW_movie_organiser::Add_XLabel__DEP(SInt32 clip, ConstStr255Param text, SInt32 type)
{
    INSTANCE_class_Movie_Organiser* instance = Get_Instance(clip);
    if (!instance) {
        badNumber("#instance >>", "Add_XLabel__DEP");
        return 0;
    }
    return instance->Add_XLabel__DEP(text, type);
}

void ROW_movie_organiser::setDrawing(KQDrawing* drawing)
{
    if (drawing == c_drawing.get())
        return;
    c_drawing = CFRef<KQDrawing*>::adopt(drawing ? drawing->copy() : nullptr);
    if (c_row_type != MOVIE_ORGANISER_ROW_TYPE__DRAWING)
        KQAssertionFailed("c_row_type == MOVIE_ORGANISER_ROW_TYPE__DRAWING", "N/CodeB/movie organiser CB", 0,
                          "setDrawing");
}

// The organiser.

Movie_Organiser_Class__::Movie_Organiser_Class__() : c_File_Reference(std::make_unique<File_Reference__>())
{
    Unique_ID_Time(c_window_unique_ID);
}

Movie_Organiser_Class__::~Movie_Organiser_Class__()
{
    logActivity(CFSTR("~Movie_Organiser_Class__"));
}

ROW_movie_organiser* Movie_Organiser_Class__::Get_Row(SInt32 row) const
{
    return static_cast<ROW_movie_organiser*>(Get_Row_Base(row));
}

namespace {

// The row, or null with the console lines of a bad number.
ROW_movie_organiser* checkedRow(const Movie_Organiser_Class__& organiser, SInt32 row, const char* operation)
{
    if (row < 1) {
        badNumber("row < 1", operation);
        return nullptr;
    }
    if (row > organiser.Nu_Rows()) {
        badNumber("row >>", operation);
        return nullptr;
    }
    return organiser.Get_Row(row);
}

}  // namespace

SInt32 Movie_Organiser_Class__::Add_Row_Item()
{
    Permanently_delete_Invisible_Rows();
    c_needs_saving = 1;
    Str255 word{};
    setPStr(word, "Untitled");
    TRANSLATE_v2__MESSAGE_pStr(word);
    auto row = std::make_unique<ROW_movie_organiser>();
    for (SInt32 n = 1;; ++n) {
        Str255 name{};
        Copy_(name, word);
        Concat_(name, PSTR(" "));
        Concat_(name, n);
        if (!Does_a_Row_Have_Name(name)) {
            Copy_(row->c_row_name_pStr, name);
            break;
        }
    }
    Append_Row(std::move(row));
    Recalculate_row___Tops_Numbers();
    return Nu_Rows();
}

SInt32 Movie_Organiser_Class__::Add_Row_Item(SInt32 kind)
{
    Disable_Screen_Updates(100);
    Permanently_delete_Invisible_Rows();
    c_needs_saving = 1;
    Str255 word{};
    Translate_LIST(834, kind == MOVIE_ORGANISER_ROW_TYPE__PICTURE ? PSTR("Picture") : PSTR("Untitled"), word);
    auto row = std::make_unique<ROW_movie_organiser>();
    row->c_row_type = kind;
    for (SInt32 n = 1;; ++n) {
        Str255 name{};
        Copy_(name, word);
        Concat_(name, PSTR(" "));
        Concat_(name, n);
        if (!Does_a_Row_Have_Name(name)) {
            Copy_(row->c_row_name_pStr, name);
            break;
        }
    }
    Append_Row(std::move(row));
    Recalculate_row___Tops_Numbers();
    const bool picture = kind == MOVIE_ORGANISER_ROW_TYPE__PICTURE || kind == MOVIE_ORGANISER_ROW_TYPE__DRAWING;
    if (picture && !c_inserting_drawing_row)
        moveLastRowToBlankPictureRowIfFrontDrawingWindow();
    else
        Enable_Screen_Updates(100);
    return Nu_Rows();
}

SInt32 Movie_Organiser_Class__::Add_Row_Item(SInt32 kind, SInt32 position, SInt32 redraw)
{
    const SInt32 row = Add_Row_Item(kind);
    SInt32 shown = row;
    if (position != 0 && position + 1 <= Nu_Rows()) {
        Move_Row_from_to(row, position + 1);
        shown = position + 1;
        Recalculate_row___Tops_Numbers();
    }
    if (redraw) {
        Calculate_maximum_time_for_all_instances_in_a_row();
        Scroll_Row_into_view_if_Necessary(shown, 1);
        Draw_Content_();
        Update_Vertical_ScrollBar();
    }
    return 0;
}

SInt32 Movie_Organiser_Class__::Does_a_Row_Have_Name(ConstStr255Param name) const
{
    const std::string wanted = timeline::foldCaseAndMarks(
        std::string_view(reinterpret_cast<const char*>(name + 1), name[0]));
    for (SInt32 r = 1; r <= Nu_Rows(); ++r) {
        const ROW_movie_organiser* row = Get_Row(r);
        const std::string_view have(reinterpret_cast<const char*>(row->c_row_name_pStr + 1), row->c_row_name_pStr[0]);
        if (timeline::foldCaseAndMarks(have) == wanted)
            return 1;
    }
    return 0;
}

SInt32 Movie_Organiser_Class__::Get_Row_Name(SInt32 row, Str255 name) const
{
    name[0] = 0;
    const ROW_movie_organiser* r = checkedRow(*this, row, "Get_Row_Name");
    if (!r)
        return -1;
    Copy_(name, r->c_row_name_pStr);
    return 0;
}

CFMutableStringRef Movie_Organiser_Class__::Get_Row_Name_cfStr(SInt32 row) const
{
    const ROW_movie_organiser* r = checkedRow(*this, row, "Get_Row_Name_cfStr");
    if (!r)
        return nullptr;
    if (r->c_row_name_cfStr)
        return CFStringCreateMutableCopy(kCFAllocatorDefault, 0, r->c_row_name_cfStr.get());
    CFMutableStringRef name = nullptr;
    Copy_pStr_to_cfMutableString(r->c_row_name_pStr, &name);
    return name ? name : CFStringCreateMutable(kCFAllocatorDefault, 0);
}

SInt32 Movie_Organiser_Class__::Set_Row_Name_cf(SInt32 row, CFStringRef name)
{
    if (!name)
        return -1;
    ROW_movie_organiser* r = checkedRow(*this, row, "Set_Row_Name_cf");
    if (!r)
        return -1;
    Copy_CFString_to_pStr_multiByte(name, r->c_row_name_pStr);
    r->c_row_name_cfStr = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, name));
    return 0;
}

SInt32 Movie_Organiser_Class__::Set_Row_Name__DEP(SInt32 row, ConstStr255Param name)
{
    ROW_movie_organiser* r = checkedRow(*this, row, "Set_Row_Name__DEP");
    if (!r)
        return -1;
    Copy_(r->c_row_name_pStr, name);
    return 0;
}

SInt32 Movie_Organiser_Class__::Set_Row_Name_Undo(SInt32 row, ConstStr255Param name)
{
    ROW_movie_organiser* r = checkedRow(*this, row, "Set_Row_Name_Undo");
    if (!r)
        return -1;
    Copy_(r->c_undo_row_name, name);
    return 0;
}

SInt32 Movie_Organiser_Class__::Get_Undo_Row_Name(SInt32 row, Str255 name) const
{
    name[0] = 0;
    const ROW_movie_organiser* r = checkedRow(*this, row, "Get_Undo_Row_Name");
    if (!r)
        return -1;
    Copy_(name, r->c_undo_row_name);
    return 0;
}

SInt32 Movie_Organiser_Class__::Get_Row_Type(SInt32 row) const
{
    const ROW_movie_organiser* r = checkedRow(*this, row, "Get_Row_Type");
    return r ? r->c_row_type : 0;
}

SInt32 Movie_Organiser_Class__::Set_Row_Colour_Index(SInt32 row, SInt32 number)
{
    ROW_movie_organiser* r = checkedRow(*this, row, "Set_Row_Colour_Index");
    if (!r)
        return -1;
    r->c_row_colour_index = number;
    return 0;
}

SInt32 Movie_Organiser_Class__::Get_Row_Colour_Index(SInt32 row) const
{
    const ROW_movie_organiser* r = checkedRow(*this, row, "Get_Row_Colour_Index");
    return r ? r->c_row_colour_index : 0;
}

SInt32 Movie_Organiser_Class__::Set_Row_Colour_Index_Undo(SInt32 row, SInt32 number)
{
    ROW_movie_organiser* r = checkedRow(*this, row, "Set_Row_Colour_Index_Undo");
    if (!r)
        return -1;
    r->c_undo_colour_index = number;
    return 0;
}

SInt32 Movie_Organiser_Class__::Get_Row_Colour_Index_Undo(SInt32 row) const
{
    const ROW_movie_organiser* r = checkedRow(*this, row, "Get_Row_Colour_Index_Undo");
    return r ? r->c_undo_colour_index : 0;
}

RGBColor Movie_Organiser_Class__::Get_Row_RGB_Colour(SInt32 row) const
{
    const ROW_movie_organiser* r = checkedRow(*this, row, "Get_Row_RGB_Colour");
    if (!r)
        return RGBColor{0, 0, 0};
    if (!sameColour(r->c_RGB_row_colour, kMovieOrganiserColourOfNumber))
        return r->c_RGB_row_colour;
    RGBColor colour{};
    Get_RTC_Button_or_TiLi_row_Color_by_Number(r->c_row_colour_index, colour);
    return colour;
}

SInt32 Movie_Organiser_Class__::Set_Row_Box_Ticked_state(SInt32 row, SInt32 state)
{
    ROW_movie_organiser* r = checkedRow(*this, row, "Set_Row_Box_Ticked_state");
    if (!r)
        return -1;
    r->c_ticked = state;
    return 0;
}

SInt32 Movie_Organiser_Class__::Strip_dodgy_characters_from_row_Name(CFMutableStringRef name)
{
    if (!name)
        return -1;
    for (CFIndex i = CFStringGetLength(name) - 1; i >= 0; --i) {
        const UniChar c = CFStringGetCharacterAtIndex(name, i);
        if (c == 9 || c == 10 || c == 13 || c == 27)
            CFStringDelete(name, CFRange{i, 1});
    }
    return 0;
}

void Movie_Organiser_Class__::Strip_dodgy_characters_from_row_Names()
{
    for (SInt32 r = 1; r <= Nu_Rows(); ++r) {
        const auto name = CFRef<CFMutableStringRef>::adopt(Get_Row_Name_cfStr(r));
        if (!name)
            continue;
        Strip_dodgy_characters_from_row_Name(name.get());
        Set_Row_Name_cf(r, name.get());
    }
}

SInt32 Movie_Organiser_Class__::Delete_Selected_Rows()
{
    if (Count_Visible_Selected_Rows() == 0)
        return 0;
    if (c_window)
        Prepare_Undo(kUndoListRowsHidden, c_window);
    Hide_Selected_Rows_and_mark_as_deleted_but_undoable();
    Calculate_maximum_time_for_all_instances_in_a_row();
    Draw_Content_();
    Update_Vertical_ScrollBar();
    c_needs_saving = 1;
    return 0;
}

void Movie_Organiser_Class__::Make_Invisible_Rows_Visible()
{
    BASE_LIST_Organiser_Class__::Make_Invisible_Rows_Visible();
    Calculate_maximum_time_for_all_instances_in_a_row();
    Draw_Content_();
    Update_Vertical_ScrollBar();
}

double Movie_Organiser_Class__::Get_Total_Instances_Time_for_row(SInt32 row) const
{
    const ROW_movie_organiser* r = Get_Row(row);
    if (!r)
        return 0;
    double total = 0;
    for (const auto& clip : r->c_Instances_index)
        total += clip->c_end_time - clip->c_start_time;
    return total;
}

double Movie_Organiser_Class__::Calculate_maximum_time_for_all_instances_in_a_row()
{
    c_maximum_row_time = 0;
    for (SInt32 r = 1; r <= Nu_Rows(); ++r)
        if (Is_Row_Visible(r))
            c_maximum_row_time = std::max(c_maximum_row_time, Get_Total_Instances_Time_for_row(r));
    return c_maximum_row_time;
}

SInt32 Movie_Organiser_Class__::Get_Number_Of_Instances_In_row_Abs(SInt32 row) const
{
    const ROW_movie_organiser* r = checkedRow(*this, row, "Get_Number_Of_Instances_In_row_Abs");
    return r ? r->Nu_Instances() : 0;
}

INSTANCE_class_Movie_Organiser* Movie_Organiser_Class__::Get_Instance(SInt32 row, SInt32 clip) const
{
    const ROW_movie_organiser* r = checkedRow(*this, row, "Get_Instance");
    if (!r)
        return nullptr;
    INSTANCE_class_Movie_Organiser* instance = r->Get_Instance(clip);
    if (!instance)
        badNumber("No cl", "Get_Instance");
    return instance;
}

SInt32 Movie_Organiser_Class__::XLABEL__Add_CF_Array(SInt32 row, SInt32 clip, CFArrayRef path, SInt32 type)
{
    ROW_movie_organiser* r = checkedRow(*this, row, "XLABEL__Add_CF_Array");
    return r ? r->XLABEL__Add_CF_Array(clip, path, type) : 0;
}

SInt32 Movie_Organiser_Class__::Get_unique_ID_for_instance(SInt32 row, SInt32 clip, Str255 id)
{
    id[0] = 0;
    INSTANCE_class_Movie_Organiser* instance = Get_Instance(row, clip);
    if (!instance)
        return 0;
    const SInt32 made = Unique_ID_if_0(instance->c_unique_ID);
    Copy_(id, instance->c_unique_ID);
    return made;
}

SInt32 Movie_Organiser_Class__::Find_Instance_with_Unique_ID(ConstStr255Param id, SInt32* row, SInt32* clip) const
{
    logActivity(CFSTR("Find_Instance_with_Unique_ID"));
    *row = 0;
    *clip = 0;
    for (SInt32 r = 1; r <= Nu_Rows(); ++r) {
        const ROW_movie_organiser* rowPtr = Get_Row(r);
        for (SInt32 c = 1; c <= rowPtr->Nu_Instances(); ++c) {
            ConstStr255Param have = rowPtr->Get_Instance(c)->c_unique_ID;
            if (have[0] != 0 && have[0] == id[0] && std::memcmp(have + 1, id + 1, id[0]) == 0) {
                *row = r;
                *clip = c;
                return 0;
            }
        }
    }
    return 0;
}

void Movie_Organiser_Class__::Mark_existing_instances()
{
    for (SInt32 r = 1; r <= Nu_Rows(); ++r)
        for (auto& clip : Get_Row(r)->c_Instances_index)
            clip->c_existing = 1;
}

std::unique_ptr<INSTANCE_class_Movie_Organiser> Whole_Copy_of_Instance(const INSTANCE_class_Movie_Organiser& source)
{
    auto clip = std::make_unique<INSTANCE_class_Movie_Organiser>();
    clip->c_start_time = source.c_start_time;
    clip->c_end_time = source.c_end_time;
    Copy_(clip->c_code_name, source.c_code_name);
    clip->c_TL_instance_number = source.c_TL_instance_number;
    clip->c_active = source.c_active;
    clip->c_movie_FSSpec = source.c_movie_FSSpec;
    if (source.c_instance_movie__URL_path_cf && CFStringGetLength(source.c_instance_movie__URL_path_cf.get()) > 0)
        clip->c_instance_movie__URL_path_cf = CFRef<CFMutableStringRef>::adopt(
            CFStringCreateMutableCopy(kCFAllocatorDefault, 0, source.c_instance_movie__URL_path_cf.get()));
    for (const auto& label : source.Xlabels_index_MvOg) {
        auto copy = std::make_unique<xLabels_class__>();
        XLABEL__Copy_SPECIFIC_values_from_label_to_label(label.get(), copy.get());
        clip->Xlabels_index_MvOg.push_back(std::move(copy));
    }
    clip->c_undo_row = source.c_undo_row;
    clip->c_undo_position = source.c_undo_position;
    if (source.c_intance_free_text_cfStr)
        clip->c_intance_free_text_cfStr = CFRef<CFMutableStringRef>::adopt(
            CFStringCreateMutableCopy(kCFAllocatorDefault, 0, source.c_intance_free_text_cfStr.get()));
    if (source.c_free_text_backup_cfStr)
        clip->c_free_text_backup_cfStr = CFRef<CFMutableStringRef>::adopt(
            CFStringCreateMutableCopy(kCFAllocatorDefault, 0, source.c_free_text_backup_cfStr.get()));
    Copy_(clip->c_unique_ID, source.c_unique_ID);
    clip->c_playback_rate = source.c_playback_rate;
    clip->setDrawing(source.drawing());
    return clip;
}

SInt32 Movie_Organiser_Class__::Move_Instance_from_to_after(SInt32 row, SInt32 clip, SInt32 toRow, SInt32 n)
{
    const char* operation = "Move_Instance_from_to_after";
    if (row < 1 || toRow < 1) {
        badNumber("row < 1", operation);
        return -1;
    }
    if (row > Nu_Rows() || toRow > Nu_Rows()) {
        badNumber("row >>", operation);
        return -1;
    }
    ROW_movie_organiser* source = Get_Row(row);
    ROW_movie_organiser* target = Get_Row(toRow);
    if (clip < 1 || n < 0 || clip > source->Nu_Instances() || n > target->Nu_Instances()) {
        badNumber("#instance >>", operation);
        return -1;
    }
    const bool keepSource = Option_Key() || c_keep_source_instance_when_moving;
    if (row != toRow || clip >= n + 2 || clip < n || keepSource)
        c_needs_saving = 1;
    if (row != toRow || keepSource) {
        auto copy = Whole_Copy_of_Instance(*source->Get_Instance(clip));
        target->c_Instances_index.insert(target->c_Instances_index.begin() + n, std::move(copy));
        if (!keepSource) {
            const SInt32 at = (row == toRow && n < clip) ? clip + 1 : clip;
            source->c_Instances_index.erase(source->c_Instances_index.begin() + (at - 1));
        }
    } else {
        SInt32 to = n < clip ? n + 1 : n;
        to = std::clamp(to, SInt32{1}, source->Nu_Instances());
        auto& clips = source->c_Instances_index;
        auto moving = std::move(clips[clip - 1]);
        clips.erase(clips.begin() + (clip - 1));
        clips.insert(clips.begin() + (to - 1), std::move(moving));
    }
    Calculate_maximum_time_for_all_instances_in_a_row();
    return 0;
}

SInt32 Movie_Organiser_Class__::XLABEL_GROUPS__Copy_All_old_type_label_names_into_Mutable_Array_of_labels()
{
    for (SInt32 r = 1; r <= Nu_Rows(); ++r)
        for (auto& clip : Get_Row(r)->c_Instances_index)
            for (auto& label : clip->Xlabels_index_MvOg) {
                if (!label->visible || !label->c_label_cfMut || CFStringGetLength(label->c_label_cfMut.get()) == 0)
                    continue;
                if (label->c_LABELS_mut_array) {
                    Show_cStr("path exists XLABEL_GROUPS__Copy_All_old_type_label_names_into_Mutable_Array_of_labels", 1);
                    continue;
                }
                label->c_LABELS_mut_array = CFRef<CFMutableArrayRef>::adopt(
                    CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
                const auto text = CFRef<CFMutableStringRef>::adopt(
                    CFStringCreateMutableCopy(kCFAllocatorDefault, 0, label->c_label_cfMut.get()));
                CFArrayAppendValue(label->c_LABELS_mut_array.get(), text.get());
            }
    return 0;
}

// Selection state.

SInt32 Movie_Organiser_Class__::Set_Instance_Selection(SInt32 row, SInt32 clip, SInt32 state)
{
    const ROW_movie_organiser* r = checkedRow(*this, row, "Set_Instance_Selection.");
    if (!r)
        return -1;
    INSTANCE_class_Movie_Organiser* instance = r->Get_Instance(clip);
    if (!instance) {
        badNumber("#instance >>", "Set_Instance_Selection.");
        return -1;
    }
    instance->c_selected = state;
    if (state > 0) {
        c_last_selected_row = row;
        c_last_selected_instance = clip;
    }
    return 0;
}

void Movie_Organiser_Class__::Select_All()
{
    logActivity(CFSTR("Movie_Organiser_Class__::Select_All()"));
    for (SInt32 r = 1; r <= Nu_Rows(); ++r)
        for (auto& clip : Get_Row(r)->c_Instances_index)
            clip->c_selected = 1;
    Draw_Content_();
}

void Movie_Organiser_Class__::Select_All_Instances_in_Row(SInt32 row, SInt32 redraw, SInt32 state)
{
    ROW_movie_organiser* r = checkedRow(*this, row, "Select_All_Instances_in_Row");
    if (!r)
        return;
    for (auto& clip : r->c_Instances_index)
        clip->c_selected = state;
    if (redraw)
        Draw_All_Instances_In_Row(row);
}

void Movie_Organiser_Class__::Select_Selection_for_All_Instances_in_Row(SInt32 row, SInt32 state, SInt32 redraw)
{
    Select_All_Instances_in_Row(row, redraw, state);
}

void Movie_Organiser_Class__::Get_First_selected_Instance(SInt32* row, SInt32* clip) const
{
    *row = 0;
    *clip = 0;
    for (SInt32 r = 1; r <= Nu_Rows(); ++r) {
        const ROW_movie_organiser* rowPtr = Get_Row(r);
        for (SInt32 c = 1; c <= rowPtr->Nu_Instances(); ++c)
            if (rowPtr->Get_Instance(c)->c_selected) {
                *row = r;
                *clip = c;
                return;
            }
    }
}

void Movie_Organiser_Class__::INSTANCE_SELECTED_VISIBLE_Get_First(SInt32* row, SInt32* clip) const
{
    *row = 0;
    *clip = 0;
    for (SInt32 r = 1; r <= Nu_Rows(); ++r) {
        if (!Is_Row_Visible(r))
            continue;
        const ROW_movie_organiser* rowPtr = Get_Row(r);
        for (SInt32 c = 1; c <= rowPtr->Nu_Instances(); ++c) {
            const INSTANCE_class_Movie_Organiser* instance = rowPtr->Get_Instance(c);
            if (instance->c_selected && instance->c_active) {
                *row = r;
                *clip = c;
            }
        }
    }
}

SInt32 Movie_Organiser_Class__::Selected_Instances__Count_in_movie_organizer() const
{
    SInt32 count = 0;
    for (SInt32 r = 1; r <= Nu_Rows(); ++r) {
        const ROW_movie_organiser* rowPtr = Get_Row(r);
        if (rowPtr->c_row_type != MOVIE_ORGANISER_ROW_TYPE__INSTANCES)
            continue;
        for (const auto& clip : rowPtr->c_Instances_index)
            if (clip->c_selected)
                ++count;
    }
    return count;
}

SInt32 Movie_Organiser_Class__::Instance_position__compare(SInt32 row1, SInt32 clip1, SInt32 row2, SInt32 clip2)
{
    if (row2 != row1)
        return row2 < row1 ? -1 : 1;
    if (clip2 != clip1)
        return clip2 < clip1 ? -1 : 1;
    return 0;
}

SInt32 Movie_Organiser_Class__::Copy_Text_From_Menu_List_Editing_Window_To_STORAGE_string_for_popup_menu()
{
    if (c_menu_list_editing_WPtr)
        Take_Edited_Menu_List_Text(c_popup_menu_list_STORAGE_Hnd);
    return 0;
}

std::string Movie_Organiser_Class__::Window_Title() const
{
    if (!c_window)
        return {};
    CFStringRef title = nullptr;
    std::ignore = CopyWindowTitleAsCFString(c_window, &title);
    const auto owned = CFRef<CFStringRef>::adopt(title);
    return CFStringToUTF8(owned.get());
}

Movie_Organiser_Creator Set_Movie_Organiser_Creator(Movie_Organiser_Creator creator)
{
    return std::exchange(g_creator, creator);
}

WindowRef Create_new_Movie_Organiser(const Rect& frame, SInt8 visible)
{
    return g_creator ? g_creator(frame, visible) : nullptr;
}

Movie_Organiser_Class__* Movie_Organiser_of_Window(WindowRef window)
{
    if (!window)
        return nullptr;
    Movie_Organiser_Class__* organiser = nullptr;
    Get_Window_Object_Ptr(window, &organiser);
    return organiser;
}
