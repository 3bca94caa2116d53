// Encodes instructions, declarations and the constant table as the bytecode reference lays them
// out: version token, 'CTAB' comment, dcl/def, instructions, end token.
#include "ShaderAssembler.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "OutputFile.h"
#include "SourceText.h"
#include "graphics/ContentBytes.h"
#include "materials/ShaderBytecode.h"
#include "materials/ShaderConstantTable.h"
#include "materials/ShaderWords.h"

namespace {

// Register kinds as the bytecode numbers them; RegisterBits spreads this five-bit value over two
// separate fields of an operand token.
enum RegisterType : std::uint32_t {
    Temp = 0,
    Input = 1,
    Const = 2,
    Address = 3,
    Output = 6,
    ConstInt = 7,
    ColorOut = 8,
    DepthOut = 9,
    Sampler = 10,
    ConstBool = 14,
    Misc = 17,
};

// Source modifier for negation, placed at bit 24 by SourceToken; ParseSource sets it for a leading
// '-', and sub flips it on its second source.
constexpr std::uint32_t kNegate = 1;
// The constant table's parameter types of float values and of 2D samplers.
constexpr std::uint16_t kFloatType = 3;
constexpr std::uint16_t kSampler2DType = 12;

struct Register {
    RegisterType type;
    std::uint32_t number;
};

struct Operand {
    Register reg;
    // One bit per component, x in bit 0 up to w in bit 3, so 0xF writes all four.
    std::uint32_t mask = 0xF;     // destination write mask
    // Two bits per component, the component read for x in bits 0 and 1: 0xE4 is 11 10 01 00, that
    // is x y z w, each read from itself.
    std::uint32_t swizzle = 0xE4; // source swizzle
    std::uint32_t modifier = 0;   // source modifier
    bool hasComponents = false;   // a ".xyz" was written
    bool replicated = false;      // source swizzle names one component
};

// Which shader kinds have an instruction, and the operands it takes, are the game's reader's to say.
struct OpcodeInfo {
    std::uint32_t opcode;
    // Set for instructions whose every source must name exactly one component; CheckSource
    // enforces it through Operand::replicated.
    bool scalarSources = false;
    // Set for m4x4 and its kind, whose second source is the first register of a matrix and must be
    // written bare.
    bool matrix = false;
};

// Names to opcodes; sub has add's code 0x02 and becomes an add of the negated second source in
// ParseInstruction, and entries without flags take the defaults.
const std::map<std::string, OpcodeInfo>& Opcodes() {
    // clang-format off
    static const std::map<std::string, OpcodeInfo> opcodes = {
        {"nop", {0x00}},     {"mov", {0x01}},       {"add", {0x02}},         {"sub", {0x02}},
        {"mad", {0x04}},     {"mul", {0x05}},       {"rcp", {0x06, true}},   {"rsq", {0x07, true}},
        {"dp3", {0x08}},     {"dp4", {0x09}},       {"min", {0x0A}},         {"max", {0x0B}},
        {"slt", {0x0C}},     {"sge", {0x0D}},       {"exp", {0x0E, true}},   {"log", {0x0F, true}},
        {"lrp", {0x12}},     {"frc", {0x13}},       {"pow", {0x20, true}},   {"crs", {0x21}},
        {"abs", {0x23}},     {"nrm", {0x24}},       {"texkill", {0x41}},     {"texld", {0x42}},
        {"cmp", {0x58}},     {"dp2add", {0x5A}},    {"texldl", {0x5F}},
        {"m4x4", {0x14, false, true}}, {"m4x3", {0x15, false, true}},
        {"m3x4", {0x16, false, true}}, {"m3x3", {0x17, false, true}},
    };
    // clang-format on
    return opcodes;
}

// Usage numbers that go into the low bits of a dcl usage token; the usage index is added at bit
// 16.
const std::map<std::string, std::uint32_t>& Usages() {
    // clang-format off
    static const std::map<std::string, std::uint32_t> usages = {
        {"position", 0}, {"blendweight", 1}, {"blendindices", 2}, {"normal", 3}, {"psize", 4},
        {"texcoord", 5}, {"tangent", 6},     {"binormal", 7},     {"tessfactor", 8}, {"positiont", 9},
        {"color", 10},   {"fog", 11},        {"depth", 12},       {"sample", 13}};
    // clang-format on
    return usages;
}

// Bit 31 marks a parameter token; the type's low three bits go to bits 28-30 and its two high bits
// to bits 11-12. Sampler, 10, gives 0xA0000800; Misc, 17, gives 0x90001000.
std::uint32_t RegisterBits(RegisterType type) { return 0x80000000u | ((type & 7u) << 28) | ((type & 0x18u) << 8); }

// Uniforms are kept until the end of the source, with their line, so CheckUniforms can name the
// line of a clash.
struct UniformDeclaration {
    std::string name;
    std::string type;
    Register reg;
    int line;
};

class Assembler {
public:
    // Each "//" becomes ";", the comment marker handed to SplitSourceLines, so both comment forms
    // are cut alike; the search restarts on the ';' just written, which cannot match, so "///"
    // becomes ";/".
    Assembler(std::string_view source, std::string sourceName) : name_(std::move(sourceName)) {
        std::string text(source);
        for (std::size_t at = text.find("//"); at != std::string::npos; at = text.find("//", at)) {
            text.replace(at, 2, ";");
        }
        lines_ = SplitSourceLines(text, ";", true);
    }

