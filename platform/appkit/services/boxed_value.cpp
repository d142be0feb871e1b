#include "platform/appkit/services/boxed_value.h"

#include <functional>

namespace {

constexpr CFTypeID kValueTypeID = 0x4E535641;   // 'NSVA'

}  // namespace

NSValue* NSValue::valueWithCGPoint(CGPoint point)
{
    auto* value = new NSValue(point);
    CFAutorelease(value);
    return value;
}

bool NSValue::isEqual(const NSObject* other) const
{
    return other && other->typeID() == kValueTypeID && static_cast<const NSValue*>(other)->point_ == point_;
}

CFHashCode NSValue::hash() const
{
    return std::hash<CGFloat>{}(point_.x) * 31 + std::hash<CGFloat>{}(point_.y);
}

CFTypeID NSValue::typeID() const { return kValueTypeID; }
