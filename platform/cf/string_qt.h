// Inside the platform layer only: strings passed to and from the toolkit.
#pragma once

#include "platform/cf/string.h"

#include <QString>

namespace platform {

// Empty for null.
inline QString toQString(CFStringRef text)
{
    return text ? QString::fromUtf16(text->characters().data(), text->length()) : QString();
}

// A new string; the caller releases it.
inline CFStringRef newCFString(const QString& text)
{
    return CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(text.utf16()), text.size());
}

}  // namespace platform
