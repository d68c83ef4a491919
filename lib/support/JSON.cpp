//===- JSON.cpp - JSON and attribute conversion ---===//

#include "korvi/support/JSON.h"
