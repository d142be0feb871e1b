#include "ui/controls/layout_views.h"

#include "ui/controls/popup_button_wx.h"

#include "platform/appkit/views/container_views.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A button of the title with its frame; the container holds it.
NSButton* addButton(NSView* container, CFStringRef title, NSRect frame, NSAutoresizingMaskOptions mask = NSViewNotSizable)
{
    auto* button = new NSButton(frame);
    button->setTitle(title);
    button->setAutoresizingMask(mask);
    container->addSubview(button);
    button->release();
    return button;
}

// The width the title needs in a button.
CGFloat fittedWidth(CFStringRef title)
{
    const auto button = CFRef<NSButton*>::adopt(new NSButton(NSMakeRect(0, 0, 10, 10)));
    button->setTitle(title);
    button->sizeToFit();
    return button->frame().size.width;
}

const CFStringRef kLong = CFSTR("A title much too long for ninety-six points");

}  // namespace

TEST(RowLayout, FixedSubviewsArePackedFromTheLeftAndTheRowTakesTheirWidth)
{
    const auto row = CFRef<ExpandWidthAndPlaceSubviewContinuous_WX*>::adopt(new ExpandWidthAndPlaceSubviewContinuous_WX(NSMakeRect(10, 10, 600, 30)));
    // Added out of order: the row orders by x.
    NSButton* c = addButton(row.get(), CFSTR("C"), NSMakeRect(300, 0, 60, 24));
    NSButton* a = addButton(row.get(), CFSTR("A"), NSMakeRect(0, 0, 80, 24));
    NSButton* b = addButton(row.get(), kLong, NSMakeRect(100, 3, 70, 24));
    row->update_size();
    EXPECT_EQ(a->frame().size.width, 80) << "fits in 96 points: keeps its frame";
    EXPECT_EQ(b->frame().size.width, fittedWidth(kLong)) << "needs more: sized to fit";
    EXPECT_EQ(a->frame().origin.x, 0);
    EXPECT_EQ(b->frame().origin.x, 85);
    EXPECT_EQ(b->frame().origin.y, 3) << "y stays";
    EXPECT_EQ(c->frame().origin.x, 85 + b->frame().size.width + 5);
    EXPECT_EQ(row->frame().size.width, 80 + b->frame().size.width + 60 + 10);
    EXPECT_EQ(row->frame().origin.x, 10);
}

TEST(RowLayout, TheFlexibleSubviewFillsTheRoomBetweenItsNeighbours)
{
    const auto row = CFRef<ExpandWidthAndPlaceSubviewContinuous_WX*>::adopt(new ExpandWidthAndPlaceSubviewContinuous_WX(NSMakeRect(0, 0, 500, 30)));
    row->setAutoresizingMask(NSViewWidthSizable);
    NSButton* left1 = addButton(row.get(), CFSTR("L1"), NSMakeRect(0, 0, 40, 24));
    NSButton* left2 = addButton(row.get(), CFSTR("L2"), NSMakeRect(50, 0, 40, 24));
    auto* field = new NSTextField(NSMakeRect(100, 0, 100, 24));
    field->setAutoresizingMask(NSViewWidthSizable);
    row->addSubview(field);
    field->release();
    NSButton* right1 = addButton(row.get(), CFSTR("R1"), NSMakeRect(300, 0, 40, 24));
    NSButton* right2 = addButton(row.get(), CFSTR("R2"), NSMakeRect(350, 0, 30, 24));
    row->update_size();
    EXPECT_EQ(left1->frame().origin.x, 0);
    EXPECT_EQ(left2->frame().origin.x, 45);
    EXPECT_EQ(right2->frame().origin.x, 500 - 30) << "flush with the right edge";
    EXPECT_EQ(right1->frame().origin.x, 500 - 30 - 5 - 40);
    EXPECT_EQ(field->frame().origin.x, 90);
    EXPECT_EQ(field->frame().origin.x + field->frame().size.width + 5, right1->frame().origin.x);
    EXPECT_EQ(row->frame().size.width, 500) << "a flexible row keeps its width";

    row->setFrameSize(NSMakeSize(100, 30));
    row->update_size();
    EXPECT_EQ(field->frame().size.width, 0) << "never negative in a narrow row";
}

TEST(ColumnLayout, EverySubviewEndsAtTheFurthestRightEdge)
{
    const auto column = CFRef<ExpandWidthAndResizeSubviewWidths_WX*>::adopt(new ExpandWidthAndResizeSubviewWidths_WX(NSMakeRect(100, 0, 400, 60)));
    auto* label = NSTextField::labelWithString(CFSTR("Name"));
    label->setFrameOrigin(NSMakePoint(0, 30));
    column->addSubview(label);
    auto* popUp = new NSPopUpButton(NSMakeRect(20, 0, 50, 24), false);
    popUp->addItemWithTitle(kLong);
    column->addSubview(popUp);
    popUp->release();
    column->update_size();
    const CGFloat edge = popUp->frame().origin.x + popUp->frame().size.width;
    EXPECT_GT(edge, 70) << "the pop-up was sized to fit";
    EXPECT_EQ(label->frame().size.width, edge) << "the label ends where the pop-up does";
    EXPECT_EQ(column->frame().size.width, edge);
    EXPECT_EQ(column->frame().origin.x + column->frame().size.width, 500) << "a fixed right margin keeps the right edge";
}

