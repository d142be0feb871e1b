#pragma once

// Fills CaptureServices (capture/services.h) from the older capture windows, the IP recorder and
// the application's preferences.
void registerCaptureServices();
