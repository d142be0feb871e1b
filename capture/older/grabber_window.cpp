#include "capture/older/grabber_window.h"

#include "capture/capture_window_views.h"
#include "capture/grabber_console.h"
#include "capture/older/battery_information_window.h"
#include "capture/recorder_entry.h"
#include "model/capture/legacy_capture_state.h"
#include "core/flags.h"
#include "core/event_pump.h"
#include "core/input_state.h"
#include "core/pen_utilities.h"
#include "core/row_colours.h"
#include "core/time.h"
#include "core/text/translated_message.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "platform/cf/clock.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/cf/string.h"
#include "platform/media/capture/capture_preview_view.h"
#include "platform/appkit/views/view.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/power_sources.h"
#include "ui/dialogs/messages.h"
#include "ui/port_accessors.h"
#include "ui/port_drawing.h"
#include "ui/preferences/preference_store.h"
#include "ui/preferences/preferences_folder.h"
#include "ui/controls/ribbon_buttons.h"
#include "ui/windows/forwarding_window_kind.h"
#include "ui/windows/window_order.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr double kMinimumScale = 0.125;
constexpr double kMaximumScale = 2.0;
constexpr double kMinimumAspect = 0.5;
constexpr double kMaximumAspect = 3.0;
constexpr SInt32 kWideSource = 1600;
constexpr SInt32 kPollTicks = 180;
constexpr SInt32 kBatteryTicks = 60;
constexpr double kBatteryTooLow = 0.02;
constexpr double kBatteryLow = 0.10;
const CFStringRef kVideoSettingsFile = CFSTR("Capture Video preferences");
const CFStringRef kSoundSettingsFile = CFSTR("Capture Sound preferences");
const CFStringRef kPositionFile = CFSTR("Capture window position");

