//===- InstanceGraph.h - Instance hierarchy ---------------------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// The instance graph models a design's module hierarchy: one node per module
// name and one record per pair of an instance operation and a module name it
// references. The graph sees operations only through `ModuleOpInterface` and
// `InstanceOpInterface`. On top of it sit the hierarchy queries (top-level
// modules, instantiation cycles, ancestry), the instance-path cache and the
// instance counts. LLVM's graph algorithms and graph writer work on the graph
// through the `llvm::GraphTraits` and `llvm::DOTGraphTraits` at the end.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_SUPPORT_INSTANCEGRAPH_H
#define KORVI_SUPPORT_INSTANCEGRAPH_H

#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/OpDefinition.h"
#include "mlir/Support/LLVM.h"
#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/GraphTraits.h"
#include "llvm/ADT/STLFunctionalExtras.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/ilist.h"
#include "llvm/ADT/ilist_node.h"
#include "llvm/ADT/iterator.h"
#include "llvm/ADT/iterator_range.h"
#include "llvm/Support/Allocator.h"
#include "llvm/Support/DOTGraphTraits.h"

#include <cstdint>
#include <limits>

#include "korvi/support/InstanceGraphInterfaces.h.inc"

namespace korvi::igraph {

class InstanceGraph;
class InstanceGraphNode;

/// An edge of the instance graph: one instance operation instantiating one of
/// the modules it references. A record is owned by its parent node, sits in the
/// parent's list of instances and in the use list of its target.
class InstanceRecord : public llvm::ilist_node<InstanceRecord> {
public:
  InstanceRecord(const InstanceRecord &) = delete;
  InstanceRecord &operator=(const InstanceRecord &) = delete;

  /// Returns the node of the module whose body holds the instance.
  InstanceGraphNode *getParent() const { return parent; }
  /// Returns the instance operation. Records of a synthetic root made by a
  /// derived graph may hold a null instance.
  InstanceOpInterface getInstance() const { return instance; }
  /// Returns the node of the instantiated module.
  InstanceGraphNode *getTarget() const { return target; }
  /// Returns the next record with the same target, or null at the end.
  InstanceRecord *getNextUse() const { return nextUse; }
  /// Returns the previous record with the same target, or null for the first.
  InstanceRecord *getPrevUse() const { return prevUse; }

  /// Unlinks the record from its target's uses and its parent's instances and
  /// destroys it.
  void erase();

private:
  friend class InstanceGraph;
  friend class InstanceGraphNode;

  InstanceRecord(InstanceGraphNode *parent, InstanceOpInterface instance,
                 InstanceGraphNode *target)
      : parent(parent), instance(instance), target(target) {}

  /// Removes the record from its target's use list.
  void unlinkUse();

  InstanceGraphNode *parent;
  InstanceOpInterface instance;
  InstanceGraphNode *target;
  InstanceRecord *nextUse = nullptr;
  InstanceRecord *prevUse = nullptr;
};

/// A vertex of the instance graph: a module name with its module operation (or
/// none, while the node is a placeholder for a referenced but unseen module),
/// the records of the instances in its body, and the records targeting it.
class InstanceGraphNode : public llvm::ilist_node<InstanceGraphNode> {
  using InstanceList = llvm::iplist<InstanceRecord>;

public:
  /// Iterates over the records targeting a node, newest first.
  class UseIterator
      : public llvm::iterator_facade_base<
            UseIterator, std::forward_iterator_tag, InstanceRecord *,
            std::ptrdiff_t, InstanceRecord **, InstanceRecord *> {
  public:
    UseIterator() = default;
    explicit UseIterator(InstanceRecord *record) : current(record) {}
    InstanceRecord *operator*() const { return current; }
    UseIterator &operator++() {
      current = current->getNextUse();
      return *this;
    }
    bool operator==(const UseIterator &other) const {
      return current == other.current;
    }

  private:
    InstanceRecord *current = nullptr;
  };

  using iterator = InstanceList::iterator;
  using const_iterator = InstanceList::const_iterator;

  /// Creates a node without a module and without records: a placeholder, or
  /// the synthetic root of a derived graph.
  InstanceGraphNode() = default;
  InstanceGraphNode(const InstanceGraphNode &) = delete;
  InstanceGraphNode &operator=(const InstanceGraphNode &) = delete;

  /// Returns the module operation, or null for a node without one.
  ModuleOpInterface getModule() const { return module; }

  /// The records of the instances in this module, in insertion order.
  iterator begin() { return instances.begin(); }
  iterator end() { return instances.end(); }
  const_iterator begin() const { return instances.begin(); }
  const_iterator end() const { return instances.end(); }
  bool noInstances() const { return instances.empty(); }

