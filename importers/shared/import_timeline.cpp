// The import's timeline window over the timeline model and the toolbox's window calls.
#include "importers/shared/import_timeline.h"

#include "core/window_calls.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_change.h"
#include "model/services.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/cf/array.h"
#include "platform/toolbox/windows/window.h"

#include <algorithm>

ImportTimeline* ImportTimeline::make()
{
    WindowRef window = newTimelineWindow();
    return window && timelineOfWindow(window) ? new ImportTimeline(window) : nullptr;
}

Time_Line__* ImportTimeline::timeline() const
{
    return timelineOfWindow(window_);
}

SInt32 rowNamedOrAdded(Time_Line__& timeline, CFStringRef name)
{
    SInt32 row = timeline.Get_Row_with_category_Name_cf(name);
    if (row <= 0 && timeline.Add_Row() > 0) {
        row = timeline.Number_Code_Rows();
        timeline.Set_Row_Name_cf(row, name, 1);
    }
    return std::max<SInt32>(row, 0);
}

SInt32 ImportTimeline::rowNamed(CFStringRef name, bool create)
{
    Time_Line__* model = timeline();
    if (!model || !name)
        return 0;
    return create ? rowNamedOrAdded(*model, name) : std::max<SInt32>(model->Get_Row_with_category_Name_cf(name), 0);
}

SInt32 ImportTimeline::addInstance(SInt32 row, double start, double end)
{
    Time_Line__* model = timeline();
    return model ? std::max<SInt32>(model->Add_Instance(row, start, end, 1, 0), 0) : 0;
}

SInt32 ImportTimeline::addInstanceMakingRoom(SInt32 row, double start, double end)
{
    Time_Line__* model = timeline();
    return model ? std::max<SInt32>(model->Add_Instance_From_Coding(row, start, end, true, {}), 0) : 0;
}

void ImportTimeline::setRowColour(SInt32 row, double red, double green, double blue)
{
    if (Time_Line__* model = timeline())
        model->Set_Row_Colour_v2(row, red, green, blue);
}

void ImportTimeline::moveRow(SInt32 from, SInt32 to)
{
    if (Time_Line__* model = timeline())
        model->Move_Row_To(from, to);
}

SInt32 ImportTimeline::rowCount() const
{
    Time_Line__* model = timeline();
    return model ? model->Number_Code_Rows() : 0;
}

long ImportTimeline::instanceCount() const
{
    Time_Line__* model = timeline();
    return model ? model->count_number_of_instances_in_timeline() : 0;
}

SInt32 ImportTimeline::addLabel(SInt32 row, SInt32 instance, CFStringRef name, CFStringRef group)
{
    Time_Line__* model = timeline();
    if (!model || !name)
        return 0;
    CFRef<CFMutableArrayRef> path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    CFArrayAppendValue(path.get(), name);
    if (group)
        CFArrayAppendValue(path.get(), group);
    const SInt32 label = model->XLABEL__Add_CF_Array(row, instance, nullptr, 1, 14, 0, path.get());
    if (label > 0)
        model->Note_Change(kTimelineChangeInstances, row);
    return std::max<SInt32>(label, 0);
}

void ImportTimeline::setTitle(CFStringRef title)
{
    if (timeline() && title)
        std::ignore = SetWindowTitleWithCFString_(window_, title);
}

void ImportTimeline::fitToScreen()
{
    Time_Line__* model = timeline();
    if (!model)
        return;
    const auto screens = platform::screens().screens();
    const NSRect visible = screens.empty() ? NSRect{} : screens.front().visibleFrame;
    const double wantedHeight = 23.0 * model->Number_Code_Rows() + 160.0;
    const double height = std::min(wantedHeight, visible.size.height - 90.0);
    const double left = std::max<double>(0, visible.origin.x);
    const double right = visible.origin.x + visible.size.width;
    if (height <= 0 || right <= left)
        return;
    // The frame in global coordinates (y downwards from the top of screen 0), placed by its
    // whole window: the content keeps the window's margins inside it.
    const double top = platform::mainScreenHeight() - (visible.origin.y + height);
    Rect structure{};
    Rect content{};
    if (GetWindowBounds(window_, kWindowStructureRgn, &structure) != noErr ||
        GetWindowBounds(window_, kWindowContentRgn, &content) != noErr)
        return;
    const auto contentTop = static_cast<SInt16>(top + (content.top - structure.top));
    const auto contentLeft = static_cast<SInt16>(left + (content.left - structure.left));
    const auto width = static_cast<SInt16>(right - left - (structure.right - content.right) - (content.left - structure.left));
    const auto contentHeight = static_cast<SInt16>(height - (structure.bottom - content.bottom) - (content.top - structure.top));
    if (width <= 0 || contentHeight <= 0)
        return;
    MoveWindow(window_, contentLeft, contentTop, false);
    SizeWindow(window_, width, contentHeight, false);
}

void ImportTimeline::show()
{
    if (!timeline())
        return;
    ShowWindow_(window_);
    BringToFront_(window_);
    SelectWindow_(window_);
}

void ImportTimeline::destroy()
{
    if (Time_Line__* model = timeline()) {
        model->set_changed_since_save(0);
        delete model;
    }
    window_ = nullptr;
}
