#include "toolkit/core/motrackable.h"

void MoTrackableBlock::release()
{
    if (InterlockedDecrement(&m_count) == 0)
        delete this;
}

MoTrackable::MoTrackable() : m_block(new MoTrackableBlock(this))
{
}

MoTrackable::~MoTrackable()
{
    m_block.block()->clear();
}
