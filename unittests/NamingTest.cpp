//===- NamingTest.cpp - Name choice and name hints tests ---===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/Naming.h"

#include "IRTestSupport.h"
#include "TestDialect.h"

#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/PatternMatch.h"

#include "gtest/gtest.h"

using namespace mlir;
using korvi::chooseName;
using korvi::test::NamedOp;
using korvi::test::PlainRegionOp;
using korvi::test::SinkOp;
using korvi::test::SourceOp;

namespace {

// A name is useless when it is empty or begins with `_T` or `_WIRE`. The test is a case-sensitive
// prefix match, so `_Tmp` counts as useless, while `_t`, `_WIR` and `a_T` don't.
TEST(NamingTest, UselessNames) {
  const std::pair<StringRef, bool> cases[] = {
      {"", true},        {"_", false},    {"_T", true},   {"_T_12", true},
      {"_Tmp", true},    {"_t", false},   {"T", false},   {"_WIRE", true},
      {"_WIRE_3", true}, {"_WIR", false}, {"_W", false},  {"_wire", false},
      {"a_T", false},    {"x", false},    {"__T", false}, {"WIRE", false},
  };
  for (auto [name, useless] : cases)
    EXPECT_EQ(korvi::isUselessName(name), useless) << "'" << name.str() << "'";
}

/// Two candidate names and the winner in each argument order.
struct ChoiceCase {
  // `forward` is the result for (first, second) and `reversed` the one for (second, first). Where
  // the two differ, the position of the arguments decided; where they agree, the names themselves
  // did.
  StringRef first, second, forward, reversed;
};

// The rows pin the order in which the rules apply. For example, `a_b` loses to `abcd` because one
// underscore against none is settled before the length of 3 against 4 is looked at. Between `_a`
// and `_a_b_c` neither count nor length matters, and the second argument wins.
const ChoiceCase kChoiceCases[] = {
    // Full ties favour the first argument.
    {"a", "b", "a", "b"},
    {"x_y", "xy_", "x_y", "xy_"},
    // Shorter wins among equal underscore counts.
    {"ab", "a", "a", "a"},
    // Fewer underscores beat a shorter name.
    {"a_b", "abcd", "abcd", "abcd"},
    // A name not beginning with "_" wins, whatever its underscores.
    {"_a", "b_c_d", "b_c_d", "b_c_d"},
    {"_T", "_foo", "_foo", "_foo"},
    {"_WIRE_3", "a", "a", "a"},
    {"_Tmp", "tmp", "tmp", "tmp"},
    // Both begin with "_", or both are useless: the second wins.
    {"_a", "_b", "_b", "_a"},
    {"_T1", "_T2", "_T2", "_T1"},
    {"_a", "_a_b_c", "_a_b_c", "_a"},
    {"_WIRE", "_T", "_T", "_WIRE"},
    // A useless name still beats the empty one.
    {"_WIRE", "", "_WIRE", "_WIRE"},
    {"", "x", "x", "x"},
    {"", "", "", ""},
};

TEST(NamingTest, ChooseNameOfStrings) {
  for (const ChoiceCase &c : kChoiceCases) {
    SCOPED_TRACE("'" + c.first.str() + "' vs '" + c.second.str() + "'");
    EXPECT_EQ(chooseName(c.first, c.second), c.forward);
    EXPECT_EQ(chooseName(c.second, c.first), c.reversed);
  }
}

// Runs the same table through the attribute overload and then adds null attributes, which strings
// can't express. Attributes with equal text are the same object within one context, so comparing
// them compares the names.
TEST(NamingTest, ChooseNameOfAttributes) {
  MLIRContext context;
  auto attr = [&](StringRef text) { return StringAttr::get(&context, text); };
  for (const ChoiceCase &c : kChoiceCases) {
    SCOPED_TRACE("'" + c.first.str() + "' vs '" + c.second.str() + "'");
    EXPECT_EQ(chooseName(attr(c.first), attr(c.second)), attr(c.forward));
    EXPECT_EQ(chooseName(attr(c.second), attr(c.first)), attr(c.reversed));
  }
  StringAttr null;
  EXPECT_EQ(chooseName(null, null), null);
  EXPECT_EQ(chooseName(null, attr("x")), attr("x"));
  EXPECT_EQ(chooseName(attr("x"), null), attr("x"));
  // Even an empty attribute beats a missing one.
  EXPECT_EQ(chooseName(attr(""), null), attr(""));
  EXPECT_EQ(chooseName(null, attr("")), attr(""));
}

/// Builds operations at the end of a module.
class NamingIRTest : public korvi::test::TestDialectFixture {
protected:
  NamingIRTest()
      : module(ModuleOp::create(UnknownLoc::get(&context))),
        builder(OpBuilder::atBlockEnd(module->getBody())),
        i32(builder.getI32Type()) {}

