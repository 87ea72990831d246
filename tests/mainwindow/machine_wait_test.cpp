// The machine waiting inside a run in its tape-load dialog: the firmware's
// own load command opens the dialog, and whatever arrives while it is open
// (a file from a second copy of the program, a command of another window)
// must not reach the machine until the dialog has ended and the run has
// returned.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <array>
#include <cstdint>
#include <vector>

#include "support/DesktopDrop.hpp"
#include "support/EventOrder.hpp"
#include "support/MainWindowRig.hpp"
#include "support/ProgramInstall.hpp"
#include "support/TapeImages.hpp"
#include "ui/MenuItems.hpp"
#include "ui/MainMenu.hpp"
#include "ui/ProgramEntry.hpp"
#include "ui/SingleCopy.hpp"

using namespace ostrovik;
using test::MainWindowRig;
using test::settle;

namespace {

/// Where the loaded program leaves its mark.
constexpr std::uint16_t kMark = 0x3100;

/// Everything of the machine a load, a reset or a run would change.
struct MachineState {
    std::vector<std::uint8_t> ram;
    std::array<std::int32_t, 10> registers{};
    std::int32_t tapeLength = 0;
    QString caption;

    static MachineState of(ui::MainWindow& window)
    {
        const machine::Machine& m = window.machine();
        return {{m.ram.begin(), m.ram.end()},
                {m.regA, m.regB, m.regC, m.regD, m.regE, m.regH, m.regL, m.regF, m.regPC, m.regSP},
                m.tapeLength,
                window.windowTitle()};
    }
    bool operator==(const MachineState&) const = default;
};

/// What arrives while the dialog is open: a file from a second copy, or a
/// command of a window given the way a user gives it.
enum class Arrival {
    HandOver,
    HandOverThenWindowClosed,
    MainWindowReset,
    WorkbenchCompileAndRun,
    KeyboardAlphabetKey,
    StepDebuggerStep,
    MemoryDebuggerPoke,
    GameLibraryRun,
};

void clickToolBarAction(QMainWindow& window, const QString& actionName)
{
    QAction* action = window.findChild<QAction*>(actionName);
    QToolBar* bar = window.findChild<QToolBar*>();
    QVERIFY(action && bar);
    QWidget* button = bar->widgetForAction(action);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

template <typename Button>
void clickNamed(QWidget* window, const char* name)
{
    Button* button = window ? window->findChild<Button*>(QString::fromLatin1(name)) : nullptr;
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

/// A program that marks memory once it runs: MVI A,5Ah / STA 3100h / JMP $.
std::vector<std::uint8_t> markingTape()
{
    const std::uint8_t code[] = {0x3E, 0x5A, 0x32, kMark & 0xFF, kMark >> 8, 0xC3, 0x05, 0x30};
    return test::machineCodeTape(0x3000, 0x3007, 0x3000, code);
}

/// The firmware's load command typed at its prompt, its Enter pressed and,
/// unless @p holdEnter, released; the tape dialog opens on the press.
void typeLoadCommand(MainWindowRig& rig, bool holdEnter = false)
{
    QTest::keyClick(rig.window.get(), Qt::Key_L);
    rig.runTicks(3);
    if (holdEnter)
        QTest::keyPress(rig.window.get(), Qt::Key_Return);
    else
        QTest::keyClick(rig.window.get(), Qt::Key_Return);
}

/// How the main window stops hearing the keyboard while a key is down.
enum class KeyboardLoss {
    TapeDialog,
    AnotherWindowActivated,
    MenuOpened,
    MenuOpenedWithNothingFocused,
    WindowDisabled,
};

/// Nothing held down in the machine's key matrices.
bool noKeyDown(const machine::Machine& m)
{
    return m.keyMatrix == decltype(m.keyMatrix){} && m.extKeyMatrix == decltype(m.extKeyMatrix){};
}

void clickButtonCaptioned(QWidget& window, const QString& caption)
{
    for (QToolButton* b : window.findChildren<QToolButton*>())
        if (b->text() == caption) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    QFAIL(qPrintable(caption + QStringLiteral(" not found")));
}

} // namespace

class MachineWaitTest : public QObject {
    Q_OBJECT
private slots:
    void nothingReachesTheMachineWhileItWaitsInItsTapeDialog_data();
    void nothingReachesTheMachineWhileItWaitsInItsTapeDialog();
    void aKeyWhoseReleaseGoesElsewhereIsLetGo_data();
    void aKeyWhoseReleaseGoesElsewhereIsLetGo();
    void aDropIsTakenAsACopyAndRefusedWhileTheMachineWaits_data();
    void aDropIsTakenAsACopyAndRefusedWhileTheMachineWaits();
};

void MachineWaitTest::nothingReachesTheMachineWhileItWaitsInItsTapeDialog_data()
{
    QTest::addColumn<Arrival>("arrival");
    QTest::newRow("a tape image handed over by a second copy") << Arrival::HandOver;
    QTest::newRow("a tape image handed over, then the main window closed") << Arrival::HandOverThenWindowClosed;
    QTest::newRow("the main window's Reset button") << Arrival::MainWindowReset;
    QTest::newRow("the workbench's Compile and Run") << Arrival::WorkbenchCompileAndRun;
    QTest::newRow("the on-screen keyboard's alphabet key") << Arrival::KeyboardAlphabetKey;
    QTest::newRow("the step debugger's One step") << Arrival::StepDebuggerStep;
    QTest::newRow("the memory debugger's poke") << Arrival::MemoryDebuggerPoke;
    QTest::newRow("the game library's Run") << Arrival::GameLibraryRun;
}

void MachineWaitTest::nothingReachesTheMachineWhileItWaitsInItsTapeDialog()
{
    QFETCH(Arrival, arrival);
    MainWindowRig rig;
    // The running copy's socket, wired as the program wires it.
    test::Install install;
    const QString program = test::uniqueName("wait");
    QVERIFY(install.addProgram(program));
    QVERIFY(install.setOneInstance(true));
    ui::SingleCopyServer server;
    QVERIFY(server.listen(ui::singleCopyServerName(program)));
    ui::attachSingleCopy(*rig.window, server);
    QVERIFY(rig.powerOn());

    const std::vector<std::uint8_t> image = markingTape();
    const QString tape = rig.writeFile(QStringLiteral("handed over.lvt"), image);
    QVERIFY(!tape.isEmpty());

    // The window whose command comes, opened as a user opens it.
    QWidget* window = nullptr;
    const bool handOver = arrival == Arrival::HandOver || arrival == Arrival::HandOverThenWindowClosed;
    switch (arrival) {
    case Arrival::HandOver:
    case Arrival::HandOverThenWindowClosed:
        break;
    case Arrival::MainWindowReset:
        window = rig.window.get();
        break;
    case Arrival::WorkbenchCompileAndRun:
        QDir().mkpath(rig.path(QStringLiteral("Assembler")));
        rig.window->menus().item(ui::menu::AssemblerWorkbench)->trigger();
        window = rig.window->forms().assemblerWorkbench.form();
        break;
    case Arrival::KeyboardAlphabetKey:
        rig.window->toggleKeyboardWindow();
        window = rig.window->forms().keyboard.form();
        break;
    case Arrival::StepDebuggerStep:
        rig.window->menus().item(ui::menu::StepDebugger)->trigger();
        window = rig.window->forms().stepDebugger.form();
        // It pauses the machine as it opens; the pause command lets it run on.
        rig.window->togglePause();
        rig.window->togglePause();
        break;
    case Arrival::MemoryDebuggerPoke:
        rig.window->menus().item(ui::menu::MemoryDebugger)->trigger();
        window = rig.window->forms().memoryDebugger.form();
        QVERIFY(window);
        window->findChild<QLineEdit*>(QStringLiteral("pokeAddressEdit"))->setText(QString::number(kMark));
        window->findChild<QLineEdit*>(QStringLiteral("pokeValueEdit"))->setText(QStringLiteral("119"));
        break;
    case Arrival::GameLibraryRun: {
        rig.makeFolder(QStringLiteral("GAMES_SOFT/offline/game"));
        QVERIFY(!rig.writeFile(QStringLiteral("GAMES_SOFT/offline/game/game.lvt"), image).isEmpty());
        rig.window->menus().item(ui::menu::GameLibrary)->trigger();
        window = rig.window->forms().gameLibrary.form();
        QVERIFY(window);
        auto* list = window->findChild<QListWidget*>(QStringLiteral("gameList"));
        QVERIFY(list && list->count() == 1);
        list->setCurrentRow(0);
        break;
    }
    }
    QVERIFY(handOver || (window && window->isVisible()));

    std::unique_ptr<QProcess> secondCopy;
    bool reachedTheMachine = true;
    bool secondCopyWaited = false;
    bool nameTaken = false;
    rig.dialogs.whileFileDialogOpen = [&] {
        if (rig.dialogs.asked.size() > 1)
            return; // a second dialog: the machine was run from outside
        const MachineState before = MachineState::of(*rig.window);
        switch (arrival) {
        case Arrival::HandOver:
        case Arrival::HandOverThenWindowClosed:
            secondCopy = install.start(program, {tape});
            nameTaken = QTest::qWaitFor([&] { return server.namesWaiting() == 1; }, test::kHangGuardMs);
            if (arrival == Arrival::HandOverThenWindowClosed)
                rig.window->close();
            break;
        case Arrival::MainWindowReset:
            clickToolBarAction(*rig.window, QStringLiteral("ResetButton"));
            break;
        case Arrival::WorkbenchCompileAndRun:
            clickToolBarAction(*qobject_cast<QMainWindow*>(window), QStringLiteral("compileAndRunButton"));
            break;
        case Arrival::KeyboardAlphabetKey:
            clickButtonCaptioned(*window, QStringLiteral("LCTRL"));
            break;
        case Arrival::StepDebuggerStep:
            clickNamed<QToolButton>(window, "stepButton");
            break;
        case Arrival::MemoryDebuggerPoke:
            clickNamed<QPushButton>(window, "pokeButton");
            break;
        case Arrival::GameLibraryRun:
            clickNamed<QPushButton>(window, "runButton");
            break;
        }
        // Ticks come and go, and the event loop hands out what is posted.
        settle(3 * rig.window->timerInterval());
        reachedTheMachine = !(MachineState::of(*rig.window) == before) || rig.dialogs.asked.size() != 1;
        secondCopyWaited = secondCopy && secondCopy->state() == QProcess::Running;
    };

    typeLoadCommand(rig);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.dialogs.asked.empty(), test::kHangGuardMs);
    QVERIFY2(!reachedTheMachine, "something reached the machine while its dialog was open");
    QCOMPARE(rig.dialogs.asked.size(), 1u);

    if (!handOver) {
        // Held as under a modal dialog: the command never came.
        QVERIFY(settle(3 * rig.window->timerInterval()));
        QCOMPARE(rig.m().ram[kMark], 0);
        QCOMPARE(rig.dialogs.asked.size(), 1u);
        return;
    }
    QVERIFY(nameTaken);
    QVERIFY2(secondCopyWaited, "the second copy was told before the load");
    if (arrival == Arrival::HandOverThenWindowClosed) {
        // The program ends instead: the file is not loaded, and the second
        // copy says so and fails. (This process answers it meanwhile.)
        QTRY_COMPARE_WITH_TIMEOUT(secondCopy->state(), QProcess::NotRunning, test::kHangGuardMs);
        QCOMPARE(secondCopy->exitCode(), 1);
        QVERIFY(secondCopy->readAllStandardError().contains("could not load the file"));
        QCOMPARE(rig.m().ram[kMark], 0);
        QCOMPARE(server.namesWaiting(), 0);
        return;
    }
    // Loaded once the run has returned, as if it had arrived then: the
    // program starts, and the second copy hears that it loaded.
    QTRY_COMPARE_WITH_TIMEOUT(rig.m().ram[kMark], 0x5A, test::kHangGuardMs);
    QCOMPARE(rig.window->windowTitle(), tape);
    QVERIFY(test::ends(*secondCopy));
    QCOMPARE(secondCopy->exitStatus(), QProcess::NormalExit);
    QCOMPARE(secondCopy->exitCode(), 0);
    QCOMPARE(server.namesWaiting(), 0);
}

void MachineWaitTest::aKeyWhoseReleaseGoesElsewhereIsLetGo_data()
{
    QTest::addColumn<KeyboardLoss>("road");
    QTest::newRow("Enter opens the tape dialog, which gets its release") << KeyboardLoss::TapeDialog;
    QTest::newRow("another window is activated while L is down") << KeyboardLoss::AnotherWindowActivated;
    QTest::newRow("a menu opens while L is down") << KeyboardLoss::MenuOpened;
    QTest::newRow("a menu opens while L is down and nothing in the active window has the focus")
        << KeyboardLoss::MenuOpenedWithNothingFocused;
    QTest::newRow("the window is disabled while L is down and stays active") << KeyboardLoss::WindowDisabled;
}

void MachineWaitTest::aKeyWhoseReleaseGoesElsewhereIsLetGo()
{
    QFETCH(KeyboardLoss, road);
    MainWindowRig rig;
    QVERIFY(rig.powerOn());
    // Where the desktop sends the release once the main window has lost the
    // keyboard; it is not the main window, so the release never reaches it.
    // Shown first: some platforms activate it all the same, and that must be
    // over before the main window is activated.
    QWidget elsewhere;
    elsewhere.setAttribute(Qt::WA_ShowWithoutActivating);
    elsewhere.show();
    QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));
    rig.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));

    if (road == KeyboardLoss::TapeDialog) {
        bool heldDuringTheDialog = true;
        rig.dialogs.whileFileDialogOpen = [&] {
            QTest::keyRelease(&elsewhere, Qt::Key_Return);
            heldDuringTheDialog = !noKeyDown(rig.m());
        };
        typeLoadCommand(rig, true);
        QTRY_COMPARE_WITH_TIMEOUT(rig.dialogs.asked.size(), 1u, test::kHangGuardMs);
        QVERIFY(!heldDuringTheDialog);
        QVERIFY(noKeyDown(rig.m()));
        // Cancelled; the same command again is heard, and opens it again.
        rig.runTicks(3);
        typeLoadCommand(rig);
        QTRY_COMPARE_WITH_TIMEOUT(rig.dialogs.asked.size(), 2u, test::kHangGuardMs);
        return;
    }

    if (road == KeyboardLoss::MenuOpenedWithNothingFocused) {
        // The closable tape dialog disables the window and enables it again;
        // if the desktop never activated the dialog, the window is active
        // throughout but its focus is gone. Keys still reach it, and a
        // popup then tells no widget that the focus left.
        rig.window->setEnabled(false);
        rig.window->setEnabled(true);
        QVERIFY(rig.window->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), nullptr);
    }
    // Typed as the desktop types: to the window, which hands it on.
    QTest::keyPress(rig.window->windowHandle(), Qt::Key_L);
    QVERIFY(!noKeyDown(rig.m()));
    QMenu* const menu = rig.window->fileMenu();
    switch (road) {
    case KeyboardLoss::TapeDialog:
        break;
    case KeyboardLoss::AnotherWindowActivated:
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        QTest::keyRelease(&elsewhere, Qt::Key_L);
        break;
    case KeyboardLoss::MenuOpened:
    case KeyboardLoss::MenuOpenedWithNothingFocused:
        menu->popup(rig.window->geometry().center());
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QVERIFY(rig.window->isActiveWindow());
        QTest::keyRelease(menu, Qt::Key_L);
        break;
    case KeyboardLoss::WindowDisabled:
        // As the closable tape dialog does before its dialog is activated:
        // only the focus leaving the window tells, and the release the
        // desktop sends to the window is lost, as a disabled window hears
        // no keys.
        rig.window->setEnabled(false);
        QVERIFY(rig.window->isActiveWindow());
        QTest::keyRelease(rig.window->windowHandle(), Qt::Key_L);
        break;
    }
    QVERIFY(noKeyDown(rig.m()));
    menu->hide();
    rig.window->setEnabled(true);
}

