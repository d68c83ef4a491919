//===- ProceduralRegionTest.cpp - Procedural region tests -----------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/ProceduralRegion.h"

#include "IRTestSupport.h"
#include "TestDialect.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"

#include "gtest/gtest.h"

using namespace mlir;

namespace {

/// Parses `source` with the verifier off and returns the op that carries the
/// unit attribute "probe".
class ProceduralRegionTest : public korvi::test::TestDialectFixture {
protected:
  // The parsed module is kept in the fixture, so the returned op stays valid only until the next
  // call replaces `module`. A failed parse gives null. If several ops carried "probe", the last
  // one walked would win.
  Operation *probe(StringRef source) {
    module = parse(source, /*verify=*/false);
    if (!module)
      return nullptr;
    Operation *found = nullptr;
    module->walk([&](Operation *op) {
      if (op->hasAttr("probe"))
        found = op;
    });
    EXPECT_TRUE(found);
    return found;
  }

  korvi::test::DiagnosticCollector diagnostics{&context};
  OwningOpRef<ModuleOp> module;
};

// The first two flags say whether each verifier succeeds; the third is the plain result of
// `isInProceduralRegion`.
struct Case {
  const char *source;
  bool notInProcedural, notInNonProcedural, inProcedural;
};

// The nearest enclosing op that is procedural or non-procedural decides: `test.plain_region` is
// looked through, and an inner non-procedural region overrides an outer procedural one. The probed
// op's own kind does not count, and `test.both_procedural` gives the same answers as no such
// ancestor.
TEST_F(ProceduralRegionTest, DecisiveAncestor) {
  const Case cases[] = {
      {"test.source {probe} : i1", true, true, false},
      {"test.procedural { test.source {probe} : i1 }", false, true, true},
      {"test.non_procedural { test.source {probe} : i1 }", true, false, false},
      {"test.procedural { test.plain_region { test.source {probe} : i1 } }",
       false, true, true},
      {"test.procedural { test.non_procedural { test.source {probe} : i1 } }",
       true, false, false},
      {"test.non_procedural { test.procedural attributes {probe} {} }", true,
       false, false},
      {"test.both_procedural { test.source {probe} : i1 }", true, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.source);
    Operation *op = probe(c.source);
    // Drops whatever parsing or the previous case left, so the count below covers this case's
    // checks alone.
    diagnostics.clear();
    EXPECT_EQ(succeeded(korvi::verifyNotInProceduralRegion(op)),
              c.notInProcedural);
    EXPECT_EQ(succeeded(korvi::verifyNotInNonProceduralRegion(op)),
              c.notInNonProcedural);
    EXPECT_EQ(korvi::isInProceduralRegion(op), c.inProcedural);
    // One diagnostic per failing verifier: the second row expects !false + !true = 1. The query
    // `isInProceduralRegion` must add none.
    size_t failures = !c.notInProcedural + !c.notInNonProcedural;
    EXPECT_EQ(diagnostics.size(), failures);
  }
}

TEST_F(ProceduralRegionTest, MessagesNameTheVerifiedOperation) {
  Operation *inProcedural =
      probe("test.procedural { test.source {probe} : i1 }");
  diagnostics.clear();
  (void)korvi::verifyNotInProceduralRegion(inProcedural);
  // Stops the test here on a wrong count, since the next line indexes the first entry.
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0].message,
            "'test.source' op must not be in a procedural region");

  // This parse replaces the module, so `inProcedural` must not be used from here on.
  Operation *inNonProcedural =
      probe("test.non_procedural { test.source {probe} : i1 }");
  diagnostics.clear();
  (void)korvi::verifyNotInNonProceduralRegion(inNonProcedural);
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0].message,
            "'test.source' op must not be in a non-procedural region");
}

TEST_F(ProceduralRegionTest, DetachedOperation) {
  OpBuilder builder(&context);
  // The builder has no insertion point, so the op has no parent and the ancestor search starts
  // with nothing. The owning reference erases it at the end.
  OwningOpRef<korvi::test::SourceOp> op = korvi::test::SourceOp::create(
      builder, builder.getUnknownLoc(), builder.getI1Type());
  EXPECT_TRUE(succeeded(korvi::verifyNotInProceduralRegion(*op)));
  EXPECT_TRUE(succeeded(korvi::verifyNotInNonProceduralRegion(*op)));
  EXPECT_FALSE(korvi::isInProceduralRegion(*op));
}

} // namespace
