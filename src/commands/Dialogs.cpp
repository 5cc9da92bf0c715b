// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dialogs.h"

namespace qve {

CommonDialog MakeCommonDialog1() {
    CommonDialog dlg;
    dlg.Title = "Quorvel形式で保存";
    dlg.DefaultExt = "txt";
    dlg.Filter = "*.txt";
    dlg.StartName = ".txt";
    dlg.FileName = dlg.StartName;
    return dlg;
}

CommonDialog MakeCommonDialog2() {
    CommonDialog dlg;
    dlg.DefaultExt = "qve";
    dlg.Filter = "*.qve";
    dlg.OpenFilter = "*.txt";
    dlg.StartName = ".qve";
    dlg.FileName = dlg.StartName;
    return dlg;
}

} // namespace qve
