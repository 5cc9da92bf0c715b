// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a step hands a refusal up: empty when the step went through, else why
// it was refused (why a file is refused, for the readers and the grammar;
// which box holds what cannot be stored, for the panel's presses). Each caller
// passes it on by returning it (if (auto err = Step()) return err;) or says
// it; the compiler warns where one is dropped unread.
#include <optional>

namespace qve {

template <class Error> struct [[nodiscard]] Refusal : std::optional<Error> {
    using std::optional<Error>::optional;
};

} // namespace qve
