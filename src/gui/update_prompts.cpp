/*
 * Builds message boxes from catalog texts and runs the update check behind them.
 * FetchUpdateOutcomeAside runs the request on its own thread while a local event loop keeps the
 * windows painting under a wait cursor. CheckForUpdates shows the outcome and opens the home page
 * after a Yes to a newer version. ScheduledUpdateCheck asks first, only when the schedule says a
 * check is due, and records the question's date whatever the answer.
 */
#include "gui/update_prompts.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QMetaObject>

#include <thread>

#include "core/catalog.h"
#include "core/product.h"
#include "core/settings.h"
#include "gui/desktop_links.h"

namespace tarvik {
namespace {

// Catalog texts break lines with CR LF; a label wants LF alone.
QString BoxText(std::string_view group, std::string_view key) {
    return QString::fromStdString(CatalogText(group, key))
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Information:
            break;
    }
    // Information and any other value fall through to the information icon.
    return QMessageBox::Information;
}

// The busy cursor for as long as the request waits.
class BusyCursor {
  public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

bool ShowMessageBox(QWidget* parent, const MessageBoxTexts& texts) {
    const QMessageBox::StandardButtons buttons =
        texts.YesNo ? QMessageBox::Yes | QMessageBox::No
                    : QMessageBox::StandardButtons(QMessageBox::Ok);
    QMessageBox box(BoxIcon(texts.Icon), BoxText(texts.Group, texts.TitleKey),
                    BoxText(texts.Group, texts.TextKey), buttons, parent);
    // True only for Yes, so a box that offers only OK always gives false.
    return box.exec() == QMessageBox::Yes;
}

UpdateOutcome FetchUpdateOutcomeAside(const HttpTimeouts& timeouts) {
    const BusyCursor busy;
    QEventLoop loop;
    UpdateOutcome outcome = UpdateOutcome::CheckFailed;
    // The quit is queued to the loop, so it takes effect even when the
    // request ends before the loop has started.
    std::thread request([&outcome, &loop, timeouts] {
        outcome = FetchUpdateOutcome(timeouts);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Clicks and keys are held back while the request runs; painting and timers go on.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The thread must end before outcome is read and before loop, which it holds by reference,
    // goes out of scope.
    request.join();
    return outcome;
}

void CheckForUpdates(QWidget* parent, const HttpTimeouts& timeouts) {
    const UpdateOutcome outcome = FetchUpdateOutcomeAside(timeouts);
    if (ShowMessageBox(parent, UpdateOutcomeBox(outcome)) &&
        outcome == UpdateOutcome::NewerVersion) {
        OpenWithShell(parent, std::string(HomePageUrl));
    }
}

void ScheduledUpdateCheck(QWidget* parent, WindowStart start, const LocalClock& now,
                          const HttpTimeouts& timeouts) {
    if (!ScheduledQuestionDue(Settings.General.UpdateRange, Settings.General.UpdateDate, now(),
                              start)) {
        return;
    }
    if (ShowMessageBox(parent, ScheduledQuestionBox())) {
        CheckForUpdates(parent, timeouts);
    }
    // Recorded after the question whatever the answer or the check's outcome, from a fresh reading
    // of the clock.
    Settings.General.UpdateDate = UpdateDateAfterQuestion(now());
}

}  // namespace tarvik
