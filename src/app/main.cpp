// SPDX-License-Identifier: GPL-3.0-or-later
// qve: the chip model editor. With no argument it starts with a new model; with
// one, it then opens that project file as File > "開く" would. The command line is
// read before Qt starts, so a wrong one creates no window and needs no display.
#include "app/StartArguments.h"
#include "commands/Recovery.h"
#include "io/ExitCodes.h"
#include "io/FileAccess.h"
#include "io/Messages.h"
#include "io/ProgramOutput.h"
#include "ui/Form1.h"
#include "ui/StartUp.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Qt ends the program with qFatal (an abort and a core dump) when its platform
// plugin cannot be loaded or cannot reach its display. While the application
// is built, Qt's messages are held back: a fatal one ends the program with one
// line that names the platform's own complaint and kExitFailed; otherwise
// they are passed on as they came once the application stands.
class PlatformStart {
  public:
    PlatformStart() { previous_ = qInstallMessageHandler(&Hold); }
    ~PlatformStart() {
        qInstallMessageHandler(previous_);
        const std::lock_guard lock(mutex_);
        for (const Held& m : held_) {
            qt_message_output(
                m.type,
                QMessageLogContext(m.file.c_str(), m.line, m.function.c_str(), m.category.c_str()),
                m.text);
        }
        held_.clear();
    }
    PlatformStart(const PlatformStart&) = delete;
    PlatformStart& operator=(const PlatformStart&) = delete;

  private:
    struct Held {
        QtMsgType type;
        std::string category;
        std::string file;
        int line;
        std::string function;
        QString text;
    };

    static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        const std::lock_guard lock(mutex_);
        if (type != QtFatalMsg) {
            held_.push_back({type, context.category ? context.category : "",
                             context.file ? context.file : "", context.line,
                             context.function ? context.function : "", text});
            return;
        }
        // The platform's own message says what went wrong ("could not connect to
        // display :99"); Qt's fatal text only says that no platform could be had.
        QString reason = text.section(QLatin1Char('\n'), 0, 0);
        for (const Held& m : held_) {
            if (m.category.starts_with("qt.qpa") && m.type != QtDebugMsg && m.type != QtInfoMsg) {
                reason = m.text;
                break;
            }
        }
        std::fprintf(stderr, "%s\n",
                     qve::NoDisplayText(qve::EscapedName(reason.toStdString())).c_str());
        std::fflush(stdout);
        // Not exit(): the application is half built, and nothing of it may run.
        std::_Exit(qve::kExitFailed);
    }

    static inline QtMessageHandler previous_ = nullptr;
    static inline std::mutex mutex_;
    static inline std::vector<Held> held_;
};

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
        if (start.unknownOption.empty()) {
            std::fprintf(stderr, "%s\n", qve::kStartUsage);
        } else {
            qve::ProgramLine("qve", qve::UnknownOptionText(start.unknownOption, qve::kStartUsage));
        }
        return qve::kExitUsage;
    case qve::StartArguments::Action::Help:
        return qve::PrintAnswer("qve", qve::StartHelpText());
    case qve::StartArguments::Action::Version:
        return qve::PrintAnswer("qve", std::string("qve ") + QVE_VERSION + "\n");
    case qve::StartArguments::Action::Run:
        break;
    }

    // QApplication keeps argc and argv for its whole life.
    std::vector<std::string> qtWords = start.qtArguments;
    std::vector<char*> qtArgv;
    for (std::string& word : qtWords) {
        qtArgv.push_back(word.data());
    }
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(qtWords.size());

    std::optional<PlatformStart> platform(std::in_place);
    QApplication app(qtArgc, qtArgv.data());
    platform.reset();
    qve::PrepareApplication(app);

    qve::Form1 window;
    window.EnableRecovery(qve::RecoveryFolder());
    window.show();
    // Once the event loop runs: the window is drawn first, and the questions and
    // messages stand over it. Work an ended editor left unsaved is offered
    // first; a project file named on the command line then opens as "開く"
    // would, asking first about the restored changes when they were taken back.
    std::optional<std::string> path;
    if (start.projectFile) {
        path = FullName(*start.projectFile);
    }
    QMetaObject::invokeMethod(
        &window,
        [&window, path] {
            window.OfferRecovery();
            if (path) {
                window.OpenProject(*path);
            }
        },
        Qt::QueuedConnection);
    return app.exec();
}
