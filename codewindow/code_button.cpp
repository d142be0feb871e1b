#include "codewindow/code_button.h"

#include "codewindow/labels_tree.h"
#include "codewindow/text_attributes.h"
#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "platform/appkit/text/font.h"
#include "platform/appkit/geometry_dictionary.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/cf/number.h"
#include "core/logging.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

constexpr CFTypeID kButtonTypeID = 0x43574254;   // 'CWBT'

std::mutex& defaultNameLock()
{
    static std::mutex lock;
    return lock;
}

CFRef<CFStringRef>& defaultName()
{
    static CFRef<CFStringRef> name = CFRef<CFStringRef>::retain(CFSTR("Code Button"));
    return name;
}

CFRef<CFStringRef> stringCopy(CFStringRef string)
{
    return CFRef<CFStringRef>::adopt(string ? CFStringCreateCopy(nullptr, string) : nullptr);
}

CFRef<CFDictionaryRef> dictionaryCopy(CFDictionaryRef dictionary)
{
    return CFRef<CFDictionaryRef>::adopt(dictionary ? CFDictionaryCreateCopy(nullptr, dictionary) : nullptr);
}

CFRef<CGColorRef> colourCopy(CGColorRef color)
{
    return CFRef<CGColorRef>::retain(color);
}

CFRef<CFDictionaryRef> adoptDictionary(CFDictionaryRef dictionary)
{
    return CFRef<CFDictionaryRef>::adopt(dictionary);
}

bool isFileURL(CFURLRef url)
{
    CFRef<CFStringRef> scheme = CFRef<CFStringRef>::adopt(url ? CFURLCopyScheme(url) : nullptr);
    return scheme && CFStringCompare(scheme, CFSTR("file"), kCFCompareCaseInsensitive) == kCFCompareEqualTo;
}

// The attributes with the foreground colour set, or removed for null; attributes that do not
// exist yet hold only the colour, and then no colour changes nothing.
CFRef<CFDictionaryRef> withForegroundColour(CFDictionaryRef attributes, const NSColor* color)
{
    if (!attributes && !color)
        return {};
    CFRef<CFMutableDictionaryRef> changed = CFRef<CFMutableDictionaryRef>::adopt(
        attributes ? CFDictionaryCreateMutableCopy(nullptr, 0, attributes)
                   : CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    if (color)
        CFDictionarySetValue(changed, NSForegroundColorAttributeName, color);
    else
        CFDictionaryRemoveValue(changed, NSForegroundColorAttributeName);
    return CFRef<CFDictionaryRef>::retain(changed.get());
}

NSColor* foregroundColour(CFDictionaryRef attributes)
{
    if (!attributes)
        return nullptr;
    return dynamic_cast<NSColor*>(
        const_cast<NSObject*>(static_cast<const NSObject*>(CFDictionaryGetValue(attributes, NSForegroundColorAttributeName))));
}

}  // namespace

// ---------------------------------------------------------------- creation

CWButton::CWButton()
    : m_backgroundCGColor(CFRef<CGColorRef>::adopt(CWCGColorCreateWithRGBA(0.84f, 0.84f, 0.84f, 1))),
      m_nameStringAttributes(adoptDictionary(CWStrAttrsCreateDefault())),
      m_primaryName(CFRef<CFStringRef>::adopt(copyDefaultButtonName())),
      m_borderCGColor(CFRef<CGColorRef>::adopt(CWCGColorCreateWithRGBA(0, 0, 0, 1))),
      m_renames(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks))),
      m_outputStringAttributes(adoptDictionary(CWStrAttrsCreateDefault())),
      m_hotkeyStringAttributes(adoptDictionary(CWStrAttrsCreateDefaultHotkey())),
      m_defaultOutput(CFRef<CFStringRef>::retain(CFSTR("?")))
{
    adoptScriptData(CFRef<script_data_WX*>::adopt(script_data_threads_WX::init()));
}

CWButton::~CWButton() { m_scriptData->setCode_button(nullptr); }

void CWButton::adoptScriptData(CFRef<script_data_WX*> record)
{
    NSKeyValueChangeScope change(this, CFSTR("p_scriptData"));
    if (m_scriptData)
        m_scriptData->setCode_button(nullptr);
    m_scriptData = std::move(record);
    m_scriptData->setScript_title(m_primaryName.get());
    m_scriptData->setCode_button(this);
    m_scriptData->setButton_type(m_codeButtonType);
}

CWButton* CWButton::init()
{
    return new CWButton;
}

