/*
 * Gives each window test a private folder tree and environment, writes and reads test files, and
 * drives the modal dialogs a command opens. UsePrivateUserFolders must run first, because
 * MakeFolder builds every path on the root it sets, and EndPrivateUserFolders removes that tree
 * only after a passing run. A ModalAnswerer runs its steps in order from a timer and restarts a
 * deadline each time a step acts. When a deadline passes, it closes every visible window other
 * than a main window through queued calls, so the command's event loop returns. UnnamedControls
 * walks the accessibility tree for controls that have no name.
 */
#include "gui_test_support.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <fstream>
#include <memory>
#include <sstream>

#include "core/config_file.h"
#include "core/settings.h"
#include "fixtures/jpeg_writer.h"
#include "gui/themes.h"
#include "gui/window_start.h"

namespace tarvik::test {
namespace {

// Period of the answerer's timer and of the wait loop in Finish, so bounds are checked only this
// often.
constexpr int kAnswerPollMilliseconds = 10;
// Root of the per-process tree, ending in "/". It stays empty until UsePrivateUserFolders runs, so
// an earlier MakeFolder would make a path relative to the working directory.
std::string g_root;

std::string OutputFolder() {
    return std::string(TARVIK_TEST_OUTPUT_DIR) + "/";
}

// Main windows are the program itself, so listing and closing dialogs skips them.
bool IsPlainMainWindow(const QWidget* widget) {
    return qobject_cast<const QMainWindow*>(widget) != nullptr;
}

QString Describe(const QWidget* widget) {
    return QStringLiteral("'%1' (%2)")
        .arg(widget->windowTitle(), widget->metaObject()->className());
}

bool IsControl(QAccessible::Role role) {
    switch (role) {
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::SpinBox:
        case QAccessible::Slider:
        case QAccessible::List:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
        case QAccessible::MenuItem:
        case QAccessible::PageTab:
            return true;
        default:
            return false;
    }
}

// Depth-first walk. An invisible node cuts off its whole subtree, except menus and menu items.
void CollectUnnamed(QAccessibleInterface* node, QStringList& unnamed) {
    if (node == nullptr || !node->isValid()) {
        return;
    }
    const QAccessible::Role role = node->role();
    // Closed menus are hidden, yet their items are what the menu bar offers.
    const bool menu = role == QAccessible::MenuItem || role == QAccessible::PopupMenu;
    if (node->state().invisible && !menu) {
        return;
    }
    if (IsControl(role) && node->text(QAccessible::Name).trimmed().isEmpty()) {
        QObject* object = node->object();
        // The role is written as its enum key, looked up through QAccessible's meta-object. A node
        // without an object gets an empty name and "?" as its class.
        unnamed << QStringLiteral("%1 '%2' (%3)")
                       .arg(QAccessible::staticMetaObject
                                .enumerator(QAccessible::staticMetaObject.indexOfEnumerator("Role"))
                                .valueToKey(role))
                       .arg(object != nullptr ? object->objectName() : QString())
                       .arg(object != nullptr ? object->metaObject()->className() : "?");
    }
    if (role == QAccessible::ComboBox) {
        return;  // its entries are its content, not controls
    }
    for (int i = 0; i < node->childCount(); ++i) {
        CollectUnnamed(node->child(i), unnamed);
    }
}

}  // namespace

QStringList UnnamedControls(QWidget* root) {
    QStringList unnamed;
    CollectUnnamed(QAccessible::queryAccessibleInterface(root), unnamed);
    return unnamed;
}

// Clears any earlier content, so the folder is empty even when a name is reused. For example, with
// root ".../gui-x.ab12cd/", MakeFolder("out") returns ".../gui-x.ab12cd/out/".
std::string MakeFolder(const std::string& name) {
    const QString path = QString::fromStdString(g_root + name);
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path.toStdString() + "/";
}

void UsePrivateUserFolders(const std::string& name) {
    // Unique per process, so that a program run beside another run of
    // itself (each case alone, repeated runs) never shares its folders.
    QDir().mkpath(QString::fromStdString(OutputFolder()));
    std::string pattern = OutputFolder() + "gui-" + name + ".XXXXXX";
    // mkdtemp replaces the six X characters in place, so pattern then holds the path of the folder
    // it made.
    if (mkdtemp(pattern.data()) == nullptr) {
        qFatal("cannot make a folder under %s", OutputFolder().c_str());
    }
    g_root = pattern + "/";
    const std::string runtime = MakeFolder("runtime");
    // The XDG runtime directory has to be readable by its owner only.
    chmod(runtime.c_str(), 0700);
    qputenv("HOME", QByteArray::fromStdString(MakeFolder("home")));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(MakeFolder("config")));
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(MakeFolder("cache")));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(MakeFolder("data")));
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime));
    // No desktop's platform theme: its file dialogs and remembered state
    // differ from machine to machine.
    qunsetenv("QT_QPA_PLATFORMTHEME");
    qunsetenv("XDG_CURRENT_DESKTOP");
    qunsetenv("DESKTOP_SESSION");
}

// Passes status through so that main can return it unchanged.
int EndPrivateUserFolders(int status) {
    if (status == 0) {
        QDir(QString::fromStdString(g_root)).removeRecursively();
    }
    return status;
}

void PrepareWindowTest() {
    PrepareProcess();
    Settings.ConfigFilePath = ConfigFilePath();
    LoadBuiltInImages();
    ScanThemes();
    LoadThemeImages(true, true, true);
}

