// The quick on-screen values: drawn at the front window's top left, nothing without a front window.
#include "ui/windows/console_windows.h"

#include "core/window_types.h"
#include "platform/toolbox/quickdraw.h"
#include "tests/ui/fake_windows.h"

namespace {

class QuickDisplay : public FakeWindows {
protected:
    // Ink (dark pixels) in the window's top-left corner, below and right of the pen's start.
    static int inkNearCorner(WindowRef window)
    {
        GrafPtr saved = nullptr;
        GetPort(&saved);
        SetPortWindowPort(window);
        int ink = 0;
        for (SInt16 v = 0; v < 14; ++v)
            for (SInt16 h = 8; h < 80; ++h) {
                RGBColor colour{};
                GetCPixel(h, v, &colour);
                ink += colour.green < 0x8000;
            }
        SetPort(saved);
        return ink;
    }
    static void whiten(WindowRef window)
    {
        GrafPtr saved = nullptr;
        GetPort(&saved);
        SetPortWindowPort(window);
        const Rect everything{-32768, -32768, 32767, 32767};
        const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
        const RGBColor black{0, 0, 0};
        ClipRect(&everything);
        RGBBackColor(&white);
        RGBForeColor(&black);
        EraseRect(&everything);
        SetPort(saved);
    }
};

TEST_F(QuickDisplay, ValuesAreDrawnAtTheFrontWindowsCornerAndThePortComesBack)
{
    WindowRef window = carbon(BASE_CLASS_WINDOW);
    WindowRef other = carbon(0);
    ShowWindow(window);
    const struct {
        const char* what;
        void (*display)();
    } cases[] = {
        {"number", [] { TmpDisplay(3.14159); }},
        {"number moved on", [] { TmpDisplay(2.5, 20); }},
        {"text", [] { TmpDisplay(PSTR("Shots")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        whiten(window);
        SetPortWindowPort(other);
        c.display();
        EXPECT_GT(inkNearCorner(window), 5);
        GrafPtr port = nullptr;
        GetPort(&port);
        EXPECT_EQ(port, GetWindowPort(other)) << "the port is restored";
    }
    HideWindow(window);
    whiten(window);
    TmpDisplay(7.0);
    EXPECT_EQ(inkNearCorner(window), 0) << "no front window, nothing drawn";
}

}  // namespace
