#include "capture/older/oldest_capture_window.h"

#include "capture/services.h"
#include "capture/capture_window_position.h"
#include "capture/older/oldest_grabber.h"
#include "model/capture/legacy_capture_state.h"
#include "core/event_pump.h"
#include "core/numeric.h"
#include "core/pen_utilities.h"
#include "core/row_colours.h"
#include "core/text/translated_message.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "platform/appkit/bundle.h"
#include "platform/cf/clock.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/string.h"
#include "platform/media/movie.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows/window_updates.h"
#include "timeline/window/all_timelines.h"
#include "ui/drawing_helpers.h"
#include "ui/dialogs/messages.h"
#include "ui/port_accessors.h"
#include "ui/port_drawing.h"
#include "ui/preferences/preferences_folder.h"
#include "ui/windows/window_below_toolbar.h"
#include "ui/windows/forwarding_window_kind.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr RGBColor kContentColour{10000, 10000, 10000};
constexpr RGBColor kNoVideoFill{19000, 10000, 10000};
constexpr RGBColor kNoVideoSign{25000, 10000, 15000};
constexpr RGBColor kPreviewFrame{5000, 5000, 5000};
constexpr RGBColor kInitialisingText{30000, 30000, 30000};
constexpr SInt32 kPreviewInset = 15;
constexpr SInt32 kHiddenOffset = 10000;
constexpr SInt32 kHiddenEdge = -5000;
constexpr SInt32 kStartIdles = 30;
constexpr SInt32 kLivePreviewIdles = 100;
constexpr UInt32 kLivePreviewTicks = 30;
constexpr SInt32 kPixelTries = 1000;
constexpr SInt32 kOldestNTSC = 0x4E545343;   // 'NTSC'

