#include "codewindow/code_button_info_mode.h"

#include "scripting/script_command_list.h"
#include "scripting/script_record.h"
#include "scripting/script_text_view.h"
#include "codewindow/code_area_control.h"
#include "codewindow/code_button.h"
#include "core/text/translation.h"
#include "platform/appkit/services/array_controller.h"
#include "platform/appkit/services/bindings.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/controls/color_well.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/image.h"
#include "platform/appkit/text/text_view.h"
#include "platform/appkit/services/value_transformer.h"
#include "platform/cf/error.h"
#include "platform/cf/plist.h"
#include "ui/controls/colour_picker.h"
#include "ui/controls/file_path_popup.h"
#include "ui/controls/hotkey_control.h"
#include "core/logging.h"
#include "ui/url_path_transformer.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

char KVO_CONTEXT_SELECTION_CHANGED_XB;
char KVO_CONTEXT_RENAMES_CHANGED_XB;
char KVO_CONTEXT_BUTTON_TYPE_CHANGED_XB;
char KVO_CONTEXT_SELECTION_VALUE_XB;
const CFStringRef kSelectionIndexesKey = CFSTR("selectionIndexes");
const CFStringRef kButtonTypeKey = CFSTR("p_codeButtonType");

constexpr NSInteger kNameFieldTag = 143;
constexpr CGFloat kFixedWidth = 300;
constexpr CGFloat kMargin = 15;
constexpr CGFloat kGap = 6;
constexpr CGFloat kLabelWidth = 96;
constexpr CGFloat kRowHeight = 22;
constexpr CGFloat kRowSpacing = 6;
constexpr std::size_t kScriptExamplesMaxBytes = 1024 * 1024;
constexpr int kButtonScriptKind = 4;

CFRef<CFStringRef> cfString(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

NSString* translated(const char* english)
{
    return KQTranslate(cfString(english).get(), nullptr);
}

// The selected buttons as one object for the controls: a key reads the selection's common value
// (or a marker) and writing it sets every selected button through the button area, as one undo
// step. Changes of the selected buttons and of the selection are announced as changes of the key.
class InspectedSelection final : public NSObject, public NSKeyValueCoding, public NSKeyValueObserver {
public:
    explicit InspectedSelection(CodeButtonInspectorMode_XB* mode) : mode_(mode) {}
    ~InspectedSelection() override { setController(nullptr); }
    CFTypeID typeID() const override { return 0x43424953; }   // 'CBIS'

    void setController(NSArrayController* controller)
    {
        for (const auto& key : keys_)
            if (controller_)
                removeObserver_forKeyPath_context(controller_.get(), this, pathOf(key.get()).get(),
                                                  &KVO_CONTEXT_SELECTION_VALUE_XB);
        controller_ = CFRef<NSArrayController*>::retain(controller);
        for (const auto& key : keys_)
            observe(key.get());
    }

    bool valueForUndefinedKey(CFStringRef key, CFRef<CFTypeRef>& value) const override
    {
        value = controller_ ? valueForKeyPath(controller_.get(), pathOf(key).get())
                            : CFRef<CFTypeRef>::retain(NSNoSelectionMarker());
        return true;
    }

    bool setValue_forUndefinedKey(CFTypeRef value, CFStringRef key) override
    {
        const auto selected =
            CFRef<CFArrayRef>::adopt(controller_ ? controller_->copySelectedObjects() : nullptr);
        if (!selected || CFArrayGetCount(selected.get()) == 0)
            return true;
        if (CodeAreaControl_XB* area = mode_->p_delegate()) {
            area->prv_setValue_forKey_ofObjects(value, key, selected.get());
            return true;
        }
        for (const void* button : selected->values())
            setValue_forKey(static_cast<NSObject*>(const_cast<void*>(button)), value, key);
        return true;
    }

    void keyWillBeObserved(CFStringRef key) override
    {
        keys_.push_back(CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, key)));
        observe(key);
    }

    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject*, CFDictionaryRef change,
                                                        void*) override
    {
        const std::string path = CFStringToUTF8(keyPath);
        const auto key = cfString(path.substr(path.find('.') + 1));
        const bool prior = change && CFDictionaryContainsKey(change, NSKeyValueChangeNotificationIsPriorKey);
        if (prior || !open_.contains(path))
            willChangeValueForKey(this, key.get());
        if (prior) {
            open_.insert(path);
            return;
        }
        open_.erase(path);
        didChangeValueForKey(this, key.get());
    }

private:
    static CFRef<CFStringRef> pathOf(CFStringRef key) { return cfString("selection." + CFStringToUTF8(key)); }

    void observe(CFStringRef key)
    {
        if (controller_)
            addObserver_forKeyPath_options_context(controller_.get(), this, pathOf(key).get(),
                                                   NSKeyValueObservingOptionPrior, &KVO_CONTEXT_SELECTION_VALUE_XB);
    }

    CodeButtonInspectorMode_XB* mode_;
    CFRef<NSArrayController*> controller_;
    std::vector<CFRef<CFStringRef>> keys_;
    std::set<std::string> open_;   // key paths announced before their change
};

// Seconds typed into a field become numbers; numbers show as they are.
class SecondsTransformer final : public NSValueTransformer {
public:
    bool allowsReverseTransformation() const override { return true; }
    CFRef<CFTypeRef> reverseTransformedValue(CFTypeRef value) const override
    {
        double seconds = 0;
        if (value && CFGetTypeID(value) == CFStringGetTypeID())
            seconds = std::strtod(CFStringToUTF8(static_cast<CFStringRef>(value)).c_str(), nullptr);
        else if (!platform::kvc::unboxReal(value, seconds))
            seconds = 0;
        return platform::kvc::boxReal(std::max(seconds, 0.0));
    }
};

