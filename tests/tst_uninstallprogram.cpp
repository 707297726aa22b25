// The Uninstall program end to end: its run models, what it leaves, and the folders it
// must never touch.
#include "base/ccomscope.h"
#include "base/processutils.h"
#include "setupv2/uninstall/taviuninstallcontrol.h"
#include "setupv2/uninstall/toolhelpsnapshot.h"
#include "setupv2/uninstall/ui/taviuninstallmessages.h"
#include "setupv2/uninstall/tests/uninstalltest.h"

#include "tests/support/accessibleelement.h"
#include "tests/support/polling.h"
#include "tests/support/startedprogram.h"
#include "tests/support/toplevelwindow.h"
#include "tests/support/ui/screenshot.h"

#include <shlobj.h>

#include <map>
#include <memory>
#include <optional>

namespace {

const wchar_t *const kKeloKey = L"Software\\marlo\\kelotavi";
const wchar_t *const kComKey = L"Software\\marlo\\com.kelo.kelotavi";

std::wstring workFolder()
{
    return getAppDataDir() + L"\\setup\\";
}

// Runs a program with the arguments after its quoted name; its exit code (bounded wait).
int runProgram(const std::wstring &program, const std::wstring &arguments,
               const std::wstring &currentFolder = L"")
{
    const CProcess started = startHelper(program, arguments, nullptr, 0, currentFolder);
    if (!started.isValid()) {
        ADD_FAILURE() << "cannot start the program, error " << GetLastError();
        return 999;
    }
    const DWORD code = waitForExitCode(started, 120000);
    if (code == STILL_ACTIVE) {
        ADD_FAILURE() << "the program did not end";
        return 999;
    }
    return static_cast<int>(code);
}

int runUninstall(const std::wstring &arguments, const std::wstring &currentFolder = L"")
{
    return runProgram(besideTest(L"Uninstall.exe"), arguments, currentFolder);
}

// Waits (bounded) until no uninstaller copy runs from the work folder.
bool copiesEnded()
{
    return waitForProgramsBelow(workFolder());
}

// Every file below the folder with its bytes; links are listed, not entered.
void collectTree(const std::wstring &folder, std::map<std::wstring, std::string> &tree)
{
    WIN32_FIND_DATAW data = {};
    const CFindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (!find)
        return;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const std::wstring path = folder + L"\\" + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
            tree[path] = "<link>";
        else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            collectTree(path, tree);
        else
            tree[path] = readFile(path);
    } while (FindNextFileW(find.get(), &data));
}

std::map<std::wstring, std::string> treeOf(const std::wstring &folder)
{
    std::map<std::wstring, std::string> tree;
    collectTree(folder, tree);
    return tree;
}

// Top-level files only, for folders too large to read whole.
std::map<std::wstring, std::string> filesOf(const std::wstring &folder)
{
    std::map<std::wstring, std::string> files;
    WIN32_FIND_DATAW data = {};
    const CFindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (!find)
        return files;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files[data.cFileName] = readFile(folder + L"\\" + data.cFileName);
        else
            files[data.cFileName] = "<folder>";
    } while (FindNextFileW(find.get(), &data));
    return files;
}

std::wstring logText()
{
    const std::string bytes = readFile(workFolder() + L"unistV2.log");
    if (bytes.size() < 2)
        return std::wstring();
    return std::wstring(reinterpret_cast<const wchar_t *>(bytes.data() + 2), (bytes.size() - 2) / 2);
}

struct ShortcutFiles
{
    std::wstring desktop = specialFolderPath(CSIDL_DESKTOPDIRECTORY) + L"\\KeloTavi.lnk";
    std::wstring group = specialFolderPath(CSIDL_PROGRAMS) + L"\\KeloTavi";
    std::wstring startMenu = specialFolderPath(CSIDL_STARTMENU) + L"\\KeloTavi.lnk";
};

// What the setup registers for an install, written the way it writes it.
void registerInstall(const std::wstring &folder)
{
    setValue(HKEY_CURRENT_USER, kKeloKey, L"InstallDir", folder);
    setValue(HKEY_CURRENT_USER, kComKey, L"InstallDir", folder + L"KeloTavi.exe");
    setValue(HKEY_LOCAL_MACHINE, kUninstallKey, L"UninstallString", folder + L"Uninstall.exe");
    setValue(HKEY_CURRENT_USER, kRunKey, L"KeloTavi", folder + L"KeloTavi.exe");
    const ShortcutFiles links;
    writeFile(links.desktop, "lnk");
    writeFile(links.group + L"\\KeloTavi.lnk", "lnk");
    writeFile(links.group + L"\\卸载KeloTavi.lnk", "lnk");
    writeFile(links.startMenu, "lnk");
}

