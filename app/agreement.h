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

class CL__End_User_Agreement_Controller_Y_ {
public:
    // False while the agreement is being shown.
    static bool agreementAccepted();
};
