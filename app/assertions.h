// Failed expectations of the Cocoa code. The report goes to standard error; the caller then
// returns an empty result and carries on. Any thread.
#pragma once

// Writes the banner, the expression and the place (the last component of file, the line and the
// function), framed by blank lines.
void KQAssertionFailed(const char* expression, const char* file, long line, const char* function);
