// The stroke operations that every framed object carries, over its stroke.
#include "drawing/sketchwork/framed_object.h"
#include "drawing/sketchwork/stroke.h"

const CFStringRef ZBStrokeObjectDidChangeNotification = CFSTR("ZBStrokeObjectDidChangeNotification");

ZBColor* ZBFramedObject::strokeColor() const { return stroke() ? stroke()->strokeColor() : nullptr; }

void ZBFramedObject::setStrokeColor(ZBColor* color)
{
    if (stroke())
        stroke()->setStrokeColor(color);
}

void ZBFramedObject::setUserStrokeColor(ZBColor* color)
{
    if (!stroke() || !color || color == strokeColor())
        return;
    registerUndo([old = CFRef<ZBColor*>::retain(strokeColor())](ZBFramedObject* self) {
        self->setUserStrokeColor(old.get());
    });
    setActionName(CFSTR("Stroke Color"));
    stroke()->setStrokeColor(color);
    post(ZBStrokeObjectDidChangeNotification);
}

double ZBFramedObject::strokeWidth() const { return stroke() ? stroke()->strokeWidth() : 0; }

void ZBFramedObject::setStrokeWidth(double width)
{
    if (stroke())
        stroke()->setStrokeWidth(width);
}

void ZBFramedObject::setUserStrokeWidth(double width)
{
    if (!stroke() || width == strokeWidth())
        return;
    registerUndo([old = strokeWidth()](ZBFramedObject* self) { self->setUserStrokeWidth(old); });
    setActionName(CFSTR("Stroke Width"));
    stroke()->setStrokeWidth(width);
    post(ZBStrokeObjectDidChangeNotification);
}

SInt32 ZBFramedObject::strokePatternType() const { return stroke() ? stroke()->strokePatternType() : 0; }

void ZBFramedObject::setStrokePatternType(SInt32 type)
{
    if (stroke())
        stroke()->setStrokePatternType(type);
}

void ZBFramedObject::setUserStrokePatternType(SInt32 type)
{
    if (!stroke() || type == strokePatternType())
        return;
    registerUndo([old = strokePatternType()](ZBFramedObject* self) { self->setUserStrokePatternType(old); });
    setActionName(CFSTR("Stroke Pattern"));
    stroke()->setStrokePatternType(type);
    post(ZBStrokeObjectDidChangeNotification);
}

bool ZBFramedObject::isStrokeHidden() const { return stroke() && stroke()->isHidden(); }

void ZBFramedObject::setStrokeHidden(bool hidden)
{
    if (stroke())
        stroke()->setHidden(hidden);
}

void ZBFramedObject::setUserStrokeHidden(bool hidden)
{
    if (!stroke() || hidden == isStrokeHidden())
        return;
    registerUndo([old = isStrokeHidden()](ZBFramedObject* self) { self->setUserStrokeHidden(old); });
    setActionName(CFSTR("Stroke"));
    stroke()->setHidden(hidden);
    post(ZBStrokeObjectDidChangeNotification);
}