TEST(ShrinkView, ControlsKeepTheEdgeTheirAlignmentSaysAndTheBoxFitsAroundThem)
{
    const auto box = CFRef<NSBox*>::adopt(new NSBox(NSMakeRect(0, 0, 400, 100)));
    const auto rightLabel = [&](CFStringRef text, CGFloat y) {
        auto* label = NSTextField::labelWithString(text);
        label->setFrame(NSMakeRect(20, y, 200, 20));
        label->setAlignment(NSTextAlignmentRight);
        label->setAutoresizingMask(NSViewMaxXMargin);
        box->addSubview(label);
        return label;
    };
    NSTextField* first = rightLabel(CFSTR("One"), 10);
    NSTextField* second = rightLabel(CFSTR("Two words"), 40);
    NSButton* button = addButton(box.get(), CFSTR("Go"), NSMakeRect(100, 70, 200, 24), NSViewMaxXMargin);
    auto* editable = new NSTextField(NSMakeRect(0, 0, 380, 20));
    editable->setAutoresizingMask(NSViewMaxXMargin);
    box->addSubview(editable);
    editable->release();
    shrink_view(box.get());
    EXPECT_EQ(first->frame().origin.x + first->frame().size.width, 220) << "right aligned: the right edge stays";
    EXPECT_LT(first->frame().size.width, 200);
    EXPECT_EQ(second->frame().origin.x + second->frame().size.width, 220);
    EXPECT_EQ(button->frame().origin.x + button->frame().size.width / 2, 200) << "centred: the centre stays";
    EXPECT_EQ(editable->frame().size.width, 380) << "an editable field is left alone";
    EXPECT_EQ(box->frame().size.width, 380 + 20 + 2 * box->contentViewMargins().width);
}

TEST(OverlapView, AnySubviewOfTheOtherThatMeetsTheView)
{
    NSWindow* window = new NSWindow(400, 300);
    auto* content = new NSView(NSMakeRect(0, 0, 400, 300));
    NSWindow_setContentView(window, content);
    content->release();
    auto* view = new NSView(NSMakeRect(10, 10, 100, 100));
    auto* other = new NSView(NSMakeRect(200, 0, 200, 300));
    content->addSubview(view);
    content->addSubview(other);
    view->release();
    other->release();
    EXPECT_FALSE(overlap_view(view, other)) << "no subviews";
    EXPECT_FALSE(overlap_view(view, nullptr));
    auto* far = new NSView(NSMakeRect(50, 50, 20, 20));
    other->addSubview(far);
    far->release();
    EXPECT_FALSE(overlap_view(view, other)) << "at 250 in the window";
    auto* near = new NSView(NSMakeRect(-150, 50, 60, 20));
    other->addSubview(near);
    near->release();
    EXPECT_TRUE(overlap_view(view, other)) << "at 50 to 110 in the window";
    window->close();
}

TEST(LayoutOrders, LargerXThenWiderFirstAndLargerNumbersFirst)
{
    const auto view = [](NSRect frame) { return CFRef<NSView*>::adopt(new NSView(frame)); };
    EXPECT_EQ(order_views_x(view(NSMakeRect(50, 0, 10, 10)).get(), view(NSMakeRect(20, 0, 90, 10)).get()), -1);
    EXPECT_EQ(order_views_x(view(NSMakeRect(20, 0, 90, 10)).get(), view(NSMakeRect(20, 0, 10, 10)).get()), -1);
    EXPECT_EQ(order_views_x(view(NSMakeRect(20, 0, 10, 10)).get(), view(NSMakeRect(20, 0, 10, 50)).get()), 0);
    const auto number = [](float value) { return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloatType, &value)); };
    EXPECT_EQ(floatSort(number(2.5f).get(), number(1).get()), -1);
    EXPECT_EQ(floatSort(number(1).get(), number(2.5f).get()), 1);
    EXPECT_EQ(floatSort(number(3).get(), number(3).get()), 0);
}

TEST(PopUpButtonSize, AsWideAsTheWidestItemWhileTheSelectionStays)
{
    const auto popUp = CFRef<PopUpButton_WX*>::adopt(new PopUpButton_WX(NSMakeRect(5, 7, 40, 26), false));
    popUp->addItemWithTitle(CFSTR("A"));
    popUp->addItemWithTitle(kLong);
    popUp->selectItemAtIndex(0);
    popUp->update_size();
    const NSRect grown = popUp->frame();
    EXPECT_GT(grown.size.width, fittedWidth(kLong) - 1);
    EXPECT_EQ(grown.origin.x, 5);
    EXPECT_EQ(grown.origin.y, 7);
    EXPECT_EQ(grown.size.height, 26);
    EXPECT_EQ(popUp->indexOfSelectedItem(), 0);
    popUp->update_size();
    EXPECT_EQ(popUp->frame().size.width, grown.size.width) << "a second sizing changes nothing";
}
