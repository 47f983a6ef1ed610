#include "platform/files.h"

#include "platform/settling.h"
#include "platform/systemfiles.h"
#include "platform/temporarynames.h"
#include "platform/windowsfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <thread>

static FileError failure(FileError::Number number, const QString &path, const QString &reason)
{
    return FileError{number, path, reason};
}

using Windows::Handle;
using Windows::systemFailure;
using Windows::systemName;

namespace
{

FileError::Number numberOf(DWORD err)
{
    switch (err) {
    case ERROR_FILE_NOT_FOUND:
        return FileError::FileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return FileError::PathNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return FileError::PermissionDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_FILE_TOO_LARGE:
        return FileError::DeviceIo;
    default:
        return FileError::PathFileAccess;
    }
}

// The system's own words for the error, as the user's Windows says them, without the full stop.
QString reasonOf(DWORD err)
{
    wchar_t *text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, err, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString reason = length ? QString::fromWCharArray(text, int(length)).trimmed()
                            : QStringLiteral("Error %1").arg(err);
    ::LocalFree(text);
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return reason;
}

} // namespace

namespace Windows
{

std::wstring systemName(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
}

FileError systemFailure(DWORD err, const QString &path)
{
    return failure(numberOf(err), path, reasonOf(err));
}

FileError heldOpen(const QString &path)
{
    FileError error = failure(FileError::PermissionDenied, path,
                              QStringLiteral("Another program has the file open"));
    error.refusal = FileError::Refusal::HeldOpen;
    return error;
}

bool isHeldOpen(const std::wstring &name)
{
    // Asking for no more than the right to delete it meets no refusal but another program's.
    const Handle file(::CreateFileW(name.c_str(), DELETE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return !file.valid() && ::GetLastError() == ERROR_SHARING_VIOLATION;
}

FileStamp stampOf(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!::GetFileInformationByHandle(file, &info))
        return {};
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = info.dwVolumeSerialNumber;
    stamp.inode = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    stamp.size = (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    stamp.modified =
        (qint64(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
    FILE_BASIC_INFO basic = {};
    if (::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic))
        stamp.changed = basic.ChangeTime.QuadPart;
    return stamp;
}

} // namespace Windows

namespace
{

FileError tooLarge(const QString &path)
{
    return failure(FileError::PathFileAccess, path, QStringLiteral("File too large"));
}

// A missing folder, or a part of the path that is not a folder, is error 76 whatever the file.
FileError checkFolder(const QString &path)
{
    const DWORD attributes =
        ::GetFileAttributesW(systemName(QFileInfo(path).absolutePath()).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return failure(FileError::PathNotFound, path, QStringLiteral("Path not found"));
    return {};
}

// What stands at a path: nothing, or a file with its attributes. A folder is refused; a device
// name (CON, NUL, COM1) or a pipe is found out once it is opened.
FileError inspect(const QString &path, bool *exists, DWORD *attributes)
{
    if (FileError e = checkFolder(path); e.failed())
        return e;
    *attributes = ::GetFileAttributesW(systemName(path).c_str());
    if (*attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD err = ::GetLastError();
        if (err != ERROR_FILE_NOT_FOUND)
            return systemFailure(err, path);
        *exists = false;
        return {};
    }
    *exists = true;
    if (*attributes & FILE_ATTRIBUTE_DIRECTORY)
        return failure(FileError::PathFileAccess, path, QStringLiteral("Is a folder"));
    return {};
}

// A pipe, a console or a printer in the file's place is never read nor replaced.
FileError requireDisk(HANDLE file, const QString &path)
{
    if (::GetFileType(file) != FILE_TYPE_DISK)
        return failure(FileError::PathFileAccess, path,
                       QStringLiteral("Not a plain file: a device"));
    return {};
}

// The attributes a file of the user's carries, which its replacement takes over: hidden stays
// hidden. Read-only never gets this far, and the rest are the system's.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

} // namespace

FileError ensureFile(const QString &path)
{
    if (FileError e = checkFolder(path); e.failed())
        return e;
    // Whatever stands there already is left alone; the read that follows says what is wrong.
    const Handle file(::CreateFileW(systemName(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD err = ::GetLastError();
        return err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS ? FileError{}
                                                                       : systemFailure(err, path);
    }
    return {};
}

namespace
{

// Whether the file may be one another program is still writing in place (platform/settling.h):
// its contents are what changed last, a moment ago by its stamp.
bool mayBeBeingWritten(const FileStamp &stamp)
{
    FILETIME now = {};
    ::GetSystemTimePreciseAsFileTime(&now);
    const qint64 ticks = ((qint64(now.dwHighDateTime) << 32) | now.dwLowDateTime) - stamp.modified;
    return Settling::mayBeBeingWritten(stamp.modified == stamp.changed,
                                       stamp.modified % 10000000 == 0,
                                       std::chrono::nanoseconds(ticks * 100));
}

// The file still holds what was read, and nothing past it.
bool stillHolds(HANDLE file, const QByteArray &read)
{
    QByteArray again(read.size() + 1, Qt::Uninitialized);
    qint64 got = 0;
    while (got < again.size()) {
        OVERLAPPED at = {};
        at.Offset = DWORD(got & 0xffffffff);
        at.OffsetHigh = DWORD(got >> 32);
        DWORD chunk = 0;
        if (!::ReadFile(file, again.data() + got, DWORD(qMin<qint64>(again.size() - got, 1 << 30)),
                        &chunk, &at)) {
            if (::GetLastError() != ERROR_HANDLE_EOF)
                return false;
            break;
        }
        if (chunk == 0)
            break;
        got += chunk;
    }
    again.truncate(qsizetype(got));
    return again == read;
}

} // namespace

FileError System::readFrom(const QString &path, qint64 most, bool settle, QByteArray &bytes,
                           FileStamp *stamp)
{
    bool exists = false;
    DWORD attributes = 0;
    if (FileError e = inspect(path, &exists, &attributes); e.failed())
        return e;
    if (!exists)
        return failure(FileError::FileNotFound, path, QStringLiteral("File not found"));
    // Others may go on reading and writing it, as the game does with its own file. One that
    // another program holds open to itself is tried again for a moment.
    const std::wstring name = systemName(path);
    const auto open = [&name] {
        return ::CreateFileW(name.c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    const ULONGLONG giveUpAt = ::GetTickCount64() + Windows::kHeldOpenWaitMs;
    HANDLE opened = open();
    for (int attempt = 0;
         opened == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_SHARING_VIOLATION; ++attempt) {
        if (::GetTickCount64() >= giveUpAt)
            return Windows::heldOpen(path);
        ::Sleep(DWORD(qMin(1 << attempt, 50)));
        opened = open();
    }
    const Handle file(opened);
    if (!file.valid())
        return systemFailure(::GetLastError(), path);
    if (FileError e = requireDisk(file.h, path); e.failed())
        return e;
    // A read during which another program changed the file is made again, a few times over.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const FileStamp before = Windows::stampOf(file.h);
        if (most < 0 && before.size > kMaxFileSize)
            return tooLarge(path);
        const qint64 wanted = most < 0 ? before.size : qMin<qint64>(most, before.size);
        QByteArray read(qsizetype(wanted), Qt::Uninitialized);
        qint64 got = 0;
        while (got < wanted) {
            OVERLAPPED at = {};
            at.Offset = DWORD(got & 0xffffffff);
            at.OffsetHigh = DWORD(got >> 32);
            DWORD chunk = 0;
            if (!::ReadFile(file.h, read.data() + got, DWORD(qMin<qint64>(wanted - got, 1 << 30)),
                            &chunk, &at)) {
                const DWORD err = ::GetLastError();
                if (err == ERROR_HANDLE_EOF)
                    break;
                return systemFailure(err, path);
            }
            if (chunk == 0)
                break;
            got += chunk;
        }
        const FileStamp after = Windows::stampOf(file.h);
        const auto readAt = Settling::Clock::now();
        bool steady = got == wanted && before == after;
        // A program that writes in place empties the file and writes it again, maybe in pieces:
        // a file whose contents changed a moment ago may be one it is still writing, and is
        // taken once it has stayed as read, its stamp and its bytes, for the settle time by the
        // program's own clock.
        if (steady && settle && mayBeBeingWritten(after)) {
            std::this_thread::sleep_until(readAt + kSettleTime);
            steady = Windows::stampOf(file.h) == after && stillHolds(file.h, read) &&
                     Windows::stampOf(file.h) == after;
        }
        if (steady) {
            bytes = std::move(read);
            if (stamp)
                *stamp = after;
            return {};
        }
        ::Sleep(DWORD(qMin(1 << attempt, 16)));
    }
    FileError error = failure(FileError::PathFileAccess, path,
                              QStringLiteral("The file kept changing while it was read"));
    error.refusal = FileError::Refusal::KeepsChanging;
    return error;
}

FileStamp stampOf(const QString &path)
{
    const Handle file(::CreateFileW(systemName(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid() || ::GetFileType(file.h) != FILE_TYPE_DISK)
        return {};
    return Windows::stampOf(file.h);
}

FileError Windows::replaceFile(const QString &path, const QByteArray &bytes, bool *inUse)
{
    *inUse = false;
    bool exists = false;
    DWORD attributes = 0;
    if (FileError e = inspect(path, &exists, &attributes); e.failed())
        return e;
    const std::wstring target = systemName(path);
    if (exists) {
        // The rename would replace a read-only file, or one the user may not write; the refusal
        // is the one an open for writing gives, with the system's reason. The attribute is
        // looked at first: where the system lets an open for writing through regardless (Wine,
        // as the administrator of the machine beneath it), read-only still means read-only.
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return systemFailure(ERROR_ACCESS_DENIED, path);
        const Handle old(::CreateFileW(target.c_str(), GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!old.valid()) {
            const DWORD err = ::GetLastError();
            *inUse = err == ERROR_SHARING_VIOLATION;
            return *inUse ? Windows::heldOpen(path) : systemFailure(err, path);
        }
        if (FileError e = requireDisk(old.h, path); e.failed())
            return e;
    }

    const QFileInfo info(path);
    const QString folder = info.absolutePath();

    QString temporary;
    HANDLE created = INVALID_HANDLE_VALUE;
    for (int attempt = 0; created == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
        temporary = folder + QLatin1Char('/') +
                    QString::fromUtf8(TemporaryNames::prefixOf(info.fileName().toUtf8()) +
                                      TemporaryNames::randomSuffix());
        created = ::CreateFileW(systemName(temporary).c_str(), GENERIC_WRITE, 0, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
            return systemFailure(::GetLastError(), folder);
    }
    if (created == INVALID_HANDLE_VALUE)
        return systemFailure(ERROR_FILE_EXISTS, folder);
    const std::wstring temporaryName = systemName(temporary);

    FileError error;
    {
        const Handle file(created);
        for (qsizetype done = 0; error.ok() && done < bytes.size();) {
            DWORD written = 0;
            const DWORD chunk = DWORD(qMin<qsizetype>(bytes.size() - done, 1 << 30));
            if (!::WriteFile(file.h, bytes.constData() + done, chunk, &written, nullptr))
                error = systemFailure(::GetLastError(), path);
            done += written;
        }
        if (error.ok() && !::FlushFileBuffers(file.h))
            error = systemFailure(::GetLastError(), path);
    }
    if (error.ok() && exists && (attributes & kKeptAttributes) &&
        !::SetFileAttributesW(temporaryName.c_str(), attributes & kKeptAttributes))
        error = systemFailure(::GetLastError(), path);
    // One step that the file system makes whole or not at all, written through to the disk.
    if (error.ok() && !::MoveFileExW(temporaryName.c_str(), target.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD err = ::GetLastError();
        // The file could be written a moment ago: another program has it open now, or had it
        // open a moment ago, or has just renamed its own file into its place.
        *inUse = exists && (err == ERROR_ACCESS_DENIED || err == ERROR_SHARING_VIOLATION);
        error = *inUse && isHeldOpen(target) ? Windows::heldOpen(path) : systemFailure(err, path);
    }
    if (error.failed()) {
        ::SetFileAttributesW(temporaryName.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(temporaryName.c_str());
    }
    return error;
}

// Best effort: what cannot be removed stays, as it would have anyway.
void Windows::removeLeftovers(const QString &folder, const QString &fileName)
{
    const QByteArray prefix = TemporaryNames::prefixOf(fileName.toUtf8());
    WIN32_FIND_DATAW found;
    const std::wstring pattern =
        systemName(folder + QLatin1Char('/') + QString::fromUtf8(prefix) + QLatin1Char('*'));
    const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        if (!TemporaryNames::isTemporaryOf(name.toUtf8(), prefix) ||
            (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            continue;
        const std::wstring leftover = systemName(folder + QLatin1Char('/') + name);
        ::SetFileAttributesW(leftover.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(leftover.c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

FileError makeFolder(const QString &path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Each folder from the top down, so the one that fails is the one named. The first is the
    // drive's root ("C:/") or a share's ("//server/share"), which is there or not at all.
    qsizetype slash = absolute.indexOf(QLatin1Char('/'), absolute.startsWith(QLatin1String("//"))
                                                             ? absolute.indexOf(u'/', 2) + 1
                                                             : 0);
    for (slash = absolute.indexOf(QLatin1Char('/'), slash + 1);;) {
        const QString folder = slash < 0 ? absolute : absolute.left(slash);
        const std::wstring name = systemName(folder);
        if (!::CreateDirectoryW(name.c_str(), nullptr)) {
            const DWORD err = ::GetLastError();
            if (err != ERROR_ALREADY_EXISTS && err != ERROR_ACCESS_DENIED)
                return systemFailure(err, folder);
            const DWORD attributes = ::GetFileAttributesW(name.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES)
                return systemFailure(err, folder);
            if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
                return systemFailure(ERROR_DIRECTORY, folder);
        }
        if (slash < 0)
            return {};
        slash = absolute.indexOf(QLatin1Char('/'), slash + 1);
    }
}
