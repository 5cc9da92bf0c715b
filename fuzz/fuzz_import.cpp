// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the model text reader. Whatever it accepts must be a
// map the editor can work with: its project file opens again to the same model,
// and its export imports back to the same text, the promise the import makes
// for every model the editor can hold. The check of a model text runs on
// every text accepted, and must end.
#include "commands/ModelCheck.h"
#include "io/ModelText.h"
#include "io/ModelTextReader.h"
#include "io/ProjectFile.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    qve::ImportResult result = qve::ImportModelText(bytes);
    auto* model = std::get_if<qve::ImportedModel>(&result);
    if (!model) {
        return 0;
    }
    for (const qve::Finding& finding : qve::CheckModelText(*model->map, model->chipLines)) {
        (void)qve::FindingText(finding, &model->chipLines);
    }
    const qve::ModelExport first = qve::ExportModel(*model->map);
    if (first.error || first.ChipSum > qve::kMapCells) {
        std::abort();
    }
    qve::ReadResult opened =
        qve::ParseProject(qve::ProjectText(*model->map, qve::kFileVersion), qve::kFileVersion);
    auto* map = std::get_if<std::unique_ptr<qve::ChipMap>>(&opened);
    if (!map || qve::ExportModel(**map).text != first.text) {
        std::abort();
    }
    qve::ImportResult again = qve::ImportModelText(first.text);
    auto* second = std::get_if<qve::ImportedModel>(&again);
    if (!second || qve::ExportModel(*second->map).text != first.text) {
        std::abort();
    }
    // Values an export writes are never dropped; only those of a cell without a
    // chip come back with a warning, kept in that cell.
    for (const qve::ImportWarning& warning : second->warnings) {
        if (warning.keptIn < 0) {
            std::abort();
        }
    }
    return 0;
}
