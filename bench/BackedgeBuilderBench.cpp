//===- BackedgeBuilderBench.cpp - Backedge and value mapper benchmarks ----===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// The cost of creating, setting and clearing backedges and of value mapper
// lookups, over a range of sizes so that the growth can be read off.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/BackedgeBuilder.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/MLIRContext.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace mlir;

namespace {

/// A module to build in, with helpers for the operations around backedges.
struct Fixture {
  Fixture()
      : module(ModuleOp::create(UnknownLoc::get(&context))),
        builder(OpBuilder::atBlockEnd(module->getBody())),
        loc(builder.getUnknownLoc()), i32(builder.getI32Type()) {}

  /// An operand-less operation producing a value.
  Value source() {
    return UnrealizedConversionCastOp::create(builder, loc, i32, ValueRange())
        .getResult(0);
  }
  /// `count` fresh values.
  SmallVector<Value> sources(int64_t count) {
    SmallVector<Value> values;
    values.reserve(count);
    for (int64_t i = 0; i < count; ++i)
      values.push_back(source());
    return values;
  }
  /// An operation using `value`.
  void use(Value value) {
    UnrealizedConversionCastOp::create(builder, loc, i32, value);
  }

  MLIRContext context;
  OwningOpRef<ModuleOp> module;
  OpBuilder builder;
  Location loc;
  Type i32;
};

/// Runs a benchmark over 1,000 to 100,000 items and fits a linear cost.
void linearSizes(benchmark::internal::Benchmark *benchmark) {
  benchmark->RangeMultiplier(10)
      ->Range(1000, 100000)
      ->Unit(benchmark::kMillisecond)
      ->Complexity(benchmark::oN);
}

/// Creates N backedges, uses each once, sets them all and clears the
/// builder. Only creation, setting and clearing are timed.
void createSetAndClearBackedges(benchmark::State &state) {
  const int64_t count = state.range(0);
  // The previous iteration's IR is destroyed while the timer is paused.
  std::unique_ptr<Fixture> fixturePtr;
  for (auto _ : state) {
    state.PauseTiming();
    fixturePtr = std::make_unique<Fixture>();
    Fixture &fixture = *fixturePtr;
    std::vector<korvi::Backedge> edges;
    edges.reserve(count);
    state.ResumeTiming();

    korvi::BackedgeBuilder backedges(fixture.builder, fixture.loc);
    for (int64_t i = 0; i < count; ++i)
      edges.push_back(backedges.get(fixture.i32));

    state.PauseTiming();
    for (korvi::Backedge &edge : edges)
      fixture.use(edge);
    SmallVector<Value> values = fixture.sources(count);
    state.ResumeTiming();

    for (int64_t i = 0; i < count; ++i)
      edges[i].setValue(values[i]);
    bool clean = backedges.clearOrEmitError();
    benchmark::DoNotOptimize(clean);

    state.PauseTiming();
    edges.clear();
    state.ResumeTiming();
  }
  state.SetComplexityN(count);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(createSetAndClearBackedges)->Apply(linearSizes);

/// Looks up N values that are all mapped already.
void lookUpMappedValues(benchmark::State &state) {
  const int64_t count = state.range(0);
  Fixture fixture;
  korvi::BackedgeBuilder backedges(fixture.builder, fixture.loc);
  korvi::ValueMapper mapper(&backedges);
  SmallVector<Value> olds = fixture.sources(count);
  mapper.set(olds, fixture.sources(count));
  for (auto _ : state)
    for (Value old : olds)
      benchmark::DoNotOptimize(mapper.get(old));
  state.SetComplexityN(count);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(lookUpMappedValues)->Apply(linearSizes);

/// Looks up N unmapped values (one placeholder each), uses each placeholder
/// once, then maps every value, which moves the use to the real value.
void lookUpBeforeSet(benchmark::State &state) {
  const int64_t count = state.range(0);
  // The previous iteration's IR is destroyed while the timer is paused.
  std::unique_ptr<Fixture> fixturePtr;
  for (auto _ : state) {
    state.PauseTiming();
    fixturePtr = std::make_unique<Fixture>();
    Fixture &fixture = *fixturePtr;
    SmallVector<Value> olds = fixture.sources(count);
    SmallVector<Value> news = fixture.sources(count);
    state.ResumeTiming();

    korvi::BackedgeBuilder backedges(fixture.builder, fixture.loc);
    korvi::ValueMapper mapper(&backedges);
    for (Value old : olds)
      fixture.use(mapper.get(old));
    for (int64_t i = 0; i < count; ++i)
      mapper.set(olds[i], news[i]);
    bool clean = backedges.clearOrEmitError();
    benchmark::DoNotOptimize(clean);
  }
  state.SetComplexityN(count);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(lookUpBeforeSet)->Apply(linearSizes);

} // namespace
