#pragma once

#include "base/mostring.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/motrackable.h"

class MoColumnPositioner;
class MoGraphicsPixmapItem;
class MoGraphicsSimpleTextItem;
class MoProgressBar;
class MoScrollArea;
class MoTimer;

// The body of the progress window: the status line over the bar while files are deleted,
// the list of deleted paths (two to a line) below, and the finished notice in their place
// at the end. Reports arrive from the bridge's posted messages; between them a timer lets
// the bar creep on.
class TaviProgressPanel : public MoGraphicsItem, public MoTrackable
{
public:
    // The list keeps at most this many lines; the last one then shows the latest pair.
    static constexpr int kMaxLines = 200;
    static constexpr int kTimerInterval = 300;
    static constexpr double kTimerStep = 0.01;
    // The timer alone never fills the bar: only the end of the deletion does.
    static constexpr double kTimerCeiling = 0.99;

    explicit TaviProgressPanel(MoGraphicsItem *parent);
    ~TaviProgressPanel() override;

    // One deleted path with the share of the work done (count / total, may exceed 1).
    void reportProgress(const MoString &path, double fraction);
    // Stops the timer, shows a path still pending and the finished notice, fills the bar.
    void finish();
    bool isFinished() const;

    // A path goes to the pending text; every second one makes a list line of both.
    void addFileLine(const MoString &path);
    // Shows the pending text as a list line (nothing when there is none).
    void appendFileLine();

    MoTimer *timer() const { return m_timer; }
    MoProgressBar *progressBar() const { return m_bar; }
    MoColumnPositioner *fileColumn() const { return m_column; }
    MoScrollArea *fileList() const { return m_list; }
    MoGraphicsSimpleTextItem *statusText() const { return m_status; }
    MoGraphicsSimpleTextItem *finishText() const { return m_finishText; }
    MoGraphicsPixmapItem *finishIcon() const { return m_warning; }

private:
    void onTimer();

    MoTimer *m_timer = nullptr;
    MoScrollArea *m_list = nullptr;
    MoColumnPositioner *m_column = nullptr;
    MoProgressBar *m_bar = nullptr;
    MoGraphicsSimpleTextItem *m_status = nullptr;
    MoGraphicsPixmapItem *m_warning = nullptr;
    MoGraphicsSimpleTextItem *m_finishText = nullptr;
    MoString m_pending;
    int m_pendingCount = 0;
};
