/*
 * Runs a conversion under a small window-modal dialog. The constructor builds the running controls
 * and the hidden end controls. Run starts the worker and a 15 ms timer, and Poll updates the path,
 * title and bar only when the worker's index moves past the shown one. When the worker stops
 * running, ShowEnd collects the result, shows the count, any failures and the folder button, and
 * resizes the window around its centre. ShortenPath and FitPathToWidth cut paths by characters,
 * not bytes, to fit the label.
 */
#include "gui/progress_window.h"

#include <algorithm>
#include <climits>
#include <vector>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/catalog.h"
#include "core/files.h"
#include "engine/conversion.h"
#include "gui/desktop_links.h"
#include "gui/message_boxes.h"
#include "gui/mnemonics.h"
#include "gui/window_sizes.h"

namespace tarvik {
namespace {

constexpr int kPollMilliseconds = 15;
constexpr int kTextWidth = 280;
constexpr int kFallbackCharWidth = 7;
// The average character width is measured over this mix of letters, digits and path signs, divided
// by its nine bytes (all ASCII, so nine characters).
constexpr std::string_view kMeasureText = "abc123:\\-";
constexpr int kWindowWidth = 300;
constexpr int kWindowHeight = 110;
constexpr int kVerticalMargin = 8;  // above the text and below the button
// The end state with the list of files not converted: its first size and
// its smallest (it can be made larger for long paths).
constexpr QSize kListWindowSize{560, 300};
constexpr QSize kListWindowSmallest{400, 220};
// "..." and a character on each side.
constexpr int kShortestShortened = 5;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The byte offsets where the UTF-8 text's characters begin.
std::vector<std::size_t> CharacterStarts(const std::string& text) {
    constexpr unsigned char kContinuationMask = 0xC0;
    constexpr unsigned char kContinuation = 0x80;
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & kContinuationMask) != kContinuation) {
            starts.push_back(i);
        }
    }
    return starts;
}

}  // namespace

// Counted in characters, so that a name in any script is cut between two.
std::string ShortenPath(const std::string& text, int maxChars) {
    // An empty text, or one of at most maxChars characters, comes back unchanged.
    const std::vector<std::size_t> starts = CharacterStarts(text);
    if (text.empty() || static_cast<int>(starts.size()) <= maxChars) {
        return text;
    }
    // For 50 ASCII characters and maxChars 40: keep = 18, the head is bytes 0 to 17, the tail
    // starts at starts[32], giving 18 + 3 + 18 = 39 characters. maxChars below 5 gives keep 0 and
    // just "...".
    const auto keep = static_cast<std::size_t>(std::max(0, (maxChars - 3) / 2));
    const std::size_t headEnd = keep < starts.size() ? starts[keep] : text.size();
    const std::size_t tailStart = keep == 0 ? text.size() : starts[starts.size() - keep];
    return text.substr(0, headEnd) + "..." + text.substr(tailStart);
}

std::string FitPathToWidth(const std::string& file, int maxChars, const QFontMetrics& metrics,
                           int width) {
    const auto fits = [&metrics, width](const std::string& text) {
        return metrics.horizontalAdvance(Q(text)) <= width;
    };
    std::string shown = ShortenPath(file, maxChars);
    // Starts at the character count when the path is shorter than maxChars, so the first step down
    // already shortens it. The loop stops at five characters even if "a...z" is still too wide.
    int chars = std::min(maxChars, static_cast<int>(CharacterStarts(file).size()));
    while (!fits(shown) && chars > kShortestShortened) {
        --chars;
        shown = ShortenPath(file, chars);
    }
    return shown;
}

