// Value transformers: convert a bound value on its way from the model to a control (transformed
// value) and, when the transformer allows it, back (reverse transformed value). Transformers are
// registered by name for the bindings' options; the three standard ones are always registered:
// - "NSNegateBoolean": YES for NO and for no value, NO for YES; reversible.
// - "NSIsNil": YES for no value (null or the null object); "NSIsNotNil" the opposite; one way.
// Main thread only.
#pragma once

#include "platform/cf/string.h"

extern const CFStringRef NSNegateBooleanTransformerName;
extern const CFStringRef NSIsNilTransformerName;
extern const CFStringRef NSIsNotNilTransformerName;

class NSValueTransformer : public NSObject {
public:
    CFTypeID typeID() const override;

    virtual bool allowsReverseTransformation() const { return false; }
    // The value as it is, by default. The result is owned by the caller.
    virtual CFRef<CFTypeRef> transformedValue(CFTypeRef value) const;
    // transformedValue again by default, for a transformer that allows it; null otherwise.
    virtual CFRef<CFTypeRef> reverseTransformedValue(CFTypeRef value) const;

    // The transformer registered under the name; null when none. Not owned by the caller.
    static NSValueTransformer* valueTransformerForName(CFStringRef name);
    // Registers the transformer (retained) under the name, replacing an earlier one; null removes it.
    static void setValueTransformer_forName(NSValueTransformer* transformer, CFStringRef name);
};
