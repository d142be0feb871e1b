#include "codewindow/legacy/code_button_editor_window.h"

#include "model/capture/legacy_capture_state.h"
#include "codewindow/legacy/code_input_button_drawing.h"
#include "codewindow/legacy/code_input_editing.h"
#include "codewindow/legacy/code_input_keys.h"
#include "core/text/translated_message.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "core/xml_elements.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/panel.h"
#include "platform/appkit/views/view.h"
#include "platform/toolbox/events.h"
#include "ui/dialogs/alerts.h"
#include "ui/controls/colour_box_chooser.h"
#include "ui/controls/default_button.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_titles.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr CGFloat kWidth = 590;
constexpr CGFloat kHeight = 470;
constexpr SInt16 kSwatch = 15;
constexpr double kDarker = 0.7;
constexpr SInt16 kNameLeft = 123, kNameRight = 340, kNameTop = 10, kNameRow = 13, kNameGap = 10, kNameHeight = 20;
constexpr SInt16 kArrowSide = 12;
constexpr CGFloat kLinkMenuWidth = 180;
constexpr Rect kImageReference{5, 5, 75, 85};
constexpr Rect kButtonSwatch{5, 88, 20, 103};
constexpr SInt32 kColourColumns = 30, kColourRows = 20, kColourBox = 10;

// A rectangle given from the top of a content of that height to view coordinates.
NSRect topDown(CGFloat left, CGFloat top, CGFloat width, CGFloat height, CGFloat contentHeight = kHeight)
{
    return NSMakeRect(left, contentHeight - top - height, width, height);
}

CGRect viewRect(const Rect& r, CGFloat contentHeight)
{
    return topDown(r.left, r.top, r.right - r.left, r.bottom - r.top, contentHeight);
}

Rect topDownRect(NSRect frame, CGFloat contentHeight)
{
    const auto v = [](CGFloat x) { return static_cast<SInt16>(std::lround(x)); };
    return {v(contentHeight - frame.origin.y - frame.size.height), v(frame.origin.x), v(contentHeight - frame.origin.y),
            v(frame.origin.x + frame.size.width)};
}

bool inside(const Rect& r, Point p) { return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom; }

CGFloat share(UInt16 c) { return c / 65535.0; }

template <typename Control>
Control* added(NSView* parent, Control* control)
{
    parent->addSubview(control);
    control->release();
    return control;
}

class CodeButtonEditorWindow;
CodeButtonEditorWindow* g_open = nullptr;

// A text field that hands every edit to the editor, which may refuse it.
class EditorField : public NSTextField {
public:
    EditorField(NSRect frame, std::function<bool(const std::string&)> take) : NSTextField(frame), take_(std::move(take)) {}
    void textDidChange() override
    {
        const std::string text = CFStringToUTF8(stringValue());
        if (take_(text))
            accepted_ = text;
        else
            setStringValue(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(accepted_)).get());
    }
    void show(const std::string& text)
    {
        accepted_ = text;
        setStringValue(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
    }

private:
    std::function<bool(const std::string&)> take_;
    std::string accepted_;
};

// The editor's content: the image reference, the swatches, the layer line and the hot-key box,
// and the clicks on them.
class EditorContent : public NSView {
public:
    EditorContent(NSRect frame, CodeButtonEditorWindow& owner) : NSView(frame), owner_(owner) {}
    void drawRect(NSRect) override;
    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;
    void keyDown(const NSEvent* event) override;
    bool acceptsFirstResponder() const override { return true; }

    Point topDownPoint(const NSEvent* event) const
    {
        const NSPoint at = convertPoint_fromView(event->locationInWindow(), nullptr);
        return {static_cast<SInt16>(bounds().size.height - at.y), static_cast<SInt16>(at.x)};
    }

private:
    // The button (0), name (1) and hot-key (2) colour swatches, from the content's top.
    Rect swatchRect(SInt32 which) const;
    Rect hotkeyBoxRect() const;
    CGRect viewRect(const Rect& r) const { return ::viewRect(r, bounds().size.height); }
    void drawHotkeyBox(CGContextRef context, const Click_Object_class__* button) const;
    // The lines, frames and pictures that group the controls.
    void Draw_Printed_Content_Lines_Numbers_and_Icons(CGContextRef context, const Click_Object_class__& button) const;
    Rect controlRect(EditorControl control) const;
    // The link picture of that kind and where it lies, its right edge 5 inside its pop-up's left edge.
    static NSImage* linkPicture(SInt32 kind);
    NSRect linkPictureRect(SInt32 kind) const;
    // Shows (kind) or stops showing (0) the edited button's links of the kind in its code window.
    void showLinks(SInt32 kind);

    CodeButtonEditorWindow& owner_;
    std::unique_ptr<New_Drawing_Pen_class> pen_;
    SInt32 penColour_ = 0;
    bool linkPictureHeld_ = false;
};

class CodeButtonEditorWindow : public NSResponder, public NSWindowDelegate {
public:
    CodeButtonEditorWindow(WindowRef codeWindow, SInt32 number)
        : model_(std::make_unique<Floating_CLICK_OBJECT_Editor_Window_Class__>(codeWindow, number))
    {
        panel_ = new KQReturnPressesDefaultButton<NSPanel>(
            NSMakeRect(0, 0, kWidth, kHeight),
            NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskUtilityWindow);
        panel_->setReleasedWhenClosed(false);
        CFStringRef title = CFStringCreateCopy(nullptr, KQTranslate(CFSTR("Edit button..."), nullptr));
        Create_Unique_Window_Name(title);
        panel_->setTitle(title);
        CFRelease(title);
        content_ = new EditorContent(NSMakeRect(0, 0, kWidth, kHeight), *this);
        NSWindow_setContentView(panel_, content_);
        content_->release();
        makeControls();
        model_->window = panel_->windowRef_();
        WINDOW_LIST_PRV__Add_Window(panel_, FLOATING_DIALOG_WINDOW, static_cast<Floating_Dialog_Class*>(model_.get()),
                                    FLOATING_DIALOG_WINDOW);
        panel_->setDelegate(this);
        panel_->setLevel(NSFloatingWindowLevel);
        if (Code_Input_class__* window = model_->codeWindow())
            changed_ = NSNotificationCenter::defaultCenter()->addObserver(kCodeInputChangedNotification, window,
                                                                          [this](const NSNotification&) { refresh(); });
        g_open = this;
        // Positions depend on one another: two rounds before the one of update() let them settle.
        for (int round = 0; round < 2; ++round)
            Reposition_Controls_and_Resize_Window_given_number_of_visible_NAME_edit_controls();
        update();
        panel_->makeKeyAndOrderFront();
        names_[0]->selectText(nullptr);
    }

