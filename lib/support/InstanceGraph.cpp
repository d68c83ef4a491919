//===- InstanceGraph.cpp - Instance hierarchy -----------------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/InstanceGraph.h"

#include "mlir/IR/Threading.h"
#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/STLExtras.h"
#include "llvm/Support/GraphWriter.h"
#include "llvm/Support/MathExtras.h"

using namespace mlir;
using namespace korvi::igraph;

#include "korvi/support/InstanceGraphInterfaces.cpp.inc"

//===----------------------------------------------------------------------===//
// InstanceRecord and InstanceGraphNode
//===----------------------------------------------------------------------===//

void InstanceRecord::unlinkUse() {
  if (prevUse)
    prevUse->nextUse = nextUse;
  else
    target->firstUse = nextUse;
  if (nextUse)
    nextUse->prevUse = prevUse;
}

void InstanceRecord::erase() {
  unlinkUse();
  parent->instances.erase(this);
}

InstanceRecord *InstanceGraphNode::addInstance(InstanceOpInterface instance,
                                               InstanceGraphNode *target) {
  auto *record = new InstanceRecord(this, instance, target);
  target->recordUse(record);
  instances.push_back(record);
  return record;
}

void InstanceGraphNode::recordUse(InstanceRecord *record) {
  record->nextUse = firstUse;
  if (firstUse)
    firstUse->prevUse = record;
  firstUse = record;
}

//===----------------------------------------------------------------------===//
// InstanceGraph
//===----------------------------------------------------------------------===//

namespace {
/// A module of the top-level block with the instance operations found in it.
struct ModuleEntry {
  ModuleOpInterface module;
  SmallVector<InstanceOpInterface> instances;
};
} // namespace

InstanceGraph::InstanceGraph(Operation *parent) : parentOp(parent) {
  SmallVector<ModuleEntry> entries;
  for (Operation &op : parent->getRegion(0).front())
    if (auto module = dyn_cast<ModuleOpInterface>(&op))
      entries.push_back({module, {}});
  if (entries.empty())
    return;

  // Each task writes only to its own entry, so the walks need no locking.
  parallelFor(parent->getContext(), 0, entries.size(), [&](size_t index) {
    ModuleEntry &entry = entries[index];
    entry.module->walk<WalkOrder::PostOrder>([&](InstanceOpInterface instance) {
      entry.instances.push_back(instance);
    });
  });

  for (ModuleEntry &entry : entries) {
    InstanceGraphNode *node = getOrAddNode(entry.module.getModuleNameAttr());
    node->module = entry.module;
    for (InstanceOpInterface instance : entry.instances)
      for (Attribute name : instance.getReferencedModuleNamesAttr())
        node->addInstance(instance, getOrAddNode(cast<StringAttr>(name)));
  }
}

InstanceGraph::~InstanceGraph() = default;

InstanceGraphNode *InstanceGraph::getTopLevelNode() { return nullptr; }

InstanceGraphNode *InstanceGraph::getOrAddNode(StringAttr name) {
  InstanceGraphNode *&node = nodeMap[name];
  if (!node) {
    node = new InstanceGraphNode();
    nodes.push_back(node);
  }
  return node;
}

InstanceGraphNode *InstanceGraph::addModule(ModuleOpInterface module) {
  auto *node = new InstanceGraphNode();
  node->module = module;
  nodeMap[module.getModuleNameAttr()] = node;
  nodes.push_back(node);
  return node;
}

void InstanceGraph::erase(InstanceGraphNode *node) {
  assert(node->noUses() && "erasing a node that is still instantiated");
  while (!node->instances.empty())
    node->instances.front().erase();
  if (node->module)
    nodeMap.erase(node->module.getModuleNameAttr());
  // The cached top-level answer must not keep a freed node.
  llvm::erase(inferredTopLevelNodes, node);
  nodes.erase(node);
}

void InstanceGraph::replaceInstance(InstanceOpInterface oldInstance,
                                    InstanceOpInterface newInstance) {
  for (Attribute name : oldInstance.getReferencedModuleNamesAttr()) {
    InstanceGraphNode *node = lookupOrNull(cast<StringAttr>(name));
    assert(node && "replacing an instance of a module without a node");
    for (InstanceRecord *record : node->uses())
      if (record->instance == oldInstance)
        record->instance = newInstance;
  }
}

