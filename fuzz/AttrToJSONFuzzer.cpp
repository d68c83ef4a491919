//===- AttrToJSONFuzzer.cpp - Fuzz korvi-tool's attr-to-json path ---------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Runs arbitrary text through what `korvi-tool attr-to-json` does with it: the
// nesting guard, MLIR's attribute parser for text the guard lets through, and
// the conversion to JSON. Nothing may crash (the parser must never run out of
// stack), and the JSON written is well-formed.
//
//===----------------------------------------------------------------------===//

#include "AttributeTextGuard.h"
#include "korvi/support/JSON.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/MLIRContext.h"
#include "llvm/Support/ErrorHandling.h"
#include "llvm/Support/raw_ostream.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace mlir;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // A context per input: the attributes of every input would otherwise pile
  // up in one.
  MLIRContext contextStorage(MLIRContext::Threading::DISABLED);
  MLIRContext *context = &contextStorage;

  std::string text(reinterpret_cast<const char *>(data), size);
  if (korvi::tool::findExcessiveInput(text))
    return 0;
  // Parse errors are expected; only their absence of crashes matters.
  ScopedDiagnosticHandler ignore(context,
                                 [](Diagnostic &) { return success(); });
  Attribute attr = parseAttribute(text, context, Type(), /*numRead=*/nullptr,
                                  /*isKnownNullTerminated=*/true);
  if (!attr)
    return 0;

  std::string json;
  {
    llvm::raw_string_ostream os(json);
    llvm::json::OStream stream(os);
    (void)korvi::convertAttributeToJSON(stream, attr);
  }
  if (llvm::Expected<llvm::json::Value> written = llvm::json::parse(json);
      !written)
    llvm::report_fatal_error(llvm::Twine("attribute wrote malformed JSON: ") +
                             llvm::toString(written.takeError()));
  return 0;
}
