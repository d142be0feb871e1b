#include "codewindow/code_window_document.h"

#include "scripting/script_record.h"
#include "codewindow/button_rename_autoloader.h"
#include "codewindow/code_button.h"
#include "codewindow/code_window_controller.h"
#include "codewindow/code_window_file.h"
#include "codewindow/code_window_save_option.h"
#include "codewindow/legacy_conversion.h"
#include "core/cocoa_support.h"
#include "core/files/file_refusals.h"
#include "core/text/translation.h"
#include "platform/appkit/application.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/geometry_dictionary.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_controller.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <mutex>
#include <string_view>

const CFStringRef CODE_WINDOW_DOCUMENT_2_DATA_TYPE_XB = CFSTR("Code window 2");
const CFStringRef CODE_WINDOW_DOCUMENT_LEGACY_DATA_TYPE_XB = CFSTR("code input");
const CFStringRef CODE_WINDOW_DOCUMENT_LEGACY_FILE_EXTENSION_XB = CFSTR("CWcode");
const CFStringRef CODE_WINDOW_DOCUMENT_2_FILE_EXTENSION_GZ = CFSTR("CWcode2GZ");
const CFStringRef CODE_WINDOW_DOCUMENT_2_FILE_EXTENSION_ZB = CFSTR("CWcode2ZB");
const CFStringRef CODE_WINDOW_DOCUMENT_2_FILE_EXTENSION_WQ = CFSTR("CWcode2WQ");

namespace {

using core::cocoa::assertionFailed;

constexpr CFTypeID kCodeWindowDocumentTypeID = 0x43574443;   // 'CWDC'

// Observation contexts, compared by address.
char KVO_BUTTON_OR_LINK_MODIFIED_XB;
char KVO_DOCUMENT_DIRTY_XB;

const CFStringRef kButtonsKey = CFSTR("p_codeButtons");
const CFStringRef kLinksKey = CFSTR("p_codeButtonLinks");
const CFStringRef kFrameKey = CFSTR("p_frame");
const CFStringRef kBackgroundImageKey = CFSTR("p_backgroundCGImage");

// Button key paths whose changes are undone by setting the old value back.
constexpr std::array<const char*, 2> kUndoKeyPaths = {"p_frame", "p_backgroundCGImage"};

// Button key paths whose changes count as changes of the document. Those above count through
// their undo actions.
constexpr std::array<const char*, 38> kDirtyKeyPaths = {
    "p_identifier", "p_backgroundCGColor", "p_codeButtonType", "p_opacity",
    "p_primaryName", "p_secondaryName", "p_toolTip", "p_borderCGColor", "p_borderWidth",
    "p_showIdentifiers", "p_showTitle", "p_textOffset", "p_hasCustomLeadTime", "p_customLeadTime",
    "p_hasLagTime", "p_lagTimeIsReactive", "p_lagTime", "p_hotkey", "p_nameStringAttributes",
    "p_outputStringAttributes", "p_showOutput", "p_defaultOutput", "p_frameIsLocked", "p_showHotkey",
    "p_hotkeyStringAttributes", "p_populateTimeline", "p_blockLabels", "p_blockLabelsUnlessLastDown",
    "p_wrapText", "p_scriptData.script_code", "p_showLiveTranscription", "p_showLiveTranscriptionOnActivation", "p_renames",
    "p_autoloadRenames", "p_autoloadRenamesURL", "p_actionType", "p_applyLabelBeforeDeactivations",
    "p_blockDeactivateAll",
};

CFStringRef keyString(const char* key)
{
    return CFStringCreateWithUTF8(key);
}

bool isButtonsKey(CFStringRef key)
{
    return key && CFEqual(key, kButtonsKey);
}

CFIndex indexOfObject(CFArrayRef list, const void* object)
{
    const CFIndex count = CFArrayGetCount(list);
    for (CFIndex i = 0; i < count; ++i) {
        if (CFArrayGetValueAtIndex(list, i) == object)
            return i;
    }
    return kCFNotFound;
}

CFArrayRef copyObjectsAtIndexes(CFArrayRef list, NSIndexSet* indexes)
{
    CFMutableArrayRef result = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    const CFIndex count = CFArrayGetCount(list);
    for (NSUInteger index : indexes ? indexes->indexes() : std::vector<NSUInteger>{}) {
        if (static_cast<CFIndex>(index) < count)
            CFArrayAppendValue(result, CFArrayGetValueAtIndex(list, static_cast<CFIndex>(index)));
    }
    return result;
}

CFArrayRef copyObjectsInRange(CFArrayRef list, CFRange range)
{
    CFMutableArrayRef result = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    const CFIndex count = CFArrayGetCount(list);
    for (CFIndex i = std::max<CFIndex>(range.location, 0); i < range.location + range.length && i < count; ++i)
        CFArrayAppendValue(result, CFArrayGetValueAtIndex(list, i));
    return result;
}

CFMutableArrayRef createMutableCopyOrEmpty(CFArrayRef list)
{
    return list ? CFArrayCreateMutableCopy(nullptr, 0, list) : CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
}

}  // namespace

