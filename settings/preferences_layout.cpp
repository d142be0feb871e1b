#include "settings/preferences_layout.h"

#include "core/text/translation.h"
#include "platform/appkit/services/beep.h"
#include "ui/dialogs/dialog_helpers.h"
#include "settings/control_layout.h"
#include "settings/key_recorders.h"
#include "settings/preferences_controls.h"
#include "settings/remotes/button_configuration.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr CGFloat kPaneTop = 50;   // the buttons' row below the panes
constexpr CGFloat kRowStep = 26;
constexpr CGFloat kRowHeight = 22;
constexpr CGFloat kMargin = 20;
constexpr CGFloat kSecondColumn = 390;
constexpr CGFloat kBesideLabel = 20;
constexpr CGFloat kFieldWidth = 70;
constexpr CGFloat kButtonWidth = 100;
constexpr SInt32 kStackedZoomKeys = 14;

CFRef<CFStringRef> actionOf(const char (&signature)[5])
{
    return Preferences_String((std::string(signature) + ":").c_str());
}

// Controls placed row by row from the top of a pane, in one or two columns.
class PaneBuilder {
public:
    PaneBuilder(NSWindow* window, NSView* pane, NSResponder* target, const std::function<void()>& edited)
        : window_(window), pane_(pane), target_(target), edited_(edited)
    {
    }

    void secondColumn()
    {
        left_ = kSecondColumn;
        top_ = kMargin;
    }

    NSButton* check(const char (&signature)[5], SInt32 number, const char* title)
    {
        auto* box = new NSButton(place(kSecondColumn - kMargin * 2));
        box->setButtonType(NSButtonTypeSwitch);
        box->setTitle(TRANSLATE_NSString(Preferences_String(title).get()));
        return adopt(box, signature, number);
    }

    NSTextField* field(const char (&signature)[5], SInt32 number, const char* label, bool digitsOnly,
                       CGFloat width = kFieldWidth)
    {
        const CGFloat x = labelled(label);
        auto* field = new PreferencesField(NSMakeRect(x, y(), width, kRowHeight), digitsOnly, edited_);
        return adopt(field, signature, number);
    }

    NSTextField* staticText(const char (&signature)[5], SInt32 number, const char* label)
    {
        const CGFloat x = labelled(label);
        NSTextField* shown = NSTextField::labelWithString(CFSTR(""));
        CFRetain(shown);
        shown->setFrame(NSMakeRect(x, y(), kSecondColumn - kMargin, kRowHeight));
        return adopt(shown, signature, number);
    }

    NSPopUpButton* popup(const char (&signature)[5], SInt32 number, const char* label, std::initializer_list<const char*> items)
    {
        const CGFloat x = labelled(label);
        auto* popup = new NSPopUpButton(NSMakeRect(x, y(), 180, kRowHeight), false);
        for (const char* item : items)
            popup->addItemWithTitle(TRANSLATE_NSString(Preferences_String(item).get()));
        return adopt(popup, signature, number);
    }

    NSSlider* slider(const char (&signature)[5], SInt32 number, const char* label)
    {
        const CGFloat x = labelled(label);
        auto* slider = new NSSlider(NSMakeRect(x, y(), 160, kRowHeight));
        slider->setMinValue(0);
        slider->setMaxValue(100);
        slider->setContinuous(true);
        return adopt(slider, signature, number);
    }

    NSButton* keyRecorder(const char (&signature)[5], SInt32 number)
    {
        return adopt(new PreferencesKeyRecorder(place(kButtonWidth * 1.6)), signature, number);
    }

    NSButton* push(const char (&signature)[5], SInt32 number, const char* title)
    {
        auto* button = new NSButton(place(kButtonWidth * 1.6));
        button->setTitle(TRANSLATE_NSString(Preferences_String(title).get()));
        return adopt(button, signature, number);
    }

