// The small window-modal window a conversion runs under: the file being
// converted, a bar, and at the end the result with OK and Open Output
// Folder. When files were not converted it grows to list each with its
// reason; a stopped run says how many files were converted before the stop.
// Closing it during the run holds the worker while it asks whether to stop.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/run_plan.h"
#include "engine/worker.h"
#include "gui/main_controls.h"

class QFontMetrics;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace tarvik {

// Longer than maxChars: the first and last (maxChars - 3) / 2 characters
// around "...".
std::string ShortenPath(const std::string& text, int maxChars);

// The path as the progress window shows it: shortened to maxChars, then
// further until it is no wider than width in the label's font.
std::string FitPathToWidth(const std::string& file, int maxChars, const QFontMetrics& metrics,
                           int width);

class ProgressWindow : public QDialog {
    Q_OBJECT

  public:
    // outputFolder is what Open Output Folder opens.
    ProgressWindow(const MainControls& controls, int fileCount, std::string outputFolder);

    // Starts the worker on the plan and returns once the window was closed
    // after the end.
    void Run(RunPlan plan);

    bool StopRequested() const { return stopRequested_; }
    bool Ended() const { return ended_; }
    // The end state's controls, hidden while the run goes on.
    QLabel* CountLine() const { return countLine_; }
    QPlainTextEdit* FailureList() const { return failures_; }
    QPushButton* OpenFolderButton() const { return openFolder_; }

  public slots:
    // The close box and Escape: during the run the stop question, after
    // it the same as OK.
    void reject() override;

  private:
    void Poll();
    void ShowIndex(std::int32_t index, const std::string& file);
    void ShowEnd();
    void ShowFailures(const std::vector<FileFailure>& failures);
    void FitEndSize(bool withList);
    void AskToStop();
    std::string Counter(std::int32_t index) const;

    MainControls controls_;
    QLabel* text_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* ok_ = nullptr;
    QLabel* countLine_ = nullptr;
    QLabel* failuresLabel_ = nullptr;
    QPlainTextEdit* failures_ = nullptr;
    QPushButton* openFolder_ = nullptr;
    QTimer* timer_ = nullptr;
    int count_ = 0;
    std::string outputFolder_;
    std::int32_t shownIndex_ = 0;
    bool stopRequested_ = false;
    bool ended_ = false;
    int charWidth_ = 7;
    int maxChars_ = 40;
};

}  // namespace tarvik
