#include "drawing/sketchwork/drawing.h"
#include "drawing/sketchwork/machine.h"
#include "drawing/sketchwork/selection_controller.h"
#include "drawing/sketchwork/text_tool.h"
#include "drawing/sketchwork/tool_kit.h"
#include "drawing/sketchwork/visual/visual_tool.h"
#include "notification_counter.h"
#include "platform/appkit/color.h"
#include "platform/appkit/services/machine_info.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/data.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class DoubleScaleScreens : public platform::FixedScreens {
public:
    DoubleScaleScreens() : FixedScreens({{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}) {}
    CGFloat mainBackingScale() const override { return 2; }
};

using sketchworktest::NotificationCounter;

// A drag-only tool of plain framed objects, to show the base protocol without a kind's rules.
class FrameTool : public ZBDrawingTool {
public:
    // Every tool class states a kind; the base protocol does not read it.
    ZBDrawingToolKind kind() const override { return ZBDrawingToolKind::rectangle; }
    ZBFramedObject* newDrawingObjectWithHitPoint(CGPoint point) override
    {
        return new ZBFramedObject(CGRectMake(point.x, point.y, 0, 0));
    }
};

// Answers as told, noting the z-order of the object offered.
class AnsweringDelegate : public ZBDrawingToolDelegate {
public:
    explicit AnsweringDelegate(bool answer) : answer(answer) {}
    bool drawingTool_shouldAddObjectToDrawing(ZBDrawingTool*, ZBFramedObject* object) override
    {
        offeredZetOrder = object->zetOrder();
        return answer;
    }
    bool answer;
    double offeredZetOrder = -1;
};

struct UndoableDrawing {
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    CFRef<ZBDrawing*> drawing = CFRef<ZBDrawing*>::adopt(new ZBDrawing());
    UndoableDrawing()
    {
        undo->setGroupsByEvent(false);
        drawing->setUndoManager(undo.get());
    }
    CFIndex count() const { return CFArrayGetCount(drawing->drawingObjects()); }
    ZBFramedObject* object(CFIndex i) const
    {
        return static_cast<ZBFramedObject*>(const_cast<void*>(CFArrayGetValueAtIndex(drawing->drawingObjects(), i)));
    }
};

// Drives the tool as the drawing view does, in one undo group.
void dragWith(ZBDrawingTool* tool, UndoableDrawing& d, CGPoint from, CGPoint to, double* zetOrderWhileDrawn = nullptr)
{
    d.undo->beginUndoGrouping();
    tool->setDrawing(d.drawing.get());
    tool->toolDraggingDidStartAtPoint_withModifierFlags(from, 0);
    tool->toolDraggingAtPoint_withModifierFlags(CGPointMake((from.x + to.x) / 2, from.y), 0);
    tool->toolDraggingAtPoint_withModifierFlags(to, 0);
    if (zetOrderWhileDrawn)
        *zetOrderWhileDrawn = tool->drawingObject()->zetOrder();
    tool->toolDraggingDidEndAtPoint(to);
    d.undo->endUndoGrouping();
}

TEST(DrawingTool, DragSpansTheFrameInDrawingUnitsAndAddsOneUndoableObject)
{
    UndoableDrawing d;
    CFRef<FrameTool*> tool = CFRef<FrameTool*>::adopt(new FrameTool());
    AnsweringDelegate accepting(true);
    tool->setDelegate(&accepting);
    tool->setScale(2);
    double zetOrderWhileDrawn = 0;
    dragWith(tool.get(), d, CGPointMake(100, 100), CGPointMake(60, 130), &zetOrderWhileDrawn);

    EXPECT_EQ(zetOrderWhileDrawn, 1000000);
    ASSERT_EQ(d.count(), 1);
    const CGRect frame = d.object(0)->frame();
    EXPECT_EQ(frame.origin.x, 30);
    EXPECT_EQ(frame.origin.y, 50);
    EXPECT_EQ(frame.size.width, 20);
    EXPECT_EQ(frame.size.height, 15);
    EXPECT_EQ(accepting.offeredZetOrder, 0);
    EXPECT_EQ(d.object(0)->orderIndex(), 1u) << "the drawing numbers an object offered with 0 from 1";
    EXPECT_EQ(tool->drawingObject(), nullptr);

    d.undo->undo();
    EXPECT_EQ(d.count(), 0);
    EXPECT_FALSE(d.undo->canUndo());
}

