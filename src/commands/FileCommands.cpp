// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileCommands.h"

#include "io/FileAccess.h"
#include "io/Messages.h"
#include "io/ModelText.h"
#include "io/ModelTextFile.h"
#include "io/ProjectFile.h"

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qve {

namespace {

// The file the user confirmed, remembered in the dialog object for the next
// dialog; nothing when the user cancelled. A confirmed name is a file the user
// chose, the proposed start name (".qve", ".txt") included.
std::optional<std::string> ConfirmedName(std::optional<std::string> chosen, CommonDialog& dlg) {
    if (!chosen) {
        return std::nullopt;
    }
    dlg.FileName = *chosen;
    return dlg.FileName;
}

bool Commit(const std::string& path, const std::string& bytes, Dialogs& dialogs) {
    if (const FileResult written = CommitFile(path, bytes); !written.ok()) {
        dialogs.ShowMessage(WriteErrorText(path, written));
        return false;
    }
    return true;
}

// Memory may run out anywhere in a file command; the command then ends with a
// message and the editor's map as it was (an open replaces the map only once the
// whole file has been read, by exchanging records, which needs no memory).
template <class Command> void Guarded(Dialogs& dialogs, Command command) {
    try {
        command();
    } catch (const std::bad_alloc&) {
        dialogs.ShowMessage(OutOfMemoryText());
    }
}

// The file the model now belongs to, with the model as the file holds it: the
// next project dialog proposes it and replaces it without asking. Everything
// that needs memory is made before anything changes hands.
class Belonging {
  public:
    Belonging(const ChipMap& saved, const std::string& path)
        : saved_(Project::Copy(saved)), path_(path), own_(path) {}
    void Apply(Project& project, CommonDialog& dialog2) noexcept {
        project.RememberSaved(std::move(saved_), std::move(path_));
        dialog2.OwnFile.swap(own_);
    }

  private:
    std::unique_ptr<ChipMap> saved_;
    std::string path_;
    std::string own_;
};

// A new document starts (a new model, a file opened, a copy brought back):
// the export's memory is this document's own from now on. It proposes the
// document's name again and replaces without asking no file it has not
// written for this document, so that another model's text is never replaced
// unasked. The strings are made before anything changes hands.
class NewDocument {
  public:
    explicit NewDocument(const CommonDialog& dialog1) : exportName_(dialog1.StartName) {}
    void Apply(CommonDialog& dialog1) noexcept {
        dialog1.FileName.swap(exportName_);
        dialog1.OwnFile.clear();
    }

  private:
    std::string exportName_;
};

// Typing the panel holds that no "設定" stored, asked about before a save or
// an export: stored first, left out, or the command goes no further (false).
bool StoreTypingFirst(Document& document, Dialogs& dialogs) {
    if (document.typing == nullptr) {
        return true;
    }
    const std::vector<std::string> boxes = document.typing->UnstoredBoxes();
    if (boxes.empty()) {
        return true;
    }
    switch (dialogs.AskStoreTyping(boxes)) {
    case StoreAnswer::Store:
        return document.typing->StoreTyping();
    case StoreAnswer::Skip:
        return true;
    case StoreAnswer::Cancel:
        break;
    }
    return false;
}

// A file's name with another extension, beside it; never the file itself. It
// names the project file "保存" proposes for a model brought back from a model
// text, and the model text the export proposes for a project file.
std::string NameWithExtension(const std::string& path, const std::string& extension) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    std::string name = (hasExtension ? path.substr(0, dot) : path) + extension;
    return name == path ? path + extension : name;
}

// A model text's warnings as one message: its text counts them and shows the
// first few, its details hold them all. A text with thousands of unused
// variables thus neither hides one nor makes a box taller than the screen.
struct WarningsMessage {
    static constexpr size_t kShown = 20;
    std::string text;
    std::string details;
    WarningsMessage(const std::string& path, const std::vector<ImportWarning>& warnings) {
        if (warnings.empty()) {
            return;
        }
        text = ImportWarningsHeading(path, warnings.size());
        details = text;
        for (size_t i = 0; i < warnings.size(); ++i) {
            const std::string line = ImportWarningLine(warnings[i]);
            (details += '\n') += line;
            if (i < kShown) {
                (text += '\n') += line;
            }
        }
        if (warnings.size() > kShown) {
            (text += '\n') += MoreWarningsText(warnings.size() - kShown);
        }
    }
};

// A file that is no project file may be a model text: it is brought back as
// qve-import would (same reader, same placement, same warnings), with unsaved
// changes and no project file yet. A file that is no model text either is
// refused with both readers' words.
void ImportInto(Document& document, Dialogs& dialogs, const std::string& path,
                const ReadError& notProject) {
    ImportResult result = ReadModelTextFile(path);
    if (const auto* error = std::get_if<ImportError>(&result)) {
        // A file that could not be read a second time is said alone. A file
        // that is no project file and no model text either: both are said, the
        // model text reader's line naming where the text stops being one.
        const bool unread = error->problem == ImportProblem::CannotOpen ||
                            error->problem == ImportProblem::ReadFailed;
        dialogs.ShowMessage(unread ? ImportErrorText(path, *error)
                                   : ReadErrorText(path, notProject) + "\n" +
                                         ImportErrorText(path, *error));
        return;
    }
    ImportedModel& imported = std::get<ImportedModel>(result);
    std::string proposed = NameWithExtension(path, ".qve");
    const WarningsMessage warnings(path, imported.warnings);
    NewDocument started(document.dialog1);
    document.editor->ReplaceMap(*imported.map);
    document.project.MarkUnsaved({});
    document.dialog2.FileName.swap(proposed);
    document.dialog2.OwnFile.clear();
    started.Apply(document.dialog1);
    if (!imported.warnings.empty()) {
        dialogs.ShowMessage(warnings.text, warnings.details);
    }
}

void OpenInto(Document& document, Dialogs& dialogs, const std::string& path) {
    ReadResult result = ReadProjectFile(path, document.editor->FileVersion);
    if (const auto* error = std::get_if<ReadError>(&result)) {
        // A first line that is no number: no project file, perhaps a model text.
        if (error->problem == ReadProblem::NotProjectFile) {
            ImportInto(document, dialogs, path, *error);
        } else {
            dialogs.ShowMessage(ReadErrorText(path, *error));
        }
        return;
    }
    ChipMap& read = *std::get<std::unique_ptr<ChipMap>>(result);
    Belonging belonging(read, path);
    NewDocument started(document.dialog1);
    document.editor->ReplaceMap(read);
    belonging.Apply(document.project, document.dialog2);
    started.Apply(document.dialog1);
}

// Writes the model to path through the save's own check and commit; on
// success the model belongs to path.
bool SaveTo(Document& document, Dialogs& dialogs, const std::string& path) {
    const Editor& editor = *document.editor;
    Belonging belonging(editor.Map(), path);
    const std::string text = ProjectText(editor.Map(), editor.FileVersion);
    // A file the editor would refuse to open again is never written over
    // anything: the model stays in the window (and in the recovery copy).
    const ReadResult check = ParseProject(text, editor.FileVersion);
    if (const auto* refused = std::get_if<ReadError>(&check)) {
        dialogs.ShowMessage(UnsaveableModelText(CellOfLine(editor.Map(), refused->line), *refused));
        return false;
    }
    if (!Commit(path, text, dialogs)) {
        return false;
    }
    belonging.Apply(document.project, document.dialog2);
    return true;
}

} // namespace