void MachineWaitTest::aDropIsTakenAsACopyAndRefusedWhileTheMachineWaits_data()
{
    QTest::addColumn<bool>("whileWaiting");
    QTest::newRow("onto the free window") << false;
    QTest::newRow("onto the window held by the tape dialog") << true;
}

void MachineWaitTest::aDropIsTakenAsACopyAndRefusedWhileTheMachineWaits()
{
    QFETCH(bool, whileWaiting);
    MainWindowRig rig;
    QVERIFY(rig.powerOn());
    const QString tape = rig.writeFile(QStringLiteral("dropped.lvt"), markingTape());
    QVERIFY(!tape.isEmpty());

    // Offered as a file manager offers a file dragged with Shift: a move,
    // or a copy.
    const auto drop = [&] {
        return test::dropOnWindow(*rig.window, {QUrl::fromLocalFile(tape)}, Qt::CopyAction | Qt::MoveAction,
                                  Qt::ShiftModifier);
    };
    if (!whileWaiting) {
        const test::DropAnswer answer = drop();
        QVERIFY(answer.dragAccepted && answer.dropAccepted);
        QCOMPARE(answer.dragAction, Qt::CopyAction);
        QCOMPARE(answer.dropAction, Qt::CopyAction);
        QTRY_COMPARE_WITH_TIMEOUT(rig.m().ram[kMark], 0x5A, test::kHangGuardMs);
        // Offered as a move alone, it cannot be taken as a copy: refused.
        const test::DropAnswer moveOnly = test::dropOnWindow(*rig.window, {QUrl::fromLocalFile(tape)},
                                                              Qt::MoveAction, Qt::ShiftModifier);
        QVERIFY(!moveOnly.dragAccepted && !moveOnly.dropAccepted);
        QCOMPARE(moveOnly.dropAction, Qt::IgnoreAction);
        return;
    }
    test::DropAnswer answer;
    rig.dialogs.whileFileDialogOpen = [&] {
        answer = drop();
        settle(3 * rig.window->timerInterval());
    };
    typeLoadCommand(rig);
    QTRY_COMPARE_WITH_TIMEOUT(rig.dialogs.asked.size(), 1u, test::kHangGuardMs);
    // Refused as under a modal dialog, and nothing loads afterwards either.
    QVERIFY(!answer.dragAccepted && !answer.dropAccepted);
    QCOMPARE(answer.dragAction, Qt::IgnoreAction);
    QCOMPARE(answer.dropAction, Qt::IgnoreAction);
    QVERIFY(settle(3 * rig.window->timerInterval()));
    QCOMPARE(rig.m().ram[kMark], 0);
}

QTEST_MAIN(MachineWaitTest)
#include "machine_wait_test.moc"
