// Writes on a real X server (tools/on-virtual-display.sh runs this program under Xvfb with a
// window manager): while a write or an erase holds the mouse capture, another
// program still gets its clicks, and a click on the cancel window's button, a
// program of its own, stops the write. Everything is driven from outside
// through the X server with xdotool; the second program is xev.
#include "DdeTesting.h"
#include "WriteScenarioFixture.h"

#include "mainwindow/FrmMain.h"

#include "common/Dec.h"

#include "platform/dde/FormLinks.h"
#include "platform/forms/Capture.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <memory>

using namespace mainwindow;
namespace Dec = common::Dec;
namespace rt = platform::runtime;
namespace Capture = platform::forms::Capture;

namespace {

const QString BlankDvd = QStringLiteral("dvd vendor=ACME product=DVDW paths=/media/dvd profiles=CD-R,DVD+R,DVD+RW "
                                        "medium=DVD+R medium-speeds=2770,5540");
const QString SecondProgram = QStringLiteral("deuxieme-programme");
const QString Stopped = QStringLiteral("Annulation de la gravure par l'utilisateur");

class OnDisplay : public WriteScenarioFixture {
protected:
    OnDisplay() : WriteScenarioFixture(dunmarel())
    {
        // The cancel window comes up at the pace of a real X server: the link waits
        // for it on the system clock, as in the program.
        rt::setClock(nullptr);
        writeFile(QStringLiteral("folder/notes.txt"), QByteArray(1500, 'x'));
    }
    ~OnDisplay() override
    {
        second.kill();
        second.waitForFinished();
    }

    FrmMain &start()
    {
        return startWith({scratch(QStringLiteral("folder")), QStringLiteral("-n"), QStringLiteral("Disque")});
    }

    QStringList log() const { return window->LogTxtBox->text().split(QStringLiteral("\r\n")); }

    QString makeIso()
    {
        writeFile(QStringLiteral("isotree/photo.bin"), QByteArray(900000, 'p'));
        const QString iso = scratch(QStringLiteral("image.iso"));
        EXPECT_EQ(run(QStringLiteral("genisoimage"), {QStringLiteral("-quiet"), QStringLiteral("-o"), iso,
                                                      scratch(QStringLiteral("isotree"))}),
                  0);
        return iso;
    }

    // The X window whose name is `name`, once it is on the screen.
    static QString windowNamed(const QString &name)
    {
        QString found;
        EXPECT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                                  QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                  QLatin1Char('^') + name + QLatin1Char('$')},
                      &found),
                  0)
            << name.toStdString();
        return found.section(QLatin1Char('\n'), 0, 0).trimmed();
    }

    // A click of the first button at (x, y) of an X window, as the X server delivers a user's.
    static void clickWindow(const QString &window, int x, int y)
    {
        EXPECT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                                  QString::number(x), QString::number(y), QStringLiteral("click"),
                                                  QStringLiteral("1")}),
                  0);
    }

    // Another program with a window of its own, which reports every click it gets.
    void startSecondProgram()
    {
        second.start(QStringLiteral("xev"), {QStringLiteral("-geometry"), QStringLiteral("160x120+20+500"),
                                             QStringLiteral("-name"), SecondProgram, QStringLiteral("-event"),
                                             QStringLiteral("button")});
        ASSERT_TRUE(second.waitForStarted());
        secondWindow = windowNamed(SecondProgram);
        ASSERT_FALSE(secondWindow.isEmpty());
    }

    // Clicks the second program's window; whether that program got the click.
    bool secondProgramTakesAClick()
    {
        clickWindow(secondWindow, 60, 60);
        QByteArray reported;
        while (!reported.contains("ButtonPress") && second.waitForReadyRead(10000))
            reported += second.readAllStandardOutput();
        return reported.contains("ButtonPress");
    }

    // Runs `action` once, right after the window logged `line`, inside the write's progress event.
    void whenLogged(const QString &line, std::function<void()> action)
    {
        const auto done = std::make_shared<bool>(false);
        window->LogTxtBox->textChanged.connect([this, line, action = std::move(action), done] {
            if (!*done && window->LogTxtBox->text().endsWith(line)) {
                *done = true;
                QTimer::singleShot(0, action);
            }
        });
    }

    // The last line of the emulated recorder's writes log.
    QJsonObject lastWrite() const
    {
        QFile file(folder(QStringLiteral("dvd")) + QStringLiteral("/writes.log"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
        return QJsonDocument::fromJson(lines.last()).object();
    }

    platform::dde::FormLinks links;
    QProcess second;
    QString secondWindow;
};

TEST_F(OnDisplay, DuringAWriteAnotherProgramGetsItsClickAndTheCancelWindowsButtonStopsTheWrite)
{
    make(BlankDvd);
    const QString iso = makeIso();
    FrmMain &w = start();
    startSecondProgram();
    bool captured = false, pointerGrabbed = true, secondClicked = false, undo = false;
    whenLogged(QStringLiteral("Gravure en cours..."), [&] {
        captured = Capture::holder() == w.BurnButton(2).hWnd();
        pointerGrabbed = QWidget::mouseGrabber() != nullptr;
        secondClicked = secondProgramTakesAClick();
        // The cancel window's button covers its middle.
        clickWindow(windowNamed(QStringLiteral("Haltrix")), 148, 148);
        undo = ddetesting::pumpUntil([&] { return w.DDETool->text() == QLatin1String("Undo"); });
    });
    responder.answerFileDialog(QStringList{iso});
    responder.answerMessage(rt::vbOK, QStringLiteral("Merci de mettre"));
    w.BurnISO->click();

    EXPECT_TRUE(captured);
    EXPECT_FALSE(pointerGrabbed);
    EXPECT_TRUE(secondClicked);
    EXPECT_TRUE(undo);
    const QStringList lines = log();
    EXPECT_EQ(lines.last(), Stopped) << w.LogTxtBox->text().toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("Une erreur est survenue : ")));
    EXPECT_TRUE(Dec::CancelRequested);
    EXPECT_EQ(lastWrite().value(QStringLiteral("outcome")).toString(), QStringLiteral("stopped"));
    EXPECT_EQ(Capture::holder(), 0);
}

