# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# Writes every construct that the attribute text guard limits with each kind
# of separator that MLIR's lexer skips (blanks, tabs, newlines, carriage
# returns, nuls and `//` comments) between every pair of its tokens, once
# small enough to parse and once past the guard's limits, and runs
# `korvi-tool attr-to-json --file` on each. Prints one line per run: "ok NAME"
# or "FAIL NAME: ..." with what went wrong.
import os
import subprocess
import sys

tool, workdir = sys.argv[1], sys.argv[2]
os.makedirs(workdir, exist_ok=True)

def affine_sum(n):
    return (["affine_map", "<", "(", "d0", ")", "->", "(", "d0"]
            + ["+", "d0"] * n + [")", ">"])

def affine_negation(n):
    return (["[", "affine_map", "<", "(", "d0", ")", "->", "("]
            + ["-"] * n + ["d0", ")", ">", "]"])

def affine_set(n):
    return (["affine_set", "<", "(", "d0", ")", ":", "(", "d0"]
            + ["*", "2", "+", "d0"] * n + [">", "=", "0", ")", ">"])

def memref_layout(n):
    return (["dense", "<", "0", ">", ":", "memref", "<", "1x", "i32", ",",
             "affine_map", "<", "(", "d0", ")", "->", "(", "d0"]
            + ["+", "1"] * n + [")", ">", ">"])

def arrays(n):
    return ["["] * n + ["]"] * n

def dictionaries(n):
    return ["{", "k", "="] * n + ["1"] + ["}"] * n

def types(n):
    return ["tuple", "<"] * n + ["i32"] + [">"] * n

constructs = {
    "affine-sum": (affine_sum, "affine map or set with more than 4096"),
    "affine-negation": (affine_negation, "affine map or set with more than 4096"),
    "affine-set": (affine_set, "affine map or set with more than 4096"),
    "memref-layout": (memref_layout, "affine map or set with more than 4096"),
    "arrays": (arrays, "attribute nested deeper than 1024 levels"),
    "dictionaries": (dictionaries, "attribute nested deeper than 1024 levels"),
    "types": (types, "attribute nested deeper than 1024 levels"),
}
separators = {
    "blank": " ", "tab": "\t", "newline": "\n", "crlf": "\r\n", "nul": "\0",
    "comment": " // ]>)} \" <\n",
}

for name, (make, problem) in constructs.items():
    for separator_name, separator in separators.items():
        for size, limited in ((500, False), (20000, True)):
            case = f"{name}-{separator_name}-{size}"
            path = os.path.join(workdir, case)
            with open(path, "w", newline="") as file:
                file.write(separator.join(make(size)))
            run = subprocess.run([tool, "attr-to-json", "--file", path],
                                 capture_output=True, text=True,
                                 errors="replace")
            if limited:
                good = run.returncode == 1 and problem in run.stderr
            else:
                # Parsed: the attribute either converts or has no JSON form.
                good = run.returncode == 0 or (
                    run.returncode == 1 and "no JSON form" in run.stderr)
            if good:
                print("ok", case)
            else:
                print(f"FAIL {case}: exit {run.returncode}: {run.stderr[:200]!r}")
