// The update check in the window, end to end against a real HTTP server on
// the loopback interface: the box each reply leads to, the home page on Yes,
// the window painting while the request waits, and the start-up schedule
// with the clock passed in.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QTest>
#include <QUrl>

#include <chrono>

#include "core/clock.h"
#include "core/config_file.h"
#include "core/product.h"
#include "core/settings.h"
#include "gui/commands.h"
#include "gui/main_window.h"
#include "gui/update_prompts.h"
#include "gui/window_start.h"
#include "gui_test_support.h"
#include "net/loopback_server.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using test::LoopbackServer;

// Seconds in a day. The schedule rows build each age from whole days plus or minus a second, so
// every row sits just on one side or the other of a range's boundary.
constexpr std::int64_t kDay = 86400;
// 2025-12-06 05:46:40 on the local wall clock.
constexpr std::int64_t kLastAsked = 1765000000;
// The check in the schedule tests takes this long on the test's clock.
constexpr std::int64_t kCheckSeconds = 5;

// The exact texts the boxes must show. Box() joins each with a title and an icon, so the tests
// compare whole boxes as single strings.
const char* const kNewUpdateText =
    "A new version of Quorvane JPG to BMP is available! Are you ready to download it right now?";
const char* const kNoUpdateText =
    "There is no update of Quorvane JPG to BMP yet. You're using the most recent version.";
const char* const kFailedText = "Internet connection problems!";
const char* const kQuestionText = "Do you want to check for updates?";

// What a box showed: "title|text|icon".
QString Describe(const QMessageBox& box) {
    // The title and text fill %1 and %2 in one call. The icon's enum value then fills the
    // remaining %3 as a number, so an error box reads "Error|Internet connection problems!|3".
    return QStringLiteral("%1|%2|%3").arg(box.windowTitle(), box.text()).arg(box.icon());
}

// A step: records the visible box and presses button, or its only button
// when it has no such button (so a wrong box never leaves the test hanging).
test::ModalAnswerer::Step Answer(QMessageBox::StandardButton button, QStringList* seen) {
    // Returns false while no message box is visible yet, and true once it has recorded a box and
    // pressed a button on it.
    return {QString("a message box to answer"), [button, seen] {
                QMessageBox* box = test::VisibleWindow<QMessageBox>();
                if (box == nullptr) {
                    return false;
                }
                *seen << Describe(*box);
                // The screenshot's name comes from the title, lowercased with spaces turned to
                // underscores: "New Update" gives "update_box_new_update".
                test::SaveScreenshot(
                    box, "update_box_" + box->windowTitle().toLower().replace(' ', '_'));
                QAbstractButton* press = box->button(button);
                if (press == nullptr) {
                    // A box without the wanted button still gets closed, and the recorded
                    // description then shows the mismatch.
                    press = box->buttons().front();
                }
                // The click goes through a zero-delay timer on the button. It therefore runs from
                // the event loop the box is turning, after this step has returned, not inside the
                // step.
                QTimer::singleShot(0, press, [press] { press->click(); });
                return true;
            }};
}

// Builds the expected string in the same format that Describe records, so rows can be compared
// with what Answer saw.
QString Box(const char* title, const char* text, QMessageBox::Icon icon) {
    return QStringLiteral("%1|%2|%3").arg(title, text).arg(icon);
}

// The reply carries no Content-Length, so under HTTP/1.0 its body runs until the connection ends.
std::string Http(const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body;
}

// The update address points at server for as long as this lives.
class UpdateUrlAt {
  public:
    // The URL's path is /files/tarvik.dat, which checkCommand later finds in the request line the
    // server recorded.
    explicit UpdateUrlAt(const LoopbackServer& server) {
        qputenv("TARVIK_UPDATE_URL", QByteArray::fromStdString(server.Url("/files/tarvik.dat")));
    }
    // The variable is removed, not restored to any earlier value, when this object ends.
    ~UpdateUrlAt() { qunsetenv("TARVIK_UPDATE_URL"); }
    UpdateUrlAt(const UpdateUrlAt&) = delete;
    UpdateUrlAt& operator=(const UpdateUrlAt&) = delete;
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
  public:
    int Count() const { return count_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++count_;
        }
        // Passes every event on, so counting never stops a paint from reaching the window.
        return QObject::eventFilter(watched, event);
    }

  private:
    int count_ = 0;
};

}  // namespace

