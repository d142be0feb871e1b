#include "capture/services.h"

CaptureServices& captureServices()
{
    static CaptureServices services;
    return services;
}