TEST(DrawingTool, ClicksAddOnlyDefaultObjectsAndARefusingDelegateKeepsTheObject)
{
    UndoableDrawing d;
    CFRef<FrameTool*> frameTool = CFRef<FrameTool*>::adopt(new FrameTool());
    frameTool->setDrawing(d.drawing.get());
    frameTool->toolSingleMouseDownAtPoint(CGPointMake(10, 10));
    EXPECT_EQ(d.count(), 0);

    AnsweringDelegate refusing(false);
    frameTool->setDelegate(&refusing);
    dragWith(frameTool.get(), d, CGPointMake(0, 0), CGPointMake(20, 20));
    EXPECT_EQ(refusing.offeredZetOrder, 0);
    EXPECT_EQ(d.count(), 0);
}

TEST(TextTool, ClickMakesABoxThatFitsItsTextWithTenPointsToSpare)
{
    UndoableDrawing d;
    CFRef<ZBTextTool*> tool = CFRef<ZBTextTool*>::adopt(new ZBTextTool());
    tool->setScale(2);
    tool->setDrawing(d.drawing.get());
    d.undo->beginUndoGrouping();
    tool->toolSingleMouseDownAtPoint(CGPointMake(100, 120));
    d.undo->endUndoGrouping();

    ASSERT_EQ(d.count(), 1);
    auto* box = dynamic_cast<ZBTextBox*>(d.object(0));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(CFStringToUTF8(box->text()), "Text");
    EXPECT_EQ(CFStringToUTF8(box->textFontName()), "TimesNewRomanPSMT");
    EXPECT_EQ(box->textFontSize(), 36);
    EXPECT_EQ(box->frame().origin.x, 50);
    EXPECT_EQ(box->frame().origin.y, 60);
    EXPECT_EQ(box->frame().size.width, box->textObject()->prefferedTextBoundingBox().width + 10);
    d.undo->undo();
    EXPECT_EQ(d.count(), 0);
}

TEST(TextTool, SettingsAreStoredUnderTheClassNameOnEveryTextChangeAndRestored)
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    const CFStringRef key = CFSTR("ZBTextToolModelObjectKey");
    defaults->removeObjectForKey(key);
    {
        CFRef<ZBTextTool*> tool = CFRef<ZBTextTool*>::adopt(new ZBTextTool());
        EXPECT_EQ(CFStringToUTF8(tool->toolModelObjectKey().get()), "ZBTextToolModelObjectKey");
        ZBTextToolModelObject* model = tool->textToolModelObject();
        EXPECT_EQ(CFStringToUTF8(model->text()), "T");
        EXPECT_EQ(model->frame().origin.x, 4);
        EXPECT_EQ(model->queryInterface(ZBFramedObjectInterfaceRef()), nullptr);
        EXPECT_EQ(model->queryInterface(ZBTextInterfaceRef()), nullptr);
        EXPECT_EQ(model->queryInterface(ZBTextAttributesInterfaceRef()), model);
        EXPECT_EQ(defaults->objectForKey(key), nullptr);
        model->setUserTextFontSize(24);
        EXPECT_NE(defaults->objectForKey(key), nullptr);
    }
    CFRef<ZBTextTool*> restored = CFRef<ZBTextTool*>::adopt(new ZBTextTool());
    EXPECT_EQ(restored->textToolModelObject()->textFontSize(), 24);

    // Data that is no archive of the settings leaves the tool with its default settings.
    const UInt8 junk[] = {'b', 'p', 'l', 'i', 's', 't'};
    defaults->setObject_forKey(CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, junk, sizeof junk)).get(), key);
    CFRef<ZBTextTool*> damaged = CFRef<ZBTextTool*>::adopt(new ZBTextTool());
    EXPECT_EQ(damaged->textToolModelObject()->textFontSize(), 36);

    // An archive of another class is refused too: the settings are never made of it.
    CFRef<ZBTextBox*> foreign = CFRef<ZBTextBox*>::adopt(new ZBTextBox());
    foreign->textObject()->setTextFontSize(12);
    defaults->setObject_forKey(CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(foreign.get(), nullptr)).get(), key);
    CFRef<ZBTextTool*> refusing = CFRef<ZBTextTool*>::adopt(new ZBTextTool());
    EXPECT_NE(dynamic_cast<ZBTextToolModelObject*>(refusing->modelObject()), nullptr);
    EXPECT_EQ(refusing->textToolModelObject()->textFontSize(), 36);
    defaults->removeObjectForKey(key);
}

class CustomTextTool : public ZBTextTool {};

