#include "app/analysis_services.h"

#include "analysis/matrix/services.h"
#include "capture/recorder_entry.h"

void registerAnalysisServices()
{
    analysisServices().captureBehindLive = RECORDER__capturing_and_behind;
}
