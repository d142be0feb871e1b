// The toolkit window shows the title as set, with a mark while the window's document is edited.
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_edited.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string>& toolkitWarnings()
{
    static std::vector<std::string> warnings;
    return warnings;
}

TEST(WindowTitle, AnEditedDocumentIsMarkedInTheShownTitle)
{
    auto* window = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
    window->setTitle(CFSTR("Match [*] 1"));
    window->makeKeyAndOrderFront();
    QApplication::processEvents();
    QWidget* host = platform::hostWidgetOf(window);
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->windowHandle(), nullptr);
    struct Step {
        bool edited;
        const char* shown;
    };
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg)
            toolkitWarnings().push_back(text.toStdString());
    });
    for (const Step& step : {Step{false, "Match [*] 1"}, Step{true, "Match [*] 1*"}, Step{false, "Match [*] 1"}}) {
        NSWindow_setDocumentEdited(window, step.edited);
        EXPECT_EQ(NSWindow_isDocumentEdited(window), step.edited);
        EXPECT_EQ(host->windowHandle()->title().toStdString(), step.shown);
        EXPECT_EQ(CFStringToUTF8(window->title()), "Match [*] 1") << "the title itself carries no mark";
    }
    window->setTitle(CFSTR("Plain"));
    NSWindow_setDocumentEdited(window, true);
    window->setTitle(CFSTR("Renamed"));
    EXPECT_EQ(host->windowHandle()->title().toStdString(), "Renamed*") << "a new title keeps the mark";
    qInstallMessageHandler(previous);
    EXPECT_EQ(toolkitWarnings(), std::vector<std::string>{}) << "the mark's placeholder is in the title before the mark";
    window->close();
}

}  // namespace