    // Parses every line first, so the constant table is only built once all uniforms are known;
    // its length must be in the comment token that precedes it.
    std::vector<std::uint32_t> Run() {
        if (lines_.empty()) {
            throw ContentError(name_, 1, "empty shader: expected vs_3_0 or ps_3_0");
        }
        // The first line must be the version: it fixes which registers, limits and opcodes every
        // later line is checked against.
        ParseVersion(lines_[0]);
        for (std::size_t i = 1; i < lines_.size(); ++i) {
            line_ = lines_[i].number;
            ParseLine(lines_[i].words);
        }
        // Runs before the table is built, so a clash of uniforms fails with its own line rather
        // than being encoded.
        CheckUniforms();
        std::vector<std::uint32_t> tokens = {version_};
        std::vector<std::uint32_t> table = ConstantTable();
        // The comment's length counts the 'CTAB' FourCC word as well as the table, hence the +1.
        tokens.push_back(CommentToken(static_cast<std::uint32_t>(table.size() + 1)));
        tokens.push_back(kConstantTableFourCC);
        tokens.insert(tokens.end(), table.begin(), table.end());
        tokens.insert(tokens.end(), body_.begin(), body_.end());
        tokens.push_back(kEndToken);
        return tokens;
    }

private:
    // Errors carry line_, which Run, ParseVersion and CheckUniforms keep set to the line being
    // handled.
    [[noreturn]] void Fail(const std::string& message) const { throw ContentError(name_, line_, message); }

    bool Vertex() const { return version_ == kVertexShaderVersion; }
    const char* VersionName() const { return ShaderVersionName(version_); }

    void ParseVersion(const SourceLine& line) {
        line_ = line.number;
        if (line.words.size() != 1 || (line.words[0] != "vs_3_0" && line.words[0] != "ps_3_0")) {
            Fail("the first line must be vs_3_0 or ps_3_0");
        }
        version_ = line.words[0] == "vs_3_0" ? kVertexShaderVersion : kPixelShaderVersion;
    }

    // Any word starting with "dcl" goes to ParseDeclaration, which sorts dcl_2d, dcl on vPos and
    // usage declarations apart.
    void ParseLine(const std::vector<std::string>& words) {
        const std::string& head = words[0];
        if (head == "uniform") {
            return ParseUniform(words);
        }
        if (head.rfind("dcl", 0) == 0) {
            return ParseDeclaration(words);
        }
        if (head == "def") {
            return ParseDefinition(words);
        }
        ParseInstruction(words);
    }

    void ParseUniform(const std::vector<std::string>& words) {
        static const std::set<std::string> kTypes = {"float", "float2", "float3", "float4", "float4x4", "sampler2D"};
        std::vector<std::string> parts(words.begin() + 1, words.end());
        // Dropping the ":" words accepts both "uniform float4 tint : c3" and "uniform float4 tint
        // c3".
        parts.erase(std::remove(parts.begin(), parts.end(), ":"), parts.end());
        if (parts.size() != 3 || kTypes.count(parts[0]) == 0) {
            Fail("a uniform is 'uniform float|float2|float3|float4|float4x4|sampler2D NAME REGISTER'");
        }
        Register reg = ParseRegisterName(parts[2]);
        bool sampler = parts[0] == "sampler2D";
        // Samplers must sit in s# and every other type in c#.
        if (sampler != (reg.type == Sampler) || (!sampler && reg.type != Const)) {
            Fail("uniform " + parts[1] + " of type " + parts[0] + " cannot live in " + parts[2]);
        }
        std::uint32_t count = parts[0] == "float4x4" ? 4 : 1;
        // A float4x4 takes four registers: in a vertex shader (256 constants) one at c252 fits,
        // one at c253 needs c256 and fails. Sampler numbers were already bounded by
        // ParseRegisterName.
        if (!sampler && reg.number + count > ConstLimit()) {
            Fail("uniform " + parts[1] + " runs past the last constant register");
        }
        for (const UniformDeclaration& other : uniforms_) {
            if (other.name == parts[1]) {
                Fail("uniform " + parts[1] + " is declared twice");
            }
        }
        uniforms_.push_back({parts[1], parts[0], reg, line_});
    }