CFRef<CFStringRef> oldestCF(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

CFStringRef oldestText(CFStringRef english)
{
    return KQTranslate(english, CFSTR("capture window"));
}

bool insideRect(const Rect& r, Point p)
{
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

Rect oldestPort(WindowRef window)
{
    Rect port{0, 0, 0, 0};
    if (IsValidWindowPtr(window))
        GetWindowPortBounds(window, &port);
    return port;
}

void waitOldestTicks(UInt32 ticks)
{
    const UInt32 until = platform::clock().ticks() + ticks;
    while (platform::clock().ticks() < until)
        core::handleNextEvent(1.0 / 60);
}

// Steps that talk to the grabber while the window opens wait while the Command key is held.
void waitWhileCommandHeld()
{
    while (GetCurrentKeyModifiers() & cmdKey)
        core::handleNextEvent(1.0 / 60);
}

// Whether the object still has its window (events handled while opening may have closed it).
bool oldestIsOpen(const Capture_Class* object)
{
    for (WindowRef each = GetWindowList(); each; each = GetNextWindow(each)) {
        Capture_Class* found = nullptr;
        if (windowType_F(each) == CAPTURE_WINDOW && Get_Window_Object_Ptr(each, &found) && found == object)
            return true;
    }
    return false;
}

CFRef<CFStringRef> oldestPictureName(SInt32 picture)
{
    return oldestCF("PICT_RESOURCE_" + std::to_string(picture) + ".png");
}

bool oldestSameRect(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

bool oldestButtonHidden(const Rect& r)
{
    return r.right < kHiddenEdge;
}

Rect oldestShifted(const Rect& r, SInt32 dh)
{
    return {r.top, static_cast<SInt16>(r.left + dh), r.bottom, static_cast<SInt16>(r.right + dh)};
}

// Centres the text across the preview, its baseline 30 pixels below the preview's top.
void writeAcrossPreview(const PortDrawing& drawing, const Rect& preview, CFStringRef text)
{
    const double width = CGTextMeasure(text, CGTextStyle{10, false, false}).width;
    drawing.text(text, (preview.left + preview.right - width) / 2, preview.top + 30, kInitialisingText, 10, false);
}

void writeInPreview(WindowRef window, const Rect& preview, const std::string& text)
{
    PortDrawing drawing(window);
    if (!drawing.context())
        return;
    drawing.paint(preview, {0, 0, 0});
    writeAcrossPreview(drawing, preview, oldestCF(text).get());
}

// The window around a preview: 15 pixels at either side, the ribbon, the bottom strip and 16 more.
void windowSizeForPreview(SInt32 width, SInt32 height, SInt32& windowWidth, SInt32& windowHeight)
{
    windowWidth = width + 2 * kPreviewInset;
    windowHeight = height + sg_Capture_W_Ribbon_Height + sg_Capture_Wind_bottom_ribbon_Height + 16;
}

}  // namespace

// ---- Free geometry ----

void Get_Rect_For_Preview_Movie_Given_Rect(Rect& rect)
{
    rect.top = static_cast<SInt16>(sg_Capture_W_Ribbon_Height + sg_fake_window_title_bar_height);
    rect.left = kPreviewInset;
    rect.bottom = static_cast<SInt16>(rect.bottom - sg_Capture_Wind_bottom_ribbon_Height - kPreviewInset);
    rect.right = static_cast<SInt16>(rect.right - kPreviewInset);
}

std::string GRABBER__Dimensions_Text(SInt32 width, SInt32 height)
{
    std::string text = std::to_string(width) + "  x  " + std::to_string(height);
    if ((width == 360 && height == 288) || (width == 720 && height == 576))
        text += "    DV PAL";
    else if ((width == 360 && height == 240) || (width == 720 && height == 480))
        text += "    DV NTSC";
    return text;
}

// ---- The window object ----

Capture_Class* Capture_Class::front()
{
    for (WindowRef each = GetWindowList(); each; each = GetNextWindow(each)) {
        Capture_Class* found = nullptr;
        if (windowType_F(each) == CAPTURE_WINDOW && Get_Window_Object_Ptr(each, &found) && found)
            return found;
    }
    return nullptr;
}

Capture_Class::~Capture_Class()
{
    WINDOW_LIST_PRV__Dispose_Owned_Window(window);
}

void Capture_Class::windowWillClose(NSWindow* closing)
{
    g_theCaptureWindowPtr = nullptr;
    Save_capturing_Window_Position();
    FinishUp_Sequence_Grabber();
    WINDOW_LIST_PRV__Forget_Closing_Window(closing, window);
    delete this;
}

bool Capture_Class::windowShouldClose(NSWindow*)
{
    return !g_CAPTURING;
}

NSWindow* Capture_Class::host() const
{
    return window ? NSWindow::fromWindowRef(window) : nullptr;
}

void Capture_Class::Save_capturing_Window_Position()
{
    if (!IsValidWindowPtr(window))
        return;
    Rect bounds{};
    std::ignore = GetWindowBounds(window, kWindowContentRgn, &bounds);
    Rect preview{};
    Get_Rect_For_Preview_Movie_Given_Window_Size(preview);
    Save_capturing_Window_Rect_Position_To_File(capturingWindowPositionToRemember(bounds, preview));
}

// ---- Geometry ----

void Capture_Class::Get_Rect_For_Preview_Movie_Given_Window_Size(Rect& rect) const
{
    rect = oldestPort(window);
    Get_Rect_For_Preview_Movie_Given_Rect(rect);
    rect.right = static_cast<SInt16>(std::max<SInt32>(rect.right, kPreviewInset));
    rect.bottom = std::max(rect.bottom, rect.top);
}

void Capture_Class::sizeWindow(SInt32 width, SInt32 height)
{
    SizeWindow(window, static_cast<SInt16>(width), static_cast<SInt16>(height), true);
    if (NSWindow* hostWindow = host(); hostWindow && NSWindow_contentView(hostWindow)) {
        const NSRect content = hostWindow->contentRectForFrameRect(hostWindow->frame());
        NSWindow_contentView(hostWindow)->setFrameSize(content.size);
    }
}

void Capture_Class::Set_Capture_Window_To_Fit_Preview(SInt32 width, SInt32 height)
{
    if (g_VideoChannel) {
        std::ignore = SGSetVideoRect(g_VideoChannel, {0, 0, 0, 0});
        std::ignore = SGSetChannelBounds(g_VideoChannel, {0, 0, 0, 0});
        Clip_Video_Channel_to({0, 0, 0, 0});
    }
    const Rect before = oldestPort(window);
    SInt32 windowWidth = 0;
    SInt32 windowHeight = 0;
    windowSizeForPreview(width, height, windowWidth, windowHeight);
    sizeWindow(windowWidth, windowHeight);
    if (oldestPort(window).right != before.right)
        Update_window();
    Set_VideoRect_to_source_bounds();
    Rect preview{};
    Get_Rect_For_Preview_Movie_Given_Window_Size(preview);
    Clip_Video_Channel_to(preview);
}

void Capture_Class::Position_Preview_Movie_Given_Window_Size()
{
    if (!g_VideoChannel)
        return;
    Rect preview{};
    Get_Rect_For_Preview_Movie_Given_Window_Size(preview);
    Rect bounds{};
    std::ignore = SGGetChannelBounds(g_VideoChannel, &bounds);
    if (!oldestSameRect(bounds, preview) && SGSetChannelBounds(g_VideoChannel, preview) != noErr)
        grabberConsole("Could not set preview movie bounds.");
}

SInt32 Capture_Class::Set_VideoRect_to_source_bounds()
{
    if (!g_VideoChannel)
        return -1;
    Rect source{};
    OSErr result = SGGetSrcVideoBounds(g_VideoChannel, &source);
    if (result != noErr)
        return result;
    Rect current{};
    std::ignore = SGGetVideoRect(g_VideoChannel, &current);
    if (!oldestSameRect(current, source)) {
        result = SGSetVideoRect(g_VideoChannel, source);
        Clip_Video_Channel_to(source);
    }
    return result;
}

SInt32 Clip_Video_Channel_to(const Rect& rect)
{
    if (!g_VideoChannel)
        return -1;
    return SGSetChannelClip(g_VideoChannel, rect);
}

void Capture_Class::Invalidate_bottom_area_of_Capture_preview_Window()
{
    const Rect port = oldestPort(window);
    if (port.bottom <= port.top)
        return;
    Draw_Window_Dimensions();
    const Rect strip{static_cast<SInt16>(port.bottom - 15), port.left, port.bottom, port.right};
    std::ignore = InvalWindowRect(window, &strip);
}

void Inval_bottom_strip_of_front_Capture_window()
{
    if (Capture_Class* object = Capture_Class::front())
        object->Invalidate_bottom_area_of_Capture_preview_Window();
}

// ---- Drawing ----

void Capture_Class::Draw_Ribbon()
{
    if (!IsValidWindowPtr(window))
        return;
    const Rect port = oldestPort(window);
    {
        PortDrawing drawing(window);
        if (!drawing.context())
            return;
        drawing.paint({1, 0, sg_Capture_W_Ribbon_Height, port.right}, g_capture_RGB_ribbon_color);
    }
    Draw_buttons();
}

void Capture_Class::Draw_Capture_Window_Ribbon_and_Sides()
{
    Draw_Ribbon();
    const Rect port = oldestPort(window);
    PortDrawing drawing(window);
    if (!drawing.context())
        return;
    const SInt16 b = port.bottom;
    const SInt16 r = port.right;
    RGBColor light{};
    RGBColor dark{};
    Get_RGB_Lighter_Colour_by_fraction(0.5, g_capture_RGB_ribbon_color, light);
    Get_RGB_Darker_Colour_by_fraction(0.7, g_capture_RGB_ribbon_color, dark);
    drawing.line(0, 1, r, 1, light);
    drawing.line(0, 1, 0, b, light);
    drawing.line(static_cast<SInt16>(r - 1), 2, static_cast<SInt16>(r - 1), b, dark);
    drawing.line(static_cast<SInt16>(r - 1), static_cast<SInt16>(b - 1), 1, static_cast<SInt16>(b - 1), dark);
    Rect preview{};
    Get_Rect_For_Preview_Movie_Given_Window_Size(preview);
    drawing.frame({static_cast<SInt16>(preview.top - 1), static_cast<SInt16>(preview.left - 1), static_cast<SInt16>(preview.bottom + 1),
                   static_cast<SInt16>(preview.right + 1)},
                  kPreviewFrame);
    drawing.paint({sg_Capture_W_Ribbon_Height, 1, static_cast<SInt16>(b - 1), 14}, g_capture_RGB_ribbon_color);
    drawing.paint({static_cast<SInt16>(b - 35), 1, static_cast<SInt16>(b - 1), static_cast<SInt16>(r - 1)}, g_capture_RGB_ribbon_color);
    drawing.paint({sg_Capture_W_Ribbon_Height, static_cast<SInt16>(r - 14), static_cast<SInt16>(b - 1), static_cast<SInt16>(r - 1)},
                  g_capture_RGB_ribbon_color);
}

void Capture_Class::Update_window()
{
    Draw_Capture_Window_Ribbon_and_Sides();
    Rect preview{};
    Get_Rect_For_Preview_Movie_Given_Window_Size(preview);
    if (!(theSequenceGrabber && g_VideoChannel && g_soundChannel)) {
        if (initialising == 1) {
            PortDrawing drawing(window);
            if (drawing.context()) {
                drawing.paint(preview, {0, 0, 0});
                const std::string text = CFStringToUTF8(oldestText(CFSTR("Initializing"))) + "...";
                writeAcrossPreview(drawing, preview, oldestCF(text).get());
            }
        } else {
            Draw_No_Video_Signal_on_capture_Preview(window, preview);
        }
    }
    Draw_Window_Dimensions();
}

void Draw_No_Video_Signal_on_capture_Preview(WindowRef window, const Rect& rect)
{
    PortDrawing drawing(window);
    CGContextRef context = drawing.context();
    if (!context)
        return;
    CGContextSaveGState(context);
    drawing.clip(rect);
    drawing.paint(rect, kNoVideoFill);
    const double cx = (rect.left + rect.right) / 2.0;
    const double cy = (rect.top + rect.bottom) / 2.0;
    const CGFloat height = drawing.height();
    CGContextSetRGBStrokeColor(context, kNoVideoSign.red / 65535.0, kNoVideoSign.green / 65535.0, kNoVideoSign.blue / 65535.0, 1);
    CGContextSetLineWidth(context, 15);
    CGContextBeginPath(context);
    CGContextAddEllipseInRect(context, CGRectMake(cx - 70, height - cy - 70, 140, 140));
    CGContextStrokePath(context);
    CGContextSetLineWidth(context, 12);
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, cx + 36, height - (cy - 48));
    CGContextAddLineToPoint(context, cx - 48, height - (cy + 36));
    CGContextStrokePath(context);
    const CFStringRef text = oldestText(CFSTR("No video"));
    const double width = CGTextMeasure(text, CGTextStyle{14, false, true}).width;
    const double x = std::max(cx - width / 2, rect.left + 2.0);
    drawing.text(text, x + 1, cy + 6, {0, 0, 0}, 14, true);
    drawing.text(text, x, cy + 5, {65535, 0, 0}, 14, true);
    CGContextRestoreGState(context);
}

void Capture_Class::Draw_Window_Dimensions()
{
    if (!IsValidWindowPtr(window))
        return;
    const Rect port = oldestPort(window);
    Rect preview{};
    Get_Rect_For_Preview_Movie_Given_Window_Size(preview);
    PortDrawing drawing(window);
    if (!drawing.context())
        return;
    const SInt16 baseline = static_cast<SInt16>(port.bottom - g_text_line_2_off_bottom);
    const Rect area{static_cast<SInt16>(baseline - 11), 20, static_cast<SInt16>(baseline + 3), static_cast<SInt16>(port.right - 16)};
    if (area.right <= area.left)
        return;
    drawing.clip(area);
    drawing.paint(area, g_capture_RGB_ribbon_color);
    const std::string text = GRABBER__Dimensions_Text(preview.right - preview.left, preview.bottom - preview.top);
    drawing.text(oldestCF(text).get(), 20, baseline, {0, 0, 0}, 9, false);
}

// ---- The grabber ----

SInt32 Capture_Class::Initialise_Sequence_Grabber()
{
    ClearMoviesStickyError();
    g_theCaptureWindowPtr = nullptr;
    if (!theSequenceGrabber) {
        theSequenceGrabber = Make_Sequence_Grabber(window);
        if (!theSequenceGrabber)
            sg_Initializing_Error_capture_Window = 1;
    } else if (SGSetGWorld(theSequenceGrabber, window) != noErr) {
        grabberConsole("Could not set graphics G World.");
        return -1;
    }
    g_theCaptureWindowPtr = window;
    if (theSequenceGrabber && (!g_VideoChannel || !g_soundChannel)) {
        Rect preview{};
        Get_Rect_For_Preview_Movie_Given_Window_Size(preview);
        if (g_VideoChannel)
            SGDisposeChannel(theSequenceGrabber, g_VideoChannel);
        if (g_soundChannel)
            SGDisposeChannel(theSequenceGrabber, g_soundChannel);
        Make_Grab_Channels(theSequenceGrabber, &g_VideoChannel, &g_soundChannel, preview);
    }
    if (!g_VideoChannel) {
        Update_window();
        ClearMoviesStickyError();
        Msg(translatedMessage(CFSTR("The video channel could not be initialized.")).get());
    } else if (!g_soundChannel) {
        Update_window();
        Msg(translatedMessage(CFSTR("The Sound channel could not be initialized.")).get());
    }
    if (theSequenceGrabber && g_VideoChannel && g_soundChannel) {
        Get_Card_Sound_Description_From_Disk();
        Rect preview{};
        Get_Rect_For_Preview_Movie_Given_Window_Size(preview);
        writeInPreview(window, preview, CFStringToUTF8(oldestText(CFSTR("Initialization done"))) + "." + std::string(10, ' '));
        return 0;
    }
    FinishUp_Sequence_Grabber();
    g_theCaptureWindowPtr = window;
    Update_window();
    return -1;
}

void Force_Refresh_Preview_Window()
{
    if (!theSequenceGrabber || !g_VideoChannel || !Capture_Class::front())
        return;
    if (VDSetPlayThruOnOff(theSequenceGrabber, true) != noErr)
        sg_Initializing_Error_capture_Window = 1;
}

SInt32 Capture_Class::Get_Random_Visible_Pixel_location_in_content(Point& point) const
{
    if (!IsValidWindowPtr(window) || !IsWindowVisible(window))
        return 1;
    const Rect port = oldestPort(window);
    Rect preview{};
    Get_Rect_For_Preview_Movie_Given_Window_Size(preview);
    for (SInt32 n = 0; n < kPixelTries; ++n) {
        const auto h = static_cast<SInt16>(Random_01() * (port.right - 1) + 1);
        const auto v = static_cast<SInt16>(Random_01() * (port.bottom - 1) + 1);
        if (insideRect(preview, {v, h}) && insideRect(port, {v, h})) {
            point = {v, h};
            return 0;
        }
    }
    return 1;
}

SInt32 Get_RGB_Total_of_pixel(WindowRef window, Point point)
{
    GrafPtr saved = nullptr;
    GetPort(&saved);
    SetPort(GetWindowPort(window));
    RGBColor colour{};
    GetCPixel(point.h, point.v, &colour);
    SetPort(saved);
    return colour.red + colour.green + colour.blue;
}

void Set_RGB_of_pixel(WindowRef window, const RGBColor& colour, Point point)
{
    PortDrawing drawing(window);
    if (drawing.context())
        drawing.paint({point.v, point.h, static_cast<SInt16>(point.v + 1), static_cast<SInt16>(point.h + 1)}, colour);
}

// ---- Buttons ----

void Capture_Class::Initialise_Buttons()
{
    for (auto& slot : buttons)
        slot.reset();
    const auto topFor = [](SInt32 picture) {
        CGImageRef image = CG__Get_CGImageRef_from_RESOURCE(oldestPictureName(picture).get());
        const SInt32 top = sg_Capture_W_Ribbon_Height - 6 - static_cast<SInt32>(CGImageGetHeight(image));
        CGImageRelease(image);
        return top;
    };
    const SInt32 top = topFor(21505);
    Define_Button(1, 0, 21505, 0, 0, 14, top);
    Define_Button(2, 0, 21555, 0, 0, 14, top);
    Define_Button(4, 4, 21605, 21655, 0, Get_Button_Rect(2).right + 3, top);
    Hide_Button(2);
    Hide_Button(4);
}

void Capture_Class::Define_Button(SInt32 index, SInt32 kind, SInt32 picture, SInt32 alternative, SInt32 statePicture,
                                  SInt32 left, SInt32 top)
{
    if (index < 0 || index >= kButtonSlots) {
        grabberConsole("Too many buttons.");
        return;
    }
    const CFRef<CFStringRef> name = oldestPictureName(picture);
    if (!NSBundle::mainBundle()->pathForImageResource(name.get())) {
        grabberConsole("Missing button picture " + std::to_string(picture));
        return;
    }
    CGImageRef image = CG__Get_CGImageRef_from_RESOURCE(name.get());
    const SInt32 grow = kind == 7 || kind == 8 ? 0 : 1;
    auto button = std::make_unique<CaptureButton>();
    button->kind = kind;
    button->pictures = {picture, alternative, statePicture};
    button->rect = {static_cast<SInt16>(top), static_cast<SInt16>(left),
                    static_cast<SInt16>(top + static_cast<SInt32>(CGImageGetHeight(image)) + 2 * grow),
                    static_cast<SInt16>(left + static_cast<SInt32>(CGImageGetWidth(image)) + 2 * grow)};
    CGImageRelease(image);
    buttons[index] = std::move(button);
}

Rect Capture_Class::Get_Button_Rect(SInt32 index) const
{
    if (index < 0 || index >= kButtonSlots || !buttons[index])
        return {0, 0, 0, 0};
    return buttons[index]->rect;
}

void Capture_Class::Hide_Button(SInt32 index)
{
    if (index < 0 || index >= kButtonSlots || !buttons[index] || oldestButtonHidden(buttons[index]->rect))
        return;
    {
        PortDrawing drawing(window);
        if (drawing.context())
            drawing.paint(buttons[index]->rect, g_capture_RGB_ribbon_color);
    }
    buttons[index]->rect = oldestShifted(buttons[index]->rect, -kHiddenOffset);
}

void Capture_Class::Draw_a_button_X(SInt32 index)
{
    if (index < 0 || index >= kButtonSlots || !buttons[index] || oldestButtonHidden(buttons[index]->rect) || !IsValidWindowPtr(window))
        return;
    const CaptureButton& button = *buttons[index];
    const SInt32 look = button.dimmed ? 3 : button.state <= 2 ? button.state : button.state - 2;
    SInt32 picture = button.pictures[0];
    if (button.kind == 7 || button.kind == 8)
        picture = look >= 2 && button.pictures[1] ? button.pictures[1] : button.pictures[0];
    else if (button.state > 2 && button.pictures[2])
        picture = button.pictures[2];
    const Rect r = button.kind == 7 || button.kind == 8 ? button.rect
                                                       : Rect{static_cast<SInt16>(button.rect.top - 1), static_cast<SInt16>(button.rect.left - 1),
                                                              static_cast<SInt16>(button.rect.bottom - 1), static_cast<SInt16>(button.rect.right - 1)};
    PortDrawing drawing(window);
    CGContextRef context = drawing.context();
    if (!context)
        return;
    drawing.paint(button.rect, g_capture_RGB_ribbon_color);
    CGImageRef image = CG__Get_CGImageRef_from_RESOURCE(oldestPictureName(picture).get());
    CGContextDrawImage(context, drawing.cgRect(r), image);
    CGImageRelease(image);
    if (look == 2 || look == 3) {
        // Pressed: darker; dimmed: washed out in the ribbon colour.
        const RGBColor over = look == 2 ? RGBColor{0, 0, 0} : g_capture_RGB_ribbon_color;
        CGContextSetRGBFillColor(context, over.red / 65535.0, over.green / 65535.0, over.blue / 65535.0, look == 2 ? 0.3 : 0.6);
        CGContextFillRect(context, drawing.cgRect(r));
    }
}

void Capture_Class::Draw_buttons()
{
    for (SInt32 index = 0; index < kButtonSlots; ++index)
        Draw_a_button_X(index);
}


// ---- Opening and closing ----

namespace {

bool g_oldestOpening = false;

// The window's first place: the remembered rectangle, moved in when it lies off the screens, or
// the size of the preferred video standard.
void placeNewWindow(Capture_Class& object)
{
    Rect remembered{};
    if (Get_capturing_Window_Position_from_File(&remembered) != 0) {
        const bool ntsc = captureServices().videoStandard() == kOldestNTSC;
        object.Set_Capture_Window_To_Fit_Preview(ntsc ? 320 : 384, ntsc ? 240 : 288);
        return;
    }
    const Rect area = Get_Available_Window_Position_Rect_2_screens();
    const bool outside = remembered.bottom > area.bottom || remembered.right > area.right || remembered.top < 30;
    MoveWindow(object.window, outside ? 30 : remembered.left, outside ? 50 : remembered.top, false);
    SizeWindow(object.window, static_cast<SInt16>(remembered.right - remembered.left),
               static_cast<SInt16>(remembered.bottom - remembered.top), true);
}

// Paints a random preview pixel and idles the grabber until it draws over it, the window leaves
// the front or 30 ticks have passed.
void waitForLivePreview(Capture_Class& object)
{
    const RGBColor marker{static_cast<UInt16>(8000 + static_cast<SInt32>(Random_01() * 1000)),
                          static_cast<UInt16>(1000 + static_cast<SInt32>(Random_01() * 1000)),
                          static_cast<UInt16>(1000 + static_cast<SInt32>(Random_01() * 1000))};
    const UInt32 start = platform::clock().ticks();
    const WindowRef window = object.window;
    while (oldestIsOpen(&object) && FrontWindow() == window && platform::clock().ticks() - start < kLivePreviewTicks) {
        Point pixel{};
        if (object.Get_Random_Visible_Pixel_location_in_content(pixel) != 0)
            return;
        Set_RGB_of_pixel(window, marker, pixel);
        const SInt32 before = Get_RGB_Total_of_pixel(window, pixel);
        for (SInt32 n = 0; n < kLivePreviewIdles && oldestIsOpen(&object); ++n)
            std::ignore = do_SGIdle(PSTR("waitForLivePreview"));
        if (!oldestIsOpen(&object) || Get_RGB_Total_of_pixel(window, pixel) != before)
            return;
    }
}

// Steps 9 and 10 of opening: the card, the saved settings and the preview's place, then the
// play-through.
void startPreview(Capture_Class& object)
{
    Clip_Video_Channel_to({0, 0, 0, 0});
    Set_Video_Card_Type();
    Clip_Video_Channel_to({0, 0, 0, 0});
    waitWhileCommandHeld();
    Get_Card_Video_Description_From_Disk();
    object.Position_Preview_Movie_Given_Window_Size();
    object.Set_VideoRect_to_source_bounds();
    core::handlePendingEvents();
    if (!oldestIsOpen(&object) || !g_VideoChannel)
        return;
    Rect preview{};
    object.Get_Rect_For_Preview_Movie_Given_Window_Size(preview);
    Clip_Video_Channel_to(preview);
    object.Position_Preview_Movie_Given_Window_Size();
    if (object.Set_VideoRect_to_source_bounds() != noErr)
        grabberConsole("Could not correctly set video clipping.");
    Check_Video_Component_and_Preferences_PAL_NTSC_Settings(1);
    waitWhileCommandHeld();
    Force_Refresh_Preview_Window();
    waitForLivePreview(object);
}

}  // namespace

SInt32 Create_new_Capture_Class_Window()
{
    if (g_oldestOpening)
        return -1;
    g_oldestOpening = true;
    struct Release {
        ~Release() { g_oldestOpening = false; }
    } release;
    if (Capture_Class* open = Capture_Class::front()) {
        if (FrontWindow() != open->window)
            SelectWindow(open->window);
        return 0;
    }
    if (Check_all_TiLi_are_saved())
        return -1;
    auto* object = new Capture_Class();
    const Rect start{10, 10, 20, 20};
    std::ignore = CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowCollapseBoxAttribute, &start, &object->window);
    NSWindow* host = object->window ? NSWindow::fromWindowRef(object->window) : nullptr;
    if (!host) {
        delete object;
        return -1;
    }
    host->setDelegate(object);
    std::ignore = SetWindowTitleWithCFString(object->window, oldestText(CFSTR("Capture")));
    std::ignore = SetWindowContentColor(object->window, &kContentColour);
    WINDOW_LIST_PRV__Add_Window(object->window, CAPTURE_WINDOW, object, CAPTURE_WINDOW);
    placeNewWindow(*object);
    const WindowRef window = object->window;
    Move_Window_On_Screen_If_Necessary(window);
    Move_Window_below_TOOLBAR_If_Necessary(window);
    ShowWindow(window);
    SelectWindow(window);
    object->Initialise_Buttons();
    object->Draw_Capture_Window_Ribbon_and_Sides();
    std::ignore = HIWindowFlush(window);
    core::handleNextEvent(0);
    if (!oldestIsOpen(object))
        return -1;
    object->Set_VideoRect_to_source_bounds();

    object->initialising = 1;
    object->Update_window();
    waitWhileCommandHeld();
    std::ignore = do_SGIdle(PSTR("Create_new_Capture_Class_Window"));
    g_Dont_allow_theSG_any_time = 0;
    for (SInt32 n = 0; n < kStartIdles && oldestIsOpen(object); ++n) {
        std::ignore = do_SGIdle(PSTR("Create_new_Capture_Class_Window"));
        waitOldestTicks(1);
    }
    core::handlePendingEvents();
    if (!oldestIsOpen(object))
        return -1;
    object->initialising = 0;
    sg_Initializing_Error_capture_Window = 0;

    waitWhileCommandHeld();
    object->Initialise_Sequence_Grabber();
    if (!g_VideoChannel || !oldestIsOpen(object))
        return -1;
    startPreview(*object);
    return 0;
}

