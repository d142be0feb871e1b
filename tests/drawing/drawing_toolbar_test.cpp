// The drawing tool palette: choosing, locking and falling back to the selector, hiding, and the
// palette's own place in full screen, and the tools' default settings.
#include "drawing/drawing_toolbar.h"
#include "core/window_services.h"
#include "drawing/drawing_view.h"
#include "drawing/sketchwork/object_list.h"
#include "drawing/sketchwork/text_box.h"
#include "drawing/sketchwork/text_tool.h"
#include "movie/full_screen_notices.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DrawingToolbar : public ::testing::Test {
protected:
    NSAutoreleasePool pool;
    CFRef<KQDrawingToolbarWindowController*> palette =
        CFRef<KQDrawingToolbarWindowController*>::adopt(new KQDrawingToolbarWindowController());

    void SetUp() override { NSUserDefaults::standardUserDefaults()->setObject_forKey(nullptr, KQDrawingToolbarFullScreenPositionKey); }
    void TearDown() override { palette->window()->close(); }

    void click(const char* name) { ASSERT_TRUE(palette->buttonNamed(name)->performClick()); }
    void used() const
    {
        sketchwork::postNotification(KQToolKitDidFinishUsingCurrentTool, palette->toolkit());
    }
    // "tool state" of each tool button: o off, m mixed, x on; the selector first.
    std::string states() const
    {
        std::string text;
        palette->eachButtonAndTool([&](NSButton* button, ZBDrawingTool*) {
            text += button->state() == NSControlStateValueOn ? 'x' : button->state() == NSControlStateValueMixed ? 'm' : 'o';
        });
        return text;
    }
};

TEST_F(DrawingToolbar, AToolChosenOnceServesOnceAndChosenTwiceStaysLocked)
{
    ZBDrawingToolKit* kit = palette->toolkit();
    EXPECT_EQ(states(), "xoooooooo");
    click("lineButton");
    EXPECT_EQ(kit->currentTool(), kit->lineTool());
    EXPECT_EQ(states(), "omooooooo");
    used();
    EXPECT_EQ(kit->currentTool(), nullptr) << "back to the selector after one use";
    EXPECT_EQ(states(), "xoooooooo");

    click("rulerButton");
    click("rulerButton");
    EXPECT_TRUE(kit->isCurrentToolLocked());
    EXPECT_EQ(states(), "oooooooox");
    used();
    used();
    EXPECT_EQ(kit->currentTool(), kit->rulerTool()) << "a locked tool stays for any number of uses";
    click("lineButton");
    EXPECT_FALSE(kit->isCurrentToolLocked()) << "another tool chosen after a locked one is not locked";
    EXPECT_EQ(states(), "omooooooo");
    used();
    EXPECT_EQ(kit->currentTool(), nullptr);

    click("selectorButton");
    click("selectorButton");
    EXPECT_EQ(kit->currentTool(), nullptr);
    EXPECT_FALSE(kit->isCurrentToolLocked()) << "the selector is never locked";

    palette->setVisible(true);
    click("textButton");
    click("textButton");
    palette->setVisible(false);
    EXPECT_EQ(kit->currentTool(), nullptr) << "hiding returns to the selector";
    palette->setVisible(true);
    EXPECT_EQ(states(), "xoooooooo");
    // The close button lights up while the mouse is over it, then hides the palette.
    NSButton* close = palette->buttonNamed("closeButton");
    ASSERT_EQ(close->trackingAreas().size(), 1u);
    EXPECT_EQ(close->trackingAreas().front()->owner(), palette.get());
    palette->mouseEntered(nullptr);
    EXPECT_TRUE(palette->isCloseButtonHovered());
    palette->mouseExited(nullptr);
    EXPECT_FALSE(palette->isCloseButtonHovered());
    click("closeButton");
    EXPECT_FALSE(palette->isVisible());

    click("telestrationButton");
    EXPECT_TRUE(palette->drawingsAreTemporary());
    EXPECT_EQ(palette->buttonNamed("telestrationButton")->state(), NSControlStateValueOn);
}

