#include "drawing/drawing_fields.h"

#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "drawing/kq_drawing.h"
#include "platform/appkit/services/beep.h"
#include "platform/cf/number_formatter.h"

#include <cmath>
#include <optional>
#include <string>

namespace {

constexpr CFTypeID kSizeFormatterTypeID = 0x4B51535A;       // 'KQSZ'
constexpr CFTypeID kDurationFormatterTypeID = 0x4B514455;   // 'KQDU'
constexpr CFTypeID kDurationItemTypeID = 0x4B514454;        // 'KQDT'
// The widest text the duration field is sized for.
constexpr const char* kWidestDuration = "2,234,234.034";
const CFStringRef kPositiveSizesOnlyKey = CFSTR("positiveSizesOnly");
const CFStringRef kForceIntegerSizesKey = CFSTR("forceIntegerSizes");

bool isDecimalDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Reads a decimal number at the position: an optional sign, digits and an optional fraction.
// The position moves past it; none when no digit follows.
std::optional<double> scanDecimal(const std::u16string& text, std::size_t& at)
{
    std::size_t end = at;
    if (end < text.size() && (text[end] == u'-' || text[end] == u'+'))
        ++end;
    const std::size_t digitsStart = end;
    while (end < text.size() && isDecimalDigit(text[end]))
        ++end;
    if (end < text.size() && text[end] == u'.')
        for (++end; end < text.size() && isDecimalDigit(text[end]);)
            ++end;
    std::string number;
    for (std::size_t i = at; i < end; ++i)
        number.push_back(static_cast<char>(text[i]));
    if (end == digitsStart || number.find_first_of("0123456789") == std::string::npos)
        return std::nullopt;
    at = end;
    return std::strtod(number.c_str(), nullptr);
}

bool isWhiteSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

void setFieldError(CFStringRef* error, CFStringRef text)
{
    if (error)
        *error = text;
}

}  // namespace

const NSKeyedArchiveClass KQSizeFormatter::kArchiveClass{"KQSizeFormatter", &KQSizeFormatter::decode};

bool KQSizeFormatter::getSize_fromUserString(CGSize* size, CFStringRef string)
{
    if (!string)
        return false;
    const std::u16string& text = string->characters();
    std::size_t at = 0;
    while (at < text.size() && isWhiteSpace(text[at]))
        ++at;
    const auto width = scanDecimal(text, at);
    if (!width)
        return false;
    while (at < text.size() && !isDecimalDigit(text[at]))
        ++at;
    const auto height = scanDecimal(text, at);
    if (!height)
        return false;
    const auto w = static_cast<float>(*width);
    const auto h = static_cast<float>(*height);
    if (!std::isfinite(w) || !std::isfinite(h))
        return false;
    if (size)
        *size = CGSizeMake(w, h);
    return true;
}

CFStringRef KQSizeFormatter::copyStringForSize(CGSize size) const
{
    return CFStringCreateWithFormat(kCFAllocatorDefault, nullptr,
                                    forceIntegerSizes_ ? CFSTR("%.0f x %.0f") : CFSTR("%f x %f"), size.width,
                                    size.height);
}

bool KQSizeFormatter::getObjectValue_forString_errorDescription(CGSize* size, CFStringRef string, CFStringRef* error) const
{
    CGSize read{};
    if (!getSize_fromUserString(&read, string)) {
        setFieldError(error, f_localizedStringWithFormat_comment(CFSTR("\"%@\" is not a valid size"),
                                                            CFSTR("error message when user types in an invalid size"),
                                                            string ? string : CFSTR("")));
        return false;
    }
    if (positiveSizesOnly_ && (read.width <= 0 || read.height <= 0)) {
        setFieldError(error, KQTranslate(CFSTR("Width and height must be above zero."),
                                    CFSTR("error message when user types in an invalid size")));
        return false;
    }
    if (forceIntegerSizes_)
        read = CGSizeMake(std::ceil(read.width), std::ceil(read.height));
    if (size)
        *size = read;
    return true;
}

KQSizeFormatter* KQSizeFormatter::copy() const
{
    auto* formatter = new KQSizeFormatter();
    formatter->positiveSizesOnly_ = positiveSizesOnly_;
    formatter->forceIntegerSizes_ = forceIntegerSizes_;
    return formatter;
}

void KQSizeFormatter::encodeWithCoder(NSCoder* coder) const
{
    coder->encodeBool_forKey(positiveSizesOnly_, kPositiveSizesOnlyKey);
    coder->encodeBool_forKey(forceIntegerSizes_, kForceIntegerSizesKey);
}