//===----------------------------------------------------------------------===//
// Hierarchy queries
//===----------------------------------------------------------------------===//

StringAttr InstanceGraph::getNodeName(InstanceGraphNode *node) const {
  if (ModuleOpInterface module = node->getModule())
    return module.getModuleNameAttr();
  // A placeholder is referenced by name from its uses, unless the records
  // were added by hand; the map holds the name in any case.
  for (InstanceRecord *use : node->uses())
    if (InstanceOpInterface instance = use->getInstance())
      for (Attribute name : instance.getReferencedModuleNamesAttr())
        if (lookupOrNull(cast<StringAttr>(name)) == node)
          return cast<StringAttr>(name);
  for (auto [name, mapped] : nodeMap)
    if (mapped == node)
      return cast<StringAttr>(name);
  return {};
}

namespace {
/// The depth-first search behind the top-level query: it follows instance
/// records from search roots, marks every record's target as instantiated,
/// lists nodes in post-order and stops at the first instantiation cycle. The
/// frame stack and the trace always describe the path from the search root to
/// the current node, so deep hierarchies need no recursion and no per-edge
/// trace copies.
class HierarchySearch {
public:
  explicit HierarchySearch(InstanceGraph &graph) : graph(graph) {
    // Growing the map would rehash it several times on large designs.
    size_t numNodes = std::distance(graph.begin(), graph.end());
    state.reserve(numNodes);
    postOrder.reserve(numNodes);
  }

  /// Searches below every node in node order, then below `lastRoot` if it is
  /// not null. Reports the first cycle on the graph's operation and fails.
  LogicalResult run(InstanceGraphNode *lastRoot = nullptr) {
    for (InstanceGraphNode &node : graph)
      if (failed(search(&node)))
        return failure();
    return lastRoot ? search(lastRoot) : success();
  }

  /// Returns true if a record targets `node`.
  bool isInstantiated(InstanceGraphNode *node) const {
    return state.lookup(node) & Instantiated;
  }

  /// The searched nodes, each after every node it instantiates.
  ArrayRef<InstanceGraphNode *> getPostOrder() const { return postOrder; }

private:
  enum : uint8_t { Instantiated = 1, OnStack = 2, Visited = 4 };

  /// A node whose records are being followed, with the next one to follow.
  struct Frame {
    InstanceGraphNode *node;
    InstanceGraphNode::iterator next;
  };

  /// Enters `node`, whose entry in `state` is `flags`, unless it has been
  /// searched completely; returns true if it closes a cycle, in which case
  /// `trace` ends with it.
  bool enter(InstanceGraphNode *node, uint8_t &flags) {
    if (flags & Visited)
      return false;
    trace.push_back(node);
    if (flags & OnStack)
      return true;
    flags |= OnStack;
    stack.push_back({node, node->begin()});
    return false;
  }

  LogicalResult search(InstanceGraphNode *root) {
    if (!enter(root, state[root]))
      while (!stack.empty()) {
        Frame &frame = stack.back();
        if (frame.next == frame.node->end()) {
          uint8_t &flags = state[frame.node];
          flags = (flags & ~OnStack) | Visited;
          postOrder.push_back(frame.node);
          trace.pop_back();
          stack.pop_back();
          continue;
        }
        InstanceGraphNode *target = (frame.next++)->getTarget();
        uint8_t &flags = state[target];
        flags |= Instantiated;
        if (enter(target, flags))
          break;
      }
    if (stack.empty())
      return success();

    // Users and tests match this text word for word; keep it as it is.
    InFlightDiagnostic diag = graph.getParentOp()->emitOpError(
        "cannot deduce top level module - cycle detected in instance graph (");
    llvm::interleave(
        trace,
        [&](InstanceGraphNode *node) {
          StringAttr name = graph.getNodeName(node);
          diag << (name ? name.getValue() : StringRef());
        },
        [&] { diag << "->"; });
    diag << ").";
    return failure();
  }