  /// The records targeting this node, newest first.
  InstanceRecord *getFirstUse() const { return firstUse; }
  llvm::iterator_range<UseIterator> uses() const {
    return {UseIterator(firstUse), UseIterator()};
  }
  bool noUses() const { return !firstUse; }

  /// Creates the record of `instance` in this node pointing at `target`, links
  /// it at the end of this node's instances and at the head of the target's
  /// uses, and returns it.
  InstanceRecord *addInstance(InstanceOpInterface instance,
                              InstanceGraphNode *target);

  /// Links `record` at the head of this node's use list.
  void recordUse(InstanceRecord *record);

private:
  friend class InstanceGraph;
  friend class InstanceRecord;

  ModuleOpInterface module;
  InstanceList instances;
  InstanceRecord *firstUse = nullptr;
};

/// The instance graph of a top-level operation whose first block holds module
/// operations. Dialects derive from it to provide a root node or to observe
/// edits. The graph is built once and then kept current by its users through
/// the editing operations; it never watches the IR.
class InstanceGraph {
  using NodeList = llvm::iplist<InstanceGraphNode>;

public:
  using iterator = NodeList::iterator;
  using const_iterator = NodeList::const_iterator;

  /// Builds the graph of `parent`, which must have a first region with a first
  /// block. Module bodies are walked in parallel on the context's thread pool;
  /// the result does not depend on whether multithreading is enabled.
  explicit InstanceGraph(mlir::Operation *parent);
  InstanceGraph(const InstanceGraph &) = delete;
  InstanceGraph &operator=(const InstanceGraph &) = delete;
  virtual ~InstanceGraph();

  /// Returns the root that absolute instance paths start from. The base graph
  /// has none and returns null.
  virtual InstanceGraphNode *getTopLevelNode();

  /// Creates and returns the node of a new module operation, whose name must
  /// not have a node yet. The module's body is not scanned.
  virtual InstanceGraphNode *addModule(ModuleOpInterface module);

  /// Removes `node` and its records from the graph and destroys them, and
  /// drops it from the cached top-level answer. The node must have a module
  /// and no uses.
  virtual void erase(InstanceGraphNode *node);

  /// Rebinds every record of `oldInstance` to `newInstance`, which references
  /// the same modules. Every module `oldInstance` references must have a node.
  virtual void replaceInstance(InstanceOpInterface oldInstance,
                               InstanceOpInterface newInstance);

  /// Returns the node of `name`, creating a placeholder at the end of the node
  /// list if there is none.
  InstanceGraphNode *getOrAddNode(mlir::StringAttr name);

  /// Returns the node of `name`, or null.
  InstanceGraphNode *lookupOrNull(mlir::StringAttr name) const {
    return nodeMap.lookup(name);
  }

  /// Returns the name under which the graph holds `node`: its module's name,
  /// or for a placeholder the name that maps to it, found through its uses or,
  /// failing that, by a scan of all names. Returns null for a node without a
  /// name, such as a derived graph's synthetic root.
  mlir::StringAttr getNodeName(InstanceGraphNode *node) const;

  /// Returns the modules that no instance instantiates, in node order, and
  /// caches the answer. Fails with an error on the top-level operation if the
  /// hierarchy has an instantiation cycle. Runs in time linear in the number of
  /// nodes and records, without recursion.
  mlir::FailureOr<llvm::ArrayRef<InstanceGraphNode *>>
  getInferredTopLevelNodes();

  /// Returns true if `parent` is `child` itself or instantiates it through any
  /// depth of hierarchy, ignoring the records for which `skipInstance` returns
  /// true. `child` must have a node.
  bool isAncestor(
      ModuleOpInterface child, ModuleOpInterface parent,
      llvm::function_ref<bool(InstanceRecord *)> skipInstance =
          [](InstanceRecord *) { return false; });

  /// Returns the operation the graph was built from.
  mlir::Operation *getParentOp() const { return parentOp; }

  /// The nodes in creation order.
  iterator begin() { return nodes.begin(); }
  iterator end() { return nodes.end(); }
  const_iterator begin() const { return nodes.begin(); }
  const_iterator end() const { return nodes.end(); }

protected:
  mlir::Operation *parentOp;
  NodeList nodes;
  llvm::DenseMap<mlir::Attribute, InstanceGraphNode *> nodeMap;
  llvm::SmallVector<InstanceGraphNode *> inferredTopLevelNodes;
};

/// An instance path: the instance operations leading from a root module down
/// to one instance of a module, outermost first. A path views its elements and
/// does not own them; the empty path denotes the root itself.
class InstancePath {
public:
  using iterator = llvm::ArrayRef<InstanceOpInterface>::iterator;

