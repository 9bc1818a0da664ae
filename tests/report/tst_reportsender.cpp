// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Senrokan developers

// Reports delivered to real receivers on loopback: each native scheme's request held to the one
// the apprise program sends for the same URL, mail through a real SMTP server, and the bounds on
// tries when a receiver fails, hangs or shows a certificate that is not trusted.
#include "report/ReportSender.h"

#include "support/RecordingServer.h"
#include "support/SmtpReceiver.h"
#include "support/TestCertificates.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace senrokan;
using senrokan::test::RecordingServer;

namespace
{

const ChangeReport Report{QStringLiteral("運行情報"),
                          QStringLiteral("東海道線: 遅延\n2026年01月02日 03時04分05秒"),
                          true,
                          {}};

// The parts of a request that carry the report; transport details (User-Agent, Accept,
// compression, keep-alive) are each client's own.
QVariantMap essentials(const RecordingServer::Request& request)
{
    QVariantMap parts{{"method", request.method}, {"path", request.path}};
    for (const char* name :
         {"content-type", "authorization", "x-priority", "x-tags", "x-click", "x-gotify-key"})
        if (request.headers.contains(name))
            parts[name] = request.headers.value(name);
    if (request.headers.value("content-type") == "application/json") {
        parts["body"] = QJsonDocument::fromJson(request.body).object().toVariantMap();
    } else {
        QVariantMap fields;
        QByteArray body = request.body;
        for (const auto& [name, value] :
             QUrlQuery(QString::fromLatin1(body.replace('+', ' '))).queryItems(QUrl::FullyDecoded))
            fields[name] = value;
        parts["body"] = fields;
    }
    return parts;
}

// Sends the report to one target and waits for its outcome.
DeliveryOutcome deliver(const QString& url, const ReportTimings& timings = {})
{
    ReportSender sender;
    sender.setTimings(timings);
    QSignalSpy done(&sender, &ReportSender::delivered);
    sender.send({*parseReportTarget(url, true)}, Report);
    if (!done.wait(60000))
        return {};
    return done.first().at(1).value<DeliveryOutcome>();
}

// The plain-text part of a mail as text, and its subject decoded.
QString decodedWords(const QByteArray& header)
{
    QString out;
    for (const QByteArray& word : header.simplified().split(' ')) {
        const QList<QByteArray> parts = word.split('?');
        if (parts.size() != 5) {
            out += QString::fromUtf8(word);
            continue;
        }
        QByteArray text = parts[3];
        out +=
            QString::fromUtf8(parts[2].toLower() == "b"
                                  ? QByteArray::fromBase64(text)
                                  : QByteArray::fromPercentEncoding(text.replace('_', ' '), '='));
    }
    return out;
}

QVariantMap mailEssentials(const QJsonObject& received)
{
    const QByteArray data = received.value("data").toString().toUtf8();
    const qsizetype headEnd = data.indexOf("\r\n\r\n");
    QByteArray subject;
    for (const QByteArray& line : data.left(headEnd).split('\n'))
        if (line.startsWith("Subject:"))
            subject = line.mid(8).trimmed();
    // A single part or the text/plain part of an alternative, base64 or quoted-printable.
    const qsizetype plain = data.indexOf("text/plain");
    const qsizetype bodyStart = data.indexOf("\r\n\r\n", plain) + 4;
    qsizetype bodyEnd = data.indexOf("\r\n--", bodyStart);
    QByteArray body = data.mid(bodyStart, bodyEnd < 0 ? -1 : bodyEnd - bodyStart);
    const QByteArray head = data.mid(plain, bodyStart - plain);
    if (head.contains("base64"))
        body = QByteArray::fromBase64(body);
    else if (head.contains("quoted-printable"))
        body = QByteArray::fromPercentEncoding(body.replace("=\r\n", ""), '=');
    return {{"from", received.value("from").toString()},
            {"to", received.value("to").toVariant()},
            {"login", received.value("login").toVariant()},
            {"tls", received.value("tls").toBool()},
            {"subject", decodedWords(subject)},
            {"body", QString::fromUtf8(body).replace("\r\n", "\n").trimmed()}};
}

} // namespace

