// The drawing view: scaling, the timing and selection of added objects, the tools and the selector
// driven by a scripted mouse, deleting, the z-order moves, the pasteboard, drops and the context
// menu.
#include "drawing/drawing_view.h"
#include "drawing/sketchwork/shaped_object.h"
#include "drawing/sketchwork/text_box.h"
#include "drawing/sketchwork/text_tool.h"
#include "drawing/sketchwork/object_list.h"
#include "drawing/sketchwork/timeline_instance.h"
#include "platform/appkit/event.h"
#include "platform/appkit/text/field_editor.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/controls/font_panel.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/undo_manager.h"
#include "drawing/sketchwork/scripted_mouse.h"
#include "support/environment.h"
#include "support/timed_drawing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace {

using sketchworktest::ScriptedMouse;
using timeddrawing::filledShape;

constexpr double kWidth = 400;
constexpr double kHeight = 300;
const std::string kImageFile = std::string(QUILL_SOURCE_DIR) + "/resources/images/CloseButton.png";   // 20 × 20

CFRef<CFArrayRef> arrayOf(std::vector<const void*> objects)
{
    return CFRef<CFArrayRef>::adopt(
        CFArrayCreate(nullptr, objects.data(), static_cast<CFIndex>(objects.size()), &kCFTypeArrayCallBacks));
}

void putImageOn(NSPasteboard* pasteboard)
{
    const auto png = CFRef<CFDataRef>::adopt(platform::createDataWithContentsOfFile(kImageFile, 1 << 20));
    pasteboard->declareTypes_owner(arrayOf({NSPasteboardTypePNG}).get(), nullptr);
    pasteboard->setData_forType(png.get(), NSPasteboardTypePNG);
}

void clearPasteboard()
{
    NSPasteboard::generalPasteboard()->declareTypes_owner(arrayOf({CFSTR("public.utf8-plain-text")}).get(), nullptr);
}

struct Host : KQDrawingViewDelegate {
    std::vector<std::string> told;
    void drawingView_didUseTool(KQDrawingView* view, ZBDrawingTool* tool) override
    {
        if (tool)
            told.push_back(view->textObjectBeingEdited() ? "tool while typing" : "tool");
    }
    void drawingView_didntHandleMouseEvent(KQDrawingView*, const NSEvent*) override { told.push_back("mouse"); }
    void drawingView_didntHandleScrollEvent(KQDrawingView*, const NSEvent*) override { told.push_back("wheel"); }
};

class DrawingView : public ::testing::Test {
protected:
    NSAutoreleasePool pool;
    NSWindow* window = new NSWindow(kWidth, kHeight);   // released when closed
    CFRef<KQDrawingView*> view = CFRef<KQDrawingView*>::adopt(new KQDrawingView(NSMakeRect(0, 0, kWidth, kHeight)));
    CFRef<KQDrawing*> drawing = CFRef<KQDrawing*>::adopt(new KQDrawing());
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    CFRef<ZBDrawingToolKit*> kit = CFRef<ZBDrawingToolKit*>::adopt(new ZBDrawingToolKit());

    void SetUp() override
    {
        NSWindow_setContentView(window, view.get());
        drawing->setSize(CGSizeMake(kWidth, kHeight));
        drawing->setUndoManager(undo.get());
        view->setToolkit(kit.get());
        view->setDrawing(drawing.get());
    }
    void TearDown() override { window->close(); }

