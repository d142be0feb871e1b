#include "movie/prep_items.h"

#include "objects/instance_label.h"
#include "objects/timeline_wrappers.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/preferences/preference_store.h"

#include <string>

namespace {

constexpr double kLongestFrameSeconds = 100.0;
constexpr int kMostFrameSteps = 1000;

bool isPicture(const PREP_Item___ITEM_class& item) { return item.c_item_pic_H != nullptr; }
bool isPlainClip(const PREP_Item___ITEM_class& item)
{
    return !isPicture(item) && !item.c_is_drawing_item && !item.c_add_title;
}

// The length the builder gives the item's still frame for the wanted length: the smallest whole
// number of quarter frame steps that reaches it, else the fallback.
double frameLength(const PREP_Item___ITEM_class& item, double wanted, double fallback, double timeScale)
{
    const double step =
        static_cast<double>(item.c_static_frame_end_TV - item.c_static_frame_start_TV) * 0.25 / timeScale;
    double length = 0;
    if (wanted > 0 && step > 0) {
        int steps = 1;
        while (steps < kMostFrameSteps && steps * step < wanted)
            ++steps;
        length = steps * step;
    }
    return length > kLongestFrameSeconds || length <= 0 ? fallback : length;
}

// Adds the item's labels (paths with at least one name) and, with notes, its free texts.
void addLabelsAndNotes(KQTimelineInstanceWrapper* instance, const PREP_Item___ITEM_class& item, bool includeNotes)
{
    for (SInt32 i = 1; i <= item.c_label_groups.GArray_Nu_Items(); ++i) {
        const CFArrayRef path = item.c_label_groups.GArray_Get_Item_CFMutableArrayRef_Ptr(i);
        if (path && CFArrayGetCount(path) > 0)
            instance->appendLabel(KQInstanceLabel::labelFromArray(path));
    }
    if (!includeNotes)
        return;
    std::string joined;
    for (const std::string& text : PREP_ITEM__Strings(item.c_free_texts)) {
        if (text.empty())
            continue;
        joined += (joined.empty() ? "" : " ") + text;
    }
    if (!joined.empty()) {
        const auto note = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(joined));
        instance->setTranscription(note.get());
    }
}

}  // namespace

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__DB__Add_Instances_to_Timeline_AccountingForPictures(
    WindowRef window, double start, double margin, long timeScale, bool includeNotes) const
{
    Time_Line__* timeline = timelineOfWindow(window);
    if (!timeline)
        return -1;
    const double stillSeconds = Quillmatch_Preferences::double_forPane_withKey(
        CFSTR("Movies"), CFSTR("duration_of_text_movies_for_instances"));
    const double scale = timeScale > 0 ? static_cast<double>(timeScale) : 600.0;
    const bool anyFrames = c_add_Static_TEXT_movies || c_start_item_for_TITLEs || c_has_picture_items;
    double titleLength = stillSeconds;
    if (anyFrames) {
        for (SInt32 n = 1; n <= Nu_Items(); ++n) {
            if (const PREP_Item___ITEM_class* item = Item(n); item && (isPicture(*item) || item->c_add_title)) {
                titleLength = frameLength(*item, stillSeconds, stillSeconds, scale);
                break;
            }
        }
    }
    const double textFrame = c_add_Static_TEXT_movies ? static_cast<double>(static_cast<long>(titleLength)) : 0.0;
    const SInt32 pictureRow = c_has_picture_items ? timeline->Get_or_Add_row_with_Name_cf(CFSTR("Pictures")) : 0;

    KQTimelineWrapper* wrapper = KQTimelineWrapper::wrap(timeline);
    double running = start;
    SInt32 skip = 0;
    for (SInt32 i = 1; i <= Nu_Items(); ++i) {
        if (skip > 0) {
            --skip;
            continue;
        }
        const PREP_Item___ITEM_class* item = Item(i);
        if (!item)
            continue;
        const double from = running + margin;
        double to = 0;
        SInt32 last = i;
        if (!c_start_item_for_TITLEs && isPlainClip(*item)) {
            // A clip continued by a drawing and the clip after it is one instance.
            while (last + 2 <= Nu_Items()) {
                const PREP_Item___ITEM_class* drawing = Item(last + 1);
                const PREP_Item___ITEM_class* next = Item(last + 2);
                if (!drawing || !next || !drawing->c_is_drawing_item || !isPlainClip(*next)
                    || drawing->c_end_secs != next->c_start_secs)
                    break;
                last += 2;
                skip += 2;
            }
        }
        if (last > i)
            to = running + (Item(last)->c_end_secs - item->c_start_secs) + (last - i + 1) * textFrame - margin;
        else if (isPicture(*item))
            to = from + textFrame
               + frameLength(*item, item->c_custom_PIC_duration != 0 ? item->c_custom_PIC_duration : stillSeconds,
                             titleLength, scale);
        else if (item->c_add_title)
            to = from + textFrame + frameLength(*item, stillSeconds, titleLength, scale);
        else
            to = running + (item->c_end_secs - item->c_start_secs) + textFrame - margin;
        running = to + margin;

        SInt32 row = pictureRow;
        if (!isPicture(*item)) {
            row = timeline->Get_or_Add_row_with_Name_cf(item->c_row_Name_cf ? item->c_row_Name_cf.get() : CFSTR(""));
            if (row)
                timeline->Set_Row_Colour_v2(row, item->c_row_colour);
        }
        if (!row)
            continue;
        const SInt32 added = timeline->Add_Instance(row, from, to, 0, 0);
        if (!added || isPicture(*item))
            continue;
        KQTimelineInstanceWrapper* instance =
            wrapper->rowAtIndex(static_cast<NSUInteger>(row - 1))->instanceAtIndex(static_cast<NSUInteger>(added - 1));
        addLabelsAndNotes(instance, *item, includeNotes);
    }
    return 0;
}
