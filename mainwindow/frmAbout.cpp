#include "frmAbout.h"
#include "Pictures.h"

#include "platform/runtime/App.h"
#include "platform/runtime/Dialogs.h"

namespace mainwindow {

using namespace platform::forms;
namespace rt = platform::runtime;

namespace {

const QString Crlf = QStringLiteral("\r\n");
constexpr rt::OleColor DarkBlue = 0x800000;
constexpr rt::OleColor Blue = 0xC00000;
constexpr rt::OleColor DarkGrey = 0x404040;
constexpr rt::OleColor Grey = 0x808080;
constexpr rt::OleColor LightBlue = 0xFFE0C0;

Label &text(Form &form, const QString &name, const QString &caption, const Font &font, rt::OleColor color, double left,
            double top, double width, double height)
{
    Label &label = form.add<Label>(name);
    label.setCaption(caption);
    label.setBackStyle(vbTransparent);
    label.setWordWrap(true);
    label.setFont(font);
    label.setForeColor(color);
    label.move(left, top, width, height);
    return label;
}

QString lines(std::initializer_list<QString> parts)
{
    QString all;
    for (const QString &part : parts)
        all += part + Crlf;
    return all;
}

} // namespace

frmAbout::frmAbout(const Build &build) : build_(build)
{
    setCaption(QString());
    setBorderStyle(vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setControlBox(false);
    setShowInTaskbar(false);
    setStartUpPosition(vbStartUpOwner);
    setClientSize(11655, 7095);
    setBackColor(0xFFFFFF);
    setPicture(Picture(aboutBackground(toPixelsX(11655), toPixelsY(7095))));

    const QString semibold = QStringLiteral("Segoe UI Semibold");
    lblTitle = &text(*this, QStringLiteral("lblTitle"), QStringLiteral("Titre de l'application"),
                     Font(QStringLiteral("Segoe UI"), 21.75, true, true), DarkBlue, 6300, 120, 5145, 555);
    lblVersion = &text(*this, QStringLiteral("lblVersion"), QStringLiteral("Version"), Font(semibold, 11.25, true),
                       DarkGrey, 6300, 735, 5115, 255);
    lblDescription = &text(*this, QStringLiteral("lblDescription"), QStringLiteral("Description de l'application"),
                           Font(semibold, 9.75, true), Grey, 6300, 1080, 5190, 4395);
    Line &line = add<Line>(QStringLiteral("Line1"), 1);
    line.setBorderColor(Grey);
    line.setEnds(6300, 5685, 11565, 5685);
    Line1 = controlArray<Line>(QStringLiteral("Line1"));
    lblDisclaimer = &text(*this, QStringLiteral("lblDisclaimer"), QString(), Font(semibold, 11.25, true), Blue, 6255,
                          6060, 3870, 825);
    cmdOK = &add<CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->setCaption(QStringLiteral("OK"));
    cmdOK->setBackColor(LightBlue);
    cmdOK->setFont(Font(QStringLiteral("Segoe UI"), 11.25, true));
    cmdOK->setDefault(true);
    cmdOK->setCancel(true);
    cmdOK->move(10245, 6060, 1260, 885);
    lblWVVersion = &text(*this, QStringLiteral("lblWVVersion"), QString(), Font(semibold, 9, true), DarkGrey, 105, 6780,
                         7245, 255);

    onLoad = [this] { Form_Load(); };
    cmdOK->onClick = [this] { cmdOK_Click(); };
    // A label without a caption offers nothing to click.
    if (!build_.aboutHelpCaption.isEmpty())
        lblWVVersion->onClick = [this] { lblWVVersion_Click(); };
}

void frmAbout::Form_Load()
{
    lblVersion->setCaption(QStringLiteral("Version ") + QString::number(rt::App::major()) + QLatin1Char('.') +
                           QString::number(rt::App::minor()) + QLatin1Char('.') + QString::number(rt::App::revision()));
    lblTitle->setCaption(rt::App::title());
    lblDescription->setCaption(lines({build_.aboutDescription, QString(),
                                      QStringLiteral("Compatible avec les graveurs de CD, DVD, DVD-DL, Blue Ray Disc "),
                                      QString(), QStringLiteral("Fonctionne sous Linux ")}));
    lblWVVersion->setCaption(build_.aboutHelpCaption);
}

void frmAbout::cmdOK_Click() { unload(); }

QString frmAbout::commandLineHelp(const QString &program)
{
    return lines({QString(), program + QStringLiteral(" peut être appelé avec la ligne de commande suivante :"),
                  program + QStringLiteral(" \"CheminCompletDuRepertoire\" -n NomDuDisqueAGraver"), QString(),
                  QStringLiteral("CheminCompletDuRepertoire est le chemin complet du répertoire dont le contenu doit être "
                                 "gravé"),
                  QStringLiteral("mis entre guillemets s'il contient des espaces"), QString(),
                  QStringLiteral("-n ou -N ou | indique que les caractères suivants représentent le non du disque à "
                                 "graver"),
                  QString(), QStringLiteral("NomDuDisqueAGraver est le nom donné au support de gravure"),
                  QStringLiteral("-n NomDuDisqueAGraver est facultatif. En cas d'absence le disque sera nommé au nom du "
                                 "répertoire sélectionné"),
                  QString(), QString()});
}

void frmAbout::lblWVVersion_Click()
{
    rt::MsgBox(commandLineHelp(build_.appName), rt::vbInformation | rt::vbSystemModal, build_.appName);
}

} // namespace mainwindow
