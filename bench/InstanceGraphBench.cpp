//===- InstanceGraphBench.cpp - Instance hierarchy benchmarks -------------===//
//
// Construction of the instance graph with and without threads, the top-level
// and ancestry queries on deep and wide hierarchies, and path enumeration.
//
// The default sizes keep a smoke run short; "--full" selects the large
// designs (10,000 modules of 1,100 operations each for construction).
//
//===----------------------------------------------------------------------===//

#include "korvi/support/InstanceGraph.h"

#include "TestInstanceGraph.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"

#include "benchmark/benchmark.h"

#include <cstring>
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

void BM_AbsolutePaths(benchmark::State &state) {
  // Every module of a layer instantiates every module of the next, so the
  // paths multiply with depth.
  static std::unique_ptr<Design> design =
      fullSize ? buildLayers(8, 6, 6) : buildLayers(6, 5, 5);
  test::TestInstanceGraph graph(*design->top);
  size_t elements = 0, paths = 0;
  for (auto _ : state) {
    InstancePathCache cache(graph);
    elements = paths = 0;
    for (test::HWModuleOp module : design->modules)
      for (InstancePath path : cache.getAbsolutePaths(module)) {
        elements += path.size();
        ++paths;
      }
  }
  state.counters["paths"] = paths;
  state.counters["elements"] = elements;
  state.counters["time_per_element"] = benchmark::Counter(
      elements, benchmark::Counter::kIsIterationInvariantRate |
                    benchmark::Counter::kInvert);
}
BENCHMARK(BM_AbsolutePaths)->Unit(benchmark::kMillisecond);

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
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
