// The built setup program started without a switch, driven as an assistive client drives
// it: its windows found and their buttons pressed through Active Accessibility by their
// accessible names, pictures of the windows taken from the screen and kept in
// <build>/screens/. The interactive install leaves what a silent one leaves.
#include "setupv2/setup/tests/runningkelo.h"
#include "setupv2/setup/tests/setuptestsupport.h"
#include "setupv2/setup/ui/tavisetupmessages.h"
#include "tests/support/accessibleelement.h"
#include "tests/support/helperprocess.h"
#include "tests/support/polling.h"
#include "tests/support/toplevelwindow.h"

#include "tests/support/ui/screenshot.h"

#include <windows.h>
#include <gdiplus.h>
#include <shlobj.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace setuptest;

namespace {

// Window layout: the frame's content starts 11 pixels in (its shadow around it).
constexpr int kMargin = 11;
constexpr uint32_t kAccent = 0x2E9E6A;
constexpr uint32_t kDisabledFill = 0xEEF1EF;
constexpr uint32_t kLicencePanel = 0xFAFCFB;

std::wstring setupProgram()
{
    return buildPath(L"bin\\KeloTaviSetup.exe");
}

std::wstring defaultInstallFolder()
{
    return specialFolderPath(CSIDL_LOCAL_APPDATA) + L"\\marlo\\kelotavi";
}

// The setup program started with the arguments; ended (when still running) at the end.
struct SetupProcess
{
    CProcess process;
    bool started = false;
    DWORD id = 0;

