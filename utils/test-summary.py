#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
"""Summarises a run of the test suite test by test.

ctest sees the lit suite (with every GoogleTest case as its Unit sub-suite)
as one entry; this script reads lit's own results and ctest's, and prints how
many tests lit ran with each outcome, the other ctest entries, and a final
line of the totals: 'tests: N passed, N failed, N skipped'.

usage: utils/test-summary.py CTEST_JUNIT_XML LIT_RESULTS_JSON
"""

import json
import sys
import xml.etree.ElementTree as ElementTree

# lit's result codes, by what they count as.
PASSED = {"PASS", "XFAIL", "FLAKYPASS"}
SKIPPED = {"UNSUPPORTED", "SKIPPED", "EXCLUDED"}


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    junit_path, lit_path = argv[1:]

    passed = failed = skipped = 0
    lit_ran = False
    for case in ElementTree.parse(junit_path).getroot().iter("testcase"):
        name = case.get("name")
        if case.get("status") == "notrun":
            print(f"summary: {name} did not run")
            skipped += 1
            continue
        ok = case.find("failure") is None and case.find("error") is None
        if name == "lit":
            lit_ran = True
            continue
        print(f"summary: {name} {'passed' if ok else 'failed'}")
        passed += ok
        failed += not ok

    if lit_ran:
        try:
            with open(lit_path) as results:
                tests = json.load(results)["tests"]
        except (OSError, ValueError, KeyError) as error:
            print(f"summary: lit left no results in {lit_path}: {error}")
            failed += 1
        else:
            codes = {}
            for test in tests:
                codes[test["code"]] = codes.get(test["code"], 0) + 1
            lit_passed = sum(n for code, n in codes.items() if code in PASSED)
            lit_skipped = sum(n for code, n in codes.items() if code in SKIPPED)
            lit_failed = len(tests) - lit_passed - lit_skipped
            details = ", ".join(f"{n} {code.lower()}"
                                for code, n in sorted(codes.items()))
            print(f"summary: lit ran {len(tests)} tests ({details})")
            passed += lit_passed
            failed += lit_failed
            skipped += lit_skipped

    line = f"tests: {passed} passed, {failed} failed"
    print(line + (f", {skipped} skipped" if skipped else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
