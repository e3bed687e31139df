// One configuration file being worked on, without any widget: which product and where, the
// text as loaded, the stored credentials of the connection last read, and the operations on
// them (load with the old plain form's conversion, the connections offered, reading one
// connection, the save's checks and write, the connection test). The window and the command
// line both drive it and show what it answers in their own way.
//
// Outcomes are returned as results. A run-time failure (a library or entry point that cannot
// be found, an old file that cannot be read, a file-system error) is raised as a RuntimeError
// for the caller's failure handler.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/AccessCodeBuilder.h"
#include "core/ConfigRecord.h"
#include "core/ConfigWriter.h"
#include "core/ConnectionTester.h"
#include "core/FileSystemObject.h"
#include "core/RequiredFields.h"
#include "core/SecureStoreLibrary.h"

namespace vantor {

enum class DirectoryChoice {
    Current,  // "Diretório atual": the program's folder, or the working directory
    Other,    // a folder the user names ("Outro:")
};

enum class LoadMode {
    Convert,   // an old plain file is written back protected, as the window's load does
    ReadOnly,  // nothing is ever written: an old plain file is only read
};

struct LoadResult {
    enum class Status {
        Missing,               // no file: the connections show suggested values
        Read,                  // a protected file was read
        Converted,             // an old plain file was written back protected and read again
        PlainRead,             // an old plain file was read and, by the mode, left as it is
        PlainWithoutProvider,  // an old plain file without any "PROVIDER=": shown, not converted
        ConversionNotWritten,  // the store did not write the converted text: shown, still plain
        StoreRefused,          // the store refused the read: the text is what it left
    };
    Status status = Status::Missing;
    int storeCode = 0;  // the store's answer to the last read or write, where one was made
};

// What showing one connection reads: the fields of its line, in the line's order, and whether
// the product's suggested values are then laid over them.
struct ConnectionView {
    std::vector<FieldValue> fields;
    bool suggested = false;
    bool oldFormat = false;  // a sectioned text without a known section name
};

struct SaveCheck {
    enum class Status {
        Ready,             // text holds what to write
        MissingDirectory,  // the folder of the path does not exist
        MustReload,        // GuiPLM is saved only right after a load
        Unread,            // the file is there but the store refused the last load
        Refused,           // the text was refused; text.refusal says why
    };
    Status status = Status::Ready;
    TextToSave text;
    int storeCode = 0;  // Unread: the store's answer to that load
};

struct WriteResult {
    bool written = false;  // false: the store's code is one that the save passes over silently
    int storeCode = 0;
};

class ConfigSession {
public:
    using FileSystemFactory = std::function<std::unique_ptr<FileSystemObject>()>;

    ConfigSession();

    // Where the file is. The path is the directory, "/" and the file name without blanks
    // around it; a directory that ends in "/" gives a doubled separator, which is harmless.
    void setProduct(std::optional<Product> product);
    std::optional<Product> product() const { return product_; }
    void setDirectory(DirectoryChoice choice, const QString& otherDirectory = {});
    void setFileName(const QString& fileName);
    QString filePath() const;
    FileTarget fileTarget() const;

    // Reads the product's file into the text. A missing file leaves the text as it was.
    // After a read that the store refused, the save stops short of the file (Unread).
    LoadResult load(LoadMode mode = LoadMode::Convert);

    // The connections offered after a load, and whether the user may name another one.
    QStringList offeredConnections() const;
    bool acceptsNewConnections() const;

    // Reads the line of the named connection and keeps its user id and password as the stored
    // ones.
    ConnectionView readConnection(const QString& name);

    // The record a fresh window would show for the view: its fields over empty values, then
    // the suggested values; the credentials are the stored ones.
    ConfigRecord recordOf(const ConnectionView& view) const;

    bool requiredFieldsFilled(const ConfigRecord& record) const;

    // Every check of the save, in the order the save reports them.
    SaveCheck checkSave(const ConfigRecord& record, const QString& connection) const;

    // Writes the text protected. A store code that the save reports as a failure is raised as
    // its numbered RuntimeError.
    WriteResult write(const QString& text);

    // Forgets the loaded text and the stored credentials, as after a save or a cancel.
    void reset();

    // The values that a test of the record sends: typed credentials or else the stored ones.
    ConnectionValues connectionValues(const ConfigRecord& record) const;

    // The text as loaded, padded to the buffer's size.
    const QString& loadBuffer() const { return loadBuffer_; }
    void setLoadBuffer(const QString& text) { loadBuffer_ = text; }
    bool fileLoaded() const { return fileLoaded_; }
    void setFileLoaded(bool loaded) { fileLoaded_ = loaded; }
    const QString& storedUserId() const { return storedUserId_; }
    const QString& storedPassword() const { return storedPassword_; }

    // The store library (tests bind a stand-in), the access codes every call carries, and
    // the file system each operation creates afresh.
    void setStoreLibrary(SecureStoreLibrary library) { store_ = std::move(library); }
    AccessCodeBuilder& accessCodes() { return accessCodes_; }
    void setFileSystemFactory(FileSystemFactory factory) { fileSystems_ = std::move(factory); }

private:
    LoadResult readProtected(FileSystemObject& files, const QString& path, LoadMode mode);
    void keepCredentials(const std::vector<FieldValue>& fields);

    std::optional<Product> product_;
    DirectoryChoice directoryChoice_ = DirectoryChoice::Current;
    QString otherDirectory_;
    QString fileName_;
    QString loadBuffer_;
    bool fileLoaded_ = false;
    int unreadStoreCode_ = 0;  // the store's refusal of the last load; 0 when it read the file
    QString storedUserId_;
    QString storedPassword_;
    SecureStoreLibrary store_;
    AccessCodeBuilder accessCodes_;
    FileSystemFactory fileSystems_;
};

}  // namespace vantor
