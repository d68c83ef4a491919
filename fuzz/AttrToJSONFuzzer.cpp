//===- AttrToJSONFuzzer.cpp - Fuzz guarded attribute parsing and to-JSON --===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Runs arbitrary text through `parseAttributeWithNestingLimits` and converts
// what it parses to JSON. Nothing may crash (MLIR's parser must never run out
// of stack), a failure is a `TextParseError` within the text, and the JSON
// written is well-formed.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/AttributeParsing.h"
#include "korvi/support/JSON.h"
#include "korvi/support/TextParseError.h"

#include "mlir/IR/MLIRContext.h"
#include "llvm/Support/ErrorHandling.h"
#include "llvm/Support/raw_ostream.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // A context per input: the attributes of every input would otherwise pile
  // up in one.
  mlir::MLIRContext context(mlir::MLIRContext::Threading::DISABLED);
  llvm::StringRef text(reinterpret_cast<const char *>(data), size);

  llvm::Expected<mlir::Attribute> attr =
      korvi::parseAttributeWithNestingLimits(&context, text);
  if (!attr) {
    llvm::handleAllErrors(
        attr.takeError(),
        [&](const korvi::TextParseError &error) {
          if (error.getOffset() > size)
            llvm::report_fatal_error("error offset past the end of the text");
        },
        [](const llvm::ErrorInfoBase &other) {
          llvm::report_fatal_error(llvm::Twine("not a TextParseError: ") +
                                   other.message());
        });
    return 0;
  }

  std::string json;
  {
    llvm::raw_string_ostream os(json);
    llvm::json::OStream stream(os);
    (void)korvi::convertAttributeToJSON(stream, *attr);
  }
  if (llvm::Expected<llvm::json::Value> written = llvm::json::parse(json);
      !written)
    llvm::report_fatal_error(llvm::Twine("attribute wrote malformed JSON: ") +
                             llvm::toString(written.takeError()));
  return 0;
}
