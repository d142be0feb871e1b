// Splitting a clip at a movie time from the instance edit movie, with its undo, and the drawing row
// that can stand between the two parts until a picture takes its place.
#include "organiser_model.h"

#include "moviemaking/export/services.h"
#include "core/text/bytestrings.h"
#include "core/error_log.h"
#include "core/time.h"
#include "drawing/drawing_window.h"
#include "movie/instance_edit_auto_play.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/window.h"
#include "ui/windows/screen_updates.h"
#include "ui/undo_dispatcher.h"

namespace {

constexpr double kPlaceholderDelay = 0.01;
constexpr SInt32 kPlaceholderHeight = 50;
constexpr SInt32 kScreenUpdateCount = 100;

// Sets a flag of the organiser for the life of the object.
class Flag_Set {
public:
    explicit Flag_Set(UInt8& flag) : flag_(flag) { flag_ = 1; }
    ~Flag_Set() { flag_ = 0; }
    Flag_Set(const Flag_Set&) = delete;
    Flag_Set& operator=(const Flag_Set&) = delete;

private:
    UInt8& flag_;
};

void selectAlone(Movie_Organiser_Class__& organiser, SInt32 row, SInt32 clip)
{
    for (SInt32 r = 1; r <= organiser.Nu_Rows(); ++r)
        organiser.Select_All_Instances_in_Row(r, 0, 0);
    organiser.Set_Instance_Selection(row, clip, 1);
}

// The row's name goes to the other row.
void copyRowName(Movie_Organiser_Class__& organiser, SInt32 from, SInt32 to)
{
    const auto name = CFRef<CFMutableStringRef>::adopt(organiser.Get_Row_Name_cfStr(from));
    if (name)
        organiser.Set_Row_Name_cf(to, name.get());
}

// The last row takes the place of the placeholder row a, which is removed for good.
void replacePlaceholder(Movie_Organiser_Class__& organiser)
{
    const SInt32 placeholder = organiser.getFirstRowLinkedToFrontDrawingWindow();
    const SInt32 last = organiser.Nu_Rows();
    if (placeholder == 0 || last <= placeholder)
        return;
    organiser.Move_Row_from_to(last, placeholder);
    organiser.Set_Row_Visiblility(placeholder + 1, 0);
    organiser.Permanently_delete_Invisible_Rows();
    organiser.Recalculate_row___Tops_Numbers();
    organiser.Update_Content_and_scrollbars_after_rows_modified();
    organiser.Draw_Content_();
    organiser.synchronizeLinkedInstanceSequencer();
    organiser.clearAllfrontDrawingWindowWhenInstanceWasSplit();
}

}  // namespace

SInt32 Movie_Organiser_Class__::splitInstanceAtMovieTime(SInt32 row, SInt32 clip, double t, SInt32 noNewEditMovie)
{
    if (c_splitting_instance)
        return 0;
    INSTANCE_class_Movie_Organiser* item = Get_Instance(row, clip);
    if (!item) {
        Bug(CFSTR("splitInstanceAtMovieTime: no such clip"));
        return 0;
    }
    if (item->c_unique_ID[0] == 0)
        Unique_ID_Time(item->c_unique_ID);
    Str255 id{};
    Copy_(id, item->c_unique_ID);
    Permanently_Delete_Invisible_XLabels_in_Window();
    Permanently_delete_Invisible_Rows();
    Find_Instance_with_Unique_ID(id, &row, &clip);
    item = Get_Instance(row, clip);
    if (!item || t < item->c_start_time || t > item->c_end_time) {
        Bug(CFSTR("splitInstanceAtMovieTime: the time lies outside the clip"));
        return 0;
    }
    const double end = item->c_end_time;
    {
        const Flag_Set splitting(c_splitting_instance);
        const Flag_Set copying(c_keep_source_instance_when_moving);
        Move_Instance_from_to_after(row, clip, row, clip);
    }
    c_needs_saving = 1;
    INSTANCE_class_Movie_Organiser* added = Get_Row(row)->Get_Instance(clip + 1);
    Unique_ID_Time(added->c_unique_ID);
    item->Set_Instance_Times(item->c_start_time, t);
    added->Set_Instance_Times(t, end);
    Prepare_Undo(kUndoOrganiserClipSplit, c_window);
    Copy_(c_split_undo.clip_ID, item->c_unique_ID);
    c_split_undo.end = end;
    Copy_(c_split_undo.added_ID, added->c_unique_ID);
    Calculate_maximum_time_for_all_instances_in_a_row();
    if (noNewEditMovie)
        return 0;
    movieMakingServices().openOrganiserClip(*this, row, clip + 1);
    Set_Instance_Selection(row, clip, 0);
    Set_Instance_Selection(row, clip + 1, 1);
    Draw_Content_();
    synchronizeLinkedInstanceSequencer();
    return 0;
}

