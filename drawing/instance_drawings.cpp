#include "drawing/instance_drawings.h"

#include "drawing/kq_drawing.h"
#include "drawing/sketchwork/framed_object.h"
#include "drawing/sketchwork/object_list.h"
#include "platform/cf/keyed_archive.h"

#include <algorithm>

KQDrawing* KQDrawingFromInstanceData(CFDataRef data)
{
    if (!data || CFDataGetLength(data) == 0)
        return nullptr;
    auto* drawing =
        dynamic_cast<KQDrawing*>(NSKeyedUnarchiver::unarchivedObjectOfClasses({&KQDrawing::kArchiveClass}, data, nullptr));
    if (drawing)
        drawing->retain();
    return drawing;
}

KQDrawing* KQDrawingOverInstance(CFDataRef instanceDrawing, const KQDrawing* timelineDrawing, double start, double end,
                                 std::vector<CFRef<ZBFramedObject*>>* fromTimeline)
{
    KQDrawing* drawing = KQDrawingFromInstanceData(instanceDrawing);
    if (!drawing) {
        drawing = KQDrawing::make();
        drawing->setDuration(end - start);
        drawing->setSize(CGSizeMake(0, 0));
    }
    auto copies = drawing->combineWithDrawing_from_to_timeOffset(timelineDrawing, start, end, -start);
    if (fromTimeline)
        *fromTimeline = std::move(copies);
    return drawing;
}

KQDrawing* KQDrawingWithoutObjects(const KQDrawing* drawing, const std::vector<CFRef<ZBFramedObject*>>& objects)
{
    KQDrawing* copy = drawing->copy();
    if (!copy)
        return nullptr;
    // The copy holds its objects in the drawing's order.
    const CFRef<CFMutableArrayRef> removed = sketchwork::newList();
    CFArrayRef own = drawing->drawingObjects();
    CFArrayRef copied = copy->drawingObjects();
    for (CFIndex i = 0; i < CFArrayGetCount(own) && i < CFArrayGetCount(copied); ++i) {
        const auto* object = sketchwork::objectAt<ZBFramedObject>(own, i);
        if (std::any_of(objects.begin(), objects.end(), [object](const auto& given) { return given.get() == object; }))
            CFArrayAppendValue(removed.get(), CFArrayGetValueAtIndex(copied, i));
    }
    if (CFArrayGetCount(removed.get()) > 0)
        copy->removeUserDrawingObjects(removed.get());
    return copy;
}
