/*
 * MnemonicSet::Mark picks a mnemonic letter for each text and adds it, lower case, to taken_, so
 * later texts given to the same set avoid it; MarkLike moves one text's letter onto another text,
 * and PlainText strips marks. All three read "&&" as a literal ampersand.
 */
#include "gui/mnemonics.h"

namespace tarvik {
namespace {

constexpr QChar kMark = u'&';

// The position of the text's own mnemonic, or -1.
qsizetype OwnMnemonic(const QString& text) {
    // A trailing "&" is no mnemonic: "&Open" gives 1, "Save &&As" gives -1.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == kMark) {
            if (text[i + 1].isLetterOrNumber()) {
                return i + 1;
            }
            if (text[i + 1] == kMark) {
                ++i;  // "&&" is a literal "&"
            }
        }
    }
    return -1;
}

}  // namespace

QString MnemonicSet::Mark(const QString& text) {
    if (const qsizetype own = OwnMnemonic(text); own >= 0) {
        taken_ += text[own].toLower();
        return text;
    }
    const auto free = [this](QChar c) {
        return c.isLetterOrNumber() && !taken_.contains(c.toLower());
    };
    qsizetype chosen = -1;
    // The first pass takes only a word's first character, the second any free one. With "i" and
    // "f" taken, "Input File" finds no free word start, and the second pass marks the n at place
    // 1.
    for (qsizetype i = 0; i < text.size() && chosen < 0; ++i) {
        const bool wordStart = i == 0 || !text[i - 1].isLetterOrNumber();
        if (wordStart && free(text[i])) {
            chosen = i;
        }
    }
    for (qsizetype i = 0; i < text.size() && chosen < 0; ++i) {
        if (free(text[i])) {
            chosen = i;
        }
    }
    // When no character is free, chosen stays -1 and the text comes back unmarked with each "&"
    // written as "&&".
    QString marked;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == chosen) {
            marked += kMark;
            taken_ += text[i].toLower();
        } else if (text[i] == kMark) {
            // A lone "&" and a "&&" both stay one literal "&".
            marked += QStringLiteral("&&");
            if (i + 1 < text.size() && text[i + 1] == kMark) {
                ++i;
            }
            continue;
        }
        marked += text[i];
    }
    return marked;
}

QString MarkLike(const QString& marked, const QString& text) {
    const qsizetype own = OwnMnemonic(marked);
    const QString plainText = QString(text).replace(QStringLiteral("&"), QStringLiteral("&&"));
    if (own < 0) {
        return plainText;
    }
    const QChar letter = marked[own].toLower();
    // The place in plain characters: every mark before it stands for none.
    qsizetype place = 0;
    // Each "&&" before the mark counts as one character: for "Input &File:" the mark is at 7,
    // place becomes 6, and "Input Files:" has F there, so the key stays.
    for (qsizetype i = 0; i + 1 < own; ++i) {
        if (marked[i] == kMark) {
            ++i;
        }
        ++place;
    }
    if (place >= text.size() || text[place].toLower() != letter) {
        place = text.toLower().indexOf(letter);
    }
    if (place < 0) {
        return plainText;
    }
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == place) {
            result += kMark;
        }
        result += text[i] == kMark ? QStringLiteral("&&") : QString(text[i]);
    }
    return result;
}

QString PlainText(const QString& text) {
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == kMark && i + 1 < text.size()) {
            ++i;
        }
        plain += text[i];
    }
    plain = plain.trimmed();
    // "&Output Format:" becomes "Output Format".
    return plain.endsWith(u':') ? plain.chopped(1) : plain;
}

}  // namespace tarvik
