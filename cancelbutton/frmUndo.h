// The cancel window: one borderless rounded window above all others, in the
// bottom-right corner of the work area, with the big stop button and its caption.
// It is the DDE source of the topic "Undo": the hidden text box Commande is the
// item the main program links to and pokes its commands into.
//
// Commands: "QUIT" in any letter case ends the program (exit code 0); "POS" top "|"
// left moves the window (twips); "POS" without "|" moves the top only and leaves
// the left where it is.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace cancelbutton {

class frmUndo : public QWidget {
    Q_OBJECT
public:
    frmUndo();

    static constexpr const char *LinkTopic = "Undo";

    // The hidden text box Commande: its text, and its change event.
    QString commandeText() const { return commandeText_; }
    void setCommandeText(const QString &text);
    // Told after Commande's text changed and after every move, for the DDE link.
    std::function<void()> onCommandeChanged;
    std::function<void()> onMoved;

    // Place in twips, as the window's Left and Top.
    int leftTwips() const { return left_; }
    int topTwips() const { return top_; }
    void setLeftTwips(int left);
    void setTopTwips(int top);

    void Form_Load();
    void Form_Activate();
    void BurnButton_Click();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Commande_Change();
    void ShapeWindow();
    int scaleWidth() const { return width(); }
    int scaleHeight() const { return height(); }
    void place();

    QPushButton *BurnButton;
    QLabel *Label1;
    QString commandeText_;
    int left_ = 0, top_ = 0;
    bool outlined_ = false;
};

} // namespace cancelbutton
