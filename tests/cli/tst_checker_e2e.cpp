// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Senrokan developers

// senrokan-check end to end: a real nginx on a loopback address, port 80, serving pages in the
// four codings, and the checker run as its own process against a settings file.
#include "codec/Converter.h"
#include "history/CheckHistory.h"
#include "settings/CompanionSettings.h"
#include "settings/SettingsFile.h"
#include "support/CheckerJson.h"
#include "support/Files.h"
#include "support/HolidayList.h"
#include "support/InfoOptions.h"
#include "support/NginxSite.h"
#include "support/Pages.h"
#include "support/ProcessRun.h"
#include "support/RecordingServer.h"
#include "support/ScriptedServer.h"
#include "support/SettingsWriter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSslError>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace senrokan;

namespace
{

const QString Host = QStringLiteral("127.0.5.1");
const QString Word = QStringLiteral("平常運転");

QByteArray page(const char* coding, const QString& declaration, const QString& body)
{
    return test::encoded(coding, test::html(test::metaFor(declaration), body));
}

using Run = test::ProcessResult;

const QStringList JsonVerbose = {QStringLiteral("--json"), QStringLiteral("--verbose")};

// caFile: the test's certificate authority, trusted through SSL_CERT_FILE; empty for none.
Run runChecker(const QString& workDir, const QStringList& args, const QString& caFile = {})
{
    test::ProcessOptions options;
    options.environment.remove(QStringLiteral("SSL_CERT_FILE"));
    if (!caFile.isEmpty())
        options.environment.insert(QStringLiteral("SSL_CERT_FILE"), caFile);
    options.workingDirectory = workDir;
    return test::runProcess(QStringLiteral(SENROKAN_CHECK_EXE), args, options);
}

// Route 1 (0: every route) of the settings in workDir checked with args while this event loop
// turns, so that the test's report receivers can answer.
Run runBesideReceivers(const QString& workDir, const QStringList& args, int route = 1)
{
    QProcess checker;
    checker.setWorkingDirectory(workDir);
    checker.start(
        QStringLiteral(SENROKAN_CHECK_EXE),
        (route ? QStringList{QStringLiteral("--route"), QString::number(route)} : QStringList()) +
            args);
    if (!QTest::qWaitFor([&] { return checker.state() == QProcess::NotRunning; }, 60000))
        return {};
    return {checker.exitCode(), checker.readAllStandardOutput(), checker.readAllStandardError()};
}

} // namespace

