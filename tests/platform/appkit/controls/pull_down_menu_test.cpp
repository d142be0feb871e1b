// A pull-down menu shown by the toolkit lists the items after its title item, below the rectangle.
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/controls/popup_button_cell.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "support/environment.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <string>
#include <vector>

#include <gtest/gtest.h>

TEST(PullDownMenu, TheTitleItemIsNotListedAndTheMenuDropsBelowTheRectangle)
{
    NSAutoreleasePool pool;
    NSWindow* window = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
    NSView* content = new NSView(NSZeroRect);
    NSWindow_setContentView(window, content);
    content->release();
    window->makeKeyAndOrderFront();
    testsupport::runUntil([] { return false; }, 0.05);

    const auto menu = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("")));
    for (CFStringRef title : {CFSTR(""), CFSTR("Pass"), CFSTR("Shot")})
        menu->addItemWithTitle_action_keyEquivalent(title, nullptr, CFSTR(""));
    const auto cell = CFRef<NSPopUpButtonCell*>::adopt(new NSPopUpButtonCell(CFSTR(""), true));
    cell->setMenu(menu.get());

    std::vector<std::string> listed;
    QPoint shownAt;
    NSTimer::scheduledTimerWithTimeInterval(0.05, false, [&](NSTimer*) {
        if (auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : shown->actions())
                listed.push_back(action->text().toStdString());
            shownAt = shown->pos();
        }
        platform::cancelMenuTracking();
    });
    const NSRect rect = NSMakeRect(20, 40, 90, 30);   // y up: its bottom edge is 40 points above the content's
    cell->performClickWithFrame_inView(rect, content);

    EXPECT_EQ(listed, (std::vector<std::string>{"Pass", "Shot"}));
    QWidget* widget = content->widget_();
    const QPoint bottomLeft = widget->mapToGlobal(QPoint(20, widget->height() - 40));
    EXPECT_EQ(shownAt, bottomLeft);
    window->close();
}
