// The single way a graphics failure is reported: the debug output, then a box with only OK.
#pragma once

#include <string>

void ReportGraphicsError(const char* text);
inline void ReportGraphicsError(const std::string& text) { ReportGraphicsError(text.c_str()); }