CFRef<CFStringRef> cf(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

bool contains(const Rect& r, Point p)
{
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

// Case- and accent-blind comparison of menu texts.
bool sameItem(const std::string& a, const char* b)
{
    return CFStringCompare(cf(a).get(), cf(b).get(), kCFCompareCaseInsensitive | kCFCompareDiacriticInsensitive) ==
           kCFCompareEqualTo;
}

std::vector<platform::media::CaptureDeviceInfo> devicesWith(bool video)
{
    std::vector<platform::media::CaptureDeviceInfo> found;
    for (auto& device : platform::media::CaptureDevices()) {
        if (video ? device.hasVideo : (device.hasAudio && !device.hasVideo))
            found.push_back(std::move(device));
    }
    return found;
}

std::optional<platform::media::CaptureDeviceInfo> deviceNamed(const std::string& name, bool video)
{
    auto devices = devicesWith(video);
    const auto named = std::find_if(devices.begin(), devices.end(), [&](const auto& d) { return d.name == name; });
    if (named != devices.end())
        return *named;
    if (video && !devices.empty())
        return devices.front();
    return std::nullopt;
}

}  // namespace

SInt32 GRABBER__Save_Device_Setting(CFStringRef file, const std::string& device)
{
    Handle block = NewHandle(static_cast<Size>(device.size()));
    if (!block)
        return 0;
    if (!device.empty())
        std::memcpy(*block, device.data(), device.size());
    Save_Handle_data_and_Handle_Size_in_Preferences_as(file, block, 0);
    DisposeHandle(block);
    return 0;
}

std::optional<std::string> GRABBER__Load_Device_Setting(CFStringRef file)
{
    if (!APPLICATION_PREFERENCES___Does_File_Exist__DEP(file))
        return std::nullopt;
    Handle block = nullptr;
    long size = 0;
    if (Read_Handle_data_and_Handle_Size_in_Preferences(file, block, size) != 0 || !block)
        return std::string();
    std::string device(*block, static_cast<size_t>(size));
    DisposeHandle(block);
    return device;
}

namespace {

bool optionShiftControlHeld()
{
    const UInt32 keys = GetCurrentKeyModifiers();
    return (keys & optionKey) && (keys & shiftKey) && (keys & controlKey);
}

bool g_opening = false;
UInt32 g_lastPoll = 0;

}  // namespace

SInt32 g_MUNG_CAPTURE_MODE = 0;
SInt32 g_Capture_VX2_window_opened = 0;

// ---- Saved position ----

GrabberWindowPosition GRABBER__Read_Window_Position()
{
    GrabberWindowPosition position;
    FSIORefNum file = 0;
    if (APPLICATION_PREFERENCES___Open_File(kPositionFile, file) != noErr)
        return position;
    double scale = 0;
    long edges[4]{};
    if (FS_Read_Num(scale, file) == noErr)
        position.scale = scale;
    bool whole = true;
    for (long& edge : edges)
        whole = whole && FS_Read_Num(edge, file) == noErr;
    if (whole) {
        position.rect = {static_cast<SInt16>(edges[0]), static_cast<SInt16>(edges[1]), static_cast<SInt16>(edges[2]),
                         static_cast<SInt16>(edges[3])};
        double aspect = 0;
        if (FS_Read_Num(aspect, file) == noErr)
            position.aspect = aspect;
    }
    std::ignore = FS_Close_File(file);
    return position;
}

void GRABBER__Write_Window_Position(const GrabberWindowPosition& position)
{
    APPLICATION_PREFERENCES___Write_File_Whole(kPositionFile, [&](FSIORefNum file) {
        std::ignore = FS_Write_Num(position.scale, 10, file, kFieldCR);
        for (SInt16 edge : {position.rect.top, position.rect.left, position.rect.bottom, position.rect.right})
            std::ignore = FS_Write_Num(edge, 0, file, kFieldCR);
        std::ignore = FS_Write_Num(position.aspect, 10, file, kFieldCR);
    });
}

// ---- The window object ----

Capture_VX2_class__::Capture_VX2_class__() = default;

Capture_VX2_class__::~Capture_VX2_class__()
{
    Dispose_Memory_for_Sequence_Grabber_Video_and_Sound_Channels();
    DisposeMungData(pMungData);   // the grabber it names is the window's, gone already
    Delete_All_BUTTONv4s(buttons);
    WINDOW_LIST_PRV__Dispose_Owned_Window(window_ref);
}

bool Capture_VX2_class__::Create_Window(const Rect& bounds, WindowClass windowClass)
{
    const WindowAttributes attributes =
        windowClass == kDocumentWindowClass ? kWindowCloseBoxAttribute | kWindowCollapseBoxAttribute : kWindowNoAttributes;
    std::ignore = CreateNewWindow(windowClass, attributes, &bounds, &window_ref);
    NSWindow* window = host();
    if (!window) {
        grabberConsole("Capture_VX2_class__: no window");
        window_ref = nullptr;
        return false;
    }
    window->setDelegate(this);
    WINDOW_LIST_PRV__Add_Window(window_ref, BASE_CLASS_WINDOW, this, CAPTURE_VX2_WINDOW);
    g_Capture_VX2_window_opened = 1;
    std::ignore = SetWindowTitleWithCFString(window_ref, KQTranslate(CFSTR("Capture"), CFSTR("capture window")));
    std::ignore = SetWindowContentColor(window_ref, &content_colour);
    Initialise_Buttons();
    return true;
}

void Capture_VX2_class__::windowWillClose(NSWindow* window)
{
    if (!full_screen) {
        GrabberWindowPosition position{video_scale, {}, video_aspect};
        std::ignore = GetWindowBounds(window_ref, kWindowContentRgn, &position.rect);
        GRABBER__Write_Window_Position(position);
    }
    WINDOW_LIST_PRV__Forget_Closing_Window(window, window_ref);
    delete this;
}

bool Capture_VX2_class__::windowShouldClose(NSWindow*)
{
    if (!g_CAPTURING)
        return true;
    grabberConsole("Blocked closing this window.");
    return false;
}

NSWindow* Capture_VX2_class__::host() const
{
    return window_ref ? NSWindow::fromWindowRef(window_ref) : nullptr;
}

Rect Capture_VX2_class__::Get_Rect_Ribbon() const
{
    Rect port{};
    if (window_ref)
        GetWindowPortBounds(window_ref, &port);
    return {port.top, port.left, static_cast<SInt16>(port.top + ribbon_height), port.right};
}

Rect Capture_VX2_class__::Get_Content_Display_Rect() const
{
    Rect port{};
    if (window_ref)
        GetWindowPortBounds(window_ref, &port);
    return {static_cast<SInt16>(port.top + ribbon_height + 1), port.left, static_cast<SInt16>(port.bottom - 1), port.right};
}

Rect Capture_VX2_class__::Get_Rect_To_Show_Video() const
{
    if (!window_ref)
        return {0, 0, 0, 0};
    const Rect r = Get_Content_Display_Rect();
    const SInt32 left = (r.left + r.right) / 2 - video_width / 2;
    const SInt32 top = ((r.bottom - status_area_height) + r.top) / 2 - video_height / 2;
    return {static_cast<SInt16>(top), static_cast<SInt16>(left), static_cast<SInt16>(top + video_height),
            static_cast<SInt16>(left + video_width)};
}

Rect Capture_VX2_class__::Get_Battery_Rect() const
{
    const Rect ribbon = Get_Rect_Ribbon();
    const SInt16 middle = static_cast<SInt16>((ribbon.top + ribbon.bottom) / 2);
    return {static_cast<SInt16>(middle - 10), 15, static_cast<SInt16>(middle + 10), 25};
}

// ---- The grabber ----

SInt32 Capture_VX2_class__::Initialize_Sequence_Grabber_VX2()
{
    if (session_) {
        grabberConsole("the_SeqGrabber_VX2 - already allocated - 1/4/8");
        return 0;
    }
    if (!optionShiftControlHeld()) {
        if (const auto stored = GRABBER__Load_Device_Setting(kVideoSettingsFile))
            chosen_video_device = *stored;
        if (const auto stored = GRABBER__Load_Device_Setting(kSoundSettingsFile))
            chosen_sound_device = *stored;
    }
    const auto camera = deviceNamed(chosen_video_device, true);
    if (!camera) {
        grabberConsole("component_ID == ZERO");
        return -1;
    }
    auto session = std::make_unique<platform::media::CaptureSession>();
    std::string error;
    if (!session->addInput(camera->source, &error)) {
        grabberConsole("SGNewChannel for video " + error);
        grabberConsole("DISPOSING Sequence Grabber Memory");
        return -1;
    }
    if (const auto sound = chosen_sound_device.empty() ? std::nullopt : deviceNamed(chosen_sound_device, false)) {
        if (!session->addInput(sound->source, &error))
            grabberConsole("SGNewChannel for sound " + error);
    }
    const auto [width, height] = session->videoSize();
    source_video_bounds = {0, 0, static_cast<SInt16>(height), static_cast<SInt16>(width)};
    session->setSampleHandler([this](const platform::media::CaptureSample& sample) {
        if (MungDataRecord* overlay = overlay_.load())
            std::ignore = MungGrabDataProc(sample, overlay);
        else
            preview_.take(sample);
    });
    session_ = std::move(session);
    session_->startRunning();
    if (!view_ && host()) {
        if (!NSWindow_contentView(host())) {
            const NSRect content = host()->contentRectForFrameRect(host()->frame());
            auto* view = new NSView(NSMakeRect(0, 0, content.size.width, content.size.height));
            NSWindow_setContentView(host(), view);
            view->release();
        }
        view_ = addCaptureView(NSWindow_contentView(host()), new CapturePreviewView(NSMakeRect(0, 0, 1, 1)));
        view_->setFillsBounds(true);
        view_->showPicturesOf(preview_);
    }
    Resize_Capture_Window_VX2(video_scale, video_aspect, 1);
    if (g_MUNG_CAPTURE_MODE && !pMungData)
        installOverlay();
    return 0;
}

void Capture_VX2_class__::installOverlay()
{
    Rect port{};
    GetWindowPortBounds(window_ref, &port);
    pMungData = InitializeMungData(window_ref, port, nullptr);
    if (!pMungData) {
        grabberConsole("cl_Cap-> pMungData == 0 ");
        return;
    }
    pMungData->grabbing = true;
    overlay_.store(pMungData);
    placePreview();
}

void Capture_VX2_class__::Dispose_Memory_for_Sequence_Grabber_Video_and_Sound_Channels()
{
    session_.reset();
}

std::string Capture_VX2_class__::Get_Video_Capture_Card_Name_VX2() const
{
    if (!session_)
        return " (video device not found)";
    const auto camera = deviceNamed(chosen_video_device, true);
    return camera ? camera->name : " (video device not found)";
}

void Capture_VX2_class__::Idle_Grabber()
{
    if (session_ && session_->isRunning())
        placePreview();
}

void Capture_VX2_class__::placePreview()
{
    NSWindow* window = host();
    if (!view_ || !window || !NSWindow_contentView(window))
        return;
    const Rect video = Get_Rect_To_Show_Video();
    const NSRect bounds = NSWindow_contentView(window)->bounds();
    view_->setFrame(NSMakeRect(video.left, bounds.size.height - video.bottom, video.right - video.left,
                               video.bottom - video.top));
    view_->setHidden(video.bottom - video.top <= 40 || pMungData);
}

SInt32 Capture_VX2_class__::Resize_Capture_Window_VX2(double scale, double aspect, long force)
{
    if (!session_)
        return -1;
    scale = std::clamp(scale, kMinimumScale, kMaximumScale);
    if (aspect != 0 && (aspect < kMinimumAspect || aspect > kMaximumAspect)) {
        grabberConsole("rescal outside range");
        aspect = 1;
    }
    if (scale == video_scale && aspect == video_aspect && !force)
        return 0;
    video_scale = scale;
    video_aspect = aspect;
    SInt32 width = source_video_bounds.right - source_video_bounds.left;
    SInt32 height = source_video_bounds.bottom - source_video_bounds.top;
    if (width >= kWideSource) {
        width /= 2;
        height /= 2;
    }
    video_height = static_cast<SInt32>(scale * height);
    video_width = aspect == 0 ? static_cast<SInt32>(scale * width) : static_cast<SInt32>(aspect * scale * height);
    Resize_Window_To_fit_desired_video_Width_and_Height();
    Update_Content();
    return 0;
}

void Capture_VX2_class__::Resize_Window_To_fit_desired_video_Width_and_Height()
{
    if (!window_ref)
        return;
    const SInt32 width = std::max(minimum_window_width, 2 * margin + video_width);
    const SInt32 height = ribbon_height + video_height + 2 * margin + status_area_height;
    SizeWindow(window_ref, static_cast<SInt16>(width), static_cast<SInt16>(height), true);
    placePreview();
}

// ---- Drawing ----

void Capture_VX2_class__::Update_Content()
{
    Draw_Content_();
    Draw_Ribbon();
}

void Capture_VX2_class__::Draw_Content_(SInt32 mode)
{
    if (!IsValidWindowPtr(window_ref))
        return;
    PortDrawing drawing(window_ref);
    if (!drawing.context())
        return;
    drawing.paint(Get_Content_Display_Rect(), content_colour);
    const Rect video = Get_Rect_To_Show_Video();
    if (video.bottom - video.top <= 40)
        return;
    drawing.frame({static_cast<SInt16>(video.top - 1), static_cast<SInt16>(video.left - 1),
                   static_cast<SInt16>(video.bottom + 1), static_cast<SInt16>(video.right + 1)},
                  {0, 0, 0});
    if (mode != -99) {
        drawing.paint(video, {0, 0, 20000});
        return;
    }
    drawing.paint(video, {0, 0, 0});
    const CGTextStyle style{24, false, false};
    const double middle = (video.top + video.bottom) / 2.0;
    for (const auto& [text, baseline] : {std::pair{std::string(CFStringToUTF8(KQTranslate(CFSTR("Capturing with"), CFSTR("capture window")))), middle - 18},
                                        std::pair{Get_Video_Capture_Card_Name_VX2(), middle + 18 + 24}}) {
        const CFRef<CFStringRef> line = cf(text);
        const double width = CGTextMeasure(line.get(), style).width;
        drawing.text(line.get(), (video.left + video.right - width) / 2, baseline, {65535, 65535, 65535}, 24, false);
    }
}

void Capture_VX2_class__::Draw_Ribbon()
{
    if (!IsValidWindowPtr(window_ref))
        return;
    const Rect ribbon = Get_Rect_Ribbon();
    RGBColor colour = ribbon_colour;
    if (g_CAPTURING && !g_CAPTURING_and_PAUSED) {
        colour.red = static_cast<UInt16>(std::max(0, colour.red - 20000));
        colour.green = static_cast<UInt16>(std::min(65535, colour.green + 1000));
        colour.blue = static_cast<UInt16>(std::max(0, colour.blue - 20000));
    }
    {
        PortDrawing drawing(window_ref);
        if (!drawing.context())
            return;
        drawing.paint(ribbon, colour);
        Draw_Ribbon_Lines(drawing, colour);
        drawing.paint({static_cast<SInt16>(ribbon.bottom - 2), ribbon.left, static_cast<SInt16>(ribbon.bottom - 1), ribbon.right},
                      {35000, 35000, 35000});
        drawing.paint({static_cast<SInt16>(ribbon.bottom - 1), ribbon.left, ribbon.bottom, ribbon.right}, {0, 0, 0});
    }
    for (SInt32 n = kGrabberButtonEnd; n <= kGrabberButtonUpdate; ++n)
        Draw_Button_v4(window_ref, n);
    Draw_Battery(true);
}

void Capture_VX2_class__::Draw_Ribbon_Lines(const PortDrawing& drawing, const RGBColor& colour) const
{
    RGBColor darker{};
    Get_RGB_Darker_Colour_by_fraction(0.98, colour, darker);
    const Rect ribbon = Get_Rect_Ribbon();
    for (SInt16 v = ribbon.top; v < ribbon.bottom; v = static_cast<SInt16>(v + 4))
        drawing.line(ribbon.left, v, ribbon.right, v, darker);
}

void Capture_VX2_class__::Draw_Battery(bool force)
{
    const BatteryState battery = ReadBatteryState(power_supplies);
    if (!battery.present || !IsValidWindowPtr(window_ref))
        return;
    const UInt32 now = platform::clock().ticks();
    if (!force && now - last_battery_tick < static_cast<UInt32>(kBatteryTicks))
        return;
    last_battery_tick = now;
    battery_too_low = !battery.charging && battery.level < kBatteryTooLow;
    const SInt32 percent = static_cast<SInt32>(battery.level * 100);
    const bool low = !battery.charging && battery.level < kBatteryLow;
    if (!force && !low && percent == last_battery_percent && SInt32(battery.charging) == last_battery_charging)
        return;
    last_battery_percent = percent;
    last_battery_charging = battery.charging;
    const Rect gauge = Get_Battery_Rect();
    PortDrawing drawing(window_ref);
    if (!drawing.context())
        return;
    drawing.frame(gauge, {0, 0, 0});
    drawing.paint({static_cast<SInt16>(gauge.top - 2), static_cast<SInt16>(gauge.left + 2), gauge.top,
                   static_cast<SInt16>(gauge.right - 2)},
                  {0, 0, 0});
    const Rect inside{static_cast<SInt16>(gauge.top + 1), static_cast<SInt16>(gauge.left + 1),
                      static_cast<SInt16>(gauge.bottom - 1), static_cast<SInt16>(gauge.right - 1)};
    RGBColor empty = battery.charging ? RGBColor{65535, 65535, 65535} : RGBColor{60000, 40000, 40000};
    if (low && ++low_battery_blink_count < 2)
        empty = {65535, 65535, 65535};
    else if (low)
        low_battery_blink_count = 0;
    drawing.paint(inside, empty);
    const SInt16 filled = static_cast<SInt16>(std::lround((inside.bottom - inside.top) * battery.level));
    drawing.paint({static_cast<SInt16>(inside.bottom - filled), inside.left, inside.bottom, inside.right}, {25000, 65000, 25000});
    if (battery.charging) {
        const SInt16 x = static_cast<SInt16>((inside.left + inside.right) / 2);
        const SInt16 y = static_cast<SInt16>((inside.top + inside.bottom) / 2);
        drawing.line(static_cast<SInt16>(x + 2), static_cast<SInt16>(y - 6), static_cast<SInt16>(x - 2), y, {0, 0, 0});
        drawing.line(static_cast<SInt16>(x - 2), y, static_cast<SInt16>(x + 2), y, {0, 0, 0});
        drawing.line(static_cast<SInt16>(x + 2), y, static_cast<SInt16>(x - 2), static_cast<SInt16>(y + 6), {0, 0, 0});
    }
}

void Capture_VX2_class__::Draw_Status(const std::string& first, const std::string& second)
{
    if (!IsValidWindowPtr(window_ref))
        return;
    Rect port{};
    GetWindowPortBounds(window_ref, &port);
    PortDrawing drawing(window_ref);
    if (!drawing.context())
        return;
    const Rect area{static_cast<SInt16>(port.bottom - status_area_height), port.left, static_cast<SInt16>(port.bottom - 2),
                    port.right};
    drawing.paint(area, content_colour);
    drawing.text(cf(first).get(), 16, port.bottom - 19, {0, 0, 0}, 10, false);
    drawing.text(cf(second).get(), 16, port.bottom - 6, {0, 0, 0}, 10, false);
}

// ---- Ribbon ----

void Capture_VX2_class__::Initialise_Buttons()
{
    struct Definition {
        SInt32 number;
        const char* name;
        CFStringRef picture;
    };
    static const Definition kButtons[] = {{kGrabberButtonEnd, "End", CFSTR("transcriptionStop.png")},
                                          {kGrabberButtonCapture, "Capture", CFSTR("record-large.png")},
                                          {kGrabberButtonPause, "Pause", CFSTR("grabberPause.png")},
                                          {kGrabberButtonUpdate, "Update", CFSTR("grabberUpdate.png")}};
    const bool battery = ReadBatteryState(power_supplies).present;
    SInt16 left = static_cast<SInt16>(battery ? 50 : 20);
    Str255 name{};
    for (const Definition& definition : kButtons) {
        Rect r{20, left, 20, left};
        const CFRef<CFStringRef> translated = cf(CFStringToUTF8(KQTranslate(cf(definition.name).get(), CFSTR("capture window"))));
        CFStringGetPascalString(translated.get(), name, sizeof name, kCFStringEncodingMacRoman);
        if (BUTTONv4_Class* button =
                Define_BUTTONv4_PNG(definition.number, name, window_ref, 1, definition.picture, r, ribbon_height / 2 - 6, PSTR(""))) {
            button->show_name = 1;
            button->name_offset_v = 24;
            if (definition.number == kGrabberButtonCapture)
                button->pulse_colour = {30000, 20000, 55000};
            if (definition.number == kGrabberButtonPause)
                button->pulse_colour = {60000, 20000, 20000};
        }
        left = static_cast<SInt16>(r.right + 30);
    }
    Separate_CONSECUTIVE_BUTTONv4s_exactly(window_ref, kGrabberButtonEnd, kGrabberButtonUpdate, 30, false, true);
    Set_ALL_Button_Text_Background_colour(window_ref, {static_cast<SInt16>(ribbon_colour.red / 2),
                                                       static_cast<SInt16>(ribbon_colour.green / 2),
                                                       static_cast<SInt16>(ribbon_colour.blue / 2)});
    Set_Buttons_For_State(false, false);
    Rect last = Get_BUTTONv4_Surrounding_Rect(window_ref, kGrabberButtonUpdate);
    minimum_window_width = std::max<SInt32>(minimum_window_width, last.right + 10);
}

void Capture_VX2_class__::Set_Buttons_For_State(bool recording, bool paused)
{
    Dim_ButtonV4(window_ref, kGrabberButtonEnd, !recording, 1);
    Dim_ButtonV4(window_ref, kGrabberButtonCapture, recording && !paused, 1);
    Dim_ButtonV4(window_ref, kGrabberButtonPause, !recording, 1);
    Dim_ButtonV4(window_ref, kGrabberButtonUpdate, !recording || paused, 1);
}

void Capture_VX2_class__::Handle_Click_In_Content(Point where)
{
    if (contains(Get_Rect_Ribbon(), where))
        Handle_Click_In_Ribbon(where);
}

SInt32 Capture_VX2_class__::Handle_Click_In_Ribbon(Point where)
{
    if (contains(Get_Battery_Rect(), where)) {
        const BatteryState battery = ReadBatteryState(power_supplies);
        if (battery.present && host()) {
            const NSRect content = host()->contentRectForFrameRect(host()->frame());
            GRABBER__Show_Battery_Information(
                battery, NSMakePoint(content.origin.x + where.h, content.origin.y + content.size.height - where.v));
            return 0;
        }
    }
    SInt32 chosen = 0;
    for (SInt32 n = kGrabberButtonEnd; n <= kGrabberButtonUpdate && !chosen; ++n) {
        if (contains(Get_Button_Rect(window_ref, n), where) && !Is_Button_V4_Dimmed(window_ref, n))
            chosen = n;
    }
    if (!chosen)
        return 0;
    switch (chosen) {
    case kGrabberButtonEnd:
        CAPTURE__Quick_Stop(1);
        TIMELINE_SHARE__Update_Shared_Capture_Data__v2_709();
        break;
    case kGrabberButtonCapture:
        if (g_CAPTURING) {
            CAPTURE__Send_RESUME_communication_to_other_computers();
            pending_command = kGrabberResume;
        } else {
            dispatch_async_main([window = window_ref] {
                if (Capture_VX2_class__* grabber = grabberOfWindow(window))
                    grabber->Start_Recording();
            });
        }
        break;
    case kGrabberButtonPause:
        if (g_CAPTURING_and_PAUSED)
            CAPTURE__Send_RESUME_communication_to_other_computers();
        else
            CAPTURE__Send_PAUSE_communication_to_other_computers();
        pending_command = kGrabberPause;
        break;
    case kGrabberButtonUpdate:
        CAPTURE__Signal_front_Capture_Window_to_UPDATE(1);
        break;
    }
    return chosen;
}

// ---- Settings ----

SInt32 Capture_VX2_class__::Save_Video_Settings()
{
    if (!session_)
        return 0;
    grabberConsole("Saving VIDEO settings VX2");
    return GRABBER__Save_Device_Setting(kVideoSettingsFile, chosen_video_device);
}

SInt32 Capture_VX2_class__::Save_Sound_Settings()
{
    if (!session_)
        return 0;
    grabberConsole("Saving SOUND settings VX2");
    return GRABBER__Save_Device_Setting(kSoundSettingsFile, chosen_sound_device);
}

SInt32 Capture_VX2_class__::Load_Video_Settings()
{
    if (optionShiftControlHeld() || !session_)
        return 0;
    const auto stored = GRABBER__Load_Device_Setting(kVideoSettingsFile);
    if (!stored) {
        grabberConsole(" ______ NO VIDEO PREFS _____");
        return -1;
    }
    if (!stored->empty())
        chosen_video_device = *stored;
    return 0;
}

SInt32 Capture_VX2_class__::Load_Sound_Settings()
{
    if (optionShiftControlHeld() || !session_)
        return 0;
    const auto stored = GRABBER__Load_Device_Setting(kSoundSettingsFile);
    if (!stored) {
        grabberConsole(" ______ NO SOUND PREFS _____");
        return -1;
    }
    if (!stored->empty())
        chosen_sound_device = *stored;
    return 0;
}

std::optional<std::string> GRABBER__Choose_Device(const std::string& title, const std::vector<std::string>& names,
                                        const std::string& current)
{
    platform::Alert alert;
    alert.messageText = title;
    alert.buttons = {"OK", "Cancel"};
    alert.style = platform::AlertStyle::informational;
    platform::AccessoryControl list;
    list.kind = platform::AccessoryControl::Kind::popUp;
    list.items = names;
    list.choice = static_cast<int>(std::find(names.begin(), names.end(), current) - names.begin());
    if (list.choice >= static_cast<int>(names.size()))
        list.choice = 0;
    alert.accessory = {list};
    const platform::AlertAnswer answer = platform::prompts().runAlertWithAccessory(alert);
    if (answer.button != 0 || answer.accessory.empty())
        return std::nullopt;
    const int choice = answer.accessory.front().choice;
    return choice >= 0 && choice < static_cast<int>(names.size()) ? std::optional(names[choice]) : std::nullopt;
}

SInt32 Capture_VX2_class__::Do_Video_Settings()
{
    if (!session_)
        return -1;
    std::vector<std::string> names;
    for (const auto& device : devicesWith(true))
        names.push_back(device.name);
    if (names.empty())
        return -1;
    const auto chosen = GRABBER__Choose_Device(CFStringToUTF8(translatedMessage(CFSTR("Video source")).get()), names,
                                     Get_Video_Capture_Card_Name_VX2());
    if (!chosen)
        return 0;
    chosen_video_device = *chosen;
    Dispose_Memory_for_Sequence_Grabber_Video_and_Sound_Channels();
    GRABBER__Save_Device_Setting(kVideoSettingsFile, chosen_video_device);
    Initialize_Sequence_Grabber_VX2();
    return 0;
}

SInt32 Capture_VX2_class__::Do_Sound_Settings()
{
    if (!session_)
        return -1;
    std::vector<std::string> names{CFStringToUTF8(translatedMessage(CFSTR("The camera's own sound")).get())};
    for (const auto& device : devicesWith(false))
        names.push_back(device.name);
    const auto chosen = GRABBER__Choose_Device(CFStringToUTF8(translatedMessage(CFSTR("Sound source")).get()), names,
                                     chosen_sound_device.empty() ? names.front() : chosen_sound_device);
    if (!chosen)
        return 0;
    chosen_sound_device = *chosen == names.front() ? std::string() : *chosen;
    Dispose_Memory_for_Sequence_Grabber_Video_and_Sound_Channels();
    GRABBER__Save_Device_Setting(kSoundSettingsFile, chosen_sound_device);
    Initialize_Sequence_Grabber_VX2();
    return 0;
}

// ---- Opening, the menu and the poll ----

Capture_VX2_class__* grabberOfWindow(WindowRef window)
{
    Capture_VX2_class__* grabber = nullptr;
    if (IsValidWindowPtr(window) && windowType_F(window) == CAPTURE_VX2_WINDOW)
        Get_Window_Object_Ptr(window, &grabber);
    return grabber;
}

void Idle_Sequence_Grabbers_VX2()
{
    constexpr double kGrabberIdleInterval = 0.015;
    static bool idling = false;
    if (idling || !g_Capture_VX2_window_opened)
        return;
    idling = true;
    g_Capture_VX2_window_opened = 0;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        Capture_VX2_class__* grabber = grabberOfWindow(window);
        if (!grabber)
            continue;
        g_Capture_VX2_window_opened = 1;
        const double now = platform::clock().uptimeSeconds();
        if (!grabber->hasGrabber() || now - grabber->last_idle_time <= kGrabberIdleInterval)
            continue;
        grabber->last_idle_time = now;
        grabber->Idle_Grabber();
    }
    if (!g_Capture_VX2_window_opened)
        grabberConsole("old capture window - CLOSED");
    idling = false;
}

