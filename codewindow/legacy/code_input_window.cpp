#include "codewindow/legacy/code_input_window.h"

#include "codewindow/legacy/code_button_editor_window.h"
#include "codewindow/legacy/code_input_button_drawing.h"
#include "codewindow/legacy/code_input_button_menu.h"
#include "codewindow/legacy/code_input_coding.h"
#include "codewindow/legacy/code_input_content_drawing.h"
#include "codewindow/legacy/code_input_file.h"
#include "codewindow/legacy/code_input_gestures.h"
#include "codewindow/legacy/code_input_modes.h"
#include "codewindow/legacy/code_input_ribbon.h"
#include "codewindow/legacy/code_input_scrolling.h"
#include "codewindow/legacy/code_input_zoom.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/event.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_state_notices.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/url.h"
#include "platform/toolbox/events.h"
#include "ui/windows/carbon_host_window.h"
#include "ui/windows/best_screen.h"
#include "ui/drawing_helpers.h"
#include "ui/dialogs/file_failures.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_titles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

namespace {

const CFStringRef kButtonMenuAction = CFSTR("codeButtonMenuChoice:");
const CFStringRef kLinksMenuAction = CFSTR("codeLinksMenuChoice:");
constexpr double kDefaultWidth = 600;
constexpr double kDefaultHeight = 500;
constexpr double kMinimumWidth = 100;
constexpr double kMinimumHeight = 140;

// Draws the ribbon, the links, the buttons and the panels; clicks go to the ribbon's buttons that
// act on release, to the gesture of the window (presses while coding, the edit gestures, the
// ribbon buttons held down) and to the button menu.
class CodeInputView : public NSView {
public:
    CodeInputView(NSRect frame, Code_Input_class__& model)
        : NSView(frame), model_(model), gesture_(model, gestureActions())
    {
    }

    void drawRect(NSRect) override
    {
        NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
        CGContextRef context = graphics ? graphics->CGContext() : nullptr;
        if (!context)
            return;
        const CGFloat height = bounds().size.height;
        CGContextSetRGBFillColor(context, 1, 1, 1, 1);
        CGContextFillRect(context, bounds());
        Draw_All_EXCLUSIVE_LINK_Lines(context, model_, height);
        Draw_All_ACTIVATE_LINK_Lines(context, model_, height);
        for (SInt32 i = 1; i <= model_.Nu_Objects(); ++i)
            drawButton(context, *model_.button(i), height);
        Draw_Drag_Selection(context, model_, height);
        Draw_Link_Picture_Links(context, model_, bounds(), height);
        drawGhost(context, height);
        drawScrollBars(context, height);
        drawRibbon(context, height);
    }

    // A new size forgets the frame that a zoom would go back to.
    void setFrame(NSRect frame) override
    {
        if (frame.size.width != this->frame().size.width || frame.size.height != this->frame().size.height)
            model_.c_unzoomed_rect = {};
        NSView::setFrame(frame);
    }

    // The wheel scrolls by its delta; Option or a mostly sideways movement scrolls sideways.
    void scrollWheel(const NSEvent* event) override
    {
        const CGFloat dx = event->deltaX(), dy = event->deltaY();
        const bool sideways = (event->modifierFlags() & NSEventModifierFlagOption) || std::abs(dx) > std::abs(dy);
        const CGFloat delta = sideways ? (std::abs(dx) > std::abs(dy) ? dx : dy) : dy;
        if (delta == 0)
            return;
        if (sideways)
            Scroll_LEFT_RIGHT(model_, portWidth(), portHeight(), delta > 0, false, std::abs(delta));
        else
            Scroll_UP_DOWN(model_, portWidth(), portHeight(), delta < 0, false, std::abs(delta));
    }

    void mouseDown(const NSEvent* event) override { press(event, false); }
    void rightMouseDown(const NSEvent* event) override { press(event, true); }

    void mouseDragged(const NSEvent* event) override
    {
        const Point point = windowPoint(event);
        if (thumb_) {
            dragThumb(point);
            return;
        }
        if (gesture_.active()) {
            gesture_.mouseDragged(point);
            return;
        }
        if (!pressed_)
            return;
        const CodeInputRibbonButton* under = CODE_INPUT__Ribbon_Button_At(model_, point);
        setPressed(under && under->number == pressed_);
    }

