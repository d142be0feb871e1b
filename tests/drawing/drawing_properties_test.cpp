#include "drawing/drawing_background_proxy.h"
#include "drawing/properties_mode.h"
#include "drawing/properties_fill_shape_stroke.h"
#include "drawing/properties_geometry_text.h"
#include "drawing/properties_line_endings_text_attributes.h"
#include "drawing/kq_drawing.h"
#include "drawing/sketchwork/color.h"
#include "drawing/sketchwork/layer_object.h"
#include "drawing/sketchwork/line_ending.h"
#include "drawing/sketchwork/shaped_object.h"
#include "drawing/sketchwork/stroke_pattern.h"
#include "drawing/sketchwork/stroked_line.h"
#include "drawing/sketchwork/text_box.h"
#include "drawing/sketchwork/visual/visual_shaped_object.h"
#include "platform/appkit/image_qt.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/appkit/services/undo_manager.h"
#include "support/environment.h"
#include "ui/controls/image_well.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Drops a red 2 x 2 PNG image on the view.
void dropRedSquareOn(NSView* view)
{
    const std::string rgba = std::string("\xFF\0\0\xFF", 4) + std::string("\xFF\0\0\xFF", 4) + std::string("\xFF\0\0\xFF", 4) +
                             std::string("\xFF\0\0\xFF", 4);
    const auto bytes = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(rgba.data()), 16));
    const auto pixels = CFRef<CGImageRef>::adopt(platform::newImageWithPremultipliedRGBA(2, 2, bytes.get()));
    const auto png = CFRef<CFDataRef>::adopt(CGImageCreatePNGData(pixels.get()));
    NSPasteboard* board = NSPasteboard::pasteboardWithName(NSDragPboard);
    const void* types[] = {NSPasteboardTypePNG};
    board->declareTypes_owner(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 1, &kCFTypeArrayCallBacks)).get(), nullptr);
    board->setData_forType(png.get(), NSPasteboardTypePNG);
    platform::offerDrop(view, board, NSMakePoint(10, 10), NSDragOperationCopy, nullptr);
}

template <typename Object>
CFRef<Object*> adopted(Object* object)
{
    return CFRef<Object*>::adopt(object);
}

// The titles of the sections the mode shows, in order ("" for the untitled no-selection section).
std::vector<std::string> shownSections(KQDrawingInspectorMode* mode)
{
    std::vector<std::string> shown;
    for (const auto& section : mode->sections()) {
        KQCollapsableView* collapsable = mode->listView()->collapsableViewWithContentView(section->view());
        if (collapsable && !collapsable->isHidden())
            shown.push_back(section->sectionTitle() ? CFStringToUTF8(section->sectionTitle()) : "");
    }
    return shown;
}

template <typename Section>
Section* sectionOf(KQDrawingInspectorMode* mode)
{
    for (const auto& section : mode->sections())
        if (auto* found = dynamic_cast<Section*>(section.get()))
            return found;
    return nullptr;
}

void selectTag(NSPopUpButton* popUp, NSInteger tag)
{
    for (NSInteger i = 0; i < popUp->numberOfItems(); ++i)
        if (popUp->menu()->itemAtIndex(i)->tag() == tag)
            popUp->selectItemAtIndex(i);
}

// A shaped object on screen, edited through the properties panel with undo.
struct ShownObject {
    explicit ShownObject(CGRect frame = CGRectMake(10, 20, 100, 50))
        : shape(adopted(new ZBShapedObject(frame))), visual(adopted(new ZBVisualShapedObject(shape.get())))
    {
        undo->setGroupsByEvent(false);
        shape->setUndoManager(undo.get());
    }
    template <typename Change>
    void userChange(Change change)
    {
        undo->beginUndoGrouping();
        change();
        undo->endUndoGrouping();
    }

    CFRef<NSUndoManager*> undo = adopted(new NSUndoManager());
    CFRef<ZBShapedObject*> shape;
    CFRef<ZBVisualShapedObject*> visual;
};

