#include "PageSite.h"
#include "platform/forms/Color.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <span>

namespace tabstrip {

using platform::controls::DispId;
using platform::runtime::OleColor;
using platform::controls::UserControl;
using platform::controls::Value;

// --- PropertyPage --------------------------------------------------------------

PropertyPage::PropertyPage(QString caption) : caption_(std::move(caption)) {}

void PropertyPage::setChanged(bool changed)
{
    changed_ = changed;
    emit changedFlag(changed);
}

void PropertyPage::setSelectedControls(std::vector<UserControl *> controls)
{
    selected_ = std::move(controls);
    SelectionChanged();
}

// --- StandardFontPage ----------------------------------------------------------

StandardFontPage::StandardFontPage()
    : PropertyPage(QStringLiteral("Police"))
    , fontName(new QComboBox)
    , fontSize(new QDoubleSpinBox)
    , bold(new QCheckBox(QStringLiteral("Gras")))
    , italic(new QCheckBox(QStringLiteral("Italique")))
    , underline(new QCheckBox(QStringLiteral("Souligné")))
    , strikethrough(new QCheckBox(QStringLiteral("Barré")))
{
    fontName->setEditable(true);
    fontName->addItems(QFontDatabase::families());
    fontSize->setRange(1, 400);
    fontSize->setDecimals(2);
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Police :"), fontName);
    form->addRow(QStringLiteral("Taille :"), fontSize);
    form->addRow(bold);
    form->addRow(italic);
    form->addRow(underline);
    form->addRow(strikethrough);
    const auto edited = [this] {
        font_.setName(fontName->currentText());
        font_.setSize(fontSize->value());
        font_.setBold(bold->isChecked());
        font_.setItalic(italic->isChecked());
        font_.setUnderline(underline->isChecked());
        font_.setStrikethrough(strikethrough->isChecked());
        setChanged(true);
    };
    connect(fontName, &QComboBox::currentTextChanged, this, edited);
    connect(fontSize, &QDoubleSpinBox::valueChanged, this, edited);
    for (QCheckBox *box : {bold, italic, underline, strikethrough})
        connect(box, &QCheckBox::toggled, this, edited);
}

void StandardFontPage::SelectionChanged()
{
    if (SelectedControls().empty())
        return;
    UserControl &control = *SelectedControls().front();
    showFont(control.getProperty(control.idOfName(QStringLiteral("Font"))).toFont());
}

void StandardFontPage::showFont(const platform::forms::Font &font)
{
    const QSignalBlocker blockers[] = {QSignalBlocker(fontName), QSignalBlocker(fontSize), QSignalBlocker(bold),
                                       QSignalBlocker(italic), QSignalBlocker(underline),
                                       QSignalBlocker(strikethrough)};
    font_ = font;
    fontName->setCurrentText(font.name());
    fontSize->setValue(font.size());
    bold->setChecked(font.bold());
    italic->setChecked(font.italic());
    underline->setChecked(font.underline());
    strikethrough->setChecked(font.strikethrough());
}

void StandardFontPage::ApplyChanges()
{
    for (UserControl *control : SelectedControls())
        control->setProperty(control->idOfName(QStringLiteral("Font")), Value(font_));
}

// --- StandardColorPage ---------------------------------------------------------

namespace {

struct NamedColour {
    OleColor colour;
    const char *name;
};

constexpr NamedColour paletteColours[] = {
    {0x000000, "Noir"},        {0x000080, "Bordeaux"},   {0x008000, "Vert"},     {0x008080, "Olive"},
    {0x800000, "Bleu marine"}, {0x800080, "Violet"},     {0x808000, "Sarcelle"}, {0xC0C0C0, "Gris clair"},
    {0x808080, "Gris"},        {0x0000FF, "Rouge"},      {0x00FF00, "Citron"},   {0x00FFFF, "Jaune"},
    {0xFF0000, "Bleu"},        {0xFF00FF, "Fuchsia"},    {0xFFFF00, "Cyan"},     {0xFFFFFF, "Blanc"},
};

constexpr NamedColour systemColours[] = {
    {platform::runtime::vbScrollBars, "Barres de défilement"},
    {platform::runtime::vbDesktop, "Bureau"},
    {platform::runtime::vbActiveTitleBar, "Barre de titre active"},
    {platform::runtime::vbInactiveTitleBar, "Barre de titre inactive"},
    {platform::runtime::vbMenuBar, "Barre de menus"},
    {platform::runtime::vbWindowBackground, "Arrière-plan de fenêtre"},
    {platform::runtime::vbWindowFrame, "Cadre de fenêtre"},
    {platform::runtime::vbMenuText, "Texte de menu"},
    {platform::runtime::vbWindowText, "Texte de fenêtre"},
    {platform::runtime::vbTitleBarText, "Texte de barre de titre active"},
    {platform::runtime::vbActiveBorder, "Bordure active"},
    {platform::runtime::vbInactiveBorder, "Bordure inactive"},
    {platform::runtime::vbApplicationWorkspace, "Espace de travail"},
    {platform::runtime::vbHighlight, "Sélection"},
    {platform::runtime::vbHighlightText, "Texte sélectionné"},
    {platform::runtime::vbButtonFace, "Face des boutons"},
    {platform::runtime::vbButtonShadow, "Ombre des boutons"},
    {platform::runtime::vbGrayText, "Texte grisé"},
    {platform::runtime::vbButtonText, "Texte des boutons"},
    {platform::runtime::vbInactiveCaptionText, "Texte de barre de titre inactive"},
    {platform::runtime::vb3DHighlight, "Surbrillance des boutons"},
    {platform::runtime::vb3DDKShadow, "Ombre 3D foncée"},
    {platform::runtime::vb3DLight, "Lumière 3D"},
    {platform::runtime::vbInfoText, "Texte d'info-bulle"},
    {platform::runtime::vbInfoBackground, "Arrière-plan d'info-bulle"},
};

QIcon swatch(OleColor colour)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(platform::forms::toQColor(colour));
    QPainter(&pixmap).drawRect(0, 0, 15, 11);
    return QIcon(pixmap);
}

} // namespace

