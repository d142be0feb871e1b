#pragma once

// Fills ModelServices (model/capture/services.h) from the timeline windows' source movies and the
// recorders.
void registerModelServices();
