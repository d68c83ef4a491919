# -*- Python -*-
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
llvm_config.add_tool_substitutions(["korvi-opt", "korvi-tool"], tool_dirs)
llvm_config.with_environment("PATH", config.llvm_tools_dir, append_path=True)

# The cross-check of the fvint calculator against Icarus Verilog.
if shutil.which("iverilog") and shutil.which("vvp"):
    config.available_features.add("iverilog")