void CWButton::setDefaultButtonName(CFStringRef name)
{
    std::lock_guard<std::mutex> guard(defaultNameLock());
    defaultName() = stringCopy(name);
}

CFStringRef CWButton::copyDefaultButtonName()
{
    std::lock_guard<std::mutex> guard(defaultNameLock());
    return defaultName() ? CFStringCreateCopy(nullptr, defaultName().get()) : nullptr;
}

CFTypeID CWButton::typeID() const
{
    return kButtonTypeID;
}

// ---------------------------------------------------------------- setters

template <typename T, typename V>
void CWButton::setValue(std::initializer_list<CFStringRef> keys, T& field, V&& value)
{
    for (CFStringRef key : keys)
        willChangeValueForKey(this, key);
    field = std::forward<V>(value);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
        didChangeValueForKey(this, *key);
}

void CWButton::setP_identifier(CFStringRef identifier) { setValue({CFSTR("p_identifier")}, m_identifier, stringCopy(identifier)); }

void CWButton::setP_frame(CGRect frame)
{
    if (frame == m_frame)
        return;
    if (m_frameIsLocked) {
        XBLogWarning("trying to alter p_frame while p_frameIsLocked = YES");
        return;
    }
    setValue({CFSTR("p_frame"), CFSTR("p_frameOriginX"), CFSTR("p_frameOriginY"), CFSTR("p_frameWidth"),
              CFSTR("p_frameHeight")},
             m_frame, CGRectIntegral(frame));
}

void CWButton::setP_frameOriginX(float x) { setValue({CFSTR("p_frameOriginX"), CFSTR("p_frame")}, m_frame.origin.x, x); }
void CWButton::setP_frameOriginY(float y) { setValue({CFSTR("p_frameOriginY"), CFSTR("p_frame")}, m_frame.origin.y, y); }
void CWButton::setP_frameWidth(float width) { setValue({CFSTR("p_frameWidth"), CFSTR("p_frame")}, m_frame.size.width, width); }
void CWButton::setP_frameHeight(float height) { setValue({CFSTR("p_frameHeight"), CFSTR("p_frame")}, m_frame.size.height, height); }

void CWButton::setP_backgroundCGColor(CGColorRef color)
{
    setValue({CFSTR("p_backgroundCGColor"), CFSTR("p_backgroundNSColor")}, m_backgroundCGColor, colourCopy(color));
}

void CWButton::setP_backgroundNSColor(const NSColor* color)
{
    setP_backgroundCGColor(CFRef<CGColorRef>::adopt(CWCGColorCreateFromNSColor(color)));
}

void CWButton::setP_textOffset(CGPoint offset) { setValue({CFSTR("p_textOffset")}, m_textOffset, offset); }

void CWButton::setP_backgroundCGImage(CGImageRef image)
{
    setValue({CFSTR("p_backgroundCGImage")}, m_backgroundCGImage, CFRef<CGImageRef>::retain(image));
}

void CWButton::setP_nameStringAttributes(CFDictionaryRef attributes)
{
    setValue({CFSTR("p_nameStringAttributes")}, m_nameStringAttributes, dictionaryCopy(attributes));
}

void CWButton::setP_codeButtonType(CWButtonType type)
{
    setValue({CFSTR("p_codeButtonType")}, m_codeButtonType, type);
    m_scriptData->setButton_type(type);
}
void CWButton::setP_opacity(float opacity) { setValue({CFSTR("p_opacity")}, m_opacity, opacity); }

void CWButton::setP_primaryName(CFStringRef name)
{
    setValue({CFSTR("p_primaryName")}, m_primaryName, stringCopy(name));
    m_scriptData->setScript_title(m_primaryName.get());
}

void CWButton::setP_secondaryName(CFStringRef name) { setValue({CFSTR("p_secondaryName")}, m_secondaryName, stringCopy(name)); }
void CWButton::setP_toolTip(CFStringRef toolTip) { setValue({CFSTR("p_toolTip")}, m_toolTip, stringCopy(toolTip)); }
void CWButton::setP_showTitle(bool show) { setValue({CFSTR("p_showTitle")}, m_showTitle, show); }
void CWButton::setP_borderCGColor(CGColorRef color)
{
    setValue({CFSTR("p_borderCGColor"), CFSTR("p_borderNSColor")}, m_borderCGColor, colourCopy(color));
}

void CWButton::setP_borderNSColor(const NSColor* color)
{
    setP_borderCGColor(CFRef<CGColorRef>::adopt(CWCGColorCreateFromNSColor(color)));
}

