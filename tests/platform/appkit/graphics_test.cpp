#include "platform/appkit/graphics.h"
#include "platform/appkit/graphics_qt.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);

QImage whiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(kWhite);
    return image;
}

// Each point of a path less the same point of a reference path of the same elements.
std::vector<QPointF> pointsLess(const QPainterPath& path, const QPainterPath& reference)
{
    std::vector<QPointF> differences;
    for (int i = 0; i < path.elementCount(); ++i) {
        EXPECT_EQ(path.elementAt(i).type, reference.elementAt(i).type) << i;
        differences.push_back(QPointF(path.elementAt(i)) - QPointF(reference.elementAt(i)));
    }
    return differences;
}

double farthestOf(const std::vector<QPointF>& differences)
{
    double farthest = 0;
    for (const QPointF& difference : differences)
        farthest = std::max({farthest, std::abs(difference.x()), std::abs(difference.y())});
    return farthest;
}

}  // namespace

TEST(PaintContext, DrawsThroughThePaintersCoordinatesYUpOrFlipped)
{
    for (const bool flipped : {false, true}) {
        SCOPED_TRACE(flipped ? "flipped" : "y up");
        QImage image = whiteImage(40, 30);
        {
            QPainter painter(&image);
            painter.translate(5, 0);   // the paint's own offset stays in force
            platform::PaintContext paint(&painter, 30, flipped);
            ASSERT_EQ(NSGraphicsContext::currentContext(), paint.context());
            CGContextSetRGBFillColor(paint.CGContext(), 1, 0, 0, 1);
            CGContextFillRect(paint.CGContext(), CGRectMake(0, 0, 10, 10));
        }
        EXPECT_EQ(image.pixel(7, flipped ? 2 : 27), kRed);
        EXPECT_EQ(image.pixel(7, flipped ? 27 : 2), kWhite);
        EXPECT_EQ(image.pixel(2, flipped ? 2 : 27), kWhite);
    }
}

TEST(PaintContext, KeepsThePaintersClipAndRestoresItsStateAndTheCurrentContext)
{
    QImage image = whiteImage(40, 40);
    NSGraphicsContext* before = NSGraphicsContext::currentContext();
    QPainter painter(&image);
    painter.setClipRect(0, 0, 20, 40);
    {
        platform::PaintContext paint(&painter, 40);
        CGContextRef context = paint.CGContext();
        CGContextSetRGBFillColor(context, 1, 0, 0, 1);
        CGContextSaveGState(context);
        CGContextClipToRect(context, CGRectMake(0, 0, 40, 20));   // the lower half
        CGContextFillRect(context, CGRectMake(0, 0, 40, 40));
        CGContextRestoreGState(context);
        CGContextSetLineWidth(context, 3);
    }
    EXPECT_EQ(NSGraphicsContext::currentContext(), before);
    EXPECT_EQ(image.pixel(10, 30), kRed);     // lower left: inside both clips
    EXPECT_EQ(image.pixel(10, 10), kWhite);   // upper left: outside the context's clip
    EXPECT_EQ(image.pixel(30, 30), kWhite);   // lower right: outside the paint's clip
    EXPECT_EQ(painter.clipBoundingRect(), QRectF(0, 0, 20, 40));
    EXPECT_EQ(painter.pen().widthF(), 1);
}

TEST(PaintContext, AContextKeptAfterThePaintDrawsNothing)
{
    QImage image = whiteImage(10, 10);
    CFRef<NSGraphicsContext*> kept;
    {
        QPainter painter(&image);
        platform::PaintContext paint(&painter, 10);
        kept = CFRef<NSGraphicsContext*>::retain(paint.context());
    }
    CGContextSetRGBFillColor(kept.get()->CGContext(), 1, 0, 0, 1);
    CGContextFillRect(kept.get()->CGContext(), CGRectMake(0, 0, 10, 10));
    EXPECT_EQ(image.pixel(5, 5), kWhite);
}