    void ParseDeclaration(const std::vector<std::string>& words) {
        // Declarations and defs must precede instructions; this is what lets CheckWritable and
        // CheckSource rely on the declared sets being complete.
        if (sawInstruction_) {
            Fail("declarations must come before the first instruction");
        }
        if (words.size() != 2) {
            Fail("a declaration takes one register");
        }
        const std::string& head = words[0];
        Operand dst = ParseDestination(words[1]);
        // Bit 31 set marks the usage token as a parameter token.
        std::uint32_t usageToken = 0x80000000u;
        if (head == "dcl_2d" || head == "dcl_cube" || head == "dcl_volume") {
            if (dst.reg.type != Sampler) {
                Fail(head + " declares a sampler register s#");
            }
            // The texture kind goes in bits 27 and up: 2 for 2D, 3 for cube, 4 for volume.
            std::uint32_t textureType = head == "dcl_2d" ? 2 : head == "dcl_cube" ? 3 : 4;
            usageToken |= textureType << 27;
            declaredSamplers_.insert(dst.reg.number);
        } else if (head == "dcl" && dst.reg.type == Misc) {
            // vPos and vFace need no usage.
        } else {
            // Rejects "dcl_" with nothing after it and a bare "dcl" on any register other than
            // vPos or vFace.
            if (head.size() < 5 || head.compare(0, 4, "dcl_") != 0) {
                Fail("unknown declaration '" + head + "'");
            }
            std::string usageName = head.substr(4);
            std::uint32_t index = 0;
            // The usage index follows the name: "dcl_texcoord3" gives usage texcoord and index 3,
            // "dcl_texcoord" index 0; indices run 0 to 15.
            std::size_t digits = usageName.find_first_of("0123456789");
            if (digits != std::string::npos) {
                index = static_cast<std::uint32_t>(ParseInteger(name_, line_, usageName.substr(digits), 0, 15));
                usageName = usageName.substr(0, digits);
            }
            auto usage = Usages().find(usageName);
            if (usage == Usages().end()) {
                Fail("unknown usage '" + usageName + "'");
            }
            if (dst.reg.type != Input && dst.reg.type != Output) {
                Fail("a usage is declared on an input v# or an output o#");
            }
            if (!Vertex() && dst.reg.type == Input && usage->second == 0) {
                Fail("a pixel shader reads its position from vPos, not from a position input");
            }
            // In a vertex shader, the output declared with usage position and index 0 must be
            // written with all of x, y, z and w.
            if (Vertex() && dst.reg.type == Output && usage->second == 0 && index == 0 && dst.mask != 0xF) {
                Fail("the position output must be declared with all four components");
            }
            // dcl_texcoord1 on a v# gives 0x80000000 | 5 | 1 << 16, that is 0x80010005.
            usageToken |= usage->second | (index << 16);
            (dst.reg.type == Input ? declaredInputs_ : declaredOutputs_).insert(dst.reg.number);
        }
        // The dcl opcode 0x1F with a count of 2 in bits 24 and up, as ParseInstruction lays out
        // instruction tokens; the usage token and the register follow.
        body_.push_back(0x0200001Fu);
        body_.push_back(usageToken);
        body_.push_back(DestinationToken(dst, 0));
    }

