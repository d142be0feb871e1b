// The drawing's background as a selectable fill target: a proxy that the drawing view puts into
// its selection, so that the inspector's fill section edits the background fill as it edits a
// drawing object. Reads go to the fill of the view's background layer; user writes record their
// undo step in the drawing's undo manager (nothing when the value is unchanged) and go to that
// fill. Whenever the layer's fill changes, the drawing's own background fill takes its values and
// the proxy reposts the change with itself as sender. Main thread only.
#pragma once

#include "drawing/sketchwork/interfaces.h"
#include "platform/appkit/services/notification_center.h"

#include <vector>

class KQDrawing;
class ZBVisualShapedObject;

class KQDrawingBackgroundProxyLayer : public ZBQueryableObject, public ZBFillObjectInterface {
public:
    // Drawing and background must both be given (an assertion failure and null otherwise); all
    // three are retained. The caller owns the answer.
    static KQDrawingBackgroundProxyLayer* newWithDrawing_backgroundVisualObject_undoManager(
        KQDrawing* drawing, ZBVisualShapedObject* background, NSUndoManager* undoManager);
    // Not to be used: an assertion failure and null.
    static KQDrawingBackgroundProxyLayer* newProxy();
    ~KQDrawingBackgroundProxyLayer() override;

    bool conformsToInterface(ZBInterfaceRef interface) const override;

    SInt32 fillType() const override;
    CFArrayRef availableFillTypes() const override;
    ZBColor* color() const override;
    ZBColor* gradientEndcolor() const override;
    double gradientAngle() const override;
    ZBImage* fillImage() const override;
    SInt32 imageFillType() const override;
    CFArrayRef availableImageFillTypes() const override;

    // Without undo.
    void setColor(ZBColor* color) override;
    void setGradientEndColor(ZBColor* color) override;
    void setGradientAngle(double degrees) override;

    void setUserFillType(SInt32 type) override;
    void setUserColor(ZBColor* color) override;
    void setUserGradientEndColor(ZBColor* color) override;
    void setUserGradientAngle(double degrees) override;
    void setUserFillImage(ZBImage* image) override;
    void setUserImageFillType(SInt32 type) override;

    void backgroundFillDidChange(const NSNotification& notification);

    CFTypeID typeID() const override;

private:
    KQDrawingBackgroundProxyLayer(KQDrawing* drawing, ZBVisualShapedObject* background, NSUndoManager* undoManager);
    // Registers the undo step that gives the fill back its current value.
    void registerUndo(std::function<void(ZBFillObjectInterface*)> restore);

    CFRef<KQDrawing*> drawing_;
    CFRef<ZBVisualShapedObject*> background_;
    ZBFillObjectInterface* fillInterface_;
    CFRef<NSUndoManager*> undoManager_;
    std::vector<NSNotificationCenter::Token> observations_;
};
