#pragma once
// Damaged project files that every reader of them must refuse. Each one is the
// example project (tests/data/example.qve) with one line replaced, or cut short
// before one line, and the refusal names that line and the problem.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtTest>

#include <iterator>

namespace qvetest {

// First lines of two blocks of the example project: the core's (cell 480, with
// its two link slots from line +32 on) and that of the Chip east of it (cell 481).
inline constexpr int kExampleCoreBlock = 15362;
inline constexpr int kExampleChipBlock = 15398;

struct Refusal {
    const char* name;
    int at;              // 1-based line of the example that is damaged
    const char* text;    // what stands there instead; nullptr: the file ends before it
    int line;            // the line the refusal names
    const char* problem; // part of the message, enough to tell the problem apart
};

inline constexpr Refusal kRefusals[] = {
    {"another version", 1, " .16 ", 1, "ファイルのバージョンが違います"},
    {"ends early", kExampleChipBlock + 3, nullptr, kExampleChipBlock + 3,
     "ファイルが途中で終わっています"},
    {"type overflows", kExampleChipBlock, " 40000 ", kExampleChipBlock, "値「40000」が整数の範囲"},
    {"type 8", kExampleChipBlock, " 8 ", kExampleChipBlock, "チップの種類(type)「8」"},
    {"negative type", kExampleChipBlock, "-1 ", kExampleChipBlock, "チップの種類(type)「-1」"},
    {"parent outside the map", kExampleChipBlock + 10, " 961 ", kExampleChipBlock + 10,
     "親チップの番号「961」"},
    {"ChildNum below -1", kExampleChipBlock + 11, "-2 ", kExampleChipBlock + 11,
     "子チップの数(ChildNum)「-2」"},
    {"key step overflows", kExampleChipBlock + 12, " 32768 ", kExampleChipBlock + 12,
     "値「32768」が整数の範囲"},
    {"child outside the map", kExampleCoreBlock + 34, " 961 ", kExampleCoreBlock + 34,
     "子チップの番号「961」"},
    {"child direction 4", kExampleCoreBlock + 35, " 4 ", kExampleCoreBlock + 35,
     "子チップの方向「4」"},
};

// One row for each refusal, holding its index in kRefusals.
inline void AddRefusalRows() {
    for (int i = 0; i < int(std::size(kRefusals)); ++i) {
        QTest::newRow(kRefusals[i].name) << i;
    }
}

// The example project with line `at` replaced by `text`, or cut short before
// line `at` when `text` is nullptr. Lines keep the example's CR LF.
inline QByteArray DamagedExample(int at, const char* text) {
    QFile file(QString(QVE_TEST_DATA) + "/example.qve");
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QList<QByteArray> lines = file.readAll().split('\n'); // "...\r" each, then ""
    if (text) {
        lines[at - 1] = QByteArray(text) + '\r';
    } else {
        lines.resize(at - 1);
        lines.append(QByteArray());
    }
    return lines.join('\n');
}

// Writes the refusal's file into `folder` and returns its path.
inline QString WriteRefusal(const QString& folder, const Refusal& refusal) {
    const QString path = folder + "/damaged.qve";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return {};
    }
    file.write(DamagedExample(refusal.at, refusal.text));
    return path;
}

} // namespace qvetest
