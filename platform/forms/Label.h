// The label: a caption with alignment (0 left, 1 right, 2 centre), word wrap and
// a transparent or opaque background (BackStyle 0 or 1).
#pragma once

#include "Control.h"

class QLabel;

namespace platform::forms {

enum AlignmentConstant { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };
enum BackStyleConstant { vbTransparent = 0, vbOpaque = 1 };

class Label : public Control {
public:
    Label();

    QString caption() const { return caption_; }
    void setCaption(const QString &caption);
    int alignment() const { return alignment_; }
    void setAlignment(int alignment);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    int backStyle() const { return backStyle_; }
    void setBackStyle(int style);
    // 0 none, 1 fixed single.
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);

protected:
    void applyColors() override;

private:
    QLabel *label_;
    QString caption_;
    int alignment_ = vbLeftJustify;
    bool wordWrap_ = false;
    int backStyle_ = vbOpaque;
    int borderStyle_ = 0;
};

} // namespace platform::forms
