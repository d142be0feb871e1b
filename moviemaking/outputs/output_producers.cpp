#include "moviemaking/outputs/output_producers.h"

#include "core/text/translation.h"
#include "core/window_types.h"
#include "moviemaking/export/services.h"
#include "ui/windows/window_timeline.h"
#include "platform/cf/string.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"

#include <array>
#include <vector>

namespace {

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kBlue{0, 0, 65535};
constexpr RGBColor kYellow{65535, 65535, 0};
constexpr RGBColor kCyan{0, 65535, 65535};
constexpr RGBColor kTipsTitle{30000, 10000, 50000};
constexpr SInt16 kRectangleMargin = 20;


CFRef<CFStringRef> text(const char* utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
}

Rect offset(const Rect& r, SInt16 dh, SInt16 dv)
{
    return {static_cast<SInt16>(r.top + dv), static_cast<SInt16>(r.left + dh), static_cast<SInt16>(r.bottom + dv),
            static_cast<SInt16>(r.right + dh)};
}

// A rectangle's two lines at the margin: its sides, then its width and height.
void drawRectangle(OutputPen& pen, const Rect& r)
{
    const auto line = [&pen](const std::string& shown) {
        pen.moveLines(1, kRectangleMargin);
        pen.drawText(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(shown)).get());
        pen.updateExtent();
    };
    line("Left: " + std::to_string(r.left) + "   Right: " + std::to_string(r.right) + "   Top: " + std::to_string(r.top) +
         "   Bottom: " + std::to_string(r.bottom));
    line("Width: " + std::to_string(r.right - r.left) + "   Height: " + std::to_string(r.bottom - r.top));
}

constexpr SInt16 kSpeedControlPicture = 7010;

struct Tip {
    const char* heading;
    std::vector<const char*> lines;
    SInt16 picture = 0;   // drawn below the lines, 0 none
};

const std::vector<Tip>& tips()
{
    static const std::vector<Tip> all = {
        {"CAPTURING MOVIES:",
         {"   Check that the video source (VCR or camera) is on and connected", "   to the computer before opening the capturing window."}},
        {"Adding an instance:",
         {"   Click on a row.  Hold down the command key (apple key), then click on the ",
          "   time bar and drag to the left or right.  Release the mouse key."}},
        {"Moving a row:", {"   Click in the area on the far left of the row.  Hold the mouse down and ", "   drag the row to the new position."}},
        {"Deleting an instance:",
         {"   Click on the instance to select it.  Press the delete key.  If you delete ",
          "   an instance by mistake, it can be restored by selecting 'Undo' from", "   the 'Edit' menu title."}},
        {"Selecting rows:",
         {"   Click on a category name to select a row.  Hold down the shift key and click to select ",
          "   more than one row at a time."}},
        {"Windows menu:",
         {"   At the bottom of the 'Windows' menu is a list of open windows.", "   The front window appears at the top of the list of windows."}},
        {"Speed control:", {"   Double click on the speed control to reset it to zero."}, kSpeedControlPicture},
        {"KEYBOARD CONTROL OF MOVIES:",
         {"   Up arrow: - starts front movie.", "   Down arrow: - stops front movie.", "   Right arrow: - advances front movie.",
          "   Left arrow: - rewinds front movie.", "\t Return key: - starts or stops front movie."}},
    };
    return all;
}

}  // namespace

SInt32 Do_Blank_Plot(OUTPUT_Class__& output)
{
    if (!Front_Window_Of_Type(TIMELINE_WINDOW)) {
        Msg(KQTranslate(CFSTR("Could not find a Timeline window."), nullptr));
        return -1;
    }
    OutputSection& section = output.Create_New_Output_Section();
    OutputPen pen(section);
    const Rect square{50, 50, 100, 100};
    const Rect inset{52, 52, 98, 98};
    pen.setColour(kBlue);
    pen.frameRect(square);
    pen.setColour(kYellow);
    pen.frameRect(inset);
    pen.setColour(kCyan);
    pen.frameRect(offset(inset, 20, -30));
    pen.moveTo(100, 100);
    pen.updateExtent();
    pen.setColour(kBlack);
    constexpr SInt16 kWidePen = 20;
    pen.moveTo(0, 0);
    pen.lineTo(300, 300, kWidePen);
    pen.moveTo(300, 0);
    pen.lineTo(0, 300, kWidePen);
    pen.moveTo(300, 300);
    pen.updateExtent();
    output.FinishUp_Picture_in_last_section(pen);
    return 0;
}

