#pragma once

#include <string>

// One node found by the scanner.
struct CXmlNodeInfo
{
    enum Type : int {
        EndOfText = -2,
        Error = -1,
        EndTag = 0,
        StartTag = 1,
        Text = 2,
        WhiteSpace = 4,
        CData = 8,
        ProcessingInstruction = 16,
        Comment = 32,
        Declaration = 64,
    };
    enum Flag : int { EmptyElement = 0x10000 };

    int type = EndOfText;
    int offset = 0;
    int length = 0;
    int flags = 0;
    std::wstring text;      // tag name of a start tag, or the error message
};