    void mouseMoved(const NSEvent* event) override { Do_Info_Strip_for_Code_Input_Window(model_, windowPoint(event)); }

    // A ribbon button acts when the mouse is released inside it.
    void mouseUp(const NSEvent* event) override
    {
        const Point point = windowPoint(event);
        thumb_ = 0;
        if (gesture_.active()) {
            gesture_.mouseUp(point);
            return;
        }
        if (!pressed_)
            return;
        setPressed(false);
        pressed_ = 0;
        const CodeInputRibbonButton* under = CODE_INPUT__Ribbon_Button_At(model_, point);
        if (under && under->number == pressedNumber_)
            model_.Handle_Click_In_Ribbon(point, classicModifiers(event));
    }
    void rightMouseUp(const NSEvent* event) override { mouseUp(event); }

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        auto* item = dynamic_cast<NSMenuItem*>(sender);
        if (!item)
            return false;
        if (CFStringCompare(action, kButtonMenuAction, 0) == kCFCompareEqualTo) {
            Show_Popup_Info_for_Object_Choice(model_, menuButton_, static_cast<SInt32>(item->tag()), openEditor);
            return true;
        }
        if (CFStringCompare(action, kLinksMenuAction, 0) == kCFCompareEqualTo) {
            CODE_INPUT__Choose_Links_Menu_Item(model_, static_cast<SInt32>(item->tag()));
            return true;
        }
        return false;
    }

private:
    static void openEditor(Code_Input_class__& window, SInt32 number)
    {
        CODE_BUTTON__EDITOR_____Create_or_Switch_to_____New_Floating_Code_Object_EDITOR_Window(window.c_window, number);
    }

    CodeInputGesture::WindowActions gestureActions()
    {
        CodeInputGesture::WindowActions actions;
        actions.contextMenu = [this](SInt32 number) { showButtonMenu(number); };
        actions.dropTarget = [this](Point point, Point* targetPoint) { return dropTarget(point, targetPoint); };
        actions.editButton = [this](SInt32 number) { openEditor(model_, number); };
        actions.editorOpen = [] { return CODE_BUTTON__EDITOR__Front() != nullptr; };
        actions.linksMenu = [this] {
            if (CFRef<NSMenu*> menu = CODE_INPUT__Links_Menu(model_, kLinksMenuAction))
                platform::popUpContextMenu_forView(menu.get(), this);
        };
        return actions;
    }

    // While one button menu is shown, another request does nothing.
    void showButtonMenu(SInt32 number)
    {
        if (!number || model_.c_popup_info_in_progress)
            return;
        model_.c_popup_info_in_progress = 1;
        menuButton_ = number;
        if (CFRef<NSMenu*> menu = CODE_INPUT__Button_Menu(model_, kButtonMenuAction))
            platform::popUpContextMenu_forView(menu.get(), this);
        model_.c_popup_info_in_progress = 0;
        model_.c_info_button = model_.button(number) ? number : 0;
        model_.announceChange();
    }

    // The frontmost legacy code window whose content holds the release point, and the point in it.
    Code_Input_class__* dropTarget(Point point, Point* targetPoint) const
    {
        NSWindow* source = window();
        if (!source)
            return nullptr;
        const NSRect content = source->contentRectForFrameRect(source->frame());
        const CGFloat x = content.origin.x + point.h, y = content.origin.y + content.size.height - point.v;
        for (Code_Input_class__* target : CODE_INPUT__All_Windows()) {
            NSWindow* window = NSWindow::fromWindowRef(target->c_window);
            if (!window || !window->isVisible())
                continue;
            const NSRect area = window->contentRectForFrameRect(window->frame());
            if (x < area.origin.x || x >= area.origin.x + area.size.width || y < area.origin.y ||
                y >= area.origin.y + area.size.height)
                continue;
            *targetPoint = {static_cast<SInt16>(area.origin.y + area.size.height - y), static_cast<SInt16>(x - area.origin.x)};
            return target;
        }
        return nullptr;
    }

