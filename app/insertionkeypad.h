#pragma once

#include <QWidget>

// The fifty insertion buttons beside the name box: the six colour buttons, the forty glyph keys
// and the four picture keys. A click emits the game code of the button; what the code does to the
// name is not the keypad's business. The keypad stands where its buttons stand and nowhere else,
// so it covers none of the window's other controls.
class InsertionKeypad : public QWidget
{
    Q_OBJECT
public:
    explicit InsertionKeypad(QWidget *parent = nullptr);

signals:
    void codeChosen(unsigned char code);
};
