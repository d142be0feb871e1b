#include "settings/preference_pane.h"

#include "core/text/translation.h"
#include "platform/appkit/services/bindings.h"
#include "platform/appkit/services/value_transformer.h"
#include "platform/cf/number.h"
#include "settings/folder_popups.h"
#include "settings/remotes/secure_text_field.h"
#include "ui/cocoa_translation.h"
#include "ui/preferences/preference_panes.h"
#include "ui/preferences/preference_store.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr CGFloat kPaneRowHeight = 26;
constexpr CGFloat kPaneMargin = 16;
constexpr CGFloat kLabelWidth = 330;
constexpr CGFloat kControlWidth = 220;
constexpr CGFloat kPaneWidth = kPaneMargin + kLabelWidth + 8 + kControlWidth + kPaneMargin;

CFRef<CFStringRef> paneText(const char* english)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
}

CFRef<CFTypeRef> integerNumber(long value)
{
    const SInt64 whole = value;
    return CFRef<CFTypeRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &whole));
}

// Keeps the stored type of a key while a control edits it: a switch stores booleans, a number
// field whole or real numbers, a choice pop-up the chosen value (its selected index on screen).
class StoreValueTransformer final : public NSValueTransformer {
public:
    StoreValueTransformer(PaneControlKind kind, std::span<const PaneChoice> choices) : kind_(kind), choices_(choices) {}

    bool allowsReverseTransformation() const override { return true; }

    CFRef<CFTypeRef> transformedValue(CFTypeRef value) const override
    {
        if (kind_ == PaneControlKind::toggle) {
            const bool on = value && CFGetTypeID(value) == CFBooleanGetTypeID() ? CFBooleanGetValue(static_cast<CFBooleanRef>(value))
                                                                                 : numberOf(value) != 0;
            return integerNumber(on ? 1 : 0);
        }
        if (kind_ == PaneControlKind::choice) {
            const long stored = static_cast<long>(numberOf(value));
            for (std::size_t index = 0; index < choices_.size(); ++index)
                if (choices_[index].value == stored)
                    return integerNumber(static_cast<long>(index));
            return integerNumber(-1);
        }
        return CFRef<CFTypeRef>::retain(value);
    }

    CFRef<CFTypeRef> reverseTransformedValue(CFTypeRef value) const override
    {
        switch (kind_) {
        case PaneControlKind::toggle:
            return CFRef<CFTypeRef>::retain(numberOf(value) != 0 ? kCFBooleanTrue : kCFBooleanFalse);
        case PaneControlKind::integer:
        case PaneControlKind::listPosition:
            return integerNumber(static_cast<long>(numberOf(value)));
        case PaneControlKind::real: {
            const double real = numberOf(value);
            return CFRef<CFTypeRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloat64Type, &real));
        }
        case PaneControlKind::choice: {
            const auto index = static_cast<std::size_t>(numberOf(value));
            return integerNumber(index < choices_.size() ? choices_[index].value : 0);
        }
        default:
            return CFRef<CFTypeRef>::retain(value);
        }
    }

private:
    // A number, or the number a text reads as; 0 otherwise.
    static double numberOf(CFTypeRef value)
    {
        if (!value)
            return 0;
        if (CFGetTypeID(value) == CFBooleanGetTypeID())
            return CFBooleanGetValue(static_cast<CFBooleanRef>(value)) ? 1 : 0;
        if (CFGetTypeID(value) == CFStringGetTypeID())
            return std::strtod(CFStringToUTF8(static_cast<CFStringRef>(value)).c_str(), nullptr);
        double real = 0;
        if (CFGetTypeID(value) == CFNumberGetTypeID())
            CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &real);
        return real;
    }

    PaneControlKind kind_;
    std::span<const PaneChoice> choices_;
};

void bindToStore(NSControl* control, const PaneControl& row, CFStringRef pane)
{
    auto* transformer = new StoreValueTransformer(row.kind, row.choices);
    const void* keys[] = {NSValueTransformerBindingOption};
    const void* values[] = {transformer};
    const auto options = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    transformer->release();
    const auto key = paneText(row.key);
    bind_toObject_withKeyPath_options(control, NSValueBinding, Quillmatch_Preferences::sharedQuillmatch_Preferences(),
                                      preferenceKeyPath(pane, key.get()).get(), options.get());
}

// The control of a default's type; none for arrays, data and colours.
std::optional<PaneControlKind> kindOfDefault(const std::string& key, CFTypeRef value)
{
    if (CFGetTypeID(value) == CFBooleanGetTypeID())
        return PaneControlKind::toggle;
    if (CFGetTypeID(value) == CFNumberGetTypeID())
        return CFNumberIsFloatType(static_cast<CFNumberRef>(value)) ? PaneControlKind::real : PaneControlKind::integer;
    if (CFGetTypeID(value) == CFStringGetTypeID())
        return key.find("password") != std::string::npos ? PaneControlKind::secret : PaneControlKind::text;
    return std::nullopt;
}

// "Group_timeline_and_movie_windows" reads "Group timeline and movie windows".
std::string labelOfKey(std::string key)
{
    std::replace(key.begin(), key.end(), '_', ' ');
    const auto start = key.find_first_not_of(' ');
    return start == std::string::npos ? key : key.substr(start);
}

} // namespace

CFRef<CFStringRef> preferenceKeyPath(CFStringRef pane, CFStringRef key)
{
    return paneText(("self.group." + CFStringToUTF8(pane) + "." + CFStringToUTF8(key)).c_str());
}

