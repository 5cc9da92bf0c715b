// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowStyle.h"

#include "ui/PaletteIcon.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmapCache>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace qve {
namespace {

class WindowStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (icon != SP_ToolBarHorizontalExtensionButton &&
            icon != SP_ToolBarVerticalExtensionButton) {
            return QProxyStyle::standardIcon(icon, option, widget);
        }
        // The desktop style's own icon, asked for when something first wants
        // one of its pixmaps. The icon's picture depends only on the direction
        // of the text, which is kept; the option and the widget may be gone by
        // then.
        QStyleOption kept;
        kept.direction = option   ? option->direction
                         : widget ? widget->layoutDirection()
                                  : QGuiApplication::layoutDirection();
        return DeferredIcon([base = QPointer<QStyle>(baseStyle()), icon, kept] {
            QStyle* style = base ? base.data() : QApplication::style();
            return style->standardIcon(icon, &kept, nullptr);
        });
    }
};

// Where a file's picture is kept once read: the key QPixmap's loading from a
// file looks for before it reads the file, made of the file's full name, its
// time of change, its size and the pixmap's kind, each number's bytes as
// hexadecimal digits, the low digit first.
QString FileKey(const QFileInfo& file) {
    QString key = QStringLiteral("qt_pixmap") + file.absoluteFilePath();
    auto hex = [&key](auto value) {
        static constexpr char16_t kDigits[] = u"0123456789abcdef";
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (size_t i = 0; i < sizeof value; ++i) {
            key += QChar(kDigits[bytes[i] & 0xf]);
            key += QChar(kDigits[bytes[i] >> 4]);
        }
    };
    hex(static_cast<uint>(file.lastModified().toSecsSinceEpoch()));
    hex(static_cast<quint64>(file.size()));
    hex(0u); // a pixmap, not a bitmap
    return key;
}

// Fusion frames a group box with a picture it reads from Qt's resources on the
// first paint. Read here as a PNG by name, with no search for a reader, it is
// put where Fusion looks for it first: newer Qt versions under a name of
// their own, older ones under the file's key. Where neither is found, Fusion
// reads the file itself, the same picture.
void KeepGroupBoxFrame() {
    const QString path =
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull()) {
        return;
    }
    const QPixmap frame = QPixmap::fromImage(image);
    QPixmapCache::insert(QStringLiteral("fusion_groupbox"), frame);
    QPixmapCache::insert(FileKey(QFileInfo(path)), frame);
}

} // namespace

void InstallWindowStyle(QApplication& app) {
    if (dynamic_cast<WindowStyle*>(QApplication::style())) {
        return;
    }
    // A second instance of the style the application has: the application
    // deletes its own when it takes the new one.
    QStyle* desktop = QStyleFactory::create(QApplication::style()->name());
    if (!desktop) {
        return;
    }
    const bool fusion = desktop->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) == 0;
    app.setStyle(new WindowStyle(desktop));
    if (fusion) {
        KeepGroupBoxFrame();
    }
}

} // namespace qve
