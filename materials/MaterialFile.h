// The material file format, read without the platform: effect path, uniform count, 33-byte uniform
// records, their names, the sampler name and the texture path. Shared by the game's loader and the
// content checker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr std::uint32_t kMaximumMaterialUniforms = 255;
constexpr std::uint8_t kMaximumUniformValues = 4;

// One uniform's record as it lies in the file, unaligned: reserved bytes, four values, how many of
// them are uploaded, reserved bytes. Its name comes later, after all the records.
#pragma pack(push, 1)
struct MaterialUniformRecord {
    std::uint8_t reserved[12];
    float values[4];
    std::uint8_t valueCount;
    std::uint8_t reservedAfter[4];
};
#pragma pack(pop)
static_assert(sizeof(MaterialUniformRecord) == 33);
static_assert(offsetof(MaterialUniformRecord, values) == 12 && offsetof(MaterialUniformRecord, valueCount) == 28);

struct MaterialFileUniform {
    float values[4] = {};
    std::uint8_t valueCount = 0; // as stored: may exceed kMaximumUniformValues
    std::string name;            // empty until the names are read
};

// Everything read up to the first problem. `stage` says how far reading got.
struct MaterialFileContents {
    enum Stage { Nothing, EffectPath, UniformRecords, UniformNames, Complete };
    Stage stage = Nothing;
    std::string effectPath;
    std::vector<MaterialFileUniform> uniforms; // all N records once stage >= UniformRecords
    std::size_t namesRead = 0;
    std::string samplerName;
    std::string texturePath;
    std::string problem; // empty when the file is whole
    std::size_t problemOffset = 0;
};

MaterialFileContents ReadMaterialFile(const std::byte* data, std::size_t size);
