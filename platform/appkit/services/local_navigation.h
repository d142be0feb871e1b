// Remembered panel folders: a panel given a user-defaults key starts in the folder last stored
// under that key, and its folder is stored there again when it has closed; the folder shared by the
// panels without a key of their own stays as it was before the panel opened. Main thread.
#pragma once

#include "platform/appkit/controls/prompt.h"
#include "platform/cf/string.h"

#include <string>

// The keys: the platform's own key of the last folder of any panel, where that folder is kept while
// a panel with a key of its own shows, the general file panels and movie exports, the code report
// exports, and the Synergy import's source and output folders.
extern const CFStringRef KQSavePanelNavLastRootDirectory;
extern const CFStringRef KQGlobalNavigationLastRootDirectory;
extern const CFStringRef KQLocalNavigationLocation1Key;
extern const CFStringRef KQLocalNavigationLocationReportKey;
extern const CFStringRef KQLocalNavigationLocationSynergyKey;
extern const CFStringRef KQLocalNavigationLocationSynergyOutputKey;

namespace platform {

// Points the panel at the folder remembered under the key when that folder still exists;
// otherwise the panel keeps the folder it had.
void kq_useLocalNavigationWithKey(SavePanelRequest& panel, CFStringRef key);
void kq_useLocalNavigationWithKey(OpenPanelRequest& panel, CFStringRef key);

// The folder the closed panel showed; "" when it reported none.
std::string kq_directoryPath(const SavePanelAnswer& panel);
std::string kq_directoryPath(const OpenPanelAnswer& panel);

// Stores the closed panel's folder under the key, whatever its button; a panel without a folder
// leaves the remembered one.
void kq_setLocalNavigationWithKey(const SavePanelAnswer& panel, CFStringRef key);
void kq_setLocalNavigationWithKey(const OpenPanelAnswer& panel, CFStringRef key);

// Stores the folder under the key unless the path stored there still names an item: a key's first
// folder, which never replaces one the user chose.
void kq_setDefaultURL_forKey(const std::string& folder, CFStringRef key);

}  // namespace platform
