//===- TruthTableBench.cpp - Speed of NPN canonical forms and ISOP --------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Canonical forms for 3 to 6 inputs (and a two-output table), the four-input
// NPN table, semi-canonical forms by flip-swap and sifting for 4 to 16 inputs
// and the cost of their moves, the support and symmetry queries at six
// inputs, and ISOP extraction for 4 to 14 variables with and without
// don't-cares, all on fixed-seed random functions.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/TruthTable.h"

#include "TruthTableReference.h"

#include "benchmark/benchmark.h"

#include <random>
#include <vector>

using namespace korvi;
using llvm::APInt;

namespace {

// Number of random functions each benchmark draws before its timed loop, where it uses any. The
// loops walk them with `next++ % kNumFunctions`, so iteration 64 starts again at table 0 and a
// time averages over many functions instead of resting on one.
constexpr size_t kNumFunctions = 64;

// Fills whole 64-bit words, rounding the count up: 8 bits take one word, 4096 bits take 64, which
// still fit the inline storage. APInt drops the bits of the last word above `width`.
APInt randomTable(std::mt19937_64 &rng, unsigned width) {
  llvm::SmallVector<uint64_t, 64> words((width + 63) / 64);
  for (uint64_t &word : words)
    word = rng();
  return APInt(width, words);
}

std::vector<BinaryTruthTable> randomTables(unsigned numInputs,
                                           unsigned numOutputs) {
  // The seed depends only on the shape, so benchmarks given the same inputs and outputs measure
  // the same functions: 4 inputs and 1 output always seed with 125.
  std::mt19937_64 rng(numInputs * 31 + numOutputs);
  std::vector<BinaryTruthTable> tables;
  for (size_t i = 0; i != kNumFunctions; ++i)
    tables.emplace_back(numInputs, numOutputs,
                        randomTable(rng, numOutputs << numInputs));
  return tables;
}

/// Arguments: number of inputs, number of outputs.
void BM_NPNCanonicalForm(benchmark::State &state) {
  std::vector<BinaryTruthTable> tables =
      randomTables(state.range(0), state.range(1));
  size_t next = 0;
  for (auto _ : state) {
    NPNClass npn =
        NPNClass::computeNPNCanonicalForm(tables[next++ % kNumFunctions]);
    benchmark::DoNotOptimize(npn);
  }
}
// A table has `numOutputs << numInputs` bits, so {5, 2} and {6, 1} both have 64.
BENCHMARK(BM_NPNCanonicalForm)
    ->Args({3, 1})
    ->Args({4, 1})
    ->Args({5, 1})
    ->Args({6, 1})
    ->Args({5, 2})
    ->Unit(benchmark::kMicrosecond);

/// The search on APInt tables, which the one-word search replaces.
void BM_NPNCanonicalFormWithAPInt(benchmark::State &state) {
  std::vector<BinaryTruthTable> tables =
      randomTables(state.range(0), state.range(1));
  size_t next = 0;
  for (auto _ : state) {
    NPNClass npn = detail::computeNPNCanonicalFormWithAPInt(
        tables[next++ % kNumFunctions]);
    benchmark::DoNotOptimize(npn);
  }
}
// Both shapes also run in BM_NPNCanonicalForm, on equal tables, so the times compare directly.
BENCHMARK(BM_NPNCanonicalFormWithAPInt)
    ->Args({4, 1})
    ->Args({5, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_NPNTableConstruction(benchmark::State &state) {
  for (auto _ : state) {
    NPNTable npnTable;
    // Passing the address makes the table escape, so its construction can't be optimized away.
    benchmark::DoNotOptimize(&npnTable);
  }
}
BENCHMARK(BM_NPNTableConstruction)->Unit(benchmark::kMillisecond);

void BM_NPNTableLookup(benchmark::State &state) {
  // Static, because the library may call this function several times while it settles the
  // iteration count; the table is built once, outside the timed loop.
  static const NPNTable npnTable;
  std::vector<BinaryTruthTable> tables = randomTables(4, 1);
  NPNClass result;
  size_t next = 0;
  for (auto _ : state) {
    npnTable.lookup(tables[next++ % kNumFunctions], result);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_NPNTableLookup);

/// Arguments: heuristic (0 flip-swap, 1 sifting), number of inputs.
void BM_NPNSemiCanonicalForm(benchmark::State &state) {
  NPNHeuristic heuristic =
      state.range(0) ? NPNHeuristic::Sifting : NPNHeuristic::FlipSwap;
  std::vector<BinaryTruthTable> tables = randomTables(state.range(1), 1);
  size_t next = 0;
  for (auto _ : state) {
    NPNClass npn = NPNClass::computeNPNSemiCanonicalForm(
        tables[next++ % kNumFunctions], heuristic);
    benchmark::DoNotOptimize(npn);
  }
  state.SetLabel(heuristic == NPNHeuristic::Sifting ? "sifting" : "flip-swap");
}
BENCHMARK(BM_NPNSemiCanonicalForm)
    ->ArgsProduct({{0, 1}, {4, 6, 8, 10, 12, 14, 16}});

/// The cost of one move: each heuristic on its own forms, where it makes one
/// round of moves that keeps none (flip-swap: every input negation and every
/// adjacent exchange, 2n - 1 moves; sifting: the seven moves at each of the
/// n - 1 pairs going up, the way down passing over the unchanged pairs).
/// The counter is the time per move and table word. Arguments: heuristic (0
/// flip-swap, 1 sifting), number of inputs.
void BM_NPNHeuristicMove(benchmark::State &state) {
  NPNHeuristic heuristic =
      state.range(0) ? NPNHeuristic::Sifting : NPNHeuristic::FlipSwap;
  unsigned numInputs = state.range(1);
  std::vector<BinaryTruthTable> forms;
  for (const BinaryTruthTable &tt : randomTables(numInputs, 1))
    forms.push_back(
        NPNClass::computeNPNSemiCanonicalForm(tt, heuristic).truthTable);
  size_t next = 0;
  for (auto _ : state) {
    NPNClass npn = NPNClass::computeNPNSemiCanonicalForm(
        forms[next++ % kNumFunctions], heuristic);
    benchmark::DoNotOptimize(npn);
  }
  double moves = heuristic == NPNHeuristic::Sifting ? 7.0 * (numInputs - 1)
                                                    : 2.0 * numInputs - 1;
  double words = numInputs <= 6 ? 1.0 : double(1U << (numInputs - 6));
  state.counters["per_move_word"] = benchmark::Counter(
      moves * words, benchmark::Counter::kIsIterationInvariantRate |
                         benchmark::Counter::kInvert);
  state.SetLabel(heuristic == NPNHeuristic::Sifting ? "sifting" : "flip-swap");
}
BENCHMARK(BM_NPNHeuristicMove)->ArgsProduct({{0, 1}, {6, 8, 10, 12, 14, 16}});

/// The support of six-input functions.
void BM_ComputeSupport6(benchmark::State &state) {
  std::vector<BinaryTruthTable> tables = randomTables(6, 1);
  // Half of them ignore an input.
  for (size_t i = 0; i != kNumFunctions; i += 2)
    tables[i].table = computeCofactors(tables[i].table, 6, i % 6).first;
  size_t next = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        computeSupport(tables[next++ % kNumFunctions].table, 6));
}
BENCHMARK(BM_ComputeSupport6);

/// Whether inputs 1 and 4 of a six-input function are symmetric.
void BM_AreSymmetric6(benchmark::State &state) {
  std::vector<BinaryTruthTable> tables = randomTables(6, 1);
  size_t next = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        areSymmetric(tables[next++ % kNumFunctions].table, 6, 1, 4));
}
BENCHMARK(BM_AreSymmetric6);

/// All 15 symmetric pairs of a six-input function.
void BM_CollectSymmetricPairs6(benchmark::State &state) {
  std::vector<BinaryTruthTable> tables = randomTables(6, 1);
  llvm::SmallVector<std::pair<unsigned, unsigned>, 16> pairs;
  size_t next = 0;
  for (auto _ : state) {
    collectSymmetricPairs(tables[next++ % kNumFunctions].table, 6, pairs);
    benchmark::DoNotOptimize(pairs.data());
  }
}
BENCHMARK(BM_CollectSymmetricPairs6);

/// Argument: number of variables.
void BM_ExtractISOP(benchmark::State &state) {
  unsigned numVars = state.range(0);
  std::mt19937_64 rng(numVars);
  std::vector<APInt> tables;
  for (size_t i = 0; i != kNumFunctions; ++i)
    tables.push_back(randomTable(rng, 1U << numVars));
  size_t next = 0, numCubes = 0;
  for (auto _ : state) {
    SOPForm sop = extractISOP(tables[next++ % kNumFunctions], numVars);
    numCubes += sop.cubes.size();
    benchmark::DoNotOptimize(sop);
  }
  state.counters["cubes"] = benchmark::Counter(
      static_cast<double>(numCubes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ExtractISOP)
    ->Arg(4)
    ->Arg(6)
    ->Arg(8)
    ->Arg(10)
    ->Arg(12)
    ->Arg(14)
    ->Unit(benchmark::kMicrosecond);

/// The on-sets of `BM_ExtractISOP` with a don't-care set of a quarter of the
/// minterms. Argument: number of variables.
void BM_ExtractISOPWithDontCares(benchmark::State &state) {
  unsigned numVars = state.range(0);
  std::mt19937_64 rng(numVars);
  std::vector<APInt> onSets, dontCares;
  for (size_t i = 0; i != kNumFunctions; ++i)
    onSets.push_back(randomTable(rng, 1U << numVars));
  for (size_t i = 0; i != kNumFunctions; ++i)
    dontCares.push_back(randomTable(rng, 1U << numVars) &
                        randomTable(rng, 1U << numVars));
  size_t next = 0, numCubes = 0;
  for (auto _ : state) {
    size_t k = next++ % kNumFunctions;
    SOPForm sop = extractISOP(onSets[k], dontCares[k], numVars);
    numCubes += sop.cubes.size();
    benchmark::DoNotOptimize(sop);
  }
  state.counters["cubes"] = benchmark::Counter(
      static_cast<double>(numCubes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ExtractISOPWithDontCares)
    ->Arg(6)
    ->Arg(10)
    ->Arg(14)
    ->Unit(benchmark::kMicrosecond);

/// The recursion on full-width APInt tables, which the fast paths replace.
void BM_ExtractISOPWithAPInt(benchmark::State &state) {
  unsigned numVars = state.range(0);
  std::mt19937_64 rng(numVars);
  std::vector<APInt> tables;
  for (size_t i = 0; i != kNumFunctions; ++i)
    tables.push_back(randomTable(rng, 1U << numVars));
  size_t next = 0;
  for (auto _ : state) {
    const APInt &tt = tables[next++ % kNumFunctions];
    SOPForm sop = detail::extractISOPWithAPInt(tt, tt, numVars);
    benchmark::DoNotOptimize(sop);
  }
}
BENCHMARK(BM_ExtractISOPWithAPInt)
    ->Arg(6)
    ->Arg(10)
    ->Unit(benchmark::kMicrosecond);

} // namespace
