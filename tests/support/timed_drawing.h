// Drawings for tests: filled shapes shown during a span of a drawing's time, and a summary of a
// drawing's values and objects that two equal drawings share.
#pragma once

#include "drawing/kq_drawing.h"
#include "drawing/sketchwork/object_list.h"
#include "drawing/sketchwork/shaped_object.h"
#include "drawing/sketchwork/timeline_instance.h"

#include <cfloat>
#include <sstream>
#include <string>

namespace timeddrawing {

// A filled shape, without stroke unless asked.
inline CFRef<ZBShapedObject*> filledShape(CGRect frame, double red, double green, double blue,
                                          SInt32 shape = ZBShapeRectangle)
{
    auto object = CFRef<ZBShapedObject*>::adopt(new ZBShapedObject(frame));
    object->setShape(shape);
    const auto colour = CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(red, green, blue, 1));
    object->fill()->setFillType(ZBFillTypeColor);
    object->fill()->setFillColor(colour.get());
    object->setStrokeHidden(true);
    return object;
}

// Adds the object to the drawing with one span (no undo); the default span lasts for ever.
inline void addTimed(KQDrawing* drawing, ZBFramedObject* object, double start = 0, double duration = DBL_MAX / 4)
{
    const auto event = CFRef<ZBManagingTimelineEvent*>::adopt(ZBManagingTimelineEvent::eventWithManagedObject(object));
    drawing->timeline()->addEvent(event.get());
    const auto span = CFRef<ZBTimelineInstance*>::adopt(
        ZBTimelineInstance::timelineInstanceWithID_startTime_duration(0, start, duration));
    event->addInstance(span.get());
}

// Size, duration, aspect flag, then per object its frame and span: equal for a drawing and its copy.
inline std::string summary(const KQDrawing* drawing)
{
    std::ostringstream text;
    text << drawing->size().width << "x" << drawing->size().height << " " << drawing->duration() << " "
         << drawing->maintainAspectRatio();
    CFArrayRef objects = drawing->drawingObjects();
    for (CFIndex i = 0; i < CFArrayGetCount(objects); ++i) {
        auto* object = sketchwork::objectAt<ZBFramedObject>(objects, i);
        const CGRect frame = object->frame();
        text << " [" << frame.origin.x << "," << frame.origin.y << "," << frame.size.width << "," << frame.size.height;
        if (const ZBTimelineInstance* span = drawing->instanceForDrawingObject(object))
            text << " " << span->startTime() << "+" << span->duration();
        text << "]";
    }
    return text.str();
}

}  // namespace timeddrawing
