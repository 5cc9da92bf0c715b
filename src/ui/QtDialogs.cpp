// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QtDialogs.h"

#include "ui/ColorValue.h"
#include "ui/Texts.h"

#include "ui/FittedMessage.h"

#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

namespace qve {
namespace {

// A text area lays out and stores each paragraph on its own, and a hundred
// thousand of them take seconds; a line separator breaks a line as well and
// reads back as a line break. Details are therefore held in paragraphs of
// this many lines.
constexpr int kDetailLinesPerParagraph = 100;

QString DetailsText(const std::string& details) {
    QString shown = QString::fromStdString(details);
    int lines = 0;
    for (QChar& c : shown) {
        if (c == QLatin1Char('\n') && ++lines % kDetailLinesPerParagraph != 0) {
            c = QChar::LineSeparator;
        }
    }
    return shown;
}

// The one message box of the window: caption "qve", one OK button, a text that
// fits the screen and, when it had to be shortened or comes with details, its
// whole in the scrolling details.
void ShowBox(QWidget* parent, const std::string& text, const std::string& details) {
    const FittedMessage fitted = FitMessage(text);
    QMessageBox box(QMessageBox::NoIcon, texts::kAppTitle, QString::fromStdString(fitted.text),
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    if (!details.empty()) {
        box.setDetailedText(DetailsText(details));
    } else if (fitted.shortened) {
        box.setDetailedText(DetailsText(text));
    }
    box.exec();
}

// A file's name is bytes; the dialogs show it decoded.
QString Shown(const std::string& name) {
    return QFile::decodeName(QByteArray::fromStdString(name));
}
std::string Bytes(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

// Qt's own question before replacing an existing file, asked as
// AsksBeforeReplacing decides: re-saving one's own file (the one last opened,
// saved or exported to with this dialog object) asks nothing.
class SaveDialog : public QFileDialog {
  public:
    SaveDialog(QWidget* parent, std::string ownFile)
        : QFileDialog(parent), ownFile_(std::move(ownFile)) {}

    void accept() override {
        const QStringList files = selectedFiles();
        setOption(QFileDialog::DontConfirmOverwrite,
                  !files.isEmpty() && !AsksBeforeReplacing(ownFile_, Bytes(files.first())));
        QFileDialog::accept();
    }

  private:
    std::string ownFile_;
};

std::optional<std::string> RunFileDialog(QWidget* parent, const CommonDialog& dlg,
                                         QFileDialog::AcceptMode mode) {
    const bool open = mode == QFileDialog::AcceptOpen;
    std::unique_ptr<QFileDialog> owned = open ? std::make_unique<QFileDialog>(parent)
                                              : std::make_unique<SaveDialog>(parent, dlg.OwnFile);
    QFileDialog& dialog = *owned;
    dialog.setObjectName(open ? QStringLiteral("OpenDialog") : QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // An empty title leaves the platform's own "Open" or "Save As" title.
    if (!dlg.Title.empty()) {
        dialog.setWindowTitle(QString::fromStdString(dlg.Title));
    }
    // Patterns shown as they are, without a description. The Open dialog's
    // first filter shows every file it opens, then each kind alone.
    if (open && !dlg.OpenFilter.empty()) {
        const QString filter = QString::fromStdString(dlg.Filter);
        const QString openFilter = QString::fromStdString(dlg.OpenFilter);
        dialog.setNameFilters({filter + QLatin1Char(' ') + openFilter, filter, openFilter});
    } else {
        dialog.setNameFilter(QString::fromStdString(dlg.Filter));
    }
    dialog.setDefaultSuffix(QString::fromStdString(dlg.DefaultExt));
    // The name chosen last (at first "無題.txt" or "無題.qve") is proposed again; a full
    // name also brings the dialog back to its folder.
    const QString proposed = Shown(dlg.FileName);
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) {
        return std::nullopt;
    }
    // A name is carried as the bytes it has. The proposed name confirmed as it
    // stands is the proposed file, also when its bytes are no text (they show
    // as U+FFFD); any other name that holds such a stand-in would be another
    // file than the one shown, and is refused.
    const QString& chosen = files.first();
    if (chosen == QFileInfo(proposed).absoluteFilePath() && !dlg.FileName.empty() &&
        dlg.FileName.front() == '/') {
        return dlg.FileName;
    }
    if (chosen.contains(QChar::ReplacementCharacter) && !QFileInfo::exists(chosen)) {
        ShowBox(parent, texts::UnreadableNameText(chosen).toStdString(), {});
        return std::nullopt;
    }
    return Bytes(chosen);
}

} // namespace

std::optional<std::string> QtDialogs::ShowOpen(const CommonDialog& dlg) {
    return RunFileDialog(parent_, dlg, QFileDialog::AcceptOpen);
}

std::optional<std::string> QtDialogs::ShowSave(const CommonDialog& dlg) {
    return RunFileDialog(parent_, dlg, QFileDialog::AcceptSave);
}

std::optional<uint32_t> QtDialogs::ShowColor(uint32_t initial) {
    const QColor chosen = QColorDialog::getColor(ToQColor(initial), parent_);
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return ToColorValue(chosen);
}

namespace {
// A question titled "qve" whose text fits the screen (a long quote or a long
// list of boxes shortened in its middle, the whole in the details), with the
// buttons given; the caller sets the default and the escape button.
void FitQuestion(QMessageBox& box, const QString& name, const QString& text) {
    const std::string whole = text.toStdString();
    const FittedMessage fitted = FitMessage(whole);
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(texts::kAppTitle);
    box.setText(QString::fromStdString(fitted.text));
    box.setObjectName(name);
    if (fitted.shortened) {
        box.setDetailedText(DetailsText(whole));
    }
}
} // namespace

SaveAnswer QtDialogs::AskSaveChanges(const LeavingQuestion& question) {
    QString text = texts::kSaveChangesQuestion;
    if (!question.unstoredBoxes.empty()) {
        text = texts::UnstoredBoxesText(question.unstoredBoxes) + QLatin1Char('\n') +
               texts::kStoreAndSaveQuestion;
        if (question.unsaved) {
            text = texts::kUnsavedChanges + QLatin1Char('\n') + text;
        }
    }
    QMessageBox box(parent_);
    FitQuestion(box, QStringLiteral("SaveChangesBox"), text);
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::Discard;
    default:
        return SaveAnswer::Cancel;
    }
}

StoreAnswer QtDialogs::AskStoreTyping(const std::vector<std::string>& unstoredBoxes) {
    QMessageBox box(parent_);
    FitQuestion(box, QStringLiteral("StoreTypingBox"),
                texts::UnstoredBoxesText(unstoredBoxes) + QLatin1Char('\n') +
                    texts::kStoreFirstQuestion);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return StoreAnswer::Store;
    case QMessageBox::No:
        return StoreAnswer::Skip;
    default:
        return StoreAnswer::Cancel;
    }
}

// The offer names the project file, whose path may be 4,096 bytes long: it is
// shortened like any message's quote, and the whole offer is in the details.
// Only "破棄" removes the copy; Escape and the close button mean "後で".
RestoreAnswer QtDialogs::AskRestore(const RestoreOffer& offer) {
    QMessageBox box(parent_);
    FitQuestion(box, QStringLiteral("RestoreBox"),
                texts::RestoreQuestionText(offer.projectPath, offer.changed));
    QPushButton* restore = box.addButton(texts::kRestoreButton, QMessageBox::AcceptRole);
    restore->setObjectName(QStringLiteral("RestoreButton"));
    QPushButton* later = box.addButton(texts::kLaterButton, QMessageBox::RejectRole);
    later->setObjectName(QStringLiteral("LaterButton"));
    QPushButton* remove = box.addButton(texts::kRemoveButton, QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("RemoveButton"));
    box.setDefaultButton(restore);
    box.setEscapeButton(later);
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked == restore) {
        return RestoreAnswer::Restore;
    }
    return clicked == remove ? RestoreAnswer::Remove : RestoreAnswer::Later;
}

bool QtDialogs::AskRemoveCopy() {
    QMessageBox box(QMessageBox::NoIcon, texts::kAppTitle, texts::kRemoveCopyQuestion,
                    QMessageBox::Yes | QMessageBox::No, parent_);
    box.setObjectName(QStringLiteral("RemoveCopyBox"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void QtDialogs::ShowMessage(const std::string& text, const std::string& details) {
    ShowBox(parent_, text, details);
}

} // namespace qve
