//===- Naming.cpp - Name choice and name hints ---===//

#include "korvi/support/Naming.h"
