// The program's version, shown in the about window and the application menu, until the bundle has
// an information list.
#pragma once

inline constexpr const char* kApplicationShortVersion = "1.0";
inline constexpr const char* kApplicationBuildVersion = "1";