    // A view point in the window's base coordinates.
    static NSPoint at(double x, double y) { return NSMakePoint(x, kHeight - y); }
    NSEvent* press(double x, double y, NSEventModifierFlags flags = 0, NSInteger clicks = 1) const
    {
        return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            NSEventTypeLeftMouseDown, at(x, y), flags, 0, window->windowNumber(), nullptr, 0, clicks, 1);
    }
    // The mouse-down, then the scripted events, within one undo group.
    void gesture(NSEvent* down, std::initializer_list<std::pair<NSEventType, NSPoint>> events, NSEventModifierFlags flags = 0)
    {
        ScriptedMouse mouse(window);
        for (const auto& [type, point] : events)
            mouse.add(type, point, flags);
        undo->beginUndoGrouping();
        view->mouseDown(down);
        undo->endUndoGrouping();
        testsupport::runUntil([] { return false; }, 0.05);
    }
    ZBFramedObject* added(double left, double top)
    {
        auto shape = filledShape(CGRectMake(left, top, 40, 40), 1, 0, 0);
        undo->beginUndoGrouping();
        drawing->addUserNotTimedDrawingObjects(sketchwork::listOf(shape.get()).get());
        undo->endUndoGrouping();
        return shape.get();
    }
    std::vector<ZBFramedObject*> selected() const
    {
        const auto objects = CFRef<CFArrayRef>::adopt(view->copySelectedDrawingObjects());
        std::vector<ZBFramedObject*> list;
        for (CFIndex i = 0; i < CFArrayGetCount(objects.get()); ++i)
            list.push_back(sketchwork::objectAt<ZBFramedObject>(objects.get(), i));
        return list;
    }
    ZBFramedObject* objectAt(CFIndex index) const { return sketchwork::objectAt<ZBFramedObject>(drawing->drawingObjects(), index); }
    void settle() { testsupport::runUntil([] { return false; }, 0.05); }
};

TEST_F(DrawingView, ScalesTheDrawingToFitOnlyWhenAskedAndSized)
{
    const struct {
        CGSize drawingSize;
        NSSize viewSize;
        bool fit;
        double scale;
    } cases[] = {
        {{800, 450}, {400, 300}, true, 0.5},
        {{200, 300}, {400, 300}, true, 1.0},
        {{100, 100}, {400, 300}, true, 3.0},
        {{0, 0}, {400, 300}, true, 1.0},
        {{800, 450}, {0, 0}, true, 1.0},
        {{800, 450}, {400, 300}, false, 1.0},
    };
    for (const auto& c : cases) {
        view->setScaleDrawingToFitBounds(false);
        view->setFrame(NSMakeRect(0, 0, c.viewSize.width, c.viewSize.height));
        drawing->setSize(c.drawingSize);
        view->setScaleDrawingToFitBounds(c.fit);
        EXPECT_DOUBLE_EQ(view->scale(), c.scale) << c.drawingSize.width << "x" << c.drawingSize.height;
    }
    view->setScaleDrawingToFitBounds(true);
    view->setFrame(NSMakeRect(0, 0, 400, 300));
    drawing->setSize(CGSizeMake(200, 100));
    EXPECT_DOUBLE_EQ(view->scale(), 2) << "a new drawing size rescales";

    view->setDrawsBackground(false);
    view->setFrame(NSMakeRect(0, 0, 300, 200));
    EXPECT_TRUE(view->backgroundLayer()->layer()->isHidden()) << "a relayout keeps the background off";
    view->setDrawingHidden(true);
    EXPECT_TRUE(view->isDrawingHidden());
    view->setDrawsBackground(true);
    EXPECT_FALSE(view->backgroundLayer()->layer()->isHidden()) << "hiding the drawing leaves the background";
}

