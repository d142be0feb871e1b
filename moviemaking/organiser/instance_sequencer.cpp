// The instance sequencer: its rows and their link to the organiser row, the window, drawing,
// keys, clicks and the stills made one per idle turn.
#include "instance_sequencer.h"

#include "moviemaking/export/services.h"
#include "core/error_log.h"
#include "core/main_thread.h"
#include "core/text/numbers_text.h"
#include "core/text/bytestrings.h"
#include "core/drawing_host.h"
#include "core/text/translation.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "diagnostics/activity_log.h"
#include "diagnostics/analytics_reporter.h"
#include "model/timeline/label_paths.h"
#include "movie/movie_wrappers.h"
#include "organiser_layout.h"
#include "organiser_window.h"
#include "platform/toolbox/events.h"
#include "ui/dialogs/alerts.h"
#include "ui/controls/carbon_menus.h"
#include "ui/windows/front_windows.h"
#include "ui/port_accessors.h"
#include "ui/port_drawing.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/forwarding_window_kind.h"
#include "ui/windows/window_class_base.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_titles.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <string>

bool g_create_movie_pics_for_thumb_stills_in_Movie_Organizer_ROW_SORTER = false;

namespace {

constexpr UInt8 kSequencerDeleteKey = 8;
constexpr UInt16 kSequencerDeleteKeyCode = 51;
constexpr UInt8 kSequencerCloseKey = 'w';
constexpr UInt8 kSequencerUndoKey = 'z';
constexpr CGFloat kSequencerTextSize = 10;
constexpr UInt32 kTicksBetweenStills = 2;
constexpr double kSequencerScrollStep = 5;
const RGBColor kSequencerBlack{0, 0, 0};
const RGBColor kSequencerCaption{10000, 10000, 50000};
const RGBColor kSequencerCross{30000, 20000, 20000};

UInt32 sg_last_still_ticks = 0;

void logSequencer(const char* text)
{
    const CFRef<CFStringRef> line = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    KQLogActivity::KQLogToFile(line.get());
}

CFRef<CFStringRef> sequencerText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

bool isEmptyRect(const Rect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

CFRef<CFStringRef> sequencerTime(double seconds)
{
    Str255 text{};
    Get_Time_pString_from_seconds(seconds, text, 0);
    return CFRef<CFStringRef>::adopt(CFStringCreateWithPascalString(nullptr, text, kCFStringEncodingMacRoman));
}

}  // namespace

// ---- The object ----

Movie_Organiser_INSTANCE_SEQUENCER_Class_::Movie_Organiser_INSTANCE_SEQUENCER_Class_(WindowRef organiser, SInt32 row)
    : c_linked_MOVIE_ORGANISER_Window(organiser), c_linked_row(row)
{
}

Movie_Organiser_INSTANCE_SEQUENCER_Class_::~Movie_Organiser_INSTANCE_SEQUENCER_Class_()
{
    Enable_ALL_MENUS();
    if (c_window) {
        Delete_ALL_references_to_this_ROW_SORTER_windowPtr_in_all_rows_in_Movie_organiser_windows(c_window);
        WINDOW_LIST_PRV__Dispose_Owned_Window(c_window);
    }
}

void Movie_Organiser_INSTANCE_SEQUENCER_Class_::windowWillClose(NSWindow* window)
{
    Delete_ALL_references_to_this_ROW_SORTER_windowPtr_in_all_rows_in_Movie_organiser_windows(c_window);
    WINDOW_LIST_PRV__Forget_Closing_Window(window, c_window);
    delete this;
}

Movie_Organiser_INSTANCE_SEQUENCER_Class_* Movie_Organiser_INSTANCE_SEQUENCER_Class_::of(WindowRef window)
{
    if (!IsValidWindowPtr(window) || windowType_F(window) != INSTANCE_SEQUENCER_WINDOW)
        return nullptr;
    return static_cast<Movie_Organiser_INSTANCE_SEQUENCER_Class_*>(Object_Ptr(window, INSTANCE_SEQUENCER_WINDOW));
}

ROW_of_row_sorter_class* Movie_Organiser_INSTANCE_SEQUENCER_Class_::Get_Sorter_Row(SInt32 row) const
{
    return static_cast<ROW_of_row_sorter_class*>(Get_Row_Base(row));
}

Movie_Organiser_Class__* Movie_Organiser_INSTANCE_SEQUENCER_Class_::Linked_Organiser() const
{
    return c_linked_MOVIE_ORGANISER_Window ? Movie_Organiser_of_Window(c_linked_MOVIE_ORGANISER_Window) : nullptr;
}

SInt32 Movie_Organiser_INSTANCE_SEQUENCER_Class_::Clip_of_Row(SInt32 row) const
{
    if (!Is_Row_Visible(row))
        return 0;
    SInt32 clip = 0;
    for (SInt32 n = 1; n <= row; ++n)
        clip += Is_Row_Visible(n);
    return clip;
}

ROW_movie_organiser* Movie_Organiser_INSTANCE_SEQUENCER_Class_::Linked_Row() const
{
    Movie_Organiser_Class__* organiser = Linked_Organiser();
    return organiser && c_linked_row > 0 ? organiser->Get_Row(c_linked_row) : nullptr;
}

// ---- Rows and synchronisation ----

SInt32 Movie_Organiser_INSTANCE_SEQUENCER_Class_::Add_Row_Item()
{
    Permanently_delete_Invisible_Rows();
    Append_Row(std::make_unique<ROW_of_row_sorter_class>());
    Recalculate_row___Tops_Numbers();
    return Nu_Rows();
}

SInt32 Movie_Organiser_INSTANCE_SEQUENCER_Class_::Add_Rows_to_row_sorter_from_movie_organiser_row(WindowRef organiser,
                                                                                                 SInt32 row)
{
    const Movie_Organiser_Class__* source = Movie_Organiser_of_Window(organiser);
    const ROW_movie_organiser* r = source ? source->Get_Row(row) : nullptr;
    if (!r) {
        Bug(CFSTR("No cl - Create_Within_Row_Sorter_window"));
        return -1;
    }
    for (SInt32 clip = 1; clip <= r->Nu_Instances(); ++clip) {
        const SInt32 added = Add_Row_Item();
        std::memcpy(Get_Sorter_Row(added)->c_instance_unique_ID, r->Get_Instance(clip)->c_unique_ID, sizeof(Str255));
    }
    return Set_All_original_row_positions_to_actual_row_position();
}

SInt32 Movie_Organiser_INSTANCE_SEQUENCER_Class_::Set_All_original_row_positions_to_actual_row_position()
{
    for (SInt32 row = 1; row <= Nu_Rows(); ++row)
        Get_Sorter_Row(row)->c_home_row_position = row;
    return 0;
}

bool Movie_Organiser_INSTANCE_SEQUENCER_Class_::areInstancesInSequencerAndMovieOrganizerTheSame() const
{
    const ROW_movie_organiser* r = Linked_Row();
    if (!r || r->Nu_Instances() != Nu_Rows())
        return false;
    for (SInt32 n = 1; n <= Nu_Rows(); ++n) {
        if (!EqualString_(r->Get_Instance(n)->c_unique_ID, Get_Sorter_Row(n)->c_instance_unique_ID, true))
            return false;
    }
    return true;
}

SInt32 Movie_Organiser_INSTANCE_SEQUENCER_Class_::synchronizeLinkedRowToInstancesInMovieOrganiser()
{
    if (areInstancesInSequencerAndMovieOrganizerTheSame())
        return 0;
    const SInt32 suspended = c_purge_suspended;
    c_purge_suspended = 0;
    for (SInt32 row = Nu_Rows(); row >= 1; --row)
        Permanently_delete_row(row);
    c_purge_suspended = suspended;
    if (Linked_Row())
        Add_Rows_to_row_sorter_from_movie_organiser_row(c_linked_MOVIE_ORGANISER_Window, c_linked_row);
    if (Movie_Organiser_Class__* organiser = Linked_Organiser())
        organiser->Update_Content_and_scrollbars_after_rows_modified();
    Update_Content_and_scrollbars_after_rows_modified();
    g_create_movie_pics_for_thumb_stills_in_Movie_Organizer_ROW_SORTER = true;
    return 0;
}

SInt32 Movie_Organiser_INSTANCE_SEQUENCER_Class_::Sort_Linked_Movie_Organizer_INSTANCES_in_linked_row_to_same_order_as_in_row_sorter_window()
{
    ROW_movie_organiser* r = Linked_Row();
    if (!r) {
        Bug(CFSTR("No row_cl SLMOIILRSOASW"));
        return -1;
    }
    auto& clips = r->c_Instances_index;
    for (size_t n = 0; n < clips.size(); ++n) {
        if (!clips[n]) {
            Bug(CFSTR("No cl.... SLMOIILRSOASW"));
            return -1;
        }
        clips[n]->c_temp_sort_position = static_cast<SInt32>(n + 1);
    }
    const SInt32 count = std::min(Nu_Rows(), r->Nu_Instances());
    for (SInt32 j = 1; j <= count; ++j) {
        const SInt32 key = Get_Sorter_Row(j)->c_home_row_position;
        const auto found = std::find_if(clips.begin(), clips.end(),
                                        [key](const auto& clip) { return clip->c_temp_sort_position == key; });
        if (found == clips.end()) {
            Bug(CFSTR("No cl - SLMOIILRSOASW"));
            return -1;
        }
        std::swap(*found, clips[static_cast<size_t>(j - 1)]);
    }
    return 0;
}

void Movie_Organiser_INSTANCE_SEQUENCER_Class_::Drag_Selected_Rows_Custom_End_Function(bool moved)
{
    Movie_Organiser_Class__* organiser = Linked_Organiser();
    if (moved && organiser)
        organiser->c_needs_saving = 1;
    Sort_Linked_Movie_Organizer_INSTANCES_in_linked_row_to_same_order_as_in_row_sorter_window();
    if (organiser)
        organiser->Draw_All_Instances_In_Row(c_linked_row);
    Set_All_original_row_positions_to_actual_row_position();
    // Rows show the organiser's clips by position: only now do they show the new order.
    Draw_Content_();
}

SInt32 Movie_Organiser_INSTANCE_SEQUENCER_Class_::selectInstancesInTheMovieOrganizerToMatchSelectedInstancesInTheInstanceSequencer()
{
    Movie_Organiser_Class__* organiser = Linked_Organiser();
    ROW_movie_organiser* r = Linked_Row();
    if (!organiser || !r)
        return 0;
    for (const auto& clip : r->c_Instances_index)
        clip->c_selected = 0;
    for (SInt32 row = 1; row <= Nu_Rows(); ++row) {
        const SInt32 clip = Clip_of_Row(row);
        if (clip > 0 && clip <= r->Nu_Instances() && Get_Row_Selection(row))
            organiser->Set_Instance_Selection(c_linked_row, clip, 1);
    }
    organiser->Draw_All_Instances_In_Row(c_linked_row);
    return 0;
}

SInt32 Movie_Organiser_INSTANCE_SEQUENCER_Class_::Delete_selected_ROWS_in_Instance_Sequencer_and_corresponding_Instances_in_Movie_Organizer()
{
    Movie_Organiser_Class__* organiser = Linked_Organiser();
    if (!organiser || !Linked_Row())
        return 0;
    selectInstancesInTheMovieOrganizerToMatchSelectedInstancesInTheInstanceSequencer();
    Prepare_Undo(kUndoSequencerRowsDeleted, c_window);
    Hide_Selected_Rows_and_mark_as_deleted_but_undoable();
    Draw_Content_();
    organiser->c_purge_suspended = 1;
    organiser->Selected_Instances__Delete_in_ROW(c_linked_row);
    organiser->c_needs_saving = 1;
    organiser->Update_Content_and_scrollbars_after_rows_modified();
    organiser->c_purge_suspended = 0;
    return 0;
}

SInt32 Movie_Organiser_INSTANCE_SEQUENCER_Class_::Do_UNDO()
{
    if (g_last_undo_action != kUndoSequencerRowsDeleted)
        return 0;
    logSequencer("Undo - Movie_Organiser_INSTANCE_SEQUENCER_Class_");
    Movie_Organiser_Class__* organiser = Linked_Organiser();
    if (organiser && Linked_Row()) {
        organiser->Restore_Undo_Instances_to_original_rows_and_positions();
        organiser->Update_Content_and_scrollbars_after_rows_modified();
        for (const auto& row : c_index_of_row_classes)
            row->selected = row->visible ? 0 : 1;   // the rows come back selected, as their clips
        Make_Invisible_Rows_Visible();
    }
    Zero_flag_for_Undo();
    return 0;
}

// ---- Geometry ----

Rect Movie_Organiser_INSTANCE_SEQUENCER_Class_::Get_Rect_Ribbon() const
{
    return BASE_CLASS__Ribbon_Rect(Port_Rect(c_window), c_ribbon_height);
}

Rect Movie_Organiser_INSTANCE_SEQUENCER_Class_::Get_Content_Display_Rect() const
{
    const Rect port = Port_Rect(c_window);
    return {static_cast<SInt16>(c_ribbon_height), 0, port.bottom, static_cast<SInt16>(port.right - 10)};
}

Rect Movie_Organiser_INSTANCE_SEQUENCER_Class_::Get_Row_Rect(SInt32 row) const
{
    const ROW_Base_class* r = Get_Row_Base(row);
    if (!r || !r->visible)
        return {0, 0, 0, 0};
    const Rect content = Get_Content_Display_Rect();
    const auto top = static_cast<SInt16>(c_drag_image_top >= 0 ? c_drag_image_top
                                                                : content.top + r->top + c_vertical_scroll_offset);
    return {top, content.left, static_cast<SInt16>(top + r->height), content.right};
}

SInt32 Movie_Organiser_INSTANCE_SEQUENCER_Class_::Get_Row_Point_is_In(Point where) const
{
    if (!Organiser_Point_In(Get_Content_Display_Rect(), where))
        return 0;
    for (SInt32 row = 1; row <= Nu_Rows(); ++row) {
        if (Organiser_Point_In(Get_Row_Rect(row), where))
            return row;
    }
    return 0;
}

Rect Movie_Organiser_INSTANCE_SEQUENCER_Class_::Get_preview_movie_R(SInt32 row) const
{
    Rect r = Get_Row_Rect(row);
    if (isEmptyRect(r)) {
        Bug(CFSTR("row - Get_preview_movie_R"));
        return {0, 0, 0, 0};
    }
    r = Organiser_Inset(r, 4);
    r.right = static_cast<SInt16>(r.left + static_cast<SInt32>(1.25 * (r.bottom - r.top)));
    r.bottom = static_cast<SInt16>(r.bottom + 1);
    return r;
}

void Movie_Organiser_INSTANCE_SEQUENCER_Class_::Get_Rect_Vertical_scroll_bar(Rect& r) const
{
    const Rect port = Port_Rect(c_window);
    r = {static_cast<SInt16>(c_ribbon_height), static_cast<SInt16>(port.right - 10), static_cast<SInt16>(port.bottom - 9),
         static_cast<SInt16>(port.right + 1)};
}

void Movie_Organiser_INSTANCE_SEQUENCER_Class_::Get_Rect_Horizontal_scroll_bar(Rect& r) const
{
    const Rect port = Port_Rect(c_window);
    r = {static_cast<SInt16>(port.bottom + 1), 0, static_cast<SInt16>(port.bottom + 1), port.right};
}

// ---- Drawing ----

void Movie_Organiser_INSTANCE_SEQUENCER_Class_::Draw_Content_()
{
    if (!core::isMainThread() || !IsValidWindowPtr(c_window))
        return;
    Recalculate_row___Tops_Numbers();
    PortDrawing drawing(c_window);
    if (!drawing.context())
        return;
    const Rect port = Port_Rect(c_window);
    drawing.paint(Get_Rect_Ribbon(), Organiser_Darker(0.9, c_list_colour));
    const Rect content = Get_Content_Display_Rect();
    CGContextSaveGState(drawing.context());
    drawing.clip({content.top, content.left, content.bottom, port.right});
    drawing.paint({content.top, content.left, content.bottom, port.right}, c_list_colour);
    Draw_All__Rows_In_View(drawing);
    CGContextRestoreGState(drawing.context());
}

void Movie_Organiser_INSTANCE_SEQUENCER_Class_::Draw_Row__(SInt32 row)
{
    if (!IsValidWindowPtr(c_window) || isEmptyRect(Get_Row_Rect(row)))
        return;
    PortDrawing drawing(c_window);
    if (!drawing.context())
        return;
    CGContextSaveGState(drawing.context());
    drawing.clip(Get_Content_Display_Rect());
    Draw_Custom_Row_Content(drawing, row);
    CGContextRestoreGState(drawing.context());
}

SInt32 Movie_Organiser_INSTANCE_SEQUENCER_Class_::Draw_Custom_Row_Content(const PortDrawing& drawing, SInt32 row)
{
    if (row < 1) {
        Bug(CFSTR("row < 1 - Draw_Custom_Row_Content"));
        return -1;
    }
    const ROW_of_row_sorter_class* sorterRow = Get_Sorter_Row(row);
    if (!sorterRow) {
        Bug(CFSTR("row>> Draw_Custom_Row_Content"));
        return -1;
    }
    const Rect r = Get_Row_Rect(row);
    drawing.paint(r, sorterRow->selected ? Organiser_Darker(0.75, c_list_colour) : c_list_colour);
    drawing.paint({static_cast<SInt16>(r.bottom - 1), r.left, r.bottom, r.right}, Organiser_Darker(0.7, c_list_colour));

    const Rect pict = Get_preview_movie_R(row);
    drawing.frame(pict, Organiser_Darker(0.6, c_list_colour));
    const Rect inner = Organiser_Inset(pict, 2);
    drawing.paint(inner, Organiser_Lighter(0.6, c_list_colour));
    if (sorterRow->c_movie_Pic_failed) {
        const Rect cross = Organiser_Inset(pict, 10);
        drawing.line(cross.left, cross.top, cross.right, cross.bottom, kSequencerCross, 2);
        drawing.line(cross.left, cross.bottom, cross.right, cross.top, kSequencerCross, 2);
    } else if (sorterRow->c_movie_Pic) {
        if (CGImageRef image = platform::media::NewCGImageFromStillFrame(*sorterRow->c_movie_Pic)) {
            CGContextDrawImage(drawing.context(), drawing.cgRect(inner), image);
            CGImageRelease(image);
        }
    }

    const Movie_Organiser_Class__* organiser = Linked_Organiser();
    if (!organiser) {
        Bug(CFSTR("No linked MO."));
        return 0;
    }
    const ROW_movie_organiser* linked = Linked_Row();
    if (!linked) {
        Bug(CFSTR("No linked row."));
        return 0;
    }
    const INSTANCE_class_Movie_Organiser* clip = linked->Get_Instance(Clip_of_Row(row));
    if (!clip) {
        Bug(CFSTR("No cl - Draw_Custom_Row_Content"));
        return 0;
    }
    const CGTextMetrics zero = CGTextMeasure(CFSTR("00"), CGTextStyle{kSequencerTextSize});
    const double lineHeight = zero.height;
    const double left = pict.right + zero.width;
    double x = left;
    double baseline = pict.top + 1.2 * lineHeight;
    const auto caption = [&](CFStringRef english, CFStringRef colon) {
        const CFRef<CFStringRef> translated = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(english));
        x += drawing.text(translated ? translated.get() : english, x, baseline, kSequencerCaption, kSequencerTextSize, false);
        x += drawing.text(colon, x, baseline, kSequencerCaption, kSequencerTextSize, false);
    };
    const auto field = [&](CFStringRef english, const CFRef<CFStringRef>& value) {
        caption(english, CFSTR(":"));
        x += drawing.text(value.get(), x, baseline, kSequencerBlack, kSequencerTextSize, false);
        x += drawing.text(CFSTR("   "), x, baseline, kSequencerBlack, kSequencerTextSize, false);
    };
    field(CFSTR("Clip"), sequencerText(" " + std::to_string(clip->c_TL_instance_number)));
    field(CFSTR("Duration"), sequencerTime(clip->c_end_time - clip->c_start_time));
    field(CFSTR("Start"), sequencerTime(clip->c_start_time));
    field(CFSTR("End"), sequencerTime(clip->c_end_time));