// A pop-up's selected index and the value of the list entry at that index.
class ListTransformer final : public NSValueTransformer {
public:
    ListTransformer(CFArrayRef list, CFStringRef valueKey)
        : list_(CFRef<CFArrayRef>::retain(list)), valueKey_(CFRef<CFStringRef>::retain(valueKey))
    {
    }
    bool allowsReverseTransformation() const override { return true; }
    CFRef<CFTypeRef> transformedValue(CFTypeRef value) const override
    {
        for (CFIndex i = 0; i < CFArrayGetCount(list_.get()); ++i)
            if (value && CFEqual(valueAt(i), value))
                return platform::kvc::boxInteger(i);
        return platform::kvc::boxInteger(-1);
    }
    CFRef<CFTypeRef> reverseTransformedValue(CFTypeRef value) const override
    {
        long long index = -1;
        if (!platform::kvc::unboxInteger(value, index) || index < 0 || index >= CFArrayGetCount(list_.get()))
            return {};
        return CFRef<CFTypeRef>::retain(valueAt(CFIndex(index)));
    }

private:
    CFTypeRef valueAt(CFIndex i) const
    {
        return CFDictionaryGetValue(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(list_.get(), i)), valueKey_.get());
    }
    CFRef<CFArrayRef> list_;
    CFRef<CFStringRef> valueKey_;
};