    ~CodeButtonEditorWindow() override
    {
        if (changed_)
            NSNotificationCenter::defaultCenter()->removeObserver(changed_);
        if (g_open == this)
            g_open = nullptr;
    }

    CFTypeID typeID() const override { return 0x43424545; }   // 'CBEE'
    Floating_CLICK_OBJECT_Editor_Window_Class__& model() { return *model_; }
    NSWindow* panel() { return panel_; }

    void close(bool cancel)
    {
        if (cancel)
            model_->BackUP_or_Undo_with_CANCEL___Button_Info(2);
        panel_->close();
    }

    void switchTo(SInt32 number)
    {
        model_->Switch_Object_Focus_in_CLICK_OBJECT_EDITOR(model_->buttonNumber(), number);
        update();
        panel_->makeKeyAndOrderFront();
        names_[0]->selectText(nullptr);
    }

    void windowWillClose(NSWindow* closing) override
    {
        WINDOW_LIST_PRV__Remove_Window(closing);
        closing->setDelegate(nullptr);
        CFAutorelease(closing);   // the panel's own reference, once the close under way has finished
        model_.reset();
        if (g_open == this)
            g_open = nullptr;
        if (changed_)
            NSNotificationCenter::defaultCenter()->removeObserver(changed_);
        changed_ = 0;
        CFAutorelease(static_cast<NSResponder*>(this));
    }

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    // Controls set from the button; hidden or dimmed as its type asks.
    void update();

    // The code window draws its buttons again; the editor's fields stay as typed.
    void redrawCodeWindow()
    {
        if (Code_Input_class__* window = model_->codeWindow()) {
            refreshing_ = true;
            window->announceChange();
            refreshing_ = false;
        }
    }

private:
    NSButton* checkbox(const char* title, CGFloat left, CGFloat top, SInt32 setting)
    {
        auto* box = added(content_, new NSButton(topDown(left, top, 230, 20)));
        box->setButtonType(NSButtonTypeSwitch);
        box->setTitle(translatedMessage(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title)).get()).get());
        box->setTarget(this);
        box->setAction(CFSTR("setting:"));
        box->setTag(setting);
        return box;
    }
    NSButton* radio(const char* title, CGFloat left, CGFloat top, SInt32 type)
    {
        auto* button = added(content_, new NSButton(topDown(left, top, 150, 20)));
        button->setButtonType(NSButtonTypeRadio);
        button->setTitle(translatedMessage(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title)).get()).get());
        button->setTarget(this);
        button->setAction(CFSTR("type:"));
        button->setTag(type);
        return button;
    }
    NSButton* push(const char* title, NSRect frame, CFStringRef action, NSInteger tag = 0)
    {
        auto* button = added(content_, new NSButton(frame));
        button->setTitle(translatedMessage(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title)).get()).get());
        button->setTarget(this);
        button->setAction(action);
        button->setTag(tag);
        return button;
    }
    NSPopUpButton* sizeMenu(CGFloat left, CGFloat top, SInt32 setting)
    {
        auto* menu = added(content_, new NSPopUpButton(topDown(left, top, 70, 24), false));
        for (SInt32 size : CODE_BUTTON_EDITOR__Font_Sizes())
            menu->addItemWithTitle(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(size))).get());
        menu->setTarget(this);
        menu->setAction(CFSTR("size:"));
        menu->setTag(setting);
        return menu;
    }
    NSTextField* label(const char* title, NSRect frame)
    {
        auto* text = added(content_, new NSTextField(frame));
        text->setStringValue(translatedMessage(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title)).get()).get());
        text->setEditable(false);
        text->setSelectable(false);
        text->setBezeled(false);
        text->setDrawsBackground(false);
        return text;
    }
    EditorField* secondsField(CGFloat left, CGFloat top, bool lead)
    {
        auto* field = added(content_, new EditorField(topDown(left, top, 60, 20), [this, lead](const std::string& text) {
            if (!secondsAcceptable(text))
                return false;
            const auto value = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
            lead ? model_->setLeadText(value.get()) : model_->setLagText(value.get());
            return true;
        }));
        (lead ? leadSecs_ : lagSecs_) = label("secs", topDown(left + 69, top + 2, 40, 18));
        return field;
    }
    static bool secondsAcceptable(const std::string& text)
    {
        std::string typed;
        for (char c : text) {
            if (!CODE_BUTTON_EDITOR__Takes_Key(EditorFieldKind::seconds, typed, static_cast<UInt8>(c)))
                return false;
            typed.push_back(c);
        }
        return true;
    }

    void makeControls();
    // Places every control for the button's names and type and sizes the window to fit.
    void Reposition_Controls_and_Resize_Window_given_number_of_visible_NAME_edit_controls();
    void refresh()
    {
        if (!refreshing_)
            update();
    }

    std::unique_ptr<Floating_CLICK_OBJECT_Editor_Window_Class__> model_;
    NSPanel* panel_ = nullptr;
    EditorContent* content_ = nullptr;
    std::array<EditorField*, kAlternateNamesCount> names_{};
    std::vector<NSButton*> checkboxes_;
    std::array<NSButton*, 3> radios_{};
    NSPopUpButton* nameSize_ = nullptr;
    NSPopUpButton* outputSize_ = nullptr;
    NSPopUpButton* exclusiveMenu_ = nullptr;
    NSPopUpButton* activationMenu_ = nullptr;
    EditorField* lead_ = nullptr;
    EditorField* lag_ = nullptr;
    NSTextField* leadSecs_ = nullptr;
    NSTextField* lagSecs_ = nullptr;
    NSButton* more_ = nullptr;
    NSButton* fewer_ = nullptr;
    NSTextField* hotKeys_ = nullptr;
    std::array<NSView*, kEditorControlCount> controls_{};
    std::array<std::pair<NSButton*, Rect>, 5> arrows_{};   // with their places from the content's top
    Rect hotkeyBox_{};
    CGFloat height_ = kHeight;
    NSNotificationCenter::Token changed_ = 0;
    bool refreshing_ = false;

    friend class EditorContent;
};

