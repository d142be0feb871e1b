// Preparing the controls of the Carbon-style windows: options, translated texts, one-line sizes,
// placement beside neighbours and across the window and the digits-only filter.
#include "core/text/translation.h"
#include "settings/control_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr OSType kSig = 0x74657374;   // 'test'

std::string utf8(CFStringRef text)
{
    char buffer[256] = {};
    if (text)
        CFStringGetCString(text, buffer, sizeof buffer, kCFStringEncodingUTF8);
    return buffer;
}

class ControlLayout : public testing::Test {
protected:
    ControlLayout()
    {
        const Rect bounds{0, 0, 300, 600};
        EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &window_), noErr);
        root_ = HIViewGetRoot(window_);
    }
    ~ControlLayout() override
    {
        HIViewDisposeRoot(window_);
        DisposeWindow(window_);
        gLANGUAGE = kLanguageEnglish;
    }
    HIViewRef add(HIViewKind kind, SInt32 id, HIRect frame = {10, 10, 200, 20})
    {
        return root_->addSubview(kind, ControlID{kSig, id}, frame);
    }

    WindowRef window_ = nullptr;
    HIViewRef root_ = nullptr;
};

}  // namespace

TEST_F(ControlLayout, OptionsSetTheStateAndEvenIncorrectOnesStillSetValueTextSizeAndPlace)
{
    struct Case {
        UInt32 options;
        bool startsShown;   // and enabled
        bool visible;
        bool enabled;
        bool filtered;
    };
    for (const Case& c : {Case{24, false, true, true, false}, Case{160, true, true, false, false},
                          Case{192, true, false, false, false}, Case{288, true, true, true, true},
                          Case{3, true, true, true, false}}) {
        const auto id = static_cast<SInt32>(c.options);
        HIViewRef box = add(HIViewKind::checkBox, id);
        box->setVisible(c.startsShown);
        box->setEnabled(c.startsShown);
        EXPECT_EQ(Initialize_HIView_Element({kSig, id}, {}, {}, window_, 1, 1, CFSTR("Loop"), c.options), noErr);
        EXPECT_EQ(box->isVisible(), c.visible) << c.options;
        EXPECT_EQ(box->isEnabled(), c.enabled) << c.options;
        EXPECT_EQ(box->keyFilter() != nullptr, c.filtered) << c.options;
        EXPECT_EQ(box->value(), 1);
        EXPECT_EQ(utf8(box->title()), "Loop");
    }
    EXPECT_EQ(Initialize_HIView_Element({kSig, 999}, {}, {}, window_, 1, -1, nullptr, 0), errUnknownControl);
}

TEST_F(ControlLayout, TextsFitOneLineAndNeighboursSit20PointsApart)
{
    HIViewRef label = add(HIViewKind::staticText, 1);
    HIViewRef word = add(HIViewKind::staticText, 2);
    HIViewRef box = add(HIViewKind::checkBox, 3);
    HIViewRef field = add(HIViewKind::editText, 4, {0, 40, 80, 20});
    HIViewRef button = add(HIViewKind::pushButton, 5, {500, 40, 80, 20});
    ASSERT_EQ(Initialize_HIView_Element({kSig, 1}, {}, {}, window_, 1, -1, CFSTR("Frames per second"), 0), noErr);
    const double oneLineWidth = label->frame().width;
    EXPECT_LT(oneLineWidth, 999);
    EXPECT_GT(oneLineWidth, 20);
    HIRect narrower = label->frame();
    narrower.width -= 1;
    label->setFrame(narrower);
    EXPECT_GT(label->optimalBounds().height, label->frame().height);   // one point less wraps

    ASSERT_EQ(Initialize_HIView_Element({kSig, 2}, {}, {}, window_, 1, -1, CFSTR("Seconds"), 0), noErr);
    EXPECT_EQ(word->frame().width, 1000);   // a text that never wraps
    ASSERT_EQ(Initialize_HIView_Element({kSig, 3}, {}, {}, window_, 1, -1, nullptr, 0), noErr);
    EXPECT_EQ(box->frame().width, 15);

    ASSERT_EQ(Initialize_HIView_Element({kSig, 4}, {kSig, 1}, {}, window_, 1, 0, nullptr, 32), noErr);
    EXPECT_EQ(field->frame().x, label->frame().x + label->frame().width + 20);
    EXPECT_EQ(field->frame().width, 80);   // not resized
    ASSERT_EQ(Initialize_HIView_Element({kSig, 4}, {}, {kSig, 5}, window_, 1, 0, nullptr, 32), noErr);
    EXPECT_EQ(field->frame().x + field->frame().width, button->frame().x - 20);
    ASSERT_EQ(Initialize_HIView_Element({kSig, 5}, {}, {}, window_, 2, -1, CFSTR("OK"), 0), noErr);
    EXPECT_NEAR(button->frame().x + button->frame().width / 2, 300, 0.5);
    EXPECT_EQ(Initialize_HIView_Element({kSig, 4}, {kSig, 77}, {}, window_, 1, 0, nullptr, 32), errUnknownControl);
}

TEST_F(ControlLayout, DigitsBackspaceAndArrowsPassTheNumbersOnlyFilter)
{
    for (SInt16 c : std::initializer_list<SInt16>{'0', '9', 8, 28, 31})
        EXPECT_TRUE(Preferences_numbersOnlyKeyFilter(nullptr, 0, c, 0)) << c;
    for (SInt16 c : std::initializer_list<SInt16>{'a', '-', '.', 27, 32})
        EXPECT_FALSE(Preferences_numbersOnlyKeyFilter(nullptr, 0, c, 0)) << c;
}
