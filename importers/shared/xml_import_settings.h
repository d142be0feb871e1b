// The merge switches of the XML imports, kept in the user defaults ("XML_IMPORTS__merge_instances"
// and "XML_NHL_IMPORTS__merge_instances", both on while absent), and the "Merge instances" box that
// the XML import's open panel shows below its files. Main thread only.
#pragma once

#include "platform/appkit/controls/prompt.h"
#include "platform/cf/types.h"

// 1 when the key is absent, else its integer value.
SInt32 XML_IMPORT__merge_instances__Get_FLAG();
SInt32 XML_NHL_IMPORT__merge_instances__Get_FLAG();
void XML_NHL_IMPORT__merge_instances__Set_FLAG(SInt32 value);

// The accessory: one check box, "Merge instances", set from the switch.
platform::AccessoryView XML_Import_Accessory_View();
// Stores the box of the answered accessory (after OK and Cancel alike): 1 when on, else 0.
void XML_Import_Accessory_Store(const platform::AccessoryView& answered);
