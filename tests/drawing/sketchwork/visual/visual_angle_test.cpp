#include "drawing/sketchwork/line_geometry.h"
#include "drawing/sketchwork/visual/visual_angle.h"
#include "platform/appkit/services/undo_manager.h"
#include "tests/drawing/sketchwork/visual_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace {

using sketchworktest::FixedScaleDelegate;

struct PlacedAngle {
    CFRef<ZBAngle*> angle = CFRef<ZBAngle*>::adopt(new ZBAngle());
    FixedScaleDelegate delegate;
    CFRef<ZBVisualAngle*> visual;

    PlacedAngle(CGPoint origin, CGPoint middle, CGPoint destination, double scale, double strokeWidth = 2) : delegate(scale)
    {
        angle->setOrigin_destination(origin, destination);
        angle->setMiddlePoint(middle);
        angle->stroke()->setStrokeWidth(strokeWidth);
        angle->stroke()->setStrokeColor(CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(1, 0, 0, 1)).get());
        visual = CFRef<ZBVisualAngle*>::adopt(new ZBVisualAngle(angle.get()));
        visual->setDelegate(&delegate);
        visual->update();
    }

    std::string label(const CALayer* layer) const { return CFStringToUTF8(visual->labelText(layer)); }

    QImage render() const { return sketchworktest::pixelsOfVisual(visual.get()); }
};

// The largest value of the channel within one pixel of the point.
int mostAround(const QImage& pixels, double x, double y, int (*channel)(QRgb) = qAlpha)
{
    int most = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            most = std::max(most, channel(pixels.pixel(static_cast<int>(x) + dx, static_cast<int>(y) + dy)));
    return most;
}

TEST(VisualAngle, LabelsShowBothAnglesInWholeDegrees)
{
    const double half = 45.5001 * std::numbers::pi / 180;   // just above the half, beyond rounding of the trigonometry
    const struct {
        CGPoint origin, middle, destination;
        const char* small;
        const char* big;
    } cases[] = {
        {{100, 0}, {0, 0}, {0, 100}, "90", "270"},
        {{100, 0}, {0, 0}, {100 * std::cos(half), 100 * std::sin(half)}, "46", "314"},
        {{-100, 0}, {0, 0}, {100, 0}, "180", "180"},
    };
    for (const auto& c : cases) {
        PlacedAngle placed(c.origin, c.middle, c.destination, 1);
        EXPECT_EQ(placed.label(placed.visual->smallAngleLayer()), c.small);
        EXPECT_EQ(placed.label(placed.visual->bigAngleLayer()), c.big);
        EXPECT_GT(placed.visual->smallAngleLayer()->bounds().size.width, 0);
    }

    // Stroke width 2 at scale 1: the label points lie 4.5 and 3.5 from the vertex.
    PlacedAngle placed({100, 0}, {0, 0}, {0, 100}, 1);
    const CGPoint vertex = placed.visual->visualPointFromAbsolutePoint_withOrigin({0, 0}, placed.angle->frame().origin);
    const auto points = placed.visual->anglePoints();
    EXPECT_NEAR(ZBLineDistanceBetween2Points(vertex, points[0]), 4.5, 1e-9);
    EXPECT_NEAR(ZBLineDistanceBetween2Points(vertex, points[1]), 3.5, 1e-9);

    // The labels follow the angle's text changes and draw their text.
    placed.angle->setUserTextFontSize(20);
    const CGFloat before = placed.visual->smallAngleLayer()->bounds().size.height;
    EXPECT_GT(before, 12);
    CFRef<CGImageRef> text = CFRef<CGImageRef>::adopt(ZBCreateImageWithLayer(placed.visual->smallAngleLayer()));
    const QImage pixels = sketchworktest::pixelsOfImage(text.get());
    bool inked = false;
    for (int y = 0; y < pixels.height() && !inked; ++y)
        for (int x = 0; x < pixels.width() && !inked; ++x)
            inked = qAlpha(pixels.pixel(x, y)) > 128;
    EXPECT_TRUE(inked);
}

TEST(VisualAngle, DrawsRaysAlwaysAndArcsOnlyWhileSelected)
{
    // A right angle at (10, 10), scale 2: margins of 20, the vertex at layer (20, 20), the rays along
    // y = 20 and x = 20, the wedge of radius 18 on the inside and the open arc of radius 14 outside.
    // The grey arcs have red in them; the blue selection glow has none.
    PlacedAngle placed({40, 10}, {10, 10}, {10, 40}, 2);
    const double inside = 18 / std::numbers::sqrt2;
    const double outside = 14 / std::numbers::sqrt2;
    for (bool selected : {false, true}) {
        placed.visual->setSelected(selected);
        const QImage pixels = placed.render();
        EXPECT_EQ(pixels.pixel(50, 20), 0xFFFF0000u) << selected;
        EXPECT_EQ(pixels.pixel(20, 50), 0xFFFF0000u) << selected;
        EXPECT_EQ(qRed(pixels.pixel(50, 40)), 0) << selected;
        EXPECT_EQ(mostAround(pixels, 20 + inside, 20 + inside, qRed) > 0, selected);
        EXPECT_EQ(mostAround(pixels, 20 - outside, 20 - outside, qRed) > 0, selected);
        EXPECT_EQ(mostAround(pixels, 20 - inside, 20 - inside, qRed), 0) << "the wedge lies inside the angle";
    }
}

