// Code window files from outside: any bytes either read as a document, whose buttons and links
// then write out again, or are refused.
#include "codewindow/document_data.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    const auto input = CFRef<CFDataRef>::adopt(CFDataCreate(kCFAllocatorDefault, data, static_cast<CFIndex>(size)));
    const auto document = CFRef<CWDocument*>::adopt(CWDocument::initWithData(input));
    if (document)
        CFRef<CFDataRef>::adopt(document->saveToData());
    return 0;
}
