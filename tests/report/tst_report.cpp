// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Senrokan developers

// Report targets as URLs (which are taken, how their secrets are hidden, what request each
// native scheme makes) and the change rule that decides when a check reports.
#include "report/ChangeReport.h"
#include "report/Confirmation.h"
#include "report/HttpReport.h"
#include "report/ReportTarget.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace senrokan;

class TstReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void targets_data();
    void targets();
    void changeRule_data();
    void changeRule();
    void confirmOneIsTheChangeRule();
    void oneReportPerCheck();
    void priorities_data();
    void priorities();
    void clickOfTheUrlWins();
    void secretsHiddenInMessages_data();
    void secretsHiddenInMessages();
};

void TstReport::targets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("appriseInstalled");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("masked"); // or the refusal's words

    QTest::newRow("ntfy password and token hidden")
        << "ntfy://me:secret@push.example:8080/trains?token=tk_abc&priority=high" << false << true
        << "ntfy://me:****@push.example:8080/trains?token=****&priority=high";
    QTest::newRow("ntfy topic on the public server")
        << "ntfys://trains" << false << true << "ntfys://trains";
    QTest::newRow("ntfy with two topics") << "ntfy://host/a/b" << false << false << "一つだけ";
    QTest::newRow("json password hidden")
        << "jsons://u:pw@hook.example/a/b" << false << true << "jsons://u:****@hook.example/a/b";
    QTest::newRow("form without a host") << "form:///path" << false << false << "ホスト";
    QTest::newRow("gotify token hidden") << "gotifys://g.example/prefix/AbCdEf123" << false << true
                                         << "gotifys://g.example/prefix/****";
    QTest::newRow("gotify without a token") << "gotify://g.example" << false << false << "トークン";
    QTest::newRow("mail password hidden")
        << "mailtos://me:pw@smtp.example?from=a@example.org&to=b@example.org" << false << true
        << "mailtos://me:****@smtp.example?from=a@example.org&to=b@example.org";
    QTest::newRow("mail without a sender") << "mailto://smtp.example" << false << false << "from=";
    QTest::newRow("mail with an unknown mode")
        << "mailtos://me@smtp.example?mode=tls" << false << false << "mode=";
    QTest::newRow("other scheme handed to apprise, hidden after its start")
        << "discord://123456789/webhooktoken" << true << true << "discord://1234****";
    QTest::newRow("other scheme without apprise")
        << "tgram://bottoken/chat" << false << false << "apprise";
    QTest::newRow("token-like query values hidden in every scheme")
        << "gotify://g.example/AbC?priority=high&apikey=k1&API_KEY=k2&Key=k3&password=k4&x=1"
        << false << true
        << "gotify://g.example/"
           "****?priority=high&apikey=****&API_KEY=****&Key=****&password=****&x=1";
    QTest::newRow("mail with a line break in to=")
        << "mailto://"
           "smtp.example?from=a@example.org&to=b@example.org%0D%0ARCPT%20TO:evil@example.org"
        << false << false << "改行";
    QTest::newRow("mail with a line break in from=")
        << "mailtos://smtp.example?from=a@example.org%0ASubject:x" << false << false << "改行";
    QTest::newRow("mail with NUL in to=")
        << "mailto://smtp.example?from=a@example.org&to=b%00@example.org" << false << false
        << "改行";
    QTest::newRow("mail with an angle bracket in the user")
        << "mailtos://me%3E%20x@smtp.example" << false << false << "改行";
    QTest::newRow("json with a query") << "json://hook.example/a?x=1" << false << false << "? 以降";
    QTest::newRow("form with a token in the query")
        << "forms://hook.example/?key=abc" << false << false << "? 以降";
    QTest::newRow("not a URL") << "push-me" << true << false << "URL";
}

void TstReport::targets()
{
    QFETCH(QString, text);
    QFETCH(bool, appriseInstalled);
    QFETCH(bool, taken);
    QFETCH(QString, masked);

    QString why;
    const std::optional<ReportTarget> target = parseReportTarget(text, appriseInstalled, &why);
    QCOMPARE(target.has_value(), taken);
    if (taken) {
        QCOMPARE(target->masked(), masked);
        QCOMPARE(maskedTargetText(text), masked);
    } else {
        QVERIFY2(why.contains(masked), qPrintable(why));
        // A refused target is named in the list of errors, its secrets hidden there too.
        const TargetList list = parseReportTargets({text, "ntfy://h/t"}, appriseInstalled);
        const QStringList& errors = list.problems;
        QVERIFY(list.usable.size() == 1);
        QCOMPARE(errors.size(), 1);
        QVERIFY(!errors.first().contains(u"secret") && !errors.first().contains(u"bottoken"));
    }
}