CodeWindowDocument_XB::CodeWindowDocument_XB()
    : m_codeButtons(CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks))),
      m_codeButtonLinks(CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks))),
      m_backgroundColor(CFRef<NSColor*>::retain(NSColor::whiteColor()))
{
    static std::once_flag classSetUp;
    std::call_once(classSetUp, [] { CWButton::setDefaultButtonName(KQTranslate(CFSTR("Code Button"), nullptr)); });
    setFileType(CODE_WINDOW_DOCUMENT_2_DATA_TYPE_XB);
}

CodeWindowDocument_XB::~CodeWindowDocument_XB()
{
    stopObservingAllButtons();
    if (NSUndoManager* manager = undoManager())
        manager->removeAllActionsWithTarget(this);
}

CFTypeID CodeWindowDocument_XB::typeID() const
{
    return kCodeWindowDocumentTypeID;
}

void CodeWindowDocument_XB::registerDocumentTypes()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        NSDocumentController* controller = NSDocumentController::sharedDocumentController();
        const auto make = []() -> NSDocument* { return new CodeWindowDocument_XB; };
        controller->registerDocumentType(CODE_WINDOW_DOCUMENT_2_DATA_TYPE_XB,
                                         {CFStringToUTF8(CODE_WINDOW_DOCUMENT_2_FILE_EXTENSION_WQ),
                                          CFStringToUTF8(CODE_WINDOW_DOCUMENT_2_FILE_EXTENSION_GZ),
                                          CFStringToUTF8(CODE_WINDOW_DOCUMENT_2_FILE_EXTENSION_ZB)},
                                         make);
        controller->registerDocumentType(CODE_WINDOW_DOCUMENT_LEGACY_DATA_TYPE_XB,
                                         {CFStringToUTF8(CODE_WINDOW_DOCUMENT_LEGACY_FILE_EXTENSION_XB)}, make);
    });
}

// ---------------------------------------------------------------- key-value coding

const NSKeyValueKeys& CodeWindowDocument_XB::keyValueKeys() const
{
    using D = CodeWindowDocument_XB;
    static const NSKeyValueKeys keys = [this] {
        NSKeyValueKeys table = NSDocument::keyValueKeys();
        const auto list = [](CFArrayRef (D::*get)() const, void (D::*set)(CFArrayRef)) {
            return std::pair<NSKeyValueKeys::Getter, NSKeyValueKeys::Setter>(
                [get](const NSObject& object) { return CFRef<CFTypeRef>::retain((static_cast<const D&>(object).*get)()); },
                [set](NSObject& object, CFTypeRef value) {
                    if (!platform::kvc::isNil(value) && CFGetTypeID(value) != CFArrayGetTypeID())
                        return false;
                    (static_cast<D&>(object).*set)(platform::kvc::isNil(value) ? nullptr : static_cast<CFArrayRef>(value));
                    return true;
                });
        };
        const auto buttons = list(&D::p_codeButtons, &D::setP_codeButtons);
        const auto links = list(&D::p_codeButtonLinks, &D::setP_codeButtonLinks);
        table.add("p_codeButtons", buttons.first, buttons.second)
            .add("p_codeButtonLinks", links.first, links.second)
            .property("p_selectedButtons", &D::p_selectedButtons, &D::setP_selectedButtons)
            .property("p_selectedButtonLinks", &D::p_selectedButtonLinks, &D::setP_selectedButtonLinks)
            .property("p_windowOpacity", &D::p_windowOpacity, &D::setP_windowOpacity)
            .property("p_linkVisibilityMode", &D::p_linkVisibilityMode, &D::setP_linkVisibilityMode)
            .add("p_defaultLeadTime",
                 [](const NSObject& object) { return platform::kvc::boxReal(static_cast<const D&>(object).p_defaultLeadTime()); },
                 [](NSObject& object, CFTypeRef value) {
                     auto& document = static_cast<D&>(object);
                     if (platform::kvc::isNil(value))
                         return document.setNilValueForKey(CFSTR("p_defaultLeadTime"));
                     double seconds = 0;
                     if (!platform::kvc::unboxReal(value, seconds))
                         return false;
                     document.setP_defaultLeadTime(seconds);
                     return true;
                 })
            .property("mergeInstancesDuringCoding", &D::mergeInstancesDuringCoding, &D::setMergeInstancesDuringCoding)
            .property("backgroundColor", &D::backgroundColor, &D::setBackgroundColor)
            .add("backgroundImage",
                 [](const NSObject& object) { return CFRef<CFTypeRef>::retain(static_cast<const D&>(object).backgroundImage()); },
                 [](NSObject& object, CFTypeRef value) {
                     static_cast<D&>(object).setBackgroundImage(
                         platform::kvc::isNil(value) ? nullptr : static_cast<CGImageRef>(const_cast<void*>(value)));
                     return true;
                 })
            .property("backgroundImageFillType", &D::backgroundImageFillType, &D::setBackgroundImageFillType)
            .property("showIPadGuides", &D::showIPadGuides, &D::setShowIPadGuides)
            .property("p_isReadOnly", &D::p_isReadOnly)
            .property("scriptExecution", &D::scriptExecution, &D::setScriptExecution)
            .property("gainFocus", &D::gainFocus, &D::setGainFocus);
        return table;
    }();
    return keys;
}

