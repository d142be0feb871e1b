#include "importers/nhl/nhl_report_import.h"

#include "importers/shared/import_failures.h"

#include "importers/shared/clipboard_text.h"
#include "importers/shared/import_timelines.h"
#include "importers/shared/import_window_parts.h"
#include "importers/shared/imported_items.h"
#include "importers/nhl/nhl_fixed_columns.h"
#include "importers/nhl/nhl_report_rows.h"

#include "core/text/translation.h"
#include "platform/appkit/controls/carbon_toolbar.h"
#include "platform/appkit/color.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "platform/toolbox/events.h"
#include "ui/dialogs/alerts.h"
#include "ui/windows/carbon_window_translation.h"
#include "ui/controls/colour_box_chooser.h"
#include "ui/dialogs/modal_panel.h"
#include "ui/port_accessors.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr OSType kNHLOKCommand = Import_Four_Char_Code("ok  ");
constexpr OSType kNHLCancelCommand = Import_Four_Char_Code("not!");
constexpr OSType kNHLRadioSignature = Import_Four_Char_Code("radi");
constexpr OSType kNHLWellSignature = Import_Four_Char_Code("well");

constexpr CGFloat kNHLWindowWidth = 320;
constexpr CGFloat kNHLWindowHeight = 150;
constexpr CGFloat kNHLColourHeight = 40;
constexpr CGFloat kNHLInset = 20;
constexpr CGFloat kNHLButtonWidth = 90;
constexpr UInt16 kMissingComponent = 59110;
constexpr CGFloat kWellReach = 10;
constexpr SInt32 kChooserColumns = 30;
constexpr SInt32 kChooserRows = 20;
constexpr SInt32 kChooserBox = 10;

enum class NHLReport { playByPlay, shift };

std::u16string nhlClipboardText()
{
    const CFRef<CFStringRef> text = IMPORT__Copy_Clipboard_Text();
    return text ? NHL_Report_Text(text->characters()) : std::u16string();
}

CFStringRef nhlComponentKey(int which)
{
    switch (which) {
    case 0:
        return CFSTR("g_NHL_IMPORT__Import_Row_Color_Red");
    case 1:
        return CFSTR("g_NHL_IMPORT__Import_Row_Color_Green");
    default:
        return CFSTR("g_NHL_IMPORT__Import_Row_Color_Blue");
    }
}

UInt16& nhlComponent(RGBColor& colour, int n) { return n == 0 ? colour.red : n == 1 ? colour.green : colour.blue; }

// The import of the report after its text was cleaned and cut: 0, or the copy's result.
SInt32 writeNHLList(std::unique_ptr<generic_IMPORT_class> list, CFStringRef title)
{
    if (g_NHL_Number_Of_Timelines == 2)
        return NHL_PLAY_by_PLAY_Paste_Stats__copy_Instances_into_3_Timelines(list.get());
    if (g_NHL_Number_Of_Timelines == 1)
        return IMPORT___METI_Paste_Stats__copy_Instances_into_Timeline(list.get(), title);
    return 0;
}

SInt32 importNHLReport(NHLReport report)
{
    std::u16string text = nhlClipboardText();
    if (text.empty()) {
        IMPORT__Tell_Failure_As_Is(report == NHLReport::playByPlay
                                       ? CFSTR("Could not find any suitable NHL play by play data in the clipboard to import.")
                                       : CFSTR("Could not find any suitable NHL Shift in the clipboard to import."));
        return 0;
    }
    if (NHL_Play_By_Play__Clean_String(text) != 0) {
        IMPORT__Tell_Failure(CFSTR("An error occured while processing the copied data. Please ensure that you have "
                                   "only copied text."));
        return 1;
    }
    std::unique_ptr<generic_IMPORT_class> list;
    if (report == NHLReport::playByPlay) {
        if (NHL_Play_By_Play__Import_Events(text, list) < 2) {
            IMPORT___NHL_PLAY_by_PLAY_Paste_Stats();
            return 0;
        }
        return writeNHLList(std::move(list), CFSTR("NHL Play By Play"));
    }
    if (NHL_Shift__Import_Rows(text, list) < 2) {
        IMPORT___NHL_SHIFT__Paste_Stats();
        return 0;
    }
    return writeNHLList(std::move(list), CFSTR("NHL Shift"));
}

// The shift window's colour well: the row colour inside the bezel; a press opens the colour boxes.
class RowColourWell final : public NSView {
public:
    using NSView::NSView;

    void drawRect(NSRect) override
    {
        NSColor::colorWithDeviceWhite_alpha(0.6, 1)->setFill();
        NSRectFill(bounds());
        colourOf(shown_)->setFill();
        NSRectFill(NSInsetRect(bounds(), 4, 4));
    }

    void mouseDown(const NSEvent*) override { chooseColour(); }

