// The parts of WebAssembly's binary format that the made runs are written
// in: the instructions used, by their codes, and a function body's code as
// it is written out.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace workbench::wasm {

using Bytes = std::vector<std::uint8_t>;

namespace op {
constexpr std::uint8_t BLOCK = 0x02, IF = 0x04, ELSE = 0x05, END = 0x0B, BR = 0x0C, BR_IF = 0x0D;
constexpr std::uint8_t RETURN = 0x0F, CALL = 0x10, SELECT = 0x1B;
constexpr std::uint8_t LOCAL_GET = 0x20, LOCAL_SET = 0x21, LOCAL_TEE = 0x22;
constexpr std::uint8_t F64_LOAD = 0x2B, I32_LOAD8_U = 0x2D, F64_STORE = 0x39, I32_STORE8 = 0x3A;
constexpr std::uint8_t I32_CONST = 0x41, I64_CONST = 0x42, F64_CONST = 0x44;
constexpr std::uint8_t I32_EQ = 0x46, I32_LT_U = 0x49, I32_GT_S = 0x4A, I32_LE_U = 0x4D, I32_GE_U = 0x4F;
constexpr std::uint8_t F64_NE = 0x62, F64_LT = 0x63, F64_GT = 0x64;
constexpr std::uint8_t I32_ADD = 0x6A, I32_SUB = 0x6B, I32_AND = 0x71, I32_SHR_U = 0x76;
constexpr std::uint8_t I64_SHR_U = 0x88;
constexpr std::uint8_t F64_ABS = 0x99, F64_NEG = 0x9A, F64_SQRT = 0x9F;
constexpr std::uint8_t F64_ADD = 0xA0, F64_SUB = 0xA1, F64_MUL = 0xA2, F64_DIV = 0xA3;
constexpr std::uint8_t I32_WRAP_I64 = 0xA7, I32_TRUNC_F64_S = 0xAA, I64_REINTERPRET_F64 = 0xBD;
}  // namespace op

// Value types, and a block's type by what it leaves.
constexpr std::uint8_t I32 = 0x7F, F64 = 0x7C, FUNCTION_TYPE = 0x60;
constexpr std::uint8_t NO_RESULT = 0x40, F64_RESULT = F64;

inline void unsigned_leb(Bytes& out, std::uint64_t value) {
    do {
        std::uint8_t byte = value & 0x7F;
        value >>= 7;
        if (value != 0) byte |= 0x80;
        out.push_back(byte);
    } while (value != 0);
}

inline void signed_leb(Bytes& out, std::int64_t value) {
    for (;;) {
        const std::uint8_t byte = value & 0x7F;
        value >>= 7;  // arithmetic
        const bool done = (value == 0 && !(byte & 0x40)) || (value == -1 && (byte & 0x40));
        out.push_back(done ? byte : static_cast<std::uint8_t>(byte | 0x80));
        if (done) return;
    }
}

// A function body's instructions, appended as they are written.
class Code {
public:
    void op(std::uint8_t instruction) { bytes_.push_back(instruction); }
    void get(std::uint32_t local) { with_index(op::LOCAL_GET, local); }
    void set(std::uint32_t local) { with_index(op::LOCAL_SET, local); }
    void tee(std::uint32_t local) { with_index(op::LOCAL_TEE, local); }
    void call(std::uint32_t function) { with_index(op::CALL, function); }
    void br(std::uint32_t depth) { with_index(op::BR, depth); }
    void br_if(std::uint32_t depth) { with_index(op::BR_IF, depth); }
    // block, if: the instruction and the type of what it leaves.
    void begin(std::uint8_t instruction, std::uint8_t type) {
        bytes_.push_back(instruction);
        bytes_.push_back(type);
    }
    // A load or store at `offset` past the address, aligned to 2^`alignment`.
    void memory(std::uint8_t instruction, std::uint32_t alignment, std::uint32_t offset) {
        bytes_.push_back(instruction);
        unsigned_leb(bytes_, alignment);
        unsigned_leb(bytes_, offset);
    }
    void i32_const(std::int32_t value) {
        bytes_.push_back(op::I32_CONST);
        signed_leb(bytes_, value);
    }
    void i64_const(std::int64_t value) {
        bytes_.push_back(op::I64_CONST);
        signed_leb(bytes_, value);
    }
    void f64_const(double value) {
        bytes_.push_back(op::F64_CONST);
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int byte = 0; byte < 8; ++byte) bytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * byte)));
    }
    void append(const Code& more) { bytes_.insert(bytes_.end(), more.bytes_.begin(), more.bytes_.end()); }

    const Bytes& bytes() const { return bytes_; }

private:
    void with_index(std::uint8_t instruction, std::uint32_t index) {
        bytes_.push_back(instruction);
        unsigned_leb(bytes_, index);
    }
    Bytes bytes_;
};

}  // namespace workbench::wasm
