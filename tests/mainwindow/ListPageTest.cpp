// The list page of the running window: the folder of the command line listed,
// rows added, made and removed by its buttons, and the list built into an image
// that is saved, with the log on the burn page.
#include "EmulationFixture.h"
#include "tests/fsimage/ImageTools.h"

#include "mainwindow/FrmMainFolder.h"
#include "mainwindow/FrmMakeDir.h"

#include "common/Dec.h"
#include "common/SizeAndPaths.h"

#include "platform/forms/Program.h"
#include "platform/runtime/App.h"

#include <memory>

using namespace mainwindow;
namespace Dec = common::Dec;
namespace rt = platform::runtime;
namespace forms = platform::forms;

namespace {

const QString BlankDvd = QStringLiteral("vendor=ACME product=DVDW paths=/media/dvd profiles=CD-R,DVD+R medium=DVD+R "
                                        "medium-speeds=2770");

class NoMedium final : public platform::imaging::RecorderMedia {
public:
    int32_t currentPhysicalMediaType() const override { return 0; }
};

class ListPage : public discmaster_testing::EmulationFixture {
protected:
    ListPage()
    {
        rt::App::setTitle(QStringLiteral("Dunmarel"));
        Dec::BurnDataMode = Dec::BurnDataStep = 0;
        Dec::MediaType = Dec::DiscType = Dec::RecorderIndex = 0;
        Dec::MediaCapacity = Dec::SpaceUsedOnMedia = 0;
        Dec::CancelRequested = false;
        writeFile(QStringLiteral("folder/Photos/a.jpg"), QByteArray(1000, 'a'));
        writeFile(QStringLiteral("folder/notes.txt"), QByteArray(500, 'n'));
        writeFile(QStringLiteral("folder/.hidden"), "not listed");
        writeFile(QStringLiteral("extra/more.txt"), "more");
        make(BlankDvd);
        window = std::make_unique<FrmMainFolder>(QStringList{scratch(QStringLiteral("folder"))});
        forms::Program::runHandler([&] { window->show(); });
    }
    ~ListPage() override
    {
        window.reset();
        forms::Program::setModalDriver({});
        common::IMAPI_2::Recorders.clear();
        common::IMAPI_2::DiscFormatData.reset();
        rt::App::setTitle({});
    }

    QStringList texts() const
    {
        QStringList all;
        for (int i = 1; i <= window->ListFile->listItems().count(); ++i)
            all << window->ListFile->listItems().item(i).text();
        return all;
    }

    std::unique_ptr<FrmMain> window;
};

} // namespace

TEST_F(ListPage, TheButtonsChangeTheRowsAndTheUsedSpaceTogether)
{
    FrmMain &w = *window;
    ASSERT_TRUE(w.loaded());
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Photos/"), QStringLiteral("notes.txt")}));
    EXPECT_EQ(Dec::SpaceUsedOnMedia, 1500);
    EXPECT_EQ(w.ListFile->columnHeaders().item(QStringLiteral("SizeByte")).width(), 0);

    forms::Program::setModalDriver([](forms::Form &shown) {
        auto &dialog = dynamic_cast<FrmMakeDir &>(shown);
        dialog.Combo1->setListIndex(1); // Photos/
        dialog.Text1->setText(QStringLiteral("New"));
        dialog.Command2->click();
    });
    w.QorvKnob7->click();
    responder.answerFileDialog(QStringList{scratch(QStringLiteral("extra/more.txt"))});
    w.QorvKnob4->click();
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Photos/"), QStringLiteral("notes.txt"), QStringLiteral("Photos/New/"),
                                    QStringLiteral("more.txt")}));
    EXPECT_EQ(Dec::SpaceUsedOnMedia, 1504);
    EXPECT_EQ(w.Label11->caption(), common::SizeText(1504.0));

    w.ListFile->listItems().item(2).setSelected(true);
    responder.answerMessage(rt::vbYes, QStringLiteral("notes.txt"));
    w.QorvKnob5->click();
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Photos/"), QStringLiteral("Photos/New/"), QStringLiteral("more.txt")}));
    EXPECT_EQ(Dec::SpaceUsedOnMedia, 1004);
}

TEST_F(ListPage, TheListIsBuiltAndSavedWithItsLogOnTheBurnPage)
{
    FrmMain &w = *window;
    w.DiscName->setText(QString());
    NoMedium recorder;
    const auto result = w.imageBuilder().PrepareImage(recorder);
    ASSERT_TRUE(result);
    const QString iso = scratch(QStringLiteral("disc.iso"));
    ASSERT_TRUE(SaveIsoImage(w.burnPage(), *result, iso));
    EXPECT_EQ(w.DiscName->text(), QStringLiteral("20260115-100000"));
    EXPECT_EQ(w.LogTxtBox->text().split(QStringLiteral("\r\n")),
              (QStringList{QStringLiteral("Début de lecture des fichiers...."),
                           QStringLiteral("Le titre du disque est : 20260115-100000    (20260115_100000 en mode ISO 9660)"),
                           QStringLiteral("Lecture des fichiers terminée"), QStringLiteral("Création de l'image disque...."),
                           QStringLiteral("         Veuillez patienter......."),
                           QStringLiteral("Création de l'image disque réalisée avec succès..."),
                           QStringLiteral("Préparation à la sauvegarde de l'image disque..."),
                           QStringLiteral("Sauvegarde de l'image disque..."), QStringLiteral("         Veuillez patienter......."),
                           QStringLiteral("Sauvegarde de l'image disque réalisée avec succès  dans le fichier: "),
                           QString(11, QLatin1Char(' ')) + iso}));
    EXPECT_EQ(w.Label14->caption(), QStringLiteral("Sauvegarde de l'image disque réalisée avec succès"));
    const imagetest::Tree expected{{"Photos/", ""}, {"Photos/a.jpg", std::string(1000, 'a')}, {"notes.txt", std::string(500, 'n')}};
    EXPECT_EQ(imagetest::extractWith7z(iso.toStdString(), "udf", scratch(QStringLiteral("u")).toStdString()), expected);
    EXPECT_EQ(imagetest::extractWithXorriso(iso.toStdString(), scratch(QStringLiteral("x")).toStdString()), expected);
}
