// Coding messages from other copies of the program reaching every open code window by button name.
#include "codewindow/abstract_code_window.h"
#include "platform/appkit/services/notification_center.h"
#include "two_code_windows.h"

#include <gtest/gtest.h>

namespace {

class AbstractCodeWindows : public TwoCodeWindows {
protected:
    AbstractCodeWindows()
    {
        for (const Shown* shown : {&match_, &copy_})
            EXPECT_TRUE(shown->controller->switchToMode_affectFrontTimeline(CodeWindowModeCode_XB, false));
    }

    static CFStringRef takeName(const AbstractCodeWindow_XB& face)
    {
        names_.push_back(CFRef<CFStringRef>::adopt(face.f_windowName()));
        return names_.back().get();
    }

    static inline std::vector<CFRef<CFStringRef>> names_;
};

TEST_F(AbstractCodeWindows, FacesOfTheOpenCodeWindowsFrontToBack)
{
    const auto faces = AbstractCodeWindow_XB::f_allOpenCodeWindows();
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_TRUE(CFEqual(takeName(*faces[0]), CFSTR("Match copy")));
    EXPECT_TRUE(CFEqual(takeName(*faces[1]), CFSTR("Match")));
    const auto front = AbstractCodeWindow_XB::f_frontCodeWindow();
    ASSERT_NE(front, nullptr);
    EXPECT_TRUE(CFEqual(takeName(*front), CFSTR("Match copy")));
    EXPECT_EQ(AbstractCodeWindow_XB::initWithWindowRef_f(window_), nullptr);   // a timeline
    EXPECT_EQ(AbstractCodeWindow_XB::initWithWindowRef_f(nullptr), nullptr);
}

TEST_F(AbstractCodeWindows, AMessagePressesTheNamedButtonNearestItsRectangle)
{
    CWButton* first = addButton(match_, CFSTR("Goal"), CGRectMake(0, 0, 80, 40));
    CWButton* second = addButton(match_, CFSTR("Goal"), CGRectMake(200, 0, 80, 40));
    addButton(match_, CFSTR("Shot"), CGRectMake(100, 0, 80, 40));
    const struct {
        const char* what;
        CFStringRef name;
        CGRect rect;
        CWButton* pressed;
    } cases[] = {
        {"the frame of the second", CFSTR("Goal"), CGRectMake(200, 0, 80, 40), second},
        {"nearer the first", CFSTR("Goal"), CGRectMake(60, 0, 80, 40), first},
        {"nearer the second", CFSTR("Goal"), CGRectMake(150, 0, 80, 40), second},
        {"halfway: the first in order", CFSTR("Goal"), CGRectMake(100, 0, 80, 40), first},
        {"a name differing in case", CFSTR("goal"), CGRectMake(0, 0, 80, 40), nullptr},
        {"markup is plain text", CFSTR("<b>Goal</b>"), CGRectMake(0, 0, 80, 40), nullptr},
    };
    for (const auto& c : cases) {
        AbstractCodeWindow_XB::f_respondInAllOpenCodeWindowsToCommButton_stateChangeTo_withRect(c.name, true, c.rect);
        EXPECT_EQ(isLit(match_, first), c.pressed == first) << c.what;
        EXPECT_EQ(isLit(match_, second), c.pressed == second) << c.what;
        match_.controller->p_codeArea()->f_clearAllActiveButtons();
    }
}

TEST_F(AbstractCodeWindows, ButtonInItsStateAlreadyProposesNothing)
{
    CWButton* goal = addButton(match_, CFSTR("Goal"), CGRectMake(0, 0, 80, 40));
    int toggles = 0;
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    const auto token = center->addObserver(UserToggledCodeButtonNotification_XB, nullptr,
                                           [&toggles](const NSNotification&) { ++toggles; });
    const CGRect rect = CGRectMake(0, 0, 80, 40);
    AbstractCodeWindow_XB::f_respondInAllOpenCodeWindowsToCommButton_stateChangeTo_withRect(CFSTR("Goal"), true, rect);
    AbstractCodeWindow_XB::f_respondInAllOpenCodeWindowsToCommButton_stateChangeTo_withRect(CFSTR("Goal"), true, rect);
    center->removeObserver(token);
    EXPECT_TRUE(isLit(match_, goal));
    EXPECT_EQ(toggles, 1);
}

TEST_F(AbstractCodeWindows, ReleasingAllEndsEveryActiveCodeInEveryWindow)
{
    CWButton* goal = addButton(match_, CFSTR("Goal"), CGRectMake(0, 0, 80, 40));
    CWButton* copyGoal = addButton(copy_, CFSTR("Goal"), CGRectMake(0, 0, 80, 40));
    timeline_->set_view_start(10);
    AbstractCodeWindow_XB::f_respondInAllOpenCodeWindowsToCommButton_stateChangeTo_withRect(CFSTR("Goal"), true,
                                                                                          CGRectMake(0, 0, 80, 40));
    ASSERT_TRUE(isLit(match_, goal));
    ASSERT_TRUE(isLit(copy_, copyGoal));
    clock_.advance(2);
    timeline_->set_view_start(12);
    AbstractCodeWindow_XB::f_respondInAllOpenCodeWindowsToCommTabUpAllButtons();
    EXPECT_FALSE(isLit(match_, goal));
    EXPECT_FALSE(isLit(copy_, copyGoal));
    EXPECT_EQ(liveInstances(), 1);   // the two equal codes on the row "Goal" merge
}

}  // namespace