void Close_Movie_Preview_Window()
{
    if (g_CAPTURING)
        return;
    if (Capture_Class* object = Capture_Class::front(); object && object->window)
        NSWindow::fromWindowRef(object->window)->close();
}

// ---- The developer loop ----

namespace {

// Waits a tick, idles the grabber once and handles an event, count times; false when the mouse
// was pressed.
bool cycleIdleTicks(SInt32 count)
{
    for (SInt32 n = 0; n < count; ++n) {
        waitOldestTicks(1);
        std::ignore = do_SGIdle(PSTR("Cycle_Preview_Window"));
        if (GetCurrentButtonState() & 1)
            return false;
    }
    return true;
}

}  // namespace

void Cycle_Preview_Window()
{
    SInt32 cycle = 0;
    SInt32 firstLong = 0;
    for (;;) {
        const double start = platform::clock().uptimeSeconds();
        if (Create_new_Capture_Class_Window() != 0) {
            Close_Movie_Preview_Window();
            return;
        }
        const bool goOn = cycleIdleTicks(60);
        ++cycle;
        const double seconds = platform::clock().uptimeSeconds() - start;
        if (!firstLong && seconds > 10)
            firstLong = cycle;
        char line[96];
        std::snprintf(line, sizeof line, "Cycle %d, first over 10 s: %d, Powered: %.2f", cycle, firstLong, seconds);
        grabberConsole(line);
        Close_Movie_Preview_Window();
        if (!goOn || !cycleIdleTicks(30))
            return;
    }
}

// ---- The window kind ----

namespace {

class OldestCaptureWindowKind : public ForwardingWindowKind<Capture_Class, windowObjectOfFullType<Capture_Class, CAPTURE_WINDOW>> {
public:
    // Clicks are taken and ignored.
    bool contentClick(WindowRef, Point, UInt16) override { return true; }
};

}  // namespace

void OLDEST_CAPTURE__Register_Window_Kind()
{
    WINDOW__Register_Kind(CAPTURE_WINDOW, std::make_unique<OldestCaptureWindowKind>());
}
