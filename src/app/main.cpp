// qve: the chip model editor. With no argument it starts with a new model; with
// one, it then opens that project file as File > "開く" would. The command line is
// read before Qt starts, so a wrong one creates no window and needs no display.
#include "app/StartArguments.h"
#include "commands/Recovery.h"
#include "io/FileAccess.h"
#include "ui/Form1.h"
#include "ui/StartUp.h"

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kExitUsage = 2;

// The Open dialog hands the file commands full names; a name from the command
// line becomes one too, so messages name the file the same way and the next
// project dialog opens in its folder.
std::string FullName(const std::string& name) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(name, error);
    return error ? name : full.string();
}

} // namespace

int main(int argc, char** argv) {
    qve::IgnoreFileSizeSignal();
    const qve::StartArguments start = qve::ParseStartArguments({argv, argv + argc});
    switch (start.action) {
    case qve::StartArguments::Action::Usage:
        std::fprintf(stderr, "%s\n", qve::kStartUsage);
        return kExitUsage;
    case qve::StartArguments::Action::Help:
        std::fputs(qve::StartHelpText().c_str(), stdout);
        return 0;
    case qve::StartArguments::Action::Version:
        std::printf("qve %s\n", QVE_VERSION);
        return 0;
    case qve::StartArguments::Action::Run:
        break;
    }

    // QApplication keeps argc and argv for its whole life.
    std::vector<std::string> qtWords = start.qtArguments;
    std::vector<char*> qtArgv;
    for (std::string& word : qtWords)
        qtArgv.push_back(word.data());
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(qtWords.size());

    QApplication app(qtArgc, qtArgv.data());
    qve::PrepareApplication(app);

    qve::Form1 window;
    window.EnableRecovery(qve::RecoveryFolder());
    window.show();
    // Once the event loop runs: the window is drawn first, and the questions and
    // messages stand over it. Work an ended editor left unsaved is offered
    // first; a project file named on the command line then opens as "開く"
    // would, asking first about the restored changes when they were taken back.
    std::optional<std::string> path;
    if (start.projectFile)
        path = FullName(*start.projectFile);
    QMetaObject::invokeMethod(
        &window,
        [&window, path] {
            window.OfferRecovery();
            if (path)
                window.OpenProject(*path);
        },
        Qt::QueuedConnection);
    return app.exec();
}
