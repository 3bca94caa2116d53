// Small content built inside the tests: mesh files byte by byte, shaders through our assembler,
// effect and material files in their binary formats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "graphics/Mesh.h"
#include "materials/TransformUniforms.h"

std::vector<std::byte> MeshFile(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices);
std::vector<std::byte> ShaderFile(const std::string& assembly);
// Shader bytecode written token by token, for streams our assembler would not make.
std::vector<std::byte> ShaderTokens(std::initializer_list<std::uint32_t> tokens);
// A vs_3_0 shader that declares the given transform uniforms (all three by default).
std::vector<std::byte> VertexShaderFile(std::initializer_list<const char*> uniforms = {
                                            kLocalToWorldUniform, kWorldToViewUniform, kViewToScreenUniform});
// A ps_3_0 shader with float4 g_tint (c0), float g_opacity (c1) and sampler2D g_texture (s2).
std::vector<std::byte> FragmentShaderFile();
std::vector<std::byte> EffectFile(const std::string& fragmentPath, const std::string& vertexPath, std::uint8_t flags);

struct UniformRecord {
    std::string name;
    float values[4];
    std::uint8_t valueCount;
    std::uint8_t reservedFill = 0;
};
std::vector<std::byte> MaterialFile(const std::string& effectPath, const std::vector<UniformRecord>& uniforms,
                                    const std::string& samplerName, const std::string& texturePath);

std::vector<std::byte> Concatenate(std::vector<std::byte> first, const std::vector<std::byte>& second);
std::vector<std::byte> Truncate(std::vector<std::byte> bytes, std::size_t size);
