// Handles over the C heap: each master pointer is a small record whose first member is the block
// pointer, so the Handle is the address of that member. A small block lives in the same
// allocation, right after its record, until it grows beyond the room made for it.
#include "platform/toolbox/memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

struct MasterPointer {
    char* block;
    Size size;
    Size inlineRoom;   // the bytes after the record; the block is there while it fits
};

constexpr Size kMostInlineBytes = 32;

char* inlineBytes(MasterPointer* master)
{
    return reinterpret_cast<char*>(master + 1);
}

bool isInline(MasterPointer* master)
{
    return master->block == inlineBytes(master);
}

thread_local OSErr lastError = noErr;

MasterPointer* masterOf(Handle h)
{
    return reinterpret_cast<MasterPointer*>(h);
}

// malloc(0) may return null; every block keeps at least one byte so that *h is never null.
char* allocateBlock(Size size)
{
    return static_cast<char*>(std::malloc(static_cast<std::size_t>(size > 0 ? size : 1)));
}

// The block of the new size, its bytes kept up to the smaller size; null when memory runs out (the
// old block stays).
char* resizedBlock(MasterPointer* master, Size newSize)
{
    if (!isInline(master))
        return static_cast<char*>(std::realloc(master->block, static_cast<std::size_t>(newSize > 0 ? newSize : 1)));
    char* block = allocateBlock(newSize);
    if (block)
        std::memcpy(block, master->block, static_cast<std::size_t>(std::min(master->size, newSize)));
    return block;
}

OSErr checkSize(Size size)
{
    if (size < 0)
        return memSCErr;
    return size > kMaxHandleSize ? memFullErr : noErr;
}

Handle failWith(OSErr error)
{
    lastError = error;
    return nullptr;
}

}  // namespace

Handle NewHandle(Size size)
{
    if (checkSize(size) != noErr)
        return failWith(memFullErr);
    const Size room = size <= kMostInlineBytes ? std::max<Size>(size, 1) : 0;
    auto* master = static_cast<MasterPointer*>(std::malloc(sizeof(MasterPointer) + static_cast<std::size_t>(room)));
    if (!master)
        return failWith(memFullErr);
    master->inlineRoom = room;
    master->block = room > 0 ? inlineBytes(master) : allocateBlock(size);
    if (!master->block) {
        std::free(master);
        return failWith(memFullErr);
    }
    master->size = size;
    lastError = noErr;
    return &master->block;
}

Handle NewHandleClear(Size size)
{
    Handle h = NewHandle(size);
    if (h)
        std::memset(*h, 0, static_cast<std::size_t>(size));
    return h;
}

void DisposeHandle(Handle h)
{
    if (!h) {
        lastError = nilHandleErr;
        return;
    }
    MasterPointer* master = masterOf(h);
    if (!isInline(master))
        std::free(master->block);
    std::free(master);
    lastError = noErr;
}

Size GetHandleSize(Handle h)
{
    if (!h) {
        lastError = nilHandleErr;
        return 0;
    }
    lastError = noErr;
    return masterOf(h)->size;
}

void SetHandleSize(Handle h, Size newSize)
{
    if (!h) {
        lastError = nilHandleErr;
        return;
    }
    if (OSErr error = checkSize(newSize); error != noErr) {
        lastError = error;
        return;
    }
    MasterPointer* master = masterOf(h);
    if (isInline(master) && newSize <= master->inlineRoom) {
        master->size = newSize;
        lastError = noErr;
        return;
    }
    char* block = resizedBlock(master, newSize);
    if (!block) {
        lastError = memFullErr;
        return;
    }
    master->block = block;
    master->size = newSize;
    lastError = noErr;
}

void HLock(Handle h)
{
    lastError = h ? noErr : nilHandleErr;
}

void HUnlock(Handle h)
{
    lastError = h ? noErr : nilHandleErr;
}

OSErr MemError()
{
    return lastError;
}
