// The importers of File > Import, one entry each: the English title of its menu item, where the
// item sits, what choosing it runs and the name its finished import is logged under. The Import
// menus are built from these entries and the command dispatcher runs them. Main thread only.
#pragma once

#include "platform/cf/types.h"

#include <span>

// Where an importer's item sits.
enum class ImporterGroup {
    other,    // the "Other" submenu of "Import"
    import,   // "Import" itself, after the transcriber items
};

struct ImporterEntry {
    const char* title;                   // the English menu title
    ImporterGroup group;
    void (*run)();
    const char* analyticsName;           // the function logged under "import" when it finishes; null: none
    SInt32 commandRow;                   // its row of the command table, which runs in row order
    const char* commandItem = nullptr;   // the row's item where its capitals differ from the title
    bool (*offered)() = nullptr;         // the item is shown only while this answers true; null: always
    bool titleIsText = false;            // translated as a text, not remembered as a menu title
    bool onlyFromItsMenu = false;        // the row also names the menu: another menu has the title too
};

// The group's menu title: "Other" or "Import".
const char* importerGroupMenu(ImporterGroup group);

// Every importer, in menu order within each group.
std::span<const ImporterEntry> importerEntries();
