//===- DebugTest.cpp - Debug banner tests ---------------------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/Debug.h"

#include "mlir/IR/BuiltinOps.h"
#include "mlir/Pass/Pass.h"
#include "llvm/Support/Debug.h"

#include "gtest/gtest.h"

#include <functional>

using namespace korvi;

namespace {

/// Returns what `write` sends to the debug stream.
std::string captureDebugStream(const std::function<void()> &write) {
  // Text already buffered goes out before the capture begins, and the second flush pushes out what
  // `write` left buffered before the capture ends.
  llvm::dbgs().flush();
  testing::internal::CaptureStderr();
  write();
  llvm::dbgs().flush();
  return testing::internal::GetCapturedStderr();
}

struct BannerCase {
  const char *text;
  unsigned width;
  const char *expected;
};

TEST(DebugTest, HeaderWidths) {
  // The width counts the whole banner: 5 characters of lead-in, the text, a space, dashes and a
  // closing `===`. "Foo" at 20 leaves 8 dashes. One dash stays even when the width is too small,
  // so 10 gives the same 13 characters as 13.
  const BannerCase cases[] = {
      {"Foo", 20, "===- Foo --------==="},
      {"Foo", 10, "===- Foo -==="},
      {"Foo", 13, "===- Foo -==="},
      {"Foo", 14, "===- Foo --==="},
      {"", 0, "===-  -==="},
  };
  for (const BannerCase &c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " at width " << c.width);
    EXPECT_EQ(captureDebugStream([&] { debugHeader(c.text, c.width); }),
              c.expected);
  }
}

TEST(DebugTest, FooterWidths) {
  // Both `===` ends are kept at any width, but unlike the header no dash is forced: 6 and 0 both
  // give `======`.
  const std::pair<unsigned, const char *> cases[] = {
      {10, "===----==="}, {7, "===-==="}, {6, "======"}, {0, "======"}};
  for (auto [width, expected] : cases) {
    SCOPED_TRACE(width);
    EXPECT_EQ(captureDebugStream([&] { debugFooter(width); }), expected);
  }
}

TEST(DebugTest, BannerInMiddleOfLineKeepsItsWidth) {
  std::string out = captureDebugStream([] {
    llvm::dbgs() << "prefix ";
    debugHeader("Foo", 20) << "|";
    debugFooter(12);
  });
  EXPECT_EQ(out, "prefix ===- Foo --------===|===------===");
}

/// A pass with a fixed name for the pass banner.
struct NamedPass : public mlir::PassWrapper<NamedPass, mlir::OperationPass<>> {
  // A class in an anonymous namespace needs an explicit type ID.
  MLIR_DEFINE_EXPLICIT_INTERNAL_INLINE_TYPE_ID(NamedPass)
  llvm::StringRef getName() const override { return "NamedPass"; }
  void runOnOperation() override {}
};

TEST(DebugTest, PassHeaderNamesThePass) {
  // "Running NamedPass" takes 17 characters, so 30 - 5 - 17 - 1 - 3 leaves 4 dashes.
  NamedPass pass;
  EXPECT_EQ(captureDebugStream([&] { debugPassHeader(&pass, 30); }),
            "===- Running NamedPass ----===");
}

} // namespace