class UpdatePromptsTest : public QObject {
    Q_OBJECT

  public slots:
    // Registered as the handler for http and https, so an opened home page is recorded here
    // instead of reaching a browser.
    void openUrl(const QUrl& url) { opened_ << url; }

  private slots:
    void initTestCase() {
        test::PrepareWindowTest();
        for (const char* scheme : {"http", "https"}) {
            QDesktopServices::setUrlHandler(scheme, this, "openUrl");
        }
    }

    void cleanupTestCase() {
        for (const char* scheme : {"http", "https"}) {
            QDesktopServices::unsetUrlHandler(scheme);
        }
    }

    // Each test starts from reset settings with the window at 100,100 and no URL recorded.
    void init() {
        ResetSettings(false);
        Settings.Window.X = 100;
        Settings.Window.Y = 100;
        opened_.clear();
    }

    // The rows pin how the reply is read. A number above 280 gives the New Update question, 280 or
    // less gives No Update, and letters, an empty body or a closed connection give the Error box.
    void checkCommand_data() {
        QTest::addColumn<QByteArray>("reply");  // null: the server closes without a byte
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("opensHomePage");
        const QString newer = Box("New Update", kNewUpdateText, QMessageBox::Question);
        const QString upToDate = Box("No Update", kNoUpdateText, QMessageBox::Information);
        const QString failed = Box("Error", kFailedText, QMessageBox::Critical);
        QTest::newRow("281, Yes opens the home page")
            << QByteArray("281") << int(QMessageBox::Yes) << newer << true;
        QTest::newRow("281, No opens nothing")
            << QByteArray("281") << int(QMessageBox::No) << newer << false;
        QTest::newRow("a blank and 2812 read as 281")
            << QByteArray(" 2812\r\n") << int(QMessageBox::No) << newer << false;
        QTest::newRow("280 is this version")
            << QByteArray("280") << int(QMessageBox::Ok) << upToDate << false;
        QTest::newRow("100 is older")
            << QByteArray("100") << int(QMessageBox::Ok) << upToDate << false;
        QTest::newRow("letters fail")
            << QByteArray("abc") << int(QMessageBox::Ok) << failed << false;
        QTest::newRow("an empty body fails")
            << QByteArray("") << int(QMessageBox::Ok) << failed << false;
        // QByteArray() is null while QByteArray("") is empty. checkCommand tells them apart with
        // isNull and, for the null one, uses a server that sends nothing.
        QTest::newRow("no reply at all fails")
            << QByteArray() << int(QMessageBox::Ok) << failed << false;
    }

    // The Help menu's command, against the server, answered like a user.
    void checkCommand() {
        QFETCH(QByteArray, reply);
        QFETCH(int, answer);
        QFETCH(QString, box);
        QFETCH(bool, opensHomePage);
        // The null-reply handler only reads the request and returns, so the client gets no byte of
        // a reply.
        LoopbackServer server(
            reply.isNull()
                ? LoopbackServer::Handler([](LoopbackServer::Connection& c) { c.ReadRequest(); })
                : LoopbackServer::Reply(Http(reply.toStdString())));
        const UpdateUrlAt address(server);
        MainWindow window;
        window.Finish();
        QVERIFY(window.CommandAction(kCommandCheckUpdates)->isEnabled());

        QStringList seen;
        test::ModalAnswerer answerer({Answer(QMessageBox::StandardButton(answer), &seen)});
        window.CommandAction(kCommandCheckUpdates)->trigger();
        TARVIK_VERIFY_ANSWERED(answerer);
        QCOMPARE(seen, QStringList{box});
        const QList<QUrl> home = {QUrl(QString::fromStdString(std::string(HomePageUrl)))};
        // Only Yes to a newer version opens HomePageUrl, and it arrives through openUrl.
        QCOMPARE(opened_, opensHomePage ? home : QList<QUrl>{});

        const std::vector<std::string> requests = server.Requests();
        // Exactly one request, an HTTP/1.0 GET of the configured path, carrying the program's name
        // and version as its User-Agent.
        QCOMPARE(requests.size(), std::size_t{1});
        QVERIFY(requests.front().starts_with("GET /files/tarvik.dat HTTP/1.0\r\n"));
        QVERIFY(requests.front().find("\r\nUser-Agent: Quorvane JPG to BMP 2.8\r\n") !=
                std::string::npos);
        // After the command ends, no override cursor is left from the wait.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(window.isVisible());
    }