// Every character of the text, typed in turn, is one the field takes.
bool typedAcceptably(EditorFieldKind kind, const std::string& text)
{
    std::string typed;
    for (char c : text) {
        if (!CODE_BUTTON_EDITOR__Takes_Key(kind, typed, static_cast<UInt8>(c)))
            return false;
        typed.push_back(c);
    }
    return true;
}

void CodeButtonEditorWindow::makeControls()
{
    for (SInt32 k = 0; k < kAlternateNamesCount; ++k) {
        const CGFloat top = kNameTop + k * (kNameRow + kNameGap);
        names_[static_cast<size_t>(k)] =
            added(content_, new EditorField(topDown(kNameLeft, top, kNameRight - kNameLeft, kNameHeight), [this, k](const std::string& text) {
                if (!typedAcceptably(EditorFieldKind::name, text))
                    return false;
                refreshing_ = true;
                model_->setName(k, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
                refreshing_ = false;
                return true;
            }));
    }
    // The name-moving buttons around the middle of name field 1: left, right, up, down, and the
    // centre between them.
    static constexpr std::array<const char*, 5> kArrows{"\u25C0", "\u25B6", "\u25B2", "\u25BC", "\u25CF"};
    static constexpr std::array<std::pair<SInt16, SInt16>, 5> kArrowPlaces{{{15, 0}, {35, 0}, {22, -10}, {22, 10}, {24, 0}}};
    const SInt16 middle = kNameTop + kNameHeight / 2;
    for (size_t i = 0; i < kArrows.size(); ++i) {
        const auto [dx, dy] = kArrowPlaces[i];
        const auto left = static_cast<SInt16>(kNameRight + dx), top = static_cast<SInt16>(middle + dy - kArrowSide / 2);
        arrows_[i] = {push(kArrows[i], topDown(0, 0, kArrowSide, kArrowSide), CFSTR("nudge:"), static_cast<NSInteger>(i + 1)),
                      Rect{top, left, static_cast<SInt16>(top + kArrowSide), static_cast<SInt16>(left + kArrowSide)}};
    }
    using C = EditorControl;
    const auto keep = [this](C c, NSView* view) { controls_[static_cast<size_t>(c)] = view; };
    more_ = push("+", topDown(0, 0, 22, 20), CFSTR("more:"));
    fewer_ = push("-", topDown(0, 0, 22, 20), CFSTR("fewer:"));
    keep(C::plus, more_);
    keep(C::minus, fewer_);
    static constexpr std::array<std::tuple<C, const char*, SInt32>, 14> kBoxes{{
        {C::showName, "Show name", kSettingShowName},
        {C::populate, "populate", kSettingPopulate},
        {C::liveTranscription, "live transcription", kSettingLiveTranscription},
        {C::displayOutput, "Display output", kSettingDisplayOutput},
        {C::customLead, "custom lead time", kSettingLeadTime},
        {C::lagTime, "lag time", kSettingLagTime},
        {C::reactivateLag, "re-activate lag time", kSettingReactivateLag},
        {C::blockUnlessLastDown, "block labels unless last down", kSettingBlockUnlessLastDown},
        {C::blockAll, "block all labels", kSettingBlockAll},
        {C::frameButton, "Frame button", kSettingFrame},
        {C::lockPosition, "Lock position", kSettingLock},
        {C::wrapText, "Wrap text", kSettingWrapText},
        {C::showIdentifier, "Show identifier", kSettingShowIdentifier},
        {C::showKeys, "Show keys", kSettingShowKeys},
    }};
    for (const auto& [control, title, setting] : kBoxes) {
        NSButton* box = checkbox(title, 0, 0, setting);
        box->sizeToFit();
        checkboxes_.push_back(box);
        keep(control, box);
    }
    static constexpr std::array<std::tuple<C, const char*, SInt32>, 3> kRadios{
        {{C::titleInactive, "Title (inactive)", kInactiveButtonType}, {C::code, "Code", kCodeButtonType},
         {C::textLabel, "TEXT label", kLabelButtonType}}};
    for (size_t i = 0; i < kRadios.size(); ++i) {
        const auto& [control, title, type] = kRadios[i];
        radios_[i] = radio(title, 0, 0, type);
        radios_[i]->sizeToFit();
        keep(control, radios_[i]);
    }
    nameSize_ = sizeMenu(0, 0, kSettingNameSize);
    outputSize_ = sizeMenu(0, 0, kSettingOutputSize);
    keep(C::nameSize, nameSize_);
    keep(C::outputSize, outputSize_);
    lead_ = secondsField(0, 0, true);
    lag_ = secondsField(0, 0, false);
    keep(C::lead, lead_);
    keep(C::lag, lag_);
    exclusiveMenu_ = added(content_, new NSPopUpButton(topDown(0, 0, kLinkMenuWidth, 24), false));
    activationMenu_ = added(content_, new NSPopUpButton(topDown(0, 0, kLinkMenuWidth, 24), false));
    for (NSPopUpButton* menu : {exclusiveMenu_, activationMenu_}) {
        menu->setTarget(this);
        menu->setAction(CFSTR("link:"));
    }
    exclusiveMenu_->setTag(1);
    activationMenu_->setTag(2);
    keep(C::exclusiveMenu, exclusiveMenu_);
    keep(C::activationMenu, activationMenu_);
    hotKeys_ = label("Hot Keys:", topDown(0, 0, 80, 18));
    auto* cancel = push("Cancel", topDown(0, 0, 80, 28), CFSTR("cancel:"));
    auto* ok = push("OK", topDown(0, 0, 60, 28), CFSTR("ok:"));
    ok->setKeyEquivalent(CFSTR("\r"));
    keep(C::cancel, cancel);
    keep(C::ok, ok);
}

void CodeButtonEditorWindow::Reposition_Controls_and_Resize_Window_given_number_of_visible_NAME_edit_controls()
{
    Click_Object_class__* b = model_ ? model_->button() : nullptr;
    if (!b)
        return;
    EditorLayoutInput in;
    in.type = b->c_object_type;
    in.namesInUse = b->c_nu_names_in_use;
    in.nameField = topDownRect(names_[0]->frame(), height_);
    for (size_t c = 0; c < controls_.size(); ++c)
        if (controls_[c])
            in.sizes[c] = Rect{0, 0, static_cast<SInt16>(controls_[c]->frame().size.height), static_cast<SInt16>(controls_[c]->frame().size.width)};
    const CGTextStyle style{.fontSize = 11};
    in.secsWidth = CGTextMeasure(leadSecs_->stringValue(), style).width;
    const auto hotKeys = CFRef<CFStringRef>::adopt(
        CFStringCreateWithUTF8(CFStringToUTF8(KQTranslate(CFSTR("Hot Keys"), nullptr)) + ":0000"));
    in.hotKeysTitleWidth = CGTextMeasure(hotKeys.get(), style).width;
    const EditorLayout out = CODE_BUTTON_EDITOR__Layout(in);
    b->c_nu_names_in_use = out.namesInUse;

    height_ = out.height;
    const NSRect content = panel_->contentRectForFrameRect(panel_->frame());
    const NSRect sized = NSMakeRect(content.origin.x, content.origin.y + content.size.height - out.height, out.width, out.height);
    if (sized.size.width != content.size.width || sized.size.height != content.size.height)
        panel_->setFrame_display(panel_->frameRectForContentRect(sized), true);
    content_->setFrame(NSMakeRect(0, 0, out.width, out.height));
    const auto put = [this](NSView* view, const Rect& r) {
        view->setFrame(viewRect(r, height_));
    };
    for (size_t c = 0; c < controls_.size(); ++c)
        if (controls_[c])
            put(controls_[c], out.frames[c]);
    hotkeyBox_ = out.frames[static_cast<size_t>(EditorControl::hotkeyBox)];
    put(hotKeys_, Rect{static_cast<SInt16>(hotkeyBox_.top + 2), 20, static_cast<SInt16>(hotkeyBox_.top + 20), static_cast<SInt16>(hotkeyBox_.left - 2)});
    const auto besideField = [&](EditorField* field, NSTextField* secs) {
        const Rect f = topDownRect(field->frame(), height_);
        put(secs, Rect{static_cast<SInt16>(f.top + 2), static_cast<SInt16>(f.right + 9), static_cast<SInt16>(f.top + 20),
                       static_cast<SInt16>(f.right + 49)});
    };
    besideField(lead_, leadSecs_);
    besideField(lag_, lagSecs_);
    for (SInt32 k = 0; k < kAlternateNamesCount; ++k) {
        EditorField* field = names_[static_cast<size_t>(k)];
        const Rect f = topDownRect(field->frame(), height_);
        const SInt16 top = static_cast<SInt16>(kNameTop + k * (kNameRow + kNameGap));
        put(field, Rect{top, f.left, static_cast<SInt16>(top + kNameHeight), f.right});
        const bool hide = k >= out.visibleNames;
        if (hide && panel_->firstResponder() == field)
            names_[0]->selectText(nullptr);
        field->setHidden(hide);
    }
    for (const auto& [arrow, place] : arrows_)
        put(arrow, place);
    more_->setHidden(!out.plusMinusShown);
    fewer_->setHidden(!out.plusMinusShown);
}

void fillLinkMenu(NSPopUpButton* popup, const char* title, const std::vector<Menu_Sort_class>& items)
{
    popup->removeAllItems();
    popup->addItemWithTitle(translatedMessage(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title)).get()).get());
    for (const Menu_Sort_class& item : items) {
        std::string text = (item.marked ? "\u25CA " : "   ") + item.name;
        if (!item.enabled)
            text = "(" + text + ")";
        popup->addItemWithTitle(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
    }
    popup->selectItemAtIndex(0);
}

