#pragma once

#include <string>
#include <system_error>

#include <QString>

#include "platform/descriptor.h"

// What every export file of the console shares: its encoding, its line ends, and how it takes the place of an old file.

namespace gk::console {

enum class Encoding {
    Utf8,   ///< Without a byte-order mark.
    Cp949,  ///< Korean; a character that it lacks becomes "?".
};

std::string Encode(const QString& text, Encoding encoding);

/// A text that someone typed, made safe for a cell of a tab-separated file: tabs, line breaks and other control
/// characters become spaces, so that it cannot shift the columns or lines after it, and one that a spreadsheet would
/// run as a formula (it begins with = + - or @) gets an apostrophe in front.
QString CleanCell(QString text);

/// An export file while it is written. It grows as a draft beside the target, which keeps its bytes until `Commit`
/// renames the draft into place; a draft that is not committed is removed.
class CExportFile {
public:
    /// Creates the draft. `Error` tells why when it could not.
    CExportFile(QString path, Encoding encoding);
    ~CExportFile();
    CExportFile(const CExportFile&) = delete;
    CExportFile& operator=(const CExportFile&) = delete;

    const QString& Path() const { return m_path; }

    /// Empty while all is well; else why the file cannot be written.
    const QString& Error() const { return m_error; }

    /// Every line feed of `text` is written as CR LF.
    void Write(const QString& text);

    /// False, with the reason in `Error`, when the file could not be put in place.
    bool Commit();

private:
    void Flush();
    void Fail(const std::system_error& failure);

    QString m_path;
    std::string m_draft;
    Encoding m_encoding;
    CDescriptor m_file;
    std::string m_pending;
    QString m_error;
};

}  // namespace gk::console