    void ParseDefinition(const std::vector<std::string>& words) {
        if (sawInstruction_) {
            Fail("definitions must come before the first instruction");
        }
        if (words.size() != 6) {
            Fail("def takes a constant register and four values");
        }
        Operand dst = ParseDestination(words[1]);
        if (dst.reg.type != Const || dst.hasComponents) {
            Fail("def writes a whole constant register c#");
        }
        // Recorded so CheckUniforms can refuse a uniform placed where a def writes.
        definedConstants_.insert(dst.reg.number);
        body_.push_back(0x05000051u);
        body_.push_back(DestinationToken(dst, 0));
        for (int i = 2; i < 6; ++i) {
            float value = ParseFloat(name_, line_, words[static_cast<std::size_t>(i)]);
            // Each value is stored as the raw bits of a 32-bit float, four words after the
            // register token.
            std::uint32_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            body_.push_back(bits);
        }
    }

    void ParseInstruction(const std::vector<std::string>& words) {
        std::string mnemonic = words[0];
        std::uint32_t resultModifier = 0;
        // Strips known suffixes from the right: "mul_sat_pp" removes "_pp" (bit 2) then "_sat"
        // (bit 1), giving mul with modifier 3. An unknown suffix stops the loop and leaves the
        // whole word to be looked up.
        for (std::size_t at = mnemonic.rfind('_'); at != std::string::npos; at = mnemonic.rfind('_')) {
            std::string suffix = mnemonic.substr(at + 1);
            if (suffix == "sat") {
                resultModifier |= 1;
            } else if (suffix == "pp") {
                resultModifier |= 2;
            } else {
                break;
            }
            mnemonic.resize(at);
        }
        auto found = Opcodes().find(mnemonic);
        if (found == Opcodes().end()) {
            Fail("unknown instruction '" + words[0] + "'");
        }
        const OpcodeInfo& info = found->second;
        // An opcode in the table may still be missing from one shader kind, as ShaderHasOpcode
        // decides for version_.
        if (!ShaderHasOpcode(version_, info.opcode)) {
            Fail(mnemonic + " is not available in " + VersionName());
        }
        const InstructionOperands shape = InstructionOperandsOf(info.opcode).value();
        const int sources = shape.sources;
        const int destinations = shape.destinations;
        // Set before the operands are parsed; it is what makes any later dcl or def fail.
        sawInstruction_ = true;
        std::vector<std::uint32_t> operands;
        // Three forms by the operand shape: no operands, a single register written with no result
        // modifier and no write check, or a destination followed by sources.
        if (destinations == 0) {
            if (words.size() != 1) {
                Fail(mnemonic + " takes no operands");
            }
        } else if (sources == 0) {
            if (words.size() != 2) {
                Fail(mnemonic + " takes one register");
            }
            operands.push_back(DestinationToken(ParseDestination(words[1]), 0));
        } else {
            if (words.size() != static_cast<std::size_t>(sources) + 2) {
                Fail(mnemonic + " takes a destination and " + std::to_string(sources) + " source(s)");
            }
            Operand dst = ParseDestination(words[1]);
            CheckWritable(dst);
            operands.push_back(DestinationToken(dst, resultModifier));
            for (int i = 0; i < sources; ++i) {
                Operand src = ParseSource(words[static_cast<std::size_t>(i) + 2]);
                CheckSource(info, mnemonic, i, src, dst);
                if (mnemonic == "sub" && i == 1) {
                    src.modifier ^= kNegate; // the device has no sub: add the negated source
                }
                operands.push_back(SourceToken(src));
            }
        }
        // Operand count in bits 24 and up: "mad r0, r1, r2, r3" gives 0x04000004.
        body_.push_back(info.opcode | (static_cast<std::uint32_t>(operands.size()) << 24));
        body_.insert(body_.end(), operands.begin(), operands.end());
    }

    void CheckWritable(const Operand& dst) {
        // Temporaries and a0 are writable in both shader kinds; a vertex shader also writes o#, a
        // pixel shader oC# and oDepth.
        bool writable = dst.reg.type == Temp || dst.reg.type == Address ||
                        (Vertex() ? dst.reg.type == Output : dst.reg.type == ColorOut || dst.reg.type == DepthOut);
        if (!writable) {
            Fail("this register cannot be written");
        }
        if (dst.reg.type == Output && declaredOutputs_.count(dst.reg.number) == 0) {
            Fail("output o" + std::to_string(dst.reg.number) + " is written but not declared");
        }
    }

