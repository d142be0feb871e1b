// The button area bound to two array controllers: cells follow the arrays, the selection stays in
// step both ways, drawing and hit order with and without a highlighter, reordering and shifting,
// the frame inside a scroll view, and the pixels of a drawn area.
#include "codewindow/code_area_control.h"

#include "platform/appkit/services/array_controller.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/geometry_dictionary.h"
#include "platform/appkit/graphics.h"
#include "platform/cf/cf.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

template <typename T>
CFRef<T> adopt(T object)
{
    return CFRef<T>::adopt(object);
}

CFRef<CFArrayRef> arrayOf(std::vector<const void*> values)
{
    return adopt(CFArrayCreate(nullptr, values.data(), CFIndex(values.size()), &kCFTypeArrayCallBacks));
}

CFRef<NSIndexSet*> indexes(std::vector<NSUInteger> values) { return adopt(new NSIndexSet(std::move(values))); }

CFRef<CWButton*> buttonAt(CGFloat x, CGFloat y, CGFloat width = 60, CGFloat height = 30)
{
    auto button = adopt(CWButton::init());
    button->setP_frame(CGRectMake(x, y, width, height));
    return button;
}

CFRef<CWLink*> link(CWButton* from, CWButton* to, CWLinkType type = CWLinkType_Activation)
{
    auto made = adopt(CWLink::init());
    made->setFromButton(from);
    made->setToButton(to);
    made->setType(type);
    return made;
}

class CodeArea : public testing::Test {
protected:
    CodeArea()
    {
        buttonController->setAvoidsEmptySelection(false);
        linkController->setAvoidsEmptySelection(false);
        area->bind_toObject_withKeyPath_options(CFSTR("p_codeButtons"), buttonController.get(), CFSTR("arrangedObjects"), nullptr);
        area->bind_toObject_withKeyPath_options(CFSTR("p_codeButtonSelectionIndexes"), buttonController.get(),
                                                CFSTR("selectionIndexes"), nullptr);
        area->bind_toObject_withKeyPath_options(CFSTR("p_buttonLinks"), linkController.get(), CFSTR("arrangedObjects"), nullptr);
        area->bind_toObject_withKeyPath_options(CFSTR("p_buttonLinkSelectionIndexes"), linkController.get(),
                                                CFSTR("selectionIndexes"), nullptr);
    }

    void setButtons(std::vector<const void*> buttons) { buttonController->setContent(arrayOf(std::move(buttons))); }
    void setLinks(std::vector<const void*> links) { linkController->setContent(arrayOf(std::move(links))); }
    bool highlighted(const NSObject* object) const
    {
        CodeAreaControlCell_XB* cell = area->prv_cellForObject(object);
        return cell && cell->isHighlighted();
    }
    const NSObject* objectAtPoint(CGFloat x, CGFloat y) const
    {
        CodeAreaControlCell_XB* cell = area->prv_cellAtPoint(NSMakePoint(x, y));
        return cell ? cell->objectValue() : nullptr;
    }
    std::vector<const void*> buttonOrder() const { return buttonController->arrangedObjects()->values(); }

    CFRef<NSArrayController*> buttonController = adopt(new NSArrayController);
    CFRef<NSArrayController*> linkController = adopt(new NSArrayController);
    CFRef<CodeAreaControl_XB*> area = adopt(new CodeAreaControl_XB);
};

TEST_F(CodeArea, CellsAreMadeAndDroppedAsTheArraysChange)
{
    auto a = buttonAt(10, 10), b = buttonAt(100, 10), c = buttonAt(10, 100);
    auto ab = link(a, b), bc = link(b, c), ca = link(c, a);
    setButtons({a.get(), b.get(), c.get()});
    setLinks({ab.get(), bc.get(), ca.get()});
    EXPECT_EQ(area->prv_allCells().size(), 6u);
    EXPECT_TRUE(area->prv_objectExists(bc.get()));

    // An equal link that is not the shown one has no cell, and replacing the shown one by it
    // gives it a cell of its own.
    auto equalToAb = link(a, b);
    ASSERT_TRUE(equalToAb->isEqual(ab.get()));
    EXPECT_EQ(area->prv_cellForObject(equalToAb.get()), nullptr);
    setLinks({equalToAb.get(), bc.get(), ca.get()});
    EXPECT_NE(area->prv_cellForObject(equalToAb.get()), nullptr);
    EXPECT_EQ(area->prv_cellForObject(ab.get()), nullptr);

    // Removing a button through the bindings removes every link from or to it, selected or not.
    area->prv_removeObjectsViaBindings(arrayOf({b.get()}));
    EXPECT_EQ(buttonOrder(), (std::vector<const void*>{a.get(), c.get()}));
    EXPECT_EQ(linkController->content()->values(), (std::vector<const void*>{ca.get()}));
    EXPECT_FALSE(area->prv_objectExists(b.get()));
    EXPECT_FALSE(area->prv_objectExists(bc.get()));

    // Buttons added through the bindings get their cells from the controller.
    auto d = buttonAt(200, 200);
    area->prv_addObjectsViaBindings(arrayOf({d.get()}));
    EXPECT_TRUE(area->prv_objectExists(d.get()));

    // An empty button list empties the view, links included.
    area->prv_selectSingleCell(area->prv_cellForObject(a.get()));
    setButtons({});
    EXPECT_TRUE(area->prv_allCells().empty());
}

