// The cell of a link between code buttons: hit tests on the drawn line and arrow head, its
// drawing rectangle, and its ends and style following the buttons and the link's type.
#include "codewindow/code_button.h"
#include "codewindow/code_link_cell.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/cf.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

template <typename T>
CFRef<T> adopt(T object)
{
    return CFRef<T>::adopt(object);
}

CFRef<CWButton*> buttonAt(CGFloat x, CGFloat y)
{
    auto button = adopt(CWButton::init());
    button->setP_frame(CGRectMake(x, y, 40, 20));
    return button;
}

class CodeLinkCellTest : public ::testing::Test {
protected:
    // A link of the type from a button centred at (20, 50) to one centred at (220, 50).
    CFRef<CodeButtonLinkCell_XB*> cellFor(CWLinkType type)
    {
        link = adopt(CWLink::init());
        link->setType(type);
        link->setFromButton(from.get());
        link->setToButton(to.get());
        return adopt(CodeButtonLinkCell_XB::initWithObjectValue_controlView(link.get(), &view));
    }

    NSView view{NSMakeRect(0, 0, 300, 200)};
    CFRef<CWButton*> from = buttonAt(0, 40);
    CFRef<CWButton*> to = buttonAt(200, 40);
    CFRef<CWLink*> link;
};

TEST_F(CodeLinkCellTest, NeedsALinkAndAView)
{
    auto someLink = adopt(CWLink::init());
    EXPECT_EQ(CodeButtonLinkCell_XB::initWithObjectValue_controlView(someLink.get(), nullptr), nullptr);
    EXPECT_EQ(CodeButtonLinkCell_XB::initWithObjectValue_controlView(nullptr, &view), nullptr);
    EXPECT_EQ(CodeButtonLinkCell_XB::initWithObjectValue_controlView(from.get(), &view), nullptr);
    EXPECT_EQ(CodeButtonLinkCell_XB::init(), nullptr);
}

TEST_F(CodeLinkCellTest, HitTests)
{
    struct Case {
        const char* name;
        CWLinkType type;
        NSPoint point;
        bool hit;
        float distance;
    };
    // The line runs along y = 50 from x 20 to 220; the arrow head's base is at x 114, its point at 126.
    const std::vector<Case> cases = {
        {"3 points above the middle", CWLinkType_Exclusive, {60, 53}, true, 3},
        {"5 points away is not a hit", CWLinkType_Exclusive, {60, 55}, false, 0},
        {"beyond the end", CWLinkType_Exclusive, {226, 50}, false, 0},
        {"near the end", CWLinkType_Activation, {223, 50}, true, 3},
        {"inside the arrow head, farther than 5 from the line", CWLinkType_Activation, {115, 55.3}, true, 0},
        {"the same point beside an exclusive link", CWLinkType_Exclusive, {115, 55.3}, false, 0},
        {"inside a deactivation link's arrow head", CWLinkType_Deactivation, {115, 44.7}, true, 0},
        {"outside the arrow head", CWLinkType_Activation, {125, 55.3}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = cellFor(c.type);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->f_hitTestAtPoint(c.point), c.hit);
        float distance = -1;
        EXPECT_EQ(cell->cellType()->f_hitTestAtPoint_distance(c.point, &distance), c.hit);
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-4);
        }
        EXPECT_FALSE(cell->f_hitTestWithRect(NSMakeRect(0, 0, 300, 200)));
    }
}

TEST_F(CodeLinkCellTest, DrawingRectGrowsWhileSelected)
{
    auto cell = cellFor(CWLinkType_Exclusive);
    EXPECT_EQ(cell->p_drawingRect(), NSMakeRect(18, 48, 204, 4));
    cell->setHighlighted(true);
    EXPECT_EQ(cell->p_drawingRect(), NSMakeRect(13, 43, 214, 14));
    auto arrow = cellFor(CWLinkType_Activation);
    EXPECT_EQ(arrow->p_drawingRect(), NSMakeRect(18, 44, 204, 12));   // the arrow head is 12 points wide
}

TEST_F(CodeLinkCellTest, EndsFollowTheButtons)
{
    auto cell = cellFor(CWLinkType_Exclusive);
    to->setP_frame(CGRectMake(200, 140, 40, 20));
    EXPECT_EQ(cell->p_toPoint(), NSMakePoint(220, 150));
    EXPECT_EQ(cell->cellType()->p_toPoint(), NSMakePoint(220, 150));
    EXPECT_TRUE(cell->f_hitTestAtPoint(NSMakePoint(120, 100)));
    EXPECT_FALSE(cell->f_hitTestAtPoint(NSMakePoint(120, 50)));

    auto other = buttonAt(0, 140);   // replacing a button moves the end to the new one
    link->setToButton(other.get());
    EXPECT_EQ(cell->cellType()->p_toPoint(), NSMakePoint(20, 150));
}

TEST_F(CodeLinkCellTest, StyleFollowsTheTypes)
{
    auto cell = cellFor(CWLinkType_Exclusive);
    const auto exclusive = [&] { return dynamic_cast<const CodeButtonExclusiveLinkCellType_XB*>(cell->cellType()); };
    ASSERT_TRUE(exclusive());
    EXPECT_FALSE(exclusive()->p_isAttachedToLabel());
    to->setP_codeButtonType(CWButtonType_Label);
    EXPECT_TRUE(exclusive()->p_isAttachedToLabel());
    to->setP_codeButtonType(CWButtonType_Code);
    EXPECT_FALSE(exclusive()->p_isAttachedToLabel());

    link->setType(CWLinkType_Deactivation);
    EXPECT_EQ(cell->cellType()->p_linkType(), CWLinkType_Deactivation);
    EXPECT_EQ(cell->cellType()->p_toPoint(), NSMakePoint(220, 50));
}

TEST_F(CodeLinkCellTest, FloatingEndOfALinkBeingDrawn)
{
    link = adopt(CWLink::init());
    link->setFromButton(from.get());
    auto cell = adopt(CodeButtonLinkCell_XB::initWithObjectValue_controlView(link.get(), &view));
    cell->setP_floatingToPoint(NSMakePoint(120, 150));
    EXPECT_EQ(cell->p_toPoint(), NSMakePoint(120, 150));
    EXPECT_TRUE(cell->f_hitTestAtPoint(NSMakePoint(70, 100)));

    link->setToButton(to.get());   // reaching a button: the end is the button's
    cell->setP_floatingToPoint(NSMakePoint(0, 0));
    EXPECT_EQ(cell->cellType()->p_toPoint(), NSMakePoint(220, 50));
}

}  // namespace
