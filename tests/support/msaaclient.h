#pragma once

#include <oleacc.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

// What the tests' Active Accessibility clients share, in the test programs and in the client
// programs of their own: the arguments a client passes, the objects it takes back, and the
// lines it writes for the test to read.

struct ComReleaser
{
    void operator()(IUnknown *object) const { object->Release(); }
};
using AccessiblePtr = std::unique_ptr<IAccessible, ComReleaser>;

VARIANT longVariant(LONG value);
// A null value gives a null BSTR.
VARIANT textVariant(const wchar_t *value);
VARIANT realVariant(double value);
VARIANT referenceVariant(LONG *value);
VARIANT emptyVariant();
// Takes over the object a VARIANT holds as IAccessible (the VARIANT is cleared); null for
// anything else.
AccessiblePtr takeAccessible(VARIANT &v);

std::string utf8(const std::wstring &text);
// "0x........"
std::string hexResult(HRESULT result);
// One line on the standard output, flushed at once.
void say(const std::string &line);
std::vector<std::string> linesOf(const std::string &text);

// A client program's start: the words of its command line after the program's name, at least
// minimum of them (else it says usage and the list is empty).
std::vector<std::wstring> clientArguments(size_t minimum, const char *usage);
// The top-level window of the process and title the first two words name (process 0: any),
// waited for; null, said as "no window", when none came.
HWND clientWindow(const std::vector<std::wstring> &words);