void expectRegistered(bool registered)
{
    const ShortcutFiles links;
    EXPECT_EQ(keyExists(HKEY_CURRENT_USER, kKeloKey), registered);
    EXPECT_EQ(keyExists(HKEY_CURRENT_USER, kComKey), registered);
    EXPECT_EQ(keyExists(HKEY_LOCAL_MACHINE, kUninstallKey), registered);
    EXPECT_EQ(valueExists(HKEY_CURRENT_USER, kRunKey, L"KeloTavi"), registered);
    EXPECT_EQ(pathExists(links.desktop), registered);
    EXPECT_EQ(pathExists(links.group), registered);
    EXPECT_EQ(pathExists(links.startMenu), registered);
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, L"Software\\marlo"));
}

void unregisterInstall()
{
    RegDeleteKeyW(HKEY_CURRENT_USER, kKeloKey);
    RegDeleteKeyW(HKEY_CURRENT_USER, kComKey);
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kUninstallKey);
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, L"KeloTavi");
    const ShortcutFiles links;
    DeleteFileW(links.desktop.c_str());
    deleteDirectoryTree(links.group);
    DeleteFileW(links.startMenu.c_str());
}

// A small install as the setup leaves it, with the uninstaller inside and the recording
// probe as the statistics tool.
std::wstring makeInstall(const std::wstring &name)
{
    const std::wstring folder = freshFolder(name);
    fillInstallFolder(folder);
    CopyFileW(besideTest(L"Uninstall.exe").c_str(), (folder + L"Uninstall.exe").c_str(), FALSE);
    CopyFileW(besideTest(L"helper_uninstallprobe.exe").c_str(),
              (folder + L"3.6.0.2\\installstat.exe").c_str(), FALSE);
    return folder;
}

// The uninstaller's windows as an assistive client sees them: 351 x 193, found by their
// title, their buttons pressed through Active Accessibility by their labels ("确定",
// "取消", "重试", "完成"). Window pixels of their fixed layout, where the pictures are
// checked (the content starts 11 pixels in).
const wchar_t *const kPromptTitle = L"KeloTavi 卸载";
const wchar_t *const kProgressTitle = L"KeloTavi卸载";
const POINT kConfirmButton = {98 + 37, 134 + 14};
const POINT kFinishButton = {141 + 37, 134 + 14};
const POINT kPageIcon = {11 + 33 + 6, 11 + 34 + 32 + 16};
const POINT kFinishIcon = {11 + 100 + 6, 11 + 34 + 32 + 16};
constexpr uint32_t kAccent = 0x2E9E6A;
constexpr uint32_t kWarning = 0xF0A030;
// Where the windows are put for their pictures: the top-left quarter, away from the
// centre where windows open and the bottom-right quarter where the drag tests work.
constexpr int kPictureLeft = 20;
constexpr int kPictureTop = 260;

bool runsFromWorkFolder(DWORD process)
{
    const std::wstring work = workFolder();
    const std::wstring path = mainModulePath(process);
    return path.size() > work.size() && compareNoCase(path.substr(0, work.size()), work) == 0;
}

// Waits (bounded) until the process shows a window of that title; process 0: an
// uninstaller copy running from the work folder.
HWND waitForWindow(DWORD process, const wchar_t *title)
{
    WindowQuery query;
    query.title = title;
    query.processId = process;
    if (!process) {
        query.accept = [](HWND window) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            return runsFromWorkFolder(owner);
        };
    }
    return waitForTopLevelWindow(query);
}

// Presses the window's button of that label as an assistive client does (its default
// action, handled by the window when this returns); waits (bounded) for the button first.
HRESULT press(HWND window, const wchar_t *label)
{
    const CComScope com;
    const AccessibleElement button = waitForAccessible(window, label);
    if (!button.isValid()) {
        ADD_FAILURE() << "no button labelled " << std::string(label, label + wcslen(label));
        return E_FAIL;
    }
    return button.doDefaultAction();
}

// Waits until the given pixel (window pixels) of the window, put at the picture place,
// shows the colour, and keeps the picture. Other programs' windows may share the display:
// the window is raised above them before every picture.
bool windowShows(HWND hwnd, const POINT &p, uint32_t colour, const char *pictureName)
{
    std::optional<ScreenShot> shot;
    const bool shown = waitUntil([&] {
        SetWindowPos(hwnd, HWND_TOPMOST, kPictureLeft, kPictureTop, 0, 0,
                     SWP_NOSIZE | SWP_NOACTIVATE);
        shot.emplace(kPictureLeft, kPictureTop, 351, 193);
        return closeTo(shot->pixel(p.x, p.y), colour, 6);
    });
    shot->save(pictureName);
    return shown;
}