    void CheckSource(const OpcodeInfo& info, const std::string& mnemonic, int index, const Operand& src,
                     const Operand& dst) {
        // Inputs must be declared before being read; vPos and vFace are Misc and are not checked
        // here.
        if (src.reg.type == Input && declaredInputs_.count(src.reg.number) == 0) {
            Fail("input v" + std::to_string(src.reg.number) + " is read but not declared");
        }
        if (src.reg.type == Output || src.reg.type == ColorOut || src.reg.type == DepthOut) {
            Fail("an output register cannot be read");
        }
        if (info.scalarSources && !src.replicated) {
            Fail(mnemonic + " reads one component: give its source a single swizzle such as .x");
        }
        if (info.matrix && index == 1 && (src.hasComponents || src.modifier != 0)) {
            Fail("the matrix operand of " + mnemonic + " takes no swizzle and no modifier");
        }
        // Compares only the register, not the write mask, so m4x4 r0, r0, c0 fails whatever the
        // components.
        if (info.matrix && index == 0 && src.reg.type == dst.reg.type && src.reg.number == dst.reg.number) {
            Fail("the destination of " + mnemonic + " must differ from its vector operand");
        }
        // Only the second source of texld or texldl may be a sampler, and it must be one there.
        bool samplerOperand = (mnemonic == "texld" || mnemonic == "texldl") && index == 1;
        if (samplerOperand != (src.reg.type == Sampler)) {
            Fail(samplerOperand ? mnemonic + " samples through a sampler register s#"
                                : "a sampler register can only be sampled");
        }
        if (samplerOperand && (src.hasComponents || src.modifier != 0)) {
            Fail("the sampler operand takes no swizzle and no modifier");
        }
        if (samplerOperand && declaredSamplers_.count(src.reg.number) == 0) {
            Fail("sampler s" + std::to_string(src.reg.number) + " is used but not declared");
        }
    }

    // Constant registers c#: 256 in a vertex shader, 224 in a pixel shader.
    std::uint32_t ConstLimit() const { return Vertex() ? 256 : 224; }

    // Prefixes are tried in order; a prefix that matches but is not followed by a digit, as "v"
    // before "Pos", moves on to the next one.
    Register ParseRegisterName(const std::string& text) {
        static const std::array<std::pair<const char*, RegisterType>, 10> kPrefixes = {{
            {"oDepth", DepthOut},
            {"vPos", Misc},
            {"vFace", Misc},
            {"oC", ColorOut},
            {"r", Temp},
            {"v", Input},
            {"c", Const},
            {"o", Output},
            {"s", Sampler},
            {"i", ConstInt},
        }};
        // The address register has only one name; it is matched before the prefixes so "a0" never
        // reaches the number check.
        if (text == "a0") {
            return {Address, 0};
        }
        // Boolean constants b0 to b15 are bounded here and not through RegisterLimit.
        if (text.size() >= 2 && text[0] == 'b' && std::isdigit(static_cast<unsigned char>(text[1]))) {
            return {ConstBool, static_cast<std::uint32_t>(ParseInteger(name_, line_, text.substr(1), 0, 15))};
        }
        for (const auto& [prefix, type] : kPrefixes) {
            std::string start(prefix);
            if (text.compare(0, start.size(), start) != 0) {
                continue;
            }
            std::string number = text.substr(start.size());
            // oDepth, vPos and vFace match only as the whole word; vFace is numbered 1 and vPos 0.
            if (type == DepthOut || type == Misc) {
                if (!number.empty()) {
                    continue;
                }
                return {type, start == "vFace" ? 1u : 0u};
            }
            if (number.empty() || !std::isdigit(static_cast<unsigned char>(number[0]))) {
                continue;
            }
            // A limit of zero means the register kind does not exist in this shader kind, such as
            // o# in a pixel shader or oC# in a vertex shader; otherwise numbers run from 0 to
            // limit - 1, so r32 fails.
            long limit = RegisterLimit(type);
            if (limit == 0) {
                Fail("register " + text + " does not exist in " + VersionName());
            }
            return {type, static_cast<std::uint32_t>(ParseInteger(name_, line_, number, 0, limit - 1))};
        }
        Fail("'" + text + "' is not a register");
    }

    long RegisterLimit(RegisterType type) const {
        switch (type) {
        case Temp:
            return 32;
        case Input:
            return Vertex() ? 16 : 10;
        case Const:
            return static_cast<long>(ConstLimit());
        case Output:
            return Vertex() ? 12 : 0;
        case ColorOut:
            return Vertex() ? 0 : 4;
        case Sampler:
            return Vertex() ? 4 : 16;
        case ConstInt:
            return 16;
        // Not reached from ParseRegisterName, whose prefixes either have a case here or return
        // before the lookup.
        default:
            return 1;
        }
    }