  InstanceGraph &graph;
  DenseMap<InstanceGraphNode *, uint8_t> state;
  SmallVector<Frame> stack;
  SmallVector<InstanceGraphNode *> trace;
  SmallVector<InstanceGraphNode *> postOrder;
};
} // namespace

FailureOr<ArrayRef<InstanceGraphNode *>>
InstanceGraph::getInferredTopLevelNodes() {
  if (!inferredTopLevelNodes.empty())
    return ArrayRef<InstanceGraphNode *>(inferredTopLevelNodes);

  HierarchySearch search(*this);
  if (failed(search.run()))
    return failure();
  for (InstanceGraphNode &node : nodes)
    if (!search.isInstantiated(&node))
      inferredTopLevelNodes.push_back(&node);
  return ArrayRef<InstanceGraphNode *>(inferredTopLevelNodes);
}

bool InstanceGraph::isAncestor(
    ModuleOpInterface child, ModuleOpInterface parent,
    llvm::function_ref<bool(InstanceRecord *)> skipInstance) {
  InstanceGraphNode *start = lookupOrNull(child.getModuleNameAttr());
  SmallVector<InstanceGraphNode *> worklist({start});
  DenseSet<InstanceGraphNode *> queued({start});
  while (!worklist.empty()) {
    InstanceGraphNode *node = worklist.pop_back_val();
    if (node->getModule().getOperation() == parent.getOperation())
      return true;
    for (InstanceRecord *use : node->uses())
      if (!skipInstance(use) && queued.insert(use->getParent()).second)
        worklist.push_back(use->getParent());
  }
  return false;
}

//===----------------------------------------------------------------------===//
// InstancePath
//===----------------------------------------------------------------------===//

void InstancePath::print(llvm::raw_ostream &os) const {
  os << "$root";
  for (size_t index = 0, size = path.size(); index != size; ++index) {
    InstanceOpInterface instance = path[index];
    os << '/' << instance.getInstanceName() << ':';
    ArrayAttr names = instance.getReferencedModuleNamesAttr();
    if (names.size() == 1) {
      os << cast<StringAttr>(names[0]).getValue();
      continue;
    }
    // The module that holds the next instance tells which candidate the path
    // goes through.
    if (index + 1 != size)
      if (auto module = path[index + 1]->getParentOfType<ModuleOpInterface>()) {
        os << module.getModuleName();
        continue;
      }
    os << '{';
    llvm::interleaveComma(names.getAsValueRange<StringAttr>(), os);
    os << '}';
  }
}

//===----------------------------------------------------------------------===//
// InstancePathCache
//===----------------------------------------------------------------------===//

namespace {
/// The path of a root itself, shared by every path list that holds it.
const InstancePath kEmptyPath;

/// Returns the position of the first occurrence of `op` in `path`, or the
/// path's size.
size_t findInstance(InstancePath path, Operation *op) {
  return llvm::find_if(path,
                       [&](InstanceOpInterface instance) {
                         return instance.getOperation() == op;
                       }) -
         path.begin();
}
} // namespace

InstanceOpInterface *InstancePathCache::allocateElements(size_t size) {
  return allocator.Allocate<InstanceOpInterface>(size);
}

ArrayRef<InstancePath>
InstancePathCache::copyPaths(ArrayRef<InstancePath> paths) {
  if (paths.empty())
    return {};
  auto *storage = allocator.Allocate<InstancePath>(paths.size());
  std::uninitialized_copy(paths.begin(), paths.end(), storage);
  return ArrayRef(storage, paths.size());
}

InstancePath InstancePathCache::appendInstance(InstancePath path,
                                               InstanceOpInterface instance) {
  InstanceOpInterface *storage = allocateElements(path.size() + 1);
  std::uninitialized_copy(path.begin(), path.end(), storage);
  new (storage + path.size()) InstanceOpInterface(instance);
  return InstancePath(ArrayRef(storage, path.size() + 1));
}

