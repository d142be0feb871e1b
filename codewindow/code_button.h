// The model of one button of a code window: where it sits and how it looks, its kind, the lead
// and lag times that turn a press into instance times, label blocking, alternate names, hotkey.
// Buttons are compared by identity. Every setter announces its change to key-value observers
// under the property's name, and the properties are reached by key-value coding (p_frame as its
// dictionary representation and p_backgroundCGImage, read only); the frame and its components change together, and so do
// each colour and its other form, and the name and output colours and their attributes.
// Keyed archive: class "CWButton", values in the forms of value_forms.h and text_attributes.h.
// Objects returned by getters belong to the button. Main thread.
#pragma once

#include "scripting/script_run.h"
#include "codewindow/value_forms.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/cf/array.h"
#include "platform/cf/url.h"
#include "ui/hotkeys.h"

#include <initializer_list>

using CWButtonType = SInt32;
enum : CWButtonType {
    CWButtonType_Code = 0,      // its activations become instances of the row named after it
    CWButtonType_Label = 1,     // applies its label to the active codes
    CWButtonType_Inactive = 2,  // shown, never codes; also the type of unrecognised stored values
    CWButtonType_Action = 3,    // drives other buttons through its links
};

using CWActionType = SInt32;
enum : CWActionType {
    CWActionType_NonTogglable = 0,
    CWActionType_Togglable = 1,
};

class CWButton : public NSObject, public NSCoding, public NSKeyValueCoding {
public:
    // A new button with every default (the primary name a copy of the class default name); the
    // caller releases it.
    static CWButton* init();
    static const NSKeyedArchiveClass& archiveClass();
    // The name of new buttons, "Code Button" until set. Any thread.
    static void setDefaultButtonName(CFStringRef name);
    static CFStringRef copyDefaultButtonName();

    CFStringRef p_identifier() const { return m_identifier.get(); }
    void setP_identifier(CFStringRef identifier);
    CGRect p_frame() const { return m_frame; }
    // The integral rectangle that contains it; refused (logged) while the frame is locked.
    void setP_frame(CGRect frame);
    // One component of the frame, without the lock and without making it integral.
    float p_frameOriginX() const { return float(m_frame.origin.x); }
    float p_frameOriginY() const { return float(m_frame.origin.y); }
    float p_frameWidth() const { return float(m_frame.size.width); }
    float p_frameHeight() const { return float(m_frame.size.height); }
    void setP_frameOriginX(float x);
    void setP_frameOriginY(float y);
    void setP_frameWidth(float width);
    void setP_frameHeight(float height);
    CGColorRef p_backgroundCGColor() const { return m_backgroundCGColor.get(); }
    void setP_backgroundCGColor(CGColorRef color);
    // Autoreleased; setting null clears the colour.
    NSColor* p_backgroundNSColor() const { return CWCGColorToNSColor(m_backgroundCGColor.get()); }
    void setP_backgroundNSColor(const NSColor* color);
    CGPoint p_textOffset() const { return m_textOffset; }
    void setP_textOffset(CGPoint offset);
    CGImageRef p_backgroundCGImage() const { return m_backgroundCGImage.get(); }
    void setP_backgroundCGImage(CGImageRef image);
    CFDictionaryRef p_nameStringAttributes() const { return m_nameStringAttributes.get(); }
    void setP_nameStringAttributes(CFDictionaryRef attributes);
    CWButtonType p_codeButtonType() const { return m_codeButtonType; }
    void setP_codeButtonType(CWButtonType type);
    float p_opacity() const { return m_opacity; }
    void setP_opacity(float opacity);
    CFStringRef p_primaryName() const { return m_primaryName.get(); }
    void setP_primaryName(CFStringRef name);
    CFStringRef p_secondaryName() const { return m_secondaryName.get(); }
    void setP_secondaryName(CFStringRef name);
    CFStringRef p_toolTip() const { return m_toolTip.get(); }
    void setP_toolTip(CFStringRef toolTip);
    bool p_showTitle() const { return m_showTitle; }
    void setP_showTitle(bool show);
    CGColorRef p_borderCGColor() const { return m_borderCGColor.get(); }
    void setP_borderCGColor(CGColorRef color);
    NSColor* p_borderNSColor() const { return CWCGColorToNSColor(m_borderCGColor.get()); }
    void setP_borderNSColor(const NSColor* color);
    float p_borderWidth() const { return m_borderWidth; }
    void setP_borderWidth(float width);
    bool p_showIdentifiers() const { return m_showIdentifiers; }
    void setP_showIdentifiers(bool show);
    bool p_hasCustomLeadTime() const { return m_hasCustomLeadTime; }
    void setP_hasCustomLeadTime(bool has);
    double p_customLeadTime() const { return m_customLeadTime; }
    void setP_customLeadTime(double seconds);
    bool p_hasLagTime() const { return m_hasLagTime; }
    void setP_hasLagTime(bool has);
    bool p_lagTimeIsReactive() const { return m_lagTimeIsReactive; }
    void setP_lagTimeIsReactive(bool reactive);
    double p_lagTime() const { return m_lagTime; }
    void setP_lagTime(double seconds);
    bool p_blockLabels() const { return m_blockLabels; }
    void setP_blockLabels(bool block);
    bool p_blockLabelsUnlessLastDown() const { return m_blockLabelsUnlessLastDown; }
    void setP_blockLabelsUnlessLastDown(bool block);
    bool p_wrapText() const { return m_wrapText; }
    void setP_wrapText(bool wrap);
    bool p_showLiveTranscription() const { return m_showLiveTranscription; }
    void setP_showLiveTranscription(bool show);
    bool p_showLiveTranscriptionOnActivation() const { return m_showLiveTranscriptionOnActivation; }
    void setP_showLiveTranscriptionOnActivation(bool show);
    // Never null: an array of CWLabelsTreeNode.
    CFArrayRef p_renames() const { return m_renames.get(); }
    void setP_renames(CFArrayRef renames);
    bool p_autoloadRenames() const { return m_autoloadRenames; }
    void setP_autoloadRenames(bool autoload);
    CFURLRef p_autoloadRenamesURL() const { return m_autoloadRenamesURL.get(); }
    void setP_autoloadRenamesURL(CFURLRef url);
    CWActionType p_actionType() const { return m_actionType; }
    void setP_actionType(CWActionType type);
    bool p_applyLabelBeforeDeactivations() const { return m_applyLabelBeforeDeactivations; }
    void setP_applyLabelBeforeDeactivations(bool before);
    bool p_blockDeactivateAll() const { return m_blockDeactivateAll; }
    void setP_blockDeactivateAll(bool block);
    CFDictionaryRef p_outputStringAttributes() const { return m_outputStringAttributes.get(); }
    void setP_outputStringAttributes(CFDictionaryRef attributes);
    CFDictionaryRef p_hotkeyStringAttributes() const { return m_hotkeyStringAttributes.get(); }
    void setP_hotkeyStringAttributes(CFDictionaryRef attributes);
    Hotkey_XB* p_hotkey() const { return m_hotkey.get(); }
    void setP_hotkey(const Hotkey_XB* hotkey);
    bool p_showOutput() const { return m_showOutput; }
    void setP_showOutput(bool show);
    CFStringRef p_output() const { return m_output.get(); }
    void setP_output(CFStringRef output);
    CFStringRef p_defaultOutput() const { return m_defaultOutput.get(); }
    void setP_defaultOutput(CFStringRef output);
    bool p_frameIsLocked() const { return m_frameIsLocked; }
    void setP_frameIsLocked(bool locked);
    bool p_showHotkey() const { return m_showHotkey; }
    void setP_showHotkey(bool show);
    bool p_populateTimeline() const { return m_populateTimeline; }
    void setP_populateTimeline(bool populate);
    // The button's script record, never null; its title follows the primary name.
    script_data_WX* p_scriptData() const { return m_scriptData.get(); }

