//===- Debug.cpp - Banners framing debug output ---------------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/Debug.h"

#include "mlir/Pass/Pass.h"
#include "llvm/Support/Debug.h"

using namespace korvi;

llvm::raw_ostream &korvi::debugHeader(const llvm::Twine &text, unsigned width) {
  llvm::raw_ostream &os = llvm::dbgs();
  // Measuring the stream position before and after gives the length of the text without rendering
  // the twine separately.
  uint64_t start = os.tell();
  os << "===- " << text << ' ';
  uint64_t written = os.tell() - start;
  // Four columns stay reserved for the closing "-===". Nine characters at width 20 get seven
  // dashes; longer text is not cut.
  for (; written + 4 < width; ++written)
    os << '-';
  return os << "-===";
}

llvm::raw_ostream &korvi::debugPassHeader(const mlir::Pass *pass,
                                          unsigned width) {
  return debugHeader(llvm::Twine("Running ") + pass->getName(), width);
}

llvm::raw_ostream &korvi::debugFooter(unsigned width) {
  llvm::raw_ostream &os = llvm::dbgs();
  os << "===";
  // At width 10 this writes four dashes between the two "===".
  for (unsigned written = 3; written + 3 < width; ++written)
    os << '-';
  return os << "===";
}
