// Elements of drawn content in the toolkit's accessibility tree: under their window after its own
// children, with their texts, roles and frames, rebuilt by the window's reader on each read.
#include "platform/appkit/accessibility.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class Accessibility : public testing::Test {
protected:
    void SetUp() override
    {
        window_ = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
        window_->makeKeyAndOrderFront();
        QApplication::processEvents();
    }
    void TearDown() override { window_->close(); }
    QAccessibleInterface* windowInterface() const
    {
        return QAccessible::queryAccessibleInterface(platform::hostWidgetOf(window_));
    }
    NSWindow* window_ = nullptr;
};

CFRef<NSAccessibilityElement*> element(NSAccessibilityRole role, CFStringRef title, CFStringRef identifier = nullptr)
{
    auto made = CFRef<NSAccessibilityElement*>::adopt(new NSAccessibilityElement(role, title));
    made->setIdentifier(identifier);
    return made;
}

TEST_F(Accessibility, ElementsFollowTheWindowsOwnChildren)
{
    QAccessibleInterface* host = windowInterface();
    ASSERT_NE(host, nullptr);
    const int own = host->childCount();

    const auto group = element(NSAccessibilityRole::group, CFSTR("Timeline Group"));
    const auto label = element(NSAccessibilityRole::textField, CFSTR("Timeline Time Label"));
    label->setValue(2.5);
    const auto button = element(NSAccessibilityRole::button, CFSTR("code 001"), CFSTR("1"));
    const double flip = platform::mainScreenHeight();
    button->setFrame(NSMakeRect(150, flip - 140, 40, 18));   // top 122 in the toolkit's coordinates
    group->setChildren({label.get(), button.get()});
    NSWindow_setAccessibilityElements(window_, {group.get()});

    ASSERT_EQ(host->childCount(), own + 1);
    QAccessibleInterface* shownGroup = host->child(own);
    ASSERT_NE(shownGroup, nullptr);
    EXPECT_EQ(host->indexOfChild(shownGroup), own);
    EXPECT_EQ(shownGroup->role(), QAccessible::Grouping);
    EXPECT_EQ(shownGroup->text(QAccessible::Name), "Timeline Group");
    EXPECT_EQ(shownGroup->parent(), host);
    ASSERT_EQ(shownGroup->childCount(), 2);

    QAccessibleInterface* shownLabel = shownGroup->child(0);
    EXPECT_EQ(shownLabel->role(), QAccessible::EditableText);
    EXPECT_EQ(shownLabel->text(QAccessible::Value), "2.5");
    QAccessibleInterface* shownButton = shownGroup->child(1);
    EXPECT_EQ(shownButton->role(), QAccessible::Button);
    EXPECT_EQ(shownButton->text(QAccessible::Name), "code 001");
    EXPECT_EQ(shownButton->text(QAccessible::Description), "1");
    EXPECT_EQ(shownButton->text(QAccessible::Value), "");
    EXPECT_EQ(shownButton->rect(), QRect(150, 122, 40, 18));
    EXPECT_EQ(shownButton->parent(), shownGroup);
    EXPECT_EQ(shownGroup->indexOfChild(shownButton), 1);
    EXPECT_EQ(shownGroup->childAt(160, 130), shownButton);
}

TEST_F(Accessibility, TheReaderRebuildsTheElementsOnEachRead)
{
    int reads = 0;
    NSWindow_setAccessibilityElementsReader(window_, [&reads](NSWindow* window) {
        ++reads;
        std::vector<CFRef<NSAccessibilityElement*>> made;
        std::vector<NSAccessibilityElement*> elements;
        for (int i = 0; i < reads; ++i) {
            made.push_back(element(NSAccessibilityRole::button, CFSTR("row")));
            elements.push_back(made.back().get());
        }
        NSWindow_setAccessibilityElements(window, elements);
    });
    EXPECT_EQ(NSWindow_accessibilityElements(window_).size(), 1u);
    EXPECT_EQ(NSWindow_accessibilityElements(window_).size(), 2u);
    EXPECT_EQ(reads, 2);
    NSWindow_setAccessibilityElementsReader(window_, nullptr);
    EXPECT_EQ(NSWindow_accessibilityElements(window_).size(), 2u) << "without a reader the elements stay";
    EXPECT_EQ(NSWindow_accessibilityElements(nullptr).size(), 0u);
}

}  // namespace
