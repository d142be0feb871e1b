// Value transformers: the registry by name and the standard transformers.
#include "platform/appkit/services/value_transformer.h"

#include "platform/appkit/services/key_value_coding.h"
#include "platform/cf/developer_log.h"

#include <map>
#include <string>

const CFStringRef NSNegateBooleanTransformerName = CFSTR("NSNegateBoolean");
const CFStringRef NSIsNilTransformerName = CFSTR("NSIsNil");
const CFStringRef NSIsNotNilTransformerName = CFSTR("NSIsNotNil");

namespace {

constexpr CFTypeID kValueTransformerTypeID = 0x56545246;   // 'VTRF'

using platform::kvc::isNil;
using platform::kvc::isTrue;

class NegateBoolean final : public NSValueTransformer {
public:
    bool allowsReverseTransformation() const override { return true; }
    CFRef<CFTypeRef> transformedValue(CFTypeRef value) const override { return platform::kvc::boxBool(!isTrue(value)); }
};

class IsNil final : public NSValueTransformer {
public:
    explicit IsNil(bool answerForNil) : answerForNil_(answerForNil) {}
    CFRef<CFTypeRef> transformedValue(CFTypeRef value) const override
    {
        return platform::kvc::boxBool(isNil(value) == answerForNil_);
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
        platform::developerLog(platform::LogLevel::Warning, "appkit/value_transformer",
                               "a one-way value transformer was asked to reverse a value");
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
