#include "core/ConfigSession.h"

#include "core/ConfigReader.h"
#include "core/CurrentDirectory.h"
#include "core/Messages.h"
#include "core/PlainConfigReader.h"
#include "core/Windows1252.h"

namespace vantor {

namespace {

// The store answers -4 for a file that is not protected: the old plain form is tried then.
constexpr int kNotProtected = -4;
// The store's answer when it could make no key: nothing was written.
constexpr int kNoKey = 10;

// The directory part of a path, separator included; empty when there is none.
QString directoryOf(const QString& path) {
    return path.left(path.lastIndexOf(u'/') + 1);
}

QString blankBuffer() {
    return QString(kMaxTextLength, u' ');
}

}  // namespace

ConfigSession::ConfigSession()
    : loadBuffer_(blankBuffer()),
      fileSystems_([] { return std::make_unique<FileSystemObject>(); }) {}

void ConfigSession::setProduct(std::optional<Product> product) {
    product_ = product;
}

void ConfigSession::setDirectory(DirectoryChoice choice, const QString& otherDirectory) {
    directoryChoice_ = choice;
    otherDirectory_ = otherDirectory;
}

void ConfigSession::setFileName(const QString& fileName) {
    fileName_ = fileName;
}

QString ConfigSession::filePath() const {
    const QString directory =
        directoryChoice_ == DirectoryChoice::Current ? currentDirectory() : otherDirectory_;
    return directory + u'/' + trimBlanks(fileName_);
}

FileTarget ConfigSession::fileTarget() const {
    return {directoryChoice_ == DirectoryChoice::Other, otherDirectory_, fileName_};
}

LoadResult ConfigSession::load(LoadMode mode) {
    const std::unique_ptr<FileSystemObject> files = fileSystems_();
    const QString path = filePath();
    LoadResult result;
    unreadStoreCode_ = 0;
    if (files->FileExists(path)) {
        result = readProtected(*files, path, mode);
    }
    if (result.status == LoadResult::Status::StoreRefused) {
        unreadStoreCode_ = result.storeCode;
    }
    fileLoaded_ = true;
    return result;
}

// A file that is not protected is read in the old plain form and, when it holds a connection
// line, converted and read once more; a second refusal ends the load instead of converting
// again.
LoadResult ConfigSession::readProtected(FileSystemObject& files, const QString& path,
                                        LoadMode mode) {
    using Status = LoadResult::Status;
    for (bool converted = false;; converted = true) {
        QByteArray buffer(kMaxTextLength, '\0');
        const int code = store_.getBuffFile(path, buffer, accessCodes_.build());
        if (code != kNotProtected || converted) {
            loadBuffer_ = windows1252::decode(buffer);
            const Status status =
                converted ? Status::Converted : (code < 0 ? Status::StoreRefused : Status::Read);
            return {status, code};
        }
        // The load button is only offered with a product; PLM's form is the fallback.
        const QString text = PlainConfigReader(files).read(path, product_.value_or(Product::PLM));
        loadBuffer_ = text.leftJustified(kMaxTextLength, u' ', true);
        if (mode == LoadMode::ReadOnly) {
            return {Status::PlainRead, code};
        }
        if (!loadBuffer_.toUpper().contains(QStringLiteral("PROVIDER="))) {
            return {Status::PlainWithoutProvider, code};
        }
        // The text came from single bytes, so every character has its byte back.
        QByteArray protectedText = windows1252::encode(loadBuffer_).value_or(QByteArray());
        const int written = store_.setBuffFile(path, protectedText, accessCodes_.build());
        // A failed write leaves the file plain; the plain text is shown, as reading the
        // unchanged file again would only refuse it.
        if (written < 1 || written == kNoKey) {
            return {Status::ConversionNotWritten, written};
        }
    }
}

QStringList ConfigSession::offeredConnections() const {
    return product_ ? vantor::offeredConnections(*product_, loadBuffer_) : QStringList();
}

bool ConfigSession::acceptsNewConnections() const {
    return product_ == Product::TVD;
}

ConnectionView ConfigSession::readConnection(const QString& name) {
    const FoundConnection found = findConnection(loadBuffer_, product_, name);
    ConnectionView view{readFields(found.line), found.notFound, found.oldFormat};
    keepCredentials(view.fields);
    return view;
}

void ConfigSession::keepCredentials(const std::vector<FieldValue>& fields) {
    for (const FieldValue& field : fields) {
        if (field.field == Field::UserId) {
            storedUserId_ = field.value;
        } else if (field.field == Field::Password) {
            storedPassword_ = field.value;
        }
    }
}

ConfigRecord ConfigSession::recordOf(const ConnectionView& view) const {
    ConfigRecord record;
    record.userId = storedUserId_;
    record.password = storedPassword_;
    for (const FieldValue& field : view.fields) {
        applyField(record, field);
    }
    if (view.suggested && product_) {
        for (const FieldValue& field : suggestedValues(*product_)) {
            applyField(record, field);
        }
    }
    return record;
}

bool ConfigSession::requiredFieldsFilled(const ConfigRecord& record) const {
    return vantor::requiredFieldsFilled(product_, fileTarget(), record, storedUserId_,
                                        storedPassword_);
}

SaveCheck ConfigSession::checkSave(const ConfigRecord& record, const QString& connection) const {
    using Status = SaveCheck::Status;
    if (!fileSystems_()->FolderExists(directoryOf(filePath()))) {
        return {Status::MissingDirectory, {}};
    }
    if (product_ == Product::GuiPLM && !fileLoaded_) {
        return {Status::MustReload, {}};
    }
    // The text that the load left is not the file's: merged into it, the save would replace
    // every other connection of the file with nothing.
    if (unreadStoreCode_ != 0) {
        return {Status::Unread, {}, unreadStoreCode_};
    }
    TextToSave text = composeTextToSave(product_, record, loadBuffer_, connection, storedUserId_,
                                        storedPassword_);
    const Status status = text.refusal == SaveRefusal::None ? Status::Ready : Status::Refused;
    return {status, std::move(text)};
}

WriteResult ConfigSession::write(const QString& text) {
    QByteArray bytes = windows1252::encode(text).value_or(QByteArray());
    const int code = store_.setBuffFile(filePath(), bytes, accessCodes_.build());
    if (const std::optional<RuntimeError> failure = messages::storeWriteFailure(code)) {
        throw *failure;
    }
    return {code > 0, code};
}

void ConfigSession::reset() {
    loadBuffer_ = blankBuffer();
    fileLoaded_ = false;
    unreadStoreCode_ = 0;
    storedUserId_.clear();
    storedPassword_.clear();
}

ConnectionValues ConfigSession::connectionValues(const ConfigRecord& record) const {
    ConnectionValues values;
    values.product = product_;
    values.sqlServer = record.sqlServer;
    values.server = record.dataSource;
    values.database = record.initialCatalog;
    values.userId = typedOrStored(record.userId, storedUserId_);
    values.password = typedOrStored(record.password, storedPassword_);
    return values;
}

}  // namespace vantor