void TstReport::changeRule_data()
{
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("current");
    QTest::addColumn<RouteChange>("change");

    QTest::newRow("first check ever, delayed")
        << int(StatusNone) << int(StatusDelayed) << RouteChange::Delayed;
    QTest::newRow("first check ever, normal")
        << int(StatusNone) << int(StatusNormal) << RouteChange::None;
    QTest::newRow("normal to delayed")
        << int(StatusNormal) << int(StatusDelayed) << RouteChange::Delayed;
    QTest::newRow("still delayed") << int(StatusDelayed) << int(StatusDelayed) << RouteChange::None;
    QTest::newRow("delayed to normal")
        << int(StatusDelayed) << int(StatusNormal) << RouteChange::Recovered;
    QTest::newRow("still normal") << int(StatusNormal) << int(StatusNormal) << RouteChange::None;
    QTest::newRow("delayed, then connection failed")
        << int(StatusDelayed) << int(StatusConnectFailed) << RouteChange::None;
    QTest::newRow("delayed, then no server")
        << int(StatusDelayed) << int(StatusNoServer) << RouteChange::None;
    QTest::newRow("normal, then outside hours")
        << int(StatusNormal) << int(StatusOutOfHours) << RouteChange::None;
    QTest::newRow("never checked, outside hours")
        << int(StatusNone) << int(StatusOutOfHours) << RouteChange::None;
}

void TstReport::changeRule()
{
    QFETCH(int, previous);
    QFETCH(int, current);
    QFETCH(RouteChange, change);
    QCOMPARE(routeChange(previous, current), change);
}

// With Confirm=1 every run of normal, delayed and failed checks tells what the change rule did.
void TstReport::confirmOneIsTheChangeRule()
{
    for (int run = 0; run < 81; ++run) {
        QList<LineVerdict> earlier;
        for (int n = run, i = 0; i < 4; ++i, n /= 3) {
            const int previous = earlier.isEmpty() ? StatusNone : earlier.last().status;
            QCOMPARE(confirmation(earlier, n % 3, 1).change, routeChange(previous, n % 3));
            if (isLineState(n % 3))
                earlier.append(n % 3);
        }
    }
}

void TstReport::oneReportPerCheck()
{
    RouteStates states;
    const PerRoute<QString> pages = {"", "", "http://b.example/", "http://c.example/", "", ""};
    LineStates previous;
    previous.fill(StatusNormal);
    previous[3] = StatusDelayed;
    previous[4] = StatusDelayed;
    const std::array<int, 6> now = {
        0, StatusNormal, StatusDelayed, StatusNormal, StatusConnectFailed, StatusDelayed};
    const std::array<const char*, 6> titles = {"", "A線", "B線", "C線", "D線", "E線"};
    for (int r = 1; r <= 5; ++r) {
        states[r].Title = QString::fromUtf8(titles[r]);
        states[r].Status = now[r];
    }
    // A delay tells why when the check found it; a route back to normal never does.
    states[5].Reason = QStringLiteral("人身事故の影響で");
    states[3].Reason = QStringLiteral("前の点検の理由");
    const QDateTime time(QDate(2026, 3, 4), QTime(7, 8, 9));
    const std::optional<ChangeReport> report = changeReport(states, previous, pages, time);
    QVERIFY(report);
    QCOMPARE(report->title, u"運行情報");
    QCOMPARE(report->message,
             u"B線: 遅延\nC線: 平常運転に戻りました\nE線: 遅延 — 人身事故の影響で\n"
             u"2026年03月04日 07時08分09秒");
    QVERIFY(report->delayed);
    QCOMPARE(report->pageUrl, u"http://b.example/");

    previous = {StatusNone,   StatusNormal,  StatusDelayed,
                StatusNormal, StatusDelayed, StatusDelayed};
    QVERIFY(!changeReport(states, previous, pages, time));
}

