// A shown text view: a new text replaces what is on screen without counting as the user's edit,
// and the selection goes to and from the screen, also when set before the view is shown.
#include "platform/appkit/text/text_view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTextBrowser>
#include <QTextCursor>

#include <string>
#include <vector>

namespace {

class TextViewTest : public testing::Test {
protected:
    TextViewTest()
    {
        window_ = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
        view_ = CFRef<NSTextView*>::adopt(new NSTextView(NSMakeRect(0, 0, 300, 200)));
        view_->setString(CFSTR("Shot\nPass\nGoal"));
        view_->setTextDidChange([this] { ++edits_; });
    }
    ~TextViewTest() override { window_->close(); }

    QTextBrowser* show()
    {
        NSWindow_setContentView(window_, view_.get());
        window_->orderFront();
        return qobject_cast<QTextBrowser*>(view_->widget_());
    }

    NSAutoreleasePool pool_;
    NSWindow* window_ = nullptr;
    CFRef<NSTextView*> view_;
    int edits_ = 0;
};

}  // namespace

TEST_F(TextViewTest, ANewTextReplacesTheShownOneWithoutCountingAsAnEdit)
{
    QTextBrowser* shown = show();
    ASSERT_NE(shown, nullptr);
    view_->setString(CFSTR("Corner\nFree kick"));
    EXPECT_EQ(shown->toPlainText().toStdString(), "Corner\nFree kick");
    EXPECT_EQ(CFStringToUTF8(view_->string()), "Corner\nFree kick");
    EXPECT_EQ(edits_, 0);
    shown->insertPlainText(QStringLiteral("x"));
    EXPECT_EQ(edits_, 1) << "the user's typing still counts";
}

TEST_F(TextViewTest, TheSelectionIsKeptWithinTheTextAndReachesTheScreen)
{
    view_->setSelectedRange(CFRangeMake(5, 4));   // set while not shown
    QTextBrowser* shown = show();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->textCursor().selectedText().toStdString(), "Pass");
    struct Case {
        CFRange asked;
        CFRange kept;
    };
    for (const Case& c : {Case{{10, 100}, {10, 4}}, Case{{-3, 2}, {0, 2}}, Case{{40, 1}, {14, 0}}, Case{{2, -1}, {2, 0}}}) {
        view_->setSelectedRange(c.asked);
        const CFRange kept = view_->selectedRange();
        EXPECT_EQ(kept.location, c.kept.location) << c.asked.location;
        EXPECT_EQ(kept.length, c.kept.length) << c.asked.location;
    }
    QTextCursor cursor = shown->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    shown->setTextCursor(cursor);
    EXPECT_EQ(view_->selectedRange().location, 0);
    EXPECT_EQ(view_->selectedRange().length, 4);
}

// A click tells the index clicked; a double click, Option held, tells only that, also at its release,
// so that what it opens is not closed again as by a single click.
TEST_F(TextViewTest, ADoubleClickIsNoSingleClickAtItsRelease)
{
    std::vector<CFIndex> clicks;
    int optionDoubleClicks = 0;
    view_->setClickAtIndex([&clicks](CFIndex index) { clicks.push_back(index); });
    view_->setOptionDoubleClick([&optionDoubleClicks] { ++optionDoubleClicks; });
    QTextBrowser* shown = show();
    ASSERT_NE(shown, nullptr);
    const QPointF at = shown->cursorRect(shown->textCursor()).center() + QPointF(2, 0);
    const auto send = [&](QEvent::Type type, Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(type, at, shown->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(shown->viewport(), &event);
    };
    send(QEvent::MouseButtonPress, Qt::AltModifier);
    send(QEvent::MouseButtonRelease, Qt::AltModifier);
    ASSERT_EQ(clicks.size(), 1u);
    send(QEvent::MouseButtonDblClick, Qt::AltModifier);
    send(QEvent::MouseButtonRelease, Qt::AltModifier);
    EXPECT_EQ(optionDoubleClicks, 1);
    EXPECT_EQ(clicks.size(), 1u) << "the double click's release is no single click";
    send(QEvent::MouseButtonPress, Qt::NoModifier);
    send(QEvent::MouseButtonRelease, Qt::NoModifier);
    EXPECT_EQ(clicks.size(), 2u) << "the next click counts again";
}

// Characters beyond the basic plane count as themselves: a run of combining marks written as
// surrogate pairs is too many marks, the same number of other such characters is not.
TEST(TextViewLayout, CharactersOutsideTheBasicPlaneCountAsThemselves)
{
    const auto repeated = [](const char* character, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += character;
        return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    };
    EXPECT_EQ(NSTextView::layoutExcess(repeated("a\xF0\x9D\x85\xA7", 1).get()), NSTextView::LayoutExcess::none);
    EXPECT_EQ(NSTextView::layoutExcess(repeated("\xF0\x9D\x85\xA7", 40).get()), NSTextView::LayoutExcess::combiningMarks);
    EXPECT_EQ(NSTextView::layoutExcess(repeated("\xF0\x9F\x98\x80", 40).get()), NSTextView::LayoutExcess::none);
}
