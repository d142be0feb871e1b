#include "ui/controls/colour_picker.h"

#include "core/cocoa_extensions.h"
#include "tests/ui/fake_windows.h"
#include "platform/appkit/event.h"
#include "platform/appkit/services/bindings.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/toolbox/quickdraw.h"

#include <string>
#include <vector>

namespace {

// Counts the actions it is sent.
class ActionCounter : public NSResponder {
public:
    CFTypeID typeID() const override { return 0x54455354; }   // 'TEST'
    bool tryToPerform_with(CFStringRef action, NSObject*) override
    {
        actions.push_back(CFStringToUTF8(action));
        return true;
    }
    std::vector<std::string> actions;
};

class ColourGrid : public FakeWindows {
protected:
    ColourGrid()
    {
        SetLastColor_XB(nullptr);
        window_->setFrame_display(NSMakeRect(200, 300, 271, 181), false);
    }
    ~ColourGrid() override
    {
        SetLastColor_XB(nullptr);
        grid()->tooltipWindow()->close();   // before the fixture disposes of every live window
        window_->close();
    }

    ColorGridControl_XB* grid() const { return window_->p_colorGrid(); }
    // A mouse event of the grid's window at a point of the grid.
    const NSEvent* at(NSEventType type, NSPoint point) const
    {
        return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            type, point, 0, 0, window_->windowNumber(), nullptr, 0, 1, 1);
    }
    // The grid drawn into its window; the pixel at (x, y) of the grid, y up, as 0 to 255 channels.
    std::vector<int> drawnPixel(int x, int y) const
    {
        NSGraphicsContext::saveGraphicsState();
        NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithWindow(window_));
        grid()->drawRect(grid()->bounds());
        NSGraphicsContext::restoreGraphicsState();
        SetPortWindowPort(window_->windowRef_());
        RGBColor colour{};
        GetCPixel(static_cast<SInt16>(x), static_cast<SInt16>(180 - y), &colour);
        SetPort(nullptr);
        return {colour.red >> 8, colour.green >> 8, colour.blue >> 8};
    }
    static NSPoint centreOf(NSRect rect) { return NSMakePoint(NSMidX(rect), NSMidY(rect)); }

    ColorGridWindow_XB* window_ = new ColorGridWindow_XB();
};

bool sameColour(const NSColor* a, const NSColor* b)
{
    return a && b && a->isEqual(b);
}

}  // namespace

TEST_F(ColourGrid, BlocksShareTheirBordersAndColumnZeroIsAGreyScale)
{
    EXPECT_EQ(grid()->frame().size.width, 271);
    EXPECT_EQ(grid()->frame().size.height, 181);
    const NSRect first = grid()->prv_colorBlockRectAtRow_column(0, 0);
    const NSRect next = grid()->prv_colorBlockRectAtRow_column(3, 1);
    EXPECT_EQ(first.size.width, 10);
    EXPECT_EQ(first.size.height, 10);
    EXPECT_EQ(next.origin.x, 9);
    EXPECT_EQ(next.origin.y, 27);
    EXPECT_EQ(NSMaxX(grid()->prv_colorBlockRectAtRow_column(0, 29)), 271);

    struct Case {
        const char* name;
        bool transparent;
        UInt32 row;
        float red, alpha;
    };
    const Case cases[] = {
        {"top left, no clear colour", false, 19, 1, 1},
        {"top left, clear colour offered", true, 19, 0, 0},
        {"below it, clear colour offered: white", true, 18, 1, 1},
        {"bottom left: black", false, 0, 0, 1},
        {"outside the grid: black", false, 20, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid()->setP_allowsTransparentColor(c.transparent);
        const NSColor* colour = grid()->prv_colorAtRow_andColumn(c.row, 0);
        EXPECT_FLOAT_EQ(colour->redComponent(), c.red);
        EXPECT_FLOAT_EQ(colour->alphaComponent(), c.alpha);
    }
    grid()->setP_allowsTransparentColor(false);
    const NSColor* lightGrey = grid()->prv_colorAtRow_andColumn(18, 0);
    EXPECT_GT(lightGrey->redComponent(), 0.8);
    EXPECT_LT(lightGrey->redComponent(), 1);
}

TEST_F(ColourGrid, AColourFindsItsNearestBlock)
{
    UInt32 row = 99;
    UInt32 column = 99;
    EXPECT_TRUE(NSIsEmptyRect(grid()->prv_colorBlockRectForColor_row_column(nullptr, &row, &column)));
    EXPECT_EQ(row, 99u) << "no colour writes no row";

    const NSColor* block = grid()->prv_colorAtRow_andColumn(7, 12);
    const NSColor* near = NSColor::colorWithDeviceRed_green_blue_alpha(block->redComponent() * 0.98, block->greenComponent(),
                                                                      block->blueComponent(), 1);
    grid()->prv_colorBlockRectForColor_row_column(near, &row, &column);
    EXPECT_EQ(row, 7u);
    EXPECT_EQ(column, 12u);

    grid()->setP_allowsTransparentColor(true);
    grid()->prv_colorBlockRectForColor_row_column(NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 0), &row, &column);
    EXPECT_EQ(row, 19u);
    EXPECT_EQ(column, 0u);
}