Capture_VX2_class__* GRABBER__Front_Window()
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        if (Capture_VX2_class__* grabber = grabberOfWindow(window))
            return grabber;
    }
    return nullptr;
}

WindowRef Create_new_Capture_Class_Window_or_Start_Capture__VX2(long start)
{
    if (RECORDER__windowExists() || g_CAPTURING || g_CAPTURING_HD || g_opening)
        return nullptr;
    g_opening = true;
    if (Capture_VX2_class__* open = GRABBER__Front_Window()) {
        SelectWindow(open->window_ref);
        if (start && !g_CAPTURING)
            open->Start_Recording();
        g_opening = false;
        return nullptr;
    }
    auto* grabber = new Capture_VX2_class__();
    const GrabberWindowPosition position = GRABBER__Read_Window_Position();
    grabber->video_scale = position.scale;
    grabber->video_aspect = position.aspect;
    if (position.rect.right > position.rect.left)
        grabber->video_width = position.rect.right - position.rect.left - 2 * grabber->margin;
    Rect bounds = position.rect;
    if (bounds.right <= bounds.left || bounds.bottom <= bounds.top)
        bounds = {100, 100, 400, 500};
    if (!grabber->Create_Window(bounds)) {
        delete grabber;
        g_opening = false;
        return nullptr;
    }
    const WindowRef window = grabber->window_ref;
    grabber->Resize_Window_To_fit_desired_video_Width_and_Height();
    Move_Window_On_Screen_If_Necessary(window);
    ShowWindow(window);
    SelectWindow(window);
    grabber->Initialize_Sequence_Grabber_VX2();
    grabber->Update_Content();
    Quillmatch_Preferences::setLong_forPane_withKey_withLong(CFSTR("Capture"), CFSTR("Capture_type"), 0);
    g_opening = false;
    if (start)
        dispatch_async_main([window] {
            if (Capture_VX2_class__* opened = grabberOfWindow(window); opened && !g_CAPTURING)
                opened->Start_Recording();
        });
    return window;
}

