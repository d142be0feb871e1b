// Gives the flag editors of the preference windows the application's hot-key recorder.
#pragma once

void registerFlagHotkeyRecorder();
