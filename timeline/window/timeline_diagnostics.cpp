#include "timeline/window/timeline_diagnostics.h"

#include "core/numeric.h"
#include "core/window_types.h"
#include "platform/appkit/window.h"
#include "platform/toolbox/window.h"
#include "timeline/model/time_line.h"
#include "timeline/model/window_timeline.h"
#include "ui/best_screen.h"
#include "ui/front_windows.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwzyz";
constexpr PropertyCreator kTestCreator = 0x594C4944;   // 'YLID'
constexpr PropertyTag kTestTag = 0x74657334;           // 'tes4'
constexpr PropertyTag kTestKey = 0x4D594B59;           // 'MYKY'

// A whole number from 0 to count - 1 for a random value in (0, 1).
SInt32 randomIndex(SInt32 count)
{
    return std::clamp(static_cast<SInt32>(Random_01() * count), 0, std::max(count - 1, 0));
}

std::string randomLabel()
{
    const SInt32 letter = std::clamp(static_cast<SInt32>(Random_01() * 26), 1, 26);
    return std::string(1, kLetters[letter - 1]) + std::to_string(static_cast<SInt32>(Random_01() * 4));
}

}  // namespace

SInt32 Create_random_labels()
{
    const WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW);
    Time_Line__* timeline = window ? Class_TiLi(window) : nullptr;
    if (!timeline || timeline->Number_Code_Rows() < 1)
        return 0;
    SInt32 visible = 0;
    for (SInt32 row = 1; row <= timeline->Number_Code_Rows(); ++row)
        visible += timeline->Get_Number_of_VISIBLE_Instances_In_row(row);
    const SInt32 labels = std::max(3 * visible, 1);
    for (SInt32 n = 0; n < labels; ++n) {
        const SInt32 row = randomIndex(timeline->Number_Code_Rows()) + 1;
        const SInt32 instance = randomIndex(timeline->Get_Number_of_VISIBLE_Instances_In_row(row)) + 1;
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(randomLabel()));
        timeline->XLABEL__Add_CF_Array(row, instance, text.get(), 1, 0, 0, nullptr);
    }
    timeline->Draw_Visible_Code_Rows_and_Categories();
    return labels;
}

SInt32 TIMELINE__test_best_screen()
{
    static constexpr std::array<SInt16, 4> kValues{2, 6, 7, 9};
    static constexpr char kText[] = "another longer value";
    SInt32 windows = 0;
    For_Each_Timeline([&](Time_Line__& timeline) {
        const WindowRef window = timeline.window_ref;
        WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(NSWindow::fromWindowRef(window), window);
        SetWindowProperty(window, kTestCreator, kTestTag, sizeof kValues, kValues.data());
        SetWindowProperty(window, kTestCreator, kTestKey, sizeof kText - 1, kText);
        ++windows;
    });
    return windows;
}