class TstReportSender : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void sameRequestAsApprise_data();
    void sameRequestAsApprise();
    void sameMailAsApprise_data();
    void sameMailAsApprise();
    void faultyMailServers_data();
    void faultyMailServers();
    void appriseTargetNotListed();
    void boundedTries_data();
    void boundedTries();
    void untrustedCertificate_data();
    void untrustedCertificate();
    void sendReturnsAtOnce();

private:
    QTemporaryDir m_dir;
    test::TestCertificates m_certificates{m_dir.path()};
};

void TstReportSender::initTestCase()
{
    qRegisterMetaType<DeliveryOutcome>();
    QVERIFY2(m_certificates.make(), qPrintable(m_certificates.error()));
    if (QStandardPaths::findExecutable("apprise").isEmpty())
        QSKIP("the apprise program (Debian package apprise, see scripts/deps) is missing");
    // Both clients trust the test's authority: Qt through the variable the program reads,
    // apprise's HTTP library through its own.
    qputenv("SSL_CERT_FILE", m_certificates.caFile().toLocal8Bit());
    qputenv("REQUESTS_CA_BUNDLE", m_certificates.caFile().toLocal8Bit());
}

void TstReportSender::sameRequestAsApprise_data()
{
    QTest::addColumn<bool>("https");
    QTest::addColumn<QString>("url"); // %1 is the receiver's port

    QTest::newRow("ntfy, every option")
        << false
        << "ntfy://me:pw@127.0.0.1:%1/trains?priority=high&tags=warning,train&click=https://"
           "x.example/a";
    QTest::newRow("ntfy, bare topic") << false << "ntfy://127.0.0.1:%1/trains";
    QTest::newRow("ntfy over HTTPS, priority by number")
        << true << "ntfys://localhost:%1/t?priority=5";
    QTest::newRow("json with account and path") << false << "json://u:p@127.0.0.1:%1/hook/path";
    QTest::newRow("json over HTTPS") << true << "jsons://localhost:%1/";
    QTest::newRow("form") << false << "form://127.0.0.1:%1/hook";
    QTest::newRow("gotify with prefix and priority")
        << false << "gotify://127.0.0.1:%1/pre/AppToken?priority=high";
    QTest::newRow("gotify over HTTPS") << true << "gotifys://localhost:%1/AppToken";
}

void TstReportSender::sameRequestAsApprise()
{
    QFETCH(bool, https);
    QFETCH(QString, url);
    RecordingServer server = https ? RecordingServer(m_certificates, "good") : RecordingServer();
    url = url.arg(server.port());

    QCOMPARE(test::runApprise(url, Report.title, Report.message, "warning"), 0);
    QVERIFY(server.waitForRequests(1, 5000));
    const DeliveryOutcome outcome = deliver(url);
    QVERIFY2(outcome.delivered, qPrintable(outcome.error));
    QCOMPARE(server.requests().size(), 2);
    QCOMPARE(essentials(server.requests().at(1)), essentials(server.requests().at(0)));
    // Ours names the program with its version.
    const QString agent = QString::fromLatin1(server.requests().at(1).headers.value("user-agent"));
    QVERIFY2(QRegularExpression("^Senrokan/[0-9]+\\.[0-9]").match(agent).hasMatch(),
             qPrintable(agent));
}

void TstReportSender::sameMailAsApprise_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("url");

    QTest::newRow("STARTTLS with an account")
        << "starttls"
        << "mailtos://u:p@localhost:%1?from=senrokan@example.org&to=a@example.org";
    QTest::newRow("TLS from the start") << "ssl"
                                        << "mailtos://u:p@localhost:%1?mode=ssl&from=s@example.org";
    QTest::newRow("plain, no account")
        << "plain"
        << "mailto://localhost:%1?from=s@example.org&to=r@example.org";
}