void CWButton::setP_borderWidth(float width) { setValue({CFSTR("p_borderWidth")}, m_borderWidth, width); }
void CWButton::setP_showIdentifiers(bool show) { setValue({CFSTR("p_showIdentifiers")}, m_showIdentifiers, show); }
void CWButton::setP_hasCustomLeadTime(bool has) { setValue({CFSTR("p_hasCustomLeadTime")}, m_hasCustomLeadTime, has); }
void CWButton::setP_customLeadTime(double seconds) { setValue({CFSTR("p_customLeadTime")}, m_customLeadTime, seconds); }
void CWButton::setP_hasLagTime(bool has) { setValue({CFSTR("p_hasLagTime")}, m_hasLagTime, has); }
void CWButton::setP_lagTimeIsReactive(bool reactive) { setValue({CFSTR("p_lagTimeIsReactive")}, m_lagTimeIsReactive, reactive); }
void CWButton::setP_lagTime(double seconds) { setValue({CFSTR("p_lagTime")}, m_lagTime, seconds); }
void CWButton::setP_blockLabels(bool block) { setValue({CFSTR("p_blockLabels")}, m_blockLabels, block); }

void CWButton::setP_blockLabelsUnlessLastDown(bool block)
{
    setValue({CFSTR("p_blockLabelsUnlessLastDown")}, m_blockLabelsUnlessLastDown, block);
}

void CWButton::setP_wrapText(bool wrap) { setValue({CFSTR("p_wrapText")}, m_wrapText, wrap); }

void CWButton::setP_showLiveTranscription(bool show)
{
    setValue({CFSTR("p_showLiveTranscription")}, m_showLiveTranscription, show);
}

void CWButton::setP_showLiveTranscriptionOnActivation(bool show)
{
    setValue({CFSTR("p_showLiveTranscriptionOnActivation")}, m_showLiveTranscriptionOnActivation, show);
}

void CWButton::setP_renames(CFArrayRef renames)
{
    setValue({CFSTR("p_renames")}, m_renames, CFRef<CFArrayRef>::adopt(CWLabelsTreeCreateCopy(renames)));
}

void CWButton::setP_autoloadRenames(bool autoload) { setValue({CFSTR("p_autoloadRenames")}, m_autoloadRenames, autoload); }

void CWButton::setP_autoloadRenamesURL(CFURLRef url)
{
    setValue({CFSTR("p_autoloadRenamesURL")}, m_autoloadRenamesURL, CFRef<CFURLRef>::retain(url));
}

void CWButton::setP_actionType(CWActionType type) { setValue({CFSTR("p_actionType")}, m_actionType, type); }

void CWButton::setP_applyLabelBeforeDeactivations(bool before)
{
    setValue({CFSTR("p_applyLabelBeforeDeactivations")}, m_applyLabelBeforeDeactivations, before);
}

void CWButton::setP_blockDeactivateAll(bool block) { setValue({CFSTR("p_blockDeactivateAll")}, m_blockDeactivateAll, block); }

void CWButton::setP_outputStringAttributes(CFDictionaryRef attributes)
{
    setValue({CFSTR("p_outputStringAttributes")}, m_outputStringAttributes, dictionaryCopy(attributes));
}

void CWButton::setP_hotkeyStringAttributes(CFDictionaryRef attributes)
{
    setValue({CFSTR("p_hotkeyStringAttributes")}, m_hotkeyStringAttributes, dictionaryCopy(attributes));
}

void CWButton::setP_hotkey(const Hotkey_XB* hotkey)
{
    setValue({CFSTR("p_hotkey")}, m_hotkey, CFRef<Hotkey_XB*>::adopt(hotkey ? hotkey->copyWithZone() : nullptr));
}

void CWButton::setP_showOutput(bool show) { setValue({CFSTR("p_showOutput")}, m_showOutput, show); }
void CWButton::setP_output(CFStringRef output) { setValue({CFSTR("p_output")}, m_output, stringCopy(output)); }
void CWButton::setP_defaultOutput(CFStringRef output) { setValue({CFSTR("p_defaultOutput")}, m_defaultOutput, stringCopy(output)); }
void CWButton::setP_frameIsLocked(bool locked) { setValue({CFSTR("p_frameIsLocked")}, m_frameIsLocked, locked); }
void CWButton::setP_showHotkey(bool show) { setValue({CFSTR("p_showHotkey")}, m_showHotkey, show); }
void CWButton::setP_populateTimeline(bool populate) { setValue({CFSTR("p_populateTimeline")}, m_populateTimeline, populate); }

