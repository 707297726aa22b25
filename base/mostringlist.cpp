#include "base/mostringlist.h"

MoStringList MoStringList::fromCommandLine(const MoString &text)
{
    MoStringList words;
    splitQuoted(text, MoString(L" \t\n="), L'"', words);
    return words;
}

int MoStringList::indexOf(const MoString &word) const
{
    return MoVector<MoString>::indexOf(word);
}

MoString MoStringList::valueAfter(const MoString &key, const MoString &defaultValue) const
{
    const int i = indexOf(key);
    return i == -1 || i + 1 >= size() ? defaultValue : at(i + 1);
}

void splitQuoted(const MoString &text, const MoString &separators, wchar_t quote,
                 MoStringList &result)
{
    result.clear();
    const int n = text.size();
    int i = 0;
    while (i < n) {
        while (i < n && separators.contains(text.at(i)))
            ++i;
        if (i >= n)
            break;
        if (text.at(i) == quote) {
            const int close = text.indexOf(quote, i + 1);
            if (close != -1) {
                result.append(text.mid(i + 1, close - i - 1));
                i = close + 1;
                continue;
            }
        }
        int end = i;
        while (end < n && !separators.contains(text.at(end)))
            ++end;
        result.append(text.mid(i, end - i));
        i = end + 1;
    }
}