TEST_F(CodeArea, SelectionStaysInStepBothWays)
{
    auto a = buttonAt(10, 10), b = buttonAt(100, 10), c = buttonAt(10, 100);
    auto ab = link(a, b);
    setButtons({a.get(), b.get(), c.get()});
    setLinks({ab.get()});

    buttonController->setSelectionIndexes(indexes({0, 2}));
    EXPECT_TRUE(highlighted(a.get()));
    EXPECT_FALSE(highlighted(b.get()));
    EXPECT_TRUE(highlighted(c.get()));

    area->prv_selectSingleCell(area->prv_cellForObject(b.get()));
    area->prv_propagateSelectionForAllObjects();
    EXPECT_EQ(buttonController->selectionIndexes()->indexes(), std::vector<NSUInteger>{1});

    // With no link shown, propagating leaves the link controller alone.
    linkController->setSelectionIndexes(indexes({0}));
    setLinks({});
    linkController->setContent(arrayOf({ab.get()}));
    area->prv_removeObjects(arrayOf({ab.get()}));
    linkController->setSelectionIndexes(indexes({0}));
    area->prv_propagateSelectionForAllObjects();
    EXPECT_EQ(linkController->selectionIndexes()->indexes(), std::vector<NSUInteger>{0});

    // Entering coding deselects everything; while coding, the controller's selection leaves the
    // highlights as they are.
    area->setP_isCoding(true);
    EXPECT_FALSE(highlighted(b.get()));
    area->prv_selectSingleCell(area->prv_cellForObject(b.get()));
    buttonController->setSelectionIndexes(indexes({0}));
    EXPECT_TRUE(highlighted(b.get()));
    EXPECT_FALSE(highlighted(a.get()));
}

TEST_F(CodeArea, HitsGoToWhatIsDrawnLast)
{
    auto left = buttonAt(0, 0, 40, 40), right = buttonAt(200, 0, 40, 40);
    auto under = buttonAt(100, 100), over = buttonAt(120, 110);
    auto activation = link(left.get(), right.get()), exclusive = link(right.get(), left.get(), CWLinkType_Exclusive);
    setButtons({left.get(), right.get(), under.get(), over.get()});
    setLinks({activation.get()});

    // Without a highlighter links lie under the buttons, later buttons over earlier ones.
    EXPECT_EQ(objectAtPoint(20, 20), left.get());
    EXPECT_EQ(objectAtPoint(125, 115), over.get());
    EXPECT_EQ(objectAtPoint(105, 105), under.get());
    EXPECT_EQ(objectAtPoint(500, 500), nullptr);

    // A link highlighter without a previous highlighter leaves out the links of other types.
    auto highlighter = adopt(new ButtonLinkHighlighter_XB);
    highlighter->setP_linkType(CWLinkType_Exclusive);
    highlighter->setP_buttons(arrayOf({left.get()}));
    setLinks({activation.get(), exclusive.get()});
    area->setP_highlighter(highlighter.get());
    const std::vector<const NSObject*> order = area->prv_orderedCellsWithHighlightMarker();
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order[4], CELL_HIGHLIGHT_MARKER_XB);
    EXPECT_EQ(static_cast<const CodeAreaControlCell_XB*>(order[5])->objectValue(), exclusive.get());
}

