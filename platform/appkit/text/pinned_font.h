// The font shipped with the program (fonts/DejaVuSans.ttf and its bold face in the resource folder),
// used wherever text is laid out into movies so that line breaks and pictures come out the same on
// every machine. Loaded into the application's font database on first use. Inside the platform
// layer only (subsystems use platform/media/still_frame.h). Main thread.
#pragma once

#include <QFont>

// The shipped font at a pixel size (bold on request); the family falls back to Qt's default only
// when the resource folder has no font file.
QFont pinnedFont(int pixelSize, bool bold = false);
// True when the shipped font was found and loaded.
bool pinnedFontLoaded();
