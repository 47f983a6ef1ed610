#pragma once

#include <QMessageBox>

#include <memory>

class QInputDialog;
class QString;
class QWidget;

// The 16-bit message and input boxes, in the windows' dialog font with plain, centred buttons. The
// text is shown as it is, never as markup.
std::unique_ptr<QMessageBox> classicMessageBox(const QString &text, const QString &title,
                                               QMessageBox::Icon icon,
                                               QMessageBox::StandardButtons buttons,
                                               QWidget *parent);
std::unique_ptr<QInputDialog> classicInputBox(const QString &prompt, const QString &title,
                                              const QString &defaultAnswer, QWidget *parent);