    Operand ParseDestination(const std::string& text) {
        Operand operand;
        std::size_t dot = text.find('.');
        operand.reg = ParseRegisterName(text.substr(0, dot));
        if (dot != std::string::npos) {
            operand.hasComponents = true;
            operand.mask = 0;
            int last = -1;
            for (char c : text.substr(dot + 1)) {
                int component = Component(c);
                // Components must rise strictly: ".xz" gives mask 0b0101, while ".zx" and ".xx"
                // fail.
                if (component <= last) {
                    Fail("write mask '" + text.substr(dot + 1) + "' must name components in order x, y, z, w");
                }
                last = component;
                operand.mask |= 1u << component;
            }
        }
        return operand;
    }

    Operand ParseSource(std::string text) {
        Operand operand;
        // A leading '-' sets negation; no other source modifier is read from the text.
        if (!text.empty() && text[0] == '-') {
            operand.modifier = kNegate;
            text = text.substr(1);
        }
        std::size_t dot = text.find('.');
        operand.reg = ParseRegisterName(text.substr(0, dot));
        if (dot != std::string::npos) {
            std::string letters = text.substr(dot + 1);
            if (letters.empty() || letters.size() > 4) {
                Fail("swizzle '" + letters + "' must have one to four components");
            }
            operand.hasComponents = true;
            operand.swizzle = 0;
            // Fewer than four letters repeat the last one: ".xy" reads x y y y, that is 0x54, and
            // ".y" reads y y y y, 0x55.
            for (std::size_t i = 0; i < 4; ++i) {
                int component = Component(letters[std::min(i, letters.size() - 1)]);
                operand.swizzle |= static_cast<std::uint32_t>(component) << (2 * i);
            }
            operand.replicated = letters.size() == 1;
        }
        return operand;
    }

    // x y z w and r g b a name the same components 0 to 3; anything else fails, which throws, so
    // no value is returned.
    int Component(char c) {
        switch (c) {
        case 'x':
        case 'r':
            return 0;
        case 'y':
        case 'g':
            return 1;
        case 'z':
        case 'b':
            return 2;
        case 'w':
        case 'a':
            return 3;
        default:
            Fail(std::string("'") + c + "' is not a component (x, y, z, w or r, g, b, a)");
        }
    }

    static std::uint32_t DestinationToken(const Operand& dst, std::uint32_t resultModifier) {
        // The register number sits in the low bits, the write mask in bits 16-19 and sat or pp in
        // bits 20 and up.
        return RegisterBits(dst.reg.type) | dst.reg.number | (dst.mask << 16) | (resultModifier << 20);
    }

    static std::uint32_t SourceToken(const Operand& src) {
        // The swizzle fills bits 16-23 and the modifier starts at bit 24.
        return RegisterBits(src.reg.type) | src.reg.number | (src.swizzle << 16) | (src.modifier << 24);
    }

    // Checks each pair of uniforms in the same register set, float or sampler, for overlapping
    // ranges, then checks float uniforms against def.
    void CheckUniforms() {
        for (const UniformDeclaration& uniform : uniforms_) {
            line_ = uniform.line;
            std::uint32_t count = uniform.type == "float4x4" ? 4 : 1;
            for (const UniformDeclaration& other : uniforms_) {
                bool sameSet = (other.reg.type == Sampler) == (uniform.reg.type == Sampler);
                std::uint32_t otherCount = other.type == "float4x4" ? 4 : 1;
                // Half-open ranges overlap when each starts before the other ends: a float4x4 at
                // c0 covers c0-c3 and clashes with a float4 at c2, as 0 < 3 and 2 < 4.
                if (&other != &uniform && sameSet && uniform.reg.number < other.reg.number + otherCount &&
                    other.reg.number < uniform.reg.number + count) {
                    Fail("uniforms " + uniform.name + " and " + other.name + " share a register");
                }
            }
            // The loop runs only for c# uniforms; a matrix is checked on all four of its
            // registers.
            for (std::uint32_t i = 0; i < count && uniform.reg.type == Const; ++i) {
                if (definedConstants_.count(uniform.reg.number + i) != 0) {
                    Fail("uniform " + uniform.name + " lives in a register that def sets: the def would win");
                }
            }
        }
    }

