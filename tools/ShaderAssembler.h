// Our Direct3D 9 shader assembler for vs_3_0 and ps_3_0: turns assembly with declarations of named
// uniforms into shader bytecode whose first comment is the constant table D3DX reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Source: the version line ("vs_3_0" or "ps_3_0"), then uniform declarations
//   uniform float|float2|float3|float4|float4x4 NAME cN
//   uniform sampler2D NAME sN
// then dcl_*, def and instructions in the usual syntax. ';' and '//' start comments.
// Throws ContentError naming the file and the line of anything it cannot assemble.
std::vector<std::uint32_t> AssembleShader(std::string_view source, const std::string& sourceName);
std::vector<std::byte> ShaderBytes(const std::vector<std::uint32_t>& tokens);
