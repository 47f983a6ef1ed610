// Code page 1252 both ways: every byte string comes back from its characters unchanged, one
// character a byte; a text of the code page's characters comes back from its bytes, and any other
// character becomes one '?'.
#include "fuzz/fuzzsupport.h"
#include "name/codepage.h"

#include <QString>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const QByteArray bytes = bytesOf(input.ConsumeRandomLengthString(64));
    const QString shown = decodeCp1252(bytes);
    require(shown.size() == bytes.size(), "one character a byte");
    require(encodeCp1252(shown) == bytes, "the bytes come back from what they show");
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes.at(i));
        require(shown.at(i) == cp1252ToChar(byte), "the text is the bytes' characters in order");
        require(charToCp1252(cp1252ToChar(byte)) == byte, "each byte's character maps back");
    }

    // Any text at all, as typing or pasting may bring it.
    QString typed;
    while (input.remaining_bytes() >= 2 && typed.size() < 64)
        typed.append(QChar(input.ConsumeIntegral<char16_t>()));
    const QByteArray encoded = encodeCp1252(typed);
    require(encoded.size() == typed.size(), "one byte a character");
    bool allIn = true;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const std::optional<unsigned char> byte = charToCp1252(typed.at(i));
        allIn = allIn && byte.has_value();
        require(byte ? static_cast<unsigned char>(encoded.at(i)) == *byte : encoded.at(i) == '?',
                "a character outside the code page becomes '?'");
        if (byte)
            require(cp1252ToChar(*byte) == typed.at(i), "a code page character maps back");
    }
    if (allIn)
        require(decodeCp1252(encoded) == typed, "a code page text comes back from its bytes");
    return 0;
}
