// A press in a long edit field: the press that puts the cursor at the end of the text and
// every move while selecting find the character under the mouse among the text's prefixes.
// One press (hit test, cursor, caret kept visible) at the end of a field holding 1,000,
// 8,000 and 65,537 characters (a full field), measured side by side in one run, against one
// measurement of the whole text and against a 60 Hz frame.
#include "toolkit/core/moapplication.h"
#include "toolkit/core/modefaultsceneeventhandler.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mokeyevent.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/widgets/mocharformat.h"
#include "toolkit/widgets/mographicsedittext.h"
#include "toolkit/widgets/mosimpleedit.h"
#include "toolkit/widgets/motextdocument.h"

#include "bench/benchprocess.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kPresses = 20;
constexpr double kFrameMs = 1000.0 / 60.0;

double msSince(LARGE_INTEGER start)
{
    return 1000.0 * bench::seconds(start, bench::now());
}

double medianOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Result
{
    int length;
    double pressMs;
    double measureMs;
    int cursor; // after the last press, near the end of the text
};

// The field scrolled to its end, then pressed alternately on its last and on an
// earlier character, so that every press moves the cursor.
Result pressAtTheEnd(MoGraphicsScene &scene, MoSimpleEdit &edit, int length)
{
    const std::wstring text(length, L'm');
    edit.setText(MoString(text.c_str(), length));
    // setText leaves the cursor at the end without scrolling: Home, then End scrolls.
    for (int key : {VK_HOME, VK_END}) {
        MoKeyDownEvent down;
        down.setKeyCode(key);
        scene.sendEvent(&edit, &down);
    }

    const MoTextDocument *document = edit.document();
    const MoString whole = document->toPlainText();
    std::vector<double> measureTimes;
    for (int i = 0; i < kPresses; ++i) {
        const LARGE_INTEGER start = bench::now();
        document->charRunFormat(0)->measure(whole);
        measureTimes.push_back(msSince(start));
    }

    // Scene positions: the edit sits at the scene's origin.
    const int right = static_cast<int>(edit.width()) - 6;
    std::vector<double> pressTimes;
    for (int i = 0; i < kPresses; ++i) {
        const MoPoint at(i % 2 ? right - 30 : right, static_cast<int>(edit.height()) / 2);
        MoMouseDownEvent down;
        down.setButtons(MoMouseEvent::LeftButton);
        down.setScenePos(at);
        MoMouseUpEvent up;
        up.setScenePos(at);
        const LARGE_INTEGER start = bench::now();
        scene.sendEvent(&edit, &down);
        pressTimes.push_back(msSince(start));
        scene.sendEvent(&edit, &up);
    }
    return Result {length, medianOf(pressTimes), medianOf(measureTimes),
                   document->cursor().position()};
}

} // namespace

int main()
{
    MoApplication application;
    MoGraphicsScene scene;
    scene.setEventHandler(new MoDefaultSceneEventHandler(&scene));
    auto *edit = new MoSimpleEdit;
    scene.addItem(edit);
    scene.setFocusItem(edit, MoGraphicsSceneInterface::OtherFocusReason);

    std::vector<Result> results;
    for (int length : {1000, 8000, 65537})
        results.push_back(pressAtTheEnd(scene, *edit, length));
    scene.removeItem(edit);
    delete edit;

    std::printf("press at the end of an edit field (median of %d presses)\n", kPresses);
    std::printf("%-12s %10s %15s %15s %13s %8s\n", "characters", "press ms", "whole text ms",
                "press/measure", "press/frame", "cursor");
    for (const Result &r : results)
        std::printf("%-12d %10.2f %15.2f %15.1f %13.2f %8d\n", r.length, r.pressMs, r.measureMs,
                    r.pressMs / r.measureMs, r.pressMs / kFrameMs, r.cursor);
    std::printf("65,537 against 1,000 characters: press x%.1f, whole-text measurement x%.1f\n",
                results.back().pressMs / results.front().pressMs,
                results.back().measureMs / results.front().measureMs);
    return 0;
}
