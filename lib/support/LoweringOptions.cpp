//===- LoweringOptions.cpp - SystemVerilog lowering options ---------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/LoweringOptions.h"

#include "mlir/IR/BuiltinOps.h"
#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/raw_ostream.h"

#include <optional>

using namespace korvi;
using llvm::StringLiteral;
using llvm::StringRef;

namespace {
/// A boolean option: the item that turns it on and the field it sets.
struct FlagOption {
  // Compared with the whole item, case included, and printed unchanged by toString, so a set flag
  // survives printing and parsing again.
  StringLiteral name;
  // A pointer to member lets one row serve both directions: parseItem writes through it and
  // toString reads through it.
  bool LoweringOptions::*field;
};

// The flags in the order the canonical string prints them. The valued options
// are printed between these groups.
constexpr FlagOption kFlagsBeforeLocationStyle[] = {
    {"noAlwaysComb", &LoweringOptions::noAlwaysComb},
    {"exprInEventControl", &LoweringOptions::exprInEventControl},
    {"disallowPackedArrays", &LoweringOptions::disallowPackedArrays},
    {"disallowPackedStructAssignments",
     &LoweringOptions::disallowPackedStructAssignments},
    {"disallowLocalVariables", &LoweringOptions::disallowLocalVariables},
    {"verifLabels", &LoweringOptions::verifLabels},
    {"explicitBitcast", &LoweringOptions::explicitBitcast},
    {"emitReplicatedOpsToHeader", &LoweringOptions::emitReplicatedOpsToHeader},
};
constexpr FlagOption kFlagsBeforeHeuristic[] = {
    {"disallowPortDeclSharing", &LoweringOptions::disallowPortDeclSharing},
    {"printDebugInfo", &LoweringOptions::printDebugInfo},
};
constexpr FlagOption kFlagsBeforeNumbers[] = {
    {"disallowExpressionInliningInPorts",
     &LoweringOptions::disallowExpressionInliningInPorts},
    {"disallowMuxInlining", &LoweringOptions::disallowMuxInlining},
    {"mitigateVivadoArrayIndexConstPropBug",
     &LoweringOptions::mitigateVivadoArrayIndexConstPropBug},
};
constexpr FlagOption kFlagsAfterNumbers[] = {
    {"emitWireInPorts", &LoweringOptions::emitWireInPorts},
    {"emitBindComments", &LoweringOptions::emitBindComments},
    {"omitVersionComment", &LoweringOptions::omitVersionComment},
    {"caseInsensitiveKeywords", &LoweringOptions::caseInsensitiveKeywords},
    {"emitVerilogLocations", &LoweringOptions::emitVerilogLocations},
    {"fixUpEmptyModules", &LoweringOptions::fixUpEmptyModules},
    {"disallowClockedAssertions", &LoweringOptions::disallowClockedAssertions},
    {"disallowDeclAssignments", &LoweringOptions::disallowDeclAssignments},
    {"alwaysEmitBeginEnd", &LoweringOptions::alwaysEmitBeginEnd},
};

// parseItem searches these groups, while toString names each group itself. Moving a flag between
// groups therefore changes only where it is printed, but a new group has to be added in both
// places.
const llvm::ArrayRef<FlagOption> kFlagGroups[] = {
    kFlagsBeforeLocationStyle, kFlagsBeforeHeuristic, kFlagsBeforeNumbers,
    kFlagsAfterNumbers};

/// Reported for the line length and the term limit alike. Users and tests
/// match the parser's messages word for word: keep them as they are, odd
/// wordings and misspellings included.
constexpr StringLiteral kBadNumberMessage = "expected integer source width";

// Matches the exact spelling only. An empty result leaves the report, and the choice of what to
// keep, to the caller.
std::optional<LoweringOptions::LocationInfoStyle>
parseLocationInfoStyle(StringRef text) {
  if (text == "plain")
    return LoweringOptions::Plain;
  if (text == "wrapInAtSquareBracket")
    return LoweringOptions::WrapInAtSquareBracket;
  if (text == "none")
    return LoweringOptions::None;
  return std::nullopt;
}

/// Returns the value of `text` if it is one or more decimal digits, and
/// nothing else, with a value that fits in `unsigned`.
std::optional<unsigned> parseDecimal(StringRef text) {
  // Rejects signs and inner spaces as well: `emittedLineLength= 90` arrives here as " 90", because
  // only the ends of the whole item were trimmed, and its leading space fails the digit test.
  if (text.empty() || !llvm::all_of(text, llvm::isDigit))
    return std::nullopt;
  unsigned value;
  // getAsInteger returns true on failure. After the digit check that means a value too large for
  // `unsigned`, such as 4294967296 where it has 32 bits.
  if (text.getAsInteger(10, value))
    return std::nullopt;
  return value;
}

/// Sets `field` from the number `text`; on a bad number reports `message` and
/// resets `field` to `defaultValue`.
void parseNumberOption(StringRef text, unsigned &field, unsigned defaultValue,
                       const llvm::Twine &message,
                       LoweringOptions::ErrorHandlerT errorHandler) {
  if (std::optional<unsigned> value = parseDecimal(text)) {
    field = *value;
    return;
  }
  // The reset also discards an earlier good value: after
  // "emittedLineLength=120,emittedLineLength=x" the field holds the default, not 120.
  field = defaultValue;
  errorHandler(message);
}

/// Applies one trimmed, non-empty item.
void parseItem(LoweringOptions &options, StringRef item,
               LoweringOptions::ErrorHandlerT errorHandler) {
  // A flag takes no value, so "verifLabels=true" matches no entry here, nor any prefix below, and
  // ends as an unknown option.
  for (llvm::ArrayRef<FlagOption> group : kFlagGroups) {
    for (const FlagOption &flag : group) {
      if (item == flag.name) {
        options.*flag.field = true;
        return;
      }
    }
  }

  // consume_front strips the prefix only on a match, so after a failed test `value` is still whole
  // for the next one. `item` stays untouched for the final error message.
  StringRef value = item;
  if (value.consume_front("emittedLineLength="))
    return parseNumberOption(value, options.emittedLineLength,
                             LoweringOptions::kDefaultEmittedLineLength,
                             kBadNumberMessage, errorHandler);
  if (value.consume_front("maximumNumberOfTermsPerExpression="))
    return parseNumberOption(
        value, options.maximumNumberOfTermsPerExpression,
        LoweringOptions::kDefaultMaximumNumberOfTermsPerExpression,
        kBadNumberMessage, errorHandler);
  if (value.consume_front("wireSpillingNamehintTermLimit="))
    return parseNumberOption(
        value, options.wireSpillingNamehintTermLimit,
        LoweringOptions::kDefaultWireSpillingNamehintTermLimit,
        // "heurstic" stays misspelt; see kBadNumberMessage.
        "expected integer for number of namehint heurstic term limit",
        errorHandler);
  // Unlike the numeric options, a bad style leaves the field as it was instead of resetting it.
  if (value.consume_front("locationInfoStyle=")) {
    if (std::optional<LoweringOptions::LocationInfoStyle> style =
            parseLocationInfoStyle(value))
      options.locationInfoStyle = *style;
    else
      errorHandler("expected 'plain', 'wrapInAtSquareBracket', or 'none'");
    return;
  }
  // The bit is or-ed into the set, so repeating the item is harmless, and a bad value reports an
  // error without clearing a bit set earlier.
  if (value.consume_front("wireSpillingHeuristic=")) {
    if (value == "spillLargeTermsWithNamehints")
      options.wireSpillingHeuristicSet |=
          LoweringOptions::SpillLargeTermsWithNamehints;
    else
      // The doubled opening apostrophe stays; see kBadNumberMessage.
      errorHandler("expected ''spillLargeTermsWithNamehints'");
    return;
  }
  // The message is a Twine over temporaries that die with this statement, so a handler that needs
  // the text later must copy it.
  errorHandler("unknown style option '" + item + "'");
}
} // namespace

