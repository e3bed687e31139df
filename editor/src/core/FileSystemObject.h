// The few file-system operations the editor needs: existence checks and reading a text
// file line by line. Each failure is a RuntimeError with a number and a description.
// Methods are virtual so tests can stand in a file system that fails on purpose.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace vantor {

// A text file opened for reading. Lines come back as the bytes on disk (old configuration
// files are Windows-1252), without their LF or CR LF.
class TextStream {
public:
    virtual ~TextStream() = default;
    virtual bool AtEndOfStream() = 0;
    virtual QByteArray ReadLine() = 0;
    virtual void Close() = 0;
};

class FileSystemObject {
public:
    static constexpr int kForReading = 1;

    // Error numbers raised by the operations.
    static constexpr int kBadArgument = 5;
    static constexpr int kFileNotFound = 53;
    static constexpr int kReadPastEnd = 62;
    static constexpr int kPermissionDenied = 70;
    static constexpr int kPathNotFound = 76;
    static constexpr int kStreamClosed = 91;

    virtual ~FileSystemObject() = default;

    // True exactly when path names an existing regular file (links followed).
    virtual bool FileExists(const QString& path);
    // True exactly when path names an existing directory, with or without a trailing "/".
    virtual bool FolderExists(const QString& path);
    // Opens an existing file for reading; only the reading mode is offered and the file is
    // never created.
    virtual std::unique_ptr<TextStream> OpenTextFile(const QString& path, int mode = kForReading,
                                                     bool create = false);
};

}  // namespace vantor
