// Effect sources: the two shader paths and the flags by name, compiled to the effect file format
// (fragment path, NUL, vertex path, NUL, one flag byte).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Lines: "fragment PATH", "vertex PATH", "flags NAME..." with the names AlphaBlending,
// DepthTesting, DepthWriting, FaceCulling (or "flags none"). `#` starts a comment.
std::vector<std::byte> BuildEffect(std::string_view source, const std::string& sourceName);