class TestCheckerEndToEnd : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    test::NginxSite m_site{Host, 80};
    const test::TestCertificates& m_certificates = m_site.certificates();
    // HTTPS on ports of their own: one with a certificate for Host, one for another name.
    const QString HttpsServer = m_site.httpsServer(QStringLiteral("good"));
    const QString WrongHostServer = m_site.httpsServer(QStringLiteral("wronghost"));
    // Plain HTTP on a port of its own, for addresses and port fields that name it.
    test::ScriptedServer m_scripted;

    bool startNginx()
    {
        const QString normal = QStringLiteral("<p>山手線</p><p>現在、平常運転です。</p>");
        const QString delayed = QStringLiteral("<p>山手線</p><p>運転を見合わせています。</p>");
        const QString minor = QStringLiteral("<p>山手線</p><p>車両点検の影響で約10分の遅れ</p>");
        const QString late = QStringLiteral("<p>山手線</p><p>信号トラブルで最大20分の遅れ</p>");
        // Pages as railway companies write them today.
        const QString html5 = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                                             "</head><body>%1</body></html>\n");
        const QByteArray feed =
            Converter(coding::EucJp)
                .encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"EUC-JP\"?>\n<rss><channel>"
                                       "<item><title>山手線</title><description>%1</description>"
                                       "</item></channel></rss>\n")
                            .arg(normal.toHtmlEscaped()));
        return m_site.put("sjis.html", page(coding::Cp932, QStringLiteral("Shift_JIS"), normal)) &&
               m_site.put("sjis-lower.html",
                          page(coding::Cp932, QStringLiteral("shift_jis"), normal)) &&
               m_site.put("utf8.html", page(coding::Utf8, QStringLiteral("utf-8"), normal)) &&
               m_site.put("euc.html", page(coding::EucJp, QStringLiteral("EUC-JP"), normal)) &&
               m_site.put("jis.html",
                          page(coding::Iso2022Jp, QStringLiteral("iso-2022-jp"), normal)) &&
               m_site.put("delayed.html", page(coding::Utf8, QStringLiteral("UTF-8"), delayed)) &&
               m_site.put("minor.html", page(coding::Utf8, QStringLiteral("UTF-8"), minor)) &&
               m_site.put("late.html", page(coding::Utf8, QStringLiteral("UTF-8"), late)) &&
               m_site.put("lines.html",
                          page(coding::Utf8, QStringLiteral("UTF-8"),
                               QStringLiteral("<tr><td>山手線</td><td>遅延</td></tr>"
                                              "<tr><td>京浜東北線</td><td>平常運転</td></tr>"
                                              "<tr><td>中央線</td><td>平常運転</td></tr>"))) &&
               m_site.put("html5.html", html5.arg(normal).toUtf8()) &&
               m_site.put("html5-delayed.html", html5.arg(delayed).toUtf8()) &&
               m_site.put("status.json",
                          "\xEF\xBB\xBF" +
                              QStringLiteral("{\"line\": \"山手線\", \"status\": \"平常運転\"}\n")
                                  .toUtf8()) &&
               m_site.put("escaped.json", "{\"line\": \"\\u5c71\\u624b\\u7dda\", \"status\": "
                                          "\"\\u5e73\\u5e38\\u904b\\u8ee2\"}\n") &&
               m_site.put("feed.xml", feed) &&
               m_site.start(QStringLiteral("types { text/html html; application/json json; "
                                           "application/rss+xml xml; }"));
    }

    void writeSettings(const QString& name, const QStringList& dirs,
                       const QStringList& servers = {}, const QStringList& titles = {})
    {
        QList<QStringList> routes;
        for (int r = 0; r < RouteCount; ++r)
            routes.append({titles.value(r, QStringLiteral("路線%1").arg(r + 1)),
                           servers.value(r, Host), dirs.value(r), Word});
        test::writeSettings(m_dir.filePath(name), SettingsValues(), routes);
    }

    // senrokan-check on a settings file of this test's own: --settings FILE, then args.
    Run check(const QStringList& args, const QStringList& dirs, const QStringList& servers = {},
              const QStringList& titles = {}, const QString& caFile = {})
    {
        const QString name = QStringLiteral("%1-%2.DEF")
                                 .arg(QLatin1String(QTest::currentTestFunction()),
                                      QLatin1String(QTest::currentDataTag()));
        writeSettings(name, dirs, servers, titles);
        return runChecker(m_dir.path(),
                          QStringList{QStringLiteral("--settings"), m_dir.filePath(name)} + args,
                          caFile);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        if (::geteuid() != 0)
            QSKIP("nginx must listen on port 80, which needs root");
        QVERIFY2(startNginx(), qPrintable(m_site.error()));
        // Only the bare socket request has a script, so a page read proves the path it took.
        const QByteArray normal = page(coding::Utf8, QStringLiteral("utf-8"), Word);
        for (const char* path : {"/port/a.cgi?line=1", "/port.html",
                                 "/port/%E9%81%8B%E8%A1%8C%20%E6%83%85%E5%A0%B1.html"})
            m_scripted.onRequest(QString::fromLatin1(path),
                                 test::ScriptedServer::reply("200 OK", normal));
        // A body that comes well after its header, and one cut short of its length.
        const QByteArray sjis = page(coding::Cp932, QStringLiteral("Shift_JIS"), Word);
        auto head = [](qsizetype length) {
            return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(length) + "\r\n\r\n";
        };
        m_scripted.onRequest(QStringLiteral("/slow.html"),
                             {test::ScriptedServer::Send{head(sjis.size())},
                              test::ScriptedServer::Pause{2500}, test::ScriptedServer::Send{sjis}});
        m_scripted.onRequest(QStringLiteral("/cut.html"),
                             {test::ScriptedServer::Send{head(5000) + sjis}});
    }

    // A delayed route is reported to the target of Senrokan.ini and to the ones of --notify-url;
    // a target that refuses is told on stderr with its password hidden, so is a password that
    // goes unencrypted, and the exit status still tells the routes.
    void reportsChanges()
    {
        test::RecordingServer accepting;
        test::RecordingServer refusing;
        refusing.plan({404});
        QTemporaryDir dir;
        test::writeBytes(dir.filePath(CompanionFileName),
                         QStringLiteral("[Notify]\nTargets=json://127.0.0.1:%1/hook\n")
                             .arg(accepting.port())
                             .toUtf8());
        QList<QStringList> routes = {
            {"山手線", Host, "delayed.html", Word, "", "", "", "山手線", "</body>"}};
        test::writeSettings(dir.filePath(SettingsFileName), SettingsValues(), routes);
        auto check = [&](const QStringList& args) {
            const Run run = runBesideReceivers(dir.path(), args);
            return std::make_pair(run.exitCode, QString::fromUtf8(run.err));
        };
        const auto [exitCode, err] =
            check({QStringLiteral("--notify-url"),
                   QStringLiteral("form://me:secret@127.0.0.1:%1/").arg(refusing.port()),
                   QStringLiteral("--notify-url"),
                   QStringLiteral("mailto://me:secret@127.0.0.1:1?from=me@example.org")});
        QCOMPARE(exitCode, 1);
        QCOMPARE(accepting.requests().size(), 1);
        const QJsonObject sent = QJsonDocument::fromJson(accepting.requests().at(0).body).object();
        QCOMPARE(sent.value("title").toString(), QStringLiteral("運行情報"));
        QVERIFY(sent.value("message").toString().startsWith(
            QStringLiteral("山手線: 遅延 — 運転を見合わせています。\n")));
        QCOMPARE(sent.value("type").toString(), QStringLiteral("warning"));
        QCOMPARE(refusing.requests().size(), 1); // a 404 is not tried again
        QVERIFY2(
            err.contains(QStringLiteral("form://me:****@")) && err.contains("HTTP 404") &&
                err.contains(QStringLiteral("mailto://me:****@127.0.0.1:1?from=me@example.org: "
                                            "パスワードが暗号化されずに")) &&
                !err.contains("secret"),
            qPrintable(err));

        // A later run takes the line's state from the record: still delayed is no change, and
        // the way back to normal is one.
        QCOMPARE(check({QStringLiteral("--notify")}).first, 1);
        QCOMPARE(accepting.requests().size(), 1);
        routes[0][2] = QStringLiteral("utf8.html");
        test::writeSettings(dir.filePath(SettingsFileName), SettingsValues(), routes);
        QCOMPARE(check({QStringLiteral("--notify")}).first, 0);
        QCOMPARE(accepting.requests().size(), 2);
        const QJsonObject back = QJsonDocument::fromJson(accepting.requests().at(1).body).object();
        QVERIFY(back.value("message").toString().startsWith(
            QStringLiteral("山手線: 平常運転に戻りました\n")));
        QCOMPARE(back.value("type").toString(), QStringLiteral("success"));
    }

    // A route's days and confirmation over runs on one folder, its page changed between runs:
    // each run's status and reason in --json, and what it reported.
    void daysAndConfirmation_data()
    {
        QTest::addColumn<QString>("options"); // the route's section of Senrokan.ini
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QStringList>("reasons");
        QTest::addColumn<QString>("reports"); // D: the delay, N: the recovery, 0: none
        // Tomorrow is left out too, so that a run across midnight reads the same.
        const int today = QDate::currentDate().dayOfWeek();
        QString days;
        for (int day = 1; day <= 7; ++day)
            if (day != today && day != today % 7 + 1)
                days += QStringLiteral("月火水木金土日").at(day - 1);
        QTest::newRow("today left out, its page delayed")
            << "Days=" + days << QStringList{"delayed.html"} << QList<int>{4}
            << QStringList{"曜日外"} << "0";
        QTest::newRow("confirm 2: the second delayed run, then the first normal one")
            << "Confirm=2" << QStringList{"delayed.html", "delayed.html", "utf8.html"}
            << QList<int>{1, 1, 0} << QStringList{"", "", ""} << "0DN";
    }

    void daysAndConfirmation()
    {
        QFETCH(QString, options);
        QFETCH(QStringList, pages);
        QFETCH(QList<int>, statuses);
        QFETCH(QStringList, reasons);
        QFETCH(QString, reports);
        QTemporaryDir dir;
        test::RecordingServer target;
        test::writeBytes(
            dir.filePath(CompanionFileName),
            QStringLiteral("[Notify]\nTargets=json://127.0.0.1:%1/hook\n[Route1]\n%2\n")
                .arg(target.port())
                .arg(options)
                .toUtf8());
        QString reported;
        for (int i = 0; i < pages.size(); ++i) {
            test::writeSettings(dir.filePath(SettingsFileName), SettingsValues(),
                                {{"山手線", Host, pages[i], Word}});
            const qsizetype before = target.requests().size();
            const Run run = runBesideReceivers(dir.path(), {"--json", "--notify"});
            QCOMPARE(run.exitCode, statuses[i] == StatusDelayed ? 1 : 0);
            const QJsonObject route = QJsonDocument::fromJson(run.out).array().at(0).toObject();
            QCOMPARE(route.value("status").toInt(), statuses[i]);
            QCOMPARE(route.value("reason").toString(), reasons[i]);
            // The type of this run's one report, or how many it sent.
            const auto sent = target.requests().mid(before);
            const QString type =
                sent.size() == 1
                    ? QJsonDocument::fromJson(sent[0].body).object().value("type").toString()
                    : QString();
            reported += type == "warning"   ? u'D'
                        : type == "success" ? u'N'
                                            : QChar(u'0' + int(sent.size()));
        }
        QCOMPARE(reported, reports);
    }

    // Five delayed lines under their telling rules, reported to an ntfy stand-in: a band not
    // now, suspensions only of a mere delay and of a suspension, 今日は知らせない set by
    // --quiet-today, fewer minutes than the least. Only the suspension is told; --json says why
    // the others are not, and all five are recorded.
    void tellingRules()
    {
        QTemporaryDir dir;
        test::RecordingServer ntfy;
        const QTime now = QTime::currentTime();
        const QString band = now.addSecs(2 * 3600).toString(QStringLiteral("HH:mm")) + u'-' +
                             now.addSecs(3 * 3600).toString(QStringLiteral("HH:mm"));
        test::writeBytes(dir.filePath(CompanionFileName),
                         ("[Route1]\nHours=" + band +
                          "\n[Route2]\nTell=suspension\n[Route3]\nTell=suspension\n"
                          "[Route5]\nMinDelay=30\n")
                             .toUtf8());
        QList<QStringList> routes;
        for (const char* page :
             {"delayed.html", "minor.html", "delayed.html", "delayed.html", "late.html"})
            routes.append({QStringLiteral("路線%1").arg(routes.size() + 1), Host, page, Word, "",
                           "", "", "山手線", "</body>"});
        test::writeSettings(dir.filePath(SettingsFileName), SettingsValues(), routes);
        const Run quiet = runChecker(dir.path(), {"--quiet-today", "4"});
        QVERIFY2(quiet.exitCode == 0 && quiet.out.startsWith("路線4 は "), quiet.err.constData());

        const Run run =
            runBesideReceivers(dir.path(),
                               {"--json", "--notify-url",
                                QStringLiteral("ntfy://127.0.0.1:%1/trains").arg(ntfy.port())},
                               0);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(test::checkerStatuses(run.out), (QList<int>{4, 1, 1, 1, 1}));
        QStringList told;
        for (const QJsonValue route : QJsonDocument::fromJson(run.out).array())
            told << (route[u"told"].toBool() ? QStringLiteral("told")
                                             : route[u"whyNotTold"].toString());
        QCOMPARE(told,
                 (QStringList{"時間帯外", "見合わせのみ", "told", "今日は知らせない", "30分未満"}));
        QCOMPARE(ntfy.requests().size(), 1);
        const QString message = QJsonDocument::fromJson(ntfy.requests().at(0).body)
                                    .object()
                                    .value("message")
                                    .toString();
        QVERIFY2(message.startsWith(QStringLiteral("路線3: 遅延 — 運転を見合わせています。\n")) &&
                     message.count(QStringLiteral("路線")) == 1,
                 qPrintable(message));
        const Run history = runChecker(dir.path(), {"--history", "--json"});
        QCOMPARE(test::checkerStatuses(history.out), (QList<int>{4, 1, 1, 1, 1}));
    }

    // Every route has a section: the delayed one gives its text as the reason, the others none.
    void allFourCodings()
    {
        const QStringList dirs = {QStringLiteral("sjis-lower.html"), QStringLiteral("utf8.html"),
                                  QStringLiteral("euc.html"), QStringLiteral("jis.html"),
                                  QStringLiteral("delayed.html")};
        QList<QStringList> settings;
        for (int r = 1; r <= RouteCount; ++r)
            settings.append({"路線" + QString::number(r), Host, dirs[r - 1], Word, "", "", "",
                             "山手線", "</body>"});
        test::writeSettings(m_dir.filePath(SettingsFileName), SettingsValues(), settings);
        const Run run = runChecker(m_dir.path(), JsonVerbose);
        QCOMPARE(run.exitCode, 1); // a delayed route
        // The status field tells it too.
        QVERIFY(QString::fromUtf8(run.err).contains(
            QStringLiteral("route 5: 遅延 — 運転を見合わせています。\n")));
        const QJsonArray routes = QJsonDocument::fromJson(run.out).array();
        QCOMPARE(routes.size(), 5);
        const QList<int> expected = {0, 0, 0, 0, 1};
        const QStringList reasons = {"", "", "", "", "運転を見合わせています。"};
        static const QRegularExpression iso(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d$)"));
        for (int i = 0; i < 5; ++i) {
            const QJsonObject route = routes.at(i).toObject();
            QCOMPARE(route.value(QStringLiteral("route")).toInt(), i + 1);
            QCOMPARE(route.value(QStringLiteral("title")).toString(),
                     QStringLiteral("路線%1").arg(i + 1));
            QCOMPARE(route.value(QStringLiteral("status")).toInt(), expected.at(i));
            QVERIFY(iso.match(route.value(QStringLiteral("checkTime")).toString()).hasMatch());
            QCOMPARE(route.value(QStringLiteral("reason")), QJsonValue(reasons.at(i)));
        }
    }

    void oneRouteAsText()
    {
        // A mixed-case label counts, as it does in browsers; --verbose names it.
        const Run run = check(
            {QStringLiteral("--route"), QStringLiteral("3"), QStringLiteral("--verbose")},
            {QString(), QString(), QStringLiteral("sjis.html"), QStringLiteral("missing.html")});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines.at(0), QStringLiteral("路線1　不明です。   "));
        QVERIFY(lines.at(4).startsWith(QStringLiteral("路線3　平常運転です。   ")));
        QVERIFY(QRegularExpression(QStringLiteral(R"(\d{4}年\d\d月\d\d日 \d\d時\d\d分\d\d秒$)"))
                    .match(lines.at(4))
                    .hasMatch());
        QCOMPARE(lines.at(5), QString());
        QCOMPARE(
            QString::fromUtf8(run.err),
            QStringLiteral("route 3: 接続中\nroute 3: 接続しました\nroute 3: HTTPサーバに接続\n"
                           "route 3: coding Shift_JIS (meta)\n"
                           "route 3: 「平常運転」がページに1回あります。\n"));
    }

    // What the match word matched, on a page that lists three lines, the first one delayed:
    // --verbose counts it where the verdict looks, and a word found more than once on the whole
    // page is said to be maybe another line's.
    void matchCount_data()
    {
        QTest::addColumn<QStringList>("section");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("told");
        QTest::newRow("no section: another line's row")
            << QStringList{"", ""} << 0
            << "「平常運転」がページに2回あります。別の路線の行かもしれません。"
               "区間の始まりと終わりを「サブタイトル」の2つの欄に設定してください。";
        QTest::newRow("the delayed line's section")
            << QStringList{"山手線", "京浜東北線"} << 1 << "「平常運転」は区間にありません。";
        QTest::newRow("a section to the page's end")
            << QStringList{"京浜東北線", ""} << 0 << "「平常運転」が区間に2回あります。";
    }

    void matchCount()
    {
        QFETCH(QStringList, section);
        QFETCH(QString, told);
        QTemporaryDir dir;
        test::writeSettings(
            dir.filePath(SettingsFileName), SettingsValues(),
            {QStringList{"山手線", Host, "lines.html", Word, "", "", ""} + section});
        const Run run = runChecker(dir.path(), JsonVerbose);
        QTEST(test::checkerStatuses(run.out).value(0), "status");
        QVERIFY2(QString::fromUtf8(run.err).contains("route 1: " + told + '\n'),
                 run.err.constData());
    }

    void httpsRoutes()
    {
        const QStringList dirs = {QStringLiteral("utf8.html"), QStringLiteral("utf8.html"),
                                  QStringLiteral("euc.html")};
        const QStringList servers = {HttpsServer, WrongHostServer, Host, QString(), QString()};
        const Run run = check(JsonVerbose, dirs, servers, {}, m_certificates.caFile());
        QCOMPARE(run.exitCode, 2); // the wrong-host route
        QCOMPARE(test::checkerStatuses(run.out), (QList<int>{0, 2, 0, 3, 3}));
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.startsWith(QStringLiteral(
                     "route 1: 接続中\nroute 1: 接続しました\nroute 1: HTTPサーバに接続\n")),
                 run.err.constData());
        QVERIFY2(err.contains(QStringLiteral("route 2: TLSエラー: ") +
                              QSslError(QSslError::HostNameMismatch).errorString()),
                 run.err.constData());

        // Without the test's authority the good server is not trusted either: nothing is waved
        // through.
        const Run untrusted = check(JsonVerbose, dirs, servers);
        QCOMPARE(test::checkerStatuses(untrusted.out), (QList<int>{2, 2, 0, 3, 3}));
        QVERIFY2(QString::fromUtf8(untrusted.err).contains(QStringLiteral("route 1: TLSエラー: ")),
                 untrusted.err.constData());
    }

    // Today's declarations, a JSON feed with a mark and one with escapes, an XML feed and a
    // really delayed page, plain and over HTTPS: the verdicts and the codings --verbose names.
    void browserForms_data()
    {
        QTest::addColumn<QString>("server");
        QTest::newRow("plain") << Host;
        QTest::newRow("https") << HttpsServer;
    }

    void browserForms()
    {
        QFETCH(QString, server);
        const Run run = check(JsonVerbose,
                              {QStringLiteral("html5.html"), QStringLiteral("status.json"),
                               QStringLiteral("escaped.json"), QStringLiteral("feed.xml"),
                               QStringLiteral("html5-delayed.html")},
                              QStringList(RouteCount, server), {}, m_certificates.caFile());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(test::checkerStatuses(run.out), (QList<int>{0, 0, 0, 0, 1}));
        const QString err = QString::fromUtf8(run.err);
        for (const char* line : {"route 1: coding UTF-8 (meta)\n", "route 2: coding UTF-8 (bom)\n",
                                 "route 3: coding UTF-8 (json)\n", "route 4: coding EUC-JP (xml)\n",
                                 "route 5: coding UTF-8 (meta)\n"})
            QVERIFY2(err.contains(QLatin1String(line)), run.err.constData());
    }

    // A title from a shared railway file may carry escape sequences (here one that retitles
    // the terminal); the terminal gets them as replacement characters.
    void terminalGetsNoEscapes()
    {
        const Run run = check(
            {QStringLiteral("--route"), QStringLiteral("1"), QStringLiteral("--verbose")},
            {QStringLiteral("sjis.html")}, {}, {QStringLiteral("\x1b]0;retitled\x07路線\x1b[2J")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith("\xEF\xBF\xBD]0;retitled\xEF\xBF\xBD路線\xEF\xBF\xBD[2J"),
                 run.out.constData());
        for (const QByteArray& output : {run.out, run.err})
            QVERIFY(!output.contains('\x1b') && !output.contains('\x07'));
    }

    // Every route checked leaves its record in Senrokan.db of the current folder; --history
    // prints it oldest first and checks nothing.
    void recordReadBack()
    {
        QTemporaryDir folder;
        QList<QStringList> routes = {
            {"東海道線", Host, "utf8.html", Word},
            {"山手線", Host, "delayed.html", Word, "", "", "", "山手線", "</body>"},
            {"京浜東北線", HttpsServer, "euc.html", Word}};
        test::writeSettings(folder.filePath(SettingsFileName), SettingsValues(), routes);
        const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
        const Run summary = runChecker(folder.path(), {}, m_certificates.caFile());
        QCOMPARE(summary.exitCode, 1);
        // The summary tells why on a second line under the delayed route.
        QVERIFY2(QString::fromUtf8(summary.out)
                     .contains(QStringLiteral("秒\n　運転を見合わせています。\n\n京浜東北線　")),
                 summary.out.constData());

        const QStringList historyJson = {QStringLiteral("--history"), QStringLiteral("--json")};
        const Run json = runChecker(folder.path(), historyJson);
        QCOMPARE(json.exitCode, 0);
        const QJsonArray records = QJsonDocument::fromJson(json.out).array();
        QCOMPARE(records.size(), 3);
        const QList<int> statuses = {0, 1, 0};
        const QStringList reasons = {"", "運転を見合わせています。", ""};
        const QStringList codings = {"UTF-8", "UTF-8", "EUC-JP"};
        QDateTime previous = start;
        for (int i = 0; i < 3; ++i) {
            const QJsonObject record = records.at(i).toObject();
            QCOMPARE(record.value("route").toInt(), i + 1);
            QCOMPARE(record.value("title").toString(), routes[i][0]);
            QCOMPARE(record.value("status").toInt(), statuses[i]);
            QCOMPARE(record.value("source").toString(), QStringLiteral("checker"));
            QCOMPARE(record.value("coding").toString(), codings[i]);
            QCOMPARE(record.value("codingSource").toString(), QStringLiteral("meta"));
            QCOMPARE(record.value("reason"), QJsonValue(reasons[i]));
            const QString time = record.value("time").toString();
            QVERIFY2(QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d$)")
                         .match(time)
                         .hasMatch(),
                     qPrintable(time));
            const QDateTime when = QDateTime::fromString(time, Qt::ISODate);
            QVERIFY(when >= previous && when <= QDateTime::currentDateTime());
            previous = when;
        }
        // Read again: the same, nothing was checked.
        QCOMPARE(runChecker(folder.path(), historyJson).out, json.out);

        const Run table = runChecker(folder.path(), {"--history", "--days", "1", "--route", "2"});
        QCOMPARE(table.exitCode, 0);
        const QStringList lines = QString::fromUtf8(table.out).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(0).startsWith(QStringLiteral("時刻")), table.out.constData());
        const QStringList columns = lines.at(1).split(QRegularExpression("  +"));
        QCOMPARE(columns.mid(1, 5), (QStringList{"2", "山手線", "遅れがあります。",
                                                 "senrokan-check", "UTF-8 (meta)"}));
        // Columns line up on a terminal, where each Japanese character takes two.
        auto column = [](const QString& line, const QString& text) {
            const QString before = line.left(line.indexOf(text));
            return before.size() + std::count_if(before.begin(), before.end(),
                                                 [](QChar c) { return c.unicode() >= 0x3000; });
        };
        QCOMPARE(column(lines.at(0), QStringLiteral("状態")),
                 column(lines.at(1), QStringLiteral("遅れ")));
        QCOMPARE(column(lines.at(0), QStringLiteral("実行")),
                 column(lines.at(1), QStringLiteral("senrokan-check")));
    }

    // A whole address in the server field is checked as typed, whatever the directory field
    // holds; a bare host goes to the port kept in Senrokan.ini.
    void wholeAddress_data()
    {
        QTest::addColumn<QStringList>("route"); // server, directory, delay directory
        QTest::addColumn<QString>("ini");       // the route's section of Senrokan.ini
        QTest::addColumn<QString>("failure");   // why the check fails; empty: it reads normal
        const QString scripted = QStringLiteral("127.0.0.1:%1").arg(m_scripted.port());
        QTest::newRow("http with a port, a path and a query")
            << QStringList{"http://" + scripted + "/port/a.cgi?line=1#top", "", ""} << ""
            << "";
        // Sent as a browser sends it: trimmed, the path percent-encoded as UTF-8.
        QTest::newRow("blanks around, a blank and Japanese in the path")
            << QStringList{" http://" + scripted + "/port/運行 情報.html　", "", ""} << ""
            << "";
        QTest::newRow("https with a port and a path, another directory")
            << QStringList{HttpsServer + "/utf8.html", "missing.html", ""} << ""
            << "";
        QTest::newRow("delay directory on the address's server")
            << QStringList{"HTTP://" + scripted + "/missing.html", "", "port.html"} << ""
            << "";
        QTest::newRow("bare host on the port of Senrokan.ini")
            << QStringList{"127.0.0.1", "port.html", ""}
            << "Port=" + QString::number(m_scripted.port()) << "";
        QTest::newRow("body 2.5 s after its header, read whole")
            << QStringList{"http://" + scripted + "/slow.html", "", ""} << ""
            << "";
        QTest::newRow("reply cut short of its length")
            << QStringList{"http://" + scripted + "/cut.html", "", ""} << ""
            << "接続失敗: 応答が途中で切れています（Content-Length 5000 バイトのうち ";
    }

    void wholeAddress()
    {
        QFETCH(QStringList, route);
        QFETCH(QString, ini);
        QTemporaryDir dir;
        test::writeBytes(dir.filePath(CompanionFileName), ("[Route1]\n" + ini + '\n').toUtf8());
        test::writeSettings(dir.filePath(SettingsFileName), SettingsValues(),
                            {{"山手線", route[0], route[1], Word, route[2]}});
        const Run run = runChecker(dir.path(), JsonVerbose, m_certificates.caFile());
        QFETCH(QString, failure);
        QVERIFY2(test::checkerStatuses(run.out).value(0) == (failure.isEmpty() ? 0 : 2),
                 run.err.constData());
        QVERIFY2(QString::fromUtf8(run.err).contains(failure), run.err.constData());
    }

    void notServedPage()
    {
        const Run run =
            check({QStringLiteral("--route"), QStringLiteral("1"), QStringLiteral("--json")},
                  {QStringLiteral("missing.html")});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(test::checkerStatuses(run.out).value(0), 2);
    }
};

