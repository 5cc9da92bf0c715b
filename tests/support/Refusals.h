// SPDX-License-Identifier: GPL-3.0-or-later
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
    // Another kind of file opened by mistake: its first line is no number.
    {"a picture", 1, "\x89PNG", 1, "qveのプロジェクトファイルではありません"},
    {"a model text", 1, "Val{", 1, "qveのプロジェクトファイルではありません"},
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

// One row for each refusal, then one for a file that does not exist, in a
// column "refusal" that WriteRefusedFile() turns into the file.
inline void AddRefusalRows() {
    QTest::addColumn<int>("refusal");
    for (int i = 0; i < int(std::size(kRefusals)); ++i) {
        QTest::newRow(kRefusals[i].name) << i;
    }
    QTest::newRow("no such file") << -1;
}

// What a row of AddRefusalRows() opens.
struct RefusedFile {
    QString path;
    QByteArray problem; // part of the message
    int line = 0;       // the line the message names; 0: none
};

// Writes the file of row `refusal` into `folder`.
inline RefusedFile WriteRefusedFile(const QString& folder, int refusal) {
    if (refusal < 0) {
        return {folder + "/no_such_file.qve", "ファイルを開けません", 0};
    }
    const Refusal& damage = kRefusals[refusal];
    RefusedFile file{folder + "/damaged.qve", damage.problem, damage.line};
    QFile out(file.path);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        out.write(DamagedExample(damage.at, damage.text));
    }
    return file;
}

} // namespace qvetest
