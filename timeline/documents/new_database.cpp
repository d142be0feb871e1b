// New empty databases.
#include "timeline/documents/new_database.h"

#include "core/text/translation.h"
#include "core/window_services.h"
#include "moviemaking/making/database_extras.h"
#include "timeline/documents/empty_package.h"
#include "ui/windows/screen_updates.h"

namespace {

constexpr long kReferenceDatabase = 1;
constexpr SInt32 kScreenUpdateNests = 100;

}  // namespace

SInt32 DATABASE__Create_New_Empty_Data_Base__v2_1105(long kind)
{
    const bool reference = kind == kReferenceDatabase;
    const auto name = CFRef<CFStringRef>::adopt(
        TRANSLATE_v2__MESSAGE(reference ? CFSTR("Reference database") : CFSTR("Database")));
    WindowRef window = nullptr;
    const auto package = CFRef<CFURLRef>::adopt(
        PACKAGE__Create_Empty_package_on_Disk_1009(name.get(), window, 0, reference ? CFSTR("Refpg") : nullptr));
    KQdatabaseExtras::sharedObject().setLastDataBaseNSURLCreated(package.get());
    Disable_Screen_Updates(kScreenUpdateNests);
    if (window)
        WINDOW__Close_Dispose_Window(window);
    Enable_Screen_Updates(kScreenUpdateNests);
    return 0;
}

SInt32 DATABASE__Create_New_Empty_Data_Base(long kind)
{
    return DATABASE__Create_New_Empty_Data_Base__v2_1105(kind);
}