StandardColorPage::StandardColorPage()
    : PropertyPage(QStringLiteral("Couleur"))
    , property(new QComboBox)
    , colours(new QListWidget)
{
    using Colours = std::span<const NamedColour>;
    for (const Colours list : {Colours(paletteColours), Colours(systemColours)})
        for (const NamedColour &entry : list) {
            auto *item = new QListWidgetItem(swatch(entry.colour), QString::fromUtf8(entry.name), colours);
            item->setData(Qt::UserRole, QVariant::fromValue(entry.colour));
        }
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Propriété :"), property);
    form->addRow(QStringLiteral("Couleur :"), colours);
    connect(property, &QComboBox::currentIndexChanged, this, [this] { showProperty(); });
    connect(colours, &QListWidget::currentRowChanged, this, [this] { chooseColour(); });
}

void StandardColorPage::SelectionChanged()
{
    const QSignalBlocker blocker(property);
    property->clear();
    ids_.clear();
    chosen_.clear();
    if (SelectedControls().empty())
        return;
    UserControl &control = *SelectedControls().front();
    for (const platform::controls::Member &member : control.dispatchTable().members()) {
        if (!member.get || !member.let || !member.parameters.empty())
            continue;
        if (control.getProperty(member.id).type() != Value::Type::Color)
            continue;
        ids_.push_back(member.id);
        property->addItem(member.name);
    }
    showProperty();
}

// Shows the colour chosen for the property, else the control's own.
void StandardColorPage::showProperty()
{
    const QSignalBlocker blocker(colours);
    colours->setCurrentRow(-1);
    const int index = property->currentIndex();
    if (index < 0 || SelectedControls().empty())
        return;
    const DispId id = ids_[size_t(index)];
    const auto chosen = chosen_.find(id);
    const OleColor colour =
        chosen != chosen_.end() ? chosen->second : SelectedControls().front()->getProperty(id).toColor();
    for (int row = 0; row < colours->count(); ++row)
        if (colours->item(row)->data(Qt::UserRole).value<OleColor>() == colour)
            colours->setCurrentRow(row);
}

void StandardColorPage::chooseColour()
{
    const int index = property->currentIndex();
    if (index < 0 || !colours->currentItem())
        return;
    chosen_[ids_[size_t(index)]] = colours->currentItem()->data(Qt::UserRole).value<OleColor>();
    setChanged(true);
}

void StandardColorPage::ApplyChanges()
{
    for (UserControl *control : SelectedControls())
        for (const auto &[id, colour] : chosen_)
            control->letProperty(id, Value::color(colour));
    chosen_.clear();
}

// --- PageSite ----------------------------------------------------------------

PageSite::PageSite(std::vector<UserControl *> controls, std::vector<std::unique_ptr<PropertyPage>> pages)
    : tabs(new QTabWidget)
    , okButton(new QPushButton(QStringLiteral("OK")))
    , cancelButton(new QPushButton(QStringLiteral("Annuler")))
    , applyButton(new QPushButton(QStringLiteral("Appliquer")))
{
    setWindowTitle(QStringLiteral("Pages de propriétés"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    buttons->addWidget(applyButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    for (std::unique_ptr<PropertyPage> &page : pages) {
        PropertyPage *shown = page.release();
        tabs->addTab(shown, shown->caption());
        pages_.push_back(shown);
        connect(shown, &PropertyPage::changedFlag, this, [this] { updateApply(); });
        shown->setSelectedControls(controls);
    }
    connect(okButton, &QPushButton::clicked, this, [this] {
        apply();
        close();
    });
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
    connect(applyButton, &QPushButton::clicked, this, &PageSite::apply);
    updateApply();
}

PageSite::~PageSite() = default;

PropertyPage &PageSite::page(int index) const
{
    return *pages_.at(size_t(index));
}

void PageSite::apply()
{
    for (PropertyPage *page : pages_)
        if (page->Changed()) {
            page->ApplyChanges();
            page->setChanged(false);
        }
}

void PageSite::updateApply()
{
    applyButton->setEnabled(std::any_of(pages_.begin(), pages_.end(), [](PropertyPage *page) {
        return page->Changed();
    }));
}

} // namespace tabstrip