SInt32 Movie_Organiser_Class__::UNDO_split_clip()
{
    SInt32 row = 0, clip = 0, addedRow = 0, addedClip = 0;
    Find_Instance_with_Unique_ID(c_split_undo.clip_ID, &row, &clip);
    Find_Instance_with_Unique_ID(c_split_undo.added_ID, &addedRow, &addedClip);
    if (!clip || !addedClip)
        return -1;
    INSTANCE_class_Movie_Organiser* item = Get_Instance(row, clip);
    item->Set_Instance_Times(item->c_start_time, c_split_undo.end);
    auto& clips = Get_Row(addedRow)->c_Instances_index;
    clips.erase(clips.begin() + (addedClip - 1));
    c_split_undo = {};
    c_needs_saving = 1;
    Calculate_maximum_time_for_all_instances_in_a_row();
    Draw_Content_();
    synchronizeLinkedInstanceSequencer();
    return 0;
}

SInt32 Movie_Organiser_Class__::moveInstanceAfterToNewRowAndInsertADrawingRow(SInt32 row, SInt32 clip)
{
    if (!Get_Row(row))
        return -1;
    // The split's undo would take back the clip but not the rows.
    if (g_last_undo_action == kUndoOrganiserClipSplit && g_last_undo_Window == c_window)
        Zero_flag_for_Undo();
    {
        const Flag_Set inserting(c_inserting_drawing_row);
        Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__INSTANCES, row, 0);
        Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__PICTURE, row, 0);
    }
    const SInt32 placeholder = row + 1;
    const SInt32 later = row + 2;
    Set_Row_Height(placeholder, kPlaceholderHeight);
    copyRowName(*this, row, placeholder);
    copyRowName(*this, row, later);
    for (SInt32 c = Get_Row(row)->Nu_Instances(); c > clip; --c)
        Move_Instance_from_to_after(row, c, later, 0);
    {
        const Instance_Edit_Auto_Play_Off quiet;
        if (Get_Row(later)->Nu_Instances() > 0) {
            selectAlone(*this, later, 1);
            movieMakingServices().openOrganiserClip(*this, later, 1);
        }
        Calculate_maximum_time_for_all_instances_in_a_row();
        Recalculate_row___Tops_Numbers();
        Update_Content_and_scrollbars_after_rows_modified();
        Draw_Content_();
        synchronizeLinkedInstanceSequencer();
    }
    const NSWindow* drawing = getFrontDrawingWindow();
    Get_Row(placeholder)->c_linked_drawing_window = drawing ? drawing->windowNumber() : 0;
    return 0;
}

SInt32 Movie_Organiser_Class__::getFirstRowLinkedToFrontDrawingWindow() const
{
    const NSWindow* drawing = getFrontDrawingWindow();
    for (SInt32 row = 1; drawing && row <= Nu_Rows(); ++row) {
        if (Get_Row(row)->c_linked_drawing_window == drawing->windowNumber())
            return row;
    }
    return 0;
}

SInt32 Movie_Organiser_Class__::clearAllfrontDrawingWindowWhenInstanceWasSplit()
{
    for (SInt32 row = 1; row <= Nu_Rows(); ++row)
        Get_Row(row)->c_linked_drawing_window = 0;
    return Nu_Rows();
}

void Movie_Organiser_Class__::moveLastRowToBlankPictureRowIfFrontDrawingWindow()
{
    const NSWindow* window = NSWindow::fromWindowRef(c_window);
    const NSInteger number = window ? window->windowNumber() : 0;
    NSTimer::scheduledTimerWithTimeInterval(kPlaceholderDelay, false, [number](NSTimer*) {
        NSWindow* host = number ? NSWindow::windowWithWindowNumber(number) : nullptr;
        if (Movie_Organiser_Class__* organiser = host ? Movie_Organiser_of_Window(host->windowRef_()) : nullptr)
            replacePlaceholder(*organiser);
        Enable_Screen_Updates(kScreenUpdateCount);
    });
}
