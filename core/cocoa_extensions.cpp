// Cocoa extensions: points on a line, temporary files, arrays, pools, graphics state, file
// references of URLs and errors.
#include "core/cocoa_extensions.h"

#include "core/cocoa_support.h"
#include "core/error_log.h"
#include "core/files/file_paths.h"
#include "platform/appkit/services/file_system.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/cf/null.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

using core::cocoa::assertionFailed;
using core::cocoa::autoreleased;

const CFStringRef KQErrorDomain = CFSTR("KQErrorDomain");

// ---- plain functions ----

NSPoint KQPointConstrainToLine(NSPoint point, NSPoint a, NSPoint b, bool clamp)
{
    float px = static_cast<float>(point.x), py = static_cast<float>(point.y);
    float ax = static_cast<float>(a.x), ay = static_cast<float>(a.y);
    float bx = static_cast<float>(b.x), by = static_cast<float>(b.y);
    float x = ax;
    float y = py;
    if (ax != bx) {
        float dx = bx - ax, dy = by - ay;
        float t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
        x = ax + t * dx;
        y = ay + t * dy;
    }
    if (clamp) {
        x = std::clamp(x, std::min(ax, bx), std::max(ax, bx));
        y = std::clamp(y, std::min(ay, by), std::max(ay, by));
    }
    return NSMakePoint(x, y);
}

namespace {

// The UTF-8 form of a part of a file name that keeps the name inside its folder (no "/").
std::optional<std::string> namePart(CFStringRef part)
{
    std::optional<std::string> text = platform::text::encode(part->characters(), kCFStringEncodingUTF8);
    if (!text || text->find('/') != std::string::npos)
        return std::nullopt;
    return text;
}

}  // namespace

namespace {

// This process's private folders by the temporary folder that holds each.
std::map<std::string, std::string>& privateFolders()
{
    static std::map<std::string, std::string> folders;
    return folders;
}

}  // namespace

std::string KQPrivateTemporaryFolder()
{
    auto& folders = privateFolders();
    std::error_code error;
    const std::filesystem::path shared = std::filesystem::temp_directory_path(error);
    if (error)
        return {};
    std::string& folder = folders[shared.string()];
    if (!platform::isPrivateFolderOfUser(folder)) {
        folder.clear();
        std::string pattern = (shared / "quillmatch-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            folder = std::filesystem::canonical(pattern, error).string();
    }
    return folder;
}

void KQRemovePrivateTemporaryFolders()
{
    for (auto& [shared, folder] : privateFolders()) {
        std::error_code error;
        if (platform::isPrivateFolderOfUser(folder))
            std::filesystem::remove_all(folder, error);
        folder.clear();
    }
}

std::string KQTemporaryFilePath(CFStringRef base, CFStringRef extension)
{
    constexpr int kAttempts = 20000;
    std::optional<std::string> name = base ? namePart(base) : std::nullopt;
    std::optional<std::string> suffix = extension ? namePart(extension) : std::string();
    const std::filesystem::path folder = KQPrivateTemporaryFolder();
    if (!name || name->empty() || *name == "." || *name == ".." || !suffix || folder.empty()) {
        Bug(CFSTR("KQTemporaryFile: no temporary folder, or a name that is not a plain file name"));
        return {};
    }
    for (int attemptNumber = 0; attemptNumber < kAttempts; ++attemptNumber) {
        std::string file = *name;
        if (attemptNumber > 0)
            file += "_" + std::to_string(attemptNumber);
        if (extension)
            file += "." + *suffix;
        std::filesystem::path path = folder / file;
        if (platform::createNewFile(path.string(), 0600))
            return path.string();
    }
    assertionFailed("attemptNumber < 20000");
    return {};
}

NSString* KQTemporaryFile(CFStringRef base, CFStringRef extension)
{
    const std::string path = KQTemporaryFilePath(base, extension);
    return path.empty() ? nullptr : autoreleased(CFStringCreateWithUTF8(path));
}

// ---- arrays ----

namespace {

NSMutableArray* newArray() { return autoreleased(CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks)); }

// Appends the block's result for every element; a null result is stored as the null object (with
// a report) or skipped.
NSMutableArray* mapped(CFArrayRef array, const std::function<CFTypeRef(CFTypeRef, NSUInteger)>& block, bool skipNull)
{
    if (!array || !block)
        return nullptr;
    NSMutableArray* result = newArray();
    CFIndex count = CFArrayGetCount(array);
    for (CFIndex i = 0; i < count; ++i) {
        CFTypeRef value = block(CFArrayGetValueAtIndex(array, i), static_cast<NSUInteger>(i));
        if (!value && skipNull)
            continue;
        if (!value) {
            assertionFailed("KQAssertNeverExecuted was executed");
            value = NSNull::null();
        }
        CFArrayAppendValue(result, value);
    }
    return result;
}

}  // namespace

