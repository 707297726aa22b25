// Hit tests and small repaints of a scene as it grows: one itemsAt and one repaint of a
// 10 x 10 area over 500, 1,000, 2,000 and 4,000 items, measured side by side in one run,
// with each size's cost against the 500-item scene. The scene is a grid of tiles, each a
// top-level item with a background, an icon and a label, as a long icon view would be.
#include "toolkit/core/mocolor.h"
#include "toolkit/core/mogdiplus.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/moimagepaintengine.h"
#include "toolkit/core/mopainter.h"
#include "toolkit/core/motransform.h"

#include "bench/benchprocess.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kColumns = 50;
constexpr int kTileSize = 20;
constexpr int kItemsPerTile = 4;
constexpr int kRuns = 500;

class FilledItem : public MoGraphicsItem
{
public:
    FilledItem(MoGraphicsItem *parent, const MoRectF &geometry, MoColor color) : MoGraphicsItem(parent), m_color(color)
    {
        setGeometry(geometry);
    }
    void paint(MoPainter *painter, const void *) override { painter->fillRect(boundingRect(), m_color); }

private:
    MoColor m_color;
};

// Tiles in rows of kColumns; every fourth tile a little higher (z) than its neighbours.
void fill(MoGraphicsScene &scene, int items)
{
    for (int tile = 0; tile < items / kItemsPerTile; ++tile) {
        const double x = (tile % kColumns) * kTileSize;
        const double y = (tile / kColumns) * kTileSize;
        auto *background =
            new FilledItem(nullptr, MoRectF(x, y, kTileSize, kTileSize), MoColor(0xE8, 0xEC, 0xF2));
        background->setZValue(tile % 4 == 0 ? 1.0 : 0.0);
        new FilledItem(background, MoRectF(3, 3, 8, 8), MoColor(0x2F, 0x6F, 0xEB));
        new FilledItem(background, MoRectF(3, 13, 14, 4), MoColor(0x33, 0x33, 0x33));
        new FilledItem(background, MoRectF(12, 3, 5, 8), MoColor(0xFF, 0xFF, 0xFF));
        scene.addItem(background);
    }
}

double medianOf(std::vector<double> &times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Figures
{
    int items;
    double itemsAt;
    double repaint;
};

// One scene per size, measured in turns (one call each per round) so that a change in
// the machine's load falls on every size alike; the median of kRuns calls in
// microseconds.
std::vector<Figures> measure(const std::vector<int> &sizes)
{
    const MoPointF point(5 * kTileSize + 5, kTileSize + 5);
    const MoRectF area(point.x(), point.y(), 10, 10);
    std::vector<std::unique_ptr<MoGraphicsScene>> scenes;
    for (int items : sizes) {
        scenes.emplace_back(new MoGraphicsScene);
        fill(*scenes.back(), items);
    }
    MoImagePaintEngine target(MoSize(kColumns * kTileSize, 2 * kTileSize + 10));
    MoPainter painter(&target);
    std::vector<std::vector<double>> itemsAt(sizes.size()), repaint(sizes.size());
    for (int run = 0; run < kRuns; ++run) {
        for (size_t i = 0; i < sizes.size(); ++i) {
            LARGE_INTEGER start = bench::now();
            const int hits = scenes[i]->itemsAt(point, MoGraphicsSceneIndex::IntersectsItemShape,
                                                MoGraphicsSceneIndex::TopmostFirst, MoTransform())
                                 .size();
            itemsAt[i].push_back(bench::seconds(start, bench::now()) * 1e6);
            if (hits != 2)
                std::printf("unexpected hits at %d items: %d\n", sizes[i], hits);
            start = bench::now();
            scenes[i]->render(&painter, nullptr, area);
            repaint[i].push_back(bench::seconds(start, bench::now()) * 1e6);
        }
    }
    std::vector<Figures> figures;
    for (size_t i = 0; i < sizes.size(); ++i)
        figures.push_back({sizes[i], medianOf(itemsAt[i]), medianOf(repaint[i])});
    return figures;
}

} // namespace

int main()
{
    if (!moGdiplusStartup()) {
        std::printf("GDI+ did not start\n");
        return 1;
    }
    const std::vector<Figures> figures = measure({500, 1000, 2000, 4000});
    moGdiplusShutdown();

    std::printf("median of %d calls, sizes in turns; tiles of %d items, %d per row\n", kRuns, kItemsPerTile, kColumns);
    std::printf("%-8s %14s %12s %16s %12s\n", "items", "itemsAt us", "x 500", "10x10 repaint us", "x 500");
    const Figures &base = figures.front();
    for (const Figures &f : figures)
        std::printf("%-8d %14.1f %12.2f %16.1f %12.2f\n", f.items, f.itemsAt, f.itemsAt / base.itemsAt, f.repaint,
                    f.repaint / base.repaint);
    const Figures &last = figures.back();
    std::printf("at %d items: itemsAt + repaint = %.3f ms (goal under 1.6 ms); growth 500 -> %d: "
                "itemsAt %.2fx, repaint %.2fx (goal at most 8x)\n",
                last.items, (last.itemsAt + last.repaint) / 1000.0, last.items, last.itemsAt / base.itemsAt,
                last.repaint / base.repaint);
    return 0;
}
