#include "command_line.h"

#include "update_file.h"

#include <QStringDecoder>
#include <cstring>
#include <iconv.h>

QStringList SplitCommandLine(const QString& line) {
    QStringList tokens;
    QString current;
    bool inToken = false;
    bool quoted = false;
    auto finish = [&] {
        if (inToken)
            tokens << current;
        current.clear();
        inToken = false;
    };
    for (qsizetype i = 0; i < line.size() && tokens.size() < kMaxTokens; ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('"')) {
            if (inToken)
                finish();
            else
                inToken = i + 1 < line.size();  // a quote at the very end starts nothing
            quoted = !quoted;
        } else if (c == QLatin1Char(' ') && !quoted) {
            finish();
        } else {
            current += c;
            inToken = true;
        }
    }
    if (tokens.size() < kMaxTokens)
        finish();
    return tokens;
}

LaunchValues ParseLaunchValues(const QStringList& tokens) {
    LaunchValues values;
    if (tokens.size() < 5)
        return values;
    values.productName = tokens[1];
    values.listUrl = tokens[2];
    values.clientExeName = tokens[3];
    values.manualPageUrl = tokens[4];
    if (tokens.size() >= 6)
        values.showWindow = ParseInt32Prefix(tokens[5].toLatin1());
    return values;
}

QStringList TokensFromArguments(const QStringList& arguments) {
    if (arguments.size() == 2 && (arguments[1].contains(QLatin1Char(' ')) || arguments[1].contains(QLatin1Char('"'))))
        return SplitCommandLine(QLatin1Char('"') + arguments[0] + QStringLiteral("\" ") + arguments[1]);
    return arguments.mid(0, kMaxTokens);
}

QString DecodeArgument(const char* bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(QByteArrayView(bytes, qsizetype(std::strlen(bytes))));
    if (!utf8.hasError())
        return text;
    iconv_t cd = iconv_open("UTF-8", "GB18030");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return text;
    QByteArray out(qsizetype(std::strlen(bytes)) * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes);
    size_t inLeft = std::strlen(bytes);
    char* dst = out.data();
    size_t outLeft = size_t(out.size());
    const size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    return rc == size_t(-1) ? text : QString::fromUtf8(out.constData(), out.size() - qsizetype(outLeft));
}
