//===- InstanceGraphBench.cpp - Instance hierarchy benchmarks -------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Construction of the instance graph with and without threads, the top-level
// and ancestry queries on deep and wide hierarchies, and instance counts
// against the path lists they stand for.
//
// The default sizes keep a smoke run short; "--full" selects the large
// designs (10,000 modules of 1,100 operations each for construction; for the
// counts, the layered design of 2.02 M paths, a 10,000-deep chain and a wide
// design of up to 1,000,000 modules).
//
//===----------------------------------------------------------------------===//

#include "korvi/support/InstanceGraph.h"

#include "TestInstanceGraph.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"

#include "benchmark/benchmark.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>

using namespace mlir;
using namespace korvi::igraph;
namespace test = korvi::test;

namespace {

/// A graph whose top-level answer can be forgotten, so that every iteration
/// searches again.
class UncachedGraph : public InstanceGraph {
public:
  using InstanceGraph::InstanceGraph;
  void forgetTopLevelNodes() { inferredTopLevelNodes.clear(); }
};

std::string moduleName(unsigned index) { return "m" + std::to_string(index); }

/// A context with the test dialect and a design built in it.
struct Design {
  explicit Design(unsigned numModules) {
    context.loadDialect<test::TestDialect>();
    top = mlir::ModuleOp::create(UnknownLoc::get(&context));
    modules.reserve(numModules);
    OpBuilder builder(&context);
    builder.setInsertionPointToEnd(top->getBody());
    for (unsigned index = 0; index != numModules; ++index)
      modules.push_back(test::createModule(builder, moduleName(index)));
  }

  /// Appends an instance of module `target` to `block`.
  void instantiate(Block *block, unsigned target) {
    OpBuilder builder = OpBuilder::atBlockEnd(block);
    test::InstanceOp::create(builder, builder.getUnknownLoc(), "u",
                             moduleName(target));
  }
  Block *body(unsigned index) { return &modules[index].getBody().front(); }

