#include "setupv2/setup/auraelistmerge.h"

#include "base/cfilelogger.h"
#include "base/cxmldocument.h"
#include "base/fileutils.h"

#include <map>
#include <vector>

namespace {

const wchar_t *const kMusicAttributes[] = {L"file_path", L"file_md5", L"duration",
                                           L"type",      L"user",     L"name"};
const wchar_t *const kEffectAttributes[] = {L"file_path", L"file_md5", L"ico_path", L"ico_md5",
                                            L"tip_path",  L"type",     L"user",     L"name"};
constexpr size_t kMusicCount = sizeof(kMusicAttributes) / sizeof(kMusicAttributes[0]);
constexpr size_t kEffectCount = sizeof(kEffectAttributes) / sizeof(kEffectAttributes[0]);

struct MusicRecord
{
    std::wstring values[kMusicCount];
};

struct EffectRecord
{
    std::wstring values[kEffectCount];
};

// The payload's list as read: music by "file_path" (ordinal; the first of duplicates wins),
// animation and broadcast entries in document order.
struct NewAuraeList
{
    std::map<std::wstring, MusicRecord> music;
    std::vector<EffectRecord> animation;
    std::vector<EffectRecord> broadcast;
};

// Moves to the section, continuing among the root's children after the last section found,
// and enters it. The caller leaves it again.
bool enterSection(CXmlDocument &document, const wchar_t *name)
{
    return document.findElement(name) && document.enterElement();
}

template <size_t N>
void readValues(const CXmlDocument &document, const wchar_t *const (&names)[N],
                std::wstring (&values)[N])
{
    for (size_t i = 0; i < N; ++i)
        values[i] = document.getAttribute(document.currentElement(), names[i]);
}

void readEffects(CXmlDocument &document, const wchar_t *section, std::vector<EffectRecord> &list)
{
    if (!enterSection(document, section))
        return;
    while (document.findElement(L"file")) {
        EffectRecord record;
        readValues(document, kEffectAttributes, record.values);
        list.push_back(record);
    }
    document.leaveElement();
}

bool readNewList(const std::wstring &path, NewAuraeList &list)
{
    CXmlDocument document;
    if (!document.loadFile(path) || !document.findElement(L"aurae")) {
        writeLog(L"TaviSetupCore::_mergeAuraeList, cannot read the new list %s: %s.",
                 path.c_str(), document.result().c_str());
        return false;
    }
    document.enterElement();
    if (enterSection(document, L"music")) {
        while (document.findElement(L"file")) {
            MusicRecord record;
            readValues(document, kMusicAttributes, record.values);
            list.music.emplace(record.values[0], record);
        }
        document.leaveElement();
    }
    readEffects(document, L"animation", list.animation);
    readEffects(document, L"broadcast", list.broadcast);
    return true;
}

void refreshMusic(CXmlDocument &document, const std::map<std::wstring, MusicRecord> &music)
{
    if (!enterSection(document, L"music"))
        return;
    while (document.findElement(L"file")) {
        const unsigned element = document.currentElement();
        const auto found = music.find(document.getAttribute(element, L"file_path"));
        if (found == music.end())
            continue;
        for (size_t i = 1; i < kMusicCount; ++i)
            document.setAttribute(element, kMusicAttributes[i], found->second.values[i]);
    }
    document.leaveElement();
}

void replaceEffects(CXmlDocument &document, const wchar_t *section,
                    const std::vector<EffectRecord> &list)
{
    if (!enterSection(document, section))
        return;
    while (document.findElement(L"file"))
        document.removeElement();
    for (const EffectRecord &record : list) {
        document.addElement(L"file");
        for (size_t i = 0; i < kEffectCount; ++i)
            document.setAttribute(document.currentElement(), kEffectAttributes[i],
                                  record.values[i]);
    }
    document.leaveElement();
}

void updateUserList(const std::wstring &userList, const NewAuraeList &list)
{
    CXmlDocument document;
    if (!document.loadFile(userList)) {
        writeLog(L"TaviSetupCore::_mergeAuraeList, cannot read the user's list %s: %s.",
                 userList.c_str(), document.result().c_str());
        return;
    }
    // Saved, the list would lose its stray bytes (GBK names among them) in entries no
    // one touched: better an outdated list than a damaged one.
    if (!document.loadedLosslessly()) {
        writeLog(L"TaviSetupCore::_mergeAuraeList, the user's list %s is not plain UTF-8, left "
                 L"as it is.",
                 userList.c_str());
        return;
    }
    if (document.findElement(L"aurae")) {
        document.enterElement();
        refreshMusic(document, list.music);
        replaceEffects(document, L"animation", list.animation);
        replaceEffects(document, L"broadcast", list.broadcast);
    }
    if (!document.saveFile(userList))
        writeLog(L"TaviSetupCore::_mergeAuraeList, cannot save %s: %s.", userList.c_str(),
                 document.result().c_str());
}

} // namespace

void mergeAuraeList(const std::wstring &versionDir, const std::wstring &userDataDir)
{
    const std::wstring newRoot = pathJoined(versionDir, L"res\\aurae");
    const std::wstring userRoot = pathJoined(userDataDir, L"aurae");
    const std::wstring newList = pathJoined(newRoot, L"auraelist.xml");
    const std::wstring userList = pathJoined(userRoot, L"auraelist.xml");
    if (newRoot.empty() || userRoot.empty() || newList.empty() || userList.empty()) {
        writeLog(L"TaviSetupCore::_mergeAuraeList, paths too long below %s.", userDataDir.c_str());
        return;
    }

    if (fileExists(userList)) {
        NewAuraeList list;
        if (readNewList(newList, list))
            updateUserList(userList, list);
    } else {
        createDirectoryChain(userRoot);
        copyDirectory(pathJoined(newRoot, L"music"), pathJoined(userRoot, L"music"));
        copyFile(newList, userList);
    }
    copyDirectory(pathJoined(newRoot, L"animation"), pathJoined(userRoot, L"animation"));
    copyDirectory(pathJoined(newRoot, L"animationbroadcast"), pathJoined(userRoot, L"animationbroadcast"));
}
