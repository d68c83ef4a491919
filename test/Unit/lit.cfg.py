# -*- Python -*-
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# The GoogleTest programs of unittests/, one lit test per test case.

import os

import lit.formats

config.name = "KORVI-Unit"
config.suffixes = []
config.test_exec_root = os.path.join(config.korvi_obj_root, "unittests")
config.test_source_root = config.test_exec_root
config.test_format = lit.formats.GoogleTest(".", "Test")
