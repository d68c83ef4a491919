//===- InstanceGraphTest.cpp - Instance hierarchy tests -------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/InstanceGraph.h"

#include "IRTestSupport.h"
#include "TestInstanceGraph.h"

#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/DepthFirstIterator.h"
#include "llvm/ADT/PostOrderIterator.h"
#include "llvm/ADT/SCCIterator.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/GraphWriter.h"
#include "llvm/Support/raw_ostream.h"

#include "gtest/gtest.h"

#include <random>
#include <string>

using namespace mlir;
using namespace korvi;
using namespace korvi::igraph;
using korvi::test::TestInstanceGraph;

namespace {

// Checks the instance graph, the memoised instance paths and the instance counts built on top of
// it. Most tests parse a small textual design, build a graph over it, query or edit that graph,
// and compare short strings that the fixture's helpers make from nodes, records, uses and paths.
// Those strings keep iteration order, so the expectations also fix the order of nodes, records and
// uses. Larger generated designs either compare results computed in two different ways or form
// chains long enough to expose a search that recurses per level.
class InstanceGraphTest : public test::TestDialectFixture {
protected:
  /// Returns the module or instance operation named `name`.
  template <typename OpTy> static OpTy find(Operation *design, StringRef name) {
    // Starts as a null interface, which is how a name without a match is noticed after the walk.
    // The walk has no early exit, so of several operations with the same name the last one visited
    // is returned.
    OpTy found;
    design->walk([&](OpTy op) {
      if constexpr (std::is_same_v<OpTy, ModuleOpInterface>) {
        if (op.getModuleName() == name)
          found = op;
      } else {
        if (op.getInstanceName() == name)
          found = op;
      }
    });
    // A fatal ASSERT works only in functions that return void, so this one merely records the
    // failure and the caller goes on with a null operation.
    EXPECT_TRUE(found) << name.str();
    return found;
  }
  static ModuleOpInterface module(Operation *design, StringRef name) {
    return find<ModuleOpInterface>(design, name);
  }
  static InstanceOpInterface instance(Operation *design, StringRef name) {
    return find<InstanceOpInterface>(design, name);
  }

  // Asks the graph's name map and not the IR, so it also finds placeholders of undefined modules.
  // The result is null for a name the graph does not hold.
  InstanceGraphNode *node(InstanceGraph &graph, StringRef name) {
    return graph.lookupOrNull(StringAttr::get(&context, name));
  }

  /// Returns the module names of nodes, "?" for a node without a module.
  static std::string names(ArrayRef<InstanceGraphNode *> nodes) {
    std::string text;
    for (InstanceGraphNode *node : nodes)
      text += (text.empty() ? "" : " ") +
              (node->getModule() ? node->getModule().getModuleName().str()
                                 : std::string("?"));
    return text;
  }
  /// Returns the module names of a range of nodes, as `names` does.
  template <typename Range> static std::string nodeNames(Range &&range) {
    // Traversals yield their nodes one at a time, so they are gathered into contiguous storage,
    // which `names` needs for its ArrayRef.
    SmallVector<InstanceGraphNode *> nodes(range);
    return names(nodes);
  }
  // Lists the nodes in the graph's own iteration order. Placeholders all print as "?", so use
  // `describe` where they must be told apart.
  static std::string nodeOrder(InstanceGraph &graph) {
    SmallVector<InstanceGraphNode *> nodes;
    for (InstanceGraphNode &node : graph)
      nodes.push_back(&node);
    return names(nodes);
  }
  /// Returns "instance->target" per record of `node`.
  static std::string records(InstanceGraphNode *node) {
    // Every record must hold an instance, because its name is read without a check. An instance
    // choice shows up once per candidate, as in "y1->Leaf y1->Only2".
    std::string text;
    for (InstanceRecord &record : *node)
      text += (text.empty() ? "" : " ") +
              record.getInstance().getInstanceName().str() + "->" +
              names(record.getTarget());
    return text;
  }
  /// Returns "parent/instance" per use of `node`, newest first, and checks
  /// the backward links on the way.
  static std::string uses(InstanceGraphNode *node) {
    std::string text;
    // The first use must have no predecessor, so the expected link starts as null. From then on
    // each use must point back to the one just visited, which exposes a bad relink even when the
    // forward order looks right.
    InstanceRecord *previous = nullptr;
    for (InstanceRecord *use : node->uses()) {
      EXPECT_EQ(use->getPrevUse(), previous);
      EXPECT_EQ(use->getTarget(), node);
      previous = use;
      text += (text.empty() ? "" : " ") + names(use->getParent()) + "/" +
              use->getInstance().getInstanceName().str();
    }
    return text;
  }