ProgressWindow::ProgressWindow(const MainControls& controls, int fileCount,
                               std::string outputFolder)
    : QDialog(controls.Window),
      controls_(controls),
      count_(fileCount),
      outputFolder_(std::move(outputFolder)) {
    setWindowTitle(Q(CatalogText("Dialog", "Convert Progress")));
    setWindowModality(Qt::WindowModal);
    setFixedSize(kWindowWidth, kWindowHeight);

    text_ = new QLabel(this);
    text_->setFixedWidth(kTextWidth);
    bar_ = new QProgressBar(this);
    // The maximum is one above the file count. ShowIndex moves the bar to each index, and only a
    // completed run's ShowEnd sets count_ + 1. A stopped run leaves the bar at the last shown
    // index.
    bar_->setRange(0, count_ + 1);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->setFixedWidth(kTextWidth);
    ok_ = new QPushButton(Q(CatalogText("Dialog", "OK")), this);
    ok_->setFixedSize(kDialogButtonSize);
    // OK stays disabled until ShowEnd. During the run, closing goes through reject to the stop
    // question.
    ok_->setEnabled(false);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    // The end state's controls, made after the ones above so that those
    // stay the window's first label and button.
    MnemonicSet letters;
    countLine_ = new QLabel(this);
    failuresLabel_ = new QLabel(letters.Mark(Q(CatalogText("Msg", "Not converted list"))), this);
    failures_ = new QPlainTextEdit(this);
    failures_->setObjectName(QStringLiteral("FailureList"));
    failures_->setReadOnly(true);
    // A long path wraps, so its reason stays in sight.
    failures_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    failures_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The accessible name is the label's text without its mnemonic mark. The buddy makes that
    // mnemonic focus the list.
    failures_->setAccessibleName(PlainText(failuresLabel_->text()));
    failuresLabel_->setBuddy(failures_);
    openFolder_ = new QPushButton(letters.Mark(Q(CatalogText("Menu", "Open Output Folder"))), this);
    openFolder_->setMinimumSize(kDialogButtonSize);
    // Without this, the button could become the default when focused. ShowEnd makes OK the
    // default, so Enter closes the window.
    openFolder_->setAutoDefault(false);
    openFolder_->setAccessibleName(PlainText(openFolder_->text()));
    connect(openFolder_, &QPushButton::clicked, this,
            [this] { OpenWithShell(this, AbsolutePath(outputFolder_)); });
    // All four stay hidden until ShowEnd, so the running window keeps its fixed 300 by 110 size.
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{countLine_, failuresLabel_, failures_, openFolder_}) {
        hidden->hide();
    }

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(openFolder_);
    buttons->addWidget(ok_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kWindowMargin, kVerticalMargin, kWindowMargin, kVerticalMargin);
    layout->addWidget(text_);
    layout->addWidget(countLine_);
    layout->addWidget(bar_);
    layout->addWidget(failuresLabel_);
    layout->addWidget(failures_, 1);
    layout->addLayout(buttons);

    const int measured = QFontMetrics(font()).horizontalAdvance(Q(std::string(kMeasureText))) /
                         static_cast<int>(kMeasureText.size());
    // A zero measure would make the division below fail, so the fallback of 7 is used. 280 / 7
    // gives maxChars_ = 40.
    charWidth_ = measured > 0 ? measured : kFallbackCharWidth;
    maxChars_ = kTextWidth / charWidth_;

    // The timer is not started here; Run starts it only when the worker started.
    timer_ = new QTimer(this);
    timer_->setInterval(kPollMilliseconds);
    connect(timer_, &QTimer::timeout, this, &ProgressWindow::Poll);
}

void ProgressWindow::Run(RunPlan plan) {
    // If the worker cannot start, the window opens already in its end state with OK enabled. exec
    // returns only once the window is accepted or closed after the end.
    if (!StartConversionWorker(std::move(plan))) {
        ShowEnd();
    } else {
        timer_->start();
    }
    exec();
}

std::string ProgressWindow::Counter(std::int32_t index) const {
    return FillPlaceholders(CatalogText("Msg", "Progress"), std::to_string(index),
                            std::to_string(count_));
}

void ProgressWindow::Poll() {
    if (ConversionWorkerRunning()) {
        const ProgressSnapshot now = ReadConversionProgress();
        // Comparing with the shown index avoids rebuilding the label on each 15 ms tick while one
        // file is still being converted.
        if (now.Index > shownIndex_) {
            ShowIndex(now.Index, now.CurrentFile);
        }
        return;
    }
    ShowEnd();
}

void ProgressWindow::ShowIndex(std::int32_t index, const std::string& file) {
    shownIndex_ = index;
    setWindowTitle(Q(CatalogText("Dialog", "Convert Progress") + " " + Counter(index)));
    // The width is estimated as characters times average width, in long long. A 50-character path
    // at 7 pixels is 350 > 280, so it is shortened to 40 characters; a narrower estimate passes
    // INT_MAX and is cut only by measured width.
    const bool tooWide =
        static_cast<long long>(CharacterStarts(file).size()) * charWidth_ > kTextWidth;
    // The average width is an estimate: the shortened path is cut further
    // until it fits, or its last characters would be cut off at the edge.
    text_->setText(Q(FitPathToWidth(file, tooWide ? maxChars_ : INT_MAX,
                                    QFontMetrics(text_->font()), kTextWidth)));
    bar_->setValue(index);
}