TEST(VisualAngle, HitsNearEitherRayWithinTheStrokesReach)
{
    PlacedAngle placed({100, 50}, {50, 50}, {50, 100}, 1, 4);   // tolerance 2 + 4 / 2
    const std::pair<CGPoint, bool> cases[] = {
        {{75, 53}, true}, {{75, 54}, false}, {{53, 75}, true}, {{47, 75}, true}, {{46, 75}, false}, {{80, 80}, false}, {{103, 50}, false},
    };
    for (auto [point, hit] : cases)
        EXPECT_EQ(placed.visual->selectableObjectAtPoint(point) != nullptr, hit) << point.x << "," << point.y;
}

TEST(VisualAngle, VertexKnobMovesInDrawingUnitsAndUndoesInOneStep)
{
    PlacedAngle placed({100, 50}, {50, 50}, {50, 100}, 2);
    EXPECT_EQ(placed.visual->rectForKnobType(ZBKnobAnglePoint), CGRectMake(96, 96, 8, 8));
    EXPECT_EQ(placed.visual->rectForKnobType(ZBKnobLineHead), CGRectMake(196, 96, 8, 8));
    placed.visual->setSelected(true);

    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    undo->setGroupsByEvent(false);
    placed.angle->setUndoManager(undo.get());
    const auto inEvent = [&](const std::function<void()>& event) {
        undo->beginUndoGrouping();
        event();
        undo->endUndoGrouping();
    };
    inEvent([&] { EXPECT_TRUE(placed.visual->startTrackingAtPoint(CGPointMake(100, 100))); });
    inEvent([&] { placed.visual->continueTrackingAtPoint(CGPointMake(110, 104)); });
    EXPECT_EQ(placed.angle->middlePoint(), CGPointMake(55, 52));
    inEvent([&] { placed.visual->continueTrackingAtPoint(CGPointMake(120, 110)); });
    inEvent([&] { placed.visual->endTrackingAtPoint(CGPointMake(120, 110)); });
    EXPECT_EQ(placed.angle->middlePoint(), CGPointMake(60, 55));
    EXPECT_EQ(placed.angle->originPoint(), CGPointMake(100, 50));

    undo->undo();
    EXPECT_EQ(placed.angle->middlePoint(), CGPointMake(50, 50));
    EXPECT_FALSE(undo->canUndo());
}

TEST(VisualSketchAngle, TakesTheFarthestSampleForTheVertexAndDrawsItsDots)
{
    CFRef<ZBAngle*> angle = CFRef<ZBAngle*>::adopt(new ZBAngle());
    angle->stroke()->setStrokeWidth(1);
    CFRef<ZBVisualSketchAngle*> sketch =
        CFRef<ZBVisualSketchAngle*>::adopt(ZBVisualSketchAngle::visualSketchAngleWithStartPoint_dataObject({0, 0}, angle.get()));
    sketch->layer()->setBounds(CGRectMake(0, 0, 120, 120));
    const struct {
        CGPoint sample;
        CGPoint vertex, destination;
    } steps[] = {
        {{10, 10}, {0, 0}, {0, 0}},   // fewer than three samples change nothing
        {{50, 12}, {0, 0}, {0, 0}},
        {{90, 14}, {10, 10}, {90, 14}},
        {{60, 60}, {90, 14}, {60, 60}},
        {{30, 100}, {90, 14}, {30, 100}},
    };
    for (const auto& step : steps) {
        sketch->addPointOfInterest(step.sample);
        EXPECT_EQ(angle->middlePoint(), step.vertex) << step.sample.x;
        EXPECT_EQ(angle->destinationPoint(), step.destination) << step.sample.x;
    }
    EXPECT_EQ(angle->originPoint(), CGPointMake(0, 0));

    const QImage pixels = sketchworktest::pixelsOfVisual(sketch.get());
    const QRgb destination = pixels.pixel(30 + 2, 100);   // on the red ring of radius 2.25
    EXPECT_GT(qRed(destination), 128);
    EXPECT_LT(qGreen(destination), 100);
    const QRgb vertex = pixels.pixel(90 + 2, 14);   // on the yellow ring of radius 2
    EXPECT_GT(qRed(vertex), 128);
    EXPECT_GT(qGreen(vertex), 128);
    EXPECT_GT(mostAround(pixels, 75, 37), 0) << "the ray from the vertex to the destination";
}

}  // namespace