    explicit SetupProcess(const std::wstring &arguments)
        : process(startHelper(setupProgram(), arguments)), started(process.isValid()), id(process.id)
    {
    }
    ~SetupProcess()
    {
        if (started && WaitForSingleObject(process.process.get(), 0) == WAIT_TIMEOUT)
            TerminateProcess(process.process.get(), 99);
    }
    // The exit code, or 999 when the program has not ended within the bound.
    int wait(DWORD ms = 60000)
    {
        DWORD code = 999;
        if (WaitForSingleObject(process.process.get(), ms) == WAIT_OBJECT_0)
            GetExitCodeProcess(process.process.get(), &code);
        return static_cast<int>(code);
    }
};

// The process's window whose accessible tree holds a visible element of that name.
HWND waitForWindowHolding(DWORD processId, const wchar_t *name)
{
    WindowQuery query;
    query.processId = processId;
    query.accept = [name](HWND window) { return AccessibleElement::fromWindow(window).find(name).isValid(); };
    return waitForTopLevelWindow(query);
}

// Presses the window's element of that name as an assistive client does: its default
// action, which the window has handled when this returns.
HRESULT press(HWND window, const wchar_t *name)
{
    const AccessibleElement element = waitForAccessible(window, name);
    if (!element.isValid()) {
        ADD_FAILURE() << "no element " << std::string(name, name + wcslen(name));
        return E_FAIL;
    }
    return element.doDefaultAction();
}

std::wstring valueOf(HWND window, const wchar_t *name)
{
    return waitForAccessible(window, name).value();
}

// The name a reader following the pointer says at a screen point: hit tests followed down
// from the window's object, as AccessibleObjectFromPoint does.
std::wstring nameAtPoint(HWND window, int x, int y)
{
    AccessibleElement current = AccessibleElement::fromWindow(window);
    for (int depth = 0; depth < 32 && current.isValid(); ++depth) {
        const AccessibleElement next = current.hitTest(x, y);
        if (!next.isValid() || next == current)
            break;
        current = next;
    }
    return current.name();
}

// The main window of a setup started without a switch, on the welcome page.
HWND waitForMainWindow(const SetupProcess &setup)
{
    return waitForWindowHolding(setup.id, L"installNowBtn");
}

// The text of the message box the main window shows; "" while it shows none.
std::wstring promptText(HWND window)
{
    return AccessibleElement::fromWindow(window).find(L"msgBoxText").value();
}

// A left click with real mouse messages at the middle of the element's right end.
void clickNearRightEnd(HWND window, const wchar_t *name)
{
    const RECT r = waitForAccessible(window, name).location();
    POINT p = {r.right - 3, (r.top + r.bottom) / 2};
    ScreenToClient(window, &p);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
}

// Typed as the keyboard types it: one character message each.
void type(HWND window, const std::wstring &text)
{
    for (const wchar_t c : text)
        PostMessageW(window, WM_CHAR, c, 1);
}

// Real input, as the keyboard and the mouse give it: it reaches the window through the
// display, the way a user's does.
void sendInputs(std::vector<INPUT> inputs)
{
    EXPECT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
}

INPUT keyInput(WORD key, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// Pressed and let go, with the modifier held meanwhile when one is given.
void pressKey(WORD key, WORD modifier = 0)
{
    std::vector<INPUT> inputs;
    if (modifier)
        inputs.push_back(keyInput(modifier, false));
    inputs.push_back(keyInput(key, false));
    inputs.push_back(keyInput(key, true));
    if (modifier)
        inputs.push_back(keyInput(modifier, true));
    sendInputs(inputs);
}

INPUT mouseInput(POINT screen, DWORD flags, int wheel = 0)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(screen.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    input.mi.dy = MulDiv(screen.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    input.mi.mouseData = static_cast<DWORD>(wheel);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
    return input;
}

// The pointer moved to the middle of the element, then a left click or wheel notches
// (negative: towards the user).
void clickAt(POINT screen)
{
    sendInputs({mouseInput(screen, 0), mouseInput(screen, MOUSEEVENTF_LEFTDOWN), mouseInput(screen, MOUSEEVENTF_LEFTUP)});
}

void wheelAt(POINT screen, int notches)
{
    std::vector<INPUT> inputs = {mouseInput(screen, 0)};
    for (int i = 0; i < std::abs(notches); ++i)
        inputs.push_back(mouseInput(screen, MOUSEEVENTF_WHEEL, notches < 0 ? -WHEEL_DELTA : WHEEL_DELTA));
    sendInputs(inputs);
}

POINT middleOf(const RECT &r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The window on top of the others and given the keyboard, as a click on it would.
bool bringToFront(HWND window)
{
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(window);
    return waitUntil([window] { return GetForegroundWindow() == window; });
}

// Whether the first window lies above the second in the z-order of top-level windows.
bool isAbove(HWND upper, HWND lower)
{
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == upper)
            return true;
        if (w == lower)
            return false;
    }
    return false;
}

ScreenShot capture(HWND window)
{
    // Other tests' windows may share the display: the picture is taken with this one on top.
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RECT r = {};
    GetWindowRect(window, &r);
    return ScreenShot(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The window's picture once it shows what shown() looks for (the window repaints on its own
// time), kept under the name; the last picture when it never does.
ScreenShot captureWhen(HWND window, const char *name, const std::function<bool(const ScreenShot &)> &shown,
                       bool *ok = nullptr)
{
    std::optional<ScreenShot> shot;
    const bool done = waitUntil([&] {
        shot.emplace(capture(window));
        return shown(*shot);
    });
    shot->save(name);
    if (ok)
        *ok = done;
    return std::move(*shot);
}

uint32_t contentPixel(const ScreenShot &shot, int x, int y)
{
    return shot.pixel(x + kMargin, y + kMargin);
}

// Whether the picture's pixel is darker than any background.
bool inkAt(const ScreenShot &shot, int x, int y)
{
    const uint32_t p = shot.pixel(x, y);
    return ((p >> 16) & 0xFF) < 160 && ((p >> 8) & 0xFF) < 160 && (p & 0xFF) < 160;
}

// Pixels of the picture darker than the background in a rectangle of the content.
int inkIn(const ScreenShot &shot, int left, int top, int width, int height)
{
    int ink = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            ink += inkAt(shot, x + kMargin, y + kMargin);
    return ink;
}

// Two CJK characters drawn side by side differ; two missing-glyph boxes are alike.
bool differentGlyphs(const ScreenShot &shot, int left, int top, int size)
{
    int differing = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool a = (shot.pixel(left + x + kMargin, top + y + kMargin) & 0xFF) < 160;
            const bool b = (shot.pixel(left + size + x + kMargin, top + y + kMargin) & 0xFF) < 160;
            differing += a != b;
        }
    return differing > size;
}

std::map<std::wstring, uint64_t> listTree(const std::wstring &root, const std::wstring &relative = L"")
{
    std::map<std::wstring, uint64_t> tree;
    WIN32_FIND_DATAW data;
    const CFindHandle find(FindFirstFileW((root + L"\\" + relative + L"*").c_str(), &data));
    if (!find)
        return tree;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            const auto below = listTree(root, relative + name + L"\\");
            tree.insert(below.begin(), below.end());
            tree[relative + name + L"\\"] = 0;
        } else {
            tree[relative + name] = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        }
    } while (FindNextFileW(find.get(), &data));
    return tree;
}

struct InstallState
{
    std::map<std::wstring, uint64_t> tree;
    std::vector<std::wstring> registry;
    std::vector<std::wstring> links;
};

InstallState installState()
{
    InstallState state;
    state.tree = listTree(defaultInstallFolder());
    for (const wchar_t *name : {L"InstallDir", L"AxFile", L"Version"})
        state.registry.push_back(regString(HKEY_CURRENT_USER, kKeloKey, name));
    state.registry.push_back(regString(HKEY_LOCAL_MACHINE, kUninstallKey, L"UninstallString"));
    const std::wstring programs = specialFolderPath(CSIDL_PROGRAMS) + L"\\KeloTavi\\";
    for (const std::wstring &link : {specialFolderPath(CSIDL_DESKTOPDIRECTORY) + L"\\KeloTavi.lnk",
                                     programs + L"KeloTavi.lnk", programs + L"卸载KeloTavi.lnk"})
        state.links.push_back(readLink(link).target);
    return state;
}

class InteractiveSetupTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_startupEvent.reset(
            CreateEventW(nullptr, TRUE, TRUE, L"DEF_SINGLE_VARIDURO_EVENT_20140227"));
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&s_gdiplus, &input, nullptr);
    }
    static void TearDownTestSuite()
    {
        Gdiplus::GdiplusShutdown(s_gdiplus);
        s_startupEvent.reset();
    }
    void SetUp() override
    {
        CoInitialize(nullptr);
        cleanUp();
    }
    void TearDown() override
    {
        cleanUp();
        CoUninitialize();
    }
    static void cleanUp()
    {
        removeInstallTraces();
        // The programs an install starts from the folder (the statistics tool, the product
        // after "马上体验") may still be ending: a running one's file would stay.
        EXPECT_TRUE(waitForProgramsBelow(defaultInstallFolder()))
            << "a program the setup started runs on";
        deleteDirectoryTree(defaultInstallFolder());
    }

    static CHandle s_startupEvent;
    static ULONG_PTR s_gdiplus;
};
CHandle InteractiveSetupTest::s_startupEvent;
ULONG_PTR InteractiveSetupTest::s_gdiplus = 0;

} // namespace

