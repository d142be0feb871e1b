#include "script_record.h"

#include "script_language.h"
#include "script_quotes.h"
#include "script_run.h"
#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "core/logging.h"

#include <algorithm>

namespace {

constexpr CFTypeID kScriptDataTypeID = 0x53435244;   // 'SCRD'

CFRef<CFStringRef> stringOf(std::u16string_view text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
        kCFAllocatorDefault, reinterpret_cast<const UniChar*>(text.data()), static_cast<CFIndex>(text.size())));
}

std::u16string charactersOf(CFStringRef text) { return text ? text->characters() : std::u16string(); }

// The first error that a parse reports.
class FirstError : public KQScriptRunReport {
public:
    void add_error_description_usage_description_line_number_char_start_char_end(
        const std::u16string& description, const std::u16string& usage, std::int32_t line, std::int32_t start,
        std::int32_t end) override
    {
        if (!error)
            error = KQScriptError::fromReport(description, usage, line, start, end);
    }
    std::optional<KQScriptError> error;
};

}  // namespace

// ---------------------------------------------------------------- names with identifiers

std::u16string addIdentifier(std::u16string_view name, std::u16string_view identifier)
{
    std::u16string text(name);
    text += kScriptIdentifierSeparator;
    text += identifier;
    return text;
}

std::u16string_view original(std::u16string_view name) { return name.substr(0, name.find(kScriptIdentifierSeparator)); }

std::optional<std::u16string_view> identifier(std::u16string_view name)
{
    const std::size_t separator = name.find(kScriptIdentifierSeparator);
    if (separator == std::u16string_view::npos)
        return std::nullopt;
    return name.substr(separator + 1);
}

// ---------------------------------------------------------------- errors

KQScriptError KQScriptError::fromReport(std::u16string description, std::u16string usage, std::int32_t line,
                                        std::int32_t a, std::int32_t b)
{
    return {line + 1, std::min(a, b), std::max(a, b) - std::min(a, b), std::move(description), std::move(usage)};
}

CFRef<CFDictionaryRef> KQScriptError::dictionary() const
{
    CFRef<CFMutableDictionaryRef> record = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const std::pair<CFStringRef, std::int32_t> numbers[] = {{CFSTR("line"), line}, {CFSTR("start"), start}, {CFSTR("length"), length}};
    for (const auto& [key, value] : numbers)
        CFDictionarySetValue(record, key, CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &value)));
    if (!error.empty()) {
        CFDictionarySetValue(record, CFSTR("error"), stringOf(error));
        if (!usage.empty())
            CFDictionarySetValue(record, CFSTR("usage"), stringOf(usage));
    }
    return CFRef<CFDictionaryRef>::retain(record.get());
}

// ---------------------------------------------------------------- record

script_data_WX* script_data_WX::init() { return new script_data_WX; }

std::u16string script_data_WX::removeSmartQuotes(std::u16string_view text)
{
    std::u16string plain(text);
    std::replace_if(plain.begin(), plain.end(), quotes::isSmartQuote, u'"');
    return plain;
}

std::u16string script_data_WX::script_code() const { return charactersOf(scriptCode_.get()); }

void script_data_WX::setScript_code(std::u16string_view text)
{
    NSKeyValueChangeScope code(this, CFSTR("script_code"));
    NSKeyValueChangeScope attributed(this, CFSTR("scriptCode"));
    scriptCode_ = stringOf(removeSmartQuotes(text));
    scriptCodeChanged();
}

void script_data_WX::setScript_code(CFStringRef text)
{
    if (text) {
        setScript_code(std::u16string_view(text->characters()));
        return;
    }
    NSKeyValueChangeScope code(this, CFSTR("script_code"));
    NSKeyValueChangeScope attributed(this, CFSTR("scriptCode"));
    scriptCode_ = {};
    scriptCodeChanged();
}

void script_data_WX::setScript_title(CFStringRef title)
{
    NSKeyValueChangeScope change(this, CFSTR("script_title"));
    script_title_ = title ? CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, title)) : CFRef<CFStringRef>();
}

void script_data_WX::setScript_regular_expression(bool on)
{
    NSKeyValueChangeScope change(this, CFSTR("script_regular_expression"));
    script_regular_expression_ = on;
}

void script_data_WX::setCell(std::int32_t row, std::int32_t column)
{
    NSKeyValueChangeScope rowChange(this, CFSTR("row"));
    NSKeyValueChangeScope columnChange(this, CFSTR("column"));
    cell_row_ = row;
    cell_column_ = column;
}

std::vector<KQScriptError> script_data_WX::script_errors() const
{
    std::lock_guard lock(guard_);
    return script_errors_;
}

void script_data_WX::setScript_errors(std::vector<KQScriptError> errors)
{
    NSKeyValueChangeScope change(this, CFSTR("script_errors"));
    std::lock_guard lock(guard_);
    script_errors_ = std::move(errors);
}