bool CodeWindowDocument_XB::setNilValueForKey(CFStringRef key)
{
    if (!key || !CFEqual(key, CFSTR("p_defaultLeadTime")))
        return false;
    setP_defaultLeadTime(0);
    return true;
}

// ---------------------------------------------------------------- lists

NSUInteger CodeWindowDocument_XB::countOfP_codeButtons() const
{
    return static_cast<NSUInteger>(CFArrayGetCount(m_codeButtons.get()));
}

CWButton* CodeWindowDocument_XB::objectInP_codeButtonsAtIndex(NSUInteger index) const
{
    if (index >= countOfP_codeButtons())
        return nullptr;
    return static_cast<CWButton*>(const_cast<void*>(CFArrayGetValueAtIndex(m_codeButtons.get(), CFIndex(index))));
}

CFArrayRef CodeWindowDocument_XB::p_codeButtonsAtIndexes(NSIndexSet* indexes) const
{
    return copyObjectsAtIndexes(m_codeButtons.get(), indexes);
}

CFArrayRef CodeWindowDocument_XB::copyP_codeButtonsInRange(CFRange range) const
{
    return copyObjectsInRange(m_codeButtons.get(), range);
}

NSUInteger CodeWindowDocument_XB::countOfP_codeButtonLinks() const
{
    return static_cast<NSUInteger>(CFArrayGetCount(m_codeButtonLinks.get()));
}

CWLink* CodeWindowDocument_XB::objectInP_codeButtonLinksAtIndex(NSUInteger index) const
{
    if (index >= countOfP_codeButtonLinks())
        return nullptr;
    return static_cast<CWLink*>(const_cast<void*>(CFArrayGetValueAtIndex(m_codeButtonLinks.get(), CFIndex(index))));
}

CFArrayRef CodeWindowDocument_XB::p_codeButtonLinksAtIndexes(NSIndexSet* indexes) const
{
    return copyObjectsAtIndexes(m_codeButtonLinks.get(), indexes);
}

CFArrayRef CodeWindowDocument_XB::copyP_codeButtonLinksInRange(CFRange range) const
{
    return copyObjectsInRange(m_codeButtonLinks.get(), range);
}

bool CodeWindowDocument_XB::mayEditButtons() const
{
    if (!m_isReadOnly || _scriptExecution)
        return true;
    assertionFailed("!m_isReadOnly || _scriptExecution");
    return false;
}

bool CodeWindowDocument_XB::mayEditLinks() const
{
    if (!m_isReadOnly)
        return true;
    assertionFailed("!m_isReadOnly");
    return false;
}

void CodeWindowDocument_XB::insertObject_inP_codeButtonsAtIndex(CWButton* button, NSUInteger index)
{
    if (!mayEditButtons())
        return;
    if (!button || index > countOfP_codeButtons()) {
        assertionFailed(button ? "index <= count" : "object != nil");
        return;
    }
    {
        NSKeyValueChangeScope change(this, kButtonsKey);
        CFArrayInsertValueAtIndex(m_codeButtons.get(), CFIndex(index), button);
    }
    startObservingButton(button);
    registerListUndo(kButtonsKey, button, index, false);
}

void CodeWindowDocument_XB::removeObjectFromP_codeButtonsAtIndex(NSUInteger index)
{
    if (!mayEditButtons())
        return;
    const CFRef<CWButton*> button = CFRef<CWButton*>::retain(objectInP_codeButtonsAtIndex(index));
    if (!button) {
        assertionFailed("index < count");
        return;
    }
    {
        NSKeyValueChangeScope change(this, kButtonsKey);
        CFArrayRemoveValueAtIndex(m_codeButtons.get(), CFIndex(index));
    }
    stopObservingButton(button.get());
    registerListUndo(kButtonsKey, button.get(), index, true);
}

void CodeWindowDocument_XB::insertObject_inP_codeButtonLinksAtIndex(CWLink* link, NSUInteger index)
{
    if (!mayEditLinks())
        return;
    if (!link || index > countOfP_codeButtonLinks()) {
        assertionFailed(link ? "index <= count" : "object != nil");
        return;
    }
    {
        NSKeyValueChangeScope change(this, kLinksKey);
        CFArrayInsertValueAtIndex(m_codeButtonLinks.get(), CFIndex(index), link);
    }
    registerListUndo(kLinksKey, link, index, false);
}

