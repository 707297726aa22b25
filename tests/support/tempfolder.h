#pragma once

#include <string>

// A fresh folder below the temporary folder, removed with everything in it at the end. Its
// name holds the process id and a counter, so test programs running side by side and the
// cases of one program never share one.
class TempFolder
{
public:
    explicit TempFolder(const std::wstring &name = L"kt");
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    // Without a trailing backslash.
    const std::wstring &path() const { return m_path; }
    // With one, for code that appends file names.
    std::wstring pathWithSlash() const { return m_path + L"\\"; }
    std::wstring operator/(const std::wstring &name) const { return m_path + L"\\" + name; }
    // Removes the folder now, for a test that needs its path free.
    void remove();

private:
    std::wstring m_path;
};