void CodeButtonEditorWindow::update()
{
    const Click_Object_class__* b = model_ ? model_->button() : nullptr;
    if (!b) {
        content_->setNeedsDisplay(true);
        return;
    }
    Reposition_Controls_and_Resize_Window_given_number_of_visible_NAME_edit_controls();
    for (SInt32 k = 0; k < kAlternateNamesCount; ++k) {
        EditorField* field = names_[static_cast<size_t>(k)];
        if (field != dynamic_cast<EditorField*>(panel_->firstResponder()))
            field->show(CFStringToUTF8(b->c_alternate_names[static_cast<size_t>(k)].c_BuGr_Name_cf.get()));
    }
    const auto value = [&](SInt32 setting) -> SInt32 {
        switch (setting) {
        case kSettingShowName: return b->c_name_visible;
        case kSettingPopulate: return b->c_auto_populate_ON;
        case kSettingLiveTranscription: return b->c_live_transcription_ON;
        case kSettingDisplayOutput: return b->c_display_output_ON;
        case kSettingLeadTime: return b->c_own_lead_time_ON;
        case kSettingLagTime: return b->c_lag_time_ON;
        case kSettingReactivateLag: return b->c_reactive_lag_time_flag;
        case kSettingBlockUnlessLastDown: return b->c_BLOCK_LABELS_UNLESS_LAST_DOWN__is_ON;
        case kSettingBlockAll: return b->c_BLOCK_ALL_LABELS_ON;
        case kSettingFrame: return b->c_framed;
        case kSettingLock: return b->c_locked;
        case kSettingWrapText: return b->c_wrap_text;
        case kSettingShowIdentifier: return b->c_show_type_identifier;
        case kSettingShowKeys: return b->c_show_keys;
        default: return 0;
        }
    };
    const bool code = b->isCode();
    for (NSButton* box : checkboxes_) {
        const SInt32 setting = static_cast<SInt32>(box->tag());
        box->setState(value(setting) ? NSControlStateValueOn : NSControlStateValueOff);
        const bool codeOnly = setting == kSettingLeadTime || setting == kSettingLagTime || setting == kSettingReactivateLag ||
                              setting == kSettingBlockUnlessLastDown || setting == kSettingBlockAll ||
                              setting == kSettingPopulate || setting == kSettingLiveTranscription;
        box->setEnabled(!codeOnly || (code && (setting != kSettingReactivateLag || b->c_lag_time_ON)));
        if (setting == kSettingShowKeys)
            box->setEnabled(b->c_object_type != kInactiveButtonType);
    }
    for (NSButton* radio : radios_)
        radio->setState(radio->tag() == b->c_object_type ? NSControlStateValueOn : NSControlStateValueOff);
    const auto selectSize = [](NSPopUpButton* menu, SInt32 size) {
        menu->selectItemWithTitle(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(size))).get());
    };
    selectSize(nameSize_, b->c_font_size);
    selectSize(outputSize_, b->c_display_output_font_size);
    lead_->setHidden(!(code && b->c_own_lead_time_ON));
    leadSecs_->setHidden(!(code && b->c_own_lead_time_ON));
    lag_->setHidden(!(code && b->c_lag_time_ON));
    lagSecs_->setHidden(!(code && b->c_lag_time_ON));
    if (lead_ != dynamic_cast<EditorField*>(panel_->firstResponder()))
        lead_->show(CODE_BUTTON_EDITOR__Seconds_Text(b->c_lead_time_secs));
    if (lag_ != dynamic_cast<EditorField*>(panel_->firstResponder()))
        lag_->show(CODE_BUTTON_EDITOR__Seconds_Text(b->c_lag_time_secs));
    activationMenu_->setEnabled(b->c_object_type != kInactiveButtonType);
    fillLinkMenu(exclusiveMenu_, "Exclusive link", model_->linkMenu(true));
    fillLinkMenu(activationMenu_, "Activation link", model_->linkMenu(false));
    content_->setNeedsDisplay(true);
}