  InstancePath() = default;
  explicit InstancePath(llvm::ArrayRef<InstanceOpInterface> path)
      : path(path) {}

  llvm::ArrayRef<InstanceOpInterface> getPath() const { return path; }
  iterator begin() const { return path.begin(); }
  iterator end() const { return path.end(); }
  size_t size() const { return path.size(); }
  bool empty() const { return path.empty(); }
  InstanceOpInterface operator[](size_t index) const { return path[index]; }

  /// Writes "$root" followed by "/instance:module" per instance, without a line
  /// break. An instance standing for several modules names the one the path
  /// goes through, or, as the last instance, lists its candidates in braces.
  void print(llvm::raw_ostream &os) const;

private:
  llvm::ArrayRef<InstanceOpInterface> path;
};

/// Enumerates and memoises the instance paths of modules, below the graph's
/// top-level node or below any root node, and builds paths by extension. All
/// paths and path lists live until the cache is destroyed. The cache sees only
/// the graph edits made through its own `replaceInstance`; after other edits a
/// new cache must be made. The hierarchy must be acyclic.
class InstancePathCache {
public:
  explicit InstancePathCache(InstanceGraph &instanceGraph)
      : instanceGraph(instanceGraph) {}

  /// Returns every path from the graph's top-level node to `module`, which
  /// must have a node.
  llvm::ArrayRef<InstancePath> getAbsolutePaths(ModuleOpInterface module);

  /// Returns every path from `root` to `module`, which must have a node.
  llvm::ArrayRef<InstancePath> getRelativePaths(ModuleOpInterface module,
                                                InstanceGraphNode *root);

  /// Returns a new path: `path` followed by `instance`.
  InstancePath appendInstance(InstancePath path, InstanceOpInterface instance);
  /// Returns a new path: `instance` followed by `path`.
  InstancePath prependInstance(InstanceOpInterface instance, InstancePath path);
  /// Returns a new path: the elements of `first`, then those of `second`.
  InstancePath concatPath(InstancePath first, InstancePath second);

  /// Replaces `oldInstance` by `newInstance` in the graph, through its virtual
  /// `replaceInstance`, and in every memoised path.
  void replaceInstance(InstanceOpInterface oldInstance,
                       InstanceOpInterface newInstance);

private:
  using PathsMap =
      llvm::DenseMap<mlir::Operation *, llvm::ArrayRef<InstancePath>>;

  /// Returns the paths from `top` to `module`, memoising them and those of
  /// every module above it in `cache`.
  llvm::ArrayRef<InstancePath>
  getPaths(ModuleOpInterface module, InstanceGraphNode *top, PathsMap &cache);

  /// Returns uninitialised storage for `size` instances in the allocator.
  InstanceOpInterface *allocateElements(size_t size);
  /// Copies `paths` into the allocator; an empty list takes no storage.
  llvm::ArrayRef<InstancePath> copyPaths(llvm::ArrayRef<InstancePath> paths);
  /// Rewrites every entry of `cache` whose paths hold `oldInstance`.
  void replaceInstanceInPaths(PathsMap &cache, mlir::Operation *oldInstance,
                              InstanceOpInterface newInstance);

  InstanceGraph &instanceGraph;
  llvm::BumpPtrAllocator allocator;
  PathsMap absolutePathsCache;
  llvm::DenseMap<InstanceGraphNode *, PathsMap> relativePathsCache;
};

/// The number of instances of every module in the elaborated hierarchy below
/// one or more roots: for each node, the number of chains of instance records
/// from a root down to it, which is the number of its instance paths. Counts
/// are computed in one pass over the nodes in topological order, in time
/// linear in the nodes and records and memory linear in the nodes, without
/// materialising a single path. Counts that do not fit in 64 bits saturate.
class InstanceCounts {
public:
  /// The count that stands for itself and every larger number.
  static constexpr uint64_t kSaturated = std::numeric_limits<uint64_t>::max();

  /// Counts the instances below the graph's top-level node, as
  /// `InstancePathCache::getAbsolutePaths` lists them. A graph without a
  /// top-level node counts below each module that nothing instantiates. Fails
  /// with the error of `getInferredTopLevelNodes` if the hierarchy has an
  /// instantiation cycle; the search runs again even when the graph holds a
  /// top-level answer, so cycles made by later edits are found.
  static mlir::FailureOr<InstanceCounts> compute(InstanceGraph &graph);

  /// Counts the instances below `root`, as
  /// `InstancePathCache::getRelativePaths` lists them; a null `root` counts
  /// below each module that nothing instantiates. Fails as above.
  static mlir::FailureOr<InstanceCounts> compute(InstanceGraph &graph,
                                                 InstanceGraphNode *root);