TEST_F(DrawingView, AddedObjectsAreTimedFromTheCurrentTimeAndSelectedTogetherAfterTheEvent)
{
    drawing->setDuration(KQDrawingDurationUnlimited);
    drawing->setCurrentTime(5);
    ZBFramedObject* first = added(10, 10);
    ZBFramedObject* second = added(60, 10);
    ZBFramedObject* third = added(110, 10);
    EXPECT_TRUE(selected().empty()) << "selected once the event is done";
    settle();
    EXPECT_EQ(selected(), (std::vector<ZBFramedObject*>{first, second, third}));
    const ZBTimelineInstance* span = drawing->instanceForDrawingObject(first);
    EXPECT_DOUBLE_EQ(span->startTime(), 5);
    EXPECT_DOUBLE_EQ(span->duration(), 3);

    drawing->setDuration(10);
    drawing->setCurrentTime(9);
    ZBFramedObject* atTheEnd = added(10, 200);
    EXPECT_DOUBLE_EQ(drawing->instanceForDrawingObject(atTheEnd)->startTime(), 9);
    EXPECT_DOUBLE_EQ(drawing->instanceForDrawingObject(atTheEnd)->duration(), 1) << "cut at the end of the drawing";
    settle();
    drawing->setCurrentTime(4);
    ZBFramedObject* limited = added(10, 100);
    EXPECT_DOUBLE_EQ(drawing->instanceForDrawingObject(limited)->startTime(), 4);
    EXPECT_DOUBLE_EQ(drawing->instanceForDrawingObject(limited)->duration(), 3) << "3 s in a drawing of a limited length too";
    drawing->setCurrentTime(7.5);
    EXPECT_FALSE(limited->isAnimatedVisible()) << "hidden after its span";
    drawing->setCurrentTime(4);

    settle();
    EXPECT_EQ(selected(), (std::vector<ZBFramedObject*>{limited})) << "hidden objects left the selection";
    view->selectAll(nullptr);
    undo->beginUndoGrouping();
    drawing->removeUserDrawingObjects(sketchwork::listOf(limited).get());
    undo->endUndoGrouping();
    EXPECT_EQ(selected(), (std::vector<ZBFramedObject*>{first, second, third, atTheEnd})) << "a removed object leaves the selection";

    drawing->setCurrentTime(6);
    undo->undo();
    ASSERT_TRUE(drawing->instanceForDrawingObject(limited));
    EXPECT_DOUBLE_EQ(drawing->instanceForDrawingObject(limited)->startTime(), 4) << "undo puts the object back with its span";
    EXPECT_DOUBLE_EQ(drawing->instanceForDrawingObject(limited)->duration(), 3);
}

// A view that draws the drawing view's picture itself, as the movie under an overlay does.
class PaintingHost : public NSView {
public:
    using NSView::NSView;
    int asked = 0;
    void setNeedsDisplay(bool needs) override
    {
        asked += needs ? 1 : 0;
        NSView::setNeedsDisplay(needs);
    }
};

TEST_F(DrawingView, AHostIsAskedToPaintAgainWhenAnObjectOfTheDrawingChanges)
{
    const auto host = CFRef<PaintingHost*>::adopt(new PaintingHost(NSMakeRect(0, 0, kWidth, kHeight)));
    view->setDrawingHost(host.get());
    ZBFramedObject* shape = added(10, 10);
    const auto stranger = filledShape(CGRectMake(0, 0, 40, 40), 0, 1, 0);
    settle();
    const struct {
        const char* change;
        std::function<void(ZBFramedObject*)> make;
    } changes[] = {
        {"stroke width", [](ZBFramedObject* object) { object->setUserStrokeWidth(object->strokeWidth() + 4); }},
        {"stroke colour",
         [](ZBFramedObject* object) {
             object->setUserStrokeColor(CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(0, 0, 1, 1)).get());
         }},
        {"stroke hidden", [](ZBFramedObject* object) { object->setUserStrokeHidden(!object->isStrokeHidden()); }},
        {"position", [](ZBFramedObject* object) { object->setUserPosition(CGPointMake(30, 40)); }},
        {"bounds", [](ZBFramedObject* object) { object->setUserBounds(CGRectMake(0, 0, 80, 20)); }},
    };
    for (const auto& [change, make] : changes) {
        host->asked = 0;
        make(shape);
        EXPECT_GT(host->asked, 0) << "a change of the " << change << " of an object of the drawing";
        host->asked = 0;
        make(stranger.get());
        EXPECT_EQ(host->asked, 0) << "a change of the " << change << " of an object of no drawing";
    }
    view->setDrawingHost(nullptr);
}