InstancePath InstancePathCache::prependInstance(InstanceOpInterface instance,
                                                InstancePath path) {
  InstanceOpInterface *storage = allocateElements(path.size() + 1);
  new (storage) InstanceOpInterface(instance);
  std::uninitialized_copy(path.begin(), path.end(), storage + 1);
  return InstancePath(ArrayRef(storage, path.size() + 1));
}

InstancePath InstancePathCache::concatPath(InstancePath first,
                                           InstancePath second) {
  size_t size = first.size() + second.size();
  InstanceOpInterface *storage = allocateElements(size);
  std::uninitialized_copy(
      second.begin(), second.end(),
      std::uninitialized_copy(first.begin(), first.end(), storage));
  return InstancePath(ArrayRef(storage, size));
}

ArrayRef<InstancePath>
InstancePathCache::getAbsolutePaths(ModuleOpInterface module) {
  return getPaths(module, instanceGraph.getTopLevelNode(), absolutePathsCache);
}

ArrayRef<InstancePath>
InstancePathCache::getRelativePaths(ModuleOpInterface module,
                                    InstanceGraphNode *root) {
  if (root == instanceGraph.getTopLevelNode())
    return getAbsolutePaths(module);
  return getPaths(module, root, relativePathsCache[root]);
}

namespace {
/// A module whose path list is being built, with the next of its uses to
/// look at.
struct PathsFrame {
  Operation *module;
  InstanceRecord *nextUse;
  SmallVector<InstancePath, 8> paths;
};
} // namespace

ArrayRef<InstancePath> InstancePathCache::getPaths(ModuleOpInterface module,
                                                   InstanceGraphNode *top,
                                                   PathsMap &cache) {
  // Returns the paths of `parent` if they are known; otherwise the caller has
  // to compute them first.
  auto knownPaths =
      [&](ModuleOpInterface parent) -> std::optional<ArrayRef<InstancePath>> {
    if (instanceGraph.lookupOrNull(parent.getModuleNameAttr()) == top)
      return ArrayRef(kEmptyPath);
    auto it = cache.find(parent);
    if (it == cache.end())
      return std::nullopt;
    return it->second;
  };
  // Starts the path list of `parent`. Its entry stays empty until the list is
  // complete, so that a cyclic hierarchy (which callers must exclude) ends the
  // search instead of looping.
  SmallVector<PathsFrame> stack;
  auto start = [&](ModuleOpInterface parent) {
    InstanceGraphNode *node =
        instanceGraph.lookupOrNull(parent.getModuleNameAttr());
    assert(node && "paths of a module without a node");
    cache[parent] = {};
    stack.push_back({parent, node ? node->getFirstUse() : nullptr, {}});
  };

  if (std::optional<ArrayRef<InstancePath>> paths = knownPaths(module))
    return *paths;
  start(module);

  // The stack replaces recursion into the instantiating modules, which would
  // be as deep as the hierarchy.
  while (true) {
    PathsFrame &frame = stack.back();
    if (InstanceRecord *use = frame.nextUse) {
      InstanceGraphNode *parent = use->getParent();
      if (ModuleOpInterface parentModule = parent->getModule()) {
        std::optional<ArrayRef<InstancePath>> parentPaths =
            knownPaths(parentModule);
        if (!parentPaths) {
          start(parentModule);
          continue;
        }
        for (InstancePath path : *parentPaths)
          frame.paths.push_back(appendInstance(path, use->getInstance()));
      } else if (parent == top) {
        // The records of a synthetic root are no real instances.
        frame.paths.push_back(kEmptyPath);
      }
      frame.nextUse = use->getNextUse();
      continue;
    }

    ArrayRef<InstancePath> paths = copyPaths(frame.paths);
    cache[frame.module] = paths;
    stack.pop_back();
    if (stack.empty())
      return paths;
  }
}

