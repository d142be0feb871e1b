// Value transformers: the registry by name and the standard transformers.
#include "platform/appkit/value_transformer.h"

#include "platform/cf/null.h"
#include "platform/cf/number.h"

#include <cstdio>
#include <map>
#include <string>

const CFStringRef NSNegateBooleanTransformerName = CFSTR("NSNegateBoolean");
const CFStringRef NSIsNilTransformerName = CFSTR("NSIsNil");
const CFStringRef NSIsNotNilTransformerName = CFSTR("NSIsNotNil");

namespace {

constexpr CFTypeID kValueTransformerTypeID = 0x56545246;   // 'VTRF'

bool isNil(CFTypeRef value) { return !value || dynamic_cast<const NSNull*>(static_cast<const NSObject*>(value)); }

bool isTrue(CFTypeRef value)
{
    const auto* number = value ? dynamic_cast<const NSNumber*>(static_cast<const NSObject*>(value)) : nullptr;
    return number && number->boolValue();
}

CFRef<CFTypeRef> boolean(bool value) { return CFRef<CFTypeRef>::retain(value ? kCFBooleanTrue : kCFBooleanFalse); }

class NegateBoolean final : public NSValueTransformer {
public:
    bool allowsReverseTransformation() const override { return true; }
    CFRef<CFTypeRef> transformedValue(CFTypeRef value) const override { return boolean(!isTrue(value)); }
};

class IsNil final : public NSValueTransformer {
public:
    explicit IsNil(bool answerForNil) : answerForNil_(answerForNil) {}
    CFRef<CFTypeRef> transformedValue(CFTypeRef value) const override
    {
        return boolean(isNil(value) == answerForNil_);
    }

private:
    bool answerForNil_;
};

std::map<std::u16string, CFRef<NSValueTransformer*>>& registry()
{
    static auto* transformers = [] {
        auto* map = new std::map<std::u16string, CFRef<NSValueTransformer*>>;
        (*map)[NSNegateBooleanTransformerName->characters()] = CFRef<NSValueTransformer*>::adopt(new NegateBoolean);
        (*map)[NSIsNilTransformerName->characters()] = CFRef<NSValueTransformer*>::adopt(new IsNil(true));
        (*map)[NSIsNotNilTransformerName->characters()] = CFRef<NSValueTransformer*>::adopt(new IsNil(false));
        return map;
    }();
    return *transformers;
}

}  // namespace

CFTypeID NSValueTransformer::typeID() const { return kValueTransformerTypeID; }

CFRef<CFTypeRef> NSValueTransformer::transformedValue(CFTypeRef value) const { return CFRef<CFTypeRef>::retain(value); }

CFRef<CFTypeRef> NSValueTransformer::reverseTransformedValue(CFTypeRef value) const
{
    if (!allowsReverseTransformation()) {
        std::fprintf(stderr, "Quillmatch: a one-way value transformer was asked to reverse a value\n");
        return {};
    }
    return transformedValue(value);
}

NSValueTransformer* NSValueTransformer::valueTransformerForName(CFStringRef name)
{
    if (!name)
        return nullptr;
    const auto found = registry().find(name->characters());
    return found == registry().end() ? nullptr : found->second.get();
}

void NSValueTransformer::setValueTransformer_forName(NSValueTransformer* transformer, CFStringRef name)
{
    if (!name)
        return;
    if (transformer)
        registry()[name->characters()] = CFRef<NSValueTransformer*>::retain(transformer);
    else
        registry().erase(name->characters());
}
