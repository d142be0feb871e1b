#include "drawing/sketchwork/color.h"
#include "drawing/sketchwork/framed_container.h"
#include "drawing/sketchwork/visual/text_box_visual.h"
#include "platform/appkit/text/font.h"
#include "platform/appkit/text/font_metrics.h"
#include "platform/appkit/services/undo_manager.h"
#include "tests/drawing/sketchwork/pixels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class TextBoxScale : public ZBVisualFramedObjectDelegate {
public:
    explicit TextBoxScale(double scale) : scale_(scale) {}
    double scale() const override { return scale_; }

private:
    double scale_;
};

// A red text box of "Hi" in a container, shown at the scale.
struct ShownTextBox {
    CFRef<ZBFramedContainer*> container = CFRef<ZBFramedContainer*>::adopt(new ZBFramedContainer(CGRectMake(0, 0, 1000, 1000)));
    CFRef<ZBTextBox*> box = CFRef<ZBTextBox*>::adopt(new ZBTextBox());
    TextBoxScale delegate;
    CFRef<ZBVisualTextBox*> visual;

    explicit ShownTextBox(double scale, ZBVisualTextBox* shown = new ZBVisualTextBox()) : delegate(scale), visual(CFRef<ZBVisualTextBox*>::adopt(shown))
    {
        box->textObject()->setText(CFSTR("Hi"));
        box->setTextColor(CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(1, 0, 0, 1)).get());
        box->setFrame(CGRectMake(10, 20, 100, 30));
        const void* members[] = {box.get()};
        container->addObjects(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, members, 1, &kCFTypeArrayCallBacks)).get());
        visual->setDelegate(&delegate);
        visual->setDataObject(box.get());
        visual->update();
    }

    QImage pixels() const
    {
        return sketchworktest::pixelsOfImage(
            CFRef<CGImageRef>::adopt(ZBVisualFramedObject::newCGImageWithVisualFramedObject(visual.get())).get());
    }
};

// The bounding box of the pixels that are mostly red and at least half opaque.
QRect redInk(const QImage& image, int minimumAlpha = 128)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) >= minimumAlpha && qRed(p) > 2 * qGreen(p) + 40)
                ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

TEST(VisualTextBox, CoversTheScaledFrameWithItsTextLayerAndPutsTheSideKnobsClearOfIt)
{
    ShownTextBox shown(1);
    const CGRect frame = shown.box->frame();
    const CGRect effective = shown.visual->effectiveRect();
    EXPECT_EQ(effective.origin.x, 10);
    EXPECT_EQ(effective.origin.y, 20);
    EXPECT_EQ(effective.size.width, frame.size.width + 1);
    EXPECT_EQ(effective.size.height, std::round(frame.size.height) + 1);
    const CALayer* text = shown.visual->textLayer();
    EXPECT_EQ(text->position().x, 12);
    EXPECT_EQ(text->position().y, 11);
    EXPECT_EQ(text->bounds().size.width, frame.size.width);
    EXPECT_EQ(text->bounds().size.height, std::round(frame.size.height));

    ASSERT_EQ(shown.visual->knobs().size(), 2u);
    const CGRect left = shown.visual->rectForKnobType(ZBKnobShapeLeftMiddle);
    EXPECT_EQ(left.origin.x, -2);
    EXPECT_EQ(left.origin.y, 20 + std::round(effective.size.height / 2) - 4);
    EXPECT_EQ(shown.visual->rectForKnobType(ZBKnobShapeRightMiddle).origin.x, 10 + effective.size.width - 4 + 8);
    EXPECT_TRUE(CGRectIsEmpty(shown.visual->rectForKnobType(ZBKnobShapeLeftTop)));
}

