#pragma once

#include "base/momap.h"
#include "base/movector.h"
#include "toolkit/core/mocursordata.h"

// The process's cursors: one shared record per shape (kept until exit), the record the
// toolkit believes is shown, and a stack of saved cursors so a hovered widget can show
// its own and give the previous one back. Main thread only.
class MoCursorManager
{
public:
    MoCursorManager();
    ~MoCursorManager();
    MoCursorManager(const MoCursorManager &) = delete;
    MoCursorManager &operator=(const MoCursorManager &) = delete;

    // Null once destroyed at exit.
    static MoCursorManager *instance();

    // The shape's record, made on first use (the cache holds one reference); null for
    // the shapes without a cursor. The caller gets no reference of its own.
    MoCursorData *dataForShape(MoCursorShape shape);
    // Drops one reference; the record is deleted with its last. Null is ignored.
    void release(MoCursorData *data);
    // Makes the record current (null: none) and shows it unless the system already does.
    void setCurrent(MoCursorData *data);
    MoCursorData *current() const { return m_current; }
    void pushCurrent();
    void popCurrent();
    int savedCount() const { return m_saved.size(); }

private:
    MoCursorData *m_current = nullptr;
    MoCursorData *m_default = nullptr;
    MoMap<MoCursorShape, MoCursorData *> m_cache;
    MoVector<MoCursorData *> m_saved;
};