CFRef<CFArrayRef> script_data_WX::script_errors_array() const
{
    CFRef<CFMutableArrayRef> list = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const KQScriptError& error : script_errors())
        CFArrayAppendValue(list, error.dictionary().get());
    return CFRef<CFArrayRef>::retain(list.get());
}

std::optional<std::u16string> script_data_WX::script_result() const
{
    std::lock_guard lock(guard_);
    return script_result_;
}

std::optional<double> script_data_WX::result_number() const
{
    std::lock_guard lock(guard_);
    return result_number_;
}

std::optional<std::int32_t> script_data_WX::result_instance() const
{
    std::lock_guard lock(guard_);
    return result_instance_;
}

std::vector<KQScriptInstanceResult> script_data_WX::result_instance_list() const
{
    std::lock_guard lock(guard_);
    return result_instance_list_;
}

bool script_data_WX::script_doneFlag() const
{
    std::lock_guard lock(guard_);
    return script_doneFlag_;
}

const STATS__Parse_Text& script_data_WX::language() const
{
    return STATS__Parse_Text::shared(languageKind() == 2 ? STATS__Parse_Text::spreadsheet : STATS__Parse_Text::code);
}

CFRef<CFStringRef> scriptFirstErrorText(const std::vector<KQScriptError>& errors)
{
    if (errors.empty())
        return CFRef<CFStringRef>::retain(CFSTR(""));
    const KQScriptError& error = errors.front();
    const auto format = CFRef<CFStringRef>::retain(KQTranslate(CFSTR("Line %d, column %d: %@"), nullptr));
    const auto message = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
        nullptr, reinterpret_cast<const UniChar*>(error.error.data()), CFIndex(error.error.size())));
    auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, format.get(), int(error.line),
                                                                 int(error.start) + 1, message.get()));
    if (!error.usage.empty()) {
        const auto usage = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
            nullptr, reinterpret_cast<const UniChar*>(error.usage.data()), CFIndex(error.usage.size())));
        text = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@\n%@"), text.get(), usage.get()));
    }
    return text;
}

std::optional<KQScriptError> script_data_WX::check_script()
{
    FirstError report;
    language().calculate_DATA_Script(report, script_code(), checkSimpleErrors_);
    std::vector<KQScriptError> errors;
    if (report.error)
        errors.push_back(*report.error);
    setScript_errors(std::move(errors));
    return report.error;
}

const NSKeyValueKeys& script_data_WX::keyValueKeys() const
{
    using R = script_data_WX;
    static const NSKeyValueKeys keys =
        NSKeyValueKeys()
            .add("scriptCode", [](const NSObject& record) {
                return CFRef<CFTypeRef>::retain(static_cast<const R&>(record).scriptCode());
            }, [](NSObject& record, CFTypeRef value) {
                if (!platform::kvc::isNil(value) && CFGetTypeID(value) != CFStringGetTypeID())
                    return false;
                static_cast<R&>(record).setScript_code(platform::kvc::isNil(value) ? nullptr : static_cast<CFStringRef>(value));
                return true;
            })
            .add("script_code", [](const NSObject& record) {
                return CFRef<CFTypeRef>::retain(stringOf(static_cast<const R&>(record).script_code()).get());
            })
            .add("script_errors", [](const NSObject& record) {
                return CFRef<CFTypeRef>::retain(static_cast<const R&>(record).script_errors_array().get());
            })
            .property("script_title", &R::script_title, &R::setScript_title)
            .property("script_regular_expression", &R::script_regular_expression, &R::setScript_regular_expression)
            .property("languageKind", &R::languageKind);
    return keys;
}

CFTypeID script_data_WX::typeID() const { return kScriptDataTypeID; }

void script_data_WX::encodeWithCoder(NSCoder* coder) const
{
    if (!coder || !coder->allowsKeyedCoding()) {
        core::cocoa::assertionFailed("[coder allowsKeyedCoding]");
        return;
    }
    if (scriptCode_)
        coder->encodeObject_forKey(scriptCode_.get(), CFSTR("script_code"));
    coder->encodeBool_forKey(script_regular_expression_, CFSTR("script_regular_expression"));
}

NSObject* script_data_WX::decode(NSCoder* decoder)
{
    script_data_WX* record = script_data_threads_WX::init();
    if (!decoder || !decoder->allowsKeyedCoding()) {
        XBLogWarning("script_data_WX: initWithCoder falied");
        return record;
    }
    if (auto* code = static_cast<CFStringRef>(decoder->decodeObjectOfClass_forKey(kNSStringArchiveClass, CFSTR("script_code"))))
        record->setScript_code(code);
    if (decoder->containsValueForKey(CFSTR("script_regular_expression")))
        record->script_regular_expression_ = decoder->decodeBoolForKey(CFSTR("script_regular_expression"));
    return record;
}

const NSKeyedArchiveClass& script_data_WX::archiveClass()
{
    static const NSKeyedArchiveClass recordClass{"script_data_WX", &script_data_WX::decode};
    return recordClass;
}
