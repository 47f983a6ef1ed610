#pragma once

#include "name/codepage.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringView>

#include <initializer_list>

// Code page 1252 bytes, written as the characters they show.
inline QByteArray cp(QStringView text)
{
    return encodeCp1252(text.toString());
}

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// A control of a window by its name; a missing one ends the test run, as nothing after it could
// mean anything.
template <typename T = QWidget> T *namedChild(const QObject *window, const QString &name)
{
    T *w = window->findChild<T *>(name);
    if (!w)
        qFatal("no control named %s", qPrintable(name));
    return w;
}