CFRef<CFDictionaryRef> transformerOption(NSValueTransformer* transformer)
{
    const void* keys[] = {NSValueTransformerBindingOption};
    const void* values[] = {transformer};
    return CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

// A list of entries of a shown text and a value, the texts translated.
CFArrayRef makeList(const char* textKey, const char* valueKey,
                    std::initializer_list<std::pair<const char*, CFRef<CFTypeRef>>> entries)
{
    CFMutableArrayRef list = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    const auto keyText = cfString(textKey);
    const auto keyValue = cfString(valueKey);
    for (const auto& [text, value] : entries) {
        const void* keys[] = {keyText.get(), keyValue.get()};
        const void* values[] = {translated(text), value.get()};
        const auto entry = CFRef<CFDictionaryRef>::adopt(
            CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        CFArrayAppendValue(list, entry.get());
    }
    return list;
}

class FlippedView final : public NSView {
public:
    using NSView::NSView;
    bool isFlipped() const override { return true; }
};

// Places rows from the top of a flipped section of the given width.
class RowLayout {
public:
    explicit RowLayout(NSView* section, CGFloat top = kRowSpacing) : section_(section), y_(top) {}

    // A label in the label column and the control filling the rest of the row.
    template <class Control>
    Control* row(const char* label, Control* control, CGFloat height = kRowHeight)
    {
        auto* text = NSTextField::labelWithString(translated(label));
        text->setAlignment(NSTextAlignmentRight);
        text->setFrame(NSMakeRect(kMargin, y_ + 3, kLabelWidth, kRowHeight - 4));
        section_->addSubview(text);
        return full(control, kMargin + kLabelWidth + kGap, height);
    }
    // The control from x to the right margin.
    template <class Control>
    Control* full(Control* control, CGFloat x = kMargin, CGFloat height = kRowHeight)
    {
        control->setFrame(NSMakeRect(x, y_, section_->frame().size.width - kMargin - x, height));
        control->setAutoresizingMask(NSViewWidthSizable);
        section_->addSubview(control);
        control->release();
        y_ += height + kRowSpacing;
        return control;
    }
    // A check box of the given title from x, with an optional seconds field after it.
    NSButton* check(const char* title, CGFloat x = kMargin)
    {
        auto* box = new NSButton(NSMakeRect(x, y_, 0, kRowHeight));
        box->setButtonType(NSButtonTypeSwitch);
        box->setTitle(translated(title));
        box->sizeToFit();
        box->setFrameSize(NSMakeSize(std::max(box->frame().size.width, CGFloat(60)), kRowHeight));
        section_->addSubview(box);
        box->release();
        return box;
    }
    NSTextField* secondsAt(CGFloat x)
    {
        auto* field = new NSTextField(NSMakeRect(x, y_, 60, kRowHeight));
        field->setAlignment(NSTextAlignmentRight);
        section_->addSubview(field);
        field->release();
        auto* unit = NSTextField::labelWithString(translated("secs"));
        unit->setFrameOrigin(NSMakePoint(x + 60 + kGap, y_ + 3));
        section_->addSubview(unit);
        return field;
    }
    void next() { y_ += kRowHeight + kRowSpacing; }
    // The section ends below the last row.
    void finish() { section_->setFrameSize(NSMakeSize(section_->frame().size.width, y_ + kRowSpacing)); }
    CGFloat y() const { return y_; }

private:
    NSView* section_;
    CGFloat y_;
};

NSView* newSection(CGFloat width)
{
    auto* section = new FlippedView(NSMakeRect(0, 0, width, 0));
    section->setAutoresizingMask(NSViewWidthSizable);
    return section;
}

}  // namespace

CodeButtonInspectorMode_XB::CodeButtonInspectorMode_XB()
    : m_selection(CFRef<NSObject*>::adopt(new InspectedSelection(this))),
      m_hotkeyValidator(CFRef<CodeWindowHotkeyValidator_XB*>::adopt(new CodeWindowHotkeyValidator_XB))
{
    m_hotkeyValidator->setP_delegate(this);
}

CodeButtonInspectorMode_XB::~CodeButtonInspectorMode_XB()
{
    prv_stopObservingSelection();
    static_cast<InspectedSelection*>(m_selection.get())->setController(nullptr);
    m_hotkeyValidator->setP_delegate(nullptr);
}

void CodeButtonInspectorMode_XB::setP_buttonArrayController(NSArrayController* controller)
{
    prv_stopObservingSelection();
    m_buttonArrayController = CFRef<NSArrayController*>::retain(controller);
    static_cast<InspectedSelection*>(m_selection.get())->setController(controller);
    if (isViewLoaded()) {
        prv_startObservingSelection();
        prv_updateForSelection();
    }
}

NSString* CodeButtonInspectorMode_XB::inspectorTitle() const
{
    return KQTranslate(CFSTR("Buttons"), nullptr);
}

NSSize CodeButtonInspectorMode_XB::minSize() const
{
    return NSMakeSize(m_fixedWidth, 200);
}

NSSize CodeButtonInspectorMode_XB::maxSize() const
{
    return NSMakeSize(m_fixedWidth, FLT_MAX);
}

void CodeButtonInspectorMode_XB::setWindowLevel(NSInteger level)
{
    if (level == m_windowLevel)
        return;
    const NSKeyValueChangeScope change(this, CFSTR("windowLevel"));
    m_windowLevel = level;
}

// ---- Pop-up lists ----

CFArrayRef CodeButtonInspectorMode_XB::prv_buttonTypes()
{
    static const CFArrayRef list = makeList("typeName", "typeValue",
                                            {{"Code", platform::kvc::boxInteger(CWButtonType_Code)},
                                             {"Inactive", platform::kvc::boxInteger(CWButtonType_Inactive)},
                                             {"Label", platform::kvc::boxInteger(CWButtonType_Label)},
                                             {"Action", platform::kvc::boxInteger(CWButtonType_Action)}});
    return list;
}

CFArrayRef CodeButtonInspectorMode_XB::prv_actionTypesForBindings()
{
    static const CFArrayRef list = makeList("text", "value",
                                            {{"Make movie", platform::kvc::boxInteger(CWActionType_NonTogglable)},
                                             {"Toggle", platform::kvc::boxInteger(CWActionType_Togglable)}});
    return list;
}

CFArrayRef CodeButtonInspectorMode_XB::prv_applyLabelTypes()
{
    static const CFArrayRef list = makeList("text", "value",
                                            {{"before deactivations", platform::kvc::boxBool(true)},
                                             {"after activations", platform::kvc::boxBool(false)}});
    return list;
}

// ---- Making the view ----

void CodeButtonInspectorMode_XB::prv_bind(NSView* control, CFStringRef binding, const char* key, CFDictionaryRef options)
{
    bind_toObject_withKeyPath_options(control, binding, m_selection.get(), cfString(key).get(), options);
}

namespace {

NSPopUpButton* popUpOf(CFArrayRef list, const char* textKey)
{
    auto* popUp = new NSPopUpButton(NSMakeRect(0, 0, 100, kRowHeight), false);
    const auto key = cfString(textKey);
    for (const void* entry : list->values())
        popUp->addItemWithTitle(static_cast<CFStringRef>(CFDictionaryGetValue(static_cast<CFDictionaryRef>(entry), key.get())));
    return popUp;
}

NSTextField* nameField()
{
    auto* field = new NSTextField(NSMakeRect(0, 0, 100, kRowHeight));
    field->setTag(kNameFieldTag);
    return field;
}

}  // namespace

NSView* CodeButtonInspectorMode_XB::prv_makeCodePage(CGFloat width)
{
    NSView* page = newSection(width);
    RowLayout rows(page, 0);
    m_v_codeField = rows.row("Code:", nameField());
    prv_bind(m_v_codeField, NSValueBinding, "p_primaryName");

    const auto seconds = CFRef<NSValueTransformer*>::adopt(new SecondsTransformer);
    const auto secondsOption = transformerOption(seconds.get());
    RowLayout leadRow = rows;
    m_v_leadCheck = rows.check("Lead");
    rows.next();
    RowLayout lagRow = rows;
    m_v_lagCheck = rows.check("Lag");
    rows.next();
    const CGFloat fieldX = std::max(m_v_leadCheck->frame().size.width, m_v_lagCheck->frame().size.width) + kMargin + kGap;
    m_v_leadField = leadRow.secondsAt(fieldX);
    m_v_lagField = lagRow.secondsAt(fieldX);
    prv_bind(m_v_leadCheck, NSValueBinding, "p_hasCustomLeadTime");
    prv_bind(m_v_leadField, NSValueBinding, "p_customLeadTime", secondsOption.get());
    prv_bind(m_v_leadField, NSEnabledBinding, "p_hasCustomLeadTime");
    prv_bind(m_v_lagCheck, NSValueBinding, "p_hasLagTime");
    prv_bind(m_v_lagField, NSValueBinding, "p_lagTime", secondsOption.get());
    prv_bind(m_v_lagField, NSEnabledBinding, "p_hasLagTime");

    m_v_reactivateCheck = rows.check("Reactivate", m_v_lagCheck->frame().origin.x + 20);
    rows.next();
    prv_bind(m_v_reactivateCheck, NSValueBinding, "p_lagTimeIsReactive");
    prv_bind(m_v_reactivateCheck, NSEnabledBinding, "p_hasLagTime");
    NSButton* block = rows.check("Block all labels");
    rows.next();
    prv_bind(block, NSValueBinding, "p_blockLabels");
    NSButton* unlessLastDown = rows.check("Unless last down", block->frame().origin.x + 20);
    rows.next();
    prv_bind(unlessLastDown, NSValueBinding, "p_blockLabelsUnlessLastDown");
    prv_bind(unlessLastDown, NSEnabledBinding, "p_blockLabels");
    rows.finish();
    return page;
}

NSView* CodeButtonInspectorMode_XB::prv_makeLabelPage(CGFloat width)
{
    NSView* page = newSection(width);
    RowLayout rows(page, 0);
    m_v_labelField = rows.row("Label:", nameField());
    prv_bind(m_v_labelField, NSValueBinding, "p_primaryName");
    m_v_groupField = rows.row("Group:", new NSTextField(NSMakeRect(0, 0, 100, kRowHeight)));
    prv_bind(m_v_groupField, NSValueBinding, "p_secondaryName");
    NSPopUpButton* apply = rows.row("Apply:", popUpOf(prv_applyLabelTypes(), "text"));
    const auto transformer = CFRef<NSValueTransformer*>::adopt(new ListTransformer(prv_applyLabelTypes(), CFSTR("value")));
    prv_bind(apply, NSValueBinding, "p_applyLabelBeforeDeactivations", transformerOption(transformer.get()).get());
    rows.finish();
    return page;
}

NSView* CodeButtonInspectorMode_XB::prv_makeNamePage(CGFloat width, NSTextField** field, const char* label,
                                                     NSPopUpButton** actionPopUp)
{
    NSView* page = newSection(width);
    RowLayout rows(page, 0);
    *field = rows.row(label, nameField());
    prv_bind(*field, NSValueBinding, "p_primaryName");
    if (actionPopUp) {
        *actionPopUp = rows.row("Type:", popUpOf(prv_actionTypesForBindings(), "text"));
        const auto transformer =
            CFRef<NSValueTransformer*>::adopt(new ListTransformer(prv_actionTypesForBindings(), CFSTR("value")));
        prv_bind(*actionPopUp, NSValueBinding, "p_actionType", transformerOption(transformer.get()).get());
    }
    rows.finish();
    return page;
}

NSView* CodeButtonInspectorMode_XB::prv_makeBehaviourSection()
{
    NSView* section = newSection(kFixedWidth);
    RowLayout rows(section);
    m_v_buttonTypePopUp = rows.row("Type:", popUpOf(prv_buttonTypes(), "typeName"));
    const auto types = CFRef<NSValueTransformer*>::adopt(new ListTransformer(prv_buttonTypes(), CFSTR("typeValue")));
    prv_bind(m_v_buttonTypePopUp, NSValueBinding, "p_codeButtonType", transformerOption(types.get()).get());

    const CGFloat pagesTop = rows.y();
    NSTextField* inactiveField = nullptr;
    NSTextField* actionField = nullptr;
    NSPopUpButton* actionPopUp = nullptr;
    m_typePages = {{CWButtonType_Code, prv_makeCodePage(kFixedWidth)},
                   {CWButtonType_Label, prv_makeLabelPage(kFixedWidth)},
                   {CWButtonType_Inactive, prv_makeNamePage(kFixedWidth, &inactiveField, "Name:", nullptr)},
                   {CWButtonType_Action, prv_makeNamePage(kFixedWidth, &actionField, "Name:", &actionPopUp)}};
    CGFloat pagesHeight = 0;
    for (const auto& [type, page] : m_typePages) {
        page->setFrameOrigin(NSMakePoint(0, pagesTop));
        section->addSubview(page);
        page->release();
        pagesHeight = std::max(pagesHeight, page->frame().size.height);
    }
    RowLayout below(section, pagesTop + pagesHeight);
    m_hotkeyControl = below.row("Hotkey:", new HotkeyControl_XB(NSMakeRect(0, 0, 100, kRowHeight)));
    bind_toObject_withKeyPath_options(m_hotkeyControl, CFSTR("p_hotkey"), m_selection.get(), CFSTR("p_hotkey"), nullptr);
    m_hotkeyControl->setP_validator(m_hotkeyValidator.get());
    NSTextField* identifier = below.row("Identifier:", new NSTextField(NSMakeRect(0, 0, 100, kRowHeight)));
    prv_bind(identifier, NSValueBinding, "p_identifier");
    NSTextField* toolTip = below.row("Tooltip:", new NSTextField(NSMakeRect(0, 0, 100, kRowHeight)), 44);
    prv_bind(toolTip, NSValueBinding, "p_toolTip");
    below.finish();
    return section;
}

// For each link type, in the order activation, deactivation, exclusive: a button that shows those
// links while held and the pop-up that edits them.
NSView* CodeButtonInspectorMode_XB::prv_makeLinksSection()
{
    NSView* section = newSection(kFixedWidth);
    RowLayout rows(section);
    for (const CWLinkType type : {CWLinkType_Activation, CWLinkType_Deactivation, CWLinkType_Exclusive}) {
        auto* show = new LinkHighlightingButton_XB(NSMakeRect(kMargin, rows.y(), kLabelWidth, kRowHeight), translated("Show"));
        show->setP_linkTypeToHighlight(type);
        show->setP_delegate(this);
        section->addSubview(show);
        show->release();
        m_showLinksButtons[type] = show;
        auto* popUp = new LinkEditingPopUpButton_XB(NSMakeRect(0, 0, 100, kRowHeight));
        popUp->setP_linkType(type);
        popUp->setP_delegate(this);
        m_createLinkPopUps[type] = rows.full(popUp, kMargin + kLabelWidth + kGap);
    }
    rows.finish();
    return section;
}

NSView* CodeButtonInspectorMode_XB::prv_makeAppearanceSection()
{
    NSView* section = newSection(kFixedWidth);
    RowLayout rows(section);
    auto* background = new ColourPicker_XB(NSMakeRect(0, 0, 60, kRowHeight));
    background->setP_allowsTransparentColor(true);
    background->setBordered(false);
    m_v_bgColorPicker = rows.row("Background:", background);
    prv_bind(m_v_bgColorPicker, NSValueBinding, "p_backgroundNSColor");
    auto* border = new ColourPicker_XB(NSMakeRect(0, 0, 60, kRowHeight));
    border->setBordered(false);
    m_v_borderColorPicker = rows.row("Border:", border);
    prv_bind(m_v_borderColorPicker, NSValueBinding, "p_borderNSColor");

    struct Shown {
        const char* title;
        const char* key;
        const char* action;
    };
    for (const Shown& shown : {Shown{"Show name", "p_showTitle", "f_editNameFont:"},
                               Shown{"Show hotkey", "p_showHotkey", "f_editHotkeyFont:"},
                               Shown{"Show output", "p_showOutput", "f_editOutputFont:"}}) {
        NSButton* box = rows.check(shown.title);
        prv_bind(box, NSValueBinding, shown.key);
        auto* font = new NSButton(NSMakeRect(kFixedWidth - kMargin - 70, box->frame().origin.y, 70, kRowHeight));
        font->setTitle(translated("Font…"));
        font->setTarget(this);
        font->setAction(cfString(shown.action).get());
        section->addSubview(font);
        font->release();
        rows.next();
    }
    NSTextField* output = rows.row("Default output:", new NSTextField(NSMakeRect(0, 0, 100, kRowHeight)));
    prv_bind(output, NSValueBinding, "p_defaultOutput");
    m_v_transparencySlider = rows.row("Opacity:", new NSSlider(NSMakeRect(0, 0, 100, kRowHeight)));
    m_v_transparencySlider->setContinuous(true);
    prv_bind(m_v_transparencySlider, NSValueBinding, "p_opacity");
    m_textPositionControl = rows.row("Text position:", new PositionControl_XB(), 28);
    m_textPositionControl->setAutoresizingMask(NSViewNotSizable);
    m_textPositionControl->sizeToFit();
    m_textPositionControl->setP_flipYPosition(true);   // a button's text offset counts downwards
    m_textPositionControl->setP_delegate(this);
    rows.finish();
    return section;
}

NSView* CodeButtonInspectorMode_XB::prv_makeScriptSection()
{
    NSView* section = newSection(kFixedWidth);
    RowLayout rows(section);
    const auto pullDown = [&](const char* action) {
        auto* button = rows.full(new NSPopUpButton(NSMakeRect(0, 0, 100, 0), true));
        button->setTarget(this);
        button->setAction(cfString(action).get());
        return button;
    };
    m_exampleScriptsPopUpButton = pullDown("f_insertExampleScript:");
    m_insertCommandPopUpButton = pullDown("f_insertCommand:");
    prv_fillScriptPullDowns();
    m_v_scriptView = rows.full(new NSTextView_script_WX(NSMakeRect(0, 0, 100, 0)), kMargin, 180);
    m_v_scriptView->setScriptDidChange([this] { prv_scriptTextChanged(); });
    m_v_scriptView->setScriptDidCheck([this] { prv_showScriptErrors(); });
    auto* error = new NSTextField(NSMakeRect(0, 0, 100, 0));
    error->setEditable(false);
    error->setBezeled(false);
    error->setDrawsBackground(false);
    error->setTextColor(NSColor::colorWithDeviceRed_green_blue_alpha(0.75, 0, 0, 1));
    m_v_scriptErrorField = rows.full(error, kMargin, 2 * kRowHeight);
    rows.finish();
    return section;
}

// ---- The Script tab's pull-downs ----

namespace {

std::vector<CodeButtonScriptExample_XB> builtInScriptExamples()
{
    const auto example = [](CFStringRef title, CFStringRef script) {
        return CodeButtonScriptExample_XB{CFRef<CFStringRef>::retain(KQTranslate(title, nullptr)),
                                          CFRef<CFStringRef>::retain(script)};
    };
    return {example(CFSTR("Show all instances (in front timeline)"), CFSTR("show instances")),
            example(CFSTR("Show all instances on code row named \"MyCode\""),
                    CFSTR("show instances where row=\"MyCode\""))};
}

}  // namespace

std::vector<CodeButtonScriptExample_XB> CodeButtonInspectorMode_XB::f_scriptExamplesFromData(CFDataRef data)
{
    CFErrorRef error = nullptr;
    const auto list = CFRef<CFPropertyListRef>::adopt(
        data ? CFPropertyListCreateWithData(nullptr, data, 0, nullptr, &error) : nullptr);
    const auto owned = CFRef<CFErrorRef>::adopt(error);
    if (!list) {
        const auto description = CFRef<CFStringRef>::adopt(owned ? CFErrorCopyDescription(owned.get()) : nullptr);
        XBLogWarning("Error reading code_window_script_examples.plist: %s",
                     description ? CFStringToUTF8(description.get()).c_str() : "");
        return builtInScriptExamples();
    }
    if (CFGetTypeID(list.get()) != CFArrayGetTypeID()) {
        XBLogWarning("Incorrect format for code_window_script_examples.plist: root object must be an array");
        return builtInScriptExamples();
    }
    std::vector<CodeButtonScriptExample_XB> examples;
    auto root = static_cast<CFArrayRef>(list.get());
    for (CFIndex i = 0; i < CFArrayGetCount(root); ++i) {
        auto entry = static_cast<CFTypeRef>(CFArrayGetValueAtIndex(root, i));
        if (!entry || CFGetTypeID(entry) != CFArrayGetTypeID() || CFArrayGetCount(static_cast<CFArrayRef>(entry)) < 2) {
            XBLogWarning("Incorrect format for code_window_script_examples.plist: all objects inside the root array "
                         "objects must be arrays with two elements, english description first, then script second.");
            continue;
        }
        auto description = static_cast<CFTypeRef>(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(entry), 0));
        auto script = static_cast<CFTypeRef>(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(entry), 1));
        if (!description || !script || CFGetTypeID(description) != CFStringGetTypeID() ||
            CFGetTypeID(script) != CFStringGetTypeID()) {
            XBLogWarning("Incorrect format for code_window_script_examples.plist: description and script must be strings");
            continue;
        }
        examples.push_back({CFRef<CFStringRef>::retain(KQTranslate(static_cast<CFStringRef>(description), nullptr)),
                            CFRef<CFStringRef>::retain(static_cast<CFStringRef>(script))});
    }
    return examples.empty() ? builtInScriptExamples() : examples;
}