  static std::string print(InstancePath path) {
    std::string text;
    llvm::raw_string_ostream os(text);
    path.print(os);
    return text;
  }
  static std::string print(ArrayRef<InstancePath> paths) {
    std::string text;
    for (InstancePath path : paths)
      text += (text.empty() ? "" : " ") + print(path);
    return text;
  }
};

//===----------------------------------------------------------------------===//
// Construction
//===----------------------------------------------------------------------===//

/// Describes every node, record and use of a graph, naming nodes by their
/// position so that placeholders are told apart.
std::string describe(InstanceGraph &graph) {
  llvm::DenseMap<InstanceGraphNode *, unsigned> index;
  // All nodes are numbered before anything is written, since a record may point to a node that
  // comes later in the list.
  for (InstanceGraphNode &node : graph)
    index.try_emplace(&node, index.size());
  std::string text;
  llvm::raw_string_ostream os(text);
  for (InstanceGraphNode &node : graph) {
    os << index[&node] << ":"
       << (node.getModule() ? node.getModule().getModuleName() : "?") << "\n";
    // Instances are written as operation addresses, so two descriptions can only match if both
    // graphs were built over the same operations in memory. This also makes a swap of an instance
    // for its clone visible, which names alone would hide.
    for (InstanceRecord &record : node)
      os << "  " << record.getInstance().getOperation() << " -> "
         << index[record.getTarget()] << "\n";
    for (InstanceRecord *use : node.uses())
      os << "  use " << index[use->getParent()] << " "
         << use->getInstance().getOperation() << "\n";
  }
  return text;
}

// Builds two graphs over one design, first with the context's threads and then without, and
// expects the same nodes, records and uses in the same order.
TEST_F(InstanceGraphTest, ConstructionDoesNotDependOnThreading) {
  // Forward and backward references, undefined names, choices and nested
  // regions, spread over enough modules for the walks to run in parallel.
  std::string ir = "module {\n";
  constexpr unsigned numModules = 64;
  for (unsigned i = 0; i != numModules; ++i) {
    auto name = [](unsigned j) { return "@M" + std::to_string(j); };
    ir += "test.module " + name(i) + " {\n";
    // The modulus sends references both ways: M0 refers ahead to M3, while M61 refers back to M46,
    // since 61 * 7 + 3 = 430 and 430 % 64 = 46.
    ir += "  test.instance \"a\" " + name((i * 7 + 3) % numModules) + "\n";
    // The 64 modules share five undefined names, Ext0 to Ext4, so many modules have to agree on
    // one placeholder per name.
    ir += "  test.cond {\n    test.instance \"b\" @Ext" +
          std::to_string(i % 5) + "\n  } else {\n";
    ir += "    test.instance_choice \"c\" [" + name((i + 1) % numModules) +
          ", " + name(i / 2) + "]\n  }\n";
    ir += "  test.instance \"d\" " + name((i * 13) % numModules) + "\n}\n";
  }
  ir += "}\n";
  OwningOpRef<mlir::ModuleOp> design = parse(ir);
  // Without threads at this point both graphs would be built in the same way and comparing them
  // would prove nothing.
  ASSERT_TRUE(context.isMultithreadingEnabled());
  InstanceGraph parallel(*design);
  // This has to stay between the two constructions, because it changes how the context runs from
  // here on.
  context.disableMultithreading();
  InstanceGraph sequential(*design);
  EXPECT_EQ(describe(parallel), describe(sequential));

  // Spot-check the orders that the description compares.
  InstanceGraphNode *first = node(parallel, "M0");
  // With i = 0 the formulas give M3 for "a", the placeholder Ext0 for "b", M1 and M0 for the
  // choice "c", and M0 itself for "d".
  EXPECT_EQ(records(first), "a->M3 b->? c->M1 c->M0 d->M0");
  EXPECT_EQ(&*parallel.begin(), first);
  // M3 comes second, ahead of M1, because the first instance in M0 mentions it before the
  // definition of M1 is reached.
  EXPECT_EQ(std::next(parallel.begin())->getModule(), module(*design, "M3"));
}

TEST_F(InstanceGraphTest, SingleModuleAndEmptyDesigns) {
  OwningOpRef<mlir::ModuleOp> single = parse(R"mlir(
    test.module @Only {
      test.instance "x" @Ext
    }
  )mlir");
  InstanceGraph graph(*single);
  // Ext is never defined, so its node has no module and prints as "?", yet the lookups below still
  // find it by name.
  EXPECT_EQ(nodeOrder(graph), "Only ?");
  EXPECT_EQ(records(node(graph, "Only")), "x->?");
  EXPECT_EQ(uses(node(graph, "Ext")), "Only/x");
  // The base graph answers null even though Only is the one uninstantiated module. A top-level
  // node is a root that a derived graph supplies, which is separate from the inferred top-level
  // nodes.
  EXPECT_EQ(graph.getTopLevelNode(), nullptr);
  EXPECT_EQ(graph.getParentOp(), single->getOperation());

  // @S is a symbol but not a module, so it gets no node.
  OwningOpRef<mlir::ModuleOp> empty = parse("test.symbol @S");
  InstanceGraph emptyGraph(*empty);
  EXPECT_TRUE(emptyGraph.begin() == emptyGraph.end());
  // A graph without nodes succeeds with no top-level nodes, every time.
  for (int i = 0; i != 2; ++i) {
    FailureOr<ArrayRef<InstanceGraphNode *>> topLevel =
        emptyGraph.getInferredTopLevelNodes();
    ASSERT_TRUE(succeeded(topLevel));
    EXPECT_TRUE(topLevel->empty());
  }
}

// Asking twice for an unknown name must give the same node. Otherwise records made at different
// times would point to different placeholders for one module.
TEST_F(InstanceGraphTest, GetOrAddNodeCreatesPlaceholdersOnce) {
  OwningOpRef<mlir::ModuleOp> design = parse("test.module @A {}");
  InstanceGraph graph(*design);
  StringAttr name = StringAttr::get(&context, "New");
  // A plain lookup must not create the node as a side effect, so this has to come before the call
  // that does.
  EXPECT_EQ(graph.lookupOrNull(name), nullptr);
  InstanceGraphNode *created = graph.getOrAddNode(name);
  EXPECT_EQ(graph.getOrAddNode(name), created);
  EXPECT_EQ(graph.lookupOrNull(name), created);
  EXPECT_FALSE(created->getModule());
  EXPECT_TRUE(created->noInstances());
  EXPECT_TRUE(created->noUses());
  EXPECT_EQ(nodeOrder(graph), "A ?");
}

//===----------------------------------------------------------------------===//
// Editing
//===----------------------------------------------------------------------===//

const char *const kEditDesign = R"mlir(
  test.module @Top {
    test.instance "x" @X
    test.instance "y" @Y
  }
  test.module @X {
    test.instance "x1" @Leaf
    test.instance "x2" @Only
  }
  test.module @Y {
    test.instance_choice "y1" [@Leaf, @Only2]
  }
  test.module @Leaf {}
  test.module @Only {}
  test.module @Only2 {}
)mlir";

TEST_F(InstanceGraphTest, RecordEraseRelinksUses) {
  OwningOpRef<mlir::ModuleOp> design = parse(kEditDesign);
  InstanceGraph graph(*design);
  InstanceGraphNode *leaf = node(graph, "Leaf");
  // New uses go to the head of the list. X is scanned before Y, so the use in Y is the newer one
  // and comes first.
  ASSERT_EQ(uses(leaf), "Y/y1 X/x1");

  // Erasing the first use makes the next one first.
  leaf->getFirstUse()->erase();
  EXPECT_EQ(uses(leaf), "X/x1");
  // Only the record for the Leaf candidate is gone. The choice keeps its record for Only2, since
  // each candidate has a record of its own.
  EXPECT_EQ(records(node(graph, "Y")), "y1->Only2");
  // Erasing the last remaining use leaves none.
  leaf->getFirstUse()->erase();
  EXPECT_TRUE(leaf->noUses());
  EXPECT_EQ(records(node(graph, "X")), "x2->Only");

  // A record added by hand goes to the end of its parent and to the head of
  // its target's uses.
  InstanceRecord *added =
      node(graph, "Only")->addInstance(instance(*design, "x1"), leaf);
  // The parent is the node on which the record was added. The operation x1 still sits inside X in
  // the IR, and the graph does not compare the two.
  EXPECT_EQ(added->getParent(), node(graph, "Only"));
  EXPECT_EQ(added->getTarget(), leaf);
  EXPECT_EQ(leaf->getFirstUse(), added);
  node(graph, "Top")->addInstance(instance(*design, "x2"), leaf);
  EXPECT_EQ(uses(leaf), "Top/x2 Only/x1");
  EXPECT_EQ(records(node(graph, "Top")), "x->X y->Y x2->Leaf");

  // Erasing a middle use keeps both neighbours linked.
  node(graph, "Y")->addInstance(instance(*design, "y1"), leaf);
  // Newest first puts the record of Top in the middle of three uses, which is the case to be
  // erased next.
  EXPECT_EQ(uses(leaf), "Y/y1 Top/x2 Only/x1");
  // Records are appended to their parent, so the last record of Top is the x2 one added by hand
  // above, not one from the design.
  std::prev(node(graph, "Top")->end())->erase();
  EXPECT_EQ(uses(leaf), "Y/y1 Only/x1");
}

