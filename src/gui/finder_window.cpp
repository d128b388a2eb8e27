/*
 * A small fixed-size finder dialog with two fields. Search cleans each field to lowercase ASCII
 * letters and digits, stores the results in Job.FinderFrom and Job.FinderTo, and refuses with a
 * warning if either comes out empty. Otherwise it closes the dialog and hands a web-server address
 * built from those two Job fields to the desktop shell. FinderSearchUrl reads Job, so
 * CleanFinderInput must run before it. OpenFinderWindow creates the dialog on the heap and lets it
 * delete itself when closed.
 */
#include "gui/finder_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/catalog.h"
#include "core/job.h"
#include "core/product.h"
#include "gui/desktop_links.h"
#include "gui/message_boxes.h"
#include "gui/mnemonics.h"
#include "gui/window_sizes.h"

namespace tarvik {
namespace {

// Pixels: the inner size, the two fields and the button.
constexpr int kFinderWidth = 370;
constexpr int kFinderHeight = 60;
constexpr int kFromLabelWidth = 40;
constexpr int kToLabelWidth = 30;
constexpr int kFieldWidth = 80;
constexpr int kFieldGap = 20;

QString Text(std::string_view key) {
    return QString::fromStdString(CatalogText("Custom-Converter", key));
}

// Only ASCII letters and digits pass; any other byte fails, including each byte of a multibyte
// UTF-8 character.
bool IsLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The text is cut to kFinderFieldLimit characters before it is lowered and filtered, so the limit
// counts the raw text and a cleaned field can be shorter. For example, ".JPG " becomes "jpg".
std::string CleanField(const QString& text) {
    return KeepLettersAndDigits(text.left(kFinderFieldLimit).toLower().toStdString());
}

}  // namespace

// Kept characters stay in their order; an empty text or one of only punctuation gives "".
std::string KeepLettersAndDigits(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        if (IsLetterOrDigit(c)) {
            kept.push_back(c);
        }
    }
    return kept;
}

// Both Job fields are written even when the result is false, so a refused search still leaves the
// cleaned values in Job.
bool CleanFinderInput(const QString& from, const QString& to) {
    Job.FinderFrom = CleanField(from);
    Job.FinderTo = CleanField(to);
    return !Job.FinderFrom.empty() && !Job.FinderTo.empty();
}

// Cleaning keeps '-' out of both parts, so the joining dash is unambiguous: from "png" and to
// "jpg" give the server address, then the search path, then "png-jpg/".
std::string FinderSearchUrl() {
    return std::string(WebServerUrl) + std::string(FinderSearchPath) + Job.FinderFrom + "-" +
           Job.FinderTo + "/";
}

FinderWindow::FinderWindow(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FinderWindow"));
    setWindowTitle(Text("Title"));
    setFixedSize(kFinderWidth, kFinderHeight);

    fromBox_ = new QLineEdit(this);
    fromBox_->setFixedWidth(kFieldWidth);
    toBox_ = new QLineEdit(this);
    toBox_->setFixedWidth(kFieldWidth);
    searchButton_ = new QPushButton(Text("Search"), this);
    searchButton_->setFixedSize(kDialogButtonSize);
    searchButton_->setDefault(true);
    connect(searchButton_, &QPushButton::clicked, this, &FinderWindow::Search);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kWindowMargin, 0, kWindowMargin, 0);
    row->setSpacing(0);
    // One MnemonicSet marks both labels, and each label's buddy is the field its shortcut letter
    // focuses.
    MnemonicSet letters;
    auto* fromLabel = new QLabel(letters.Mark(Text("From")), this);
    fromLabel->setFixedWidth(kFromLabelWidth);
    fromLabel->setBuddy(fromBox_);
    // The accessible name comes from the label's shown text, so it follows whatever the catalog
    // and marking produced.
    fromBox_->setAccessibleName(PlainText(fromLabel->text()));
    auto* toLabel = new QLabel(letters.Mark(Text("To")), this);
    toLabel->setFixedWidth(kToLabelWidth);
    toLabel->setBuddy(toBox_);
    toBox_->setAccessibleName(PlainText(toLabel->text()));
    row->addWidget(fromLabel);
    row->addWidget(fromBox_);
    row->addSpacing(kFieldGap);
    row->addWidget(toLabel);
    row->addWidget(toBox_);
    // The stretch pushes the Search button to the right edge while the labels and fields keep
    // their fixed widths.
    row->addStretch(1);
    row->addWidget(searchButton_);
}

// A search closes the finder before the browser is asked to open the page.
void FinderWindow::Search() {
    if (!CleanFinderInput(fromBox_->text(), toBox_->text())) {
        ShowWarning(this, CatalogText("Msg", "Empty extensions"));
        return;
    }
    accept();
    // The parent window, not the finder that was just accepted, is the owner passed to the shell
    // call.
    OpenWithShell(parentWidget(), FinderSearchUrl());
}

// With WA_DeleteOnClose the dialog frees itself when closed. open() shows it window-modal and
// returns at once, so the returned pointer is valid only until the dialog closes. Focus goes to
// the From field so typing starts there.
FinderWindow* OpenFinderWindow(QWidget* owner) {
    auto* finder = new FinderWindow(owner);
    finder->setAttribute(Qt::WA_DeleteOnClose);
    finder->FromBox()->setFocus();
    finder->open();
    finder->activateWindow();
    return finder;
}

}  // namespace tarvik
