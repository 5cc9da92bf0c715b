# SPDX-License-Identifier: GPL-3.0-or-later
# The README's worked example as a person builds it, shared by the smoke test
# that exports it (build_example.sh) and by scripts/screenshot. Source it after
# qve_window.sh and call build_example_model once qve_start has found the
# window: a Chip east of the core whose angle swings between -30 and 30 on
# keys ↑ and ↓, and a Jet north of it with a power range on key ↑, the Jet left
# current.
build_example_model() {
    qve_click 460 28         # the Chip tool
    qve_cell 61              # the attach marker east of the core
    qve_type 488 232 30      # maximum angle
    qve_type 488 280 -30     # minimum angle
    qve_type 488 328 2       # step of the angle
    qve_click 632 357        # "設定" of the chip info frame
    qve_type 84 424 5        # key ↑, angle step
    qve_type 84 464 -5       # key ↓, angle step
    qve_click 624 588        # "設定" of the key table
    qve_cell 60              # select the core
    qve_click 540 68         # the Jet tool
    qve_cell 49              # the attach marker north of the core
    qve_type 488 184 90      # angle
    qve_type 632 184 100     # power
    qve_type 632 232 1000
    qve_type 632 328 50
    qve_click 632 357
    qve_type 224 424 500     # key ↑, power step
    qve_click 624 588
}
