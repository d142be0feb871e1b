// Labels of clips: removing the labels and free texts of the selected clips, adding and hiding one
// label from the popup menu, and their undo.
#include "core/text/bytestrings.h"
#include "core/console.h"
#include "core/text/string_conversions.h"
#include "model/timeline/label_lists.h"
#include "platform/cf/string.h"
#include "organiser_model.h"
#include "ui/undo_dispatcher.h"

#include <algorithm>

namespace {

constexpr SInt32 kHiddenByThisAction = 1;
constexpr SInt32 kHiddenBefore = 2;

template <typename Visit>
void forEachClip(const Movie_Organiser_Class__& organiser, Visit visit)
{
    for (SInt32 row = 1; row <= organiser.Nu_Rows(); ++row) {
        if (const ROW_movie_organiser* record = organiser.Get_Row(row)) {
            for (const auto& clip : record->c_Instances_index)
                visit(*clip);
        }
    }
}

CFRef<CFMutableStringRef> copyOrNone(CFStringRef text)
{
    return text ? CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text))
                : CFRef<CFMutableStringRef>();
}

// A visible label whose text equals the text exactly (case and diacritics count).
bool visibleWithText(const xLabels_class__& label, ConstStr255Param text)
{
    Str255 own{};
    if (!label.visible || !label.c_label_cfMut || Copy_CFString_to_pStr(label.c_label_cfMut.get(), own) != 0)
        return false;
    return EqualString_(own, text, true);
}

}  // namespace

SInt32 Movie_Organiser_Class__::LABELS__remove_contents_from_selected_instances()
{
    c_needs_saving = 1;
    Prepare_Undo(kUndoOrganiserContentsRemoved, c_window);
    UNDO__Copy_all_Free_text_into_backup();
    LABELS__Remove_Free_text_from_selected_instances();
    UNDO__Hide_Labels_in_Selected_instances();
    Draw_Content_();
    return 0;
}

void Movie_Organiser_Class__::UNDO__Copy_all_Free_text_into_backup()
{
    forEachClip(*this, [](INSTANCE_class_Movie_Organiser& clip) {
        clip.c_free_text_backup_cfStr = copyOrNone(clip.c_intance_free_text_cfStr.get());
    });
}

void Movie_Organiser_Class__::UNDO__Restore_all_Free_text_from_backup()
{
    forEachClip(*this, [](INSTANCE_class_Movie_Organiser& clip) {
        clip.c_intance_free_text_cfStr = copyOrNone(clip.c_free_text_backup_cfStr.get());
    });
}

void Movie_Organiser_Class__::LABELS__Remove_Free_text_from_selected_instances()
{
    forEachClip(*this, [](INSTANCE_class_Movie_Organiser& clip) {
        if (clip.c_selected)
            clip.c_intance_free_text_cfStr = {};
    });
}

// Labels hidden before keep undo state 2 also in a selected clip, so that the undo leaves them
// hidden.
void Movie_Organiser_Class__::UNDO__Hide_Labels_in_Selected_instances()
{
    forEachClip(*this, [](INSTANCE_class_Movie_Organiser& clip) {
        for (const auto& label : clip.Xlabels_index_MvOg) {
            if (!label->visible)
                label->undo_state = kHiddenBefore;
            else if (clip.c_selected)
                label->undo_state = kHiddenByThisAction;
            if (clip.c_selected)
                label->visible = 0;
        }
    });
}

SInt32 Movie_Organiser_Class__::UNDO__Respond_to____undo__MOVIE_ORGANIZER__REMOVE_INSTANCE_CONTENTS()
{
    c_needs_saving = 1;
    UNDO__Restore_all_Free_text_from_backup();
    forEachClip(*this, [](INSTANCE_class_Movie_Organiser& clip) {
        if (!clip.c_active)
            return;
        for (const auto& label : clip.Xlabels_index_MvOg) {
            if (label->undo_state == kHiddenByThisAction)
                label->visible = 1;
        }
    });
    Draw_Content_();
    return 0;
}

void Movie_Organiser_Class__::Permanently_Delete_Invisible_XLabels_in_Window()
{
    forEachClip(*this, [](INSTANCE_class_Movie_Organiser& clip) {
        std::erase_if(clip.Xlabels_index_MvOg, [](const auto& label) { return !label->visible; });
    });
}

