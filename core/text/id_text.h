// The text form of a unique id's bytes. No state: any thread.
#pragma once

#include "platform/cf/string.h"

#include <string_view>

// The bytes as text: UTF-8, or single bytes (Mac Roman) when they are no UTF-8.
CFRef<CFStringRef> idText(std::string_view id);