namespace {

constexpr CGKeyCode kEscapeKey = 53;
constexpr CGKeyCode kSpaceKey = 49;
constexpr float kCreatedAlpha = 0.005f;
constexpr float kFirstAlpha = 0.001f;
constexpr float kAlphaStep = 0.1f;
constexpr double kFullScreenPass = 1.0 / 60;
constexpr double kFullScreenScale = 2.0;
bool g_openingFullScreen = false;

bool fullScreenEndKeyHeld()
{
    return CGEventSourceKeyState(kCGEventSourceStateCombinedSessionState, kEscapeKey) ||
           CGEventSourceKeyState(kCGEventSourceStateCombinedSessionState, kSpaceKey);
}

Rect mainScreenRect()
{
    const auto all = platform::screens().screens();
    const NSRect frame = all.empty() ? NSMakeRect(0, 0, 1024, 768) : all.front().frame;
    return {0, 0, static_cast<SInt16>(frame.size.height), static_cast<SInt16>(frame.size.width)};
}

// The full-screen window, shown and centred with its grabber running; null when it cannot be made.
Capture_VX2_class__* openFullScreenWindow()
{
    auto* grabber = new Capture_VX2_class__();
    grabber->full_screen = 1;
    grabber->minimum_window_width = 50;
    grabber->ribbon_height = 0;
    grabber->margin = 0;
    grabber->status_area_height = 0;
    grabber->video_width = 50;
    grabber->video_height = 0;
    grabber->video_scale = kFullScreenScale;
    grabber->video_aspect = 0;
    const Rect screen = mainScreenRect();
    if (!grabber->Create_Window(screen, kPlainWindowClass)) {
        delete grabber;
        return nullptr;
    }
    const WindowRef window = grabber->window_ref;
    std::ignore = SetWindowAlpha(window, kCreatedAlpha);
    grabber->Resize_Window_To_fit_desired_video_Width_and_Height();
    ShowWindow(window);
    SelectWindow(window);
    grabber->Initialize_Sequence_Grabber_VX2();
    grabber->Update_Content();
    Rect bounds{};
    std::ignore = GetWindowBounds(window, kWindowContentRgn, &bounds);
    MoveWindow(window, static_cast<SInt16>((screen.right - (bounds.right - bounds.left)) / 2),
               static_cast<SInt16>((screen.bottom - (bounds.bottom - bounds.top)) / 2), false);
    return grabber;
}

}  // namespace