// Closing the palette's window as its close box would (the Close command, a quit that is then
// cancelled) hides the palette and keeps its window: the palette shows again when asked.
// Each tool has its own inspector title, analytics name and square rule, also the tools whose
// classes derive from the line tool's.
TEST_F(DrawingToolbar, EachToolIsNamedAsItsOwnKind)
{
    ZBDrawingToolKit* kit = palette->toolkit();
    const struct {
        ZBDrawingTool* tool;
        const char* title;
        const char* analyticsName;
        bool square;
    } cases[] = {
        {nullptr, "Selector tool", "selectorTool", false},
        {kit->lineTool(), "Line tool", "lineTool", false},
        {kit->splineTool(), "Freehand tool", "splineTool", false},
        {kit->textTool(), "Text tool", "textTool", false},
        {kit->angleTool(), "Angle tool", "angleTool", false},
        {kit->rulerTool(), "Ruler tool", "rulerTool", false},
        {kit->ellipseTool(), "Ellipse tool", "ellipseTool", true},
        {kit->rectangleTool(), "Rectangle tool", "rectangleTool", true},
        {kit->roundedRectangleTool(), "Rounded rectangle tool", "roundedRectangleTool", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const auto title = CFRef<CFStringRef>::adopt(KQDrawingToolbarWindowController::newCurrentToolName(c.tool));
        EXPECT_EQ(CFStringToUTF8(title.get()), c.title);
        EXPECT_STREQ(KQDrawingView::displayNameForTool(c.tool), c.analyticsName);
        EXPECT_EQ(KQDrawingView::canToolBeConstrainedToSquare(c.tool), c.square);
    }
}

TEST_F(DrawingToolbar, ClosingItsWindowHidesThePaletteWhichShowsAgainLater)
{
    NSWindow* window = palette->window();
    palette->setVisible(true);
    EXPECT_EQ(WINDOW__Close_Dispose_Window_from_Close_Box(window), 0);
    EXPECT_TRUE(NSWindow::isLive(window));
    EXPECT_FALSE(palette->isVisible());
    palette->setVisible(true);
    EXPECT_TRUE(palette->isVisible());
    EXPECT_TRUE(window->isVisible());
}

// A drag that goes straight makes one leg of an angle: the angle button says how to draw both.
TEST_F(DrawingToolbar, TheAngleButtonTellsHowToDrawBothLegs)
{
    CFStringRef tip = palette->buttonNamed("angleButton")->toolTip();
    ASSERT_NE(tip, nullptr);
    const std::string text = CFStringToUTF8(tip);
    for (const char* step : {"first leg", "corner", "second leg"})
        EXPECT_NE(text.find(step), std::string::npos) << text;
}

// Shown for a movie window, the palette stands beside the window rather than over its picture; a
// window it does not cover leaves it where it stands.
TEST_F(DrawingToolbar, ShownForAWindowItCoversThePaletteStandsBesideIt)
{
    NSWindow* own = palette->window();
    own->setFrameOrigin(NSMakePoint(40, 60));   // low on the smallest screen
    const NSRect first = own->frame();
    const auto apart = CFRef<NSWindow*>::retain(new NSWindow(200, 100));
    apart->setFrame_display(NSMakeRect(NSMaxX(first) + 50, first.origin.y, 200, 100), false);
    palette->showBeside(apart.get());
    EXPECT_TRUE(palette->isVisible());
    EXPECT_EQ(own->frame(), first) << "beside a window it does not cover";
    palette->setVisible(false);

    const auto movie = CFRef<NSWindow*>::retain(new NSWindow(300, 400));
    const NSRect under = NSMakeRect(first.origin.x - 20, first.origin.y - 50, 300, first.size.height + 100);
    movie->setFrame_display(under, false);
    palette->showBeside(movie.get());
    EXPECT_TRUE(palette->isVisible());
    const NSRect beside = own->frame();
    EXPECT_FALSE(NSIntersectsRect(beside, under)) << "over the window it was shown for";
    EXPECT_EQ(beside.origin.x, NSMaxX(under) + 8);
    EXPECT_EQ(NSMaxY(beside), NSMaxY(under)) << "top edges level";
    apart->close();
    movie->close();
}

// The application's defaults file, read when the palette is made: shapes are outlines without
// fill, and every line is 6 units wide (readable on a 1080p picture); colours and the text tool
// keep the library's own settings. A setting the user already has is kept.
TEST_F(DrawingToolbar, ToolDefaultsDrawOutlinesWithoutFillAndLinesReadableOnALargePicture)
{
    auto kit = CFRef<ZBDrawingToolKit*>::adopt(new ZBDrawingToolKit());
    NSUserDefaults* user = NSUserDefaults::standardUserDefaults();
    const auto forget = [&] {
        for (int slot = 0; slot < ZBDrawingToolKit::slotCount; ++slot)
            user->setObject_forKey(nullptr, kit->tool(static_cast<ZBDrawingToolKit::Slot>(slot))->toolModelObjectKey().get());
    };
    for (ZBDrawingToolKit::Slot slot : {ZBDrawingToolKit::rectangle, ZBDrawingToolKit::ellipse, ZBDrawingToolKit::roundedRectangle}) {
        ZBFramedObject* model = kit->tool(slot)->modelObject();
        EXPECT_EQ(model->fillType(), ZBFillTypeNone) << "shape " << slot;
        EXPECT_DOUBLE_EQ(model->strokeWidth(), 6) << "shape " << slot;
        double red = 0, green = 0, blue = 0, alpha = 0;
        model->strokeColor()->getRed_green_blue_alpha(&red, &green, &blue, &alpha);
        EXPECT_NEAR(red, 0.6, 1e-6) << "the stroke tools' own colour";
    }
    for (ZBDrawingToolKit::Slot slot : {ZBDrawingToolKit::line, ZBDrawingToolKit::spline, ZBDrawingToolKit::angle, ZBDrawingToolKit::ruler})
        EXPECT_DOUBLE_EQ(kit->tool(slot)->modelObject()->strokeWidth(), 6) << "line " << slot;
    auto* text = dynamic_cast<ZBTextBox*>(kit->textTool()->modelObject());
    ASSERT_TRUE(text);
    EXPECT_DOUBLE_EQ(text->textFontSize(), 36) << "the text tool's own settings";

    forget();
    kit->rectangleTool()->modelObject()->setStrokeWidth(2);
    kit->rectangleTool()->storeSettings();
    KQDrawingToolbarWindowController::loadToolDefaultsIfNecessary();
    auto again = CFRef<ZBDrawingToolKit*>::adopt(new ZBDrawingToolKit());
    EXPECT_DOUBLE_EQ(again->rectangleTool()->modelObject()->strokeWidth(), 2) << "the user's own setting is kept";
    EXPECT_DOUBLE_EQ(again->lineTool()->modelObject()->strokeWidth(), 6);
    forget();
}

TEST_F(DrawingToolbar, FullScreenKeepsItsOwnPlaceFadesAndLeavesThePaletteOpaque)
{
    NSWindow* window = palette->window();
    window->setFrameOrigin(NSMakePoint(100, 200));
    const auto post = [](CFStringRef name) { NSNotificationCenter::defaultCenter()->postNotificationName(name, nullptr); };
    KQWindowFader* fader = KQWindowFader::defaultWindowFader();

    post(KQMovieDidEnterFullScreenNotification);
    EXPECT_FALSE(palette->windowFader_shouldFadeOutWithMouseOverWindow(fader, nullptr)) << "hidden: nothing to fade";
    palette->setVisible(true);
    EXPECT_FALSE(palette->windowFader_shouldFadeOutWithMouseOverWindow(fader, window)) << "the mouse rests on it";
    fader->fadeOutAll();
    EXPECT_EQ(window->alphaValue(), 0.0) << "the palette fades in full screen";
    fader->fadeInAll();
    EXPECT_EQ(window->alphaValue(), 1.0);
    palette->setVisible(false);
    window->setFrameOrigin(NSMakePoint(500, 40));
    window->setAlphaValue(0.2);
    post(KQMovieDidExitFullScreenNotification);
    EXPECT_EQ(window->frame().origin.x, 100);
    EXPECT_EQ(window->frame().origin.y, 200);
    palette->setVisible(true);
    fader->fadeOutAll();
    EXPECT_EQ(window->alphaValue(), 1.0) << "out of full screen the palette does not fade";
    palette->setVisible(false);

    post(KQMovieDidEnterFullScreenNotification);
    EXPECT_EQ(window->frame().origin.x, 500) << "where it was left in full screen";
    EXPECT_EQ(window->frame().origin.y, 40);
    post(KQMovieDidExitFullScreenNotification);
    EXPECT_EQ(window->frame().origin.x, 100);
}

}  // namespace
