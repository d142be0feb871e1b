#include "platform/cf/json.h"

#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/null.h"
#include "platform/cf/number.h"
#include "platform/cf/string_qt.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <optional>
#include <vector>

namespace {

std::optional<QJsonValue> jsonValue(CFTypeRef object);

std::optional<QJsonValue> jsonNumber(CFNumberRef number)
{
    if (!CFNumberIsFloatType(number)) {
        long long whole = 0;
        CFNumberGetValue(number, kCFNumberLongLongType, &whole);
        return QJsonValue(static_cast<qint64>(whole));
    }
    double value = 0;
    CFNumberGetValue(number, kCFNumberDoubleType, &value);
    if (!std::isfinite(value))
        return std::nullopt;
    return QJsonValue(value);
}

std::optional<QJsonValue> jsonObject(CFDictionaryRef dictionary)
{
    const CFIndex count = CFDictionaryGetCount(dictionary);
    std::vector<const void*> keys(static_cast<size_t>(count)), values(static_cast<size_t>(count));
    CFDictionaryGetKeysAndValues(dictionary, keys.data(), values.data());
    QJsonObject result;
    for (CFIndex i = 0; i < count; ++i) {
        if (!keys[i] || CFGetTypeID(keys[i]) != CFStringGetTypeID())
            return std::nullopt;
        const std::optional<QJsonValue> value = jsonValue(values[i]);
        if (!value)
            return std::nullopt;
        result.insert(platform::toQString(static_cast<CFStringRef>(keys[i])), *value);
    }
    return QJsonValue(result);
}

std::optional<QJsonValue> jsonArray(CFArrayRef array)
{
    QJsonArray result;
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
        const std::optional<QJsonValue> value = jsonValue(CFArrayGetValueAtIndex(array, i));
        if (!value)
            return std::nullopt;
        result.append(*value);
    }
    return QJsonValue(result);
}

std::optional<QJsonValue> jsonValue(CFTypeRef object)
{
    if (!object)
        return std::nullopt;
    const CFTypeID type = CFGetTypeID(object);
    if (type == CFStringGetTypeID())
        return QJsonValue(platform::toQString(static_cast<CFStringRef>(object)));
    if (type == CFBooleanGetTypeID())
        return QJsonValue(CFBooleanGetValue(static_cast<CFBooleanRef>(object)) != 0);
    if (type == CFNumberGetTypeID())
        return jsonNumber(static_cast<CFNumberRef>(object));
    if (type == CFNullGetTypeID())
        return QJsonValue(QJsonValue::Null);
    if (type == CFDictionaryGetTypeID())
        return jsonObject(static_cast<CFDictionaryRef>(object));
    if (type == CFArrayGetTypeID())
        return jsonArray(static_cast<CFArrayRef>(object));
    return std::nullopt;
}

CFErrorRef invalidObjectError()
{
    const void* key = kCFErrorLocalizedDescriptionKey;
    const void* value = CFSTR("The object cannot be written as JSON.");
    const CFRef<CFDictionaryRef> info = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, &key, &value, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    return CFErrorCreate(nullptr, kCFErrorDomainCocoa, 3840, info.get());
}

}  // namespace

CFDataRef NSJSONSerialization_dataWithJSONObject(CFTypeRef object, unsigned long options, CFErrorRef* error)
{
    const std::optional<QJsonValue> value = jsonValue(object);
    if (!value || (!value->isObject() && !value->isArray())) {
        if (error)
            *error = invalidObjectError();
        return nullptr;
    }
    const QJsonDocument document = value->isObject() ? QJsonDocument(value->toObject()) : QJsonDocument(value->toArray());
    const QByteArray text =
        document.toJson((options & NSJSONWritingPrettyPrinted) ? QJsonDocument::Indented : QJsonDocument::Compact);
    return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.constData()), text.size());
}
