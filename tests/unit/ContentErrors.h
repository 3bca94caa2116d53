// What a content tool says of bad input: the text of the ContentError `build()` throws, or
// "(built)" when it throws none, so a test can match the file, the line and the problem.
#pragma once

#include <string>

#include "SourceText.h"

template <typename Build>
std::string ErrorOf(Build build) {
    try {
        build();
    } catch (const ContentError& error) {
        return error.what();
    }
    return "(built)";
}
