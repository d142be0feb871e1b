// Removing the labels and free texts of the selected clips, and its undo.
#include "organiser_model.h"
#include "ui/undo_dispatcher.h"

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

}  // namespace

SInt32 Movie_Organiser_Class__::LABELS__remove_contents_from_selected_instances()
{
    c_needs_saving = 1;
    Prepare_Undo(kUndoOrganiserContentsRemoved, c_window);
    forEachClip(*this, [](INSTANCE_class_Movie_Organiser& clip) {
        clip.c_free_text_backup_cfStr = copyOrNone(clip.c_intance_free_text_cfStr.get());
        for (const auto& label : clip.Xlabels_index_MvOg) {
            if (!label->visible)
                label->undo_state = kHiddenBefore;
            else if (clip.c_selected)
                label->undo_state = kHiddenByThisAction;
            if (clip.c_selected)
                label->visible = 0;
        }
        if (clip.c_selected)
            clip.c_intance_free_text_cfStr = {};
    });
    Draw_Content_();
    return 0;
}

SInt32 Movie_Organiser_Class__::UNDO__Respond_to____undo__MOVIE_ORGANIZER__REMOVE_INSTANCE_CONTENTS()
{
    c_needs_saving = 1;
    forEachClip(*this, [](INSTANCE_class_Movie_Organiser& clip) {
        clip.c_intance_free_text_cfStr = copyOrNone(clip.c_free_text_backup_cfStr.get());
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
