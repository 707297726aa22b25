// The progress window's body: the bar, its timer, the list of deleted paths, the end.
#include "setupv2/uninstall/ui/taviprogresspanel.h"
#include "setupv2/uninstall/ui/taviuninstallresources.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/mocolumnpositioner.h"
#include "toolkit/core/moimagecache.h"
#include "toolkit/core/motimer.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"
#include "toolkit/widgets/mographicspixmapitem.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/moprogressbar.h"
#include "toolkit/widgets/moscrollarea.h"

#include <gtest/gtest.h>

#include <string>

namespace {

MoString path(int i)
{
    return MoString::fromStdWString(L"C:\\Program Files\\kelotavi\\3.8.0.4\\file"
                                    + std::to_wstring(i) + L".dll");
}

MoString lines(std::initializer_list<int> indices)
{
    MoString text;
    for (int i : indices) {
        if (!text.isEmpty())
            text += L'\n';
        text += path(i);
    }
    return text;
}

class ProgressPanelTest : public ::testing::Test
{
protected:
    ProgressPanelTest()
    {
        initUninstallResources();
        m_panel = new TaviProgressPanel(nullptr);
        // The body of a 351 x 193 window with content margin 11, below its title bar.
        m_panel->setGeometry(0, 0, 329, 137);
    }
    ~ProgressPanelTest() override
    {
        delete m_panel;
        MoImageCache::instance()->clear();
    }

    double value() const { return m_panel->progressBar()->value(); }
    void tick(int times)
    {
        for (int i = 0; i < times; ++i)
            m_panel->timer()->timeout.emit();
    }
    MoString lineText(int index) const
    {
        return static_cast<MoGraphicsSimpleTextItem *>(
                   m_panel->fileColumn()->childItems().at(index))
            ->text();
    }
    int lineCount() const { return m_panel->fileColumn()->childItems().size(); }

    MoApplication m_application;
    TaviProgressPanel *m_panel = nullptr;
};

} // namespace

TEST_F(ProgressPanelTest, BarFollowsTheReportsAndNeverMovesBack)
{
    EXPECT_EQ(value(), 0.0);
    m_panel->reportProgress(path(1), 50 / 200.0);
    EXPECT_DOUBLE_EQ(value(), 0.25);
    EXPECT_NEAR(m_panel->progressBar()->bar()->width(), 301 * 0.25, 1.0);
    m_panel->reportProgress(path(2), 10 / 200.0);
    EXPECT_DOUBLE_EQ(value(), 0.25);
    // The engine's total is a constant: a large install reports more than the whole.
    m_panel->reportProgress(path(3), 250 / 200.0);
    EXPECT_DOUBLE_EQ(value(), 1.0);
    m_panel->reportProgress(path(4), 0.5);
    EXPECT_DOUBLE_EQ(value(), 1.0);
}

TEST_F(ProgressPanelTest, TimerCreepsOnButNeverFillsTheBar)
{
    EXPECT_TRUE(m_panel->timer()->isActive());
    EXPECT_EQ(m_panel->timer()->interval(), 300);
    m_panel->reportProgress(path(1), 0.25);
    tick(3);
    EXPECT_NEAR(value(), 0.28, 1e-9);
    // A report behind the timer's value changes nothing; one ahead of it moves the bar.
    m_panel->reportProgress(path(2), 0.26);
    EXPECT_NEAR(value(), 0.28, 1e-9);
    m_panel->reportProgress(path(3), 0.5);
    EXPECT_DOUBLE_EQ(value(), 0.5);
    tick(200);
    EXPECT_DOUBLE_EQ(value(), TaviProgressPanel::kTimerCeiling);
    EXPECT_LT(value(), 1.0);
    m_panel->finish();
    EXPECT_FALSE(m_panel->timer()->isActive());
    EXPECT_DOUBLE_EQ(value(), 1.0);
}

TEST_F(ProgressPanelTest, ListShowsPathsInPairsAndAnOddOneAtTheEnd)
{
    m_panel->reportProgress(path(0), 0.005);
    EXPECT_EQ(lineCount(), 0);
    m_panel->reportProgress(path(1), 0.01);
    m_panel->reportProgress(path(2), 0.015);
    ASSERT_EQ(lineCount(), 1);
    EXPECT_EQ(lineText(0), lines({0, 1}));
    // Measured wrapped to the list's width: two paths take at least two lines.
    const MoGraphicsItem *first = m_panel->fileColumn()->childItems().at(0);
    const double oneLine = uninstallFont(MoColor()).boundingRect(path(0)).height();
    EXPECT_GE(first->height(), 2 * oneLine - 1);
    EXPECT_LE(first->width(), m_panel->fileList()->width() - 10);

    m_panel->finish();
    ASSERT_EQ(lineCount(), 2);
    EXPECT_EQ(lineText(1), lines({2}));
    // The second line sits below the first.
    EXPECT_GE(m_panel->fileColumn()->childItems().at(1)->y(), first->y() + first->height());
}

TEST_F(ProgressPanelTest, ListKeepsTwoHundredLinesTheLastShowingTheLatestPair)
{
    for (int i = 0; i < 500; ++i)
        m_panel->reportProgress(path(i), (i + 1) / 200.0);
    ASSERT_EQ(lineCount(), TaviProgressPanel::kMaxLines);
    EXPECT_EQ(lineText(0), lines({0, 1}));
    EXPECT_EQ(lineText(198), lines({396, 397}));
    EXPECT_EQ(lineText(199), lines({498, 499}));
}

TEST_F(ProgressPanelTest, FinishShowsTheNoticeInPlaceOfStatusAndBar)
{
    EXPECT_TRUE(m_panel->statusText()->isVisible());
    EXPECT_TRUE(m_panel->progressBar()->isVisible());
    EXPECT_FALSE(m_panel->finishIcon()->isVisible());
    EXPECT_FALSE(m_panel->isFinished());
    // The bar hangs below the status line, centred, as wide as the design says.
    EXPECT_EQ(m_panel->statusText()->x(), 100);
    EXPECT_EQ(m_panel->statusText()->y(), 32);
    EXPECT_GE(m_panel->progressBar()->y(),
              m_panel->statusText()->y() + m_panel->statusText()->height());
    EXPECT_EQ(m_panel->progressBar()->width(), 301);
    EXPECT_EQ(m_panel->progressBar()->height(), 8);
    EXPECT_NEAR(m_panel->progressBar()->x() + 301 / 2.0, 329 / 2.0, 0.5);

    m_panel->finish();
    EXPECT_TRUE(m_panel->isFinished());
    EXPECT_FALSE(m_panel->statusText()->isVisible());
    EXPECT_FALSE(m_panel->progressBar()->isVisible());
    EXPECT_TRUE(m_panel->finishIcon()->isVisible());
    EXPECT_EQ(m_panel->finishText()->text(), MoString(L"卸载完毕"));
    // The notice sits beside its icon, centred on it.
    const MoGraphicsItem *icon = m_panel->finishIcon();
    EXPECT_EQ(m_panel->finishText()->x(), icon->x() + icon->width() + 16);
    EXPECT_NEAR(m_panel->finishText()->y() + m_panel->finishText()->height() / 2,
                icon->y() + icon->height() / 2, 0.5);
}
