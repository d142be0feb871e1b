// A label's path on one line: what each form draws, the flag tag, the path cut to the active
// groups, and the drawing in a window's port.
#include "platform/appkit/graphics.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"
#include "model/timeline/label_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using timeline::LabelPathForm;
using Kind = timeline::LabelPathPiece::Kind;

CFRef<CFArrayRef> pathOf(const std::vector<std::string>& texts)
{
    CFMutableArrayRef path = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (const std::string& text : texts) {
        const auto element = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
        CFArrayAppendValue(path, element.get());
    }
    return CFRef<CFArrayRef>::adopt(path);
}

std::vector<std::string> textsOf(CFArrayRef path)
{
    std::vector<std::string> texts;
    for (CFIndex i = 0; i < CFArrayGetCount(path); ++i)
        texts.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, i))));
    return texts;
}

// A piece as "text:colour", "arrow" or "separator", colours by their role.
std::string describe(const timeline::LabelPathPiece& piece)
{
    if (piece.kind == Kind::arrow)
        return "arrow";
    if (piece.kind == Kind::separator)
        return "separator";
    const RGBColor& c = piece.colour;
    const std::string colour = c.red == 0 && c.green == 0 && c.blue == 0             ? "black"
                               : c.red == 65535 && c.green == 65535 && c.blue == 65535 ? "white"
                               : c.red == 30000 && c.green == 0                         ? "darkred"
                               : c.red == 65535 && c.green == 55000                     ? "pink"
                               : c.green == 30000                                       ? "green"
                               : c.green == 60000                                       ? "lightgreen"
                                                                                        : "other";
    return CFStringToUTF8(piece.text.get()) + ":" + colour;
}

struct LayoutCase {
    const char* name;
    std::vector<std::string> path;
    LabelPathForm form;
    double maxWidth;
    bool highlight;
    bool separator;
    std::vector<std::string> pieces;
};

class LabelPathLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(LabelPathLayout, DrawsGroupsOutermostFirstThenTheName)
{
    const LayoutCase& c = GetParam();
    const auto path = pathOf(c.path);
    const auto layout = timeline::layOutLabelPath(path.get(), c.form, 0, 0, 16, c.maxWidth, c.highlight, c.separator);
    std::vector<std::string> pieces;
    for (const auto& piece : layout.pieces)
        pieces.push_back(describe(piece));
    EXPECT_EQ(pieces, c.pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelPathLayout,
    testing::Values(
        LayoutCase{"group_then_name", {"Player 7", "Home team"}, LabelPathForm::quickdraw, -1, false, false,
                   {"Home team:darkred", "arrow", "Player 7:black"}},
        LayoutCase{"highlighted", {"Player 7", "Home team"}, LabelPathForm::cocoa, -1, true, false,
                   {"Home team:pink", "arrow", "Player 7:white"}},
        LayoutCase{"flag_without_its_tag", {"Goal<flag>"}, LabelPathForm::quickdraw, -1, false, false, {"Goal:green"}},
        LayoutCase{"flag_group_highlighted", {"a", "Big<FLAG>"}, LabelPathForm::cocoa, -1, true, false,
                   {"Big:lightgreen", "arrow", "a:white"}},
        LayoutCase{"empty_group_skipped", {"a", "", "outer"}, LabelPathForm::quickdraw, -1, false, false,
                   {"outer:darkred", "arrow", "a:black"}},
        LayoutCase{"empty_name_ends_the_cocoa_form", {"", "group"}, LabelPathForm::cocoa, -1, false, true,
                   {"group:darkred", "arrow"}},
        LayoutCase{"width_limit_after_the_first_group", {"a", "inner", "outer"}, LabelPathForm::quickdraw, 1, false,
                   false, {"outer:darkred", "arrow"}},
        LayoutCase{"separator_after_the_name", {"a", "g"}, LabelPathForm::cocoa, -1, false, true,
                   {"g:darkred", "arrow", "a:black", "separator"}},
        LayoutCase{"empty_path", {}, LabelPathForm::quickdraw, -1, false, true, {}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(LabelTags, FlagLabelsAndTheirTagsRemoved)
{
    struct Case {
        const char* name;
        SInt32 type;
        const char* removed;
    };
    for (const Case& c : {Case{"Goal<flag>", kFlagTagType, "Goal"}, Case{"Goal<FLAG>", kFlagTagType, "Goal"},
                          Case{"a<Flag>b<flag>", kFlagTagType, "ab"}, Case{"Goal<flag", 0, "Goal<flag"},
                          Case{"flag>", 0, "flag>"}, Case{"Goal", 0, "Goal"}}) {
        const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.name));
        EXPECT_EQ(TAGS__Get_Tag_Type_from_Label(name.get()), c.type) << c.name;
        const auto mutableName = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, name.get()));
        EXPECT_EQ(TAGS__Remove_Tags_from_Label(mutableName.get()), c.type ? 1 : 0) << c.name;
        EXPECT_EQ(CFStringToUTF8(mutableName.get()), c.removed);
    }
    EXPECT_EQ(TAGS__Get_Tag_Type_from_Label(nullptr), 0);
}

