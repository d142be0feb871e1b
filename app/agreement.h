// The end-user agreement: shown at start-up until the user accepts it with "do not show at
// start-up", and on request from its menu command. It is asked through the prompt service: the
// agreement text with three answers, Accept (shown again at the next start), Accept and do not show
// again, and Do Not Accept; closing it without an answer declines. The answer is stored at once
// as "do_not_show_fenwyJune2017_license_at_startup" (1 or 0) in "End_user_Agreement_v2.plist" of
// the preferences folder. Declining quits the application. The text is the bundle resource
// "LarkfieldbyFenwyEULA_revJune2017.txt" (plain text, at most 1 MB). Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/types.h"

// The answers of the agreement prompt, as button indexes.
enum : int {
    kAgreementAccept = 0,
    kAgreementAcceptDoNotShowAgain = 1,
    kAgreementDoNotAccept = 2,
};

// Schedules the check-and-show on the main queue and returns at once. With showAlways 0 nothing is
// shown when the stored setting is 1.
void End_User_Agreement_Dialog__v2_1005(SInt32 showAlways);
CFStringRef EULA_Accept_Agreement_Key();

// A deterministic checksum of the text's UTF-16 code units (64-bit FNV-1a); 0 for a null text.
SInt64 NSString__Get_Check_Sum(CFStringRef text);
// The checksum of the agreement text that this build ships.
SInt64 EULA_Shipped_Text_Check_Sum();
// The setting for the agreement window's do-not-show box, given the text the window shows: the
// stored setting (0 when it cannot be read) when the text is the shipped one; otherwise the user
// is told "The end user agreement file has been modified!", 0 is stored and 0 answered, so the
// agreement shows again at the next start.
SInt32 EULA_Setting_for_Agreement_Text(CFStringRef text);

class CL__End_User_Agreement_Controller_Y_ {
public:
    // False while the agreement is being shown.
    static bool agreementAccepted();
};
