// Projects of the owner service's analysis application, Analysis > Lookout: "New Project" hands the
// front timeline's package to the application, "Open Project..." a project the analyst chooses
// ("fenwyproj"), each as a link of the application's URL scheme, opened by the application that the
// desktop names for the scheme, else the owner service's web page (the "KQFenwyWebsite" setting).
// With the link goes a new live import folder in the Application Support folder, which the live XML
// import then watches. Main thread.
#pragma once

#include "platform/appkit/responder.h"

#include <string>

// The link's values are percent-escaped whole (only letters, digits, "-._~" and "/" stay), so that
// a path holding "&", "=", "?" or "#" stays one value.
enum class KQLookoutLink { newProject, openProject };
std::string KQLookoutProjectLink(KQLookoutLink kind, const std::string& path, const std::string& liveImportFolder);

// Makes "fenwy-lookout/autoImport/<a new UUID>" in the folder, with the folders between: its path,
// "" when it could not be made.
std::string KQLookoutCreateLiveImportFolder(const std::string& applicationSupport);

// The two menu actions (newFenwyLookoutProject:, openFenwyLookoutProject:).
void KQNewFenwyLookoutProject(NSObject* sender);
void KQOpenFenwyLookoutProject(NSObject* sender);