TEST(LabelTags, PathCutToTheActiveGroupsKeepsTheNameAndItsGroup)
{
    const auto three = CFRef<CFMutableArrayRef>::adopt(
        XLABELS__Create_Copy_of_Array_limited_by_active_GROUPS(pathOf({"a", "b", "c"}).get()));
    EXPECT_EQ(textsOf(three.get()), (std::vector<std::string>{"a", "b"}));
    const auto one =
        CFRef<CFMutableArrayRef>::adopt(XLABELS__Create_Copy_of_Array_limited_by_active_GROUPS(pathOf({"a"}).get()));
    EXPECT_EQ(textsOf(one.get()), (std::vector<std::string>{"a"}));
    EXPECT_EQ(XLABELS__Create_Copy_of_Array_limited_by_active_GROUPS(pathOf({}).get()), nullptr);
    EXPECT_EQ(XLABELS__Create_Copy_of_Array_limited_by_active_GROUPS(nullptr), nullptr);
}

// The port form in a window: the arrow's tip after the group, the pen after the name.
TEST(LabelPathPrint, DrawsTheArrowInThePortAndAdvancesThePen)
{
    const Rect bounds{100, 100, 140, 500};
    WindowRef window = nullptr;
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &window), noErr);
    SetPortWindowPort(window);
    RGBColor white{65535, 65535, 65535};
    RGBForeColor(&white);
    const Rect all{0, 0, 40, 400};
    PaintRect(&all);
    MoveTo(10, 25);
    SInt32 width = 0;
    const auto path = pathOf({"Player 7", "Home team"});
    XLABEL_GROUPS__Print(path.get(), 10, 30, -1, false, false, width);

    const CGTextStyle style{10};
    const double gap = CGTextMeasure(CFSTR("0"), style).width;
    const double group = CGTextMeasure(CFSTR("Home team"), style).width;
    const double name = CGTextMeasure(CFSTR("Player 7"), style).width;
    EXPECT_EQ(width, static_cast<SInt32>(group + name));
    const auto tip = static_cast<SInt16>(10 + gap + group + static_cast<int>(gap) / 2 + 3);
    RGBColor pixel{};
    GetCPixel(tip, 20, &pixel);
    EXPECT_NEAR(pixel.red / 257, 40000 / 257, 1);
    EXPECT_EQ(pixel.green / 257, 0);
    GetCPixel(static_cast<SInt16>(tip + 1), 20, &pixel);
    EXPECT_EQ(pixel.green / 257, 255) << "nothing right of the tip";
    Point pen{};
    GetPen(&pen);
    EXPECT_EQ(pen.h, static_cast<SInt16>(10 + gap + group + 3 + gap + name + 3));
    DisposeWindow(window);
}

}  // namespace
