// The drawing library is a shared library of its own over the shared platform library: the
// services of the platform exist once in the process, so that an object of the library posts on
// the centre the program observes.
#include "drawing/sketchwork/framed_object.h"
#include "platform/appkit/services/notification_center.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace {

std::string libraryOf(const void* address)
{
    Dl_info info{};
    return dladdr(address, &info) && info.dli_fname ? info.dli_fname : "";
}

TEST(SketchworkLibrary, ExportsItsGettersFromItsOwnSharedLibrary)
{
    EXPECT_NE(libraryOf(reinterpret_cast<const void*>(&ZBFramedObjectInterfaceRef)).find("libsketchwork.so"),
              std::string::npos);
    EXPECT_NE(libraryOf(reinterpret_cast<const void*>(&NSNotificationCenter::defaultCenter)).find("libqmplatform.so"),
              std::string::npos);
}

TEST(SketchworkLibrary, KeepsItsInternalsHidden)
{
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "_ZN10sketchwork15localizedStringEPK8NSString"), nullptr);
}

TEST(SketchworkLibrary, ObjectsPostOnTheProgramsNotificationCentre)
{
    CFRef<ZBFramedObject*> object = CFRef<ZBFramedObject*>::adopt(new ZBFramedObject());
    int posted = 0;
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        ZBFramedObjectLockDidChangeNotification, object.get(), [&](const NSNotification&) { ++posted; });
    object->setUserLocked(true);
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    EXPECT_EQ(posted, 1);
}

}  // namespace
