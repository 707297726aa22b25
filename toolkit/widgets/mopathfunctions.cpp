#include "toolkit/widgets/mopathfunctions.h"

MoString toForwardSlashes(const MoString &text)
{
    MoString result(text);
    result.replace(MoString(L"\\"), MoString(L"/"));
    return result;
}

int lastSeparatorIndex(const MoString &text, int from)
{
    for (const wchar_t separator : {L'/', L'\\', L':'}) {
        const int index = text.lastIndexOf(separator, from);
        if (index != -1)
            return index;
    }
    return -1;
}

MoString parentPath(const MoString &text)
{
    MoString path(text);
    int separator = lastSeparatorIndex(path);
    while (separator != -1 && separator == path.size() - 1) {
        path = path.left(separator);
        separator = lastSeparatorIndex(path);
    }
    return separator == -1 ? path : path.left(separator);
}

MoString parentDirName(const MoString &text)
{
    const MoString parent = parentPath(text);
    if (parent == text)
        return MoString();
    return parent.mid(lastSeparatorIndex(parent) + 1);
}

MoString trimTrailing(const MoString &text, wchar_t ch)
{
    int end = text.size();
    while (end > 0 && text.at(end - 1) == ch)
        --end;
    return end == text.size() ? text : text.left(end);
}

bool hasParentStep(const MoString &text)
{
    const MoString path = toForwardSlashes(text);
    int start = 0;
    while (start <= path.size()) {
        int end = path.indexOf(L'/', start);
        if (end == -1)
            end = path.size();
        if (end - start == 2 && path.at(start) == L'.' && path.at(start + 1) == L'.')
            return true;
        start = end + 1;
    }
    return false;
}
