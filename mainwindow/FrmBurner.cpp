#include "FrmBurner.h"
#include "Pictures.h"

#include "common/IMAPI_2.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Variant.h"

namespace mainwindow {

using namespace platform::forms;
namespace outside = platform::outside;
namespace rt = platform::runtime;

namespace {

constexpr rt::OleColor DarkBlue = 0x800000;
constexpr rt::OleColor White = 0xFFFFFF;
// The lefts of the four media columns in the media frame.
constexpr double MediaColumns[] = {1980, 3420, 4860, 6300};

Image &decoration(Form &form, const QString &name, Window &frame, const QPixmap &pixmap, double top, double size)
{
    Image &picture = form.add<Image>(name, -1, &frame);
    picture.setStretch(true);
    picture.move(120, top, size, size);
    picture.setPicture(Picture(pixmap));
    return picture;
}

} // namespace

FrmBurner::FrmBurner(const ComboBox &Combo1) : Combo1_(Combo1)
{
    setCaption(QStringLiteral("Caractéristiques du graveur choisi"));
    setBorderStyle(vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setControlBox(false);
    setShowInTaskbar(false);
    setStartUpPosition(vbStartUpOwner);
    setClientSize(10170, 6615);

    auto &root = add<outside::Frame3D>(QStringLiteral("RootContainer1"), 3);
    root.move(0, 0, scaleWidth(), scaleHeight());
    root.setBackColor(12607552);
    RootContainer1 = controlArray<outside::Frame3D>(QStringLiteral("RootContainer1"));

    auto &recorder = add<outside::SorlFrame>(QStringLiteral("SorlFrameOption"), 13, &root);
    recorder.setCaption(QStringLiteral("Graveur"));
    recorder.move(630, 270, 8835, 1815);
    auto &media = add<outside::SorlFrame>(QStringLiteral("SorlFrameOption"), 14, &root);
    media.setCaption(QStringLiteral("Type de médias compatibles"));
    media.move(630, 2115, 8835, 3255);
    SorlFrameOption = controlArray<outside::SorlFrame>(QStringLiteral("SorlFrameOption"));
    layOutRecorderFrame(recorder);
    layOutMediaFrame(media);
    Label15 = controlArray<Label>(QStringLiteral("Label15"));
    Text1 = controlArray<TextBox>(QStringLiteral("Text1"));
    Text2 = controlArray<TextBox>(QStringLiteral("Text2"));

    BurnISO = &add<outside::QorvKnob>(QStringLiteral("BurnISO"), -1, &root);
    BurnISO->setCaption(QStringLiteral("Retour"));
    BurnISO->move(2520, 5670, 5145, 645);

    onLoad = [this] { Form_Load(); };
    BurnISO->onClick = [this](int) { BurnISO_Click(); };
}

void FrmBurner::layOutRecorderFrame(Window &frame)
{
    decoration(*this, QStringLiteral("Image1"), frame, recorderPicture(), 360, 480);
    const QString captions[] = {QStringLiteral("Manufacturier :"), QStringLiteral("Référence :"), QStringLiteral("Révision :"),
                                QStringLiteral("Affecté au disque :"),
                                QStringLiteral("Chargement auto du média possible :")};
    for (int i = 0; i < 5; ++i) {
        const double top = 360 + 270 * i;
        Label &label = add<Label>(QStringLiteral("Label15"), i + 1, &frame);
        label.setCaption(captions[i]);
        label.setAlignment(vbRightJustify);
        label.setBackStyle(vbTransparent);
        label.move(240, top + 30, 2970, 255);
        TextBox &box = add<TextBox>(QStringLiteral("Text1"), i, &frame);
        box.setBackColor(White);
        box.setForeColor(DarkBlue);
        box.setLocked(true);
        box.move(3285, top, 5190, 285);
    }
}

void FrmBurner::layOutMediaFrame(Window &frame)
{
    decoration(*this, QStringLiteral("Image2"), frame, mediaPicture(), 765, 1200);
    const struct {
        int index;
        const char *caption;
    } headings[] = {{0, "CD"}, {6, "DVD --"}, {7, "DVD +"}, {8, "BD"}};
    for (int column = 0; column < 4; ++column) {
        Label &heading = add<Label>(QStringLiteral("Label15"), headings[column].index, &frame);
        heading.setCaption(QString::fromLatin1(headings[column].caption));
        heading.setAlignment(vbCenter);
        heading.setBackStyle(vbTransparent);
        heading.setFont(Font(QStringLiteral("MS Sans Serif"), 8.25, true));
        heading.move(MediaColumns[column], 495, 1230, 255);
        TextBox &box = add<TextBox>(QStringLiteral("Text2"), column, &frame);
        box.setMultiLine(true);
        box.setScrollBars(2);
        box.setForeColor(DarkBlue);
        box.setLocked(true);
        box.move(MediaColumns[column], 765, 1230, 2040);
    }
}

void FrmBurner::Form_Load()
{
    const int i = Combo1_.listIndex();
    const common::RecorderTable &recorders = common::IMAPI_2::Recorders;
    if (i < 0 || size_t(i) >= recorders.size())
        return;
    const common::RecorderInfo &r = recorders[size_t(i)];
    bool canLoad = false;
    rt::ignoreFailure([&] { canLoad = rt::Variant(r.CanLoadMedia).toBool(); });
    const QString properties[] = {r.VendorId, r.ProductId, r.ProductRevision, r.VolumePath,
                                  canLoad ? QStringLiteral("Oui") : QStringLiteral("Non")};
    for (int box = 0; box < 5; ++box)
        Text1(box).setText(properties[box]);
    if (r.MediaNames.isEmpty())
        return;

    QStringList parts = r.MediaNames.split(QLatin1Char(';'));
    parts.removeLast(); // every name is followed by ";"
    const struct {
        const char *start;
        int box;
    } columns[] = {{"CD", 0}, {"DVD-", 1}, {"DVD+", 2}, {"BD", 3}};
    for (const QString &part : parts) {
        for (const auto &column : columns) {
            if (part.startsWith(QLatin1String(column.start))) {
                Text2(column.box).setText(Text2(column.box).text() + part + QStringLiteral("\r\n"));
                break;
            }
        }
    }
}

void FrmBurner::BurnISO_Click() { unload(); }

} // namespace mainwindow
