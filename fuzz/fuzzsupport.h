#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What the file-reading fuzzers share: a scratch folder for the files they hand to the readers,
// and a check that stops the run so libFuzzer keeps the input that broke it.

// A path in a folder of this run's own, removed when the run ends.
QString scratchPath(const QString &fileName);

// Replaces the file with exactly these bytes.
void writeScratch(const QString &path, const QByteArray &bytes);

// Aborts with the broken property when ok is false; libFuzzer then saves the input as a crash.
void require(bool ok, const char *property);

QByteArray bytesOf(const std::uint8_t *data, std::size_t size);