    // One remote button's row: its name, type, movie and drawing pop-ups (in one place, one shown)
    // and its test button.
    void remoteRow(SInt32 button, const char* name)
    {
        NSTextField* shown = NSTextField::labelWithString(TRANSLATE_NSString(Preferences_String(name).get()));
        shown->setFrameOrigin(NSMakePoint(left_, y() + 2));
        pane_->addSubview(shown);
        const CGFloat rowTop = top_;
        const auto at = [&](CGFloat x, CGFloat width) { top_ = rowTop; return NSMakeRect(x, y(), width, kRowHeight); };
        auto* type = new NSPopUpButton(at(110, 110), false);
        for (const char* kind : {"Code", "Movie", "Drawing"})
            type->addItemWithTitle(TRANSLATE_NSString(Preferences_String(kind).get()));
        adopt(type, "SEL1", button);
        auto* movie = new NSPopUpButton(at(230, 170), false);
        for (SInt32 command = kMovieCommandBase + 1; command <= kMovieCommandBase + kMovieCommandCount; ++command)
            movie->addItemWithTitle(Get_Palisade_command(command));
        adopt(movie, "MOVI", button);
        auto* drawing = new NSPopUpButton(at(230, 170), false);
        for (SInt32 command = kDrawingCommandBase + 1; command <= kDrawingCommandBase + kDrawingCommandCount; ++command)
            drawing->addItemWithTitle(Get_Palisade_command(command));
        adopt(drawing, "DRAW", button);
        adopt(new PreferencesKeyRecorder(at(230, 170)), "code", button);
        adopt(new NSButton(at(420, 160)), "BUTN", button);
    }

    // Controls laid out in a grid from the current row: column c and row r of the cells' size.
    template <typename Control>
    Control* cell(Control* control, const char (&signature)[5], SInt32 number, int column, int row, CGFloat width)
    {
        const CGFloat rowTop = top_;
        top_ = rowTop + row * kRowStep;
        control->setFrame(NSMakeRect(left_ + column * width, y(), width - 10, kRowHeight));
        adopt(control, signature, number);
        top_ = rowTop;
        return control;
    }
    void skipRows(int rows) { top_ += rows * kRowStep; }

    NSView* host(CGFloat height)
    {
        auto* view = new NSView(NSMakeRect(left_, pane_->frame().size.height - top_ - height,
                                           pane_->frame().size.width - left_ * 2, height));
        pane_->addSubview(view);
        view->release();
        top_ += height;
        return view;
    }

    void label(const char* title)
    {
        NSTextField* shown = NSTextField::labelWithString(TRANSLATE_NSString(Preferences_String(title).get()));
        shown->setBold(true);
        shown->setFrameOrigin(NSMakePoint(left_, y()));
        pane_->addSubview(shown);
        top_ += kRowStep;
    }

private:
    CGFloat y() const { return pane_->frame().size.height - top_ - kRowHeight; }

    NSRect place(CGFloat width) const { return NSMakeRect(left_, y(), width, kRowHeight); }

    // A label at the left of the row; the control's left edge 20 points beside it.
    CGFloat labelled(const char* title)
    {
        if (!*title)
            return left_;
        NSTextField* shown = NSTextField::labelWithString(TRANSLATE_NSString(Preferences_String(title).get()));
        shown->setFrameOrigin(NSMakePoint(left_, y() + 2));
        pane_->addSubview(shown);
        return left_ + shown->frame().size.width + kBesideLabel;
    }

    template <typename Control>
    Control* adopt(Control* control, const char (&signature)[5], SInt32 number)
    {
        control->setAction(actionOf(signature).get());
        control->setTarget(target_);
        pane_->addSubview(control);
        control->release();
        Preferences_Register_Control(window_, {fourCC(signature), number}, control);
        top_ += kRowStep;
        return control;
    }

    NSWindow* window_;
    NSView* pane_;
    NSResponder* target_;
    const std::function<void()>& edited_;
    CGFloat left_ = kMargin;
    CGFloat top_ = kMargin;
};

void buildGeneral(PaneBuilder& pane)
{
    pane.check("genc", 1, "Auto save Timeline data.");
    pane.check("genc", 3, "Auto play movies created.");
    pane.check("genc", 4, "Auto load files.");
    pane.check("genc", 5, "Equalize video and sound tracks when capturing.");
    pane.popup("genc", 6, "Full screen movies", {"use single field", "use both fields"});
    pane.field("genc", 7, "Duration of text movies for instances (seconds)", false);
    pane.field("genc", 8, "Maximum number of instance movies", true);
    pane.popup("genc", 9, "Group access permissions", {"read", "read & write"});
    pane.popup("genc", 10, "Everyone access permissions", {"read", "read & write"});
}