TEST(TextTool, ASubclassStoresUnderItsOwnName)
{
    CFRef<CustomTextTool*> tool = CFRef<CustomTextTool*>::adopt(new CustomTextTool());
    EXPECT_EQ(CFStringToUTF8(tool->toolModelObjectKey().get()), "CustomTextToolModelObjectKey");
}

TEST(ToolKit, PostsEveryChoiceAndClearingTheToolUnlocks)
{
    CFRef<ZBDrawingToolKit*> kit = CFRef<ZBDrawingToolKit*>::adopt(new ZBDrawingToolKit());
    CFRef<ZBSelectionController*> palette = CFRef<ZBSelectionController*>::adopt(new ZBSelectionController());
    kit->setSelectionController(palette.get());
    NotificationCounter toolChanges(ZBToolKitCurrentToolDidChangeNotification, kit.get());
    NotificationCounter lockChanges(ZBToolKitCurrentToolDidChangeLockStateNotification, kit.get());

    ZBDrawingTool* text = kit->textTool();
    ASSERT_NE(text, nullptr);
    kit->setCurrentTool(text);
    kit->setCurrentTool(text);
    EXPECT_EQ(toolChanges.count, 2);
    EXPECT_EQ(kit->currentTool(), text);
    EXPECT_TRUE(text->visualToolThumbnail()->isSelected());
    kit->setCurrentTool(kit->rectangleTool());   // no thumbnail yet: the selection stays
    EXPECT_TRUE(text->visualToolThumbnail()->isSelected());

    kit->setCurrentToolLocked(true);
    EXPECT_EQ(lockChanges.count, 1);
    kit->setCurrentTool(nullptr);
    EXPECT_EQ(toolChanges.count, 4);
    EXPECT_EQ(lockChanges.count, 2);
    EXPECT_FALSE(kit->isCurrentToolLocked());
    EXPECT_EQ(kit->currentTool(), nullptr);

    kit->setContentsScale(2);
    EXPECT_EQ(text->contentsScale(), 2);
    EXPECT_EQ(ZBDrawingToolKit::sharedDrawingToolKit(), ZBDrawingToolKit::sharedDrawingToolKit());
}

TEST(VisualTool, RedrawsOnItsToolsChangesAndThumbnailsShowThePaletteButton)
{
    CFRef<ZBTextTool*> tool = CFRef<ZBTextTool*>::adopt(new ZBTextTool());
    {
        CFRef<ZBVisualTool*> visual = CFRef<ZBVisualTool*>::adopt(new ZBVisualTool());
        visual->setTool(tool.get());
        EXPECT_EQ(tool->visualObject(), visual.get());
        EXPECT_FALSE(visual->layer()->needsDisplay());
        NSNotificationCenter::defaultCenter()->postNotificationName(ZBToolDidChangeNotification, tool.get());
        EXPECT_TRUE(visual->layer()->needsDisplay());
    }
    EXPECT_EQ(tool->visualObject(), nullptr);

    DoubleScaleScreens screens;
    platform::SystemVersion lion{10, 8};
    platform::setScreenService(&screens);
    platform::setSystemVersion(&lion);
    ZBVisualFramedObject* thumbnail = tool->visualToolThumbnail();
    platform::setSystemVersion(nullptr);
    platform::setScreenService(nullptr);
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail, tool->visualToolThumbnail());
    EXPECT_EQ(thumbnail->dataObject(), tool->modelObject());
    // The machine's screen scale and the palette's shadow.
    const CALayer* layer = thumbnail->layer();
    EXPECT_EQ(layer->contentsScale(), 2);
    ASSERT_NE(layer->shadowColor(), nullptr);
    const CGFloat* shadow = CGColorGetComponents(layer->shadowColor());
    EXPECT_EQ((std::vector<CGFloat>{shadow[0], shadow[1], shadow[2], shadow[3]}), (std::vector<CGFloat>{0, 0, 0, 1}));
    EXPECT_EQ((std::vector<CGFloat>{layer->shadowOffset().width, layer->shadowOffset().height, layer->shadowRadius()}),
              (std::vector<CGFloat>{0, -1, 1}));
    EXPECT_FLOAT_EQ(layer->shadowOpacity(), 0.75f);
    CFRef<ZBVisualToolThumbnail*> button = CFRef<ZBVisualToolThumbnail*>::adopt(new ZBVisualToolThumbnail());
    ASSERT_NE(button->image(), nullptr);
    EXPECT_EQ(button->image()->size().width, 44);
}

}  // namespace
