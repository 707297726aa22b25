#pragma once

#include <windows.h>

// Receives the response of a CWinInetHttpBase request on the requesting thread.
class IWinInetHttpListener
{
public:
    // false aborts the response.
    virtual bool OnResponseHeader(DWORD contentLength, DWORD statusCode, const wchar_t *header,
                                  DWORD_PTR context) = 0;
    // false aborts the response.
    virtual bool OnResponseData(const BYTE *data, DWORD size, DWORD_PTR context) = 0;
    virtual void OnRequestFinished(bool result, const wchar_t *url, DWORD_PTR context) = 0;

protected:
    ~IWinInetHttpListener() = default;
};