TEST_F(DrawingView, ToolsDrawOnceAndShapesStaySquareWithShift)
{
    int finished = 0;
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        KQToolKitDidFinishUsingCurrentTool, static_cast<const NSObject*>(kit.get()), [&](const NSNotification&) { ++finished; });
    kit->setCurrentTool(kit->rectangleTool());
    gesture(press(10, 10, NSEventModifierFlagShift),
            {{NSEventTypeLeftMouseDragged, at(30, 15)}, {NSEventTypeLeftMouseDragged, at(50, 20)}, {NSEventTypeLeftMouseUp, at(50, 20)}},
            NSEventModifierFlagShift);
    ASSERT_EQ(CFArrayGetCount(drawing->drawingObjects()), 1);
    const CGRect square = objectAt(0)->frame();
    EXPECT_DOUBLE_EQ(square.size.width, square.size.height) << "the drag end (50, 20) projects to (35, 35)";
    EXPECT_NEAR(square.size.width, 25, 1);
    EXPECT_EQ(finished, 1);

    kit->setCurrentTool(kit->lineTool());
    gesture(press(100, 100), {{NSEventTypeLeftMouseDragged, at(200, 120)}, {NSEventTypeLeftMouseUp, at(200, 120)}},
            NSEventModifierFlagShift);
    ASSERT_EQ(CFArrayGetCount(drawing->drawingObjects()), 2);
    EXPECT_GT(objectAt(1)->frame().size.width, objectAt(1)->frame().size.height + 50) << "lines are never constrained";
    EXPECT_EQ(finished, 2);
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(DrawingView, ANewTextBoxTakesTheKeysAtOnceGrowsWithItsTextAndUndoesInOneStep)
{
    kit->setCurrentTool(kit->textTool());
    gesture(press(40, 50), {{NSEventTypeLeftMouseUp, at(40, 50)}});
    settle();
    ASSERT_EQ(CFArrayGetCount(drawing->drawingObjects()), 1);
    auto* box = dynamic_cast<ZBTextBox*>(objectAt(0));
    ASSERT_TRUE(box);
    const double narrow = box->frame().size.width;
    auto* editor = dynamic_cast<NSFieldEditor*>(NSWindow_firstResponder(window));
    ASSERT_TRUE(editor) << "the new box is edited without a double click";
    EXPECT_TRUE(KQDrawingView::isTextEditor(editor));
    EXPECT_TRUE(view->textObjectBeingEdited());

    for (const char* typed : {"P", "Pressx", "Pressx and more"}) {
        editor->setStringValue(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(typed)).get());
        editor->textDidChange();
    }
    EXPECT_TRUE(CFEqual(box->text(), CFSTR("Pressx and more")));
    const double wide = box->frame().size.width;
    EXPECT_GT(wide, 3 * narrow) << "the box widens with its text";
    EXPECT_NEAR(box->frame().size.height, box->textObject()->prefferedTextBoundingBox().height, 1) << "on one line";
    EXPECT_NEAR(editor->frame().size.width, view->textObjectBeingEdited()->textPrefferedRect().size.width, 1)
        << "the editor keeps the box's width";
    editor->textDidEndEditing();
    EXPECT_FALSE(view->textObjectBeingEdited());
    settle();

    undo->undo();
    EXPECT_TRUE(CFEqual(box->text(), CFSTR("Text"))) << "the typing is one undo step";
    EXPECT_DOUBLE_EQ(box->frame().size.width, narrow);
    undo->undo();
    EXPECT_EQ(CFArrayGetCount(drawing->drawingObjects()), 0) << "then the box's addition";
    undo->redo();
    undo->redo();
    EXPECT_TRUE(CFEqual(box->text(), CFSTR("Pressx and more")));
    EXPECT_DOUBLE_EQ(box->frame().size.width, wide);
}

