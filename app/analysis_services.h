#pragma once

// Fills AnalysisServices (analysis/matrix/services.h) from the captures.
void registerAnalysisServices();
