// Stands in for the device's parsing of shader model 2 and 3 bytecode (wined3d's front end, as the
// reference describes it): comments are skipped by their size, instructions by their length field,
// and what each instruction reads is given by its opcode alone.
#include "DeviceShaderReader.h"

#include <string>

#include "GivenBytes.h"

namespace standin::detail {
namespace {

enum Stages : std::uint8_t { Vertex = 1, Pixel = 2, Both = 3 };

// What the device reads after an instruction token: destination parameters, then a predicate
// token when bit 28 asks for one, then raw words (dcl's usage and register, def's values), then
// source parameters. A parameter with bit 13 set is followed by its address token.
struct Instruction {
    std::uint16_t opcode;
    std::uint8_t destinations;
    std::uint8_t rawWords;
    std::uint8_t sources;
    std::uint8_t stages;
};

// Shader model 3, from the reference's opcode table and its notes on which stage lacks what.
constexpr Instruction kInstructions[] = {
    {0x00, 0, 0, 0, Both},   // nop
    {0x01, 1, 0, 1, Both},   // mov
    {0x02, 1, 0, 2, Both},   // add
    {0x03, 1, 0, 2, Both},   // sub
    {0x04, 1, 0, 3, Both},   // mad
    {0x05, 1, 0, 2, Both},   // mul
    {0x06, 1, 0, 1, Both},   // rcp
    {0x07, 1, 0, 1, Both},   // rsq
    {0x08, 1, 0, 2, Both},   // dp3
    {0x09, 1, 0, 2, Both},   // dp4
    {0x0A, 1, 0, 2, Both},   // min
    {0x0B, 1, 0, 2, Both},   // max
    {0x0C, 1, 0, 2, Both},   // slt (the reference: the platform takes it in pixel shaders too)
    {0x0D, 1, 0, 2, Both},   // sge
    {0x0E, 1, 0, 1, Both},   // exp
    {0x0F, 1, 0, 1, Both},   // log
    {0x10, 1, 0, 1, Vertex}, // lit
    {0x11, 1, 0, 2, Vertex}, // dst
    {0x12, 1, 0, 3, Both},   // lrp
    {0x13, 1, 0, 1, Both},   // frc
    {0x14, 1, 0, 2, Both},   // m4x4
    {0x15, 1, 0, 2, Both},   // m4x3
    {0x16, 1, 0, 2, Both},   // m3x4
    {0x17, 1, 0, 2, Both},   // m3x3
    {0x18, 1, 0, 2, Both},   // m3x2
    {0x19, 0, 0, 1, Both},   // call
    {0x1A, 0, 0, 2, Both},   // callnz
    {0x1B, 0, 0, 2, Both},   // loop
    {0x1C, 0, 0, 0, Both},   // ret
    {0x1D, 0, 0, 0, Both},   // endloop
    {0x1E, 0, 0, 1, Both},   // label
    {0x1F, 0, 2, 0, Both},   // dcl
    {0x20, 1, 0, 2, Both},   // pow
    {0x21, 1, 0, 2, Both},   // crs
    {0x22, 1, 0, 3, Vertex}, // sgn
    {0x23, 1, 0, 1, Both},   // abs
    {0x24, 1, 0, 1, Both},   // nrm
    {0x25, 1, 0, 1, Both},   // sincos, the shader model 3 form
    {0x26, 0, 0, 1, Both},   // rep
    {0x27, 0, 0, 0, Both},   // endrep
    {0x28, 0, 0, 1, Both},   // if
    {0x29, 0, 0, 2, Both},   // ifc
    {0x2A, 0, 0, 0, Both},   // else
    {0x2B, 0, 0, 0, Both},   // endif
    {0x2C, 0, 0, 0, Both},   // break
    {0x2D, 0, 0, 2, Both},   // breakc
    {0x2E, 1, 0, 1, Vertex}, // mova
    {0x2F, 1, 1, 0, Both},   // defb
    {0x30, 1, 4, 0, Both},   // defi
    {0x41, 1, 0, 0, Pixel},  // texkill
    {0x42, 1, 0, 2, Pixel},  // texld
    {0x4E, 1, 0, 1, Vertex}, // expp
    {0x4F, 1, 0, 1, Vertex}, // logp
    {0x51, 1, 4, 0, Both},   // def
    {0x58, 1, 0, 3, Pixel},  // cmp
    {0x5A, 1, 0, 3, Pixel},  // dp2add
    {0x5B, 1, 0, 1, Pixel},  // dsx
    {0x5C, 1, 0, 1, Pixel},  // dsy
    {0x5D, 1, 0, 4, Pixel},  // texldd
    {0x5E, 1, 0, 2, Both},   // setp
    {0x5F, 1, 0, 2, Both},   // texldl
    {0x60, 0, 0, 1, Both},   // breakp
};

const Instruction* Find(std::uint32_t opcode, std::uint8_t stage) {
    for (const Instruction& instruction : kInstructions) {
        if (instruction.opcode == opcode) {
            return (instruction.stages & stage) != 0 ? &instruction : nullptr;
        }
    }
    return nullptr;
}

constexpr char kReader[] = "the device's shader parser";

class Parser {
public:
    explicit Parser(const std::uint32_t* tokens) : tokens_(tokens) {}

    std::uint32_t Next() { return GivenToken(tokens_, at_++, kReader); }
    void Parameter() {
        if (Next() & (1u << 13)) {
            Next(); // the address register token
        }
    }

    // Walks to the end token; false when an instruction is unknown to the stage.
    bool Walk(std::uint8_t stage) {
        bool allKnown = true;
        at_ = 1;
        for (;;) {
            std::size_t start = at_;
            std::uint32_t token = Next();
            if (token == 0x0000FFFF) {
                return allKnown;
            }
            if ((token & 0xFFFF) == 0xFFFE) {
                at_ = start + 1 + ((token >> 16) & 0x7FFF);
                continue;
            }
            const Instruction* instruction = Find(token & 0xFFFF, stage);
            if (instruction == nullptr) {
                allKnown = false; // creation fails once the walk is over
            } else {
                for (int i = 0; i < instruction->destinations; ++i) {
                    Parameter();
                }
                if (token & (1u << 28)) {
                    Next();
                }
                for (int i = 0; i < instruction->rawWords; ++i) {
                    Next();
                }
                for (int i = 0; i < instruction->sources; ++i) {
                    Parameter();
                }
            }
            at_ = start + 1 + ((token >> 24) & 0xF);
        }
    }

private:
    const std::uint32_t* tokens_;
    std::size_t at_ = 0;
};

} // namespace

bool DeviceCreatesShader(const std::uint32_t* tokens, std::uint32_t stage) {
    std::uint32_t version = GivenToken(tokens, 0, kReader);
    if ((version >> 16) != stage) {
        return false;
    }
    std::uint32_t major = (version >> 8) & 0xFF;
    std::uint32_t minor = version & 0xFF;
    if (major > 3 || (major == 3 && minor != 0)) {
        return false;
    }
    if (major < 2) {
        // Shader model 1 instructions carry no length; the stand-in does not read them.
        StopTest("shader model " + std::to_string(major) + "." + std::to_string(minor) +
                 " is not modelled by the stand-in's device");
    }
    return Parser(tokens).Walk(stage == 0xFFFE ? Vertex : Pixel);
}

} // namespace standin::detail