SInt32 Movie_Organiser_Class__::Delete_All_XLabels_in_Window()
{
    forEachClip(*this, [](INSTANCE_class_Movie_Organiser& clip) { clip.Xlabels_index_MvOg.clear(); });
    return 0;
}

SInt32 Movie_Organiser_Class__::Update_Menu_list_To_Include_All_XLabels()
{
    Copy_Text_From_Menu_List_Editing_Window_To_STORAGE_string_for_popup_menu();
    forEachClip(*this, [this](INSTANCE_class_Movie_Organiser& clip) {
        if (!clip.c_active)
            return;
        for (const auto& label : clip.Xlabels_index_MvOg) {
            if (label->visible && label->c_label_cfMut)
                Add_string_to_Menu_list_text_if_unique(c_popup_menu_list_STORAGE_Hnd, CFStringToUTF8(label->c_label_cfMut.get()));
        }
    });
    return 0;
}

SInt32 Movie_Organiser_Class__::Count_number_of_Matching_Visible_String_Labels_in_Instance(SInt32 row, SInt32 clip,
                                                                                           ConstStr255Param text) const
{
    if (!text || text[0] == 0)
        return 0;
    const INSTANCE_class_Movie_Organiser* target = Get_Instance(row, clip);
    if (!target)
        return 0;
    return static_cast<SInt32>(std::count_if(target->Xlabels_index_MvOg.begin(), target->Xlabels_index_MvOg.end(),
                                             [text](const auto& label) { return visibleWithText(*label, text); }));
}

SInt32 Movie_Organiser_Class__::Add_XLabel_DEP(SInt32 row, SInt32 clip, ConstStr255Param text, SInt32 kind)
{
    ROW_movie_organiser* r = Get_Row(row);
    if (!r) {
        Show_cStr("row - Add_XLabel_DEP", 1);
        return 0;
    }
    return r->Add_XLabel__DEP(clip, text, kind);
}

void Movie_Organiser_Class__::LABELS__Clear_undo_flag_for_all_Labels()
{
    forEachClip(*this, [](INSTANCE_class_Movie_Organiser& clip) {
        for (const auto& label : clip.Xlabels_index_MvOg)
            label->undo_state = 0;
    });
}

SInt32 Movie_Organiser_Class__::Toggle_Label_of_Instance(SInt32 row, SInt32 clip, ConstStr255Param text, bool addAnyway)
{
    INSTANCE_class_Movie_Organiser* target = Get_Instance(row, clip);
    if (!target)
        return -1;
    const bool has = Count_number_of_Matching_Visible_String_Labels_in_Instance(row, clip, text) > 0;
    const bool adding = !has || addAnyway;
    Prepare_Undo(adding ? kUndoOrganiserLabelAdded : kUndoOrganiserLabelsHidden, c_window);
    LABELS__Clear_undo_flag_for_all_Labels();
    if (adding) {
        const SInt32 added = Add_XLabel_DEP(row, clip, text, 1);
        if (added > 0)
            target->Xlabels_index_MvOg[static_cast<size_t>(added - 1)]->undo_state = kHiddenByThisAction;
    } else {
        for (const auto& label : target->Xlabels_index_MvOg) {
            if (visibleWithText(*label, text)) {
                label->visible = 0;
                label->undo_state = kHiddenByThisAction;
            }
        }
    }
    c_needs_saving = 1;
    return 0;
}

SInt32 Movie_Organiser_Class__::Hide_Undoable_xLabels()
{
    forEachClip(*this, [](INSTANCE_class_Movie_Organiser& clip) {
        for (const auto& label : clip.Xlabels_index_MvOg) {
            if (clip.c_active && label->undo_state == kHiddenByThisAction)
                label->visible = 0;
        }
    });
    c_needs_saving = 1;
    Draw_Content_();
    return 0;
}

SInt32 Movie_Organiser_Class__::Restore_Undoable_xLabels_to_Visibility()
{
    forEachClip(*this, [](INSTANCE_class_Movie_Organiser& clip) {
        for (const auto& label : clip.Xlabels_index_MvOg) {
            if (clip.c_active && label->undo_state == kHiddenByThisAction)
                label->visible = 1;
        }
    });
    c_needs_saving = 1;
    Draw_Content_();
    return 0;
}