// The host may ask a question about a tool's use (a modal alert): for a new text box it is asked
// once the typing ends, so that the keys typed at once after the click go into the box.
TEST_F(DrawingView, TheHostHearsOfANewTextBoxOnlyOnceItsTypingEnds)
{
    Host host;
    view->setDelegate(&host);
    kit->setCurrentTool(kit->lineTool());
    gesture(press(100, 100), {{NSEventTypeLeftMouseDragged, at(200, 120)}, {NSEventTypeLeftMouseUp, at(200, 120)}});
    EXPECT_EQ(host.told, (std::vector<std::string>{"tool"})) << "another tool's use is told at once";

    for (const bool keep : {true, false}) {
        host.told.clear();
        kit->setCurrentTool(kit->textTool());
        gesture(press(40, 50 + (keep ? 0 : 60)), {{NSEventTypeLeftMouseUp, at(40, 50 + (keep ? 0 : 60))}});
        settle();
        auto* editor = dynamic_cast<NSFieldEditor*>(NSWindow_firstResponder(window));
        ASSERT_TRUE(editor && view->textObjectBeingEdited()) << "the new box is being edited";
        EXPECT_TRUE(host.told.empty()) << "nothing is shown over the box before its typing";
        editor->setStringValue(CFSTR("Press here now"));
        editor->textDidChange();
        if (keep)
            editor->textDidEndEditing();
        else
            editor->cancelOperation();
        EXPECT_TRUE(host.told.empty()) << "told after the editor's own handling of the key";
        settle();
        EXPECT_EQ(host.told, (std::vector<std::string>{"tool"})) << (keep ? "Return" : "Escape") << " ends the typing";
    }
    EXPECT_TRUE(CFEqual(dynamic_cast<ZBTextBox*>(objectAt(1))->text(), CFSTR("Press here now")));
    view->setDelegate(nullptr);
}