SInt32 Do_Tips_Output(OUTPUT_Class__& output)
{
    std::ignore = SetWindowTitleWithCFString(output.window(), CFSTR("Tips"));
    OutputSection& section = output.Create_New_Output_Section();
    OutputPen pen(section);
    pen.setSize(18);
    pen.moveLines(1);
    pen.setBold(true);
    pen.setOblique(true);
    pen.setColour(kTipsTitle);
    pen.drawText(text("              QUICK TIPS:").get());
    pen.setBold(false);
    pen.setOblique(false);
    pen.setColour(kBlack);
    pen.setSize(10);
    for (const Tip& tip : tips()) {
        pen.moveLines(1.5);
        pen.setBold(true);
        pen.setColour(kTipsTitle);
        pen.drawText(text(tip.heading).get());
        pen.setBold(false);
        pen.setColour(kBlack);
        for (const char* line : tip.lines) {
            pen.moveLines(1);
            pen.drawText(text(line).get());
            pen.updateExtent();
        }
        if (tip.picture) {
            pen.moveLines(0.3);
            pen.moveTo(static_cast<SInt16>(pen.pen().h + 9), pen.pen().v);
            pen.drawPicture(tip.picture);
        }
    }
    output.FinishUp_Picture_in_last_section(pen);
    return 0;
}

SInt32 Do_Get_Video_Card_Output(OUTPUT_Class__& output)
{
    VideoCaptureDeviceFacts (*reader)() = movieMakingServices().videoCaptureDevice;
    const VideoCaptureDeviceFacts device = reader ? reader() : VideoCaptureDeviceFacts{};
    OutputSection& section = output.Create_New_Output_Section();
    OutputPen pen(section);
    pen.moveLines(1.5);
    pen.setBold(true);
    pen.drawText(CFSTR("Video capture device:  "));
    pen.setBold(false);
    pen.setColour(kBlue);
    pen.drawText(text(device.name.c_str()).get());
    pen.setColour(kBlack);
    pen.updateExtent();
    if (device.hasChannel) {
        const struct {
            const char* title;
            OSErr error;
            const char* failure;
            const Rect& rect;
        } blocks[] = {{"Video source bounds: ", device.sourceBoundsError, "Error getting source bounds.", device.sourceBounds},
                      {"Video rect: ", device.videoRectError, "Error SGGetVideoRect", device.videoRect},
                      {"Video channel bounds: ", device.channelBoundsError, "SGGetChannelBounds", device.channelBounds}};
        for (const auto& block : blocks) {
            pen.moveLines(2);
            pen.drawText(text(block.title).get());
            if (block.error != noErr) {
                pen.moveLines(1);
                pen.drawText(text(block.failure).get());
            }
            drawRectangle(pen, block.rect);
        }
    }
    output.FinishUp_Picture_in_last_section(pen);
    return 0;
}

SInt32 DoMenu_Output_Video_Card_Information()
{
    OUTPUT_Class__* output = Initialise_Output_Window();
    if (!output)
        return -1;
    Do_Get_Video_Card_Output(*output);
    FinishUp_Procedure_to_Output_Window(*output);
    return 0;
}

SInt32 DoMenu_Output_Blank_Plot()
{
    OUTPUT_Class__* output = Initialise_Output_Window();
    if (!output)
        return -1;
    if (Do_Blank_Plot(*output) == 0)
        FinishUp_Procedure_to_Output_Window(*output);
    return 0;
}

SInt32 DoMenu_Output_Tips()
{
    OUTPUT_Class__* output = Initialise_Output_Window();
    if (!output)
        return -1;
    Do_Tips_Output(*output);
    FinishUp_Procedure_to_Output_Window(*output);
    return 0;
}
