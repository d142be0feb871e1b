// The analytics line of each use of a drawing tool ("makeDrawing"): the drawing layer describes
// the use, and the program's writer (which knows the windows and the analytics log) writes it.
// Main thread only.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

struct KQDrawingToolUse {
    std::string toolName;
    bool currentToolLocked = false;
    bool telestration = false;
    std::optional<double> strokeWidth;
    // Red, green, blue and alpha of the stroke colour.
    std::optional<std::array<double, 4>> strokeColour;
    std::string sourceType;
    // Drawn in a drawing window (no host delegate) rather than over a movie.
    bool inDrawingWindow = false;
};

// Writes the use through drawingServices().writeToolUse; nothing without one.
void KQLogDrawingToolUse(const KQDrawingToolUse& use);
