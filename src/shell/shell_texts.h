/*
 * Holds the title text that the root window sets on itself.
 */
#pragma once

inline constexpr const char* kWindowTitle = "Velmora";