NSColor* CWButton::p_nameColor() const
{
    return foregroundColour(m_nameStringAttributes.get());
}

void CWButton::setP_nameColor(const NSColor* color)
{
    if (CFRef<CFDictionaryRef> changed = withForegroundColour(m_nameStringAttributes.get(), color))
        setP_nameStringAttributes(changed);
}

NSColor* CWButton::p_outputColor() const
{
    return foregroundColour(m_outputStringAttributes.get());
}

void CWButton::setP_outputColor(const NSColor* color)
{
    if (CFRef<CFDictionaryRef> changed = withForegroundColour(m_outputStringAttributes.get(), color))
        setP_outputStringAttributes(changed);
}

// ---------------------------------------------------------------- key-value coding

const NSKeyValueKeys& CWButton::keyValueKeys() const
{
    using B = CWButton;
    static const NSKeyValueKeys keys =
        NSKeyValueKeys()
            .add("p_frame",
                 [](const NSObject& button) {
                     return CFRef<CFTypeRef>::adopt(
                         CGRectCreateDictionaryRepresentation(static_cast<const CWButton&>(button).p_frame()));
                 })
            .add("p_backgroundCGImage",
                 [](const NSObject& button) {
                     return CFRef<CFTypeRef>::retain(static_cast<const CWButton&>(button).p_backgroundCGImage());
                 })
            .property("p_identifier", &B::p_identifier, &B::setP_identifier)
            .property("p_frameOriginX", &B::p_frameOriginX, &B::setP_frameOriginX)
            .property("p_frameOriginY", &B::p_frameOriginY, &B::setP_frameOriginY)
            .property("p_frameWidth", &B::p_frameWidth, &B::setP_frameWidth)
            .property("p_frameHeight", &B::p_frameHeight, &B::setP_frameHeight)
            .property("p_backgroundCGColor", &B::p_backgroundCGColor, &B::setP_backgroundCGColor)
            .property("p_backgroundNSColor", &B::p_backgroundNSColor, &B::setP_backgroundNSColor)
            .property("p_nameStringAttributes", &B::p_nameStringAttributes, &B::setP_nameStringAttributes)
            .property("p_nameColor", &B::p_nameColor, &B::setP_nameColor)
            .property("p_codeButtonType", &B::p_codeButtonType, &B::setP_codeButtonType)
            .property("p_opacity", &B::p_opacity, &B::setP_opacity)
            .property("p_primaryName", &B::p_primaryName, &B::setP_primaryName)
            .property("p_secondaryName", &B::p_secondaryName, &B::setP_secondaryName)
            .property("p_toolTip", &B::p_toolTip, &B::setP_toolTip)
            .property("p_showTitle", &B::p_showTitle, &B::setP_showTitle)
            .property("p_borderCGColor", &B::p_borderCGColor, &B::setP_borderCGColor)
            .property("p_borderNSColor", &B::p_borderNSColor, &B::setP_borderNSColor)
            .property("p_borderWidth", &B::p_borderWidth, &B::setP_borderWidth)
            .property("p_showIdentifiers", &B::p_showIdentifiers, &B::setP_showIdentifiers)
            .property("p_hasCustomLeadTime", &B::p_hasCustomLeadTime, &B::setP_hasCustomLeadTime)
            .property("p_customLeadTime", &B::p_customLeadTime, &B::setP_customLeadTime)
            .property("p_hasLagTime", &B::p_hasLagTime, &B::setP_hasLagTime)
            .property("p_lagTimeIsReactive", &B::p_lagTimeIsReactive, &B::setP_lagTimeIsReactive)
            .property("p_lagTime", &B::p_lagTime, &B::setP_lagTime)
            .property("p_blockLabels", &B::p_blockLabels, &B::setP_blockLabels)
            .property("p_blockLabelsUnlessLastDown", &B::p_blockLabelsUnlessLastDown, &B::setP_blockLabelsUnlessLastDown)
            .property("p_wrapText", &B::p_wrapText, &B::setP_wrapText)
            .property("p_showLiveTranscription", &B::p_showLiveTranscription, &B::setP_showLiveTranscription)
            .property("p_showLiveTranscriptionOnActivation", &B::p_showLiveTranscriptionOnActivation,
                      &B::setP_showLiveTranscriptionOnActivation)
            .property("p_renames", &B::p_renames, &B::setP_renames)
            .property("p_autoloadRenames", &B::p_autoloadRenames, &B::setP_autoloadRenames)
            .property("p_autoloadRenamesURL", &B::p_autoloadRenamesURL, &B::setP_autoloadRenamesURL)
            .property("p_actionType", &B::p_actionType, &B::setP_actionType)
            .property("p_applyLabelBeforeDeactivations", &B::p_applyLabelBeforeDeactivations,
                      &B::setP_applyLabelBeforeDeactivations)
            .property("p_blockDeactivateAll", &B::p_blockDeactivateAll, &B::setP_blockDeactivateAll)
            .property("p_outputStringAttributes", &B::p_outputStringAttributes, &B::setP_outputStringAttributes)
            .property("p_outputColor", &B::p_outputColor, &B::setP_outputColor)
            .property("p_hotkeyStringAttributes", &B::p_hotkeyStringAttributes, &B::setP_hotkeyStringAttributes)
            .property("p_hotkey", &B::p_hotkey, &B::setP_hotkey)
            .property("p_showOutput", &B::p_showOutput, &B::setP_showOutput)
            .property("p_output", &B::p_output, &B::setP_output)
            .property("p_defaultOutput", &B::p_defaultOutput, &B::setP_defaultOutput)
            .property("p_frameIsLocked", &B::p_frameIsLocked, &B::setP_frameIsLocked)
            .property("p_showHotkey", &B::p_showHotkey, &B::setP_showHotkey)
            .property("p_populateTimeline", &B::p_populateTimeline, &B::setP_populateTimeline)
            .property("p_scriptData", &B::p_scriptData)
            .affectedBy("p_nameColor", {"p_nameStringAttributes"})
            .affectedBy("p_outputColor", {"p_outputStringAttributes"});
    return keys;
}

