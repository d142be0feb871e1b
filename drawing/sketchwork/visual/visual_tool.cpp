#include "drawing/sketchwork/visual/visual_tool.h"

#include "drawing/sketchwork/quartz_utilities.h"

namespace {

constexpr CFTypeID kVisualToolTypeID = 0x5A425654;   // 'ZBVT'

}  // namespace

ZBVisualTool::ZBVisualTool() : layer_(CFRef<CALayer*>::adopt(CALayer::layer())) {}

ZBVisualTool::~ZBVisualTool() { setTool(nullptr); }

void ZBVisualTool::setTool(ZBTool* tool)
{
    if (tool == tool_.get())
        return;
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    centre->removeObserver(observation_);
    observation_ = 0;
    if (tool_ && tool_->visualObject() == this)
        tool_->setVisualObject(nullptr);
    tool_ = CFRef<ZBTool*>::retain(tool);
    if (!tool)
        return;
    tool->setVisualObject(this);
    observation_ = centre->addObserver(ZBToolDidChangeNotification, tool, [this](const NSNotification&) { toolDidChange(); });
}

CFTypeID ZBVisualTool::typeID() const { return kVisualToolTypeID; }

ZBVisualToolThumbnail::ZBVisualToolThumbnail(ZBQueryableObject* dataObject)
    : ZBVisualFramedObject(dataObject),
      image_(CFRef<ZBImage*>::adopt(ZBImage::imageWithImageObject(ZBGetCGImageNamed(CFSTR("switchToFormButton.png")))))
{
}
