// 猜数字: the deployment's own local game. The room's games panel starts it
// as "littlegame <user id> <password digest>"; it greets the player by id
// and lets him guess a number from 1 to 100.
//   ZV_GAME_SHOT=<file.png>: saves the window and its greeting (<file.png>.txt), then ends.
#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// toUInt succeeds only when the whole text parses as an unsigned number, so empty text, a minus
// sign or letters all fail.
bool IsId(const QString& text) {
    bool ok = false;
    text.toUInt(&ok);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A start counts only with at least two arguments: an unsigned id and a second argument of
    // exactly 32 characters. The content of that second argument is never checked. Otherwise the
    // greeting asks the player to start the game from the room.
    const bool started = args.size() >= 3 && IsId(args[1]) && args[2].size() == 32;
    const QString greeting = started ? QStringLiteral("你好，玩家 %1").arg(args[1])
                                     : QStringLiteral("请从房间的游戏面板启动本游戏");

    QWidget window;
    window.setWindowTitle(QStringLiteral("猜数字"));
    window.setFixedSize(320, 220);
    window.setStyleSheet(QStringLiteral(
        "QWidget { background: #FFF8E6; font-family: 'WenQuanYi Micro Hei'; font-size: 13px; color: #4A3B1A; }"
        "QLabel#greeting { font-size: 17px; font-weight: bold; color: #B8650A; }"
        "QLineEdit { background: white; border: 1px solid #E3C27A; border-radius: 3px; padding: 4px; }"
        "QPushButton { background: #F5A623; color: white; border: none; border-radius: 4px; padding: 6px 18px; }"));
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(22, 18, 22, 18);
    auto* hello = new QLabel(greeting, &window);
    hello->setObjectName(QStringLiteral("greeting"));
    column->addWidget(hello);
    auto* rules = new QLabel(QStringLiteral("我想好了一个 1 到 100 之间的数，猜猜看？"), &window);
    rules->setWordWrap(true);
    column->addWidget(rules);
    auto* row = new QHBoxLayout;
    auto* guess = new QLineEdit(&window);
    guess->setPlaceholderText(QStringLiteral("输入数字"));
    auto* go = new QPushButton(QStringLiteral("猜"), &window);
    row->addWidget(guess, 1);
    row->addWidget(go);
    column->addLayout(row);
    auto* hint = new QLabel(QStringLiteral("还没有猜"), &window);
    column->addWidget(hint);
    column->addStretch();

    // The upper bound is exclusive, so the secret lies in 1..100.
    const int secret = QRandomGenerator::global()->bounded(1, 101);
    int tries = 0;
    // The lambda captures main's locals by reference. They stay valid because main does not return
    // until app.exec() ends.
    QObject::connect(go, &QPushButton::clicked, &window, [&] {
        // toInt yields 0 for empty or non-numeric text, so such a click still counts as a try and
        // reads as too small.
        const int n = guess->text().toInt();
        ++tries;
        hint->setText(n < secret   ? QStringLiteral("第 %1 次：小了").arg(tries)
                      : n > secret ? QStringLiteral("第 %1 次：大了").arg(tries)
                                   : QStringLiteral("猜中了！一共猜了 %1 次").arg(tries));
    });
    window.show();

    const QString shot = qEnvironmentVariable("ZV_GAME_SHOT");
    if (!shot.isEmpty()) {
        // The 300 ms delay lets the event loop show the window before grab() renders it. The
        // picture is saved, the greeting is written beside it, and then the application quits.
        QTimer::singleShot(300, &window, [&] {
            window.grab().save(shot);
            QFile text(shot + QStringLiteral(".txt"));
            // If the text file cannot be opened, the greeting is skipped, but the program still
            // quits.
            if (text.open(QIODevice::WriteOnly)) text.write(greeting.toUtf8());
            app.quit();
        });
    }
    return app.exec();
}