    x = left;
    baseline += 1.2 * lineHeight;
    caption(CFSTR("Labels"), CFSTR(":  "));
    bool textBefore = false;
    for (const auto& label : clip->Xlabels_index_MvOg) {
        if (!label->visible)
            continue;
        const CFArrayRef path = label->c_LABELS_mut_array.get();
        if (path && CFArrayGetCount(path) > 0) {
            double width = 0;
            XLABEL_GROUPS__Print_NS(x, baseline, drawing.height(), path, r.top, r.bottom, r.right - x,
                                    sorterRow->selected != 0, false, width, drawing.context());
        } else if (label->c_label_cfMut) {
            if (textBefore)
                x += drawing.text(CFSTR(", "), x, baseline, kSequencerBlack, kSequencerTextSize, false);
            x += drawing.text(label->c_label_cfMut.get(), x, baseline, kSequencerBlack, kSequencerTextSize, false);
            textBefore = true;
        }
    }
    return 0;
}

void Movie_Organiser_INSTANCE_SEQUENCER_Class_::Scroll_Row_into_view_if_Necessary(SInt32 row, SInt32 noRedraw)
{
    if (isEmptyRect(Get_Row_Rect(row)))
        return;
    c_vertical_scroll_offset = Organiser_Scroll_Offset_Showing(Get_Row_Rect(row), Get_Content_Display_Rect(),
                                                               c_vertical_scroll_offset);
    if (!noRedraw)
        Draw_Content_();
}

