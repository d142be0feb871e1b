// The time over a full-screen presentation: the stroked digits and their cells, the signed time
// counted from a clicked zero, where the window goes, and the overlay drawn over a presentation.
#include "movie/digit_display.h"
#include "moviemaking/making/movies_from_rows.h"
#include "moviewindow/fullscreen/full_screen_sync.h"
#include "moviewindow/fullscreen/full_screen_time_overlay.h"
#include "movie_windows_fixture.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/view.h"
#include "support/scoped_preference.h"
#include "support/cf_text.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using testsupport::cfText;

namespace {

TEST(DigitDisplay, StrokesStayInsideTheirCell)
{
    const CGRect cell{{10, 20}, {30, 50}};
    const double lineWidth = 0.2;
    const double radius = lineWidth / 2 * cell.size.width;
    for (const char c : std::string("+-.0123456789:")) {
        const auto strokes = DIGITAL_NUMBER_DISPLAY__Character_Strokes(static_cast<UniChar>(c), lineWidth, cell, 0);
        ASSERT_FALSE(strokes.empty()) << c;
        for (const auto& stroke : strokes)
            for (const CGPoint& p : stroke) {
                EXPECT_GE(p.x - radius, cell.origin.x - 1e-9) << c;
                EXPECT_LE(p.x + radius, cell.origin.x + cell.size.width + 1e-9) << c;
                EXPECT_GE(p.y - radius, cell.origin.y - 1e-9) << c;
                EXPECT_LE(p.y + radius, cell.origin.y + cell.size.height + 1e-9) << c;
            }
    }
    EXPECT_TRUE(DIGITAL_NUMBER_DISPLAY__Character_Strokes('a', lineWidth, cell, 0).empty());
    // Slanted 0.2 without a line width: the top of a 1 stands 0.2 of the height right of its foot.
    const auto one = DIGITAL_NUMBER_DISPLAY__Character_Strokes('1', 0, cell, 0.2);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NEAR(one[0][1].x - one[0][0].x, 0.2 * cell.size.height, 1e-9);
    EXPECT_NEAR(one[0][1].y - one[0][0].y, cell.size.height, 1e-9);
}

TEST(DigitDisplay, ColonsAndPointsStandCloserThanDigits)
{
    const CGRect cell{{0, 0}, {10, 20}};
    const auto cells = DIGITAL_NUMBER_DISPLAY__Character_Cells(cfText("12:34.5a1").get(), 0.3, cell);
    ASSERT_EQ(cells.size(), 9u);
    std::vector<double> steps;
    for (size_t i = 1; i < cells.size(); ++i)
        steps.push_back(std::round((cells[i].origin.x - cells[i - 1].origin.x) * 1000) / 1000);
    const double digit = 13;
    const double closer = std::round((13 - 10 * 0.3 / 1.1) * 1000) / 1000;
    EXPECT_EQ(steps, (std::vector<double>{digit, closer, closer, digit, closer, closer, digit, digit}));
    EXPECT_TRUE(DIGITAL_NUMBER_DISPLAY__Character_Cells(nullptr, 0.3, cell).empty());
}

TEST(TimeOverlay, TimeCountsWithASignFromTheClickedZero)
{
    const struct {
        double seconds, zero;
        bool whole;
        const char* text;
    } cases[] = {
        {38.5, 40, false, "-00:00:01.50"}, {41.25, 40, false, "+00:00:01.25"}, {41.25, 40, true, "+00:00:01"},
        {40, 40, false, " 00:00:00.00"},   {307.5, 0, false, " 00:05:07.50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KQMovieTimeDisplayedOnFullScreenMovie::signedTimeText(c.seconds, c.zero, c.whole), c.text)
            << c.seconds << " from " << c.zero;
}

TEST(TimeOverlay, WindowStandsNearTheTopLeftOfTheMovie)
{
    const NSRect parent = NSMakeRect(0, 0, 1280, 800);
    const NSRect placed = KQMovieTimeDisplayedOnFullScreenMovie::getDefaultWindowRect(parent, NSMakeSize(1280, 720), 1, false);
    EXPECT_NEAR(placed.size.height, 43.2, 1e-9);
    EXPECT_NEAR(placed.size.width, 7 * 43.2, 1e-9);
    EXPECT_NEAR(placed.origin.x, 20, 1e-9);
    EXPECT_NEAR(placed.origin.y, 800 - 43.2 - 48, 1e-9);
    const NSRect small = KQMovieTimeDisplayedOnFullScreenMovie::getDefaultWindowRect(parent, NSMakeSize(640, 360), 1, true);
    EXPECT_NEAR(small.size.width, 5 * 360 * 0.06, 1e-9);
    EXPECT_NEAR(small.origin.x, 320, 1e-9);
}

class TimeOverlayOnPresentation : public MovieWindowsTest {
protected:
    ~TimeOverlayOnPresentation() override
    {
        closePresentations();
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("KQOverlayWindowForFullScreenMovieTimeXOrigin"));
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("KQOverlayWindowForFullScreenMovieTimeYOrigin"));
    }

    static QImage picture(KQMovieTimeDisplayedOnFullScreenMovie& overlay)
    {
        QApplication::processEvents();
        return overlay.getDisplayTimeView()->widget_()->grab().toImage();
    }

    static int pixelsLike(const QImage& image, bool (*like)(const QColor&))
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += like(image.pixelColor(x, y)) ? 1 : 0;
        return count;
    }
};

