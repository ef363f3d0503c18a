// The built executable holds every text its windows show; none of them may name the Mac as this
// computer or show the Mac's key symbols. Reading the texts out of the binary (like `strings`, in
// both of the encodings literals are stored in) catches such a text wherever it was added.
#include <QFile>
#include <QString>
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// The read-only data of the executable, where string literals live.
QByteArray readOnlyData(const QByteArray &file)
{
    Elf64_Ehdr header;
    if (file.size() < qsizetype(sizeof header))
        return {};
    std::memcpy(&header, file.constData(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return {};
    auto section = [&](int index) {
        Elf64_Shdr s;
        std::memcpy(&s, file.constData() + header.e_shoff + qsizetype(index) * header.e_shentsize, sizeof s);
        return s;
    };
    const Elf64_Shdr names = section(header.e_shstrndx);
    QByteArray data;
    for (int i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr s = section(i);
        const char *name = file.constData() + names.sh_offset + s.sh_name;
        if (std::strcmp(name, ".rodata") == 0)
            data += file.mid(qsizetype(s.sh_offset), qsizetype(s.sh_size));
    }
    return data;
}

// The characters French interface texts are written with (Latin letters, punctuation, arrows and
// key symbols); other code points are taken for data, so random bytes do not pass for text.
bool readable(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u < 0x180) || (u >= 0x2000 && u < 0x20D0) ||
           (u >= 0x2190 && u < 0x2400);
}

// Splits decoded data into runs of readable characters, keeping those of three or more with a letter.
void collect(const QString &decoded, QStringList &into)
{
    QString run;
    auto flush = [&] {
        if (run.size() >= 3 &&
            std::any_of(run.begin(), run.end(), [](QChar c) { return c.isLetter() && c.unicode() < 0x7F; }))
            into.append(run);
        run.clear();
    };
    for (QChar c : decoded) {
        if (readable(c))
            run.append(c);
        else
            flush();
    }
    flush();
}

// Every run that reads as text, decoded as UTF-8 and as UTF-16.
QStringList texts(const QByteArray &data)
{
    QStringList result;
    collect(QString::fromUtf8(data), result);
    collect(QString(reinterpret_cast<const QChar *>(data.constData()), data.size() / 2), result);
    return result;
}

} // namespace

TEST(LinuxWording, ExecutableCarriesNoMacTexts)
{
    QFile executable(QStringLiteral(OMBREVALTE_EXECUTABLE));
    ASSERT_TRUE(executable.open(QIODevice::ReadOnly)) << OMBREVALTE_EXECUTABLE;
    const QString all = texts(readOnlyData(executable.readAll())).join(QChar(u'\n'));
    // Texts the windows do show are found, in either encoding, so the scan reads the texts at all.
    for (const char *present : {"Guide & questions fréquentes", "Ctrl+Maj+D",
                                "Quelles données quittent mon ordinateur ?", "Afficher toutes les questions"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(present))) << present;
    for (const char *forbidden : {"⌘", "⇧", "Universal", "ce Mac", "mon Mac", "Ce Mac", "macOS 11"})
        EXPECT_FALSE(all.contains(QString::fromUtf8(forbidden))) << forbidden;
}
