#include "console/exports/export_file.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

#include "platform/file.h"

namespace gk::console {
namespace {

/// Bigger pieces are written as they come, so that a large export needs little memory.
constexpr std::size_t kWriteSize = 64 * 1024;

/// Converts through the C library, which knows the code page. One character that the page lacks is replaced and the
/// rest goes on.
std::string ToCodePage(const std::string& utf8, const char* codePage) {
    const iconv_t converter = iconv_open(codePage, "UTF-8");
    // NOLINTNEXTLINE(performance-no-int-to-ptr): how iconv_open says that it failed.
    if (converter == reinterpret_cast<iconv_t>(-1)) throw std::system_error(errno, std::generic_category(), codePage);

    std::string result(utf8.size() * 2 + 1, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* out = result.data();
    std::size_t outLeft = result.size();
    while (inLeft > 0 && iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
        if (errno != EILSEQ || outLeft == 0) break;
        // Skips the whole character: its first byte, then those that continue it.
        *out++ = '?';
        --outLeft;
        do {
            ++in;
            --inLeft;
        } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
    }
    iconv_close(converter);
    result.resize(result.size() - outLeft);
    return result;
}

bool IsLineBreak(QChar character) {
    return character.category() == QChar::Separator_Line || character.category() == QChar::Separator_Paragraph;
}

}  // namespace

std::string Encode(const QString& text, Encoding encoding) {
    std::string utf8 = text.toStdString();
    return encoding == Encoding::Utf8 ? utf8 : ToCodePage(utf8, "CP949");
}

QString CleanCell(QString text) {
    for (QChar& character : text) {
        if (character.category() == QChar::Other_Control || IsLineBreak(character)) character = ' ';
    }
    if (!text.isEmpty() && QStringView(u"=+-@").contains(text.front())) text.prepend('\'');
    return text;
}

CExportFile::CExportFile(QString path, Encoding encoding)
    : m_path(std::move(path)),
      m_draft(QString("%1.%2.new").arg(m_path).arg(getpid()).toStdString()),
      m_encoding(encoding) {
    try {
        unlink(m_draft.c_str());
        m_file = OpenFile(m_draft, O_WRONLY | O_CREAT | O_EXCL, kOrdinaryFile);
    } catch (const std::system_error& failure) {
        Fail(failure);
    }
}

CExportFile::~CExportFile() {
    if (m_file) unlink(m_draft.c_str());
}

void CExportFile::Write(const QString& text) {
    if (!m_error.isEmpty()) return;
    QString lines = text;
    try {
        m_pending += Encode(lines.replace('\n', "\r\n"), m_encoding);
    } catch (const std::system_error& failure) {
        return Fail(failure);
    }
    if (m_pending.size() >= kWriteSize) Flush();
}

bool CExportFile::Commit() {
    Flush();
    if (!m_error.isEmpty()) return false;
    try {
        m_file.Close();
        CommitFile(m_draft, m_path.toStdString());
        return true;
    } catch (const std::system_error& failure) {
        Fail(failure);
        unlink(m_draft.c_str());
        return false;
    }
}

void CExportFile::Flush() {
    if (!m_error.isEmpty()) return;
    try {
        WriteAll(m_file, m_pending, m_draft);
        m_pending.clear();
    } catch (const std::system_error& failure) {
        Fail(failure);
    }
}

void CExportFile::Fail(const std::system_error& failure) {
    m_error = QString::fromStdString(failure.code().message());
}

}  // namespace gk::console