// ---------------------------------------------------------------- copying

CWButton* CWButton::copyWithZone() const
{
    auto* copy = new CWButton;
    copy->m_identifier = m_identifier;
    copy->setP_frame(m_frame);
    copy->m_backgroundCGColor = m_backgroundCGColor;
    copy->m_backgroundCGImage = m_backgroundCGImage;
    copy->m_codeButtonType = m_codeButtonType;
    copy->m_scriptData->setButton_type(m_codeButtonType);
    copy->m_opacity = m_opacity;
    copy->m_primaryName = m_primaryName;
    copy->m_secondaryName = m_secondaryName;
    copy->m_toolTip = m_toolTip;
    copy->m_showTitle = m_showTitle;
    copy->m_borderWidth = m_borderWidth;
    copy->m_borderCGColor = m_borderCGColor;
    copy->m_showIdentifiers = m_showIdentifiers;
    copy->m_textOffset = m_textOffset;
    copy->m_hasCustomLeadTime = m_hasCustomLeadTime;
    copy->m_customLeadTime = m_customLeadTime;
    copy->m_hasLagTime = m_hasLagTime;
    copy->m_lagTimeIsReactive = m_lagTimeIsReactive;
    copy->m_lagTime = m_lagTime;
    copy->m_nameStringAttributes = m_nameStringAttributes;
    copy->m_frameIsLocked = m_frameIsLocked;
    copy->m_blockLabels = m_blockLabels;
    copy->m_blockLabelsUnlessLastDown = m_blockLabelsUnlessLastDown;
    copy->m_wrapText = m_wrapText;
    copy->m_showLiveTranscription = m_showLiveTranscription;
    copy->m_showLiveTranscriptionOnActivation = m_showLiveTranscriptionOnActivation;
    copy->setP_renames(m_renames.get());
    copy->m_autoloadRenames = m_autoloadRenames;
    copy->m_autoloadRenamesURL = m_autoloadRenamesURL;
    copy->m_actionType = m_actionType;
    copy->m_applyLabelBeforeDeactivations = m_applyLabelBeforeDeactivations;
    copy->m_blockDeactivateAll = m_blockDeactivateAll;
    copy->setP_hotkey(m_hotkey.get());
    copy->m_outputStringAttributes = m_outputStringAttributes;
    copy->m_showOutput = m_showOutput;
    copy->m_output = m_output;
    copy->m_defaultOutput = m_defaultOutput;
    copy->m_showHotkey = m_showHotkey;
    copy->m_hotkeyStringAttributes = m_hotkeyStringAttributes;
    copy->m_populateTimeline = m_populateTimeline;
    copy->m_scriptData->setScript_code(m_scriptData->scriptCode());
    return copy;
}

// ---------------------------------------------------------------- archiving