KQPreferencePane::KQPreferencePane(const char* storePane, const char* nibName, std::span<const PaneControl> controls)
    : storePane_(paneText(storePane)), nibName_(paneText(nibName)), controls_(controls)
{
}

KQPreferencePane::KQPreferencePane(const char* storePane, const char* nibName,
                                   std::span<const PaneControl> specialControls, bool)
    : storePane_(paneText(storePane)), nibName_(paneText(nibName))
{
    const auto defaults = CFRef<CFMutableDictionaryRef>::adopt(PREFERENCES__Create_pane_defaults(storePane_.get()));
    const CFIndex count = defaults ? CFDictionaryGetCount(defaults.get()) : 0;
    std::vector<const void*> keys(static_cast<std::size_t>(count));
    std::vector<const void*> values(static_cast<std::size_t>(count));
    if (count > 0)
        CFDictionaryGetKeysAndValues(defaults.get(), keys.data(), values.data());
    std::vector<std::pair<std::string, PaneControlKind>> rows;
    for (CFIndex index = 0; index < count; ++index) {
        const std::string key = CFStringToUTF8(static_cast<CFStringRef>(keys[static_cast<std::size_t>(index)]));
        if (const std::optional<PaneControlKind> kind = kindOfDefault(key, values[static_cast<std::size_t>(index)]))
            rows.emplace_back(key, *kind);
    }
    std::sort(rows.begin(), rows.end());
    derivedTexts_.reserve(rows.size());
    for (const auto& [key, kind] : rows)
        derivedTexts_.emplace_back(key, labelOfKey(key));
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const char* key = derivedTexts_[index].first.c_str();
        const auto special = std::find_if(specialControls.begin(), specialControls.end(),
                                          [&](const PaneControl& control) { return rows[index].first == control.key; });
        derived_.push_back(special != specialControls.end()
                               ? *special
                               : PaneControl{key, derivedTexts_[index].second.c_str(), rows[index].second});
    }
    controls_ = derived_;
}

KQPreferencePane::~KQPreferencePane()
{
    for (const auto& [key, control] : made_)
        if (key)
            unbind(control, NSValueBinding);
}

NSControl* KQPreferencePane::controlForKey(const char* key) const
{
    for (const auto& [madeKey, control] : made_)
        if (madeKey && std::string(madeKey) == key)
            return control;
    return nullptr;
}

NSControl* KQPreferencePane::makeControl(const PaneControl& row)
{
    const NSRect frame = NSMakeRect(0, 0, kControlWidth, kPaneRowHeight - 4);
    switch (row.kind) {
    case PaneControlKind::toggle: {
        auto* button = new NSButton(frame);
        button->setButtonType(NSButtonTypeSwitch);
        button->setTitle(CFSTR(""));
        return button;
    }
    case PaneControlKind::folder:
        return new NSPopUpButton_selectFolder_WX(frame);
    case PaneControlKind::folderOrCapturePackage:
        return new NSPopUpButton_selectFile_PV(frame);
    case PaneControlKind::choice: {
        auto* popup = new NSPopUpButton(frame, false);
        for (const PaneChoice& choice : row.choices)
            popup->addItemWithTitle(KQTranslate(paneText(choice.label).get(), CFSTR("Preference choice")));
        return popup;
    }
    case PaneControlKind::listPosition: {
        auto* popup = new NSPopUpButton(frame, false);
        for (const CFRef<CFStringRef>& item : listItems(row.key))
            popup->addItemWithTitle(item.get());
        return popup;
    }
    case PaneControlKind::secret:
        return new NSSecureTextField_WX(frame);
    default:
        return new NSTextField(frame);
    }
}

NSControl* KQPreferencePane::addRow(const char* label, NSControl* control)
{
    NSView* pane = view();
    NSTextField* caption = NSTextField::labelWithString(paneText(label).get());
    caption->setFrame(NSMakeRect(kPaneMargin, 0, kLabelWidth, kPaneRowHeight - 6));
    caption->setAlignment(NSTextAlignmentRight);
    pane->addSubview(caption);
    pane->addSubview(control);
    control->release();   // the pane's view holds it
    made_.emplace_back(nullptr, control);
    return control;
}

void KQPreferencePane::loadView()
{
    auto* pane = new NSView(NSMakeRect(0, 0, kPaneWidth, kPaneMargin * 2));
    setView(pane);
    pane->release();
    for (const PaneControl& row : controls_) {
        NSControl* control = addRow(row.label, makeControl(row));
        made_.back().first = row.key;
        const auto key = paneText(row.key);
        if (auto* folders = dynamic_cast<NSPopUpButton_selectFolder_WX*>(control))
            folders->bind_to_preference_pane_with_key(storePane_.get(), key.get());
        else
            bindToStore(control, row, storePane_.get());
    }
    viewDidLoad();
    // Rows from the top: the label views and controls were added in pairs.
    const std::vector<NSView*>& views = pane->subviews();
    const CGFloat height = kPaneMargin * 2 + kPaneRowHeight * static_cast<CGFloat>(views.size() / 2);
    pane->setFrameSize(NSMakeSize(kPaneWidth, height));
    for (std::size_t index = 0; index + 1 < views.size(); index += 2) {
        const CGFloat top = height - kPaneMargin - kPaneRowHeight * static_cast<CGFloat>(index / 2 + 1);
        views[index]->setFrameOrigin(NSMakePoint(kPaneMargin, top + 3));
        views[index + 1]->setFrameOrigin(NSMakePoint(kPaneMargin + kLabelWidth + 8, top));
    }
    f_translate(pane);
}
