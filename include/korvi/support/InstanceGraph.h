//===- InstanceGraph.h - Instance hierarchy ---*- C++ -*-===//

#ifndef KORVI_SUPPORT_INSTANCEGRAPH_H
#define KORVI_SUPPORT_INSTANCEGRAPH_H

namespace korvi::igraph {} // namespace korvi::igraph

#endif // KORVI_SUPPORT_INSTANCEGRAPH_H
