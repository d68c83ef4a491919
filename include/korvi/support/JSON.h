//===- JSON.h - JSON and attribute conversion ---*- C++ -*-===//

#ifndef KORVI_SUPPORT_JSON_H
#define KORVI_SUPPORT_JSON_H

namespace korvi {} // namespace korvi

#endif // KORVI_SUPPORT_JSON_H