    // The 'CTAB' table: header, constant infos, then each name and type, then target and creator.
    std::vector<std::uint32_t> ConstantTable() const {
        // Room for the header and every info record is made first; their offsets are only known
        // once the strings are in, so they are written last with PutRecord.
        std::vector<std::byte> table(sizeof(ConstantTableHeader) + uniforms_.size() * sizeof(ConstantInfoRecord));
        // Pads to four bytes with 0xAB, keeping each following record word-aligned and the whole
        // table a whole number of words.
        auto pad = [&table] {
            while (table.size() % 4 != 0) {
                table.push_back(std::byte{0xAB});
            }
        };
        std::vector<ConstantInfoRecord> infos;
        for (const UniformDeclaration& uniform : uniforms_) {
            ConstantInfoRecord info = {};
            // Offsets count from the start of the table, just after the 'CTAB' word.
            info.name = static_cast<std::uint32_t>(table.size());
            AppendString(table, uniform.name);
            pad();
            TypeInfoRecord type = {};
            type.parameterClass = static_cast<std::uint16_t>(ParameterClass::Vector);
            type.parameterType = kFloatType;
            type.rows = 1;
            type.columns = 1;
            type.elements = 1;
            info.registerSet = static_cast<std::uint16_t>(RegisterSet::Float4);
            info.registerCount = 1;
            if (uniform.type == "float") {
                type.parameterClass = static_cast<std::uint16_t>(ParameterClass::Scalar);
            } else if (uniform.type == "float4x4") {
                // Column-major: SetMatrixTranspose then puts row i in register i.
                type.parameterClass = static_cast<std::uint16_t>(ParameterClass::MatrixColumns);
                type.rows = 4;
                type.columns = 4;
                info.registerCount = 4;
            } else if (uniform.type == "sampler2D") {
                type.parameterClass = static_cast<std::uint16_t>(ParameterClass::Object);
                type.parameterType = kSampler2DType;
                info.registerSet = static_cast<std::uint16_t>(RegisterSet::Sampler);
            } else {
                // float2, float3 and float4 take their column count from the last letter: "float3"
                // gives 3.
                type.columns = static_cast<std::uint16_t>(uniform.type.back() - '0');
            }
            info.registerIndex = static_cast<std::uint16_t>(uniform.reg.number);
            info.typeInfo = static_cast<std::uint32_t>(table.size());
            AppendRecord(table, type);
            infos.push_back(info);
        }
        ConstantTableHeader header = {};
        header.size = sizeof(ConstantTableHeader);
        header.version = version_;
        header.constantCount = static_cast<std::uint32_t>(uniforms_.size());
        // The info records start right after the header, where the space was reserved.
        header.constantInfo = sizeof(ConstantTableHeader);
        header.target = static_cast<std::uint32_t>(table.size());
        AppendString(table, VersionName());
        pad();
        header.creator = static_cast<std::uint32_t>(table.size());
        AppendString(table, "ORN5518 content assembler");
        pad();
        PutRecord(table, 0, header);
        for (std::size_t i = 0; i < infos.size(); ++i) {
            PutRecord(table, sizeof header + i * sizeof(ConstantInfoRecord), infos[i]);
        }
        // The final pad makes the size a multiple of four, so every byte lands in a word.
        std::vector<std::uint32_t> words(table.size() / 4);
        for (std::size_t i = 0; i < words.size(); ++i) {
            words[i] = ReadUint32(table.data(), i * 4);
        }
        return words;
    }

    std::string name_;
    std::vector<SourceLine> lines_;
    int line_ = 0;
    std::uint32_t version_ = 0;
    bool sawInstruction_ = false;
    std::vector<UniformDeclaration> uniforms_;
    std::set<std::uint32_t> declaredInputs_;
    std::set<std::uint32_t> declaredOutputs_;
    std::set<std::uint32_t> declaredSamplers_;
    std::set<std::uint32_t> definedConstants_;
    std::vector<std::uint32_t> body_;
};

} // namespace

// Each call builds a fresh Assembler, so no state carries over from one source to the next.
std::vector<std::uint32_t> AssembleShader(std::string_view source, const std::string& sourceName) {
    return Assembler(source, sourceName).Run();
}

// Tokens go out little-endian, four bytes each, in the order given.
std::vector<std::byte> ShaderBytes(const std::vector<std::uint32_t>& tokens) {
    std::vector<std::byte> bytes;
    for (std::uint32_t token : tokens) {
        AppendUint32(bytes, token);
    }
    return bytes;
}