void InstancePathCache::replaceInstanceInPaths(
    PathsMap &cache, Operation *oldInstance, InstanceOpInterface newInstance) {
  for (auto &entry : cache) {
    ArrayRef<InstancePath> paths = entry.second;
    if (llvm::none_of(paths, [&](InstancePath path) {
          return findInstance(path, oldInstance) != path.size();
        }))
      continue;
    auto *newPaths = allocator.Allocate<InstancePath>(paths.size());
    for (auto [index, path] : llvm::enumerate(paths)) {
      size_t position = findInstance(path, oldInstance);
      if (position == path.size()) {
        new (newPaths + index) InstancePath(path);
        continue;
      }
      InstanceOpInterface *storage = allocateElements(path.size());
      std::uninitialized_copy(path.begin(), path.end(), storage);
      storage[position] = newInstance;
      new (newPaths + index) InstancePath(ArrayRef(storage, path.size()));
    }
    entry.second = ArrayRef(newPaths, paths.size());
  }
}

void InstancePathCache::replaceInstance(InstanceOpInterface oldInstance,
                                        InstanceOpInterface newInstance) {
  instanceGraph.replaceInstance(oldInstance, newInstance);
  replaceInstanceInPaths(absolutePathsCache, oldInstance, newInstance);
  for (auto &entry : relativePathsCache)
    replaceInstanceInPaths(entry.second, oldInstance, newInstance);
}

//===----------------------------------------------------------------------===//
// InstanceCounts
//===----------------------------------------------------------------------===//

FailureOr<InstanceCounts> InstanceCounts::compute(InstanceGraph &graph) {
  return compute(graph, graph.getTopLevelNode());
}

FailureOr<InstanceCounts> InstanceCounts::compute(InstanceGraph &graph,
                                                  InstanceGraphNode *root) {
  // The search runs afresh rather than trusting a cached top-level answer,
  // so that a cycle made by later edits cannot yield a wrong count.
  HierarchySearch search(graph);
  if (failed(search.run(root)))
    return failure();

  // Without a root, every module that nothing instantiates is one.
  auto isRoot = [&](InstanceGraphNode *node) {
    return root ? node == root : !search.isInstantiated(node);
  };
  InstanceCounts result(graph);
  DenseMap<InstanceGraphNode *, uint64_t> &counts = result.counts;
  counts.reserve(search.getPostOrder().size());
  if (root)
    counts[root] = 1;
  else
    for (InstanceGraphNode &node : graph)
      if (isRoot(&node))
        counts[&node] = 1;

  // In reverse post-order every node comes before the nodes it instantiates,
  // so its count is complete when it is handed on. As with instance paths, a
  // node without a module starts no chains unless it is a root.
  for (InstanceGraphNode *node : llvm::reverse(search.getPostOrder())) {
    uint64_t count = counts.lookup(node);
    if (!count || (!node->getModule() && !isRoot(node)))
      continue;
    for (InstanceRecord &record : *node) {
      uint64_t &target = counts[record.getTarget()];
      target = llvm::SaturatingAdd(target, count);
    }
  }
  return result;
}

uint64_t InstanceCounts::getCount(ModuleOpInterface module) const {
  InstanceGraphNode *node = graph->lookupOrNull(module.getModuleNameAttr());
  assert(node && "count of a module without a node");
  return getCount(node);
}

//===----------------------------------------------------------------------===//
// DOTGraphTraits
//===----------------------------------------------------------------------===//

std::string
llvm::DOTGraphTraits<InstanceGraph *>::getGraphName(InstanceGraph *) {
  return "instance graph";
}

std::string
llvm::DOTGraphTraits<InstanceGraph *>::getNodeLabel(InstanceGraphNode *node,
                                                    InstanceGraph *graph) {
  if (StringAttr name = graph->getNodeName(node))
    return name.str();
  return node == graph->getTopLevelNode() ? "$root" : "";
}

std::string llvm::DOTGraphTraits<InstanceGraph *>::getNodeAttributes(
    InstanceGraphNode *node, InstanceGraph *) {
  return node->getModule() ? "" : "style=dashed";
}

std::string llvm::DOTGraphTraits<InstanceGraph *>::getEdgeAttributes(
    InstanceGraphNode *, EdgeIterator edge, InstanceGraph *) {
  InstanceOpInterface instance = edge.getCurrent()->getInstance();
  if (!instance)
    return "";
  return "label=\"" +
         llvm::DOT::EscapeString(instance.getInstanceName().str()) + "\"";
}
