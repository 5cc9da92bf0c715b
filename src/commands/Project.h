// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The project the window edits, beyond the map itself: the file it belongs to
// and the model as that file holds it, which tells whether there are unsaved
// changes. The changes are found by comparing records, not by a flag that clicks
// set, so an undo back to the saved model leaves nothing unsaved.
#include "model/ChipStat.h"

#include <memory>
#include <string>

namespace qve {

class Project {
  public:
    // The project file last opened or saved, as the bytes of its name; empty
    // while the model has no file yet.
    const std::string& Path() const { return path_; }
    // True when "保存" would now write another model than the one last opened
    // or saved (or than the new model, before its first change).
    bool HasUnsavedChanges(const ChipMap& map) const { return !saved_ || !SameModel(*saved_, map); }
    // A copy of map for RememberSaved, made before the model changes hands, so that
    // running out of memory can stop a command before anything has changed.
    static std::unique_ptr<ChipMap> Copy(const ChipMap& map) {
        auto copy = std::make_unique<ChipMap>();
        CopyMap(map, *copy);
        return copy;
    }
    // saved is now what path holds (opened or saved); path empty for a new
    // model. Needs no memory.
    void RememberSaved(std::unique_ptr<ChipMap> saved, std::string path) noexcept {
        saved_ = std::move(saved);
        path_ = std::move(path);
    }
    // The model holds what no file holds yet (it came back from a recovery
    // copy, or from a model text): unsaved whatever it holds until it is saved,
    // and it belongs to path (empty: to no file yet).
    void MarkUnsaved(std::string path) {
        saved_.reset();
        path_ = std::move(path);
    }

  private:
    std::string path_;
    std::unique_ptr<ChipMap> saved_;
};

} // namespace qve
