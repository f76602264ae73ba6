#pragma once
#include <QString>
#include <QStringList>

// The five values the client hands to the updater.
struct LaunchValues {
    QString productName = QStringLiteral("Zorvik娱乐");
    QString listUrl = QStringLiteral("http://update.zorvik.cn/ClientUpdate/UpdateList.xml");
    QString clientExeName = QStringLiteral("zorvik");
    QString manualPageUrl;
    int showWindow = 1;
};

inline constexpr int kMaxTokens = 25;

// Splits a command line into at most 25 tokens: a space ends a token unless
// a quote is open; a quote ends a token in progress or else opens one.
QStringList SplitCommandLine(const QString& line);

// Tokens 1..5 set the values when there are at least six; with five, the
// first four are taken and showWindow keeps its default.
LaunchValues ParseLaunchValues(const QStringList& tokens);

// One raw argument: UTF-8 when it is valid UTF-8, else the client's code
// page (936), in which the client hands over its product name.
QString DecodeArgument(const char* bytes);

// The process arguments as tokens: a single argument holding blanks or
// quotes is the whole argument text and is split like a command line.
QStringList TokensFromArguments(const QStringList& arguments);