NSMutableArray* kq_map(CFArrayRef self, const std::function<CFTypeRef(CFTypeRef element, NSUInteger index)>& block)
{
    return mapped(self, block, false);
}

NSMutableArray* kq_mapAndFilter(CFArrayRef self,
                                const std::function<CFTypeRef(CFTypeRef element, NSUInteger index)>& block)
{
    return mapped(self, block, true);
}

NSMutableArray* kq_filter(CFArrayRef self, const std::function<bool(CFTypeRef element, NSUInteger index)>& block)
{
    if (!self || !block)
        return nullptr;
    return mapped(
        self, [&](CFTypeRef element, NSUInteger index) { return block(element, index) ? element : nullptr; }, true);
}

// ---- pools and graphics state ----

void kq_subpool(const std::function<void()>& block)
{
    if (!block)
        return;
    NSAutoreleasePool pool;
    block();
}

void kq_isolate(NSGraphicsContext* self, const std::function<void()>& block)
{
    if (!self || !block)
        return;
    CGContextSaveGState(self->CGContext());
    block();
    CGContextRestoreGState(self->CGContext());
}

// ---- file references ----

NSURL* kq_URLFromFSRef(const FSRef* ref)
{
    if (!ref) {
        assertionFailed("fsref");
        return nullptr;
    }
    return FILE__Copy_FSRef_to_NSURL(ref);
}

bool kq_fillFSRef(CFURLRef self, FSRef* ref)
{
    if (!ref) {
        assertionFailed("fsref");
        return false;
    }
    return self && FILE__Copy_NSURL_to_FSRef(self, ref) == 0;
}

// ---- errors ----

NSError* kq_errorWithDescription_longDescription(CFStringRef description, CFStringRef longDescription)
{
    CFRef<CFMutableDictionaryRef> userInfo = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutable(
        kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    if (description)
        CFDictionarySetValue(userInfo, kCFErrorLocalizedDescriptionKey, description);
    if (longDescription)
        CFDictionarySetValue(userInfo, kCFErrorLocalizedRecoverySuggestionKey, longDescription);
    return autoreleased(CFErrorCreate(kCFAllocatorDefault, KQErrorDomain, 0, userInfo));
}

NSError* kq_errorWithDescription(CFStringRef description)
{
    return kq_errorWithDescription_longDescription(description, nullptr);
}

bool kq_putErrorInto_description_longDescription(NSError** error, CFStringRef description,
                                                 CFStringRef longDescription)
{
    if (error)
        *error = kq_errorWithDescription_longDescription(description, longDescription);
    return true;
}

bool kq_putErrorInto_description(NSError** error, CFStringRef description)
{
    return kq_putErrorInto_description_longDescription(error, description, nullptr);
}

CFRef<CGImageRef> kq_imageFromPasteboard(const NSPasteboard* pasteboard)
{
    if (!pasteboard)
        return {};
    if (CGImageRef image = platform::newImageFromPasteboard(pasteboard))
        return CFRef<CGImageRef>::adopt(image);
    const CFRef<CFArrayRef> files = pasteboard->filenames();
    if (files->values().size() != 1)
        return {};
    const std::filesystem::path path = CFStringToUTF8(static_cast<CFStringRef>(files->values()[0]));
    std::string extension = path.extension().string();
    if (extension.empty())
        return {};
    extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::vector<std::string>& imageTypes = NSImage_imageFileTypes();
    if (std::find(imageTypes.begin(), imageTypes.end(), extension) == imageTypes.end())
        return {};
    return CFRef<CGImageRef>::adopt(platform::newImageFromFile(path.string()));
}
