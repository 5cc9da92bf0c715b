// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dialogs.h"

#include "io/FileAccess.h"

#include <filesystem>

namespace qve {

// The names proposed before any was confirmed: a name that Enter writes as a
// visible file the user can find, never a bare extension.

CommonDialog MakeCommonDialog1() {
    CommonDialog dlg;
    dlg.Title = "Quorvel形式で保存";
    dlg.DefaultExt = "txt";
    dlg.Filter = "*.txt";
    dlg.StartName = "無題.txt";
    dlg.FileName = dlg.StartName;
    return dlg;
}

CommonDialog MakeCommonDialog2() {
    CommonDialog dlg;
    dlg.DefaultExt = "qve";
    dlg.Filter = "*.qve";
    dlg.OpenFilter = "*.txt";
    dlg.StartName = "無題.qve";
    dlg.FileName = dlg.StartName;
    return dlg;
}

bool AsksBeforeReplacing(const std::string& ownFile, const std::string& chosen) {
    std::error_code unreadable;
    if (!std::filesystem::exists(chosen, unreadable)) {
        return false;
    }
    return ownFile.empty() || !SameFile(chosen, ownFile);
}

} // namespace qve
