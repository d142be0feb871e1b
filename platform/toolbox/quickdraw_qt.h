// Inside the platform layer only: what a port and a region are made of, for the windows and the
// graphics contexts that draw into the same pixel images.
#pragma once

#include "platform/toolbox/canvas_qt.h"
#include "platform/toolbox/quickdraw.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <functional>
#include <memory>

struct OpaqueWindowPtr;

struct BitMap {
    OpaqueGrafPtr* port;
};

struct OpaqueRgnHandle {
    QRegion region;
};

struct OpaqueGrafPtr {
    // A port over a new image of the size in points at the device pixel ratio, filled with the colour.
    OpaqueGrafPtr(QSize size, const QColor& fill, qreal devicePixelRatio = 1);
    // Stops being the current port when it is.
    ~OpaqueGrafPtr();
    OpaqueGrafPtr(const OpaqueGrafPtr&) = delete;
    OpaqueGrafPtr& operator=(const OpaqueGrafPtr&) = delete;

    // Gives the port a new image of the size at the ratio: the old pixels stay at the top left,
    // new ones are filled with the colour. Contexts still drawing into the old image keep it alive.
    void resize(QSize size, const QColor& fill, qreal devicePixelRatio);
    // After a change of origin or clip: the painter state is set up again before the next drawing.
    void stateChanged() { stateSerial = platform::Canvas::newStateSerial(); }

    std::shared_ptr<platform::Canvas> canvas;
    OpaqueWindowPtr* window = nullptr;           // the window whose port this is, or null
    std::function<void(const QRect&)> changed;   // told the changed rectangle (image points) at each flush
    std::function<QPoint()> globalTopLeft;       // global position of pixel (0, 0); none: (0, 0)
    Point origin{0, 0};
    Point pen{0, 0};
    SInt16 penWidth = 1;
    SInt16 penHeight = 1;
    RGBColor foreColor{0, 0, 0};
    RGBColor backColor{0xFFFF, 0xFFFF, 0xFFFF};
    SInt16 penMode = 8;                          // patCopy; 32 blends with opColor's red as opacity
    RGBColor opColor{0, 0, 0};
    SInt16 textFont = kFontIDSystem;
    SInt16 textSize = 0;                         // 0: the font's standard size
    Style textFace = kStyleNormal;
    QRegion clip;                                // local coordinates
    std::uint64_t stateSerial = platform::Canvas::newStateSerial();   // of origin and clip
    BitMap bits{this};

private:
    void adopt(std::shared_ptr<platform::Canvas> replacement);
};

namespace platform::qd {

QColor toQColor(const RGBColor& color);
// The pixels of r in its own coordinates; empty when right <= left or bottom <= top.
QRect toQRect(const Rect& r);
Rect fromQRect(const QRect& r);
// Runs draw with the painter in the port's local coordinates, clipped to the port's clip and
// rectangle, and records bounds (local coordinates) as changed.
void paintInPort(GrafPtr port, const QRect& bounds, const std::function<void(QPainter&)>& draw);
// The port's text font, size and face as a font; the interface font for a null port. Only with a
// GUI application.
QFont portFont(GrafPtr port);

}  // namespace platform::qd