// A deleting run as the user ends it: "完成", which takes the place of the disabled "取消"
// once the deletion is done, closes the progress window. The exit code.
int runDeletingUninstall(const std::wstring &arguments)
{
    StartedProgram uninstaller(besideTest(L"Uninstall.exe"), arguments);
    const HWND window = waitForWindow(uninstaller.id(), kProgressTitle);
    if (!window) {
        ADD_FAILURE() << "no progress window";
        return 999;
    }
    EXPECT_TRUE(succeededOrServerEnded(press(window, L"完成")));
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(window); }));
    EXPECT_TRUE(uninstaller.waitEnd());
    return static_cast<int>(uninstaller.exitCode());
}

int occurrences(const std::wstring &text, const std::wstring &part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

TEST(UninstallProgram, NeverDeletesOutsideTheInstallFolder)
{
    // Each victim carries the product's marker, so only the safety rules protect it.
    const std::wstring documents = specialFolderPath(CSIDL_PERSONAL);
    writeFile(documents + L"\\Launcher.xml", "<LauncherInfo/>");
    writeFile(documents + L"\\letter.txt", "dear user");
    writeFile(documents + L"\\photos\\cat.jpg", "jpeg");
    const std::wstring relativeParent = freshFolder(L"program-relative");
    writeFile(relativeParent + L"kelotavi\\Launcher.xml", "<LauncherInfo/>");
    writeFile(relativeParent + L"kelotavi\\data.txt", "data");
    const std::wstring windows = specialFolderPath(CSIDL_WINDOWS);
    writeFile(windows + L"\\Launcher.xml", "<LauncherInfo/>");
    // Below the top level too: the system folder's files and a planted tree.
    const std::wstring planted = windows + L"\\kt-uninstall-probe";
    writeFile(planted + L"\\deep\\below\\file.txt", "system data");
    const std::wstring system = specialFolderPath(CSIDL_SYSTEM);

    const auto documentsBefore = treeOf(documents);
    const auto relativeBefore = treeOf(relativeParent);
    const auto windowsBefore = filesOf(windows);
    const auto systemBefore = filesOf(system);
    const auto plantedBefore = treeOf(planted);
    ASSERT_EQ(plantedBefore.size(), 1u);
    const auto driveBefore = treeOf(L"Q:");
    ASSERT_FALSE(driveBefore.empty()) << "the fixture maps Q: onto a product folder";
    ASSERT_TRUE(pathExists(fixture(L"program\\Launcher.xml")))
        << "the link fixture (made by ctest before this test) is missing";
    const auto outsideBefore = treeOf(fixture(L"outside"));

    for (const std::wstring model : {L"-silencedelete", L"-delete"}) {
        EXPECT_EQ(runUninstall(model + L" -path \"" + documents + L"\""), 0);
        EXPECT_EQ(runUninstall(model + L" -path \"" + windows + L"\""), 0);
        EXPECT_EQ(runUninstall(model + L" -path kelotavi", relativeParent), 0);
        EXPECT_EQ(runUninstall(model + L" -path ..\\program-relative\\kelotavi",
                               relativeParent + L"kelotavi"),
                  0);
        EXPECT_EQ(runUninstall(model + L" -path Q:\\"), 0);
        EXPECT_EQ(runUninstall(model + L" -path Q:"), 0);
    }
    EXPECT_EQ(treeOf(documents), documentsBefore);
    EXPECT_EQ(treeOf(relativeParent), relativeBefore);
    EXPECT_EQ(filesOf(windows), windowsBefore);
    EXPECT_EQ(filesOf(system), systemBefore);
    EXPECT_EQ(treeOf(planted), plantedBefore);
    EXPECT_EQ(treeOf(L"Q:"), driveBefore);

    EXPECT_EQ(runUninstall(L"-silencedelete -path \"" + fixture(L"program") + L"\""), 0);
    EXPECT_EQ(treeOf(fixture(L"outside")), outsideBefore) << "a junction's target stays";
    EXPECT_FALSE(pathExists(fixture(L"program\\Launcher.xml")));
    EXPECT_FALSE(pathExists(fixture(L"program\\3.6.0.2")));
    DeleteFileW((documents + L"\\Launcher.xml").c_str());
    DeleteFileW((documents + L"\\letter.txt").c_str());
    deleteDirectoryTree(documents + L"\\photos");
    DeleteFileW((windows + L"\\Launcher.xml").c_str());
    deleteDirectoryTree(planted);
}

// The user's roaming folder moved elsewhere for as long as the object lives.
class RoamingFolderMoved
{
public:
    explicit RoamingFolderMoved(const std::wstring &roaming)
    {
        const wchar_t *const shellFolders =
            L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
        if (RegOpenKeyExW(HKEY_CURRENT_USER, shellFolders, 0, KEY_ALL_ACCESS, m_key.receive())
                != ERROR_SUCCESS
            || RegQueryValueExW(m_key.get(), L"AppData", nullptr, &m_type,
                                reinterpret_cast<BYTE *>(m_saved), &m_size)
                != ERROR_SUCCESS) {
            ADD_FAILURE() << "cannot read the roaming folder's setting";
            return;
        }
        m_moved = RegSetValueExW(m_key.get(), L"AppData", 0, REG_SZ,
                                 reinterpret_cast<const BYTE *>(roaming.c_str()),
                                 static_cast<DWORD>((roaming.size() + 1) * sizeof(wchar_t)))
            == ERROR_SUCCESS;
    }
    ~RoamingFolderMoved()
    {
        if (m_moved)
            RegSetValueExW(m_key.get(), L"AppData", 0, m_type,
                           reinterpret_cast<const BYTE *>(m_saved), m_size);
    }
    RoamingFolderMoved(const RoamingFolderMoved &) = delete;
    RoamingFolderMoved &operator=(const RoamingFolderMoved &) = delete;

    bool moved() const { return m_moved; }

private:
    CRegKey m_key;
    wchar_t m_saved[MAX_PATH] = {};
    DWORD m_size = sizeof(m_saved) - sizeof(wchar_t);
    DWORD m_type = 0;
    bool m_moved = false;
};

// Waits (bounded) until no regsvr32 runs; true when none does.
bool regsvr32Ended()
{
    for (int round = 0; round < 300; ++round) {
        bool running = false;
        const ToolhelpSnapshot processes;
        PROCESSENTRY32W entry = {};
        entry.dwSize = sizeof(entry);
        for (bool more = processes.firstProcess(entry); more; more = processes.nextProcess(entry))
            running = running || _wcsicmp(entry.szExeFile, L"regsvr32.exe") == 0;
        if (!running)
            return true;
        Sleep(100);
    }
    return false;
}

// A standard user can put a link anywhere on the way to the work folder in their own
// profile: the work folder's "marlo" or the "setup" folder itself. Every run model then
// stops before it changes anything, and says so in its exit code.
TEST(UninstallProgram, LinkedWorkFolderStopsEveryRunModel)
{
    const struct { const wchar_t *roaming; const wchar_t *target; } cases[] = {
        {L"roaming", L"datavictim"},
        {L"roamingwork", L"worktarget"},
    };
    const wchar_t *const filterRecord = L"Software\\KeloTaviDemo\\KeloVirtualCam.ax";
    for (const auto &c : cases) {
        SCOPED_TRACE(toMultiByte(c.roaming, -1, CP_UTF8));
        const std::wstring target = fixture(c.target);
        ASSERT_TRUE(pathExists(target)) << "the link fixture (made by ctest before this test) is missing";
        const std::wstring folder = makeInstall(std::wstring(L"program-linked") + c.roaming);
        registerInstall(folder);
        ASSERT_TRUE(CopyFileW(buildPath(L"setupv2\\demo\\standins\\KeloVirtualCam.ax").c_str(),
                              (folder + L"3.6.0.2\\KeloVirtualCam.ax").c_str(), FALSE));
        RegDeleteKeyValueW(HKEY_CURRENT_USER, filterRecord, L"DllUnregisterServer");
        const auto folderBefore = treeOf(folder);
        const auto targetBefore = treeOf(target);
        ASSERT_FALSE(targetBefore.empty());
        {
            const RoamingFolderMoved moved(fixture(c.roaming));
            ASSERT_TRUE(moved.moved());
            const std::wstring bare = L"\"" + folder.substr(0, folder.size() - 1) + L"\"";
            EXPECT_EQ(runProgram(folder + L"Uninstall.exe", L"-silence"),
                      UNINSTALL_WorkFolderLinked);
            EXPECT_EQ(runProgram(folder + L"Uninstall.exe", L""), UNINSTALL_WorkFolderLinked);
            EXPECT_EQ(runUninstall(L"-silencedelete -path " + bare), UNINSTALL_WorkFolderLinked);
            EXPECT_EQ(runUninstall(L"-delete -path " + bare), UNINSTALL_WorkFolderLinked);
        }
        EXPECT_TRUE(copiesEnded());
        EXPECT_TRUE(regsvr32Ended());
        EXPECT_FALSE(valueExists(HKEY_CURRENT_USER, filterRecord, L"DllUnregisterServer"))
            << "the filter stays registered";
        EXPECT_EQ(treeOf(target), targetBefore) << "nothing written or deleted through the link";
        EXPECT_EQ(treeOf(folder), folderBefore) << "the product stays installed";
        expectRegistered(true);
        unregisterInstall();
    }
}

TEST(UninstallProgram, SilentUninstallRemovesFilesOnly)
{
    clearRecordedCalls();
    const std::wstring folder = makeInstall(L"program-silent");
    registerInstall(folder);
    const std::wstring info = getInstallDataDir(folder) + L"ProductInfo.txt";
    writeFile(info, "\xEF\xBB\xBFinstallCount=7\r\n");
    const std::wstring held = folder + L"3.6.0.2\\res\\held.dat";
    writeFile(held, "held");
    CHandle lock(CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(lock);
    Probe direct(folder + L"KeloTavi.exe", L"kt-uninst-program-direct");
    Probe nested(folder + L"3.6.0.2\\bin\\KeloTavi.exe", L"kt-uninst-program-nested");
    ASSERT_TRUE(direct.started());
    ASSERT_TRUE(nested.started());

    EXPECT_EQ(runProgram(folder + L"Uninstall.exe", L"-silence"), 0);
    ASSERT_TRUE(copiesEnded());
    lock.reset();

    // The copy ran from a fresh folder below the work folder.
    WIN32_FIND_DATAW data = {};
    ASSERT_TRUE(CFindHandle(FindFirstFileW((workFolder() + L"{*}").c_str(), &data)).isValid());
    EXPECT_TRUE(pathExists(workFolder() + data.cFileName + L"\\uninstall.exe"));

    const std::wstring firstCopy = workFolder() + data.cFileName;

    EXPECT_EQ(recordedCommandLine(L"installstat.exe"), L"\"|3.6.0.2|7|u|\"");
    EXPECT_EQ(readFile(held), "held");
    EXPECT_FALSE(pathExists(folder + L"Launcher.xml"));
    EXPECT_FALSE(pathExists(folder + L"Uninstall.exe"));
    EXPECT_FALSE(pathExists(folder + L"3.6.0.2\\KeloTavi.exe"));
    EXPECT_FALSE(pathExists(folder + L"3.6.0.2\\res\\aurae"));
    EXPECT_TRUE(direct.ended()) << "ran directly from the install folder";
    EXPECT_TRUE(nested.running()) << "ran from a subfolder";
    expectRegistered(true);

    const std::wstring log = logText();
    EXPECT_NE(log.find(L"sendInstallStastics, url http://127.0.0.1:1/KeloTaviInstall.php?mac="),
              std::wstring::npos);
    EXPECT_NE(log.find(L"TaviUninstallControl::uninstall, run model is 1."), std::wstring::npos);
    EXPECT_NE(log.find(L"TaviUninstallControl::uninstall, run model is 3."), std::wstring::npos);
    EXPECT_NE(log.find(L"para is -silencedelete -path \"" + folder.substr(0, folder.size() - 1)
                       + L"\""),
              std::wstring::npos);
    DeleteFileW(info.c_str());

    // The next uninstall clears the work folder: the earlier copy goes.
    const std::wstring second = makeInstall(L"program-silent-again");
    EXPECT_EQ(runProgram(second + L"Uninstall.exe", L"-silence"), 0);
    ASSERT_TRUE(copiesEnded());
    EXPECT_FALSE(pathExists(firstCopy));
    EXPECT_FALSE(pathExists(second + L"Launcher.xml"));
    unregisterInstall();
}

TEST(UninstallProgram, CompletedDeleteRunRemovesRegistryAndShortcuts)
{
    const std::wstring folder = makeInstall(L"program-delete");
    registerInstall(folder);
    EXPECT_EQ(
        runDeletingUninstall(L"-delete -path \"" + folder.substr(0, folder.size() - 1) + L"\""), 0);
    EXPECT_FALSE(pathExists(folder));
    expectRegistered(false);
}

TEST(UninstallProgram, InteractiveRunCancelledAtTheQuestionRemovesNothing)
{
    const std::wstring folder = makeInstall(L"program-normal");
    registerInstall(folder);
    ASSERT_TRUE(CopyFileW(buildPath(L"setupv2\\demo\\standins\\KeloVirtualCam.ax").c_str(),
                          (folder + L"3.6.0.2\\KeloVirtualCam.ax").c_str(), FALSE));
    const wchar_t *const filterRecord = L"Software\\KeloTaviDemo\\KeloVirtualCam.ax";
    RegDeleteKeyValueW(HKEY_CURRENT_USER, filterRecord, L"DllUnregisterServer");
    const auto before = treeOf(folder);
    // Started by the user, and with a switch it does not know (the words are case-sensitive):
    // both ask first, and "取消" ends them.
    for (const std::wstring &arguments : {std::wstring(), L"-DELETE -path \"" + folder + L"\""}) {
        StartedProgram uninstaller(folder + L"Uninstall.exe", arguments);
        const HWND prompt = waitForWindow(uninstaller.id(), kPromptTitle);
        ASSERT_NE(prompt, nullptr) << "the question";
        EXPECT_TRUE(succeededOrServerEnded(press(prompt, L"取消")));
        ASSERT_TRUE(uninstaller.waitEnd());
        EXPECT_EQ(uninstaller.exitCode(), 0u);
    }
    EXPECT_TRUE(copiesEnded());
    EXPECT_EQ(treeOf(folder), before);
    expectRegistered(true);
    EXPECT_FALSE(valueExists(HKEY_CURRENT_USER, filterRecord, L"DllUnregisterServer"))
        << "the filter stays registered until the user has confirmed";
    unregisterInstall();
}

// Another program closes the question without its menu ("End task", the task bar): the
// window takes that as its close command (what Alt+F4 and the window menu give), which is
// "取消" there: the uninstaller ends with 0 and removes nothing.
TEST(UninstallProgram, CloseFromOutsideAtTheQuestionRemovesNothing)
{
    const std::wstring folder = makeInstall(L"program-closed");
    registerInstall(folder);
    const auto before = treeOf(folder);
    const struct {
        const char *what;
        UINT message;
        WPARAM wParam;
    } cases[] = {{"WM_CLOSE", WM_CLOSE, 0}, {"SC_CLOSE", WM_SYSCOMMAND, SC_CLOSE}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        StartedProgram uninstaller(folder + L"Uninstall.exe", L"");
        const HWND prompt = waitForWindow(uninstaller.id(), kPromptTitle);
        ASSERT_NE(prompt, nullptr) << "the question";
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(prompt, c.message, c.wParam, 0, SMTO_NORMAL, 20000, &answer);
        ASSERT_TRUE(uninstaller.waitEnd());
        EXPECT_EQ(uninstaller.exitCode(), 0u);
    }
    EXPECT_TRUE(copiesEnded());
    EXPECT_EQ(treeOf(folder), before);
    expectRegistered(true);
    unregisterInstall();
}

TEST(UninstallProgram, UninstallsWhatTheSetupInstalled)
{
    const std::wstring setup = besideTest(L"KeloTaviSetup.exe");
    ASSERT_TRUE(pathExists(setup)) << "the setup program is built before this test";
    const wchar_t *const record = L"Software\\KeloTaviDemo\\installstat.exe";
    for (const wchar_t *name : {L"program-setup-silent", L"program-setup-delete"}) {
        const std::wstring folder = freshFolder(name);
        const std::wstring bare = folder.substr(0, folder.size() - 1);
        RemoveDirectoryW(folder.c_str());
        ASSERT_EQ(runProgram(setup, L"-silence \"" + bare + L"\""), 0);
        ASSERT_TRUE(pathExists(folder + L"Uninstall.exe"));
        RegDeleteKeyValueW(HKEY_CURRENT_USER, record, L"CommandLine");
        if (std::wstring(name) == L"program-setup-silent") {
            EXPECT_EQ(runProgram(folder + L"Uninstall.exe", L"-silence"), 0);
            ASSERT_TRUE(copiesEnded());
            EXPECT_FALSE(pathExists(folder + L"Launcher.xml"));
            EXPECT_FALSE(pathExists(folder + L"Uninstall.exe"));
            EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, kKeloKey)) << "silent: files only";
            EXPECT_TRUE(keyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
            EXPECT_TRUE(pathExists(specialFolderPath(CSIDL_DESKTOPDIRECTORY) + L"\\KeloTavi.lnk"));
            EXPECT_TRUE(pathExists(specialFolderPath(CSIDL_PROGRAMS) + L"\\KeloTavi\\KeloTavi.lnk"));
        } else {
            EXPECT_EQ(runDeletingUninstall(L"-delete -path \"" + bare + L"\""), 0);
            EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, kKeloKey));
            EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, kComKey));
            EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
            EXPECT_FALSE(valueExists(HKEY_CURRENT_USER, kRunKey, L"KeloTavi"));
            EXPECT_FALSE(pathExists(specialFolderPath(CSIDL_DESKTOPDIRECTORY) + L"\\KeloTavi.lnk"));
            EXPECT_FALSE(pathExists(specialFolderPath(CSIDL_PROGRAMS) + L"\\KeloTavi"));
            EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, L"Software\\marlo"));
        }
        wchar_t value[256] = {};
        DWORD size = sizeof(value) - sizeof(wchar_t);
        RegGetValueW(HKEY_CURRENT_USER, record, L"CommandLine", RRF_RT_REG_SZ, nullptr, value,
                     &size);
        EXPECT_EQ(std::wstring(value), L"\"|3.6.0.2|1|u|\"") << "the stand-in statistics tool";
        EXPECT_FALSE(pathExists(folder + L"Launcher.xml"));
    }
    unregisterInstall();
}