void CWButton::encodeWithCoder(NSCoder* coder) const
{
    if (!coder || !coder->allowsKeyedCoding()) {
        core::cocoa::assertionFailed("bad encoder");
        return;
    }
    if (m_identifier)
        coder->encodeObject_forKey(m_identifier.get(), CFSTR("m_identifier"));
    CWCGRectEncode(m_frame, coder, CFSTR("m_frame.cg"));
    CWCGColorEncode(m_backgroundCGColor.get(), coder, CFSTR("m_backgroundColor.cw"));
    CWCGPointEncode(m_textOffset, coder, CFSTR("m_textOffset.cg"));
    CWCGImageEncode(m_backgroundCGImage.get(), coder, CFSTR("m_backgroundCGImage"));
    CWStrAttrsEncode(m_nameStringAttributes.get(), coder, CFSTR("m_nameStringAttributes.cw"));
    coder->encodeInt64_forKey(m_codeButtonType, CFSTR("m_codeButtonType"));
    coder->encodeDouble_forKey(m_opacity, CFSTR("m_buttonOpacity"));
    if (m_primaryName)
        coder->encodeObject_forKey(m_primaryName.get(), CFSTR("m_primaryName"));
    if (m_secondaryName)
        coder->encodeObject_forKey(m_secondaryName.get(), CFSTR("m_secondaryName"));
    if (m_toolTip)
        coder->encodeObject_forKey(m_toolTip.get(), CFSTR("m_toolTip"));
    coder->encodeBool_forKey(m_showTitle, CFSTR("m_showTitle"));
    CWCGColorEncode(m_borderCGColor.get(), coder, CFSTR("m_borderCGColor"));
    coder->encodeDouble_forKey(m_borderWidth, CFSTR("m_borderWidth"));
    coder->encodeBool_forKey(m_showIdentifiers, CFSTR("m_showIdentifiers"));
    coder->encodeBool_forKey(m_hasCustomLeadTime, CFSTR("m_hasCustomLeadTime"));
    coder->encodeDouble_forKey(m_customLeadTime, CFSTR("m_customLeadTime"));
    coder->encodeBool_forKey(m_hasLagTime, CFSTR("m_hasLagTime"));
    coder->encodeBool_forKey(m_lagTimeIsReactive, CFSTR("m_lagTimeIsReactive"));
    coder->encodeDouble_forKey(m_lagTime, CFSTR("m_lagTime"));
    coder->encodeBool_forKey(m_blockLabels, CFSTR("m_blockLabels"));
    coder->encodeBool_forKey(m_blockLabelsUnlessLastDown, CFSTR("m_blockLabelsUnlessLastDown"));
    coder->encodeBool_forKey(m_wrapText, CFSTR("m_wrapText"));
    coder->encodeBool_forKey(m_showLiveTranscription, CFSTR("m_showLiveTranscription"));
    coder->encodeBool_forKey(m_showLiveTranscriptionOnActivation, CFSTR("m_showLiveTranscriptionOnActivation"));
    if (CFArrayGetCount(m_renames.get()) > 0)
        coder->encodeObject_forKey(m_renames.get(), CFSTR("m_renames.v2"));
    coder->encodeBool_forKey(m_autoloadRenames, CFSTR("m_autoloadRenames"));
    if (m_autoloadRenamesURL)
        coder->encodeObject_forKey(CFURLGetString(m_autoloadRenamesURL.get()), CFSTR("m_autoloadRenamesURL"));
    coder->encodeInt64_forKey(m_actionType, CFSTR("m_actionType"));
    coder->encodeBool_forKey(m_applyLabelBeforeDeactivations, CFSTR("m_applyLabelBeforeDeactivations"));
    coder->encodeBool_forKey(m_blockDeactivateAll, CFSTR("m_blockDeactivateAll"));
    CWStrAttrsEncode(m_outputStringAttributes.get(), coder, CFSTR("m_outputStringAttributes.cw"));
    CWStrAttrsEncode(m_hotkeyStringAttributes.get(), coder, CFSTR("m_hotkeyStringAttributes.cw"));
    if (m_hotkey)
        coder->encodeObject_forKey(m_hotkey.get(), CFSTR("m_hotkey"));
    coder->encodeBool_forKey(m_showOutput, CFSTR("m_showOutput"));
    coder->encodeObject_forKey(m_defaultOutput ? m_defaultOutput.get() : CFSTR(""), CFSTR("m_defaultOutput"));
    coder->encodeBool_forKey(m_frameIsLocked, CFSTR("m_frameIsLocked"));
    coder->encodeBool_forKey(m_showHotkey, CFSTR("m_showHotkey"));
    coder->encodeBool_forKey(m_populateTimeline, CFSTR("m_populateTimeline"));
    coder->encodeObject_forKey(m_scriptData.get(), CFSTR("m_scriptData"));
}

