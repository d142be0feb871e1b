#include "platform/cf/json.h"

#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/null.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "platform/cf/string_qt.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <vector>

namespace {

CFRef<CFTypeRef> objectOf(const QJsonValue& value);

CFRef<CFTypeRef> arrayOf(const QJsonArray& array)
{
    auto out = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, array.size(), &kCFTypeArrayCallBacks));
    for (const QJsonValue& element : array)
        CFArrayAppendValue(out.get(), objectOf(element).get());
    return CFRef<CFTypeRef>::retain(out.get());
}

CFRef<CFTypeRef> dictionaryOf(const QJsonObject& object)
{
    auto out = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, object.size(), &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto key = CFRef<CFStringRef>::adopt(platform::newCFString(it.key()));
        CFDictionarySetValue(out.get(), key.get(), objectOf(it.value()).get());
    }
    return CFRef<CFTypeRef>::retain(out.get());
}

CFRef<CFTypeRef> numberOf(double value)
{
    if (std::trunc(value) == value && std::fabs(value) < 9007199254740992.0) {
        const long long whole = static_cast<long long>(value);
        return CFRef<CFTypeRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &whole));
    }
    return CFRef<CFTypeRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &value));
}

CFRef<CFTypeRef> objectOf(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool: return CFRef<CFTypeRef>::retain(value.toBool() ? kCFBooleanTrue : kCFBooleanFalse);
    case QJsonValue::Double: return numberOf(value.toDouble());
    case QJsonValue::String: return CFRef<CFTypeRef>::adopt(platform::newCFString(value.toString()));
    case QJsonValue::Array: return arrayOf(value.toArray());
    case QJsonValue::Object: return dictionaryOf(value.toObject());
    default: return CFRef<CFTypeRef>::retain(NSNull::null());
    }
}

std::optional<QJsonValue> valueOf(CFTypeRef object, int depth)
{
    if (!object || depth > kPropertyListMaxDepth)
        return std::nullopt;
    const CFTypeID type = CFGetTypeID(object);
    if (type == CFNullGetTypeID())
        return QJsonValue(QJsonValue::Null);
    if (type == CFBooleanGetTypeID())
        return QJsonValue(static_cast<bool>(CFBooleanGetValue(static_cast<CFBooleanRef>(object))));
    if (type == CFNumberGetTypeID()) {
        const auto number = static_cast<CFNumberRef>(object);
        if (!CFNumberIsFloatType(number)) {
            long long whole = 0;
            CFNumberGetValue(number, kCFNumberSInt64Type, &whole);
            return QJsonValue(static_cast<qint64>(whole));
        }
        double real = 0;
        CFNumberGetValue(number, kCFNumberDoubleType, &real);
        if (!std::isfinite(real))
            return std::nullopt;
        return QJsonValue(real);
    }
    if (type == CFStringGetTypeID())
        return QJsonValue(platform::toQString(static_cast<CFStringRef>(object)));
    if (type == CFArrayGetTypeID()) {
        QJsonArray array;
        const auto source = static_cast<CFArrayRef>(object);
        for (CFIndex i = 0; i < CFArrayGetCount(source); ++i) {
            const std::optional<QJsonValue> element = valueOf(CFArrayGetValueAtIndex(source, i), depth + 1);
            if (!element)
                return std::nullopt;
            array.append(*element);
        }
        return QJsonValue(array);
    }
    if (type == CFDictionaryGetTypeID()) {
        const auto source = static_cast<CFDictionaryRef>(object);
        const CFIndex count = CFDictionaryGetCount(source);
        std::vector<const void*> keys(static_cast<size_t>(count));
        std::vector<const void*> values(static_cast<size_t>(count));
        CFDictionaryGetKeysAndValues(source, keys.data(), values.data());
        QJsonObject out;
        for (CFIndex i = 0; i < count; ++i) {
            const auto key = static_cast<CFTypeRef>(keys[static_cast<size_t>(i)]);
            if (!key || CFGetTypeID(key) != CFStringGetTypeID())
                return std::nullopt;
            const std::optional<QJsonValue> value = valueOf(values[static_cast<size_t>(i)], depth + 1);
            if (!value)
                return std::nullopt;
            out.insert(platform::toQString(static_cast<CFStringRef>(key)), *value);
        }
        return QJsonValue(out);
    }
    return std::nullopt;
}

} // namespace

CFRef<CFTypeRef> JSONObjectWithData(const std::string& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(bytes), &error);
    if (error.error != QJsonParseError::NoError)
        return {};
    return document.isArray() ? arrayOf(document.array()) : dictionaryOf(document.object());
}

std::optional<std::string> dataWithJSONObject(CFTypeRef object, bool pretty)
{
    const std::optional<QJsonValue> value = valueOf(object, 0);
    if (!value || !(value->isArray() || value->isObject()))
        return std::nullopt;
    const QJsonDocument document = value->isArray() ? QJsonDocument(value->toArray()) : QJsonDocument(value->toObject());
    return document.toJson(pretty ? QJsonDocument::Indented : QJsonDocument::Compact).toStdString();
}
