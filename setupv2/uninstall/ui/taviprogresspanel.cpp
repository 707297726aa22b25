#include "setupv2/uninstall/ui/taviprogresspanel.h"

#include "base/cfilelogger.h"
#include "setupv2/common/tavisetupstyle.h"
#include "toolkit/core/moanchors.h"
#include "toolkit/core/mocolumnpositioner.h"
#include "toolkit/core/motimer.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"
#include "toolkit/widgets/mographicspixmapitem.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/moloadimage.h"
#include "toolkit/widgets/moprogressbar.h"
#include "toolkit/widgets/moscrollarea.h"

#include <algorithm>

namespace {

using namespace TaviSetupStyle;

const MoColor kTextColor(51, 51, 51);
const MoColor kListColor(102, 102, 102);
constexpr double kBarWidth = 301;

} // namespace

TaviProgressPanel::TaviProgressPanel(MoGraphicsItem *parent) : MoGraphicsItem(parent)
{
    m_status = text(this, MoString(L"正在卸载KeloTavi......"), 12, kTextColor);
    m_status->anchors()->setLeft(MoAnchorLine(this, MoAnchorLine::Left));
    m_status->anchors()->setTop(MoAnchorLine(this, MoAnchorLine::Top));
    m_status->anchors()->setLeftMargin(100);
    m_status->anchors()->setTopMargin(32);

    const char *const track = "uninstall:installation-progress_bg.png";
    m_bar = new MoProgressBar(this);
    m_bar->background()->setStateImages({track, track, track, track, track});
    m_bar->background()->setMargins(MoMargins(4, 4, 4, 4));
    m_bar->setBarMargins(0, 0, 0, 0);
    m_bar->setBarImage(MoString(L"uninstall:installation-progress.png"));
    // Corners and edges only, drawn 1:1: the pictures are as tall as their two corners.
    m_bar->bar()->setMargins(MoMargins(4, 4, 4, 4));
    m_bar->resize(kBarWidth, loadImage(MoUrl(track)).size().height());
    m_bar->anchors()->setTop(MoAnchorLine(m_status, MoAnchorLine::Bottom));
    m_bar->anchors()->setTopMargin(6);
    m_bar->anchors()->setHorizontalCenter(MoAnchorLine(this, MoAnchorLine::HCenter));
    m_bar->setValue(0);

    auto *icon = new MoGraphicsPixmapItem(this);
    icon->setImage(loadImage(MoUrl("uninstall:warning_icon.png")));
    icon->anchors()->setLeft(MoAnchorLine(this, MoAnchorLine::Left));
    icon->anchors()->setTop(MoAnchorLine(this, MoAnchorLine::Top));
    icon->anchors()->setLeftMargin(100);
    icon->anchors()->setTopMargin(32);
    icon->hide();
    m_warning = icon;
    m_finishText = text(this, MoString(L"卸载完毕"), 12, kTextColor);
    m_finishText->anchors()->setLeft(MoAnchorLine(icon, MoAnchorLine::Right));
    m_finishText->anchors()->setVerticalCenter(MoAnchorLine(icon, MoAnchorLine::VCenter));
    m_finishText->anchors()->setMargins(16);
    m_finishText->hide();

    auto *listFrame = new MoGraphicsMarginsPixmapItem(this);
    listFrame->anchors()->setTop(MoAnchorLine(m_bar, MoAnchorLine::Bottom));
    listFrame->anchors()->setLeft(MoAnchorLine(this, MoAnchorLine::Left));
    listFrame->anchors()->setRight(MoAnchorLine(this, MoAnchorLine::Right));
    listFrame->anchors()->setBottom(MoAnchorLine(this, MoAnchorLine::Bottom));
    listFrame->anchors()->setTopMargin(12);
    listFrame->anchors()->setBottomMargin(48);
    m_list = new MoScrollArea(listFrame);
    m_list->background()->hide();
    m_list->anchors()->setFill(listFrame);
    m_list->anchors()->setLeftMargin(32);
    m_list->anchors()->setRightMargin(22);
    m_column = new MoColumnPositioner();
    m_list->setContentItem(m_column);
    m_list->setScrollBarsHidden(true);

    m_timer = new MoTimer();
    m_timer->timeout.connect(this, &TaviProgressPanel::onTimer);
    m_timer->start(kTimerInterval);
}

TaviProgressPanel::~TaviProgressPanel()
{
    m_timer->stop();
    delete m_timer;
}

void TaviProgressPanel::reportProgress(const MoString &path, double fraction)
{
    addFileLine(path);
    // A report below what the timer already showed leaves the bar where it is; the bar
    // holds values above 1 at its maximum.
    if (fraction > m_bar->value())
        m_bar->setValue(fraction);
}

void TaviProgressPanel::onTimer()
{
    const double value = m_bar->value();
    if (value < kTimerCeiling)
        m_bar->setValue(std::min(value + kTimerStep, kTimerCeiling));
}

void TaviProgressPanel::finish()
{
    writeLog(L"Clean finish, stop timer.");
    m_timer->stop();
    appendFileLine();
    m_status->hide();
    m_bar->hide();
    m_warning->show();
    m_finishText->show();
    m_bar->setValue(1.0);
}

bool TaviProgressPanel::isFinished() const
{
    return m_finishText->isVisible();
}

void TaviProgressPanel::addFileLine(const MoString &path)
{
    ++m_pendingCount;
    if (!m_pending.isEmpty())
        m_pending += L'\n';
    m_pending += path;
    if (m_pendingCount > 1) {
        m_pendingCount = 0;
        appendFileLine();
    }
}

void TaviProgressPanel::appendFileLine()
{
    if (m_pending.isEmpty())
        return;
    const MoVector<MoGraphicsItem *> &lines = m_column->childItems();
    MoGraphicsSimpleTextItem *line = lines.size() < kMaxLines
        ? text(m_column, MoString(), 12, kListColor)
        : static_cast<MoGraphicsSimpleTextItem *>(lines.at(kMaxLines - 1));
    line->setTextAndRect(m_pending, line->font().wrappedSize(m_pending, m_list->width() - 10));
    m_pending.clear();
    // The latest paths stay in sight.
    m_list->scrollVertically(1.0);
}
