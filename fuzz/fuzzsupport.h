#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>

// What the file-reading fuzzers share: a scratch folder for the files they hand to the readers,
// and a check that stops the run so libFuzzer keeps the input that broke it.

// A path in a folder of this run's own, removed when the run ends.
QString scratchPath(const QString &fileName);

// An empty folder of that name in the scratch folder; whatever the last run left there goes.
QString freshScratchFolder(const QString &name);

// Replaces the file with exactly these bytes, or reads it whole.
void writeScratch(const QString &path, const QByteArray &bytes);
QByteArray readScratch(const QString &path);

// Each entry of a folder (hidden ones too) with what it is: a plain file's bytes, a link's text,
// or its kind. Two snapshots are equal when the folder holds exactly what it held.
QMap<QString, QByteArray> snapshotOf(const QString &folder);

// Aborts with the broken property when ok is false; libFuzzer then saves the input as a crash.
void require(bool ok, const char *property);

QByteArray bytesOf(const std::uint8_t *data, std::size_t size);
QByteArray bytesOf(const std::string &text);

// What the targets check the program against, written here apart from it, as plainly as can be.

// The lines of a text file: split at CR LF where the file has one, else at LF where it has one,
// else at CR; bytes after the last line end make one more line.
QList<QByteArray> referenceLines(const QByteArray &bytes);
// The pieces of bytes between CR LFs, and the rest after the last: a file the program wrote
// ends with an empty piece.
QList<QByteArray> crlfPieces(const QByteArray &bytes);
// The complete 24-byte records of war2name.dat, in file order.
QList<QByteArray> referenceRecords(const QByteArray &bytes);
QByteArray joined(const QList<QByteArray> &pieces);