NSObject* KQSizeFormatter::decode(NSCoder* decoder)
{
    auto* formatter = new KQSizeFormatter();
    formatter->positiveSizesOnly_ = decoder->decodeBoolForKey(kPositiveSizesOnlyKey);
    formatter->forceIntegerSizes_ = decoder->decodeBoolForKey(kForceIntegerSizesKey);
    return formatter;
}

CFTypeID KQSizeFormatter::typeID() const { return kSizeFormatterTypeID; }

CFStringRef KQDrawingDurationFormatter::copyStringForDuration(double seconds) const
{
    if (seconds == KQDrawingDurationUnlimited)
        return CFStringCreateCopy(kCFAllocatorDefault, CFSTR(""));
    const int fractionDigits = [&] {
        for (int digits = 0; digits < 3; ++digits)
            if (std::fabs(seconds * std::pow(10, digits) - std::round(seconds * std::pow(10, digits))) < 1e-9)
                return digits;
        return 3;
    }();
    return CFNumberFormatterCreateDecimalString(seconds, fractionDigits);
}

bool KQDrawingDurationFormatter::getObjectValue_forString_errorDescription(double* seconds, CFStringRef string,
                                                                          CFStringRef* error) const
{
    double value = KQDrawingDurationUnlimited;
    if (string && CFStringGetLength(string) > 0) {
        const auto number = CFNumberFormatterReadDecimal(string);
        if (!number) {
            setFieldError(error, KQTranslate(CFSTR("Invalid number"), nullptr));
            return false;
        }
        if (*number > 0)
            value = *number;
    }
    if (seconds)
        *seconds = value;
    return true;
}

CFTypeID KQDrawingDurationFormatter::typeID() const { return kDurationFormatterTypeID; }

// The item's text field, which hands its entries to the item.
class KQDrawingWindowDurationToolbarItem::Field : public NSTextField {
public:
    explicit Field(KQDrawingWindowDurationToolbarItem* item) : NSTextField(NSRect{}), item_(item)
    {
        setTarget(this);
        setAction(CFSTR("takeDuration:"));
    }
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        if (!action || CFStringCompare(action, CFSTR("takeDuration:"), 0) != kCFCompareEqualTo)
            return NSTextField::tryToPerform_with(action, sender);
        if (item_)
            item_->takeEntry();
        return true;
    }
    void forgetItem() { item_ = nullptr; }

private:
    KQDrawingWindowDurationToolbarItem* item_;
};

KQDrawingWindowDurationToolbarItem::KQDrawingWindowDurationToolbarItem(CFStringRef identifier)
    : NSToolbarItem(identifier), formatter_(CFRef<KQDrawingDurationFormatter*>::adopt(new KQDrawingDurationFormatter()))
{
    auto field = CFRef<Field*>::adopt(new Field(this));
    field->setAlignment(NSTextAlignmentCenter);
    field->setPlaceholderString(KQTranslate(CFSTR("Unlimited"), CFSTR("drawing duration label")));
    field->setStringValue(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(kWidestDuration)).get());
    field->sizeToFit();
    field->setStringValue(CFSTR(""));
    textField_ = CFRef<NSTextField*>::retain(field.get());
    setView(field.get());
}

KQDrawingWindowDurationToolbarItem::~KQDrawingWindowDurationToolbarItem()
{
    static_cast<Field*>(textField_.get())->forgetItem();
}

void KQDrawingWindowDurationToolbarItem::setDuration(double seconds)
{
    duration_ = seconds;
    textField_->setStringValue(CFRef<CFStringRef>::adopt(formatter_->copyStringForDuration(seconds)).get());
}

void KQDrawingWindowDurationToolbarItem::setInternalDuration(double seconds)
{
    setDuration(seconds);
    if (propagate_)
        propagate_(seconds);
}

void KQDrawingWindowDurationToolbarItem::takeEntry()
{
    double seconds = KQDrawingDurationUnlimited;
    if (formatter_->getObjectValue_forString_errorDescription(&seconds, textField_->stringValue(), nullptr)) {
        setInternalDuration(seconds);
        return;
    }
    NSBeep();
    setDuration(duration_);
}

CFTypeID KQDrawingWindowDurationToolbarItem::typeID() const { return kDurationItemTypeID; }

void KQAlphaColorWell::activate(bool exclusive)
{
    NSColorPanel::sharedColorPanel()->setShowsAlpha(true);
    NSColorWell::activate(exclusive);
}

void KQAlphaColorWell::deactivate()
{
    NSColorWell::deactivate();
    NSColorPanel::sharedColorPanel()->setShowsAlpha(false);
}
