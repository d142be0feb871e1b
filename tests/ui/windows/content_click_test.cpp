// A click in the content of an older window reaches the kind of the window's type, after the
// window took the keyboard focus; the matrices take none.
#include "ui/windows/window_kind.h"

#include "core/window_types.h"
#include "tests/ui/fake_windows.h"

#include <vector>

namespace {

class ClickCountingKind : public WindowKind {
public:
    explicit ClickCountingKind(std::vector<WindowRef>& clicked) : clicked_(clicked) {}
    bool contentClick(WindowRef window, Point, UInt16) override
    {
        clicked_.push_back(window);
        return true;
    }

private:
    std::vector<WindowRef>& clicked_;
};

class ContentClick : public FakeWindows {
protected:
    ContentClick()
    {
        for (long type : {SPREAD_SHEET_WINDOW, LIVE_CODE_MATRIX_WINDOW_and_ORGANIZER})
            saved_.emplace_back(type, WINDOW__Register_Kind(type, std::make_unique<ClickCountingKind>(clicked_)));
    }
    ~ContentClick() override
    {
        for (auto& [type, kind] : saved_)
            WINDOW__Register_Kind(type, std::move(kind));
    }

    std::vector<WindowRef> clicked_;
    std::vector<std::pair<long, std::unique_ptr<WindowKind>>> saved_;
};

}  // namespace

TEST_F(ContentClick, TheWindowTakesTheFocusThenItsKindTheClickAndMatricesTakeNone)
{
    WindowRef sheet = carbon(SPREAD_SHEET_WINDOW);
    ShowWindow(sheet);
    WindowRef matrix = carbon(LIVE_CODE_MATRIX_WINDOW_and_ORGANIZER);
    ShowWindow(matrix);
    WindowRef unknown = carbon(0);

    EXPECT_FALSE(Handle_Click_in_the_content_of_any_window(matrix, {150, 150}, 0));
    EXPECT_NE(GetUserFocusWindow(), matrix);
    EXPECT_TRUE(Handle_Click_in_the_content_of_any_window(sheet, {150, 150}, 0));
    EXPECT_EQ(GetUserFocusWindow(), sheet);
    EXPECT_FALSE(Handle_Click_in_the_content_of_any_window(unknown, {150, 150}, 0));
    EXPECT_FALSE(Handle_Click_in_the_content_of_any_window(nullptr, {150, 150}, 0));
    EXPECT_EQ(clicked_, std::vector<WindowRef>{sheet});
}