  StringAttr attr(StringRef text) { return builder.getStringAttr(text); }

  /// An operation without properties, carrying `attrs` as discardable
  /// attributes.
  SourceOp source(ArrayRef<NamedAttribute> attrs = {}) {
    SourceOp op = SourceOp::create(builder, builder.getUnknownLoc(), i32);
    // This sets the whole discardable dictionary, so the default empty list gives an operation
    // with neither a name nor a hint.
    op->setDiscardableAttrs(attrs);
    return op;
  }

  NamedAttribute named(StringRef name, Attribute value) {
    return builder.getNamedAttr(name, value);
  }

  OwningOpRef<ModuleOp> module;
  OpBuilder builder;
  Type i32;
};

// The name of an operation is its `name` if that is a non-empty string, otherwise its
// `sv.namehint` if that is a string, otherwise null. An empty hint is still returned as an empty
// attribute and isn't turned into null.
TEST_F(NamingIRTest, NameOfAnOperation) {
  Attribute number = builder.getI32IntegerAttr(1);
  NamedOp inherent =
      NamedOp::create(builder, builder.getUnknownLoc(), i32, attr("inh"));
  // An inherent "name" wins over a discardable one even when it is unset.
  NamedOp unset =
      NamedOp::create(builder, builder.getUnknownLoc(), i32, StringAttr());
  // This name is present but must be passed over: the expected result for this operation is the
  // hint `h`, not `disc`.
  unset->setDiscardableAttr("name", attr("disc"));
  unset->setDiscardableAttr("sv.namehint", attr("h"));
  NamedOp emptyInherent =
      NamedOp::create(builder, builder.getUnknownLoc(), i32, attr(""));
  emptyInherent->setDiscardableAttr("sv.namehint", attr("h"));

  struct Case {
    const char *what;
    Operation *op;
    StringAttr expected;
  };
  const Case cases[] = {
      {"name and hint",
       source({named("name", attr("n")), named("sv.namehint", attr("h"))}),
       attr("n")},
      {"empty name",
       source({named("name", attr("")), named("sv.namehint", attr("h"))}),
       attr("h")},
      {"empty hint", source({named("sv.namehint", attr(""))}), attr("")},
      {"neither", source(), StringAttr()},
      {"name not a string",
       source({named("name", number), named("sv.namehint", attr("h"))}),
       attr("h")},
      {"hint not a string", source({named("sv.namehint", number)}),
       StringAttr()},
      {"inherent name", inherent, attr("inh")},
      {"unset inherent name", unset, attr("h")},
      {"empty inherent name", emptyInherent, attr("h")},
  };
  // An operation without a name yields null, which loses to any attribute. Comparing against it
  // therefore returns the name of the other operation unchanged, in either argument order.
  Operation *nameless = source();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(chooseName(c.op, nameless), c.expected);
    EXPECT_EQ(chooseName(nameless, c.op), c.expected);
  }
}

// Shows that names taken from operations go through the same choice as plain ones. The hint `sum`
// beats the useless `_T_4`, and it beats `total` by being shorter, 3 letters against 5, although
// `total` is a real name and not a hint.
TEST_F(NamingIRTest, ChooseNameOfOperations) {
  Operation *temporary = source({named("name", attr("_T_4"))});
  Operation *hinted = source({named("sv.namehint", attr("sum"))});
  Operation *longer =
      NamedOp::create(builder, builder.getUnknownLoc(), i32, attr("total"));
  EXPECT_EQ(chooseName(temporary, hinted), attr("sum"));
  EXPECT_EQ(chooseName(hinted, temporary), attr("sum"));
  EXPECT_EQ(chooseName(longer, hinted), attr("sum"));
  EXPECT_EQ(chooseName(temporary, source()), attr("_T_4"));
}

