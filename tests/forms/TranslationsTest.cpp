// Qt's own dialogs speak French once the programs' start-up loaded the catalogue:
// the real message box and the real file dialog, shown through the dialog
// service with no responder, closed by the test as soon as they are up.
#include "platform/forms/Translations.h"
#include "platform/runtime/Dialogs.h"

#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace rt = platform::runtime;

namespace {

class TranslationsTest : public testsupport::TestEnvironment {
protected:
    void SetUp() override
    {
        rt::setDialogResponder(nullptr); // the real dialogs
        ASSERT_TRUE(platform::forms::loadQtTranslations());
    }

    // Runs `inspect` on the modal dialog `show` puts up, then lets `close` end it.
    template <class Dialog>
    void whileShown(const std::function<void()> &show, const std::function<void(Dialog &)> &inspect)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            inspect(*dialog);
        });
        show();
        EXPECT_TRUE(seen);
    }

    static QStringList texts(const QWidget &dialog)
    {
        QStringList found;
        for (const QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
            if (button->isVisible())
                found << button->text();
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            if (label->isVisible())
                found << label->text();
        return found;
    }
};

} // namespace

TEST_F(TranslationsTest, AMessageBoxAsksWithOuiAndNonAndAnnuler)
{
    int answer = 0;
    whileShown<QMessageBox>(
        [&] { answer = rt::MsgBox(QStringLiteral("Effacer le disque ?"), rt::vbYesNoCancel | rt::vbQuestion); },
        [](QMessageBox &box) {
            EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Oui"));
            EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Non"));
            EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Annuler"));
            box.button(QMessageBox::No)->click();
        });
    EXPECT_EQ(answer, rt::vbNo);
}

TEST_F(TranslationsTest, TheFileDialogReadsNomDeFichierAndAnnuler)
{
    writeFile(QStringLiteral("images/a.iso"), "iso");
    std::optional<QStringList> chosen = QStringList();
    rt::FileDialogRequest request;
    request.kind = rt::FileDialogRequest::Kind::OpenFile;
    request.title = QStringLiteral("Choisir l'image ISO à graver");
    request.initialPath = scratch(QStringLiteral("images"));
    request.filter = QStringLiteral("Images Iso (*.iso)|*.iso");
    whileShown<QFileDialog>([&] { chosen = rt::ShowFileDialog(request); },
                            [](QFileDialog &dialog) {
                                const QStringList shown = texts(dialog);
                                EXPECT_TRUE(shown.contains(QStringLiteral("Annuler"))) << shown.join(u'|').toStdString();
                                EXPECT_TRUE(shown.contains(QStringLiteral("&Ouvrir"))) << shown.join(u'|').toStdString();
                                EXPECT_TRUE(shown.filter(QStringLiteral("Nom de fichier")).size() == 1)
                                    << shown.join(u'|').toStdString();
                                EXPECT_TRUE(shown.filter(QStringLiteral("Voir dans")).size() == 1)
                                    << shown.join(u'|').toStdString();
                                dialog.reject();
                            });
    EXPECT_FALSE(chosen.has_value());
}
