#pragma once

// Registers the analysis windows: their kinds, the matrix window handlers and the matrices' observer.
void registerAnalysisHooks();