    void press(const NSEvent* event, bool secondary)
    {
        const Point point = windowPoint(event);
        const NSEventModifierFlags flags = event->modifierFlags();
        const SInt32 wasFocused = model_.c_lead_box_focused;
        model_.c_lead_box_focused = NSPointInRect(convertPoint_fromView(event->locationInWindow(), nullptr), leadBoxRect()) ? 1 : 0;
        if (wasFocused != model_.c_lead_box_focused)
            model_.announceChange();
        if (model_.c_lead_box_focused)
            return;
        if (Get_the_Content_Area_Point_Is_In(model_, point, portWidth(), portHeight()) == 0) {
            scrollBarPress(point);
            return;
        }
        const CodeInputRibbonButton* ribbon = CODE_INPUT__Ribbon_Button_At(model_, point);
        if (ribbon && ribbon->kind == 0) {
            if (secondary)
                model_.Handle_Click_In_Ribbon(point, classicModifiers(event) | controlKey);
            else
                pressRibbonButton(point);
            return;
        }
        CodeInputClick click;
        click.point = point;
        click.command = (flags & NSEventModifierFlagCommand) != 0;
        click.shift = (flags & NSEventModifierFlagShift) != 0;
        click.option = (flags & NSEventModifierFlagOption) != 0;
        click.control = (flags & NSEventModifierFlagControl) != 0;
        click.secondary = secondary;
        click.doubleClick = event->clickCount() >= 2;
        gesture_.mouseDown(click);
    }

    SInt16 portWidth() const { return static_cast<SInt16>(bounds().size.width); }
    SInt16 portHeight() const { return static_cast<SInt16>(bounds().size.height); }

    // The track of a bar between its two arrows, and its thumb, in window coordinates.
    struct BarParts {
        Rect track{}, thumb{};
        bool vertical = true;
        CodeInputScrollBar values;
    };
    BarParts barParts(bool vertical) const
    {
        BarParts parts;
        parts.vertical = vertical;
        const Rect r = vertical ? Get_Rect_Vertical_scroll_bar(model_, portWidth(), portHeight())
                                : Get_Rect_Horizontal_scroll_bar(portWidth(), portHeight());
        parts.values = vertical ? Update_Vertical_ScrollBar(model_, portWidth(), portHeight())
                                : Update_Horizontal_ScrollBar(model_, portWidth(), portHeight());
        parts.track = vertical ? Rect{SInt16(r.top + kCodeInputScrollBarWidth), r.left, SInt16(r.bottom - kCodeInputScrollBarWidth), r.right}
                               : Rect{r.top, SInt16(r.left + kCodeInputScrollBarWidth), r.bottom, SInt16(r.right - kCodeInputScrollBarWidth)};
        const SInt32 length = vertical ? parts.track.bottom - parts.track.top : parts.track.right - parts.track.left;
        if (parts.values.maximum <= 1 || length <= 16)
            return parts;
        const Rect content = Get_Content_Display_Rect(model_, portWidth(), portHeight());
        const double overall = vertical ? Get_Overall_Height_of_Output_Display(model_) : Get_Overall_Width_of_Output_Display(model_);
        const double shown = vertical ? content.bottom - content.top : content.right - content.left;
        const SInt32 thumb = std::clamp<SInt32>(static_cast<SInt32>(length * shown / std::max(overall, shown)), 16, length);
        const SInt32 at = static_cast<SInt32>((length - thumb) * double(parts.values.value - 1) / (parts.values.maximum - 1));
        parts.thumb = vertical ? Rect{SInt16(parts.track.top + at), r.left, SInt16(parts.track.top + at + thumb), r.right}
                               : Rect{r.top, SInt16(parts.track.left + at), r.bottom, SInt16(parts.track.left + at + thumb)};
        return parts;
    }

    void drawScrollBars(CGContextRef context, CGFloat height) const
    {
        for (bool vertical : {true, false}) {
            const BarParts parts = barParts(vertical);
            const Rect whole = vertical ? Get_Rect_Vertical_scroll_bar(model_, portWidth(), portHeight())
                                        : Get_Rect_Horizontal_scroll_bar(portWidth(), portHeight());
            CGContextSetRGBFillColor(context, 0.9, 0.9, 0.9, 1);
            CGContextFillRect(context, CODE_INPUT__View_Rect(whole, height));
            CGContextSetRGBStrokeColor(context, 0.6, 0.6, 0.6, 1);
            CGContextSetLineWidth(context, 1);
            CGContextStrokeRect(context, CGRectInset(CODE_INPUT__View_Rect(whole, height), 0.5, 0.5));
            CGContextSetRGBFillColor(context, 0.45, 0.45, 0.45, 1);
            for (const Rect& arrow : arrowsOf(parts, whole)) {
                const CGRect a = CGRectInset(CODE_INPUT__View_Rect(arrow, height), 4, 4);
                CGContextFillRect(context, a);
            }
            if (parts.thumb.right > parts.thumb.left) {
                CGContextSetRGBFillColor(context, 0.62, 0.64, 0.68, 1);
                CGContextFillRect(context, CGRectInset(CODE_INPUT__View_Rect(parts.thumb, height), 2, 2));
            }
        }
    }