bool MayDropChanges(Document& document, Dialogs& dialogs) {
    const Document::Edit edit(document);
    LeavingQuestion question;
    question.unsaved = document.HasUnsavedChanges();
    if (document.typing != nullptr) {
        question.unstoredBoxes = document.typing->UnstoredBoxes();
    }
    if (!question.unsaved && question.unstoredBoxes.empty()) {
        return true;
    }
    switch (dialogs.AskSaveChanges(question)) {
    case SaveAnswer::Save:
        // The typing is stored first and saved with the model; typing that
        // cannot be stored keeps the model where it is.
        if (!question.unstoredBoxes.empty() && !document.typing->StoreTyping()) {
            return false;
        }
        return !document.HasUnsavedChanges() || orgsave_Click(document, dialogs);
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

bool orgsave_Click(Document& document, Dialogs& dialogs) {
    const Document::Edit edit(document);
    CommonDialog& dialog2 = document.dialog2;
    bool saved = false;
    Guarded(dialogs, [&] {
        if (!StoreTypingFirst(document, dialogs)) {
            return;
        }
        const auto path = ConfirmedName(dialogs.ShowSave(dialog2), dialog2);
        if (path) {
            saved = SaveTo(document, dialogs, *path);
        }
    });
    return saved;
}

bool orgresave_Click(Document& document, Dialogs& dialogs) {
    const Document::Edit edit(document);
    const std::string& own = document.dialog2.OwnFile;
    if (own.empty() || own != document.project.Path()) {
        return orgsave_Click(document, dialogs);
    }
    bool saved = false;
    Guarded(dialogs, [&] {
        if (!StoreTypingFirst(document, dialogs)) {
            return;
        }
        const std::string path = own; // SaveTo gives the project its path again
        saved = SaveTo(document, dialogs, path);
    });
    return saved;
}

void orgopen_Click(Document& document, Dialogs& dialogs) {
    const Document::Edit edit(document);
    Guarded(dialogs, [&] {
        if (!MayDropChanges(document, dialogs)) {
            return;
        }
        const auto path = ConfirmedName(dialogs.ShowOpen(document.dialog2), document.dialog2);
        if (path) {
            OpenInto(document, dialogs, *path);
        }
    });
}

void OpenProjectFile(Document& document, Dialogs& dialogs, const std::string& path) {
    const Document::Edit edit(document);
    Guarded(dialogs, [&] {
        if (!MayDropChanges(document, dialogs)) {
            return;
        }
        document.dialog2.FileName = path;
        OpenInto(document, dialogs, path);
    });
}

void New_Click(Document& document, Dialogs& dialogs) {
    const Document::Edit edit(document);
    Guarded(dialogs, [&] {
        if (!MayDropChanges(document, dialogs)) {
            return;
        }
        // The memory it needs is taken before the model changes.
        std::string start = document.dialog2.StartName;
        NewDocument started(document.dialog1);
        auto saved = std::make_unique<ChipMap>();
        document.editor->NewModel();
        CopyMap(document.editor->Map(), *saved); // a new map's records hold no slots: no memory
        document.project.RememberSaved(std::move(saved), {});
        document.dialog2.FileName.swap(start);
        document.dialog2.OwnFile.clear();
        started.Apply(document.dialog1);
    });
}

void RestoreModel(Document& document, ChipMap& map, int16_t current,
                  const std::string& projectPath) {
    const Document::Edit edit(document);
    NewDocument started(document.dialog1);
    document.editor->ReplaceMap(map, current);
    document.project.MarkUnsaved(projectPath);
    CommonDialog& dialog2 = document.dialog2;
    dialog2.FileName = projectPath.empty() ? dialog2.StartName : projectPath;
    dialog2.OwnFile.clear();
    started.Apply(document.dialog1);
}

void save_Click(Document& document, Dialogs& dialogs) {
    Editor& editor = *document.editor;
    CommonDialog& dialog1 = document.dialog1;
    const std::string& projectPath = document.project.Path();
    Guarded(dialogs, [&] {
        if (!StoreTypingFirst(document, dialogs)) {
            return;
        }
        // Until an export name has been confirmed for this document, the
        // project file's own name is proposed with ".txt".
        CommonDialog shown = dialog1;
        if (shown.FileName == shown.StartName && !projectPath.empty()) {
            shown.FileName = NameWithExtension(projectPath, ".txt");
        }
        const auto path = ConfirmedName(dialogs.ShowSave(shown), dialog1);
        if (!path) {
            return;
        }
        const ModelExport model = ExportModel(editor.Map());
        editor.ChipSum = model.ChipSum;
        if (model.error) {
            dialogs.ShowMessage(ExportProblemText(*model.error));
            return;
        }
        // The warning comes before the file is written; the export is completed
        // after the user has read it.
        if (model.ChipSum > kMaxLoadableChips) {
            dialogs.ShowMessage(kTooManyChipsText);
        }
        if (Commit(*path, model.text, dialogs)) {
            dialog1.OwnFile = *path;
        }
    });
}

} // namespace qve
