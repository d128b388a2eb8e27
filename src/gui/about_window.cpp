#include "gui/about_window.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/catalog.h"
#include "core/product.h"
#include "gui/desktop_links.h"
#include "gui/themes.h"
#include "gui/window_sizes.h"

namespace tarvik {
namespace {

// Pixels: the banner and the frame below it span the width; the texts in
// the frame keep kTextMargin from its sides; the two link rows are centred
// as a block, kLabelGap between label and link, so a long address in a wide
// font still shows whole; kGap separates the blocks.
constexpr int kBannerHeight = 40;
constexpr int kFrameHeight = 150;
constexpr int kTextMargin = 20;
constexpr int kLabelGap = 8;
constexpr int kRowHeight = 20;
constexpr int kGap = 10;

QString Text(std::string_view group, std::string_view key) {
    return QString::fromStdString(CatalogText(group, key));
}

// Every text row gets the same fixed height, so the frame's rows sit at fixed places: the 10-pixel
// top margin, four 20-pixel rows and the 10-pixel gap take 100 of the frame's 150 pixels, and the
// closing stretch takes the rest.
QLabel* CentredText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedHeight(kRowHeight);
    return label;
}

// A link shows the address; a click hands target to the desktop.
QLabel* LinkText(const QString& shown, const std::string& target, QWidget* parent) {
    // The href is a fixed placeholder and the shown text is HTML-escaped, so the address never
    // reaches Qt as markup or as a URL; setOpenExternalLinks(false) keeps Qt from opening the
    // placeholder, and the real target travels only in the handler below.
    auto* link =
        new QLabel(QStringLiteral("<a href=\"link\">%1</a>").arg(shown.toHtmlEscaped()), parent);
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    link->setOpenExternalLinks(false);
    link->setCursor(Qt::PointingHandCursor);
    link->setFixedHeight(kRowHeight);
    // The label is the connection's context, so the handler goes away with it; target is captured
    // by value and handed to the desktop with the label's window.
    QObject::connect(link, &QLabel::linkActivated, link,
                     [link, target] { OpenWithShell(link->window(), target); });
    return link;
}

}  // namespace

AboutWindow::AboutWindow(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(Text("About", "Title"));
    setFixedSize(kAboutWidth, kAboutHeight);

    auto* banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("AboutBanner"));
    banner->setPixmap(QPixmap::fromImage(AboutBanner));
    banner->setFixedSize(kAboutWidth, kBannerHeight);

    okButton_ = new QPushButton(Text("Dialog", "OK"), this);
    okButton_->setFixedSize(kDialogButtonSize);
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

    // Zero margins and spacing let the banner and the frame, both kAboutWidth wide, fill the
    // dialog edge to edge; the closing stretch takes whatever height is left under the button.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(banner);
    column->addWidget(BuildFrame());
    column->addSpacing(kGap);
    column->addWidget(okButton_, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

QWidget* AboutWindow::BuildFrame() {
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("AboutFrame"));
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setFixedSize(kAboutWidth, kFrameHeight);

    webLink_ =
        LinkText(QString::fromStdString(std::string(HomePageUrl)), std::string(HomePageUrl), frame);
    webLink_->setObjectName(QStringLiteral("AboutWebLink"));
    // The link shows the bare address, while a click hands over the address with the mailto:
    // scheme.
    mailLink_ = LinkText(QString::fromStdString(std::string(SupportMailAddress)),
                         "mailto:" + std::string(SupportMailAddress), frame);
    mailLink_->setObjectName(QStringLiteral("AboutMailLink"));

    // Columns: stretch, label, link, stretch.
    auto* links = new QGridLayout();
    links->setContentsMargins(0, 0, 0, 0);
    links->setHorizontalSpacing(kLabelGap);
    links->setVerticalSpacing(0);
    links->addWidget(new QLabel(Text("About", "Website"), frame), 0, 1);
    links->addWidget(webLink_, 0, 2);
    links->addWidget(new QLabel(Text("About", "Email"), frame), 1, 1);
    links->addWidget(mailLink_, 1, 2);
    links->setColumnStretch(0, 1);
    links->setColumnStretch(3, 1);

    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(kTextMargin, kGap, kTextMargin, 0);
    column->setSpacing(0);
    column->addWidget(CentredText(QString::fromStdString(FullTitle()), frame));
    column->addWidget(CentredText(QString::fromStdString(std::string(CopyrightNotice)), frame));
    column->addSpacing(kGap);
    column->addLayout(links);
    column->addStretch(1);
    return frame;
}

// The dialog is heap-allocated and freed only by itself when it closes, through WA_DeleteOnClose,
// so the returned pointer must not be used after the window closes.
AboutWindow* OpenAboutWindow(QWidget* owner) {
    auto* about = new AboutWindow(owner);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->open();  // window-modal: the main window takes no input meanwhile
    about->activateWindow();
    return about;
}

}  // namespace tarvik