void CodeWindowDocument_XB::removeObjectFromP_codeButtonLinksAtIndex(NSUInteger index)
{
    if (!mayEditLinks())
        return;
    CWLink* link = objectInP_codeButtonLinksAtIndex(index);
    if (!link) {
        assertionFailed("index < count");
        return;
    }
    registerListUndo(kLinksKey, link, index, true);
    NSKeyValueChangeScope change(this, kLinksKey);
    CFArrayRemoveValueAtIndex(m_codeButtonLinks.get(), CFIndex(index));
}

void CodeWindowDocument_XB::registerListUndo(CFStringRef key, NSObject* object, NSUInteger index, bool insertOnUndo)
{
    NSUndoManager* manager = undoManager();
    if (!manager)
        return;
    const auto kept = CFRef<NSObject*>::retain(object);
    const auto listKey = CFRef<CFStringRef>::retain(key);
    manager->registerUndoWithTarget_handler(this, [this, kept, listKey, index, insertOnUndo] {
        const bool buttons = isButtonsKey(listKey.get());
        if (insertOnUndo) {
            if (buttons)
                insertObject_inP_codeButtonsAtIndex(static_cast<CWButton*>(kept.get()), index);
            else
                insertObject_inP_codeButtonLinksAtIndex(static_cast<CWLink*>(kept.get()), index);
            return;
        }
        const CFIndex at = indexOfObject(buttons ? p_codeButtons() : p_codeButtonLinks(), kept.get());
        if (at == kCFNotFound) {
            assertionFailed("object != nil");
            return;
        }
        if (buttons)
            removeObjectFromP_codeButtonsAtIndex(NSUInteger(at));
        else
            removeObjectFromP_codeButtonLinksAtIndex(NSUInteger(at));
    });
}

// Brings the list to the wanted array by removes and inserts, so that each edit is observed and
// undone like any other.
void CodeWindowDocument_XB::replaceList(CFStringRef key, CFArrayRef wanted)
{
    const bool buttons = isButtonsKey(key);
    const auto current = [&] { return buttons ? p_codeButtons() : p_codeButtonLinks(); };
    const auto remove = [&](CFIndex at) {
        if (buttons)
            removeObjectFromP_codeButtonsAtIndex(NSUInteger(at));
        else
            removeObjectFromP_codeButtonLinksAtIndex(NSUInteger(at));
    };
    const auto insert = [&](const void* object, CFIndex at) {
        if (buttons)
            insertObject_inP_codeButtonsAtIndex(static_cast<CWButton*>(const_cast<void*>(object)), NSUInteger(at));
        else
            insertObject_inP_codeButtonLinksAtIndex(static_cast<CWLink*>(const_cast<void*>(object)), NSUInteger(at));
    };
    if (!(buttons ? mayEditButtons() : mayEditLinks()))
        return;
    for (CFIndex i = CFArrayGetCount(current()) - 1; i >= 0; --i) {
        if (indexOfObject(wanted, CFArrayGetValueAtIndex(current(), i)) == kCFNotFound)
            remove(i);
    }
    const CFIndex count = CFArrayGetCount(wanted);
    for (CFIndex i = 0; i < count; ++i) {
        const void* object = CFArrayGetValueAtIndex(wanted, i);
        if (i < CFArrayGetCount(current()) && CFArrayGetValueAtIndex(current(), i) == object)
            continue;
        const CFIndex at = indexOfObject(current(), object);
        // An object listed twice in the wanted array is taken once.
        if (at != kCFNotFound && at < i)
            continue;
        const CFRef<CFTypeRef> kept = CFRef<CFTypeRef>::retain(object);
        if (at != kCFNotFound)
            remove(at);
        insert(kept.get(), std::min(i, CFArrayGetCount(current())));
    }
}

void CodeWindowDocument_XB::setP_codeButtons(CFArrayRef buttons)
{
    for (CFIndex i = 0; i < CFArrayGetCount(buttons); ++i) {
        if (!dynamic_cast<const CWButton*>(static_cast<const NSObject*>(CFArrayGetValueAtIndex(buttons, i)))) {
            assertionFailed("[object isKindOfClass:[CWButton class]]");
            return;
        }
    }
    replaceList(kButtonsKey, buttons);
}

void CodeWindowDocument_XB::setP_codeButtonLinks(CFArrayRef links)
{
    for (CFIndex i = 0; i < CFArrayGetCount(links); ++i) {
        if (!dynamic_cast<const CWLink*>(static_cast<const NSObject*>(CFArrayGetValueAtIndex(links, i)))) {
            assertionFailed("[object isKindOfClass:[CWLink class]]");
            return;
        }
    }
    replaceList(kLinksKey, links);
}

CFArrayRef CodeWindowDocument_XB::f_codeButtonsWithIdentifier(CFStringRef identifier) const
{
    if (!identifier) {
        assertionFailed("identifier");
        return nullptr;
    }
    CFMutableArrayRef found = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (NSUInteger i = 0; i < countOfP_codeButtons(); ++i) {
        CWButton* button = objectInP_codeButtonsAtIndex(i);
        if (button->p_identifier() && CFEqual(button->p_identifier(), identifier))
            CFArrayAppendValue(found, button);
    }
    return found;
}