    // Yes to a newer version on a desktop with nothing to open the home
    // page: a second box says so and names the package to install.
    void newerVersionWithoutOpener() {
        LoopbackServer server(LoopbackServer::Reply(Http("281")));
        const UpdateUrlAt address(server);
        // With the https handler gone, nothing can open the home page, which leads to the second
        // box.
        QDesktopServices::unsetUrlHandler("https");
        MainWindow window;
        window.Finish();
        QStringList seen;
        test::ModalAnswerer answerer(
            {Answer(QMessageBox::Yes, &seen), test::AnswerMessageBox(QMessageBox::Ok, &seen)});
        window.CommandAction(kCommandCheckUpdates)->trigger();
        // Restored once the command has run, so later tests find the handler again.
        QDesktopServices::setUrlHandler("https", this, "openUrl");
        TARVIK_VERIFY_ANSWERED(answerer);
        QCOMPARE(seen.size(), 2);
        QVERIFY2(seen[1].contains(QString::fromStdString(std::string(HomePageUrl))) &&
                     seen[1].contains("xdg-utils"),
                 qPrintable(seen[1]));
        QVERIFY(opened_.isEmpty());
    }

    // While the server takes its time the window thread keeps turning its
    // event loop: the window repaints, under a busy cursor.
    void windowPaintsWhileTheCheckWaits() {
        // The server reads the request and sends "280" only if Pause returns true after 600 ms.
        LoopbackServer server([](LoopbackServer::Connection& c) {
            c.ReadRequest();
            if (c.Pause(600ms)) {
                c.Send(Http("280"));
            }
        });
        const UpdateUrlAt address(server);
        MainWindow window;
        window.Finish();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PaintCounter paints;
        window.installEventFilter(&paints);

        int ticks = 0;
        bool busyCursor = false;
        // Every 20 ms the ticker counts a tick, notes whether the wait cursor is showing, and asks
        // for a repaint while no box is up. The counts then show whether the event loop ran during
        // the wait.
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, &window, [&] {
            ++ticks;
            const QCursor* cursor = QApplication::overrideCursor();
            busyCursor = busyCursor || (cursor != nullptr && cursor->shape() == Qt::WaitCursor);
            if (test::VisibleWindow<QMessageBox>() == nullptr) {
                window.update();
            }
        });
        ticker.start(20);
        QStringList seen;
        test::ModalAnswerer answerer({Answer(QMessageBox::Ok, &seen)});
        const auto start = std::chrono::steady_clock::now();
        CheckForUpdates(&window);
        // CheckForUpdates returns only after the slow reply and its box, so at least 600 ms have
        // passed.
        QVERIFY(std::chrono::steady_clock::now() - start >= 600ms);
        // At one tick per 20 ms, 600 ms leaves room for about 30 ticks. At least 10 shows that the
        // loop kept turning rather than blocking.
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
        QVERIFY(paints.Count() >= 5);
        QVERIFY(busyCursor);
        QCOMPARE(seen, QStringList{Box("No Update", kNoUpdateText, QMessageBox::Information)});
        window.removeEventFilter(&paints);
    }

    void schedule_data() {
        QTest::addColumn<int>("range");
        QTest::addColumn<qint64>("age");  // seconds since [General] Update Date
        QTest::addColumn<bool>("screenshot");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("answer");
        const int no = QMessageBox::No;
        // A span of exactly the range does not ask, and one second more does, so the age must be
        // strictly greater than the range's span.
        QTest::newRow("a week exactly") << 1 << qint64(7 * kDay) << false << false << no;
        QTest::newRow("a week and a second") << 1 << qint64(7 * kDay + 1) << false << true << no;
        QTest::newRow("a day and a second, Yes checks")
            << 0 << qint64(kDay + 1) << false << true << int(QMessageBox::Yes);
        QTest::newRow("range 9 is a month: 30 days")
            << 9 << qint64(30 * kDay) << false << false << no;
        QTest::newRow("range 9 is a month: and a second")
            << 9 << qint64(30 * kDay + 1) << false << true << no;
        // Range 5 never asks, even after ten years.
        QTest::newRow("never") << 5 << qint64(3650 * kDay) << false << false << no;
        QTest::newRow("screenshot mode never asks")
            << 1 << qint64(365 * kDay) << true << false << no;
    }

    // Asked or not by the clock; the answer, Yes or No, moves the date to
    // the time after the check, and an unasked start leaves it alone.
    void schedule() {
        QFETCH(int, range);
        QFETCH(qint64, age);
        QFETCH(bool, screenshot);
        QFETCH(bool, asked);
        QFETCH(int, answer);
        LoopbackServer server(LoopbackServer::Reply(Http("280")));
        const UpdateUrlAt address(server);
        Settings.General.UpdateRange = range;
        Settings.General.UpdateDate = static_cast<std::int32_t>(kLastAsked);
        MainWindow window;
        window.Finish();

        std::int64_t calls = 0;
        // The first reading is kLastAsked + age, which decides whether to ask. Each later reading
        // is 5 s further on. For range 1 and an age of 604801, the date saved is kLastAsked +
        // 604806, which is the second reading.
        const LocalClock clock = [&calls, age] {
            return kLastAsked + age + kCheckSeconds * calls++;
        };
        QStringList seen;
        test::ModalAnswerer answerer(
            {Answer(QMessageBox::StandardButton(answer), &seen), Answer(QMessageBox::Ok, &seen)});
        ScheduledUpdateCheck(&window, screenshot ? WindowStart::Screenshot : WindowStart::Normal,
                             clock);

        QStringList expected;
        if (asked) {
            expected << Box("Check for Updates", kQuestionText, QMessageBox::Question);
            if (answer == QMessageBox::Yes) {
                expected << Box("No Update", kNoUpdateText, QMessageBox::Information);
            }
        }
        QCOMPARE(seen, expected);
        // The server is reached only when the user answers Yes.
        QCOMPARE(server.Requests().size(), std::size_t{answer == QMessageBox::Yes ? 1U : 0U});
        QCOMPARE(Settings.General.UpdateDate,
                 static_cast<std::int32_t>(asked ? kLastAsked + age + kCheckSeconds : kLastAsked));
    }

    void windowStart_data() {
        QTest::addColumn<qint64>("age");
        QTest::addColumn<bool>("asked");
        // The ages sit a minute on either side of a week against the real clock, which leaves room
        // for the time the start-up itself takes.
        QTest::newRow("asked a week less a minute ago") << qint64(7 * kDay - 60) << false;
        QTest::newRow("asked a week and a minute ago") << qint64(7 * kDay + 60) << true;
    }

    // The window's start-up reads the date from config.ini and asks once the
    // window is up; No still moves the date to now.
    void windowStart() {
        QFETCH(qint64, age);
        QFETCH(bool, asked);
        Settings.General.UpdateRange = 1;
        // The date is saved to config.ini and then reset in memory, so the date the window
        // start-up uses is the one read back from the file.
        const auto saved = static_cast<std::int32_t>(LocalNow() - age);
        Settings.General.UpdateDate = saved;
        QVERIFY(SaveSettings());
        ResetSettings(false);

        QStringList seen;
        test::ModalAnswerer answerer({Answer(QMessageBox::No, &seen)});
        const std::int64_t before = LocalNow();
        const std::unique_ptr<MainWindow> window = OpenMainWindow({});
        QVERIFY(window->isVisible());
        if (asked) {
            TARVIK_VERIFY_ANSWERED(answerer);
            QCOMPARE(seen,
                     QStringList{Box("Check for Updates", kQuestionText, QMessageBox::Question)});
            // Even after No, the date moves to at least the moment the window was opened.
            QVERIFY(Settings.General.UpdateDate >= before);
        } else {
            // Gives a question 300 ms to appear before concluding that none was asked.
            QTest::qWait(300);
            QVERIFY(seen.isEmpty());
            QCOMPARE(Settings.General.UpdateDate, saved);
        }
    }

  private:
    QList<QUrl> opened_;
};

}  // namespace tarvik

TARVIK_GUI_TEST_MAIN(tarvik::UpdatePromptsTest, "update-prompts")
#include "update_prompts_test.moc"
