//===- AttributeParsing.cpp - Attribute text from untrusted sources -------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/AttributeParsing.h"

#include "AttributeTextGuard.h"
#include "korvi/support/TextParseError.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/Location.h"
#include "mlir/IR/MLIRContext.h"
#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/SmallVector.h"

#include <algorithm>
#include <optional>
#include <string>

using namespace korvi;

namespace {
/// Returns the offset in `text` of the 1-based `line` and `column`, or the
/// end of `text` if it has no such place.
size_t getOffset(llvm::StringRef text, unsigned line, unsigned column) {
  size_t lineStart = 0;
  for (unsigned i = 1; i < line; ++i) {
    size_t newline = text.find('\n', lineStart);
    if (newline == llvm::StringRef::npos)
      return text.size();
    lineStart = newline + 1;
  }
  return std::min(text.size(), lineStart + (column ? column - 1 : 0));
}
} // namespace

llvm::Expected<mlir::Attribute>
korvi::parseAttributeWithNestingLimits(mlir::MLIRContext *context,
                                       llvm::StringRef text) {
  if (llvm::Error excessive = detail::checkAttributeTextLimits(text))
    return excessive;

  std::optional<std::pair<size_t, std::string>> firstError;
  mlir::ScopedDiagnosticHandler handler(
      context, [&](mlir::Diagnostic &diagnostic) {
        if (firstError ||
            diagnostic.getSeverity() != mlir::DiagnosticSeverity::Error)
          return mlir::success();
        // The parser names its buffer after the text itself; only the
        // position is of use.
        size_t offset = 0;
        if (auto loc =
                llvm::dyn_cast<mlir::FileLineColLoc>(diagnostic.getLocation()))
          offset = getOffset(text, loc.getLine(), loc.getColumn());
        firstError.emplace(offset, diagnostic.str());
        return mlir::success();
      });
  mlir::Attribute attr = mlir::parseAttribute(text, context);
  if (attr)
    return attr;
  if (!firstError)
    firstError.emplace(0, "invalid attribute");
  return llvm::make_error<TextParseError>(firstError->first,
                                          firstError->second);
}

unsigned korvi::getContainerNestingDepth(mlir::Attribute root) {
  auto getElements = [](mlir::Attribute attr) {
    llvm::SmallVector<mlir::Attribute> elements;
    if (auto array = llvm::dyn_cast<mlir::ArrayAttr>(attr))
      elements.append(array.begin(), array.end());
    else if (auto dict = llvm::dyn_cast<mlir::DictionaryAttr>(attr))
      for (mlir::NamedAttribute entry : dict)
        elements.push_back(entry.getValue());
    return elements;
  };
  auto isContainer = [](mlir::Attribute attr) {
    return llvm::isa<mlir::ArrayAttr, mlir::DictionaryAttr>(attr);
  };
  if (!isContainer(root))
    return 0;

  // Each container is pushed, its unvisited containers pushed above it, and
  // its depth fixed when it is on top again with all of them known.
  llvm::DenseMap<mlir::Attribute, unsigned> depths;
  llvm::SmallVector<mlir::Attribute> worklist = {root};
  while (!worklist.empty()) {
    mlir::Attribute attr = worklist.back();
    if (depths.count(attr)) {
      worklist.pop_back();
      continue;
    }
    unsigned deepest = 0;
    bool complete = true;
    for (mlir::Attribute element : getElements(attr)) {
      if (!isContainer(element))
        continue;
      auto known = depths.find(element);
      if (known == depths.end()) {
        worklist.push_back(element);
        complete = false;
      } else {
        deepest = std::max(deepest, known->second);
      }
    }
    if (complete) {
      depths[attr] = deepest + 1;
      worklist.pop_back();
    }
  }
  return depths.lookup(root);
}