TEST_F(InstanceGraphTest, EraseNodeUnlinksItsRecords) {
  OwningOpRef<mlir::ModuleOp> design = parse(kEditDesign);
  InstanceGraph graph(*design);
  // Make @X unused, then erase it.
  node(graph, "Top")->begin()->erase();
  // Top's only record for X has just been erased, so no record is left pointing to the node.
  // Erasing the node takes its own records x1 and x2 along, which removes them from the uses of
  // Leaf and Only.
  graph.erase(node(graph, "X"));
  // The name must leave the map together with the node, or a later lookup would return an erased
  // node.
  EXPECT_EQ(node(graph, "X"), nullptr);
  EXPECT_EQ(nodeOrder(graph), "Top Y Leaf Only Only2");
  // @Only was instantiated by @X alone; @Leaf keeps its other use.
  EXPECT_TRUE(node(graph, "Only")->noUses());
  EXPECT_EQ(uses(node(graph, "Leaf")), "Y/y1");
}

// A module added after construction gets a node at the end of the list, but its body is not
// searched for instances. A caller who wants records for them has to add them.
TEST_F(InstanceGraphTest, AddModuleAppendsAnUnscannedNode) {
  OwningOpRef<mlir::ModuleOp> design = parse(kEditDesign);
  InstanceGraph graph(*design);
  OpBuilder builder(&context);
  builder.setInsertionPointToEnd(design->getBody());
  test::HWModuleOp fresh = test::createModule(builder, "Fresh");
  // Puts an instance of Leaf into the new body before the module is added, so that a scan of the
  // body, if there were one, would have something to find.
  builder.setInsertionPointToEnd(&fresh.getBody().front());
  test::InstanceOp::create(builder, builder.getUnknownLoc(), "f", "Leaf");

  InstanceGraphNode *added = graph.addModule(fresh);
  EXPECT_EQ(added->getModule(), fresh);
  EXPECT_EQ(node(graph, "Fresh"), added);
  EXPECT_EQ(&*std::prev(graph.end()), added);
  EXPECT_TRUE(added->noInstances());
  // Leaf still has only its two uses from the design; the instance "f" inside Fresh made no
  // record.
  EXPECT_EQ(uses(node(graph, "Leaf")), "Y/y1 X/x1");
}

// Replacing an instance has to update all records that hold it, which means one record per
// candidate for a choice and possibly several in the uses of a single target.
TEST_F(InstanceGraphTest, ReplaceInstanceRebindsEveryRecord) {
  OwningOpRef<mlir::ModuleOp> design = parse(kEditDesign);
  InstanceGraph graph(*design);
  InstanceOpInterface oldChoice = instance(*design, "y1");
  OpBuilder builder(oldChoice);
  // The clone keeps the name y1, so the name-based strings cannot tell the two operations apart.
  // The checks below therefore also compare operation pointers.
  Operation *newChoice = builder.clone(*oldChoice);
  std::string before = describe(graph);

  // An instance without records changes nothing.
  graph.replaceInstance(cast<InstanceOpInterface>(newChoice), oldChoice);
  EXPECT_EQ(describe(graph), before);

  graph.replaceInstance(oldChoice, cast<InstanceOpInterface>(newChoice));
  InstanceGraphNode *y = node(graph, "Y");
  ASSERT_EQ(records(y), "y1->Leaf y1->Only2");
  for (InstanceRecord &record : *y)
    EXPECT_EQ(record.getInstance().getOperation(), newChoice);
  EXPECT_EQ(node(graph, "Leaf")->getFirstUse()->getParent(), y);
  // The records are changed where they stand, so Y's use keeps its place ahead of X's and no use
  // is added or dropped.
  EXPECT_EQ(uses(node(graph, "Leaf")), "Y/y1 X/x1");

  // The scan goes on past the first matching use.
  OwningOpRef<mlir::ModuleOp> twice = parse(R"mlir(
    test.module @P { test.instance "t" @L }
    test.module @L {}
  )mlir");
  InstanceGraph twiceGraph(*twice);
  InstanceOpInterface t = instance(*twice, "t");
  // Gives the one instance two records with the same target. A replacement that stopped at the
  // first match in L's uses would leave the other record on the old operation.
  node(twiceGraph, "P")->addInstance(t, node(twiceGraph, "L"));
  Operation *newT = OpBuilder(t).clone(*t);
  twiceGraph.replaceInstance(t, cast<InstanceOpInterface>(newT));
  EXPECT_EQ(uses(node(twiceGraph, "L")), "P/t P/t");
  for (InstanceRecord *use : node(twiceGraph, "L")->uses())
    EXPECT_EQ(use->getInstance().getOperation(), newT);
}

//===----------------------------------------------------------------------===//
// Hierarchy queries
//===----------------------------------------------------------------------===//

TEST_F(InstanceGraphTest, TopLevelAnswerIsCachedAfterSuccessOnly) {
  OwningOpRef<mlir::ModuleOp> design = parse(kEditDesign);
  InstanceGraph graph(*design);
  FailureOr<ArrayRef<InstanceGraphNode *>> first =
      graph.getInferredTopLevelNodes();
  ASSERT_TRUE(succeeded(first));
  EXPECT_EQ(names(*first), "Top");

  // Edits do not clear the cache.
  OpBuilder builder(&context);
  builder.setInsertionPointToEnd(design->getBody());
  graph.addModule(test::createModule(builder, "Unused"));
  FailureOr<ArrayRef<InstanceGraphNode *>> second =
      graph.getInferredTopLevelNodes();
  ASSERT_TRUE(succeeded(second));
  // The same array address shows that the cached answer is served. A new search would also have
  // found Unused, which nothing instantiates.
  EXPECT_EQ(second->data(), first->data());
  EXPECT_EQ(names(*second), "Top");

  // A failed search caches nothing and reports again.
  OwningOpRef<mlir::ModuleOp> cyclic = parse(R"mlir(
    test.module @M { test.instance "self" @M }
  )mlir");
  InstanceGraph cyclicGraph(*cyclic);
  // Declared before the failing calls so that it receives what they report.
  test::DiagnosticCollector diagnostics(&context);
  EXPECT_TRUE(failed(cyclicGraph.getInferredTopLevelNodes()));
  EXPECT_TRUE(failed(cyclicGraph.getInferredTopLevelNodes()));
  // One diagnostic for each call shows that the second failure was searched for and reported anew,
  // not returned silently from a cache.
  ASSERT_EQ(diagnostics.size(), 2u);
  for (const test::ReportedDiagnostic &diagnostic : diagnostics)
    EXPECT_EQ(diagnostic.loc, cyclic->getLoc());
}

