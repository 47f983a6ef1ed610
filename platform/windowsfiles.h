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

// The file open as file now: its number on its volume, its size and its times.
FileStamp stampOf(HANDLE file);

// Replaces the whole file in one step: a temporary file of the program's own next to it
// (".<file name>.tinctor-" and six letters or digits), carrying the old one's attributes, written
// through to the disk and moved over the old one. The caller holds the file's lock. Windows will
// not move a file over one that another program has open: *inUse tells that failure apart, for
// the caller to try again once the other program is done with it.
FileError replaceFile(const QString &path, const QByteArray &bytes, bool *inUse);

// Removes what writes of the file that never came to their move left behind in the folder.
void removeLeftovers(const QString &folder, const QString &fileName);

} // namespace Windows
