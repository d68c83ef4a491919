//===- PrettyPrinter.h - Oppen-style pretty printer ---*- C++ -*-===//

#ifndef KORVI_SUPPORT_PRETTYPRINTER_H
#define KORVI_SUPPORT_PRETTYPRINTER_H

namespace korvi::pretty {} // namespace korvi::pretty

#endif // KORVI_SUPPORT_PRETTYPRINTER_H
