//===- TestInstanceGraphPasses.cpp - Instance graph passes ----------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Passes that print, on standard output, the instance graph of the top-level
// module, its top-level modules, ancestry answers, instance paths and instance
// counts, and one that draws the graph as Graphviz DOT.
//
//===----------------------------------------------------------------------===//

#include "TestPasses.h"

#include "TestInstanceGraph.h"

#include "korvi/support/Path.h"

#include "mlir/Pass/Pass.h"
#include "llvm/ADT/DenseMap.h"
#include "llvm/Support/GraphWriter.h"
#include "llvm/Support/raw_ostream.h"

using namespace mlir;
using namespace korvi::igraph;

namespace {
/// Names the nodes of a graph by every module name the IR mentions, so that
/// placeholders can be printed too.
class NodeNames {
public:
  NodeNames(const InstanceGraph &graph, Operation *top) {
    auto add = [&](StringAttr name) {
      if (InstanceGraphNode *node = graph.lookupOrNull(name))
        names.try_emplace(node, name.getValue());
    };
    top->walk([&](Operation *op) {
      if (auto module = dyn_cast<ModuleOpInterface>(op))
        add(module.getModuleNameAttr());
      if (auto instance = dyn_cast<InstanceOpInterface>(op))
        for (Attribute name : instance.getReferencedModuleNamesAttr())
          add(cast<StringAttr>(name));
    });
  }

