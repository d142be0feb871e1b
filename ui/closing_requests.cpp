#include "ui/closing_requests.h"

SInt32 g_old_DELAYED_procedure_type = 0;
long g_DELAYED_procedure_extra_value_1 = 0;