    static std::array<Rect, 2> arrowsOf(const BarParts& parts, const Rect& whole)
    {
        if (parts.vertical)
            return {Rect{whole.top, whole.left, parts.track.top, whole.right}, Rect{parts.track.bottom, whole.left, whole.bottom, whole.right}};
        return {Rect{whole.top, whole.left, whole.bottom, parts.track.left}, Rect{whole.top, parts.track.right, whole.bottom, whole.right}};
    }

    static bool within(const Rect& r, Point p) { return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom; }

    // Arrows step, the track pages, the thumb follows the mouse.
    void scrollBarPress(Point point)
    {
        for (bool vertical : {true, false}) {
            const Rect whole = vertical ? Get_Rect_Vertical_scroll_bar(model_, portWidth(), portHeight())
                                        : Get_Rect_Horizontal_scroll_bar(portWidth(), portHeight());
            if (!within(whole, point))
                continue;
            const BarParts parts = barParts(vertical);
            const auto arrows = arrowsOf(parts, whole);
            const auto scroll = [&](bool forward, bool page) {
                if (vertical)
                    Scroll_UP_DOWN(model_, portWidth(), portHeight(), forward, page);
                else
                    Scroll_LEFT_RIGHT(model_, portWidth(), portHeight(), !forward, page);
            };
            if (within(arrows[0], point))
                scroll(false, false);
            else if (within(arrows[1], point))
                scroll(true, false);
            else if (within(parts.thumb, point)) {
                thumb_ = vertical ? 1 : 2;
                grab_ = vertical ? point.v - parts.thumb.top : point.h - parts.thumb.left;
            } else {
                const bool after = vertical ? point.v >= parts.thumb.bottom : point.h >= parts.thumb.right;
                scroll(after, true);
            }
            return;
        }
    }

    void dragThumb(Point point)
    {
        const bool vertical = thumb_ == 1;
        const BarParts parts = barParts(vertical);
        const SInt32 length = vertical ? parts.track.bottom - parts.track.top : parts.track.right - parts.track.left;
        const SInt32 thumb = vertical ? parts.thumb.bottom - parts.thumb.top : parts.thumb.right - parts.thumb.left;
        if (length <= thumb || parts.values.maximum <= 1)
            return;
        const SInt32 at = (vertical ? point.v - parts.track.top : point.h - parts.track.left) - grab_;
        const SInt32 value = 1 + static_cast<SInt32>(double(at) / (length - thumb) * (parts.values.maximum - 1));
        if (vertical)
            CODE_INPUT__Set_Vertical_Bar_Value(model_, portWidth(), portHeight(), value);
        else
            CODE_INPUT__Set_Horizontal_Bar_Value(model_, portWidth(), portHeight(), value);
    }

    void drawGhost(CGContextRef context, CGFloat height) const
    {
        const Rect ghost = gesture_.ghost();
        if (ghost.right <= ghost.left)
            return;
        const CGRect r = CODE_INPUT__View_Rect(ghost, height);
        CGContextSetRGBFillColor(context, 55000 / 65535.0, 55000 / 65535.0, 55000 / 65535.0, 0.6);
        CGContextFillRect(context, r);
        CGContextSetRGBStrokeColor(context, 0, 0, 0, 0.6);
        CGContextSetLineWidth(context, 1);
        CGContextStrokeRect(context, CGRectInset(r, 0.5, 0.5));
    }

    // Content rectangle (y down) to view coordinates (y up).
    CGRect toView(const Rect& r, CGFloat height) const { return CODE_INPUT__Button_View_Rect(model_, r, height); }

    // The "Default lead" text with its value, in view coordinates.
    CGRect leadBoxRect() const
    {
        const CGFloat height = bounds().size.height;
        return CGRectMake(6, height - model_.c_ribbon_height + model_.c_bottom_bar_height + 2, 160, 20);
    }

