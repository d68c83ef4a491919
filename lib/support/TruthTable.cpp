//===- TruthTable.cpp - Truth tables, NPN forms and ISOP ---===//

#include "korvi/support/TruthTable.h"