    // The foreground colour of the name or output attributes (autoreleased); setting copies the
    // attributes with that colour (null removes it).
    NSColor* p_nameColor() const;
    void setP_nameColor(const NSColor* color);
    NSColor* p_outputColor() const;
    void setP_outputColor(const NSColor* color);

    // A new button with every stored property of this one (the frame set before its lock), not
    // equal to it; the caller releases it.
    CWButton* copyWithZone() const;
    const NSKeyValueKeys& keyValueKeys() const override;
    CFTypeID typeID() const override;
    const char* classNameForKeyedArchiver() const override { return "CWButton"; }
    void encodeWithCoder(NSCoder* coder) const override;

    ~CWButton() override;

private:
    CWButton();
    // Takes the record as this button's script, announced as a change of p_scriptData.
    void adoptScriptData(CFRef<script_data_WX*> record);
    static NSObject* decode(NSCoder* decoder);
    void decodeValues(NSCoder* decoder);
    template <typename T, typename V>
    // Sets the field, announcing a change of each key.
    void setValue(std::initializer_list<CFStringRef> keys, T& field, V&& value);

    CFRef<CFStringRef> m_identifier;
    CGRect m_frame = CGRectMake(0, 0, 100, 32);
    CFRef<CGColorRef> m_backgroundCGColor;
    CGPoint m_textOffset;
    CFRef<CGImageRef> m_backgroundCGImage;
    CFRef<CFDictionaryRef> m_nameStringAttributes;
    CWButtonType m_codeButtonType = CWButtonType_Code;
    float m_opacity = 1;
    CFRef<CFStringRef> m_primaryName;
    CFRef<CFStringRef> m_secondaryName;
    CFRef<CFStringRef> m_toolTip;
    bool m_showTitle = true;
    CFRef<CGColorRef> m_borderCGColor;
    float m_borderWidth = 1;
    bool m_showIdentifiers = true;
    bool m_hasCustomLeadTime = false;
    double m_customLeadTime = 0;
    bool m_hasLagTime = false;
    bool m_lagTimeIsReactive = true;
    double m_lagTime = 1;
    bool m_blockLabels = false;
    bool m_blockLabelsUnlessLastDown = false;
    bool m_wrapText = false;
    bool m_showLiveTranscription = false;
    bool m_showLiveTranscriptionOnActivation = true;
    CFRef<CFArrayRef> m_renames;
    bool m_autoloadRenames = false;
    CFRef<CFURLRef> m_autoloadRenamesURL;
    CWActionType m_actionType = CWActionType_NonTogglable;
    bool m_applyLabelBeforeDeactivations = false;
    bool m_blockDeactivateAll = false;
    CFRef<CFDictionaryRef> m_outputStringAttributes;
    CFRef<CFDictionaryRef> m_hotkeyStringAttributes;
    CFRef<Hotkey_XB*> m_hotkey;
    bool m_showOutput = false;
    CFRef<CFStringRef> m_output;
    CFRef<CFStringRef> m_defaultOutput;
    bool m_frameIsLocked = false;
    bool m_showHotkey = false;
    bool m_populateTimeline = false;
    CFRef<script_data_WX*> m_scriptData;
};

// The button types offered by the button inspector: dictionaries of "typeValue", "typeName"
// (translated) and "enabled". Built once; not owned by the caller.
CFArrayRef XBCodeButtonTypesForBindings();
