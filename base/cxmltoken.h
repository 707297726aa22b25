#pragma once

// Scanner state over a document text: the current token, the next scan index and, after an
// attribute lookup, the attribute found.
struct CXmlToken
{
    enum Flag : int { QuotedValue = 0x8000 };

    int start = 0;          // current token, end inclusive
    int end = -1;
    int next = 0;           // where the next scan starts
    const wchar_t *text = nullptr;
    int textLength = 0;
    int flags = 0;          // document flags plus QuotedValue
    int attrStart = 0;      // the found attribute's value
    int attrLength = -1;    // -1: the attribute has no value
};