LoweringOptions::LoweringOptions(StringRef options,
                                 ErrorHandlerT errorHandler) {
  parse(options, errorHandler);
}

// Without a string attribute on the module nothing is parsed, and the fields keep their initial
// values.
LoweringOptions::LoweringOptions(mlir::ModuleOp module) {
  parseFromAttribute(module);
}

// Applies the items from left to right on top of the current fields. Options that are not named
// keep their values, a later valued item overrides an earlier one, and an error does not stop the
// items after it. " verifLabels, ,emittedLineLength=100" sets two options and skips the blank item
// between them.
void LoweringOptions::parse(StringRef options, ErrorHandlerT errorHandler) {
  while (!options.empty()) {
    StringRef item;
    // Without a comma, split returns the whole text and an empty rest, which ends the loop after
    // this item.
    std::tie(item, options) = options.split(',');
    item = item.trim(" \t\n\v\f\r");
    if (!item.empty())
      parseItem(*this, item, errorHandler);
  }
}

// Builds the canonical string from the set flags and from the valued options that differ from
// their defaults. Each piece ends in a comma, and the last comma is dropped at the end. With only
// verifLabels set and a non-default line length of 100 the result is
// "verifLabels,emittedLineLength=100".
std::string LoweringOptions::toString() const {
  std::string text;
  llvm::raw_string_ostream os(text);
  auto printFlags = [&](llvm::ArrayRef<FlagOption> flags) {
    for (const FlagOption &flag : flags)
      if (this->*flag.field)
        os << flag.name << ',';
  };
  auto printNumber = [&](StringRef key, unsigned value, unsigned defaultValue) {
    if (value != defaultValue)
      os << key << value << ',';
  };

  printFlags(kFlagsBeforeLocationStyle);
  // Plain prints nothing, so parsing the result into an object that already holds another style
  // does not bring Plain back.
  if (locationInfoStyle == WrapInAtSquareBracket)
    os << "locationInfoStyle=wrapInAtSquareBracket,";
  else if (locationInfoStyle == None)
    os << "locationInfoStyle=none,";
  printFlags(kFlagsBeforeHeuristic);
  if (wireSpillingHeuristicSet & SpillLargeTermsWithNamehints)
    os << "wireSpillingHeuristic=spillLargeTermsWithNamehints,";
  printFlags(kFlagsBeforeNumbers);
  printNumber("emittedLineLength=", emittedLineLength,
              kDefaultEmittedLineLength);
  printNumber(
      "maximumNumberOfTermsPerExpression=", maximumNumberOfTermsPerExpression,
      kDefaultMaximumNumberOfTermsPerExpression);
  printNumber("wireSpillingNamehintTermLimit=", wireSpillingNamehintTermLimit,
              kDefaultWireSpillingNamehintTermLimit);
  printFlags(kFlagsAfterNumbers);

  // With no piece printed there is no comma to drop, and pop_back on an empty string is undefined.
  if (!text.empty())
    text.pop_back();
  return text;
}

// Each parse error becomes an error diagnostic on the module, and parsing continues, so one
// attribute can produce several.
void LoweringOptions::parseFromAttribute(mlir::ModuleOp module) {
  if (mlir::StringAttr attr = getAttributeFrom(module))
    parse(attr.getValue(),
          [&](llvm::Twine message) { module.emitError(message); });
}

// Returns null both when the attribute is absent and when it is not a string, so callers must test
// the result.
mlir::StringAttr LoweringOptions::getAttributeFrom(mlir::ModuleOp module) {
  return llvm::dyn_cast_or_null<mlir::StringAttr>(
      module->getAttr(kAttributeName));
}

// Replaces an existing attribute of that name. The text is the canonical form from toString, so
// the item order and spacing of an earlier string are not kept.
void LoweringOptions::setAsAttribute(mlir::ModuleOp module) {
  module->setAttr(kAttributeName,
                  mlir::StringAttr::get(module.getContext(), toString()));
}
