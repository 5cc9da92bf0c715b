// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the project file reader and exports whatever it
// accepts, then checks that the editor's own save of that map reads back as a
// fixed point: a second save and open gives the same map and the same model text.
#include "io/ModelText.h"
#include "io/ProjectFile.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <variant>

namespace {

std::unique_ptr<qve::ChipMap> Read(std::string_view bytes) {
    qve::ReadResult result = qve::ParseProject(bytes, qve::kFileVersion);
    if (auto* map = std::get_if<std::unique_ptr<qve::ChipMap>>(&result)) {
        return std::move(*map);
    }
    return nullptr;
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
    return 0;
}