SInt32 Movie_Organiser_INSTANCE_SEQUENCER_Class_::Visible_List_Height() const
{
    SInt32 listHeight = 0;
    for (SInt32 row = 1; row <= Nu_Rows(); ++row)
        if (Is_Row_Visible(row))
            listHeight += Get_Row_Height(row);
    return listHeight;
}

void Movie_Organiser_INSTANCE_SEQUENCER_Class_::Scroll_One_Step(bool down)
{
    const SInt32 step = std::max<SInt32>(1, static_cast<SInt32>(kSequencerScrollStep * c_scroll_step_factor));
    const Rect content = Get_Content_Display_Rect();
    const SInt32 hiddenBelow = std::max(0, Visible_List_Height() + c_vertical_scroll_offset - (content.bottom - content.top));
    c_vertical_scroll_offset = down ? c_vertical_scroll_offset - std::min(step, hiddenBelow)
                                    : std::min(0, c_vertical_scroll_offset + step);
    Draw_Content_();
}

void Movie_Organiser_INSTANCE_SEQUENCER_Class_::Update_Content_and_scrollbars_after_rows_modified()
{
    Recalculate_row___Tops_Numbers();
    const Rect content = Get_Content_Display_Rect();
    const SInt32 lowest = std::min(0, (content.bottom - content.top) - Visible_List_Height());
    c_vertical_scroll_offset = std::clamp(c_vertical_scroll_offset, lowest, 0);
    Draw_Content_();
}

