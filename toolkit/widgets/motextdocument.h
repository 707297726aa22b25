#pragma once

#include "base/mostring.h"
#include "base/movector.h"
#include "toolkit/core/morttiobject.h"
#include "toolkit/widgets/mochar.h"
#include "toolkit/widgets/modocumentvalidater.h"
#include "toolkit/widgets/motextcursor.h"

class MoCharFormat;
class MoTextFormat;

// The model behind editable text: UTF-16 code units up to a maximum length, runs of
// character formats and of block formats, the insertion point and the selection anchor,
// and listeners that may refuse or watch every single-character change. All editing is
// done one character at a time, so a listener sees each character.
class MoTextDocument : public MoRttiObject
{
    MO_DECLARE_CLASS(MoTextDocument)
    MO_DECLARE_REGISTRAR()

public:
    MoTextDocument();
    ~MoTextDocument() override;

    int length() const { return m_text.size(); }
    // The index must lie in [0, length()).
    MoChar charAt(int index) const { return m_text.at(index); }
    MoString toPlainText() const;
    MoString textRange(int start, int end) const;
    int maximumLength() const { return m_maximumLength; }

    // position -1 appends. False when refused (nothing changed) or when a listener after
    // the change reports a failure (the character stays).
    bool insertChar(MoChar c, int position = -1);
    // False when refused (nothing changed) or reported after the change (it stays removed).
    bool removeChar(int index);
    // Each character is tried; refused ones are skipped. The number inserted.
    int appendText(const MoString &text);
    // position -1 appends; otherwise it advances only past accepted characters.
    int insertText(const MoString &text, int position);
    // Every character is offered for removal, then the text is emptied whatever the
    // listeners answered; both cursors go to 0.
    void clear();

    // Takes ownership; always true. A listener may delete the document: the operation
    // that asked it then ends at once, answering false.
    bool addListener(MoDocumentValidater *listener);

    MoTextCursor &cursor() { return m_cursor; }
    const MoTextCursor &cursor() const { return m_cursor; }
    MoTextCursor &anchor() { return m_anchor; }
    const MoTextCursor &anchor() const { return m_anchor; }

    // Character runs: each covers its start up to the next run's start, the last one up
    // to the end of the text.
    int charRunCount() const { return m_runStarts.size(); }
    int charRunStart(int run) const { return m_runStarts.at(run); }
    int charRunEnd(int run) const;
    MoCharFormat *charRunFormat(int run) const;
    // The last run starting at or before the position; -1 without runs.
    int runIndexAt(int position) const;
    MoTextFormat *textFormat(int index) const { return m_textFormats.value(index, nullptr); }

private:
    bool askListeners(MoDocumentValidater::Operation operation, MoDocumentValidater::Phase phase,
                      MoChar c, int position);
    void normaliseRuns();

    MoVector<MoChar> m_text;
    MoVector<int> m_runStarts;
    MoVector<int> m_runFormats;
    MoVector<MoCharFormat *> m_charFormats;
    MoVector<int> m_blockStarts;
    MoVector<int> m_blockFormats;
    MoVector<MoTextFormat *> m_textFormats;
    MoTextCursor m_cursor;
    MoTextCursor m_anchor;
    int m_maximumLength = 65536;
    MoVector<MoDocumentValidater *> m_listeners;
};
