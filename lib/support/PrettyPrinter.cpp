//===- PrettyPrinter.cpp - Oppen-style pretty printer ---===//

#include "korvi/support/PrettyPrinter.h"
