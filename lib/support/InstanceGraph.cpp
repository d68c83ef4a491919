//===- InstanceGraph.cpp - Instance hierarchy -----------------------------===//

#include "korvi/support/InstanceGraph.h"

#include "mlir/IR/Threading.h"
#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/STLExtras.h"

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

namespace {
/// A node whose records are being followed by the depth-first search, with
/// the next record to follow.
struct SearchFrame {
  InstanceGraphNode *node;
  InstanceGraphNode::iterator next;
};
} // namespace

namespace {
/// Returns the module name of `node`. A node without a module, such as a
/// derived graph's root, is named by its entry in the graph's map, if any.
StringRef getNodeName(InstanceGraphNode *node,
                      const DenseMap<Attribute, InstanceGraphNode *> &nodeMap) {
  if (ModuleOpInterface module = node->getModule())
    return module.getModuleName();
  for (auto [name, mapped] : nodeMap)
    if (mapped == node)
      return cast<StringAttr>(name).getValue();
  return {};
}
} // namespace

FailureOr<ArrayRef<InstanceGraphNode *>>
InstanceGraph::getInferredTopLevelNodes() {
  if (!inferredTopLevelNodes.empty())
    return ArrayRef<InstanceGraphNode *>(inferredTopLevelNodes);

  // A depth-first search from every node in node order. The frame stack and
  // the trace always describe the path from the search root to the current
  // node, so deep hierarchies need no recursion and no per-edge trace copies.
  enum : uint8_t { Instantiated = 1, OnStack = 2, Visited = 4 };
  DenseMap<InstanceGraphNode *, uint8_t> state;
  SmallVector<SearchFrame> stack;
  SmallVector<InstanceGraphNode *> trace;

  // Enters `node` unless it has been searched completely; returns true if it
  // closes a cycle, in which case `trace` ends with it.
  auto enter = [&](InstanceGraphNode *node) {
    uint8_t &flags = state[node];
    if (flags & Visited)
      return false;
    trace.push_back(node);
    if (flags & OnStack)
      return true;
    flags |= OnStack;
    stack.push_back({node, node->begin()});
    return false;
  };

  auto search = [&](InstanceGraphNode *root) {
    if (enter(root))
      return true;
    while (!stack.empty()) {
      SearchFrame &frame = stack.back();
      if (frame.next == frame.node->end()) {
        uint8_t &flags = state[frame.node];
        flags = (flags & ~OnStack) | Visited;
        trace.pop_back();
        stack.pop_back();
        continue;
      }
      InstanceGraphNode *target = (frame.next++)->getTarget();
      state[target] |= Instantiated;
      if (enter(target))
        return true;
    }
    return false;
  };

  for (InstanceGraphNode &node : nodes) {
    if ((state.lookup(&node) & Visited) || !search(&node))
      continue;
    // Users and tests match this text word for word; keep it as it is.
    InFlightDiagnostic diag = parentOp->emitOpError(
        "cannot deduce top level module - cycle detected in instance graph (");
    llvm::interleave(
        trace,
        [&](InstanceGraphNode *cycleNode) {
          diag << getNodeName(cycleNode, nodeMap);
        },
        [&] { diag << "->"; });
    diag << ").";
    return failure();
  }

  for (InstanceGraphNode &node : nodes)
    if (!(state.lookup(&node) & Instantiated))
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
