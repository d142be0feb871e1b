#include "ui/controls/colour_view.h"

#include "ui/dialogs/help_panel_views.h"

#include "platform/appkit/graphics.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using RGB = std::vector<int>;

// A window 100 × 60 filled with the grey, then drawn on; reads pixels counted from the bottom left.
class Canvas {
public:
    Canvas() : window_(new NSWindow(100, 60)) {}
    ~Canvas() { window_->close(); }

    void draw(CGFloat grey, const std::function<void()>& drawing)
    {
        NSGraphicsContext::saveGraphicsState();
        NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithWindow(window_));
        NSColor::colorWithDeviceWhite_alpha(grey, 1)->setFill();
        NSRectFill(NSMakeRect(0, 0, 100, 60));
        drawing();
        NSGraphicsContext::restoreGraphicsState();
    }
    RGB at(int x, int y) const
    {
        SetPortWindowPort(window_->windowRef_());
        RGBColor colour{};
        GetCPixel(x, 60 - 1 - y, &colour);
        SetPort(nullptr);
        return {colour.red >> 8, colour.green >> 8, colour.blue >> 8};
    }

private:
    NSWindow* window_;
};

bool near(const RGB& a, const RGB& b, int tolerance = 3)
{
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

std::string text(const RGB& c) { return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]); }

}  // namespace

TEST(ColourView, AnInnerRedrawFillsOnlyThatAreaAndAFullRedrawDrawsTheBorderAgain)
{
    Canvas canvas;
    Colour_View_WX view(NSMakeRect(0, 0, 100, 60));
    view.prepare_vars();
    view.setBackground_colour(NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1));
    const RGB white{255, 255, 255}, red{255, 0, 0}, indent{196, 203, 163};
    canvas.draw(1, [&] { view.drawRect(NSMakeRect(10, 10, 20, 20)); });
    EXPECT_TRUE(near(canvas.at(15, 15), red)) << text(canvas.at(15, 15));
    EXPECT_TRUE(near(canvas.at(50, 30), white)) << "outside the area asked for";
    EXPECT_TRUE(near(canvas.at(1, 30), white)) << "no border";
    canvas.draw(1, [&] { view.drawRect(view.bounds()); });
    EXPECT_TRUE(near(canvas.at(50, 30), indent)) << "the class's colour, not the property: " << text(canvas.at(50, 30));
    const RGB top = canvas.at(50, 59), bottom = canvas.at(50, 0);
    EXPECT_LT(top[0], bottom[0]) << "the darker top border above the lighter bottom one: " << text(top) << " " << text(bottom);
    EXPECT_TRUE(near(canvas.at(0, 59), white)) << "a rounded corner";
}

TEST(HelpPanelViews, TheBalloonHasABlueTitleStripOverAGreyBodyAndTheOverlayIsDarkAndRounded)
{
    Canvas canvas;
    NSView_help_WX help(NSMakeRect(0, 0, 100, 60));
    canvas.draw(0, [&] { help.drawRect(help.bounds()); });
    EXPECT_TRUE(near(canvas.at(50, 20), RGB{149, 149, 149})) << "grey 0.9 at 0.65 over black: " << text(canvas.at(50, 20));
    const RGB strip = canvas.at(50, 50);
    EXPECT_GT(strip[2], strip[0] + 60) << "blue: " << text(strip);
    EXPECT_TRUE(near(canvas.at(0, 0), RGB{0, 0, 0})) << "outside the rounded corner";

    NSView_overlay_WX overlay(NSMakeRect(0, 0, 100, 60));
    canvas.draw(1, [&] { overlay.drawRect(overlay.bounds()); });
    EXPECT_TRUE(near(canvas.at(50, 30), RGB{89, 89, 89})) << "black at 0.65 over white: " << text(canvas.at(50, 30));
    EXPECT_TRUE(near(canvas.at(1, 1), RGB{255, 255, 255})) << "the corner of radius 10";
}
