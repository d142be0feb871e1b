#include "drawing/sketchwork/tool_kit.h"

#include "drawing/sketchwork/angle_tool.h"
#include "drawing/sketchwork/line_tools.h"
#include "drawing/sketchwork/selection_controller.h"
#include "drawing/sketchwork/shape_tools.h"
#include "drawing/sketchwork/spline_tool.h"
#include "drawing/sketchwork/text_tool.h"
#include "platform/appkit/services/notification_center.h"

const CFStringRef ZBToolKitCurrentToolDidChangeNotification = CFSTR("ZBToolKitCurrentToolDidChangeNotification");
const CFStringRef ZBToolKitCurrentToolDidChangeLockStateNotification =
    CFSTR("ZBToolKitCurrentToolDidChangeLockStateNotification");

namespace {

constexpr CFTypeID kToolKitTypeID = 0x5A42544B;   // 'ZBTK'

}  // namespace

void ZBToolKit::setCurrentTool(ZBTool* tool)
{
    currentTool_ = tool;
    if (ZBVisualFramedObject* thumbnail = tool && selectionController_ ? tool->visualToolThumbnail() : nullptr)
        selectionController_->selectObject_byExtendingSelection(thumbnail, false);
    NSNotificationCenter::defaultCenter()->postNotificationName(ZBToolKitCurrentToolDidChangeNotification, this);
}

void ZBToolKit::setCurrentToolLocked(bool locked)
{
    locked_ = locked;
    NSNotificationCenter::defaultCenter()->postNotificationName(ZBToolKitCurrentToolDidChangeLockStateNotification, this);
}

CFTypeID ZBToolKit::typeID() const { return kToolKitTypeID; }

ZBDrawingToolKit::ZBDrawingToolKit()
{
    tools_[line] = CFRef<ZBDrawingTool*>::adopt(new ZBLineTool());
    tools_[text] = CFRef<ZBDrawingTool*>::adopt(new ZBTextTool());
    tools_[angle] = CFRef<ZBDrawingTool*>::adopt(new ZBAngleTool());
    tools_[ruler] = CFRef<ZBDrawingTool*>::adopt(new ZBRulerTool());
    tools_[spline] = CFRef<ZBDrawingTool*>::adopt(new ZBSplineTool());
    tools_[ellipse] = CFRef<ZBDrawingTool*>::adopt(new ZBEllipseTool());
    tools_[rectangle] = CFRef<ZBDrawingTool*>::adopt(new ZBRectangleTool());
    tools_[roundedRectangle] = CFRef<ZBDrawingTool*>::adopt(new ZBRoundedRectangleTool());
}

ZBDrawingToolKit* ZBDrawingToolKit::sharedDrawingToolKit()
{
    static ZBDrawingToolKit* const kit = new ZBDrawingToolKit();
    return kit;
}

void ZBDrawingToolKit::setCurrentTool(ZBTool* tool)
{
    ZBToolKit::setCurrentTool(tool);
    if (!tool)
        setCurrentToolLocked(false);
}

void ZBDrawingToolKit::setUndoManager(NSUndoManager* undoManager)
{
    ZBToolKit::setUndoManager(undoManager);
    for (const CFRef<ZBDrawingTool*>& each : tools_)
        if (each)
            each->setUndoManager(undoManager);
}

void ZBDrawingToolKit::setContentsScale(double scale)
{
    if (scale == contentsScale_)
        return;
    contentsScale_ = scale;
    for (const CFRef<ZBDrawingTool*>& each : tools_)
        if (each)
            each->setContentsScale(scale);
}

void ZBDrawingToolKit::setTool(Slot slot, ZBDrawingTool* tool) { tools_[slot] = CFRef<ZBDrawingTool*>::retain(tool); }

ZBTextTool* ZBDrawingToolKit::textTool() const { return dynamic_cast<ZBTextTool*>(tool(text)); }