TEST_F(OnDisplay, DuringAnEraseAnotherProgramGetsItsClick)
{
    make(QStringLiteral("dvd vendor=ACME product=DVDW paths=/media/dvd profiles=DVD+R,DVD+RW medium=DVD+RW state=closed"));
    FrmMain &w = start();
    startSecondProgram();
    bool captured = false, secondClicked = false;
    const auto duringTheErase = [&] {
        const auto done = std::make_shared<bool>(false);
        QObject::connect(w.DataEraser.get(), &platform::discmaster::MsftDiscFormat2Erase::Update, w.DataEraser.get(),
                         [&, done] {
                             if (*done)
                                 return;
                             *done = true;
                             captured = Capture::holder() == w.EraseDiscbutton->hWnd();
                             secondClicked = secondProgramTakesAClick();
                         });
    };
    responder.answerMessage(rt::vbYes, QStringLiteral("ATTENTION : Vous allez effacer"));
    responder.answerMessage(rt::vbOK, QStringLiteral("Merci de mettre le média à effacer"));
    responder.answerMessage(rt::vbNo, QStringLiteral("effacement complet"), duringTheErase);
    w.EraseDiscbutton->click();

    EXPECT_TRUE(captured);
    EXPECT_TRUE(secondClicked);
    EXPECT_EQ(w.lblErase->caption(), QStringLiteral("Effacement réussi"));
    EXPECT_EQ(Capture::holder(), 0);
}

// The tab strip holds the capture while the pointer is over it (its hover):
// another program still gets its click meanwhile.
TEST_F(OnDisplay, WhileTheTabStripHoldsItsHoverAnotherProgramGetsItsClick)
{
    make(BlankDvd);
    FrmMain &w = start();
    startSecondProgram();
    QWidget &strip = *w.QorvTab1->object();
    QWidget &topLevel = *strip.window();
    // A point of the tab row that no control placed on the strip covers.
    QPoint onTheRow(0, 8);
    while (onTheRow.x() < strip.width() && strip.childAt(onTheRow))
        onTheRow.rx() += 4;
    ASSERT_LT(onTheRow.x(), strip.width());
    const QPoint overTheTabRow = strip.mapTo(&topLevel, onTheRow);
    EXPECT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"),
                                              QString::number(topLevel.winId()), QString::number(overTheTabRow.x()),
                                              QString::number(overTheTabRow.y())}),
              0);
    EXPECT_TRUE(ddetesting::pumpUntil([&] { return Capture::heldBy(strip); }));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_TRUE(secondProgramTakesAClick());
    EXPECT_TRUE(ddetesting::pumpUntil([&] { return !Capture::heldBy(strip); }))
        << "the pointer gone to the other program ends the hover";
}

} // namespace