// ---------------------------------------------------------------- observing the buttons

void CodeWindowDocument_XB::startObservingButton(CWButton* button)
{
    for (const char* path : kUndoKeyPaths) {
        const auto key = CFRef<CFStringRef>::adopt(keyString(path));
        addObserver_forKeyPath_options_context(button, this, key.get(), NSKeyValueObservingOptionOld,
                                               &KVO_BUTTON_OR_LINK_MODIFIED_XB);
    }
    for (const char* path : kDirtyKeyPaths) {
        const auto key = CFRef<CFStringRef>::adopt(keyString(path));
        addObserver_forKeyPath_options_context(button, this, key.get(), 0, &KVO_DOCUMENT_DIRTY_XB);
    }
    XBCodeWindowButtonRenameAutoloader::sharedAutoloader().enableAutoloadingForButton_fromDocumentURL(button, fileURL());
}

void CodeWindowDocument_XB::stopObservingButton(CWButton* button)
{
    XBCodeWindowButtonRenameAutoloader::sharedAutoloader().disableAutoloadingForButton(button);
    for (auto path = kDirtyKeyPaths.rbegin(); path != kDirtyKeyPaths.rend(); ++path) {
        const auto key = CFRef<CFStringRef>::adopt(keyString(*path));
        removeObserver_forKeyPath_context(button, this, key.get(), &KVO_DOCUMENT_DIRTY_XB);
    }
    for (auto path = kUndoKeyPaths.rbegin(); path != kUndoKeyPaths.rend(); ++path) {
        const auto key = CFRef<CFStringRef>::adopt(keyString(*path));
        removeObserver_forKeyPath_context(button, this, key.get(), &KVO_BUTTON_OR_LINK_MODIFIED_XB);
    }
}

void CodeWindowDocument_XB::stopObservingAllButtons()
{
    for (NSUInteger i = 0; i < countOfP_codeButtons(); ++i)
        stopObservingButton(objectInP_codeButtonsAtIndex(i));
}

void CodeWindowDocument_XB::observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject* object,
                                                                           CFDictionaryRef change, void* context)
{
    auto* button = dynamic_cast<CWButton*>(object);
    if (!button)
        return;
    if (context == &KVO_BUTTON_OR_LINK_MODIFIED_XB) {
        NSUndoManager* manager = undoManager();
        if (manager && manager->isUndoRegistrationEnabled()) {
            CFTypeRef old = change ? CFDictionaryGetValue(change, NSKeyValueChangeOldKey) : nullptr;
            registerSetBack(button, keyPath, platform::kvc::isNil(old) ? nullptr : old);
        }
    } else if (context == &KVO_DOCUMENT_DIRTY_XB) {
        const std::string path = CFStringToUTF8(keyPath);
        if (path.ends_with("p_renames") && button->p_autoloadRenames())
            return;
        updateChangeCount(NSChangeDone);
    }
}

void CodeWindowDocument_XB::registerSetBack(CWButton* button, CFStringRef keyPath, CFTypeRef oldValue)
{
    const auto kept = CFRef<CWButton*>::retain(button);
    const auto old = CFRef<CFTypeRef>::retain(oldValue);
    const auto path = CFRef<CFStringRef>::retain(keyPath);
    undoManager()->registerUndoWithTarget_handler(button, [kept, old, path] {
        if (CFEqual(path.get(), kFrameKey)) {
            CGRect frame{};
            if (old && CFGetTypeID(old.get()) == CFDictionaryGetTypeID() &&
                CGRectMakeWithDictionaryRepresentation(static_cast<CFDictionaryRef>(old.get()), &frame))
                kept->setP_frame(frame);
        } else if (CFEqual(path.get(), kBackgroundImageKey)) {
            kept->setP_backgroundCGImage(static_cast<CGImageRef>(const_cast<void*>(old.get())));
        } else {
            setValue_forKeyPath(kept.get(), old.get(), path.get());
        }
    });
}

// ---------------------------------------------------------------- settings

void CodeWindowDocument_XB::setP_selectedButtons(NSIndexSet* indexes)
{
    NSKeyValueChangeScope change(this, CFSTR("p_selectedButtons"));
    m_selectedButtons = CFRef<NSIndexSet*>::retain(indexes);
}

void CodeWindowDocument_XB::setP_selectedButtonLinks(NSIndexSet* indexes)
{
    NSKeyValueChangeScope change(this, CFSTR("p_selectedButtonLinks"));
    m_selectedButtonLinks = CFRef<NSIndexSet*>::retain(indexes);
}

void CodeWindowDocument_XB::setP_rememberedWindowFrame(CGRect frame)
{
    m_rememberedWindowFrame = frame;
}

void CodeWindowDocument_XB::setP_windowOpacity(float opacity)
{
    NSKeyValueChangeScope change(this, CFSTR("p_windowOpacity"));
    m_windowOpacity = opacity;
}

