#include "setupv2/setup/szlzma2lanes_p.h"

#include "base/cfilelogger.h"
#include "base/cthreadbase.h"
#include "setupv2/setup/bytehandover.h"
#include "setupv2/setup/stagingfile.h"

#include <Alloc.h>
#include <Lzma2DecMt.h>

#include <windows.h>

#include <algorithm>
#include <condition_variable>
#include <memory>

namespace SzDecoding {

namespace {

// Free disk left beside the block and the temporary files of parts decoded ahead.
constexpr UInt64 kDiskMargin = UInt64(256) << 20;

// Decodes an LZMA2 stream on its threads; with one, through a dictionary-sized window.
SRes decodeLzma2(const CSzCoderInfo &coder, const Byte *props, PackReader *input, UInt64 outSize,
                 UInt64 largestPart, UInt64 budget, const SzFolderDecoder::Sink &sink)
{
    if (coder.PropsSize != 1)
        return SZ_ERROR_DATA;
    CLzma2DecMtProps settings;
    Lzma2DecMtProps_Init(&settings);
    settings.numThreads = lzma2Threads(largestPart, budget);
    if (settings.numThreads > 1) {
        settings.outBlockMax = static_cast<size_t>(largestPart);
        settings.inBlockMax = static_cast<size_t>(largestPart);
    }
    std::unique_ptr<CLzma2DecMt, void (*)(CLzma2DecMtHandle)> decoder(
        Lzma2DecMt_Create(&g_Alloc, &g_Alloc), Lzma2DecMt_Destroy);
    if (!decoder)
        return SZ_ERROR_MEM;
    PieceWriter writer {{&PieceWriter::write}, &sink, SZ_OK};
    UInt64 inProcessed = 0;
    int threaded = 0;
    const SRes result
        = Lzma2DecMt_Decode(decoder.get(), props[coder.PropsOffset], &settings, &writer.vt,
                            &outSize, 1, input->stream(), &inProcessed, &threaded, nullptr);
    if (writer.result != SZ_OK)
        return writer.result;
    if (result != SZ_OK)
        return result;
    return inProcessed == input->size() ? SZ_OK : SZ_ERROR_DATA;
}

// The parts of one stream, claimed in order by the lanes that decode them; the sink
// takes them in order, each from the lane that claimed it.
class PartSchedule
{
public:
    static constexpr size_t kNone = SIZE_MAX;

    explicit PartSchedule(std::vector<StreamPart> parts)
        : m_parts(std::move(parts)), m_owners(m_parts.size(), kNone)
    {
    }

    size_t size() const { return m_parts.size(); }
    const StreamPart &part(size_t index) const { return m_parts[index]; }

    // The next part for a lane to decode; kNone once all are taken.
    size_t claim(size_t lane)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_next == m_parts.size())
            return kNone;
        m_owners[m_next] = lane;
        m_claimed.notify_all();
        return m_next++;
    }
    // The lane decoding a part, once one has claimed it. Parts are claimed in order and a
    // lane stops claiming only at an error in an earlier part, which the sink meets first.
    size_t owner(size_t index)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_claimed.wait(lock, [&] { return m_owners[index] != kNone; });
        return m_owners[index];
    }

private:
    const std::vector<StreamPart> m_parts;
    std::mutex m_lock;
    std::condition_variable m_claimed;
    std::vector<size_t> m_owners;
    size_t m_next = 0;
};

// Where a lane decodes: a window of its own, as large as the dictionary, or a temporary
// file as large as the largest part, which holds a whole part decoded long before its turn.
class LaneWindow
{
public:
    bool allocate(size_t size) { return m_own.allocate(size); }
    bool stage(const std::wstring &folder, size_t size)
    {
        m_staging = std::make_unique<StagingFile>();
        return m_staging->create(folder, size);
    }
    // The disk holds the file's room before the first part is written to it.
    bool prepare() { return !m_staging || m_staging->reserve(); }

    Byte *bytes() const { return m_staging ? m_staging->data() : m_own.data(); }
    size_t size() const { return m_staging ? m_staging->size() : m_own.size(); }

private:
    ByteBuffer m_own;
    std::unique_ptr<StagingFile> m_staging;
};

// Decodes parts of a coder's pack stream on a thread of its own, ahead of the sink on the
// calling thread, each part the schedule hands it in turn, one after the other in its
// window. The pieces stay in the window until the sink is done with them: the window holds
// the dictionary the coder reads back from and the bytes not yet taken, so the lane runs
// up to a window ahead, with no copy.
class PartLane : public CThreadBase
{
public:
    PartLane(PartSchedule *schedule, size_t index, const CSzCoderInfo &coder, const Byte *props,
             ISeekInStreamPtr input, std::mutex *inputLock, std::unique_ptr<LaneWindow> window)
        : m_schedule(schedule), m_index(index), m_coder(coder), m_props(props), m_input(input),
          m_inputLock(inputLock), m_window(std::move(window)), m_ring(m_window->size())
    {
    }
    ~PartLane() override
    {
        m_ring.cancel();
        stop();
    }

