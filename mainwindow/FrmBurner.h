// FrmBurner, the recorder characteristics dialog of the options page: what the
// recorder table knows of the recorder chosen in the main window's list (maker,
// model, revision, drive path, whether it loads a disc by itself) and the media
// it writes, sorted into four boxes (CD, DVD-, DVD+, BD). It only shows; it
// changes nothing.
//
// Each showing is a new object, so it shows the recorder chosen at that moment.
// With no recorder chosen (none in the list) it opens with every box empty.
#pragma once

#include "platform/forms/ComboBox.h"
#include "platform/forms/Form.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"
#include "platform/outside/QorvKnob.h"
#include "platform/outside/SorlControls.h"

namespace mainwindow {

class FrmBurner : public platform::forms::Form {
public:
    // `Combo1`: the main window's recorder list, whose current row is shown.
    explicit FrmBurner(const platform::forms::ComboBox &Combo1);

    platform::forms::ControlArray<platform::outside::Frame3D> RootContainer1;
    platform::forms::ControlArray<platform::outside::SorlFrame> SorlFrameOption;
    platform::forms::ControlArray<platform::forms::Label> Label15;
    platform::forms::ControlArray<platform::forms::TextBox> Text1;
    platform::forms::ControlArray<platform::forms::TextBox> Text2;
    platform::outside::QorvKnob *BurnISO = nullptr; // "Retour"

private:
    void layOutRecorderFrame(platform::forms::Window &frame);
    void layOutMediaFrame(platform::forms::Window &frame);
    void Form_Load();
    void BurnISO_Click();

    const platform::forms::ComboBox &Combo1_;
};

} // namespace mainwindow
