#pragma once

namespace tabulex {

// Page orientation chosen in the print options dialog.
enum TOrientacion { OHVertical, OHHorizontal };
// Paper chosen in the print options dialog.
enum TTamHoja { THCarta, THOficio };

}  // namespace tabulex
