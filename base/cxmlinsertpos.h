#pragma once

#include <string>

// Where and how CXmlDocument::addElement puts a new element: the range of the document text
// it replaces and the text it writes there.
struct CXmlInsertPos
{
    int flags = 0;
    int offset = 0;
    int replaceLength = 0;
    std::wstring text;
    int elementOffset = 0;  // the new element's "<" within text
    bool opensParent = false; // the parent was written "<P/>" and gets an end tag
};