void CodeWindowDocument_XB::setP_linkVisibilityMode(CWLinkVisibility mode)
{
    if (mode < 0 || mode >= CWLinkVisibility_Count) {
        assertionFailed("newMode >= 0 && newMode < CWLinkVisibility_Count");
        return;
    }
    if (mode == m_linkVisibilityMode)
        return;
    const CWLinkVisibility old = m_linkVisibilityMode;
    if (NSUndoManager* manager = undoManager())
        manager->registerUndoWithTarget_handler(this, [this, old] { setP_linkVisibilityMode(old); });
    NSKeyValueChangeScope change(this, CFSTR("p_linkVisibilityMode"));
    m_linkVisibilityMode = mode;
}

void CodeWindowDocument_XB::setP_defaultLeadTime(double seconds)
{
    seconds = std::max(seconds, 0.0);
    if (seconds == m_defaultLeadTime)
        return;
    {
        NSKeyValueChangeScope change(this, CFSTR("p_defaultLeadTime"));
        m_defaultLeadTime = seconds;
    }
    updateChangeCount(NSChangeDone);
}

void CodeWindowDocument_XB::setMergeInstancesDuringCoding(bool merge)
{
    if (merge == m_mergeInstancesDuringCoding)
        return;
    {
        NSKeyValueChangeScope change(this, CFSTR("mergeInstancesDuringCoding"));
        m_mergeInstancesDuringCoding = merge;
    }
    updateChangeCount(NSChangeDone);
}

void CodeWindowDocument_XB::setBackgroundColor(NSColor* color)
{
    if (color == m_backgroundColor.get() || (color && m_backgroundColor && color->isEqual(m_backgroundColor.get())))
        return;
    {
        NSKeyValueChangeScope change(this, CFSTR("backgroundColor"));
        m_backgroundColor = CFRef<NSColor*>::retain(color ? color : NSColor::whiteColor());
    }
    updateChangeCount(NSChangeDone);
}

void CodeWindowDocument_XB::setBackgroundImage(CGImageRef image)
{
    if (image == m_backgroundImage.get())
        return;
    {
        NSKeyValueChangeScope change(this, CFSTR("backgroundImage"));
        m_backgroundImage = CFRef<CGImageRef>::retain(image);
    }
    updateChangeCount(NSChangeDone);
}

void CodeWindowDocument_XB::setBackgroundImageFillType(CWImageFillType type)
{
    if (type == m_backgroundImageFillType)
        return;
    {
        NSKeyValueChangeScope change(this, CFSTR("backgroundImageFillType"));
        m_backgroundImageFillType = type;
    }
    updateChangeCount(NSChangeDone);
}

void CodeWindowDocument_XB::setShowIPadGuides(bool show)
{
    if (show == m_showIPadGuides)
        return;
    {
        NSKeyValueChangeScope change(this, CFSTR("showIPadGuides"));
        m_showIPadGuides = show;
    }
    updateChangeCount(NSChangeDone);
}

void CodeWindowDocument_XB::setScriptExecution(bool on)
{
    _scriptExecution = on;
}

void CodeWindowDocument_XB::setGainFocus(bool gain)
{
    _gainFocus = gain;
}

CodeWindowController_XB* CodeWindowDocument_XB::p_windowController() const
{
    const auto& controllers = windowControllers();
    const bool held = std::find(controllers.begin(), controllers.end(), static_cast<NSWindowController*>(m_windowController)) !=
                      controllers.end();
    return held ? m_windowController : nullptr;
}

void CodeWindowDocument_XB::setP_windowController(CodeWindowController_XB* controller)
{
    m_windowController = controller;
}

bool CodeWindowDocument_XB::isDocumentEdited() const
{
    return !m_isReadOnly && NSDocument::isDocumentEdited();
}

// ---------------------------------------------------------------- reading

namespace {

// "Failed to open file", with the reason after the file's name.
CFErrorRef cannotOpenError(CFURLRef url, CFStringRef why)
{
    const auto path = CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle) : nullptr);
    const auto named = path ? CFRef<CFStringRef>::adopt(FILE__Copy_Cannot_Open_Message(CFStringToUTF8(path.get()), why))
                            : CFRef<CFStringRef>::retain(why);
    return NSDocument::createError(KQTranslate(CFSTR("Failed to open file"), nullptr), named.get());
}

}  // namespace

