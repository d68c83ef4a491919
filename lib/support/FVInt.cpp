//===- FVInt.cpp - Four-valued integers ---===//

#include "korvi/support/FVInt.h"
