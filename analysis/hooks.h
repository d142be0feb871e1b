#pragma once

// Sets the ui hooks that the analysis windows implement.
void registerAnalysisHooks();
