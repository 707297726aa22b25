#include "base/mourl.h"

#include <atomic>

namespace {

MoString slashesOnly(const MoString &text)
{
    MoString resolved(text);
    resolved.replace(L"\\", L"/");
    return resolved;
}

std::atomic<MoUrl::PathResolver> g_resolver{&slashesOnly};

bool isAsciiLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

} // namespace

MoUrl::MoUrl(const MoString &text)
{
    setUrl(text);
}

MoUrl::MoUrl(const char *text)
{
    setUrl(MoString(text));
}

void MoUrl::setPathResolver(PathResolver resolver)
{
    g_resolver.store(resolver ? resolver : &slashesOnly);
}

MoString MoUrl::resolve(const MoString &text)
{
    return g_resolver.load()(text);
}

void MoUrl::clear()
{
    *this = MoUrl();
}

bool MoUrl::setUrl(const MoString &original)
{
    clear();
    m_empty = false;
    const MoString text = resolve(original);
    const int colon = text.indexOf(L':');
    if (colon == -1 || (colon == 1 && isAsciiLetter(text.at(0)))) {
        m_scheme = L"file";
        m_path = text;
        return true;
    }
    m_scheme = text.left(colon);
    if (text.mid(colon + 1, 2) != L"//")
        return false;

    const int authorityStart = colon + 3;
    const int slash = text.indexOf(L'/', authorityStart);
    MoString authority = slash == -1 ? text.mid(authorityStart)
                                     : text.mid(authorityStart, slash - authorityStart);
    MoString rest = slash == -1 ? MoString() : text.mid(slash + 1);

    const int portColon = authority.lastIndexOf(L':');
    const int at = authority.indexOf(L'@');
    if (portColon != -1 && at != -1 && at < portColon) {
        m_port = authority.mid(portColon + 1);
        authority = authority.left(portColon);
    }
    if (at != -1) {
        m_host = authority.mid(at + 1);
        m_user = authority.left(at);
    } else {
        m_host = authority;
    }

    if (!rest.isEmpty()) {
        const int hash = rest.indexOf(L'#');
        const int question = rest.indexOf(L'?');
        if (question != -1) {
            m_query = rest.mid(question + 1);
            rest = rest.left(question);
        }
        if (hash != -1 && (question == -1 || hash < question)) {
            m_fragment = rest.mid(hash + 1);
            rest = rest.left(hash);
        }
        m_path = rest;
    }
    return true;
}

void MoUrl::formatInto(MoString &text) const
{
    const struct
    {
        const wchar_t *before;
        const MoString &part;
        const wchar_t *after;
    } pieces[] = {{L"", m_scheme, L"://"}, {L"", m_user, L"@"},  {L"", m_host, L""},
                  {L":", m_port, L""},     {L"/", m_path, L""},  {L"#", m_fragment, L""},
                  {L"?", m_query, L""}};
    for (const auto &piece : pieces) {
        if (piece.part.isEmpty())
            continue;
        text.append(piece.before);
        text.append(piece.part);
        text.append(piece.after);
    }
}

MoString MoUrl::toString() const
{
    MoString text;
    formatInto(text);
    return text;
}
