/*
 * Turns the process arguments into launch values. A lone argument that holds the whole command
 * text is re-split like a command line, and ParseLaunchValues reads positions 1 to 5. Raw argument
 * bytes are decoded by DecodeArgument.
 */
#include "command_line.h"

#include "to_utf8.h"
#include "update_file.h"

#include <QStringDecoder>
#include <cstring>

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
    // Example: a "b c" d gives a, b c, d; an empty pair "" in mid-line gives an empty token, so
    // later positions do not shift.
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
    // With fewer than five tokens, none of them is used and every default stays.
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
    // When the fallback conversion fails too, the UTF-8 decoding is returned with its replacement
    // characters.
    const auto converted = ToUtf8(QByteArray(bytes), "GB18030");
    return converted ? QString::fromUtf8(*converted) : text;
}
