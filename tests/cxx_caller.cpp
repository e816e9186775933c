// SPDX-License-Identifier: MIT
// The C caller, compiled as C++.
#include "c_caller.c" // NOLINT(bugprone-suspicious-include): the point is to compile it as C++