bool CodeButtonEditorWindow::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    auto* control = dynamic_cast<NSControl*>(sender);
    if (!control || !model_)
        return false;
    if (!model_->button()) {
        Msg_cf(KQTranslate(CFSTR("Could not find a linked button."), nullptr));
        return true;
    }
    const SInt32 tag = static_cast<SInt32>(control->tag());
    refreshing_ = true;
    if (CFEqual(action, CFSTR("setting:")))
        model_->setSetting(tag, dynamic_cast<NSButton*>(control)->state() == NSControlStateValueOn ? 1 : 0);
    else if (CFEqual(action, CFSTR("type:")))
        model_->changeType(tag);
    else if (CFEqual(action, CFSTR("size:"))) {
        const SInt32 index = static_cast<SInt32>(dynamic_cast<NSPopUpButton*>(control)->indexOfSelectedItem());
        if (index >= 0)
            model_->setSetting(tag, CODE_BUTTON_EDITOR__Font_Sizes()[static_cast<size_t>(index)]);
    } else if (CFEqual(action, CFSTR("link:"))) {
        const bool exclusive = tag == 1;
        const SInt32 index = static_cast<SInt32>(dynamic_cast<NSPopUpButton*>(control)->indexOfSelectedItem());
        const auto items = model_->linkMenu(exclusive);
        if (index >= 1 && index <= static_cast<SInt32>(items.size()) && items[static_cast<size_t>(index - 1)].enabled)
            model_->Handle_Menu_Selection(exclusive, index + 1);
    } else if (CFEqual(action, CFSTR("nudge:")))
        model_->stepName(tag, (GetCurrentKeyModifiers() & optionKey) != 0);
    else if (CFEqual(action, CFSTR("more:")))
        model_->moreNames();
    else if (CFEqual(action, CFSTR("fewer:")))
        model_->fewerNames();
    else if (CFEqual(action, CFSTR("ok:")) || CFEqual(action, CFSTR("cancel:"))) {
        refreshing_ = false;
        close(CFEqual(action, CFSTR("cancel:")));
        return true;
    } else {
        refreshing_ = false;
        return false;
    }
    refreshing_ = false;
    update();
    return true;
}

