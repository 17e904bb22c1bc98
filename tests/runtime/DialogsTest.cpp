#include "platform/runtime/App.h"
#include "platform/runtime/Dialogs.h"

#include <gtest/gtest.h>

using namespace platform::runtime;

// Plain tests (not the shared fixture) so the unexpected questions can be inspected.
TEST(Dialogs, ScriptedAnswersComeBackInOrderAndQuestionsAreRecorded)
{
    ScriptedResponder responder;
    setDialogResponder(&responder);
    App::setTitle(QStringLiteral("Dunmarel"));
    responder.answerMessage(vbYes, QStringLiteral("remplacer"));
    responder.answerMessage(vbOK);
    EXPECT_EQ(MsgBox(QStringLiteral("Voulez-vous remplacer le fichier ?"), 36), vbYes);
    EXPECT_EQ(MsgBox(QStringLiteral("Terminé"), 64, QStringLiteral("Autre")), vbOK);
    ASSERT_EQ(responder.messages().size(), 2u);
    EXPECT_EQ(responder.messages()[0].title, QStringLiteral("Dunmarel"));
    EXPECT_EQ(responder.messages()[0].style, 36);
    EXPECT_EQ(responder.messages()[1].title, QStringLiteral("Autre"));
    EXPECT_TRUE(responder.unexpected().isEmpty());
    setDialogResponder(nullptr);
    App::setTitle({});
}

TEST(Dialogs, UnexpectedQuestionsAreListedAndGetTheEscapeAnswer)
{
    ScriptedResponder responder;
    setDialogResponder(&responder);
    responder.answerMessage(vbYes, QStringLiteral("graver"));
    EXPECT_EQ(MsgBox(QStringLiteral("Effacer le disque ?"), 36), vbNo); // wrong question
    EXPECT_EQ(MsgBox(QStringLiteral("Encore"), vbRetryCancel), vbCancel);
    EXPECT_EQ(ShowFileDialog({.kind = FileDialogRequest::Kind::ChooseFolder, .title = QStringLiteral("Dossier")}), std::nullopt);
    EXPECT_EQ(responder.unexpected().size(), 3);
    setDialogResponder(nullptr);
}

TEST(Dialogs, EscapeAnswerPerStyle)
{
    const std::pair<int, int> cases[] = {{0, vbOK},        {1, vbCancel}, {2, vbAbort}, {3, vbCancel},
                                         {4, vbNo},        {36, vbNo},    {52, vbNo},   {5, vbCancel},
                                         {4160, vbOK},     {4112, vbOK}};
    for (const auto &[style, answer] : cases)
        EXPECT_EQ(escapeAnswer(style), answer) << style;
}

TEST(Dialogs, FileDialogAnswersScripted)
{
    ScriptedResponder responder;
    setDialogResponder(&responder);
    responder.answerFileDialog(QStringList{QStringLiteral("/tmp/a.iso")});
    const auto answer = ShowFileDialog({.kind = FileDialogRequest::Kind::SaveFile, .title = QStringLiteral("Enregistrer")});
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->value(0), QStringLiteral("/tmp/a.iso"));
    EXPECT_EQ(responder.fileDialogs()[0].kind, FileDialogRequest::Kind::SaveFile);
    setDialogResponder(nullptr);
}

// A process without the window layer (the image tool, say) has nobody to show a
// question: it gets the answer of a closed box instead of a window, and its
// screen counts 96 dpi.
TEST(Dialogs, WithoutWindowLayerQuestionsGetTheClosedBoxAnswer)
{
    ASSERT_EQ(windowLayer(), nullptr);
    EXPECT_EQ(MsgBox(QStringLiteral("Remplacer ?"), vbYesNo), vbNo);
    EXPECT_EQ(MsgBox(QStringLiteral("Terminé"), vbInformation), vbOK);
    EXPECT_EQ(ShowFileDialog({.kind = FileDialogRequest::Kind::OpenFile}), std::nullopt);
    Beep();
    EXPECT_DOUBLE_EQ(Screen::twipsPerPixelX(), 15.0);
    EXPECT_DOUBLE_EQ(Screen::twipsPerPixelY(), 15.0);
    Screen::setMousePointer(Screen::Hourglass);
    EXPECT_EQ(Screen::mousePointer(), Screen::Hourglass);
    Screen::setMousePointer(Screen::Default);
}