TEST_F(InteractiveSetupTest, WelcomeFolderInstallFinishLeavesWhatASilentInstallLeaves)
{
    SetupProcess setup(L"");
    ASSERT_TRUE(setup.started);
    // Content coordinates of the main window's buttons, where the pictures are checked.
    const int buttonX = 294;
    const int installY = 438 - 40 - 25;
    const int startY = 438 - 160 - 25;

    // The check window, while the environment check runs (at least its 1000 ms step).
    const HWND check = waitForWindowHolding(setup.id, L"statusText");
    ASSERT_NE(check, nullptr);
    bool shown = false;
    captureWhen(check, "setup-check.png", [](const ScreenShot &shot) {
        return inkIn(shot, 75, 55, 150, 16) > 20 && differentGlyphs(shot, 76, 56, 12);
    }, &shown);
    EXPECT_TRUE(shown) << "the status text, in Chinese characters, not boxes";

    // The main window on the welcome page.
    const HWND main = waitForWindowHolding(setup.id, L"installNowBtn");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(check); })) << "the check window closes";
    captureWhen(main, "setup-welcome.png", [&](const ScreenShot &shot) {
        return closeTo(contentPixel(shot, buttonX, installY + 19), kAccent, 12) && inkIn(shot, 40, 300, 80, 14) > 20
               && differentGlyphs(shot, 48, 301, 12);
    }, &shown);
    EXPECT_TRUE(shown) << "the install button and the licence check box's text";

    // Another client calls in with wrong arguments: it gets the error codes, and the setup
    // goes on.
    const HelperResult misuse = runHelper(besideTest(L"helper_msaaclient.exe"),
                                          std::to_wstring(setup.id) + L" \"Kelo Tavi安装\" invoke installNowBtn");
    EXPECT_EQ(misuse.exitCode, 0u) << misuse.output;
    for (const char *call : {"name-three-arguments 0x8002000e", "location-two-arguments 0x8002000e",
                             "hittest-no-arguments 0x8002000e", "name-text-child 0x80020005",
                             "location-by-value 0x80020005", "hittest-text-point 0x80020005",
                             "action-text-child 0x00000001", "name-right 0x00000000 installNowBtn",
                             "location-right 0x00000000 200x50"})
        EXPECT_NE(misuse.output.find(std::string("\ninvoke ") + call + "\n"), std::string::npos) << call;

    // The licence and back.
    EXPECT_EQ(press(main, L"licenceLink"), S_OK);
    captureWhen(main, "setup-licence.png", [](const ScreenShot &shot) {
        return closeTo(contentPixel(shot, 12, 200), kLicencePanel, 6) && inkIn(shot, 30, 60, 480, 200) > 800;
    }, &shown);
    EXPECT_TRUE(shown) << "the licence text";
    EXPECT_EQ(press(main, L"agreeBtn"), S_OK);
    captureWhen(main, "setup-agreed.png", [&](const ScreenShot &shot) {
        const uint32_t picture = contentPixel(shot, 100, 120);
        return ((picture >> 8) & 0xFF) > ((picture >> 16) & 0xFF) + 30;
    }, &shown);
    EXPECT_TRUE(shown) << "back on the welcome page, with its picture";

    // Unticked, the install button looks disabled and does nothing.
    EXPECT_EQ(press(main, L"readBtn"), S_OK);
    captureWhen(main, "setup-unticked.png", [&](const ScreenShot &shot) {
        return closeTo(contentPixel(shot, buttonX, installY + 19), kDisabledFill, 12);
    }, &shown);
    EXPECT_TRUE(shown) << "the disabled install button";
    EXPECT_EQ(press(main, L"installNowBtn"), S_FALSE) << "it refuses, as it does the mouse";
    EXPECT_TRUE(AccessibleElement::fromWindow(main).find(L"installNowBtn").isValid()) << "still the welcome page";
    EXPECT_FALSE(AccessibleElement::fromWindow(main).find(L"progressBar").isValid());
    EXPECT_FALSE(pathExists(defaultInstallFolder() + L"\\Launcher.xml"));
    EXPECT_EQ(press(main, L"readBtn"), S_OK);

    // Install: the progress page, held there while the companion program runs from the
    // folder and its prompt waits for an answer; then the finish page.
    RunningKelo kelo(defaultInstallFolder() + L"\\", false);
    ASSERT_TRUE(kelo.isReady());
    EXPECT_EQ(press(main, L"installNowBtn"), S_OK);
    EXPECT_TRUE(waitUntil([&] { return !promptText(main).empty(); }))
        << "the running-program prompt";
    EXPECT_EQ(valueOf(main, L"progressText"), L"正在准备安装...");
    RECT frame = {};
    GetWindowRect(main, &frame);
    const RECT bar = waitForAccessible(main, L"progressBar").location();
    const RECT text = waitForAccessible(main, L"progressText").location();
    ASSERT_GT(bar.right - bar.left, 100);
    const int barY = (bar.top + bar.bottom) / 2;
    // The empty track along the bar, nothing of it filled, and the text above it.
    const auto progressShown = [&](const ScreenShot &shot) {
        const auto at = [&](int x, int y) { return shot.pixel(x - frame.left, y - frame.top); };
        const uint32_t track = at(bar.left + 10, barY);
        for (int x = bar.left + 10; x < bar.right - 10; x += 4)
            if (!closeTo(at(x, barY), track, 6) || closeTo(at(x, barY), kAccent, 40))
                return false;
        int ink = 0;
        for (int y = text.top; y < text.bottom; ++y)
            for (int x = text.left; x < text.right; ++x)
                ink += inkAt(shot, x - frame.left, y - frame.top);
        return !closeTo(track, at(bar.left + 10, bar.top - 4), 6) && ink > 30;
    };
    captureWhen(main, "setup-installing.png", progressShown, &shown);
    EXPECT_TRUE(shown) << "the progress page: the empty bar and its text";
    EXPECT_FALSE(pathExists(defaultInstallFolder() + L"\\Launcher.xml"));
    EXPECT_TRUE(succeededOrServerEnded(press(main, L"msgBoxOkBtn")));
    ASSERT_TRUE(kelo.process().waitEnd());
    ASSERT_TRUE(waitUntil([] { return pathExists(defaultInstallFolder() + L"\\Launcher.xml"); }));
    ASSERT_TRUE(waitForAccessible(main, L"startNowBtn").isValid()) << "the finish page";
    captureWhen(main, "setup-finish.png", [&](const ScreenShot &shot) {
        return closeTo(contentPixel(shot, buttonX, startY + 19), kAccent, 12);
    }, &shown);
    EXPECT_TRUE(shown) << "the start button of the finish page";

    // "马上体验" starts the product with "-reg" and ends the setup with 0.
    EXPECT_TRUE(succeededOrServerEnded(press(main, L"startNowBtn")));
    EXPECT_EQ(setup.wait(), 0);
    EXPECT_NE(waitForStandIn(L"KeloTavi.exe", L"CommandLine").find(L"-reg"), std::wstring::npos);
    InstallState interactive = installState();
    ASSERT_FALSE(interactive.tree.empty());
    // The environment check of an interactive run leaves its copy of the filter in the
    // proposed folder (a silent run makes none); the install record lists it too.
    EXPECT_TRUE(interactive.tree.erase(L"Check\\KeloVirtualCam.ax"));
    for (auto it = interactive.tree.begin(); it != interactive.tree.end();)
        it = it->first.rfind(L"Check\\", 0) == 0 ? interactive.tree.erase(it) : std::next(it);

    // A silent install into the same folder leaves the same.
    cleanUp();
    SetupProcess silent(L"-silence");
    ASSERT_TRUE(silent.started);
    ASSERT_EQ(silent.wait(), 0);
    InstallState quiet = installState();
    interactive.tree.erase(L"InstallRecord.txt");
    EXPECT_TRUE(quiet.tree.erase(L"InstallRecord.txt"));
    EXPECT_EQ(interactive.tree, quiet.tree);
    EXPECT_EQ(interactive.registry, quiet.registry);
    EXPECT_EQ(interactive.links, quiet.links);
}

