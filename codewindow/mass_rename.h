// Mass rename of the buttons of a code window from a settings file: "batch_rename.csv",
// "mass_rename_buttons.csv" or "names.csv" (the first that exists) in the "code_window" folder of
// the user data folder. Its heading row names the rename groups (after the first cell); each data
// row gives, for the button identifier in its first cell, the new name in each group. The sheet
// offers the groups, shows the buttons the chosen group renames with their present and new names,
// and renames them on Rename. Main thread only.
#pragma once

#include "codewindow/code_button.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/views/window_controller.h"

#include <map>
#include <string>
#include <vector>

class XBCodeWindowMassRenameSettings : public NSObject {
public:
    // The settings of the settings file, read once and kept; null (nothing kept) when there is no
    // file or it cannot be read. Not owned by the caller.
    static XBCodeWindowMassRenameSettings* defaultSettings();
    // The next defaultSettings reads the file again.
    static void reloadDefaultSettings();
    // The settings of the file (the caller releases them); null (reported) when it cannot be read.
    static XBCodeWindowMassRenameSettings* initWithCSVFileURL(CFURLRef url);
    // The same from CSV text with its heading row; null (reported) for null text.
    static XBCodeWindowMassRenameSettings* initWithCSVText(CFStringRef text);
    CFTypeID typeID() const override;

    const std::vector<std::string>& groupHeadings() const { return m_headings; }
    // The new name; empty when none. A heading that is not a group heading is reported.
    std::string getNewNameForButtonId_groupHeading(const std::string& identifier, const std::string& heading) const;
    // Heading to new name; empty when the identifier has none.
    std::map<std::string, std::string> allNewNamesByGroupHeadingForButtonId(const std::string& identifier) const;

private:
    XBCodeWindowMassRenameSettings() = default;

    std::map<std::string, std::map<std::string, std::string>> m_newNamesByHeadingById;
    std::vector<std::string> m_headings;
};

class XBCodeWindowButtonRenameSheetController : public NSWindowController {
public:
    struct Rename {
        std::string identifier;
        CFRef<CWButton*> button;
        std::string currentName;
        std::string newName;
    };

    // The creator holds one reference; null (reported) for no buttons.
    static XBCodeWindowButtonRenameSheetController* initWithCodeButtons(CFArrayRef buttons);
    CFTypeID typeID() const override;

    // The groups of the default settings, sorted; empty without settings.
    static std::vector<std::string> _allRenameGroups();
    // The chosen group; empty when none.
    const std::string& _renameGroup() const { return m_renameGroup; }
    void set_renameGroup(const std::string& group);
    // The renames of the chosen group, by identifier descending.
    std::vector<Rename> _allExpectedRenames() const;

    void loadWindow() override;
    // Shows the sheet on the window; the controller keeps itself until the sheet ends.
    void runModalForWindow(NSWindow* window);
    void cancel(NSObject* sender);
    // Renames, runs the scripts (unless they run by hand only) and ends the sheet.
    void rename(NSObject* sender);
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    NSPopUpButton* groupControl() const { return m_v_groupControl; }
    NSTextField* renamesField() const { return m_v_renamesField; }

private:
    XBCodeWindowButtonRenameSheetController() = default;
    void prv_showRenames();
    void prv_endSheet();

    std::string m_renameGroup;
    CFRef<CFArrayRef> m_codeButtons;
    NSWindow* m_parent = nullptr;
    NSPopUpButton* m_v_groupControl = nullptr;
    NSTextField* m_v_renamesField = nullptr;
};
