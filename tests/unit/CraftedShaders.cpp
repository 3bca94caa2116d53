// Builds the crafted shaders from one assembled vertex shader, token by token.
#include "CraftedShaders.h"

#include "Fixtures.h"
#include "OutputFile.h"
#include "materials/ShaderWords.h"

namespace {

constexpr std::uint32_t kDefC20 = 0x05000051, kC20Destination = 0xA00F0014;
// mov r0, c0[a0.x]: the source addresses relatively, so an address token follows it.
constexpr std::uint32_t kMovR0 = 0x00000001, kR0 = 0x800F0000, kC0Relative = 0xA0E42000, kA0x = 0xB0000000;

// Offsets inside the table, read from its own header and first constant record.
std::uint32_t Infos(ShaderParts& parts) { return parts.TableWord(16); }
std::uint32_t FirstType(ShaderParts& parts) { return parts.TableWord(Infos(parts) + 12); }

ShaderParts Changed(void (*change)(ShaderParts&)) {
    ShaderParts parts = TransformVertexShader();
    change(parts);
    return parts;
}

} // namespace

std::vector<std::byte> ShaderParts::Bytes(bool tableAfterBody) const {
    std::vector<std::byte> bytes;
    AppendUint32(bytes, version);
    const std::vector<std::uint32_t>& first = tableAfterBody ? body : table;
    const std::vector<std::uint32_t>& second = tableAfterBody ? table : body;
    for (std::uint32_t word : first)
        AppendUint32(bytes, word);
    for (std::uint32_t word : second)
        AppendUint32(bytes, word);
    AppendUint32(bytes, kEndToken);
    bytes.shrink_to_fit(); // the platform is handed these bytes alone: nothing spare beyond their end
    return bytes;
}

std::vector<std::byte> ShaderParts::BytesTableAfterBody() const { return Bytes(true); }

ShaderParts TransformVertexShader() {
    std::vector<std::byte> bytes = VertexShaderFile();
    std::vector<std::uint32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    std::size_t tableWords = 1 + CommentLength(words[1]);
    ShaderParts parts;
    parts.version = words[0];
    parts.table.assign(words.begin() + 1, words.begin() + 1 + static_cast<std::ptrdiff_t>(tableWords));
    parts.body.assign(words.begin() + 1 + static_cast<std::ptrdiff_t>(tableWords), words.end() - 1);
    return parts;
}

std::vector<CraftedShader> NotWholeVertexShaders() {
    return {
        {"VersionTwoZero", Changed([](ShaderParts& p) { p.version = 0xFFFE0200; }).Bytes()},
        {"VersionOneOne", Changed([](ShaderParts& p) { p.version = 0xFFFE0101; }).Bytes()},
        // mov's length says one token follows; its destination and source are two.
        {"LengthShorterThanOperands", Changed([](ShaderParts& p) { p.body[p.body.size() - 3] = 0x01000001; }).Bytes()},
        {"LengthLongerThanOperands", Changed([](ShaderParts& p) {
                                         p.body[p.body.size() - 3] = 0x03000001;
                                         p.body.push_back(0);
                                     }).Bytes()},
        {"RelativeAddressNotCounted", Changed([](ShaderParts& p) {
                                          p.body.insert(p.body.end(), {kMovR0 | 2u << 24, kR0, kC0Relative, kA0x});
                                      }).Bytes()},
        {"CommentPastTheEnd", Changed([](ShaderParts& p) { p.body.push_back(CommentToken(16)); }).Bytes()},
        {"NoEndToken",
         [] {
             std::vector<std::byte> bytes = TransformVertexShader().Bytes();
             bytes.resize(bytes.size() - 4);
             return bytes;
         }()},
    };
}

std::vector<CraftedShader> UnsafeTableVertexShaders() {
    return {
        // A def's four values, which the device skips as values and D3DX reads word by word: a
        // comment of length 0 followed by 'CTAB' and a header size of 28. D3DX takes it before the
        // real table and copies (0 - 1) * 4 bytes, about 4 GiB.
        {"ZeroLengthCommentInDefValues",
         Changed([](ShaderParts& p) {
             p.body.insert(p.body.begin(), {kDefC20, kC20Destination, CommentToken(0), kConstantTableFourCC, 28, 0});
         }).BytesTableAfterBody()},
        {"NameOutside", Changed([](ShaderParts& p) { p.TableWord(Infos(p)) = 0x7FFFFFF0; }).Bytes()},
        {"TypeRecordOutside", Changed([](ShaderParts& p) {
                                  p.TableWord(Infos(p) + 12) = static_cast<std::uint32_t>(p.table.size() * 4);
                              }).Bytes()},
        {"DefaultValueOutside", Changed([](ShaderParts& p) { p.TableWord(Infos(p) + 16) = 0x00100000; }).Bytes()},
        {"ConstantRecordsOutside", Changed([](ShaderParts& p) { p.TableWord(12) = 0x01000000; }).Bytes()},
        {"CreatorOutside", Changed([](ShaderParts& p) { p.TableWord(4) = 0x00FFFFFF; }).Bytes()},
        {"StructMembersOutside", Changed([](ShaderParts& p) {
                                     std::uint32_t type = FirstType(p);
                                     p.TableWord(type) = 5;                // class STRUCT, type VOID
                                     p.TableWord(type + 8) = 1 | 1u << 16; // one element, one member
                                     p.TableWord(type + 12) = 0x7FFF0000;  // the members, far outside
                                 }).Bytes()},
        // A structure whose one member is the structure itself: D3DX would follow it for ever.
        {"StructContainsItself", Changed([](ShaderParts& p) {
                                     std::uint32_t type = FirstType(p);
                                     std::uint32_t member =
                                         p.TableWord(24); // over the target string, which is not needed
                                     p.TableWord(24) = 0;
                                     p.TableWord(member) =
                                         p.TableWord(Infos(p)); // the member's name: the constant's own
                                     p.TableWord(member + 4) = type;
                                     p.TableWord(type) = 5;
                                     p.TableWord(type + 8) = 1 | 1u << 16;
                                     p.TableWord(type + 12) = member;
                                 }).Bytes()},
    };
}

std::vector<CraftedShader> UnusualButSafeVertexShaders() {
    return {
        // Member fields are followed only for structures: a matrix may carry anything there.
        {"MemberFieldsOfAMatrix", Changed([](ShaderParts& p) {
                                      std::uint32_t type = FirstType(p);
                                      p.TableWord(type + 8) = 1 | 7u << 16;
                                      p.TableWord(type + 12) = 0xFFFFFFF0;
                                  }).Bytes()},
        {"TableAfterTheInstructions", TransformVertexShader().BytesTableAfterBody()},
        {"RelativeAddressCounted", Changed([](ShaderParts& p) {
                                       p.body.insert(p.body.end(), {kMovR0 | 3u << 24, kR0, kC0Relative, kA0x});
                                   }).Bytes()},
        {"PredicatedInstruction",
         Changed([](ShaderParts& p) {
             // (p0) mov r0, v0: the predicate token follows the destination.
             p.body.insert(p.body.end(), {kMovR0 | 3u << 24 | 1u << 28, kR0, 0xB0E41000, 0x90E40000});
         }).Bytes()},
        {"CommentBetweenInstructions", Changed([](ShaderParts& p) {
                                           p.body.insert(p.body.end() - 3, {CommentToken(2), 0x54584554, 0x12345678});
                                       }).Bytes()},
    };
}
