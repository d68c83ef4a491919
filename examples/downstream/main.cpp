//===- main.cpp - A downstream user of the KORVI support library ----------===//
//
// Prints the version comment that generated files start with, proving that the
// installed headers and library are usable from another project.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/Version.h"

#include "llvm/Support/raw_ostream.h"

int main() {
  llvm::outs() << korvi::getKorviVersionComment();
  return 0;
}
