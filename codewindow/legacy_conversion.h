// Turning legacy code windows (Code_Input_class__) into code window documents: views that read a
// legacy window and its buttons, the conversion of its buttons and links into CWButton and CWLink
// objects, and opening a legacy file into a hidden legacy window for the conversion.
//
// - Buttons keep their legacy order; a link to a button number that does not exist is logged and
//   left out; an exclusive link kept by both of its buttons becomes one link.
// - Legacy types 10, 14 and 18 become Code, Label and Inactive; any other type (also 20, the group
//   label) becomes Inactive with a warning.
// - The legacy file is never written: the converted document has no file and is saved under a
//   new name.
// Main thread only.
#pragma once

#include "codewindow/code_button.h"
#include "codewindow/code_link.h"
#include "codewindow/legacy/code_input.h"
#include "platform/cf/error.h"

class CodeWindowDocument_XB;

using LegacyCodeButtonType_XB = SInt32;

// A view of one legacy button by its index from 0 (legacy number index + 1). Reads the window's
// current data; without such a button every property gives its empty value.
class LegacyCodeButton_XB {
public:
    LegacyCodeButton_XB(const Code_Input_class__* window, NSUInteger index) : m_window(window), m_buttonIndex(index) {}

    NSUInteger p_buttonIndex() const { return m_buttonIndex; }
    LegacyCodeButtonType_XB p_buttonType() const;
    // The legacy rectangle in the code area's coordinates (y down, as the legacy content).
    CGRect p_frame() const;
    bool p_showTitle() const;
    bool p_showHotkey() const;
    bool p_showOutput() const;
    bool p_showTypeIndicator() const;
    bool p_bordered() const;
    // New attributes (the caller releases them): the user font at the legacy size, the legacy
    // name colour; null without a button.
    CFDictionaryRef copyP_titleAttributes() const;
    CGPoint p_textOffset() const;
    // Autoreleased; grey without a button.
    NSColor* p_backgroundColor() const;
    // The button's own picture with exact white made transparent (kept by the legacy button); null
    // when the legacy window makes the button's picture from its rectangle and colour, or it has
    // none the platform reads.
    CGImageRef p_buttonImage() const;
    bool p_hasCustomLeadTime() const;
    double p_customLeadTime() const;
    bool p_hasLagTime() const;
    bool p_lagTimeIsReactive() const;
    double p_lagTime() const;
    bool p_frameIsLocked() const;
    bool p_populate() const;
    bool p_blockLabels() const;
    bool p_blockLabelsUnlessLastDown() const;
    bool p_wrapText() const;
    bool p_liveTranscription() const;
    // Autoreleased; null when the legacy key code is negative or there is no button.
    Hotkey_XB* p_hotkey() const;
    std::vector<NSUInteger> p_indexesOfExclusivelyLinkedButtons() const;
    std::vector<NSUInteger> p_indexesOfActivationLinkedButtons() const;
    // Alternate names 0 and 1 (not owned; null when none).
    CFStringRef p_primaryName() const;
    CFStringRef p_secondaryName() const;

private:
    const Click_Object_class__* button() const;
    // A flag or number of the button; false or 0 without one.
    bool flag(SInt32 Click_Object_class__::*field) const;
    double number(double Click_Object_class__::*field) const;

    const Code_Input_class__* m_window;
    NSUInteger m_buttonIndex;
};

// A view of one legacy window.
class LegacyCodeWindow_XB {
public:
    explicit LegacyCodeWindow_XB(const Code_Input_class__* window) : m_underlyingCodeWindow(window) {}

    const Code_Input_class__* p_underlyingCodeWindow() const { return m_underlyingCodeWindow; }
    NSUInteger p_numCodeButtons() const;
    LegacyCodeButton_XB f_codeButtonAtIndex(NSUInteger index) const { return {m_underlyingCodeWindow, index}; }
    const std::string& p_openFilePath() const { return m_underlyingCodeWindow->c_file_path; }

    // The views of every open legacy window, front to back.
    static std::vector<LegacyCodeWindow_XB> f_allOpenCodeWindows();

private:
    const Code_Input_class__* m_underlyingCodeWindow;
};

CWButtonType NewButtonTypeForLegacyButtonType_XB(LegacyCodeButtonType_XB type);
// A new button (the caller releases it).
CWButton* ConvertLegacyCodeButtonToNewCodeButton_XB(const LegacyCodeButton_XB& legacyButton);
// The links of one type from the button to each listed button, appended to links.
void LinksFromButtonIndexes_XB(const std::vector<NSUInteger>& indexes, CWButton* fromButton, CWLinkType type,
                               CFArrayRef convertedButtons, CFMutableArrayRef links);
// Removes the second of each pair of opposite exclusive links.
void RemoveDuplicateExclusiveLinks_XB(CFMutableArrayRef links);
// New arrays of the converted buttons (legacy order) and links; false without a window.
bool ImportAllButtonsAndLinksFromLegacyCodeWindow_XB(const Code_Input_class__* window, CFRef<CFArrayRef>* buttons,
                                                    CFRef<CFArrayRef>* links);
// Replaces the document's buttons, then its links, by the converted ones.
bool ImportLegacyCodeWindow_XB(CodeWindowDocument_XB* document, const Code_Input_class__* window);

// Reads the legacy file into a new hidden legacy window; null with the error "Failed to open file"
// when it cannot (also when a window shows the file already: that window is left alone).
Code_Input_class__* OpenHiddenLegacyCodeWindow_XB(CFURLRef url, CFErrorRef* error);
// Closes the legacy window and its object.
void DestroyLegacyCodeWindow_XB(Code_Input_class__* window);