    static UInt32 classicModifiers(const NSEvent* event)
    {
        const NSEventModifierFlags flags = event->modifierFlags();
        return ((flags & NSEventModifierFlagOption) ? optionKey : 0u) | ((flags & NSEventModifierFlagControl) ? controlKey : 0u);
    }

    Point windowPoint(const NSEvent* event) const
    {
        const NSPoint at = convertPoint_fromView(event->locationInWindow(), nullptr);
        return {static_cast<SInt16>(bounds().size.height - at.y), static_cast<SInt16>(at.x)};
    }

    void pressRibbonButton(Point point)
    {
        const CodeInputRibbonButton* button = CODE_INPUT__Ribbon_Button_At(model_, point);
        if (!button || button->dimmed || button->kind != 0)
            return;
        pressed_ = pressedNumber_ = button->number;
        setPressed(true);
    }

    void setPressed(bool pressed)
    {
        CodeInputRibbonButton* button = CODE_INPUT__Ribbon_Button(model_, pressedNumber_);
        if (button && button->pressed != pressed) {
            button->pressed = pressed;
            setNeedsDisplay(true);
        }
    }

    // The ribbon colour with a grey and a black line along its lower edge, the ribbon buttons
    // showing the mode, and the "Default lead" box.
    void drawRibbon(CGContextRef context, CGFloat height) const
    {
        if (model_.c_ribbon_height <= 0)
            return;
        const CGFloat ribbon = model_.c_ribbon_height;
        const CGFloat width = bounds().size.width;
        CGContextSetRGBFillColor(context, 0.82, 0.84, 0.88, 1);
        CGContextFillRect(context, CGRectMake(0, height - ribbon, width, ribbon));
        CGContextSetRGBFillColor(context, 35000 / 65535.0, 35000 / 65535.0, 35000 / 65535.0, 1);
        CGContextFillRect(context, CGRectMake(0, height - ribbon, width, 1));
        CGContextSetRGBFillColor(context, 0, 0, 0, 1);
        CGContextFillRect(context, CGRectMake(0, height - ribbon - 1, width, 1));
        const bool fullHeight = model_.c_ribbon_height == kCodeInputRibbonHeight;
        for (const CodeInputRibbonButton& button : model_.c_ribbon_buttons)
            drawRibbonButton(context, button, height, fullHeight && CODE_INPUT__Ribbon_Button_Is_On(button.number, model_.c_coding_mode));
        CGContextSetRGBFillColor(context, 0.1, 0.1, 0.1, 1);
        const CGTextStyle style{.fontSize = 11};
        const std::string lead = CFStringToUTF8(KQTranslate(CFSTR("Default lead"), nullptr)) + ": " +
                                 model_.c_default_lead_time_text;
        CGContextShowTextAtPoint(context, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(lead)).get(), style,
                                 CGPointMake(10, height - ribbon + model_.c_bottom_bar_height + 8));
        const SInt16 portWidth = static_cast<SInt16>(bounds().size.width);
        const CGRect box = leadBoxRect();
        Draw_Button_History(context, model_, Get_Button_History_Rect(model_, portWidth, SInt16(box.origin.x + box.size.width)), height);
        Draw_Current_Button_Info_Rect(context, model_, Get_Current_Button_Info_Rect(model_, portWidth), height);
        if (model_.c_lead_box_focused) {
            CGContextSetRGBStrokeColor(context, 0.2, 0.4, 0.9, 1);
            CGContextSetLineWidth(context, 2);
            CGContextStrokeRect(context, leadBoxRect());
        }
    }

    // The picture over its highlight colour while on, darkened while pressed, faded while dimmed;
    // the translated title centred under it.
    void drawRibbonButton(CGContextRef context, const CodeInputRibbonButton& button, CGFloat height, bool on) const
    {
        const Rect& r = button.rect;
        const CGRect frame = CGRectMake(r.left, height - r.bottom, r.right - r.left, r.bottom - r.top);
        if (on && button.highlights) {
            CGContextSetRGBFillColor(context, button.highlight.red / 65535.0, button.highlight.green / 65535.0,
                                     button.highlight.blue / 65535.0, 1);
            CGContextFillRect(context, CGRectInset(frame, -3, -3));
        }
        CGContextSaveGState(context);
        CGContextSetAlpha(context, button.dimmed ? 0.35 : 1.0);
        if (CGImageRef image = CG__Get_CGImageRef_from_RESOURCE(button.picture)) {
            CGContextDrawImage(context, frame, image);
            CGImageRelease(image);
        }
        if (button.pressed) {
            CGContextSetRGBFillColor(context, 0, 0, 0, 0.3);
            CGContextFillRect(context, frame);
        }
        if (button.title) {
            CFStringRef title = KQTranslate(button.title, nullptr);
            const CGFloat textWidth = CGTextMeasure(title, kCodeInputRibbonTitleStyle).width;
            CGContextSetRGBFillColor(context, 0.1, 0.1, 0.1, 1);
            CGContextShowTextAtPoint(context, title, kCodeInputRibbonTitleStyle,
                                     CGPointMake(frame.origin.x + frame.size.width / 2 - textWidth / 2, frame.origin.y - 12));
        }
        CGContextRestoreGState(context);
    }

    void drawButton(CGContextRef context, const Click_Object_class__& button, CGFloat height) const
    {
        Draw_Code_Object(context, button, toView(button.c_rect, height));
    }