/// A rewriter listener that records which operations were modified in place,
/// replaced and erased.
struct RecordingListener : public RewriterBase::Listener {
  void notifyOperationModified(Operation *op) override {
    modified.push_back(op);
  }
  void notifyOperationReplaced(Operation *op, ValueRange) override {
    replaced.push_back(op);
  }
  void notifyOperationErased(Operation *op) override { erased.push_back(op); }
  // An operation is listed once per notification, so the tests can count repeats. Entries may
  // point at operations that have since been erased, so they may be compared but not dereferenced.
  std::vector<Operation *> modified, replaced, erased;
};

// The hint is copied only when the old one is a string and the replacement has no hint at all.
// Even a hint that isn't a string blocks the copy.
TEST_F(NamingIRTest, ReplaceCopiesTheHintOnlyToAnUnhintedDefiningOp) {
  Attribute number = builder.getI32IntegerAttr(7);
  struct Case {
    const char *what;
    // A null attribute means that the operation doesn't carry the hint, both for the inputs and
    // for the expected result.
    Attribute oldHint, newHint, expected;
    bool copied;
  };
  const Case cases[] = {
      {"copied", attr("h"), nullptr, attr("h"), true},
      {"empty hint copied", attr(""), nullptr, attr(""), true},
      {"existing hint kept", attr("h"), attr("keep"), attr("keep"), false},
      {"hint of another kind kept", attr("h"), number, number, false},
      {"old hint not a string", number, nullptr, nullptr, false},
      {"no old hint", nullptr, nullptr, nullptr, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The old op also has a name, which is never turned into a hint.
    SourceOp old = source({named("name", attr("n"))});
    if (c.oldHint)
      old->setAttr("sv.namehint", c.oldHint);
    // Created before the user, so that the new value is defined ahead of its use once the user has
    // been switched over to it.
    SourceOp replacement = source();
    if (c.newHint)
      replacement->setAttr("sv.namehint", c.newHint);
    SinkOp user = SinkOp::create(builder, builder.getUnknownLoc(), old);

    RecordingListener listener;
    PatternRewriter rewriter(&context);
    rewriter.setListener(&listener);
    korvi::replaceOpAndCopyNamehint(rewriter, old, replacement);

    // For an absent attribute getAttr returns null, which matches the null expectation of the rows
    // where nothing is copied.
    EXPECT_EQ(replacement->getAttr("sv.namehint"), c.expected);
    EXPECT_EQ(replacement->hasAttr("name"), false);
    EXPECT_EQ(user.getInput(), replacement.getResult());
    // The old operation is gone by now. Only the pointer kept in its handle is compared, which
    // doesn't touch the freed operation.
    EXPECT_EQ(listener.replaced, std::vector<Operation *>{old.getOperation()});
    EXPECT_EQ(listener.erased, std::vector<Operation *>{old.getOperation()});
    // The user is modified by the replacement itself; the replacement's
    // defining op only when the hint was copied.
    EXPECT_EQ(llvm::count(listener.modified, replacement.getOperation()),
              c.copied ? 1 : 0);
    EXPECT_EQ(llvm::count(listener.modified, user.getOperation()), 1);
  }
}

TEST_F(NamingIRTest, ReplaceWithABlockArgumentOnlyReplaces) {
  auto region = PlainRegionOp::create(builder, builder.getUnknownLoc());
  // Creating the block also moves the insertion point into it, so the operations below are built
  // inside the region, where the argument is visible. The argument is an i32 like the result it
  // replaces.
  Block *body = builder.createBlock(&region.getBody(), {}, {i32},
                                    {builder.getUnknownLoc()});
  SourceOp old = source({named("sv.namehint", attr("h"))});
  SinkOp user = SinkOp::create(builder, builder.getUnknownLoc(), old);

  RecordingListener listener;
  PatternRewriter rewriter(&context);
  rewriter.setListener(&listener);
  korvi::replaceOpAndCopyNamehint(rewriter, old, body->getArgument(0));

  EXPECT_EQ(user.getInput(), body->getArgument(0));
  // A block argument has no defining operation that could take the hint, so the user is the only
  // operation modified. The check on the region makes sure that the hint doesn't end up on the
  // operation around the block either.
  EXPECT_EQ(listener.modified, std::vector<Operation *>{user.getOperation()});
  EXPECT_EQ(listener.erased, std::vector<Operation *>{old.getOperation()});
  EXPECT_FALSE(region->hasAttr("sv.namehint"));
}

} // namespace
