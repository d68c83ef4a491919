//===- TextParseError.h - Errors at a position of a text input --*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// The error that every reader of text in this library returns: what is wrong,
// and the byte offset in the input where it was found. A reader knows the
// text it was given but not how its caller names or shows it, so it reports
// an offset; the caller turns that into a file name, a line and a column.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_SUPPORT_TEXTPARSEERROR_H
#define KORVI_SUPPORT_TEXTPARSEERROR_H

#include "llvm/ADT/StringRef.h"
#include "llvm/ADT/Twine.h"
#include "llvm/Support/Error.h"
#include "llvm/Support/raw_ostream.h"

#include <cstddef>
#include <string>

namespace korvi {

/// An error at a byte offset of a text input. Readers of the library's text
/// forms (JSON, DIMACS, constant expressions, truth tables, attribute text)
/// fail with this error or with one derived from it, so that a caller renders
/// all of them through one routine. The offset may equal the length of the
/// input, for input that ends too early.
class TextParseError : public llvm::ErrorInfo<TextParseError> {
public:
  static char ID;

  TextParseError(size_t offset, const llvm::Twine &message)
      : offset(offset), messageText(message.str()) {}

  /// The byte offset of the fault in the input.
  size_t getOffset() const { return offset; }
  /// What is wrong, without a position.
  llvm::StringRef getMessage() const { return messageText; }

  /// Writes "offset N: MESSAGE".
  void log(llvm::raw_ostream &os) const override;
  std::error_code convertToErrorCode() const override;

private:
  size_t offset;
  std::string messageText;
};

/// Returns a `TextParseError` at the character `at`, which points into `text`
/// or just past its end.
llvm::Error makeTextParseError(llvm::StringRef text, const char *at,
                               const llvm::Twine &message);

} // namespace korvi

#endif // KORVI_SUPPORT_TEXTPARSEERROR_H