void Movie_Organiser_INSTANCE_SEQUENCER_Class_::Make_Invisible_Rows_Visible()
{
    BASE_LIST_Organiser_Class__::Make_Invisible_Rows_Visible();
    Update_Content_and_scrollbars_after_rows_modified();
}

// ---- Thumbnails ----

SInt32 Movie_Organiser_INSTANCE_SEQUENCER_Class_::Set_PicHandle_for_thumb_pic_for_ROW_in_ROW_SORTER_for_movie_organiser(SInt32 row)
{
    ROW_of_row_sorter_class* sorterRow = Get_Sorter_Row(row);
    if (row < 1 || !sorterRow)
        return 0;
    if (sorterRow->c_movie_Pic) {
        Bug(CFSTR("c_movie_Pic is already set"));
        return 1;
    }
    if (!c_linked_MOVIE_ORGANISER_Window) {
        Bug(CFSTR("No linked MO SPFTPFRIRSFMO."));
        return -1;
    }
    if (!Linked_Organiser())
        return 0;
    if (c_linked_row == 0) {
        Bug(CFSTR("No linked row SPFTPFRIRSFMO"));
        return -1;
    }
    const ROW_movie_organiser* linked = Linked_Row();
    if (!linked) {
        Bug(CFSTR("No ROW cl - SPFTPFRIRSFMO"));
        return 0;
    }
    const INSTANCE_class_Movie_Organiser* clip = linked->Get_Instance(Clip_of_Row(row));
    FSSpec movieFile{};
    if (!clip ||
        Linked_Organiser()->Get_FSSpec_for_instance(c_linked_row, Clip_of_Row(row), &movieFile) != 0) {
        Bug(CFSTR("No instance cl.... SPFTPFRIRSFMO"));
        return -1;
    }
    if (movieFile.vRefNum == 0 || movieFile.parID == 0)
        return -1;
    SInt16 file = 0;
    if (OpenMovieFile_(&movieFile, &file, fsRdPerm) != noErr) {
        sorterRow->c_movie_Pic_failed = true;
        return -1;
    }
    Movie movie = nullptr;
    if (NewMovieFromFile(&movie, file, nullptr, nullptr, 0, nullptr) != noErr || !movie) {
        const CFRef<CFStringRef> message =
            CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("Could not make a movie for the instance sorter.")));
        Msg_cf(message.get());
        movie = nullptr;
    }
    std::ignore = CloseMovieFile(file);
    if (!movie)
        return -1;
    SetMovieActive_(movie, false);
    const Rect pict = Get_preview_movie_R(row);
    const auto at = static_cast<TimeValue>(GetMovieTimeScale(movie) * clip->c_start_time);
    platform::media::StillFrame still =
        platform::media::MoviePictureAtTime(movie, at, pict.right - pict.left, pict.bottom - pict.top);
    DisposeMovie(movie);
    if (!still.valid())
        return -1;
    sorterRow->c_movie_Pic = std::make_unique<platform::media::StillFrame>(std::move(still));
    return 0;
}

