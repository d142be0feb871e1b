#include "codewindow/mass_rename.h"

#include "scripting/script_manager.h"
#include "codewindow/button_rename_autoloader.h"
#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "core/files/well_known_folders.h"
#include "importers/shared/csv_file.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "ui/cocoa_translation.h"
#include "ui/controls/default_button.h"
#include "ui/layout_constraints.h"
#include "ui/preferences/preference_store.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr CFTypeID kSettingsTypeID = 0x4D524E53;   // 'MRNS'
constexpr CFTypeID kSheetTypeID = 0x4D524E57;      // 'MRNW'
const CFStringRef kLastGroupKey = CFSTR("codeWindow.massRenameSheet.lastRenameGroup");
constexpr const char* kSettingsFileNames[] = {"batch_rename.csv", "mass_rename_buttons.csv", "names.csv"};
constexpr CGFloat kWidth = 420;
constexpr CGFloat kHeight = 300;
constexpr CGFloat kLeft = 20;
constexpr CGFloat kGap = 6;   // between the group label and its pop-up, and between the buttons

CFRef<XBCodeWindowMassRenameSettings*>& keptSettings()
{
    static CFRef<XBCodeWindowMassRenameSettings*> kept;
    return kept;
}

std::string cellOf(CFArrayRef row, CFIndex index)
{
    if (!row || index >= CFArrayGetCount(row))
        return {};
    const auto value = static_cast<CFStringRef>(CFArrayGetValueAtIndex(row, index));
    return value && CFGetTypeID(value) == CFStringGetTypeID() ? CFStringToUTF8(value) : std::string();
}

CFStringRef translated(const char* english)
{
    return KQTranslate(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english)).get(), nullptr);
}

}  // namespace

// ---- Settings ----

CFTypeID XBCodeWindowMassRenameSettings::typeID() const
{
    return kSettingsTypeID;
}

XBCodeWindowMassRenameSettings* XBCodeWindowMassRenameSettings::defaultSettings()
{
    if (keptSettings())
        return keptSettings().get();
    NSString* folder = FILE__Get_path_to_QuillMatch_USER_Documents_SubFolder__1103(CFSTR("code_window"));
    if (!folder)
        return nullptr;
    for (const char* name : kSettingsFileNames) {
        const std::filesystem::path path = std::filesystem::path(CFStringToUTF8(folder)) / name;
        std::error_code error;
        if (!std::filesystem::exists(path, error))
            continue;
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.string()));
        const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
        keptSettings() = CFRef<XBCodeWindowMassRenameSettings*>::adopt(initWithCSVFileURL(url.get()));
        return keptSettings().get();
    }
    return nullptr;
}

void XBCodeWindowMassRenameSettings::reloadDefaultSettings()
{
    keptSettings() = CFRef<XBCodeWindowMassRenameSettings*>();
}

XBCodeWindowMassRenameSettings* XBCodeWindowMassRenameSettings::initWithCSVFileURL(CFURLRef url)
{
    if (!url) {
        core::cocoa::assertionFailed("url");
        return nullptr;
    }
    const auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    const auto text = CFRef<CFStringRef>::adopt(path ? XBNewTextOfFile(CFStringToUTF8(path.get())) : nullptr);
    return text ? initWithCSVText(text.get()) : nullptr;
}

XBCodeWindowMassRenameSettings* XBCodeWindowMassRenameSettings::initWithCSVText(CFStringRef text)
{
    const auto csv = CFRef<CSVFile_XB*>::adopt(CSVFile_XB::init());
    if (!csv->f_loadFromStringRepresentation_hasHeadings(text, true)) {
        core::cocoa::assertionFailed("[csv f_loadFromStringRepresentation:text hasHeadings:YES]");
        return nullptr;
    }
    auto* settings = new XBCodeWindowMassRenameSettings;
    CFArrayRef headings = csv->p_headings();
    const CFIndex headingCount = headings ? CFArrayGetCount(headings) : 0;
    for (CFIndex column = 1; column < headingCount; ++column)
        settings->m_headings.push_back(cellOf(headings, column));
    for (const void* value : csv->p_rows()->values()) {
        const auto row = static_cast<CFArrayRef>(value);
        const std::string identifier = cellOf(row, 0);
        if (identifier.empty())
            continue;
        std::map<std::string, std::string> names;
        const CFIndex last = std::min(CFArrayGetCount(row), headingCount);
        for (CFIndex column = 1; column < last; ++column) {
            const std::string heading = cellOf(headings, column);
            const std::string name = cellOf(row, column);
            if (!heading.empty() && !name.empty())
                names[heading] = name;
        }
        if (!names.empty())
            settings->m_newNamesByHeadingById[identifier] = std::move(names);
    }
    return settings;
}

