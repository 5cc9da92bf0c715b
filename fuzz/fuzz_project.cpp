// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the project file reader and exports whatever it
// accepts, then checks that the editor's own save of that map reads back as a
// fixed point: a second save and open gives the same map and the same model text.
// Every walk the window can start on an opened map runs on it too, and must
// end: the model check and its texts, and the editing tools from chips the
// bytes choose (select, copy, paste, link, delete, undo).
#include "commands/ModelCheck.h"
#include "editor/Editor.h"
#include "io/ModelText.h"
#include "io/ProjectFile.h"
#include "model/Codes.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

namespace {

std::unique_ptr<qve::ChipMap> Read(std::string_view bytes) {
    qve::ReadResult result = qve::ParseProject(bytes, qve::kFileVersion);
    if (auto* map = std::get_if<std::unique_ptr<qve::ChipMap>>(&result)) {
        return std::move(*map);
    }
    return nullptr;
}

// A click with tool on map cell m, the view scrolled so that it shows m.
void Click(qve::Editor& editor, int16_t tool, int16_t m) {
    for (int16_t h = qve::kScrollMin; h <= qve::kScrollMax; ++h) {
        for (int16_t v = qve::kScrollMin; v <= qve::kScrollMax; ++v) {
            if (qve::IsVisible(m, h, v)) {
                editor.H_Change(h);
                editor.V_Change(v);
                editor.Command1_Click(tool);
                editor.Chip_Click(editor.MapToChip(m));
                return;
            }
        }
    }
}

void Edit(qve::ChipMap& map, size_t seed) {
    std::vector<int16_t> chips;
    for (int16_t m = 0; m < qve::kMapCells; ++m) {
        if (qve::IsChipKindOrCore(map[static_cast<size_t>(m)].ChipType)) {
            chips.push_back(m);
        }
    }
    if (chips.empty()) {
        return;
    }
    const int16_t a = chips[seed % chips.size()];
    const int16_t b = chips[(seed / 961) % chips.size()];
    auto editor = std::make_unique<qve::Editor>();
    editor->Form_Load();
    editor->ReplaceMap(map);
    editor->SelectChip(a);
    Click(*editor, qve::kToolCopy, a);
    for (const int16_t vec : {qve::kDirEast, qve::kDirWest, qve::kDirSouth, qve::kDirNorth}) {
        const int16_t beside = qve::Neighbour(b, vec);
        if (beside >= 0) {
            Click(*editor, qve::kToolPaste, beside);
        }
    }
    Click(*editor, qve::kToolLink, a);
    Click(*editor, qve::kToolLink, b);
    Click(*editor, qve::kToolCut, b);
    Click(*editor, qve::kToolDelete, a);
    editor->undo_Click();
    (void)qve::ExportModel(editor->Map());
    (void)qve::CheckModel(editor->Map());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto first = Read(bytes);
    if (!first) {
        return 0;
    }
    const qve::ModelExport model = qve::ExportModel(*first);
    if (model.ChipSum > qve::kMapCells) {
        std::abort();
    }
    const std::vector<qve::Finding> findings = qve::CheckModel(*first);
    (void)qve::FindingLines(findings);
    (void)qve::CheckSummaryText(findings, 10);
    // Numbers with more than 15 significant digits are rounded by the first
    // save; from then on a save and an open must change nothing.
    auto second = Read(qve::ProjectText(*first, qve::kFileVersion));
    if (!second) {
        std::abort();
    }
    auto third = Read(qve::ProjectText(*second, qve::kFileVersion));
    if (!third || *third != *second) {
        std::abort();
    }
    if (qve::ExportModel(*second).text != qve::ExportModel(*third).text) {
        std::abort();
    }
    size_t seed = size;
    for (size_t i = 0; i < size && i < 64; ++i) {
        seed = seed * 31 + data[i];
    }
    Edit(*first, seed);
    return 0;
}
