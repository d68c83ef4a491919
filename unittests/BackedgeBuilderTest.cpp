//===- BackedgeBuilderTest.cpp - Backedges and the value mapper tests ---===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/BackedgeBuilder.h"

#include "IRTestSupport.h"
#include "TestDialect.h"

#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/PatternMatch.h"
#include "llvm/ADT/STLExtras.h"

#include "gtest/gtest.h"

using namespace mlir;
using korvi::Backedge;
using korvi::BackedgeBuilder;
using korvi::ValueMapper;
using korvi::test::SinkOp;
using korvi::test::SourceOp;

namespace {

/// A rewriter listener that records the names of inserted and erased
/// operations.
struct RecordingListener : public RewriterBase::Listener {
  void notifyOperationInserted(Operation *op, OpBuilder::InsertPoint) override {
    inserted.push_back(op->getName().getStringRef().str());
  }
  void notifyOperationErased(Operation *op) override {
    // The name is copied into a string because the operation is gone by the time a test looks at
    // the list.
    erased.push_back(op->getName().getStringRef().str());
  }
  std::vector<std::string> inserted, erased;
};

/// Builds IR at the end of a module and captures every diagnostic.
class BackedgeTest : public korvi::test::TestDialectFixture {
protected:
  BackedgeTest()
      : module(ModuleOp::create(UnknownLoc::get(&context))),
        builder(OpBuilder::atBlockEnd(module->getBody())),
        i32(builder.getI32Type()), i64(builder.getI64Type()),
        builderLoc(fileLoc(1)) {
    // Otherwise MLIR attaches the operation as an extra note to an error emitted on it, and the
    // tests here compare exact note counts.
    context.printOpOnDiagnostic(false);
  }

  Location fileLoc(unsigned line) {
    return FileLineColLoc::get(&context, "input.mlir", line, 1);
  }

  // Adds a producer at the builder's insertion point; its location is unknown since no test looks
  // at it, whereas `sink` takes one so that notes can be matched to uses.
  Value source(Type type) {
    return SourceOp::create(builder, builder.getUnknownLoc(), type);
  }
  SinkOp sink(Value value, Location loc) {
    return SinkOp::create(builder, loc, value);
  }

  /// The placeholder operations in the module, in order.
  SmallVector<UnrealizedConversionCastOp> placeholders() {
    return llvm::to_vector(
        module->getBody()->getOps<UnrealizedConversionCastOp>());
  }