TEST(VisualTextBox, DrawsItsTextAtTheScaleAndItsFrameOnlyWhileSelected)
{
    QRect inkAt[3];
    for (int scale : {1, 2}) {
        ShownTextBox shown(scale);
        const QImage image = shown.pixels();
        const QRect textArea(12, 11, static_cast<int>(shown.visual->textLayer()->bounds().size.width),
                             static_cast<int>(shown.visual->textLayer()->bounds().size.height));
        const QRect ink = redInk(image);
        ASSERT_FALSE(ink.isEmpty()) << scale;
        EXPECT_TRUE(QRect(textArea.x(), image.height() - textArea.bottom() - 1, textArea.width(), textArea.height()).contains(ink))
            << scale;
        inkAt[scale] = ink;

        // Unselected, no frame; selected, the frame in the text's colour, half opaque.
        const int frameX = (image.width() - static_cast<int>(shown.visual->effectiveRect().size.width)) / 2;
        const QRgb frameEdge = image.pixel(frameX, image.height() / 2);
        EXPECT_EQ(qAlpha(frameEdge), 0) << scale;
        shown.visual->setSelected(true);
        const QRgb selectedEdge = shown.pixels().pixel(frameX, image.height() / 2);
        EXPECT_EQ(qRed(selectedEdge), 255) << scale;
        EXPECT_NEAR(qAlpha(selectedEdge), 128, 2) << scale;
    }
    // Font size 18 is laid out at 36 at scale 2.
    EXPECT_NEAR(inkAt[2].height(), 2 * inkAt[1].height(), 3);
    EXPECT_NEAR(inkAt[2].width(), 2 * inkAt[1].width(), 3);
}

TEST(VisualTextBox, TheSketchVariantAlwaysDrawsItsFrame)
{
    ShownTextBox shown(1, new ZBVisualSketchTextBox());
    const QImage image = shown.pixels();
    const int frameX = (image.width() - static_cast<int>(shown.visual->effectiveRect().size.width)) / 2;
    EXPECT_EQ(qRed(image.pixel(frameX, image.height() / 2)), 255);
}

// The laid-out text is kept between pictures and laid out again when the text or its colour changes.
TEST(VisualTextBox, KeepsItsTextBetweenPicturesUntilTheTextChanges)
{
    ShownTextBox shown(1);
    const QRect before = redInk(shown.pixels());
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(redInk(shown.pixels()), before) << "the same picture from the kept text";
    shown.box->setUserText(CFSTR("Hi there"));
    const QRect longer = redInk(shown.pixels());
    EXPECT_GT(longer.width(), before.width() + 10);
    shown.box->setUserTextColor(CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(0, 0, 1, 1)).get());
    EXPECT_TRUE(redInk(shown.pixels()).isEmpty()) << "the text in its new colour";
}

class RecordingEditor : public ZBInPlaceTextEditDelegate {
public:
    void startInPlaceEditingObject(ZBVisualTextBox* visual) override { edited = visual; }
    ZBVisualTextBox* edited = nullptr;
};

TEST(VisualTextBox, EditsInPlaceThroughItsDelegateAndTheEditUndoesInOneStep)
{
    ShownTextBox shown(2);
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    undo->setGroupsByEvent(false);
    shown.box->setUndoManager(undo.get());

    shown.visual->mouseDoubleClickAtPoint_withModifierFlags(CGPointMake(0, 0), 0);
    EXPECT_FALSE(shown.visual->isEditing());   // no editor to hand over to

    RecordingEditor editor;
    shown.visual->setInPlaceEditDelegate(&editor);
    shown.visual->mouseDoubleClickAtPoint_withModifierFlags(CGPointMake(0, 0), 0);
    EXPECT_EQ(editor.edited, shown.visual.get());
    EXPECT_TRUE(shown.visual->isEditing());
    const CFRef<CFDictionaryRef> attributes = CFRef<CFDictionaryRef>::adopt(shown.visual->copyTextAttributes());
    EXPECT_NE(CFDictionaryGetValue(attributes.get(), NSForegroundColorAttributeName), nullptr);
    EXPECT_NE(CFDictionaryGetValue(attributes.get(), NSParagraphStyleAttributeName), nullptr);

    undo->beginUndoGrouping();
    shown.visual->setUserText(CFSTR("Hello"));
    undo->endUndoGrouping();
    shown.visual->endEditing();
    EXPECT_FALSE(shown.visual->isEditing());
    EXPECT_EQ(CFStringToUTF8(shown.visual->text()), "Hello");
    undo->undo();
    EXPECT_EQ(CFStringToUTF8(shown.visual->text()), "Hi");
    EXPECT_FALSE(undo->canUndo());

    // A font chosen for the box gives it the font's name and size.
    shown.visual->setGenericFont(NSFont::fontWithName_size(NSSystemFontName(), 30));
    EXPECT_EQ(shown.box->textFontSize(), 30);
    ASSERT_NE(shown.visual->genericFont(), nullptr);
    EXPECT_EQ(shown.visual->genericFont()->pointSize(), 30);
}

}  // namespace
