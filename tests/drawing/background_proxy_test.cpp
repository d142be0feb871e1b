#include "drawing/drawing_background_proxy.h"
#include "drawing/kq_drawing.h"
#include "drawing/sketchwork/shaped_object.h"
#include "drawing/sketchwork/visual/visual_shaped_object.h"
#include "platform/appkit/services/undo_manager.h"
#include "sketchwork/notification_counter.h"

#include <gtest/gtest.h>

namespace {

CFRef<ZBColor*> ownedColor(ZBColor* color) { return CFRef<ZBColor*>::adopt(color); }

struct BackgroundFixture {
    BackgroundFixture()
    {
        undo->setGroupsByEvent(false);
        proxy = CFRef<KQDrawingBackgroundProxyLayer*>::adopt(
            KQDrawingBackgroundProxyLayer::newWithDrawing_backgroundVisualObject_undoManager(drawing.get(), layer.get(),
                                                                                           undo.get()));
    }
    // One undo group around the change.
    template <typename Change>
    void userChange(Change change)
    {
        undo->beginUndoGrouping();
        change(proxy.get());
        undo->endUndoGrouping();
    }

    CFRef<KQDrawing*> drawing = CFRef<KQDrawing*>::adopt(KQDrawing::make());
    CFRef<ZBShapedObject*> shape = CFRef<ZBShapedObject*>::adopt(new ZBShapedObject(CGRectMake(0, 0, 320, 240)));
    CFRef<ZBVisualShapedObject*> layer = CFRef<ZBVisualShapedObject*>::adopt(new ZBVisualShapedObject(shape.get()));
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    CFRef<KQDrawingBackgroundProxyLayer*> proxy;
};

TEST(DrawingBackgroundProxy, AnsweringOnlyTheFillInterface)
{
    BackgroundFixture background;
    ASSERT_TRUE(background.proxy);
    EXPECT_EQ(background.proxy->queryInterface(ZBFillObjectInterfaceRef()), background.proxy.get());
    for (ZBInterfaceRef other : {ZBStrokeObjectInterfaceRef(), ZBShapeObjectInterfaceRef(), ZBFramedObjectInterfaceRef(),
                                 ZBTextInterfaceRef()})
        EXPECT_EQ(background.proxy->queryInterface(other), nullptr);
    EXPECT_FALSE(background.proxy->didReturnDifferentValues());
}

TEST(DrawingBackgroundProxy, RefusesAMissingDrawingOrLayer)
{
    BackgroundFixture background;
    EXPECT_EQ(KQDrawingBackgroundProxyLayer::newWithDrawing_backgroundVisualObject_undoManager(
                  nullptr, background.layer.get(), background.undo.get()),
              nullptr);
    EXPECT_EQ(KQDrawingBackgroundProxyLayer::newWithDrawing_backgroundVisualObject_undoManager(background.drawing.get(),
                                                                                             nullptr, nullptr),
              nullptr);
    EXPECT_EQ(KQDrawingBackgroundProxyLayer::newProxy(), nullptr);
}

TEST(DrawingBackgroundProxy, AColourChangeUndoesOnTheLayerAndInTheDrawing)
{
    BackgroundFixture background;
    const auto red = ownedColor(ZBColor::redColor());
    sketchworktest::NotificationCounter reposted(ZBFillObjectDidChangeNotification,
                                                 static_cast<const NSObject*>(background.proxy.get()));
    background.userChange([&](KQDrawingBackgroundProxyLayer* proxy) { proxy->setUserColor(red.get()); });
    EXPECT_TRUE(background.shape->fill()->fillColor()->isEqualToColor(red.get()));
    EXPECT_TRUE(background.drawing->backgroundFill()->fillColor()->isEqualToColor(red.get()));
    EXPECT_EQ(reposted.count, 1);

    background.undo->undo();
    EXPECT_TRUE(background.shape->fill()->fillColor()->isEqualToColor(ownedColor(ZBColor::whiteColor()).get()));
    EXPECT_TRUE(background.drawing->backgroundFill()->fillColor()->isEqualToColor(ownedColor(ZBColor::whiteColor()).get()));
    EXPECT_EQ(reposted.count, 2);
}

TEST(DrawingBackgroundProxy, EachUserWriteUndoesAndAnUnchangedValueRecordsNothing)
{
    struct Case {
        const char* name;
        void (*change)(KQDrawingBackgroundProxyLayer*);
        bool (*changed)(const ZBFill*);
    } cases[] = {
        {"fill type", [](KQDrawingBackgroundProxyLayer* p) { p->setUserFillType(ZBFillTypeGradient); },
         [](const ZBFill* f) { return f->fillType() == ZBFillTypeGradient; }},
        {"gradient angle", [](KQDrawingBackgroundProxyLayer* p) { p->setUserGradientAngle(0); },
         [](const ZBFill* f) { return f->fillGradientAngle() == 0; }},
        {"image fill type", [](KQDrawingBackgroundProxyLayer* p) { p->setUserImageFillType(ZBImageFillTypeTile); },
         [](const ZBFill* f) { return f->imageFillType() == ZBImageFillTypeTile; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackgroundFixture background;
        background.userChange(c.change);
        EXPECT_TRUE(c.changed(background.shape->fill()));
        EXPECT_TRUE(c.changed(background.drawing->backgroundFill()));
        background.undo->undo();
        EXPECT_FALSE(c.changed(background.shape->fill()));
        EXPECT_FALSE(c.changed(background.drawing->backgroundFill()));
        EXPECT_FALSE(background.undo->canUndo());
        background.userChange([&](KQDrawingBackgroundProxyLayer* proxy) {
            proxy->setUserFillType(proxy->fillType());
            proxy->setUserGradientAngle(proxy->gradientAngle());
            proxy->setUserColor(ownedColor(ZBColor::whiteColor()).get());
        });
        EXPECT_FALSE(background.undo->canUndo());
    }
}

TEST(DrawingBackgroundProxy, APlainColourChangeRecordsNoUndo)
{
    BackgroundFixture background;
    background.userChange([](KQDrawingBackgroundProxyLayer* proxy) { proxy->setColor(ownedColor(ZBColor::greenColor()).get()); });
    EXPECT_TRUE(background.shape->fill()->fillColor()->isEqualToColor(ownedColor(ZBColor::greenColor()).get()));
    EXPECT_FALSE(background.undo->canUndo());
}

}  // namespace