class DrawingProperties : public testing::Test {
protected:
    CFRef<KQDrawingInspectorMode*> mode = adopted(new KQDrawingInspectorMode());
};

TEST_F(DrawingProperties, ShowsTheSectionsOfWhatIsSelected)
{
    mode->view();
    EXPECT_EQ(shownSections(mode.get()), std::vector<std::string>{""});

    ShownObject onScreen;
    mode->setDataSource(onScreen.visual.get());
    EXPECT_EQ(shownSections(mode.get()), (std::vector<std::string>{"Shape", "Fill", "Stroke", "Geometry"}));

    const auto text = adopted(new ZBTextBox());
    mode->setDataSource(text.get());
    const auto textSections = shownSections(mode.get());
    EXPECT_EQ(std::set<std::string>(textSections.begin(), textSections.end()).count("Text"), 1u);
    EXPECT_EQ(std::set<std::string>(textSections.begin(), textSections.end()).count("Text Attributes"), 1u);

    const auto drawing = adopted(KQDrawing::make());
    const auto proxy = adopted(KQDrawingBackgroundProxyLayer::newWithDrawing_backgroundVisualObject_undoManager(
        drawing.get(), onScreen.visual.get(), onScreen.undo.get()));
    mode->setDataSource(proxy.get());
    EXPECT_EQ(shownSections(mode.get()), std::vector<std::string>{"Fill"});

    mode->setDataSource(nullptr);
    EXPECT_EQ(shownSections(mode.get()), std::vector<std::string>{""});
    for (const auto& section : mode->sections())
        if (section->dataSourceProtocol())
            EXPECT_EQ(section->dataSource(), nullptr);
}