void EditorContent::drawRect(NSRect)
{
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    CGContextRef context = graphics ? graphics->CGContext() : nullptr;
    if (!context || !owner_.model_)
        return;
    const RGBColor& back = owner_.model_->colour;
    CGContextSetRGBFillColor(context, share(back.red), share(back.green), share(back.blue), 1);
    CGContextFillRect(context, bounds());
    const Click_Object_class__* b = owner_.model_->button();
    // The image reference: the button at its size, squeezed along an axis where it does not fit.
    const CGRect reference = viewRect(kImageReference);
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGContextFillRect(context, reference);
    CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
    CGContextSetLineWidth(context, 1);
    CGContextStrokeRect(context, CGRectInset(reference, 0.5, 0.5));
    if (b) {
        const CGRect space = CGRectInset(reference, 2, 2);
        const CGFloat w = std::min<CGFloat>(b->c_rect.right - b->c_rect.left, space.size.width);
        const CGFloat h = std::min<CGFloat>(b->c_rect.bottom - b->c_rect.top, space.size.height);
        Click_Object_class__ shown;
        shown.c_overlay_colour = b->c_overlay_colour;
        shown.c_old_button_flags = b->c_old_button_flags;
        shown.c_object_type = b->c_object_type;
        shown.c_framed = b->c_framed;
        shown.c_name_visible = 0;
        Draw_Code_Object(context, shown,
                                CGRectMake(space.origin.x + (space.size.width - w) / 2, space.origin.y + (space.size.height - h) / 2, w, h));
        const std::string layer = CFStringToUTF8(KQTranslate(CFSTR("Layer"), nullptr)) + ":  " +
                                  std::to_string(Get_Seen_Object_Layer(owner_.model_->codeWindow()->c_window, b));
        CGContextSetRGBFillColor(context, 0, 0, 0, 1);
        CGContextShowTextAtPoint(context, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(layer)).get(),
                                 CGTextStyle{.fontSize = 10}, CGPointMake(5, bounds().size.height - 105));
    }
    for (SInt32 which = 0; which < 3; ++which) {
        const CGRect swatch = viewRect(swatchRect(which));
        CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
        CGContextStrokeRect(context, CGRectInset(swatch, 0.5, 0.5));
        if (b) {
            const RGBColor& c = which == 0 ? b->c_overlay_colour : which == 1 ? b->c_name_colour : b->c_keys_colour;
            CGContextSetRGBFillColor(context, share(c.red), share(c.green), share(c.blue), 1);
            CGContextFillRect(context, CGRectInset(swatch, 1, 1));
        }
    }
    drawHotkeyBox(context, b);
    if (b)
        Draw_Printed_Content_Lines_Numbers_and_Icons(context, *b);
    NSGraphicsContext::saveGraphicsState();
    NSGraphicsContext::setCurrentContext(graphics);
    for (SInt32 kind : {kLinkPictureActivation, kLinkPictureExclusive})
        if (NSImage* picture = linkPicture(kind))
            picture->drawInRect(linkPictureRect(kind));
    NSGraphicsContext::restoreGraphicsState();
}

Rect EditorContent::controlRect(EditorControl control) const
{
    return topDownRect(owner_.controls_[static_cast<size_t>(control)]->frame(), bounds().size.height);
}

void EditorContent::Draw_Printed_Content_Lines_Numbers_and_Icons(CGContextRef context, const Click_Object_class__& b) const
{
    using C = EditorControl;
    const CGFloat h = bounds().size.height;
    const RGBColor& back = owner_.model_->colour;
    const auto fill = [&](double fraction) { CGContextSetRGBFillColor(context, share(back.red) * fraction, share(back.green) * fraction, share(back.blue) * fraction, 1); };
    const auto stroke = [&](double fraction) { CGContextSetRGBStrokeColor(context, share(back.red) * fraction, share(back.green) * fraction, share(back.blue) * fraction, 1); };
    const auto line = [&](CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2) {
        CGContextBeginPath(context);
        CGContextMoveToPoint(context, x1 + 0.5, h - y1 - 0.5);
        CGContextAddLineToPoint(context, x2 + 0.5, h - y2 - 0.5);
        CGContextStrokePath(context);
    };
    const auto middle = [](const Rect& r) { return (r.top + r.bottom) / 2; };
    const bool code = b.c_object_type == kCodeButtonType;
    const auto lightOrContent = [&] { code ? CGContextSetRGBStrokeColor(context, 1, 1, 1, 1) : stroke(1); };
    CGContextSaveGState(context);
    CGContextSetLineWidth(context, 1);

    // The bracket joining "Code" and "TEXT label".
    const Rect codeRadio = controlRect(C::code), label = controlRect(C::textLabel);
    const SInt16 bracket = static_cast<SInt16>(codeRadio.left - 7);
    stroke(kDarker);
    line(bracket, middle(codeRadio), bracket, middle(label));
    line(bracket, middle(codeRadio), codeRadio.left - 2, middle(codeRadio));
    line(bracket, middle(label), label.left - 2, middle(label));

    // The frame round the lead and lag group, white for a code button, with its darker shadow.
    const Rect lead = controlRect(C::lead), lag = controlRect(C::lag), blockAll = controlRect(C::blockAll);
    const CGTextStyle small{.fontSize = 10};
    const CGFloat beyondLag = lag.right + CGTextMeasure(CFSTR("000"), small).width + CGTextMeasure(owner_.leadSecs_->stringValue(), small).width;
    const CGFloat right = std::max({beyondLag, CGFloat(blockAll.right), CGFloat(controlRect(C::blockUnlessLastDown).right)});
    const CGFloat left = std::min(controlRect(C::lagTime).left, controlRect(C::customLead).left);
    const CGRect group = CGRectInset(CGRectMake(left, h - (blockAll.bottom + 2), right - left, blockAll.bottom + 2 - lead.top), -9, -9);
    lightOrContent();
    CGContextStrokeRect(context, CGRectInset(group, 0.5, 0.5));
    stroke(kDarker);
    CGContextStrokeRect(context, CGRectOffset(CGRectInset(group, 0.5, 0.5), -1, 1));

    // The double line from "Code" to that frame.
    const CGFloat from = codeRadio.right + 5, to = group.origin.x - 1;
    stroke(kDarker);
    line(from, middle(codeRadio), to, middle(codeRadio));
    lightOrContent();
    line(from, middle(codeRadio) + 1, to, middle(codeRadio) + 1);

    // Connectors from "Code" to "populate" and "live transcription".
    code ? stroke(kDarker) : stroke(1);
    const CGFloat stem = codeRadio.left + 8;
    for (C c : {C::populate, C::liveTranscription}) {
        const Rect r = controlRect(c);
        line(stem, middle(codeRadio) + 10, stem, middle(r));
        line(stem, middle(r), r.left - 2, middle(r));
    }

    // Hidden lead or lag fields leave a sunken place.
    for (C c : {C::lead, C::lag}) {
        if (!owner_.controls_[static_cast<size_t>(c)]->isHidden())
            continue;
        const CGRect place = CGRectInset(viewRect(controlRect(c)), -3, -3);
        stroke(kDarker);
        CGContextStrokeRect(context, CGRectInset(place, 0.5, 0.5));
        fill(0.95);
        CGContextFillRect(context, CGRectInset(place, 1, 1));
    }
    CGContextRestoreGState(context);

    // The lock picture beside "Lock position".
    if (NSImage* lock = NSImage::imageNamed(CFSTR("NSLockLockedTemplate"))) {
        const Rect box = controlRect(C::lockPosition);
        const NSSize size = lock->size();
        const CGFloat cx = box.left - 15, cy = middle(box) - 2;
        NSGraphicsContext::saveGraphicsState();
        NSGraphicsContext::setCurrentContext(NSGraphicsContext::currentContext());
        lock->drawInRect(NSMakeRect(cx - size.width / 2, h - cy - size.height / 2, size.width, size.height));
        NSGraphicsContext::restoreGraphicsState();
    }
}

