// Copying clips between organisers and into duplicated rows, and the undoable deletion of clips:
// each deleted clip is parked as the only clip of a hidden row that remembers where it stood.
#include "organiser_model.h"

#include "core/text/bytestrings.h"
#include "core/console.h"
#include "ui/windows/screen_updates.h"

#include <algorithm>
#include <string>

namespace {

CFRef<CFMutableStringRef> textCopy(CFStringRef text)
{
    return CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text));
}

std::string idText(const Str255 id)
{
    return std::string(reinterpret_cast<const char*>(id + 1), id[0]);
}

void selectRowAndClips(ROW_movie_organiser& row, SInt32 state)
{
    row.selected = state;
    for (auto& clip : row.c_Instances_index)
        clip->c_selected = state;
}

}  // namespace

SInt32 Movie_Organiser_Class__::Copy_Instance_from(Movie_Organiser_Class__& source, SInt32 row, SInt32 clip, SInt32 toRow)
{
    ROW_movie_organiser* from = source.Get_Row(row);
    ROW_movie_organiser* to = Get_Row(toRow);
    if (!from || !to) {
        Show_cStr("bad row - MOVIE_ORGANISER__Copy_Instance_between_windows", 1);
        return -1;
    }
    INSTANCE_class_Movie_Organiser* original = from->Get_Instance(clip);
    if (!original)
        return -2;
    double start = 0;
    double end = 0;
    from->Get_Instance_Times(clip, &start, &end);
    const SInt32 added = to->Add_Instance();
    to->Set_Instance_Times(added, start, end);
    source.Update_FSSpecs_Using_Searched_for_FSRef__712(row, clip);
    INSTANCE_class_Movie_Organiser* copy = to->Get_Instance(added);
    copy->c_movie_FSSpec = original->c_movie_FSSpec;
    copy->c_TL_instance_number = original->c_TL_instance_number;
    copy->setDrawing(original->drawing());
    if (original->c_instance_movie__URL_path_cf && CFStringGetLength(original->c_instance_movie__URL_path_cf.get()) > 0)
        copy->c_instance_movie__URL_path_cf = textCopy(original->c_instance_movie__URL_path_cf.get());
    for (const auto& label : original->Xlabels_index_MvOg)
        if (label->visible && label->c_LABELS_mut_array)
            copy->XLABEL__Add_CF_Array(label->c_LABELS_mut_array.get(), 1);
    if (original->c_intance_free_text_cfStr)
        copy->c_intance_free_text_cfStr = textCopy(original->c_intance_free_text_cfStr.get());
    c_needs_saving = 1;
    return 0;
}

SInt32 MOVIE_ORGANISER__Copy_Instance_between_windows(WindowRef source, SInt32 clip, SInt32 sourceRow,
                                                      WindowRef destination, SInt32 destinationRow)
{
    Movie_Organiser_Class__* from = Movie_Organiser_of_Window(source);
    Movie_Organiser_Class__* to = Movie_Organiser_of_Window(destination);
    if (!from || !to)
        return 0;
    return to->Copy_Instance_from(*from, sourceRow, clip, destinationRow);
}

SInt32 MOVIE_ORGANISER__Copy_selected_instances_between_Windows(WindowRef source, WindowRef destination)
{
    if (source == destination)
        return 0;
    Movie_Organiser_Class__* from = Movie_Organiser_of_Window(source);
    Movie_Organiser_Class__* to = Movie_Organiser_of_Window(destination);
    if (!from || !to)
        return -1;
    for (SInt32 row = 1; row <= from->Nu_Rows(); ++row) {
        if (!from->Is_Row_Visible(row))
            continue;   // a deleted clip parked for undo
        const ROW_movie_organiser* r = from->Get_Row(row);
        SInt32 target = 0;
        for (SInt32 clip = 1; clip <= r->Nu_Instances(); ++clip) {
            if (!r->Get_Instance(clip)->c_selected)
                continue;
            if (target == 0) {
                target = to->Add_Row_Item();
                ROW_movie_organiser* added = to->Get_Row(target);
                Copy_(added->c_row_name_pStr, r->c_row_name_pStr);
                added->c_RGB_row_colour = r->c_RGB_row_colour;
            }
            to->Copy_Instance_from(*from, row, clip, target);
        }
    }
    to->Calculate_maximum_time_for_all_instances_in_a_row();
    to->Update_Content_and_scrollbars_after_rows_modified();
    return 0;
}