void TstReport::priorities_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("expected"); // a header's value, or the JSON priority

    QTest::newRow("ntfy by name") << "ntfy://h/t?priority=max" << QByteArray("x-priority")
                                  << QByteArray("max");
    QTest::newRow("ntfy by number")
        << "ntfy://h/t?priority=1" << QByteArray("x-priority") << QByteArray("min");
    QTest::newRow("ntfy by first letter")
        << "ntfy://h/t?PRIORITY=h" << QByteArray("x-priority") << QByteArray("high");
    QTest::newRow("ntfy default sends none")
        << "ntfy://h/t?priority=default" << QByteArray("x-priority") << QByteArray();
    QTest::newRow("ntfy unknown sends none")
        << "ntfy://h/t?priority=9" << QByteArray("x-priority") << QByteArray();
    QTest::newRow("ntfy tags sorted, once each")
        << "ntfy://h/t?tags=train,warning,train" << QByteArray("x-tags")
        << QByteArray("train,warning");
    QTest::newRow("ntfy token wins over the account")
        << "ntfy://me:pw@h/t?token=tk_1" << QByteArray("authorization")
        << QByteArray("Bearer tk_1");
    QTest::newRow("gotify default")
        << "gotify://h/TOKEN" << QByteArray("priority") << QByteArray("5");
    QTest::newRow("gotify by name")
        << "gotify://h/TOKEN?priority=emergency" << QByteArray("priority") << QByteArray("10");
    QTest::newRow("gotify by its number")
        << "gotify://h/TOKEN?priority=8" << QByteArray("priority") << QByteArray("8");
}

void TstReport::priorities()
{
    QFETCH(QString, url);
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, expected);
    const HttpReport request = httpReport(*parseReportTarget(url, false), testReport({}));
    QByteArray found;
    if (header == "priority") {
        found = QByteArray::number(
            QJsonDocument::fromJson(request.body).object().value("priority").toInt());
    } else {
        // A header sent twice shows both values.
        for (const auto& [name, value] : request.headers)
            if (name.toLower() == header)
                found += (found.isEmpty() ? "" : ", ") + value;
    }
    QCOMPARE(found, expected);
}

// The page of the first delayed route opens from the notification unless the URL names its own.
void TstReport::clickOfTheUrlWins()
{
    ChangeReport report = testReport({});
    report.pageUrl = QStringLiteral("http://route.example/");
    auto click = [&](const QString& url) {
        for (const auto& [name, value] : httpReport(*parseReportTarget(url, false), report).headers)
            if (name == "X-Click")
                return value;
        return QByteArray();
    };
    QCOMPARE(click("ntfy://h/t"), QByteArray("http://route.example/"));
    QCOMPARE(click("ntfy://h/t?click=https://mine.example/x"),
             QByteArray("https://mine.example/x"));
    // A link goes to whoever reads the report: never with an account in it.
    QCOMPARE(click("ntfy://h/t?click=https://me:pw@mine.example/x"),
             QByteArray("https://mine.example/x"));
    report.pageUrl = QStringLiteral("http://alice:s3cret@route.example/p?q=1");
    QCOMPARE(click("ntfy://h/t"), QByteArray("http://route.example/p?q=1"));
}

void TstReport::secretsHiddenInMessages_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message"); // as the apprise program writes them
    QTest::addColumn<QString>("kept");    // what must still be read

    QTest::newRow("the URL quoted whole")
        << "tgram://S3CRETbot/chat"
        << "ERROR - Unparseable Telegram URL tgram://S3CRETbot/chat"
        << "Unparseable Telegram URL tgram://";
    QTest::newRow("a token quoted alone")
        << "discord://1234567/S3CRET_token"
        << "An invalid Discord Webhook Token (S3CRET_token) was specified."
        << "Webhook Token (****)";
    QTest::newRow("a percent-encoded password quoted decoded")
        << "xml://u:S3CRET%2Fpw@hook.example/x"
        << "Login S3CRET/pw refused"
        << "Login **** refused";
    QTest::newRow("an address quoted without scheme://, its key in the query")
        << "json://hook.example/x"
        << "Protocol \"\" is unknown: api.example/v4/list?acl:consumerKey=S3CRET9&x=1"
        << "list?acl:consumerKey=****&x=1";
}

// Another program's words about a target show none of its secrets, and still say what happened.
void TstReport::secretsHiddenInMessages()
{
    QFETCH(QString, target);
    QFETCH(QString, message);
    QFETCH(QString, kept);
    const std::optional<ReportTarget> parsed = parseReportTarget(target, true);
    QVERIFY(parsed);
    const QString shown = parsed->hiddenIn(message);
    QVERIFY2(!shown.contains(QLatin1String("S3CRET")), qPrintable(shown));
    QVERIFY2(shown.contains(kept), qPrintable(shown));
}

QTEST_GUILESS_MAIN(TstReport)
#include "tst_report.moc"
