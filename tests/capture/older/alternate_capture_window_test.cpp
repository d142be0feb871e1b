// The alternate capture window: one at a time, previewing the first camera at half its size; its
// record command changes the video channel's play flags; closing it disposes its grabber.
#include "capture/older/alternate_capture_window.h"

#include "core/window_types.h"
#include "platform/toolbox/windows/window.h"
#include "support/environment.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_order.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace {

TEST(AlternateCaptureWindow, ThePictureIsHalfTheCameras)
{
    for (const auto& [source, half] : {std::pair{NSMakeSize(720, 480), NSMakeSize(360, 240)},
                                       std::pair{NSMakeSize(1920, 1080), NSMakeSize(960, 540)}}) {
        EXPECT_EQ(alternateCaptureWindowSize(source).width, half.width);
        EXPECT_EQ(alternateCaptureWindowSize(source).height, half.height);
    }
}

TEST(AlternateCaptureWindow, OpensOnceAndPreviewsTheTestCameraAtHalfSizeAndItsRecordSetsThePlayFlags)
{
    ::setenv("QUILL_CAPTURE_TEST_CAMERA", "1", 1);
    Open_ALTERNATIE_Capture_Window();
    WindowRef window = Front_Window_Of_Type(SEQUENCE_GRABBER_WINDOW);
    ASSERT_NE(window, nullptr);
    Open_ALTERNATIE_Capture_Window();   // while open: nothing
    EXPECT_EQ(Count_Windows_of_Type(SEQUENCE_GRABBER_WINDOW), 1);
    const bool sized = testsupport::runUntil(
        [] { return alternateCaptureWindowPreviewSize().width == 320 && alternateCaptureWindowPreviewSize().height == 180; },
        30 * testsupport::kSlowdown);
    Rect port{};
    GetWindowPortBounds(window, &port);
    EXPECT_EQ(port.right - port.left, 320);
    EXPECT_EQ(port.bottom - port.top, 180);
    EXPECT_EQ(alternateCaptureWindowPlayFlags(), 0);
    Record_ALTERNATIE_Capture_Window();
    EXPECT_EQ(alternateCaptureWindowPlayFlags(), 5);   // fast, all data
    Close_ALTERNATIE_Capture_Window();
    EXPECT_EQ(alternateCaptureWindowPlayFlags(), 0);   // the grabber went with the window
    testsupport::runUntil([] { return false; }, 0.05);   // the closed window is released
    ::unsetenv("QUILL_CAPTURE_TEST_CAMERA");
    EXPECT_TRUE(sized) << alternateCaptureWindowPreviewSize().width << " x " << alternateCaptureWindowPreviewSize().height;
    EXPECT_EQ(Front_Window_Of_Type(SEQUENCE_GRABBER_WINDOW), nullptr);
}

}  // namespace
