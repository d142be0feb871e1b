#include "drawing/sketchwork/angle.h"
#include "drawing/sketchwork/object_list.h"
#include "drawing/sketchwork/ruler.h"
#include "drawing/sketchwork/shaped_object.h"
#include "drawing/sketchwork/spline.h"
#include "drawing/sketchwork/stroke.h"
#include "drawing/sketchwork/text_box.h"
#include "drawing/sketchwork/visual/text_box_visual.h"
#include "drawing/sketchwork/visual/visual_angle.h"
#include "drawing/sketchwork/visual/visual_drawing.h"
#include "drawing/sketchwork/visual/visual_ruler.h"
#include "drawing/sketchwork/visual/visual_shaped_object.h"
#include "drawing/sketchwork/visual/visual_spline.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/cf/data.h"
#include "tests/drawing/sketchwork/visual_fixture.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>
#include <string>
#include <vector>

namespace {

CFRef<ZBColor*> colour(double red, double green, double blue)
{
    return CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(red, green, blue, 1));
}

CFRef<ZBStrokedLine*> newLine(CGPoint from, CGPoint to, const ZBColor* stroke, double width = 3)
{
    CFRef<ZBStrokedLine*> line = CFRef<ZBStrokedLine*>::adopt(
        ZBStrokedLine::lineWithOriginPoint_destinationPoint_originLineEndingId_destinationLineEndingId(from, to, nullptr,
                                                                                                      CFSTR("Filled Arrow")));
    line->setStrokeWidth(width);
    line->setStrokeColor(const_cast<ZBColor*>(stroke));
    return line;
}

CFRef<ZBShapedObject*> newShape(CGRect frame, const ZBColor* fill)
{
    CFRef<ZBShapedObject*> shape = CFRef<ZBShapedObject*>::adopt(new ZBShapedObject(frame));
    shape->fill()->setFillColor(const_cast<ZBColor*>(fill));
    return shape;
}

CFRef<ZBTextBox*> newTextBox(CGRect frame, CFStringRef text, const ZBColor* textColour)
{
    CFRef<ZBTextBox*> box = CFRef<ZBTextBox*>::adopt(new ZBTextBox());
    box->textObject()->setText(text);
    box->setTextColor(const_cast<ZBColor*>(textColour));
    box->setFrame(frame);
    return box;
}

CFRef<ZBSpline*> newSpline(std::vector<CGPoint> points, const ZBColor* stroke, bool smooth)
{
    CFRef<ZBStroke*> lineStroke = CFRef<ZBStroke*>::adopt(new ZBStroke());
    lineStroke->setStrokeWidth(3);
    lineStroke->setStrokeColor(const_cast<ZBColor*>(stroke));
    return CFRef<ZBSpline*>::adopt(ZBSpline::splineWithPointsValues_originLineEndingId_destinationLineEndingId_stroke_smooth_scaled(
        points, nullptr, nullptr, lineStroke.get(), smooth, 1));
}

CFRef<ZBRuler*> newRuler(CGPoint from, CGPoint to, const ZBColor* stroke)
{
    CFRef<ZBRuler*> ruler = CFRef<ZBRuler*>::adopt(ZBRuler::rulerWithOriginPoint_destinationPoint_ratio(from, to, 1));
    ruler->setStrokeWidth(3);
    ruler->setStrokeColor(const_cast<ZBColor*>(stroke));
    ruler->setUserText(CFSTR("10 m"));
    return ruler;
}

CFRef<ZBAngle*> newAngle(CGPoint origin, CGPoint middle, CGPoint destination, const ZBColor* stroke)
{
    CFRef<ZBAngle*> angle = CFRef<ZBAngle*>::adopt(new ZBAngle());
    angle->setOrigin_destination(origin, destination);
    angle->setMiddlePoint(middle);
    angle->stroke()->setStrokeWidth(3);
    angle->stroke()->setStrokeColor(const_cast<ZBColor*>(stroke));
    return angle;
}

CFRef<CFArrayRef> listing(std::initializer_list<const NSObject*> objects)
{
    std::vector<const void*> values(objects.begin(), objects.end());
    return CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, values.data(), static_cast<CFIndex>(values.size()), &kCFTypeArrayCallBacks));
}

// Records the delegate messages as "+kind" and "-kind".
struct Recorder : ZBVisualDrawingDelegate {
    std::vector<std::string> messages;
    void visualDrawing_didAddVisualObject(ZBVisualDrawing*, ZBVisualFramedObject* visual) override
    {
        messages.push_back("+" + std::to_string(visual->typeID()));
    }
    void visualDrawing_willRemoveVisualObject(ZBVisualDrawing* drawing, ZBVisualFramedObject* visual) override
    {
        // The visual is still listed when the message comes.
        const bool listed = drawing->visualObjectForDrawingObject(visual->dataObject()) == visual;
        messages.push_back(std::string(listed ? "-" : "-unlisted ") + std::to_string(visual->typeID()));
    }
};