void ProgressWindow::ShowEnd() {
    timer_->stop();
    // The last file the worker reached, even when it ended between two polls.
    shownIndex_ = std::max(shownIndex_, ReadConversionProgress().Index);
    // The worker is finished before its failures are read. ended_ is set next, so from here reject
    // closes the window instead of asking.
    const std::int32_t converted = FinishConversionWorker();
    const std::vector<FileFailure> failures = ConversionFailures();
    ended_ = true;
    const std::string count = FillPlaceholders(CatalogText("Msg", "Files converted"),
                                               std::to_string(converted), std::to_string(count_));
    // A stopped run keeps the bar where it was, shows the stop message in place of the path, and
    // moves the converted count to its own line.
    if (stopRequested_) {
        const std::string stopped = CatalogText("Msg", "Conversion is not complete");
        SetStatusText(controls_, stopped);
        setWindowTitle(Q(stopped + " " + Counter(shownIndex_)));
        text_->setText(Q(stopped));
        countLine_->setText(Q(count));
        countLine_->show();
    } else {
        SetStatusText(controls_, CatalogText("Msg", "Conversion complete"));
        setWindowTitle(Q(CatalogText("Msg", "Conversion complete") + " " + Counter(shownIndex_)));
        text_->setText(Q(count));
        bar_->setValue(count_ + 1);
    }
    if (!failures.empty()) {
        ShowFailures(failures);
    }
    // Open Output Folder appears only when a folder was given.
    openFolder_->setVisible(!outputFolder_.empty());
    ok_->setEnabled(true);
    ok_->setDefault(true);
    // Sizing comes after every end control has been shown, since the size hint counts only visible
    // widgets.
    FitEndSize(!failures.empty());
    ok_->setFocus();
}

// One line a file, as the command line names it: the path and the reason.
void ProgressWindow::ShowFailures(const std::vector<FileFailure>& failures) {
    QStringList lines;
    // One catalog line per failure, filled with its source path and reason, joined by newlines.
    for (const FileFailure& failure : failures) {
        lines << Q(FillPlaceholdersOnce(CatalogText("Msg", "Not converted line"),
                                        failure.SourceFile, failure.Reason));
    }
    failures_->setPlainText(lines.join(QLatin1Char('\n')));
    failuresLabel_->show();
    failures_->show();
}

// The running state's size holds the end's texts and buttons; a list of
// files makes the window larger, around the same centre.
void ProgressWindow::FitEndSize(bool withList) {
    // The centre is taken before any size change, so the window can be put back around it.
    const QPoint centre = geometry().center();
    for (QWidget* widget : std::initializer_list<QWidget*>{text_, bar_}) {
        // The fixed widths and the fixed window size are lifted, and the layout activated, so the
        // hint reflects the end texts. Without this it would report the running size.
        widget->setMinimumWidth(0);
        widget->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    layout()->activate();
    const QSize needed = minimumSizeHint();
    if (withList) {
        // With a list the window is resizable, with at least 400 by 220 or the hint. Without one
        // it is fixed again; a hint of 320 by 130 gives 320 by 130.
        setMinimumSize(kListWindowSmallest.expandedTo(needed));
        resize(kListWindowSize.expandedTo(needed));
    } else {
        setFixedSize(QSize(kWindowWidth, kWindowHeight).expandedTo(needed));
    }
    // Before exec shows the window there is no placement to keep.
    if (isVisible()) {
        QRect placed = geometry();
        placed.moveCenter(centre);
        setGeometry(placed);
    }
}

void ProgressWindow::AskToStop() {
    // No polling while the question is open: the worker is held anyway.
    timer_->stop();
    // The worker is held while the question is open. Either answer restarts the timer, so after a
    // stop the next poll sees the worker ended and calls ShowEnd.
    PauseConversionWorker();
    if (AskBreakConversion(this)) {
        stopRequested_ = true;
        StopConversionWorker();
    } else {
        ResumeConversionWorker();
    }
    timer_->start();
}

void ProgressWindow::reject() {
    if (ended_) {
        QDialog::reject();
    } else {
        AskToStop();
    }
}

}  // namespace tarvik