TEST_F(DrawingProperties, EachSectionEditsItsObjectWithUndo)
{
    struct Case {
        const char* name;
        void (*edit)(KQDrawingInspectorMode*);
        bool (*edited)(const ZBShapedObject*);
    } cases[] = {
        {"x",
         [](KQDrawingInspectorMode* m) {
             auto* s = sectionOf<KQDrawingInspectorGeometrySection>(m);
             s->xField()->setDoubleValue(40);
             s->propagateX(s->xField());
         },
         [](const ZBShapedObject* o) { return o->frame() == CGRectMake(40, 20, 100, 50); }},
        {"height",
         [](KQDrawingInspectorMode* m) {
             auto* s = sectionOf<KQDrawingInspectorGeometrySection>(m);
             s->heightField()->setDoubleValue(75.5);
             s->propagateHeight(s->heightField());
         },
         [](const ZBShapedObject* o) { return o->frame() == CGRectMake(10, 20, 100, 75.5); }},
        {"lock",
         [](KQDrawingInspectorMode* m) {
             auto* s = sectionOf<KQDrawingInspectorGeometrySection>(m);
             s->lockedCheckbox()->setState(NSControlStateValueOn);
             s->propagateLocked(s->lockedCheckbox());
         },
         [](const ZBShapedObject* o) { return o->isLocked(); }},
        {"fill type",
         [](KQDrawingInspectorMode* m) {
             auto* s = sectionOf<KQDrawingInspectorFillSection>(m);
             selectTag(s->fillTypePopup(), ZBFillTypeGradient);
             s->propagateFillType(s->fillTypePopup());
         },
         [](const ZBShapedObject* o) { return o->fillType() == ZBFillTypeGradient; }},
        {"gradient direction",
         [](KQDrawingInspectorMode* m) {
             auto* s = sectionOf<KQDrawingInspectorFillSection>(m);
             selectTag(s->gradientDirectionPopup(), 1);
             s->propagateGradientDirection(s->gradientDirectionPopup());
         },
         [](const ZBShapedObject* o) { return o->gradientAngle() == 0; }},
        {"fill colour",
         [](KQDrawingInspectorMode* m) {
             auto* s = sectionOf<KQDrawingInspectorFillSection>(m);
             s->solidColorWell()->setColor(NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1));
             s->propagateSolidColor(s->solidColorWell());
         },
         [](const ZBShapedObject* o) {
             double red = 0, green = 0, blue = 0, alpha = 0;
             o->color()->getRed_green_blue_alpha(&red, &green, &blue, &alpha);
             return red == 1 && green == 0 && blue == 0;
         }},
        {"shape",
         [](KQDrawingInspectorMode* m) {
             auto* s = sectionOf<KQDrawingInspectorShapeSection>(m);
             selectTag(s->shapePopUp(), ZBShapeEllipse);
             s->propagateShape(s->shapePopUp());
         },
         [](const ZBShapedObject* o) { return o->shape() == ZBShapeEllipse; }},
        {"fill image dropped on the well",
         [](KQDrawingInspectorMode* m) { dropRedSquareOn(sectionOf<KQDrawingInspectorFillSection>(m)->fillImageView()); },
         [](const ZBShapedObject* o) { return o->fillImage() != nullptr; }},
        {"stroke width",
         [](KQDrawingInspectorMode* m) {
             auto* s = sectionOf<KQDrawingInspectorStrokeSection>(m);
             s->strokeWidthField()->setDoubleValue(7);
             s->propagateStrokeWidth(s->strokeWidthField());
         },
         [](const ZBShapedObject* o) { return o->strokeWidth() == 7; }},
        {"stroke hidden",
         [](KQDrawingInspectorMode* m) {
             auto* s = sectionOf<KQDrawingInspectorStrokeSection>(m);
             s->strokeVisibleButton()->setState(NSControlStateValueOff);
             s->propagateStrokeVisible(s->strokeVisibleButton());
         },
         [](const ZBShapedObject* o) { return o->isStrokeHidden(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownObject onScreen;
        mode->setDataSource(onScreen.visual.get());
        ASSERT_FALSE(c.edited(onScreen.shape.get()));
        onScreen.userChange([&] { c.edit(mode.get()); });
        EXPECT_TRUE(c.edited(onScreen.shape.get()));
        ASSERT_TRUE(onScreen.undo->canUndo());
        onScreen.undo->undo();
        EXPECT_FALSE(c.edited(onScreen.shape.get()));
        mode->setDataSource(nullptr);
    }
}

// Clicks on the width arrows, each its own event, make one undo step while they follow one another;
// a typed width or another change between them starts a new step.
TEST_F(DrawingProperties, ClicksOnTheWidthArrowsInARowAreOneUndoStep)
{
    ShownObject onScreen;
    onScreen.undo->setGroupsByEvent(true);
    onScreen.shape->setStrokeWidth(2);
    mode->setDataSource(onScreen.visual.get());
    auto* stroke = sectionOf<KQDrawingInspectorStrokeSection>(mode.get());
    const auto endOfEvent = [] { testsupport::runUntil([] { return false; }, 0.02); };
    const auto set = [&](NSControl* control, double width) {
        control->setDoubleValue(width);
        stroke->propagateStrokeWidth(control);
        endOfEvent();
    };
    const auto undoTo = [&](double width, const char* what) {
        ASSERT_TRUE(onScreen.undo->canUndo()) << what;
        onScreen.undo->undo();
        EXPECT_EQ(onScreen.shape->strokeWidth(), width) << what;
        endOfEvent();
    };
    for (double width : {3.0, 4.0, 5.0})
        set(stroke->strokeWidthStepper(), width);
    EXPECT_EQ(onScreen.shape->strokeWidth(), 5);
    undoTo(2, "three clicks");
    EXPECT_FALSE(onScreen.undo->canUndo()) << "the three clicks were one step";
    ASSERT_TRUE(onScreen.undo->canRedo());
    onScreen.undo->redo();
    EXPECT_EQ(onScreen.shape->strokeWidth(), 5) << "redone in one step";
    endOfEvent();
    onScreen.undo->undo();
    endOfEvent();

    set(stroke->strokeWidthStepper(), 3);
    set(stroke->strokeWidthStepper(), 4);
    set(stroke->strokeWidthField(), 9);
    set(stroke->strokeWidthStepper(), 10);
    onScreen.shape->setUserStrokeColor(CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(0, 0, 1, 1)).get());
    endOfEvent();
    set(stroke->strokeWidthStepper(), 11);
    set(stroke->strokeWidthStepper(), 12);
    undoTo(10, "the clicks after another change");
    undoTo(10, "the colour");
    undoTo(9, "the click after the typed width");
    undoTo(4, "the typed width");
    undoTo(2, "the clicks before it");
    EXPECT_FALSE(onScreen.undo->canUndo());
    mode->setDataSource(nullptr);
}

TEST_F(DrawingProperties, SeveralObjectsShowTheLastAndTakeAChangeEach)
{
    ShownObject first(CGRectMake(1, 2, 10, 10)), second(CGRectMake(3, 4, 10, 10)), third(CGRectMake(5, 6, 20, 30));
    const void* visuals[] = {static_cast<const NSObject*>(first.visual.get()), static_cast<const NSObject*>(second.visual.get()),
                             static_cast<const NSObject*>(third.visual.get())};
    const auto list = adopted(CFArrayCreate(nullptr, visuals, 3, &kCFTypeArrayCallBacks));
    const auto group = adopted(new ZBLayerObject(list.get()));
    mode->setDataSource(group.get());
    auto* geometry = sectionOf<KQDrawingInspectorGeometrySection>(mode.get());
    EXPECT_EQ(geometry->xField()->doubleValue(), 5);
    EXPECT_EQ(geometry->heightField()->doubleValue(), 30);

    geometry->xField()->setDoubleValue(50);
    geometry->propagateX(geometry->xField());
    EXPECT_EQ(first.shape->frame().origin, CGPointMake(50, 2));
    EXPECT_EQ(second.shape->frame().origin, CGPointMake(50, 4));
    EXPECT_EQ(third.shape->frame().origin, CGPointMake(50, 6));

    auto* stroke = sectionOf<KQDrawingInspectorStrokeSection>(mode.get());
    stroke->strokeWidthField()->setDoubleValue(4);
    stroke->propagateStrokeWidth(stroke->strokeWidthField());
    for (const ShownObject* each : {&first, &second, &third})
        EXPECT_EQ(each->shape->strokeWidth(), 4);
    mode->setDataSource(nullptr);
}

TEST_F(DrawingProperties, ChangeNoticesWithinOneTurnRefreshASectionOnce)
{
    ShownObject onScreen;
    mode->setDataSource(onScreen.visual.get());
    auto* fill = sectionOf<KQDrawingInspectorFillSection>(mode.get());
    onScreen.userChange([&] {
        onScreen.shape->setUserFillType(ZBFillTypeGradient);
        onScreen.shape->setUserGradientAngle(0);
        onScreen.shape->setUserFillType(ZBFillTypeImage);
    });
    EXPECT_TRUE(fill->willUpdateView());
    EXPECT_EQ(KQSelectedTag(fill->fillTypePopup()), ZBFillTypeColor);   // not refreshed yet
    ASSERT_TRUE(testsupport::runUntil([&] { return !fill->willUpdateView(); }));
    EXPECT_EQ(KQSelectedTag(fill->fillTypePopup()), ZBFillTypeImage);
    EXPECT_FALSE(fill->imageFillTypePopup()->isHidden());
    EXPECT_TRUE(fill->solidColorWell()->isHidden());
    mode->setDataSource(nullptr);
}

TEST_F(DrawingProperties, TheGeometryFollowsADragAtOnce)
{
    ShownObject onScreen;
    mode->setDataSource(onScreen.visual.get());
    auto* geometry = sectionOf<KQDrawingInspectorGeometrySection>(mode.get());
    onScreen.shape->setPositionChanging(CGPointMake(33, 44));
    EXPECT_EQ(geometry->xField()->doubleValue(), 33);
    EXPECT_EQ(geometry->yField()->doubleValue(), 44);
    mode->setDataSource(nullptr);
}

TEST_F(DrawingProperties, TheFillShowsTheControlsOfItsType)
{
    ShownObject onScreen;
    onScreen.shape->fill()->setFillType(ZBFillTypeGradient);
    onScreen.shape->fill()->setFillGradientAngle(45);
    mode->setDataSource(onScreen.visual.get());
    auto* fill = sectionOf<KQDrawingInspectorFillSection>(mode.get());
    EXPECT_TRUE(fill->solidColorWell()->isHidden());
    EXPECT_FALSE(fill->gradientStartColorWell()->isHidden());
    EXPECT_FALSE(fill->gradientEndColorWell()->isHidden());
    EXPECT_EQ(KQSelectedTag(fill->gradientDirectionPopup()), 2);   // only exactly 0 is horizontal
    EXPECT_TRUE(fill->chooseImageButton()->isHidden());

    auto* shape = sectionOf<KQDrawingInspectorShapeSection>(mode.get());
    EXPECT_FALSE(shape->shapePopUp()->menu()->itemAtIndex(ZBShapeOfImage)->isEnabled());
    mode->setDataSource(nullptr);
}

TEST_F(DrawingProperties, TheTextSectionsEditTextBoxes)
{
    const auto undo = adopted(new NSUndoManager());
    undo->setGroupsByEvent(false);
    const auto box = adopted(new ZBTextBox());
    box->setUndoManager(undo.get());
    mode->setDataSource(box.get());
    auto* text = sectionOf<KQDrawingInspectorTextSection>(mode.get());
    text->textField()->setStringValue(CFSTR("Offside"));
    undo->beginUndoGrouping();
    text->propagateText(text->textField());
    undo->endUndoGrouping();
    EXPECT_EQ(CFStringToUTF8(box->text()), "Offside");

    auto* attributes = sectionOf<KQDrawingInspectorTextAttributesSection>(mode.get());
    undo->beginUndoGrouping();
    box->setUserTextFontName(CFSTR("Helvetica"));
    box->setUserTextFontSize(24.4);
    undo->endUndoGrouping();
    attributes->updateView(nullptr);
    EXPECT_EQ(CFStringToUTF8(attributes->fontButton()->title()), "Helvetica [24]");
    attributes->alignmentControl()->setSelectedSegment(1);
    undo->beginUndoGrouping();
    attributes->propagateAlignment(attributes->alignmentControl());
    undo->endUndoGrouping();
    EXPECT_EQ(box->textAlignment(), 2u);   // the second segment is centred

    mode->setDataSource(nullptr);
    EXPECT_EQ(attributes->alignmentControl()->selectedSegment(), -1);
    EXPECT_FALSE(attributes->fontButton()->isEnabled());
}

TEST_F(DrawingProperties, LineEndingsAreChosenByTheirId)
{
    const auto line = adopted(new ZBStrokedLine());
    mode->setDataSource(line.get());
    auto* endings = sectionOf<KQDrawingInspectorLineEndingsSection>(mode.get());
    ASSERT_EQ(endings->originPopup()->numberOfItems(), 6);
    EXPECT_EQ(endings->originPopup()->indexOfSelectedItem(), 0);

    endings->destinationPopUp()->selectItemAtIndex(2);   // the filled arrow
    endings->propagateDestinationLineEnding(endings->destinationPopUp());
    ASSERT_TRUE(line->destinationLineEnding());
    EXPECT_EQ(CFStringToUTF8(line->destinationLineEnding()->lineEndingId()), "Filled Arrow");

    endings->destinationPopUp()->selectItemAtIndex(0);
    endings->propagateDestinationLineEnding(endings->destinationPopUp());
    const ZBLineEnding* ending = line->destinationLineEnding();
    EXPECT_TRUE(!ending || !ending->lineEndingShape());

    KQSelectItem(endings->originPopup(), CFSTR("Romb"));
    EXPECT_EQ(endings->originPopup()->indexOfSelectedItem(), 3);
    KQSelectItem(endings->originPopup(), CFSTR("Spiral"));
    EXPECT_EQ(endings->originPopup()->indexOfSelectedItem(), 3);
    KQSelectItem(endings->originPopup(), nullptr);
    EXPECT_EQ(endings->originPopup()->indexOfSelectedItem(), 0);
    mode->setDataSource(nullptr);
}

// Dark pixels of the picture off the rows of its line (the middle three), in its left and right
// halves.
std::pair<int, int> darkOffTheLine(NSImage* image)
{
    const QImage pixels = platform::pixmapOfImage(image).toImage();
    const int middle = pixels.height() / 2;
    std::pair<int, int> dark{0, 0};
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if (std::abs(y - middle) > 1 && qAlpha(pixels.pixel(x, y)) > 128)
                (x < pixels.width() / 2 ? dark.first : dark.second) += 1;
    return dark;
}

TEST(LineEndingPictures, TheShapeSitsAtItsEndPointingOutwards)
{
    struct Case {
        const char* shape;   // null: the bare line
        KQLineEnd end;
        bool left, right;    // where the shape shows
    };
    for (const Case& c : {Case{nullptr, KQLineEnd::origin, false, false}, Case{"Filled Arrow", KQLineEnd::origin, true, false},
                          Case{"Filled Arrow", KQLineEnd::destination, false, true},
                          Case{"Club", KQLineEnd::destination, false, true}, Case{"Simple Arrow", KQLineEnd::origin, true, false}}) {
        SCOPED_TRACE(std::string(c.shape ? c.shape : "bare") + (c.end == KQLineEnd::origin ? " origin" : " destination"));
        const auto shape = c.shape ? ZBLineEndingShape::lineEndingShapeWithId(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.shape)).get())
                                   : nullptr;
        const auto image = CFRef<NSImage*>::adopt(KQImageForLineEndingShape(shape, c.end));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size().width, 80);
        EXPECT_EQ(image->size().height, 18);
        const auto [left, right] = darkOffTheLine(image.get());
        EXPECT_EQ(left > 0, c.left) << left;
        EXPECT_EQ(right > 0, c.right) << right;
    }

    // The menus: an untitled picture per item, the bare line first.
    NSAutoreleasePool pool;
    auto* popUp = new NSPopUpButton(NSMakeRect(0, 0, 113, 22), false);
    KQMakeMenuItems(popUp, KQLineEnd::destination);
    ASSERT_EQ(popUp->numberOfItems(), 6);
    for (NSInteger i = 0; i < popUp->numberOfItems(); ++i) {
        EXPECT_EQ(CFStringGetLength(popUp->menu()->itemAtIndex(i)->title()), 0);
        EXPECT_TRUE(popUp->menu()->itemAtIndex(i)->image());
    }
    popUp->release();
}

TEST(StrokePatternPictures, OnlyTheSolidPatternIsUnbroken)
{
    for (const auto& pattern : ZBStrokePatternModel::defaultModel()->strokePatterns()) {
        SCOPED_TRACE(pattern->patternType());
        const auto image = CFRef<NSImage*>::adopt(KQDrawingInspectorStrokeSection::makeImageOfStrokePattern(pattern.get(), 60));
        const QImage pixels = platform::pixmapOfImage(image.get()).toImage();
        ASSERT_EQ(pixels.width(), 60);
        ASSERT_EQ(pixels.height(), 1);
        int gaps = 0;
        for (int x = 2; x < 58; ++x)
            gaps += qAlpha(pixels.pixel(x, 0)) < 64;
        EXPECT_EQ(gaps == 0, pattern->patternType() == 0) << gaps;
    }
}

}  // namespace
