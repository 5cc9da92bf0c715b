// Peak resident memory of the editor window with the full map loaded ("full"),
// of an empty Qt Widgets window of the same size ("empty"), or of that window
// showing one Japanese caption in the editor's font ("label"), which is what
// loading a font engine costs: prints the peak in KiB.
#include "Fixtures.h"
#include "ui/Form1.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

long PeakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool full = argc > 1 && std::strcmp(argv[1], "full") == 0;
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
    if (full) {
        auto form = std::make_unique<qve::Form1>();
        auto map = std::make_unique<qve::ChipMap>();
        qve::bench::BuildFullMap(*map);
        form->editor().ReplaceMap(*map);
        window = std::move(form);
    } else {
        window = std::make_unique<QWidget>();
        window->resize(681, 612);
        if (argc > 1 && std::strcmp(argv[1], "label") == 0) {
            auto* label = new QLabel(QString::fromUtf8("チップ情報"), window.get());
            QFont font;
            font.setFamilies({QStringLiteral("MS UI Gothic"), QStringLiteral("Noto Sans CJK JP")});
            font.setPointSizeF(9.1);
            label->setFont(font);
        }
    }
    window->show();
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
    }
    window->grab(); // paint everything once
    std::printf("%ld\n", PeakKiB());
    return 0;
}
