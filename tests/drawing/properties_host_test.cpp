// The drawing inspector of a drawing view's host: it follows the view's selection, and an empty
// click selects the background, whose fill the inspector edits with undo.
#include "drawing/drawing_view.h"
#include "drawing/properties_fill_shape_stroke.h"
#include "drawing/properties_host.h"
#include "drawing/sketchwork/object_list.h"
#include "platform/appkit/event.h"
#include "platform/appkit/services/undo_manager.h"
#include "drawing/sketchwork/scripted_mouse.h"
#include "support/environment.h"
#include "support/timed_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr double kHostWidth = 400;
constexpr double kHostHeight = 300;

class InspectorHost : public ::testing::Test {
protected:
    NSAutoreleasePool pool;
    NSWindow* window = new NSWindow(kHostWidth, kHostHeight);   // released when closed
    CFRef<KQDrawingView*> view = CFRef<KQDrawingView*>::adopt(new KQDrawingView(NSMakeRect(0, 0, kHostWidth, kHostHeight)));
    CFRef<KQDrawing*> drawing = CFRef<KQDrawing*>::adopt(new KQDrawing());
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    CFRef<KQDrawingInspectorHost*> host;

    void SetUp() override
    {
        NSWindow_setContentView(window, view.get());
        drawing->setSize(CGSizeMake(kHostWidth, kHostHeight));
        drawing->setUndoManager(undo.get());
        view->setDrawing(drawing.get());
        host = CFRef<KQDrawingInspectorHost*>::adopt(KQDrawingInspectorHost::newWithDrawingView(view.get(), false, true));
        view->setInspectorFocusOwner(host.get());
        host->inspectorMode()->view();
    }
    void TearDown() override
    {
        view->setInspectorFocusOwner(nullptr);
        window->close();
    }

    void click(double x, double y)
    {
        sketchworktest::ScriptedMouse mouse(window);
        mouse.add(NSEventTypeLeftMouseUp, NSMakePoint(x, kHostHeight - y), 0);
        undo->beginUndoGrouping();
        view->mouseDown(
            NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
                NSEventTypeLeftMouseDown, NSMakePoint(x, kHostHeight - y), 0, 0, window->windowNumber(), nullptr, 0, 1, 1));
        undo->endUndoGrouping();
        testsupport::runUntil([] { return false; }, 0.05);
    }
    std::vector<std::string> shownSections() const
    {
        std::vector<std::string> shown;
        KQDrawingInspectorMode* mode = host->inspectorMode();
        for (const auto& section : mode->sections()) {
            KQCollapsableView* collapsable = mode->listView()->collapsableViewWithContentView(section->view());
            if (collapsable && !collapsable->isHidden())
                shown.push_back(section->sectionTitle() ? CFStringToUTF8(section->sectionTitle()) : "");
        }
        return shown;
    }
};

TEST_F(InspectorHost, FollowsTheSelectionOfItsView)
{
    const auto shape = timeddrawing::filledShape(CGRectMake(40, 40, 60, 60), 1, 0, 0);
    timeddrawing::addTimed(drawing.get(), shape.get(), 0, 10);
    EXPECT_EQ(view->inspectorFocusOwner(), host.get());
    EXPECT_EQ(host->willGainFocusOfInspector(nullptr), host->inspectorMode());

    click(60, 60);
    EXPECT_EQ(shownSections(), (std::vector<std::string>{"Shape", "Fill", "Stroke", "Geometry", "Appearance Time"}));
    EXPECT_EQ(CFStringToUTF8(host->inspectorMode()->inspectorTitle()), CFStringToUTF8(shape->objectTitle()));
}

TEST_F(InspectorHost, AnEmptyClickEditsTheBackgroundFillWithUndo)
{
    click(300, 250);
    EXPECT_EQ(shownSections(), std::vector<std::string>{"Fill"});

    KQDrawingInspectorFillSection* fill = nullptr;
    for (const auto& section : host->inspectorMode()->sections())
        if (auto* found = dynamic_cast<KQDrawingInspectorFillSection*>(section.get()))
            fill = found;
    ASSERT_TRUE(fill);
    fill->solidColorWell()->setColor(NSColor::colorWithDeviceRed_green_blue_alpha(0, 0, 1, 1));
    undo->beginUndoGrouping();
    fill->propagateSolidColor(fill->solidColorWell());
    undo->endUndoGrouping();
    double red = 0, green = 0, blue = 0, alpha = 0;
    drawing->backgroundFill()->fillColor()->getRed_green_blue_alpha(&red, &green, &blue, &alpha);
    EXPECT_EQ(blue, 1);
    EXPECT_EQ(red, 0);

    undo->undo();
    drawing->backgroundFill()->fillColor()->getRed_green_blue_alpha(&red, &green, &blue, &alpha);
    EXPECT_EQ(red, 1);
    EXPECT_EQ(blue, 1);   // white again
    view->backgroundLayer()->shapedObject()->fill()->fillColor()->getRed_green_blue_alpha(&red, &green, &blue, &alpha);
    EXPECT_EQ(green, 1);
}

}  // namespace