std::vector<CodeButtonScriptExample_XB> CodeButtonInspectorMode_XB::f_scriptExamples(NSBundle* bundle)
{
    NSAutoreleasePool pool;
    CFStringRef path = bundle ? bundle->pathForResource_ofType_inDirectory(CFSTR("code_window_script_examples"),
                                                                           CFSTR("plist"), CFSTR("scripts"))
                              : nullptr;
    if (!path) {
        XBLogWarning("code_window_script_examples.plist is missing from resources");
        return builtInScriptExamples();
    }
    std::ifstream in(CFStringToUTF8(path), std::ios::binary);
    std::string bytes;
    for (std::istreambuf_iterator<char> at(in), end; at != end && bytes.size() <= kScriptExamplesMaxBytes; ++at)
        bytes.push_back(*at);
    if (!in.is_open() || bytes.size() > kScriptExamplesMaxBytes) {
        XBLogWarning("failed to open code_window_script_examples.plist");
        return builtInScriptExamples();
    }
    const auto data = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
    return f_scriptExamplesFromData(data.get());
}

void CodeButtonInspectorMode_XB::prv_fillScriptPullDowns()
{
    m_exampleScriptsPopUpButton->addItemWithTitle(translated("Insert Example Script"));
    for (const CodeButtonScriptExample_XB& example : f_scriptExamples(NSBundle::mainBundle())) {
        m_exampleScriptsPopUpButton->addItemWithTitle(example.title.get());
        m_exampleScripts.push_back(example.script);
    }
    m_insertCommandPopUpButton->addItemWithTitle(translated("Insert Command"));
    for (const KQScriptFormat& format : script_formats()) {
        if (format.format.empty() || !scriptCommandApplies(format.kind, kButtonScriptKind))
            continue;
        auto text = CFRef<CFStringRef>::adopt(new NSString(format.format));
        m_insertCommandPopUpButton->addItemWithTitle(text.get());
        m_commandFormats.push_back(text);
    }
}