  // The constructor's initializers depend on this order: `builder` needs the module's body, and
  // `i32` and `i64` come from `builder`.
  OwningOpRef<ModuleOp> module;
  OpBuilder builder;
  Type i32, i64;
  Location builderLoc;
  korvi::test::DiagnosticCollector diagnostics{&context};
};

//===----------------------------------------------------------------------===//
// Backedges
//===----------------------------------------------------------------------===//

TEST_F(BackedgeTest, PlaceholderIsAnOperandlessCastAtTheInsertionPoint) {
  Value first = source(i32);
  Value last = source(i32);
  // Inserting between two existing operations, not at the block's end, lets the test tell the
  // insertion point from a plain append.
  builder.setInsertionPoint(last.getDefiningOp());
  BackedgeBuilder backedges(builder, builderLoc);
  Backedge edge = backedges.get(i64);
  // An explicit location takes the place of `builderLoc` for this placeholder only.
  Backedge located = backedges.get(i32, fileLoc(7));

  Operation *op = Value(edge).getDefiningOp();
  auto cast = dyn_cast<UnrealizedConversionCastOp>(op);
  ASSERT_TRUE(cast);
  EXPECT_EQ(cast->getNumOperands(), 0u);
  EXPECT_EQ(cast->getNumResults(), 1u);
  EXPECT_TRUE(cast->getAttrs().empty());
  EXPECT_EQ(Value(edge).getType(), i64);
  EXPECT_EQ(cast->getLoc(), builderLoc);
  EXPECT_EQ(Value(located).getDefiningOp()->getLoc(), fileLoc(7));
  EXPECT_FALSE(edge.isSet());
  // Created in order between `first` and `last`, where the builder inserts;
  // its insertion point stays before `last`.
  EXPECT_EQ(first.getDefiningOp()->getNextNode(), op);
  EXPECT_EQ(op->getNextNode(), Value(located).getDefiningOp());
  EXPECT_EQ(Value(located).getDefiningOp()->getNextNode(),
            last.getDefiningOp());
  EXPECT_EQ(&*builder.getInsertionPoint(), last.getDefiningOp());
  // Drops both casts from the builder's list, so its destructor leaves them in the module.
  backedges.abandon();
}

TEST_F(BackedgeTest, ConvertsToThePlaceholderThenToTheSetValue) {
  BackedgeBuilder backedges(builder, builderLoc);
  Backedge edge = backedges.get(i32);
  // Saved before `setValue`, since afterwards `edge` converts to the real value and no longer
  // leads to the placeholder.
  Value placeholder = edge;
  SinkOp user1 = sink(edge, fileLoc(2));
  SinkOp user2 = sink(edge, fileLoc(3));
  Value real = source(i32);

  // Copied while still unset, to show below that setting one handle does not mark the other as
  // set.
  Backedge copy = edge;
  edge.setValue(real);
  EXPECT_TRUE(edge.isSet());
  EXPECT_EQ(Value(edge), real);
  EXPECT_EQ(user1.getInput(), real);
  EXPECT_EQ(user2.getInput(), real);
  EXPECT_TRUE(placeholder.use_empty());
  // The placeholder stays until the builder clears it; copies are handles
  // of their own.
  EXPECT_EQ(placeholders().size(), 1u);
  EXPECT_EQ(Value(copy), placeholder);
  EXPECT_FALSE(copy.isSet());

  EXPECT_TRUE(backedges.clearOrEmitError());
  EXPECT_TRUE(placeholders().empty());
  EXPECT_TRUE(diagnostics.empty());

  // A default-constructed backedge has no placeholder and converts to a null value; setting it
  // merely stores the value, with no uses to redirect.
  Backedge empty;
  EXPECT_FALSE(Value(empty));
  empty.setValue(real);
  EXPECT_EQ(Value(empty), real);
}

TEST_F(BackedgeTest, ClearsQuietlyWhenNothingIsInUse) {
  {
    // No backedge was requested, so the clear runs on an empty list.
    BackedgeBuilder unused(builder, builderLoc);
    EXPECT_TRUE(unused.clearOrEmitError());
  }
  {
    BackedgeBuilder backedges(builder, builderLoc);
    Backedge set = backedges.get(i32);
    sink(set, fileLoc(2));
    backedges.get(i64); // never used
    // Moves the sink's use to the new source, so neither of the two placeholders has a use left
    // when the builder clears.
    set.setValue(source(i32));
    EXPECT_TRUE(backedges.clearOrEmitError());
    EXPECT_TRUE(placeholders().empty());
    // A second clear finds nothing.
    EXPECT_TRUE(backedges.clearOrEmitError());
  }
  {
    // The destructor clears as well.
    BackedgeBuilder backedges(builder, builderLoc);
    backedges.get(i32);
  }
  EXPECT_TRUE(placeholders().empty());
  EXPECT_TRUE(diagnostics.empty());
}

// Three placeholders cover the cases: `twice` keeps two uses at the builder's location, `once`
// keeps one at its own location, and `set` is resolved and must not be reported.
TEST_F(BackedgeTest, ReportsEveryPlaceholderStillInUse) {
  BackedgeBuilder backedges(builder, builderLoc);
  Backedge twice = backedges.get(i32);
  Backedge set = backedges.get(i32);
  Backedge once = backedges.get(i64, fileLoc(5));
  sink(twice, fileLoc(10));
  sink(once, fileLoc(11));
  sink(twice, fileLoc(12));
  sink(set, fileLoc(13));
  set.setValue(source(i32));

  EXPECT_FALSE(backedges.clearOrEmitError());
  // Two errors, one for each placeholder in use, followed by one closing remark.
  ASSERT_EQ(diagnostics.size(), 3u);

  // Uses are listed in use-list order, the latest use first.
  const korvi::test::ReportedDiagnostic &first = diagnostics[0];
  EXPECT_EQ(first.severity, DiagnosticSeverity::Error);
  EXPECT_EQ(first.loc, builderLoc);
  EXPECT_EQ(first.message, "backedge of type 'i32' still in use");
  ASSERT_EQ(first.notes.size(), 2u);
  EXPECT_EQ(first.notes[0].first, fileLoc(12));
  EXPECT_EQ(first.notes[0].second, "used by test.sink %0 : i32");
  EXPECT_EQ(first.notes[1].first, fileLoc(10));
  EXPECT_EQ(first.notes[1].second, "used by test.sink %0 : i32");

  const korvi::test::ReportedDiagnostic &second = diagnostics[1];
  EXPECT_EQ(second.severity, DiagnosticSeverity::Error);
  EXPECT_EQ(second.loc, fileLoc(5));
  EXPECT_EQ(second.message, "backedge of type 'i64' still in use");
  ASSERT_EQ(second.notes.size(), 1u);
  EXPECT_EQ(second.notes[0].first, fileLoc(11));
  // The casts were created in the order `twice`, `set`, `once`, which would number them %0, %1 and
  // %2. Seeing %1 here means that the cast of `set` was already erased when this note was printed.
  EXPECT_EQ(second.notes[0].second, "used by test.sink %1 : i64");

  const korvi::test::ReportedDiagnostic &remark = diagnostics[2];
  EXPECT_EQ(remark.severity, DiagnosticSeverity::Remark);
  // The remark sits at the builder's location even though `once` has its own, and its count of 2
  // leaves out `set`.
  EXPECT_EQ(remark.loc, builderLoc);
  EXPECT_EQ(remark.message, "abandoned 2 backedges");
  EXPECT_TRUE(remark.notes.empty());

  // The placeholders in use stay, the set one is gone, and the list is
  // empty: the destructor reports nothing more.
  EXPECT_EQ(
      placeholders(),
      (SmallVector<UnrealizedConversionCastOp>{
          cast<UnrealizedConversionCastOp>(Value(twice).getDefiningOp()),
          cast<UnrealizedConversionCastOp>(Value(once).getDefiningOp())}));
  // Emptied so that the check after the second clear sees only what that clear reports.
  diagnostics.clear();
  EXPECT_TRUE(backedges.clearOrEmitError());
  EXPECT_TRUE(diagnostics.empty());
}

// `setValue` redirects the uses that exist when it is called. A use added later through the saved
// placeholder value stays on the cast, so the clear must fail although the backedge is set.
TEST_F(BackedgeTest, PlaceholderResultUsedAfterSetIsReported) {
  BackedgeBuilder backedges(builder, builderLoc);
  Backedge edge = backedges.get(i32);
  Value placeholder = edge;
  sink(edge, fileLoc(2));
  edge.setValue(source(i32));
  SinkOp late = sink(placeholder, fileLoc(3));

  EXPECT_FALSE(backedges.clearOrEmitError());
  ASSERT_EQ(diagnostics.size(), 2u);
  EXPECT_EQ(diagnostics[0].message, "backedge of type 'i32' still in use");
  ASSERT_EQ(diagnostics[0].notes.size(), 1u);
  EXPECT_EQ(diagnostics[0].notes[0].first, late->getLoc());
  EXPECT_EQ(diagnostics[1].message, "abandoned 1 backedges");
}

TEST_F(BackedgeTest, AbandonLeavesPlaceholdersUnchecked) {
  {
    BackedgeBuilder backedges(builder, builderLoc);
    sink(backedges.get(i32), fileLoc(2));
    backedges.get(i32);
    backedges.abandon();
    // True although the first placeholder still has a use: `abandon` emptied the list, so there is
    // nothing to check.
    EXPECT_TRUE(backedges.clearOrEmitError());
  }
  // The used and the unused cast both outlive the builder.
  EXPECT_EQ(placeholders().size(), 2u);
  EXPECT_TRUE(diagnostics.empty());
}

TEST_F(BackedgeTest, RewriterSeesCreationAndErasure) {
  const std::string kCast = "builtin.unrealized_conversion_cast";
  RecordingListener listener;
  PatternRewriter rewriter(&context);
  // Only `rewriter` has the listener. `source` and `sink` insert through the fixture's own
  // `builder`, so the recorded names are those of the casts alone.
  rewriter.setListener(&listener);
  rewriter.setInsertionPointToEnd(module->getBody());
  {
    BackedgeBuilder backedges(rewriter, builderLoc);
    Backedge set = backedges.get(i32);
    sink(set, fileLoc(2));
    backedges.get(i32);
    set.setValue(source(i32));
    EXPECT_TRUE(backedges.clearOrEmitError());
    // One erasure is the set placeholder, the other the one never used.
    EXPECT_EQ(listener.erased, (std::vector<std::string>{kCast, kCast}));
    // Reset so that the check after the scope counts only the erasure made by the destructor.
    listener.erased.clear();
    backedges.get(i64);
  }
  // The destructor erases through the rewriter too.
  EXPECT_EQ(listener.erased, std::vector<std::string>{kCast});
  // Two insertions came before the explicit clear and one after it; this list was not reset in
  // between.
  EXPECT_EQ(listener.inserted, (std::vector<std::string>{kCast, kCast, kCast}));
  EXPECT_TRUE(placeholders().empty());
  EXPECT_TRUE(diagnostics.empty());
}

//===----------------------------------------------------------------------===//
// Value mapper
//===----------------------------------------------------------------------===//

/// A type callback that widens every type to i64 and counts its calls.
struct WidenToI64 {
  Type operator()(Type) {
    // The tests read this count to tell a lookup that had to make a placeholder from one that
    // found a mapping.
    ++calls;
    return IntegerType::get(context, 64);
  }
  MLIRContext *context;
  unsigned calls = 0;
};

TEST_F(BackedgeTest, MapperHandsOutOnePlaceholderPerUnmappedValue) {
  BackedgeBuilder backedges(builder, builderLoc);
  ValueMapper mapper(&backedges);
  WidenToI64 widen{&context};
  Value old = source(i32);

  Value first = mapper.get(old, widen);
  Value again = mapper.get(old, widen);
  EXPECT_EQ(first, again);
  // The second lookup returned the stored placeholder without asking for a type again.
  EXPECT_EQ(widen.calls, 1u);
  ASSERT_EQ(placeholders().size(), 1u);
  EXPECT_EQ(first.getDefiningOp(), placeholders().front());
  // The type is the callback's i64, not the i32 of `old`.
  EXPECT_EQ(first.getType(), i64);
  EXPECT_EQ(first.getDefiningOp()->getLoc(), builderLoc);

  SinkOp user1 = sink(first, fileLoc(2));
  SinkOp user2 = sink(again, fileLoc(3));
  Value replacement = source(i64);
  // Resolves the pending placeholder, so both sinks switch to `replacement`, and later lookups
  // return it directly.
  mapper.set(old, replacement);
  EXPECT_EQ(user1.getInput(), replacement);
  EXPECT_EQ(user2.getInput(), replacement);
  EXPECT_EQ(mapper.get(old, widen), replacement);
  EXPECT_EQ(widen.calls, 1u);

  EXPECT_TRUE(backedges.clearOrEmitError());
  EXPECT_TRUE(placeholders().empty());
  EXPECT_TRUE(diagnostics.empty());
}

TEST_F(BackedgeTest, MapperSetReplacesTheMappingAndSetsOnlyAPendingBackedge) {
  BackedgeBuilder backedges(builder, builderLoc);
  ValueMapper mapper(&backedges);
  WidenToI64 widen{&context};
  Value looked = source(i32), direct = source(i32);
  Value a = source(i32), b = source(i32), c = source(i32);

  // Set without a lookup only stores the mapping.
  mapper.set(direct, a);
  mapper.set(direct, b, /*replace=*/true);
  EXPECT_EQ(mapper.get(direct, widen), b);
  EXPECT_TRUE(placeholders().empty());
  // With no lookup beforehand there was no placeholder whose uses could have been moved to `a`.
  EXPECT_TRUE(a.use_empty());

  // The first set after a lookup resolves the placeholder; a second set only
  // replaces the mapping and leaves the uses where they are.
  SinkOp user = sink(mapper.get(looked), fileLoc(2));
  mapper.set(looked, a);
  mapper.set(looked, c);
  EXPECT_EQ(user.getInput(), a);
  EXPECT_EQ(mapper.get(looked, widen), c);
  // The lookup that made the placeholder passed no callback, and the ones given `widen` found a
  // mapping.
  EXPECT_EQ(widen.calls, 0u);
  EXPECT_TRUE(backedges.clearOrEmitError());
  EXPECT_TRUE(diagnostics.empty());
}

TEST_F(BackedgeTest, MapperRangesGoPairwiseUpToTheShorterRange) {
  BackedgeBuilder backedges(builder, builderLoc);
  ValueMapper mapper(&backedges);
  WidenToI64 widen{&context};
  SmallVector<Value> olds = {source(i32), source(i32), source(i32)};
  SmallVector<Value> news = {source(i64), source(i64)};

  // An empty range on either side pairs nothing, so these two calls store no mapping; the lookup
  // of all `olds` further down still needs a placeholder for the third.
  mapper.set(ValueRange{}, ValueRange(news));
  mapper.set(ValueRange(olds), ValueRange{});
  EXPECT_TRUE(mapper.get(ValueRange{}, widen).empty());
  EXPECT_EQ(widen.calls, 0u);

  // Pairs olds[0] with news[0] and olds[1] with news[1]. olds[2] has no partner and stays
  // unmapped, so the lookup that follows calls `widen` once and creates one placeholder.
  mapper.set(ValueRange(olds), ValueRange(news));
  SmallVector<Value> mapped = mapper.get(ValueRange(olds), widen);
  ASSERT_EQ(mapped.size(), 3u);
  EXPECT_EQ(mapped[0], news[0]);
  EXPECT_EQ(mapped[1], news[1]);
  EXPECT_EQ(widen.calls, 1u);
  ASSERT_EQ(placeholders().size(), 1u);
  EXPECT_EQ(mapped[2].getDefiningOp(), placeholders().front());
  // Results follow the order of the request, and olds[2] gives the same placeholder as before
  // instead of a second one.
  EXPECT_EQ(mapper.get(ValueRange{olds[2], olds[0]}, widen),
            (SmallVector<Value>{mapped[2], news[0]}));

  // A value looked up and never set is reported when the builder clears.
  sink(mapped[2], fileLoc(4));
  // The sink makes this fail, as a placeholder without uses would be erased quietly. The error
  // names i64, the widened type, and not the i32 of olds[2].
  EXPECT_FALSE(backedges.clearOrEmitError());
  ASSERT_EQ(diagnostics.size(), 2u);
  EXPECT_EQ(diagnostics[0].message, "backedge of type 'i64' still in use");
  EXPECT_EQ(diagnostics[1].message, "abandoned 1 backedges");
}

} // namespace
