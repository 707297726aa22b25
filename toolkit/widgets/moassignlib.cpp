#include "toolkit/widgets/moassignlib.h"

#include "base/moapplicationpath.h"
#include "base/modebug.h"
#include "base/moglobalstatic.h"
#include "base/mourl.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/widgets/mopathfunctions.h"

#include <cwchar>

namespace {

MoGlobalStatic<MoAssignLib> s_assignLib;

// More expansions than any real chain of aliases needs: the rest is a loop.
const int kMaxExpansions = 32;

MoString resolveText(const MoString &text)
{
    if (MoAssignLib *lib = assignLib())
        return lib->resolve(text);
    return trimTrailing(toForwardSlashes(text), L'/');
}

bool isBuildOutputFolder(const MoString &name)
{
    const int kCompared = 5;
    if (name.size() < kCompared)
        return false;
    for (const wchar_t *folder : {L"Win32", L"Debug", L"Release"})
        if (_wcsnicmp(name.utf16(), folder, kCompared) == 0)
            return true;
    return false;
}

MoString fileUrl(const MoString &folder)
{
    const MoString trimmed = trimTrailing(folder, L'/');
    return trimmed.isEmpty() ? MoString() : MoString(L"file:///") + trimmed;
}

} // namespace

// Linked in by name (see CMakeLists.txt), so every program with this library gets the
// aliases in MoUrl and the application object's start-up and exit steps.
extern "C" const int moPathAliasesLinked = [] {
    MoUrl::setPathResolver(&resolveText);
    MoApplication::setPathAliasHooks(&initAssignLib, &clearAssignLib);
    return 1;
}();

MO_IMPLEMENT_CLASS(MoAssignLib, MoRttiObject, moClassId("ASLB"))

MoAssignLib *MoAssignLib::instance()
{
    return s_assignLib.instance();
}

void MoAssignLib::assign(const MoStringPair &alias)
{
    m_aliases.insert(alias.first, alias.second);
}

void MoAssignLib::init()
{
    if (m_initialized)
        return;
    m_initialized = true;
    addFolderAliases();
    addBuiltinAliases();
}

void MoAssignLib::clear()
{
    m_aliases.clear();
    m_initialized = false;
}

void MoAssignLib::addFolderAliases()
{
    const MoString program = MoApplicationPath::instance();
    const MoString home = homeUrl(program);
    if (!home.isEmpty())
        assign(MoStringPair(MoString(L"home"), home));
    const MoString bin = applicationDirUrl(program);
    if (!bin.isEmpty())
        assign(MoStringPair(MoString(L"bin"), bin));
}

void MoAssignLib::addBuiltinAliases()
{
    assign(MoStringPair(MoString(L"root"), applicationDirUrl()));
    assign(MoStringPair(MoString(L"mogui"), MoString(L"dll:///theme/gui")));
}

MoString MoAssignLib::resolve(const MoString &original)
{
    if (!m_initialized)
        init();
    const MoMap<MoString, MoString> &aliases = m_aliases;
    MoString text(original);
    for (int expansions = 0;; ++expansions) {
        const int colon = text.indexOf(L':');
        if (colon < 2)
            break;
        const auto alias = aliases.constFind(text.left(colon));
        if (alias == aliases.constEnd())
            break;
        if (expansions == kMaxExpansions) {
            MoDebug() << "MoAssignLib::resolve, endless alias chain in" << original;
            return MoString();
        }
        const MoString rest = text.mid(colon + 1);
        if (hasParentStep(rest)) {
            MoDebug() << "MoAssignLib::resolve, refused to leave the alias's folder:" << original;
            return MoString();
        }
        MoString expanded = alias->second;
        if (!expanded.isEmpty()) {
            if (!expanded.endsWith(MoString(L":")) && !expanded.endsWith(MoString(L":/")))
                expanded.append(L'/');
            expanded.append(rest);
        }
        text = expanded;
    }
    return trimTrailing(toForwardSlashes(text), L'/');
}

void initAssignLib()
{
    if (MoAssignLib *lib = assignLib())
        lib->init();
}

void clearAssignLib()
{
    if (MoAssignLib *lib = assignLib())
        lib->clear();
}

MoString applicationDirUrl(const MoString &programPath)
{
    return fileUrl(parentPath(toForwardSlashes(programPath)));
}

MoString applicationDirUrl()
{
    return applicationDirUrl(MoApplicationPath::instance());
}

MoString homeUrl(const MoString &programPath)
{
    const MoString path = toForwardSlashes(programPath);
    const MoString folder = parentPath(path);
    return fileUrl(isBuildOutputFolder(parentDirName(path)) ? parentPath(folder) : folder);
}

MoString homeUrl()
{
    return homeUrl(MoApplicationPath::instance());
}
