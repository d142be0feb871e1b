// The alerts of IP capture: a translated title (comment "Alert"), a translated informative text
// (comment "Alert description", none when empty) and the button "OK". Main thread.
#pragma once

#include "platform/cf/string.h"

#include <string>

void IPCaptureAlert(const std::string& title, const std::string& informativeText);
// The English text translated, with the comment for translators.
std::string IPCaptureTranslated(const std::string& english, const char* comment);
// A new string of the UTF-8 text.
CFRef<CFStringRef> IPCaptureText(const std::string& text);