std::string XBCodeWindowMassRenameSettings::getNewNameForButtonId_groupHeading(const std::string& identifier,
                                                                              const std::string& heading) const
{
    if (std::find(m_headings.begin(), m_headings.end(), heading) == m_headings.end()) {
        core::cocoa::assertionFailed("[m_headings containsObject:heading]");
        return {};
    }
    const auto names = allNewNamesByGroupHeadingForButtonId(identifier);
    const auto found = names.find(heading);
    return found == names.end() ? std::string() : found->second;
}

std::map<std::string, std::string> XBCodeWindowMassRenameSettings::allNewNamesByGroupHeadingForButtonId(
    const std::string& identifier) const
{
    const auto found = m_newNamesByHeadingById.find(identifier);
    return found == m_newNamesByHeadingById.end() ? std::map<std::string, std::string>() : found->second;
}

// ---- The sheet ----

XBCodeWindowButtonRenameSheetController* XBCodeWindowButtonRenameSheetController::initWithCodeButtons(CFArrayRef buttons)
{
    if (!buttons || CFArrayGetCount(buttons) == 0) {
        core::cocoa::assertionFailed("[codeButtons count] > 0");
        return nullptr;
    }
    auto* controller = new XBCodeWindowButtonRenameSheetController;
    controller->initWithWindow(nullptr);
    controller->m_codeButtons = CFRef<CFArrayRef>::adopt(CFArrayCreateCopy(nullptr, buttons));
    const std::vector<std::string> groups = _allRenameGroups();
    const CFStringRef last = static_cast<CFStringRef>(NSUserDefaults::standardUserDefaults()->objectForKey(kLastGroupKey));
    const std::string remembered = last && CFGetTypeID(last) == CFStringGetTypeID() ? CFStringToUTF8(last) : "";
    if (std::find(groups.begin(), groups.end(), remembered) != groups.end())
        controller->m_renameGroup = remembered;
    else if (!groups.empty())
        controller->m_renameGroup = groups.back();
    return controller;
}

CFTypeID XBCodeWindowButtonRenameSheetController::typeID() const
{
    return kSheetTypeID;
}

std::vector<std::string> XBCodeWindowButtonRenameSheetController::_allRenameGroups()
{
    XBCodeWindowMassRenameSettings* settings = XBCodeWindowMassRenameSettings::defaultSettings();
    std::vector<std::string> groups = settings ? settings->groupHeadings() : std::vector<std::string>();
    std::sort(groups.begin(), groups.end());
    return groups;
}

void XBCodeWindowButtonRenameSheetController::set_renameGroup(const std::string& group)
{
    m_renameGroup = group;
    prv_showRenames();
}

std::vector<XBCodeWindowButtonRenameSheetController::Rename> XBCodeWindowButtonRenameSheetController::_allExpectedRenames() const
{
    std::vector<Rename> renames;
    XBCodeWindowMassRenameSettings* settings = XBCodeWindowMassRenameSettings::defaultSettings();
    if (m_renameGroup.empty() || !settings)
        return renames;
    for (const void* value : m_codeButtons->values()) {
        auto* button = static_cast<CWButton*>(const_cast<void*>(value));
        const std::string identifier = CFStringToUTF8(button->p_identifier());
        const std::string newName = settings->getNewNameForButtonId_groupHeading(identifier, m_renameGroup);
        if (!newName.empty())
            renames.push_back({identifier, CFRef<CWButton*>::retain(button), CFStringToUTF8(button->p_primaryName()), newName});
    }
    std::stable_sort(renames.begin(), renames.end(),
                     [](const Rename& a, const Rename& b) { return a.identifier > b.identifier; });
    return renames;
}