    void show(const RGBColor& colour)
    {
        shown_ = colour;
        display();
    }

    // While the button is held the well shows the box under the pointer; the release keeps it.
    void chooseColour()
    {
        const RGBColor before = g_NHL_IMPORT__Import_Row_Color;
        Point press{};
        GetGlobalMouse(&press);
        New_Drawing_Pen_class chooser(kChooserColumns, kChooserRows, kChooserBox, before, press);
        RGBColor chosen = before;
        const auto look = [&] {
            chooser.Handle_Mouse_Over_Choose_Color_Box();
            chosen = chooser.c_Outside || chooser.c_Chosen_Column <= 0 ? before : chooser.c_Chosen_Colour;
            show(chosen);
        };
        look();
        while (Button_OSX())
            look();
        g_NHL_IMPORT__Import_Row_Color = chosen;
        show(chosen);
        NHL_IMPORT__Store_Row_Colour();
    }

private:
    static NSColor* colourOf(const RGBColor& colour)
    {
        return NSColor::colorWithDeviceRed_green_blue_alpha(colour.red / 65535.0, colour.green / 65535.0,
                                                            colour.blue / 65535.0, 1);
    }

    RGBColor shown_ = g_NHL_IMPORT__Import_Row_Color;
};

class TimelinesWindow : public NSResponder, public NSWindowDelegate {
public:
    explicit TimelinesWindow(NHLReport report) : report_(report)
    {
        const CGFloat height = kNHLWindowHeight + (report == NHLReport::shift ? kNHLColourHeight : 0);
        window_ = new NSWindow(NSMakeRect(0, 0, kNHLWindowWidth, height), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
        window_->setReleasedWhenClosed(false);
        window_->setDelegate(this);
        window_->setTitle(report == NHLReport::shift ? CFSTR("NHL shift import") : CFSTR("NHL play by play import"));
        auto* content = new NSView(NSMakeRect(0, 0, kNHLWindowWidth, height));
        NSWindow_setContentView(window_, content);
        content->release();
        one_ = addRadio(content, CFSTR("All periods in one timeline"), height - 44, CFSTR("oneTimeline"));
        perPeriod_ = addRadio(content, CFSTR("One timeline per period"), height - 72, CFSTR("timelinePerPeriod"));
        one_->setState(NSControlStateValueOn);
        if (report == NHLReport::shift)
            addColourWell(content);
        MODAL_PANEL__Add_Button(content, CFSTR("Cancel"), CFSTR("not!"), this,
                                NSMakeRect(kNHLWindowWidth - kNHLInset - 2 * kNHLButtonWidth - 8, 14, kNHLButtonWidth, 30));
        NSButton* ok = MODAL_PANEL__Add_Button(content, CFSTR("OK"), CFSTR("ok  "), this,
                                               NSMakeRect(kNHLWindowWidth - kNHLInset - kNHLButtonWidth, 14, kNHLButtonWidth, 30));
        ok->setKeyEquivalent(CFSTR("\r"));
        std::ignore = GUI__translate_and_resize(window_->windowRef_());
    }

    ~TimelinesWindow() override
    {
        if (NSWindow::isLive(window_)) {
            window_->setDelegate(nullptr);
            window_->close();
        }
        window_->release();
    }
    TimelinesWindow(const TimelinesWindow&) = delete;
    TimelinesWindow& operator=(const TimelinesWindow&) = delete;
    CFTypeID typeID() const override { return 0x4E484C57; }   // 'NHLW'

    void show()
    {
        NSWindow_center(window_);
        window_->makeKeyAndOrderFront();
    }

    NSWindow* window() const { return window_; }
    NHLReport report() const { return report_; }
    SInt32 timelines() const { return perPeriod_->state() == NSControlStateValueOn ? 2 : 1; }

    NSView* view(OSType kind, SInt32 id) const
    {
        if (kind == kNHLRadioSignature && id == 1)
            return one_;
        if (kind == kNHLRadioSignature && id == 2)
            return perPeriod_;
        if (kind == kNHLWellSignature && id == 0)
            return well_;
        return nullptr;
    }

    bool tryToPerform_with(CFStringRef action, NSObject*) override
    {
        if (CFEqual(action, CFSTR("oneTimeline")) || CFEqual(action, CFSTR("timelinePerPeriod"))) {
            const bool perPeriod = CFEqual(action, CFSTR("timelinePerPeriod"));
            one_->setState(perPeriod ? NSControlStateValueOff : NSControlStateValueOn);
            perPeriod_->setState(perPeriod ? NSControlStateValueOn : NSControlStateValueOff);
            return true;
        }
        if (CFEqual(action, CFSTR("ok  ")))
            return NHL_Timelines_WindowEventHandler(kNHLOKCommand) == noErr;
        if (CFEqual(action, CFSTR("not!")))
            return NHL_Timelines_WindowEventHandler(kNHLCancelCommand) == noErr;
        return false;
    }

    bool windowShouldClose(NSWindow*) override;

private:
    NSButton* addRadio(NSView* content, CFStringRef title, CGFloat y, CFStringRef action)
    {
        auto* radio = new NSButton(NSMakeRect(kNHLInset, y, kNHLWindowWidth - 2 * kNHLInset, 22));
        radio->setButtonType(NSButtonTypeRadio);
        radio->setTitle(KQTranslate(title, nullptr));
        radio->setTarget(this);
        radio->setAction(action);
        content->addSubview(radio);
        radio->release();
        return radio;
    }

    void addColourWell(NSView* content)
    {
        NSTextField* title = NSTextField::labelWithString(KQTranslate(CFSTR("Colour of the player rows"), nullptr));
        title->setFrameOrigin(NSMakePoint(kNHLInset, 63));
        content->addSubview(title);
        well_ = new RowColourWell(NSMakeRect(kNHLWindowWidth - kNHLInset - 50, 58, 50, 28));
        content->addSubview(well_);
        well_->release();
    }

    NHLReport report_;
    NSWindow* window_ = nullptr;
    NSButton* one_ = nullptr;
    NSButton* perPeriod_ = nullptr;
    RowColourWell* well_ = nullptr;
};

// The shown window; kept by this pointer until its command or close box disposes of it.
TimelinesWindow* sg_nhl_window = nullptr;

void disposeNHLWindow()
{
    if (!sg_nhl_window)
        return;
    sg_nhl_window->window()->orderOut();
    TimelinesWindow* closing = std::exchange(sg_nhl_window, nullptr);
    dispatch_async_main([closing] { delete closing; });
}

bool TimelinesWindow::windowShouldClose(NSWindow*)
{
    disposeNHLWindow();
    return false;
}

SInt32 showNHLWindow(NHLReport report)
{
    if (sg_nhl_window && sg_nhl_window->report() != report)
        disposeNHLWindow();
    if (!sg_nhl_window)
        sg_nhl_window = new TimelinesWindow(report);
    sg_nhl_window->show();
    return 0;
}

}  // namespace

