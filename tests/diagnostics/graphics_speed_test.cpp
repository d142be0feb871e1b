// A run of the graphics speed dialog fills the drawing area with rectangles, moves the red
// progress line along the result bar and leaves the reference ticks drawn over it, by either way
// of drawing.
#include "diagnostics/graphics_speed_test.h"

#include "core/window_types.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"
#include "ui/dialogs/modal_dialogs.h"

#include <gtest/gtest.h>

namespace {

struct Pixels {
    int coloured = 0;   // neither white nor black nor grey
    int red = 0;
    int grey = 0;       // the reference ticks' grey
};

Pixels pixelsIn(DialogRef dialog, const Rect& area)
{
    GrafPtr saved = nullptr;
    GetPort(&saved);
    SetPort(GetWindowPort(dialog->window->windowRef_()));
    Pixels found;
    for (SInt16 v = area.top; v < area.bottom; ++v)
        for (SInt16 h = area.left; h < area.right; ++h) {
            RGBColor c{};
            GetCPixel(h, v, &c);
            const int r = c.red / 256, g = c.green / 256, b = c.blue / 256;
            if (r == g && g == b) {
                found.grey += r == 40000 / 256;
                continue;
            }
            ++found.coloured;
            found.red += r == 255 && g < 255;
        }
    SetPort(saved);
    return found;
}

TEST(GraphicsSpeed, ARunDrawsRectanglesAProgressLineAndTheReferenceTicks)
{
    DIALOG__Register_Template(2997, Dialog_Description{u"Speed", Rect{100, 100, 420, 560},
                                                       {{kButtonDialogItem, Rect{280, 360, 302, 440}, u"Start"},
                                                        {kButtonDialogItem, Rect{280, 260, 302, 340}, u"Done"},
                                                        {kUserDialogItem, Rect{20, 20, 200, 440}, u""},
                                                        {kUserDialogItem, Rect{220, 20, 250, 440}, u""}}});
    for (const bool portPainting : {false, true}) {
        DialogRef dialog = nullptr;
        ASSERT_EQ(SetUp_Show_Dialog(2997, &dialog, MODAL_DIALOG_WINDOW, nullptr, Point{0, 0}, false), 0);
        EXPECT_GT(GRAPHICS_SPEED__Run(dialog, 0.2, portPainting), 0) << portPainting;
        EXPECT_GT(pixelsIn(dialog, dialog->item(3)->rect).coloured, 1000) << portPainting;
        const Pixels bar = pixelsIn(dialog, dialog->item(4)->rect);
        EXPECT_GT(bar.red, 0) << portPainting;
        EXPECT_GE(bar.grey, 11 * 10) << portPainting;   // eleven ticks of 11 pixels, some under the red line
        FinishUp_Dialog(dialog, nullptr, nullptr);
    }
    EXPECT_EQ(GRAPHICS_SPEED__Run(nullptr, 0.2, false), 0);
}

}  // namespace
