//===- FVIntBench.cpp - Four-valued integer conversion benchmarks ---------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Digit-string conversions of FVInt next to llvm::APInt's own conversions of
// the same values (arguments: bit width, radix), and each four-valued
// operation on fully known values next to the same APInt operation and on
// values with unknown bits (argument: bit width).
//
//===----------------------------------------------------------------------===//

#include "korvi/support/FVInt.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/SmallString.h"

#include "benchmark/benchmark.h"

#include <functional>
#include <map>
#include <random>
#include <string>

using namespace korvi;
using llvm::APInt;

namespace {

/// A fully known random value of `bitWidth` bits, the same on every run.
APInt makeKnownValue(unsigned bitWidth) {
  // Seeding with the width alone makes two calls with the same width return the same value, and
  // getOperands derives both of its operands from that one value.
  std::mt19937_64 rng(bitWidth);
  llvm::SmallVector<uint64_t> words(APInt::getNumWords(bitWidth));
  for (uint64_t &word : words)
    word = rng();
  APInt value(bitWidth, words);
  value.setBit(bitWidth - 1); // Keep the full digit count.
  return value;
}

/// A random digit string of `bitWidth` bits in the power-of-two `radix` in
/// which about one digit in four is X or Z.
std::string makeUnknownDigits(unsigned bitWidth, unsigned radix) {
  std::mt19937_64 rng(bitWidth + radix);
  // Radix 2 gives 1 bit per digit and radix 16 gives 4. The logarithm is exact only for a power of
  // two, which is why the radix has to be one.
  unsigned bitsPerDigit = llvm::Log2_32(radix);
  std::string digits;
  // The division drops a remainder, so the width should be a multiple of the digit size. For
  // example, 64 bits in radix 16 make 16 digits.
  for (unsigned i = 0; i < bitWidth / bitsPerDigit; ++i) {
    // One draw decides both the kind of digit and its value. The low three bits pick X for 0 and Z
    // for 1, which is two cases in eight, and the digit comes from bit 8 upwards so that it does
    // not depend on that choice.
    uint64_t r = rng();
    if (r % 8 == 0)
      digits.push_back('X');
    else if (r % 8 == 1)
      digits.push_back('Z');
    else
      digits.push_back("0123456789ABCDEF"[(r >> 8) % radix]);
  }
  return digits;
}

/// The benchmark inputs of one width and radix, built once.
struct Input {
  APInt known;
  std::string knownDigits;
  // Stays default-constructed, with unknownDigits empty, when the radix is not a power of two.
  FVInt unknown;
  std::string unknownDigits;
};

// Builds the input on the first request for a width and radix and returns the stored one
// afterwards. The benchmarks call it before their timed loop, so generating and converting the
// input is not measured.
const Input &getInput(unsigned bitWidth, unsigned radix) {
  // Map nodes do not move when others are inserted, so references handed out earlier stay valid as
  // the cache grows.
  static std::map<std::pair<unsigned, unsigned>, Input> inputs;
  auto it = inputs.find({bitWidth, radix});
  if (it != inputs.end())
    return it->second;
  Input input;
  input.known = makeKnownValue(bitWidth);
  llvm::SmallString<128> digits;
  // FVInt's own digits, which are APInt's: APInt would take minutes to
  // write the widest input in decimal.
  FVInt(input.known).tryToString(digits, radix, /*upperCase=*/true);
  input.knownDigits = digits.str().str();
  // A decimal digit does not cover a whole number of bits, so a lone X or Z digit has no fixed
  // group of bits to stand for. Inputs with unknown digits are therefore made for power-of-two
  // radices only.
  if (llvm::isPowerOf2_32(radix)) {
    input.unknownDigits = makeUnknownDigits(bitWidth, radix);
    // The dereference relies on the parse succeeding, so makeUnknownDigits may emit only digits of
    // the radix, X and Z.
    input.unknown = *FVInt::tryFromString(input.unknownDigits, radix);
  }
  return inputs.emplace(std::make_pair(bitWidth, radix), std::move(input))
      .first->second;
}

// The position of an argument is its meaning: the width comes first and the radix second, in the
// order in which the registrations below list them.
unsigned getWidthArg(const benchmark::State &state) { return state.range(0); }
unsigned getRadixArg(const benchmark::State &state) { return state.range(1); }

void BM_FVIntFromStringKnown(benchmark::State &state) {
  const Input &input = getInput(getWidthArg(state), getRadixArg(state));
  for (auto _ : state)
    benchmark::DoNotOptimize(
        FVInt::tryFromString(input.knownDigits, getRadixArg(state)));
}

void BM_APIntFromString(benchmark::State &state) {
  const Input &input = getInput(getWidthArg(state), getRadixArg(state));
  for (auto _ : state)
    benchmark::DoNotOptimize(
        APInt(getWidthArg(state), input.knownDigits, getRadixArg(state)));
}

void BM_FVIntToStringKnown(benchmark::State &state) {
  const Input &input = getInput(getWidthArg(state), getRadixArg(state));
  // Wrapped once outside the loop, so that only the conversion to digits is timed and not the copy
  // of the value.
  FVInt value(input.known);
  llvm::SmallString<128> out;
  for (auto _ : state) {
    out.clear();
    benchmark::DoNotOptimize(
        value.tryToString(out, getRadixArg(state), /*upperCase=*/true));
  }
}

void BM_APIntToString(benchmark::State &state) {
  const Input &input = getInput(getWidthArg(state), getRadixArg(state));
  llvm::SmallString<128> out;
  for (auto _ : state) {
    // APInt::toString appends to its buffer, so without the clear the digits of all iterations
    // would pile up. Clearing keeps the capacity, and later iterations do not pay for growing the
    // buffer again.
    out.clear();
    input.known.toString(out, getRadixArg(state), /*Signed=*/false);
    // toString returns nothing, so the buffer itself is handed over to keep the written digits
    // from being optimized away.
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_FVIntFromStringUnknown(benchmark::State &state) {
  const Input &input = getInput(getWidthArg(state), getRadixArg(state));
  for (auto _ : state)
    benchmark::DoNotOptimize(
        FVInt::tryFromString(input.unknownDigits, getRadixArg(state)));
}

void BM_FVIntToStringUnknown(benchmark::State &state) {
  const Input &input = getInput(getWidthArg(state), getRadixArg(state));
  llvm::SmallString<128> out;
  for (auto _ : state) {
    out.clear();
    benchmark::DoNotOptimize(
        input.unknown.tryToString(out, getRadixArg(state), /*upperCase=*/true));
  }
}

// In 64-bit words these are 1, 16 and 1024, so the smallest width fits in a single word and the
// others need several. The vector must be defined above kOperationBenchmarksRegistered, whose
// initializer reads it.
const std::vector<int64_t> kWidths = {64, 1024, 65536};

//===----------------------------------------------------------------------===//
// Operations
//===----------------------------------------------------------------------===//

/// The operands of one width: two known values, the second with half the
/// active bits so that it divides the first, and the same two with about one
/// bit in sixteen X or Z.
struct Operands {
  APInt lhs, rhs;
  FVInt knownLhs, knownRhs, unknownLhs, unknownRhs;
};

// Starts from a fully known copy and visits every bit, replacing one in sixteen on average, or
// about 4 bits at width 64. The fixed seed makes the pattern the same on every run.
FVInt withUnknownBits(const APInt &value, uint64_t seed) {
  std::mt19937_64 rng(seed);
  FVInt result(value);
  for (unsigned i = 0; i < value.getBitWidth(); ++i)
    if (rng() % 16 == 0)
      result.setBit(i, rng() % 2 ? FVInt::Bit::X : FVInt::Bit::Z);
  return result;
}

// Caches by width in the same way as getInput, so the known and unknown variants of all operations
// work on the same operands.
const Operands &getOperands(unsigned bitWidth) {
  static std::map<unsigned, Operands> operands;
  auto it = operands.find(bitWidth);
  if (it != operands.end())
    return it->second;
  Operands input;
  input.lhs = makeKnownValue(bitWidth);
  // This shifts the same random value as lhs. At width 64 the set top bit moves from bit 63 to bit
  // 31, leaving 32 active bits, so the quotient is large and division has real work to do. Setting
  // bit 0 makes the divisor odd.
  input.rhs = makeKnownValue(bitWidth).lshr(bitWidth / 2) | 1;
  input.knownLhs = FVInt(input.lhs);
  input.knownRhs = FVInt(input.rhs);
  // The two seeds differ so that the unknown bits of the operands do not simply fall on the same
  // positions.
  input.unknownLhs = withUnknownBits(input.lhs, 1);
  input.unknownRhs = withUnknownBits(input.rhs, 2);
  return operands.emplace(bitWidth, std::move(input)).first->second;
}

/// A binary operation as FVInt and as APInt computes it; the APInt form may
/// return any type.
struct Operation {
  const char *name;
  // Returns its result, which the registered benchmark passes to DoNotOptimize.
  std::function<FVInt(const FVInt &, const FVInt &)> fvint;
  // Returns nothing, so each entry has to pass its own result to DoNotOptimize, or the computation
  // could be removed.
  std::function<void(const APInt &, const APInt &)> apint;
};

/// A shift amount that moves bits across words at every width.
const FVInt kShiftAmount(APInt(32, 13));

/// The exponent of the power benchmarks, as FVInt and APInt take it.
const FVInt kExponent(APInt(32, 5));

/// `base` to the power 5 by the squarings and products `FVInt::pow` makes.
APInt powerOfFive(const APInt &base) {
  // The exponent is built as 2, then 4, then 5: two squarings and one product, each wrapping at
  // the width of the base.
  APInt square = base * base;
  square *= square;
  return square * base;
}

/// The condition of the select benchmarks: a known 1 with known operands,
/// an X with operands that have unknown bits.
FVInt getCondition(const FVInt &operand) {
  // Only the first operand is examined. The Select entry calls this inside the timed loop, so its
  // cost is part of the FVInt figures.
  return operand.hasUnknown() ? FVInt::getAllX(1) : FVInt(APInt(1, 1));
}

const std::vector<Operation> &getOperations() {
  static const std::vector<Operation> operations = {
      {"And", [](auto &a, auto &b) { return a & b; },
       [](auto &a, auto &b) { benchmark::DoNotOptimize(a & b); }},
      {"Or", [](auto &a, auto &b) { return a | b; },
       [](auto &a, auto &b) { benchmark::DoNotOptimize(a | b); }},
      {"Xor", [](auto &a, auto &b) { return a ^ b; },
       [](auto &a, auto &b) { benchmark::DoNotOptimize(a ^ b); }},
      {"Xnor", [](auto &a, auto &b) { return a.xnor(b); },
       [](auto &a, auto &b) {
         APInt result = a ^ b;
         result.flipAllBits();
         benchmark::DoNotOptimize(result);
       }},
      {"Not", [](auto &a, auto &) { return ~a; },
       [](auto &a, auto &) { benchmark::DoNotOptimize(~a); }},
      {"Neg", [](auto &a, auto &) { return -a; },
       [](auto &a, auto &) { benchmark::DoNotOptimize(-a); }},
      {"Add", [](auto &a, auto &b) { return a + b; },
       [](auto &a, auto &b) { benchmark::DoNotOptimize(a + b); }},
      {"Sub", [](auto &a, auto &b) { return a - b; },
       [](auto &a, auto &b) { benchmark::DoNotOptimize(a - b); }},
      {"Mul", [](auto &a, auto &b) { return a * b; },
       [](auto &a, auto &b) { benchmark::DoNotOptimize(a * b); }},
      {"UDiv", [](auto &a, auto &b) { return a.udiv(b); },
       [](auto &a, auto &b) { benchmark::DoNotOptimize(a.udiv(b)); }},
      {"SDiv", [](auto &a, auto &b) { return a.sdiv(b); },
       [](auto &a, auto &b) { benchmark::DoNotOptimize(a.sdiv(b)); }},
      {"URem", [](auto &a, auto &b) { return a.urem(b); },
       [](auto &a, auto &b) { benchmark::DoNotOptimize(a.urem(b)); }},
      {"SRem", [](auto &a, auto &b) { return a.srem(b); },
       [](auto &a, auto &b) { benchmark::DoNotOptimize(a.srem(b)); }},
      {"Pow", [](auto &a, auto &) { return a.pow(kExponent, false, false); },
       [](auto &a, auto &) { benchmark::DoNotOptimize(powerOfFive(a)); }},
      {"Eq", [](auto &a, auto &b) { return a.logicalEq(b); },
       [](auto &a, auto &b) { benchmark::DoNotOptimize(a == b); }},
      {"CaseEq", [](auto &a, auto &b) { return a.caseEq(b); },
       [](auto &a, auto &b) { benchmark::DoNotOptimize(a == b); }},
      {"WildcardEq", [](auto &a, auto &b) { return a.wildcardEq(b); },
       [](auto &a, auto &b) { benchmark::DoNotOptimize(a == b); }},
      {"ULt", [](auto &a, auto &b) { return a.ult(b); },
       [](auto &a, auto &b) { benchmark::DoNotOptimize(a.ult(b)); }},
      {"ULe", [](auto &a, auto &b) { return a.ule(b); },
       [](auto &a, auto &b) { benchmark::DoNotOptimize(a.ule(b)); }},
      {"SLt", [](auto &a, auto &b) { return a.slt(b); },
       [](auto &a, auto &b) { benchmark::DoNotOptimize(a.slt(b)); }},
      {"SLe", [](auto &a, auto &b) { return a.sle(b); },
       [](auto &a, auto &b) { benchmark::DoNotOptimize(a.sle(b)); }},
      {"LogicalNot", [](auto &a, auto &) { return a.logicalNot(); },
       [](auto &a, auto &) { benchmark::DoNotOptimize(a.isZero()); }},
      {"LogicalAnd", [](auto &a, auto &b) { return a.logicalAnd(b); },
       [](auto &a, auto &b) {
         benchmark::DoNotOptimize(!a.isZero() && !b.isZero());
       }},
      {"LogicalOr", [](auto &a, auto &b) { return a.logicalOr(b); },
       [](auto &a, auto &b) {
         benchmark::DoNotOptimize(!a.isZero() || !b.isZero());
       }},
      {"Shl", [](auto &a, auto &) { return a.shl(kShiftAmount); },
       [](auto &a, auto &) {
         benchmark::DoNotOptimize(a.shl(kShiftAmount.getValue()));
       }},
      {"LShr", [](auto &a, auto &) { return a.lshr(kShiftAmount); },
       [](auto &a, auto &) {
         benchmark::DoNotOptimize(a.lshr(kShiftAmount.getValue()));
       }},
      {"AShr", [](auto &a, auto &) { return a.ashr(kShiftAmount); },
       [](auto &a, auto &) {
         benchmark::DoNotOptimize(a.ashr(kShiftAmount.getValue()));
       }},
      {"Select",
       [](auto &a, auto &b) { return FVInt::select(getCondition(a), a, b); },
       [](auto &a, auto &b) {
         bool condition = true;
         benchmark::DoNotOptimize(condition);
         benchmark::DoNotOptimize(APInt(condition ? a : b));
       }},
      {"Concat", [](auto &a, auto &b) { return a.concat(b); },
       [](auto &a, auto &b) { benchmark::DoNotOptimize(a.concat(b)); }},
      {"Replicate", [](auto &a, auto &) { return a.replicate(3); },
       [](auto &a, auto &) {
         benchmark::DoNotOptimize(a.concat(a).concat(a));
       }},
      {"ExtractBits",
       [](auto &a, auto &) {
         return a.extractBits(a.getBitWidth() / 2, kShiftAmount, false);
       },
       [](auto &a, auto &) {
         benchmark::DoNotOptimize(a.extractBits(a.getBitWidth() / 2, 13));
       }},
      {"SExt", [](auto &a, auto &) { return a.sext(2 * a.getBitWidth()); },
       [](auto &a, auto &) {
         benchmark::DoNotOptimize(a.sext(2 * a.getBitWidth()));
       }},
      {"Trunc", [](auto &a, auto &) { return a.trunc(a.getBitWidth() / 2); },
       [](auto &a, auto &) {
         benchmark::DoNotOptimize(a.trunc(a.getBitWidth() / 2));
       }},
      {"ReduceAnd", [](auto &a, auto &) { return a.reduceAnd(); },
       [](auto &a, auto &) { benchmark::DoNotOptimize(a.isAllOnes()); }},
      {"ReduceOr", [](auto &a, auto &) { return a.reduceOr(); },
       [](auto &a, auto &) { benchmark::DoNotOptimize(!a.isZero()); }},
      {"ReduceXor", [](auto &a, auto &) { return a.reduceXor(); },
       [](auto &a, auto &) { benchmark::DoNotOptimize(a.popcount() & 1); }},
      // The counts and tests, wrapped in a one-word FVInt, next to the
      // APInt population count and all-ones test.
      {"CountOnes",
       [](auto &a, auto &) { return FVInt(APInt(32, a.countOnes())); },
       [](auto &a, auto &) { benchmark::DoNotOptimize(a.popcount()); }},
      {"CountXs", [](auto &a, auto &) { return FVInt(APInt(32, a.countXs())); },
       [](auto &a, auto &) { benchmark::DoNotOptimize(a.popcount()); }},
      {"IsAllX", [](auto &a, auto &) { return FVInt(APInt(1, a.isAllX())); },
       [](auto &a, auto &) { benchmark::DoNotOptimize(a.isAllOnes()); }},
  };
  return operations;
}

// Registers three variants of every operation, each at every width: APInt on known values, FVInt
// on the same values, and FVInt on values with unknown bits.
void registerOperationBenchmarks() {
  for (const Operation &op : getOperations()) {
    auto add = [&](const std::string &variant, auto body) {
      // The library appends the argument, which gives names such as BM_Add/FVIntKnown/1024.
      std::string name = "BM_" + std::string(op.name) + "/" + variant;
      benchmark::RegisterBenchmark(name.c_str(), body)->ArgsProduct({kWidths});
    };
    // The capture refers to the table entry itself and not to the loop variable, so it remains
    // valid after the loop has ended.
    add("APInt", [&op](benchmark::State &state) {
      // Operands are fetched when the benchmark runs, so registration builds none and a filtered
      // run creates only the widths it needs.
      const Operands &input = getOperands(state.range(0));
      for (auto _ : state)
        op.apint(input.lhs, input.rhs);
    });
    add("FVIntKnown", [&op](benchmark::State &state) {
      const Operands &input = getOperands(state.range(0));
      for (auto _ : state)
        benchmark::DoNotOptimize(op.fvint(input.knownLhs, input.knownRhs));
    });
    add("FVIntUnknown", [&op](benchmark::State &state) {
      const Operands &input = getOperands(state.range(0));
      for (auto _ : state)
        benchmark::DoNotOptimize(op.fvint(input.unknownLhs, input.unknownRhs));
    });
  }
}

// The comma expression runs the registration during static initialization, before main starts the
// benchmarks; the value 0 serves only to initialize the constant.
const int kOperationBenchmarksRegistered = (registerOperationBenchmarks(), 0);

} // namespace

// Every width is combined with every radix, making nine runs.
BENCHMARK(BM_FVIntFromStringKnown)->ArgsProduct({kWidths, {2, 10, 16}});
BENCHMARK(BM_APIntFromString)->ArgsProduct({kWidths, {2, 10, 16}});
BENCHMARK(BM_FVIntToStringKnown)->ArgsProduct({kWidths, {2, 10, 16}});
BENCHMARK(BM_APIntToString)->ArgsProduct({kWidths, {2, 10, 16}});
// A million hexadecimal digits (4,194,304 bits) to decimal and back, beyond
// what APInt converts in reasonable time.
BENCHMARK(BM_FVIntToStringKnown)
    ->Args({1 << 22, 10})
    ->Unit(benchmark::kMillisecond);
// Uses the same cached input as the registration above, so the costly decimal digits are produced
// only once for both.
BENCHMARK(BM_FVIntFromStringKnown)
    ->Args({1 << 22, 10})
    ->Unit(benchmark::kMillisecond);
// Radix 10 is left out because getInput makes no unknown digits for it.
BENCHMARK(BM_FVIntFromStringUnknown)->ArgsProduct({kWidths, {2, 16}});
BENCHMARK(BM_FVIntToStringUnknown)->ArgsProduct({kWidths, {2, 16}});
