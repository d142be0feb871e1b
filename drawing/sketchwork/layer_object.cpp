#include "drawing/sketchwork/layer_object.h"

namespace {

constexpr CFTypeID kLayerObjectTypeID = 0x5A424C4F;   // 'ZBLO'

}  // namespace

ZBLayerObject::ZBLayerObject(CFArrayRef objects)
    : array_(objects ? CFArrayCreateCopy(nullptr, objects) : CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks))
{
}

ZBLayerObject::~ZBLayerObject() { CFRelease(array_); }

NSObject* ZBLayerObject::memberAt(CFIndex index) const
{
    return static_cast<NSObject*>(const_cast<void*>(CFArrayGetValueAtIndex(array_, index)));
}

ZBQueryableObject* ZBLayerObject::queryInterface(ZBInterfaceRef interface)
{
    const CFIndex count = CFArrayGetCount(array_);
    if (count == 1) {
        auto* member = dynamic_cast<ZBQueryableObject*>(memberAt(0));
        return member ? member->queryInterface(interface) : nullptr;
    }
    CFRef<CFMutableArrayRef> answers = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (CFIndex i = 0; i < count; ++i) {
        auto* member = dynamic_cast<ZBQueryableObject*>(memberAt(i));
        if (ZBQueryableObject* answer = member ? member->queryInterface(interface) : nullptr)
            CFArrayAppendValue(answers.get(), static_cast<const NSObject*>(answer));
    }
    if (CFArrayGetCount(answers.get()) == 0)
        return nullptr;
    auto* proxy = new ZBLayerObject(answers.get());
    CFAutorelease(static_cast<const NSObject*>(proxy));
    return proxy;
}

bool ZBLayerObject::conformsToInterface(ZBInterfaceRef interface) const
{
    static const std::array<ZBInterfaceRef, 1> declared{&sketchwork::kZBLayerObject};
    return sketchwork::declares(declared, interface);
}

NSString* ZBLayerObject::copyDescription() const
{
    CFRef<CFStringRef> base = CFRef<CFStringRef>::adopt(NSObject::copyDescription());
    CFMutableStringRef text = CFStringCreateMutable(nullptr, 0);
    CFRef<CFStringRef> head = CFRef<CFStringRef>::adopt(
        CFStringCreateWithFormat(nullptr, nullptr, CFSTR("<ZBLayerObject %@>\n{"), base.get()));
    CFStringAppend(text, head);
    for (CFIndex i = 0; i < CFArrayGetCount(array_); ++i) {
        CFRef<CFStringRef> item = CFRef<CFStringRef>::adopt(
            CFStringCreateWithFormat(nullptr, nullptr, CFSTR("\n item: %@"), memberAt(i)));
        CFStringAppend(text, item);
    }
    CFStringAppend(text, CFSTR("\n}"));
    return text;
}

CFTypeID ZBLayerObject::typeID() const { return kLayerObjectTypeID; }
