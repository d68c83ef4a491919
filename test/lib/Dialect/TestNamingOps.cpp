//===- TestNamingOps.cpp - Operations with declared names -----------------===//
//
// The operations are defined entirely by their ODS description.
//
//===----------------------------------------------------------------------===//

#include "TestDialect.h"
