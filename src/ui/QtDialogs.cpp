#include "ui/QtDialogs.h"

#include "ui/ColorValue.h"
#include "ui/Texts.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace qve {
namespace {

std::optional<std::string> RunFileDialog(QWidget* parent, const CommonDialog& dlg,
                                         QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent);
    dialog.setObjectName(mode == QFileDialog::AcceptOpen ? QStringLiteral("OpenDialog")
                                                         : QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // An empty title leaves the platform's own "Open" or "Save As" title.
    if (!dlg.Title.empty())
        dialog.setWindowTitle(QString::fromStdString(dlg.Title));
    // A single pattern, shown as it is, without a description.
    dialog.setNameFilter(QString::fromStdString(dlg.Filter));
    dialog.setDefaultSuffix(QString::fromStdString(dlg.DefaultExt));
    // Saving replaces the chosen file without a second question, as the File
    // menu's commands always have; the replacement is atomic, so the old file
    // survives any failure.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // The name chosen last (at first ".txt" or ".qve") is proposed again; a full
    // name also brings the dialog back to its folder.
    dialog.selectFile(QString::fromStdString(dlg.FileName));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return files.first().toStdString();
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
    if (!chosen.isValid())
        return std::nullopt;
    return ToColorValue(chosen);
}

void QtDialogs::ShowMessage(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, texts::kAppTitle, QString::fromStdString(text),
                    QMessageBox::Ok, parent_);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.exec();
}

} // namespace qve
