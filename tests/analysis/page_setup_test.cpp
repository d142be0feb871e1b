// Page setup: the format accepted in the dialog lasts in the preferences folder and is the paper of
// every later print session; a cancelled dialog or a damaged file leaves the earlier format.
#include "platform/appkit/printing.h"
#include "platform/cf/cf.h"
#include "platform/toolbox/memory.h"
#include "spreadsheet/printing.h"
#include "ui/preferences/preferences_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

const CFStringRef kPageFormatFile = CFSTR("GZ Prefs Printing");

// The paper of a new session given the stored format: width and height in points.
std::pair<double, double> storedPaper()
{
    PMPrintSession session = nullptr;
    EXPECT_EQ(PMCreateSession(&session), kPMNoError);
    Get_PageFormat_for_Printing(session);
    PMRect paper{};
    std::ignore = PMGetAdjustedPaperRect(session, &paper);
    std::ignore = PMRelease(session);
    return {paper.right - paper.left, paper.bottom - paper.top};
}

void pageSetup(double width, double height, bool landscape, bool accept)
{
    platform::setPageSetupDialog([=](platform::PageSetupChoice& choice) {
        choice = {width, height, landscape};
        return accept;
    });
    DoMenu_Page_Setup();
    platform::setPageSetupDialog([](platform::PageSetupChoice&) { return false; });
}

class PageSetup : public testing::Test {
protected:
    ~PageSetup() override { std::filesystem::remove(APPLICATION_PREFERENCES___Path_for_Name(kPageFormatFile)); }
};

TEST_F(PageSetup, TheAcceptedFormatIsThePaperOfLaterSessionsAndACancelKeepsIt)
{
    pageSetup(420, 595, true, true);
    auto [width, height] = storedPaper();
    EXPECT_NEAR(width, 595, 1);
    EXPECT_NEAR(height, 420, 1);

    pageSetup(612, 792, false, false);
    std::tie(width, height) = storedPaper();
    EXPECT_NEAR(width, 595, 1) << "a cancelled dialog stores nothing";

    pageSetup(612, 792, false, true);
    std::tie(width, height) = storedPaper();
    EXPECT_NEAR(width, 612, 1);
    EXPECT_NEAR(height, 792, 1);
}

TEST_F(PageSetup, ADamagedOrMissingFileLeavesThePrintersDefault)
{
    const auto [defaultWidth, defaultHeight] = storedPaper();
    for (const std::string bytes : {std::string("not a property list"),
                                    std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>paperWidth</key>"
                                                "<real>-5</real></dict></plist>")}) {
        Handle block = NewHandle(static_cast<Size>(bytes.size()));
        std::memcpy(*block, bytes.data(), bytes.size());
        Save_Handle_data_and_Handle_Size_in_Preferences_as(kPageFormatFile, block, 0);
        DisposeHandle(block);
        PMPrintSession session = nullptr;
        EXPECT_EQ(PMCreateSession(&session), noErr);
        EXPECT_EQ(Get_PageFormat_for_Printing(session), -1) << bytes;
        std::ignore = PMRelease(session);
        const auto [width, height] = storedPaper();
        EXPECT_EQ(width, defaultWidth) << bytes;
        EXPECT_EQ(height, defaultHeight) << bytes;
    }
}

}  // namespace
