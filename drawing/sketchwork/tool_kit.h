// Tool kits: the current tool (none: selection mode, in which the drawing view selects and moves
// objects) and whether it stays current after an object is drawn (its lock). Every setting posts
// its notification, also when the value does not change. The drawing tool kit is the shared set of
// the eight drawing tools; choosing no tool on it also unlocks it. Main thread only.
#pragma once

#include "drawing/sketchwork/tool.h"

class NSUndoManager;
class ZBSelectionController;
class ZBTextTool;

SKETCHWORK_EXPORT extern const CFStringRef ZBToolKitCurrentToolDidChangeNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBToolKitCurrentToolDidChangeLockStateNotification;

class SKETCHWORK_EXPORT ZBToolKit : public NSObject {
public:
    ZBToolKit() = default;

    ZBTool* currentTool() const { return currentTool_; }
    // Stores the tool (not retained), selects its thumbnail in the selection controller, posts.
    virtual void setCurrentTool(ZBTool* tool);
    bool isCurrentToolLocked() const { return locked_; }
    void setCurrentToolLocked(bool locked);
    ZBSelectionController* selectionController() const { return selectionController_; }
    void setSelectionController(ZBSelectionController* controller) { selectionController_ = controller; }
    NSUndoManager* undoManager() const { return undoManager_; }
    virtual void setUndoManager(NSUndoManager* undoManager) { undoManager_ = undoManager; }

    CFTypeID typeID() const override;

private:
    ZBTool* currentTool_ = nullptr;
    ZBSelectionController* selectionController_ = nullptr;
    bool locked_ = false;
    NSUndoManager* undoManager_ = nullptr;
};

// The eight tools, in this order: line, text, angle, ruler, spline, ellipse, rectangle, rounded
// rectangle.
class SKETCHWORK_EXPORT ZBDrawingToolKit : public ZBToolKit {
public:
    enum Slot { line, text, angle, ruler, spline, ellipse, rectangle, roundedRectangle, slotCount };
    static_assert(slotCount == ZBDrawingToolKindCount, "a slot for each kind of drawing tool");

    ZBDrawingToolKit();
    // Made on first use; lives for the process.
    static ZBDrawingToolKit* sharedDrawingToolKit();

    ZBDrawingTool* currentTool() const { return static_cast<ZBDrawingTool*>(ZBToolKit::currentTool()); }
    // A drawing tool or null; null also unlocks.
    void setCurrentTool(ZBTool* tool) override;
    // Also gives the undo manager to every tool.
    void setUndoManager(NSUndoManager* undoManager) override;
    double contentsScale() const { return contentsScale_; }
    // Also gives the scale to every tool; nothing when unchanged.
    void setContentsScale(double scale);

    // Not owned by the caller; setting replaces the kit's tool.
    ZBDrawingTool* tool(Slot slot) const { return tools_[slot].get(); }
    void setTool(Slot slot, ZBDrawingTool* tool);
    ZBDrawingTool* lineTool() const { return tool(line); }
    ZBTextTool* textTool() const;
    ZBDrawingTool* angleTool() const { return tool(angle); }
    ZBDrawingTool* rulerTool() const { return tool(ruler); }
    ZBDrawingTool* splineTool() const { return tool(spline); }
    ZBDrawingTool* ellipseTool() const { return tool(ellipse); }
    ZBDrawingTool* rectangleTool() const { return tool(rectangle); }
    ZBDrawingTool* roundedRectangleTool() const { return tool(roundedRectangle); }

private:
    std::array<CFRef<ZBDrawingTool*>, slotCount> tools_;
    double contentsScale_ = 1.0;
};