    // Hands the next size bytes to the sink: the lane's next part.
    SRes hand(UInt64 size, const SzFolderDecoder::Sink &sink)
    {
        while (size != 0) {
            SRes result = SZ_OK;
            const size_t available = m_ring.waitForBytes(&result);
            if (available == 0)
                return result != SZ_OK ? result : SZ_ERROR_DATA;
            const size_t at = static_cast<size_t>(m_ring.taken() % m_ring.capacity());
            const size_t length = static_cast<size_t>(
                std::min<UInt64>(std::min(available, m_ring.capacity() - at), size));
            result = sink(m_window->bytes() + at, length);
            if (result != SZ_OK)
                return result;
            m_ring.take(length);
            size -= length;
        }
        return SZ_OK;
    }

private:
    void execute() override
    {
        // A lane that cannot prepare its window claims nothing: the others decode the parts.
        if (!m_window->prepare()) {
            m_ring.end(SZ_OK);
            return;
        }
        SRes result = SZ_OK;
        for (size_t index;
             result == SZ_OK && (index = m_schedule->claim(m_index)) != PartSchedule::kNone;)
            result = decodePart(m_schedule->part(index));
        m_ring.end(result);
    }

    SRes decodePart(const StreamPart &part)
    {
        PackReader input(m_input, m_inputLock, part.position, part.packSize);
        const SharedWindow window {m_window->bytes(), m_window->size(),
                                   static_cast<size_t>(m_ring.filled() % m_ring.capacity())};
        CoderStepper coder(m_coder, m_props, part.unpackSize, &input, &window, part.last);
        SRes result = SZ_OK;
        while (result == SZ_OK && !coder.done()) {
            const size_t room = m_ring.waitForRoom();
            if (room == 0)
                return SZ_ERROR_PROGRESS;
            result = coder.step(room);
            m_ring.add(coder.pieceSize());
        }
        return result;
    }

    PartSchedule *const m_schedule;
    const size_t m_index;
    const CSzCoderInfo &m_coder;
    const Byte *const m_props;
    const ISeekInStreamPtr m_input;
    std::mutex *const m_inputLock;
    const std::unique_ptr<LaneWindow> m_window;
    ByteHandover m_ring;
};

// Room for a whole part, which any lane may have to hold before the part's turn.
UInt64 stagingSlot(const std::vector<StreamPart> &parts)
{
    UInt64 largest = 0;
    for (const StreamPart &part : parts)
        largest = std::max(largest, part.unpackSize);
    return (largest + 3) & ~3ull;
}

} // namespace

unsigned processorCount()
{
    SYSTEM_INFO system;
    GetNativeSystemInfo(&system);
    return std::max<unsigned>(1, system.dwNumberOfProcessors);
}

std::vector<StreamPart> lzma2Parts(ISeekInStreamPtr input, UInt64 position, UInt64 size)
{
    const UInt64 end = position + size;
    std::vector<StreamPart> parts;
    while (position < end) {
        Byte header[6];
        size_t length = static_cast<size_t>(std::min<UInt64>(sizeof header, end - position));
        Int64 offset = static_cast<Int64>(position);
        if (ISeekInStream_Seek(input, &offset, SZ_SEEK_SET) != SZ_OK
            || ISeekInStream_Read(input, header, &length) != SZ_OK || length == 0)
            return {};
        const Byte control = header[0];
        if (control == 0) {
            // The end mark closes the last part and the stream.
            if (parts.empty() || position + 1 != end)
                return {};
            parts.back().packSize += 1;
            parts.back().last = true;
            return parts;
        }
        UInt64 unpacked = 0, packed = 0, headerSize = 0;
        if (control == 1 || control == 2) {
            unpacked = packed = (UInt64(header[1]) << 8 | header[2]) + 1;
            headerSize = 3;
        } else if (control >= 0x80 && length >= 5) {
            unpacked = (UInt64(control & 0x1F) << 16 | UInt64(header[1]) << 8 | header[2]) + 1;
            packed = (UInt64(header[3]) << 8 | header[4]) + 1;
            headerSize = control >= 0xC0 ? 6 : 5;
        } else {
            return {};
        }
        // A dictionary reset starts a part of its own; the stream starts with one.
        if (control == 1 || control >= 0xE0)
            parts.push_back(StreamPart {position, 0, 0, false});
        else if (parts.empty())
            return {};
        parts.back().packSize += headerSize + packed;
        parts.back().unpackSize += unpacked;
        position += headerSize + packed;
    }
    return {};
}

