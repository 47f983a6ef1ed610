#pragma once
#include <QImage>
#include <QSize>
#include <QString>

// Draws the SVG artwork. Only the build step that pre-renders the pictures and the tests link
// this, so the program itself does without Qt SVG. Both need a QGuiApplication.

// The SVG drawn to fill `pixels` on a transparent ground, in ARGB32 premultiplied; a null
// image when the file is missing or not a valid SVG.
QImage renderSvg(const QString &svgFile, QSize pixels);

// The program icon at one of its icon sizes: drawn at that size, except below the 32 pixels it
// is designed for, where the 32-pixel drawing is averaged down.
QImage renderProgramIcon(const QString &svgFile, int side);

// The format the picture is kept and shown in: RGB32 when it is opaque throughout, which the
// screen copies straight, ARGB32 premultiplied when it is not.
QImage inDisplayFormat(const QImage &image);