// A silent install beside the user's own files, and the silent uninstall after it: every
// file of the user stays byte for byte; what the setup wrote and the folders it made go.
TEST(UninstallProgram, KeepsTheUsersFilesBesideAnInstall)
{
    const std::wstring setup = besideTest(L"KeloTaviSetup.exe");
    ASSERT_TRUE(pathExists(setup)) << "the setup program is built beside this test";
    const std::wstring base = freshFolder(L"userfiles");
    const std::wstring root = base.substr(0, base.size() - 1);
    ASSERT_EQ(base.find(L' '), std::wstring::npos) << "the \"=\" case passes its folder unquoted";
    const std::wstring documents = specialFolderPath(CSIDL_PERSONAL) + L"\\KeloTaviUserFiles\\";
    deleteDirectoryTree(documents);
    const std::map<std::wstring, std::string> userFiles = {
        {root + L"\\MyWork\\thesis.doc", "thesis"},
        {root + L"\\MyWork\\photos\\a.jpg", "jpeg \x01\x02"},
        {root + L"\\MyWork\\Stable\\readme.txt", "readme"},
        {root + L"\\My\\notes.txt", "notes"},
        {root + L"\\My=Apps\\list.txt", "list"},
        {root + L"\\Again\\keep.txt", "keep"},
    };
    for (const auto &file : userFiles)
        writeFile(file.first, file.second);
    createDirectoryChain(base + L"MyWork\\empty");

    const auto quoted = [](const std::wstring &folder) {
        return L"\"" + folder.substr(0, folder.size() - 1) + L"\"";
    };
    const struct {
        const char *what;
        std::wstring folder;
        std::wstring arguments;
        int installs;
    } cases[] = {
        {"a fresh folder", base + L"Fresh\\", L"-silence " + quoted(base + L"Fresh\\"), 1},
        {"a folder holding user files", base + L"MyWork\\",
         L"-silence " + quoted(base + L"MyWork\\"), 1},
        {"a folder under Documents", documents, L"-silence " + quoted(documents), 1},
        {"a folder with \"=\" in its path", base + L"My=Apps\\kt\\",
         L"-silence=" + base + L"My=Apps\\kt", 1},
        {"a folder holding a previous install", base + L"Again\\",
         L"-silence " + quoted(base + L"Again\\"), 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < c.installs; ++i)
            ASSERT_EQ(runProgram(setup, c.arguments), 0);
        ASSERT_TRUE(pathExists(c.folder + L"Uninstall.exe"));
        // The stand-ins the setup started must be gone before their folders can go.
        ASSERT_TRUE(waitForProgramsBelow(c.folder));
        EXPECT_EQ(runProgram(c.folder + L"Uninstall.exe", L"-silence"), 0);
        ASSERT_TRUE(copiesEnded());
    }

    EXPECT_EQ(treeOf(root), userFiles) << "only the user's files are left";
    EXPECT_TRUE(pathExists(base + L"MyWork\\empty"));
    EXPECT_FALSE(pathExists(base + L"MyWork\\3.8.0.4"));
    EXPECT_FALSE(pathExists(base + L"Fresh"));
    EXPECT_FALSE(pathExists(base + L"My=Apps\\kt"));
    EXPECT_FALSE(pathExists(base + L"Again\\3.8.0.4"));
    EXPECT_FALSE(pathExists(documents));
    unregisterInstall();
}

