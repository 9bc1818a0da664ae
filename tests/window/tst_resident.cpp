// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 The Senrokan developers

// Resident operation of the main window on the offscreen platform: going resident, coming back
// from the icon, the delay popup, and every way out, also in the middle of a check.
#include "FormHelpers.h"
#include "ModalWatcher.h"
#include "accessibility/ControlNames.h"
#include "cycle/CheckCycle.h"
#include "desktop/SingleInstance.h"
#include "desktop/TrayIcon.h"
#include "route/Reason.h"
#include "settings/CompanionSettings.h"
#include "settings/SettingsFile.h"
#include "support/Files.h"
#include "support/RecordingServer.h"
#include "support/ScriptedServer.h"
#include "support/SettingsWriter.h"
#include "support/ShortTimings.h"
#include "window/Form1.h"
#include "window/Form3.h"
#include "window/NotifyTargetsBox.h"
#include "window/PageTextArea.h"

#include <QDebug>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <memory>

using namespace senrokan;
using namespace senrokan::test;

namespace
{

const QString Settings = QStringLiteral("Senrokan.DEF");

// Every named control's place, text and state, and the tabs' captions, as the user sees them.
QMap<QString, QString> looks(const QWidget& window)
{
    QMap<QString, QString> seen;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->objectName().isEmpty() || !widget->isVisibleTo(&window))
            continue;
        const auto* box = qobject_cast<const QLineEdit*>(widget);
        const auto* area = qobject_cast<const QPlainTextEdit*>(widget);
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        QDebug(&seen[widget->objectName()])
            << QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size())
            << (box      ? box->text()
                : area   ? area->toPlainText()
                : button ? button->text()
                         : QString())
            << (button && button->isChecked());
        if (const auto* tabs = qobject_cast<const QTabWidget*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                seen[widget->objectName()] += tabs->tabText(i);
        }
    }
    return seen;
}

void doubleClickIcon(DesktopProgram& program)
{
    Q_EMIT program.trayIcon().findChild<QSystemTrayIcon*>()->activated(
        QSystemTrayIcon::DoubleClick);
}

} // namespace

class TestResident : public QObject
{
    Q_OBJECT

    std::unique_ptr<CurrentFolder> m_dir;
    std::unique_ptr<ScriptedServer> m_server;

    // Short waits, the scripted server in place of port 80, ticks of a few milliseconds.
    void speedUp(DesktopProgram& program)
    {
        program.checker().setTimings(test::shortCheckTimings(m_server->port()));
        program.cycle().setTimings(test::shortCycleTimings());
    }

    void serveRoute(const Form1& window, int r, const QString& page)
    {
        setField(window, r, Title, QStringLiteral("路線%1").arg(r));
        aimRoute(window, r, page);
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<CurrentFolder>();
        QVERIFY(m_dir->isValid());
        m_server = std::make_unique<ScriptedServer>();
        m_server->onRequest("/delayed.html",
                            ScriptedServer::reply("200 OK", "<p>運転を見合わせています</p>"));
        m_server->onRequest("/held.html", {ScriptedServer::Hold{}});
    }

    void cleanup()
    {
        m_server.reset();
        m_dir.reset();
    }

    void goingResident_data()
    {
        QTest::addColumn<bool>("byImport"); // a railway file read as resident, else the button
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<int>("checkAtOnce");
        QTest::addColumn<int>("picture");
        QTest::newRow("a failed route: error icon")
            << false << QList<int>{0, 2, 0, 3, 4} << 0 << int(TrayPicture::Error);
        QTest::newRow("check at once: the count at its target")
            << false << QList<int>{0, 0, 0, 0, 0} << 1 << int(TrayPicture::Normal);
        // An import starts every route over, so the last results do not show.
        QTest::newRow("import: normal icon, counting")
            << true << QList<int>{2, 0, 0, 1, 0} << 0 << int(TrayPicture::Normal);
        QTest::newRow("import, check at once: checks on the first tick")
            << true << QList<int>{0, 0, 0, 0, 0} << 1 << int(TrayPicture::Normal);
    }