  /// Returns "@name", or "<root>" for a node without a name.
  std::string operator()(InstanceGraphNode *node) const {
    StringRef name = names.lookup(node);
    return name.empty() ? "<root>" : ("@" + name).str();
  }

private:
  llvm::DenseMap<InstanceGraphNode *, StringRef> names;
};

/// Returns the instance name of a record, or "<root>" for a record without an
/// instance operation.
StringRef getRecordName(InstanceRecord *record) {
  InstanceOpInterface instance = record->getInstance();
  return instance ? instance.getInstanceName() : "<root>";
}

/// Returns the nodes of the modules marked "test.root", in node order.
SmallVector<InstanceGraphNode *> getMarkedRoots(InstanceGraph &graph) {
  SmallVector<InstanceGraphNode *> roots;
  for (InstanceGraphNode &node : graph)
    if (node.getModule() && node.getModule()->hasAttr("test.root"))
      roots.push_back(&node);
  return roots;
}

/// Prints every node in order with its records and its uses.
struct TestInstanceGraphPass
    : public PassWrapper<TestInstanceGraphPass, OperationPass<>> {
  MLIR_DEFINE_EXPLICIT_INTERNAL_INLINE_TYPE_ID(TestInstanceGraphPass)

  StringRef getArgument() const final { return "test-instance-graph"; }
  StringRef getDescription() const final {
    return "Print the instance graph with records and uses";
  }

  void runOnOperation() override {
    InstanceGraph graph(getOperation());
    NodeNames names(graph, getOperation());
    llvm::raw_ostream &os = llvm::outs();
    os << "instance graph\n";
    for (InstanceGraphNode &node : graph) {
      os << "node " << names(&node) << (node.getModule() ? "" : " placeholder")
         << "\n";
      for (InstanceRecord &record : node)
        os << "  instance " << getRecordName(&record) << " -> "
           << names(record.getTarget()) << "\n";
      for (InstanceRecord *use : node.uses())
        os << "  use " << names(use->getParent()) << "/" << getRecordName(use)
           << "\n";
    }
  }
};

/// Prints the inferred top-level modules; an instantiation cycle fails.
struct TestInstanceGraphTopLevelPass
    : public PassWrapper<TestInstanceGraphTopLevelPass, OperationPass<>> {
  MLIR_DEFINE_EXPLICIT_INTERNAL_INLINE_TYPE_ID(TestInstanceGraphTopLevelPass)

  StringRef getArgument() const final {
    return "test-instance-graph-top-level";
  }
  StringRef getDescription() const final {
    return "Print the modules that nothing instantiates";
  }

  void runOnOperation() override {
    InstanceGraph graph(getOperation());
    NodeNames names(graph, getOperation());
    FailureOr<ArrayRef<InstanceGraphNode *>> topLevel =
        graph.getInferredTopLevelNodes();
    if (failed(topLevel))
      return signalPassFailure();
    llvm::outs() << "top-level:";
    for (InstanceGraphNode *node : *topLevel)
      llvm::outs() << " " << names(node);
    llvm::outs() << "\n";
  }
};

/// Prints, for every pair of modules, whether the second is an ancestor of the
/// first, once following every record and once skipping the records of
/// instances marked "test.skip".
struct TestInstanceGraphAncestorPass
    : public PassWrapper<TestInstanceGraphAncestorPass, OperationPass<>> {
  MLIR_DEFINE_EXPLICIT_INTERNAL_INLINE_TYPE_ID(TestInstanceGraphAncestorPass)

  StringRef getArgument() const final { return "test-instance-graph-ancestor"; }
  StringRef getDescription() const final {
    return "Print which modules are ancestors of which";
  }

  void runOnOperation() override {
    InstanceGraph graph(getOperation());
    SmallVector<ModuleOpInterface> modules;
    for (InstanceGraphNode &node : graph)
      if (ModuleOpInterface module = node.getModule())
        modules.push_back(module);
    auto skipMarked = [](InstanceRecord *record) {
      return record->getInstance()->hasAttr("test.skip");
    };
    auto answer = [](bool value) { return value ? "true" : "false"; };
    for (ModuleOpInterface child : modules)
      for (ModuleOpInterface parent : modules)
        llvm::outs() << "@" << child.getModuleName() << " below @"
                     << parent.getModuleName() << ": "
                     << answer(graph.isAncestor(child, parent)) << ", skipping "
                     << answer(graph.isAncestor(child, parent, skipMarked))
                     << "\n";
  }
};

/// Prints the absolute paths of every module, below a synthetic root that
/// instantiates the modules nothing else instantiates, and its paths relative
/// to every module marked "test.root".
struct TestInstancePathsPass
    : public PassWrapper<TestInstancePathsPass, OperationPass<>> {
  MLIR_DEFINE_EXPLICIT_INTERNAL_INLINE_TYPE_ID(TestInstancePathsPass)

  StringRef getArgument() const final { return "test-instance-paths"; }
  StringRef getDescription() const final {
    return "Print the absolute and relative instance paths of every module";
  }

  void runOnOperation() override {
    korvi::test::TestInstanceGraph graph(getOperation());
    // Path queries need an acyclic hierarchy.
    if (failed(graph.getInferredTopLevelNodes()))
      return signalPassFailure();
    InstancePathCache cache(graph);
    SmallVector<InstanceGraphNode *> roots = getMarkedRoots(graph);

    llvm::raw_ostream &os = llvm::outs();
    auto printPaths = [&](ArrayRef<InstancePath> paths) {
      for (const InstancePath &path : paths) {
        os << "    ";
        path.print(os);
        os << "\n";
      }
    };
    for (InstanceGraphNode &node : graph) {
      ModuleOpInterface module = node.getModule();
      if (!module)
        continue;
      os << "@" << module.getModuleName() << "\n  absolute\n";
      printPaths(cache.getAbsolutePaths(module));
      for (InstanceGraphNode *root : roots) {
        os << "  below @" << root->getModule().getModuleName() << "\n";
        printPaths(cache.getRelativePaths(module, root));
      }
    }
  }
};
/// Writes the instance graph as Graphviz DOT to standard output, or to the
/// file named by the "output-file" option.
struct TestInstanceGraphDOTPass
    : public PassWrapper<TestInstanceGraphDOTPass, OperationPass<>> {
  MLIR_DEFINE_EXPLICIT_INTERNAL_INLINE_TYPE_ID(TestInstanceGraphDOTPass)

  TestInstanceGraphDOTPass() = default;
  TestInstanceGraphDOTPass(const TestInstanceGraphDOTPass &other)
      : PassWrapper(other) {}

  StringRef getArgument() const final { return "test-instance-graph-dot"; }
  StringRef getDescription() const final {
    return "Write the instance graph as Graphviz DOT";
  }

  void runOnOperation() override {
    InstanceGraph graph(getOperation());
    if (outputFile.empty()) {
      llvm::WriteGraph(llvm::outs(), &graph);
      return;
    }
    // A relative name is taken from the current directory, whose missing
    // subdirectories are created on the way.
    std::unique_ptr<llvm::ToolOutputFile> output = korvi::createOutputFile(
        outputFile, ".", [&] { return getOperation()->emitError(); });
    if (!output)
      return signalPassFailure();
    llvm::WriteGraph(output->os(), &graph);
    output->keep();
  }

  Option<std::string> outputFile{
      *this, "output-file",
      llvm::cl::desc("The file to write to instead of standard output")};
};

/// Prints the number of instances of every node below a synthetic root that
/// instantiates the modules nothing else instantiates, and below every module
/// marked "test.root".
struct TestInstanceCountsPass
    : public PassWrapper<TestInstanceCountsPass, OperationPass<>> {
  MLIR_DEFINE_EXPLICIT_INTERNAL_INLINE_TYPE_ID(TestInstanceCountsPass)

  StringRef getArgument() const final { return "test-instance-counts"; }
  StringRef getDescription() const final {
    return "Print the number of instances of every module";
  }

  void runOnOperation() override {
    korvi::test::TestInstanceGraph graph(getOperation());
    NodeNames names(graph, getOperation());
    FailureOr<InstanceCounts> absolute = InstanceCounts::compute(graph);
    if (failed(absolute))
      return signalPassFailure();
    // The searches below are the one that just succeeded.
    SmallVector<std::pair<InstanceGraphNode *, InstanceCounts>> relative;
    for (InstanceGraphNode *root : getMarkedRoots(graph))
      relative.emplace_back(root, *InstanceCounts::compute(graph, root));

    llvm::raw_ostream &os = llvm::outs();
    auto printCount = [&](uint64_t count) {
      os << count << (count == InstanceCounts::kSaturated ? " or more" : "");
    };
    for (InstanceGraphNode &node : graph) {
      os << names(&node) << ": ";
      printCount(absolute->getCount(&node));
      for (auto &[root, counts] : relative) {
        os << ", below " << names(root) << ": ";
        printCount(counts.getCount(&node));
      }
      os << "\n";
    }
  }
};
} // namespace

void korvi::test::registerTestInstanceGraphPasses() {
  PassRegistration<TestInstanceGraphPass>();
  PassRegistration<TestInstanceGraphTopLevelPass>();
  PassRegistration<TestInstanceGraphAncestorPass>();
  PassRegistration<TestInstancePathsPass>();
  PassRegistration<TestInstanceGraphDOTPass>();
  PassRegistration<TestInstanceCountsPass>();
}
