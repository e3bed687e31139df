// The file-system object: existence checks, reading lines without their line ends, and the
// numbered failures the calling procedures report.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/FileSystemObject.h"
#include "core/RuntimeError.h"

namespace vantor {
namespace {

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Creates or overwrites the named file in the temporary folder with the given bytes and
    // returns its full path.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Reads with AtEndOfStream checked before each ReadLine, as callers must, since reading past
    // the end throws.
    std::vector<QByteArray> lines(const QString& path) {
        std::vector<QByteArray> result;
        auto stream = fso.OpenTextFile(path);
        while (!stream->AtEndOfStream()) {
            result.push_back(stream->ReadLine());
        }
        stream->Close();
        return result;
    }

    // Returns the number of the RuntimeError raised by opening, or 0 if the open succeeded; every
    // thrown error must also carry a description.
    int failure(const QString& path) {
        try {
            fso.OpenTextFile(path);
        } catch (const RuntimeError& error) {
            EXPECT_FALSE(error.description().isEmpty());
            return error.number();
        }
        return 0;
    }

    QTemporaryDir dir;
    FileSystemObject fso;
};

// FileExists is false for folders and for an empty path; FolderExists accepts one or more trailing
// slashes but is false for a file.
TEST_F(FileSystemTest, ExistenceChecks) {
    const QString file = write("a.dat", "x");
    EXPECT_TRUE(fso.FileExists(file));
    EXPECT_FALSE(fso.FileExists(dir.path()));
    EXPECT_FALSE(fso.FileExists(dir.filePath("missing")));
    EXPECT_FALSE(fso.FileExists(QString()));
    EXPECT_TRUE(fso.FolderExists(dir.path()));
    EXPECT_TRUE(fso.FolderExists(dir.path() + "/"));
    EXPECT_TRUE(fso.FolderExists(dir.path() + "//"));
    EXPECT_FALSE(fso.FolderExists(file));
    EXPECT_FALSE(fso.FolderExists(dir.filePath("missing/")));
    EXPECT_FALSE(fso.FolderExists(QString()));
}

// Only an LF, or a CR directly before it, ends a line and is removed. A lone CR stays as content,
// bytes are not converted, and an unterminated last line is still returned.
TEST_F(FileSystemTest, LinesComeWithoutTheirEnds) {
    struct Case {
        const char* name;
        QByteArray bytes;
        std::vector<QByteArray> expected;
    };
    const Case cases[] = {
        {"LF", "a:b:c\n#x\n", {"a:b:c", "#x"}},
        {"CR LF, last line unterminated", "TVD\r\nline;\r\nend", {"TVD", "line;", "end"}},
        {"empty lines count", "\n\r\nz", {"", "", "z"}},
        {"a lone CR inside a line is content", "a\rb\n", {"a\rb"}},
        {"Windows-1252 bytes pass untouched", "Conex\xe3o\n", {"Conex\xe3o"}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lines(write("f.txt", c.bytes)), c.expected) << c.name;
    }
}

// A missing file in an existing folder gives kFileNotFound, while a missing folder on the path, or
// a path naming a folder, gives kPathNotFound.
TEST_F(FileSystemTest, FailuresCarryNumbers) {
    EXPECT_EQ(failure(dir.filePath("missing.dat")), FileSystemObject::kFileNotFound);
    EXPECT_EQ(failure(dir.filePath("no/such/file.dat")), FileSystemObject::kPathNotFound);
    EXPECT_EQ(failure(dir.path()), FileSystemObject::kPathNotFound);

    const QString file = write("one.txt", "only\n");
    // Opening in mode 2, or for reading with the third argument set, is refused with a
    // RuntimeError.
    EXPECT_THROW(fso.OpenTextFile(file, 2), RuntimeError);
    EXPECT_THROW(fso.OpenTextFile(file, FileSystemObject::kForReading, true), RuntimeError);

    auto stream = fso.OpenTextFile(file);
    EXPECT_EQ(stream->ReadLine(), QByteArray("only"));
    try {
        stream->ReadLine();
        FAIL() << "read past the end";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), FileSystemObject::kReadPastEnd);
    }
    stream->Close();
    // Once the stream is closed, even the end check throws.
    EXPECT_THROW(stream->AtEndOfStream(), RuntimeError);
}

// failureMessage joins the lead text, two CRs and "Erro (number): description". currentError maps
// a std::bad_alloc to number 7 and passes on a thrown RuntimeError's number and source unchanged.
TEST(FailureMessage, LeadTwoCarriageReturnsNumberAndDescription) {
    EXPECT_EQ(failureMessage(QStringLiteral("Ocorreu o seguinte erro."),
                             RuntimeError(53, QStringLiteral("Arquivo não encontrado"))),
              QStringLiteral("Ocorreu o seguinte erro.\r\rErro (53): Arquivo não encontrado"));
    try {
        throw std::bad_alloc();
    } catch (...) {
        EXPECT_EQ(currentError().number(), 7);
    }
    try {
        throw RuntimeError(52102, QStringLiteral("O diretório selecionado não existe"),
                           QStringLiteral("Vantor.frmVantor"));
    } catch (...) {
        const RuntimeError error = currentError();
        EXPECT_EQ(error.number(), 52102);
        EXPECT_EQ(error.source(), QStringLiteral("Vantor.frmVantor"));
    }
}

}  // namespace
}  // namespace vantor