  /// Returns the number of instances of `node` below the roots (1 for a root
  /// itself, 0 for a node outside their hierarchy), at most `kSaturated`.
  uint64_t getCount(InstanceGraphNode *node) const {
    return counts.lookup(node);
  }

  /// Returns the number of instances of `module`, which must have a node.
  uint64_t getCount(ModuleOpInterface module) const;

private:
  explicit InstanceCounts(InstanceGraph &graph) : graph(&graph) {}

  InstanceGraph *graph;
  llvm::DenseMap<InstanceGraphNode *, uint64_t> counts;
};

} // namespace korvi::igraph

//===----------------------------------------------------------------------===//
// LLVM graph traits
//===----------------------------------------------------------------------===//

namespace llvm {

/// A node's children are the targets of its instance records, in record
/// order; a module instantiated twice is a child twice.
template <> struct GraphTraits<korvi::igraph::InstanceGraphNode *> {
  using NodeRef = korvi::igraph::InstanceGraphNode *;

  static NodeRef getTarget(korvi::igraph::InstanceRecord &record) {
    return record.getTarget();
  }
  using ChildIteratorType =
      mapped_iterator<korvi::igraph::InstanceGraphNode::iterator,
                      decltype(&getTarget)>;

  static NodeRef getEntryNode(NodeRef node) { return node; }
  static ChildIteratorType child_begin(NodeRef node) {
    return {node->begin(), &getTarget};
  }
  static ChildIteratorType child_end(NodeRef node) {
    return {node->end(), &getTarget};
  }
};

/// The inverse graph: a node's children are the parents of its uses, newest
/// use first.
template <> struct GraphTraits<Inverse<korvi::igraph::InstanceGraphNode *>> {
  using NodeRef = korvi::igraph::InstanceGraphNode *;

  static NodeRef getParent(korvi::igraph::InstanceRecord *record) {
    return record->getParent();
  }
  using ChildIteratorType =
      mapped_iterator<korvi::igraph::InstanceGraphNode::UseIterator,
                      decltype(&getParent)>;

  static NodeRef getEntryNode(Inverse<NodeRef> inverse) {
    return inverse.Graph;
  }
  static ChildIteratorType child_begin(NodeRef node) {
    return {node->uses().begin(), &getParent};
  }
  static ChildIteratorType child_end(NodeRef node) {
    return {node->uses().end(), &getParent};
  }
};

/// The whole graph: its nodes in node order. The entry node is the graph's
/// top-level node, or, for a graph without one, its first node; a synthetic
/// root is therefore an entry node but, unless the derived graph keeps it in
/// the node list, not one of the nodes.
template <>
struct GraphTraits<korvi::igraph::InstanceGraph *>
    : public GraphTraits<korvi::igraph::InstanceGraphNode *> {
  static NodeRef getNode(korvi::igraph::InstanceGraphNode &node) {
    return &node;
  }
  using nodes_iterator = mapped_iterator<korvi::igraph::InstanceGraph::iterator,
                                         decltype(&getNode)>;

  static NodeRef getEntryNode(korvi::igraph::InstanceGraph *graph) {
    if (NodeRef root = graph->getTopLevelNode())
      return root;
    return graph->begin() == graph->end() ? nullptr : &*graph->begin();
  }
  static nodes_iterator nodes_begin(korvi::igraph::InstanceGraph *graph) {
    return {graph->begin(), &getNode};
  }
  static nodes_iterator nodes_end(korvi::igraph::InstanceGraph *graph) {
    return {graph->end(), &getNode};
  }
};

/// Draws the graph with `llvm::WriteGraph`: a node is labelled with its
/// module's name, an edge with its instance's name; nodes without a module
/// (placeholders, a synthetic root, labelled "$root" if it has no name) are
/// drawn dashed.
template <>
struct DOTGraphTraits<korvi::igraph::InstanceGraph *>
    : public DefaultDOTGraphTraits {
  using DefaultDOTGraphTraits::DefaultDOTGraphTraits;
  using NodeRef = korvi::igraph::InstanceGraphNode *;
  using EdgeIterator =
      GraphTraits<korvi::igraph::InstanceGraph *>::ChildIteratorType;

  static std::string getGraphName(korvi::igraph::InstanceGraph *graph);
  static std::string getNodeLabel(NodeRef node,
                                  korvi::igraph::InstanceGraph *graph);
  static std::string getNodeAttributes(NodeRef node,
                                       korvi::igraph::InstanceGraph *graph);
  static std::string getEdgeAttributes(NodeRef node, EdgeIterator edge,
                                       korvi::igraph::InstanceGraph *graph);
};

} // namespace llvm

#endif // KORVI_SUPPORT_INSTANCEGRAPH_H
