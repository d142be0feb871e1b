#include "ui/beep_silencing_responder.h"

KQBeepSilencingResponder* KQBeepSilencingResponder::defaultBeepSilencingResponder()
{
    static KQBeepSilencingResponder* const shared = new KQBeepSilencingResponder;
    return shared;
}

CFTypeID KQBeepSilencingResponder::typeID() const
{
    return 0x42455053;   // 'BEPS'
}