// Translucent fills taller than a few rows, at fractional places, blend every pixel once, as one
// fill of the painter does.
TEST(PaintContext, TallTranslucentFillsMatchOneFillOfThePainter)
{
    const QRectF cases[] = {
        {9.5, 0, 1, 300},          // a grid line at half points, the whole height
        {3.25, 7.5, 20.5, 250.3},  // fractional on every side
        {0, 10, 30, 29},           // just over a band
    };
    for (const QRectF& rect : cases) {
        SCOPED_TRACE(rect.top());
        QImage drawn = whiteImage(40, 300);
        QImage expected = drawn;
        {
            QPainter painter(&drawn);
            platform::PaintContext paint(&painter, 300, true);
            CGContextSetRGBFillColor(paint.CGContext(), 0, 0, 0, 0.3);
            CGContextFillRect(paint.CGContext(), CGRectMake(rect.x(), rect.y(), rect.width(), rect.height()));
        }
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect, QColor::fromRgbF(0, 0, 0, 0.3));
        painter.end();
        EXPECT_EQ(drawn, expected);
    }
}

// Text printed at a point starts there, upright, with its baseline on the point, and answers its
// advance, so that the next text follows on.
TEST(PaintContext, TextAtAPointStartsThereOnItsBaseline)
{
    QImage image = whiteImage(120, 40);
    CGFloat advance = 0;
    {
        QPainter painter(&image);
        platform::PaintContext paint(&painter, 40, false);
        CGContextSetRGBFillColor(paint.CGContext(), 1, 0, 0, 1);
        advance = CGContextShowTextAtPoint(paint.CGContext(), CFSTR("HHH"), CGTextStyle{20, false}, CGPointMake(30, 10));
    }
    const CGTextMetrics metrics = CGTextMeasure(CFSTR("HHH"), CGTextStyle{20, false});
    EXPECT_GT(advance, 10);
    EXPECT_LE(advance, metrics.width);
    int left = 120, top = 40, bottom = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if (qRed(image.pixel(x, y)) > 128 && qGreen(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GE(left, 30);
    EXPECT_LE(left, 34);
    EXPECT_LE(bottom, 30);   // nothing below the baseline (y 30 from the top)
    EXPECT_GE(bottom, 27);
    EXPECT_LT(top, 20);      // capitals rise well above it
    EXPECT_EQ(CGContextShowTextAtPoint(nullptr, CFSTR("x"), CGTextStyle{}, CGPointMake(0, 0)), 0);
}

// A stroked rectangle covers the same pixels as the rectangle stroked as a path, on whole pixels
// or between them, thin or thick, in either orientation.
TEST(PaintContext, StrokedRectanglesMatchTheSameRectangleStrokedAsAPath)
{
    const struct {
        CGRect rect;
        CGFloat width;
    } cases[] = {{CGRectMake(4.5, 5.5, 20, 12), 1}, {CGRectMake(4, 5, 20, 12), 2}, {CGRectMake(3.3, 6.7, 17.2, 9.9), 1},
                 {CGRectMake(6, 6, 15, 11), 3}, {CGRectMake(8, 8, 2, 2), 5}, {CGRectMake(5.25, 4.75, 20, 12), 1.5}};
    for (const bool flipped : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.rect.origin.x << "," << c.rect.origin.y << " width " << c.width
                                            << (flipped ? " flipped" : ""));
            const auto stroke = [&](bool asPath) {
                QImage image = whiteImage(40, 30);
                QPainter painter(&image);
                platform::PaintContext paint(&painter, 30, flipped);
                CGContextRef context = paint.CGContext();
                CGContextSetRGBStrokeColor(context, 1, 0, 0, 1);
                CGContextSetLineWidth(context, c.width);
                if (asPath) {
                    CGContextAddRect(context, c.rect);
                    CGContextStrokePath(context);
                } else {
                    CGContextStrokeRect(context, c.rect);
                }
                painter.end();
                return image;
            };
            const QImage direct = stroke(false);
            const QImage path = stroke(true);
            int differing = 0;
            for (int y = 0; y < direct.height(); ++y)
                for (int x = 0; x < direct.width(); ++x)
                    differing += std::abs(qRed(direct.pixel(x, y)) - qRed(path.pixel(x, y))) > 1 ||
                                 std::abs(qGreen(direct.pixel(x, y)) - qGreen(path.pixel(x, y))) > 1;
            EXPECT_EQ(differing, 0);
        }
    }
}