namespace {

// The string of the chosen item (from item 1) of a pull-down, which shows its title again; null
// for the title or an item without one.
CFStringRef chosenText(NSObject* sender, NSPopUpButton* pullDown, const std::vector<CFRef<CFStringRef>>& texts)
{
    if (sender != pullDown || !pullDown)
        return nullptr;
    const NSInteger item = pullDown->indexOfSelectedItem();
    pullDown->selectItemAtIndex(0);
    return item >= 1 && static_cast<std::size_t>(item) <= texts.size() ? texts[static_cast<std::size_t>(item - 1)].get()
                                                                       : nullptr;
}

}  // namespace

void CodeButtonInspectorMode_XB::f_insertExampleScript(NSObject* sender)
{
    CFStringRef example = chosenText(sender, m_exampleScriptsPopUpButton, m_exampleScripts);
    CWButton* button = f_codeButtonBeingEdited();
    if (!example || !button)
        return;
    script_data_WX* record = button->p_scriptData();
    std::u16string text = record->script_code();
    if (!text.empty())
        text += u'\n';
    text += example->characters();
    record->setScript_code(std::u16string_view(text));
    prv_showScriptOfSelection();
}

void CodeButtonInspectorMode_XB::f_insertCommand(NSObject* sender)
{
    CFStringRef format = chosenText(sender, m_insertCommandPopUpButton, m_commandFormats);
    if (!format || !m_v_scriptView || !m_shownScript || !m_v_scriptView->isEditable())
        return;
    std::u16string text = m_v_scriptView->string() ? m_v_scriptView->string()->characters() : std::u16string();
    const CFRange selected = m_v_scriptView->selectedRange();
    const auto start = std::min<std::size_t>(static_cast<std::size_t>(std::max<CFIndex>(selected.location, 0)), text.size());
    const auto length = std::min<std::size_t>(static_cast<std::size_t>(std::max<CFIndex>(selected.length, 0)), text.size() - start);
    text.replace(start, length, format->characters());
    const auto typed = CFRef<CFStringRef>::adopt(new NSString(text));
    m_v_scriptView->setString(typed.get());
    m_v_scriptView->setSelectedRange(CFRangeMake(static_cast<CFIndex>(start) + CFStringGetLength(format), 0));
    m_v_scriptView->textDidChange()();
}