NSObject* CWButton::decode(NSCoder* decoder)
{
    if (!decoder || !decoder->allowsKeyedCoding()) {
        core::cocoa::assertionFailed("bad decoder");
        return nullptr;
    }
    auto* button = new CWButton;
    button->decodeValues(decoder);
    return button;
}

void CWButton::decodeValues(NSCoder* decoder)
{
    auto has = [decoder](CFStringRef key) { return decoder->containsValueForKey(key); };
    auto string = [decoder](CFStringRef key) {
        return CFRef<CFStringRef>::retain(static_cast<CFStringRef>(decoder->decodeObjectOfClass_forKey(kNSStringArchiveClass, key)));
    };
    auto flag = [&](CFStringRef key, bool& field) {
        if (decoder->containsValueForKey(key))
            field = decoder->decodeBoolForKey(key);
    };
    auto real = [&](CFStringRef key, double& field) {
        if (decoder->containsValueForKey(key))
            field = decoder->decodeDoubleForKey(key);
    };

    m_identifier = string(CFSTR("m_identifier"));
    CGRect frame;
    if (CWCGRectDecode(&frame, decoder, CFSTR("m_frame.cg")))
        m_frame = CGRectIntegral(frame);
    CGColorRef background = CWCGColorCreateFromDecoder(decoder, CFSTR("m_backgroundCGColor"));
    if (!background)
        background = CWCGColorCreateFromDecoder(decoder, CFSTR("m_backgroundColor.cw"));
    if (background)
        m_backgroundCGColor = CFRef<CGColorRef>::adopt(background);
    CWCGPointDecode(&m_textOffset, decoder, CFSTR("m_textOffset.cg"));
    CWStrAttrsDecode(&m_nameStringAttributes, decoder, CFSTR("m_nameStringAttributes.cw"));
    if (has(CFSTR("m_codeButtonType"))) {
        const SInt64 type = decoder->decodeInt64ForKey(CFSTR("m_codeButtonType"));
        if (type >= CWButtonType_Code && type <= CWButtonType_Action) {
            m_codeButtonType = static_cast<CWButtonType>(type);
        } else {
            XBLogWarning("unrecognised CWButtonType: %i. Maybe loading from a newer version.", static_cast<int>(type));
            m_codeButtonType = CWButtonType_Inactive;
        }
        m_scriptData->setButton_type(m_codeButtonType);
    }
    m_backgroundCGImage = CFRef<CGImageRef>::adopt(CWCGImageCreateFromDecoder(decoder, CFSTR("m_backgroundCGImage")));
    if (has(CFSTR("m_buttonOpacity")))
        m_opacity = float(decoder->decodeDoubleForKey(CFSTR("m_buttonOpacity")));
    m_opacity = std::isnan(m_opacity) ? 1 : std::clamp(m_opacity, 0.0f, 1.0f);
    m_primaryName = string(CFSTR("m_primaryName"));
    if (!m_primaryName)
        m_primaryName = CFRef<CFStringRef>::retain(CFSTR(""));
    m_secondaryName = string(CFSTR("m_secondaryName"));
    if (!m_secondaryName)
        m_secondaryName = CFRef<CFStringRef>::retain(CFSTR(""));
    m_toolTip = string(CFSTR("m_toolTip"));
    flag(CFSTR("m_showTitle"), m_showTitle);
    CGColorRef border = CWCGColorCreateFromDecoder(decoder, CFSTR("m_borderCGColor"));
    m_borderCGColor = CFRef<CGColorRef>::adopt(border ? border : CWCGColorCreateWithRGBA(0, 0, 0, 1));
    if (has(CFSTR("m_borderWidth")))
        m_borderWidth = float(decoder->decodeDoubleForKey(CFSTR("m_borderWidth")));
    else if (has(CFSTR("m_hasBorder")))
        m_borderWidth = decoder->decodeBoolForKey(CFSTR("m_hasBorder")) ? 1 : 0;
    flag(CFSTR("m_showIdentifiers"), m_showIdentifiers);
    flag(CFSTR("m_hasCustomLeadTime"), m_hasCustomLeadTime);
    real(CFSTR("m_customLeadTime"), m_customLeadTime);
    flag(CFSTR("m_hasLagTime"), m_hasLagTime);
    flag(CFSTR("m_lagTimeIsReactive"), m_lagTimeIsReactive);
    real(CFSTR("m_lagTime"), m_lagTime);
    flag(CFSTR("m_frameIsLocked"), m_frameIsLocked);
    flag(CFSTR("m_blockLabels"), m_blockLabels);
    flag(CFSTR("m_blockLabelsUnlessLastDown"), m_blockLabelsUnlessLastDown);
    flag(CFSTR("m_wrapText"), m_wrapText);
    flag(CFSTR("m_showLiveTranscription"), m_showLiveTranscription);
    flag(CFSTR("m_showLiveTranscriptionOnActivation"), m_showLiveTranscriptionOnActivation);
    m_renames = CFRef<CFArrayRef>::adopt(CWLabelsTreeCreateFromDecoder(decoder, CFSTR("m_renames.v2")));
    flag(CFSTR("m_autoloadRenames"), m_autoloadRenames);
    if (CFRef<CFStringRef> url = string(CFSTR("m_autoloadRenamesURL"))) {
        CFRef<CFURLRef> fileURL = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, url, nullptr));
        if (isFileURL(fileURL))
            m_autoloadRenamesURL = fileURL;
    }
    if (has(CFSTR("m_actionType"))) {
        const SInt64 type = decoder->decodeInt64ForKey(CFSTR("m_actionType"));
        if (type == CWActionType_NonTogglable || type == CWActionType_Togglable)
            m_actionType = static_cast<CWActionType>(type);
        else
            XBLogWarning("unrecognised CWActionType: %i. Maybe loading from a newer version", static_cast<int>(type));
    }
    flag(CFSTR("m_applyLabelBeforeDeactivations"), m_applyLabelBeforeDeactivations);
    flag(CFSTR("m_blockDeactivateAll"), m_blockDeactivateAll);
    CWStrAttrsDecode(&m_outputStringAttributes, decoder, CFSTR("m_outputStringAttributes.cw"));
    CWStrAttrsDecode(&m_hotkeyStringAttributes, decoder, CFSTR("m_hotkeyStringAttributes.cw"));
    m_hotkey = CFRef<Hotkey_XB*>::retain(
        static_cast<Hotkey_XB*>(decoder->decodeObjectOfClass_forKey(Hotkey_XB::archiveClass(), CFSTR("m_hotkey"))));
    flag(CFSTR("m_showOutput"), m_showOutput);
    if (CFRef<CFStringRef> output = string(CFSTR("m_defaultOutput")))
        m_defaultOutput = output;
    flag(CFSTR("m_showHotkey"), m_showHotkey);
    flag(CFSTR("m_populateTimeline"), m_populateTimeline);
    if (auto* script = static_cast<script_data_WX*>(decoder->decodeObjectOfClass_forKey(script_data_WX::archiveClass(), CFSTR("m_scriptData"))))
        adoptScriptData(CFRef<script_data_WX*>::retain(script));
    else
        m_scriptData->setScript_title(m_primaryName.get());
}

