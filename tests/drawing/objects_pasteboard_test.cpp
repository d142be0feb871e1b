#include "drawing/drawing_objects_pasteboard.h"
#include "drawing/kq_drawing.h"
#include "drawing/sketchwork/shaped_object.h"

#include <gtest/gtest.h>

namespace {

CFRef<KQDrawingObjectsPasteboardContainer*> newContainer()
{
    return CFRef<KQDrawingObjectsPasteboardContainer*>::adopt(new KQDrawingObjectsPasteboardContainer());
}

TEST(DrawingObjectsPasteboard, ContainersAreNumberedInTurnAndKeepTheirNumberThroughTheArchive)
{
    const auto first = newContainer();
    const auto second = newContainer();
    EXPECT_EQ(second->identifier(), first->identifier() + 1);
    EXPECT_EQ(CFArrayGetCount(first->drawingObjects()), 0);

    const auto data = CFRef<CFDataRef>::adopt(first->newPasteboardPropertyListForType(KQDrawingObjectsPasteboardContainerUTI));
    ASSERT_TRUE(data);
    KQDrawingObjectsPasteboardContainer* read = KQDrawingObjectsPasteboardContainer::containerWithArchive(data.get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->identifier(), first->identifier());
    EXPECT_EQ(newContainer()->identifier(), second->identifier() + 1);   // reading took no number
}

TEST(DrawingObjectsPasteboard, DrawingObjectsTravelOnThePasteboard)
{
    const auto shape = CFRef<ZBShapedObject*>::adopt(new ZBShapedObject(CGRectMake(10, 20, 30, 40)));
    shape->setShape(ZBShapeEllipse);
    const void* values[] = {static_cast<const NSObject*>(shape.get())};
    const auto objects = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, values, 1, &kCFTypeArrayCallBacks));
    const auto container = newContainer();
    container->setDrawingObjects(objects.get());

    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    ASSERT_TRUE(container->writeToPasteboard(pasteboard));
    KQDrawingObjectsPasteboardContainer* pasted = KQDrawingObjectsPasteboardContainer::readFromPasteboard(pasteboard);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->identifier(), container->identifier());
    ASSERT_EQ(CFArrayGetCount(pasted->drawingObjects()), 1);
    const auto* copy = dynamic_cast<const ZBShapedObject*>(
        static_cast<const NSObject*>(CFArrayGetValueAtIndex(pasted->drawingObjects(), 0)));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, shape.get());
    EXPECT_EQ(copy->frame(), CGRectMake(10, 20, 30, 40));
    EXPECT_EQ(copy->shape(), ZBShapeEllipse);
}

TEST(DrawingObjectsPasteboard, OtherTypesAndForeignArchivesAreRefused)
{
    const auto container = newContainer();
    EXPECT_EQ(container->newPasteboardPropertyListForType(CFSTR("public.png")), nullptr);
    EXPECT_EQ(KQDrawingObjectsPasteboardContainer::readingOptionsForType_pasteboard(KQDrawingObjectsPasteboardContainerUTI,
                                                                                   nullptr),
              4u);
    const auto types = container->writableTypesForPasteboard(nullptr);
    ASSERT_EQ(CFArrayGetCount(types), 1);
    EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(types, 0), KQDrawingObjectsPasteboardContainerUTI));

    const auto drawing = CFRef<KQDrawing*>::adopt(KQDrawing::make());
    const auto foreign = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(drawing.get(), nullptr));
    ASSERT_TRUE(foreign);
    EXPECT_EQ(KQDrawingObjectsPasteboardContainer::containerWithArchive(foreign.get()), nullptr);
}

}  // namespace