void Open_Capture_Class_Window_FULL_SCREEN()
{
    if (g_openingFullScreen || g_CAPTURING || g_CAPTURING_HD)
        return;
    g_openingFullScreen = true;
    const bool wasOpen = GRABBER__Front_Window() != nullptr;
    while (Capture_VX2_class__* open = GRABBER__Front_Window())
        NSWindow::fromWindowRef(open->window_ref)->close();
    const GrabberWindowPosition saved = GRABBER__Read_Window_Position();
    if (Capture_VX2_class__* grabber = openFullScreenWindow()) {
        const WindowRef window = grabber->window_ref;
        for (float alpha = kFirstAlpha; IsValidWindowPtr(window) && !g_Done_so_QUIT && !fullScreenEndKeyHeld();
             alpha = std::min(1.0f, alpha + kAlphaStep)) {
            std::ignore = SetWindowAlpha(window, alpha);
            core::handleNextEvent(kFullScreenPass);
        }
        if (IsValidWindowPtr(window))
            NSWindow::fromWindowRef(window)->close();
        GRABBER__Write_Window_Position(saved);
    }
    g_openingFullScreen = false;
    if (wasOpen)
        Create_new_Capture_Class_Window_or_Start_Capture__VX2(0);
}

void CAPTURE_HD__Create_new_Capture_Class_Window_from_Menu()
{
    if (RECORDER__windowExists()) {
        RECORDER__start_capture();
        return;
    }
    if (Capture_VX2_class__* open = GRABBER__Front_Window()) {
        if (!g_CAPTURING)
            open->Start_Recording();
        return;
    }
    if (Quillmatch_Preferences::long_forPane_withKey(CFSTR("Capture"), CFSTR("Capture_type")) > 0) {
        RECORDER__new_window_or_bring_to_front();
        return;
    }
    Create_new_Capture_Class_Window_or_Start_Capture__VX2(1);
}

