//===- TruthTableFuzzer.cpp - Fuzz the truth-table readers ----------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// The first byte picks the shape: bits 0-3 the number of inputs (at most
// kMaxInputs), bit 4 binary instead of hexadecimal, bit 5 a don't-care table
// after the first ',' of the text, bits 6-7 the number of outputs: 1, 2, 5
// or none. The rest is the text. Reading must never crash, and a failure must
// point into the text. A table read must print back to the digits it was read
// from and read back from both forms. A single-output table must then give an
// irredundant sum of products equal to it and, with the don't-cares, one
// within its interval; its properties must agree with its cofactors; and
// both NPN heuristics must return a transformation that reaches their form,
// a form with its highest entry 0 that their moves cannot make smaller.
// Small tables also check the exhaustive NPN form against the heuristics',
// and its transformation on one word and, past 64 bits, on wider tables.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/TextParseError.h"
#include "korvi/support/TruthTable.h"

#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallString.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/ErrorHandling.h"
#include "llvm/Support/raw_ostream.h"

#include <cstddef>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>

using namespace korvi;
using llvm::APInt;
using llvm::StringRef;

namespace {
/// The widest tables read: 1024 bits take 1024 binary digits, within
/// libFuzzer's default input length, and keep one execution short.
constexpr unsigned kMaxInputs = 10;
/// Up to this many inputs the checks that move single bits run too: the
/// irredundancy of covers, the symmetry by exchange, and the heuristics'
/// local minimality.
constexpr unsigned kMaxBitwiseInputs = 6;
/// Up to this many inputs the exhaustive NPN search runs.
constexpr unsigned kMaxExactInputs = 4;

/// Reports `what` as a broken invariant.
[[noreturn]] void fail(const char *what) { llvm::report_fatal_error(what); }

/// Reads `text` in the given radix; a failure must be a `TextParseError`
/// pointing into the text (or at its end).
std::optional<BinaryTruthTable> read(StringRef text, bool binary,
                                     unsigned numInputs, unsigned numOutputs) {
  llvm::Expected<BinaryTruthTable> tt =
      binary ? parseTruthTableBinary(text, numInputs, numOutputs)
             : parseTruthTableHex(text, numInputs, numOutputs);
  if (tt) {
    if (tt->numInputs != numInputs || tt->numOutputs != numOutputs ||
        tt->table.getBitWidth() != numOutputs << numInputs)
      fail("a table was read with other dimensions");
    return std::move(*tt);
  }
  llvm::handleAllErrors(tt.takeError(), [&](const TextParseError &error) {
    if (error.getOffset() > text.size())
      fail("a parse error points past the text");
    if (error.getMessage().empty())
      fail("a parse error has no message");
  });
  return std::nullopt;
}

/// The digits of `text`, a table read in the given radix.
StringRef dropPrefix(StringRef text, bool binary) {
  StringRef prefix = binary ? "0b" : "0x";
  return text.starts_with_insensitive(prefix) ? text.drop_front(prefix.size())
                                              : text;
}

/// `tt` as a writer prints it.
std::string print(const BinaryTruthTable &tt, bool binary) {
  std::string text;
  llvm::raw_string_ostream os(text);
  if (binary)
    printTruthTableBinary(tt, os);
  else
    printTruthTableHex(tt, os);
  return text;
}

/// Checks that both writers print `tt` so that it reads back, and that the
/// writer of the radix it was read in gives back its `digits`.
void checkRoundTrip(const BinaryTruthTable &tt, StringRef digits, bool binary) {
  for (bool printBinary : {false, true}) {
    std::string text = print(tt, printBinary);
    if (printBinary == binary && text != digits.lower())
      fail("a table printed to other digits than it was read from");
    std::optional<BinaryTruthTable> reread =
        read(text, printBinary, tt.numInputs, tt.numOutputs);
    if (!reread || *reread != tt)
      fail("a printed table reads back differently");
  }
}

/// The table of `cube` over `numVars` variables.
APInt cubeTable(Cube cube, unsigned numVars) {
  APInt table = APInt::getAllOnes(1U << numVars);
  for (unsigned var = 0; var != numVars; ++var)
    if ((cube.mask >> var) & 1U)
      table &= createVarMask(numVars, var, !((cube.inverted >> var) & 1U));
  return table;
}

/// Checks that `sop` is a well-formed cover of `numVars` variables within
/// [lower, upper] and, for small tables, that no cube or literal of it can be
/// dropped without leaving the interval.
void checkCover(const SOPForm &sop, const APInt &lower, const APInt &upper,
                unsigned numVars) {
  if (sop.numVars != numVars)
    fail("a cover has another number of variables");
  uint64_t vars = llvm::maskTrailingOnes<uint64_t>(numVars);
  for (const Cube &cube : sop.cubes)
    if ((cube.mask & ~vars) || (cube.inverted & ~cube.mask))
      fail("a cube has a literal outside its variables");
  APInt cover = sop.computeTruthTable();
  if (!lower.isSubsetOf(cover) || !cover.isSubsetOf(upper))
    fail("a cover lies outside its interval");
  if (numVars > kMaxBitwiseInputs)
    return;

  llvm::SmallVector<APInt> tables;
  for (const Cube &cube : sop.cubes)
    tables.push_back(cubeTable(cube, numVars));
  auto othersCover = [&](size_t skip) {
    APInt others = APInt::getZero(1U << numVars);
    for (auto [index, table] : llvm::enumerate(tables))
      if (index != skip)
        others |= table;
    return others;
  };
  for (auto [index, cube] : llvm::enumerate(sop.cubes)) {
    APInt others = othersCover(index);
    if (lower.isSubsetOf(others))
      fail("a cover has a redundant cube");
    for (unsigned var = 0; var != numVars; ++var) {
      if (!((cube.mask >> var) & 1U))
        continue;
      Cube wider = cube;
      wider.mask &= ~(uint64_t(1) << var);
      wider.inverted &= wider.mask;
      if ((others | cubeTable(wider, numVars)).isSubsetOf(upper))
        fail("a cover has a redundant literal");
    }
  }
}

/// Checks the covers of `f`, alone and with the don't-cares `dc`, and their
/// text forms.
void checkISOP(const APInt &f, const APInt &dc, unsigned numVars) {
  SOPForm exact = extractISOP(f, numVars);
  checkCover(exact, f, f, numVars);
  SOPForm withDontCares = extractISOP(f, dc, numVars);
  checkCover(withDontCares, f & ~dc, f | dc, numVars);
  if (dc.isZero() && (withDontCares.cubes != exact.cubes))
    fail("no don't-cares gave another cover");

  std::string text;
  llvm::raw_string_ostream os(text);
  printSumOfProducts(withDontCares, os);
  size_t numCubes = withDontCares.cubes.size();
  if (StringRef(text).count(" | ") + 1 != std::max<size_t>(numCubes, 1))
    fail("the sum of products prints another number of cubes");
  text.clear();
  SOPForm dcCubes = extractISOP(dc, numVars);
  printPLA(withDontCares, os, &dcCubes);
  if (!StringRef(text).contains(
          (".p " + llvm::Twine(numCubes + dcCubes.cubes.size()) + "\n")
              .str()) ||
      !StringRef(text).ends_with(".e\n"))
    fail("the PLA file counts other rows");
}

/// Checks the support, symmetry, unateness, monotonicity and self-duality
/// queries on `f` against its cofactors and transformations.
void checkProperties(const APInt &f, unsigned numVars) {
  uint32_t support = computeSupport(f, numVars);
  bool monotone = true;
  for (unsigned var = 0; var != numVars; ++var) {
    auto [low, high] = computeCofactors(f, numVars, var);
    bool depends = low != high;
    if (dependsOn(f, numVars, var) != depends ||
        (((support >> var) & 1U) != 0) != depends)
      fail("the support disagrees with the cofactors");
    Unateness expected = !depends               ? Unateness::Independent
                         : low.isSubsetOf(high) ? Unateness::Positive
                         : high.isSubsetOf(low) ? Unateness::Negative
                                                : Unateness::Binate;
    if (getUnateness(f, numVars, var) != expected)
      fail("the unateness disagrees with the cofactors");
    monotone &=
        expected == Unateness::Independent || expected == Unateness::Positive;
  }
  if (isMonotone(f, numVars) != monotone)
    fail("monotonicity disagrees with the unateness");

  BinaryTruthTable tt(numVars, 1, f);
  APInt dual = ~tt.applyInputNegation(~0U).table;
  if (isSelfDual(f, numVars) != (numVars != 0 && dual == f))
    fail("self-duality disagrees with the negated inputs");

  llvm::SmallVector<unsigned> vars;
  APInt shrunk = shrinkToSupport(f, numVars, vars);
  if (vars.size() != llvm::popcount(support) ||
      shrunk.getBitWidth() != 1U << vars.size() ||
      computeSupport(shrunk, vars.size()) !=
          llvm::maskTrailingOnes<uint32_t>(vars.size()) ||
      expandFromSupport(shrunk, vars, numVars) != f)
    fail("the table over its support does not expand back");

  if (numVars > kMaxBitwiseInputs)
    return;
  llvm::SmallVector<std::pair<unsigned, unsigned>> pairs, expected;
  collectSymmetricPairs(f, numVars, pairs);
  llvm::SmallVector<unsigned> permutation(numVars);
  for (unsigned i = 0; i != numVars; ++i) {
    for (unsigned j = i + 1; j < numVars; ++j) {
      std::iota(permutation.begin(), permutation.end(), 0);
      std::swap(permutation[i], permutation[j]);
      bool symmetric = tt.applyPermutation(permutation) == tt;
      if (areSymmetric(f, numVars, i, j) != symmetric ||
          areSymmetric(f, numVars, j, i) != symmetric)
        fail("symmetry disagrees with exchanging the inputs");
      if (symmetric)
        expected.emplace_back(i, j);
    }
  }
  if (pairs != expected)
    fail("the symmetric pairs differ from the symmetric inputs");
}

/// Returns `tt` with its output negated if its highest entry is set.
BinaryTruthTable normalised(BinaryTruthTable tt) {
  return tt.table.isSignBitSet() ? tt.applyOutputNegation(1) : tt;
}

/// Checks that `form`'s transformation takes `tt` to its table.
void checkTransformation(const BinaryTruthTable &tt, const NPNClass &form) {
  llvm::SmallVector<unsigned> sorted(form.inputPermutation);
  llvm::sort(sorted);
  for (auto [index, input] : llvm::enumerate(sorted))
    if (input != index)
      fail("an NPN form's input permutation is no permutation");
  if (tt.applyPermutation(form.inputPermutation)
          .applyInputNegation(form.inputNegation)
          .applyOutputNegation(form.outputNegation) != form.truthTable)
    fail("an NPN form's transformation does not reach its table");
}

/// Checks both heuristics on `tt` and, for small tables, that the exhaustive
/// form is no larger than theirs.
void checkNPN(const BinaryTruthTable &tt) {
  unsigned numInputs = tt.numInputs;
  llvm::SmallVector<unsigned> identity(numInputs);
  std::iota(identity.begin(), identity.end(), 0);
  std::optional<NPNClass> exact;
  if (numInputs <= kMaxExactInputs) {
    exact = NPNClass::computeNPNCanonicalForm(tt);
    checkTransformation(tt, *exact);
  }
  for (NPNHeuristic heuristic :
       {NPNHeuristic::FlipSwap, NPNHeuristic::Sifting}) {
    NPNClass form = NPNClass::computeNPNSemiCanonicalForm(tt, heuristic);
    checkTransformation(tt, form);
    if (form.truthTable.table.isSignBitSet())
      fail("an NPN form has its highest entry set");
    if (exact && form.truthTable.isLexicographicallySmaller(exact->truthTable))
      fail("a heuristic beat the exhaustive search");
    if (numInputs > kMaxBitwiseInputs)
      continue;
    auto checkMove = [&](const BinaryTruthTable &moved) {
      if (normalised(moved).isLexicographicallySmaller(form.truthTable))
        fail("one move makes an NPN form smaller");
    };
    const BinaryTruthTable &table = form.truthTable;
    for (unsigned input = 0; input != numInputs; ++input) {
      if (heuristic == NPNHeuristic::FlipSwap || numInputs == 1)
        checkMove(table.applyInputNegation(1U << input));
      if (input + 1 == numInputs)
        continue;
      llvm::SmallVector<unsigned> swapped(identity);
      std::swap(swapped[input], swapped[input + 1]);
      for (unsigned negation = 0; negation != 4; ++negation) {
        if (heuristic == NPNHeuristic::FlipSwap && negation != 0)
          break;
        checkMove(table.applyInputNegation(negation << input));
        checkMove(table.applyInputNegation(negation << input)
                      .applyPermutation(swapped));
      }
    }
  }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0)
    return 0;
  unsigned numInputs = (data[0] & 0xF) % (kMaxInputs + 1);
  bool binary = data[0] & 0x10;
  bool withDontCares = data[0] & 0x20;
  constexpr unsigned kNumOutputs[] = {1, 2, 5, 0};
  unsigned numOutputs = kNumOutputs[data[0] >> 6];
  StringRef text(reinterpret_cast<const char *>(data + 1), size - 1);
  StringRef dcText;
  if (withDontCares)
    std::tie(text, dcText) = text.split(',');

  std::optional<BinaryTruthTable> tt =
      read(text, binary, numInputs, numOutputs);
  std::optional<BinaryTruthTable> dc;
  if (withDontCares)
    dc = read(dcText, binary, numInputs, 1);
  if (dc)
    checkRoundTrip(*dc, dropPrefix(dcText, binary), binary);
  if (!tt)
    return 0;
  checkRoundTrip(*tt, dropPrefix(text, binary), binary);
  if (numOutputs != 1) {
    if (numInputs <= kMaxExactInputs)
      checkTransformation(*tt, NPNClass::computeNPNCanonicalForm(*tt));
    return 0;
  }
  checkISOP(tt->table, dc ? dc->table : APInt::getZero(1U << numInputs),
            numInputs);
  checkProperties(tt->table, numInputs);
  checkNPN(*tt);
  return 0;
}
