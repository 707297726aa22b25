#pragma once

#include "base/mostring.h"

// Text operations on '/'-or-'\' paths and URL texts.

// Every '\' becomes '/'.
MoString toForwardSlashes(const MoString &text);
// The last '/' at or before from (-1: the end), else the last '\', else the last ':';
// -1 when there is none.
int lastSeparatorIndex(const MoString &text, int from = -1);
// Drops the last component (and separators that end the text); a text without
// separator stays whole.
MoString parentPath(const MoString &text);
// The component before the last one; empty when there is none.
MoString parentDirName(const MoString &text);
// Removes every trailing occurrence of ch.
MoString trimTrailing(const MoString &text, wchar_t ch);
// True when a '/' or '\' separated component is "..": such a text can climb out of the
// folder it is appended to.
bool hasParentStep(const MoString &text);
