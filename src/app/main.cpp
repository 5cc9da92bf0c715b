// qve: the chip model editor. It reads nothing at start-up and takes no command
// line of its own.
#include "ui/Form1.h"
#include "ui/StartUp.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    qve::PrepareApplication(app);
    qve::Form1 window;
    window.show();
    return app.exec();
}
