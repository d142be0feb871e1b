// A key press that the toolkit delivers to a window makes that window the key window, also when the
// toolkit last reported another window as activated.
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

void pressKeyIn(NSWindow* window)
{
    QWidget* host = platform::hostWidgetOf(window);
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->windowHandle(), nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
    QCoreApplication::sendEvent(host->windowHandle(), &press);
}

TEST(WindowKeyPress, TheWindowAKeyReachesBecomesKeyUnlessItCannot)
{
    auto* sheet = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
    auto* editor = new NSWindow(NSMakeRect(150, 150, 200, 150), NSWindowStyleMaskTitled | NSWindowStyleMaskUtilityWindow);
    auto* overlay = new NSWindow(NSMakeRect(120, 120, 50, 50), NSWindowStyleMaskBorderless);
    sheet->makeKeyAndOrderFront();
    editor->makeKeyAndOrderFront();
    overlay->orderFront();
    QApplication::processEvents();
    sheet->makeKeyWindow();   // as the toolkit's late report of the sheet's activation does
    ASSERT_EQ(NSWindow::keyWindow(), sheet);

    pressKeyIn(editor);
    EXPECT_EQ(NSWindow::keyWindow(), editor);
    EXPECT_EQ(NSWindow::mainWindow(), sheet) << "a utility window never becomes main";

    pressKeyIn(overlay);
    EXPECT_EQ(NSWindow::keyWindow(), editor) << "a borderless window never becomes key";

    overlay->close();
    editor->close();
    sheet->close();
}

}  // namespace