TEST(CodeAreaIndexBlocks, MoveIndexesAsTheMenuCommandsSay)
{
    using Block = std::vector<NSUInteger> (*)(const std::vector<NSUInteger>&, NSUInteger);
    struct Case {
        const char* name;
        Block block;
        std::vector<NSUInteger> indexes;
        std::vector<NSUInteger> moved;
    };
    const Case cases[] = {
        {"to front", &CodeAreaControl_XB::toFrontIndexAdjustingBlock, {0, 2}, {4, 5}},
        {"to back", &CodeAreaControl_XB::toBackIndexAdjustingBlock, {3, 5}, {0, 1}},
        {"forwards, top two stay", &CodeAreaControl_XB::forwardsIndexAdjustingBlock, {1, 4, 5}, {5, 4, 2}},
        {"forwards at the top", &CodeAreaControl_XB::forwardsIndexAdjustingBlock, {4, 5}, {5, 4}},
        {"backwards, bottom stays", &CodeAreaControl_XB::backwardsIndexAdjustingBlock, {0, 3}, {0, 2}},
        {"backwards at the bottom", &CodeAreaControl_XB::backwardsIndexAdjustingBlock, {0, 1}, {0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.block(c.indexes, 6), c.moved) << c.name;
}

TEST_F(CodeArea, ReorderingKeepsTheCellsAndMovesTheSelection)
{
    auto a = buttonAt(0, 0), b = buttonAt(0, 50), c = buttonAt(0, 100);
    setButtons({a.get(), b.get(), c.get()});
    CodeAreaControlCell_XB* cellOfA = area->prv_cellForObject(a.get());
    buttonController->setSelectionIndexes(indexes({0}));

    area->prv_moveSelectedButtonsWithIndexAdjustingBlock(&CodeAreaControl_XB::forwardsIndexAdjustingBlock);
    EXPECT_EQ(buttonOrder(), (std::vector<const void*>{b.get(), a.get(), c.get()}));
    EXPECT_EQ(area->prv_cellForObject(a.get()), cellOfA);
    EXPECT_EQ(buttonController->selectionIndexes()->indexes(), std::vector<NSUInteger>{1});
    EXPECT_TRUE(highlighted(a.get()));

    // Moving one button to the back keeps the selection on the button it was on.
    area->prv_moveButton_toFrontOrBack(c.get(), false);
    EXPECT_EQ(buttonOrder(), (std::vector<const void*>{c.get(), b.get(), a.get()}));
    EXPECT_EQ(buttonController->selectionIndexes()->indexes(), std::vector<NSUInteger>{2});
    EXPECT_EQ(area->prv_allCells().size(), 3u);

    // A selection already at the top does not move and marks nothing dirty.
    area->setNeedsDisplay(false);
    area->prv_moveSelectedButtonsWithIndexAdjustingBlock(&CodeAreaControl_XB::forwardsIndexAdjustingBlock);
    EXPECT_EQ(buttonOrder(), (std::vector<const void*>{c.get(), b.get(), a.get()}));
    EXPECT_FALSE(area->needsDisplay());
}

TEST_F(CodeArea, BoundsTrackingAreaIsRemadeOnlyWhenTheBoundsChange)
{
    area->updateTrackingAreas();
    ASSERT_EQ(area->trackingAreas().size(), 1u);
    const NSTrackingArea* first = area->trackingAreas().front().get();
    area->updateTrackingAreas();
    ASSERT_EQ(area->trackingAreas().size(), 1u);
    EXPECT_EQ(area->trackingAreas().front().get(), first);
    area->setFrameSize(NSMakeSize(400, 400));
    area->updateTrackingAreas();
    ASSERT_EQ(area->trackingAreas().size(), 1u);
    EXPECT_EQ(area->trackingAreas().front()->rect(), NSMakeRect(0, 0, 400, 400));
    EXPECT_EQ(area->trackingAreas().front()->options(), NSTrackingMouseEnteredAndExited | NSTrackingActiveAlways);
}

class CodeAreaInScrollView : public CodeArea {
protected:
    CodeAreaInScrollView()
    {
        scrollView->setDocumentView(area.get());
        area->setFrame(NSMakeRect(0, 0, 200, 150));
    }
    CFRef<NSScrollView*> scrollView = adopt(new NSScrollView(NSMakeRect(0, 0, 200, 150)));
};

TEST_F(CodeAreaInScrollView, FrameHoldsEveryButtonAndWhatIsShown)
{
    auto near = buttonAt(10, 10), far = buttonAt(300, 400);
    setButtons({near.get(), far.get()});
    const NSRect farRect = area->prv_cellForObject(far.get())->p_drawingRect();
    EXPECT_EQ(area->frame(), NSMakeRect(0, 0, farRect.origin.x + farRect.size.width, farRect.origin.y + farRect.size.height));

    // Removing the far button shrinks the view back to the visible rectangle.
    setButtons({near.get()});
    EXPECT_EQ(area->frame(), NSMakeRect(0, 0, 200, 150));

    // A button moved outwards grows the view at once.
    near->setP_frame(CGRectMake(10, 300, 60, 30));
    EXPECT_GE(area->frame().size.height, 330);
    near->setP_frame(CGRectMake(10, 10, 60, 30));
    EXPECT_EQ(area->frame(), NSMakeRect(0, 0, 200, 150));

    // Shifting the leftmost button so that its drawing rectangle would start at x = -5 moves
    // every button 5 points right again, and scrolls so that the content stays put on screen.
    auto other = buttonAt(50, 50);
    setButtons({near.get(), other.get()});
    const CGFloat drawingX = area->prv_cellForObject(near.get())->p_drawingRect().origin.x;
    buttonController->setSelectionIndexes(indexes({0}));
    area->prv_shiftSelectedButtonsBySize(NSMakeSize(-drawingX - 5, 0));
    EXPECT_EQ(area->prv_cellForObject(near.get())->p_drawingRect().origin.x, 0);
    EXPECT_EQ(other->p_frame().origin.x, 55);
    EXPECT_EQ(scrollView->documentVisibleRect().origin.x, 5);
}

// The area drawn into a bitmap as a flipped view paints, for the screen or for print.
class CodeAreaDrawing : public CodeArea {
protected:
    CodeAreaDrawing()
    {
        area->setFrame(NSMakeRect(0, 0, kWidth, kHeight));
        area->setBackgroundColor(NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1));
    }
    void draw(bool printing)
    {
        CGContextRef bitmap = CGBitmapContextCreate(kWidth, kHeight);
        CGContextTranslateCTM(bitmap, 0, kHeight);
        CGContextScaleCTM(bitmap, 1, -1);
        NSGraphicsContext* context = printing ? NSGraphicsContext::printingContextWithCGContext_flipped(bitmap, true)
                                              : NSGraphicsContext::graphicsContextWithCGContext_flipped(bitmap, true);
        NSGraphicsContext::saveGraphicsState();
        NSGraphicsContext::setCurrentContext(context);
        area->drawRect(area->bounds());
        NSGraphicsContext::restoreGraphicsState();
        auto image = adopt(CGBitmapContextCreateImage(bitmap));
        pixels = adopt(platform::newPremultipliedRGBAOfImage(image.get()));
        CGContextRelease(bitmap);
    }
    // Red, green and blue of the pixel at (x, y), y down from the top.
    std::vector<int> rgb(int x, int y) const
    {
        const UInt8* p = CFDataGetBytePtr(pixels.get()) + (y * kWidth + x) * 4;
        return {p[0], p[1], p[2]};
    }

    static constexpr int kWidth = 300;
    static constexpr int kHeight = 200;
    CFRef<CFDataRef> pixels;
};

const std::vector<int> kRed{255, 0, 0};

TEST_F(CodeAreaDrawing, BackgroundAndButtonsAreDrawnWhereTheyBelong)
{
    auto button = buttonAt(40, 50, 100, 60);
    auto blue = adopt(CGColorCreateGenericRGB(0, 0, 1, 1));
    button->setP_backgroundCGColor(blue.get());
    setButtons({button.get()});
    draw(false);
    EXPECT_EQ(rgb(250, 180), kRed);
    EXPECT_EQ(rgb(20, 20), kRed);
    EXPECT_NE(rgb(90, 80), kRed) << "the button's middle, y down from the top";
    EXPECT_EQ(rgb(90, kHeight - 80), kRed) << "not drawn upside down";
}

TEST_F(CodeAreaDrawing, RubberBandAndDisabledVeilOnScreenOnly)
{
    auto band = adopt(CGRectCreateDictionaryRepresentation(CGRectMake(200, 150, -100, -100)));
    area->setTempVar(TEMP_VAR_DENORMALISED_SELECTION_RECT_XB, band.get());
    draw(false);
    EXPECT_NE(rgb(150, 100), kRed);
    EXPECT_EQ(rgb(250, 100), kRed);
    draw(true);
    EXPECT_EQ(rgb(150, 100), kRed);

    area->setTempVar(TEMP_VAR_DENORMALISED_SELECTION_RECT_XB, nullptr);
    area->setEnabled(false);
    draw(false);
    EXPECT_NE(rgb(250, 100), kRed);
    draw(true);
    EXPECT_EQ(rgb(250, 100), kRed);
}

TEST_F(CodeAreaDrawing, FitImageIsAnchoredTopLeft)
{
    std::vector<UInt8> green(40 * 10 * 4);
    for (std::size_t i = 0; i < green.size(); i += 4) {
        green[i + 1] = 255;
        green[i + 3] = 255;
    }
    auto bytes = adopt(CFDataCreate(nullptr, green.data(), CFIndex(green.size())));
    auto image = adopt(platform::newImageWithPremultipliedRGBA(40, 10, bytes.get()));
    area->setBackgroundImage(image.get());
    area->setBackgroundImageFillType(1);
    draw(false);
    // 40 × 10 in 300 × 200 is scaled by 7.5 to 300 × 75 at the top.
    EXPECT_EQ(rgb(150, 70), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(rgb(150, 80), kRed);
}

}  // namespace