void buildOverlay(PaneBuilder& pane)
{
    pane.check("ovec", 1, "Show overlay text");
    pane.check("ovec", 2, "Use shadows");
    pane.field("ovec", 3, "Font size", true);
    pane.field("ovec", 4, "Font", false, 160);
    pane.field("ovec", 8, "Background opacity (%)", true);
    pane.slider("ovec", 19, "");
    pane.field("ovec", 9, "Text opacity (%)", true);
    pane.slider("ovec", 20, "");
    pane.field("ovec", 10, "Fade text after (seconds)", true);
    pane.popup("ovec", 11, "Text position", {"Top", "Bottom", "Centre"});
}

void buildDrawing(PaneBuilder& pane)
{
    pane.check("ovec", 12, "Show drawings");
    pane.check("ovec", 13, "Shadows for individual drawings");
    pane.check("ovec", 14, "Shadows for grouped drawings");
    pane.field("ovec", 15, "Drawing opacity (%)", true);
    pane.slider("ovec", 17, "");
    pane.field("ovec", 16, "Shadows opacity (%)", true);
    pane.slider("ovec", 18, "");
    pane.field("ovec", 21, "Shadow offset", true);
    pane.field("ovec", 23, "Pen size", true);
    pane.check("WDRA", 1, "Hide drawings when playing movie at full screen");
    pane.check("WDRA", 2, "Delete full screen drawings when movie starts");
}

void buildLabels(PaneBuilder& pane)
{
    pane.check("labe", 1, "Show groups");
    pane.check("labe", 2, "Copy all labels when transferring instances");
    pane.check("labe", 3, "Expand or contract audio");
    pane.check("labe", 4, "Use groups with code matrix");
    pane.check("labe", 5, "Allow background statistical processing");
    pane.check("labe", 6, "Auto execute scripts");
    pane.push("LABE", 1, "Timeline share edit list folder...");
    pane.staticText("LABE", 2, "");
    pane.field("LABE", 4, "Update timeline share edit list every (seconds)", true);
}

void buildWindows(PaneBuilder& pane)
{
    pane.check("winp", 2, "Group timeline and movie windows");
    pane.check("winp", 3, "Bring all windows forward when a single window is clicked");
}

void buildMovies(PaneBuilder& pane)
{
    pane.check("gmov", 1, "Loop back to start of instance in label mode");
    pane.check("gmov", 2, "Limit chapter track text");
    pane.field("gmov", 3, "Characters", true);
    pane.popup("gmov", 4, "Edit instance movie in sorter", {"Edit window", "Sorter window"});
    pane.check("GMOV", 8, "Use timecode produced from capturing device");
    pane.check("GMOV", 9, "Use multiview hot keys");
    pane.check("GMOV", 10, "Adjust display resolution for full screen movies");
    pane.check("GMOV", 11, "Don't play sound if movie rate is greater than");
    pane.field("GMOV", 13, "Percent", true);
    pane.field("MOVT", 0, "Timeline stack movie sets back when view is switched (seconds)", false);
    pane.check("MOVT", 1, "Instance movie plays from previous chapter marker when view is switched");
    pane.secondColumn();
    pane.label("Stacked movie zoom keys");
    for (SInt32 key = 0; key < kStackedZoomKeys; ++key)
        pane.keyRecorder("MOVK", key);
}

void buildKeypad(PaneBuilder& pane)
{
    for (SInt32 button = 1; button <= kPalisadeButtonCount; ++button)
        pane.remoteRow(button, ("Button " + std::to_string(button)).c_str());
    pane.push("defo", 0, "Defaults");
}

void buildAppleRemote(PaneBuilder& pane)
{
    pane.push("disa", 0, "disable");
    for (SInt32 button = kFirstAppleRemoteButton; button < kFirstAppleRemoteButton + 6; ++button)
        pane.remoteRow(button, ("Button " + std::to_string(button - kFirstAppleRemoteButton + 1)).c_str());
    pane.push("defa", 0, "Defaults");
}