TEST_F(InstanceGraphTest, EraseDropsTheNodeFromTheTopLevelAnswer) {
  OwningOpRef<mlir::ModuleOp> design = parse(R"mlir(
    test.module @Top { test.instance "a" @A }
    test.module @Unused {}
    test.module @A {}
  )mlir");
  InstanceGraph graph(*design);
  FailureOr<ArrayRef<InstanceGraphNode *>> first =
      graph.getInferredTopLevelNodes();
  ASSERT_TRUE(succeeded(first));
  // Both modules without uses are listed, in node order.
  EXPECT_EQ(names(*first), "Top Unused");

  // The answer stays cached, minus the erased node: a module added since is
  // still not among it.
  OpBuilder builder(&context);
  builder.setInsertionPointToEnd(design->getBody());
  graph.addModule(test::createModule(builder, "Later"));
  // The cached answer holds node pointers, so the erased node has to be taken out of it as well as
  // out of the graph.
  graph.erase(node(graph, "Unused"));
  FailureOr<ArrayRef<InstanceGraphNode *>> second =
      graph.getInferredTopLevelNodes();
  ASSERT_TRUE(succeeded(second));
  EXPECT_EQ(names(*second), "Top");

  // Erasing the last cached node leaves the cache empty, so the next call
  // searches again.
  node(graph, "Top")->begin()->erase();
  graph.erase(node(graph, "Top"));
  FailureOr<ArrayRef<InstanceGraphNode *>> third =
      graph.getInferredTopLevelNodes();
  ASSERT_TRUE(succeeded(third));
  // The new search sees the edits made in the meantime: A lost its only use when Top's record was
  // erased, and Later has never had one.
  EXPECT_EQ(names(*third), "A Later");
}

TEST_F(InstanceGraphTest, CycleThroughNodeWithoutModuleIsNamed) {
  // A node without a module on the trace is named by its entry in the map.
  OwningOpRef<mlir::ModuleOp> design = parse(R"mlir(
    test.module @A { test.instance "m" @Missing }
    test.module @B { test.instance "a" @A }
  )mlir");
  InstanceGraph graph(*design);
  // Missing has no definition and so no instances of its own in the IR. A hand-made record from it
  // to B closes the cycle; the instance "a" merely fills the record.
  node(graph, "Missing")->addInstance(instance(*design, "a"), node(graph, "B"));
  test::DiagnosticCollector diagnostics(&context);
  EXPECT_TRUE(failed(graph.getInferredTopLevelNodes()));
  // The trace repeats its first node at the end, so the closed loop can be read from the message.
  EXPECT_EQ(diagnostics.getMessages(),
            std::vector<std::string>{
                "'builtin.module' op cannot deduce top level module - cycle "
                "detected in instance graph (A->Missing->B->A)."});
}

// A search that used one stack frame per level would need 100000 frames here. The top-level
// search, the ancestor query and the cycle report all run over the full chain.
TEST_F(InstanceGraphTest, DeepChainQueriesUseNoRecursion) {
  constexpr unsigned length = 100000;
  OwningOpRef<mlir::ModuleOp> design = test::buildModuleChain(&context, length);
  InstanceGraph graph(*design);
  FailureOr<ArrayRef<InstanceGraphNode *>> topLevel =
      graph.getInferredTopLevelNodes();
  ASSERT_TRUE(succeeded(topLevel));
  EXPECT_EQ(names(*topLevel), "m0");

  ModuleOpInterface top = module(*design, "m0");
  ModuleOpInterface bottom = module(*design, "m" + std::to_string(length - 1));
  // The lower module is the first argument and the possible ancestor the second, so swapping them
  // turns the answer around.
  EXPECT_TRUE(graph.isAncestor(bottom, top));
  EXPECT_FALSE(graph.isAncestor(top, bottom));
  // The callback matches the one record through which m0 is reached. With it the answer turns
  // false, although the chain itself is unchanged.
  EXPECT_FALSE(graph.isAncestor(bottom, top, [&](InstanceRecord *record) {
    return record->getParent()->getModule() == top;
  }));

  // Closing the chain into a cycle reports the whole trace.
  OpBuilder builder(&context);
  builder.setInsertionPointToEnd(
      &cast<test::HWModuleOp>(bottom.getOperation()).getBody().front());
  auto back =
      test::InstanceOp::create(builder, builder.getUnknownLoc(), "back", "m0");
  graph.getOrAddNode(bottom.getModuleNameAttr())
      ->addInstance(back, graph.lookupOrNull(top.getModuleNameAttr()));
  // A fresh graph is needed because the first one has already cached its top-level answer and
  // would go on serving it.
  InstanceGraph cyclic(*design);
  test::DiagnosticCollector diagnostics(&context);
  EXPECT_TRUE(failed(cyclic.getInferredTopLevelNodes()));
  ASSERT_EQ(diagnostics.size(), 1u);
  const std::string &message = diagnostics[0].message;
  // The trace names 100000 modules, so only its two ends are compared. Here the first parenthesis
  // in the message must be the one that opens the trace at m0.
  EXPECT_EQ(message.find("(m0->m1->m2->"), message.find('('));
  EXPECT_NE(message.find("->m99999->m0)."), std::string::npos);
}

//===----------------------------------------------------------------------===//
// Instance paths
//===----------------------------------------------------------------------===//

const char *const kPathDesign = R"mlir(
  test.module @Top {
    test.instance "p1" @Parent
    test.instance "p2" @Parent
    test.instance "o" @Other
  }
  test.module @Parent {
    test.instance "c1" @Child
    test.instance "c2" @Child
    test.instance "g" @Grand
  }
  test.module @Child {
    test.instance "g" @Grand
  }
  test.module @Grand {}
  test.module @Other {}
)mlir";