void CodeButtonInspectorMode_XB::prv_showScriptOfSelection()
{
    if (!m_v_scriptView)
        return;
    const auto selected =
        CFRef<CFArrayRef>::adopt(m_buttonArrayController ? m_buttonArrayController->copySelectedObjects() : nullptr);
    const bool one = selected && CFArrayGetCount(selected.get()) == 1;
    m_shownScript = one ? CFRef<script_data_WX*>::retain(f_codeButtonBeingEdited()->p_scriptData()) : CFRef<script_data_WX*>();
    m_v_scriptView->setString(m_shownScript ? m_shownScript->scriptCode() : nullptr);
    m_v_scriptView->setEditable(one);
    m_v_scriptView->setRecord(m_shownScript.get());
    if (m_shownScript)
        m_shownScript->check_script();
    m_v_scriptView->update_errors();
    prv_showScriptErrors();
}

void CodeButtonInspectorMode_XB::prv_scriptTextChanged()
{
    if (!m_shownScript)
        return;
    const bool hadScript = !m_shownScript->script_code().empty();
    m_shownScript->setScript_code(m_v_scriptView->string());
    // A button's first script turns its output on, so that what the script shows is seen.
    if (!hadScript && !m_shownScript->script_code().empty())
        f_codeButtonBeingEdited()->setP_showOutput(true);
}

void CodeButtonInspectorMode_XB::prv_showScriptErrors()
{
    const std::vector<KQScriptError> errors = m_shownScript ? m_shownScript->script_errors() : std::vector<KQScriptError>();
    m_v_scriptErrorField->setStringValue(scriptFirstErrorText(errors).get());
}

NSView* CodeButtonInspectorMode_XB::prv_makeRenamesSection()
{
    NSView* section = newSection(kFixedWidth);
    RowLayout rows(section);
    auto* names = new NSTextField(NSMakeRect(0, 0, 100, 0));
    names->setEditable(false);
    names->setSelectable(true);
    m_v_renamesField = rows.full(names, kMargin, 8 * kRowHeight);
    NSButton* autoload = rows.check("Load automatically from file");
    prv_bind(autoload, NSValueBinding, "p_autoloadRenames");
    rows.next();
    const auto button = [&](const char* title, const char* action, CGFloat x, CGFloat width) {
        auto* made = new NSButton(NSMakeRect(x, rows.y(), width, kRowHeight));
        made->setTitle(translated(title));
        made->setTarget(this);
        made->setAction(cfString(action).get());
        section->addSubview(made);
        made->release();
        return made;
    };
    auto* file = new FileNSPopUpButton_XB(NSMakeRect(kMargin, rows.y(), kFixedWidth - 2 * kMargin, kRowHeight));
    file->setP_canSelectFolders(false);
    file->setP_validFileExtensions({"csv"});
    file->setAutoresizingMask(NSViewWidthSizable);
    section->addSubview(file);
    file->release();
    m_v_renamesAutoloadFilePopUp = file;
    const auto urlToPath = CFRef<XBURLToPathTransformer*>::adopt(new XBURLToPathTransformer());
    prv_bind(file, CFSTR("p_path"), "p_autoloadRenamesURL", transformerOption(urlToPath.get()).get());
    rows.next();
    m_v_loadRenamesButton = button("Load CSV…", "f_loadRenamesFromFile:", kMargin, 110);
    m_v_saveRenamesButton = button("Save CSV…", "f_saveRenamesToFile:", kMargin + 116, 110);
    rows.next();
    rows.finish();
    return section;
}