SInt32 Movie_Organiser_INSTANCE_SEQUENCER_Class_::Get_first_Row_in_ROW_SORTER_with_zero_PicHandle() const
{
    for (SInt32 row = 1; row <= Nu_Rows(); ++row) {
        if (!Get_Sorter_Row(row)->Has_Thumbnail_Turn_Done())
            return row;
    }
    return 0;
}

void Add_Movie_Pics_to_movie_organiser_ROW_SORTER(UInt32 ticks)
{
    if (!g_create_movie_pics_for_thumb_stills_in_Movie_Organizer_ROW_SORTER
        || ticks - sg_last_still_ticks < kTicksBetweenStills)
        return;
    sg_last_still_ticks = ticks;
    const WindowRef window = Front_Window_Of_Type(INSTANCE_SEQUENCER_WINDOW);
    if (!window)
        return;
    Movie_Organiser_INSTANCE_SEQUENCER_Class_* sequencer = Movie_Organiser_INSTANCE_SEQUENCER_Class_::of(window);
    if (!sequencer) {
        Bug(CFSTR("no cl_Row_Sorter"));
        return;
    }
    if (const SInt32 row = sequencer->Get_first_Row_in_ROW_SORTER_with_zero_PicHandle()) {
        logSequencer("Add_Movie_Pics_to_movie_organiser_ROW_SORTER");
        // A still that cannot be made is not asked for again.
        if (sequencer->Set_PicHandle_for_thumb_pic_for_ROW_in_ROW_SORTER_for_movie_organiser(row) != 0)
            sequencer->Get_Sorter_Row(row)->c_movie_Pic_failed = !sequencer->Get_Sorter_Row(row)->c_movie_Pic;
        sequencer->Draw_Row__(row);
        return;
    }
    sequencer->Draw_Content_();
    g_create_movie_pics_for_thumb_stills_in_Movie_Organizer_ROW_SORTER = false;
}

