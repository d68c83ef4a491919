//===- InstanceGraph.cpp - Instance hierarchy ---===//

#include "korvi/support/InstanceGraph.h"
