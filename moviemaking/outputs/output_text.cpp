#include "moviemaking/outputs/output_text.h"

#include "core/input_state.h"
#include "core/window_types.h"
#include "moviemaking/outputs/text_window.h"
#include "platform/appkit/color.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/cf/string.h"
#include "ui/windows/front_windows.h"
#include "ui/translation.h"

#include <algorithm>

namespace {

constexpr SInt32 kOutputTextWidth = 700;
constexpr SInt32 kOutputTextHeight = 1200;
constexpr SInt32 kOutputScreenMargin = 80;

CFRef<CFStringRef> outputTitle()
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(Report_Translated("Output")));
}

SInt32 outputHeight()
{
    const std::vector<platform::ScreenFrames> screens = platform::screens().screens();
    if (screens.empty())
        return kOutputTextHeight;
    return std::clamp(static_cast<SInt32>(screens[0].visibleFrame.size.height) - kOutputScreenMargin, 150, kOutputTextHeight);
}

NSTextView* outputTextView(WindowRef window)
{
    MLTE_Base_class__* text = MLTE_Base_class__::of(window);
    return text ? text->textView() : nullptr;
}

CFRef<NSColor*> outputColour(RGBColor colour)
{
    return CFRef<NSColor*>::retain(
        NSColor::colorWithDeviceRed_green_blue_alpha(colour.red / 65535.0, colour.green / 65535.0, colour.blue / 65535.0, 1));
}

}  // namespace

WindowRef Get_OUTPUT_WPtr_v2()
{
    const CFRef<CFStringRef> title = outputTitle();
    if (!Option_Key())
        if (WindowRef existing = Front_Window_Of_Type_with_Name(SIMPLE_TEXT_EDITOR_WINDOW, title.get()))
            return existing;
    return MLTE_Create_New_Simple_Text_Editor_fss(nullptr, kOutputTextWidth, outputHeight(), title.get());
}

void TXN_Append_Output(WindowRef window, const std::vector<ReportRun>& runs)
{
    NSTextView* view = outputTextView(window);
    if (!view)
        return;
    const std::vector<NSTextView::ColouredRange> kept = view->colouredRanges();
    const std::vector<NSTextView::Picture> pictures = view->pictures();
    auto text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, view->string()));
    std::vector<NSTextView::ColouredRange> added;
    for (const ReportRun& run : runs) {
        const auto piece = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(run.text));
        const CFIndex start = CFStringGetLength(text.get());
        CFStringAppend(text.get(), piece.get());
        if (run.colour.red || run.colour.green || run.colour.blue)
            added.push_back({CFRange{start, CFStringGetLength(piece.get())}, outputColour(run.colour)});
    }
    view->setString(text.get());
    added.insert(added.begin(), kept.begin(), kept.end());
    for (const NSTextView::ColouredRange& range : added)
        view->setTextColor_range(range.color.get(), range.range);
    for (const NSTextView::Picture& picture : pictures)
        view->addPicture(picture.location, picture.image.get());
}

void TXN_Append_Picture(WindowRef window, CGImageRef picture)
{
    NSTextView* view = outputTextView(window);
    if (!view || !picture)
        return;
    TXN_Append_Output(window, {{"\uFFFC", {}}});
    view->addPicture(CFStringGetLength(view->string()) - 1, picture);
}

void TXN_FinishUp_OUTPUT(WindowRef window)
{
    NSTextView* view = outputTextView(window);
    if (!view)
        return;
    TXN_Append_Output(window, {{"\r \r" + std::string(kOutputSeparator) + "\r", {}}});
    view->setSelectedRange(CFRange{CFStringGetLength(view->string()), 0});
    if (NSWindow* shown = NSWindow::fromWindowRef(window))
        shown->makeKeyAndOrderFront();
}

std::string Output_Text(WindowRef window)
{
    NSTextView* view = outputTextView(window);
    return view ? CFStringToUTF8(view->string()) : std::string{};
}
