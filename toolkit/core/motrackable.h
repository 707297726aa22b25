#pragma once

#include <windows.h>

class MoTrackable;

// Shared liveness record of a signal receiver: outlives it while delegates refer to it.
class MoTrackableBlock
{
public:
    explicit MoTrackableBlock(MoTrackable *object) : m_object(object) {}
    MoTrackableBlock(const MoTrackableBlock &) = delete;
    MoTrackableBlock &operator=(const MoTrackableBlock &) = delete;

    MoTrackable *object() const { return m_object; }
    void clear() { m_object = nullptr; }

    void addRef() { InterlockedIncrement(&m_count); }
    // Frees the block with its last reference.
    void release();

private:
    MoTrackable *m_object;
    volatile LONG m_count = 0;
};

// A counted reference to a block (null allowed).
class MoTrackableBlockRef
{
public:
    explicit MoTrackableBlockRef(MoTrackableBlock *block = nullptr) : m_block(block)
    {
        if (m_block)
            m_block->addRef();
    }
    MoTrackableBlockRef(const MoTrackableBlockRef &other) : MoTrackableBlockRef(other.m_block) {}
    ~MoTrackableBlockRef()
    {
        if (m_block)
            m_block->release();
    }
    MoTrackableBlockRef &operator=(const MoTrackableBlockRef &) = delete;

    MoTrackableBlock *block() const { return m_block; }
    // The receiver, or null once it is destroyed (or for a null reference).
    MoTrackable *object() const { return m_block ? m_block->object() : nullptr; }

private:
    MoTrackableBlock *m_block;
};

// Base of every signal receiver: delegates bound to it fall silent when it is destroyed.
class MoTrackable
{
public:
    MoTrackable();
    virtual ~MoTrackable();
    MoTrackable(const MoTrackable &) = delete;
    MoTrackable &operator=(const MoTrackable &) = delete;

    MoTrackableBlock *trackableBlock() const { return m_block.block(); }

private:
    MoTrackableBlockRef m_block;
};