struct ShownDrawing {
    NSAutoreleasePool pool;
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    CFRef<ZBDrawing*> drawing = CFRef<ZBDrawing*>::adopt(new ZBDrawing());
    CFRef<ZBVisualDrawing*> visualDrawing = CFRef<ZBVisualDrawing*>::adopt(new ZBVisualDrawing());
    Recorder recorder;

    ShownDrawing()
    {
        undo->setGroupsByEvent(false);
        drawing->setUndoManager(undo.get());
        visualDrawing->setDelegate(&recorder);
    }
    ~ShownDrawing() { visualDrawing->setDelegate(nullptr); }

    void add(std::initializer_list<const NSObject*> objects)
    {
        undo->beginUndoGrouping();
        drawing->addUserNotTimedDrawingObjects(listing(objects).get());
        undo->endUndoGrouping();
    }
    ZBVisualFramedObject* visualOf(const NSObject* object) const
    {
        return visualDrawing->visualObjectForDrawingObject(dynamic_cast<const ZBQueryableObject*>(object));
    }
};

TEST(VisualDrawing, ChoosesTheVisualByKindTestingDerivedKindsFirst)
{
    CFRef<ZBColor*> red = colour(1, 0, 0);
    CFRef<ZBFramedObject*> plain = CFRef<ZBFramedObject*>::adopt(new ZBFramedObject());
    const struct {
        CFRef<ZBQueryableObject*> object;
        const std::type_info& visual;
    } cases[] = {
        {CFRef<ZBQueryableObject*>::retain(newSpline({{0, 0}, {50, 10}, {90, 0}}, red.get(), true).get()), typeid(ZBVisualSpline)},
        {CFRef<ZBQueryableObject*>::retain(newShape({{0, 0}, {10, 10}}, red.get()).get()), typeid(ZBVisualShapedObject)},
        {CFRef<ZBQueryableObject*>::retain(newTextBox({{0, 0}, {50, 20}}, CFSTR("a"), red.get()).get()), typeid(ZBVisualTextBox)},
        {CFRef<ZBQueryableObject*>::retain(newAngle({10, 0}, {0, 0}, {0, 10}, red.get()).get()), typeid(ZBVisualAngle)},
        {CFRef<ZBQueryableObject*>::retain(newRuler({0, 0}, {10, 0}, red.get()).get()), typeid(ZBVisualRuler)},
        {CFRef<ZBQueryableObject*>::retain(newLine({0, 0}, {10, 0}, red.get()).get()), typeid(ZBVisualStrokedLine)},
    };
    for (const auto& c : cases) {
        CFRef<ZBVisualFramedObject*> visual =
            CFRef<ZBVisualFramedObject*>::adopt(ZBVisualDrawing::newVisualFramedObjectForFramedObject(c.object.get()));
        ASSERT_TRUE(visual);
        EXPECT_EQ(typeid(*visual), c.visual) << c.visual.name();
        EXPECT_EQ(visual->dataObject(), c.object.get());
    }
    EXPECT_EQ(ZBVisualDrawing::newVisualFramedObjectForFramedObject(plain.get()), nullptr);
}

TEST(VisualDrawing, FollowsTheDrawingsAddsAndRemovalsAndTellsTheDelegateOfEach)
{
    ShownDrawing shown;
    CFRef<ZBColor*> red = colour(1, 0, 0);
    CFRef<ZBStrokedLine*> before = newLine({0, 0}, {10, 0}, red.get());
    shown.add({before.get()});
    shown.visualDrawing->setDrawing(shown.drawing.get());
    ASSERT_EQ(shown.visualDrawing->visualObjects().size(), 1u);
    EXPECT_EQ(shown.visualOf(before.get())->layer()->superlayer(), shown.visualDrawing->layer());
    EXPECT_EQ(shown.visualOf(before.get())->delegate(), shown.visualDrawing.get());

    CFRef<ZBRuler*> ruler = newRuler({0, 20}, {40, 20}, red.get());
    CFRef<ZBFramedObject*> plain = CFRef<ZBFramedObject*>::adopt(new ZBFramedObject());
    shown.add({ruler.get(), plain.get()});
    EXPECT_EQ(shown.visualDrawing->visualObjects().size(), 2u) << "an object of no drawable kind gets no visual";
    ASSERT_NE(shown.visualOf(ruler.get()), nullptr);
    const std::string rulerKind = std::to_string(shown.visualOf(ruler.get())->typeID());
    const std::string lineKind = std::to_string(shown.visualOf(before.get())->typeID());

    shown.undo->undo();   // takes the ruler and the plain object out again
    EXPECT_EQ(shown.visualOf(ruler.get()), nullptr);
    EXPECT_EQ(shown.visualDrawing->visualObjects().size(), 1u);

    shown.visualDrawing->setDrawing(shown.drawing.get());   // the same drawing: nothing happens
    shown.visualDrawing->setDrawing(nullptr);
    EXPECT_TRUE(shown.visualDrawing->visualObjects().empty());
    EXPECT_EQ(shown.visualDrawing->layer()->sublayers().size(), 1u) << "only the knobs layer stays";
    const std::vector<std::string> expected{"+" + lineKind, "+" + rulerKind, "-" + rulerKind, "-" + lineKind};
    EXPECT_EQ(shown.recorder.messages, expected);

    // Without a drawing nothing follows the old one any more.
    shown.add({newLine({0, 0}, {5, 5}, red.get()).get()});
    EXPECT_TRUE(shown.visualDrawing->visualObjects().empty());
}

