// What the drawing library exports: the classes, the interface getters, the C functions and the
// name constants marked with SKETCHWORK_EXPORT. Everything else stays inside the library.
#pragma once

#define SKETCHWORK_EXPORT __attribute__((visibility("default")))
