// Inside the platform layer only: strings passed to and from the toolkit.
#pragma once

#include "platform/cf/string.h"

#include <QString>

namespace platform {

// Empty for null. A lone low surrogate (a byte of a file name that is not UTF-8, see
// CFStringCreateWithUTF8) is shown as U+FFFD.
inline QString toQString(CFStringRef text)
{
    if (!text)
        return QString();
    QString shown = QString::fromUtf16(text->characters().data(), text->length());
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (shown[i].isLowSurrogate() && (i == 0 || !shown[i - 1].isHighSurrogate()))
            shown[i] = QChar::ReplacementCharacter;
    return shown;
}

// A new string; the caller releases it.
inline CFStringRef newCFString(const QString& text)
{
    return CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(text.utf16()), text.size());
}

}  // namespace platform
