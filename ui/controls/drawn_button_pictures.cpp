#include "ui/controls/drawn_button_pictures.h"

#include "ui/port_drawing.h"

#include <algorithm>

namespace {

// The plain square button of the example window: a bevelled grey face with a dark square mark.
constexpr SInt32 kSquareButtonPicture = 9090;
constexpr SInt16 kSquareButtonWidth = 24;
constexpr SInt16 kSquareButtonHeight = 20;

struct PictureLook {
    RGBColor face;
    RGBColor frame;
    RGBColor light;
    RGBColor shade;
    RGBColor mark;
};

PictureLook pictureLookOf(SInt32 look)
{
    switch (look) {
    case 2: return {{40000, 40000, 40000}, {16000, 16000, 16000}, {30000, 30000, 30000}, {52000, 52000, 52000}, {8000, 8000, 8000}};
    case 3: return {{60000, 60000, 60000}, {48000, 48000, 48000}, {63000, 63000, 63000}, {56000, 56000, 56000}, {50000, 50000, 50000}};
    default: return {{54000, 54000, 54000}, {24000, 24000, 24000}, {65535, 65535, 65535}, {40000, 40000, 40000}, {16000, 16000, 16000}};
    }
}

SInt16 pictureCoord(SInt32 value)
{
    return static_cast<SInt16>(std::clamp<SInt32>(value, -32768, 32767));
}

}  // namespace

Rect Drawn_Button_Picture_Rect(SInt32 picture)
{
    if (picture == kSquareButtonPicture)
        return {0, 0, kSquareButtonHeight, kSquareButtonWidth};
    return {0, 0, 0, 0};
}

bool Draw_Drawn_Button_Picture(WindowRef window, SInt32 picture, SInt32 x, SInt32 y, SInt32 look)
{
    const Rect bounds = Drawn_Button_Picture_Rect(picture);
    if (bounds.right <= bounds.left || !window || !GetWindowPort(window))
        return false;
    PortDrawing drawing(window);
    if (!drawing.context())
        return false;
    const PictureLook colours = pictureLookOf(look);
    const Rect r{pictureCoord(y), pictureCoord(x), pictureCoord(y + bounds.bottom), pictureCoord(x + bounds.right)};
    drawing.paint(r, colours.face);
    drawing.line(pictureCoord(r.left + 1), pictureCoord(r.top + 1), pictureCoord(r.right - 2), pictureCoord(r.top + 1), colours.light);
    drawing.line(pictureCoord(r.left + 1), pictureCoord(r.top + 1), pictureCoord(r.left + 1), pictureCoord(r.bottom - 2), colours.light);
    drawing.line(pictureCoord(r.left + 1), pictureCoord(r.bottom - 2), pictureCoord(r.right - 2), pictureCoord(r.bottom - 2), colours.shade);
    drawing.line(pictureCoord(r.right - 2), pictureCoord(r.top + 1), pictureCoord(r.right - 2), pictureCoord(r.bottom - 2), colours.shade);
    drawing.frame(r, colours.frame);
    const SInt16 h = pictureCoord((r.left + r.right) / 2);
    const SInt16 v = pictureCoord((r.top + r.bottom) / 2);
    drawing.paint({pictureCoord(v - 3), pictureCoord(h - 3), pictureCoord(v + 3), pictureCoord(h + 3)}, colours.mark);
    return true;
}