public:
    // Only what the flagged buttons paint is drawn again, with the press history, which a press
    // changes.
    void redrawFlaggedButtons()
    {
        const CGRect dirty = CODE_INPUT__Flagged_Buttons_Rect(model_, bounds().size);
        if (!CGRectIsEmpty(dirty))
            setNeedsDisplayInRect(dirty);
        if (model_.c_ribbon_height > 0) {
            const CGRect box = leadBoxRect();
            const Rect history = Get_Button_History_Rect(model_, static_cast<SInt16>(bounds().size.width),
                                                         static_cast<SInt16>(box.origin.x + box.size.width));
            setNeedsDisplayInRect(CGRectInset(CODE_INPUT__View_Rect(history, bounds().size.height), -2, -2));
        }
    }

private:

    Code_Input_class__& model_;
    CodeInputGesture gesture_;
    SInt32 pressed_ = 0;         // the ribbon button being followed, 0 when none
    SInt32 pressedNumber_ = 0;   // the last one followed
    SInt32 menuButton_ = 0;      // the button whose menu is shown
    SInt32 thumb_ = 0;           // the thumb being dragged: 1 vertical, 2 horizontal
    SInt32 grab_ = 0;            // where in the thumb it was taken
};

// The window owns its object and redraws on every announced change.
// The window is its own delegate (set up as a host window, after its registration).
class CodeInputWindow : public NSWindow_Carbon_replacement_YL {
public:
    explicit CodeInputWindow(NSRect content)
        : NSWindow_Carbon_replacement_YL(content, NSWindowStyleMaskTitled | NSWindowStyleMaskClosable |
                                                      NSWindowStyleMaskMiniaturizable | NSWindowStyleMaskResizable),
          model_(std::make_unique<Code_Input_class__>())
    {
        model_->c_window = windowRef_();
        setContentMinSize({kMinimumWidth, kMinimumHeight});
        setAcceptsMouseMovedEvents(true);
        auto* content_view = new NSView(NSMakeRect(0, 0, content.size.width, content.size.height));
        NSWindow_setContentView(this, content_view);
        content_view->release();
        WINDOW_LIST_PRV__Add_Window(windowRef_(), BASE_CLASS_WINDOW, model_.get(), CODE_INPUT_WINDOW);
        set_up_nswindow();
        // In front of the host's content view, which lies under every other view.
        view_ = new CodeInputView(NSMakeRect(0, 0, content.size.width, content.size.height), *model_);
        view_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
        content_view->addSubview(view_);
        view_->release();
        changed_ = NSNotificationCenter::defaultCenter()->addObserver(
            kCodeInputChangedNotification, model_.get(), [this](const NSNotification&) {
                if (alphaValue() != model_->c_alpha)
                    setAlphaValue(model_->c_alpha);
                view_->setNeedsDisplay(true);
            });
        flagged_ = NSNotificationCenter::defaultCenter()->addObserver(
            kCodeInputButtonsFlaggedNotification, model_.get(), [this](const NSNotification&) { view_->redrawFlaggedButtons(); });
        resized_ = NSNotificationCenter::defaultCenter()->addObserver(
            NSWindowDidEndLiveResizeNotification, this, [this](const NSNotification&) { Resize_Window_Dynamically(*model_); });
    }