TEST_F(InteractiveSetupTest, SecondSetupWhileOneRunsSaysSo)
{
    SetupProcess first(L"");
    ASSERT_TRUE(first.started);
    const HWND firstMain = waitForWindowHolding(first.id, L"installNowBtn");
    ASSERT_NE(firstMain, nullptr);
    SetupProcess second(L"");
    ASSERT_TRUE(second.started);
    const HWND check = waitForWindowHolding(second.id, L"statusText");
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(waitUntil([&] { return valueOf(check, L"statusText") == L"KeloTavi安装程序已经在运行。"; }));
    EXPECT_EQ(waitForAccessible(check, L"cancelBtn").value(), L"确定");
    // The confirm-coloured "确定" button replaces the grey cancel button.
    bool shown = false;
    captureWhen(check, "setup-already-running.png", [](const ScreenShot &shot) {
        return closeTo(contentPixel(shot, 329 - 58 - 38, 34 + 90 + 4), kAccent, 12);
    }, &shown);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(succeededOrServerEnded(press(check, L"cancelBtn")));
    EXPECT_EQ(second.wait(), 0);
    EXPECT_TRUE(succeededOrServerEnded(press(firstMain, L"closeBtn")));
    EXPECT_EQ(first.wait(), 0);
    EXPECT_FALSE(pathExists(defaultInstallFolder() + L"\\Launcher.xml"));
}