// Usage, --help, --version and settings errors need no server.
class TestCheckerArguments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exitStatuses_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("stderrHas");
        auto row = [](const char* name, const char* args, const QByteArray& settings, int exitCode,
                      const char* stderrHas) {
            QTest::newRow(name) << QString::fromLatin1(args).split(u' ', Qt::SkipEmptyParts)
                                << settings << exitCode << QString::fromUtf8(stderrHas);
        };
        row("help", "--help", {}, 0, "");
        row("unknown option", "--fast", {}, 64, "usage:");
        row("route 6", "--route 6", {}, 64, "usage:");
        row("no settings file", "", {}, 3, "Senrokan.DEF");
        row("file ends after line 5", "", "\r\n30\r\n0\r\n0\r\n0\r\n", 3, "Senrokan.DEF: 6行目");
        row("bad interval", "", "\r\nthirty\r\n", 3, "2行目");
        row("days without history", "--days 3", {}, 64, "usage:");
        row("days beyond the record's 400", "--history --days 401", {}, 64, "usage:");
        row("history of a folder without one", "--history", {}, 0, "");
        row("holidays without a year", "--holidays", {}, 64, "usage:");
        row("holidays of no number", "--holidays next", {}, 64, "usage:");
        row("holidays before the years computed", "--holidays 1999", {}, 64, "usage:");
    }

    void exitStatuses()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, settings);
        QFETCH(int, exitCode);
        QFETCH(QString, stderrHas);
        QTemporaryDir dir;
        if (!settings.isEmpty())
            test::writeBytes(dir.filePath(SettingsFileName), settings);
        const Run run = runChecker(dir.path(), args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(QString::fromUtf8(run.err).contains(stderrHas), run.err.constData());
        if (args.contains(QStringLiteral("--help")))
            QVERIFY(run.out.startsWith("usage: senrokan-check"));
    }

    // The holidays of a year as the official list has them, without a settings file.
    void holidaysListed()
    {
        QTemporaryDir dir;
        const Run run =
            runChecker(dir.path(), {QStringLiteral("--holidays"), QStringLiteral("2019")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts),
                 test::officialHolidayLines(2019));
    }

    // --help and --version are answered before the settings: the folder's file here is one the
    // checker would refuse with status 3.
    void infoOptions_data() { test::addInfoOptionRows(); }

    void infoOptions()
    {
        QFETCH(QString, option);
        QTemporaryDir dir;
        test::writeBytes(dir.filePath(SettingsFileName), "\r\nthirty\r\n");
        const Run run = runChecker(dir.path(), {QStringLiteral("--json"), option});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        const QString problem =
            test::infoOptionProblem(QStringLiteral("senrokan-check"), option, run.out);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // A record that is not SQLite is kept aside with one message on stderr, and reads empty.
    void damagedRecordToldOnce()
    {
        QTemporaryDir dir;
        test::writeBytes(dir.filePath(HistoryFileName), "not a database\n");
        const Run run =
            runChecker(dir.path(), {QStringLiteral("--history"), QStringLiteral("--json")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(run.out).array().size(), 0);
        const QStringList lines = QString::fromUtf8(run.err).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.at(0).startsWith(QStringLiteral("senrokan-check: 履歴 ")) &&
                     lines.at(0).contains(QStringLiteral(".broken-")),
                 run.err.constData());
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    TestCheckerArguments arguments;
    TestCheckerEndToEnd endToEnd;
    return QTest::qExec(&arguments, argc, argv) | QTest::qExec(&endToEnd, argc, argv);
}

#include "tst_checker_e2e.moc"
