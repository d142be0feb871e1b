// Edit lists written on request while a capture runs and when it completes: capture asks, after a
// movie part or a view change, for the XML (and, when the "Edit_list" preferences enable it, the
// tab-separated) edit list of its timeline to be written into the timeline's folder, or into the
// folder the preferences name, or, at completion, beside the package. Requests run later on the
// main queue; unforced ones at most every 5 seconds. Main thread.
#pragma once

#include "platform/cf/base.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <string>

// Posts the request for the timeline of the window: "Write XML edit list <Timeline_ID>id
// </Timeline_ID>", then " <FORCE>1</FORCE>" when forced and
// " <SAVE_BESIDE_PACKAGE_IF_REQUIRED>1</SAVE_BESIDE_PACKAGE_IF_REQUIRED>" when asked to save beside
// the package. Nothing for a window without a timeline. 0.
SInt32 Create_QmEV_Event__Send_message_to_EXPORT_XML_Edit_List(WindowRef window, SInt32 force, SInt32 besidePackage);

// Handles a request: writes the lists that the "Edit_list" preferences enable for the timeline of
// that unique id. An unforced request within 5 seconds of the last one handled writes nothing. 0;
// -1 without a message.
SInt32 XML__Export__XML_or_EXCEL__Edit_list__for_Timeline_to_PACKAGE_during_capture__907(CFStringRef message);

// Writes "Capture Edit List.xls", the tab-separated edit list of the window's timeline, into the
// folder that the Edit list preference of the tab-separated list names when it exists (not the
// "Capture Package" marker), else into the capture package; a failure is told in a notice as for
// the lists above. 0; -1 without a timeline.
SInt32 Write_Capture_Edit_List(WindowRef timelineWindow, const std::string& package);
