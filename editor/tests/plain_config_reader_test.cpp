/*
 * Checks that PlainConfigReader turns each product's old plain-text settings file into one
 * connection text, and that bad lines or a missing file raise a RuntimeError carrying a set
 * number. Each case writes its bytes into the fixture's temporary folder and reads them back
 * through a reader built over the fixture's FileSystemObject.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "core/FileSystemObject.h"
#include "core/PlainConfigReader.h"
#include "core/RuntimeError.h"

namespace vantor {
namespace {

class PlainConfigReaderTest : public ::testing::Test {
protected:
    // Always writes to the same file name, so each call replaces what the last one wrote; binary
    // mode keeps CR LF and single Windows-1252 bytes exactly as given.
    QString write(const std::string& bytes) {
        const QString path = dir_.filePath(QStringLiteral("antigo.dat"));
        std::ofstream(path.toStdString(), std::ios::binary) << bytes;
        return path;
    }

    QTemporaryDir dir_;
    FileSystemObject files_;
    // Declared after files_, so the FileSystemObject it is built on already exists.
    PlainConfigReader reader_{files_};
};

TEST_F(PlainConfigReaderTest, EachProductFormGivesItsText) {
    struct Case {
        const char* name;
        Product product;
        std::string file;
        QString text;
    };
    // PLM maps x:Provider:SQLOLEDB to Provider=SQLOLEDB; and skips # lines, GuiPLM keeps only its
    // last line, and TVD joins its lines with #.
    const Case cases[] = {
        {"PLM comment and two fields", Product::PLM,
         "# old settings\nx:Provider:SQLOLEDB\nx:Data Source:srv\n",
         QStringLiteral("Provider=SQLOLEDB;Data Source=srv;")},
        {"PLM value holding a colon keeps its first part", Product::PLM,
         "a:Data Source:host:1433:extra\n", QStringLiteral("Data Source=host;")},
        {"PLM with CR LF and no final line end", Product::PLM, "a:User Id:pkkz\r\na:Password:wzrk",
         QStringLiteral("User Id=pkkz;Password=wzrk;")},
        {"GuiPLM keeps the last line", Product::GuiPLM,
         "Provider=MSDAORA;first;\nProvider=SQLOLEDB;last;\n",
         QStringLiteral("Provider=SQLOLEDB;last;")},
        {"TVD sections with CR LF", Product::TVD,
         "TVD\r\nProvider=SQLOLEDB;a;\r\nHISTORICO\r\nProvider=MSDAORA;b;\r\n",
         QStringLiteral("TVD#Provider=SQLOLEDB;a;#HISTORICO#Provider=MSDAORA;b;#")},
        {"Windows-1252 bytes", Product::TVD, "OPERA\xC7\xC3O\n", QStringLiteral("OPERAÇÃO#")},
        {"empty file", Product::GuiPLM, "", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is rewritten just before this read.
        EXPECT_EQ(reader_.read(write(c.file), c.product), c.text);
    }
}

TEST_F(PlainConfigReaderTest, MalformedPlmLineAndMissingFileAreNumberedFailures) {
    struct Case {
        const char* name;
        QString path;
        Product product;
        int number;
    };
    const Case cases[] = {
        {"line with two pieces", write("x:Provider:SQLOLEDB\nkey:value\n"), Product::PLM,
         PlainConfigReader::kMalformedLine},
        {"empty line", write("x:Provider:SQLOLEDB\n\n"), Product::PLM,
         PlainConfigReader::kMalformedLine},
        {"missing file", dir_.filePath(QStringLiteral("none.dat")), Product::PLM,
         FileSystemObject::kFileNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            reader_.read(c.path, c.product);
            // Reached only if read returns instead of throwing.
            ADD_FAILURE() << "no failure raised";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number(), c.number);
            EXPECT_FALSE(error.description().isEmpty());
        }
    }
}

}  // namespace
}  // namespace vantor
