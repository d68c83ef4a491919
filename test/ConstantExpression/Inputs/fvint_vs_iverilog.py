#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
"""Checks `korvi-tool fvint` bit for bit against Icarus Verilog.

Generates random constant expressions over random four-valued literals
(widths 1 to 130, signed and unsigned, every operator, fill literals, the
system functions, named parameters, nested), evaluates them all with one
`korvi-tool fvint --file` run per output form and with one `iverilog`/`vvp`
run, and compares the sized literal and the `$display` forms `%b`, `%o`, `%d`
and `%h`, each with and without the `0` flag. The parameters are `localparam`s of
the generated module, typed and untyped, each defined from the ones before
it, and `-D` definitions for korvi-tool. Prints each disagreement and exits
with 1 if there is any.

    fvint_vs_iverilog.py --korvi-tool build/bin/korvi-tool --seed 7 \\
        --count 200000

The generator steers around the places where Icarus Verilog 11 departs from
IEEE 1800-2017; each is described where the generator avoids it, and
KNOWN_DEVIATIONS lists them all with the clause each departs from.
"""

import argparse
import os
import random
import re
import subprocess
import sys
import tempfile

MAX_WIDTH = 130

BINARY_OPERATORS = [
    "+", "-", "*", "/", "%", "**", "&", "|", "^", "^~", "~^", "<<", ">>",
    "<<<", ">>>", "<", "<=", ">", ">=", "==", "!=", "===", "!==", "==?",
    "!=?", "&&", "||",
]
UNARY_OPERATORS = ["+", "-", "~", "!", "&", "~&", "|", "~|", "^", "~^", "^~"]
FILL_LITERALS = ["'0", "'1", "'x", "'z", "'X", "'Z"]
SYSTEM_FUNCTIONS = ["$clog2", "$bits", "$countones", "$countbits", "$onehot",
                    "$onehot0", "$isunknown"]
CONTROL_BITS = FILL_LITERALS + ["1'b0", "1'b1", "1'bx", "1'bz", "2'b1z",
                                "3'd6"]
# Parameter types that both accept; the widths are drawn.
INTEGER_TYPES = ["byte", "shortint", "int", "longint", "integer"]
VECTOR_TYPES = ["", "bit", "logic"]

# Where Icarus Verilog 11 departs from IEEE 1800-2017, and how the generator
# steers around each.
KNOWN_DEVIATIONS = [
    ("5.7.1", "an unsized decimal wider than 32 bits is truncated to 32 bits "
     "(korvi-tool widens it): unsized decimals stay below 2^31"),
    ("5.7.1", "with -gstrict-expr-width an unsized based literal wider than "
     "32 bits is truncated: unsized based literals stay within 32 bits"),
    ("5.7.1, 11.8.2", "an unsized signed based literal is sign-extended from "
     "its digits ('sb1 reads as -1): unsized based literals are unsigned"),
    ("11.4.12", "a concatenation operand built from unsized constants "
     "({5 + 4'd1, 1'b1}) is rejected, and a bare fill literal ({'1}) is "
     "accepted as one bit: concatenation operands hold no unsized constant"),
    ("11.3.2", "a unary operator applied directly to another (!!a) is a "
     "syntax error: every operand is parenthesised"),
    ("11.4.11", "an unknown condition keeps a Z that both branches hold "
     "(1'bx ? 4'bzz01 : 4'bz1z0 gives zxxx): the branches are ORed with "
     "1'sb0, which turns Z into X"),
    ("11.6.1", "without -gstrict-expr-width an expression with an unsized "
     "constant widens so that nothing overflows: the flag is given"),
    ("20.6.2", "$bits gives an unsigned result, not an integer: its result "
     "goes through $signed"),
    ("20.8.1", "$clog2 extends a signed argument by its sign to 32 bits "
     "($clog2(2'sb10) is 32) where the argument \"shall be treated as an "
     "unsigned value\": its argument goes through $unsigned"),
    ("11.4.11", "a conditional with a known condition whose chosen branch "
     "is a parameter or a system function call, or a unary operator of one, "
     "takes that branch's width and signedness: a branch that uses either "
     "is ORed with 1'sb0"),
    ("11.7", "$signed and $unsigned of a parameter, or of a unary "
     "operator of one, keep its signedness: an argument that uses a "
     "parameter is ORed with 1'sb0"),
    ("6.20.2", "a parameter declared unsigned without a range stays signed "
     "when its value is: unsigned comes only with a range"),
    ("6.11", "a signedness after an integer type (int unsigned) is a "
     "syntax error in a localparam: integer types come without one"),
    ("6.20.2", "a parameter of type logic or bit without a range takes the "
     "width of its value instead of one bit, and reg is not accepted as a "
     "parameter type: vector types always have a range"),
    ("21.2.1.3", "%d of a signed 1-bit value gets a field of one "
     "character, too narrow for -1: such fields are compared without their "
     "padding"),
    ("-", "a $display argument that folds to a constant of some thousands "
     "of bits overflows a buffer (draw_vpi_taskfunc_args): concatenations "
     "do not nest"),
]


