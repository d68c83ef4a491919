//===- FVIntBench.cpp - Four-valued integer conversion benchmarks ---------===//
//
// Digit-string conversions of FVInt next to llvm::APInt's own conversions of
// the same values. Arguments: bit width, radix.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/FVInt.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/SmallString.h"

#include "benchmark/benchmark.h"

#include <map>
#include <random>
#include <string>

using namespace korvi;
using llvm::APInt;

namespace {

/// A fully known random value of `bitWidth` bits, the same on every run.
APInt makeKnownValue(unsigned bitWidth) {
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
  unsigned bitsPerDigit = llvm::Log2_32(radix);
  std::string digits;
  for (unsigned i = 0; i < bitWidth / bitsPerDigit; ++i) {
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
  FVInt unknown;
  std::string unknownDigits;
};

const Input &getInput(unsigned bitWidth, unsigned radix) {
  static std::map<std::pair<unsigned, unsigned>, Input> inputs;
  auto it = inputs.find({bitWidth, radix});
  if (it != inputs.end())
    return it->second;
  Input input;
  input.known = makeKnownValue(bitWidth);
  llvm::SmallString<128> digits;
  input.known.toString(digits, radix, /*Signed=*/false);
  input.knownDigits = digits.str().str();
  if (llvm::isPowerOf2_32(radix)) {
    input.unknownDigits = makeUnknownDigits(bitWidth, radix);
    input.unknown = *FVInt::tryFromString(input.unknownDigits, radix);
  }
  return inputs.emplace(std::make_pair(bitWidth, radix), std::move(input))
      .first->second;
}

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
    out.clear();
    input.known.toString(out, getRadixArg(state), /*Signed=*/false);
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

const std::vector<int64_t> kWidths = {64, 1024, 65536};

} // namespace

BENCHMARK(BM_FVIntFromStringKnown)->ArgsProduct({kWidths, {2, 10, 16}});
BENCHMARK(BM_APIntFromString)->ArgsProduct({kWidths, {2, 10, 16}});
BENCHMARK(BM_FVIntToStringKnown)->ArgsProduct({kWidths, {2, 10, 16}});
BENCHMARK(BM_APIntToString)->ArgsProduct({kWidths, {2, 10, 16}});
BENCHMARK(BM_FVIntFromStringUnknown)->ArgsProduct({kWidths, {2, 16}});
BENCHMARK(BM_FVIntToStringUnknown)->ArgsProduct({kWidths, {2, 16}});
