// The kind of one window type replaced for the life of the object; the kind it replaced comes back
// afterwards.
#pragma once

#include "ui/windows/window_kind.h"

#include <memory>

class ScopedWindowKind {
public:
    ScopedWindowKind(SInt32 type, std::unique_ptr<WindowKind> kind)
        : type_(type), replaced_(WINDOW__Register_Kind(type, std::move(kind)))
    {
    }
    ~ScopedWindowKind() { WINDOW__Register_Kind(type_, std::move(replaced_)); }
    ScopedWindowKind(const ScopedWindowKind&) = delete;
    ScopedWindowKind& operator=(const ScopedWindowKind&) = delete;

private:
    SInt32 type_;
    std::unique_ptr<WindowKind> replaced_;
};
