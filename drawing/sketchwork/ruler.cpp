#include "drawing/sketchwork/ruler.h"

#include "drawing/sketchwork/library_archive.h"
#include "drawing/sketchwork/line_geometry.h"
#include "drawing/sketchwork/localization.h"
#include "drawing/sketchwork/text_box.h"
#include "platform/cf/character_set.h"
#include "platform/cf/number_formatter.h"

#include <cmath>

const CFStringRef ZBRulerRatioCodingKey = CFSTR("ZBRulerRatioCodingKey");
const CFStringRef ZBRulerTextObjectCodingKey = CFSTR("ZBRulerTextObjectCodingKey");

const NSKeyedArchiveClass kZBRulerArchiveClass{"ZBRuler", sketchwork::decodeNew<ZBRuler>};

namespace {

constexpr double kUnchangedLength = 0.009;

// The index of the first white space; none without one.
std::optional<CFIndex> firstWhiteSpace(CFStringRef text)
{
    const CFCharacterSetRef whiteSpace = CFCharacterSetGetPredefined(kCFCharacterSetWhitespace);
    const CFIndex count = text ? CFStringGetLength(text) : 0;
    for (CFIndex i = 0; i < count; ++i)
        if (CFCharacterSetIsCharacterMember(whiteSpace, CFStringGetCharacterAtIndex(text, i)))
            return i;
    return std::nullopt;
}

CFRef<CFStringRef> substring(CFStringRef text, CFIndex start, CFIndex end)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithSubstring(nullptr, text, CFRangeMake(start, end - start)));
}

std::optional<double> numberPartValue(CFStringRef text)
{
    return CFNumberFormatterReadDecimal(ZBRuler::rulerNumberSubstringWithString(text).get());
}

}  // namespace

ZBRuler::ZBRuler() : ZBLabelledLine(kZBRulerDefaultFontSize) {}

ZBProtoObject* ZBRuler::newObject() const { return new ZBRuler(); }

ZBRuler* ZBRuler::rulerWithOriginPoint_destinationPoint_ratio(CGPoint origin, CGPoint destination, double ratio)
{
    auto* ruler = new ZBRuler();
    ruler->setOrigin_destination(origin, destination);
    ruler->setRatio(ratio);
    return ruler;
}

CFRef<CFStringRef> ZBRuler::rulerNumberSubstringWithString(CFStringRef text)
{
    if (!text)
        return {};
    return substring(text, 0, firstWhiteSpace(text).value_or(CFStringGetLength(text)));
}

CFRef<CFStringRef> ZBRuler::unitNameSubstringWithString(CFStringRef text)
{
    const std::optional<CFIndex> space = firstWhiteSpace(text);
    if (!space)
        return {};
    return substring(text, *space + 1, CFStringGetLength(text));
}

bool ZBRuler::validateRulerText(CFStringRef text)
{
    const std::optional<double> number = numberPartValue(text);
    return number && *number > 0;
}

double ZBRuler::numberOfText(CFStringRef text)
{
    return static_cast<float>(numberPartValue(text).value_or(0));
}

CFStringRef ZBRuler::objectTitle() const
{
    static const CFRef<CFStringRef> title = sketchwork::localizedString(CFSTR("Ruler"));
    return title.get();
}

double ZBRuler::length() const { return ZBLineDistanceBetween2Points(originPoint(), destinationPoint()) * ratio_; }

void ZBRuler::setUserText(CFStringRef text)
{
    if (!validateRulerText(text))
        return;
    const double oldLength = length();
    const double newRatio = ratio_ * numberOfText(text) / oldLength;
    if (!std::isfinite(oldLength) || !(oldLength > 0) || !std::isfinite(newRatio) || !(newRatio > 0))
        return;
    restoreText_ratio(text, newRatio);
}

void ZBRuler::restoreText_ratio(CFStringRef text, double ratio)
{
    beginTextEdit([old = CFRef<CFStringRef>::retain(this->text()), oldRatio = ratio_](ZBLabelledLine* self) {
        static_cast<ZBRuler*>(self)->restoreText_ratio(old.get(), oldRatio);
    },
                  nullptr);
    textObject()->setText(text);
    ratio_ = ratio;
    post(ZBTextObjectDidChangeNotification);
}

void ZBRuler::updateLength(double previousNumber)
{
    const double current = length();
    if (std::fabs(previousNumber - current) <= kUnchangedLength)
        return;
    CFRef<CFStringRef> number = CFRef<CFStringRef>::adopt(CFNumberFormatterCreateDecimalString(current, 2));
    CFRef<CFStringRef> unit = unitNameSubstringWithString(this->text());
    CFRef<CFStringRef> text = unit ? CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(
                                         nullptr, nullptr, CFSTR("%@ %@"), number.get(), unit.get()))
                                   : number;
    setUserText(text.get());
}

void ZBRuler::setOriginChanging(CGPoint origin)
{
    const double previous = numberOfText(text());
    ZBLabelledLine::setOriginChanging(origin);
    updateLength(previous);
}

void ZBRuler::setDestinationChanging(CGPoint destination)
{
    const double previous = numberOfText(text());
    ZBLabelledLine::setDestinationChanging(destination);
    updateLength(previous);
}

void ZBRuler::setUpObjectWithSelf(ZBProtoObject* target) const
{
    ZBLabelledLine::setUpObjectWithSelf(target);
    auto* ruler = static_cast<ZBRuler*>(target);
    ruler->ratio_ = ratio_;
    ruler->setTextObject(textObject());
}

const char* ZBRuler::classNameForKeyedArchiver() const { return "ZBRuler"; }

void ZBRuler::encodeWithCoder(NSCoder* coder) const
{
    ZBLabelledLine::encodeWithCoder(coder);
    sketchwork::encodeFloat(coder, ratio_, ZBRulerRatioCodingKey);
    coder->encodeObject_forKey(textObject(), ZBRulerTextObjectCodingKey);
}

void ZBRuler::initWithCoder(NSCoder* decoder)
{
    ZBLabelledLine::initWithCoder(decoder);
    ratio_ = sketchwork::decodeFloat(decoder, ZBRulerRatioCodingKey, classNameForKeyedArchiver());
    decodeTextObject(decoder, ZBRulerTextObjectCodingKey);
}

bool ZBRuler::conformsToInterface(ZBInterfaceRef interface) const
{
    static const std::array<ZBInterfaceRef, 1> declared{ZBTextInterfaceRef()};
    return sketchwork::declares(declared, interface) || ZBLabelledLine::conformsToInterface(interface);
}