KQTab* CodeButtonInspectorMode_XB::prv_makeTab(const char* iconName, const char* tooltip, const char* autosaveName,
                                               std::vector<std::pair<const char*, NSView*>> sections)
{
    auto* list = new KQCollapsableListView(NSMakeRect(0, 0, kFixedWidth, 0));
    list->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    list->setDelegate(this);
    for (const auto& [title, content] : sections) {
        const auto section =
            CFRef<KQCollapsableView*>::adopt(new KQCollapsableView(translated(title), content, true, false));
        list->addCollapsableView(section.get());
        content->release();
    }
    list->setAutosaveName(cfString(autosaveName).get());
    auto* tab = new KQTab;
    tab->setView(list);
    list->release();
    tab->setIcon(NSImage::imageNamed(cfString(iconName).get()));
    tab->setIconTooltip(translated(tooltip));
    return tab;
}

void CodeButtonInspectorMode_XB::loadView()
{
    const auto behaviour = CFRef<KQTab*>::adopt(
        prv_makeTab("behaviour16px", "Behaviour", "codeButtonInspector.behaviourTab",
                    {{"Behaviour", prv_makeBehaviourSection()}, {"Links", prv_makeLinksSection()}}));
    const auto appearance = CFRef<KQTab*>::adopt(
        prv_makeTab("appearance16px", "Appearance", "codeButtonInspector.appearanceTab",
                    {{"Appearance", prv_makeAppearanceSection()}}));
    const auto renames = CFRef<KQTab*>::adopt(prv_makeTab("renames16px", "Alternate Names",
                                                           "codeButtonInspector.renamesTab",
                                                           {{"Alternate Names", prv_makeRenamesSection()}}));
    const auto script = CFRef<KQTab*>::adopt(
        prv_makeTab("script16px", "Script", "codeButtonInspector.scriptTab", {{"Script", prv_makeScriptSection()}}));
    m_tabView = CFRef<KQTabView*>::adopt(
        new KQTabView(std::vector<KQTab*>{behaviour.get(), appearance.get(), renames.get(), script.get()}));
    m_tabView->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    m_tabView->setDelegate(this);
    m_fixedWidth = float(m_tabView->frame().size.width);
    setView(m_tabView.get());
    addObserver_forKeyPath_options_context(m_selection.get(), this, kButtonTypeKey, NSKeyValueObservingOptionInitial,
                                           &KVO_CONTEXT_BUTTON_TYPE_CHANGED_XB);
    for (CFStringRef key : {CFSTR("p_renames"), CFSTR("p_autoloadRenames"), CFSTR("p_autoloadRenamesURL")})
        addObserver_forKeyPath_options_context(m_selection.get(), this, key, 0, &KVO_CONTEXT_RENAMES_CHANGED_XB);
    addObserver_forKeyPath_options_context(m_selection.get(), this, CFSTR("p_wrapText"), 0, &KVO_CONTEXT_SELECTION_CHANGED_XB);
    prv_startObservingSelection();
    prv_updateForSelection();
}

// ---- Life cycle ----

void CodeButtonInspectorMode_XB::modeDidShow()
{
    m_tabView->selectTab(m_tabView->selectedTab());
}

void CodeButtonInspectorMode_XB::modeWasHidden()
{
    if (m_delegate)
        m_delegate->codeButtonInspectorWasHidden(this);
}

void CodeButtonInspectorMode_XB::observeValueForKeyPath_ofObject_change_context(CFStringRef, NSObject*,
                                                                               CFDictionaryRef, void* context)
{
    if (context == &KVO_CONTEXT_SELECTION_CHANGED_XB)
        prv_updateForSelection();
    else if (context == &KVO_CONTEXT_RENAMES_CHANGED_XB)
        prv_updateRenamesControls();
    else if (context == &KVO_CONTEXT_BUTTON_TYPE_CHANGED_XB)
        prv_showPageForType(valueForKey(m_selection.get(), kButtonTypeKey).get());
}

void CodeButtonInspectorMode_XB::prv_startObservingSelection()
{
    if (m_observingSelection || !m_buttonArrayController)
        return;
    addObserver_forKeyPath_options_context(m_buttonArrayController.get(), this, kSelectionIndexesKey, 0,
                                           &KVO_CONTEXT_SELECTION_CHANGED_XB);
    m_observingSelection = true;
}

void CodeButtonInspectorMode_XB::prv_stopObservingSelection()
{
    if (!m_observingSelection)
        return;
    removeObserver_forKeyPath_context(m_buttonArrayController.get(), this, kSelectionIndexesKey,
                                      &KVO_CONTEXT_SELECTION_CHANGED_XB);
    m_observingSelection = false;
}

// The hotkey belongs to one button: its control is enabled only for a single selection.
void CodeButtonInspectorMode_XB::prv_updateForSelection()
{
    if (!m_hotkeyControl)
        return;
    prv_showScriptOfSelection();
    prv_updateRenamesControls();
    const auto selected =
        CFRef<CFArrayRef>::adopt(m_buttonArrayController ? m_buttonArrayController->copySelectedObjects() : nullptr);
    m_hotkeyControl->setEnabled(selected && CFArrayGetCount(selected.get()) == 1);
    prv_updateTextPositionControl(selected.get());
}

// Enabled with one button selected or more; left and right unless every selected button wraps
// its text.
void CodeButtonInspectorMode_XB::prv_updateTextPositionControl(CFArrayRef selected)
{
    if (!m_textPositionControl)
        return;
    const CFIndex count = selected ? CFArrayGetCount(selected) : 0;
    bool allWrap = count > 0;
    for (CFIndex i = 0; i < count; ++i) {
        const auto* button = dynamic_cast<const CWButton*>(static_cast<const NSObject*>(CFArrayGetValueAtIndex(selected, i)));
        allWrap = allWrap && button && button->p_wrapText();
    }
    m_textPositionControl->setEnabled(count > 0);
    m_textPositionControl->setP_allowHorizontalMovement(!allWrap);
}

void CodeButtonInspectorMode_XB::f_adjustPositionBySize(NSSize size)
{
    if (m_delegate)
        m_delegate->f_adjustButtonTextPositionBySize(size);
}

void CodeButtonInspectorMode_XB::f_centerPosition()
{
    if (m_delegate)
        m_delegate->f_centerButtonText();
}