void TstReportSender::sameMailAsApprise()
{
    QFETCH(QString, mode);
    QFETCH(QString, url);
    test::SmtpReceiver receiver(mode, m_certificates);
    QVERIFY(receiver.port() != 0);
    url = url.arg(receiver.port());

    QCOMPARE(test::runApprise(url, Report.title, Report.message, "warning"), 0);
    QVERIFY(receiver.waitForMessages(1, 5000));
    const DeliveryOutcome outcome = deliver(url);
    QVERIFY2(outcome.delivered, qPrintable(outcome.error));
    QVERIFY(receiver.waitForMessages(2, 5000));
    const QList<QJsonObject> messages = receiver.messages();
    const QVariantMap ours = mailEssentials(messages.at(1));
    QCOMPARE(ours, mailEssentials(messages.at(0)));
    QCOMPARE(ours.value("subject").toString(), Report.title);
    QCOMPARE(ours.value("tls").toBool(), mode != "plain");
}

void TstReportSender::faultyMailServers_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("error"); // empty: delivered

    QTest::newRow("a reply line that never ends") << "flood-line"
                                                  << "行が長すぎます";
    QTest::newRow("continuation lines that never end") << "flood-reply"
                                                       << "応答が長すぎます";
    QTest::newRow("plain text behind the reply to STARTTLS") << "starttls-inject"
                                                             << "";
}

// A server's reply costs the client a bounded memory, and a reply slipped in before TLS begins is
// not taken for the server's: the account goes only after the server is asked again over TLS.
void TstReportSender::faultyMailServers()
{
    QFETCH(QString, mode);
    QFETCH(QString, error);
    test::SmtpReceiver receiver(mode, m_certificates);
    const DeliveryOutcome outcome =
        deliver(QString(error.isEmpty() ? "mailtos://u:p@localhost:%1?from=s@example.org"
                                        : "mailto://127.0.0.1:%1?from=s@example.org")
                    .arg(receiver.port()),
                {5000, {50, 100}});
    QVERIFY2(outcome.error.contains(error), qPrintable(outcome.error));
    QCOMPARE(outcome.delivered, error.isEmpty());
    QCOMPARE(outcome.tries, 1);
    QCOMPARE(receiver.commands().mid(0, 3).join(' '),
             error.isEmpty() ? "EHLO senrokan STARTTLS EHLO senrokan" : "EHLO senrokan");
    QCOMPARE(receiver.commands().value(3).left(10), error.isEmpty() ? "AUTH PLAIN" : "");
}

