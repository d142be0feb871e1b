#include "platform/cf/number_formatter.h"

#include "platform/cf/string_qt.h"

#include <QLocale>

#include <cmath>

std::optional<double> CFNumberFormatterReadDecimal(CFStringRef text)
{
    bool ok = false;
    const double value = QLocale().toDouble(platform::toQString(text).trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

CFStringRef CFNumberFormatterCreateDecimalString(double value, int fractionDigits)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return platform::newCFString(locale.toString(value, 'f', fractionDigits));
}
