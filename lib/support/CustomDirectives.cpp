//===- CustomDirectives.cpp - Custom assembly directives ---===//

#include "korvi/support/CustomDirectives.h"