// ---- Input ----

SInt32 Movie_Organiser_INSTANCE_SEQUENCER_Class_::Do_Key_Down(UInt8 character, UInt16 keyCode, UInt32 modifiers)
{
    logSequencer("Movie_Organiser_INSTANCE_SEQUENCER_Class_::Do_Key_Down");
    const bool command = (modifiers & cmdKey) != 0;
    if (character == kSequencerDeleteKey || keyCode == kSequencerDeleteKeyCode)
        Delete_selected_ROWS_in_Instance_Sequencer_and_corresponding_Instances_in_Movie_Organizer();
    else if (character == kSequencerCloseKey && command)
        WINDOW__Close_Dispose_Window(c_window);
    else if (character == kSequencerUndoKey && command)
        Do_UNDO();
    return 0;
}

void Movie_Organiser_INSTANCE_SEQUENCER_Class_::Handle_Click_in_Display_Area(Point where, UInt32 modifiers, UInt32 clicks)
{
    logSequencer("Movie_Organiser_INSTANCE_SEQUENCER_Class_::Handle_Click_in_Display_Area");
    const WindowRef window = c_window;
    if (Handle_Custom_Row_click(where, modifiers, clicks) || !IsValidWindowPtr(window))
        return;
    if (const SInt32 row = Get_Row_Point_is_In(where)) {
        Select_ROWS_given_Modifiers(row, modifiers);
        Scroll_Row_into_view_if_Necessary(row, 1);
        Draw_Content_();
        Drag_Selected_Rows_v2(row, where);
        if (!IsValidWindowPtr(window))
            return;
    } else {
        Deselect_All_Rows();
        Draw_Content_();
    }
    selectInstancesInTheMovieOrganizerToMatchSelectedInstancesInTheInstanceSequencer();
}

