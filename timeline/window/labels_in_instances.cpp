// The labels and free text of an instance on one line, inside its box on the timeline: each
// visible label's path, then the note picture and the free text.
#include "timeline/window/labels_in_instances.h"

#include "model/timeline/time_line.h"

#include "core/drawing_host.h"
#include "model/timeline/label_paths.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/drawing_helpers.h"

#include <cmath>

namespace {

constexpr double kMessageBarBudget = 10000;
constexpr CFIndex kMessageBarCharacters = 300;
constexpr CFIndex kLongestFreeText = 600;
constexpr double kFreeTextSize = 11;
constexpr double kNotePictureSize = 12;

// The free text as drawn: its first 599 characters when it is longer than both the limit and 600
// characters, with line breaks as blanks.
CFRef<CFMutableStringRef> freeTextToDraw(CFStringRef text, CFIndex limit)
{
    auto shown = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text));
    const CFIndex length = CFStringGetLength(shown);
    if (length > limit && length > kLongestFreeText)
        CFStringDelete(shown, CFRangeMake(kLongestFreeText - 1, length - (kLongestFreeText - 1)));
    for (CFStringRef lineBreak : {CFSTR("\r"), CFSTR("\n")})
        CFStringFindAndReplace(shown, lineBreak, CFSTR(" "), CFRangeMake(0, CFStringGetLength(shown)), 0);
    return shown;
}

}  // namespace

void Timeline_Window_State::ImageRelease::operator()(CGImageRef image) const
{
    CGImageRelease(image);
}

void Draw_Visible_labels_and_FREE_text_in_instance(Time_Line__& timeline, double& x, double y, SInt32 row,
                                                   SInt32 instance, double top, double bottom, double width_budget,
                                                   bool dim, bool message_bar, CGContextRef context)
{
    const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, instance);
    if (!record || !context)
        return;
    const CGFloat H = timeline.window_state().c_pass_flip_height;
    double budget = message_bar ? kMessageBarBudget : width_budget;
    for (const auto& label : record->labels) {
        if (budget < 10)
            return;
        if (!label || !label->visible || !label->c_LABELS_mut_array || CFArrayGetCount(label->c_LABELS_mut_array) == 0)
            continue;
        double used = 0;
        XLABEL_GROUPS__Print_NS(x, y, H, label->c_LABELS_mut_array, top, bottom, budget, dim, false, used, context);
        budget -= used;
    }
    if (budget <= 9 || !record->free_text || CFStringGetLength(record->free_text) == 0)
        return;
    x += 7.92;
    Draw_Free_Text_Symbol__v2_1102(timeline, x, kNotePictureSize, top, bottom, context);
    x += 2.4;
    const CFIndex limit = message_bar ? kMessageBarCharacters : static_cast<CFIndex>(width_budget / 3);
    const CFRef<CFMutableStringRef> shown = freeTextToDraw(record->free_text, limit);
    QDX_RGBForeColor(dim ? RGBColor{45000, 45000, 65535} : RGBColor{0, 0, 65535}, context);
    x += CGContextShowTextAtPoint(context, shown.get(), CGTextStyle{kFreeTextSize, false}, CGPointMake(x, H - y));
}

void Draw_Free_Text_Symbol__v2_1102(Time_Line__& timeline, double& x, double size, double top, double bottom,
                                    CGContextRef context)
{
    auto& state = timeline.window_state();
    x += size;
    if (!state.c_note_picture)
        state.c_note_picture.reset(CG__Get_CGImageRef_from_RESOURCE(CFSTR("noteBubble9px.png")));
    CGImageRef picture = state.c_note_picture.get();
    bool made_context = false;
    CGContextRef target = context ? context : NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context);
    if (!picture || !target) {
        if (target && !context)
            NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
        return;
    }
    const double width = static_cast<double>(CGImageGetWidth(picture));
    const double height = static_cast<double>(CGImageGetHeight(picture));
    const double left = std::round(x - size / 2 - width / 2);
    const double pictureTop = std::round((top + bottom - height) / 2);
    CGContextDrawImage(target, CGRectMake(left, state.c_pass_flip_height - pictureTop - height, width, height),
                       picture);
    if (!context)
        NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
}
