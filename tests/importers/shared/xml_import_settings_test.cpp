// The merge switches of the XML imports and the "Merge instances" box of the XML import panel.
#include "importers/shared/xml_import_settings.h"

#include "platform/appkit/services/user_defaults.h"
#include "support/environment.h"
#include "timeline/documents/edit_list_commands.h"

#include <gtest/gtest.h>

TEST(XMLImportSettings, SwitchesAreOnUntilSetAndThePanelBoxStoresEvenWhenCancelled)
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->removeObjectForKey(CFSTR("XML_IMPORTS__merge_instances"));
    defaults->removeObjectForKey(CFSTR("XML_NHL_IMPORTS__merge_instances"));
    EXPECT_EQ(XML_IMPORT__merge_instances__Get_FLAG(), 1);
    EXPECT_EQ(XML_NHL_IMPORT__merge_instances__Get_FLAG(), 1);
    ASSERT_EQ(XML_Import_Accessory_View().size(), 1u);
    EXPECT_EQ(XML_Import_Accessory_View()[0].choice, 1);
    XML_NHL_IMPORT__merge_instances__Set_FLAG(0);
    EXPECT_EQ(XML_NHL_IMPORT__merge_instances__Get_FLAG(), 0);

    platform::AccessoryView off = XML_Import_Accessory_View();
    off[0].choice = 0;
    testsupport::scriptedPrompts().reset();
    testsupport::scriptedPrompts().queueOpenPanelAnswer({false, "", off, ""});
    XML__DoMenu_Import_file_to_TL();
    ASSERT_EQ(testsupport::scriptedPrompts().shownOpenPanels().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shownOpenPanels()[0].request.accessory.at(0).label, "Merge instances");
    EXPECT_EQ(XML_IMPORT__merge_instances__Get_FLAG(), 0) << "a cancelled panel stores the box";
    EXPECT_EQ(XML_Import_Accessory_View()[0].choice, 0);
    defaults->removeObjectForKey(CFSTR("XML_IMPORTS__merge_instances"));
    defaults->removeObjectForKey(CFSTR("XML_NHL_IMPORTS__merge_instances"));
}
