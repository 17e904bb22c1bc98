#include "platform/forms/CommonDialog.h"
#include "platform/forms/Form.h"

#include "tests/forms/ErrorNumber.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace platform::forms;

namespace {

class CommonDialogTest : public testsupport::TestEnvironment {
protected:
    CommonDialogTest()
    {
        dialog.setDialogTitle(QStringLiteral("Ajouter des fichiers..."));
        dialog.setFilter(QStringLiteral("All Files(*.*)|*.*"));
        dialog.setFlags(0x80204);
        dialog.setInitDir(QStringLiteral("/home/u"));
        dialog.setMaxFileSize(32767);
        dialog.setFileName(QString());
    }

    Form form;
    CommonDialog &dialog = form.add<CommonDialog>(QStringLiteral("CommonDialog1"));
};

} // namespace

TEST_F(CommonDialogTest, SeveralFilesComeBackAsFolderAndNames)
{
    responder.answerFileDialog(QStringList{"/home/u/a.txt", "/home/u/b.txt", "/home/u/sub/c.txt"});
    dialog.showOpen();
    ASSERT_EQ(responder.fileDialogs().size(), 1u);
    const auto &asked = responder.fileDialogs()[0];
    EXPECT_EQ(asked.kind, platform::runtime::FileDialogRequest::Kind::OpenFiles);
    EXPECT_EQ(asked.title, QStringLiteral("Ajouter des fichiers..."));
    EXPECT_EQ(asked.initialPath, QStringLiteral("/home/u"));
    EXPECT_EQ(dialog.fileName().split(QChar(0)), (QStringList{"/home/u", "a.txt", "b.txt", "sub/c.txt"}));
    EXPECT_EQ(dialog.fileTitle(), QString());
}

TEST_F(CommonDialogTest, OneFileComesBackAsItsPath)
{
    responder.answerFileDialog(QStringList{"/media/disc/image.iso"});
    dialog.setFlags(0);
    dialog.showSave();
    EXPECT_EQ(responder.fileDialogs()[0].kind, platform::runtime::FileDialogRequest::Kind::SaveFile);
    EXPECT_EQ(dialog.fileName(), QStringLiteral("/media/disc/image.iso"));
    EXPECT_EQ(dialog.fileTitle(), QStringLiteral("image.iso"));
}

TEST_F(CommonDialogTest, CancelAndTooLongResults)
{
    responder.answerFileDialog(std::nullopt);
    dialog.showOpen();
    EXPECT_EQ(dialog.fileName(), QString());
    dialog.setCancelError(true);
    responder.answerFileDialog(std::nullopt);
    EXPECT_EQ(testsupport::errorNumberOf([&] { dialog.showOpen(); }), cdlCancel);
    dialog.setMaxFileSize(10);
    responder.answerFileDialog(QStringList{"/home/u/a-long-name.txt"});
    EXPECT_EQ(testsupport::errorNumberOf([&] { dialog.showOpen(); }), cdlBufferTooSmall);
    EXPECT_EQ(dialog.fileName(), QString());
}