TEST(VisualDrawing, SketchesAreTakenOutWithAMessageThoughTheirPlacingSentNone)
{
    ShownDrawing shown;
    shown.visualDrawing->setDrawing(shown.drawing.get());
    CFRef<ZBVisualStrokedLine*> sketch =
        CFRef<ZBVisualStrokedLine*>::adopt(new ZBVisualStrokedLine(newLine({0, 0}, {30, 0}, colour(0, 0, 1).get()).get()));
    shown.visualDrawing->addSketchVisualObject(sketch.get());
    EXPECT_TRUE(shown.recorder.messages.empty());
    EXPECT_EQ(shown.visualDrawing->visualObjects().size(), 1u);
    shown.visualDrawing->removeSketchVisualObject(sketch.get());
    EXPECT_EQ(shown.recorder.messages.size(), 1u);
    EXPECT_TRUE(shown.visualDrawing->visualObjects().empty());
    EXPECT_EQ(sketch->layer()->superlayer(), nullptr);
    EXPECT_EQ(sketch->delegate(), nullptr);
}

TEST(VisualDrawing, AScaleChangeUpdatesEveryVisual)
{
    ShownDrawing shown;
    CFRef<ZBShapedObject*> shape = newShape({{10.3, 20.6}, {30.2, 15.1}}, colour(0, 1, 0).get());
    shown.add({shape.get()});
    shown.visualDrawing->setDrawing(shown.drawing.get());
    shown.visualDrawing->setScale(2);
    const CGRect effective = shown.visualOf(shape.get())->effectiveRect();
    EXPECT_EQ(effective.origin.x, std::round(20.6));
    EXPECT_EQ(effective.origin.y, std::round(41.2));
    EXPECT_EQ(effective.size.width, std::round(60.4));
    EXPECT_EQ(effective.size.height, std::round(30.2));
}

// Counts pixels of a knob's look: opaque and close to grey or white, inside the rectangle.
int opaquePixelsIn(const QImage& pixels, QRect area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qAlpha(pixels.pixel(x, y)) > 0;
    return count;
}

TEST(VisualDrawing, DrawsTheKnobsOfSelectedVisualsThatMeetTheRedrawnArea)
{
    ShownDrawing shown;
    CFRef<ZBColor*> red = colour(1, 0, 0);
    CFRef<ZBStrokedLine*> left = newLine({20, 20}, {60, 20}, red.get());
    CFRef<ZBStrokedLine*> right = newLine({140, 20}, {180, 20}, red.get());
    CFRef<ZBStrokedLine*> unselected = newLine({20, 70}, {60, 70}, red.get());
    shown.add({left.get(), right.get(), unselected.get()});
    shown.visualDrawing->setDrawing(shown.drawing.get());
    shown.visualDrawing->setBounds(CGRectMake(0, 0, 200, 100));
    shown.visualOf(left.get())->setSelected(true);
    shown.visualOf(right.get())->setSelected(true);

    // Only the left half is redrawn.
    CFRef<CGImageRef> image = CFRef<CGImageRef>::adopt(ZBQuartzUtilities::newCGImageWithSize(
        CGSizeMake(200, 100),
        [&](CGContextRef context) {
            CGContextClipToRect(context, CGRectMake(0, 0, 100, 100));
            shown.visualDrawing->drawLayer_inContext(shown.visualDrawing->knobsLayer(), context);
        },
        true));
    const QImage knobs = sketchworktest::pixelsOfImage(image.get());
    EXPECT_GT(opaquePixelsIn(knobs, QRect(16, 16, 9, 9)), 20) << "the selected line's origin knob";
    EXPECT_GT(opaquePixelsIn(knobs, QRect(56, 16, 9, 9)), 20) << "its destination knob";
    EXPECT_EQ(opaquePixelsIn(knobs, QRect(15, 65, 50, 11)), 0) << "an unselected line has no knobs";
    EXPECT_EQ(opaquePixelsIn(knobs, QRect(100, 0, 100, 100)), 0) << "outside the redrawn area";

    // Drawing another layer than the knobs layer draws nothing.
    CFRef<CGImageRef> other = CFRef<CGImageRef>::adopt(ZBQuartzUtilities::newCGImageWithSize(
        CGSizeMake(200, 100),
        [&](CGContextRef context) { shown.visualDrawing->drawLayer_inContext(shown.visualDrawing->layer(), context); }, true));
    EXPECT_EQ(opaquePixelsIn(sketchworktest::pixelsOfImage(other.get()), QRect(0, 0, 200, 100)), 0);
}