UInt64 largestPartMemory(const std::vector<StreamPart> &parts)
{
    UInt64 largest = 0;
    for (const StreamPart &part : parts)
        largest = std::max(largest, part.unpackSize + part.packSize);
    return largest;
}

unsigned lzma2Threads(UInt64 largestPart, UInt64 budget)
{
    const UInt64 fitting = largestPart == 0 ? 0 : budget / largestPart;
    return static_cast<unsigned>(
        std::max<UInt64>(1, std::min<UInt64>(std::min<UInt64>(processorCount(), fitting), 64)));
}

SRes decodeStream(const CSzCoderInfo &coder, const Byte *props, PackReader *input, UInt64 outSize,
                  UInt64 largestPart, UInt64 budget, const SzFolderDecoder::Sink &sink)
{
    if (coder.MethodID == kLzma2)
        return decodeLzma2(coder, props, input, outSize, largestPart, budget, sink);
    CoderStepper stepper(coder, props, outSize, input);
    while (!stepper.done()) {
        SRes result = stepper.step();
        if (result == SZ_OK)
            result = sink(stepper.piece(), stepper.pieceSize());
        if (result != SZ_OK)
            return result;
    }
    return SZ_OK;
}

std::wstring stagingFolder(const SzFolderDecoder::Limits &limits)
{
    if (!limits.stagingFolder.empty())
        return limits.stagingFolder;
    wchar_t path[MAX_PATH + 1] = L"";
    const DWORD length = GetTempPathW(MAX_PATH + 1, path);
    return length != 0 && length <= MAX_PATH ? std::wstring(path, length) : std::wstring();
}

size_t stagedLanes(const std::vector<StreamPart> &parts, UInt64 blockSize,
                   const SzFolderDecoder::Limits &limits, const std::wstring &folder)
{
    const UInt64 slot = stagingSlot(parts);
    if (parts.size() < 2 || slot == 0 || slot > SIZE_MAX / 2 || folder.empty())
        return 0;
    const UInt64 lanes = std::min<UInt64>(std::min<UInt64>(processorCount(), parts.size()) - 1,
                                          limits.stagingBudget / slot);
    if (lanes == 0)
        return 0;
    ULARGE_INTEGER available = {};
    if (!GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr)) {
        writeLog(L"SzFolderDecoder, no free space known for %s, error %d.", folder.c_str(),
                 static_cast<int>(GetLastError()));
        return 0;
    }
    const UInt64 kept = blockSize + kDiskMargin;
    const UInt64 spare = available.QuadPart > kept ? available.QuadPart - kept : 0;
    return static_cast<size_t>(std::min(lanes, spare / slot));
}

SRes decodeInLanes(std::vector<StreamPart> parts, size_t staged, const std::wstring &folder,
                   const CSzCoderInfo &coder, const Byte *props, ISeekInStreamPtr input,
                   std::mutex *inputLock, const SzFolderDecoder::Sink &sink)
{
    const UInt64 slot = stagingSlot(parts);
    const UInt64 dictionary = coderDictionary(static_cast<UInt32>(coder.MethodID),
                                              props + coder.PropsOffset, coder.PropsSize);
    PartSchedule schedule(std::move(parts));
    std::vector<std::unique_ptr<PartLane>> lanes;
    for (size_t index = 0; index <= staged; ++index) {
        auto window = std::make_unique<LaneWindow>();
        const bool ready = index == 0 ? window->allocate(CoderStepper::windowFor(slot, dictionary))
                                      : window->stage(folder, static_cast<size_t>(slot));
        if (!ready && index == 0)
            return SZ_ERROR_MEM;
        if (!ready)
            break;
        lanes.push_back(std::make_unique<PartLane>(&schedule, index, coder, props, input, inputLock,
                                                   std::move(window)));
        if (!lanes.back()->start()) {
            writeLog(L"SzFolderDecoder, no thread to decode ahead, error %d.",
                     static_cast<int>(GetLastError()));
            if (index == 0)
                return SZ_ERROR_THREAD;
            lanes.pop_back();
            break;
        }
    }
    for (size_t index = 0; index < schedule.size(); ++index) {
        const SRes result
            = lanes[schedule.owner(index)]->hand(schedule.part(index).unpackSize, sink);
        if (result != SZ_OK)
            return result;
    }
    return SZ_OK;
}

} // namespace SzDecoding
