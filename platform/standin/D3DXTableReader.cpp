// The search walks every token, skipping only comments; the first comment whose next word is
// 'CTAB' is the table, whatever its length. The table is copied and then read through its offsets.
#include "D3DXTableReader.h"

#include <cstring>

#include "GivenBytes.h"

namespace standin::detail {
namespace {

constexpr char kSearch[] = "D3DX's search for the constant table";
constexpr char kTableReader[] = "D3DX's constant table reader";
// Far beyond any real table: the platform would run out of stack or memory long before.
constexpr int kStackDepth = 1000;
constexpr std::size_t kConstantsBeforeMemoryRunsOut = std::size_t{1} << 22;

// D3DX's own copy of the table: the only bytes it reads from once the copy is made.
class TableCopy {
public:
    TableCopy(const unsigned char* data, std::uint32_t size) : bytes_(data, data + size) {}

    std::uint32_t Word(std::uint32_t offset) const { return Read<std::uint32_t>(offset); }
    std::uint16_t Half(std::uint32_t offset) const { return Read<std::uint16_t>(offset); }
    std::string Text(std::uint32_t offset) const {
        std::string text;
        for (std::uint64_t at = offset;; ++at) {
            if (at >= bytes_.size()) {
                ReadOutside(kTableReader, "a name at " + std::to_string(offset) + " runs past the table's " +
                                              std::to_string(bytes_.size()) + " bytes");
            }
            if (bytes_[at] == 0) {
                return text;
            }
            text += static_cast<char>(bytes_[at]);
        }
    }

private:
    template <typename T>
    T Read(std::uint32_t offset) const {
        if (std::uint64_t{offset} + sizeof(T) > bytes_.size()) {
            ReadOutside(kTableReader, std::to_string(sizeof(T)) + " bytes at " + std::to_string(offset) +
                                          " of a table of " + std::to_string(bytes_.size()));
        }
        T value;
        std::memcpy(&value, bytes_.data() + offset, sizeof value);
        return value;
    }

    std::vector<unsigned char> bytes_;
};

class TableParser {
public:
    explicit TableParser(const TableCopy& copy) : copy_(copy) {}

    ShaderTable Parse() {
        ShaderTable table;
        table.version = copy_.Word(8);
        std::uint32_t count = copy_.Word(12);
        std::uint32_t infos = copy_.Word(16);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t info = infos + i * 20;
            TableConstant constant;
            constant.name = copy_.Text(copy_.Word(info));
            constant.registerSet = copy_.Half(info + 4);
            constant.registerIndex = copy_.Half(info + 6);
            constant.registerCount = copy_.Half(info + 8);
            Type(copy_.Word(info + 12), constant, false, 0);
            table.constants.push_back(std::move(constant));
        }
        return table;
    }

private:
    // An array makes one constant per element; a structure (or each element of an array of them)
    // one per member, recursively. Nothing else follows the member offsets.
    void Type(std::uint32_t offset, TableConstant& constant, bool isElement, int depth) {
        if (depth > kStackDepth || ++made_ > kConstantsBeforeMemoryRunsOut) {
            StopTest(std::string(kTableReader) + " would exhaust the platform's stack or memory");
        }
        constant.parameterClass = copy_.Half(offset);
        constant.parameterType = copy_.Half(offset + 2);
        constant.rows = copy_.Half(offset + 4);
        constant.columns = copy_.Half(offset + 6);
        constant.elements = copy_.Half(offset + 8);
        if (!isElement && constant.elements > 1) {
            constant.members.resize(constant.elements);
            for (TableConstant& element : constant.members) {
                Type(offset, element, true, depth + 1);
            }
        } else if (constant.parameterClass == 5) { // a structure
            std::uint16_t count = copy_.Half(offset + 10);
            std::uint32_t members = copy_.Word(offset + 12);
            constant.members.resize(count);
            for (std::uint16_t m = 0; m < count; ++m) {
                constant.members[m].name = copy_.Text(copy_.Word(members + m * 8u));
                Type(copy_.Word(members + m * 8u + 4), constant.members[m], false, depth + 1);
            }
        }
    }

    const TableCopy& copy_;
    std::size_t made_ = 0;
};

} // namespace

TableSearch ReadShaderTable(const std::uint32_t* tokens, ShaderTable& table) {
    if ((GivenToken(tokens, 0, kSearch) >> 17) != 0x7FFF) {
        return TableSearch::NotBytecode;
    }
    std::size_t at = 1;
    std::uint32_t commentSize = 0;
    for (;; ++at) {
        std::uint32_t token = GivenToken(tokens, at, kSearch);
        if (token == 0x0000FFFF) {
            return TableSearch::NoTable;
        }
        if ((token & 0xFFFF) != 0xFFFE) {
            continue;
        }
        commentSize = (token & 0x7FFF0000u) >> 16;
        if (GivenToken(tokens, at + 1, kSearch) == 0x42415443u) {
            break;
        }
        at += commentSize;
    }
    // The platform's 32-bit arithmetic: a comment of size 0 is a table of 4 GiB less 4 bytes.
    const std::uint32_t size = (commentSize - 1) * 4u;
    const auto* data = reinterpret_cast<const unsigned char*>(tokens + at + 2);
    if (size < 28) {
        return TableSearch::Refused;
    }
    RequireGiven(data, 4, kTableReader);
    std::uint32_t headerSize;
    std::memcpy(&headerSize, data, sizeof headerSize);
    if (headerSize != 28) {
        return TableSearch::Refused;
    }
    RequireGiven(data, size, "D3DX's copy of the constant table");
    TableCopy copy(data, size);
    table = TableParser(copy).Parse();
    return TableSearch::Found;
}

} // namespace standin::detail
