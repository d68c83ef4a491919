# -*- Python -*-
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# The lit suite of the KORVI support library: korvi-opt over the test dialect,
# korvi-tool over value inputs, both checked with FileCheck.

import os
import shutil

import lit.formats
from lit.llvm import llvm_config

config.name = "KORVI"
config.test_format = lit.formats.ShTest(not llvm_config.use_lit_shell)
config.suffixes = [".mlir", ".test"]
config.excludes = ["lib", "Inputs", "CMakeLists.txt", "lit.cfg.py",
                   "lit.site.cfg.py"]
config.test_source_root = os.path.dirname(__file__)
config.test_exec_root = os.path.join(config.korvi_obj_root, "test")

llvm_config.with_system_environment(["HOME", "TMP", "TEMP"])
llvm_config.use_default_substitutions()

tool_dirs = [config.korvi_tools_dir, config.llvm_tools_dir]
llvm_config.add_tool_substitutions(
    ["korvi-opt", "korvi-tool", "korvi-ipasir-test"], tool_dirs)
llvm_config.with_environment("PATH", config.llvm_tools_dir, append_path=True)
config.substitutions.append(("%korvi_version", config.korvi_version))
config.substitutions.append(("%{korvi_tools_dir}", config.korvi_tools_dir))
config.substitutions.append(("%{korvi_src_root}", config.korvi_src_root))
config.substitutions.append(("%{korvi_doc_examples_dir}",
                             os.path.join(config.korvi_obj_root,
                                          "doc-examples")))
config.substitutions.append(
    ("%{korvi_lib_dir}", os.path.join(config.korvi_obj_root, "lib")))

if config.korvi_static_tools:
    config.available_features.add("static-tools")
# The library checks its callers' preconditions.
if config.korvi_assertions:
    config.available_features.add("asserts")

# Programs that some tests compare with or feed. Each one found on PATH is a
# feature of its own name, so such a test says `REQUIRES: <program>` and shows
# as unsupported where the program is missing.
optional_programs = ["dot", "iverilog", "picosat", "vvp"]
for program in optional_programs:
    if shutil.which(program, path=config.environment["PATH"]):
        config.available_features.add(program)

# korvi-tool's SAT solvers: "cadical-backend" where the library is built with CaDiCaL,
# "z3-backend" where it is built with Z3.
if config.korvi_has_cadical:
    config.available_features.add("cadical-backend")
if config.korvi_has_z3:
    config.available_features.add("z3-backend")