bool WritePhoto(const std::string& path, unsigned width, unsigned height) {
    return fixtures::WriteJpeg(path, fixtures::JpegSpec{.Width = width, .Height = height});
}

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // The stream's state after the write reports both a failed open and a failed write.
    return static_cast<bool>(out);
}

// A missing or unreadable file gives an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Any entry counts, folder or file.
bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

QString SaveScreenshot(QWidget* widget, const QString& name) {
    QDir().mkpath(QString::fromStdString(OutputFolder()));
    const QString path = QString::fromStdString(OutputFolder()) + name + ".png";
    widget->grab().save(path);
    return path;
}

QString OpenDialogs() {
    QStringList open;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && !IsPlainMainWindow(widget)) {
            open << Describe(widget);
        }
    }
    return open.isEmpty() ? QStringLiteral("none") : open.join(QStringLiteral(", "));
}

ModalAnswerer::ModalAnswerer(std::deque<Step> steps, std::chrono::milliseconds bound)
    : steps_(std::move(steps)), bound_(bound), deadline_(bound) {
    connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::Poll);
    timer_.start(kAnswerPollMilliseconds);
}

void ModalAnswerer::Poll() {
    // Once a failure is noted, every tick closes whatever has opened since.
    if (!failure_.isEmpty()) {
        GiveUp();  // keeps closing what the command opens after the failure
        return;
    }
    // Only the front step is tried on each tick. When it acts, it is popped and the next step gets
    // a fresh bound.
    if (!steps_.empty() && steps_.front().Act()) {
        steps_.pop_front();
        deadline_.setRemainingTime(bound_);
    }
    const double seconds = std::chrono::duration<double>(bound_).count();
    if (steps_.empty()) {
        // After the last step a modal dialog no step answers would hold
        // the command for good: it gets the same bound.
        if (QApplication::activeModalWidget() == nullptr) {
            deadline_.setRemainingTime(bound_);
        } else if (deadline_.hasExpired()) {
            failure_ = QStringLiteral("a dialog no step answers stayed open %1 s; open dialogs: %2")
                           .arg(seconds)
                           .arg(OpenDialogs());
            GiveUp();
        }
    } else if (deadline_.hasExpired()) {
        failure_ = QStringLiteral("waited %1 s for %2; open dialogs: %3")
                       .arg(seconds)
                       .arg(steps_.front().What, OpenDialogs());
        GiveUp();
    }
}

void ModalAnswerer::GiveUp() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible() || IsPlainMainWindow(widget)) {
            continue;
        }
        if (auto* dialog = qobject_cast<QDialog*>(widget)) {
            // Queued with a zero delay so that the close runs from the event loop, not inside
            // Poll. Dialogs are rejected and other windows are closed.
            QTimer::singleShot(0, dialog, [dialog] { dialog->done(QDialog::Rejected); });
        } else {
            QTimer::singleShot(0, widget, [widget] { widget->close(); });
        }
    }
}

bool ModalAnswerer::Finish() {
    // Stops early on a failure, so Finish returns false without waiting for the remaining steps.
    while (!Done() && failure_.isEmpty()) {
        QTest::qWait(kAnswerPollMilliseconds);
    }
    return Done() && failure_.isEmpty();
}

ModalAnswerer::Step AnswerMessageBox(QMessageBox::StandardButton button, QStringList* texts) {
    // Returns false until a message box is visible, so the answerer tries again on the next tick.
    return {QStringLiteral("a message box to answer"), [button, texts] {
                QMessageBox* box = VisibleWindow<QMessageBox>();
                if (box == nullptr) {
                    return false;
                }
                texts->append(box->text());
                QAbstractButton* press = box->button(button);
                // The click is queued so that it runs after Act returns, not inside the poll.
                QTimer::singleShot(0, press, [press] { press->click(); });
                return true;
            }};
}

ModalAnswerer::Step ChooseInFileDialog(const QString& path, QStringList* seen) {
    struct Chosen {
        bool Pressed = false;
        QPointer<QFileDialog> Dialog;  // null once the dialog is gone
    };
    auto chosen = std::make_shared<Chosen>();
    return {"a file dialog to choose " + path + " and close", [path, seen, chosen] {
                // Two phases. The first pass that finds the field types the path, queues accept
                // and still returns false. Later passes return true only once the dialog is
                // deleted (the QPointer is then null) or hidden.
                if (chosen->Pressed) {
                    return chosen->Dialog.isNull() || !chosen->Dialog->isVisible();
                }
                QFileDialog* dialog = VisibleWindow<QFileDialog>();
                auto* name =
                    dialog == nullptr ? nullptr : dialog->findChild<QLineEdit*>("fileNameEdit");
                if (name == nullptr) {
                    return false;
                }
                *seen << dialog->windowTitle() << dialog->nameFilters();
                name->setText(path);
                *chosen = Chosen{true, dialog};
                // accept is called by name through the meta-object.
                QTimer::singleShot(0, dialog,
                                   [dialog] { QMetaObject::invokeMethod(dialog, "accept"); });
                return false;
            }};
}

bool DropPaths(QWidget* target, const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls << QUrl::fromLocalFile(path);
    }
    QMimeData mime;
    mime.setUrls(urls);
    // Both events use the same point near the widget's top-left corner.
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // As in a real drag, a widget that refuses the entering drag never receives the drop.
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

}  // namespace tarvik::test