namespace {

struct PictureSize {
    const char* item;
    double scale;
    double aspect;
};
constexpr PictureSize kSizes[] = {{"recommended size", 0.5, 0},        {"eigth size", 0.125, 0},
                                  {"quarter size", 0.25, 0},           {"half size", 0.5, 0},
                                  {"full size", 1.0, 0},               {"quarter size, 16 x 9", 0.25, 16.0 / 9},
                                  {"half size, 16 x 9", 0.5, 16.0 / 9}, {"full size, 16 x 9", 1.0, 16.0 / 9}};

}  // namespace

SInt32 Resize_Capture_Window_VX2(const std::string& item)
{
    const auto size = std::find_if(std::begin(kSizes), std::end(kSizes), [&](const PictureSize& s) { return sameItem(item, s.item); });
    Capture_VX2_class__* grabber = GRABBER__Front_Window();
    if (size == std::end(kSizes) || !grabber)
        return -1;
    return grabber->Resize_Capture_Window_VX2(size->scale, size->aspect, 0);
}

SInt32 GRABBER__Choose_Picture_Size()
{
    if (!GRABBER__Front_Window())
        return -1;
    platform::Alert alert;
    alert.messageText = CFStringToUTF8(translatedMessage(CFSTR("Picture size")).get());
    alert.buttons = {"OK", "Cancel"};
    alert.style = platform::AlertStyle::informational;
    platform::AccessoryControl sizes;
    sizes.kind = platform::AccessoryControl::Kind::popUp;
    for (const PictureSize& size : kSizes)
        sizes.items.push_back(CFStringToUTF8(KQTranslate(cf(size.item).get(), CFSTR("capture window"))));
    alert.accessory = {sizes};
    const platform::AlertAnswer answer = platform::prompts().runAlertWithAccessory(alert);
    if (answer.button != 0 || answer.accessory.empty())
        return -1;
    const int choice = answer.accessory.front().choice;
    if (choice < 0 || choice >= static_cast<int>(std::size(kSizes)))
        return -1;
    return Resize_Capture_Window_VX2(kSizes[choice].item);
}

