#pragma once

// Fills ModelServices (model/services.h) from the timeline windows and documents, their
// source movies, the code windows and the recorders.
void registerModelServices();
