#pragma once

// Fills ImporterServices (importers/shared/services.h) from the source movie windows and the application's
// package opening.
void registerImporterServices();
