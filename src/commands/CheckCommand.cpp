// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheckCommand.h"

#include "commands/ModelCheck.h"
#include "io/Messages.h"

#include <new>

namespace qve {

// Shows one message, then returns the cell of the first finding that lies in the map and holds a
// chip or the core. Findings about no such cell are skipped. When memory runs out, that is shown
// instead and nothing is returned.
std::optional<int16_t> check_Click(const Editor& editor, Dialogs& dialogs) {
    try {
        const std::vector<Finding> findings = CheckModel(editor.Map());
        const std::string text = CheckSummaryText(findings, kFindingsShown);
        if (findings.empty()) {
            dialogs.ShowMessage(text);
            return std::nullopt;
        }
        dialogs.ShowMessage(text, FindingLines(findings));
        for (const Finding& finding : findings) {
            if (InMap(finding.cell) &&
                IsChipKindOrCore(editor.Map()[static_cast<size_t>(finding.cell)].ChipType)) {
                return finding.cell;
            }
        }
    } catch (const std::bad_alloc&) {
        dialogs.ShowMessage(OutOfMemoryText());
    }
    return std::nullopt;
}

} // namespace qve
