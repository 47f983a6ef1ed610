#pragma once

// The file layer's own pieces on Windows, shared by the files and the lock. Not for use outside
// platform/.

#include "platform/files.h"

#include <QByteArray>
#include <QString>

#include <string>

#include <qt_windows.h>

namespace Windows
{

// A handle, closed when it goes out of scope.
struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    explicit Handle(HANDLE handle) : h(handle) {}
    ~Handle()
    {
        if (h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    bool valid() const { return h != INVALID_HANDLE_VALUE; }
};

std::wstring systemName(const QString &path);
FileError systemFailure(DWORD err, const QString &path);

// A program that holds the file open without sharing it (an editor, or one that opened it with
// fopen, which lets no one delete or rename it) is mostly done with it soon: the file is tried
// again for this long before it is refused (Refusal::HeldOpen).
constexpr int kHeldOpenWaitMs = 1000;
FileError heldOpen(const QString &path);
// Another program holds the file at this name open so that it may not be renamed over.
bool isHeldOpen(const std::wstring &name);

// The file open as file now: its number on its volume, its size and its times.
FileStamp stampOf(HANDLE file);

// Replaces the whole file in one step: a temporary file of the program's own next to it
// (".<file name>.tinctor-" and six letters or digits), carrying the old one's attributes, written
// through to the disk and moved over the old one. The caller holds the file's lock. Windows will
// not move a file over one that another program has open, or is moving its own file over: *inUse
// tells that failure apart, for the caller to try again once the other program is done with it;
// the error is Refusal::HeldOpen while the other program still holds it.
FileError replaceFile(const QString &path, const QByteArray &bytes, bool *inUse);

// Removes what writes of the file that never came to their move left behind in the folder.
void removeLeftovers(const QString &folder, const QString &fileName);

} // namespace Windows
