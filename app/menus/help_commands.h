// The Help menu's commands that lead out of the program: the manual (a document opened by the
// desktop's program for it, a web browser for the user guide), the support web page and the
// remote-support service (opened in the desktop's web browser). Their places are settings of this
// installation in the user defaults: "KQManualPath" (default: the user guide among the program's
// resources, manual/index.html), "KQSupportWebsite" and "KQRemoteSupportWebsite" (the sites' base
// addresses, none by default). A place that is missing or unset, and a manual the desktop cannot
// open, are told to the user. Also the helper programs kept among the bundle's resources. Main
// thread.
#pragma once

#include "platform/cf/string.h"

#include <string>

// The manual's path as set (or its default).
std::string Manual_Path();
void Open_Manual();
// The support page: the site's base address followed by "/support/quillmatch".
void openSupportWebsite();
// The start page ("/") of the remote-support service.
void openRemoteSupportSession();
// Opens the file of that name in the bundle's resources folder with the desktop, nothing said when
// it is missing, and writes the analytics line of the code-mirroring helper. Returns 0.
SInt32 HELPER__Launch_App_in_resource_folder(CFStringRef name);