SInt32 Movie_Organiser_Class__::Duplicate_Selected_Rows()
{
    Show_cStr("--- Duplicate_Selected_Rows ---", 1);
    Permanently_delete_Invisible_Rows();
    for (auto& row : c_index_of_row_classes)
        row->marker = 0;
    const SInt32 rows = Nu_Rows();
    for (SInt32 j = 1; j <= rows; ++j) {
        ROW_movie_organiser* source = Get_Row(j);
        if (!source->selected)
            continue;
        selectRowAndClips(*source, 0);
        const SInt32 added = Add_Row_Item();
        ROW_movie_organiser* copy = Get_Row(added);
        Copy_(copy->c_row_name_pStr, source->c_row_name_pStr);
        if (source->c_row_name_cfStr)
            copy->c_row_name_cfStr = textCopy(source->c_row_name_cfStr.get());
        copy->c_RGB_row_colour = source->c_RGB_row_colour;
        for (SInt32 clip = 1; clip <= source->Nu_Instances(); ++clip)
            Copy_Instance_from(*this, j, clip, added);
        copy->marker = j;
        selectRowAndClips(*copy, 1);
    }
    SInt32 restarts = 0;
    for (SInt32 row = Nu_Rows(); row >= 1; --row) {
        ROW_Base_class* r = Get_Row_Base(row);
        if (r->marker == 0)
            continue;
        const SInt32 to = r->marker + 1;
        r->marker = 0;
        Move_Row_from_to(row, to);
        if (restarts++ < 999999)
            row = Nu_Rows() + 1;
    }
    Recalculate_row___Tops_Numbers();
    Calculate_maximum_time_for_all_instances_in_a_row();
    Update_Content_and_scrollbars_after_rows_modified();
    return 0;
}

SInt32 Movie_Organiser_Class__::Selected_Instances__Delete_in_ROW(SInt32 row)
{
    ROW_movie_organiser* r = Get_Row(row);
    if (!r)
        return 0;
    auto& clips = r->c_Instances_index;
    for (;;) {
        const auto last = std::find_if(clips.rbegin(), clips.rend(), [](const auto& clip) { return clip->c_selected != 0; });
        if (last == clips.rend())
            break;
        const auto position = static_cast<SInt32>(clips.rend() - last);
        const SInt32 parked = Add_Row_Item();
        auto clip = std::move(clips[static_cast<size_t>(position - 1)]);
        clips.erase(clips.begin() + (position - 1));
        clip->c_undo_row = row;
        clip->c_undo_position = position;
        clip->c_selected = 0;
        Get_Row(parked)->c_Instances_index.push_back(std::move(clip));
        Set_Row_Visiblility(parked, 0);
    }
    c_needs_saving = 1;
    return 0;
}

SInt32 Movie_Organiser_Class__::Restore_Undo_Instances_to_original_rows_and_positions()
{
    Disable_Screen_Updates(100);
    c_redo_delete_IDs.clear();
    for (SInt32 row = Nu_Rows(); row >= 1; --row) {
        ROW_movie_organiser* parked = Get_Row(row);
        if (parked->visible)
            continue;
        auto& clips = parked->c_Instances_index;
        for (size_t i = 0; i < clips.size();) {
            const SInt32 a = clips[i]->c_undo_row;
            const SInt32 b = clips[i]->c_undo_position;
            ROW_movie_organiser* target = Get_Row(a);
            if (b < 1 || !target || target == parked) {
                ++i;
                continue;
            }
            auto clip = std::move(clips[i]);
            clips.erase(clips.begin() + static_cast<std::ptrdiff_t>(i));
            clip->c_undo_row = clip->c_undo_position = 0;
            clip->c_selected = 1;
            c_redo_delete_IDs.push_back(idText(clip->c_unique_ID));
            const SInt32 at = std::min(b - 1, target->Nu_Instances());
            target->c_Instances_index.insert(target->c_Instances_index.begin() + at, std::move(clip));
            c_last_selected_row = a;
            c_last_selected_instance = at + 1;
        }
    }
    Calculate_maximum_time_for_all_instances_in_a_row();
    Permanently_delete_Invisible_Rows();
    Recalculate_row___Tops_Numbers();
    Draw_Content_();
    Update_Vertical_ScrollBar();
    c_needs_saving = 1;
    Enable_Screen_Updates(100);
    return 0;
}
