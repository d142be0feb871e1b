// Relocatable memory handles: a Handle points to a master pointer, which points to the block.
// The master pointer stays put for the handle's life; the block may move when its own handle is
// resized, so a dereferenced block pointer is valid until the next resize of that handle; HLock
// and HUnlock therefore have nothing to pin and only check the handle. Blocks hold at most
// kMaxHandleSize bytes; new bytes are undefined unless said otherwise. Failures never throw:
// they return null or leave the handle as it was, and MemError() reports the last result of
// the calling thread (noErr, memFullErr, nilHandleErr or memSCErr).
#pragma once

#include "platform/cf/types.h"

using Size = long;
using Ptr = char*;
using Handle = char**;

constexpr OSErr nilHandleErr = -109;
constexpr OSErr memSCErr = -116;   // negative size

inline constexpr Size kMaxHandleSize = Size{1} << 30;

// A new block of the size, or null (memFullErr) when the size is negative or too large or memory
// runs out.
Handle NewHandle(Size size);
// The same with every byte 0.
Handle NewHandleClear(Size size);
// Frees the block and its master pointer; null is accepted (nilHandleErr).
void DisposeHandle(Handle h);

// The block's size in bytes; 0 for null (nilHandleErr).
Size GetHandleSize(Handle h);
// Resizes the block, keeping its first bytes; on failure the handle is unchanged and MemError()
// tells why.
void SetHandleSize(Handle h, Size newSize);

void HLock(Handle h);
void HUnlock(Handle h);

[[nodiscard]] OSErr MemError();