// Covers the order of the paths and their memoisation. The paths of a module are those of each
// parent, taken use by use with the newest first, each extended by the instance in that parent.
TEST_F(InstanceGraphTest, AbsolutePathsFollowUsesThenParentPaths) {
  OwningOpRef<mlir::ModuleOp> design = parse(kPathDesign);
  TestInstanceGraph graph(*design);
  InstancePathCache cache(graph);

  ArrayRef<InstancePath> top = cache.getAbsolutePaths(module(*design, "Top"));
  ASSERT_EQ(top.size(), 1u);
  // Top has one path with no instances in it. That differs from having no path at all, which gives
  // an empty list, as in the graph without a root below.
  EXPECT_TRUE(top[0].empty());
  EXPECT_EQ(cache.getAbsolutePaths(module(*design, "Top")).data(), top.data());

  // Two instances in one parent: the newer record first.
  EXPECT_EQ(print(cache.getAbsolutePaths(module(*design, "Parent"))),
            "$root/p2:Parent $root/p1:Parent");
  // One instance in a parent with two paths: the parent's order.
  EXPECT_EQ(print(cache.getAbsolutePaths(module(*design, "Child"))),
            "$root/p2:Parent/c2:Child $root/p1:Parent/c2:Child "
            "$root/p2:Parent/c1:Child $root/p1:Parent/c1:Child");
  ArrayRef<InstancePath> grand =
      cache.getAbsolutePaths(module(*design, "Grand"));
  // Child has four paths and Parent two, so Grand has 4 + 2 = 6. The use in Child is newer than
  // the one in Parent, which puts the paths through Child at 0 to 3 and the direct ones at 4 and
  // 5.
  EXPECT_EQ(grand.size(), 6u);
  EXPECT_EQ(print(grand[0]), "$root/p2:Parent/c2:Child/g:Grand");
  EXPECT_EQ(print(grand[5]), "$root/p1:Parent/g:Grand");
  // Memoised lists are served again as they are.
  EXPECT_EQ(cache.getAbsolutePaths(module(*design, "Grand")).data(),
            grand.data());

  // The base graph has no root, so no module has an absolute path.
  InstanceGraph rootless(*design);
  InstancePathCache rootlessCache(rootless);
  EXPECT_TRUE(rootlessCache.getAbsolutePaths(module(*design, "Grand")).empty());
  EXPECT_TRUE(rootlessCache.getAbsolutePaths(module(*design, "Top")).empty());
}

TEST_F(InstanceGraphTest, RelativePathsStartBelowTheRoot) {
  OwningOpRef<mlir::ModuleOp> design = parse(kPathDesign);
  TestInstanceGraph graph(*design);
  InstancePathCache cache(graph);
  InstanceGraphNode *parent = node(graph, "Parent");

  // "$root" stands for whatever node the paths start from, here Parent, so p1 and p2 above it do
  // not appear and three paths remain of the six.
  EXPECT_EQ(print(cache.getRelativePaths(module(*design, "Grand"), parent)),
            "$root/c2:Child/g:Grand $root/c1:Child/g:Grand $root/g:Grand");
  // A module seen from itself has exactly one path, the empty one.
  EXPECT_EQ(print(cache.getRelativePaths(module(*design, "Parent"), parent)),
            "$root");
  // A module outside the root's hierarchy has no paths, also when asked
  // again.
  for (int i = 0; i != 2; ++i)
    EXPECT_TRUE(
        cache.getRelativePaths(module(*design, "Other"), parent).empty());

  // Below the top-level node, relative paths are the absolute ones.
  ArrayRef<InstancePath> relative =
      cache.getRelativePaths(module(*design, "Child"), graph.getTopLevelNode());
  // Equal addresses mean that both queries share one memoised list. The relative query ran first
  // here, and the absolute one picks up its result.
  EXPECT_EQ(cache.getAbsolutePaths(module(*design, "Child")).data(),
            relative.data());
}

TEST_F(InstanceGraphTest, ReplaceInstanceRewritesMemoisedPaths) {
  // Records the replacements the cache makes through the graph.
  class RecordingGraph : public TestInstanceGraph {
  public:
    using TestInstanceGraph::TestInstanceGraph;
    // Counts the call and then forwards it, so the graph is still updated as usual while the test
    // can check that one replacement in the cache leads to exactly one in the graph.
    void replaceInstance(InstanceOpInterface oldInstance,
                         InstanceOpInterface newInstance) override {
      ++replacements;
      TestInstanceGraph::replaceInstance(oldInstance, newInstance);
    }
    unsigned replacements = 0;
  };

  OwningOpRef<mlir::ModuleOp> design = parse(kPathDesign);
  RecordingGraph graph(*design);
  InstancePathCache cache(graph);
  InstanceGraphNode *parent = node(graph, "Parent");
  ModuleOpInterface child = module(*design, "Child");
  ModuleOpInterface grand = module(*design, "Grand");
  // These lists are memoised before the replacement so that there is something to rewrite. Keeping
  // the references allows the old arrays to be compared with the new ones afterwards.
  ArrayRef<InstancePath> absoluteBefore = cache.getAbsolutePaths(grand);
  ArrayRef<InstancePath> relativeBefore = cache.getRelativePaths(grand, parent);
  ArrayRef<InstancePath> untouched = cache.getAbsolutePaths(
      cast<ModuleOpInterface>(module(*design, "Parent").getOperation()));
  std::string absoluteText = print(absoluteBefore);

  InstanceOpInterface c1 = instance(*design, "c1");
  OpBuilder builder(c1);
  auto renamed = cast<InstanceOpInterface>(builder.clone(*c1));
  // The clone gets its own name so that rewritten steps can be told from old ones in the printed
  // paths.
  renamed->setAttr("instanceName", builder.getStringAttr("r1"));
  // The replacement goes through the cache, which brings its own lists up to date and passes the
  // change on to the graph. Changing the graph alone would give the cache no chance to rewrite its
  // paths.
  cache.replaceInstance(c1, renamed);
  EXPECT_EQ(graph.replacements, 1u);
  // The uses of Child are c2 and then c1, so the second use is the one that must now hold the
  // clone.
  EXPECT_EQ(node(graph, "Child")->getFirstUse()->getNextUse()->getInstance(),
            renamed);

  ArrayRef<InstancePath> absoluteAfter = cache.getAbsolutePaths(grand);
  // A list with at least one changed path gets a new array, because callers may still hold the old
  // one.
  EXPECT_NE(absoluteAfter.data(), absoluteBefore.data());
  EXPECT_EQ(print(absoluteAfter),
            "$root/p2:Parent/c2:Child/g:Grand $root/p1:Parent/c2:Child/g:Grand "
            "$root/p2:Parent/r1:Child/g:Grand $root/p1:Parent/r1:Child/g:Grand "
            "$root/p2:Parent/g:Grand $root/p1:Parent/g:Grand");
  // Paths without the old instance are taken over; the old list is intact.
  EXPECT_EQ(absoluteAfter[0].getPath().data(),
            absoluteBefore[0].getPath().data());
  // The old list still prints c1. That works because the old operation was replaced in the graph
  // but not erased from the IR.
  EXPECT_EQ(print(absoluteBefore), absoluteText);
  EXPECT_EQ(print(cache.getRelativePaths(grand, parent)),
            "$root/c2:Child/g:Grand $root/r1:Child/g:Grand $root/g:Grand");
  EXPECT_EQ(print(relativeBefore),
            "$root/c2:Child/g:Grand $root/c1:Child/g:Grand $root/g:Grand");
  EXPECT_EQ(print(cache.getAbsolutePaths(child)),
            "$root/p2:Parent/c2:Child $root/p1:Parent/c2:Child "
            "$root/p2:Parent/r1:Child $root/p1:Parent/r1:Child");
  // Lists that never went through the old instance keep their arrays.
  EXPECT_EQ(cache.getAbsolutePaths(module(*design, "Parent")).data(),
            untouched.data());
}