    Code_Input_class__& model() { return *model_; }

    // Moves reach the first responder: the information strip follows the button under the mouse.
    void mouseMoved(const NSEvent* event) override { view_->mouseMoved(event); }

    bool windowShouldClose(NSWindow*) override { return Dispose_Window_with_Save_Dialog_Check(*model_); }

    bool windowShouldZoom_toFrame(NSWindow*, NSRect) override
    {
        Zoom_Window(*model_, this);
        return false;
    }

    void windowWillClose(NSWindow*) override
    {
        model_->c_closing = 1;
        NSNotificationCenter::defaultCenter()->removeObserver(changed_);
        NSNotificationCenter::defaultCenter()->removeObserver(flagged_);
        NSNotificationCenter::defaultCenter()->removeObserver(resized_);
        WINDOW_LIST_PRV__Remove_Window(windowRef_());
        model_.reset();
    }

private:
    std::unique_ptr<Code_Input_class__> model_;
    CodeInputView* view_ = nullptr;
    NSNotificationCenter::Token changed_ = 0;
    NSNotificationCenter::Token flagged_ = 0;
    NSNotificationCenter::Token resized_ = 0;
};

void setTitleFromFile(NSWindow* window, const std::string& path)
{
    window->setTitle(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::filesystem::path(path).filename().string())).get());
}

// A file that does not begin with the header is refused without being read whole.
bool mayBeCodeInputFile(const UInt8* bytes, std::size_t count)
{
    static constexpr std::string_view kHeader = "code input file";
    for (std::size_t i = 0; i < std::min(count, kHeader.size()); ++i)
        if (std::tolower(bytes[i]) != kHeader[i])
            return false;
    return true;
}

Code_Input_class__* windowShowingFile(const std::string& path)
{
    std::error_code error;
    for (Code_Input_class__* window : CODE_INPUT__All_Windows())
        if (!window->c_file_path.empty() && std::filesystem::equivalent(window->c_file_path, path, error))
            return window;
    return nullptr;
}

// The window's content area in global coordinates, as the file stores it.
void noteWindowRect(Code_Input_class__& model)
{
    Rect bounds{};
    if (model.c_window && GetWindowBounds(model.c_window, kWindowContentRgn, &bounds) == noErr)
        model.c_window_rect = bounds;
}

void noteRecentFile(const std::string& path)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
    NSDocumentController::sharedDocumentController()->noteNewRecentDocumentURL(url.get());
}

void placeFromFile(NSWindow* window, const Code_Input_class__& model)
{
    const Rect& r = model.c_window_rect;
    const SInt32 width = r.right - r.left, height = r.bottom - r.top;
    if (width >= kMinimumWidth && height >= kMinimumHeight) {
        SizeWindow(window->windowRef_(), static_cast<SInt16>(width), static_cast<SInt16>(height), false);
        MoveWindow(window->windowRef_(), r.left, r.top, false);
    }
    WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(window, window->windowRef_());
    window->setAlphaValue(model.c_alpha);
}

}  // namespace

CGRect CODE_INPUT__Button_View_Rect(const Code_Input_class__& window, const Rect& r, CGFloat viewHeight)
{
    const CGFloat left = r.left + window.c_horizontal_offset;
    const CGFloat top = r.top + window.c_vertical_offset + window.c_ribbon_height;
    return CGRectMake(left, viewHeight - (top + (r.bottom - r.top)), r.right - r.left, r.bottom - r.top);
}

CGRect CODE_INPUT__Flagged_Buttons_Rect(const Code_Input_class__& window, CGSize viewSize)
{
    CGRect dirty = CGRectZero;
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i)
        if (const Click_Object_class__& button = *window.button(i); button.c_needs_drawing && button.c_visible)
            dirty = CGRectUnion(dirty, CODE_INPUT__Erase_Rect(button, CODE_INPUT__Button_View_Rect(window, button.c_rect, viewSize.height)));
    return CGRectIntersection(dirty, CGRectMake(0, 0, viewSize.width, viewSize.height - window.c_ribbon_height));
}