    void goingResident()
    {
        QFETCH(bool, byImport);
        QFETCH(QList<int>, statuses);
        QFETCH(int, checkAtOnce);
        QFETCH(int, picture);
        LoadedProgram program;
        Form1& window = program.window();
        QVERIFY(window.isVisible());
        QVERIFY(!program.cycle().isTimer1Running());
        for (int r = 1; r <= RouteCount; ++r)
            program.round().states()[r].Status = statuses.at(r - 1);

        if (byImport) {
            RouteBlocks routes;
            routes[0] = {QStringLiteral("路線1"), QStringLiteral("127.0.0.1"),
                         QStringLiteral("delayed.html"), QStringLiteral("平常運転")};
            QVERIFY(writeLayoutFile(m_dir->filePath("resident.DEF"), QString(),
                                    {10, 1, 0, checkAtOnce}, routes)
                        .done);
            window.importRailwayFile(m_dir->filePath("resident.DEF"));
        } else {
            if (checkAtOnce == 1)
                click(window, "Check2");
            click(window, "Option1");
            click(window, "Command22");
        }

        QVERIFY(!window.isVisible());
        QVERIFY(program.trayIcon().isPresent());
        QCOMPARE(program.trayIcon().trayCallbackFlag(), 1);
        QCOMPARE(int(program.trayIcon().picture()), picture);
        QVERIFY(program.cycle().isTimer1Running());
        QCOMPARE(program.settingsValues().CheckIntervalMinutes, 10);
        QCOMPARE(program.cycle().state().CheckTickCount, checkAtOnce == 1 ? 60 : 0);
        // Nothing is written until the program ends by "終了".
        QVERIFY(!QFile::exists(Settings));
        if (byImport && checkAtOnce == 1) {
            speedUp(program);
            QTRY_COMPARE(program.round().states()[1].Status, int(StatusDelayed));
            QCOMPARE(m_server->rawRequests().value(0),
                     QByteArray("GET /delayed.html HTTP/1.0\r\n\r\n"));
        }
    }

    // A resident start leaves the window's pages unbuilt until it is first shown, and a check
    // meanwhile lays out neither its status nor its page text; shown, the window looks exactly as
    // a window shown at start, with the loaded fields, what was typed and what the check showed.
    void residentWindowWhenFirstShown_data()
    {
        QTest::addColumn<bool>("typed");   // a field was typed into while the window was hidden
        QTest::addColumn<bool>("checked"); // a timed check ran while the window was hidden
        QTest::newRow("loaded fields") << false << false;
        QTest::newRow("loaded fields and a timed check") << false << true;
        QTest::newRow("typed fields") << true << false;
        QTest::newRow("typed fields and a timed check") << true << true;
    }