class Generator:
    def __init__(self, rng):
        self.rng = rng
        # The parameters defined so far, which expressions may use.
        self.names = []

    def parameters(self, count):
        """`count` parameter declarations, each a (type, name, expression)
        whose expression may use the ones before it. The first is a small
        width that later ranges use."""
        rng = self.rng
        declarations = [("", "W", str(rng.randint(1, 70)))]
        self.names = ["W"]
        for i in range(1, count):
            r = rng.random()
            if r < 0.35:
                declared = ""
            elif r < 0.5:
                declared = rng.choice(INTEGER_TYPES)
            elif r < 0.6:
                declared = "signed"
            else:
                # A range from the width parameter or from two bounds,
                # either way round.
                if rng.random() < 0.4:
                    bounds = (rng.choice(["W - 1", "W", "2 * W - 1"]), "0")
                else:
                    bounds = tuple(str(rng.randint(0, 90)) for _ in range(2))
                if rng.random() < 0.2:
                    bounds = bounds[::-1]
                declared = " ".join(part for part in [
                    rng.choice(VECTOR_TYPES),
                    rng.choice(["", "signed", "unsigned"]),
                    "[%s:%s]" % bounds] if part)
            declarations.append((declared, "P%d" % i, self.expression(2)))
            self.names.append("P%d" % i)
        return declarations

    def uses_names(self, expression):
        return any(re.search(r"\b%s\b" % name, expression)
                   for name in self.names)

    def system_call(self, sub):
        rng = self.rng
        function = rng.choice(SYSTEM_FUNCTIONS)
        if function == "$countbits":
            controls = [rng.choice(CONTROL_BITS)
                        for _ in range(rng.randint(1, 3))]
            return "$countbits(%s, %s)" % (sub(), ", ".join(controls))
        if function == "$bits":
            return "$signed($bits(%s))" % sub()
        if function == "$clog2":
            return "$clog2($unsigned(%s))" % sub()
        return "%s(%s)" % (function, sub())

    def width(self):
        r = self.rng.random()
        if r < 0.4:
            return self.rng.randint(1, 8)
        if r < 0.7:
            return self.rng.randint(9, 64)
        return self.rng.randint(65, MAX_WIDTH)

    def digits(self, count, alphabet, unknown_rate):
        rng = self.rng
        out = []
        for i in range(count):
            if rng.random() < unknown_rate:
                out.append(rng.choice("xXzZ?"))
            else:
                out.append(rng.choice(alphabet))
            if i + 1 < count and rng.random() < 0.05:
                out.append("_")
        return "".join(out)

    def based_digits(self, width, base, sized=True):
        rng = self.rng
        unknown_rate = 0 if rng.random() < 0.5 else rng.choice([0.1, 0.3, 1])
        if base == "d":
            if rng.random() < 0.1:
                return rng.choice("xXzZ?")
            return str(rng.randrange(0, 1 << width))
        bits = {"b": 1, "o": 3, "h": 4}[base]
        alphabet = {"b": "01", "o": "01234567",
                    "h": "0123456789abcdefABCDEF"}[base]
        count = -(-width // bits)
        r = rng.random()
        if r < 0.2:
            # Fewer digits than bits: padded by 0, or by a leftmost X or Z.
            count = rng.randint(1, count)
        elif r < 0.25 and sized:
            # More digits than bits: the leftmost ones are dropped.
            count += 1
        return self.digits(count, alphabet, unknown_rate)

    def literal(self, sized_only):
        rng = self.rng
        if self.names and rng.random() < 0.1:
            return rng.choice(self.names)
        if not sized_only and rng.random() < 0.04:
            return rng.choice(FILL_LITERALS)
        r = rng.random()
        if not sized_only and r < 0.15:
            # Unsized decimals below 2^31, positive 32-bit integers: Icarus
            # Verilog truncates those wider than 32 bits, where korvi-tool
            # widens them, as with the based literals below.
            return str(rng.choice([rng.randrange(0, 20),
                                   rng.randrange(0, 1 << 31)]))
        if not sized_only and r < 0.25:
            # Unsized based literals of at most 32 bits: with
            # -gstrict-expr-width Icarus Verilog truncates wider ones to 32
            # bits, where korvi-tool keeps their digits, as 5.7.1 allows ("The
            # number of bits that make up an unsized number ... shall be at
            # least 32"). Never signed:
            # Icarus Verilog sign-extends an unsized signed based literal
            # from its digits ('sb1 reads as -1), where 5.7.1 says "If the
            # size of the unsigned number is smaller than the size specified
            # for the literal constant, the unsigned number shall be padded
            # to the left with zeros" and extension by sign happens only in
            # a signed context (11.8.2).
            base = rng.choice("bohd")
            bits = {"b": 1, "o": 3, "h": 4, "d": 1}[base]
            width = bits * rng.randint(1, 32 // bits)
            return "'" + base + self.based_digits(width, base, sized=False)
        width = self.width()
        base = rng.choice("bohd")
        sign = "s" if rng.random() < 0.4 else ""
        return "%d'%s%s%s" % (width, sign, rng.choice([base, base.upper()]),
                              self.based_digits(width, base))

    def expression(self, depth, sized_only=False):
        """A random expression. With `sized_only` it holds no unsized
        literal: Icarus Verilog rejects concatenation operands built from
        unsized constants ({5 + 4'd1, 1'b1}) as having indefinite width,
        while 11.4.12 forbids only the bare number: "Unsized constant
        numbers shall not be allowed in concatenations"."""
        rng = self.rng
        if depth == 0 or rng.random() < 0.2:
            return self.literal(sized_only)
        sub = lambda: self.expression(depth - 1, sized_only)
        r = rng.random()
        # Every operand is parenthesised: Icarus Verilog rejects a unary
        # operator applied directly to another (!!a, - -a).
        if r < 0.2:
            return "%s(%s)" % (rng.choice(UNARY_OPERATORS), sub())
        if r < 0.7:
            op = rng.choice(BINARY_OPERATORS)
            if op in ("<<", ">>", "<<<", ">>>", "**") and rng.random() < 0.6:
                rhs = str(rng.randrange(0, 140)) if not sized_only else \
                    "8'd%d" % rng.randrange(0, 140)
            else:
                rhs = sub()
            return "(%s) %s (%s)" % (sub(), op, rhs)
        if r < 0.8:
            if rng.random() < 0.5:
                # A known condition picks one branch, Z bits included.
                # Icarus Verilog gives the result the width and signedness
                # of a branch that is a parameter or a system function call,
                # or a unary operator of one, where 11.4.11 sizes the result
                # by both branches: such a branch is ORed with 1'sb0.
                width = self.width()
                cond = "%d'd%d" % (width, rng.randrange(0, 1 << width))
                branches = [sub(), sub()]
                branches = ["%s | 1'sb0" % b
                            if "$" in b or self.uses_names(b) else b
                            for b in branches]
                return "(%s) ? (%s) : (%s)" % (cond, *branches)
            # The condition may be unknown. Icarus Verilog then keeps a Z that
            # both branches hold in the same position (1'bx ? 4'bzz01 :
            # 4'bz1z0 gives zxxx), where 11.4.11 combines the branches "bit
            # by bit using the rules shown in Table 11-20", which gives x for
            # z and z: the branches are ORed with a signed 0 bit, which turns
            # Z into X and changes neither their width nor their sign.
            return "(%s) ? ((%s) | 1'sb0) : ((%s) | 1'sb0)" % (
                sub(), sub(), sub())
        # Concatenations do not nest: Icarus Verilog 11 aborts on a $display
        # argument that folds to a constant of some thousands of bits
        # (draw_vpi_taskfunc_args overflows its buffer).
        if r < 0.94 and sized_only:
            return self.literal(sized_only)
        if r < 0.88:
            parts = [self.expression(depth - 1, True)
                     for _ in range(rng.randint(1, 3))]
            return "{%s}" % ", ".join("(%s)" % p for p in parts)
        if r < 0.94:
            parts = [self.expression(depth - 1, True)
                     for _ in range(rng.randint(1, 2))]
            return "{%d{%s}}" % (rng.randint(1, 3),
                                 ", ".join("(%s)" % p for p in parts))
        if r < 0.97:
            return self.system_call(sub)
        # Icarus Verilog ignores $signed and $unsigned of a parameter, or of
        # a unary operator of one.
        operand = sub()
        if self.uses_names(operand):
            operand = "(%s) | 1'sb0" % operand
        return "%s(%s)" % (rng.choice(["$signed", "$unsigned"]), operand)


# The $display forms compared, each with and without the 0 flag.
DISPLAY_FORMS = ["%b", "%0b", "%o", "%0o", "%d", "%0d", "%h", "%0h"]


def run_korvi_tool(korvi_tool, path, definitions, output_option):
    result = subprocess.run([korvi_tool, "fvint", "--file", path] +
                            output_option + definitions,
                            stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        sys.exit("korvi-tool failed:\n" + result.stderr)
    return result.stdout.splitlines()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--korvi-tool", default="build/bin/korvi-tool")
    parser.add_argument("--iverilog", default="iverilog")
    parser.add_argument("--vvp", default="vvp")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int, default=1000)
    parser.add_argument("--depth", type=int, default=3)
    parser.add_argument("--parameters", type=int, default=8,
                        help="how many localparams the expressions may use")
    parser.add_argument("--work-dir", help="keep the generated files here")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    generator = Generator(rng)
    parameters = generator.parameters(args.parameters)
    expressions = [generator.expression(args.depth) for _ in range(args.count)]
    definitions = []
    for declared, name, value in parameters:
        definitions += ["-D", ("%s %s=%s" % (declared, name, value)).strip()]

    work_dir = args.work_dir or tempfile.mkdtemp(prefix="fvint-iverilog-")
    os.makedirs(work_dir, exist_ok=True)
    expressions_path = os.path.join(work_dir, "expressions.txt")
    with open(expressions_path, "w") as f:
        f.writelines(e + "\n" for e in expressions)
    # Every expression is a $display argument, so it is self-determined, as
    # korvi-tool evaluates a whole expression.
    module_path = os.path.join(work_dir, "expressions.sv")
    with open(module_path, "w") as f:
        f.write("module expressions;\n")
        for declared, name, value in parameters:
            f.write("localparam %s%s = %s;\n"
                    % (declared + " " if declared else "", name, value))
        f.write("initial begin\n")
        conversions = "|".join(DISPLAY_FORMS)
        for e in expressions:
            f.write('  $display("%s", %s);\n'
                    % (conversions, ", ".join([e] * len(DISPLAY_FORMS))))
        f.write("end\nendmodule\n")

    # -gstrict-expr-width: by default Icarus Verilog widens an expression
    # holding an unsized constant so that nothing overflows ('hffffffff + 1
    # comes out 33 bits), against 11.6.1: "the number of bits of the
    # expression ... shall be determined by the operands and the context".
    program = os.path.join(work_dir, "expressions.vvp")
    compiled = subprocess.run(
        [args.iverilog, "-g2012", "-gstrict-expr-width", "-o", program,
         module_path], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
        text=True)
    if compiled.returncode != 0:
        sys.exit("iverilog failed:\n" + compiled.stderr[:4000])
    simulated = subprocess.run([args.vvp, "-n", program],
                               stdout=subprocess.PIPE, text=True, check=True)
    theirs = simulated.stdout.splitlines()

    outputs = [["--radix", "bin"]] + [["--format", form]
                                      for form in DISPLAY_FORMS]
    ours = list(zip(*(run_korvi_tool(args.korvi_tool, expressions_path,
                                     definitions, output)
                      for output in outputs)))
    if len(theirs) != len(expressions) or len(ours) != len(expressions):
        sys.exit("expected %d results, got %d from vvp and %d from korvi-tool"
                 % (len(expressions), len(theirs), len(ours)))

    mismatches = 0
    decimal = DISPLAY_FORMS.index("%d")
    for expression, (literal, *forms), their in zip(expressions, ours,
                                                     theirs):
        # The sized literal's digits are the %b form.
        their_forms = their.split("|")
        if literal.startswith("1'sb"):
            forms[decimal] = forms[decimal].lstrip()
            their_forms[decimal] = their_forms[decimal].lstrip()
        our = "|".join(forms)
        digits = literal.split("b", 1)[1].replace("_", "")
        if our != "|".join(their_forms) or digits != forms[0]:
            mismatches += 1
            if mismatches <= 20:
                print("MISMATCH %s\n  korvi-tool: %s\n  iverilog:   %s"
                      % (expression, our, their))
    print("%d of %d expressions agree (seed %d)"
          % (len(expressions) - mismatches, len(expressions), args.seed))
    return 1 if mismatches else 0


if __name__ == "__main__":
    sys.exit(main())
