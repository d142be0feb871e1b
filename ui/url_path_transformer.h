// The value transformer of bindings that show a file URL as its path: a URL gives its path, and an
// edited path gives back a file URL. Null stays null; a value of another kind is a failed
// expectation and gives null. Main thread only.
#pragma once

#include "platform/appkit/services/value_transformer.h"

class XBURLToPathTransformer : public NSValueTransformer {
public:
    bool allowsReverseTransformation() const override { return true; }
    CFRef<CFTypeRef> transformedValue(CFTypeRef value) const override;
    CFRef<CFTypeRef> reverseTransformedValue(CFTypeRef value) const override;
};
