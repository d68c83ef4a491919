//===- ConstantExpressionBench.cpp - Constant expression evaluation -------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Evaluates a generated file of 100,000 random constant expressions, one per
// line, in process: literals of 1 to 130 bits with X and Z digits, every
// operator, nested three deep, as the Icarus Verilog cross-check draws them.
// The argument says whether the file also holds fill literals, parameter
// names and system function calls.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/ConstantExpression.h"

#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Error.h"

#include "benchmark/benchmark.h"

#include <random>
#include <string>

using namespace korvi;

namespace {

// Times the constant evaluator on text that is generated before the timed loop starts. A seeded
// random generator appends one expression after another to a shared buffer by recursive descent,
// and the finished file holds one expression per line. The benchmark then splits off each line and
// evaluates it, passing a resolver that supplies the parameter values. The generator's name table
// and the resolver must agree, since a single failing line stops the run with an error.
constexpr unsigned kExpressionCount = 100000;

const char *const kBinaryOperators[] = {
    "+",  "-",  "*",  "/",   "%",   "**",  "&",   "|",  "^",
    "^~", "~^", "<<", ">>",  "<<<", ">>>", "<",   "<=", ">",
    ">=", "==", "!=", "===", "!==", "==?", "!=?", "&&", "||"};
const char *const kUnaryOperators[] = {"+", "-",  "~", "!",  "&", "~&",
                                       "|", "~|", "^", "~^", "^~"};
const char *const kFillLiterals[] = {"'0", "'1", "'x", "'z"};
const char *const kSystemFunctions[] = {"$clog2",  "$bits",    "$countones",
                                        "$onehot", "$onehot0", "$isunknown"};
const char *const kNames[] = {"W", "P1", "P2", "P3"};

/// Writes random expressions, the same on every run.
class ExpressionGenerator {
public:
  explicit ExpressionGenerator(bool newForms) : newForms(newForms) {}

  std::string generateFile() {
    std::string file;
    for (unsigned i = 0; i < kExpressionCount; ++i) {
      expression(3, /*sizedOnly=*/false);
      file += text;
      file += '\n';
      text.clear();
    }
    return file;
  }

private:
  double chance() { return std::uniform_real_distribution<>()(rng); }
  unsigned below(unsigned n) { return rng() % n; }
  template <size_t N> const char *pick(const char *const (&choices)[N]) {
    return choices[below(N)];
  }

  // Favours narrow values but crosses word sizes: 1 to 8 bits in 40% of draws, 9 to 64 in 30% and
  // 65 to 130 in 30%.
  unsigned width() {
    double r = chance();
    return r < 0.4 ? 1 + below(8) : r < 0.7 ? 9 + below(56) : 65 + below(66);
  }

  // With `newForms` off, the first two tests short-circuit without drawing a number. The two modes
  // therefore consume the random stream differently and produce unrelated files, not one file with
  // extras.
  void literal(bool sizedOnly) {
    if (newForms && chance() < 0.1) {
      text += pick(kNames);
      return;
    }
    if (newForms && !sizedOnly && chance() < 0.04) {
      text += pick(kFillLiterals);
      return;
    }
    if (!sizedOnly && chance() < 0.15) {
      text += std::to_string(below(1u << 31));
      return;
    }
    unsigned bits = width();
    const char *base = pick({"b", "o", "h", "d"});
    text += std::to_string(bits) + (chance() < 0.4 ? "'s" : "'") + base;
    if (*base == 'd') {
      // The shift keeps the value within the width: 1 bit shifts by 63 and leaves 0 or 1. The cap
      // at 63 keeps the shift at 1 or more, so wider literals get values below 2^63.
      text += std::to_string(rng() >> (64 - std::min(bits, 63u)));
      return;
    }
    unsigned bitsPerDigit = *base == 'b' ? 1 : *base == 'o' ? 3 : 4;
    double unknownRate = chance() < 0.5 ? 0 : 0.2;
    // Rounds the digit count up, so 9 bits in hexadecimal take (9 + 3) / 4 = 3 digits, whose 12
    // bits exceed the stated width.
    for (unsigned i = 0; i < (bits + bitsPerDigit - 1) / bitsPerDigit; ++i)
      text += chance() < unknownRate
                  ? "xz?"[below(3)]
                  : "0123456789abcdef"[below(1u << bitsPerDigit)];
  }