// The whole interactive uninstall of what the setup installed, as a user goes through it:
// the question, the running program with "重试", the progress window and "完成". The
// product goes with its registry entries and shortcuts; the user's files stay.
TEST(UninstallProgram, InteractiveUninstallOfWhatTheSetupInstalled)
{
    const std::wstring setup = besideTest(L"KeloTaviSetup.exe");
    ASSERT_TRUE(pathExists(setup)) << "the setup program is built beside the tests";
    const std::wstring base = freshFolder(L"interactive");
    const std::wstring folder = base + L"KeloTavi\\";
    const std::map<std::wstring, std::string> userFiles
        = {{base + L"notes.txt", "notes"}, {base + L"Work\\report.doc", "report"}};
    for (const auto &file : userFiles)
        writeFile(file.first, file.second);
    ASSERT_EQ(runProgram(setup, L"-silence \"" + folder.substr(0, folder.size() - 1) + L"\""), 0);
    ASSERT_TRUE(pathExists(folder + L"Uninstall.exe"));
    ASSERT_TRUE(waitForProgramsBelow(folder));
    ASSERT_TRUE(keyExists(HKEY_CURRENT_USER, kKeloKey));
    ASSERT_TRUE(keyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
    ASSERT_TRUE(pathExists(ShortcutFiles().desktop));

    // The companion program runs, from elsewhere.
    auto companion = std::make_unique<Probe>(freshFolder(L"interactive-running") + L"KeloTavi.exe",
                                             L"interactive-kelotavi");
    ASSERT_TRUE(companion->started());

    StartedProgram uninstaller(folder + L"Uninstall.exe", L"");
    const HWND prompt = waitForWindow(uninstaller.id(), kPromptTitle);
    ASSERT_NE(prompt, nullptr) << "the question";
    EXPECT_TRUE(windowShows(prompt, kConfirmButton, kAccent, "uninstall_e2e_prompt.png"));
    const std::wstring runningLine = L"_isKeloTaviRunning, exePath is";
    const int seen = occurrences(logText(), runningLine);

    // "确定": the check finds the program and the prompt comes back with "重试".
    EXPECT_EQ(press(prompt, L"确定"), S_OK);
    ASSERT_TRUE(waitUntil([&] { return occurrences(logText(), runningLine) == seen + 1; }));
    EXPECT_TRUE(windowShows(prompt, kPageIcon, kWarning, "uninstall_e2e_running.png"))
        << "the running page";
    // "重试" while it still runs: checked again, asked again.
    EXPECT_EQ(press(prompt, L"重试"), S_OK);
    ASSERT_TRUE(waitUntil([&] { return occurrences(logText(), runningLine) == seen + 2; }));
    EXPECT_TRUE(windowShows(prompt, kPageIcon, kWarning, "uninstall_e2e_running.png"));
    EXPECT_TRUE(pathExists(folder + L"Launcher.xml")) << "nothing goes while it runs";

    // The program has ended: "重试" lets the uninstall go on in the copy.
    companion.reset();
    EXPECT_TRUE(SUCCEEDED(press(prompt, L"重试")));
    ASSERT_TRUE(uninstaller.waitEnd());
    EXPECT_EQ(uninstaller.exitCode(), 0u);
    const HWND progress = waitForWindow(0, kProgressTitle);
    ASSERT_NE(progress, nullptr) << "the progress window";
    EXPECT_TRUE(windowShows(progress, kFinishIcon, kWarning, "uninstall_e2e_finished.png"))
        << "the finished state";
    EXPECT_TRUE(windowShows(progress, kFinishButton, kAccent, "uninstall_e2e_finished.png"))
        << "完成";
    EXPECT_FALSE(pathExists(folder + L"Launcher.xml"));
    // The copy that shows the progress window, held open to read its exit code.
    DWORD copyId = 0;
    GetWindowThreadProcessId(progress, &copyId);
    const CHandle copy(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, copyId));
    ASSERT_TRUE(copy.isValid());
    EXPECT_TRUE(succeededOrServerEnded(press(progress, L"完成")));
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(progress); }));
    ASSERT_TRUE(copiesEnded());
    ASSERT_EQ(WaitForSingleObject(copy.get(), 60000), WAIT_OBJECT_0);
    DWORD copyExit = 999;
    GetExitCodeProcess(copy.get(), &copyExit);
    EXPECT_EQ(copyExit, 0u) << "the copy ends as a finished uninstall ends";

    EXPECT_FALSE(pathExists(folder));
    expectRegistered(false);
    EXPECT_EQ(treeOf(base.substr(0, base.size() - 1)), userFiles)
        << "only the user's files are left";
    unregisterInstall();
}

