// The layers that show tools in a palette: ZBVisualTool redraws whenever its tool announces a
// change (ZBToolDidChangeNotification) or a drag of it starts, moves, ends or is cancelled;
// ZBVisualToolThumbnail holds the palette button's picture ("switchToFormButton.png") and draws
// nothing of its own. Main thread only.
#pragma once

#include "drawing/sketchwork/image.h"
#include "drawing/sketchwork/tool.h"

class SKETCHWORK_EXPORT ZBVisualTool : public ZBQueryableObject {
public:
    ZBVisualTool();
    ~ZBVisualTool() override;

    CALayer* layer() const { return layer_.get(); }
    ZBTool* tool() const { return tool_.get(); }
    // Retains the tool, becomes its visual object and follows its change notification.
    void setTool(ZBTool* tool);

    void update() { layer_->setNeedsDisplay(); }
    void toolDidChange() { update(); }
    void toolDraggingDidStart(ZBTool*) { update(); }
    void toolDraggingDidChange(ZBTool*) { update(); }
    void toolDraggingDidEnd(ZBTool*) { update(); }
    void toolDraggingDidCancel(ZBTool*) { update(); }
    bool acceptsDeleteOperation() const { return false; }
    bool acceptsKeyDown(const NSEvent*) const { return false; }

    CFTypeID typeID() const override;

private:
    CFRef<CALayer*> layer_;
    CFRef<ZBTool*> tool_;
    NSNotificationCenter::Token observation_ = 0;
};

class SKETCHWORK_EXPORT ZBVisualToolThumbnail : public ZBVisualFramedObject {
public:
    explicit ZBVisualToolThumbnail(ZBQueryableObject* dataObject = nullptr);
    // The picture; null when the resource is missing. Not owned by the caller.
    ZBImage* image() const { return image_.get(); }

private:
    CFRef<ZBImage*> image_;
};