// Runs the path search over 10000 levels, once without any result to find and once with a single
// long path.
TEST_F(InstanceGraphTest, DeepChainPathsUseNoRecursion) {
  constexpr unsigned length = 10000;
  OwningOpRef<mlir::ModuleOp> design = test::buildModuleChain(&context, length);
  ModuleOpInterface bottom = module(*design, "m" + std::to_string(length - 1));

  // Without a root every module above is searched, and none has a path.
  InstanceGraph rootless(*design);
  InstancePathCache rootlessCache(rootless);
  EXPECT_TRUE(rootlessCache.getAbsolutePaths(bottom).empty());

  // Below a root near the bottom, the one path names every instance between.
  TestInstanceGraph graph(*design);
  InstancePathCache cache(graph);
  constexpr unsigned rootIndex = length - 1000;
  InstanceGraphNode *root = node(graph, "m" + std::to_string(rootIndex));
  ArrayRef<InstancePath> paths = cache.getRelativePaths(bottom, root);
  ASSERT_EQ(paths.size(), 1u);
  // There is one instance for each step from m9000 down to m9999, which makes 10000 - 1 - 9000 =
  // 999.
  ASSERT_EQ(paths[0].size(), length - 1 - rootIndex);
  EXPECT_EQ(paths[0][0]->getParentOp(), root->getModule().getOperation());
  // Each instance lies in the module above the one it leads to, so the last step is held by m9998
  // and not by the bottom module.
  EXPECT_EQ(paths[0][paths[0].size() - 1]->getParentOp(),
            graph
                .lookupOrNull(
                    StringAttr::get(&context, "m" + std::to_string(length - 2)))
                ->getModule()
                .getOperation());
}

TEST_F(InstanceGraphTest, PathsOfCyclicHierarchyTerminate) {
  // Callers must exclude cycles; the search still ends, leaving out the
  // records that would close one.
  OwningOpRef<mlir::ModuleOp> design = parse(R"mlir(
    test.module @Top { test.instance "a" @A }
    test.module @A { test.instance "b" @B }
    test.module @B { test.instance "back" @A }
  )mlir");
  TestInstanceGraph graph(*design);
  InstancePathCache cache(graph);
  // The record for "back" would lead from B to A again. Paths to B already pass through A, so it
  // is left out and each module keeps just the path that comes down from Top.
  EXPECT_EQ(print(cache.getAbsolutePaths(module(*design, "B"))),
            "$root/a:A/b:B");
  EXPECT_EQ(print(cache.getAbsolutePaths(module(*design, "A"))), "$root/a:A");
}

TEST_F(InstanceGraphTest, PathsAreBuiltByCopying) {
  OwningOpRef<mlir::ModuleOp> design = parse(kPathDesign);
  // The test only joins paths by hand and makes no hierarchy query, so a graph without a root is
  // enough.
  InstanceGraph graph(*design);
  InstancePathCache cache(graph);
  InstanceOpInterface p1 = instance(*design, "p1");
  InstanceOpInterface c1 = instance(*design, "c1");
  // Two instances are called g. The lookup returns the one visited last, which is the one in
  // Child, and that is the one that fits below c1.
  InstanceOpInterface g = instance(*design, "g");

  InstancePath one = cache.appendInstance(InstancePath(), p1);
  InstancePath two = cache.appendInstance(one, c1);
  EXPECT_EQ(print(two), "$root/p1:Parent/c1:Child");
  // Extending a path must leave the shorter one as it was, since other paths may have been built
  // from it.
  EXPECT_EQ(print(one), "$root/p1:Parent");
  EXPECT_EQ(print(cache.prependInstance(p1, InstancePath(ArrayRef(c1)))),
            "$root/p1:Parent/c1:Child");
  InstancePath joined = cache.concatPath(two, cache.appendInstance({}, g));
  EXPECT_EQ(print(joined), "$root/p1:Parent/c1:Child/g:Grand");
  // The joined path has storage of its own even though it begins with the same steps as `two`.
  EXPECT_NE(joined.getPath().data(), two.getPath().data());
  EXPECT_TRUE(cache.concatPath({}, {}).empty());
  EXPECT_EQ(print(cache.concatPath(InstancePath(), one)), "$root/p1:Parent");
}

TEST_F(InstanceGraphTest, PrintNamesTheModuleOfEveryStep) {
  OwningOpRef<mlir::ModuleOp> design = parse(R"mlir(
    test.module @Top {
      test.instance_choice "ch" [@A, @B]
      test.instance_choice "none" []
    }
    test.module @A { test.instance "l" @Leaf }
    test.module @B {}
    test.module @Leaf {}
  )mlir");
  InstanceOpInterface choice = instance(*design, "ch");
  InstanceOpInterface leaf = instance(*design, "l");
  InstanceOpInterface none = instance(*design, "none");

  // A choice alone does not tell which candidate was taken, so print looks at the module that
  // holds the next step. In the last case the step after "ch" lies in Top, so Top is printed
  // although it is not a candidate.
  struct Case {
    SmallVector<InstanceOpInterface> path;
    const char *text;
  } cases[] = {
      {{}, "$root"},
      {{leaf}, "$root/l:Leaf"},
      // A choice followed by an instance names the module holding it.
      {{choice, leaf}, "$root/ch:A/l:Leaf"},
      // A choice at the end lists its candidates.
      {{choice}, "$root/ch:{A, B}"},
      {{none}, "$root/none:{}"},
      {{choice, none, choice}, "$root/ch:Top/none:Top/ch:{A, B}"},
  };
  for (const Case &testCase : cases)
    EXPECT_EQ(print(InstancePath(testCase.path)), testCase.text);

  // The region here is not a module, and @A is not defined in this design, so the step "x" can
  // only be named from the reference in the instance itself.
  OwningOpRef<mlir::ModuleOp> loose = parse(R"mlir(
    test.plain_region { test.instance "x" @A }
  )mlir");
  InstanceOpInterface outside = instance(*loose, "x");
  InstanceOpInterface steps[] = {choice, outside};
  // No module surrounds the step after the choice, so there is nothing to resolve it by and its
  // candidates are listed, as at the end of a path.
  EXPECT_EQ(print(InstancePath(steps)), "$root/ch:{A, B}/x:A");
}

//===----------------------------------------------------------------------===//
// LLVM graph traits
//===----------------------------------------------------------------------===//

// Top instantiates A and B, A instantiates Leaf, B instantiates Leaf and A.
const char *const kTraitsDesign = R"mlir(
  test.module @Top {
    test.instance "a" @A
    test.instance "b" @B
  }
  test.module @A { test.instance "x" @Leaf }
  test.module @B {
    test.instance "y" @Leaf
    test.instance "z" @A
  }
  test.module @Leaf {}
)mlir";

