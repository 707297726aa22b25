#include "toolkit/io/mofile.h"

#include "toolkit/io/moabstractfileengine.h"
#include "toolkit/io/mofileenginehandler.h"
#include "toolkit/io/moresourcefileengine.h"

#include <windows.h>

namespace {

bool isResourcePath(const MoString &path)
{
    if (!path.startsWith(MoString(L":")))
        return false;
    // The resource engine says why it cannot answer.
    MoResourceFileEngine(path).atEnd();
    return true;
}

} // namespace

MoFile::MoFile(const MoString &path) : m_engine(createFileEngine(path)) {}

MoFile::~MoFile()
{
    delete m_engine;
}

bool MoFile::exists(const MoString &path)
{
    return !isResourcePath(path) && GetFileAttributesW(path.utf16()) != INVALID_FILE_ATTRIBUTES;
}

bool MoFile::remove(const MoString &path)
{
    return !isResourcePath(path) && DeleteFileW(path.utf16());
}

bool MoFile::atEnd() const
{
    return !m_engine || m_engine->atEnd();
}

bool MoFile::open(OpenModeFlag mode)
{
    if (!m_engine || !m_engine->open(mode))
        return false;
    setOpenMode(mode);
    return true;
}

void MoFile::close()
{
    if (m_engine)
        m_engine->close();
    setOpenMode(NotOpen);
}

long long MoFile::bytesAvailable() const
{
    if (!m_engine)
        return 0;
    const long long rest = m_engine->size() - m_engine->pos();
    return rest > 0 ? rest : 0;
}

long long MoFile::pos() const
{
    return m_engine ? m_engine->pos() : 0;
}

bool MoFile::seek(long long position)
{
    return m_engine && m_engine->seek(position);
}

long long MoFile::size() const
{
    return m_engine ? m_engine->size() : 0;
}

long long MoFile::readData(char *buffer, long long max)
{
    return m_engine ? m_engine->read(buffer, max) : 0;
}

long long MoFile::writeData(const char *buffer, long long count)
{
    return m_engine ? m_engine->write(buffer, count) : 0;
}