    void residentWindowWhenFirstShown()
    {
        QFETCH(bool, typed);
        QFETCH(bool, checked);
        // An interval and a flag that are not the design's, and route 3 on the test server.
        SettingsValues values{60, 0, 1, 0};
        const QList<QStringList> routes = {
            {QStringLiteral("東海道線"), QStringLiteral("example.jp"), QStringLiteral("a.html"),
             QStringLiteral("平常運転")},
            {QStringLiteral("A&B線")},
            {QStringLiteral("路線3"), QStringLiteral("127.0.0.1"), QStringLiteral("delayed.html"),
             QStringLiteral("平常運転")}};
        writeSettings(Settings, values, routes);
        LoadedProgram shownAtStartProgram;
        Form1& shownAtStart = shownAtStartProgram.window();
        QVERIFY(shownAtStart.isVisible());
        values.ResidentFlag = 1;
        writeSettings(Settings, values, routes);
        LoadedProgram residentProgram;
        Form1& resident = residentProgram.window();
        QVERIFY(!resident.isVisible());
        // The fields are there for checks and saving before the window is ever shown.
        for (int r = 1; r <= RouteCount; ++r) {
            for (int k = 1; k <= RouteFieldCount; ++k)
                QCOMPARE(residentProgram.routes().routeField(r, k),
                         shownAtStartProgram.routes().routeField(r, k));
        }
        if (typed) {
            setField(resident, 2, MatchWord, QStringLiteral("変えた"));
            setField(shownAtStart, 2, MatchWord, QStringLiteral("変えた"));
            QCOMPARE(residentProgram.routes().routeField(2, MatchWord), QStringLiteral("変えた"));
        }
        if (checked) {
            for (LoadedProgram* program : {&shownAtStartProgram, &residentProgram}) {
                program->checker().setTimings(test::shortCheckTimings(m_server->port()));
                program->round().run({CheckSource::Timed, 3, false, {}});
                QCOMPARE(program->round().states()[3].Status, int(StatusDelayed));
            }
        }
        // Untouched, the hidden window has made no controls, a check or not.
        QCOMPARE(resident.findChild<QLineEdit*>() == nullptr, !typed);

        doubleClickIcon(residentProgram);
        QVERIFY(resident.isVisible());
        auto* area = control<PageTextArea>(resident, "RichTextBox1");
        QTRY_VERIFY(!area->isFilling());
        QTRY_VERIFY(!control<PageTextArea>(shownAtStart, "RichTextBox1")->isFilling());
        // The route checked shows its result under its own tab.
        auto* tabs = control<QTabWidget>(resident, "SSTab1");
        tabs->setCurrentIndex(3);
        QCOMPARE(control<QLineEdit>(resident, "Text8")->text().isEmpty(), !checked);
        QTRY_VERIFY(!area->isFilling());
        QCOMPARE(area->toPlainText().contains(QStringLiteral("運転を見合わせています")), checked);
        tabs->setCurrentIndex(0);

        QCOMPARE(resident.size(), shownAtStart.size());
        // Alike but for the box of the one flag the two files differ in.
        QMap<QString, QString> seen = looks(resident);
        QMap<QString, QString> expected = looks(shownAtStart);
        QVERIFY(seen.take(QStringLiteral("Check1")).endsWith(QStringLiteral("true ")));
        QVERIFY(expected.take(QStringLiteral("Check1")).endsWith(QStringLiteral("false ")));
        QCOMPARE(seen, expected);
        QCOMPARE(control<QLineEdit>(resident, "Text1(1)")->text(), QStringLiteral("東海道線"));
        QCOMPARE(control<QLineEdit>(resident, "Text2(4)")->text(),
                 typed ? QStringLiteral("変えた") : QString());
        QCOMPARE(control<QLineEdit>(resident, "Text1(5)")->text(), QStringLiteral("80"));
        QCOMPARE(resident.selectedIntervalMinutes(), 60);
    }