TEST_F(ColourGrid, APressPicksLiveRestoresOutsideAndRecordsTheLastColourOnRelease)
{
    ActionCounter target;
    grid()->setTarget(&target);
    grid()->setAction(CFSTR("takeGridColour:"));
    NSColor* start = NSColor::colorWithDeviceRed_green_blue_alpha(0.2, 0.4, 0.6, 1);
    grid()->setP_color(start);
    const NSPoint inside = centreOf(grid()->prv_colorBlockRectAtRow_column(3, 4));
    const NSColor* picked = grid()->prv_colorAtRow_andColumn(3, 4);

    grid()->mouseDown(at(NSEventTypeLeftMouseDown, inside));
    EXPECT_TRUE(sameColour(grid()->p_color(), picked));
    grid()->mouseDragged(at(NSEventTypeLeftMouseDragged, NSMakePoint(-20, 50)));
    EXPECT_TRUE(sameColour(grid()->p_color(), start)) << "outside the grid the colour before the press returns";
    EXPECT_TRUE(target.actions.empty()) << "the grid is not continuous";
    grid()->mouseDragged(at(NSEventTypeLeftMouseDragged, inside));
    EXPECT_TRUE(sameColour(grid()->p_color(), picked));
    EXPECT_EQ(LastColor_XB(), nullptr);
    grid()->mouseUp(at(NSEventTypeLeftMouseUp, inside));
    EXPECT_TRUE(sameColour(LastColor_XB(), picked));
    EXPECT_EQ(target.actions, std::vector<std::string>{"takeGridColour:"});
    EXPECT_EQ(CFStringToUTF8(grid()->tooltipWindow()->string()), "5, 4") << "column, row";

    grid()->mouseDown(at(NSEventTypeLeftMouseDown, NSMakePoint(2, 2)));
    grid()->mouseUp(at(NSEventTypeLeftMouseUp, NSMakePoint(2, 2)));
    EXPECT_EQ(CFStringToUTF8(grid()->tooltipWindow()->string()), "1, 1");
    EXPECT_EQ(target.actions.size(), 2u) << "a press that ends where it began still sends the action";
    grid()->setTarget(nullptr);
}

TEST_F(ColourGrid, TheChosenBlockIsFramedAndTheLastColourDotted)
{
    const NSRect block = grid()->prv_colorBlockRectAtRow_column(10, 5);   // x 45 to 55, y 90 to 100
    const int middle = 94;
    const std::vector<int> own = drawnPixel(50, middle);
    EXPECT_EQ(drawnPixel(45, middle), (std::vector<int>{0, 0, 0})) << "the block's own outline";
    EXPECT_EQ(drawnPixel(46, middle), own) << "no colour chosen: no frame";

    grid()->setP_color(grid()->prv_colorAtRow_andColumn(10, 5));
    EXPECT_EQ(drawnPixel(45, middle), (std::vector<int>{255, 255, 255})) << "the white frame";
    EXPECT_EQ(drawnPixel(46, middle), (std::vector<int>{0, 0, 0})) << "the black frame inside it";
    EXPECT_EQ(drawnPixel(44, middle), (std::vector<int>{0, 0, 0})) << "the black frame outside it";
    EXPECT_EQ(drawnPixel(50, middle), own) << "no last colour: no dot";

    SetLastColor_XB(grid()->prv_colorAtRow_andColumn(10, 5));
    const NSColor* contrast = kq_contrastingBlackOrWhite(LastColor_XB());
    const int dot = contrast->redComponent() > 0.5 ? 255 : 0;
    EXPECT_EQ(drawnPixel(static_cast<int>(NSMidX(block)), middle), (std::vector<int>{dot, dot, dot}));
}

TEST(ColourPickerWell, ASelectionMarkerShowsTheControlsGreyAndAColourShowsItself)
{
    const auto well = CFRef<ColourPicker_XB*>::adopt(new ColourPicker_XB(NSMakeRect(0, 0, 60, 22)));
    NSColor* red = NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1);
    setValue_forKey(well.get(), red, NSValueBinding);
    EXPECT_TRUE(sameColour(well->color(), red));
    setValue_forKey(well.get(), NSMultipleValuesMarker(), NSValueBinding);
    EXPECT_TRUE(sameColour(well->color(), ColourPicker_XB::defaultPlaceholderForMarker_withBinding(NSMultipleValuesMarker(), NSValueBinding)));
    EXPECT_EQ(ColourPicker_XB::defaultPlaceholderForMarker_withBinding(NSMultipleValuesMarker(), CFSTR("color")), nullptr);
    EXPECT_EQ(ColourPicker_XB::defaultPlaceholderForMarker_withBinding(red, NSValueBinding), nullptr);
}