bool CodeWindowDocument_XB::readFromURL_ofType_error(CFURLRef url, CFStringRef typeName, CFErrorRef* error)
{
    bool read = false;
    if (typeName && CFEqual(typeName, CODE_WINDOW_DOCUMENT_LEGACY_DATA_TYPE_XB)) {
        if (Code_Input_class__* legacy = OpenHiddenLegacyCodeWindow_XB(url, error)) {
            read = f_loadFromLegacyCodeWindow(legacy, error);
            DestroyLegacyCodeWindow_XB(legacy);
        }
    } else {
        const auto path = CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle) : nullptr);
        const std::string file = path ? CFStringToUTF8(path.get()) : std::string();
        platform::FileReadFailure failure = platform::FileReadFailure::missing;
        const auto data = CFRef<CFDataRef>::adopt(
            file.empty() ? nullptr : platform::createDataWithContentsOfFile(file, kDocumentMaxFileBytes, &failure,
                                                                                CWCodeWindowFileMayStartWith));
        if (data)
            read = readFromData_ofType_error(data.get(), typeName, error);
        else
            setError(error, NSDocument::createError(KQTranslate(CFSTR("Failed to open file"), nullptr),
                                                    CFRef<CFStringRef>::adopt(FILE__Copy_Cannot_Open_Message(file, failure)).get()));
    }
    if (NSUndoManager* manager = undoManager())
        manager->removeAllActions();
    if (read)
        m_scriptConsent = ScriptConsent::unasked;
    return read;
}

namespace {

bool anyButtonHoldsAScript(CFArrayRef buttons)
{
    for (CFIndex i = 0; buttons && i < CFArrayGetCount(buttons); ++i) {
        const auto* button = static_cast<const CWButton*>(CFArrayGetValueAtIndex(buttons, i));
        const std::u16string code = button->p_scriptData()->script_code();
        if (std::any_of(code.begin(), code.end(), [](char16_t c) { return c > u' '; }))
            return true;
    }
    return false;
}

}  // namespace

bool CodeWindowDocument_XB::scriptsMayRun() const
{
    return m_scriptConsent == ScriptConsent::given ||
           (m_scriptConsent == ScriptConsent::unasked && !anyButtonHoldsAScript(p_codeButtons()));
}

bool CodeWindowDocument_XB::askWhetherScriptsMayRun()
{
    if (m_scriptConsent == ScriptConsent::unasked && anyButtonHoldsAScript(p_codeButtons())) {
        const auto path = CFRef<CFStringRef>::adopt(fileURL() ? CFURLCopyFileSystemPath(fileURL(), kCFURLPOSIXPathStyle) : nullptr);
        platform::Alert alert;
        alert.messageText = CFStringToUTF8(KQTranslate(CFSTR("This code window holds scripts. Run them?"), nullptr));
        alert.informativeText = std::filesystem::path(CFStringToUTF8(path.get())).filename().string();
        alert.buttons = {CFStringToUTF8(KQTranslate(CFSTR("Run scripts"), nullptr)),
                         CFStringToUTF8(KQTranslate(CFSTR("Don't run"), nullptr))};
        m_scriptConsent = platform::prompts().runAlert(alert) == 0 ? ScriptConsent::given : ScriptConsent::refused;
    }
    return scriptsMayRun();
}

bool CodeWindowDocument_XB::readFromData_ofType_error(CFDataRef data, CFStringRef typeName, CFErrorRef* error)
{
    if (!typeName || !CFEqual(typeName, CODE_WINDOW_DOCUMENT_2_DATA_TYPE_XB)) {
        assertionFailed("[typeName isEqualToString:CODE_WINDOW_DOCUMENT_2_DATA_TYPE_XB]");
        return false;
    }
    if (!data) {
        assertionFailed("data != nil");
        return false;
    }
    const auto doc = CFRef<CWDocument*>::adopt(CWDocument::initWithData(data));
    if (!doc) {
        setError(error, cannotOpenError(fileURL(), KQTranslate(CFSTR("The file may be corrupt, or it may have been "
                                                                     "created by an incompatible version of the software."),
                                                               nullptr)));
        return false;
    }
    m_isReadOnly = false;
    m_fileDataOnLoad = {};
    loadFromDocument(doc.get());
    if (m_isReadOnly)
        m_fileDataOnLoad = CFRef<CFDataRef>::retain(data);
    return true;
}

bool CodeWindowDocument_XB::f_loadFromLegacyCodeWindow(const Code_Input_class__* window, CFErrorRef*)
{
    m_isReadOnly = false;
    m_fileDataOnLoad = {};
    if (!ImportLegacyCodeWindow_XB(this, window))
        return false;
    setFileType(CODE_WINDOW_DOCUMENT_2_DATA_TYPE_XB);
    setFileURL(nullptr);
    return true;
}

void CodeWindowDocument_XB::loadFromDocument(CWDocument* doc)
{
    if (!doc) {
        assertionFailed("doc");
        return;
    }
    stopObservingAllButtons();
    m_rememberedWindowFrame = doc->rememberedWindowFrame();
    m_linkVisibilityMode = doc->linkVisibility();
    m_windowOpacity = doc->windowOpacity();
    m_defaultLeadTime = doc->defaultLeadTime();
    m_isReadOnly = doc->isReadOnly();
    if (NSColor* color = CWCGColorToNSColor(doc->backgroundColor()))
        m_backgroundColor = CFRef<NSColor*>::retain(color);
    m_mergeInstancesDuringCoding = doc->mergeInstancesDuringCoding();
    m_backgroundImageFillType = doc->backgroundImageFillType();
    m_showIPadGuides = doc->showIPadGuides();
    m_backgroundImage = CFRef<CGImageRef>::retain(doc->backgroundImage());
    m_codeButtons = CFRef<CFMutableArrayRef>::adopt(createMutableCopyOrEmpty(doc->buttons()));
    m_codeButtonLinks = CFRef<CFMutableArrayRef>::adopt(createMutableCopyOrEmpty(doc->links()));
    for (NSUInteger i = 0; i < countOfP_codeButtons(); ++i)
        startObservingButton(objectInP_codeButtonsAtIndex(i));
}