    void backFromTheIcon_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("double-click") << "double-click";
        QTest::newRow("a second start in this folder") << "second start";
    }

    void backFromTheIcon()
    {
        QFETCH(QString, way);
        SingleInstance instance(m_dir->path());
        QCOMPARE(instance.claim(), SingleInstance::Claim::Owner);
        DesktopProgram program;
        Form1& window = program.window();
        program.answerLaterStarts(instance);
        program.start();
        click(window, "Command22");
        QVERIFY(!window.isVisible());

        if (way == "double-click")
            doubleClickIcon(program);
        else
            QCOMPARE(SingleInstance(m_dir->path()).claim(), SingleInstance::Claim::Forwarded);

        QTRY_VERIFY(window.isVisible());
        QCOMPARE(program.trayIcon().trayCallbackFlag(), 0);
        QVERIFY(program.trayIcon().isPresent());
        // The cycle goes on while the window is shown.
        QVERIFY(program.cycle().isTimer1Running());
        window.hide();
        doubleClickIcon(program);
        QVERIFY(!window.isVisible());
    }

    void exitPaths_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("saves");
        QTest::addColumn<bool>("ends");
        const auto none = QMessageBox::NoButton;
        QTest::newRow("button 終了 saves") << "button" << true << none << true << true;
        QTest::newRow("close box, nothing changed: ends unsaved, unasked")
            << "close box" << false << none << false << true;
        QTest::newRow("close box, edits: はい saves and ends")
            << "close box" << true << QMessageBox::Yes << true << true;
        QTest::newRow("close box, edits: いいえ ends unsaved")
            << "close box" << true << QMessageBox::No << false << true;
        QTest::newRow("close box, edits: キャンセル stays")
            << "close box" << true << QMessageBox::Cancel << false << false;
    }

    void exitPaths()
    {
        QFETCH(QString, way);
        QFETCH(bool, edited);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, saves);
        QFETCH(bool, ends);
        ModalWatcher watcher;
        watcher.answerQuestion(answer);
        DesktopProgram program;
        Form1& window = program.window();
        QSignalSpy ended(&program, &DesktopProgram::programEnded);
        program.start();
        if (edited)
            setField(window, 1, Title, QStringLiteral("中央線"));
        click(window, "Command22");

        if (way == "button")
            click(window, "Command13");
        else
            QCOMPARE(window.close(), ends);

        QCOMPARE(ended.size(), int(ends));
        QCOMPARE(QFile::exists(Settings), saves);
        QCOMPARE(program.trayIcon().isPresent(), !ends);
        QCOMPARE(program.cycle().isTimer1Running(), !ends);
        const QStringList asked = edited && way != "button"
                                      ? QStringList{QStringLiteral("変更を保存しますか？")}
                                      : QStringList{};
        QStringList shown;
        for (const ModalWatcher::Message& message : watcher.messages)
            shown << message.text;
        QCOMPARE(shown, asked);
    }

    void savedNeverShown_data()
    {
        QTest::addColumn<QString>("railway"); // the priority railway file, if any
        QTest::newRow("settings file") << QString();
        QTest::newRow("priority railway file") << QStringLiteral("rail.DEF");
    }

    // "終了" from the icon's menu of a window never shown saves what a window shown at start
    // saves, from the same files.
    void savedNeverShown()
    {
        QFETCH(QString, railway);
        const auto place = [&railway] {
            if (railway.isEmpty()) {
                writeBytes(Settings, withLine(fixture("full.DEF"), 3, "1"));
            } else {
                writeBytes(Settings, fixture("priority-settings.DEF"));
                writeBytes(railway, withLine(fixture("rail.DEF"), 3, "1"));
            }
        };
        QByteArray saved[2];
        for (const bool shown : {true, false}) {
            place();
            LoadedProgram program;
            Form1& window = program.window();
            QVERIFY(!window.isVisible());
            if (shown)
                window.show();
            QCOMPARE(window.findChild<QLineEdit*>() == nullptr, !shown);
            program.trayIcon().mnuMailCheck()->findChild<QAction*>("mnuEndding")->trigger();
            saved[shown ? 0 : 1] = readBytes(Settings);
        }
        QVERIFY(saved[1].startsWith(railway.toLatin1() + "\r\n"));
        QCOMPARE(saved[1], saved[0]);
    }

    // "終了" from the icon's menu while a timed check waits for a server that never answers.
    void endDuringATimedCheck()
    {
        DesktopProgram program;
        Form1& window = program.window();
        QSignalSpy ended(&program, &DesktopProgram::programEnded);
        program.start();
        speedUp(program);
        serveRoute(window, 1, QStringLiteral("held.html"));
        serveRoute(window, 2, QStringLiteral("delayed.html"));
        click(window, "Check2");
        bool duringCheck = false;
        // The check runs inside the event loop, so the click has to come from there too.
        QTimer::singleShot(40, &window, [&] {
            duringCheck = program.checker().isRunning();
            program.trayIcon().mnuMailCheck()->findChild<QAction*>("mnuEndding")->trigger();
        });
        click(window, "Command22");
        QTRY_VERIFY(ended.size() > 0);
        QTest::qWait(300);

        QVERIFY(duringCheck);
        QVERIFY(!program.checker().isRunning());
        QCOMPARE(ended.size(), 1);
        QVERIFY(QFile::exists(Settings));
        // Route 2 was never asked, nothing was reported, nothing counts on.
        QCOMPARE(m_server->connectionCount(), 1);
        QVERIFY(!program.form3());
        QCOMPARE(program.trayIcon().picture(), TrayPicture::Checking);
        QVERIFY(!program.trayIcon().isPresent());
        QVERIFY(!program.cycle().isTimer1Running());
        QVERIFY(!program.cycle().isPopupTimerRunning());
    }

    // The first timed check's delay goes to the target of Senrokan.ini, which the settings page
    // lists with its password hidden and, once sent, its outcome; a target added there is listed.
    void reportsFirstTimedDelay()
    {
        test::RecordingServer target;
        test::writeBytes(CompanionFileName,
                         QStringLiteral("[Notify]\nTargets=json://me:secret@127.0.0.1:%1/hook\n")
                             .arg(target.port())
                             .toUtf8());
        LoadedProgram program;
        Form1& window = program.window();
        speedUp(program);
        serveRoute(window, 2, QStringLiteral("delayed.html"));
        click(window, "Check2");
        program.round().states()[2].Title = QStringLiteral("路線2");
        click(window, "Command22");

        QVERIFY(target.waitForRequests(1, 10000));
        const QJsonObject sent = QJsonDocument::fromJson(target.requests().at(0).body).object();
        QVERIFY2(sent.value("message").toString().startsWith(QStringLiteral("路線2: 遅延\n")),
                 target.requests().at(0).body.constData());
        auto* list = window.findChild<NotifyTargetsBox*>()->list();
        window.findChild<NotifyTargetsBox*>()->refresh();
        QTRY_COMPARE(list->count(), 1);
        QTRY_VERIFY2(list->item(0)->text().contains(QStringLiteral("送信しました")),
                     qPrintable(list->item(0)->text()));
        QVERIFY(list->item(0)->text().startsWith(QStringLiteral("json://me:****@127.0.0.1:")));

        // A password that would go unencrypted is taken, with a warning in the frame.
        auto* box = window.findChild<NotifyTargetsBox*>();
        box->urlBox()->setText(QStringLiteral("mailto://me:pw@smtp.example?from=me@example.org"));
        box->addButton()->click();
        QCOMPARE(list->count(), 2);
        QVERIFY2(box->messageLabel()->text().contains(QStringLiteral("暗号化されずに")),
                 qPrintable(box->messageLabel()->text()));
    }

    void delayPopup()
    {
        LoadedProgram program;
        Form1& window = program.window();
        speedUp(program);
        serveRoute(window, 2, QStringLiteral("delayed.html"));
        serveRoute(window, 4, QStringLiteral("delayed.html"));
        control<QTabWidget>(window, "SSTab1")->setCurrentIndex(3);
        click(window, "Check2");
        // Titles typed since the start name the lines.
        for (int r : {2, 4})
            setField(window, r, Title, QStringLiteral("<b>路線%1</b>").arg(r));
        click(window, "Command22");

        QTRY_VERIFY(program.form3() && program.form3()->isVisible());
        Form3* popup = program.form3();
        QCOMPARE(popup->windowTitle(), QStringLiteral("運行情報"));
        QCOMPARE(popup->accessibleName(), QStringLiteral("運行情報"));
        QCOMPARE(popup->accessibleDescription(), QStringLiteral("Form3"));
        QVERIFY(popup->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(popup->testAttribute(Qt::WA_ShowWithoutActivating));
        auto* text = popup->findChild<QTextEdit*>("Form3.RichTextBox1");
        QVERIFY(text);
        QCOMPARE(text->accessibleDescription(), QStringLiteral("Form3.RichTextBox1"));
        // Plain text, as typed: markup in a title stays visible as such.
        const auto checked = [&](int r) {
            return QDateTime::fromString(program.round().states()[r].CheckTime, Qt::ISODate)
                .toString(QStringLiteral("HH:mm"));
        };
        QCOMPARE(text->toPlainText(),
                 QStringLiteral("<b>路線2</b>　\n確認時刻 %1\n<b>路線4</b>　\n確認時刻 %2")
                     .arg(checked(2), checked(4)));
        QCOMPARE(program.trayIcon().picture(), TrayPicture::Delay);
        QCOMPARE(control<QTabWidget>(window, "SSTab1")->currentIndex(), 0);
        QCOMPARE(program.cycle().state().DelayFoundFlag, 1);
        QVERIFY(!program.cycle().isTimer1Running());

        // The user closes it: the count restarts and the next report loads it afresh.
        QVERIFY(popup->close());
        QTRY_VERIFY(!program.form3());
        QCOMPARE(program.cycle().state().DelayFoundFlag, 0);
        QVERIFY(program.cycle().isTimer1Running());
        program.cycle().state().CheckTickCount = program.cycle().tickTarget();
        QTRY_VERIFY(program.form3() && program.form3()->isVisible());
        const QPoint placed = program.form3()->pos();
        const QSize size = program.form3()->size();
        const QString shown = program.form3()->text();

        // Its own timer hides it; it stays loaded with its text and shows again where it was.
        QTRY_VERIFY(!program.form3()->isVisible());
        QVERIFY(program.cycle().isTimer1Running());
        QCOMPARE(program.form3()->text(), shown);
        program.cycle().state().CheckTickCount = program.cycle().tickTarget();
        QTRY_VERIFY(program.form3()->isVisible());
        QCOMPARE(program.form3()->pos(), placed);
        QCOMPARE(program.form3()->size(), size);
    }

    // The popup grows to show its routes whole, within its screen: each title, the time of its
    // check and the lines of its reason, and a button that opens the route's page when it has one.
    void popupShowsRoutesWhole_data()
    {
        QTest::addColumn<QList<bool>>("pages"); // of the delayed routes, whether each has one
        QTest::addColumn<int>("reasonLength");
        QTest::newRow("five routes with reasons of 200 characters")
            << QList<bool>{true, true, true, true, true} << int(MaxReasonLength);
        QTest::newRow("a route without a page") << QList<bool>{false, true} << 20;
    }

    void popupShowsRoutesWhole()
    {
        QFETCH(QList<bool>, pages);
        QFETCH(int, reasonLength);
        QList<PopupEntry> entries;
        QStringList lines;
        for (int r = 1; r <= pages.size(); ++r) {
            // A feed's lines: some breaks of its own, the rest wrapped by the popup.
            QString reason(reasonLength, u'遅');
            for (int at = 60; at < reason.size(); at += 70)
                reason[at] = u'\n';
            entries.append({r, QStringLiteral("路線%1").arg(r), QStringLiteral("18:0%1").arg(r),
                            reason, pages.at(r - 1)});
            lines << QStringLiteral("路線%1　").arg(r) << QStringLiteral("確認時刻 18:0%1").arg(r)
                  << reason.split(u'\n');
        }
        Form3 popup;
        QSignalSpy opened(&popup, &Form3::pageRequested);
        popup.showReport(entries);
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        auto* text = popup.findChild<QTextEdit*>("Form3.RichTextBox1");
        QCOMPARE(text->verticalScrollBar()->maximum(), 0);
        QVERIFY(popup.screen()->availableGeometry().contains(popup.frameGeometry()));
        QCOMPARE(popup.text().split(u'\n'), lines);

        QList<QVariant> asked;
        for (const PopupEntry& entry : entries) {
            auto* button = popup.findChild<QPushButton*>(
                arrayElementName(QStringLiteral("Form3.Command1"), entry.route));
            QCOMPARE(button->isEnabled(), entry.hasPage);
            QVERIFY(text->viewport()->rect().contains(button->geometry()));
            QTest::mouseClick(button, Qt::LeftButton);
            if (entry.hasPage)
                asked << entry.route;
        }
        QList<QVariant> requested;
        for (const QList<QVariant>& signal : std::as_const(opened))
            requested << signal.at(0);
        QCOMPARE(requested, asked);
    }
};

QTEST_MAIN(TestResident)
#include "tst_resident.moc"
