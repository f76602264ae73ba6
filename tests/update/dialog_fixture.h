#pragma once
// A whole updater run in process: a temporary program folder (`folder`) under
// `root`, which is also the working directory holding update.log, nginx as the
// update site and a shell that records what the run asked of the desktop.
#include "auto_update_client_dlg.h"
#include "test_servers.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        QDir().mkpath(folder);
        oldCwd = QDir::currentPath();
        QDir::setCurrent(root.path());
        WriteAll(root.path() + "/update.log", "");
    }
    void TearDown() override {
        dialog.reset();
        QDir::setCurrent(oldCwd);
    }

    LaunchValues Values(const QString& listUrl, int showWindow) {
        LaunchValues v;
        v.productName = QStringLiteral("测试产品");
        v.listUrl = listUrl;
        v.clientExeName = QStringLiteral("zorvik");
        v.manualPageUrl = QStringLiteral("http://example.invalid/download.html");
        v.showWindow = showWindow;
        return v;
    }
    QString PublishList(const QList<ListEntry>& entries) {
        nginx.Put("ClientUpdate/UpdateList.xml", UpdateListXml(entries));
        return nginx.Url("ClientUpdate/UpdateList.xml");
    }
    // Runs the updater until it closes; records the most transfers ever running at once.
    void RunToEnd(const LaunchValues& values, int timeoutMs = 30000) {
        dialog = std::make_unique<CAutoUpdateClientDlg>(values, folder, shell);
        ASSERT_TRUE(dialog->Init());
        ASSERT_TRUE(PumpUntil([&] {
            maxRunning = std::max(maxRunning, dialog->RunningCount());
            return dialog->Finished();
        }, timeoutMs)) << dialog->StatusText().toStdString();
    }
    QString Log() const {
        const QByteArray bytes = ReadAll(root.path() + "/update.log");
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    }
    int CountRequests(const QString& path) const { return int(nginx.Requests().filter(" /" + path + " ").size()); }

    QTemporaryDir root;
    QString folder = root.path() + "/app";
    QString oldCwd;
    NginxServer nginx;
    RecordingShell shell;
    std::unique_ptr<CAutoUpdateClientDlg> dialog;
    int maxRunning = 0;
};

