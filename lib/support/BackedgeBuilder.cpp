//===- BackedgeBuilder.cpp - Backedges and the value mapper ---===//

#include "korvi/support/BackedgeBuilder.h"