// Another window may be active for a moment after the click that made a new box (the window
// manager's late answer to that window's request): the box keeps its typing through that moment,
// and the keys typed once its window is active again go into it, the space too.
TEST_F(DrawingView, ANewTextBoxKeepsItsTypingWhileAnotherWindowIsActiveForAMoment)
{
    auto* palette = new NSWindow(NSMakeRect(500, 100, 100, 200), NSWindowStyleMaskTitled);
    palette->makeKeyAndOrderFront();
    window->orderFront();
    settle();
    kit->setCurrentTool(kit->textTool());
    window->makeKeyWindow();   // as the click does
    gesture(press(40, 50), {{NSEventTypeLeftMouseUp, at(40, 50)}});
    settle();
    ASSERT_TRUE(view->textObjectBeingEdited());
    ASSERT_EQ(QApplication::activeWindow(), platform::hostWidgetOf(window));

    palette->makeKeyWindow();
    settle();
    EXPECT_NE(QApplication::activeWindow(), platform::hostWidgetOf(window));
    EXPECT_TRUE(view->textObjectBeingEdited()) << "the window's leaving the keys ends no typing";
    window->makeKeyWindow();
    settle();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    for (const QChar typed : QStringLiteral("Go left")) {
        QKeyEvent key(QEvent::KeyPress, typed == u' ' ? Qt::Key_Space : Qt::Key_A, Qt::NoModifier, QString(typed));
        QApplication::sendEvent(focused, &key);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(focused, &enter);
    EXPECT_FALSE(view->textObjectBeingEdited()) << "Return ends the typing";
    ASSERT_EQ(CFArrayGetCount(drawing->drawingObjects()), 1);
    EXPECT_TRUE(CFEqual(dynamic_cast<ZBTextBox*>(objectAt(0))->text(), CFSTR("Go left")));
    settle();
    palette->close();
}

TEST_F(DrawingView, TheSelectorSelectsMovesAndCopies)
{
    Host host;
    view->setDelegate(&host);
    ZBFramedObject* left = added(20, 20);
    ZBFramedObject* right = added(120, 20);
    settle();

    gesture(press(140, 40), {{NSEventTypeLeftMouseUp, at(140, 40)}});
    EXPECT_EQ(selected(), (std::vector<ZBFramedObject*>{right}));
    gesture(press(40, 40, NSEventModifierFlagCommand), {{NSEventTypeLeftMouseUp, at(40, 40)}});
    EXPECT_EQ(selected(), (std::vector<ZBFramedObject*>{right, left}));
    gesture(press(140, 40, NSEventModifierFlagCommand), {{NSEventTypeLeftMouseUp, at(140, 40)}});
    EXPECT_EQ(selected(), (std::vector<ZBFramedObject*>{left}));

    gesture(press(40, 40), {{NSEventTypeLeftMouseDragged, at(50, 45)}, {NSEventTypeLeftMouseUp, at(60, 50)}});
    EXPECT_EQ(left->frame().origin.x, 40);
    EXPECT_EQ(left->frame().origin.y, 30);

    gesture(press(60, 50, NSEventModifierFlagOption), {{NSEventTypeLeftMouseDragged, at(70, 150)}, {NSEventTypeLeftMouseUp, at(60, 250)}});
    settle();
    ASSERT_EQ(CFArrayGetCount(drawing->drawingObjects()), 3);
    EXPECT_EQ(left->frame().origin.y, 30) << "Option drags a copy and leaves the original";
    EXPECT_EQ(objectAt(2)->frame().origin.y, 230);
    EXPECT_EQ(selected(), (std::vector<ZBFramedObject*>{objectAt(2)}));
    // Option with Control copies too: Control means nothing here, so Alt+Super reaches the copy where
    // the window manager takes Alt+drag (Alt+Shift goes to the host).
    gesture(press(60, 250, NSEventModifierFlagOption | NSEventModifierFlagControl),
            {{NSEventTypeLeftMouseDragged, at(70, 260)}, {NSEventTypeLeftMouseUp, at(80, 270)}});
    settle();
    ASSERT_EQ(CFArrayGetCount(drawing->drawingObjects()), 4);
    EXPECT_EQ(objectAt(2)->frame().origin.y, 230);
    EXPECT_EQ(objectAt(3)->frame().origin.y, 250);

    gesture(press(5, 5), {{NSEventTypeLeftMouseDragged, at(80, 80)}, {NSEventTypeLeftMouseDragged, at(200, 80)}, {NSEventTypeLeftMouseUp, at(200, 80)}});
    EXPECT_EQ(selected().size(), 2u) << "the rubber band takes the objects it meets";

    view->setDrawsBackground(false);
    gesture(press(300, 280), {{NSEventTypeLeftMouseUp, at(300, 280)}});
    EXPECT_TRUE(selected().empty());
    EXPECT_TRUE(host.told.empty()) << "the click cleared the selection";
    gesture(press(300, 280), {{NSEventTypeLeftMouseUp, at(300, 280)}});
    EXPECT_EQ(host.told, (std::vector<std::string>{"mouse"})) << "an empty click goes to the host";
    gesture(press(300, 280, NSEventModifierFlagShift | NSEventModifierFlagOption), {});
    EXPECT_EQ(host.told.size(), 2u);
    view->setDelegate(nullptr);
}

TEST_F(DrawingView, TheFontPanelSetsTheSelectedTextsFontAndOffersNoTextEffects)
{
    auto box = CFRef<ZBTextBox*>::adopt(new ZBTextBox());
    box->textObject()->setText(CFSTR("Corner"));
    box->setFrame(CGRectMake(20, 20, 160, 40));
    drawing->addUserNotTimedDrawingObjects(sketchwork::listOf(box.get()).get());
    added(250, 200);
    settle();
    window->makeKeyAndOrderFront();
    ASSERT_TRUE(NSWindow_makeFirstResponder(window, view.get()));
    NSFontManager* manager = NSFontManager::sharedFontManager();

    gesture(press(270, 220), {{NSEventTypeLeftMouseUp, at(270, 220)}});   // a shape: no text to change
    const double before = box->textFontSize();
    EXPECT_TRUE(manager->takeFontFromPanel(NSFont::fontWithName_size(CFSTR("Serif"), 31)));
    EXPECT_EQ(box->textFontSize(), before);

    gesture(press(100, 40), {{NSEventTypeLeftMouseUp, at(100, 40)}});
    EXPECT_TRUE(manager->takeFontFromPanel(NSFont::fontWithName_size(CFSTR("Serif"), 31)));
    EXPECT_TRUE(CFEqual(box->textFontName(), CFSTR("Serif")));
    EXPECT_EQ(box->textFontSize(), 31);

    NSFontPanel* panel = NSFontPanel::sharedFontPanel();
    ASSERT_TRUE(panel->orderFront());
    EXPECT_EQ(panel->validModes(), 0xFFF000FFu);
    panel->orderOut();
}

TEST_F(DrawingView, DeletingKeepsLockedObjectsAndOrderMovesNeverOvertakeSelectedNeighbours)
{
    std::vector<ZBFramedObject*> objects;
    for (int i = 0; i < 5; ++i)
        objects.push_back(added(10 + 50 * i, 10));
    settle();
    const auto indexes = [&] {
        std::string text;
        for (ZBFramedObject* object : objects)
            text += std::to_string(object->orderIndex());
        return text;
    };
    ASSERT_EQ(indexes(), "12345");
    const auto select = [&](std::initializer_list<int> which) {
        view->deselectAll(nullptr);
        for (int i : which)
            view->selectionController()->selectObject_byExtendingSelection(
                view->drawingLayer()->visualObjectForDrawingObject(objects[i]), true);
    };
    const auto step = [&](void (KQDrawingView::*command)(NSObject*)) {
        undo->beginUndoGrouping();
        (view.get()->*command)(nullptr);
        undo->endUndoGrouping();
    };
    select({1, 2});
    step(&KQDrawingView::moveSelectedObjectsForward);
    EXPECT_EQ(indexes(), "13425");
    step(&KQDrawingView::moveSelectedObjectsToFront);
    EXPECT_EQ(indexes(), "14523");
    select({0});
    step(&KQDrawingView::moveSelectedObjectsBackwards);
    EXPECT_EQ(indexes(), "14523") << "the backmost object stays";

    objects[3]->setLocked(true);
    select({3, 4});
    step(&KQDrawingView::deleteForward);
    EXPECT_EQ(CFArrayGetCount(drawing->drawingObjects()), 4);
    EXPECT_EQ(selected(), (std::vector<ZBFramedObject*>{objects[3]})) << "the locked object stays selected";
}

TEST_F(DrawingView, PastesCascadeFromTheCopyButACutPasteLandsWhereTheObjectsWere)
{
    added(10, 10);
    const auto step = [&](void (KQDrawingView::*command)(NSObject*)) {
        undo->beginUndoGrouping();
        (view.get()->*command)(nullptr);
        undo->endUndoGrouping();
        settle();
    };
    const auto frontPosition = [&] {
        return objectAt(CFArrayGetCount(drawing->drawingObjects()) - 1)->position();
    };
    view->selectAll(nullptr);
    step(&KQDrawingView::copy);
    for (const double expected : {30.0, 50.0, 70.0}) {
        step(&KQDrawingView::paste);
        EXPECT_EQ(frontPosition(), CGPointMake(expected, expected));
        EXPECT_EQ(selected(), (std::vector<ZBFramedObject*>{objectAt(CFArrayGetCount(drawing->drawingObjects()) - 1)}))
            << "the pasted object is selected";
    }
    EXPECT_EQ(CFArrayGetCount(drawing->drawingObjects()), 4);
    EXPECT_EQ(objectAt(3)->orderIndex(), 4u) << "pastes go in front";

    step(&KQDrawingView::cut);
    EXPECT_EQ(CFArrayGetCount(drawing->drawingObjects()), 3);
    step(&KQDrawingView::paste);
    EXPECT_EQ(frontPosition(), CGPointMake(70, 70));
    step(&KQDrawingView::paste);
    EXPECT_EQ(frontPosition(), CGPointMake(90, 90));
    undo->undo();
    EXPECT_EQ(CFArrayGetCount(drawing->drawingObjects()), 4) << "a paste is undone as one step";

    // A copy made elsewhere starts its own cascade at its place.
    const auto elsewhere = filledShape(CGRectMake(5, 6, 10, 10), 0, 1, 0);
    const auto container = CFRef<KQDrawingObjectsPasteboardContainer*>::adopt(new KQDrawingObjectsPasteboardContainer());
    container->setDrawingObjects(sketchwork::listOf(elsewhere.get()).get());
    ASSERT_TRUE(container->writeToPasteboard(NSPasteboard::generalPasteboard()));
    step(&KQDrawingView::paste);
    EXPECT_EQ(frontPosition(), CGPointMake(5, 6));

    // Nothing selected: nothing is written, nor cut.
    view->deselectAll(nullptr);
    clearPasteboard();
    step(&KQDrawingView::copy);
    step(&KQDrawingView::cut);
    EXPECT_FALSE(view->canPaste());
    EXPECT_EQ(CFArrayGetCount(drawing->drawingObjects()), 5);
}

TEST_F(DrawingView, ImagesArePastedCentredOnTheDrawingAndDroppedCentredOnTheDrop)
{
    putImageOn(NSPasteboard::generalPasteboard());
    ASSERT_TRUE(view->canPaste());
    view->paste(nullptr);
    ASSERT_EQ(CFArrayGetCount(drawing->drawingObjects()), 1);
    const auto* picture = dynamic_cast<const ZBShapedObject*>(objectAt(0));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->frame(), CGRectMake(190, 140, 20, 20));
    EXPECT_EQ(picture->shape(), ZBShapeOfImage);
    EXPECT_EQ(picture->fill()->fillType(), ZBFillTypeImage);

    NSPasteboard* drag = NSPasteboard::pasteboardWithName(NSDragPboard);
    drag->declareTypes_owner(arrayOf({NSFilenamesPboardType}).get(), nullptr);
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(kImageFile));
    drag->setPropertyList_forType(arrayOf({path.get()}).get(), NSFilenamesPboardType);
    const NSPoint drop = view->convertPoint_toView(NSMakePoint(100, 80), nullptr);
    EXPECT_FALSE(platform::offerDrop(view.get(), drag, drop, NSDragOperationMove, nullptr)) << "copies only";
    EXPECT_TRUE(platform::offerDrop(view.get(), drag, drop, NSDragOperationCopy, nullptr));
    ASSERT_EQ(CFArrayGetCount(drawing->drawingObjects()), 2);
    EXPECT_EQ(objectAt(1)->frame(), CGRectMake(90, 70, 20, 20));

    drag->setPropertyList_forType(arrayOf({path.get(), path.get()}).get(), NSFilenamesPboardType);
    EXPECT_FALSE(platform::offerDrop(view.get(), drag, drop, NSDragOperationCopy, nullptr)) << "two files are no image";
    clearPasteboard();
    EXPECT_FALSE(view->canPaste());
    view->paste(nullptr);
    EXPECT_EQ(CFArrayGetCount(drawing->drawingObjects()), 2);
}

