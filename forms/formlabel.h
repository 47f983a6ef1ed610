#pragma once

#include <QLabel>
#include <QStringList>

class QFontMetrics;

// A static label as the forms facility draws one: its text from the top-left corner (or centred
// across), broken into lines at blanks only, each line taking as many words as still fit. A
// hyphen is part of its word: "E-Mail" never ends one line with "E-".
class FormLabel : public QLabel
{
    Q_OBJECT
public:
    explicit FormLabel(QWidget *parent = nullptr);

    // The lines of text in a width of the given pixels. The text's own line ends always break;
    // blanks where a line breaks are dropped, blanks within a line kept. A word wider than the
    // whole width is broken after its last letter that fits.
    static QStringList wrapAtBlanks(const QString &text, const QFontMetrics &metrics, int width);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize frameAndMargins() const;
};