NSImage* EditorContent::linkPicture(SInt32 kind)
{
    return NSImage::imageNamed(kind == kLinkPictureActivation ? CFSTR("PICT_RESOURCE_8584") : CFSTR("PICT_RESOURCE_8586"));
}

NSRect EditorContent::linkPictureRect(SInt32 kind) const
{
    const NSPopUpButton* menu = kind == kLinkPictureActivation ? owner_.activationMenu_ : owner_.exclusiveMenu_;
    const NSImage* picture = linkPicture(kind);
    if (!menu || !picture)
        return NSMakeRect(0, 0, 0, 0);
    const NSRect frame = menu->frame();
    const NSSize size = picture->size();
    const CGFloat middle = frame.origin.y + frame.size.height / 2;
    return NSMakeRect(frame.origin.x - size.width + 5, middle - size.height / 2 + 5, size.width, size.height);
}

void EditorContent::showLinks(SInt32 kind)
{
    Code_Input_class__* window = owner_.model_ ? owner_.model_->codeWindow() : nullptr;
    if (!window)
        return;
    window->c_link_picture_button = kind ? owner_.model_->buttonNumber() : 0;
    window->c_link_picture_kind = kind;
    window->announceChange();
}

Rect EditorContent::swatchRect(SInt32 which) const
{
    if (which == 0)
        return kButtonSwatch;
    // Left of "Show name" or "Show keys", half a swatch away.
    const NSView* box = owner_.controls_[static_cast<size_t>(which == 1 ? EditorControl::showName : EditorControl::showKeys)];
    const Rect r = topDownRect(box->frame(), bounds().size.height);
    const auto top = static_cast<SInt16>(r.top + 1), right = static_cast<SInt16>(r.left - kSwatch / 2);
    return {top, static_cast<SInt16>(right - kSwatch), static_cast<SInt16>(top + kSwatch), right};
}

Rect EditorContent::hotkeyBoxRect() const
{
    return owner_.hotkeyBox_;
}

void EditorContent::drawHotkeyBox(CGContextRef context, const Click_Object_class__* b) const
{
    const CGRect box = viewRect(hotkeyBoxRect());
    const bool waiting = owner_.model_->c_waiting_for_keys != 0;
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGContextFillRect(context, box);
    CGContextSetLineWidth(context, waiting ? 2 : 1);
    if (waiting)
        CGContextSetRGBStrokeColor(context, 0, 0, 1, 1);
    else
        CGContextSetRGBStrokeColor(context, share(40000), share(40000), share(40000), 1);
    CGContextStrokeRect(context, waiting ? CGRectInset(box, -2, -2) : CGRectInset(box, 0.5, 0.5));
    const CGTextStyle style{.fontSize = 11};
    std::string text;
    if (waiting) {
        text = CFStringToUTF8(KQTranslate(CFSTR("PRESS KEYS"), nullptr)) + "     " +
               CFStringToUTF8(KQTranslate(CFSTR("(esc key to exit)"), nullptr));
        CGContextSetRGBFillColor(context, 0.8, 0, 0, 1);
    } else if (b && b->c_key_code >= 0) {
        text = CFStringToUTF8(Get_Key_Strokes_STRING_for_Click_Object(*b).get());
        CGContextSetRGBFillColor(context, 0, 0, 0, 1);
    } else {
        text = CFStringToUTF8(KQTranslate(CFSTR("No keys assigned"), nullptr));
        CGContextSetRGBFillColor(context, share(40000), share(40000), share(40000), 1);
    }
    const auto shown = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    const CGFloat width = CGTextMeasure(shown.get(), style).width;
    CGContextSaveGState(context);
    CGContextClipToRect(context, box);
    CGContextShowTextAtPoint(context, shown.get(), style,
                             CGPointMake(std::max(box.origin.x + 5, box.origin.x + (box.size.width - width) / 2), box.origin.y + 5));
    CGContextRestoreGState(context);
}