// The colour's channel is the largest of the pixel's and the others are small.
bool isMostly(QRgb pixel, int (*channel)(QRgb))
{
    const int value = channel(pixel);
    const int others = qRed(pixel) + qGreen(pixel) + qBlue(pixel) - value;
    return qAlpha(pixel) > 200 && value > 150 && others < 2 * 90;
}

// Whether some pixel within the radius of the point passes the test.
template <typename Test>
bool someAround(const QImage& pixels, QPoint centre, int radius, Test test)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (pixels.rect().contains(centre + QPoint(dx, dy)) && test(pixels.pixel(centre + QPoint(dx, dy))))
                return true;
    return false;
}

TEST(VisualDrawing, RendersAWholeDrawingAtScaleTwo)
{
    ShownDrawing shown;
    CFRef<ZBColor*> red = colour(1, 0, 0);
    CFRef<ZBColor*> green = colour(0, 0.8, 0);
    CFRef<ZBColor*> blue = colour(0, 0, 1);
    CFRef<ZBStrokedLine*> line = newLine({20, 20}, {120, 20}, red.get());
    CFRef<ZBShapedObject*> shape = newShape({{150, 10}, {60, 40}}, green.get());
    CFRef<ZBTextBox*> text = newTextBox({{20, 60}, {120, 40}}, CFSTR("WWWW"), blue.get());
    CFRef<ZBSpline*> spline = newSpline({{160, 70}, {200, 70}, {240, 70}}, blue.get(), false);
    CFRef<ZBRuler*> ruler = newRuler({20, 130}, {140, 130}, red.get());
    CFRef<ZBAngle*> angle = newAngle({260, 130}, {180, 130}, {180, 110}, green.get());
    shown.add({line.get(), shape.get(), text.get(), spline.get(), ruler.get(), angle.get()});
    shown.visualDrawing->setDrawing(shown.drawing.get());
    shown.visualDrawing->setScale(2);
    shown.visualDrawing->setBounds(CGRectMake(0, 0, 600, 340));
    shown.visualOf(line.get())->setSelected(true);
    ASSERT_EQ(shown.visualDrawing->visualObjects().size(), 6u);

    CFRef<CGImageRef> image = CFRef<CGImageRef>::adopt(
        ZBQuartzUtilities::newCGImageWithSize_layer(CGSizeMake(600, 340), shown.visualDrawing->layer()));
    CFRef<CFDataRef> png = CFRef<CFDataRef>::adopt(CGImageCreatePNGData(image.get()));
    ASSERT_TRUE(png);
    QFile file(QDir::temp().filePath("visual_drawing.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(CFDataGetBytePtr(png.get())), CFDataGetLength(png.get()));
    file.close();
    const QImage pixels = QImage(file.fileName()).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(pixels.size(), QSize(600, 340));

    const struct {
        const char* what;
        QPoint at;
        int (*channel)(QRgb);
    } cases[] = {
        {"the line's middle", {140, 40}, qRed},
        {"the line's arrow", {236, 40}, qRed},
        {"the shape's middle", {360, 60}, qGreen},
        {"the spline's middle", {400, 140}, qBlue},
        {"the ruler's middle", {160, 260}, qRed},
        {"the angle's first ray", {440, 260}, qGreen},
        {"the angle's second ray", {360, 240}, qGreen},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(someAround(pixels, c.at, 2, [&](QRgb pixel) { return isMostly(pixel, c.channel); })) << c.what;

    int textPixels = 0;
    for (int y = 120; y < 200; ++y)
        for (int x = 40; x < 280; ++x)
            textPixels += isMostly(pixels.pixel(x, y), qBlue);
    EXPECT_GT(textPixels, 100) << "the text box's text";
    EXPECT_FALSE(someAround(pixels, {300, 320}, 10, [](QRgb pixel) { return qAlpha(pixel) > 0; })) << "empty space";
    EXPECT_TRUE(someAround(pixels, {40, 40}, 5, [](QRgb pixel) { return isMostly(pixel, qGreen); }))
        << "the selected line's green origin knob, above the line";
}

}  // namespace