TEST_F(InteractiveSetupTest, OtherCaseOfTheSwitchTakesTheInteractiveRoad)
{
    TempFolder install(L"kt setup interactive");
    install.remove();
    SetupProcess setup(L"-Silence \"" + install.path() + L"\"");
    ASSERT_TRUE(setup.started);
    const HWND main = waitForWindowHolding(setup.id, L"installNowBtn");
    ASSERT_NE(main, nullptr);
    // The welcome page's close button ends the setup at once, with 0.
    EXPECT_TRUE(succeededOrServerEnded(press(main, L"closeBtn")));
    EXPECT_EQ(setup.wait(), 0);
    EXPECT_FALSE(pathExists(install.path()));
    EXPECT_FALSE(pathExists(defaultInstallFolder() + L"\\Launcher.xml"));
    EXPECT_FALSE(regKeyExists(HKEY_CURRENT_USER, kKeloKey));
    EXPECT_FALSE(regKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
}

// The companion program runs from the install folder: the install waits on the prompt.
// "继续" asks the program to quit and the install goes on; the prompt's close button
// stops the install and ends the setup, the program left running.
TEST_F(InteractiveSetupTest, RunningProgramPromptForcesTheQuitOrStops)
{
    struct Case
    {
        const char *name;
        const wchar_t *button;
        bool installs;
    };
    const Case cases[] = {{"继续", L"msgBoxOkBtn", true}, {"close", L"msgBoxCloseBtn", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        cleanUp();
        RunningKelo kelo(defaultInstallFolder() + L"\\", false);
        ASSERT_TRUE(kelo.isReady());
        SetupProcess setup(L"");
        ASSERT_TRUE(setup.started);
        const HWND main = waitForMainWindow(setup);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(press(main, L"installNowBtn"), S_OK);
        EXPECT_TRUE(waitUntil([&] {
            return promptText(main) == L"检测到KeloTavi正在运行，[继续]将关闭KeloTavi，\n[取消]退出安装。";
        })) << narrow(promptText(main));
        EXPECT_EQ(valueOf(main, L"msgBoxOkBtn"), L"继续");
        EXPECT_TRUE(AccessibleElement::fromWindow(main).find(L"progressBar").isValid()) << "the progress page";
        if (c.installs) {
            bool shown = false;
            captureWhen(main, "setup-program-running.png", [&](const ScreenShot &shot) {
                // Dark text on the prompt's white panel, over the green page.
                return closeTo(contentPixel(shot, 135, 250), 0xFFFFFF, 6) && inkIn(shot, 182, 202, 260, 30) > 100;
            }, &shown);
            EXPECT_TRUE(shown) << "the prompt's text";
        }
        EXPECT_TRUE(kelo.process().isRunning()) << "nothing is ended before the user says so";
        EXPECT_FALSE(pathExists(defaultInstallFolder() + L"\\Launcher.xml"));

        EXPECT_TRUE(succeededOrServerEnded(press(main, c.button)));
        if (c.installs) {
            ASSERT_TRUE(kelo.process().waitEnd());
            EXPECT_EQ(kelo.process().exitCode(), 601u) << "it quit on the request";
            ASSERT_TRUE(waitForAccessible(main, L"startNowBtn").isValid()) << "the finish page";
            EXPECT_TRUE(pathExists(defaultInstallFolder() + L"\\Launcher.xml"));
            EXPECT_TRUE(succeededOrServerEnded(press(main, L"closeBtn")));
            EXPECT_EQ(setup.wait(), 0);
        } else {
            EXPECT_EQ(setup.wait(), 0) << "the setup ends as a quit ends it";
            EXPECT_TRUE(kelo.process().isRunning());
            EXPECT_FALSE(pathExists(defaultInstallFolder() + L"\\Launcher.xml"));
            EXPECT_FALSE(regKeyExists(HKEY_CURRENT_USER, kKeloKey));
            EXPECT_FALSE(regKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
        }
    }
}

// A folder the user types that the install refuses: the prompt, still the welcome page,
// nothing written; the prompt's button closes it.
TEST_F(InteractiveSetupTest, RefusedTypedFolderShowsThePromptAndWritesNothing)
{
    TempFolder scratch(L"kt setup typed");
    const std::wstring typed = scratch.path() + L"\\new|folder";
    SetupProcess setup(L"");
    ASSERT_TRUE(setup.started);
    const HWND main = waitForMainWindow(setup);
    ASSERT_NE(main, nullptr);
    const size_t proposed = valueOf(main, L"installPathEdit").size();
    ASSERT_GT(proposed, 0u);
    clickNearRightEnd(main, L"installPathEdit");
    type(main, std::wstring(proposed, L'\b') + typed);
    EXPECT_TRUE(waitUntil([&] { return valueOf(main, L"installPathEdit") == typed; }))
        << narrow(valueOf(main, L"installPathEdit"));

    EXPECT_EQ(press(main, L"installNowBtn"), S_OK);
    EXPECT_TRUE(waitUntil([&] { return promptText(main) == L"安装路径非法"; })) << narrow(promptText(main));
    EXPECT_EQ(valueOf(main, L"msgBoxCancelBtn"), L"确定");
    EXPECT_TRUE(AccessibleElement::fromWindow(main).find(L"installNowBtn").isValid()) << "still the welcome page";
    EXPECT_FALSE(AccessibleElement::fromWindow(main).find(L"progressBar").isValid());
    EXPECT_TRUE(SUCCEEDED(press(main, L"msgBoxCancelBtn")));
    EXPECT_TRUE(waitUntil([&] { return promptText(main).empty(); })) << "the prompt closes";

    EXPECT_TRUE(succeededOrServerEnded(press(main, L"closeBtn")));
    EXPECT_EQ(setup.wait(), 0);
    EXPECT_EQ(listTree(scratch.path()).size(), 0u);
    EXPECT_FALSE(pathExists(defaultInstallFolder() + L"\\Launcher.xml"));
    EXPECT_FALSE(regKeyExists(HKEY_CURRENT_USER, kKeloKey));
    EXPECT_FALSE(regKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
}

// The system's close command (window menu, task bar, window manager) asks on the welcome
// page only; it is sent, so the window has handled it when the call returns. On the finish
// page the pointer over "安装完成" finds that text, not the page's frame.
TEST_F(InteractiveSetupTest, CloseCommandAsksOnlyOnTheWelcomePage)
{
    SetupProcess setup(L"");
    ASSERT_TRUE(setup.started);
    const HWND main = waitForMainWindow(setup);
    ASSERT_NE(main, nullptr);
    SendMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(promptText(main), L"确定要退出安装吗？");
    EXPECT_EQ(valueOf(main, L"msgBoxCancelBtn"), L"取消");
    EXPECT_TRUE(SUCCEEDED(press(main, L"msgBoxCancelBtn")));
    EXPECT_TRUE(waitUntil([&] { return promptText(main).empty(); })) << "the question closes";

    EXPECT_EQ(press(main, L"installNowBtn"), S_OK);
    ASSERT_TRUE(waitForAccessible(main, L"startNowBtn").isValid()) << "the finish page";
    const POINT done = middleOf(waitForAccessible(main, L"finishText").location());
    EXPECT_EQ(nameAtPoint(main, done.x, done.y), L"finishText") << "安装完成 under the pointer";
    SendMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(promptText(main), L"") << "no question on the finish page";
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_TRUE(succeededOrServerEnded(press(main, L"closeBtn")));
    EXPECT_EQ(setup.wait(), 0);
}

// A reader that keeps the install button's object and presses it twice (Enter pressed
// twice): the second press finds the button gone with the welcome page and does nothing.
// The finish page comes when the files are in, and the setup then waits for the user.
TEST_F(InteractiveSetupTest, ASecondPressOnTheGoneInstallButtonDoesNothing)
{
    // The companion program running holds the install on the progress page, on its prompt.
    RunningKelo kelo(defaultInstallFolder() + L"\\", false);
    ASSERT_TRUE(kelo.isReady());
    SetupProcess setup(L"");
    ASSERT_TRUE(setup.started);
    const HWND main = waitForMainWindow(setup);
    ASSERT_NE(main, nullptr);
    const AccessibleElement install = waitForAccessible(main, L"installNowBtn");
    ASSERT_TRUE(install.isValid());
    EXPECT_EQ(install.doDefaultAction(), S_OK);
    EXPECT_EQ(install.doDefaultAction(), S_FALSE);
    EXPECT_TRUE(install.state() & STATE_SYSTEM_INVISIBLE);
    EXPECT_TRUE(waitUntil([&] {
        return promptText(main) == L"检测到KeloTavi正在运行，[继续]将关闭KeloTavi，\n[取消]退出安装。";
    })) << narrow(promptText(main));
    EXPECT_TRUE(AccessibleElement::fromWindow(main).find(L"progressBar").isValid()) << "still the progress page";
    EXPECT_FALSE(AccessibleElement::fromWindow(main).find(L"startNowBtn").isValid());

    EXPECT_TRUE(succeededOrServerEnded(press(main, L"msgBoxOkBtn")));
    ASSERT_TRUE(kelo.process().waitEnd());
    ASSERT_TRUE(waitForAccessible(main, L"startNowBtn").isValid()) << "the finish page, shown";
    EXPECT_TRUE(pathExists(defaultInstallFolder() + L"\\Launcher.xml"));
    EXPECT_EQ(WaitForSingleObject(setup.process.process.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the setup waits for the user on the finish page";
    EXPECT_TRUE(succeededOrServerEnded(press(main, L"closeBtn")));
    EXPECT_EQ(setup.wait(), 0);
}

// While the quit question is up, the install button and the folder behind it are
// unavailable to a reader as they are to the mouse: the button is not pressed, the folder not
// written, and the pointer over the question finds the question's own parts. Answering "确定"
// ends the setup with nothing installed.
TEST_F(InteractiveSetupTest, TheQuitQuestionKeepsAReaderFromTheInstallButton)
{
    SetupProcess setup(L"");
    ASSERT_TRUE(setup.started);
    const HWND main = waitForMainWindow(setup);
    ASSERT_NE(main, nullptr);
    const AccessibleElement install = waitForAccessible(main, L"installNowBtn");
    const AccessibleElement folder = waitForAccessible(main, L"installPathEdit");
    ASSERT_TRUE(install.isValid());
    ASSERT_TRUE(folder.isValid());
    const std::wstring proposed = folder.value();
    EXPECT_FALSE(install.state() & STATE_SYSTEM_UNAVAILABLE);
    SendMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_EQ(promptText(main), L"确定要退出安装吗？");
    EXPECT_TRUE(install.state() & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ(install.doDefaultAction(), S_FALSE);
    EXPECT_TRUE(folder.state() & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ(folder.setValue(L"C:\\written behind the question"), E_ACCESSDENIED);
    EXPECT_EQ(folder.value(), proposed);
    for (const wchar_t *name : {L"msgBoxOkBtn", L"msgBoxCancelBtn", L"msgBoxText"}) {
        const POINT p = middleOf(waitForAccessible(main, name).location());
        EXPECT_EQ(nameAtPoint(main, p.x, p.y), name);
    }
    EXPECT_FALSE(AccessibleElement::fromWindow(main).find(L"progressBar").isValid()) << "nothing started";

    EXPECT_TRUE(succeededOrServerEnded(press(main, L"msgBoxOkBtn")));
    EXPECT_EQ(setup.wait(), 0);
    EXPECT_FALSE(pathExists(defaultInstallFolder() + L"\\Launcher.xml"));
    EXPECT_FALSE(regKeyExists(HKEY_CURRENT_USER, kKeloKey));
    EXPECT_FALSE(regKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
}

// The licence check box says whether it is ticked; unticked, the install button says it is
// unavailable and the pointer over it finds the button, not what blocks it.
TEST_F(InteractiveSetupTest, AReaderHearsTheLicenceTickAndTheBlockedButton)
{
    SetupProcess setup(L"");
    ASSERT_TRUE(setup.started);
    const HWND main = waitForMainWindow(setup);
    ASSERT_NE(main, nullptr);
    const AccessibleElement read = waitForAccessible(main, L"readBtn");
    const AccessibleElement install = waitForAccessible(main, L"installNowBtn");
    ASSERT_TRUE(read.isValid());
    ASSERT_TRUE(install.isValid());
    EXPECT_EQ(read.role(), ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_TRUE(read.state() & STATE_SYSTEM_CHECKED);
    const std::wstring ticked = read.value();
    EXPECT_EQ(ticked.rfind(L"$Checked", 0), 0u) << narrow(ticked);
    EXPECT_NE(ticked.find(L"我已阅读并同意"), std::wstring::npos) << narrow(ticked);
    const RECT r = install.location();
    const int x = (r.left + r.right) / 2;
    const int y = (r.top + r.bottom) / 2;
    EXPECT_EQ(nameAtPoint(main, x, y), L"installNowBtn");
    // The licence line answers as its link wherever the pointer is on the text drawn for it.
    const RECT line = waitForAccessible(main, L"licenceLabel").location();
    ASSERT_LT(line.left, line.right);
    const LONG lineY = (line.top + line.bottom) / 2;
    for (const LONG lineX : {line.left + 1, (line.left + line.right) / 2, line.right - 2})
        EXPECT_EQ(nameAtPoint(main, lineX, lineY), L"licenceLink") << lineX - line.left << " in";

    EXPECT_EQ(read.doDefaultAction(), S_OK);
    EXPECT_FALSE(read.state() & STATE_SYSTEM_CHECKED);
    EXPECT_EQ(read.value().rfind(L"Unchecked", 0), 0u) << narrow(read.value());
    EXPECT_TRUE(install.state() & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ(install.doDefaultAction(), S_FALSE);
    EXPECT_EQ(nameAtPoint(main, x, y), L"installNowBtn") << "the blocker over it is not in the tree";

    EXPECT_EQ(read.doDefaultAction(), S_OK);
    EXPECT_TRUE(read.state() & STATE_SYSTEM_CHECKED);
    EXPECT_FALSE(install.state() & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_TRUE(succeededOrServerEnded(press(main, L"closeBtn")));
    EXPECT_EQ(setup.wait(), 0);
}

// Another program closes the window without its menu ("End task", the task bar): the
// window takes that as its close command. The welcome page asks, once however often it is
// told; the installing page goes on; on the finish page, the files in, it ends the setup as
// the enabled close button does, and the install is whole and recorded at the end.
TEST_F(InteractiveSetupTest, CloseMessageFromAnotherProgramIsTheCloseCommand)
{
    RunningKelo kelo(defaultInstallFolder() + L"\\", false);
    ASSERT_TRUE(kelo.isReady());
    SetupProcess setup(L"");
    ASSERT_TRUE(setup.started);
    const HWND main = waitForMainWindow(setup);
    ASSERT_NE(main, nullptr);
    // Sent, not posted: the window has handled each when the call returns.
    const auto closeMessage = [main] {
        DWORD_PTR answer = 0;
        return SendMessageTimeoutW(main, WM_CLOSE, 0, 0, SMTO_NORMAL, kOutcomeTimeoutMs, &answer)
            != 0;
    };

    EXPECT_TRUE(closeMessage());
    EXPECT_TRUE(closeMessage());
    ASSERT_TRUE(IsWindow(main));
    EXPECT_EQ(promptText(main), L"确定要退出安装吗？");
    EXPECT_TRUE(SUCCEEDED(press(main, L"msgBoxCancelBtn")));
    EXPECT_TRUE(waitUntil([&] { return promptText(main).empty(); })) << "one question, answered";

    // The running program holds the install on the installing page, the extraction begun.
    EXPECT_EQ(press(main, L"installNowBtn"), S_OK);
    ASSERT_TRUE(waitUntil([&] { return valueOf(main, L"msgBoxOkBtn") == L"继续"; }));
    EXPECT_TRUE(closeMessage());
    EXPECT_TRUE(IsWindow(main) && IsWindowVisible(main)) << "the installing page stays";
    EXPECT_EQ(valueOf(main, L"msgBoxOkBtn"), L"继续") << "with its prompt, and no other";
    EXPECT_TRUE(AccessibleElement::fromWindow(main).find(L"progressBar").isValid());

    EXPECT_TRUE(succeededOrServerEnded(press(main, L"msgBoxOkBtn")));
    ASSERT_TRUE(waitForAccessible(main, L"startNowBtn").isValid()) << "the finish page";
    EXPECT_TRUE(closeMessage());
    EXPECT_EQ(setup.wait(), 0) << "the close message ends the setup on the finish page";
    EXPECT_TRUE(pathExists(defaultInstallFolder() + L"\\Launcher.xml"));
    EXPECT_TRUE(pathExists(defaultInstallFolder() + L"\\InstallRecord.txt"));
    EXPECT_TRUE(regKeyExists(HKEY_CURRENT_USER, kKeloKey));
    EXPECT_TRUE(regKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
    EXPECT_FALSE(readLink(specialFolderPath(CSIDL_DESKTOPDIRECTORY) + L"\\KeloTavi.lnk").target.empty());
}

// Alt+F4 typed on the keyboard: the welcome page asks (one question, however often it is
// typed); on the installing page it does nothing, so a click on the prompt after it still
// finds the window and the install goes on.
TEST_F(InteractiveSetupTest, AltF4FromTheKeyboardAsksOnTheWelcomePageOnly)
{
    RunningKelo kelo(defaultInstallFolder() + L"\\", false);
    ASSERT_TRUE(kelo.isReady());
    SetupProcess setup(L"");
    ASSERT_TRUE(setup.started);
    const HWND main = waitForMainWindow(setup);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(bringToFront(main));

    pressKey(VK_F4, VK_MENU);
    EXPECT_TRUE(waitUntil([&] { return promptText(main) == L"确定要退出安装吗？"; }))
        << narrow(promptText(main));
    pressKey(VK_F4, VK_MENU);
    // Typed after the second Alt+F4, so handled after it: the cancel button of the question.
    clickAt(middleOf(waitForAccessible(main, L"msgBoxCancelBtn").location()));
    EXPECT_TRUE(waitUntil([&] { return promptText(main).empty(); })) << "one question, answered";
    ASSERT_TRUE(IsWindow(main));

    EXPECT_EQ(press(main, L"installNowBtn"), S_OK);
    ASSERT_TRUE(waitUntil([&] { return valueOf(main, L"msgBoxOkBtn") == L"继续"; }));
    ASSERT_TRUE(bringToFront(main));
    pressKey(VK_F4, VK_MENU);
    clickAt(middleOf(waitForAccessible(main, L"msgBoxOkBtn").location()));
    ASSERT_TRUE(waitForAccessible(main, L"startNowBtn").isValid()) << "the install went on to its end";
    EXPECT_TRUE(succeededOrServerEnded(press(main, L"closeBtn")));
    EXPECT_EQ(setup.wait(), 0);
    EXPECT_TRUE(pathExists(defaultInstallFolder() + L"\\Launcher.xml"));
}

// A second setup started while one runs says so in a window that comes to the front: it
// is not left behind the first setup's larger window at the same place, also when that
// window has come up over it before the notice.
TEST_F(InteractiveSetupTest, SecondSetupsWindowComesToTheFront)
{
    SetupProcess first(L"");
    ASSERT_TRUE(first.started);
    const HWND firstMain = waitForWindowHolding(first.id, L"installNowBtn");
    ASSERT_NE(firstMain, nullptr);
    ASSERT_TRUE(bringToFront(firstMain));
    SetWindowPos(firstMain, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetupProcess second(L"");
    ASSERT_TRUE(second.started);
    const HWND check = waitForWindowHolding(second.id, L"statusText");
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(waitUntil([&] { return valueOf(check, L"statusText") == L"KeloTavi安装程序已经在运行。"; }));
    EXPECT_TRUE(waitUntil([&] { return isAbove(check, firstMain); }))
        << "above the first setup's window";
    EXPECT_TRUE(waitUntil([&] { return GetForegroundWindow() == check; })) << "and active";
    // What the screen shows there: the "确定" button of the second setup's window.
    RECT r = {};
    GetWindowRect(check, &r);
    bool shown = false;
    std::optional<ScreenShot> shot;
    shown = waitUntil([&] {
        shot.emplace(r.left, r.top, r.right - r.left, r.bottom - r.top);
        return closeTo(contentPixel(*shot, 329 - 58 - 38, 34 + 90 + 4), kAccent, 12);
    });
    shot->save("setup-already-running-in-front.png");
    EXPECT_TRUE(shown);

    // The first setup's window raised over the notice, which then arrives (again): the state
    // of a first window that comes up late, reached here without a race. The notice stays
    // above ordinary windows: only one kept on top itself covers it.
    ASSERT_TRUE(bringToFront(firstMain));
    ASSERT_TRUE(isAbove(firstMain, check)) << "the notice starts covered";
    ASSERT_TRUE(PostMessageW(check, MSG_SETUP_EXIST, 0, 0));
    EXPECT_TRUE(waitUntil([&] { return isAbove(check, firstMain); }))
        << "above the first setup's window";
    EXPECT_TRUE(waitUntil([&] { return GetForegroundWindow() == check; })) << "and active";
    EXPECT_TRUE(succeededOrServerEnded(press(check, L"cancelBtn")));
    EXPECT_EQ(second.wait(), 0);
    EXPECT_TRUE(succeededOrServerEnded(press(firstMain, L"closeBtn")));
    EXPECT_EQ(first.wait(), 0);
}

// A second setup started while the first one still checks (a fraction of a second apart, as
// a user who starts it twice does): its notice comes up first, and the first one maps its
// larger main window at the same place later. The notice ends up in front of it all the
// same, on the screen and for the pointer; so it does when that window is mapped once more.
TEST_F(InteractiveSetupTest, TheAlreadyRunningNoticeStaysAboveTheOtherSetupsLateWindow)
{
    SetupProcess first(L"");
    ASSERT_TRUE(first.started);
    ASSERT_NE(waitForWindowHolding(first.id, L"statusText"), nullptr) << "the first one checks";
    SetupProcess second(L"");
    ASSERT_TRUE(second.started);
    const HWND notice = waitForWindowHolding(second.id, L"statusText");
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(waitUntil(
        [&] { return valueOf(notice, L"statusText") == L"KeloTavi安装程序已经在运行。"; }));
    const HWND firstMain = waitForWindowHolding(first.id, L"installNowBtn");
    ASSERT_NE(firstMain, nullptr);
    RECT r = {};
    GetWindowRect(notice, &r);
    const POINT middle = middleOf(r);
    const auto inFront
        = [&] { return isAbove(notice, firstMain) && WindowFromPoint(middle) == notice; };
    EXPECT_TRUE(waitUntil(inFront)) << "above the first setup's window";

    // Mapped again: a window that comes up after the notice, whatever the order above was.
    ShowWindow(firstMain, SW_HIDE);
    ShowWindow(firstMain, SW_SHOWNORMAL);
    ASSERT_TRUE(IsWindowVisible(firstMain));
    EXPECT_TRUE(waitUntil(inFront)) << "above the first setup's window mapped again";
    // What the screen shows there: the "确定" button of the notice.
    std::optional<ScreenShot> shot;
    const bool shown = waitUntil([&] {
        shot.emplace(r.left, r.top, r.right - r.left, r.bottom - r.top);
        return closeTo(contentPixel(*shot, 329 - 58 - 38, 34 + 90 + 4), kAccent, 12);
    });
    shot->save("setup-already-running-late-window.png");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(succeededOrServerEnded(press(notice, L"cancelBtn")));
    EXPECT_EQ(second.wait(), 0);
    EXPECT_TRUE(succeededOrServerEnded(press(firstMain, L"closeBtn")));
    EXPECT_EQ(first.wait(), 0);
}

// The licence scrolls under the wheel turned over it and with the keys, not only by its
// thumb; the picture shows it scrolled.
TEST_F(InteractiveSetupTest, WheelAndKeysScrollTheLicence)
{
    SetupProcess setup(L"");
    ASSERT_TRUE(setup.started);
    const HWND main = waitForMainWindow(setup);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(press(main, L"licenceLink"), S_OK);
    ASSERT_TRUE(bringToFront(main));
    bool shown = false;
    const ScreenShot top = captureWhen(main, "setup-licence-top.png", [](const ScreenShot &shot) {
        return closeTo(contentPixel(shot, 12, 200), kLicencePanel, 6) && inkIn(shot, 30, 60, 480, 200) > 800;
    }, &shown);
    ASSERT_TRUE(shown) << "the licence text";
    const RECT area = waitForAccessible(main, L"licenceText").location();
    ASSERT_LT(area.left, area.right);
    RECT window = {};
    GetWindowRect(main, &window);
    // Content coordinates of the text's first lines and of the scroll bar's column.
    const int textLeft = area.left - window.left - kMargin + 12;
    const int textTop = area.top - window.top - kMargin + 2;
    const int barX = area.right - window.left - kMargin - 8;
    const auto sameText = [&](const ScreenShot &a, const ScreenShot &b) {
        for (int y = textTop; y < textTop + 60; ++y)
            for (int x = textLeft; x < textLeft + 300; ++x)
                if (contentPixel(a, x, y) != contentPixel(b, x, y))
                    return false;
        return true;
    };
    // The bar's thumb: the darkest row of the bar's column.
    const auto thumbY = [&](const ScreenShot &shot) {
        int best = -1;
        uint32_t darkest = 0xFF;
        for (int y = textTop - 2; y < area.bottom - window.top - kMargin; ++y) {
            const uint32_t green = (contentPixel(shot, barX, y) >> 8) & 0xFF;
            if (green < darkest) {
                darkest = green;
                best = y;
            }
        }
        return best;
    };
    const int topThumb = thumbY(top);

    wheelAt(middleOf(area), -3);
    const ScreenShot wheeled = captureWhen(main, "setup-licence-wheeled.png", [&](const ScreenShot &shot) {
        return !sameText(shot, top) && thumbY(shot) > topThumb;
    }, &shown);
    EXPECT_TRUE(shown) << "the wheel over the text scrolls the licence and moves the thumb down";
    EXPECT_GT(inkIn(wheeled, textLeft, textTop, 400, 200), 400) << "text, scrolled";

    pressKey(VK_END);
    const ScreenShot end = captureWhen(main, "setup-licence-end.png", [&](const ScreenShot &shot) {
        return thumbY(shot) > thumbY(wheeled) + 40;
    }, &shown);
    EXPECT_TRUE(shown) << "End goes to the end of the licence";
    pressKey(VK_HOME);
    captureWhen(main, "setup-licence-home.png", [&](const ScreenShot &shot) { return sameText(shot, top); }, &shown);
    EXPECT_TRUE(shown) << "Home goes back to its start";
    EXPECT_TRUE(succeededOrServerEnded(press(main, L"closeBtn")));
    EXPECT_EQ(setup.wait(), 0);
}