void EditorContent::mouseDown(const NSEvent* event)
{
    Floating_CLICK_OBJECT_Editor_Window_Class__* model = owner_.model_.get();
    if (!model)
        return;
    if (model->c_waiting_for_keys) {   // a click ends the wait and leaves the hot key
        model->c_waiting_for_keys = 0;
        setNeedsDisplay(true);
        return;
    }
    Click_Object_class__* b = model->button();
    if (!b) {
        Msg_cf(KQTranslate(CFSTR("Could not find a linked button."), nullptr));
        return;
    }
    const NSPoint at = convertPoint_fromView(event->locationInWindow(), nullptr);
    for (SInt32 kind : {kLinkPictureActivation, kLinkPictureExclusive}) {
        if (NSPointInRect(at, linkPictureRect(kind))) {
            showLinks(kind);
            linkPictureHeld_ = true;
            return;
        }
    }
    const Point point = topDownPoint(event);
    const bool applyToAll = (event->modifierFlags() & NSEventModifierFlagControl) != 0;
    for (SInt32 which = 0; which < 3; ++which) {
        if (!inside(swatchRect(which), point))
            continue;
        if (applyToAll) {
            static constexpr std::array<SInt32, 3> kSettings{kSettingButtonColour, kSettingNameColour, kSettingKeysColour};
            if (Msg_cf(kMsgKindYesNo, KQTranslate(CFSTR("Apply to selected buttons"), nullptr)) == 1)
                model->Change_All_Selected_Objects_To(kSettings[static_cast<size_t>(which)]);
            return;
        }
        const RGBColor& colour = which == 0 ? b->c_overlay_colour : which == 1 ? b->c_name_colour : b->c_keys_colour;
        Point anchor{};
        GetGlobalMouse(&anchor);
        pen_ = std::make_unique<New_Drawing_Pen_class>(kColourColumns, kColourRows, kColourBox, colour, anchor);
        pen_->Draw_Colours_and_Boxes();
        penColour_ = which;
        return;
    }
    if (inside(hotkeyBoxRect(), point) && b->c_object_type != kInactiveButtonType) {
        if (Code_Input_class__* window = model->codeWindow())
            window->Delete_Hidden_Objects();
        model->c_waiting_for_keys = 1;
        window()->makeFirstResponder(this);
        setNeedsDisplay(true);
    }
}

void EditorContent::mouseDragged(const NSEvent*)
{
    if (pen_ && owner_.model_ && pen_->Handle_Mouse_Over_Choose_Color_Box())
        owner_.model_->setColour(penColour_, pen_->c_Chosen_Colour);
    setNeedsDisplay(true);
}

void EditorContent::mouseUp(const NSEvent* event)
{
    if (linkPictureHeld_) {
        linkPictureHeld_ = false;
        showLinks(0);
        return;
    }
    if (!pen_)
        return;
    mouseDragged(event);
    pen_.reset();
    setNeedsDisplay(true);
}

void EditorContent::keyDown(const NSEvent* event)
{
    Floating_CLICK_OBJECT_Editor_Window_Class__* model = owner_.model_.get();
    if (!model || !model->c_waiting_for_keys) {
        NSView::keyDown(event);
        return;
    }
    CFStringRef characters = event->charactersIgnoringModifiers();
    const UInt8 character = characters && CFStringGetLength(characters) > 0
                                ? static_cast<UInt8>(CFStringGetCharacterAtIndex(characters, 0) & 0xFF)
                                : 0;
    model->c_waiting_for_keys = 0;
    model->assignHotkey(character, event->keyCode(), CODE_INPUT__Classic_Modifiers(event->modifierFlags()), [](SInt32 other) {
        CodeButtonEditorWindow* open = g_open;
        Code_Input_class__* window = open ? open->model().codeWindow() : nullptr;
        const Click_Object_class__* holder = window ? window->button(other) : nullptr;
        const Click_Object_class__* edited = open ? open->model().button() : nullptr;
        if (!holder || !edited)
            return false;
        std::string text = CFStringToUTF8(KQTranslate(
            CFSTR("The keys '**1**' are already used for '**2**'.  Do you wish to reassign these keys to '**3**'."), nullptr));
        const auto put = [&text](const char* mark, const std::string& by) {
            if (const auto at = text.find(mark); at != std::string::npos)
                text.replace(at, 5, by);
        };
        put("**1**", CFStringToUTF8(Get_Key_Strokes_STRING_for_Click_Object(*holder).get()));
        put("**2**", CFStringToUTF8(holder->primaryName()));
        put("**3**", CFStringToUTF8(edited->primaryName()));
        return Msg_cf(kMsgKindYesNo, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get()) == 1;
    });
    owner_.update();
}

}  // namespace

WindowRef CODE_BUTTON__EDITOR_____Create_or_Switch_to_____New_Floating_Code_Object_EDITOR_Window(WindowRef codeWindow,
                                                                                                 SInt32 number)
{
    if (number == 0 || g_CAPTURING || !Get_Ptr_to_Code_Input_object(codeWindow, number))
        return nullptr;
    if (g_open) {
        if (g_open->model().codeWindow() && g_open->model().codeWindow()->c_window == codeWindow) {
            if (g_open->model().button())
                g_open->switchTo(number);
            return nullptr;
        }
        g_open->close(false);
    }
    auto* editor = new CodeButtonEditorWindow(codeWindow, number);
    return editor->panel()->windowRef_();
}

SInt32 CODE_BUTTON__EDITOR_____Create_or_Switch_to_____New_Floating_Code_Object_EDITOR_Window__FROM__EVENT(CFStringRef text)
{
    SInt64 address = 0;
    SInt32 number = 0;
    XML__Get_long_long(CFSTR("WindowRef"), text, address);
    XML__Get_long(CFSTR("button"), text, number);
    auto* window = reinterpret_cast<WindowRef>(static_cast<std::uintptr_t>(address));
    if (number != 0 && Exists(window))
        CODE_BUTTON__EDITOR_____Create_or_Switch_to_____New_Floating_Code_Object_EDITOR_Window(window, number);
    return 0;
}

Floating_CLICK_OBJECT_Editor_Window_Class__* CODE_BUTTON__EDITOR__Front()
{
    return g_open ? &g_open->model() : nullptr;
}

void CODE_BUTTON__EDITOR__Close(bool cancel)
{
    if (g_open)
        g_open->close(cancel);
}

void Draw_Front_Code_Input_Window_Contents_on_null()
{
    if (!g_Draw_Front_Code_Input_Window_Contents_on_null)
        return;
    g_Draw_Front_Code_Input_Window_Contents_on_null = 0;
    if (g_open)
        g_open->redrawCodeWindow();
}