Code_Input_class__* Create_New_Code_Input_Window(bool hidden)
{
    auto* window = new CodeInputWindow(NSMakeRect(0, 0, kDefaultWidth, kDefaultHeight));
    CFStringRef title = CFStringCreateCopy(nullptr, KQTranslate(CFSTR("Code window"), nullptr));
    Create_Unique_Window_Name(title);
    window->setTitle(title);
    CFRelease(title);
    WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(window, window->windowRef_());
    if (!hidden)
        window->makeKeyAndOrderFront();
    return &window->model();
}

SInt32 Open_Code_Input_file_actual(const std::string& path, Code_Input_class__** made, bool tellUser)
{
    if (made)
        *made = nullptr;
    if (windowShowingFile(path))
        return -1;
    platform::FileReadFailure failure = platform::FileReadFailure::none;
    const auto data = CFRef<CFDataRef>::adopt(platform::createDataWithContentsOfFile(path, kCodeInputMaxFileBytes, &failure, mayBeCodeInputFile));
    if (!data) {
        if (tellUser)
            Tell_File_Not_Opened(path, File_Error_Reason(platform::errorNumberOf(failure)).get());
        return platform::errorNumberOf(failure);
    }
    FSIORefNum file = 0;
    const std::string_view bytes(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())),
                                 static_cast<size_t>(CFDataGetLength(data.get())));
    if (FS_Open_Memory_File(bytes, file) != noErr)
        return -1;
    Code_Input_class__* model = Create_New_Code_Input_Window(true);
    NSWindow* window = NSWindow::fromWindowRef(model->c_window);
    CodeInputReadEnd end = CodeInputReadEnd::whole;
    const SInt32 result = Read_Code_Input_File_Data(*model, file, &end);
    std::ignore = FS_Close_File(file);
    if (end == CodeInputReadEnd::notCodeInputFile || result != 0) {
        window->close();
        if (tellUser)
            Tell_File_Not_Opened(path, result == 0 ? PSTR("This is not a code input file.")
                                                   : PSTR("A section names a button that does not exist."));
        return result == 0 ? -1 : result;
    }
    if (end == CodeInputReadEnd::cutShort && tellUser)
        Tell_File_Opened_In_Part(path, PSTR("The file ends early or is damaged; the buttons read before that are shown."));
    model->c_file_path = path;
    setTitleFromFile(window, path);
    placeFromFile(window, *model);
    if (made)
        *made = model;
    return 0;
}

SInt32 Open_Code_Input_file(const std::string& path)
{
    if (Code_Input_class__* open = windowShowingFile(path)) {
        NSWindow::fromWindowRef(open->c_window)->makeKeyAndOrderFront();
        return 0;
    }
    Code_Input_class__* model = nullptr;
    if (Open_Code_Input_file_actual(path, &model) != 0 || !model)
        return 1;
    model->c_coding_mode = kCodingModeCode;
    NSWindow::fromWindowRef(model->c_window)->makeKeyAndOrderFront();
    noteRecentFile(path);
    return 0;
}

SInt32 Save_As_Code_Input(long saveAs, WindowRef windowRef)
{
    if (!windowRef) {
        Msg(PSTR("No window to save."));
        return -2;
    }
    Code_Input_class__* model = Code_Input_Object(windowRef);
    if (!model)
        return -1;
    NSWindow* window = NSWindow::fromWindowRef(windowRef);
    std::string path = model->c_file_path;
    if (saveAs || path.empty()) {
        platform::SavePanelRequest request;
        request.title = CFStringToUTF8(KQTranslate(CFSTR("Save code input objects"), nullptr));
        std::string name = CFStringToUTF8(window->title());
        if (!CODE_INPUT__Is_Code_Input_File_Name(name))
            name += ".CWcodeWQ";
        request.proposedName = name;
        request.requiredExtension = "CWcodeWQ";
        const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
        if (!answer.confirmed || answer.path.empty())
            return 0;
        path = answer.path;
    }
    model->Delete_Hidden_Objects();
    noteWindowRect(*model);
    const int failure = Write_Code_Input_File(*model, path);
    if (failure) {
        platform::logSaveFailure(path, std::strerror(failure));
        Msg(failure == EACCES || failure == EPERM || failure == EROFS
                ? PSTR("Could not save this file correctly.  A write permission error occurred.  The file may be "
                       "locked or in use.")
                : PSTR("Could not save this file correctly."));
        return -1;
    }
    model->c_window_modified = 0;
    model->c_file_path = path;
    setTitleFromFile(window, path);
    noteRecentFile(path);
    model->announceChange();
    return 1;
}
