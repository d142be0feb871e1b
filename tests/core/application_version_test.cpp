// The program's version as a number, from the bundle's short version string.
#include "core/application_version.h"

#include "tests/ui/translation_support.h"

#include <gtest/gtest.h>

using namespace translation_test;

TEST(ApplicationVersion, MajorMinorPatchOfTheShortVersionString)
{
    struct Case {
        const char* version;
        SInt64 number;
    };
    const Case cases[] = {
        {"1.2.3", 1'002'003}, {"2.10", 2'010'000}, {"7", 7'000'000}, {"1.x.3", 1'000'003},
        {"4.5.6.7", 4'005'006}, {"", 0}, {"1..9", 1'000'009},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        ResourceFolder folder;
        folder.writeTable("InfoPlist.plist", {{"CFBundleShortVersionString", c.version}});
        BundleScope scope(folder.path());
        EXPECT_EQ(NSApp__Get_Application_version(), c.number);
    }
    ResourceFolder without;
    BundleScope scope(without.path());
    EXPECT_EQ(NSApp__Get_Application_version(), 0);
}

TEST(ApplicationVersion, TheProgramHasAVersion)
{
    BundleScope scope(sourceResources());
    EXPECT_EQ(NSApp__Get_Application_version(), 1'000'000);
}
