// Drawing archives (objects inside documents, the pasteboard and tool defaults): any bytes either
// decode as one of the drawing library's archived classes or are refused, never making another
// class. A decoded object archives again and reads back, copies, and a framed object is shown by a
// visual at scale 2 and pictured, within the size caps. Cycles, bad ids, huge counts, foreign
// classes and non-finite sizes must be refused or read as safe values.
#include "drawing/sketchwork/angle.h"
#include "drawing/sketchwork/color.h"
#include "drawing/sketchwork/drawing.h"
#include "drawing/sketchwork/fill.h"
#include "drawing/sketchwork/framed_container.h"
#include "drawing/sketchwork/image.h"
#include "drawing/sketchwork/line_ending.h"
#include "drawing/sketchwork/line_geometry.h"
#include "drawing/sketchwork/managing_timeline.h"
#include "drawing/sketchwork/ruler.h"
#include "drawing/sketchwork/shaped_object.h"
#include "drawing/sketchwork/sort_descriptor.h"
#include "drawing/sketchwork/spline.h"
#include "drawing/sketchwork/stroke.h"
#include "drawing/sketchwork/stroked_line.h"
#include "drawing/sketchwork/stroked_object.h"
#include "drawing/sketchwork/text_box.h"
#include "drawing/sketchwork/text_object.h"
#include "drawing/sketchwork/timeline.h"
#include "drawing/sketchwork/timeline_event.h"
#include "drawing/sketchwork/timeline_instance.h"
#include "drawing/sketchwork/visual/visual_object.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const std::initializer_list<const NSKeyedArchiveClass*> kLibraryClasses{
    &kNSArrayArchiveClass, &kZBFramedObjectArchiveClass, &kZBFramedContainerArchiveClass,
    &kZBStrokedObjectArchiveClass, &kZBStrokeArchiveClass, &kZBColorArchiveClass, &kZBImageArchiveClass,
    &kZBSortDescriptorArchiveClass, &kZBFillArchiveClass, &kZBTextObjectArchiveClass, &kZBTextBoxArchiveClass,
    &kZBShapedObjectArchiveClass, &kZBPointArchiveClass, &kZBLineArchiveClass, &kZBLineEndingArchiveClass,
    &kZBStrokedLineArchiveClass, &kZBSplineArchiveClass, &kZBFreehandToolModelObjectArchiveClass,
    &kZBRulerArchiveClass, &kZBAngleArchiveClass, &kZBTimelineInstanceArchiveClass,
    &kZBTimelineEventArchiveClass, &kZBManagingTimelineEventArchiveClass, &kZBTimelineArchiveClass,
    &kZBManagingTimelineArchiveClass, &kZBDrawingArchiveClass};

class DoubleScale : public ZBVisualFramedObjectDelegate {
public:
    double scale() const override { return 2; }
};

void showAndPicture(ZBFramedObject* object)
{
    DoubleScale delegate;
    CFRef<ZBVisualFramedObject*> visual = CFRef<ZBVisualFramedObject*>::adopt(new ZBVisualFramedObject(object));
    visual->setDelegate(&delegate);
    visual->update();
    visual->isPointHitObject(CGPointMake(10, 10));
    CFRef<CGImageRef>::adopt(ZBVisualFramedObject::newCGImageWithVisualFramedObject(visual.get()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    const auto input = CFRef<CFDataRef>::adopt(CFDataCreate(kCFAllocatorDefault, data, static_cast<CFIndex>(size)));
    NSObject* root = NSKeyedUnarchiver::unarchivedObjectOfClasses(kLibraryClasses, input.get(), nullptr);
    if (!root)
        return 0;
    const auto written = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(root, nullptr));
    if (!written || !NSKeyedUnarchiver::unarchivedObjectOfClasses(kLibraryClasses, written.get(), nullptr))
        std::abort();   // what the library wrote must read back
    if (auto* object = dynamic_cast<ZBFramedObject*>(root)) {
        CFRef<ZBProtoObject*>::adopt(object->copyWithZone());
        showAndPicture(object);
        if (auto* container = dynamic_cast<ZBFramedContainer*>(object))
            container->objectsFrame();
    } else if (auto* descriptor = dynamic_cast<ZBSortDescriptor*>(root)) {
        CFRef<ZBSortDescriptor*>::adopt(descriptor->copyWithZone());
    }
    return 0;
}