SInt32 NHL_Get_User_Input__1_Or_Many_Timelines() { return showNHLWindow(NHLReport::playByPlay); }

SInt32 NHL_Shift_Get_User_Input__1_Or_Many_Timelines()
{
    NHL_IMPORT__Read_Row_Colour();
    return showNHLWindow(NHLReport::shift);
}

SInt32 NHL_Play_By_Play__Import() { return importNHLReport(NHLReport::playByPlay); }

SInt32 NHL_Shft__Import() { return importNHLReport(NHLReport::shift); }

SInt32 NHL_PLAY_by_PLAY_Paste_Stats__copy_Instances_into_3_Timelines(generic_IMPORT_class* list)
{
    return IMPORT___NHL_PLAY_by_PLAY_Paste_Stats__copy_Instances_into_3_Timelines(list);
}

void NHL_IMPORT__Read_Row_Colour()
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    for (int n = 0; n < 3; ++n) {
        const CFTypeRef value = defaults->objectForKey(nhlComponentKey(n));
        long number = kMissingComponent;
        if (value && CFGetTypeID(value) == CFStringGetTypeID())
            number = CFStringGetIntValue(static_cast<CFStringRef>(value));
        nhlComponent(g_NHL_IMPORT__Import_Row_Color, n) = static_cast<UInt16>(std::clamp(number, 0L, 65535L));
    }
}

void NHL_IMPORT__Store_Row_Colour()
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    for (int n = 0; n < 3; ++n) {
        const auto text = CFRef<CFStringRef>::adopt(
            CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%d"), int(nhlComponent(g_NHL_IMPORT__Import_Row_Color, n))));
        defaults->setObject_forKey(text.get(), nhlComponentKey(n));
    }
    defaults->synchronize();
}

NSWindow* g_NHL_Number_Of_Timelines__Window() { return sg_nhl_window ? sg_nhl_window->window() : nullptr; }

NSView* NHL_Timelines_Window_View(OSType kind, SInt32 id) { return sg_nhl_window ? sg_nhl_window->view(kind, id) : nullptr; }

OSStatus NHL_Timelines_WindowEventHandler(OSType command)
{
    if (!sg_nhl_window)
        return eventNotHandledErr;
    if (command == kNHLCancelCommand) {
        disposeNHLWindow();
        return noErr;
    }
    if (command != kNHLOKCommand)
        return eventNotHandledErr;
    g_NHL_Number_Of_Timelines = sg_nhl_window->timelines();
    const NHLReport report = sg_nhl_window->report();
    disposeNHLWindow();
    importNHLReport(report);
    return noErr;
}