void buildDeveloper(PaneBuilder& pane)
{
    constexpr CGFloat kCell = 180;
    for (SInt32 n = 0; n < 20; ++n) {
        auto* box = new NSButton(NSMakeRect(0, 0, kCell, kRowHeight));
        box->setButtonType(NSButtonTypeSwitch);
        box->setTitle(Preferences_String("Check box " + std::to_string(n)).get());
        pane.cell(box, "DEVC", n, n % 5, n / 5, kCell);
    }
    pane.skipRows(4);
    for (SInt32 n = 0; n < 10; ++n) {
        auto* group = new NSPopUpButton(NSMakeRect(0, 0, kCell, kRowHeight), false);
        for (const char* choice : {"1", "2", "3"})
            group->addItemWithTitle(Preferences_String(choice).get());
        pane.cell(group, "DEVR", n, n % 5, n / 5, kCell);
    }
    pane.skipRows(2);
    for (SInt32 n = 0; n < 10; ++n)
        pane.cell(new PreferencesField(NSRect{}, false, nullptr), "DEVT", n, n % 5, n / 5, kCell);
    pane.skipRows(2);
    for (SInt32 n = 0; n < 3; ++n)
        pane.cell(new PreferencesField(NSRect{}, false, nullptr), "DEVD", n, n, 0, kCell * 5 / 3);
}

void buildRecording(PaneBuilder& pane)
{
    pane.push("PREC", 3, "Quick record folder...");
    pane.staticText("PREC", 2, "");
    pane.popup("PREC", 5, "Capture window", {"Older capture window", "Capture window", "Newer capture window"});
}

}  // namespace

PreferencesField::PreferencesField(NSRect frame, bool digitsOnly, std::function<void()> edited)
    : NSTextField(frame), digitsOnly_(digitsOnly), edited_(std::move(edited))
{
    if (digitsOnly_)
        setKeyFilter(asTextFieldKeyFilter<Preferences_numbersOnlyKeyFilter>);
}

void PreferencesField::textDidChange()
{
    if (digitsOnly_) {
        const std::string typed = CFStringToUTF8(stringValue());
        std::string digits;
        std::copy_if(typed.begin(), typed.end(), std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
        if (digits != typed) {
            NSBeep();
            setStringValue(Preferences_String(digits.c_str()).get());
        }
    }
    if (edited_)
        edited_();
}

PreferencesLayout Preferences_Build_Layout(NSWindow* window, NSView* content, NSResponder* target,
                                           const std::function<void()>& tellEdited)
{
    PreferencesLayout layout;
    const CGFloat paneHeight = content->frame().size.height - kPaneTop;
    for (int tab = 1; tab <= kPreferencesTabCount; ++tab) {
        auto* pane = new NSView(NSMakeRect(0, kPaneTop, kPreferencesContentWidth, paneHeight));
        content->addSubview(pane);
        pane->release();
        pane->setHidden(true);
        layout.panes[static_cast<std::size_t>(tab - 1)] = pane;
    }
    const auto build = [&](int tab, void (*fill)(PaneBuilder&)) {
        PaneBuilder builder(window, layout.panes[static_cast<std::size_t>(tab - 1)], target, tellEdited);
        fill(builder);
    };
    build(1, buildGeneral);
    build(2, buildKeypad);
    build(3, buildAppleRemote);
    build(4, buildOverlay);
    build(5, buildDrawing);
    build(6, buildLabels);
    build(7, buildWindows);
    build(8, buildMovies);
    build(9, [](PaneBuilder& pane) { pane.label("Network"); });
    build(10, buildDeveloper);
    {
        PaneBuilder flags(window, layout.panes[10], target, tellEdited);
        layout.flagHost = flags.host(paneHeight - kMargin * 2);
    }
    build(12, buildRecording);

    const CGFloat centre = kPreferencesContentWidth / 2;
    const auto button = [&](const char (&signature)[5], const char* title, CGFloat left) {
        auto* push = new NSButton(NSMakeRect(left, 12, kButtonWidth, 26));
        push->setTitle(TRANSLATE_NSString(Preferences_String(title).get()));
        push->setAction(actionOf(signature).get());
        push->setTarget(target);
        content->addSubview(push);
        push->release();
        Preferences_Register_Control(window, {fourCC(signature), 0}, push);
        return push;
    };
    button("defl", "Defaults", centre - kButtonWidth / 2);
    button("not!", "Cancel", centre - kButtonWidth * 1.5 - kBesideLabel);
    button("ok  ", "OK", centre + kButtonWidth / 2 + kBesideLabel)->setKeyEquivalent(CFSTR("\r"));
    return layout;
}
