#include "ui/layout_constraints.h"

#include "log_capture.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/views/view.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A panel with a label, a push button, a plain text field, a box and a plain view.
struct Panel {
    NSView content{NSMakeRect(0, 0, 400, 200)};
    NSTextField* label = add(new NSTextField(NSZeroRect), NSMakeRect(10, 10, 100, 20));
    NSButton* button = add(new NSButton(NSMakeRect(0, 10, 80, 28)), NSMakeRect(0, 10, 80, 28));
    NSTextField* field = add(new NSTextField(NSMakeRect(0, 0, 10, 10)), NSMakeRect(20, 50, 100, 22));
    NSBox* box = add(new NSBox(NSZeroRect), NSMakeRect(10, 80, 300, 100));
    NSView* plain = add(new NSView(NSZeroRect), NSMakeRect(5, 5, 40, 40));

    Panel()
    {
        label->setDrawsBackground(false);
        label->setBezeled(false);
    }

    template <typename View>
    View* add(View* view, NSRect frame)
    {
        view->setFrame(frame);
        content.addSubview(view);
        view->release();
        return view;
    }
};

TEST(LayoutConstraints, VisibleEdgesLineUp)
{
    struct Case {
        const char* what;
        std::function<void(Panel&)> apply;
        std::function<NSView*(Panel&)> view;
        NSRect expected;
    };
    const Case cases[] = {
        {"a push button 8 points right of a label's visible edge",
         [](Panel& p) { XBConstrain().leftOf(p.button).toRightOf(p.label).plus(8).apply(); },
         [](Panel& p) { return static_cast<NSView*>(p.button); }, NSMakeRect(109, 10, 80, 28)},
        {"a width copied exactly without insets",
         [](Panel& p) { XBConstrain().widthOf(p.button).toWidthOf(p.box).ignoreInsets().apply(); },
         [](Panel& p) { return static_cast<NSView*>(p.button); }, NSMakeRect(0, 10, 300, 28)},
        {"a field stretched to a box's visible right edge",
         [](Panel& p) { XBConstrain().rightOf(p.field).toRightOf(p.box).byAdjustingSize().apply(); },
         [](Panel& p) { return static_cast<NSView*>(p.field); }, NSMakeRect(20, 50, 287, 22)},
        {"a field moved to end at a value",
         [](Panel& p) { XBConstrain().rightOf(p.field).toValue(150).apply(); },
         [](Panel& p) { return static_cast<NSView*>(p.field); }, NSMakeRect(50, 50, 100, 22)},
        {"a left edge moved with its right edge kept",
         [](Panel& p) { XBConstrain().leftOf(p.field).toValue(60).byAdjustingSize().apply(); },
         [](Panel& p) { return static_cast<NSView*>(p.field); }, NSMakeRect(60, 50, 60, 22)},
        {"a value times a factor", [](Panel& p) { XBConstrain().leftOf(p.plain).toValue(100).times(2).apply(); },
         [](Panel& p) { return p.plain; }, NSMakeRect(200, 5, 40, 40)},
        {"a width below one becomes one", [](Panel& p) { XBConstrain().widthOf(p.plain).toValue(-5).apply(); },
         [](Panel& p) { return p.plain; }, NSMakeRect(5, 5, 1, 40)},
        {"views of a list take the union's edge",
         [](Panel& p) { XBConstrain().leftOf(std::vector<NSView*>{p.plain, nullptr}).toRightOf(std::vector<NSView*>{p.field, p.box}).ignoreInsets().apply(); },
         [](Panel& p) { return p.plain; }, NSMakeRect(310, 5, 40, 40)},
        {"an empty list anchors nothing",
         [](Panel& p) { XBConstrain().leftOf(p.plain).toLeftOf(std::vector<NSView*>{}).apply(); },
         [](Panel& p) { return p.plain; }, NSMakeRect(5, 5, 40, 40)},
    };
    for (const Case& c : cases) {
        Panel panel;
        LogCapture log;
        c.apply(panel);
        EXPECT_EQ(c.view(panel)->frame(), c.expected) << c.what;
        EXPECT_EQ(log.text(), "") << c.what;
    }
}

TEST(LayoutConstraints, ConstraintsNotSetProperlyAreLogged)
{
    Panel panel;
    struct Case {
        const char* what;
        XBConstrain constraint;
        const char* logged;
    };
    const Case cases[] = {
        {"no constrained view", XBConstrain().toRightOf(panel.label), "Views were not set properly"},
        {"a null constrained view", XBConstrain().leftOf(static_cast<NSView*>(nullptr)).toValue(3), "Views were not set properly"},
        {"no anchor", XBConstrain().leftOf(panel.plain), "Views were not set properly"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        c.constraint.apply();
        EXPECT_NE(log.text().find(c.logged), std::string::npos) << c.what << ": " << log.text();
    }
    EXPECT_EQ(panel.plain->frame(), NSMakeRect(5, 5, 40, 40));
}

TEST(LayoutConstraints, MarginsByKindOfView)
{
    Panel panel;
    auto* check = new NSButton(NSZeroRect);
    check->setButtonType(NSButtonTypeSwitch);
    struct Case {
        const char* what;
        const NSView* view;
        float sides;
    };
    const Case cases[] = {
        {"label", panel.label, 3}, {"push button", panel.button, 6}, {"check box", check, 2},
        {"text field", panel.field, 0}, {"box", panel.box, 3},        {"plain view", panel.plain, 0},
    };
    for (const Case& c : cases) {
        const XBInsets insets = __XBGetInsetsForView(c.view);
        EXPECT_EQ(insets.left, c.sides) << c.what;
        EXPECT_EQ(insets.right, c.sides) << c.what;
    }
    EXPECT_EQ(__XBConstrainGetButtonType(check), 3u);
    EXPECT_EQ(__XBConstrainGetButtonType(panel.button), 7u);
    check->release();

    LogCapture log;
    EXPECT_FALSE(XBConstraintAttrOfRect(NSMakeRect(1, 2, 3, 4), 9));
    EXPECT_NE(log.text().find("Unhandled XBConstraintAttr value: 9"), std::string::npos);
    EXPECT_EQ(XBConstraintAttrOfRect(NSMakeRect(1, 2, 3, 4), kXBConstraintAttrCenterY), 4.0f);
}

}  // namespace