const NSKeyedArchiveClass& CWButton::archiveClass()
{
    static const NSKeyedArchiveClass buttonClass{"CWButton", &CWButton::decode};
    return buttonClass;
}

// ---------------------------------------------------------------- inspector

CFArrayRef XBCodeButtonTypesForBindings()
{
    static const CFArrayRef types = [] {
        CFMutableArrayRef list = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
        const std::pair<CWButtonType, CFStringRef> entries[] = {{CWButtonType_Code, CFSTR("Code")},
                                                                 {CWButtonType_Label, CFSTR("Label")},
                                                                 {CWButtonType_Inactive, CFSTR("Inactive")},
                                                                 {CWButtonType_Action, CFSTR("Action")}};
        for (const auto& [value, name] : entries) {
            CFRef<CFMutableDictionaryRef> entry = CFRef<CFMutableDictionaryRef>::adopt(
                CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
            const SInt64 typeValue = value;
            CFDictionarySetValue(entry, CFSTR("typeValue"),
                                 CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &typeValue)));
            CFDictionarySetValue(entry, CFSTR("typeName"), KQTranslate(name, CFSTR("code button type")));
            CFDictionarySetValue(entry, CFSTR("enabled"), kCFBooleanTrue);
            CFArrayAppendValue(list, entry.get());
        }
        return static_cast<CFArrayRef>(list);
    }();
    return types;
}
