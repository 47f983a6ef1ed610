#pragma once

#include "platform/files.h"

#include <QString>

#include <optional>

// A step of a command that failed on a file: what was being done, to which file (as the program
// spells its name) and the system's error, which carries the path reached and the reason.
struct FileFailure {
    enum class Action { Open, Create, Read, Write };

    Action action;
    QString fileName;
    FileError error;
};

// Nothing when the command went through.
using FileResult = std::optional<FileFailure>;
