// Walks the bytes front to back; every string must end, and every record lie, inside them.
#include "materials/MaterialFile.h"

#include <cstddef>
#include <cstring>

#include "graphics/ContentBytes.h"

namespace {

// A forward-only cursor over the bytes. A failed read leaves the cursor where it was, and the
// cursor never passes the end.
class Reader {
public:
    Reader(const std::byte* data, std::size_t size) : data_(data), size_(size) {}

    bool String(std::string& out) {
        // With no bytes left there is no string; the search for the NUL is bounded by what
        // remains.
        const void* end = at_ < size_ ? std::memchr(data_ + at_, 0, size_ - at_) : nullptr;
        if (end == nullptr) {
            return false;
        }
        std::size_t length = static_cast<std::size_t>(static_cast<const std::byte*>(end) - (data_ + at_));
        out.assign(reinterpret_cast<const char*>(data_ + at_), length);
        // The cursor steps over the NUL too, so it stays at most at the end.
        at_ += length + 1;
        return true;
    }
    const std::byte* Bytes(std::size_t count) {
        // Compared with what remains rather than added to the cursor, so a huge count cannot wrap.
        if (count > size_ - at_) {
            return nullptr;
        }
        const std::byte* start = data_ + at_;
        at_ += count;
        return start;
    }
    std::size_t Offset() const { return at_; }

private:
    const std::byte* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

} // namespace

MaterialFileContents ReadMaterialFile(const std::byte* data, std::size_t size) {
    MaterialFileContents contents;
    Reader reader(data, size);
    if (!reader.String(contents.effectPath)) {
        return RecordProblem(contents, "ends inside its effect path", size);
    }
    contents.stage = MaterialFileContents::EffectPath;
    std::size_t countOffset = reader.Offset();
    const std::byte* countBytes = reader.Bytes(sizeof(std::uint32_t));
    if (countBytes == nullptr) {
        return RecordProblem(contents, "ends before its uniform count", size);
    }
    std::uint32_t count = ReadUint32(countBytes, 0);
    // The cap keeps count times 33 at most 8415 bytes, and lets the loader keep the count in one
    // byte.
    if (count > kMaximumMaterialUniforms) {
        return RecordProblem(contents, "declares more than 255 uniforms", countOffset);
    }
    // For example, 2 uniforms take 66 bytes of records right after the count.
    const std::byte* records = reader.Bytes(count * sizeof(MaterialUniformRecord));
    if (records == nullptr) {
        return RecordProblem(contents, "ends inside its uniform records", size);
    }
    contents.uniforms.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::byte* record = records + i * sizeof(MaterialUniformRecord);
        MaterialFileUniform& uniform = contents.uniforms[i];
        // Copied as bytes, so every value keeps its bits (a NaN is not touched by a float copy).
        std::memcpy(uniform.values, record + offsetof(MaterialUniformRecord, values), sizeof uniform.values);
        // The count is kept as stored; the loader clamps it to four.
        uniform.valueCount = ReadRecord<MaterialUniformRecord>(record, 0).valueCount;
    }
    // Set before the names are read, so a file cut off inside its names still hands over every
    // record, with namesRead saying how many names came with them.
    contents.stage = MaterialFileContents::UniformRecords;
    for (MaterialFileUniform& uniform : contents.uniforms) {
        if (!reader.String(uniform.name)) {
            return RecordProblem(contents, "ends inside its uniform names", size);
        }
        ++contents.namesRead;
    }
    contents.stage = MaterialFileContents::UniformNames;
    if (!reader.String(contents.samplerName)) {
        return RecordProblem(contents, "ends inside its sampler name", size);
    }
    if (!reader.String(contents.texturePath)) {
        return RecordProblem(contents, "ends inside its texture path", size);
    }
    contents.stage = MaterialFileContents::Complete;
    return contents;
}