// ---------------------------------------------------------------- writing

CWDocument* CodeWindowDocument_XB::createDocumentData() const
{
    CWDocument* doc = CWDocument::init();
    doc->setButtons(m_codeButtons.get());
    doc->setLinks(m_codeButtonLinks.get());
    doc->setRememberedWindowFrame(m_rememberedWindowFrame);
    doc->setWindowOpacity(m_windowOpacity);
    doc->setDefaultLeadTime(m_defaultLeadTime);
    doc->setLinkVisibility(m_linkVisibilityMode);
    doc->setIsReadOnly(m_isReadOnly || m_saveAsReadOnlyCopy);
    doc->setMergeInstancesDuringCoding(m_mergeInstancesDuringCoding);
    doc->setBackgroundImageFillType(m_backgroundImageFillType);
    doc->setShowIPadGuides(m_showIPadGuides);
    const auto color = CFRef<CGColorRef>::adopt(CWCGColorCreateFromNSColor(m_backgroundColor.get()));
    doc->setBackgroundColor(color.get());
    doc->setBackgroundImage(m_backgroundImage.get());
    return doc;
}

CFDataRef CodeWindowDocument_XB::dataOfType_error(CFStringRef typeName, CFErrorRef* error)
{
    if (!typeName || !CFEqual(typeName, CODE_WINDOW_DOCUMENT_2_DATA_TYPE_XB)) {
        assertionFailed("[typeName isEqualToString:CODE_WINDOW_DOCUMENT_2_DATA_TYPE_XB]");
        setError(error, createError(KQTranslate(CFSTR("The document could not be saved."), nullptr), nullptr));
        return nullptr;
    }
    if (m_isReadOnly && m_fileDataOnLoad)
        return static_cast<CFDataRef>(CFRetain(m_fileDataOnLoad.get()));
    // The frame of the window, which a document without one keeps from its file.
    for (NSWindowController* controller : windowControllers()) {
        if (controller->isWindowLoaded()) {
            m_rememberedWindowFrame = controller->window()->frame();
            break;
        }
    }
    const auto doc = CFRef<CWDocument*>::adopt(createDocumentData());
    CFDataRef data = doc->saveToData();
    if (!data)
        setError(error, createError(KQTranslate(CFSTR("The document could not be saved."), nullptr), nullptr));
    return data;
}

bool CodeWindowDocument_XB::prepareSavePanel(platform::SavePanelRequest& request)
{
    m_savePanelAccessoryView = CFRef<CodeWindowSavePanelAccessoryViewController_XB*>::adopt(
        new CodeWindowSavePanelAccessoryViewController_XB);
    m_savePanelAccessoryView->setP_isAlreadyReadOnly(m_isReadOnly);
    m_savePanelAccessoryView->setP_saveAsReadOnly(m_isReadOnly);
    request.requiredExtension = CFStringToUTF8(p_version(NSApplication::sharedApplication())->p_codeWindow2FileExtension());
    m_savePanelAccessoryView->addToSavePanel(request);
    return true;
}

void CodeWindowDocument_XB::savePanelDidAnswer(const platform::SavePanelAnswer& answer)
{
    if (m_savePanelAccessoryView)
        m_savePanelAccessoryView->takeAnswer(answer);
}

bool CodeWindowDocument_XB::saveToURL_ofType_forSaveOperation(CFURLRef url, CFStringRef typeName,
                                                              NSSaveOperationType operation)
{
    m_saveAsReadOnlyCopy = m_savePanelAccessoryView && m_savePanelAccessoryView->p_saveAsReadOnly();
    m_savePanelAccessoryView = {};
    // A writable document writes its read-only copy as a copy: it stays at its own file, with its
    // changes still to be saved there.
    if (m_saveAsReadOnlyCopy && !m_isReadOnly)
        operation = NSSaveToOperation;
    const bool saved = NSDocument::saveToURL_ofType_forSaveOperation(url, typeName, operation);
    m_saveAsReadOnlyCopy = false;
    return saved;
}

void CodeWindowDocument_XB::makeWindowControllers()
{
    const auto controller = CFRef<CodeWindowController_XB*>::adopt(new CodeWindowController_XB);
    controller->setShouldCloseDocument(true);
    setP_windowController(controller.get());
    addWindowController(controller.get());
}