TEST_F(InstanceGraphTest, GraphAlgorithmsFollowRecordsAndUses) {
  OwningOpRef<mlir::ModuleOp> design = parse(kTraitsDesign);
  InstanceGraph graph(*design);
  using Traits = llvm::GraphTraits<InstanceGraph *>;
  // Children come in record order, so Leaf from "y" precedes A from "z".
  EXPECT_EQ(nodeNames(llvm::children<InstanceGraphNode *>(node(graph, "B"))),
            "Leaf A");
  EXPECT_EQ(nodeNames(llvm::nodes(&graph)), "Top A B Leaf");

  // Without a top-level node, traversals start at the first node.
  EXPECT_EQ(Traits::getEntryNode(&graph), node(graph, "Top"));
  // The search goes down through A to Leaf first. When it gets to B, both of B's children have
  // been visited, so B comes last.
  EXPECT_EQ(nodeNames(llvm::depth_first(&graph)), "Top A Leaf B");
  EXPECT_EQ(nodeNames(llvm::post_order(&graph)), "Leaf A B Top");
  EXPECT_EQ(nodeNames(llvm::post_order(node(graph, "B"))), "Leaf A B");

  // Upward along the uses, newest first: Leaf is used by B, then by A.
  InstanceGraphNode *leaf = node(graph, "Leaf");
  // From Leaf the newest use leads to B and on to Top. A comes last, and its own users B and Top
  // have been visited by then.
  EXPECT_EQ(nodeNames(llvm::inverse_depth_first(leaf)), "Leaf B Top A");
  EXPECT_EQ(nodeNames(llvm::inverse_post_order(leaf)), "Top B A Leaf");

  // A derived graph's root is the entry node.
  TestInstanceGraph rooted(*design);
  EXPECT_EQ(Traits::getEntryNode(&rooted), rooted.getTopLevelNode());
  // The template argument is spelled out because the traits exist for InstanceGraph pointers,
  // while deduction would pick the derived pointer type. The root has no module and prints as "?".
  EXPECT_EQ(nodeNames(llvm::depth_first<InstanceGraph *>(&rooted)),
            "? Top A Leaf B");

  InstanceGraph empty(*parse("test.symbol @S"));
  // With neither a top-level node nor a first node to fall back on, the entry is null.
  EXPECT_EQ(Traits::getEntryNode(&empty), nullptr);
}

TEST_F(InstanceGraphTest, SCCIteratorFindsInstantiationCycles) {
  OwningOpRef<mlir::ModuleOp> design = parse(R"mlir(
    test.module @Top { test.instance "a" @A }
    test.module @A { test.instance "b" @B }
    test.module @B {
      test.instance "a" @A
      test.instance "c" @C
    }
    test.module @C { test.instance "c" @C }
  )mlir");
  InstanceGraph graph(*design);
  std::string sccs;
  // The iteration starts from the graph's entry node and sees only what can be reached from there.
  // Top is first in the list and reaches every other module.
  for (auto scc = llvm::scc_begin(&graph); !scc.isAtEnd(); ++scc)
    sccs += "[" + names(*scc) + (scc.hasCycle() ? "] cyclic " : "] ");
  // Components come callees first.
  EXPECT_EQ(sccs, "[C] cyclic [B A] cyclic [Top] ");
}

TEST_F(InstanceGraphTest, WriteGraphDrawsModulesAndInstances) {
  // A derived graph that keeps its root among the nodes, so that it is drawn.
  class ListedRootGraph : public InstanceGraph {
  public:
    explicit ListedRootGraph(Operation *parent) : InstanceGraph(parent) {
      root = new InstanceGraphNode();
      nodes.push_front(root);
      // After push_front, begin() is the root itself, so the node behind it is the first one from
      // the design, Top. The list must therefore hold at least one other node. The link stands for
      // no operation, hence the null instance.
      root->addInstance(InstanceOpInterface(), &*std::next(begin()));
    }
    // Makes the listed node the graph's top-level node, which the drawing labels "$root".
    InstanceGraphNode *getTopLevelNode() override { return root; }
    InstanceGraphNode *root;
  };

  OwningOpRef<mlir::ModuleOp> design = parse(R"mlir(
    test.module @Top {
      test.instance "u{1}" @Leaf
      test.instance_choice "ch" [@Leaf, @Ext]
    }
    test.module @Leaf {}
  )mlir");
  ListedRootGraph graph(*design);
  // The graph writer identifies a node by the word "Node" and its address, so the expected text
  // can only be put together at run time.
  auto id = [](InstanceGraphNode *node) {
    std::string text;
    llvm::raw_string_ostream(text) << "Node" << static_cast<const void *>(node);
    return text;
  };
  std::string root = id(graph.root), top = id(node(graph, "Top")),
              leaf = id(node(graph, "Leaf")), ext = id(node(graph, "Ext"));

  std::string text;
  llvm::raw_string_ostream os(text);
  // The writer chooses its traits by the static pointer type, so the derived graph is passed as
  // its base class.
  llvm::WriteGraph(os, static_cast<InstanceGraph *>(&graph));
  // Tabs only indent the output, and dropping them keeps the expected lines plain.
  llvm::erase(text, '\t');
  // Each record is drawn as one edge, so the choice gives two edges with the same label. The
  // braces in the instance name u{1} come out escaped.
  std::string lines[] = {
      "digraph \"instance graph\" {",
      "label=\"instance graph\";",
      "",
      // The root has no module and no name; its record holds no instance.
      root + " [shape=record,style=dashed,label=\"{$root}\"];",
      root + " -> " + top + ";",
      top + " [shape=record,label=\"{Top}\"];",
      top + " -> " + leaf + "[label=\"u\\{1\\}\"];",
      top + " -> " + leaf + "[label=\"ch\"];",
      top + " -> " + ext + "[label=\"ch\"];",
      leaf + " [shape=record,label=\"{Leaf}\"];",
      // A placeholder is named through its use.
      ext + " [shape=record,style=dashed,label=\"{Ext}\"];",
      "}",
  };
  EXPECT_EQ(text, llvm::join(ArrayRef(lines), "\n") + "\n");
}

//===----------------------------------------------------------------------===//
// Instance counts
//===----------------------------------------------------------------------===//

