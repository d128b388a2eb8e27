/*
 * Saves settings on exit. It records the window's geometry, clears the recent output folders when
 * the history rule is clean on exit, and returns SaveSettings' result.
 */
#include "gui/shutdown.h"

#include <QWidget>

#include "core/config_file.h"
#include "core/setting_values.h"
#include "core/settings.h"

namespace tarvik {

void StoreWindowGeometry(const QWidget& window) {
    // A maximized or minimized window leaves the stored size and place unchanged. Minimized also
    // keeps the maximized flag as it was.
    if (window.isMaximized()) {
        Settings.Window.IsMaximized = 1;
        return;
    }
    if (window.isMinimized()) {
        return;
    }
    Settings.Window.IsMaximized = 0;
    Settings.Window.Width = window.width();
    Settings.Window.Height = window.height();
    Settings.Window.X = window.x();
    Settings.Window.Y = window.y();
}

void ApplyHistoryRule() {
    if (ValueOf<FolderHistory>(Settings.Advanced.OutFoldersHistory) == FolderHistory::CleanOnExit) {
        Settings.File.RecentOutFolders.clear();
    }
}

bool SaveWindowSettings(const QWidget& window) {
    StoreWindowGeometry(window);
    ApplyHistoryRule();
    return SaveSettings();
}

}  // namespace tarvik