void XBCodeWindowButtonRenameSheetController::loadWindow()
{
    auto* sheet = new KQReturnPressesDefaultButton<NSWindow>(NSMakeRect(0, 0, kWidth, kHeight),
                                                             NSWindowStyleMaskTitled);
    sheet->setReleasedWhenClosed(false);
    sheet->setTitle(translated("Batch Rename"));
    auto* content = new NSView(NSMakeRect(0, 0, kWidth, kHeight));
    NSWindow_setContentView(sheet, content);
    content->release();

    auto* label = NSTextField::labelWithString(translated("Rename group:"));
    label->setFrame(NSMakeRect(kLeft, kHeight - 44 + 3, 110, 20));
    content->addSubview(label);
    m_v_groupControl = new NSPopUpButton(NSMakeRect(kLeft + 110 + kGap, kHeight - 44, 200, 24), false);
    for (const std::string& group : _allRenameGroups())
        m_v_groupControl->addItemWithTitle(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(group)).get());
    m_v_groupControl->setTarget(this);
    m_v_groupControl->setAction(CFSTR("groupChanged:"));
    content->addSubview(m_v_groupControl);
    m_v_groupControl->release();

    m_v_renamesField = new NSTextField(NSMakeRect(kLeft, 56, kWidth - 2 * kLeft, kHeight - 110));
    m_v_renamesField->setEditable(false);
    content->addSubview(m_v_renamesField);
    m_v_renamesField->release();

    const auto addButton = [&](const char* title, const char* action, CGFloat x) {
        auto* button = new NSButton(NSMakeRect(x, 14, 90, 28));
        button->setTitle(translated(title));
        button->setTarget(this);
        button->setAction(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(action)).get());
        content->addSubview(button);
        button->release();
        return button;
    };
    NSButton* cancel = addButton("Cancel", "cancel:", kWidth - kLeft - 180 - kGap);
    NSButton* rename = addButton("Rename", "rename:", kWidth - kLeft - 90);
    rename->setKeyEquivalent(CFSTR("\r"));

    setWindow(sheet);
    sheet->release();
    XBTranslate2(sheet, true, true);
    XBConstrain().leftOf(m_v_groupControl).toRightOf(label).plus(kGap).byAdjustingSize().ignoreInsets().apply();
    XBConstrain().rightOf(rename).toValue(static_cast<float>(content->frame().size.width - kLeft)).ignoreInsets().apply();
    XBConstrain().rightOf(cancel).toLeftOf(rename).minus(kGap).ignoreInsets().apply();
    prv_showRenames();
}

void XBCodeWindowButtonRenameSheetController::prv_showRenames()
{
    if (!m_v_groupControl)
        return;
    m_v_groupControl->selectItemWithTitle(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(m_renameGroup)).get());
    std::string shown;
    for (const Rename& entry : _allExpectedRenames())
        shown += entry.identifier + ":  " + entry.currentName + "  \u2192  " + entry.newName + "\n";
    m_v_renamesField->setStringValue(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(shown)).get());
}

void XBCodeWindowButtonRenameSheetController::runModalForWindow(NSWindow* window)
{
    if (!NSWindow::isLive(window))
        return;
    retain();   // until the sheet ends
    m_parent = window;
    NSWindow* sheet = this->window();
    window->beginSheet(sheet);
    sheet->setLevel(NSFloatingWindowLevel);
}

void XBCodeWindowButtonRenameSheetController::cancel(NSObject*)
{
    prv_endSheet();
}

void XBCodeWindowButtonRenameSheetController::rename(NSObject*)
{
    for (const Rename& entry : _allExpectedRenames())
        entry.button->setP_primaryName(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(entry.newName)).get());
    if (!Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Scripts"), CFSTR("manuallyExecute")))
        script_controller_WX::sharedManager().execute_scripts();
    prv_endSheet();
}

void XBCodeWindowButtonRenameSheetController::prv_endSheet()
{
    if (!m_renameGroup.empty())
        NSUserDefaults::standardUserDefaults()->setObject_forKey(
            CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(m_renameGroup)).get(), kLastGroupKey);
    NSWindow* sheet = window();
    if (NSWindow::isLive(m_parent))
        m_parent->endSheet(sheet);
    sheet->orderOut();
    if (m_parent) {
        m_parent = nullptr;
        CFAutorelease(this);
    }
}

bool XBCodeWindowButtonRenameSheetController::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    const std::string name = CFStringToUTF8(action);
    if (name == "cancel:")
        cancel(sender);
    else if (name == "rename:")
        rename(sender);
    else if (name == "groupChanged:")
        set_renameGroup(CFStringToUTF8(m_v_groupControl->titleOfSelectedItem()));
    else
        return NSWindowController::tryToPerform_with(action, sender);
    return true;
}
