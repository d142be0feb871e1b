// The toolkit's image of a window is let go while the window lies wholly behind another or is
// hidden, and the window is painted whole again when it comes out from behind.
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <functional>

namespace {

// Runs the event loop until the condition holds, for at most a few seconds.
bool eventually(const std::function<bool()>& condition)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

class WindowImages : public testing::Test {
protected:
    WindowImages() { platform::setScreenService(&screens_); }
    ~WindowImages() override
    {
        for (WindowRef window : {front_, back_})
            if (window)
                DisposeWindow(window);
        platform::setScreenService(nullptr);
    }
    WindowRef shown(const Rect& bounds)
    {
        WindowRef window = nullptr;
        EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &window), noErr);
        ShowWindow(window);
        return window;
    }
    static QWidget* hostOf(WindowRef window) { return platform::hostWidgetOf(NSWindow::fromWindowRef(window)); }
    static QSize imageSize(WindowRef window) { return hostOf(window)->backingStore()->size(); }
    static bool hasWholeImage(WindowRef window) { return imageSize(window) == hostOf(window)->size(); }

    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 900)}}};
    WindowRef back_ = nullptr;
    WindowRef front_ = nullptr;
};

}  // namespace

TEST_F(WindowImages, AWindowBehindAnotherOrHiddenLetsItsImageGoAndIsPaintedWholeWhenItShows)
{
    back_ = shown(Rect{150, 150, 250, 350});
    SetPortWindowPort(back_);
    const RGBColor red{0xFFFF, 0, 0};
    RGBForeColor(&red);
    const Rect whole{0, 0, 100, 200};
    PaintRect(&whole);
    ASSERT_TRUE(eventually([&] { return hasWholeImage(back_); }));

    front_ = shown(Rect{50, 50, 400, 500});
    ASSERT_TRUE(eventually([&] { return !hasWholeImage(back_); })) << "the image of the window behind is kept";
    EXPECT_TRUE(hasWholeImage(front_));

    HideWindow(front_);
    ASSERT_TRUE(eventually([&] { return hasWholeImage(back_); })) << "the window out from behind is not painted again";
    QWidget* back = hostOf(back_);
    const QPoint middle = back->mapToGlobal(QPoint(back->width() / 2, back->height() - 50));
    EXPECT_EQ(QGuiApplication::primaryScreen()->grabWindow(0, middle.x(), middle.y(), 1, 1).toImage().pixelColor(0, 0),
              QColor(Qt::red));

    HideWindow(back_);
    EXPECT_TRUE(eventually([&] { return !hasWholeImage(back_); })) << "a hidden window keeps its image";
    ShowWindow(back_);
    EXPECT_TRUE(eventually([&] { return hasWholeImage(back_); }));
}
