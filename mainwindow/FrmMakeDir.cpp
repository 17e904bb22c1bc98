#include "FrmMakeDir.h"

#include "common/Dec.h"
#include "common/SizeAndPaths.h"

#include "platform/runtime/App.h"
#include "platform/runtime/Dialogs.h"

namespace mainwindow {

using namespace platform::forms;
using common::Dec::NewFolderName;
namespace rt = platform::runtime;

namespace {

// Why the typed `name` cannot be a folder's name; "" when it can. Its trailing
// blanks do not count: they are cut from the path.
QString refusalOf(QString name)
{
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("« %1 » ne peut pas être le nom d'un répertoire.").arg(name);
    if (name.contains(QLatin1Char('/')))
        return QStringLiteral("Le nom d'un répertoire ne peut pas contenir « / ».");
    return {};
}

} // namespace

const QString FrmMakeDir::RootEntry = QStringLiteral("Racine du disque à graver");

FrmMakeDir::FrmMakeDir(const ListView &ListFile) : ListFile_(ListFile)
{
    setCaption(QStringLiteral("Créer un répertoire"));
    setBorderStyle(vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    // The close box is the one title-bar button a desktop window keeps; closing
    // answers like "Annuler" (NewFolderName stays "").
    setShowInTaskbar(false);
    setStartUpPosition(vbStartUpOwner);
    // The area the controls were placed in: 225 twips spare on either side.
    setClientSize(6900, 2490);

    Label2 = &add<Label>(QStringLiteral("Label2"));
    Label2->setCaption(QStringLiteral("Choisir le répertoire racine :"));
    Label2->move(315, 180, 3930, 195);
    Combo1 = &add<ComboBox>(QStringLiteral("Combo1"));
    Combo1->setStyle(vbComboDropdownList);
    Combo1->move(315, 405, 6225, 315);
    Combo1->addItem(RootEntry);
    Label1 = &add<Label>(QStringLiteral("Label1"));
    Label1->setCaption(QStringLiteral("Saisir le nom du répertoire"));
    Label1->move(315, 945, 3930, 195);
    Text1 = &add<TextBox>(QStringLiteral("Text1"));
    Text1->move(315, 1170, 6225, 285);
    Command2 = &add<CommandButton>(QStringLiteral("Command2"));
    Command2->setCaption(QStringLiteral("&Ok"));
    Command2->setDefault(true);
    Command2->move(5040, 1935, 1635, 420);
    Command1 = &add<CommandButton>(QStringLiteral("Command1"));
    Command1->setCaption(QStringLiteral("&Annuler"));
    Command1->setCancel(true);
    Command1->move(225, 1935, 1635, 420);

    onLoad = [this] { Form_Load(); };
    onActivate = [this] { Form_Activate(); };
    Text1->onGotFocus = [this] { Text1_GotFocus(); };
    Command2->onClick = [this] { Command2_Click(); };
    Command1->onClick = [this] { Command1_Click(); };
}

void FrmMakeDir::Form_Load()
{
    const ListItems &rows = ListFile_.listItems();
    for (int i = 1; i <= rows.count(); ++i)
        if (rows.item(i).text().endsWith(QLatin1Char('/')))
            Combo1->addItem(rows.item(i).text());
    NewFolderName.clear();
    Combo1->setListIndex(0);
}

void FrmMakeDir::Form_Activate() { Text1->setFocus(); }

void FrmMakeDir::Text1_GotFocus()
{
    Text1->setSelStart(0);
    Text1->setSelLength(int(Text1->text().size()));
}

void FrmMakeDir::Command2_Click()
{
    if (Text1->text().trimmed().isEmpty()) {
        Text1->setFocus();
        platform::runtime::Beep();
        return;
    }
    const QString refusal = refusalOf(Text1->text());
    if (!refusal.isEmpty()) {
        rt::MsgBox(refusal, rt::vbExclamation);
        Text1->setFocus();
        Text1_GotFocus();
        return;
    }
    QString path = (Combo1->text() == RootEntry ? QString() : Combo1->text()) + Text1->text();
    NewFolderName = common::AddBackslash(path);
    unload();
}

void FrmMakeDir::Command1_Click()
{
    NewFolderName.clear();
    unload();
}

} // namespace mainwindow