void Poll_and_Try_to_Initialise_Sequence_Grabbers_Now_and_Then()
{
    const UInt32 now = platform::clock().ticks();
    if (now - g_lastPoll < static_cast<UInt32>(kPollTicks))
        return;
    g_lastPoll = now;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        if (Capture_VX2_class__* grabber = grabberOfWindow(window); grabber && !grabber->hasGrabber())
            grabber->Initialize_Sequence_Grabber_VX2();
    }
}

void Clear_Video_and_Sound_Preferences()
{
    Capture_VX2_class__* open = g_CAPTURING ? nullptr : GRABBER__Front_Window();
    if (open && open->window_ref) {
        open->full_screen = 1;   // its place is not kept
        NSWindow::fromWindowRef(open->window_ref)->close();
    }
    for (CFStringRef file : {kVideoSettingsFile, kSoundSettingsFile, kPositionFile})
        APPLICATION_PREFERENCES___Delete_File(file);
    if (open)
        Create_new_Capture_Class_Window_or_Start_Capture__VX2(0);
    else
        Msg(translatedMessage(CFSTR("The video and sound preferences have been removed.  The default preferences will be used "
                                    "next time the capture window is opened."))
                .get());
}

void GRABBER__Register_Window_Kind()
{
    WINDOW__Register_Kind(CAPTURE_VX2_WINDOW, std::make_unique<ForwardingWindowKind<Capture_VX2_class__, grabberOfWindow>>());
}

