#pragma once

// Fills UiServices (ui/services.h) from the preference windows' control layout and the timeline
// windows' row name panel.
void registerUiServices();
