/*
 * Turns named images from the theme's menu, toolbar and button sets into Qt icons and pixmaps. A
 * name missing from a set gives a null pixmap, which the callers skip, so an unknown name yields
 * an empty icon or picture rather than an error.
 */
#include "gui/images.h"

#include "gui/themes.h"
#include "gui/window_sizes.h"

namespace tarvik {
namespace {

QPixmap Slot(const ImageSet& set, std::string_view name) {
    const auto it = set.find(name);
    return it != set.end() ? QPixmap::fromImage(it->second) : QPixmap();
}

}  // namespace

QIcon MenuIcon(std::string_view name) {
    QIcon icon;
    if (const QPixmap menu = Slot(MenuIcons, name); !menu.isNull()) {
        icon.addPixmap(menu);
    }
    return icon;
}

// The toolbar picture joins the menu one only when it adds a size, or when there is no menu
// picture at all.
QIcon CommandIcon(std::string_view name) {
    QIcon icon = MenuIcon(name);
    const QPixmap toolbar = Slot(ToolbarIcons, name);
    // At the menu icon's size the menu picture already serves the toolbar.
    if (!toolbar.isNull() &&
        (icon.isNull() || toolbar.size() != QSize(kMenuIconSide, kMenuIconSide))) {
        icon.addPixmap(toolbar);
    }
    return icon;
}

QPixmap ButtonPicture(std::string_view name) {
    return Slot(ButtonImages, name);
}

}  // namespace tarvik
