#include "drawing/sketchwork/proto_object.h"

namespace {

constexpr CFTypeID kProtoObjectTypeID = 0x5A42504F;   // 'ZBPO'

}  // namespace

ZBProtoObject* ZBProtoObject::copyWithZone() const
{
    ZBProtoObject* copy = newObject();
    setUpObjectWithSelf(copy);
    return copy;
}

void ZBProtoObject::setUpObjectWithSelf(ZBProtoObject* target) const { target->setUndoManager(undoManager_); }

CFStringRef ZBProtoObject::objectTitle() const { return CFSTR(""); }

bool ZBProtoObject::conformsToInterface(ZBInterfaceRef interface) const
{
    static const std::array<ZBInterfaceRef, 3> declared{&sketchwork::kZBProtoObjectInterface,
                                                        &sketchwork::kZBLayerObject, ZBDataContainerRef()};
    return sketchwork::declares(declared, interface) || ZBQueryableObject::conformsToInterface(interface);
}

CFTypeID ZBProtoObject::typeID() const { return kProtoObjectTypeID; }

ZBProtoObject* ZBProtoObject::newObject() const { return new ZBProtoObject(); }