bool reddish(const QColor& c)
{
    return c.red() > 200 && c.green() < 140 && c.blue() < 140;
}

bool whitish(const QColor& c)
{
    return c.red() > 200 && c.green() > 200 && c.blue() > 200;
}

TEST_F(TimeOverlayOnPresentation, OverlayFollowsThePresentationAndCountsFromTheZero)
{
    const ScopedPreference shown(CFSTR("Overlay text"), CFSTR("Time_code_displayed_while_presenting_full_screen"), true);
    const ScopedPreference whole(CFSTR("Overlay text"), CFSTR("Display_whole_seconds"), false);
    showInDisplayWindow(openMovie().get());
    ASSERT_EQ(Present_Front_Movie(0, 0), 0);
    const WindowRef presentation = FULL_SCREEN__Presentation_Window();
    ASSERT_NE(presentation, nullptr);
    Movie_Display_Class__* display = Movie_Display_Object(presentation);
    display->qt_Movie_MD->stop();
    setSeconds(display->qt_Movie_MD.get(), 1.5);

    FULL_SCREEN__Do_Presentation_Null_Events();
    KQMovieTimeDisplayedOnFullScreenMovie* overlay = FULL_SCREEN__Update_Time_Overlay(presentation);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getDisplayTimeView()->window(), display->c_ns_Window_MD);
    EXPECT_EQ(overlay->shownText(), " 00:00:01.50");
    EXPECT_GT(pixelsLike(picture(*overlay), whitish), 20);

    // The current moment becomes zero; earlier times count down in red.
    overlay->resetOffsetTime();
    EXPECT_EQ(overlay->shownText(), " 00:00:00.00");
    setSeconds(display->qt_Movie_MD.get(), 1.25);
    NOTIFICATION__post_FULL_SCREEN_Time_notification(display->c_ns_Window_MD, presentation, kFullScreenTimeNoticeForced);
    EXPECT_EQ(overlay->shownText(), "-00:00:00.25");
    EXPECT_TRUE(overlay->shownNegative());
    EXPECT_GT(pixelsLike(picture(*overlay), reddish), 20);

    // Dragged: the place is kept for the next presentation.
    overlay->setFrameOriginOnScreen({300, 200});
    overlay->rememberPositionWindowDraggedTo();
    display->c_ns_Window_MD->close();
    EXPECT_EQ(FULL_SCREEN__Update_Time_Overlay(presentation), nullptr);
    ASSERT_EQ(Present_Front_Movie(0, 0), 0);
    overlay = FULL_SCREEN__Update_Time_Overlay(FULL_SCREEN__Presentation_Window());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->frameOnScreen().origin.x, 300);
    EXPECT_EQ(overlay->frameOnScreen().origin.y, 200);
}

TEST_F(TimeOverlayOnPresentation, NoOverlayWhileThePreferenceIsOff)
{
    const ScopedPreference shown(CFSTR("Overlay text"), CFSTR("Time_code_displayed_while_presenting_full_screen"), false);
    showInDisplayWindow(openMovie().get());
    ASSERT_EQ(Present_Front_Movie(0, 0), 0);
    EXPECT_EQ(FULL_SCREEN__Update_Time_Overlay(FULL_SCREEN__Presentation_Window()), nullptr);
}

}  // namespace