  MLIRContext context;
  OwningOpRef<mlir::ModuleOp> top;
  std::vector<test::HWModuleOp> modules;
};

/// Every module instantiates `numInstances` modules with higher numbers, the
/// instances spread over nests of two conditional regions, among
/// `numOtherOps` operations that are no instances.
std::unique_ptr<Design> buildWideDesign(unsigned numModules,
                                        unsigned numInstances,
                                        unsigned numOtherOps) {
  auto design = std::make_unique<Design>(numModules);
  OpBuilder builder(&design->context);
  Type i1 = builder.getI1Type();
  Location loc = builder.getUnknownLoc();
  for (unsigned index = 0; index != numModules; ++index) {
    Block *body = design->body(index);
    for (unsigned op = 0; op != numOtherOps; ++op) {
      builder.setInsertionPointToEnd(body);
      test::SourceOp::create(builder, loc, i1);
    }
    for (unsigned instance = 0; instance != numInstances; ++instance) {
      Block *block = body;
      // Three of four instances sit two regions deep.
      if (instance % 4 != 0) {
        builder.setInsertionPointToEnd(body);
        auto outer = test::CondOp::create(builder, loc);
        builder.createBlock(&outer.getElseRegion());
        auto inner = test::CondOp::create(builder, loc);
        block = builder.createBlock(&inner.getThenRegion());
      }
      unsigned target =
          index + 1 + (instance * 7919u) % (numModules - index + 1);
      design->instantiate(block, target < numModules ? target : index + 1);
    }
  }
  return design;
}

/// A chain: module i instantiates module i + 1.
std::unique_ptr<Design> buildChain(unsigned length) {
  auto design = std::make_unique<Design>(length);
  for (unsigned index = 0; index + 1 < length; ++index)
    design->instantiate(design->body(index), index + 1);
  return design;
}

/// `numLayers` layers of `width` modules; every module instantiates
/// `fanOut` modules of the next layer.
std::unique_ptr<Design> buildLayers(unsigned numLayers, unsigned width,
                                    unsigned fanOut) {
  auto design = std::make_unique<Design>(numLayers * width);
  for (unsigned layer = 0; layer + 1 < numLayers; ++layer)
    for (unsigned column = 0; column != width; ++column)
      for (unsigned edge = 0; edge != fanOut; ++edge)
        design->instantiate(design->body(layer * width + column),
                            (layer + 1) * width +
                                (column * 31 + edge * 17) % width);
  return design;
}

/// One module instantiating each of the `numModules - 1` others once.
std::unique_ptr<Design> buildFlat(unsigned numModules) {
  auto design = std::make_unique<Design>(numModules);
  for (unsigned index = 1; index < numModules; ++index)
    design->instantiate(design->body(0), index);
  return design;
}

bool fullSize = false;

void BM_Construct(benchmark::State &state) {
  static std::unique_ptr<Design> design =
      fullSize ? buildWideDesign(10000, 100, 1000)
               : buildWideDesign(500, 100, 1000);
  bool threaded = state.range(0);
  design->context.enableMultithreading(threaded);
  for (auto _ : state) {
    InstanceGraph graph(*design->top);
    benchmark::DoNotOptimize(&graph);
  }
  state.counters["modules"] = design->modules.size();
  state.counters["threads"] = threaded ? design->context.getNumThreads() : 1;
}
BENCHMARK(BM_Construct)
    ->ArgName("threaded")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_TopLevelChain(benchmark::State &state) {
  static std::unique_ptr<Design> design = buildChain(100000);
  UncachedGraph graph(*design->top);
  for (auto _ : state) {
    graph.forgetTopLevelNodes();
    benchmark::DoNotOptimize(graph.getInferredTopLevelNodes());
  }
  state.counters["modules"] = design->modules.size();
}
BENCHMARK(BM_TopLevelChain)->Unit(benchmark::kMillisecond);

void BM_TopLevelWideDAG(benchmark::State &state) {
  static std::unique_ptr<Design> design =
      fullSize ? buildLayers(10, 10000, 8) : buildLayers(10, 1000, 8);
  UncachedGraph graph(*design->top);
  for (auto _ : state) {
    graph.forgetTopLevelNodes();
    benchmark::DoNotOptimize(graph.getInferredTopLevelNodes());
  }
  state.counters["modules"] = design->modules.size();
}
BENCHMARK(BM_TopLevelWideDAG)->Unit(benchmark::kMillisecond);

void BM_IsAncestorChain(benchmark::State &state) {
  static std::unique_ptr<Design> design = buildChain(100000);
  InstanceGraph graph(*design->top);
  ModuleOpInterface bottom = design->modules.back();
  ModuleOpInterface top = design->modules.front();
  for (auto _ : state)
    benchmark::DoNotOptimize(graph.isAncestor(bottom, top));
  state.counters["modules"] = design->modules.size();
}
BENCHMARK(BM_IsAncestorChain)->Unit(benchmark::kMillisecond);

/// A design that the counting and the path benchmarks share, built once by
/// whichever runs first.
struct SharedDesign {
  std::string name;
  std::function<std::unique_ptr<Design>()> build;
};

/// Returns the design of `shared`. Only the latest design is kept, so that
/// the large ones are not all in memory at once.
Design &getDesign(const SharedDesign &shared) {
  static std::string name;
  static std::unique_ptr<Design> design;
  if (!design || name != shared.name) {
    design.reset();
    design = shared.build();
    name = shared.name;
  }
  return *design;
}

void BM_InstanceCounts(benchmark::State &state, const SharedDesign &shared) {
  Design &design = getDesign(shared);
  test::TestInstanceGraph graph(*design.top);
  uint64_t instances = 0;
  for (auto _ : state) {
    FailureOr<InstanceCounts> counts = InstanceCounts::compute(graph);
    instances = 0;
    for (test::HWModuleOp module : design.modules)
      instances += counts->getCount(module);
  }
  state.counters["modules"] = design.modules.size();
  state.counters["instances"] = instances;
}

void BM_AbsolutePaths(benchmark::State &state, const SharedDesign &shared) {
  Design &design = getDesign(shared);
  test::TestInstanceGraph graph(*design.top);
  size_t elements = 0, paths = 0;
  for (auto _ : state) {
    InstancePathCache cache(graph);
    elements = paths = 0;
    for (test::HWModuleOp module : design.modules)
      for (InstancePath path : cache.getAbsolutePaths(module)) {
        elements += path.size();
        ++paths;
      }
  }
  state.counters["modules"] = design.modules.size();
  state.counters["paths"] = paths;
  state.counters["elements"] = elements;
  state.counters["time_per_element"] = benchmark::Counter(
      elements, benchmark::Counter::kIsIterationInvariantRate |
                    benchmark::Counter::kInvert);
}

/// Registers the counting and the path benchmarks, next to each other, on
/// each design: the layered one, in which every module of a layer
/// instantiates every module of the next so that the paths multiply with
/// depth, a deep chain and wide designs of growing size.
void registerCountBenchmarks() {
  std::vector<SharedDesign> designs = {
      fullSize
          ? SharedDesign{"layers:8x6", [] { return buildLayers(8, 6, 6); }}
          : SharedDesign{"layers:6x5", [] { return buildLayers(6, 5, 5); }},
  };
  for (unsigned length : fullSize ? std::vector<unsigned>{1000, 10000}
                                  : std::vector<unsigned>{1000})
    designs.push_back({"chain:" + std::to_string(length),
                       [length] { return buildChain(length); }});
  for (unsigned width : fullSize ? std::vector<unsigned>{10000, 100000, 1000000}
                                 : std::vector<unsigned>{10000})
    designs.push_back({"flat:" + std::to_string(width),
                       [width] { return buildFlat(width); }});
  for (const SharedDesign &design : designs) {
    benchmark::RegisterBenchmark(
        ("BM_InstanceCounts/" + design.name).c_str(),
        [design](benchmark::State &state) { BM_InstanceCounts(state, design); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        ("BM_AbsolutePaths/" + design.name).c_str(),
        [design](benchmark::State &state) { BM_AbsolutePaths(state, design); })
        ->Unit(benchmark::kMillisecond);
  }
}

} // namespace

int main(int argc, char **argv) {
  // Takes "--full" out of the arguments before the library sees them.
  int kept = 1;
  for (int index = 1; index != argc; ++index) {
    if (std::strcmp(argv[index], "--full") == 0)
      fullSize = true;
    else
      argv[kept++] = argv[index];
  }
  argc = kept;
  registerCountBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
