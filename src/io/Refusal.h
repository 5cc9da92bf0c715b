// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a step of a file reader hands a refusal up: empty when the step went
// through, else why the file is refused. Each caller passes it on by returning
// it (if (auto err = Step()) return err;); the compiler warns where one is
// dropped unread.
#include <optional>

namespace qve {

template <class Error> struct [[nodiscard]] Refusal : std::optional<Error> {
    using std::optional<Error>::optional;
};

} // namespace qve