// The target of the apprise program is in no command line while it goes, but in a file of the
// user's own in the runtime folder, gone once the report is done.
void TstReportSender::appriseTargetNotListed()
{
    QTemporaryDir runtime;
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    RecordingServer server;
    server.plan({RecordingServer::Never});
    ReportSender sender;
    sender.setTimings({8000, {}});
    QSignalSpy done(&sender, &ReportSender::delivered);
    // A scheme the program hands to apprise, whose XML sender takes only Latin-1 text.
    sender.send({*parseReportTarget(
                    QStringLiteral("xml://u:S3CRETpw@127.0.0.1:%1/hook").arg(server.port()), true)},
                {QStringLiteral("title"), QStringLiteral("message"), true, {}});
    QVERIFY(server.waitForRequests(1, 20000));
    for (const QFileInfo& process : QDir("/proc").entryInfoList(QDir::Dirs)) {
        QFile commandLine(process.filePath() + "/cmdline");
        if (commandLine.open(QIODevice::ReadOnly))
            QVERIFY2(!commandLine.readAll().contains("S3CRETpw"), qPrintable(process.filePath()));
    }
    const QFileInfoList files = QDir(runtime.path()).entryInfoList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QCOMPARE(files.first().permissions(),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    QVERIFY(done.wait(20000));
    QTRY_VERIFY(QDir(runtime.path()).isEmpty(QDir::Files));
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
}

void TstReportSender::boundedTries_data()
{
    QTest::addColumn<QList<int>>("plan");
    QTest::addColumn<bool>("delivered");
    QTest::addColumn<int>("tries");
    QTest::addColumn<QString>("error");

    const int never = RecordingServer::Never;
    QTest::newRow("server error three times")
        << QList<int>{500, 503, 500} << false << 3 << "HTTP 500";
    QTest::newRow("server error, then delivered") << QList<int>{502, 200} << true << 2 << "";
    QTest::newRow("too many requests, then delivered")
        << QList<int>{429, 429, 200} << true << 3 << "";
    QTest::newRow("not found is not tried again") << QList<int>{404} << false << 1 << "HTTP 404";
    QTest::newRow("refused account is not tried again")
        << QList<int>{401} << false << 1 << "HTTP 401";
    QTest::newRow("a redirect is not followed, nor tried again")
        << QList<int>{307, 200} << false << 1
        << "HTTP 307 Planned: 転送先 http://localhost:%1/x?token=**** には送りません";
    QTest::newRow("never answers")
        << QList<int>{never, never, never} << false << 3 << "応答がありません";
}

void TstReportSender::boundedTries()
{
    QFETCH(QList<int>, plan);
    QFETCH(bool, delivered);
    QFETCH(int, tries);
    QFETCH(QString, error);
    RecordingServer server;
    server.plan(plan);
    // Another host by its name, where the account and tokens must not go.
    server.redirectTo(QStringLiteral("http://localhost:%1/x?token=tk").arg(server.port()).toUtf8());
    error.replace("%1", QString::number(server.port()));
    // A try's limit long enough for a loaded or sanitized build to see an answer that comes.
    const DeliveryOutcome outcome =
        deliver(QStringLiteral("json://u:pw@127.0.0.1:%1/").arg(server.port()), {1500, {50, 100}});
    QCOMPARE(outcome.delivered, delivered);
    QCOMPARE(outcome.tries, tries);
    QCOMPARE(server.requests().size(), tries);
    QVERIFY2(outcome.error.contains(error), qPrintable(outcome.error));
}

void TstReportSender::untrustedCertificate_data()
{
    QTest::addColumn<QString>("certificate");
    QTest::addColumn<bool>("trustTestAuthority");

    QTest::newRow("authority not trusted") << "good" << false;
    QTest::newRow("certificate for another name") << "wronghost" << true;
    QTest::newRow("expired certificate") << "expired" << true;
}

// Nothing goes over a connection whose certificate is not trusted, and no try follows.
void TstReportSender::untrustedCertificate()
{
    QFETCH(QString, certificate);
    QFETCH(bool, trustTestAuthority);
    RecordingServer server(m_certificates, certificate);
    const QByteArray trusted = qgetenv("SSL_CERT_FILE");
    if (!trustTestAuthority)
        qunsetenv("SSL_CERT_FILE");
    const DeliveryOutcome outcome =
        deliver(QStringLiteral("jsons://localhost:%1/").arg(server.port()), {2000, {50, 100}});
    qputenv("SSL_CERT_FILE", trusted);
    QVERIFY(!outcome.delivered);
    QCOMPARE(outcome.tries, 1);
    QVERIFY(server.requests().isEmpty());
}

// A receiver that never answers holds nothing up: send() is back before any request is made.
void TstReportSender::sendReturnsAtOnce()
{
    RecordingServer server;
    server.plan({RecordingServer::Never});
    ReportSender sender;
    sender.setTimings({1500, {}});
    QSignalSpy idle(&sender, &ReportSender::idle);
    sender.send(
        {*parseReportTarget(QStringLiteral("ntfy://127.0.0.1:%1/t").arg(server.port()), false),
         *parseReportTarget(QStringLiteral("form://127.0.0.1:%1/").arg(server.port()), false)},
        Report);
    QCOMPARE(sender.pending(), 2);
    QVERIFY(server.requests().isEmpty());
    QVERIFY(idle.wait(10000));
    QCOMPARE(server.requests().size(), 2);
}

QTEST_GUILESS_MAIN(TstReportSender)
#include "tst_reportsender.moc"
