// Burning an existing ISO image file, byte for byte, at maximum speed: the file
// chosen, the burn page brought into view, the recorder opened and the medium
// examined until a blank one of sufficient size is in, the recorder taken for
// exclusive use, the file written with the progress and the cancel window of
// every write, the disc ejected.
//
// Every end after the recorder was taken gives the exclusive access back, and
// every end after the mouse was captured releases it, whatever ended the burn
// (the frame of FrmMainOperation.cpp holds both).
//
// The recorder is opened by the chosen row's unique identifier, as for the data
// burn: a chosen recorder that is gone ends the burn with its log line and no
// other drive is touched.
#include "FrmMain.h"

#include "common/Dec.h"

#include "platform/imaging/Streams.h"
#include "platform/runtime/Error.h"

#include <QFileInfo>

namespace mainwindow {

using namespace common;
namespace rt = platform::runtime;

namespace {

const QString ClientName = QStringLiteral("Kalvenor");

} // namespace

void FrmMain::BurnISO_Click()
{
    Operation burn(*this, [this] { BurnButton(2).setVisible(false); });
    try {
        Label14->setCaption({});
        Dec::IsoFilePath.clear();
        Dec::IsoFilePath = ChooseIsoFile(*CommonDialog1, false);
        if (Dec::IsoFilePath.isEmpty())
            return;
        showStopButton();
        BurnDataContainer1(2).setTop(PageInView);
        RootContainer1(3).setTop(PageParked);
        rt::DoEvents();
        if (Combo1->listIndex() == -1)
            return burn.abortEnd();

        connectRecorder(true, true);
        ShowLog(QStringLiteral("Chargement du fichie ISO...."));
        if (Dec::CancelRequested)
            return burn.abortEnd();
        FileBar->setVisible(false);

        // The medium loop: every pass asks for the disc.
        std::vector<WriteSpeedEntry> speeds;
        const auto judge = [&](const MediumFound &medium) -> MediumRefusal {
            const QString question = QStringLiteral("Voulez-vous réintroduire un nouveau média ?");
            Label14->setCaption({});
            if (medium.text.left(20) == QLatin1String("Le graveur est vide ") || !medium.mediaBlank) {
                noUsableMedium();
                return {QStringLiteral("Le graveur est vide ou bien le média n'est pas vierge ou est incompatible à la "
                                       "gravure."),
                        question};
            }
            if (double(QFileInfo(Dec::IsoFilePath).size()) > Dec::FreeSpaceOnMedia.toDouble())
                return {QStringLiteral("La place disponible sur le média n'est pas suffisante pour votre projet."), question};
            if (!medium.sessionImported)
                return {};
            return {QStringLiteral("Le média n'est pas vierge."), question};
        };
        if (!awaitMedium(speeds, [] { return true; }, judge))
            return burn.errorEnd();

        ShowLog(QStringLiteral("Vitesse de gravure retenue : Vitesse maximum"));
        if (Dec::CancelRequested)
            return burn.abortEnd();
        const auto stream = platform::imaging::createStreamOnFile(Dec::IsoFilePath, platform::imaging::StreamRead);
        if (Dec::CancelRequested)
            return burn.abortEnd();
        dataWriter1->SetWriteSpeed(-1, false);
        if (Dec::CancelRequested)
            return burn.abortEnd();
        burn.acquireExclusiveAccess(dataWriter1->Recorder(), ClientName);
        writeWithCancelWindow(burn, *stream);
        if (Dec::CancelRequested)
            return burn.abortEnd();
        burn.successEnd();
    } catch (const rt::Error &error) {
        burn.errorEnd(error.number(), error.description());
    }
}

} // namespace mainwindow