// A line of text goes where QPainterPath::addText puts it, at whole and fractional origins on
// either side of zero, whether its outline is made or reused (each case runs twice), and lines
// of other texts or sizes in between take nothing from each other. Qt's outline of a text is not
// always the same: a FreeType face keeps the sub-pixel offset of the glyph it rendered last and
// loads the next outlines with it, which moves some of their points by 1/64 px. An outline kept
// from before a drawing may so lie that much off addText's at a point, by the same at any origin.
TEST(TextLine, OutlineIsWhereAddTextPutsIt)
{
    constexpr double kOutlineUnit = 1.0 / 64;
    QFont font = QGuiApplication::font();
    struct Case {
        const char* text;
        int pixelSize;
        QPointF origin;
    };
    const Case cases[] = {
        {"B17", 12, {0, 0}},          {"B17", 12, {3.3, 14.71}},  {"B17", 20, {3.3, 14.71}},
        {"B171", 12, {-2.49, -0.6}}, {"10017", 13, {31.999, 9.5}}, {"Row 5 ü", 13, {0.0078125, 7.2}},
    };
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            // Glyphs drawn off the pixel grid between making the outlines and reusing them.
            QImage image = whiteImage(100, 30);
            QPainter painter(&image);
            font.setPixelSize(13);
            painter.setFont(font);
            painter.drawText(QPointF(0.3, 20), QStringLiteral("Qwerty"));
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.origin.x()) + ", " +
                         std::to_string(c.origin.y()) + ", pass " + std::to_string(pass));
            font.setPixelSize(c.pixelSize);
            const QString text = QString::fromUtf8(c.text);
            QPainterPath expected, expectedAtZero;
            expected.addText(c.origin, font, text);
            expectedAtZero.addText(QPointF(0, 0), font, text);
            QPainterPath line, lineAtZero;
            platform::addTextLine(line, c.origin, font, text);
            platform::addTextLine(lineAtZero, QPointF(0, 0), font, text);
            ASSERT_GT(expected.elementCount(), 0);
            ASSERT_EQ(line.elementCount(), expected.elementCount());
            ASSERT_EQ(lineAtZero.elementCount(), expectedAtZero.elementCount());
            const std::vector<QPointF> apart = pointsLess(line, expected);
            const std::vector<QPointF> apartAtZero = pointsLess(lineAtZero, expectedAtZero);
            std::vector<QPointF> moved;
            for (std::size_t i = 0; i < apart.size(); ++i)
                moved.push_back(apart[i] - apartAtZero[i]);
            EXPECT_LT(farthestOf(moved), 1e-9);
            EXPECT_LE(farthestOf(apart), kOutlineUnit + 1e-9);
            EXPECT_EQ(line.fillRule(), expected.fillRule());
        }
    }
    // Lines added one after another into one path, as in a wrapped text.
    QPainterPath expected;
    QPainterPath lines;
    for (const Case& c : cases) {
        font.setPixelSize(c.pixelSize);
        expected.addText(c.origin, font, QString::fromUtf8(c.text));
        platform::addTextLine(lines, c.origin, font, QString::fromUtf8(c.text));
    }
    ASSERT_EQ(lines.elementCount(), expected.elementCount());
    EXPECT_LE(farthestOf(pointsLess(lines, expected)), kOutlineUnit + 1e-9);
}