/// Returns the text of a random acyclic design: modules that instantiate only
/// modules of higher rank, written in random order, with instance choices,
/// names without a module, and several modules that nothing instantiates.
std::string buildRandomDesign(std::mt19937 &random) {
  unsigned numModules = 1 + random() % 10;
  auto name = [](unsigned rank) { return "@M" + std::to_string(rank); };
  SmallVector<std::string> bodies(numModules);
  for (unsigned rank = 0; rank != numModules; ++rank) {
    std::string &body = bodies[rank];
    body = "test.module " + name(rank) + " {\n";
    // The module of highest rank gets no instances. `later` would have no rank left to choose from
    // and would take a remainder by zero. The others get zero to two.
    unsigned numInstances = rank + 1 == numModules ? 0 : random() % 3;
    for (unsigned index = 0; index != numInstances; ++index) {
      // Picks a rank above the current one, which keeps the design free of cycles. With ten
      // modules and rank 7 this is 8 + random() % 2, so 8 or 9. Two calls may give the same rank,
      // so a choice can list one module twice.
      auto later = [&] {
        return rank + 1 + random() % (numModules - rank - 1);
      };
      std::string instanceName = "\"i" + std::to_string(index) + "\" ";
      // About a quarter of the instances are choices, a quarter refer to one of two undefined
      // names, and the other half are plain instances of defined modules.
      switch (random() % 4) {
      case 0:
        body += "test.instance_choice " + instanceName + "[" + name(later()) +
                ", " + name(later()) + "]\n";
        break;
      case 1:
        body += "test.instance " + instanceName + "@Ext" +
                std::to_string(random() % 2) + "\n";
        break;
      default:
        body += "test.instance " + instanceName + name(later()) + "\n";
      }
    }
    body += "}\n";
  }
  // The names are already fixed in the texts, so shuffling them changes the order of definition
  // but not who instantiates whom. References then go both forward and backward.
  std::shuffle(bodies.begin(), bodies.end(), random);
  std::string ir;
  for (const std::string &body : bodies)
    ir += body;
  return ir;
}

TEST_F(InstanceGraphTest, CountsAreTheNumbersOfPaths) {
  // The fixed seed lets a failing round be reproduced.
  std::mt19937 random(17);
  for (unsigned round = 0; round != 200; ++round) {
    std::string ir = buildRandomDesign(random);
    OwningOpRef<mlir::ModuleOp> design = parse(ir);
    // Adds the text of the design to any failure in this round, as the design is not written down
    // anywhere else.
    SCOPED_TRACE(ir);

    // Below the root of a derived graph, and below every module.
    TestInstanceGraph graph(*design);
    InstancePathCache cache(graph);
    FailureOr<InstanceCounts> absolute = InstanceCounts::compute(graph);
    ASSERT_TRUE(succeeded(absolute));
    for (InstanceGraphNode &node : graph) {
      // Placeholders are skipped, since the path cache is asked by module and they have none.
      ModuleOpInterface module = node.getModule();
      if (!module)
        continue;
      EXPECT_EQ(absolute->getCount(module),
                cache.getAbsolutePaths(module).size());
      FailureOr<InstanceCounts> relative =
          InstanceCounts::compute(graph, &node);
      ASSERT_TRUE(succeeded(relative));
      for (InstanceGraphNode &other : graph) {
        if (ModuleOpInterface otherModule = other.getModule()) {
          // This includes the start node itself, whose single empty path must count as 1, and
          // modules outside its hierarchy, which must count as 0.
          EXPECT_EQ(relative->getCount(&other),
                    cache.getRelativePaths(otherModule, &node).size());
        }
      }
    }

    // Without a root, the counts below every top-level module add up.
    InstanceGraph rootless(*design);
    InstancePathCache rootlessCache(rootless);
    FailureOr<InstanceCounts> summed = InstanceCounts::compute(rootless);
    ASSERT_TRUE(succeeded(summed));
    FailureOr<ArrayRef<InstanceGraphNode *>> topLevel =
        rootless.getInferredTopLevelNodes();
    ASSERT_TRUE(succeeded(topLevel));
    for (InstanceGraphNode &node : rootless) {
      if (!node.getModule())
        continue;
      // With two top-level modules that each instantiate a module once, that module has no
      // absolute path here but must count 2, one path below each of them.
      size_t paths = 0;
      for (InstanceGraphNode *top : *topLevel)
        paths += rootlessCache.getRelativePaths(node.getModule(), top).size();
      EXPECT_EQ(summed->getCount(&node), paths);
    }
  }
}

TEST_F(InstanceGraphTest, CountsSaturate) {
  // Every module instantiates the next one twice: module i has 2^i instances.
  constexpr unsigned length = 70;
  OwningOpRef<mlir::ModuleOp> design = test::buildModuleChain(&context, length);
  // The builder inserts each clone before its original, where the walk has already passed, so
  // clones are not cloned in turn and every instance is doubled exactly once.
  design->walk(
      [](test::InstanceOp instance) { OpBuilder(instance).clone(*instance); });
  TestInstanceGraph graph(*design);
  FailureOr<InstanceCounts> counts = InstanceCounts::compute(graph);
  ASSERT_TRUE(succeeded(counts));
  auto count = [&](unsigned index) {
    return counts->getCount(node(graph, "m" + std::to_string(index)));
  };
  EXPECT_EQ(count(0), 1u);
  EXPECT_EQ(count(10), 1024u);
  EXPECT_EQ(count(63), uint64_t(1) << 63);
  // Module 63 has 2^63 instances, the largest power of two that fits in 64 bits. Module 64 would
  // need 2^64, which would wrap to 0, so the count stops at the saturation value.
  EXPECT_EQ(count(64), InstanceCounts::kSaturated);
  // A saturated count must stay so further down, although each level doubles it again.
  EXPECT_EQ(count(length - 1), InstanceCounts::kSaturated);
}

TEST_F(InstanceGraphTest, CountsOfCyclicHierarchiesFail) {
  OwningOpRef<mlir::ModuleOp> design = parse(R"mlir(
    test.module @Top { test.instance "a" @A }
    test.module @A { test.instance "b" @B }
    test.module @B {}
  )mlir");
  TestInstanceGraph graph(*design);
  // Fills the top-level cache while the graph still has no cycle, which is what the second half of
  // the test depends on.
  ASSERT_TRUE(succeeded(graph.getInferredTopLevelNodes()));
  ASSERT_TRUE(succeeded(InstanceCounts::compute(graph)));

  // A cycle made after the top-level answer was cached is found anyway, and
  // reported as the top-level search reports it.
  node(graph, "B")->addInstance(instance(*design, "b"), node(graph, "A"));
  // This still succeeds because the cached answer is returned without a search, so the counting
  // below cannot rely on it to find the cycle.
  ASSERT_TRUE(succeeded(graph.getInferredTopLevelNodes()));
  test::DiagnosticCollector diagnostics(&context);
  EXPECT_TRUE(failed(InstanceCounts::compute(graph)));
  EXPECT_TRUE(failed(InstanceCounts::compute(graph, node(graph, "B"))));
  // The first graph would only serve its cached answer. A fresh graph with the same extra record
  // is needed to get the message of the top-level search itself.
  InstanceGraph fresh(*design);
  node(fresh, "B")->addInstance(instance(*design, "b"), node(fresh, "A"));
  EXPECT_TRUE(failed(fresh.getInferredTopLevelNodes()));
  std::vector<std::string> messages = diagnostics.getMessages();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0], "'builtin.module' op cannot deduce top level module - "
                         "cycle detected in instance graph (Top->A->B->A).");
  // Counting below B reports the same trace, starting at Top and not at B.
  EXPECT_EQ(messages[1], messages[0]);
  EXPECT_EQ(messages[2], messages[0]);
}

} // namespace
