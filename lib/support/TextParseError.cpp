//===- TextParseError.cpp - Errors at a position of a text input ----------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/TextParseError.h"

#include <cassert>

using namespace korvi;

char TextParseError::ID = 0;

void TextParseError::log(llvm::raw_ostream &os) const {
  os << "offset " << offset << ": " << messageText;
}

std::error_code TextParseError::convertToErrorCode() const {
  return llvm::inconvertibleErrorCode();
}

llvm::Error korvi::makeTextParseError(llvm::StringRef text, const char *at,
                                      const llvm::Twine &message) {
  assert(at >= text.begin() && at <= text.end() &&
         "error position outside the text");
  return llvm::make_error<TextParseError>(static_cast<size_t>(at - text.data()),
                                          message);
}
