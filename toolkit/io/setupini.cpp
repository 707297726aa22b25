#include "toolkit/io/setupini.h"

#include "base/ccriticalsection.h"
#include "base/cfilelogger.h"
#include "base/fileutils.h"
#include "toolkit/io/mofile.h"
#include "toolkit/io/motextstream.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

namespace {

// The GUI thread and the install worker both write the file.
CCriticalSection &iniLock()
{
    static CCriticalSection lock;
    return lock;
}

MoString keyPrefix(const std::string &key)
{
    return MoString::fromUtf8((key + "=").c_str());
}

// Every line of the file, an empty line kept as an empty line.
std::vector<MoString> readLines(const std::wstring &iniPath)
{
    std::vector<MoString> lines;
    MoFile file(MoString::fromStdWString(iniPath));
    if (!file.open(MoIODevice::ReadOnly))
        return lines;
    MoTextStream stream(&file);
    while (!stream.atEnd())
        lines.push_back(stream.readLine());
    return lines;
}

std::string readBytes(const std::wstring &iniPath)
{
    MoFile file(MoString::fromStdWString(iniPath));
    if (!file.open(MoIODevice::ReadOnly))
        return {};
    const MoByteArray bytes = file.readAll();
    return std::string(bytes.constData(), bytes.size());
}

} // namespace

std::wstring setupIniPath()
{
    const std::wstring appData = specialFolderPath(CSIDL_APPDATA);
    if (appData.empty())
        return {};
    return appData + L"\\marlo\\kelotavi\\setup.ini";
}

std::string readMacId()
{
    return readMacId(setupIniPath());
}

std::string readMacId(const std::wstring &iniPath)
{
    const MoString prefix = keyPrefix("macId");
    for (const MoString &line : readLines(iniPath))
        if (line.startsWith(prefix)) {
            const MoByteArray id = line.mid(prefix.size()).toUtf8();
            return std::string(id.constData(), id.size());
        }
    return {};
}

bool setIniValue(const std::string &key, const std::string &value)
{
    return setIniValue(setupIniPath(), key, value);
}

bool setIniValue(const std::wstring &iniPath, const std::string &key, const std::string &value)
{
    if (iniPath.empty() || key.empty())
        return false;
    CCriticalSectionLocker locker(iniLock());
    // A file that exists but cannot be read must not be replaced by the new line alone.
    if (fileExists(iniPath) && !MoFile(MoString::fromStdWString(iniPath)).open(MoIODevice::ReadOnly)) {
        writeLog(L"setIniValue, cannot read %s, error %lu.", iniPath.c_str(), GetLastError());
        return false;
    }
    const MoString prefix = keyPrefix(key);
    std::vector<MoString> lines = readLines(iniPath);
    bool found = false;
    for (MoString &line : lines)
        if (line.startsWith(prefix)) {
            line = prefix;
            line.append(MoString::fromUtf8(value.c_str(), static_cast<int>(value.size())));
            found = true;
        }

    std::string content;
    if (found) {
        for (const MoString &line : lines) {
            const MoByteArray bytes = line.toUtf8();
            content.append(bytes.constData(), bytes.size());
            content += "\r\n";
        }
    } else {
        // The file as it is, then the new line; a last line without its end gets one.
        content = readBytes(iniPath);
        if (!content.empty() && content.back() != '\n')
            content += "\r\n";
        content += key + "=" + value + "\r\n";
    }
    return replaceFileContents(iniPath, content) == 0;
}