TEST_F(DrawingView, TheContextMenuEnablesEditingOnlyOverAnObjectAndPasteWhenThereIsSomethingToPaste)
{
    ZBFramedObject* shape = added(10, 10);
    settle();
    view->deselectAll(nullptr);
    const auto menuAt = [&](double x, double y) {
        const NSEvent* click = NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            NSEventTypeRightMouseDown, at(x, y), 0, 0, window->windowNumber(), nullptr, 0, 1, 1);
        return CFRef<NSMenu*>::retain(view->menuForEvent(click));
    };
    const auto describe = [](const NSMenu* menu) {
        std::string text;
        for (NSInteger i = 0; menu && i < menu->numberOfItems(); ++i) {
            const NSMenuItem* item = menu->itemAtIndex(i);
            text += item->isSeparatorItem() ? std::string("|") : CFStringToUTF8(item->title()) + (item->isEnabled() ? "+" : "-");
            text += " ";
        }
        return text;
    };
    const struct {
        double x, y;
        bool image;
        const char* items;
    } cases[] = {
        {300, 200, true, "Cut- Copy- Paste+ | Move to front- Move to back- Move forward- Move backward- "},
        {300, 200, false, "Cut- Copy- Paste- | Move to front- Move to back- Move forward- Move backward- "},
        {20, 20, false, "Cut+ Copy+ Paste- | Move to front+ Move to back+ Move forward+ Move backward+ "},
    };
    for (const auto& c : cases) {
        c.image ? putImageOn(NSPasteboard::generalPasteboard()) : clearPasteboard();
        EXPECT_EQ(describe(menuAt(c.x, c.y).get()), c.items) << c.x << "," << c.y;
    }
    EXPECT_EQ(selected(), (std::vector<ZBFramedObject*>{shape})) << "the object under the click is selected";
    view->setDrawsBackground(false);
    EXPECT_FALSE(menuAt(300, 200)) << "no menu over empty space without a background";
}

}  // namespace