SInt32 Movie_Organiser_INSTANCE_SEQUENCER_Class_::Handle_Custom_Row_click(Point where, UInt32 modifiers, UInt32 clicks)
{
    logSequencer("Movie_Organiser_INSTANCE_SEQUENCER_Class_::Handle_Custom_Row_click");
    if (c_handling_row_click)
        return 0;
    if (g_last_undo_action == kUndoSequencerRowsDeleted) {
        Permanently_delete_Invisible_Rows();
        g_last_undo_action = 0;
    }
    const SInt32 row = Get_Row_Point_is_In(where);
    if (row < 1)
        return 0;
    if (row > Nu_Rows()) {
        Bug(CFSTR("row_clicked >> "));
        return 0;
    }
    if (modifiers & controlKey) {
        Movie_Organiser_Window__* organiser = Movie_Organiser_Window__::of(c_linked_MOVIE_ORGANISER_Window);
        if (!organiser) {
            Bug(CFSTR("no window"));
            return 0;
        }
        c_handling_row_click = true;
        const WindowRef window = c_window;
        Deselect_All_Rows();
        Set_Row_Selection(row, 1);
        Scroll_Row_into_view_if_Necessary(row, 0);
        organiser->Do_Custom_PopUpMenu_In_Instance(c_linked_row, Clip_of_Row(row));
        if (IsValidWindowPtr(window)) {
            c_handling_row_click = false;
            organiser->Draw_All_Instances_In_Row(c_linked_row);
            Draw_Row__(row);
        }
        return 1;
    }
    if (clicks >= 2 || Window_of_type_Exists(INSTANCE_EDIT_POPUP_MOVIE_WINDOW)) {
        if (Movie_Organiser_Class__* organiser = Linked_Organiser())
            movieMakingServices().openOrganiserClip(*organiser, c_linked_row, Clip_of_Row(row));
    }
    return 0;
}

SInt32 Delete_ALL_references_to_this_ROW_SORTER_windowPtr_in_all_rows_in_Movie_organiser_windows(WindowRef window)
{
    for (WindowRef w = Front_Window_Of_Type(MOVIE_ORGANISER_WINDOW); w; w = Get_Next_Window_Of_Type(w, MOVIE_ORGANISER_WINDOW)) {
        Movie_Organiser_Class__* organiser = Movie_Organiser_of_Window(w);
        if (!organiser)
            continue;
        bool linked = false;
        for (SInt32 row = 1; row <= organiser->Nu_Rows(); ++row) {
            ROW_movie_organiser* r = organiser->Get_Row(row);
            if (!r) {
                Bug(CFSTR("no row - DLRTTRSWIARIMOW"));
                return -1;
            }
            if (r->c_linked_ROW_SORTER_WPtr == window) {
                r->c_linked_ROW_SORTER_WPtr = nullptr;
                linked = true;
            }
        }
        if (linked)
            organiser->Draw_Content_();
    }
    return 0;
}