void CodeButtonInspectorMode_XB::prv_showPageForType(CFTypeRef type)
{
    long long value = -1;
    if (NSIsControllerMarker(type) || !platform::kvc::unboxInteger(type, value))
        value = -1;
    for (const auto& [pageType, page] : m_typePages)
        page->setHidden(pageType != value);
}

NSView* CodeButtonInspectorMode_XB::shownTypePage() const
{
    for (const auto& [type, page] : m_typePages)
        if (!page->isHidden())
            return page;
    return nullptr;
}

// ---- Operations ----

void CodeButtonInspectorMode_XB::makeButtonNameFieldFirstResponder()
{
    NSView* page = shownTypePage();
    auto* field = page ? dynamic_cast<NSTextField*>(page->viewWithTag(kNameFieldTag)) : nullptr;
    if (!field || field->isHiddenOrHasHiddenAncestor() || !field->window())
        return;
    field->window()->makeKeyWindow();
    field->selectText(this);
}

void CodeButtonInspectorMode_XB::f_editNameFont(NSObject*)
{
    prv_showFontPanelForKeyPath(CFSTR("p_nameStringAttributes"));
}

void CodeButtonInspectorMode_XB::f_editHotkeyFont(NSObject*)
{
    prv_showFontPanelForKeyPath(CFSTR("p_hotkeyStringAttributes"));
}

void CodeButtonInspectorMode_XB::f_editOutputFont(NSObject*)
{
    prv_showFontPanelForKeyPath(CFSTR("p_outputStringAttributes"));
}

void CodeButtonInspectorMode_XB::prv_showFontPanelForKeyPath(CFStringRef keyPath)
{
    if (m_delegate)
        m_delegate->f_showFontPanelForButtonKeyPath(keyPath);
}

bool CodeButtonInspectorMode_XB::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    const std::string name = CFStringToUTF8(action);
    if (name == "f_editNameFont:")
        f_editNameFont(sender);
    else if (name == "f_editHotkeyFont:")
        f_editHotkeyFont(sender);
    else if (name == "f_editOutputFont:")
        f_editOutputFont(sender);
    else if (name == "f_saveRenamesToFile:")
        f_saveRenamesToFile(sender);
    else if (name == "f_loadRenamesFromFile:")
        f_loadRenamesFromFile(sender);
    else if (name == "f_insertExampleScript:")
        f_insertExampleScript(sender);
    else if (name == "f_insertCommand:")
        f_insertCommand(sender);
    else
        return KQInspectorMode::tryToPerform_with(action, sender);
    return true;
}

CWButton* CodeButtonInspectorMode_XB::f_codeButtonBeingEdited()
{
    const auto selected =
        CFRef<CFArrayRef>::adopt(m_buttonArrayController ? m_buttonArrayController->copySelectedObjects() : nullptr);
    const CFIndex count = selected ? CFArrayGetCount(selected.get()) : 0;
    return count ? static_cast<CWButton*>(const_cast<void*>(CFArrayGetValueAtIndex(selected.get(), count - 1)))
                 : nullptr;
}

CFRef<CFArrayRef> CodeButtonInspectorMode_XB::f_allOtherCodeButtons()
{
    if (m_delegate)
        return m_delegate->f_allOtherCodeButtons();
    return CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks));
}

// ---- Links ----

void CodeButtonInspectorMode_XB::f_beginHighlightingLinkType(CWLinkType type)
{
    if (!m_delegate || !m_buttonArrayController)
        return;
    const auto selected = CFRef<CFArrayRef>::adopt(m_buttonArrayController->copySelectedObjects());
    m_delegate->f_highlightLinksOfType_forButtons(type, selected.get());
}

void CodeButtonInspectorMode_XB::f_endHighlightingLinkType(CWLinkType)
{
    if (m_delegate)
        m_delegate->f_stopHighlightingLinks();
}

bool CodeButtonInspectorMode_XB::f_doesLinkExist(CWLink* link)
{
    return m_delegate && link && m_delegate->f_doesLinkExist(link);
}

bool CodeButtonInspectorMode_XB::f_isLinkValid(CWLink* link)
{
    return m_delegate && link && m_delegate->f_isLinkValid(link);
}

void CodeButtonInspectorMode_XB::f_createLink(CWLink* link)
{
    if (m_delegate && link)
        m_delegate->f_createLink(link);
}

void CodeButtonInspectorMode_XB::f_deleteLink(CWLink* link)
{
    if (m_delegate && link)
        m_delegate->f_removeLink(link);
}

void CodeButtonInspectorMode_XB::f_highlightProposedLink(CWLink* link)
{
    if (m_delegate)
        m_delegate->f_highlightProposedLink(link);
}

// ---- Window size per tab ----

void CodeButtonInspectorMode_XB::tabView_willChangeToTab_fromTab(KQTabView*, KQTab*, KQTab*) {}

void CodeButtonInspectorMode_XB::tabView_didChangeToTab_fromTab(KQTabView*, KQTab* newTab, KQTab*)
{
    auto* list = newTab ? dynamic_cast<KQCollapsableListView*>(newTab->view()) : nullptr;
    if (!list)
        return;
    CGFloat height = 0;
    list->getMinHeight_maxHeight(&height, nullptr);
    prv_setTabViewHeight(KQTabView::frameSizeForTabViewSize(NSMakeSize(m_fixedWidth, height)).height);
}

void CodeButtonInspectorMode_XB::collapsableListView_willAnimateFromHeight_toHeight_animations(
    KQCollapsableListView*, CGFloat from, CGFloat to, KQViewAnimations&)
{
    prv_setTabViewHeight(m_tabView->frame().size.height + to - from);
}

// The view takes the height; so does the content of its window, whose top edge stays.
void CodeButtonInspectorMode_XB::prv_setTabViewHeight(CGFloat height)
{
    height = std::max(height, CGFloat(200));
    NSWindow* window = m_tabView->window();
    if (!window) {
        m_tabView->setFrameSize(NSMakeSize(m_fixedWidth, height));
        return;
    }
    NSRect content = window->contentRectForFrameRect(window->frame());
    content.origin.y += content.size.height - height;
    content.size = NSMakeSize(m_fixedWidth, height);
    window->setFrame_display(window->frameRectForContentRect(content), true);
}
