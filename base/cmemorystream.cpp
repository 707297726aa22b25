#include "base/cmemorystream.h"

#include "base/cfilelogger.h"
#include "base/chandle.h"

#include <cstring>

Microsoft::WRL::ComPtr<IStream> createMemoryStream(const void *data, std::size_t size)
{
    Microsoft::WRL::ComPtr<IStream> stream;
    CGlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, size ? size : 1));
    if (!block) {
        writeLog(L"createMemoryStream, GlobalAlloc of %u bytes fail.", static_cast<unsigned>(size));
        return stream;
    }
    if (size) {
        void *bytes = GlobalLock(block.get());
        std::memcpy(bytes, data, size);
        GlobalUnlock(block.get());
    }
    // TRUE: the stream frees the block with its last reference.
    const HRESULT result = CreateStreamOnHGlobal(block.get(), TRUE, stream.GetAddressOf());
    if (FAILED(result)) {
        writeLog(L"createMemoryStream, CreateStreamOnHGlobal fail, 0x%08x.",
                 static_cast<unsigned>(result));
        stream.Reset();
        return stream;
    }
    block.release();
    // The stream's size is the block's, which may be rounded up.
    ULARGE_INTEGER exact;
    exact.QuadPart = size;
    stream->SetSize(exact);
    return stream;
}