// Any program on the desktop can post the progress window its progress message (a plain
// WM_USER number); one from another process carries no payload of the uninstaller. The
// window goes on, and a click on "完成" posted behind the messages, so handled after them,
// ends the uninstall as ever.
TEST(UninstallProgram, ProgressMessageFromAnotherProgramWithoutPayloadsIsSurvived)
{
    const std::wstring folder = makeInstall(L"program-foreign-message");
    registerInstall(folder);
    StartedProgram uninstaller(besideTest(L"Uninstall.exe"),
                               L"-delete -path \"" + folder.substr(0, folder.size() - 1) + L"\"");
    const HWND window = waitForWindow(uninstaller.id(), kProgressTitle);
    ASSERT_NE(window, nullptr) << "the progress window";
    EXPECT_TRUE(windowShows(window, kFinishButton, kAccent, "uninstall_e2e_foreign_message.png"))
        << "完成, the deletion done";
    PostMessageW(window, MSG_CLEAN_PROGRESS, 0, 0);
    PostMessageW(window, MSG_CLEAN_PROGRESS, 0, 0);
    const LPARAM finish = MAKELPARAM(kFinishButton.x, kFinishButton.y);
    PostMessageW(window, WM_MOUSEMOVE, 0, finish);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, finish);
    PostMessageW(window, WM_LBUTTONUP, 0, finish);
    ASSERT_TRUE(uninstaller.waitEnd());
    EXPECT_EQ(uninstaller.exitCode(), 0u);
    EXPECT_FALSE(pathExists(folder));
    expectRegistered(false);
}
