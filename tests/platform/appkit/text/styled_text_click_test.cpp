// A press in a styled text object: the caret at the character under the mouse, the selection
// following a drag, extended by Shift, a word by a double press.
#include "platform/appkit/text/styled_text.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>

namespace {

constexpr Rect kView{40, 100, 60, 400};   // top, left, bottom, right in window coordinates
const std::u16string kText = u"Hello brave world";

class StyledTextClick : public testing::Test {
protected:
    StyledTextClick()
    {
        EXPECT_EQ(TXNCreateObject_(0, &object_), noErr);
        TXNSetTextUTF16(object_, kText);
        TXNSetViewRect(object_, kView);
        EXPECT_EQ(TXNCreateObject_(0, &measure_), noErr);
    }
    ~StyledTextClick() override
    {
        TXNDeleteObject_(object_);
        TXNDeleteObject_(measure_);
    }

    // The window point on the boundary before the unit at, measured on the same text and font.
    Point before(long at)
    {
        TXNSetTextUTF16(measure_, kText.substr(0, static_cast<std::size_t>(at)) + u"|");
        const double prefix = TXNLastLineWidth(measure_, 1000);
        TXNSetTextUTF16(measure_, u"|");
        const double bar = TXNLastLineWidth(measure_, 1000);
        return {static_cast<SInt16>(kView.top + 5), static_cast<SInt16>(kView.left + prefix - bar + 0.5)};
    }
    std::pair<long, long> selection() const
    {
        long start = 0, end = 0;
        TXNGetSelection(object_, &start, &end);
        return {start, end};
    }
    // A track that hands out the points in turn, then answers that the button is up.
    static TXNTrackMouse moves(std::deque<Point> points)
    {
        return [points = std::move(points)](Point& where) mutable {
            if (points.empty())
                return false;
            where = points.front();
            points.pop_front();
            return true;
        };
    }

    TXNObject object_ = nullptr;
    TXNObject measure_ = nullptr;
};

using Range = std::pair<long, long>;

TEST_F(StyledTextClick, APressPutsTheCaretAtTheCharacterUnderIt)
{
    for (const long at : {0L, 3L, 6L, 11L, 17L}) {
        TXNSetSelection(object_, 17, 17);
        TXNClick(object_, before(at), false, 1);
        EXPECT_EQ(selection(), Range(at, at)) << "press before unit " << at;
    }
    // Outside the text: the nearest end.
    TXNClick(object_, {static_cast<SInt16>(kView.top + 5), static_cast<SInt16>(kView.left - 20)}, false, 1);
    EXPECT_EQ(selection(), Range(0, 0));
    TXNClick(object_, {static_cast<SInt16>(kView.top + 5), static_cast<SInt16>(kView.right - 2)}, false, 1);
    EXPECT_EQ(selection(), Range(17, 17));
    TXNClick(object_, {static_cast<SInt16>(kView.bottom + 30), before(6).h}, false, 1);
    EXPECT_EQ(selection().first, selection().second) << "a press below the text sets a caret";
    TXNClick(nullptr, before(3), false, 1);   // nothing for no object
}

TEST_F(StyledTextClick, ADragWhileTheButtonIsHeldRunsTheSelectionFromThePress)
{
    TXNClick(object_, before(6), false, 1, moves({before(8), before(11)}));
    EXPECT_EQ(selection(), Range(6, 11));
    // Back across the press: the press point stays one end.
    TXNClick(object_, before(11), false, 1, moves({before(14), before(2)}));
    EXPECT_EQ(selection(), Range(2, 11));
    // Released where it was pressed: a caret.
    TXNClick(object_, before(6), false, 1, moves({before(12), before(6)}));
    EXPECT_EQ(selection(), Range(6, 6));
}

TEST_F(StyledTextClick, AShiftPressExtendsFromTheCaretOrTheSelectionsFarEnd)
{
    struct Case {
        const char* what;
        Range before;
        long pressed;
        Range after;
    };
    for (const Case& c : {Case{"caret, forward", {3, 3}, 11, {3, 11}}, Case{"caret, backward", {11, 11}, 2, {2, 11}},
                          Case{"selection, past its end", {6, 11}, 14, {6, 14}},
                          Case{"selection, before its start", {6, 11}, 2, {2, 11}},
                          Case{"selection, inside it", {6, 11}, 8, {6, 8}}}) {
        TXNSetSelection(object_, c.before.first, c.before.second);
        TXNClick(object_, before(c.pressed), true, 1);
        EXPECT_EQ(selection(), c.after) << c.what;
    }
    TXNSetSelection(object_, 3, 3);
    TXNClick(object_, before(8), true, 1, moves({before(14)}));
    EXPECT_EQ(selection(), Range(3, 14)) << "a drag after a Shift press keeps the caret's end";
}

TEST_F(StyledTextClick, ADoublePressSelectsTheWordUnderIt)
{
    TXNClick(object_, before(8), false, 2);
    EXPECT_EQ(selection(), Range(6, 11));
    TXNClick(object_, before(1), false, 2);
    EXPECT_EQ(selection(), Range(0, 5));
    // Dragged on, the word stays selected and the selection grows to the mouse.
    TXNClick(object_, before(8), false, 2, moves({before(14)}));
    EXPECT_EQ(selection(), Range(6, 14));
    TXNClick(object_, before(8), false, 2, moves({before(2)}));
    EXPECT_EQ(selection(), Range(2, 11));
}

TEST_F(StyledTextClick, APressInALaterLineFindsItsCharacter)
{
    TXNSetTextUTF16(object_, u"ab\ncd");
    TXNSetViewRect(object_, {40, 100, 100, 400});
    TXNSetTextUTF16(measure_, u"ab");
    const double line = TXNLaidOutHeight(measure_, 300);
    TXNClick(object_, {static_cast<SInt16>(40 + line * 1.5), static_cast<SInt16>(100 + 300)}, false, 1);
    EXPECT_EQ(selection(), Range(5, 5));
    TXNClick(object_, {static_cast<SInt16>(40 + line * 0.5), static_cast<SInt16>(100 + 300)}, false, 1);
    EXPECT_EQ(selection(), Range(2, 2));
}

}  // namespace