// ---- Capture-time operations ----

namespace {

// The front grabber window, opened when none is.
Capture_VX2_class__* grabberOpenedIfNeeded()
{
    if (!GRABBER__Front_Window())
        Create_new_Capture_Class_Window_or_Start_Capture__VX2(0);
    return GRABBER__Front_Window();
}

}  // namespace

SInt32 DoMenu_Video_Settings_Dialog()
{
    if (Capture_VX2_class__* grabber = grabberOpenedIfNeeded())
        grabber->Do_Video_Settings();
    return 0;
}

SInt32 DoMenu_Sound_Settings_Dialog()
{
    Capture_VX2_class__* grabber = grabberOpenedIfNeeded();
    if (!grabber)
        return 1;
    grabber->Do_Sound_Settings();
    return 0;
}

void Draw_Battery_Level_Now_and_then(long)
{
    if (Capture_VX2_class__* grabber = GRABBER__Front_Window())
        grabber->Draw_Battery(false);
}

bool CAPTURING_and_NOT_PAUSED()
{
    return g_CAPTURING && !g_CAPTURING_and_PAUSED;
}

bool Capturing_and_Paused()
{
    return g_CAPTURING && g_CAPTURING_and_PAUSED;
}

void Reduce_increase_Capture_window_size(long delta)
{
    Capture_VX2_class__* grabber = GRABBER__Front_Window();
    if (!grabber)
        return;
    const double factor = delta > 0 ? 2 : delta < 0 ? 0.5 : 1;
    grabber->Resize_Capture_Window_VX2(grabber->video_scale * factor, grabber->video_aspect, 1);
}

std::string Make_Part_File_Name(SInt32 part)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", part);
    return std::string("captured movie part ") + digits;
}

double MB_from_wide_Bytes(UInt64 bytes)
{
    return static_cast<double>(bytes >> 10) / 1024;
}

void Auto_Start_Up_capturing_Movie()
{
    const WindowRef window = grabberOpenedIfNeeded() ? GRABBER__Front_Window()->window_ref : nullptr;
    if (!window)
        return;
    core::handlePendingEvents();
    if (Capture_VX2_class__* grabber = grabberOfWindow(window))
        grabber->Start_Recording();
}

SInt32 Handle_MouseDown_during_Capturing()
{
    const EventRef event = GetCurrentEvent();
    if (!event || event->eventClass != kEventClassMouse || event->eventKind != kEventMouseDown)
        return 0;
    WindowRef window = Get_Window_Pointer_is_Over_EXCLUDING_Overlay_Windows(event->where);
    const NSWindow* shown = NSWindow::fromWindowRef(window);
    if (!shown || shown->carbonClass() == 0)   // the views of other windows take their presses themselves
        return 0;
    Rect content{};
    std::ignore = GetWindowBounds(window, kWindowContentRgn, &content);
    if (!PtInRect__64(event->where, content))
        return 0;
    SetPortWindowPort(window);
    Set_Double_Click_Flag();
    Handle_Click_in_the_content_of_any_window(window, event->where, static_cast<UInt16>(event->carbonModifiers));
    return 1;
}

bool CAPTURE__Close_Window_if_Allowed_during_capture(WindowRef window)
{
    const SInt32 type = windowType_F(window);
    if (type == CAPTURE_VX2_WINDOW || type == CODE_INPUT_WINDOW) {
        grabberConsole("Blocked closing this window.");
        return false;
    }
    if (type == TIMELINE_WINDOW) {
        Capture_VX2_class__* grabber = GRABBER__Front_Window();
        return grabber && grabber->recording_timeline_window != window;
    }
    return true;
}