// ---- Opening ----

namespace {

Rect sequencerFirstPlace()
{
    const Rect area = Get_Available_Window_Position_Rect_Main_Screen();
    return {static_cast<SInt16>(area.top + 23), static_cast<SInt16>(area.left + 50), static_cast<SInt16>(area.top + 450),
            static_cast<SInt16>(area.left + 520)};
}

void titleSequencerWindow(WindowRef window, WindowRef organiser, const ROW_movie_organiser& row)
{
    CFStringRef organiserTitle = nullptr;
    std::ignore = CopyWindowTitleAsCFString(organiser, &organiserTitle);
    const CFRef<CFStringRef> owned = CFRef<CFStringRef>::adopt(organiserTitle);
    const CFRef<CFStringRef> name =
        CFRef<CFStringRef>::adopt(CFStringCreateWithPascalString(nullptr, row.c_row_name_pStr, kCFStringEncodingMacRoman));
    const std::string title = "Instance sequencer for: " + (owned ? CFStringToUTF8(owned.get()) : std::string()) + ": "
                              + (name ? CFStringToUTF8(name.get()) : std::string());
    std::ignore = SetWindowTitleWithCFString(window, sequencerText(title).get());
}

}  // namespace

WindowRef Create_Within_Row_Sorter_window(WindowRef organiserWindow, SInt32 row)
{
    logSequencer("Create_Within_Row_Sorter_window");
    Movie_Organiser_Class__* organiser =
        row != 0 && IsValidWindowPtr(organiserWindow) ? Movie_Organiser_of_Window(organiserWindow) : nullptr;
    if (!organiser)
        return nullptr;
    organiser->Update_FSSpecs_Using_Searched_for_FSRefs_for_all_instances_in_row__712(row);
    ROW_movie_organiser* r = organiser->Get_Row(row);
    if (!r) {
        Bug(CFSTR("No cl - Create_Within_Row_Sorter_window"));
        return nullptr;
    }
    if (r->c_linked_ROW_SORTER_WPtr && IsValidWindowPtr(r->c_linked_ROW_SORTER_WPtr)) {
        SelectWindow(r->c_linked_ROW_SORTER_WPtr);
        return r->c_linked_ROW_SORTER_WPtr;
    }
    if (r->Nu_Instances() == 0)
        return nullptr;

    auto* sequencer = new Movie_Organiser_INSTANCE_SEQUENCER_Class_(organiserWindow, row);
    const Rect place = sequencerFirstPlace();
    WindowRef window = nullptr;
    std::ignore = CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowResizableAttribute, &place, &window);
    NSWindow* host = NSWindow::fromWindowRef(window);
    if (!host) {
        delete sequencer;
        return nullptr;
    }
    host->setDelegate(sequencer);
    sequencer->c_window = window;
    r->c_linked_ROW_SORTER_WPtr = window;
    titleSequencerWindow(window, organiserWindow, *r);
    WINDOW_LIST_PRV__Add_Window(window, BASE_CLASS_WINDOW, sequencer, INSTANCE_SEQUENCER_WINDOW);
    ShowWindow(window);
    SelectWindow(window);
    sequencer->Add_Rows_to_row_sorter_from_movie_organiser_row(organiserWindow, row);
    sequencer->Draw_Content_();
    organiser->Draw_Content_();
    Disable_ALL_MENUS();
    g_create_movie_pics_for_thumb_stills_in_Movie_Organizer_ROW_SORTER = true;
    KQAnalyticsReporter::logWindowOpened("instanceSequencer");
    return window;
}

// ---- Window kind ----

namespace {

class InstanceSequencerWindowKind : public ForwardingWindowKind<Movie_Organiser_INSTANCE_SEQUENCER_Class_> {
public:
    bool contentClick(WindowRef window, Point where, UInt16 modifiers) override
    {
        if (Movie_Organiser_INSTANCE_SEQUENCER_Class_* sequencer = object(window)) {
            const WindowKindClick click = WINDOW__Local_Click(window, where, modifiers);
            sequencer->Handle_Click_in_Display_Area(click.where, click.modifiers, click.clicks);
        }
        return true;
    }
    void undo(WindowRef window) override
    {
        if (Movie_Organiser_INSTANCE_SEQUENCER_Class_* sequencer = object(window))
            sequencer->Do_UNDO();
    }
};

}  // namespace

void registerInstanceSequencerWindows()
{
    WINDOW__Register_Kind(INSTANCE_SEQUENCER_WINDOW, std::make_unique<InstanceSequencerWindowKind>());
}
