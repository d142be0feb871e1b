#include "platform/appkit/controls/color_well.h"

#include "platform/appkit/services/bindings.h"
#include "platform/appkit/services/key_value_coding.h"

#include <QApplication>
#include <QColorDialog>

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts the actions it is sent.
class ActionCounter : public NSResponder {
public:
    CFTypeID typeID() const override { return 0x434F554E; }
    bool tryToPerform_with(CFStringRef action, NSObject*) override
    {
        last = CFStringToUTF8(action);
        ++count;
        return true;
    }
    std::string last;
    int count = 0;
};

// The colour dialog behind the panel, as the user sees it.
QColorDialog* shownDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QColorDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

bool isColour(const NSColor* colour, double red, double green, double blue)
{
    const auto near = [](double a, double b) { return a - b < 0.01 && b - a < 0.01; };
    return near(colour->redComponent(), red) && near(colour->greenComponent(), green) && near(colour->blueComponent(), blue);
}

}  // namespace

TEST(ColorWell, APickInThePanelReachesOnlyTheActiveWellItsBindingAndItsTarget)
{
    const auto well = CFRef<NSColorWell*>::adopt(new NSColorWell(NSMakeRect(0, 0, 40, 20)));
    const auto other = CFRef<NSColorWell*>::adopt(new NSColorWell(NSMakeRect(0, 0, 40, 20)));
    const auto model = CFRef<NSColorWell*>::adopt(new NSColorWell(NSMakeRect(0, 0, 40, 20)));
    ActionCounter target;
    well->setTarget(&target);
    well->setAction(CFSTR("colourChosen:"));
    bind_toObject_withKeyPath_options(well.get(), NSValueBinding, model.get(), CFSTR("color"), nullptr);
    well->setColor(NSColor::colorWithDeviceRed_green_blue_alpha(0, 0, 1, 1));
    EXPECT_EQ(target.count, 0);   // set from code: neither sent nor bound back
    EXPECT_TRUE(isColour(model->color(), 0, 0, 0));

    other->activate(true);
    ASSERT_TRUE(well->performClick());
    EXPECT_TRUE(well->isActive());
    EXPECT_FALSE(other->isActive());
    QColorDialog* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->currentColor(), QColor(0, 0, 255));   // the panel opens on the well's colour

    dialog->setCurrentColor(QColor(255, 0, 0));
    EXPECT_TRUE(isColour(well->color(), 1, 0, 0));
    EXPECT_TRUE(isColour(model->color(), 1, 0, 0));
    EXPECT_TRUE(isColour(other->color(), 0, 0, 0));
    EXPECT_EQ(target.count, 1);
    EXPECT_EQ(target.last, "colourChosen:");

    setValue_forKey(model.get(), NSColor::colorWithDeviceRed_green_blue_alpha(0, 1, 0, 1), CFSTR("color"));
    EXPECT_TRUE(isColour(well->color(), 0, 1, 0));   // the model's change shows in the well

    well->deactivate();
    dialog->setCurrentColor(QColor(255, 255, 0));
    EXPECT_TRUE(isColour(well->color(), 0, 1, 0));
    EXPECT_EQ(target.count, 1);
    NSColorPanel::sharedColorPanel()->orderOut();
    EXPECT_FALSE(NSColorPanel::sharedColorPanel()->isVisible());
    unbind(well.get(), NSValueBinding);
}

TEST(ColorWell, AFreedOrDisabledWellTakesNoColour)
{
    auto* freed = new NSColorWell(NSMakeRect(0, 0, 40, 20));
    freed->activate(true);
    freed->release();
    NSColorPanel::sharedColorPanel()->orderFront();
    ASSERT_NE(shownDialog(), nullptr);
    shownDialog()->setCurrentColor(QColor(1, 2, 3));   // no active well any more: nothing happens

    const auto disabled = CFRef<NSColorWell*>::adopt(new NSColorWell(NSMakeRect(0, 0, 40, 20)));
    disabled->setEnabled(false);
    EXPECT_FALSE(disabled->performClick());
    EXPECT_FALSE(disabled->isActive());
    NSColorPanel::sharedColorPanel()->orderOut();
}
