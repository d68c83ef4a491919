//===- CustomDirectives.h - Custom assembly directives ---*- C++ -*-===//

#ifndef KORVI_SUPPORT_CUSTOMDIRECTIVES_H
#define KORVI_SUPPORT_CUSTOMDIRECTIVES_H

namespace korvi::parsing_util {} // namespace korvi::parsing_util

#endif // KORVI_SUPPORT_CUSTOMDIRECTIVES_H