  // Appends to `text`, stopping at a literal when `depth` reaches 0 or in one draw of five before
  // that. `sizedOnly` is handed down to every operand, so nothing below a concatenation can be an
  // unsized number or fill literal.
  void expression(unsigned depth, bool sizedOnly) {
    if (depth == 0 || chance() < 0.2)
      return literal(sizedOnly);
    // The parentheses keep the drawn nesting whatever the operators' precedence, and stop adjacent
    // operators from merging into another token.
    auto sub = [&] {
      text += '(';
      expression(depth - 1, sizedOnly);
      text += ')';
    };
    double r = chance();
    if (r < 0.2) {
      text += pick(kUnaryOperators);
      return sub();
    }
    if (r < 0.7) {
      sub();
      const char *op = pick(kBinaryOperators);
      text += std::string(" ") + op + " ";
      // Shift amounts and exponents are literals from 0 to 139 rather than subexpressions, which
      // bounds the work of `**` while still allowing shifts beyond the widest literal.
      if (llvm::StringRef(op).contains("<<") ||
          llvm::StringRef(op).contains(">>") || llvm::StringRef(op) == "**")
        text += "8'd" + std::to_string(below(140));
      else
        sub();
      return;
    }
    if (r < 0.8) {
      sub();
      text += " ? ";
      sub();
      text += " : ";
      return sub();
    }
    if (r < 0.94) {
      // Below 0.88 this is a plain concatenation, otherwise a replication such as `{3{(a), (b)}}`.
      // The closing test must use the same threshold for the braces to balance.
      text += r < 0.88 ? "{" : "{" + std::to_string(1 + below(3)) + "{";
      for (unsigned i = 0, parts = 1 + below(2); i < parts; ++i) {
        text += i ? ", (" : "(";
        expression(depth - 1, /*sizedOnly=*/true);
        text += ')';
      }
      text += r < 0.88 ? "}" : "}}";
      return;
    }
    text += newForms && r < 0.97 ? pick(kSystemFunctions)
                                 : pick({"$signed", "$unsigned"});
    sub();
  }

  bool newForms;
  std::mt19937_64 rng{1};
  std::string text;
};

/// The parameters that the generated expressions name.
std::optional<ConstantValue> resolveParameter(llvm::StringRef name) {
  if (name == "W")
    return ConstantValue{FVInt(llvm::APInt(32, 16)), true};
  if (name == "P1")
    return ConstantValue{FVInt(llvm::APInt(8, 200)), false};
  if (name == "P2")
    return ConstantValue{FVInt::getAllX(70), true};
  if (name == "P3")
    return ConstantValue{FVInt(llvm::APInt(130, 12345)), false};
  return std::nullopt;
}

void BM_EvaluateGeneratedFile(benchmark::State &state) {
  const std::string file =
      ExpressionGenerator(/*newForms=*/state.range(0) != 0).generateFile();
  for (auto _ : state) {
    // `rest`, `line` and `next` are views into `file`, so splitting copies no text. The final
    // newline leaves `rest` empty, which ends the loop without evaluating an empty line.
    llvm::StringRef rest = file;
    while (!rest.empty()) {
      auto [line, next] = rest.split('\n');
      rest = next;
      llvm::Expected<ConstantValue> value =
          evaluateConstantExpression(line, resolveParameter);
      if (!value) {
        // Kept until the benchmark reports it.
        static std::string message;
        message = llvm::toString(value.takeError()) + " in " + line.str();
        state.SkipWithError(message.c_str());
        return;
      }
      benchmark::DoNotOptimize(value->value);
    }
  }
  state.SetItemsProcessed(state.iterations() * kExpressionCount);
  state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_EvaluateGeneratedFile)
    ->ArgName("newForms")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
