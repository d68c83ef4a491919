//===- SATSolver.h - CNF encodings and the SAT solver ---*- C++ -*-===//

#ifndef KORVI_SUPPORT_SATSOLVER_H
#define KORVI_SUPPORT_SATSOLVER_H

namespace korvi {} // namespace korvi

#endif // KORVI_SUPPORT_SATSOLVER_H
