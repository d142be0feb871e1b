#pragma once

// Fills TimelineServices (timeline/services.h) from the captures and the application's events.
void registerTimelineServices();
