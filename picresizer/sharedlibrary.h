#pragma once

#include <string>

#ifdef _WIN32
using NativePath = std::wstring;
#else
using NativePath = std::string;
#endif

// One run-time loaded library, unloaded with this object.
class SharedLibrary
{
public:
    SharedLibrary() = default;
    ~SharedLibrary() { unload(); }
    SharedLibrary(const SharedLibrary &) = delete;
    SharedLibrary &operator=(const SharedLibrary &) = delete;

    // Loads fileName from the scaler's own folder, else from the system's search path (on
    // Windows: the application's folder and System32, never the current or PATH folders).
    bool load(const NativePath &fileName);
    bool isLoaded() const { return m_handle != nullptr; }
    void unload();

    // The exported symbol as a function pointer of type Fn; null when it is missing.
    template <class Fn>
    Fn resolve(const char *symbol) const
    {
        return reinterpret_cast<Fn>(address(symbol));
    }

private:
    void *address(const char *symbol) const;

    void *m_handle = nullptr;
};

// The folder of the scaler library itself, with its trailing separator; empty when unknown.
NativePath GetResizerFolder();
// The path itself when it ends in a separator, else the path without its file-name part.
NativePath RemoveFileNamePart(const NativePath &path);
