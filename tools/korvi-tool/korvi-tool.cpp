//===- korvi-tool.cpp - Command line for the library's value services -----===//
//
// `korvi-tool <subcommand> [arguments]` runs one of the library's value-level
// services (options strings, truth tables, SAT, JSON) on its arguments.
//
//===----------------------------------------------------------------------===//

#include "Commands.h"
#include "korvi/support/Version.h"

#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/Support/InitLLVM.h"
#include "llvm/Support/WithColor.h"
#include "llvm/Support/raw_ostream.h"

using namespace korvi::tool;

namespace {
/// A subcommand: its name, its usage line and its entry point.
struct Subcommand {
  llvm::StringLiteral name;
  llvm::StringLiteral usage;
  int (*run)(llvm::ArrayRef<llvm::StringRef> args);
};

int runVersionCommand(llvm::ArrayRef<llvm::StringRef> args) {
  if (!args.empty())
    return reportUsageError("'version' takes no arguments");
  llvm::outs() << korvi::getKorviVersion() << "\n";
  return 0;
}

/// The subcommands, in the order `--help` lists them.
constexpr Subcommand kSubcommands[] = {
    {"version", "version                 print the version text",
     runVersionCommand},
    {"npn", "npn HEX --inputs N [--outputs M]  print the NPN canonical form",
     runNPNCommand},
    {"isop",
     "isop HEX --inputs N [--pla]  print an irredundant sum of products",
     runISOPCommand},
};

void printHelp(llvm::raw_ostream &os) {
  os << "OVERVIEW: value-level services of the KORVI support library\n\n"
        "USAGE: korvi-tool <subcommand> [arguments]\n"
        "       korvi-tool --version | --help\n\n"
        "SUBCOMMANDS:\n";
  for (const Subcommand &command : kSubcommands)
    os << "  " << command.usage << "\n";
}
} // namespace

int korvi::tool::reportUsageError(const llvm::Twine &message) {
  llvm::errs() << "korvi-tool: " << message << "\n"
               << "Run 'korvi-tool --help' for usage.\n";
  return kUsageErrorExitCode;
}

void korvi::tool::reportError(const llvm::Twine &message) {
  llvm::WithColor::error(llvm::errs(), "korvi-tool") << message << "\n";
}

int main(int argc, char **argv) {
  llvm::InitLLVM initLLVM(argc, argv);
  if (argc < 2)
    return reportUsageError("no subcommand given");

  llvm::StringRef name = argv[1];
  llvm::SmallVector<llvm::StringRef> args(argv + 2, argv + argc);
  if (name == "--version")
    name = "version";
  if (name == "--help" || name == "-h" || name == "help") {
    printHelp(llvm::outs());
    return 0;
  }

  const Subcommand *command =
      llvm::find_if(kSubcommands, [&](const Subcommand &candidate) {
        return candidate.name == name;
      });
  if (command == std::end(kSubcommands))
    return reportUsageError("unknown subcommand '" + name + "'");
  return command->run(args);
}
